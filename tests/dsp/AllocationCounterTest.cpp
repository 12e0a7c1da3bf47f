/*
 * Checks that the counter sees one allocation each for a vector and an audio buffer made on its
 * own thread, and none from another thread.
 */
#include "common/AllocationCounter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST (AllocationCounter, SeesNewAndMallocOnThisThreadOnly)
{
    k530test::ScopedAllocationCounter allocations;

    std::vector<int> numbers (100);
    EXPECT_EQ (allocations.getCount(), 1);

    juce::AudioBuffer<double> buffer (2, 256);
    EXPECT_EQ (allocations.getCount(), 2);

    std::thread other ([] { std::vector<int> elsewhere (100); });
    // Starting a thread may itself allocate here, so the baseline is read after that.
    const auto beforeJoin = allocations.getCount();
    other.join();
    EXPECT_LE (allocations.getCount() - beforeJoin, 0);
}
