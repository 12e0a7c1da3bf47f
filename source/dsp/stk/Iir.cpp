/*
 * Runs a difference equation over two histories whose index 0 is the current sample. The setters
 * keep each history as long as its coefficient vector, because tick() indexes both with the same
 * counter.
 */
#include "Iir.h"

namespace stk
{
Iir::Iir (DSPContext& owner)
    : Filter (owner)
{
    // b = {1} and a = {1} give y = gain * x; each history needs its slot 0 even so.
    b.push_back (1.0);
    a.push_back (1.0);
    inputs.resize (1, 0.0);
    outputs.resize (1, 0.0);
}

void Iir::setNumerator (const std::vector<double>& numerator)
{
    if (numerator.empty())
        getContext().handleError ("Iir::setNumerator: coefficient vector must have size > 0!",
                                  DSPContext::functionArgument);

    if (b.size() != numerator.size())
    {
        b = numerator;
        inputs.resize (b.size(), 0.0);
    }
    else
    {
        std::copy (numerator.begin(), numerator.end(), b.begin());
    }
}

void Iir::setDenominator (const std::vector<double>& denominator)
{
    if (denominator.empty())
        getContext().handleError ("Iir::setDenominator: coefficient vector must have size > 0!",
                                  DSPContext::functionArgument);

    // Reads element 0, so it must follow the empty check, which throws.
    if (denominator[0] == 0.0)
        getContext().handleError ("Iir::setDenominator: a[0] coefficient cannot == 0!",
                                  DSPContext::functionArgument);

    if (a.size() != denominator.size())
    {
        a = denominator;
        outputs.resize (a.size(), 0.0);
    }
    else
    {
        std::copy (denominator.begin(), denominator.end(), a.begin());
    }

    // Scales b too: b = {2} with a = {2, 1} becomes b = {1} and a = {2, 0.5}. tick() never reads
    // a[0].
    if (a[0] != 1.0)
    {
        for (auto& coefficient : b)
            coefficient /= a[0];
        for (size_t i = 1; i < a.size(); ++i)
            a[i] /= a[0];
    }
}

void Iir::setCoefficients (const std::vector<double>& numerator, const std::vector<double>& denominator)
{
    // The numerator goes first because setDenominator() divides b by a[0]; in the other order the
    // new b would stay unscaled.
    setNumerator (numerator);
    setDenominator (denominator);
}

double Iir::tick (double input)
{
    outputs[0] = 0.0;
    inputs[0] = gain * input;

    // Runs from the oldest entry down, so each input is used before its newer neighbour overwrites
    // it.
    for (size_t i = b.size() - 1; i > 0; --i)
    {
        outputs[0] += b[i] * inputs[i];
        inputs[i] = inputs[i - 1];
    }
    outputs[0] += b[0] * inputs[0];

    // By i == 1 the sum in outputs[0] is complete, so the shift stores the finished output for the
    // next call. With b = {1} and a = {1, -0.5}, an impulse of 1 gives 1, 0.5, 0.25.
    for (size_t i = a.size() - 1; i > 0; --i)
    {
        outputs[0] += -a[i] * outputs[i];
        outputs[i] = outputs[i - 1];
    }

    lastFrame[0] = outputs[0];
    return lastFrame[0];
}

StkFrames& Iir::tick (StkFrames& frames, unsigned int channel)
{
    if (channel >= frames.channels())
        return frames;

    const auto stride = frames.channels();
    auto* samples = frames.getData();

    for (size_t i = channel; i < frames.size(); i += stride)
        samples[i] = tick (samples[i]);

    return frames;
}
} // namespace stk
