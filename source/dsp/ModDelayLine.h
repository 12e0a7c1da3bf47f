#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

// One channel of the modulated delay: a ring buffer read at a smoothed, fractional distance
// behind the write position. A delay of 0 returns the sample just written.
class ModDelayLine
{
public:
    // Not while processing: room for `seconds`, all zero.
    void prepare (const juce::dsp::ProcessSpec& setup, double seconds);
    void clear() noexcept;

    // Clamped to 0 .. the longest delay the buffer holds.
    void setDelayMs (float ms) noexcept
    {
        delayMs = juce::jlimit (0.0f, maximumDelayMs, ms);
        targetSamples = (float) (delayMs * samplesPerMs);
    }

    // 0 follows the target fastest (0.001 of the way per sample), 100 slowest (0.00001).
    void setSmoothing (float amount) noexcept;
    // The smoothed delay jumps to its target.
    void snapToTarget() noexcept { currentSamples = targetSamples; }

    void processSample (double& x) noexcept
    {
        if (size == 0)
            return;

        buffer[(size_t) writeIndex] = (float) x;
        if (++writeIndex == size)
            writeIndex = 0;

        const auto tap = nextTap (currentSamples, targetSamples, coefficient, readIndex, size);
        const auto a = buffer[tap.at], b = buffer[tap.before];
        x = a + (b - a) * tap.fraction;

        if (++readIndex == size)
            readIndex = 0;
    }

    // For each sample i: setDelayMs (delaysMs[i]) and processSample on each line in turn. The
    // two lines go side by side, their state held in locals, so neither waits on the other.
    static void processPair (ModDelayLine& a, double* xa, ModDelayLine& b, double* xb, const double* delaysMs,
                             int n) noexcept;

    float getDelayMs() const noexcept { return delayMs; }
    float getMaximumDelayMs() const noexcept { return maximumDelayMs; }
    float getTargetSamples() const noexcept { return targetSamples; }
    float getCurrentSamples() const noexcept { return currentSamples; }
    float getCoefficient() const noexcept { return coefficient; }
    int getSize() const noexcept { return size; }

private:
    struct Tap
    {
        size_t at, before;
        float fraction;
    };

    // One step of the delay's smoothing, and where it reads between two stored samples.
    static Tap nextTap (float& currentSamples, float targetSamples, float coefficient, int readIndex,
                        int size) noexcept
    {
        currentSamples += (targetSamples - currentSamples) * coefficient;
        if (std::abs (targetSamples - currentSamples) < 0.00001f)
        {
            // A branch, not a select: the snap is rare while the delay moves, and a select
            // would put the comparison on the chain from one sample's delay to the next.
            auto snapped = targetSamples;
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
            asm("" : "+x"(snapped));
#endif
            currentSamples = snapped;
        }

        const auto whole = juce::jmin ((int) currentSamples, size - 1);
        auto r = readIndex - whole;
        if (r < 0)
            r += size;
        return { (size_t) r, (size_t) (r > 0 ? r - 1 : size - 1), currentSamples - (float) whole };
    }

    static void processAlike (ModDelayLine& a, double* xa, ModDelayLine& b, double* xb,
                              const double* delaysMs, int n) noexcept;

    std::vector<float> buffer;
    int size = 0;
    int writeIndex = 0, readIndex = 0;
    double sampleRate = 44100.0, samplesPerMs = 44.1;
    float maximumDelayMs = 0.0f;
    float delayMs = 0.0f, targetSamples = 0.0f, currentSamples = 0.0f;
    float coefficient = 0.001f;
};
