#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace stk
{
// Iir's arithmetic for a filter whose order is known when compiling: the same products summed
// in the same order, so the output is the same to the last bit, without the loops over
// vectors of any length.
template<size_t numB, size_t numA>
class FixedIir
{
public:
    static_assert (numB > 0 && numA > 0);

    // Normalised by a[0] as Iir does; lengths other than the filter's are ignored.
    void setCoefficients (const std::vector<double>& numerator, const std::vector<double>& denominator)
    {
        if (numerator.size() != numB || denominator.size() != numA || denominator[0] == 0.0)
            return;

        std::copy (numerator.begin(), numerator.end(), b.begin());
        std::copy (denominator.begin(), denominator.end(), a.begin());

        if (a[0] != 1.0)
        {
            for (auto& coefficient : b)
                coefficient /= a[0];
            for (size_t i = 1; i < numA; ++i)
                a[i] /= a[0];
        }
    }

    void clear()
    {
        inputs.fill (0.0);
        outputs.fill (0.0);
    }

    double tick (double input)
    {
        auto y = 0.0;
        inputs[0] = input;

        for (size_t i = numB - 1; i > 0; --i)
        {
            y += b[i] * inputs[i];
            inputs[i] = inputs[i - 1];
        }
        y += b[0] * inputs[0];

        for (size_t i = numA - 1; i > 0; --i)
        {
            y += -a[i] * outputs[i];
            outputs[i] = i == 1 ? y : outputs[i - 1];
        }

        outputs[0] = y;
        return y;
    }

private:
    std::array<double, numB> b {}, inputs {};
    std::array<double, numA> a {}, outputs {};
};
} // namespace stk
