#include "processor/ProcessorTestSupport.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace k530test;

namespace
{
// Linux hosts may release an instance on a thread of their own while the plug-in's message
// thread (here the test's main thread, pumping) runs the instance's timers.
class TeardownTest : public ::testing::Test
{
protected:
    // Runs `work` on a thread of its own while this, the message thread, pumps messages.
    static void onAnotherThreadWhilePumping (const std::function<void()>& work)
    {
        std::atomic<bool> done { false };
        std::thread other (
            [&]
            {
                work();
                done.store (true);
            });

        while (! done.load())
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        other.join();
    }

    static std::unique_ptr<PluginProcessor> preparedProcessor()
    {
        auto processor = std::make_unique<PluginProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 256);
        processor->prepareToPlay (48000.0, 256);
        return processor;
    }

    static void set (PluginProcessor& processor, const char* identifier, float value)
    {
        auto* parameter = processor.valueTreeState.getParameter (identifier);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    FreshProcessWideSettings freshSettings;
    ScopedSharedDocuments documents;
};

// A host that takes its time over the latency notice, on the thread that tells it.
class SlowHost : public juce::AudioProcessorListener
{
public:
    explicit SlowHost (std::chrono::milliseconds taken)
        : time (taken)
    {
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (! details.latencyChanged || ! juce::MessageManager::existsAndIsCurrentThread())
            return;
        inside.store (true);
        std::this_thread::sleep_for (time);
        returned.store (true);
    }

    const std::chrono::milliseconds time;
    std::atomic<bool> inside { false }, returned { false };
};
} // namespace

// The service tick tells the host of a latency change on the message thread; the host releases
// the instance meanwhile on another thread. The release waits for the tick to return.
TEST_F (TeardownTest, DestructionWaitsForATimerCallbackThatIsTellingTheHost)
{
    const ScopedWatchdog watchdog ("destruction during a timer callback");
    SlowHost host (std::chrono::milliseconds (100));
    auto returnedFirst = false;

    onAnotherThreadWhilePumping (
        [&]
        {
            auto processor = preparedProcessor();
            processor->addListener (&host);
            set (*processor, ParamIDs::flangeOn, 1.0f);

            while (! host.inside.load())
                std::this_thread::sleep_for (std::chrono::milliseconds (1));

            processor->removeListener (&host);
            processor.reset();
            returnedFirst = host.returned.load();
        });

    EXPECT_TRUE (returnedFirst);
}

// Every timer of the processor busy (the service tick with a preset write and a latency notice,
// the fade, the changed-preset mark) while instances are released again and again, on another
// thread, on the message thread and on a thread holding the message thread's lock, as hosts do.
// Run under the sanitizer build, a callback on a released instance shows as a fault.
TEST_F (TeardownTest, InstancesReleasedWhileTheirTimersFire)
{
    const ScopedWatchdog watchdog ("releasing instances while their timers fire", std::chrono::seconds (120));

    enum class Where
    {
        anotherThread,
        messageThread,
        anotherThreadHoldingTheMessageThread
    };

    juce::Random random (26);

    for (int round = 0; round < 60; ++round)
        for (const auto where :
             { Where::anotherThread, Where::messageThread, Where::anotherThreadHoldingTheMessageThread })
        {
            const auto busyMs = random.nextInt (12);
            SlowHost host (std::chrono::milliseconds (20));
            std::unique_ptr<PluginProcessor> handedBack;

            onAnotherThreadWhilePumping (
                [&]
                {
                    auto processor = preparedProcessor();
                    processor->addListener (&host);
                    processor->dimmingEnabled.store (1.0f);
                    processor->startChangedPresetTimer (1);

                    // Left by this thread to the service tick: a fade, a preset write, notices.
                    set (*processor, ParamIDs::tapeFormula, 1.0f);
                    set (*processor, ParamIDs::hissDim, 1.0f);

                    for (int ms = 0; ms < busyMs; ++ms)
                    {
                        set (*processor, ParamIDs::flangeOn, (float) (ms % 2));
                        processor->redDotPending.store (true);
                        std::this_thread::sleep_for (std::chrono::milliseconds (1));
                    }

                    processor->removeListener (&host);

                    if (where == Where::messageThread)
                    {
                        handedBack = std::move (processor);
                    }
                    else if (where == Where::anotherThreadHoldingTheMessageThread)
                    {
                        const juce::MessageManagerLock lock;
                        processor.reset();
                    }
                });

            if (handedBack != nullptr)
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil (random.nextInt (5));
                handedBack.reset();
            }
        }

    // Anything still queued for a released instance would run now.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
}
