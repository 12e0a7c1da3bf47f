/*
 * Writes samples into a ring buffer and reads them back at a gliding fractional distance. The
 * write and read indices advance together, and the delay is subtracted from the read index at each
 * step. The block form copies the state into locals, repeats the per-sample arithmetic and stores
 * the state back; two lines in identical state share one delay computation.
 */
#include "ModDelayLine.h"

void ModDelayLine::prepare (const juce::dsp::ProcessSpec& setup, double seconds)
{
    sampleRate = setup.sampleRate;
    samplesPerMs = sampleRate / 1000.0;
    // The extra slot allows for the sample just written: 0.5 s at 48 kHz gives 24001 slots and a
    // longest delay of 24000 samples, or 500 ms.
    size = (int) (sampleRate * seconds) + 1;
    buffer.assign ((size_t) size, 0.0f);
    maximumDelayMs = (float) ((size - 1) * 1000.0 / sampleRate);
    writeIndex = readIndex = 0;
    // Clamps the stored delay to the new maximum and converts it at the new rate. The smoothed
    // position is left alone and glides there unless snapToTarget is called.
    setDelayMs (delayMs);
}

void ModDelayLine::clear() noexcept
{
    // Only the audio and the indices are cleared; the delay, its target and the smoothed position
    // stay.
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = readIndex = 0;
}

void ModDelayLine::setSmoothing (float amount) noexcept
{
    // An amount of 50 gives 0.00101 - (0.000495 + 0.00001) = 0.000505.
    coefficient = 0.00101f - (amount * 0.0009900001f / 100.0f + 0.00001f);
}

void ModDelayLine::processPair (ModDelayLine& a, double* xa, ModDelayLine& b, double* xb,
                                const double* delaysMs, int n) noexcept
{
    // A line without a buffer still takes its delay setting while its samples pass unchanged, so
    // this case goes through the ordinary methods.
    if (a.size == 0 || b.size == 0 || n <= 0)
    {
        for (int i = 0; i < n; ++i)
        {
            a.setDelayMs ((float) delaysMs[i]);
            a.processSample (xa[i]);
            b.setDelayMs ((float) delaysMs[i]);
            b.processSample (xb[i]);
        }
        return;
    }

    // Lines prepared and driven alike hold the same delay state: it is then stepped once for both.
    if (a.size == b.size && a.writeIndex == b.writeIndex && a.readIndex == b.readIndex &&
        a.samplesPerMs == b.samplesPerMs && a.maximumDelayMs == b.maximumDelayMs &&
        a.currentSamples == b.currentSamples && a.coefficient == b.coefficient)
    {
        // The delay in ms and its target need not match for this path, since each step overwrites
        // both from delaysMs before using them.
        processAlike (a, xa, b, xb, delaysMs, n);
        return;
    }

    float* const data[2] = { a.buffer.data(), b.buffer.data() };
    ModDelayLine* const lines[2] = { &a, &b };
    double* const samples[2] = { xa, xb };
    int size[2], writeIndex[2], readIndex[2];
    double samplesPerMs[2];
    float maximumDelayMs[2], delayMs[2], targetSamples[2], currentSamples[2], coefficient[2];

    for (int k = 0; k < 2; ++k)
    {
        const auto& line = *lines[k];
        size[k] = line.size;
        writeIndex[k] = line.writeIndex;
        readIndex[k] = line.readIndex;
        samplesPerMs[k] = line.samplesPerMs;
        maximumDelayMs[k] = line.maximumDelayMs;
        delayMs[k] = line.delayMs;
        targetSamples[k] = line.targetSamples;
        currentSamples[k] = line.currentSamples;
        coefficient[k] = line.coefficient;
    }

    // Step for step as setDelayMs and processSample.
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 2; ++k)
        {
            delayMs[k] = juce::jlimit (0.0f, maximumDelayMs[k], (float) delaysMs[i]);
            targetSamples[k] = (float) (delayMs[k] * samplesPerMs[k]);

            auto& x = samples[k][i];
            // The write comes before the read, so a delay of zero returns this very sample.
            data[k][(size_t) writeIndex[k]] = (float) x;
            if (++writeIndex[k] == size[k])
                writeIndex[k] = 0;

            // With a smoothed delay of 2.25 and the read index at 5, the tap is slot 3, the older
            // neighbour is slot 2 and the fraction 0.25: three quarters of slot 3 plus a quarter
            // of slot 2.
            const auto tap =
                nextTap (currentSamples[k], targetSamples[k], coefficient[k], readIndex[k], size[k]);
            const auto first = data[k][tap.at], second = data[k][tap.before];
            x = first + (second - first) * tap.fraction;

            if (++readIndex[k] == size[k])
                readIndex[k] = 0;
        }

    // Only the fields the loop changes go back; sizes, limits and coefficients were just read.
    for (int k = 0; k < 2; ++k)
    {
        auto& line = *lines[k];
        line.writeIndex = writeIndex[k];
        line.readIndex = readIndex[k];
        line.delayMs = delayMs[k];
        line.targetSamples = targetSamples[k];
        line.currentSamples = currentSamples[k];
    }
}

void ModDelayLine::processAlike (ModDelayLine& a, double* xa, ModDelayLine& b, double* xb,
                                 const double* delaysMs, int n) noexcept
{
    // Relies on the caller having checked that both lines agree: the indices, limits and smoothing
    // are read from the first line alone, and only the two buffers differ.
    auto* const first = a.buffer.data();
    auto* const second = b.buffer.data();
    const auto size = a.size;
    auto writeIndex = a.writeIndex, readIndex = a.readIndex;
    const auto samplesPerMs = a.samplesPerMs;
    const auto maximumDelayMs = a.maximumDelayMs, coefficient = a.coefficient;
    auto delayMs = a.delayMs, targetSamples = a.targetSamples, currentSamples = a.currentSamples;

    // Step for step as setDelayMs and processSample.
    for (int i = 0; i < n; ++i)
    {
        delayMs = juce::jlimit (0.0f, maximumDelayMs, (float) delaysMs[i]);
        targetSamples = (float) (delayMs * samplesPerMs);

        first[(size_t) writeIndex] = (float) xa[i];
        second[(size_t) writeIndex] = (float) xb[i];
        if (++writeIndex == size)
            writeIndex = 0;

        // Called once per sample, because it advances the smoothing; a second call for the other
        // line would move the delay twice.
        const auto tap = nextTap (currentSamples, targetSamples, coefficient, readIndex, size);
        const auto a0 = first[tap.at], a1 = first[tap.before];
        xa[i] = a0 + (a1 - a0) * tap.fraction;
        const auto b0 = second[tap.at], b1 = second[tap.before];
        xb[i] = b0 + (b1 - b0) * tap.fraction;

        if (++readIndex == size)
            readIndex = 0;
    }

    // Both lines receive the same state, so they still match at the next call unless something
    // else changes one of them.
    for (auto* line : { &a, &b })
    {
        line->writeIndex = writeIndex;
        line->readIndex = readIndex;
        line->delayMs = delayMs;
        line->targetSamples = targetSamples;
        line->currentSamples = currentSamples;
    }
}
