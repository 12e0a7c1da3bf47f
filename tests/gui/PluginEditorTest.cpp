/*
 * Opens plugin editors on a processor and checks what the user and the host would see: window size
 * and limits, the scaled layout, parameter mapping, timers, the collapsing deck and the size
 * button. Most tests store keys in the processor's state first and then open an editor, because
 * the checks are about what opening makes of that state. Timer callbacks are mostly called by
 * hand, so a test picks the order of ticks instead of waiting for them. The tests that send mouse
 * events need a real window and skip without a display.
 */
#include "EditorTestSupport.h"

#include <set>

using namespace k530test;

namespace
{
using Box = juce::Rectangle<int>;
// Adds one helper to the fixture, for tests that need an editor opened at a given stored size.
struct PluginEditorTest : public EditorFixture
{
    // An editor on a fresh processor whose state holds this window size.
    std::unique_ptr<PluginEditor> openEditorAt (juce::Point<int> size)
    {
        // The new processor drops keys left by an earlier editor, and both sizes are stored before
        // the editor opens, which is when they are read.
        processor = std::make_unique<PluginProcessor>();
        store (StateKeys::windowWidth, size.x);
        store (StateKeys::windowHeight, size.y);
        return openEditor();
    }
};
} // namespace

// A stored size counts only if width and height are both usable. With either one missing or zero
// the window falls back to width 784 and the design height of the stored sections.
TEST_F (PluginEditorTest, TheWindowTakesTheStoredSizeOrTheDefaultOfItsDesignHeight)
{
    struct Case
    {
        juce::var width, height, deck, bar;
        int expectedWidth, expectedHeight;
    };
    // A void var stands for a key that is not stored at all, which differs from a stored 0.
    const juce::var none;
    // The default heights add up from a base of 300, plus 330 for the deck and 157 for the lower
    // bar. So 2/2 gives 787, 1/2 gives 457, 1/1 gives 300, and with neither key stored the deck
    // counts as open and the bar as closed, giving 630. A stored height of 1180.5 is cut to 1180,
    // as a number or as text.
    const Case cases[] = {
        { none, none, none, none, 784, 630 },
        { 1176, 1180.5, none, none, 1176, 1180 },
        { "1176", "1180.5", none, none, 1176, 1180 },
        { 2000, 300, none, none, 2000, 300 }, // outside the aspect ratio and the limits: kept
        { 0, 700, none, none, 784, 630 },
        { 900, none, none, none, 784, 630 },
        { none, none, 2, 2, 784, 787 },
        { none, none, 1, 2, 784, 457 },
        { none, none, 1, 1, 784, 300 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width.toString() + " x " + c.height.toString() + ", " + c.deck.toString() + "/" +
                      c.bar.toString());
        // Each case needs its own processor, or a key stored by the case before would still be
        // there when this case leaves it out.
        processor = std::make_unique<PluginProcessor>();
        const std::pair<const char*, juce::var> keys[] = { { StateKeys::windowWidth, c.width },
                                                           { StateKeys::windowHeight, c.height },
                                                           { StateKeys::expandDeck, c.deck },
                                                           { StateKeys::expandLowerBar, c.bar } };
        for (const auto& [key, value] : keys)
            if (! value.isVoid())
                store (key, value);

        auto editor = openEditor();
        EXPECT_EQ (editor->getWidth(), c.expectedWidth);
        EXPECT_EQ (editor->getHeight(), c.expectedHeight);
    }
}

TEST_F (PluginEditorTest, TheLimitsRunFromTheDesignSizeToNinetyPercentOfTheWorkArea)
{
    // Nothing is stored here, so the design height is the default 630 and the minimum and the
    // aspect ratio follow from 784 by 630.
    auto editor = openEditor();
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 784);
    EXPECT_EQ (constrainer->getMinimumHeight(), 630);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 784.0 / 630.0);
    EXPECT_TRUE (editor->isResizable());

    // The maximum is cut to whole pixels and never falls below the minimum. A work area 1920 wide
    // allows 1728, while one 800 wide would give 720 and is raised to 784. With no display there
    // is nothing to compare with.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        EXPECT_EQ (constrainer->getMaximumWidth(),
                   juce::jmax (784, (int) (0.9 * display->userArea.getWidth())));
        EXPECT_EQ (constrainer->getMaximumHeight(),
                   juce::jmax (630, (int) (0.9 * display->userArea.getHeight())));
    }
}

