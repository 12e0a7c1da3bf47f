/*
 * Brings the host's four kinds of audio call, float or double, active or bypassed, onto one
 * double-precision path. Each buffer is cleaned of unusable values and cut into chunks no longer
 * than the prepared maximum. An active chunk goes through processDoubleBlock, which keeps a dry
 * copy, runs the effect chain in place and, when the bypass parameter is on, overwrites the result
 * with the delayed dry copy. A host-bypassed chunk goes straight to the same delay line. The
 * working buffers are shared members, so allocateBlockBuffers has to run before the first block.
 */
#include "PluginProcessor.h"

#include "ProcessWideSettings.h"

namespace
{
// The limit is float's smallest normal number, about 1.2e-38, for double samples too: 1e-40 in a
// double buffer becomes 0, while 1e-30 passes unchanged.
template<typename Sample>
Sample sanitised (Sample x)
{
    // NaN, infinities and subnormals from a host's buffer would poison filter states, or pass
    // straight through to the output.
    return std::isfinite (x) && std::abs (x) >= std::numeric_limits<float>::min() ? x : Sample (0);
}

template<typename Sample>
void sanitise (juce::AudioBuffer<Sample>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = sanitised (samples[i]);
    }
}

// A view of part of a block, without allocation.
template<typename Sample>
juce::AudioBuffer<Sample> chunkOf (juce::AudioBuffer<Sample>& block, int start, int length)
{
    // The view points into the host's own channels, so whatever is written to a chunk is already
    // in the output and needs no copying back.
    return juce::AudioBuffer<Sample> (block.getArrayOfWritePointers(), block.getNumChannels(), start, length);
}
} // namespace

void PluginProcessor::allocateBlockBuffers (const juce::dsp::ProcessSpec& setup)
{
    // Never fewer than two channels, even for mono in and out, because the stereo stages address
    // channels 0 and 1 of these buffers directly.
    const auto channels = juce::jmax (2, getTotalNumInputChannels(), getTotalNumOutputChannels());
    const auto samples = (int) setup.maximumBlockSize;

    // Sized for the longest chunk, so that the copies and resizes on the audio thread, which ask
    // to avoid reallocating, fit into memory that is already there.
    for (auto* buffer :
         { &dryBuffer, &workBuffer, &singlePrecisionBlock, &widenerMidBuffer, &widenerSideBuffer,
           &bandKeyCopies[0], &bandKeyCopies[1], &bandKeyCopies[2], &bandKeyCopies[3], &bandKeyCopies[4],
           &stageBuffers[0], &stageBuffers[1], &stageBuffers[2] })
        buffer->setSize (channels, samples);

    const juce::dsp::ProcessSpec delaySpec { setup.sampleRate, setup.maximumBlockSize,
                                             (juce::uint32) channels };
    for (auto* line : { bypassDelayLine.get(), thruDelayLine.get() })
    {
        line->setDelaySeconds (modulationDelayMs / 1000.0f);
        line->setBypassed (false);
        line->prepareFromSeconds (delaySpec);
    }
}

void PluginProcessor::updatePlayingFlag()
{
    // Stays false when the host offers no play head, or a play head without a position.
    auto playing = false;

    if (auto* playHead = getPlayHead())
        if (const auto position = playHead->getPosition())
            playing = position->getIsPlaying();

    hostIsPlaying.store (playing, std::memory_order_relaxed);
}

void PluginProcessor::markAudioThread()
{
    // Stored anew on each call, because a host may process from a different thread next time.
    audioThread.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
}

int PluginProcessor::chunkLength() const
{
    // The chunk loops advance by this amount, so it must be at least 1 or they would not end.
    return (int) processSpec.maximumBlockSize;
}

//==================================================================================================
void PluginProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    const stk::DSPContext::ScopedProcessing processing (stkContext);
    // Told the whole buffer's length once, before it is cut up; repeating this per chunk would
    // count the samples twice.
    for (auto& unit : delayUnits)
        unit->skipBlend (buffer.getNumSamples());

    juce::ScopedNoDenormals noDenormals;
    markAudioThread();
    updatePlayingFlag();

    if (buffer.getNumSamples() <= 0)
        return;

    sanitise (buffer);

    // With a prepared maximum of 512, a buffer of 1000 samples is handled as chunks of 512 and
    // 488. Each gets the same MIDI buffer, which processDoubleBlock ignores.
    for (int start = 0; start < buffer.getNumSamples(); start += chunkLength())
    {
        auto chunk = chunkOf (buffer, start, juce::jmin (chunkLength(), buffer.getNumSamples() - start));
        processDoubleBlock (chunk, midi);
    }
}

void PluginProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const stk::DSPContext::ScopedProcessing processing (stkContext);
    for (auto& unit : delayUnits)
        unit->skipBlend (buffer.getNumSamples());

    juce::ScopedNoDenormals noDenormals;
    markAudioThread();
    updatePlayingFlag();

    for (int start = 0; start < buffer.getNumSamples(); start += chunkLength())
    {
        auto chunk = chunkOf (buffer, start, juce::jmin (chunkLength(), buffer.getNumSamples() - start));
        auto& block = toDoublePrecision (chunk);
        processDoubleBlock (block, midi);
        fromDoublePrecision (block, chunk);
    }
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    markAudioThread();

    if (buffer.getNumSamples() <= 0)
        return;

    sanitise (buffer);

    for (int start = 0; start < buffer.getNumSamples(); start += chunkLength())
    {
        auto chunk = chunkOf (buffer, start, juce::jmin (chunkLength(), buffer.getNumSamples() - start));
        delayByReportedLatency (chunk);
    }
}

void PluginProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    markAudioThread();

    for (int start = 0; start < buffer.getNumSamples(); start += chunkLength())
    {
        auto chunk = chunkOf (buffer, start, juce::jmin (chunkLength(), buffer.getNumSamples() - start));
        auto& block = toDoublePrecision (chunk);
        delayByReportedLatency (block);
        fromDoublePrecision (block, chunk);
    }
}

juce::AudioBuffer<double>& PluginProcessor::toDoublePrecision (const juce::AudioBuffer<float>& chunk)
{
    const auto channels = juce::jmin (chunk.getNumChannels(), singlePrecisionBlock.getNumChannels());
    // The last flag keeps the allocated memory, so shrinking to a shorter final chunk does not
    // touch the heap.
    singlePrecisionBlock.setSize (channels, chunk.getNumSamples(), false, false, true);

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto* source = chunk.getReadPointer (ch);
        auto* destination = singlePrecisionBlock.getWritePointer (ch);
        for (int i = 0; i < chunk.getNumSamples(); ++i)
            destination[i] = (double) sanitised (source[i]);
    }

    return singlePrecisionBlock;
}

void PluginProcessor::fromDoublePrecision (const juce::AudioBuffer<double>& block,
                                           juce::AudioBuffer<float>& chunk)
{
    // Channels the block does not hold come back silent.
    for (int ch = block.getNumChannels(); ch < chunk.getNumChannels(); ++ch)
        chunk.clear (ch, 0, chunk.getNumSamples());

    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        const auto* source = block.getReadPointer (ch);
        auto* destination = chunk.getWritePointer (ch);
        for (int i = 0; i < block.getNumSamples(); ++i)
            destination[i] = (float) source[i];
    }
}

// The dry signal always runs through the bypass delay, so that Bypass (ours or the host's) can
// take over at any moment with the input delayed by exactly the latency the host compensates.
void PluginProcessor::delayByReportedLatency (juce::AudioBuffer<double>& block)
{
    bypassDelayLine->process (block, reportedLatency.load (std::memory_order_relaxed));
}

void PluginProcessor::processDoubleBlock (juce::AudioBuffer<double>& block, juce::MidiBuffer&)
{
    applyPendingReapplies();

    // Read once per chunk: clearing the input and copying the delayed signal at the end must act
    // on the same answer, even if the parameter changes in between.
    const auto bypassed = bypass.load (std::memory_order_relaxed) != 0.0f;

    {
        const StageClock clock (stageTimes, StageTimes::dryCopyAndMeters);
        // Has to come before the clear below, or the bypass delay would be fed silence.
        dryBuffer.makeCopyOf (block, true);

        // The chain still runs while bypassed, on silence, and its output is replaced at the end.
        if (bypassed)
            block.clear();

        if (rawInMeterGlobal.load (std::memory_order_relaxed) == 0.0f)
        {
            // Meters 0 and 1 take the chain's input, after any clearing, so they read silence in
            // bypass.
            updatePeakMeter (block, 0, 0);
            updatePeakMeter (block, 1, 1);
        }
    }

    processEffectChain (block);

    {
        const StageClock clock (stageTimes, StageTimes::dryCopyAndMeters);
        updatePeakMeter (block, 0, 2);
        updatePeakMeter (block, 1, 3);
    }

    {
        const StageClock clock (stageTimes, StageTimes::bypassDelay);
        delayByReportedLatency (dryBuffer);
    }

    // Comes after meters 2 and 3 are updated, so those show the chain's output and not the delayed
    // input.
    if (bypassed)
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, dryBuffer, juce::jmin (ch, dryBuffer.getNumChannels() - 1), 0,
                            block.getNumSamples());
}
