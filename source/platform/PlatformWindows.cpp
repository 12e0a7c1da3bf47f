/*
 * Finds, reads and opens files through the Windows shell and the framework's file class, giving an
 * empty or false result on failure.
 */
#include "Platform.h"

#include <shellapi.h>
#include <shlobj.h>

juce::File sharedDocumentsFolder()
{
    WCHAR path[MAX_PATH] = {};
    // CSIDL_COMMON_DOCUMENTS, without creating it.
    if (! SHGetSpecialFolderPathW (nullptr, path, CSIDL_COMMON_DOCUMENTS, FALSE))
        return {};
    return juce::File (juce::String (path));
}

bool readRegularFile (const juce::File& file, size_t maxBytes, juce::MemoryBlock& bytes)
{
    bytes.reset();

    // The first size check spares loading an oversized file; the second catches one that grew
    // meanwhile.
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes || ! file.loadFileAsData (bytes) ||
        bytes.getSize() > maxBytes)
    {
        bytes.reset();
        return false;
    }
    return true;
}

bool openDocument (const juce::File& file)
{
    if (! file.existsAsFile() || ! file.hasFileExtension ("pdf"))
        return false;

    const auto result = ShellExecuteW (nullptr, L"open", file.getFullPathName().toWideCharPointer(), nullptr,
                                       nullptr, SW_SHOWNORMAL);
    // ShellExecuteW signals success with a value above 32; lower ones are error codes.
    return reinterpret_cast<INT_PTR> (result) > 32;
}
