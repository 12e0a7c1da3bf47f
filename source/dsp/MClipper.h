#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// Limits a signal to a threshold in two stages: a hard clip with a soft knee on the positive
// side, then a hard clip that lets a small, overshoot-dependent share of the input leak through.
class MClipper
{
public:
    MClipper() = default;

    // Not while processing: room for the overshoot records of each channel.
    void prepare (int numChannels);

    void setThreshold (double dB) { thresholdDb = dB; }
    double getThreshold() const { return thresholdDb; }
    void setKnee (double dB) { kneeDb = dB; }
    double getKnee() const { return kneeDb; }
    void setKneeEnabled (bool shouldUseKnee) { kneeEnabled = shouldUseKnee; }

    // In place over the channels prepared for.
    void process (juce::AudioBuffer<double>& buffer) noexcept;

    static float lerp (float a, float b, float t) { return (b - a) * t + a; }
    static float quadraticBezier (float start, float control, float end, float t)
    {
        return lerp (lerp (start, control, t), lerp (control, end, t), t);
    }

private:
    double thresholdDb = 0.0;
    double kneeDb = 10.0;
    bool kneeEnabled = true;
    std::vector<double> overshootA, overshootB, lastOver;
};
