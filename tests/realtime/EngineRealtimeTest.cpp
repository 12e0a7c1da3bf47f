/*
 * Drives EngineBlock directly, without the processor around it, and checks three things: no
 * allocation while processing, silence in giving silence out, and finite output for harsh signals.
 * engineSettings supplies lists of index and value pairs, and engineWith turns one list into a
 * prepared engine. The allocation test adds a second thread that writes parameters during
 * processing, while the other two run on the test thread alone. Blocks are processed in place, so
 * each test reads its result from the buffer it passed in.
 */
#include "common/AllocationCounter.h"
#include "dsp/EngineBlock.h"

#include <gtest/gtest.h>

#include <thread>

using namespace k530test;

namespace
{
using Settings = std::vector<std::pair<int, float>>;

// The defaults, and every stage the defaults leave out switched on, each way the oversampled
// stages can run.
std::vector<std::pair<const char*, Settings>> engineSettings()
{
    const Settings everything = { { 1, 9.0f },  { 2, 9.0f },  { 22, 1.0f }, { 23, 2.0f },  { 5, 1.0f },
                                  { 3, 0.3f },  { 24, 1.0f }, { 45, 1.0f }, { 25, 0.5f },  { 30, 2.0f },
                                  { 33, 1.0f }, { 47, 1.0f }, { 48, 1.0f }, { 49, -3.0f }, { 56, 1.0f },
                                  { 59, 0.0f }, { 57, 1.0f }, { 20, 1.0f }, { 14, 0.0f },  { 38, 1.0f },
                                  { 63, 1.0f }, { 37, 2.0f }, { 39, 1.0f }, { 7, -20.0f }, { 34, -3.0f } };
    // Appends to the common list and leaves the earlier pairs in place. Since engineWith applies
    // pairs in order, the later one wins: index 37 is 2 in everything, and the resampler row ends
    // with it at 3.
    const auto with = [&everything] (Settings more)
    {
        auto all = everything;
        all.insert (all.end(), more.begin(), more.end());
        return all;
    };

    return { { "defaults", {} },
             { "everything, 2x", with ({ { 40, 1.0f } }) },
             { "everything, by the rate", with ({ { 40, 2.0f } }) },
             { "everything, resampler", with ({ { 40, 0.0f }, { 37, 3.0f }, { 47, 2.0f }, { 50, 1.0f } }) },
             { "difference, detector out, limiter after the drift",
               with ({ { 42, 1.0f }, { 13, 1.0f }, { 37, 1.0f }, { 6, 1.0f }, { 56, 0.0f } }) } };
}

// Resets, prepares and then sets the parameters, in list order. An empty list leaves the engine as
// reset and prepare made it. The maximum is what the engine is prepared for, and some tests pass
// longer blocks on purpose.
std::unique_ptr<EngineBlock> engineWith (const Settings& settings, double rate, int maximum, int channels = 2)
{
    auto engine = std::make_unique<EngineBlock>();
    engine->reset();
    engine->prepare ({ rate, (juce::uint32) maximum, (juce::uint32) channels });
    for (const auto& [index, value] : settings)
        engine->setParameter (index, value);
    return engine;
}

bool allFinite (const juce::AudioBuffer<double>& buffer, double limit = 1.0e6)
{
    // Both tests are needed: a comparison with NaN is false, so the limit alone would let NaN
    // through, while the limit catches output that is still finite but has run away.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)) || std::abs (buffer.getSample (c, i)) > limit)
                return false;
    return true;
}
} // namespace

