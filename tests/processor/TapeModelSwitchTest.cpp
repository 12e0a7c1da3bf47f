/*
 * Drives the tape model switch one timer callback at a time and checks which formula, speed and
 * thru setting are in force after each step. A parameter change made while the fade is enabled
 * starts the fade-down timer; its ticks lower the crossfade gain to 0.5, where the settings are
 * applied, and the fade-up timer then brings the gain back to 1. Later tests cover the ways around
 * that path: an immediate switch, changes arriving from another thread that wait for the service
 * tick, and the changed-preset mark with its own timer.
 */
#include "processor/ProcessorTestSupport.h"

#include <thread>

using namespace k530test;

namespace
{
class TapeModelSwitchTest : public ProcessorTest
{
protected:
    // Every test starts prepared, with thru, formula and speed all applied as 0 and the gain at 1.
    void SetUp() override
    {
        prepare (48000.0, 512);
        processor->dimmingEnabled.store (1.0f);
    }

    // Calls the callback directly on the test's thread. No test here pumps messages, so the fade
    // moves only by these calls and not by elapsed time.
    void tick (int timerID) { processor->timerCallback (timerID); }

    // Reads the applied values, not the parameters, which already hold the new setting while a
    // fade is still running.
    bool appliedIs (int thru, int formula, int speed) const
    {
        return processor->appliedTapeThru.load() == thru && processor->appliedTapeFormula.load() == formula &&
               processor->appliedTapeSpeed.load() == speed;
    }
};
} // namespace

TEST_F (TapeModelSwitchTest, AFadeDipsFiveTicksSwitchesAndRisesFiveTicks)
{
    setParameter (ParamIDs::tapeFormula, 1.0f);
    EXPECT_TRUE (appliedIs (0, 0, 0)) << "the switch waits for the bottom of the fade";

    // Each tick takes 0.1 off the gain, so five ticks lead from 1.0 to 0.5.
    const float down[] = { 0.9f, 0.8f, 0.7f, 0.6f, 0.5f };
    for (int i = 0; i < 5; ++i)
    {
        // Checked before the tick, so on the last pass it shows that the fifth callback itself
        // makes the switch.
        EXPECT_FALSE (appliedIs (0, 1, 0)) << "tick " << i;
        tick (PluginProcessor::fadeDownTimer);
        EXPECT_NEAR (processor->modelCrossfadeGain.load(), down[i], 1e-5f) << "tick " << i;
    }

    EXPECT_TRUE (appliedIs (0, 1, 0));
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
    EXPECT_TRUE (processor->isTimerRunning (PluginProcessor::fadeUpTimer));

    for (int i = 0; i < 5; ++i)
        tick (PluginProcessor::fadeUpTimer);

    // Compared exactly: the rise has to end on 1.0 itself, not on a sum of 0.1 steps that lands
    // close to it.
    EXPECT_EQ (processor->modelCrossfadeGain.load(), 1.0f);
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeUpTimer));
}

TEST_F (TapeModelSwitchTest, AChangeDuringTheFadeUpFadesDownAgainForASecondSwitch)
{
    setParameter (ParamIDs::tapeFormula, 1.0f);
    for (int i = 0; i < 5; ++i)
        tick (PluginProcessor::fadeDownTimer);
    // Two ticks up from the bottom: 0.5 + 2 * 0.1 = 0.7, a rise cut off midway.
    tick (PluginProcessor::fadeUpTimer);
    tick (PluginProcessor::fadeUpTimer);
    ASSERT_TRUE (appliedIs (0, 1, 0));
    ASSERT_NEAR (processor->modelCrossfadeGain.load(), 0.7f, 1e-5f);

    setParameter (ParamIDs::tapeSpeed, 1.0f);
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeUpTimer));
    EXPECT_TRUE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
    EXPECT_TRUE (appliedIs (0, 1, 0)) << "the second change waits for the bottom too";

    // Down again from where the rise stopped: 0.6, then just under 0.5, the bottom.
    tick (PluginProcessor::fadeDownTimer);
    EXPECT_NEAR (processor->modelCrossfadeGain.load(), 0.6f, 1e-5f);
    EXPECT_TRUE (appliedIs (0, 1, 0));
    tick (PluginProcessor::fadeDownTimer);
    EXPECT_NEAR (processor->modelCrossfadeGain.load(), 0.5f, 1e-5f);
    EXPECT_TRUE (appliedIs (0, 1, 1));
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
    EXPECT_TRUE (processor->isTimerRunning (PluginProcessor::fadeUpTimer));

    const float up[] = { 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };
    for (const auto expected : up)
    {
        tick (PluginProcessor::fadeUpTimer);
        EXPECT_NEAR (processor->modelCrossfadeGain.load(), expected, 1e-5f);
    }
    EXPECT_EQ (processor->modelCrossfadeGain.load(), 1.0f);
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeUpTimer));
}