TEST_F (PluginEditorTest, TheTopRowScalesWithTheWindow)
{
    auto editor = openEditor();
    struct Case
    {
        int width, height;
        Box menu, bypass, polarity, widener, presets, abSwitch, abCopy, size;
    };
    // The boxes are scaled from fractional design positions and not from the rounded boxes at 784.
    // The bypass button starts at 2 in the first case but at 5, not 4, at double size, and at 3 at
    // one and a half times.
    const Case cases[] = {
        { 784,
          630,
          { 752, 4, 31, 19 },
          { 2, 4, 30, 19 },
          { 35, 4, 29, 19 },
          { 66, 4, 29, 19 },
          { 279, 4, 225, 19 },
          { 550, 4, 48, 19 },
          { 600, 4, 32, 19 },
          { 749, 614, 32, 16 } },
        { 1568,
          1260,
          { 1504, 8, 62, 38 },
          { 5, 8, 60, 38 },
          { 70, 8, 58, 38 },
          { 132, 8, 58, 38 },
          { 559, 8, 450, 38 },
          { 1100, 8, 96, 38 },
          { 1200, 8, 64, 38 },
          { 1498, 1228, 65, 32 } },
        { 1176,
          945,
          { 1128, 6, 46, 28 },
          { 3, 6, 45, 28 },
          { 52, 6, 43, 28 },
          { 99, 6, 43, 28 },
          { 419, 6, 337, 28 },
          { 825, 6, 72, 28 },
          { 900, 6, 48, 28 },
          { 1123, 921, 48, 24 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.width);
        // One editor goes through all the sizes, so setSize alone has to lay the row out again,
        // with nothing left over from the size before.
        editor->setSize (c.width, c.height);
        EXPECT_EQ (editor->getMenuButton().getBounds(), c.menu);
        EXPECT_EQ (editor->getBypassButton().getBounds(), c.bypass);
        EXPECT_EQ (editor->getPolarityButton().getBounds(), c.polarity);
        EXPECT_EQ (editor->getWidenerSlider().getBounds(), c.widener);
        EXPECT_EQ (editor->getPresetPanel().getBounds(), c.presets);
        EXPECT_EQ (editor->getABSwitchButton().getBounds(), c.abSwitch);
        EXPECT_EQ (editor->getABCopyButton().getBounds(), c.abCopy);
        EXPECT_EQ (editor->getSizeButton().getBounds(), c.size);
        EXPECT_EQ (editor->pluginGUI.getBounds(), Box (0, 0, c.width, c.height));
    }
}

// Walks the whole component tree. A name that starts with "cv_" must be a host parameter with the
// same index or one of the listed state keys, and for anything else the editor must answer -1.
TEST_F (PluginEditorTest, EveryNamedControlMapsToItsHostParameter)
{
    // Live identifiers that name controls but are keys of the state, not host parameters.
    const std::set<juce::String> stateKeys = { ParamIDs::bandSelector, ParamIDs::sideChainGainRange,
                                               ParamIDs::fadeOption,   ParamIDs::colourBlind,
                                               StateKeys::link,        StateKeys::ioRawIn,
                                               StateKeys::expandDeck,  StateKeys::expandLowerBar,
                                               StateKeys::theme };
    auto editor = openEditor();
    int named = 0;

    forEachDescendant (*editor,
                       [&] (juce::Component& c)
                       {
                           const auto name = c.getName();
                           const auto index = editor->getControlParameterIndex (c);

                           if (! name.startsWith ("cv_"))
                           {
                               EXPECT_EQ (index, -1) << name;
                               return;
                           }

                           if (stateKeys.count (name) != 0)
                           {
                               EXPECT_EQ (index, -1) << name;
                               return;
                           }

                           auto* parameter = processor->valueTreeState.getParameter (name);
                           // The assertion leaves only this visit of the lambda, so the walk goes
                           // on and reports further unmatched names too.
                           ASSERT_NE (parameter, nullptr) << "no parameter named " << name;
                           EXPECT_EQ (index, parameter->getParameterIndex()) << name;
                           ++named;
                       });

    // Without a lower bound the test would pass even if no control carried a parameter's name.
    EXPECT_GE (named, 18); // the top row, the Hiss knob and the knobs and switches of the panels
    EXPECT_EQ (editor->getControlParameterIndex (editor->getBypassButton()),
               processor->valueTreeState.getParameter (ParamIDs::bypass)->getParameterIndex());
    EXPECT_EQ (editor->getControlParameterIndex (editor->getMenuButton()), -1);
}

TEST_F (PluginEditorTest, OpeningStampsTheVersionAndKeepsTheOneFound)
{
    {
        // The inner block closes this editor before the second one opens. The first opening leaves
        // its "Invalid Tree!!" text in editorVersion and writes the current version into the
        // state.
        auto editor = openEditor();
        EXPECT_EQ (processor->editorVersion, "Invalid Tree!!");
        EXPECT_EQ (stored (StateKeys::version).toString(), "1.0.3");
    }

    // With an older version in the state, the next opening must copy it to editorVersion before
    // overwriting the key. In the other order 1.0.1 would be lost.
    store (StateKeys::version, "1.0.1");
    auto editor = openEditor();
    EXPECT_EQ (processor->editorVersion, "1.0.1");
    EXPECT_EQ (stored (StateKeys::version).toString(), "1.0.3");
}

TEST_F (PluginEditorTest, TheFirstTickShowsTheMainControlsAndAMonoBusNeverShowsTheWidener)
{
    for (const auto channels : { 1, 2 })
    {
        SCOPED_TRACE (channels);
        processor = std::make_unique<PluginProcessor>();
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        // If the processor refused the layout, the checks below would run with the wrong channel
        // count, so the test stops here.
        ASSERT_TRUE (processor->setBusesLayout (layout));

        auto editor = openEditor();
        // The tick is called directly, so the main controls have to appear on the first one.
        editor->timerCallback (PluginEditor::aboutTimer);
        EXPECT_TRUE (editor->getBypassButton().isVisible());
        EXPECT_TRUE (editor->pluginGUI.isVisible());
        EXPECT_FALSE (editor->versionWindow.isVisible());
        EXPECT_EQ (editor->getWidenerSlider().isVisible(), channels == 2);

        // The About window shown and closed again.
        editor->versionWindow.aboutWindowShown = 1;
        // While the flag is 1 a refresh tick hides the controls. Once it is 0 an about tick brings
        // them back, and that path must also leave the widener hidden on a mono bus.
        editor->timerCallback (PluginEditor::refreshTimer);
        EXPECT_FALSE (editor->getWidenerSlider().isVisible());
        EXPECT_FALSE (editor->getBypassButton().isVisible());
        editor->versionWindow.aboutWindowShown = 0;
        editor->timerCallback (PluginEditor::aboutTimer);
        EXPECT_TRUE (editor->getBypassButton().isVisible());
        EXPECT_EQ (editor->getWidenerSlider().isVisible(), channels == 2);
    }
}

TEST_F (PluginEditorTest, CollapsingTheDeckBehindTheVeilKeepsTheWidthAndScalesTheHeight)
{
    // This is the design size with both sections open, 784 by 787, at twice its scale. Collapsing
    // the deck should therefore give 2 * 457 = 914.
    store (StateKeys::windowWidth, 1568);
    store (StateKeys::windowHeight, 1574);
    store (StateKeys::expandDeck, 2);
    store (StateKeys::expandLowerBar, 2);
    auto editor = openEditor();
    ASSERT_EQ (editor->getHeight(), 1574);

    auto& veil = editor->pluginGUI.transition;
    // The synchronous notification runs the button's listeners before this returns, so the stored
    // key and the veil can be checked at once. In the state 1 means collapsed and 2 expanded.
    editor->pluginGUI.fxExpandButton.setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ ((int) stored (StateKeys::expandDeck), 1);
    EXPECT_EQ (veil.getParentComponent(), editor.get());
    EXPECT_EQ (veil.getBounds(), Box (0, 0, 1568, 3 * 1574));

    // The window must keep its old height through all the darkening steps. The layout changes only
    // on the action tick, when the veil already covers it.
    for (int i = 0; i < TransitionComponent::stepsToDark; ++i)
        veil.timerCallback (TransitionComponent::fadeInTimer);
    EXPECT_EQ (editor->getHeight(), 1574);
    veil.timerCallback (TransitionComponent::actionTimer);

    // The new design height drives the rest: the window height, the stored height and the lower
    // limit of the constrainer all follow from 457.
    EXPECT_EQ (processor->editorDesignHeight.load(), 457.0f);
    EXPECT_EQ (editor->getWidth(), 1568);
    EXPECT_EQ (editor->getHeight(), 914);
    EXPECT_EQ ((int) (float) stored (StateKeys::windowHeight), 914);
    EXPECT_FALSE (editor->pluginGUI.fxGUI.isVisible());
    EXPECT_TRUE (editor->isTimerRunning (PluginEditor::repaintBurstTimer));
    EXPECT_EQ (editor->getConstrainer()->getMinimumHeight(), 457);
}

TEST_F (PluginEditorTest, TheBypassSwitchSetsTheDecksPowerSwitchToItsInverse)
{
    auto editor = openEditor();
    auto& power = editor->pluginGUI.fxGUI.powerArea;
    EXPECT_TRUE (power.getToggleState());

    // Bypass on means power off, so the two switches must always show opposite states.
    editor->getBypassButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (power.getToggleState());
    EXPECT_EQ (processor->bypass.load(), 1.0f);
}

TEST_F (PluginEditorTest, TheSizeButtonStoresTheWindowSize)
{
    auto editor = openEditor();
    editor->setSize (1176, 945);
    // The button is what stores the size here, and it also raises the flags for the red dot and
    // the notice.
    editor->getSizeButton().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ ((int) stored (StateKeys::windowWidth), 1176);
    EXPECT_EQ ((int) stored (StateKeys::windowHeight), 945);
    EXPECT_TRUE (processor->redDotPending.load());
    EXPECT_TRUE (processor->noticeRequested.load());
}

namespace
{
// The sizes at which the size button's picture reaches into the window's corner resizer.
const juce::Point<int> sizesWithTheCornerOverThePicture[] = { { 784, 630 }, { 1176, 945 } };
} // namespace

TEST_F (PluginEditorTest, AClickOnTheSizeButtonsPictureStoresTheSizeAndTheCornerBesideItStillResizes)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    for (const auto size : sizesWithTheCornerOverThePicture)
    {
        SCOPED_TRACE (size.toString());
        auto editor = openEditorAt (size);
        ScopedWindow window (*editor, size.x, size.y);
        // This draw has to come before the corner is read and clicked.
        snapshotOf (*editor); // the looks attach themselves at the first draw

        ASSERT_NE (editor->resizableCorner, nullptr);
        const auto corner = editor->resizableCorner->getBounds();
        const auto picture = editor->getSizeButton().getBounds();
        // If the two did not overlap, the click below would say nothing about which of them
        // receives it.
        ASSERT_TRUE (corner.intersects (picture));

        // Deep inside the corner's square, on the picture's right half.
        store (StateKeys::windowWidth, 1);
        store (StateKeys::windowHeight, 1);
        // At 784 by 630 the picture ends at x 781 and y 630, so the click lands at 779, 628. The
        // 1s stored above show that the button wrote the real size, and the unchanged window shows
        // that the corner did not take the click.
        clickThroughPeer (*editor,
                          picture.getIntersection (corner).getBottomRight() - juce::Point<int> (2, 2));
        EXPECT_EQ ((int) stored (StateKeys::windowWidth), size.x);
        EXPECT_EQ ((int) stored (StateKeys::windowHeight), size.y);
        EXPECT_EQ (editor->getWidth(), size.x);
        EXPECT_EQ (editor->getHeight(), size.y);

        // Right of the picture the corner still drags the window larger.
        store (StateKeys::windowWidth, 1);
        // At 784 wide the picture ends at 781, which leaves only a narrow strip of the corner, and
        // the drag starts in it at 782. The drag of 40 by 32 nearly follows the aspect ratio, so
        // both sides can grow.
        dragThroughPeer (*editor, { picture.getRight() + 1, corner.getBottom() - 4 }, { 40, 32 });
        EXPECT_GT (editor->getWidth(), size.x);
        EXPECT_GT (editor->getHeight(), size.y);
        // Dragging changes the window but does not store its size. The 1 stays until the size
        // button is used.
        EXPECT_EQ ((int) stored (StateKeys::windowWidth), 1);
    }
}