TEST (EngineRealtimeTest, ProcessingAllocatesNothingEvenWhileSettingsArriveFromAnotherThread)
{
    for (const auto& [name, settings] : engineSettings())
    {
        SCOPED_TRACE (name);
        constexpr int maximum = 512;
        auto engine = engineWith (settings, 48000.0, maximum);

        juce::Random random (3);
        std::vector<juce::AudioBuffer<double>> blocks;
        // The last size is 3 * 512 + 5 = 1541, well past the prepared maximum.
        for (const auto size : { 1, 7, 64, 256, maximum, maximum * 3 + 5 })
        {
            juce::AudioBuffer<double> block (2, size);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < size; ++i)
                    block.setSample (c, i, random.nextDouble() * 2.0 - 1.0);
            blocks.push_back (block);
        }

        std::atomic<bool> done { false };
        // The editor's reset sends the whole table again, meanwhile.
        std::thread control (
            [&]
            {
                // Reads done only between passes, so a table that has been started is sent to its
                // end before the thread stops.
                while (! done.load())
                    for (int i = 0; i < EngineBlock::numParameters; ++i)
                        engine->setParameter (i, engineDefaults[(size_t) i]);
            });

        long counted = 0;
        std::thread audio (
            [&]
            {
                // One block outside the count, so work done only on the first call is not charged.
                engine->process (blocks[0]);
                ScopedAllocationCounter allocations;
                for (int round = 0; round < 4; ++round)
                    for (auto& block : blocks)
                    {
                        // The audio thread sets a parameter as well, inside the counted span. The
                        // value moves from 0.001 to 0.004 over the four rounds, so each round
                        // brings a real change.
                        engine->setParameter (35, 0.001f * (float) (round + 1));
                        engine->process (block);
                    }
                counted = allocations.getCount();
            });
        // The audio thread is joined first, which keeps the control thread writing for the whole
        // run. Both have to end before the engine goes at the close of this pass.
        audio.join();
        done.store (true);
        control.join();

        EXPECT_EQ (counted, 0);
    }
}

TEST (EngineRealtimeTest, SilenceStaysSilentAtEveryRateAndBlockSize)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const auto block : { 1, 7, 64, 512, 2048 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (block));
            auto engine = engineWith ({}, rate, 2048);
            juce::AudioBuffer<double> silence (2, block);
            auto largest = 0.0;
            // Runs for at least 4096 samples whatever the block size: 4096 calls of 1, 586 calls
            // of 7 or 2 calls of 2048.
            for (int done = 0; done < 4096; done += block)
            {
                // The buffer holds the previous output by now, so it is cleared to keep the input
                // truly silent.
                silence.clear();
                engine->process (silence);
                for (int c = 0; c < 2; ++c)
                    largest = std::max (largest, silence.getMagnitude (c, 0, block));
            }
            // Not exactly zero, but about -240 dB, which leaves room for rounding residue.
            EXPECT_LT (largest, 1.0e-12);
        }
}

TEST (EngineRealtimeTest, HostileSignalsGiveFiniteOutputInEverySetting)
{
    constexpr double rate = 48000.0;
    constexpr int length = 9600;
    juce::Random random (11);

    std::vector<std::pair<const char*, juce::AudioBuffer<double>>> signals;
    // Builds both channels of a signal sample by sample and stores a copy under its name. The
    // signals are made once and shared by all settings.
    const auto add = [&] (const char* name, auto&& sample)
    {
        juce::AudioBuffer<double> buffer (2, length);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, sample (c, i));
        signals.emplace_back (name, buffer);
    };
    add ("DC", [] (int, int) { return 1.0; });
    // An impulse every 997 samples, with the second channel one sample behind: channel 0 at 0 and
    // 997, channel 1 at 1 and 998.
    add ("impulses", [] (int c, int i) { return i % 997 == c ? 1.0 : 0.0; });
    add ("sweep",
         [] (int, int i)
         {
             // The power term grows from 1 at the first sample to almost 1000 at the last, so the
             // phase advances ever faster.
             return std::sin (2.0 * juce::MathConstants<double>::pi * 20.0 * i / rate *
                              std::pow (1000.0, i / (double) length));
         });
    // 12 dB is a factor of 10^(12/20), about 3.98.
    add ("+12 dBFS noise", [&random] (int, int) { return 3.98 * (random.nextDouble() * 2.0 - 1.0); });

    for (const auto& [settingName, settings] : engineSettings())
        for (const auto& [signalName, signal] : signals)
            for (const auto channels : { 1, 2 })
            {
                SCOPED_TRACE (juce::String (settingName) + ", " + signalName + ", " +
                              juce::String (channels));
                auto engine = engineWith (settings, rate, 512, channels);
                // A fresh copy each time, since process overwrites its buffer and the stored
                // signal is used again. A mono run takes channel 0 only.
                juce::AudioBuffer<double> block (channels, length);
                for (int c = 0; c < channels; ++c)
                    block.copyFrom (c, 0, signal, c, 0, length);
                // All 9600 samples go in as one call to an engine prepared for 512.
                engine->process (block);
                EXPECT_TRUE (allFinite (block));
            }
}
