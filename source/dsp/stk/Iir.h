#pragma once

#include "Filter.h"

namespace stk
{
// A direct-form IIR filter of any order: b are the feed-forward and a the feedback
// coefficients. Built as a pass-through; coefficients are normalised by a[0], which keeps its
// own value.
class Iir : public Filter
{
public:
    explicit Iir (DSPContext& owner);

    // Both report a FUNCTION_ARGUMENT error (which throws) for unusable vectors. A length change
    // resizes that history with zeros; otherwise the filter state is kept.
    void setNumerator (const std::vector<double>& numerator);
    void setDenominator (const std::vector<double>& denominator);
    void setCoefficients (const std::vector<double>& numerator, const std::vector<double>& denominator);

    const std::vector<double>& getNumerator() const { return b; }
    const std::vector<double>& getDenominator() const { return a; }

    double tick (double input);
    StkFrames& tick (StkFrames& frames, unsigned int channel = 0) override;
};
} // namespace stk
