#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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
} // namespace k530test
