#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace k530test
{
// Makes every write past `bytes` into any file of this process fail, as a full disk does, for
// as long as it lives. Permissions cannot make a write fail here: the tests run as root.
class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        ::getrlimit (RLIMIT_FSIZE, &previous);
        auto limited = previous;
        limited.rlim_cur = bytes;
        active = ::setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }

    ~ScopedFileSizeLimit()
    {
        ::setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    bool isActive() const { return active; }

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
    bool active = false;
};

// A replaced file gets a new inode; a file left alone keeps its own.
inline ino_t inodeOf (const juce::File& file)
{
    struct stat info
    {
    };
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}

inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

// The bytes as text, for comparing: comparing two empty MemoryBlocks hands memcmp a null pointer.
inline std::string bytesAsString (const juce::MemoryBlock& data)
{
    return data.isEmpty() ? std::string()
                          : std::string (static_cast<const char*> (data.getData()), data.getSize());
}

// The names of every file in a folder, hidden ones included, sorted.
inline juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}

// A file of tests/data.
inline juce::MemoryBlock fixtureBytes (const char* name)
{
    juce::MemoryBlock data;
    juce::File (K530_TEST_DATA_DIR).getChildFile (name).loadFileAsData (data);
    return data;
}

// A saved state cut short after about 1 KB, in the middle of an element, and followed by 25 stray
// bytes that are not UTF-8, as a partial copy leaves it; its declared length is still that of the
// whole state.
inline juce::MemoryBlock cutShortState()
{
    return fixtureBytes ("cut-short-state.bin");
}

// The same bytes with their declared length (bytes 4 to 7) replaced.
inline juce::MemoryBlock withDeclaredLength (juce::MemoryBlock bytes, juce::uint32 length)
{
    if (bytes.getSize() >= 8)
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (char) ((length >> (8 * i)) & 0xff);
    return bytes;
}

// A saved state in the framework's binary XML form, from its XML text.
inline juce::MemoryBlock stateBytes (const juce::String& xmlText)
{
    juce::MemoryBlock state;
    const auto xml = juce::parseXML (xmlText);
    if (xml != nullptr)
        juce::AudioProcessor::copyXmlToBinary (*xml, state);
    return state;
}

// A saved state of the given children, made larger than `size` bytes by a long extra key.
inline juce::MemoryBlock stateLargerThan (size_t size, const juce::String& children)
{
    return stateBytes ("<K530>" + children + "<EXTRA id=\"padding\" value=\"" +
                       juce::String::repeatedString ("x", (int) size) + "\"/></K530>");
}

// What lstat says of a path: a link is seen as a link, not as the file it leads to.
inline struct stat entryOf (const juce::File& file)
{
    struct stat info
    {
    };
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        info.st_mode = 0;
    return info;
}

