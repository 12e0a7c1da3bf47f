#include "common/ExpectedParameters.h"
#include "processor/ProcessorTestSupport.h"

#include <thread>

using namespace k530test;

namespace
{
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

using LatencyTest = ProcessorTest;
} // namespace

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
    processor->addListener (&notifications);

    setParameter (ParamIDs::delayOn, 1.0f);
    EXPECT_EQ (notifications.count, 0);

    setParameter (ParamIDs::flangeOn, 1.0f);
    EXPECT_EQ (notifications.count, 1);
    EXPECT_EQ (processor->getLatencySamples(), 0);

    setParameter (ParamIDs::modulationOn, 0.0f);
    EXPECT_EQ (notifications.count, 1);

    processor->prepareToPlay (44100.0, 512);
    EXPECT_EQ (notifications.count, 1) << "preparing again changes nothing";

    processor->removeListener (&notifications);
}

TEST_F (LatencyTest, AChangeOnTheAudioThreadReachesTheHostFromTheMessageThread)
{
    prepare (48000.0, 64);
    setParameter (ParamIDs::bypass, 1.0f);
    LatencyNotifications notifications;
    processor->addListener (&notifications);

    std::thread audio (
        [this]
        {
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

    EXPECT_EQ (notifications.count, 0);
    EXPECT_EQ (processor->getLatencySamples(), 52);

    for (int i = 0; i < 100 && notifications.count == 0; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (notifications.count, 1);
    EXPECT_EQ (processor->getLatencySamples(), 0);
    processor->removeListener (&notifications);
}
