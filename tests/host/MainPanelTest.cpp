#include "common/XErrors.h"
#include "host/HostTestSupport.h"
#include "host/ScreenCapture.h"
#include "host/Screenshots.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace k530test;

namespace
{
// The bundle's editor in a window, fed by an audio thread of the test's own, as a host runs them.
class MainPanelHostTest : public BundleTest
{
protected:
    void SetUp() override
    {
        if (! ScreenCapture::isAvailable())
            GTEST_SKIP() << "no X display";
        k530test::ignoreXErrors();
    }

    void TearDown() override
    {
        stopAudio();
        if (editor != nullptr)
        {
            editor->setVisible (false);
            editor->removeFromDesktop();
            editor.reset();
            pump (100);
        }
    }

    void openEditor()
    {
        instance = load();
        ASSERT_NE (instance, nullptr);
        hosting::prepare (*instance, sampleRate, blockSize);
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
    }

    // A 1 kHz sine of the given peak amplitude, block after block in real time.
    void startAudio (float amplitude)
    {
        stopAudio();
        running = true;
        audio = std::thread (
            [this, amplitude]
            {
                juce::AudioBuffer<float> block (2, blockSize);
                juce::MidiBuffer midi;
                const auto step = juce::MathConstants<double>::twoPi * 1000.0 / sampleRate;
                const auto blockTime = std::chrono::microseconds ((int) (1.0e6 * blockSize / sampleRate));
                while (running)
                {
                    for (int i = 0; i < blockSize; ++i, phase += step)
                        for (int ch = 0; ch < 2; ++ch)
                            block.setSample (ch, i, amplitude * (float) std::sin (phase));
                    instance->processBlock (block, midi);
                    std::this_thread::sleep_for (blockTime);
                }
            });
    }

    void stopAudio()
    {
        running = false;
        if (audio.joinable())
            audio.join();
    }

    juce::Image shoot (const juce::String& name) { return shootAndSave (*editor, name); }

    static constexpr double sampleRate = 44100.0;
    static constexpr int blockSize = 512;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::thread audio;
    std::atomic<bool> running { false };
    double phase = 0.0;
};

// Where the needles swing in a fresh editor (784 x 630, deck shown): the upper half of each
// meter's needle area. The main section starts 356 pixels down; the meters sit at x 196 and 398
// of it, 25 down, 202 x 101.
const juce::Rectangle<int> needleSweeps[] = { { 196 + 34, 356 + 25 + 30, 141, 40 },
                                              { 398 + 34, 356 + 25 + 30, 141, 40 } };

// A parameter's value as the plug-in itself holds it, read from its saved state: the host's own
// copy of a value may miss a change the plug-in makes while the host is setting another one.
double savedValue (juce::AudioPluginInstance& instance, const char* identifier)
{
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    const auto state = hosting::pluginStateFromHostState (hostState);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (xml != nullptr)
        for (auto* element : xml->getChildIterator())
            if (element->getStringAttribute ("id") == identifier)
                return element->getDoubleAttribute ("value");
    ADD_FAILURE() << identifier << " is not in the saved state";
    return 0.0;
}

// Pixels that differ clearly between two screenshots inside an area.
int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (std::abs (a.getPixelAt (x, y).getBrightness() - b.getPixelAt (x, y).getBrightness()) > 0.2f)
                ++changed;
    return changed;
}
} // namespace

TEST_F (MainPanelHostTest, TheNeedlesRiseWithAFullScaleToneAndComeBackInSilence)
{
    openEditor();
    ASSERT_NE (editor, nullptr);

    // The first open decodes every picture; let it finish and the needles settle.
    startAudio (0.0f);
    pump (3000);
    const auto silent = shoot ("main-panel-silence.png");

    startAudio (1.0f);
    pump (1500);
    const auto tone = shoot ("main-panel-tone.png");

    startAudio (0.0f);
    pump (3000);
    const auto silentAgain = shoot ("main-panel-silence-again.png");
    stopAudio();

    ASSERT_TRUE (silent.isValid() && tone.isValid() && silentAgain.isValid());
    ASSERT_EQ (tone.getWidth(), 784);
    for (const auto& sweep : needleSweeps)
    {
        EXPECT_GT (changedPixels (silent, tone, sweep), 25)
            << "the needles did not move, see the screenshots";
        EXPECT_LT (changedPixels (silent, silentAgain, sweep), 10) << "the needles did not return";
    }
}

TEST_F (MainPanelHostTest, HostAutomationOfTheInputGainLeavesTheLinkedOutputGainAlone)
{
    openEditor();
    ASSERT_NE (editor, nullptr);
    pump (500);

    auto* input = hosting::findParameter (*instance, "cv_k530_input_sldr");
    auto* output = hosting::findParameter (*instance, "cv_k530_output_sldr");
    ASSERT_NE (input, nullptr);
    ASSERT_NE (output, nullptr);
    const auto outputBefore = output->getCurrentValueAsText();

    // From the message thread, then from another thread as automation arrives.
    input->setValueNotifyingHost (input->getValueForText ("6.00"));
    pump (300);
    EXPECT_EQ (input->getCurrentValueAsText(), "6.00");
    EXPECT_EQ (output->getCurrentValueAsText(), outputBefore);
    EXPECT_NEAR (savedValue (*instance, "cv_k530_input_sldr"), 6.0, 1e-4);
    EXPECT_NEAR (savedValue (*instance, "cv_k530_output_sldr"), 0.0, 1e-4);

    // The other thread may wait for the message thread, so keep the loop running meanwhile.
    std::atomic<bool> sent { false };
    std::thread automation (
        [input, &sent]
        {
            input->setValueNotifyingHost (input->getValueForText ("-4.00"));
            sent = true;
        });
    for (int i = 0; i < 100 && ! sent; ++i)
        pump (20);
    automation.join();
    pump (300);
    EXPECT_EQ (input->getCurrentValueAsText(), "-4.00");
    EXPECT_EQ (output->getCurrentValueAsText(), outputBefore);
    EXPECT_NEAR (savedValue (*instance, "cv_k530_input_sldr"), -4.0, 1e-4);
    EXPECT_NEAR (savedValue (*instance, "cv_k530_output_sldr"), 0.0, 1e-4);
}
