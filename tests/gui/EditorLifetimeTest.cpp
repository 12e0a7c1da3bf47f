/*
 * Opens, draws and destroys the editor twenty times while a second thread keeps calling
 * processBlock(), so that closing an editor overlaps with running audio. Without a display the
 * editor is still built and drawn, just without a window.
 */
#include "EditorTestSupport.h"

#include <atomic>
#include <thread>

using namespace k530test;

namespace
{
struct EditorLifetime : public EditorFixture
{
};
} // namespace

// Under the sanitizers this catches any use of a freed look, control or panel.
TEST_F (EditorLifetime, OpensAndClosesTwentyTimesWhileAudioRuns)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor->setBusesLayout (layout));
    processor->setRateAndBufferSizeDetails (48000.0, 256);
    processor->prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random random (7);

            while (running.load())
            {
                // Refilled for each block, because processing works in place on the buffer; the
                // noise lies between -0.1 and 0.1.
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (ch, i, random.nextFloat() * 0.2f - 0.1f);

                processor->processBlock (buffer, midi);
                ++blocks;
            }
        });

    const auto withWindow = hasDisplay();
    const auto componentsBefore = juce::Desktop::getInstance().getNumComponents();

    for (int i = 0; i < 20; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        ASSERT_NE (editor, nullptr);

        if (withWindow)
        {
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor->setVisible (true);
        }

        // Gives timers and posted messages of the open editor time to run before it is closed.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
        snapshotOf (*editor);

        if (withWindow)
            editor->removeFromDesktop();
    }

    // The thread is joined before releaseResources(), so that no block is being processed at that
    // point.
    running = false;
    audio.join();
    processor->releaseResources();

    // Shows that audio really ran; the component count then shows that no window stayed behind on
    // the desktop.
    EXPECT_GT (blocks.load(), 0);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), componentsBefore);
}