TEST_F (PluginEditorTest, NothingIsDrawnOverTheSizeButtonsPicture)
{
    const auto colour = juce::Colour (0xff20c0a0);
    // One flat colour in place of the button's picture makes any other pixel inside its box count
    // as something drawn over it.
    ScopedTestPicture sizePicture ("S_button_png", solidPicture (50, 48, colour));

    for (const auto size : sizesWithTheCornerOverThePicture)
    {
        SCOPED_TRACE (size.toString());
        auto editor = openEditorAt (size);
        // Counts the pixels that differ from the flat colour. The corner and the button's box are
        // looked up on each call, because the second call runs after the corner has been replaced.
        const auto otherPixelsOnThePicture = [&]
        {
            // With no visible corner a count of 0 would prove nothing, so its presence is checked
            // along with the pixels.
            EXPECT_TRUE (editor->resizableCorner != nullptr && editor->resizableCorner->isVisible());
            // The edge pixels of the stretched picture may blend with what lies below it.
            const auto picture = editor->getSizeButton().getBounds().reduced (1);
            const auto drawn = snapshotOf (*editor);
            int count = 0;

            for (int y = picture.getY(); y < picture.getBottom(); ++y)
                for (int x = picture.getX(); x < picture.getRight(); ++x)
                    count += drawn.getPixelAt (x, y) != colour ? 1 : 0;

            return count;
        };

        EXPECT_EQ (otherPixelsOnThePicture(), 0);
        // Every layout change sets the limits again, which gives the window a new corner.
        editor->setUpResizing();
        EXPECT_EQ (otherPixelsOnThePicture(), 0);
    }
}
