#include "Platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

juce::File sharedDocumentsFolder()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("K530_SHARED_DOCUMENTS", {});

    if (fromEnvironment.isNotEmpty())
        return juce::File::getCurrentWorkingDirectory().getChildFile (fromEnvironment);

    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

namespace
{
// The file itself, or the file a link leads to, must be a regular file named .pdf: a viewer
// chosen by the name must not be handed anything else.
bool isRegularPdf (const juce::File& file)
{
    char resolved[PATH_MAX] = {};
    if (! file.hasFileExtension ("pdf") ||
        ::realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return false;

    struct stat info
    {
    };
    return juce::File (juce::String::fromUTF8 (resolved)).hasFileExtension ("pdf") &&
           ::stat (resolved, &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace

bool openDocument (const juce::File& file)
{
    if (! isRegularPdf (file))
        return false;

    // The path is one argument of xdg-open: no shell ever sees it. Everything the children need
    // is prepared before forking, since only async-signal-safe calls are allowed after it.
    const auto path = file.getFullPathName().toStdString();
    const char* argv[] = { "xdg-open", path.c_str(), nullptr };

    const auto child = ::fork();
    if (child < 0)
        return false;

    if (child == 0)
    {
        // The grandchild runs the viewer, so the host never keeps a zombie.
        if (::fork() == 0)
        {
            ::setsid();
            ::execvp (argv[0], const_cast<char* const*> (argv));
            ::_exit (127);
        }
        ::_exit (0);
    }

    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
