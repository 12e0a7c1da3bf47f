/*
 * Renders each accuracy case with the code linked into this program and compares it with the
 * render kept on disk. One case list supplies the test count, the test names and the render
 * functions, so an index means the same case everywhere.
 */
#include "accuracy/AccuracyCases.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const std::vector<accuracy::Case>& allCases()
{
    // GoogleTest evaluates the range below inside InitGoogleTest, so this list is built before the
    // test main creates the JUCE initialiser.
    static const auto all = accuracy::cases();
    return all;
}

class AccuracyTest : public ::testing::TestWithParam<size_t>
{
};
} // namespace

// The shipped code renders what the straightforward bodies rendered, to within -120 dB.
TEST_P (AccuracyTest, MatchesTheReferenceRender)
{
    const auto& c = allCases()[GetParam()];
    const auto reference =
        accuracy::readRender (accuracy::referenceFile (juce::File (K530_ACCURACY_REFERENCE_DIR), c.name));
    ASSERT_GT (reference.getNumSamples(), 0) << "no reference render of " << c.name;

    const auto fast = c.render();
    ASSERT_EQ (fast.getNumChannels(), reference.getNumChannels());
    ASSERT_EQ (fast.getNumSamples(), reference.getNumSamples());

    auto errorEnergy = 0.0, signalEnergy = 0.0;
    for (int ch = 0; ch < fast.getNumChannels(); ++ch)
        for (int i = 0; i < fast.getNumSamples(); ++i)
        {
            const auto r = reference.getSample (ch, i);
            const auto e = fast.getSample (ch, i) - r;
            errorEnergy += e * e;
            signalEnergy += r * r;
        }

    // A silent reference would make the allowed error zero and the logged ratio a division by
    // zero.
    ASSERT_GT (signalEnergy, 0.0);
    EXPECT_LE (errorEnergy, accuracy::maximumErrorRatio * signalEnergy)
        << "error " << 10.0 * std::log10 (errorEnergy / signalEnergy) << " dB against the signal";
}

INSTANTIATE_TEST_SUITE_P (Renders, AccuracyTest, ::testing::Range ((size_t) 0, allCases().size()),
                          [] (const ::testing::TestParamInfo<size_t>& info)
                          { return allCases()[info.param].name; });
