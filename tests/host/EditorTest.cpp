#include "common/XErrors.h"
#include "host/HostTestSupport.h"
#include "host/ScreenCapture.h"
#include "host/Screenshots.h"

#include <cmath>
#include <functional>

using namespace k530test;

namespace
{
class EditorTest : public BundleTest
{
protected:
    void SetUp() override
    {
        if (! ScreenCapture::isAvailable())
            GTEST_SKIP() << "no X display";
        k530test::ignoreXErrors();
    }
};

// A transport that plays, as a host's does while it plays its timeline.
struct PlayingTransport : public juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo position;
        position.setIsPlaying (playing);
        return position;
    }
    bool playing = true;
};

// The mean brightness difference of two pictures over an area, on a 2-pixel grid.
double differenceIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    double difference = 0.0;
    int samples = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2, ++samples)
            difference +=
                std::abs (a.getPixelAt (x, y).getBrightness() - b.getPixelAt (x, y).getBrightness());
    return samples > 0 ? difference / samples : 0.0;
}

double brightnessIn (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int samples = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x, ++samples)
            sum += image.getPixelAt (x, y).getBrightness();
    return samples > 0 ? sum / samples : 0.0;
}

} // namespace

TEST_F (EditorTest, TheEditorOpensInAHostWindowAndDraws)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // A fresh state: the deck expanded, the lower bar collapsed.
    EXPECT_EQ (editor->getWidth(), 784);
    EXPECT_EQ (editor->getHeight(), 630);

    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    // The brightness difference between the large screenshot, scaled down, and the small one.
    const auto scalingDifference = [] (const juce::Image& small, const juce::Image& large)
    {
        const auto scaledDown = large.rescaled (784, 630, juce::Graphics::mediumResamplingQuality);
        double difference = 0.0;
        int samples = 0;

        for (int y = 2; y < 628; y += 8)
            for (int x = 2; x < 782; x += 8, ++samples)
            {
                const auto a = small.getPixelAt (x, y), b = scaledDown.getPixelAt (x, y);
                difference += std::abs (a.getBrightness() - b.getBrightness());
            }

        return difference / samples;
    };

    const auto shoot = [&editor] (const juce::String& name, std::function<bool (const juce::Image&)> drawn)
    {
        const auto shot = shootWhenDrawn (*editor, name, drawn);
        EXPECT_TRUE (shot.isValid());
        EXPECT_GT (distinctColours (shot), 100) << "see " << screenshotFile (name).getFullPathName();
        return shot;
    };

    const auto small =
        shoot ("editor.png", [] (const juce::Image& shot) { return distinctColours (shot) > 100; });

    // The host resizes the window to 1.5 times the design size: everything scales evenly.
    editor->setSize (1176, 945);
    EXPECT_EQ (editor->getWidth(), 1176);
    EXPECT_EQ (editor->getHeight(), 945);
    // Until the size has settled and the pictures for it are built, the old ones are drawn
    // stretched: the screenshot shows the editor once they are.
    pump (1500);

    const auto comparable = [&small] (const juce::Image& large)
    {
        return small.isValid() && small.getWidth() == 784 && large.getWidth() == 1176 &&
               large.getHeight() == 945;
    };
    const auto large = shoot ("editor-1176.png", [&] (const juce::Image& shot)
                              { return comparable (shot) && scalingDifference (small, shot) < 0.03; });

    // The same picture at either size.
    if (comparable (large))
    {
        EXPECT_LT (scalingDifference (small, large), 0.03) << "the two screenshots differ beyond scaling";
    }

    editor->setVisible (false);
    editor->removeFromDesktop();
    editor.reset();
    pump (100);
}

TEST_F (EditorTest, TheReelsTurnWhileTheHostPlaysAndTheThruOverlayShowsWithItsLamps)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    PlayingTransport transport;
    instance->setPlayHead (&transport);
    hosting::prepare (*instance, 44100.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    const auto processOneBlock = [&]
    {
        block.clear();
        instance->processBlock (block, midi);
    };
    processOneBlock();

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (editor->getWidth(), 784);
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    // The first open decodes every picture: wait until the window shows the deck.
    const auto shootDeck = [&editor] (const juce::String& name)
    {
        return shootWhenDrawn (
            *editor, name, [] (const juce::Image& shot) { return distinctColours (shot) > 100; }, 300);
    };

    // The editor's own pixels at 784 x 630: the deck starts 25 pixels down.
    const juce::Rectangle<int> leftReel (49, 80, 301, 170), rightReel (434, 80, 302, 170);
    const juce::Rectangle<int> loadLamp (570, 289, 38, 14), preLamp (219, 307, 36, 12),
        syncLamp (221, 290, 37, 14);

    const auto first = shootDeck ("deck-playing-1.png");
    ASSERT_TRUE (first.isValid());
    pump (150);
    const auto second = shootAndSave (*editor, "deck-playing-2.png");
    ASSERT_TRUE (second.isValid());

    // A moment later both reels show other frames; the deck around them stays as it was.
    EXPECT_GT (differenceIn (first, second, leftReel), 0.005) << "the left reel did not turn";
    EXPECT_GT (differenceIn (first, second, rightReel), 0.005) << "the right reel did not turn";
    EXPECT_LT (differenceIn (first, second, { 0, 480, 784, 140 }), 0.001);

    // THRU: the overlay fades in over 200 ms; LOAD and PRE light, SYNC goes dark.
    transport.playing = false;
    set (*instance, "cv_k530_tapemode_sldr", "THRU");
    processOneBlock();
    pump (1200);
    const auto thru = shootAndSave (*editor, "deck-thru.png");
    ASSERT_TRUE (thru.isValid());

    EXPECT_GT (brightnessIn (thru, loadLamp), brightnessIn (second, loadLamp) + 0.1) << "LOAD is not lit";
    EXPECT_GT (brightnessIn (thru, preLamp), brightnessIn (second, preLamp) + 0.1) << "PRE is not lit";
    EXPECT_LT (brightnessIn (thru, syncLamp), brightnessIn (second, syncLamp) - 0.1) << "SYNC is still lit";
    EXPECT_GT (differenceIn (second, thru, leftReel), 0.02) << "no overlay over the reels";

    editor->setVisible (false);
    editor->removeFromDesktop();
    editor.reset();
    instance->setPlayHead (nullptr);
    pump (100);
}
