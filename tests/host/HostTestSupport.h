#pragma once

#include "HostedPlugin.h"
#include "common/TestSupport.h"

namespace k530test
{
inline juce::File builtBundle()
{
    // The build gives the folder of the shared object inside the bundle.
    return juce::File (K530_BUNDLE_BINARY_DIR).getParentDirectory().getParentDirectory();
}

// Every test loads the bundle afresh, in a preset folder of its own.
class BundleTest : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 44100.0, int blockSize = 512)
    {
        juce::String error;
        auto instance = hosting::loadBundle (builtBundle(), sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    void set (juce::AudioPluginInstance& instance, const char* identifier, const char* text)
    {
        auto* parameter = hosting::findParameter (instance, identifier);
        ASSERT_NE (parameter, nullptr) << identifier;
        parameter->setValueNotifyingHost (parameter->getValueForText (text));
    }

    ScopedSharedDocuments documents;
};
} // namespace k530test