inline juce::String linkTextOf (const juce::File& file)
{
    char text[4096] = {};
    const auto length = ::readlink (file.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
    return length > 0 ? juce::String::fromUTF8 (text, (int) length) : juce::String();
}

// A preset folder holding, besides its presets, what a user's folder may hold under preset
// names: a FIFO, a 2 GiB sparse file, an empty file, random bytes, two presets whose names differ
// only in the case of the extension (both show as "A"), a link to a preset kept in another
// folder, and a preset that only its owner may read and write.
class OddPresetFolder
{
public:
    // `presetState` makes the bytes of a preset from its name and its input gain.
    OddPresetFolder (const juce::File& presetFolder,
                     const std::function<juce::MemoryBlock (const juce::String&, float)>& presetState)
        : folder (presetFolder)
    {
        folder.createDirectory();
        elsewhere.createDirectory();

        ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644);

        sparse.create();
        ::truncate (sparse.getFullPathName().toRawUTF8(), (off_t) 2 << 30);

        empty.create();

        noiseBytes.setSize (3000);
        juce::Random (26).fillBitsRandomly (noiseBytes.getData(), noiseBytes.getSize());
        noise.replaceWithData (noiseBytes.getData(), noiseBytes.getSize());

        write (twinUpper, presetState ("A", 1.0f), 0644);
        write (twinLower, presetState ("A", 2.0f), 0644);
        write (linkTarget, presetState ("Linked", 3.0f), 0640);
        write (ownerOnly, presetState ("Private", 4.0f), 0600);
        ::symlink ("../../../Elsewhere/Kept.K530Preset", link.getFullPathName().toRawUTF8());

        for (const auto& file : { pipe, sparse, empty, noise, link })
            before.push_back (entryOf (file));
    }

    // Whatever was changed that must not have been; empty when all is well.
    std::vector<std::string> changes() const
    {
        std::vector<std::string> found;
        const auto note = [&found] (bool ok, const juce::File& file, const char* what)
        {
            if (! ok)
                found.push_back ((file.getFileName() + ": " + what).toStdString());
        };

        const juce::File kept[] = { pipe, sparse, empty, noise, link };
        for (size_t i = 0; i < before.size(); ++i)
        {
            const auto now = entryOf (kept[i]);
            note ((now.st_mode & S_IFMT) == (before[i].st_mode & S_IFMT), kept[i], "another kind of file");
            note (now.st_ino == before[i].st_ino, kept[i], "replaced");
            note (now.st_size == before[i].st_size && now.st_mtim.tv_sec == before[i].st_mtim.tv_sec &&
                      now.st_mtim.tv_nsec == before[i].st_mtim.tv_nsec,
                  kept[i], "written");
        }

        note (bytesAsString (bytesOf (noise)) == bytesAsString (noiseBytes), noise, "other bytes");
        note (linkTextOf (link) == "../../../Elsewhere/Kept.K530Preset", link, "leads elsewhere");

        for (const auto& [file, mode] : { std::pair (linkTarget, 0640), std::pair (ownerOnly, 0600),
                                          std::pair (twinUpper, 0644), std::pair (twinLower, 0644) })
        {
            const auto now = entryOf (file);
            note (S_ISREG (now.st_mode), file, "no longer a regular file");
            note ((int) (now.st_mode & 07777) == mode, file, "other permissions");
            note (inputOf (file) != 0.0f, file, "no longer a preset");
        }

        note (inputOf (twinUpper) == 1.0f && inputOf (twinLower) == 2.0f, twinLower, "twins mixed up");

        for (const auto& place : { folder, elsewhere })
            for (const auto& entry :
                 juce::RangedDirectoryIterator (place, false, ".*", juce::File::findFiles))
                note (false, entry.getFile(), "left behind");

        return found;
    }

    // The input gain a preset file holds, 0 when it holds none.
    static float inputOf (const juce::File& file)
    {
        const auto bytes = bytesOf (file);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
        if (xml != nullptr)
            for (auto* element : xml->getChildIterator())
                if (element->getStringAttribute ("id") == "cv_k530_input_sldr")
                    return (float) element->getDoubleAttribute ("value");
        return 0.0f;
    }

    const juce::File folder;
    const juce::File elsewhere = folder.getChildFile ("../../../Elsewhere");
    const juce::File pipe = folder.getChildFile ("Pipe.K530Preset");
    const juce::File sparse = folder.getChildFile ("Huge.K530Preset");
    const juce::File empty = folder.getChildFile ("Empty.K530Preset");
    const juce::File noise = folder.getChildFile ("Noise.K530Preset");
    const juce::File twinUpper = folder.getChildFile ("A.K530Preset");
    const juce::File twinLower = folder.getChildFile ("A.k530preset");
    const juce::File link = folder.getChildFile ("Linked.K530Preset");
    const juce::File linkTarget = elsewhere.getChildFile ("Kept.K530Preset");
    const juce::File ownerOnly = folder.getChildFile ("Private.K530Preset");

private:
    static void write (const juce::File& file, const juce::MemoryBlock& bytes, int mode)
    {
        file.replaceWithData (bytes.getData(), bytes.getSize());
        ::chmod (file.getFullPathName().toRawUTF8(), (mode_t) mode);
    }

    juce::MemoryBlock noiseBytes;
    std::vector<struct stat> before;
};
} // namespace k530test
