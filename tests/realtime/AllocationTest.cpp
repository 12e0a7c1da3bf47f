/*
 * Checks that processBlock makes no heap allocation on the audio thread, whatever the section
 * settings and wherever parameter changes come from. The fixture's helper builds its buffers
 * first, processes them on a thread of its own and returns the count, which the tests expect to be
 * zero. Changes arrive in three ways: between blocks on the audio thread, from a second thread
 * during processing, and on the audio thread ahead of the first block after a preparation. The
 * last case needs its own thread code, because the helper processes one uncounted block first.
 */
#include "RealtimeTestSupport.h"
#include "common/AllocationCounter.h"

#include <atomic>
#include <thread>

using namespace k530test;

namespace
{
class AllocationTest : public ProcessorTest
{
protected:
    // Processes blocks of every size up to past the prepared maximum on a thread marked as
    // the audio thread, and returns how many allocations it made.
    template<typename Sample>
    std::size_t allocationsWhileProcessing (int channels, int maximumBlock,
                                            const std::function<void()>& betweenBlocks = {})
    {
        juce::Random random (3);
        // With a maximum of 512 the last three are 256, 512 and 1541, so the final block is more
        // than three times what was prepared.
        const int sizes[] = { 1, 7, 64, maximumBlock / 2, maximumBlock, maximumBlock * 3 + 5 };
        std::vector<juce::AudioBuffer<Sample>> blocks;
        for (auto size : sizes)
            blocks.push_back (noiseBlock<Sample> (channels, size, random));

        juce::MidiBuffer midi;
        // Storage is reserved here, before counting starts.
        midi.ensureSize (256);
        std::size_t counted = 0;

        std::thread audio (
            [&]
            {
                // The first block settles what a real host's first block would.
                processor->processBlock (blocks[0], midi);

                // Created on the audio thread itself and after the first block, so neither the
                // buffers built above nor that block are in the count. Four rounds over six blocks
                // make 24 counted calls.
                ScopedAllocationCounter allocations;
                for (int round = 0; round < 4; ++round)
                    for (auto& block : blocks)
                    {
                        // The hook runs inside the counted span, so what it allocates is charged
                        // to the audio thread too. Calling an empty std::function would throw,
                        // hence the test.
                        if (betweenBlocks)
                            betweenBlocks();
                        processor->processBlock (block, midi);
                    }
                counted = (std::size_t) allocations.getCount();
            });
        // The join orders the write to counted before the read below, so a plain variable is
        // enough.
        audio.join();
        return counted;
    }
};

// Hears of every change by posting a message, as a plug-in wrapper tells its host.
class PostingHost : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override
    {
        // callAsync puts a message on the heap in the calling thread, so a processor that reported
        // a change directly from the marked thread would show up in the count.
        juce::MessageManager::callAsync ([] {});
    }
};
} // namespace

TEST_F (AllocationTest, ProcessingAllocatesNothingInAnySectionSetting)
{
    for (const auto& setting : sectionSettings())
        for (const auto channels : { 1, 2 })
            for (const auto doublePrecision : { false, true })
            {
                // A new processor for each combination, because a setting lists only what differs
                // from the defaults and would otherwise pile up on the one before.
                processor = std::make_unique<PluginProcessor>();
                prepare (48000.0, 512, channels);
                applySetting (*processor, setting);

                const auto counted = doublePrecision ? allocationsWhileProcessing<double> (channels, 512)
                                                     : allocationsWhileProcessing<float> (channels, 512);
                EXPECT_EQ (counted, 0u) << setting.name << ", " << channels << " channels, "
                                        << (doublePrecision ? "double" : "float");
            }
}

TEST_F (AllocationTest, HostAutomationOnTheAudioThreadAllocatesNothing)
{
    prepare (44100.0, 256);
    juce::Random random (5);
    const auto& parameters = processor->getParameters();
    auto next = 0;

    const auto counted =
        allocationsWhileProcessing<float> (2, 256,
                                           [&]
                                           {
                                               // Steps through the parameters in order and wraps at
                                               // the end, one change per counted block, so 24
                                               // blocks touch the first 24 parameters or go round
                                               // again if there are fewer.
                                               auto* parameter = parameters[next++ % parameters.size()];
                                               parameter->setValueNotifyingHost (random.nextFloat());
                                           });
    EXPECT_EQ (counted, 0u);
}

TEST_F (AllocationTest, ChangesFromAnotherThreadAllocateNothingOnTheAudioThread)
{
    prepare (96000.0, 128);
    std::atomic<bool> running { true };

    std::thread editor (
        [&]
        {
            juce::Random random (8);
            const auto& parameters = processor->getParameters();
            // Changes parameters without a pause, to meet as many points inside processBlock as
            // possible. This thread holds no counter of its own.
            while (running.load())
                parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
        });

    const auto counted = allocationsWhileProcessing<double> (2, 128);
    // Cleared only after the counted run has ended, so changes keep coming throughout it. The join
    // must come before the test returns, as the thread uses locals and the processor.
    running.store (false);
    editor.join();
    EXPECT_EQ (counted, 0u);
}

// A VST3 wrapper delivers the host's parameter changes on the audio thread before it calls
// processBlock, so after a preparation they arrive before the processor has seen that thread.
TEST_F (AllocationTest, ChangesBeforeTheFirstBlockAfterEachPreparationAllocateNothing)
{
    PostingHost host;
    processor->addListener (&host);
    juce::Random random (13);
    juce::MidiBuffer midi;
    midi.ensureSize (256);

    // Flange and modulation each appear twice, so they switch and switch back within one round.
    // The others take a new value in the second round, such as wow at 80 and then 10, so that they
    // change again after the second preparation.
    const struct
    {
        const char* identifier;
        float firstRound, secondRound;
    } changes[] = {
        { ParamIDs::flangeOn, 1.0f, 1.0f },     { ParamIDs::flangeOn, 0.0f, 0.0f },
        { ParamIDs::modulationOn, 0.0f, 0.0f }, { ParamIDs::modulationOn, 1.0f, 1.0f },
        { ParamIDs::tapeFormula, 1.0f, 0.0f },  { ParamIDs::hissDim, 1.0f, 0.0f },
        { ParamIDs::wow, 80.0f, 10.0f },        { ParamIDs::highBias, -6.0f, 0.0f },
        { ParamIDs::loFiOn, 1.0f, 0.0f },       { ParamIDs::widener, 0.0f, 2.0f },
    };

    for (const auto round : { 0, 1 })
    {
        // The second round prepares the same processor again at another rate, with the listener
        // still attached.
        prepare (round == 0 ? 44100.0 : 48000.0, 256);
        auto block = noiseBlock<float> (2, 256, random);
        std::size_t counted = 0;

        std::thread audio (
            [&]
            {
                // Starts before the first change and with no block processed beforehand, so the
                // changes and the first block after preparation are both counted.
                ScopedAllocationCounter allocations;
                for (const auto& change : changes)
                {
                    auto* parameter = processor->valueTreeState.getParameter (change.identifier);
                    const auto value = round == 0 ? change.firstRound : change.secondRound;
                    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
                }
                processor->processBlock (block, midi);
                counted = (std::size_t) allocations.getCount();
            });
        audio.join();
        EXPECT_EQ (counted, 0u) << "preparation " << round + 1;
    }

    // The host is a local that ends before the fixture's processor, which would be left with a
    // dangling listener.
    processor->removeListener (&host);
}
