/*
 * Ties the latency the processor reports to the delay its output really has, and checks on which
 * thread the host hears of a change. Two listeners record the notices, one as a count and one as a
 * list of thread ids, while the fixture measures the real delay by sending an impulse through. The
 * tests go from single switch settings to changes made on other threads, preparation right after
 * such a change, and several threads changing the latency at once. Where a notice is deferred,
 * getLatencySamples keeps its old value until the message loop is pumped or the test calls
 * timerCallback itself.
 */
#include "common/ExpectedParameters.h"
#include "processor/ProcessorTestSupport.h"

#include <functional>
#include <mutex>
#include <thread>

using namespace k530test;

namespace
{
// Counts notices about latency and lets other kinds of change pass. The counter is a plain int
// without a lock, so it suits tests in which the notices arrive on the thread that reads it.
class LatencyNotifications : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++count;
    }

    int count = 0;
};

// The threads the host was told on, in order.
class LatencyNotificationThreads : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.latencyChanged)
            return;
        // A notice may arrive on another thread than the one reading the list, so both sides take
        // the lock, and get() hands out a copy that stays valid after the lock is released.
        const std::lock_guard<std::mutex> lock (mutex);
        threads.push_back (std::this_thread::get_id());
    }

    std::vector<std::thread::id> get()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return threads;
    }

private:
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

class LatencyTest : public ProcessorTest
{
protected:
    // The delay of an impulse under Bypass: the delay the output is aligned to.
    int delayUnderBypass()
    {
        // The bypass setting is remembered and put back at the end, so a measurement can sit in
        // the middle of a test.
        const auto bypassed = processor->bypass.load() != 0.0f;
        setParameter (ParamIDs::bypass, 1.0f);
        // The processor must have been prepared: with a block size of 0 the loop below would never
        // advance.
        const auto blockSize = (int) processor->processSpec.maximumBlockSize;
        juce::MidiBuffer midi;
        auto delay = -1;

        // Scans block by block until a sample above 0.5 comes out or 400 samples have gone by.
        // With blocks of 64 and a delay of 105, the first block shows nothing and the second finds
        // it at 64 + 41. If nothing comes out the result stays -1, which equals no valid latency.
        for (int start = 0; start < 400 && delay < 0; start += blockSize)
        {
            auto block = impulse<float> (2, blockSize, 0);
            // The impulse goes in once, with the first block. Later blocks are silent and just
            // push it out.
            if (start > 0)
                block.clear();
            processor->processBlock (block, midi);
            for (int i = 0; i < blockSize && delay < 0; ++i)
                if (block.getSample (0, i) > 0.5f)
                    delay = start + i;
        }

        setParameter (ParamIDs::bypass, bypassed ? 1.0f : 0.0f);
        return delay;
    }

    // Sets a parameter from a thread that may not tell the host itself.
    void setParameterElsewhere (const char* identifier, float value)
    {
        std::thread other ([&] { setParameter (identifier, value); });
        // The join makes this synchronous: on return the parameter is set, while the notice to the
        // host may still be outstanding.
        other.join();
    }
};
} // namespace

// Modulation without flange is the one combination of the four that delays; flange brings the
// latency to 0 whatever modulation does. The switches are set before prepare on a new processor,
// so the figure checked is the one that preparation arrives at.
TEST_F (LatencyTest, FollowsTheModulationAndFlangeSwitches)
{
    const struct
    {
        float modulation, flange;
        bool delayed;
    } cases[] = { { 1, 0, true }, { 0, 0, false }, { 1, 1, false }, { 0, 1, false } };

    for (const auto& rate : expectedLatencies)
        for (const auto& c : cases)
        {
            processor = std::make_unique<PluginProcessor>();
            setParameter (ParamIDs::modulationOn, c.modulation);
            setParameter (ParamIDs::flangeOn, c.flange);
            prepare (rate.sampleRate, 512);
            EXPECT_EQ (processor->getLatencySamples(), c.delayed ? rate.samples : 0)
                << rate.sampleRate << " Hz, modulation " << c.modulation << ", flange " << c.flange;
        }
}

TEST_F (LatencyTest, TheHostHearsOnlyOfChanges)
{
    prepare (44100.0, 512);
    LatencyNotifications notifications;
    // Added after prepare, so that the latency set by the first preparation is not counted.
    processor->addListener (&notifications);

    setParameter (ParamIDs::delayOn, 1.0f);
    EXPECT_EQ (notifications.count, 0);

    setParameter (ParamIDs::flangeOn, 1.0f);
    EXPECT_EQ (notifications.count, 1);
    EXPECT_EQ (processor->getLatencySamples(), 0);

    // Flange has already brought the latency to 0, so switching modulation off as well leaves the
    // figure alone and no second notice is due.
    setParameter (ParamIDs::modulationOn, 0.0f);
    EXPECT_EQ (notifications.count, 1);

    processor->prepareToPlay (44100.0, 512);
    EXPECT_EQ (notifications.count, 1) << "preparing again changes nothing";

    // The listener is a local that dies before the fixture's processor does, so it has to be
    // removed first.
    processor->removeListener (&notifications);
}

