#pragma once

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace k530test
{
// Points the shared documents folder at a fresh temporary folder for as long as it lives.
class ScopedSharedDocuments
{
public:
    ScopedSharedDocuments()
        : folder (juce::File::createTempFile ("k530-documents"))
        , previous (juce::SystemStats::getEnvironmentVariable ("K530_SHARED_DOCUMENTS", {}))
    {
        folder.createDirectory();
        ::setenv ("K530_SHARED_DOCUMENTS", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedSharedDocuments()
    {
        if (previous.isEmpty())
            ::unsetenv ("K530_SHARED_DOCUMENTS");
        else
            ::setenv ("K530_SHARED_DOCUMENTS", previous.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;
    juce::String previous;
};
} // namespace k530test
