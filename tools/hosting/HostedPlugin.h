#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

// Loading a built .vst3 bundle through JUCE's VST3 hosting, as a real host does, and the few
// things our console host and test host do with it.
namespace hosting
{
// Loads the first plug-in of the bundle, or returns null and says why.
std::unique_ptr<juce::AudioPluginInstance> loadBundle (const juce::File& bundle, double sampleRate,
                                                       int blockSize, juce::String& error);

// The plug-in's own state inside the host's state of a VST3 plug-in (its component's state,
// up to the end of the binary XML, without what the wrapper appends).
juce::MemoryBlock pluginStateFromHostState (const juce::MemoryBlock& hostState);

// The numeric VST3 parameter id that JUCE's wrapper derives from a string identifier.
juce::uint32 vst3ParameterIdFor (const juce::String& identifier);

// String identifiers of the plug-in's parameters, by parameter index, read back from the
// "PARAM" entries of its saved state. Parameters whose identifier is not found stay empty.
juce::StringArray parameterIdentifiers (juce::AudioPluginInstance& instance);

// The parameter whose identifier is given, or null.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance,
                                              const juce::String& identifier);

// The latency the plug-in reports now, asked of its audio processor directly.
int currentPluginLatency (juce::AudioPluginInstance& instance);

// Prepares the instance and lets the plug-in's report of a new latency reach the instance, as
// a host's message loop would.
void prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize);

struct RenderSettings
{
    double sampleRate = 44100.0;
    int blockSize = 512;
    bool doublePrecision = false;
};

// The plug-in's latency as a render saw it.
struct RenderLatency
{
    // What the host read right after preparing: the delay a host compensates the output by.
    int afterPreparing = 0;
    // What the plug-in reports once the last block is done.
    int atEnd = 0;
};

// Prepares the instance and runs the whole buffer through it offline, block by block. The
// buffer's channel count chooses the bus layout (1 mono, 2 stereo). Returns false and says why.
bool renderOffline (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio,
                    const RenderSettings& settings, juce::String& error, RenderLatency* latency = nullptr);

bool readWavFile (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate,
                  juce::String& error);
bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                   juce::String& error);
} // namespace hosting
