#pragma once

#include <cstddef>
#include <vector>

// A windowed-sinc decimator by a whole ratio L: L high-rate samples in, one low-rate sample out,
// the filter evaluated only at the low rate.
class PolyphaseFir
{
public:
    // A Blackman-windowed sinc of order `order` for the high rate L x lowRate, cut off halfway
    // between the low rate's Nyquist frequency and `cutoff`, normalised to a gain of 1 at DC and
    // led by zeros up to a multiple of L taps. Clears the ring.
    void design (double lowRate, double cutoff, std::size_t ratio, int order);

    // Takes L x count samples of `in` and writes count samples to `out`.
    void process (const double* in, double* out, std::size_t count) noexcept;

    // Clears the ring.
    void reset() noexcept;

    std::size_t getNumTaps() const noexcept { return numTaps; }
    std::size_t getRatio() const noexcept { return ratio; }
    const std::vector<double>& getCoefficients() const noexcept { return coefficients; }
    double getHighRate() const noexcept { return highRate; }

private:
    double lowRate = 0.0, highRate = 0.0;
    std::size_t ratio = 1;
    std::vector<double> coefficients;
    std::size_t numTaps = 0;
    // The input split by phase (sample k x L + p in row p), each row led by the last T / L - 1
    // samples of its phase, so that neighbouring outputs read neighbouring samples of a row.
    static constexpr std::size_t chunk = 64;
    std::size_t rowLength = 0;
    std::vector<double> rows;
};
