#include "Platform.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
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
bool isRegularAndAtMost (const struct stat& info, size_t maxBytes)
{
    return S_ISREG (info.st_mode) && info.st_size >= 0 &&
           (juce::uint64) info.st_size <= (juce::uint64) maxBytes;
}

bool readWholly (int fd, size_t expected, size_t maxBytes, juce::MemoryBlock& bytes)
{
    // One byte more than expected shows a file that grew since it was measured.
    bytes.setSize (juce::jmin (expected, maxBytes) + 1);
    size_t got = 0;

    for (;;)
    {
        if (got == bytes.getSize())
        {
            if (got > maxBytes)
                return false;
            bytes.setSize (juce::jmin (maxBytes + 1, got * 2));
        }

        const auto n = ::read (fd, static_cast<char*> (bytes.getData()) + got, bytes.getSize() - got);

        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;

        got += (size_t) n;
    }

    if (got > maxBytes)
        return false;

    bytes.setSize (got);
    return true;
}
} // namespace

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();
    const auto path = file.getFullPathName();

    // Looked at before it is opened: opening a device can do something by itself.
    struct stat info
    {
    };
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &info) != 0 || ! isRegularAndAtMost (info, maxBytes))
        return false;

    // Opening a FIFO waits for a writer unless it is opened without blocking; what was opened is
    // looked at again, since the name may lead elsewhere by now.
    const auto fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;

    const auto whole = ::fstat (fd, &info) == 0 && isRegularAndAtMost (info, maxBytes) &&
                       readWholly (fd, (size_t) info.st_size, maxBytes, bytes);
    ::close (fd);

    if (! whole)
        bytes.reset();
    return whole;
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