TEST_F (LatencyTest, AChangeOnTheAudioThreadReachesTheHostFromTheMessageThread)
{
    prepare (48000.0, 64);
    // Under bypass the output is the input, merely delayed, so the place of the impulse shows the
    // delay in use.
    setParameter (ParamIDs::bypass, 1.0f);
    LatencyNotifications notifications;
    processor->addListener (&notifications);

    std::thread audio (
        [this]
        {
            // A block is processed before the switch moves, so the change comes from a thread that
            // has already acted as the audio thread.
            juce::AudioBuffer<float> block (2, 64);
            block.clear();
            juce::MidiBuffer midi;
            processor->processBlock (block, midi);
            setParameter (ParamIDs::flangeOn, 1.0f);

            // The output follows at once, before the host has been told.
            auto input = impulse<float> (2, 64, 0);
            processor->processBlock (input, midi);
            EXPECT_EQ (input.getSample (0, 0), 1.0f);
        });
    audio.join();

    // The audio thread is running without delay by now, yet the host's figure is still the 52
    // samples of 48000 Hz.
    EXPECT_EQ (notifications.count, 0);
    EXPECT_EQ (processor->getLatencySamples(), 52);

    // The deferred notice needs a running message loop. Up to 100 turns of 10 ms allow it about a
    // second, and the loop stops at the first notice.
    for (int i = 0; i < 100 && notifications.count == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (notifications.count, 1);
    EXPECT_EQ (processor->getLatencySamples(), 0);
    processor->removeListener (&notifications);
}

// The host is told at once only by JUCE's message thread and by a thread inside preparation or
// a state restore; any other thread, also an audio thread before its first block, leaves it to
// the message thread's service tick. So does a message thread that processes (an offline
// render), since a host must not be called back from inside its own processing call.
TEST_F (LatencyTest, OnlyTheMessageThreadOrAPreparingOrRestoringThreadTellsTheHostAtOnce)
{
    const auto processOneBlock = [this]
    {
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
    };

    // Saved from a separate processor with flange on, so restoring it takes a default processor
    // from 52 samples to 0.
    juce::MemoryBlock flangedState;
    {
        PluginProcessor flanged;
        auto* flange = flanged.valueTreeState.getParameter (ParamIDs::flangeOn);
        flange->setValueNotifyingHost (1.0f);
        flanged.getStateInformation (flangedState);
    }

    const struct
    {
        const char* name;
        std::function<void()> action;
        int latency;
        // True if the acting thread must have told the host by the time the action returns, false
        // if the notice waits for the service tick.
        bool atOnce;
        bool onOtherThread = true;
    } cases[] = {
        { "preparing",
          [this]
          {
              processor->setRateAndBufferSizeDetails (96000.0, 512);
              processor->prepareToPlay (96000.0, 512);
          },
          105, true },
        { "restoring a state",
          [&] { processor->setStateInformation (flangedState.getData(), (int) flangedState.getSize()); }, 0,
          true },
        { "the message thread after it moved, from its first tick on",
          [this]
          {
              // Running a tick on this new thread is what marks it as the message thread, so the
              // change that follows is told directly.
              processor->timerCallback (PluginProcessor::serviceTimer);
              setParameter (ParamIDs::flangeOn, 1.0f);
          },
          0, true },
        { "a thread that never processed", [this] { setParameter (ParamIDs::flangeOn, 1.0f); }, 0, false },
        { "an audio thread before its first block",
          [&]
          {
              setParameter (ParamIDs::flangeOn, 1.0f);
              processOneBlock();
          },
          0, false },
        { "the message thread once it processes",
          [&]
          {
              // The block has to come first: once this thread has processed, its own changes wait
              // for the tick as well.
              processOneBlock();
              setParameter (ParamIDs::flangeOn, 1.0f);
          },
          0, false, false },
    };

    for (const auto& c : cases)
    {
        processor = std::make_unique<PluginProcessor>();
        prepare (48000.0, 512);
        // The actions end at 105 or 0, so starting from 52 makes a notice due in every case.
        ASSERT_EQ (processor->getLatencySamples(), 52);
        LatencyNotificationThreads notifications;
        processor->addListener (&notifications);

        auto actingThread = std::this_thread::get_id();
        if (c.onOtherThread)
        {
            std::thread other (c.action);
            // Read before the join, because a joined std::thread returns the id of no thread.
            actingThread = other.get_id();
            other.join();
        }
        else
        {
            c.action();
        }

        if (c.atOnce)
        {
            EXPECT_EQ (processor->getLatencySamples(), c.latency) << c.name;
            // Comparing the whole list also demands that there was exactly one notice.
            EXPECT_EQ (notifications.get(), std::vector<std::thread::id> { actingThread }) << c.name;
        }
        else
        {
            EXPECT_EQ (processor->getLatencySamples(), 52) << c.name << ": the host is not told yet";
            EXPECT_TRUE (notifications.get().empty()) << c.name;

            // Calling the tick by hand needs no message loop and fixes the thread on which the
            // notice must arrive.
            processor->timerCallback (PluginProcessor::serviceTimer);
            EXPECT_EQ (processor->getLatencySamples(), c.latency) << c.name;
            EXPECT_EQ (notifications.get(), std::vector<std::thread::id> { std::this_thread::get_id() })
                << c.name;
        }

        processor->removeListener (&notifications);
    }
}

// A host re-activates on every rate or block-size change, often right after a change it made on
// a thread that leaves the notice to the service tick; it reads the latency as soon as the
// preparation returns, without pumping messages.
TEST_F (LatencyTest, PreparingRightAfterAChangeLeftForTheServiceTickReportsTheDelayApplied)
{
    // The last row moves a switch that has no effect on the latency, so it expects rate.samples;
    // the other rows go from rate.samples to 0 or back.
    const struct
    {
        const char* name;
        const char* identifier;
        float before, after;
        bool preparedBefore;
    } cases[] = {
        { "Modulation SW off", ParamIDs::modulationOn, 1, 0, true },
        { "Modulation SW on", ParamIDs::modulationOn, 0, 1, true },
        { "Flange SW on", ParamIDs::flangeOn, 0, 1, true },
        { "Flange SW off", ParamIDs::flangeOn, 1, 0, true },
        { "DLY SW on before the first preparation", ParamIDs::delayOn, 0, 1, false },
    };

    for (const auto& rate : expectedLatencies)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (rate.sampleRate) + " Hz, " + c.name);
            processor = std::make_unique<PluginProcessor>();
            setParameter (c.identifier, c.before);

            // The wrapper gives the rate before the first preparation.
            if (c.preparedBefore)
                prepare (rate.sampleRate, 64);
            else
                processor->setRateAndBufferSizeDetails (rate.sampleRate, 64);

            setParameterElsewhere (c.identifier, c.after);
            prepare (rate.sampleRate, 64);

            // Read before delayUnderBypass, which sets parameters and processes blocks. The test
            // has called no tick, so prepare alone must have brought the figure up to date.
            const auto reported = processor->getLatencySamples();
            EXPECT_EQ (reported, delayUnderBypass());
            // Checking against the switches as well catches a reported and a measured delay that
            // agree but are both wrong.
            EXPECT_EQ (reported, processor->flangeOn.load() == 0.0f && processor->modulationOn.load() != 0.0f
                                     ? rate.samples
                                     : 0);
        }
}

