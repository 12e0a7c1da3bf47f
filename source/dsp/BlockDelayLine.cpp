/*
 * Keeps recent input in a circular buffer and replaces a block with what came a given number of
 * samples earlier. process() cuts the block into pieces no longer than the prepared maximum; each
 * piece is written, read at writePos minus the delay, and then stepped over. prepare() has to come
 * first, since process() leaves the audio unchanged while the size is 0.
 */
#include "BlockDelayLine.h"

void BlockDelayLine::prepare (const juce::dsp::ProcessSpec& newSetup, int samples)
{
    delaySamples = juce::jmax (0, samples);
    setup = newSetup;
    // A delay of 20 with blocks of 512 gives 532, so writing a full block leaves the 20 older
    // samples intact for the read.
    size = delaySamples + (int) setup.maximumBlockSize;
    buffer.setSize ((int) setup.numChannels, size);
    buffer.clear();
    writePos = 0;
}

void BlockDelayLine::setDelaySamples (int samples)
{
    // Set here because prepare() leaves the flag alone.
    bypassed = samples <= 0;
    prepare (setup, samples);
}

void BlockDelayLine::prepareFromSeconds (const juce::dsp::ProcessSpec& newSetup)
{
    // Truncates: 0.001 s at 44100 Hz is 44.1 and becomes 44.
    prepare (newSetup, (int) ((double) delaySeconds * newSetup.sampleRate));
}

int BlockDelayLine::wrap (int position) const
{
    // The remainder keeps the sign: with size 532, -20 stays -20 and is then lifted to 512.
    position %= size;
    return position < 0 ? position + size : position;
}

void BlockDelayLine::write (const double* const* source, int numSamples, int numChannels)
{
    if (size <= 0)
        return;

    const auto p = wrap (writePos);
    // With size 532 and p = 500, 100 samples split into 32 at the end and 68 from the start.
    const auto first = juce::jmin (numSamples, size - p);
    const auto rest = juce::jmax (numSamples - first, 0);

    for (int ch = 0; ch < juce::jmin (numChannels, buffer.getNumChannels()); ++ch)
    {
        buffer.copyFrom (ch, p, source[ch], first);
        if (rest > 0)
            buffer.copyFrom (ch, 0, source[ch] + first, rest);
    }
}

void BlockDelayLine::read (double* const* destination, int numSamples, int numChannels) const
{
    read (destination, numSamples, numChannels, delaySamples);
}

void BlockDelayLine::read (double* const* destination, int numSamples, int numChannels, int delay) const
{
    if (size <= 0)
        return;

    const auto r = wrap (writePos - delay);
    const auto first = juce::jmin (numSamples, size - r);
    const auto rest = juce::jmax (numSamples - first, 0);

    for (int ch = 0; ch < juce::jmin (numChannels, buffer.getNumChannels()); ++ch)
    {
        juce::FloatVectorOperations::copy (destination[ch], buffer.getReadPointer (ch, r), first);
        if (rest > 0)
            juce::FloatVectorOperations::copy (destination[ch] + first, buffer.getReadPointer (ch), rest);
    }
}

void BlockDelayLine::advance (int numSamples)
{
    if (size > 0)
        writePos = wrap (writePos + numSamples);
}

void BlockDelayLine::process (juce::AudioBuffer<double>& io)
{
    process (io, delaySamples);
}

void BlockDelayLine::process (juce::AudioBuffer<double>& io, int delay)
{
    if (bypassed || size <= 0)
        return;

    delay = juce::jlimit (0, delaySamples, delay);

    // The history holds one maximum block beyond the delay; longer blocks go in pieces.
    const auto chunk = juce::jmax (1, (int) setup.maximumBlockSize);

    for (int start = 0; start < io.getNumSamples(); start += chunk)
        processChunk (io, start, juce::jmin (chunk, io.getNumSamples() - start), delay);
}

void BlockDelayLine::processChunk (juce::AudioBuffer<double>& io, int start, int numSamples, int delay)
{
    constexpr int maxChannels = 16;
    double* channels[maxChannels] = {};
    const auto numChannels = juce::jmin (io.getNumChannels(), buffer.getNumChannels(), maxChannels);

    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = io.getWritePointer (ch, start);

    // Writing first lets a delay shorter than the piece find its samples, and saves the input
    // before the read overwrites it.
    write (channels, numSamples, numChannels);
    read (channels, numSamples, numChannels, delay);
    advance (numSamples);
}
