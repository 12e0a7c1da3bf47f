/*
 * Runs a built VST3 plug-in through JUCE's hosting classes: it loads the bundle, maps string
 * parameter identifiers to hosted parameters, and renders a buffer in place. A typical run loads
 * an instance, fills a float buffer from a WAV file, renders it and writes it back out. Rendering
 * goes through prepare(), which pumps the message loop until the instance's latency matches the
 * figure asked of the plug-in itself. Parameter lookup instead depends on the saved state, because
 * the hosted parameters carry numeric ids only. Failures in loading, rendering and file access
 * come back as a null or false result with a text in the error argument.
 */
#include "HostedPlugin.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>

namespace hosting
{
std::unique_ptr<juce::AudioPluginInstance> loadBundle (const juce::File& bundle, double sampleRate,
                                                       int blockSize, juce::String& error)
{
    if (! bundle.exists())
    {
        error = "no plug-in bundle at " + bundle.getFullPathName();
        return {};
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundle.getFullPathName();
        return {};
    }

    auto instance = format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error);

    // Keeps the more specific message when JUCE has supplied one.
    if (instance == nullptr && error.isEmpty())
        error = "the plug-in in " + bundle.getFullPathName() + " could not be created";

    return instance;
}

// Unwraps two layers: the host state is binary XML, and its IComponent child holds the component's
// state as text. A layer that is absent or cannot be decoded gives an empty block.
juce::MemoryBlock pluginStateFromHostState (const juce::MemoryBlock& hostState)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr)
        return {};

    const auto* component = xml->getChildByName ("IComponent");
    if (component == nullptr)
        return {};

    juce::MemoryBlock data;
    // This is MemoryBlock's own text form, with the byte count ahead of the data, so a standard
    // Base64 decoder would not read it.
    if (! data.fromBase64Encoding (component->getAllSubText()))
        return {};

    // The binary XML says its own length: 8 header bytes, the text, and a terminating zero.
    if (data.getSize() < 9)
        return {};
    // The length is the second 32-bit word of the header. With 120 decoded bytes and a length of
    // 100, the result is the first 109 bytes and the 11 after them are dropped. The jmin keeps an
    // overlong length from reading past the data.
    const auto length =
        (size_t) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data.getData(), 4));
    const auto total = juce::jmin (data.getSize(), length + 9);

    return juce::MemoryBlock (data.getData(), total);
}

juce::uint32 vst3ParameterIdFor (const juce::String& identifier)
{
    // JUCE's wrapper hashes the identifier and clears the sign bit for hosts that dislike it.
    return (juce::uint32) identifier.hashCode() & 0x7fffffffu;
}

// Joins two lists by numeric id: the PARAM entries of the state, hashed as the wrapper does, and
// the instance's parameters in index order.
juce::StringArray parameterIdentifiers (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto state = pluginStateFromHostState (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());

    std::map<juce::uint32, juce::String> byNumericId;
    if (xml != nullptr)
        for (const auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        {
            const auto identifier = child->getStringAttribute ("id");
            byNumericId[vst3ParameterIdFor (identifier)] = identifier;
        }

    juce::StringArray identifiers;
    for (int i = 0; i < instance.getParameters().size(); ++i)
    {
        auto* parameter = instance.getHostedParameter (i);
        // The id arrives as decimal text. It is parsed as 64 bits because an unsigned 32-bit id
        // may exceed the range of int.
        const auto numericId =
            parameter != nullptr ? (juce::uint32) parameter->getParameterID().getLargeIntValue() : 0u;
        const auto match = byNumericId.find (numericId);
        // An unmatched parameter still adds an entry, so that positions here stay equal to
        // parameter indices; findParameter() relies on that.
        identifiers.add (match != byNumericId.end() ? match->second : juce::String());
    }

    return identifiers;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance,
                                              const juce::String& identifier)
{
    // Each lookup saves and parses the plug-in's whole state again.
    const auto identifiers = parameterIdentifiers (instance);
    const auto index = identifiers.indexOf (identifier);
    return index >= 0 ? instance.getParameters()[index] : nullptr;
}

int currentPluginLatency (juce::AudioPluginInstance& instance)
{
    // Picks up the component pointer if the instance turns out to be a VST3 client; for other
    // kinds it stays null. The pointer is borrowed, so it is not released here.
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;

    instance.getExtensions (visitor);

    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    // Without an audio processor interface the instance's own figure is returned, which also makes
    // the wait in prepare() end at once.
    if (visitor.component == nullptr ||
        visitor.component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, (void**) &processor) !=
            Steinberg::kResultOk ||
        processor == nullptr)
        return instance.getLatencySamples();

    const auto latency = (int) processor->getLatencySamples();
    // A successful queryInterface adds a reference, which has to be given back.
    processor->release();
    return latency;
}

