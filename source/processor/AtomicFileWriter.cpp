#include "AtomicFileWriter.h"

#include "platform/Platform.h"

#if ! JUCE_WINDOWS
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// Temporary files are named "." + the target's name + this + a hexadecimal tag + the target's
// extension, the form the framework's own hidden temporary files take.
constexpr const char* temporaryMarker = "_temp";

// The file a write replaces: the target, or the file a link leads to.
struct Destination
{
    juce::File file; // none when the target cannot be written through
    bool exists = false;
    bool isRegularFile = false;
    int permissions = -1; // the existing file's, to give to its replacement; -1: none to keep
};

Destination destinationOf (const juce::File& target)
{
#if JUCE_WINDOWS
    return { target, target.exists(), target.existsAsFile(), -1 };
#else
    const auto path = target.getFullPathName();
    struct stat info
    {
    };

    if (::lstat (path.toRawUTF8(), &info) != 0)
        return errno == ENOENT ? Destination { target } : Destination {};

    auto file = target;

    if (S_ISLNK (info.st_mode))
    {
        // Replacing the link itself would leave a copy where the user keeps a link. A link that
        // leads nowhere, or round in a circle, has no file to write through to.
        char resolved[PATH_MAX] = {};
        if (::realpath (path.toRawUTF8(), resolved) == nullptr || ::stat (resolved, &info) != 0)
            return {};

        file = juce::File (juce::String::fromUTF8 (resolved));
    }

    return { file, true, S_ISREG (info.st_mode), (int) (info.st_mode & 07777) };
#endif
}

bool givePermissions (const juce::File& file, int permissions)
{
#if JUCE_WINDOWS
    juce::ignoreUnused (file, permissions);
    return true;
#else
    return permissions < 0 || ::chmod (file.getFullPathName().toRawUTF8(), (mode_t) permissions) == 0;
#endif
}
} // namespace

bool AtomicFileWriter::replaceWithData (const juce::File& target, const juce::MemoryBlock& data)
{
    if (data.isEmpty())
        return false;

    const auto destination = destinationOf (target);
    const auto& file = destination.file;

    if (file == juce::File() || ! file.getParentDirectory().isDirectory())
        return false;

    if (destination.exists)
    {
        // Only a regular file is replaced: a folder, a FIFO or a device is not one to swap for a
        // copy. A file the user made read-only is theirs to keep, even though renaming over it
        // would work.
        if (! destination.isRegularFile || ! file.hasWriteAccess())
            return false;

        if (holdsExactly (file, data))
            return true;
    }

    const auto temporary = createUniqueTemporaryFile (file);
    if (temporary == juce::File())
        return false;

    if (writeWholly (temporary, data) && givePermissions (temporary, destination.permissions) &&
        moveOver (temporary, file))
        return true;

    temporary.deleteFile();
    return false;
}

bool AtomicFileWriter::isTemporaryFileName (const juce::String& fileName)
{
    if (! fileName.startsWithChar ('.'))
        return false;

    const auto stem = fileName.upToLastOccurrenceOf (".", false, false);
    const auto marker = stem.lastIndexOf (temporaryMarker);

    if (marker < 0)
        return false;

    const auto tag = stem.substring (marker + juce::String (temporaryMarker).length());
    return tag.isNotEmpty() && tag.length() <= 16 && tag.containsOnly ("0123456789abcdef");
}

//==================================================================================================
juce::File AtomicFileWriter::createUniqueTemporaryFile (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    const auto stem = "." + target.getFileNameWithoutExtension() + temporaryMarker;
    juce::Random random;

    for (int attempt = 0; attempt < 32; ++attempt)
    {
        const auto candidate = folder.getChildFile (stem + juce::String::toHexString (random.nextInt64()) +
                                                    target.getFileExtension());

        if (! candidate.exists())
            return candidate;
    }

    return {};
}

// The stream reports a failed write call but not a short one, and buffered bytes only reach the
// file in flush(), which also syncs it to the disk: the size afterwards is the real test.
bool AtomicFileWriter::writeWholly (const juce::File& file, const juce::MemoryBlock& data)
{
    {
        juce::FileOutputStream stream (file);

        if (stream.failedToOpen() || stream.getPosition() != 0)
            return false;

        if (! stream.write (data.getData(), data.getSize()))
            return false;

        stream.flush();

        if (stream.getStatus().failed())
            return false;
    }

    return file.getSize() == (juce::int64) data.getSize();
}

bool AtomicFileWriter::moveOver (const juce::File& source, const juce::File& target)
{
#if JUCE_WINDOWS
    return source.replaceFileIn (target);
#else
    // rename() swaps the name in one step; the framework's move falls back to a copy when it fails,
    // and a copy can be interrupted half-way.
    if (std::rename (source.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return false;

    // The new name itself must survive a power cut, not only the bytes behind it.
    const auto folder = ::open (target.getParentDirectory().getFullPathName().toRawUTF8(), O_RDONLY);
    if (folder >= 0)
    {
        ::fsync (folder);
        ::close (folder);
    }
    return true;
#endif
}

bool AtomicFileWriter::holdsExactly (const juce::File& file, const juce::MemoryBlock& data)
{
    if (file.getSize() != (juce::int64) data.getSize())
        return false;

    juce::MemoryBlock existing;
    return readRegularFile (file, data.getSize(), existing) && existing == data;
}
