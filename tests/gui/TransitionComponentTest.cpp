/*
 * These tests step the veil's fade by hand: they call timerCallback with a timer ID instead of
 * waiting for real timers. A run passes from fadeInTimer to actionTimer, which calls onFullyDark,
 * then to fadeOutTimer, and ends with all three stopped. The fixture shares one parent, one veil
 * and a counter of actions, and a test must tick the timers in that order to move the veil along.
 */
#include "gui/TransitionComponent.h"
#include "GuiTestSupport.h"

using namespace k530test;

namespace
{
struct Transition : public ::testing::Test
{
    Transition()
    {
        parent.setBounds (100, 50, 200, 100);
        veil.onFullyDark = [this] { ++actions; };
    }

    void tick (int timerID, int times)
    {
        for (int i = 0; i < times; ++i)
            veil.timerCallback (timerID);
    }

    bool idle() const
    {
        return ! veil.isTimerRunning (TransitionComponent::fadeInTimer) &&
               ! veil.isTimerRunning (TransitionComponent::actionTimer) &&
               ! veil.isTimerRunning (TransitionComponent::fadeOutTimer);
    }

    // Declared before the veil, so the veil is destroyed first, while its parent still exists.
    juce::Component parent;
    TransitionComponent veil;
    int actions = 0;
};
} // namespace

TEST_F (Transition, FadesToBlackInTenTicksActsOnceAndFadesBackInTen)
{
    EXPECT_TRUE (idle());
    veil.start (parent);
    EXPECT_EQ (veil.getParentComponent(), &parent);
    // The parent sits at (100, 50) and is 200 x 100. The veil starts at (0, 0) because its bounds
    // are relative to the parent, and it is taller than the parent.
    EXPECT_EQ (veil.getBounds(), juce::Rectangle<int> (0, 0, 200, 300));
    EXPECT_EQ (veil.getTimerInterval (TransitionComponent::fadeInTimer), 5);

    tick (TransitionComponent::fadeInTimer, 9);
    // A tick adds about 0.1, which a float cannot hold exactly, hence the tolerance; the end
    // values 1 and 0 below must be exact.
    EXPECT_NEAR (veil.getVeilAlpha(), 0.9f, 1e-6f);
    EXPECT_TRUE (veil.isTimerRunning (TransitionComponent::fadeInTimer));
    tick (TransitionComponent::fadeInTimer, 1);
    EXPECT_EQ (veil.getVeilAlpha(), 1.0f);
    EXPECT_FALSE (veil.isTimerRunning (TransitionComponent::fadeInTimer));
    EXPECT_TRUE (veil.isTimerRunning (TransitionComponent::actionTimer));
    EXPECT_EQ (actions, 0);

    tick (TransitionComponent::actionTimer, 1);
    EXPECT_EQ (actions, 1);
    EXPECT_TRUE (veil.isTimerRunning (TransitionComponent::fadeOutTimer));

    tick (TransitionComponent::fadeOutTimer, 9);
    EXPECT_GT (veil.getVeilAlpha(), 0.0f);
    tick (TransitionComponent::fadeOutTimer, 1);
    EXPECT_EQ (veil.getVeilAlpha(), 0.0f);
    EXPECT_TRUE (idle());
    EXPECT_EQ (actions, 1);
}

TEST_F (Transition, PaintsBlackAtItsDarknessAndNothingWhenClear)
{
    veil.setSize (20, 20);
    EXPECT_EQ (snapshotOf (veil).getPixelAt (10, 10).getAlpha(), 0);
    veil.start (parent);
    tick (TransitionComponent::fadeInTimer, 5);
    const auto half = snapshotOf (veil).getPixelAt (10, 10);
    // Five ticks give a darkness of 0.5, and 0.5 x 255 is 127.5, so rounding either way passes.
    EXPECT_NEAR (half.getAlpha(), 128, 1);
    tick (TransitionComponent::fadeInTimer, 5);
    EXPECT_EQ (snapshotOf (veil).getPixelAt (10, 10), juce::Colours::black);
}

TEST_F (Transition, ASecondStartDuringTheFadeOutDarkensAgainFromWhereItIsAndActsOnce)
{
    veil.start (parent);
    tick (TransitionComponent::fadeInTimer, 10);
    tick (TransitionComponent::actionTimer, 1);
    tick (TransitionComponent::fadeOutTimer, 4);
    EXPECT_NEAR (veil.getVeilAlpha(), 0.6f, 1e-6f);

    int secondActions = 0;
    veil.onFullyDark = [&secondActions] { ++secondActions; };
    veil.start (parent);
    EXPECT_FALSE (veil.isTimerRunning (TransitionComponent::fadeOutTimer));
    EXPECT_TRUE (veil.isTimerRunning (TransitionComponent::fadeInTimer));

    // The fade resumes from 0.6, so four ticks of 0.1 reach full darkness; a restart from clear
    // would need ten.
    tick (TransitionComponent::fadeInTimer, 4);
    EXPECT_EQ (veil.getVeilAlpha(), 1.0f);
    EXPECT_TRUE (veil.isTimerRunning (TransitionComponent::actionTimer));
    tick (TransitionComponent::actionTimer, 1);
    tick (TransitionComponent::fadeOutTimer, 10);
    EXPECT_EQ (actions, 1);
    EXPECT_EQ (secondActions, 1);
    EXPECT_TRUE (idle());
}

TEST_F (Transition, ASecondStartDuringTheFadeInRunsOnlyTheNewestAction)
{
    veil.start (parent);
    tick (TransitionComponent::fadeInTimer, 3);
    int secondActions = 0;
    veil.onFullyDark = [&secondActions] { ++secondActions; };
    veil.start (parent);
    // Three ticks came before the second start, so seven more make ten: starting again keeps the
    // darkness reached.
    tick (TransitionComponent::fadeInTimer, 7);
    tick (TransitionComponent::actionTimer, 1);
    EXPECT_EQ (actions, 0);
    EXPECT_EQ (secondActions, 1);
}

TEST_F (Transition, ClicksReachTheControlUnderTheVeil)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    juce::TextButton below ("below");
    int clicks = 0;
    below.onClick = [&clicks] { ++clicks; };
    parent.addAndMakeVisible (below);
    below.setBounds (50, 25, 100, 50);

    ScopedWindow window (parent, 200, 100);
    veil.start (parent);
    tick (TransitionComponent::fadeInTimer, 10);

    // The button covers (50, 25) to (150, 75), so this point is its centre, under a fully dark
    // veil.
    clickThroughPeer (parent, { 100, 50 });
    EXPECT_EQ (clicks, 1);
}