TEST_F (TapeModelSwitchTest, SeveralChangesDuringTheFadeGiveOneSwitch)
{
    setParameter (ParamIDs::tapeFormula, 1.0f);
    tick (PluginProcessor::fadeDownTimer);
    setParameter (ParamIDs::tapeSpeed, 1.0f);
    tick (PluginProcessor::fadeDownTimer);
    setParameter (ParamIDs::tapeMode, 1.0f);

    // Ticks three and four bring the gain to 0.6, one step above the bottom, so none of the three
    // changes is applied yet.
    for (int i = 0; i < 2; ++i)
        tick (PluginProcessor::fadeDownTimer);
    EXPECT_TRUE (appliedIs (0, 0, 0));

    // The fifth tick counted from the first change: the later changes neither restarted nor
    // lengthened the fade, and all three values land together.
    tick (PluginProcessor::fadeDownTimer);
    EXPECT_TRUE (appliedIs (1, 1, 1));
}

TEST_F (TapeModelSwitchTest, WithoutTheFadeOrOfflineTheSwitchIsImmediate)
{
    processor->dimmingEnabled.store (0.0f);
    setParameter (ParamIDs::tapeSpeed, 1.0f);
    EXPECT_TRUE (appliedIs (0, 0, 1));
    EXPECT_EQ (processor->modelCrossfadeGain.load(), 1.0f);

    // With the fade enabled again, only the non-realtime state can make the next switch immediate.
    // Speed stays 1 from the step before.
    processor->dimmingEnabled.store (1.0f);
    processor->setNonRealtime (true);
    setParameter (ParamIDs::tapeFormula, 1.0f);
    EXPECT_TRUE (appliedIs (0, 1, 1));
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
}

TEST_F (TapeModelSwitchTest, PreparingAgainNeverDipsTheOutput)
{
    // SetUp has already prepared once, so this is a second preparation with the fade enabled.
    processor->prepareToPlay (48000.0, 512);
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
    EXPECT_EQ (processor->modelCrossfadeGain.load(), 1.0f);
}

TEST_F (TapeModelSwitchTest, AChangeOnAnotherThreadStartsTheFadeFromTheMessageThread)
{
    std::thread other ([this] { setParameter (ParamIDs::tapeFormula, 1.0f); });
    // Joined before anything is checked, so the change is complete and only the tick is left to
    // start the fade.
    other.join();

    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
    tick (PluginProcessor::serviceTimer);
    EXPECT_TRUE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
}

// A host that processes on its message thread (an offline render) runs the service tick on the
// thread it processes on: the tick does the work there and never hands it on again.
TEST_F (TapeModelSwitchTest, TheServiceTickDoesDeferredWorkOnAThreadThatAlsoProcesses)
{
    // Processing a silent block here first makes this thread both the processing thread and the
    // one that runs the tick.
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    juce::MidiBuffer midi;
    processor->processBlock (block, midi);

    std::thread other (
        [this]
        {
            setParameter (ParamIDs::tapeFormula, 1.0f);
            setParameter (ParamIDs::hissDim, 1.0f);
        });
    other.join();

    // Looks the property up afresh on each call, so the same lambda shows 0 before the tick and 1
    // after it.
    const auto storedHissDim = [this]
    { return (double) processor->getDefaultPresetProperty (StateKeys::hissDim, StateKeys::extraType); };
    EXPECT_FALSE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
    EXPECT_EQ (storedHissDim(), 0.0);

    tick (PluginProcessor::serviceTimer);
    EXPECT_TRUE (processor->isTimerRunning (PluginProcessor::fadeDownTimer));
    EXPECT_EQ (storedHissDim(), 1.0);
}

TEST_F (TapeModelSwitchTest, TheChangedPresetMarkIsWrittenOnlyWhilePending)
{
    processor->startChangedPresetTimer();
    // Nothing is pending yet, so this tick writes no mark and the lookup still gives its fallback
    // text.
    tick (PluginProcessor::changedPresetTimer);
    EXPECT_EQ (processor->getExtraProperty (StateKeys::redDotState, StateKeys::extraType).toString(),
               "Invalid Tree!!");

    setParameter (ParamIDs::hiss, 20.0f);
    tick (PluginProcessor::changedPresetTimer);
    EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::redDotState, StateKeys::extraType), 1);
    EXPECT_FALSE (processor->redDotPending.load());

    // The previous tick cleared the flag, so it would be set below only if the change marked the
    // preset with the timer stopped.
    processor->stopChangedPresetTimer();
    setParameter (ParamIDs::hiss, 30.0f);
    EXPECT_FALSE (processor->redDotPending.load());
}