// Changes that leave the notice to the service tick, the tick that tells the host, changes on the
// message thread and a control thread restoring states, all at once: once they stop and one
// more tick has run, the host's figure is the delay applied, which follows the switches.
TEST_F (LatencyTest, PublishersRacingLeaveTheHostOnTheDelayApplied)
{
    // Index 0 holds a state with flange off and index 1 one with flange on, so restoring states[i
    // % 2] keeps flipping the latency.
    juce::MemoryBlock states[2];
    for (int flanged = 0; flanged < 2; ++flanged)
    {
        PluginProcessor source;
        source.valueTreeState.getParameter (ParamIDs::flangeOn)->setValueNotifyingHost ((float) flanged);
        source.getStateInformation (states[flanged]);
    }

    prepare (48000.0, 64);

    for (int round = 0; round < 200; ++round)
    {
        // Sets the length of the race: the restoring thread raises it after 20 restores, and the
        // other two loops run until they see it. It is atomic because three threads share it.
        std::atomic<bool> restored { false };
        std::thread restoring (
            [&]
            {
                for (int i = 0; i < 20; ++i)
                    processor->setStateInformation (states[i % 2].getData(), (int) states[i % 2].getSize());
                restored.store (true);
            });
        std::thread toggling (
            [&]
            {
                for (int i = 0; ! restored.load(); ++i)
                    setParameter (ParamIDs::modulationOn, (float) (i % 2));
            });

        for (int i = 0; ! restored.load(); ++i)
        {
            processor->timerCallback (PluginProcessor::serviceTimer);
            setParameter (ParamIDs::flangeOn, (float) (i % 2));
        }

        // Both threads are joined before the first ASSERT, since a failing ASSERT returns at once
        // and destroying a joinable std::thread terminates the program.
        restoring.join();
        toggling.join();
        processor->timerCallback (PluginProcessor::serviceTimer);

        // Which thread wrote last differs from run to run, so the expectation is taken from the
        // switches as they ended up.
        const auto expected =
            processor->flangeOn.load() == 0.0f && processor->modulationOn.load() != 0.0f ? 52 : 0;
        ASSERT_EQ (processor->getLatencySamples(), expected) << "round " << round;
        ASSERT_EQ (delayUnderBypass(), expected) << "round " << round;
    }
}