// Has to run on the message thread, since it dispatches messages. The wait is skipped if the
// figures already agree and gives up after about two seconds (400 turns of 5 ms) without reporting
// an error.
void prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
{
    instance.prepareToPlay (sampleRate, blockSize);

    // The plug-in tells the host of a new latency asynchronously; the instance takes it from
    // the message loop.
    for (int waited = 0; waited < 2000 && instance.getLatencySamples() != currentPluginLatency (instance);
         waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}

namespace
{
// Overwrites the audio with the plug-in's output, converting to Sample and back around each call.
// The output is neither shifted by the latency nor extended for a tail. A block size below 1 would
// never advance the loop; renderOffline() rules that out.
template<typename Sample>
void renderBlocks (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio, int blockSize)
{
    const auto channels = audio.getNumChannels();
    juce::AudioBuffer<Sample> block (channels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, audio.getNumSamples() - start);
        // The last block may be shorter: 1000 samples at a block size of 512 give 512 and then
        // 488. The final flag reuses the existing allocation.
        block.setSize (channels, length, false, false, true);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                block.setSample (ch, i, (Sample) audio.getSample (ch, start + i));

        // The plug-in may leave events of its own in the buffer, which would otherwise be fed into
        // the next block.
        midi.clear();
        instance.processBlock (block, midi);

        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < length; ++i)
                audio.setSample (ch, start + i, (float) block.getSample (ch, i));
    }
}
} // namespace

bool renderOffline (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& audio,
                    const RenderSettings& settings, juce::String& error, RenderLatency* latency)
{
    const auto channels = audio.getNumChannels();
    if (channels != 1 && channels != 2)
    {
        error = "only mono and stereo audio can be rendered, not " + juce::String (channels) + " channels";
        return false;
    }

    if (settings.blockSize < 1)
    {
        error = "the block size must be at least 1";
        return false;
    }

    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    // Layout, precision and offline mode are all set before prepare(), as the plug-in sets itself
    // up for them there. The early returns also come before it, so they have no resources to
    // release and leave the audio untouched.
    if (! instance.setBusesLayout (layout))
    {
        error = "the plug-in refuses the " + set.getDescription() + " layout";
        return false;
    }

    if (settings.doublePrecision && ! instance.supportsDoublePrecisionProcessing())
    {
        error = "the plug-in does not process in double precision";
        return false;
    }

    instance.setProcessingPrecision (settings.doublePrecision ? juce::AudioProcessor::doublePrecision
                                                              : juce::AudioProcessor::singlePrecision);
    instance.setNonRealtime (true);
    prepare (instance, settings.sampleRate, settings.blockSize);
    const auto afterPreparing = instance.getLatencySamples();

    if (settings.doublePrecision)
        renderBlocks<double> (instance, audio, settings.blockSize);
    else
        renderBlocks<float> (instance, audio, settings.blockSize);

    // No messages are pumped while rendering, so a later report reaches only the plug-in's own
    // figure, not the instance's copy of it.
    if (latency != nullptr)
        *latency = { afterPreparing, currentPluginLatency (instance) };

    instance.releaseResources();
    return true;
}

bool readWavFile (const juce::File& file, juce::AudioBuffer<float>& audio, double& sampleRate,
                  juce::String& error)
{
    juce::WavAudioFormat wav;
    auto stream = file.createInputStream();

    if (stream == nullptr)
    {
        error = "cannot read " + file.getFullPathName();
        return false;
    }

    // The reader takes over the stream, and the flag has it deleted if the file is not recognised.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (stream.release(), true));

    if (reader == nullptr)
    {
        error = file.getFullPathName() + " is not a WAV file";
        return false;
    }

    // AudioBuffer counts samples in int, so the limit is 2147483647 per channel, about 13.5 hours
    // at 44.1 kHz.
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
    {
        error = file.getFullPathName() + " is too long";
        return false;
    }

    // The outputs change only from here on, so a failed read leaves the caller's buffer and rate
    // as they were.
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
    sampleRate = reader->sampleRate;
    return true;
}

bool writeWavFile (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate,
                   juce::String& error)
{
    // JUCE's output stream appends to an existing file, so the old one has to go first.
    file.deleteFile();
    auto stream = file.createOutputStream();

    if (stream == nullptr)
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }

    juce::WavAudioFormat wav;
    // At 32 bits JUCE writes floating-point samples, so values beyond ±1 are kept rather than
    // clipped.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 32, {}, 0));

    if (writer == nullptr)
    {
        error = "cannot write a WAV file at " + juce::String (sampleRate) + " Hz";
        return false;
    }

    // The writer now owns the stream. Releasing it only after the null check lets the unique_ptr
    // close it if no writer was made.
    stream.release();
    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
    {
        error = "writing " + file.getFullPathName() + " failed";
        return false;
    }

    return true;
}
} // namespace hosting
