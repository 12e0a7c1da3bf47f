#include "ModDelayLine.h"

void ModDelayLine::prepare (const juce::dsp::ProcessSpec& setup, double seconds)
{
    sampleRate = setup.sampleRate;
    samplesPerMs = sampleRate / 1000.0;
    size = (int) (sampleRate * seconds) + 1;
    buffer.assign ((size_t) size, 0.0f);
    maximumDelayMs = (float) ((size - 1) * 1000.0 / sampleRate);
    writeIndex = readIndex = 0;
    setDelayMs (delayMs);
}

void ModDelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = readIndex = 0;
}

void ModDelayLine::setSmoothing (float amount) noexcept
{
    coefficient = 0.00101f - (amount * 0.0009900001f / 100.0f + 0.00001f);
}
