#pragma once

#include <juce_dsp/juce_dsp.h>

// One-pole smoother for parameters: each step moves the value a fixed fraction of the way to
// the target and snaps onto it once close. The fraction is given per sample at 44.1 kHz and
// rescaled for the actual rate, so a glide takes about as long at every rate.
class MSmoother
{
public:
    MSmoother() = default;
    virtual ~MSmoother() = default;

    // Keeps the current value; only the rate matters.
    void prepare (const juce::dsp::ProcessSpec& setup);

    // t <= 0 keeps the stored time; the coefficient is recomputed either way.
    void setSmoothingTime (double t);
    void setCurrentValue (double value) { current = value; }
    // Snap distance in units of the smallest smoothing time.
    void setTolerance (double newTolerance) { tolerance = newTolerance; }

    double getNextValue (double target)
    {
        lastTarget = target;
        current = current + (target - current) * coefficient;
        if (std::abs (target - current) < tolerance * minTime)
            current = target;
        return current;
    }

    double getCurrentValue() const { return current; }
    double getCoefficient() const { return coefficient; }
    double getTolerance() const { return tolerance; }
    double getSmoothingTime() const { return smoothingTime; }

private:
    void updateCoefficient();

    juce::dsp::ProcessSpec preparedSetup { 44100.0, 256, 1 };
    double lastTarget = 0.0;
    double current = 0.0;
    double smoothingTime = 0.001;
    double coefficient = 0.001;
    const double minTime = (double) 1.0e-6f;
    const double maxTime = 10.0;
    double tolerance = 1.0;
};
