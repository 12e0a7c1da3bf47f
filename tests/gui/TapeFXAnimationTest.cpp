/*
 * These tests drive the tape animation by hand: they set the processor's fields as host and
 * controls would, call timerCallback with one timer's ID, and read back speeds, frame positions
 * and opacities. The state timer notices changes and moves the reel speed, the two reel timers
 * turn that speed into frame positions, and the fade timer moves the opacities. Because ticks are
 * counted rather than awaited, results are exact and do not depend on real time. Only the fade
 * tests open a window and run the message loop, since they also check which ticks cause a repaint.
 */
#include "gui/TapeFXAnimation.h"
#include "EditorTestSupport.h"

using namespace k530test;

namespace
{
using Anim = TapeFXAnimation;

struct TapeFXAnimationTest : public EditorFixture
{
    // The processor's fields must be set before this call when the opening state matters, because
    // the animation already reads them while it opens.
    std::unique_ptr<Anim> openAnimation()
    {
        auto animation = std::make_unique<Anim> (*processor);
        // The reel and head boxes depend on this size, so the coordinates tested further down hold
        // for it alone.
        animation->setSize (784, 330);
        return animation;
    }

    // State-machine ticks until `done` holds, at most `limit`; the count, or limit + 1.
    static int ticksUntil (Anim& animation, const std::function<bool()>& done, int limit = 200)
    {
        // The condition is tested after each tick, never before the first, so the smallest result
        // is 1 even if it held from the start.
        for (int tick = 1; tick <= limit; ++tick)
        {
            animation.timerCallback (Anim::stateTimer);
            if (done())
                return tick;
        }
        // One more than the limit cannot be mistaken for success on the last allowed tick.
        return limit + 1;
    }

    // Fires one timer only, so a test can move the speed without turning the reels, or turn them
    // at a fixed speed.
    static void tick (Anim& animation, int timerID, int times)
    {
        for (int i = 0; i < times; ++i)
            animation.timerCallback (timerID);
    }

    // Plays until the spin-up has ended; the reels then turn at the top of the ramp.
    void playToFullSpeed (Anim& animation)
    {
        processor->hostIsPlaying = true;
        // From rest isAccelerating() is still false here; this works because ticksUntil ticks
        // before it asks, and that first tick begins the ramp.
        ticksUntil (animation, [&] { return ! animation.isAccelerating(); });
        // A failed ASSERT leaves only this helper, and the calling test goes on; it also requires
        // the helper to return void.
        ASSERT_TRUE (animation.areReelsTurning());
    }
};

// Counts its paints, to see which timer ticks reach the screen.
struct CountingAnimation : public Anim
{
    using Anim::Anim;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        Anim::paint (g);
    }
    // Tests set this to zero before a tick and read it after pumping the message loop.
    int paints = 0;
};

// Repaints are delivered by the message loop, so a paint can be counted only after it has run.
// Timers still running would fire in here too, which is why the window tests stop the state and
// fade timers first.
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace

TEST_F (TapeFXAnimationTest, FromRestTheReelsSpinUpToTheSpeedOfTheTapeSpeed)
{
    struct Case
    {
        // Holds the processor's switch value, not inches per second: 0 selects 15 ips and 1
        // selects 30 ips.
        float ips;
        int ticks;
        float speed;
    };
    // 0.6 + 0.042 per tick until at least 1 or 2.
    const Case cases[] = { { 0.0f, 10, 1.02f }, { 1.0f, 34, 2.028f } };

    // Nine steps reach 0.978, still below 1, so the tenth ends the ramp at 1.02. For the faster
    // speed 33 steps reach 1.986 and the 34th gives 2.028.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ips);
        // The previous case left the host playing; opened like that, the reels would start at once
        // instead of resting at 0.6.
        processor->hostIsPlaying = false;
        processor->tapeSpeed = c.ips;
        auto animation = openAnimation();
        EXPECT_FALSE (animation->areReelsTurning());
        EXPECT_EQ (animation->getReelSpeed(), 0.6f);

        processor->hostIsPlaying = true;
        animation->timerCallback (Anim::stateTimer);
        EXPECT_TRUE (animation->isTimerRunning (Anim::leftReelTimer));
        EXPECT_TRUE (animation->isTimerRunning (Anim::rightReelTimer));
        EXPECT_TRUE (animation->isAccelerating());

        // The 1 stands for the tick already made above to start the reels.
        EXPECT_EQ (1 + ticksUntil (*animation, [&] { return ! animation->isAccelerating(); }), c.ticks);
        EXPECT_NEAR (animation->getReelSpeed(), c.speed, 1.0e-5f);
        EXPECT_TRUE (animation->areReelsTurning());

        // Turning at speed: no ramp moves the speed any more.
        tick (*animation, Anim::stateTimer, 20);
        EXPECT_NEAR (animation->getReelSpeed(), c.speed, 1.0e-5f);
    }
}

TEST_F (TapeFXAnimationTest, AStopOrBypassSlowsTheReelsAndHaltsThemOneStepBelowTheBound)
{
    struct Case
    {
        float ips;
        bool byBypass;
        float from;
        int ticks;
        float speed;
    };
    // Steps of 0.084 at 15 ips and 0.056 at 30 ips; the timers stop on the first tick that
    // starts at or below 0.55, which still takes its step.
    const Case cases[] = {
        { 0.0f, false, 1.0f, 7, 0.412f },  { 1.0f, false, 2.0f, 27, 0.488f },
        { 0.0f, true, 1.0f, 7, 0.412f },   { 1.0f, true, 2.0f, 27, 0.488f },
        { 0.0f, false, 1.02f, 7, 0.432f }, { 1.0f, false, 2.028f, 28, 0.46f },
    };

    // From 1.0, six steps of 0.084 lead to 0.496; the seventh tick starts there, below 0.55, and
    // ends at 0.412. From 2.028, 27 steps of 0.056 lead to 0.516, so tick 28 is the last and ends
    // at 0.46.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.ips) + (c.byBypass ? " bypass " : " stop ") + juce::String (c.from));
        // Every case ends with the host playing, so the next must begin from a stopped one.
        processor->hostIsPlaying = false;
        processor->bypass = 0.0f;
        processor->tapeSpeed = c.ips;
        auto animation = openAnimation();
        playToFullSpeed (*animation);
        // Replaces the speed the spin-up ended on, so that the count of ticks starts from a known
        // value. The last two cases put in the speeds a real spin-up reaches.
        animation->setReelSpeed (c.from);

        if (c.byBypass)
            processor->bypass = 1.0f;
        else
            processor->hostIsPlaying = false;

        EXPECT_EQ (ticksUntil (*animation, [&] { return ! animation->areReelsTurning(); }), c.ticks);
        EXPECT_FALSE (animation->isDecelerating());
        EXPECT_NEAR (animation->getReelSpeed(), c.speed, 1.0e-5f);

        // At rest nothing moves.
        const auto frame = animation->getLeftFramePos();
        tick (*animation, Anim::stateTimer, 10);
        EXPECT_NEAR (animation->getReelSpeed(), c.speed, 1.0e-5f);
        EXPECT_FALSE (animation->areReelsTurning());
        EXPECT_EQ (animation->getLeftFramePos(), frame);

        // Back on: the reels start again from where they stopped.
        if (c.byBypass)
            processor->bypass = 0.0f;
        else
            processor->hostIsPlaying = true;
        animation->timerCallback (Anim::stateTimer);
        EXPECT_TRUE (animation->areReelsTurning());
        // The restarting tick already takes a step, and it builds on the halting speed: 0.412
        // becomes 0.454 rather than going back to 0.6.
        EXPECT_NEAR (animation->getReelSpeed(), c.speed + 0.042f, 1.0e-5f);
    }
}

TEST_F (TapeFXAnimationTest, ChangingTheTapeSpeedWhilePlayingRampsToTheOtherSpeed)
{
    processor->tapeSpeed = 1.0f;
    auto animation = openAnimation();
    playToFullSpeed (*animation);
    animation->setReelSpeed (2.0f);

    // 30 to 15 ips: down by 0.084 until at or below 1, one step more; the reels keep turning.
    processor->tapeSpeed = 0.0f;
    animation->timerCallback (Anim::stateTimer);
    EXPECT_TRUE (animation->isSlowingToLowerTarget());
    EXPECT_EQ (animation->getTargetSpeed(), 1.0f);
    // Twelve steps lead from 2.0 to 0.992; the thirteenth tick starts at or below 1 and still
    // takes its step, to 0.908. The tick that noticed the change is the 1 added here.
    EXPECT_EQ (1 + ticksUntil (*animation, [&] { return ! animation->isDecelerating(); }), 13);
    EXPECT_FALSE (animation->isSlowingToLowerTarget());
    EXPECT_NEAR (animation->getReelSpeed(), 0.908f, 1.0e-5f);
    // Unlike a stop, this ramp ends at the new target and leaves the reel timers running.
    EXPECT_TRUE (animation->areReelsTurning());

    // 15 to 30 ips from exactly 1: up by 0.042 to at least 2.
    animation->setReelSpeed (1.0f);
    processor->tapeSpeed = 1.0f;
    // 23 steps reach 1.966 and the 24th gives 2.008. Nothing is added to the count, because the
    // tick that notices the change is among those counted.
    EXPECT_EQ (ticksUntil (*animation, [&] { return ! animation->isAccelerating(); }), 24);
    EXPECT_NEAR (animation->getReelSpeed(), 2.008f, 1.0e-5f);
    EXPECT_EQ (animation->getTargetSpeed(), 2.0f);
}

TEST_F (TapeFXAnimationTest, ChangingTheTapeSpeedWhileStoppedOnlyChoosesTheNextTarget)
{
    auto animation = openAnimation();
    processor->tapeSpeed = 1.0f;
    tick (*animation, Anim::stateTimer, 5);
    // The state timer follows the tape speed even at rest, but a new target alone starts neither
    // ramp.
    EXPECT_EQ (animation->getTargetSpeed(), 2.0f);
    EXPECT_FALSE (animation->isAccelerating());
    EXPECT_FALSE (animation->isDecelerating());
    EXPECT_EQ (animation->getReelSpeed(), 0.6f);
}

TEST_F (TapeFXAnimationTest, OpeningWhileTheHostPlaysStartsTheReelsAtOnce)
{
    processor->hostIsPlaying = true;
    auto animation = openAnimation();
    EXPECT_TRUE (animation->areReelsTurning());
    EXPECT_TRUE (animation->isAccelerating());
    // No tick has been made by hand: opening takes the first step itself, 0.6 + 0.042.
    EXPECT_NEAR (animation->getReelSpeed(), 0.642f, 1.0e-6f);
}

TEST_F (TapeFXAnimationTest, AStopDuringTheSpinUpRunsBothRampsAndKeepsRaisingTheSpeedAtRest)
{
    auto animation = openAnimation();
    processor->hostIsPlaying = true;
    tick (*animation, Anim::stateTimer, 3);
    // Three steps, 0.6 + 3 x 0.042, leave the spin-up far from its target of 1, so the stop that
    // follows meets a ramp still under way.
    ASSERT_NEAR (animation->getReelSpeed(), 0.726f, 1.0e-5f);

    // Net -0.042 per tick, the bound tested after the rise: the tick from 0.516 rises to 0.558,
    // still above 0.55, and goes on; the next, from 0.474, rises to 0.516 and halts.
    processor->hostIsPlaying = false;
    EXPECT_EQ (ticksUntil (*animation, [&] { return ! animation->areReelsTurning(); }), 7);
    EXPECT_NEAR (animation->getReelSpeed(), 0.432f, 1.0e-5f);
    // Halting the reels ends the slowing ramp only; the rising one stays active and is followed to
    // its end below.
    EXPECT_TRUE (animation->isAccelerating());

    // Standing, the spin-up goes on to the target: 0.432 + 14 x 0.042.
    EXPECT_EQ (ticksUntil (*animation, [&] { return ! animation->isAccelerating(); }), 14);
    EXPECT_NEAR (animation->getReelSpeed(), 1.02f, 1.0e-5f);
    EXPECT_FALSE (animation->areReelsTurning());

    // The next start begins above the target and ends its ramp at once.
    processor->hostIsPlaying = true;
    animation->timerCallback (Anim::stateTimer);
    EXPECT_TRUE (animation->areReelsTurning());
    EXPECT_FALSE (animation->isAccelerating());
    // The step comes before the comparison with the target: 1.02 rises to 1.062 although it was
    // already above 1.
    EXPECT_NEAR (animation->getReelSpeed(), 1.062f, 1.0e-5f);
}

TEST_F (TapeFXAnimationTest, EachReelWrapsAtItsFrameCountDroppingTheFraction)
{
    struct Case
    {
        int timerID;
        float speed;
        int ticksBeforeWrap;
        float lastPosition;
    };
    // 0.5 + speed frames per tick; 90 frames on the left, 60 on the right.
    const Case cases[] = {
        { Anim::leftReelTimer, 1.0f, 59, 88.5f }, { Anim::rightReelTimer, 1.0f, 39, 58.5f },
        { Anim::leftReelTimer, 0.6f, 81, 89.1f }, { Anim::rightReelTimer, 0.6f, 54, 59.4f },
        { Anim::leftReelTimer, 2.0f, 35, 87.5f }, { Anim::rightReelTimer, 2.0f, 23, 57.5f },
    };

    // At speed 1.0 the left reel moves 1.5 frames per tick: 59 ticks give 88.5 and the next
    // reaches 90, its frame count. The cases at 0.6 show the dropped fraction: 81 x 1.1 = 89.1,
    // and the next tick would be 90.2 but gives 0, not 0.2.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.timerID) + " at " + juce::String (c.speed));
        auto animation = openAnimation();
        // The state timer is never ticked by hand here, so the speed stays fixed while the
        // positions add up.
        animation->setReelSpeed (c.speed);
        const auto position = [&] {
            return c.timerID == Anim::leftReelTimer ? animation->getLeftFramePos()
                                                    : animation->getRightFramePos();
        };

        tick (*animation, c.timerID, c.ticksBeforeWrap);
        EXPECT_NEAR (position(), c.lastPosition, 1.0e-3f);
        tick (*animation, c.timerID, 1);
        // Compared exactly, unlike the position before it: the wrap sets zero, while the earlier
        // value carries the rounding of many additions.
        EXPECT_EQ (position(), 0.0f);
        tick (*animation, c.timerID, 1);
        EXPECT_NEAR (position(), 0.5f + c.speed, 1.0e-6f);
    }
}

TEST_F (TapeFXAnimationTest, EachReelShowsTheFrameOfItsPositionAndTheHeadFollowsTheLeftReel)
{
    ScopedTestPicture left ("K530_TAPE_reel_L_900_15_png", colourStrip (60, 34, 90));
    ScopedTestPicture right ("K530_TAPE_reel_R_900_15_png", colourStrip (60, 34, 60, 0x50));
    // The last argument gives this strip its own colours, so the head's frame 7 can be told from
    // the left reel's frame 7.
    ScopedTestPicture head ("K530_TAPE_head_spin_15_png", colourStrip (15, 20, 90, 0x60));
    auto animation = openAnimation();
    // Speed 2 moves 2.5 frames per tick. Both positions then end in a half, which shows that the
    // frame is cut off, not rounded up.
    animation->setReelSpeed (2.0f);
    tick (*animation, Anim::leftReelTimer, 3);  // 7.5 -> frame 7
    tick (*animation, Anim::rightReelTimer, 5); // 12.5 -> frame 12

    const auto shot = snapshotOf (*animation);
    const auto at = [&shot] (juce::Rectangle<float> box)
    { return shot.getPixelAt ((int) box.getCentreX(), (int) box.getCentreY()); };
    EXPECT_EQ (at (animation->getLeftReelBox()), frameColour (7));
    EXPECT_EQ (at (animation->getRightReelBox()), frameColour (12, 0x50));
    EXPECT_EQ (shot.getPixelAt ((int) animation->getHeadBox().getCentreX(),
                                (int) animation->getHeadBox().getCentreY()),
               frameColour (7, 0x60));

    // 784 x 330: half the grid.
    EXPECT_EQ (animation->getLeftReelBox(), juce::Rectangle<float> (48.5f, 55.0f, 302.0f, 171.0f));
    EXPECT_EQ (animation->getRightReelBox(), juce::Rectangle<float> (434.0f, 55.0f, 302.5f, 171.0f));
    EXPECT_EQ (animation->getHeadBox(), juce::Rectangle<float> (354.5f, 193.5f, 75.0f, 100.5f));
}

TEST_F (TapeFXAnimationTest, AFormulaChangeRaisesTheNewReelsUnseenThenFadesTheOldOnesAway)
{
    // Paints are counted through a real window, which needs a display.
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    const auto blue = juce::Colour (0xff2040c0), copper = juce::Colour (0xffc06020);
    // The whole strip of 90 frames has one colour, so the pixel tells which reel set is on top,
    // whatever frame is showing.
    ScopedTestPicture blue900 ("K530_TAPE_reel_L_900_15_png", solidPicture (60, 90 * 34, blue));
    ScopedTestPicture copper456 ("K530_TAPE_reel_L_456_15_png", solidPicture (60, 90 * 34, copper));
    // With every picture at hand the incoming reels are complete at once, and the fade follows
    // its ticks alone.
    ScopedTestPicture right900 ("K530_TAPE_reel_R_900_15_png", solidPicture (60, 60 * 34, blue));
    ScopedTestPicture right456 ("K530_TAPE_reel_R_456_15_png", solidPicture (60, 60 * 34, copper));

    processor->tapeFormula = 0.0f;
    CountingAnimation animation (*processor);
    EXPECT_EQ (animation.get900ReelsAlpha(), 1.0f);
    EXPECT_EQ (animation.get456ReelsAlpha(), 0.0f);

    ScopedWindow window (animation, 784, 330);
    // From here on only the ticks made by hand may move the fade; a timer firing inside pump would
    // add steps.
    animation.stopTimer (Anim::stateTimer);
    animation.stopTimer (Anim::fadeTimer);
    pump (200);
    // Shows that paints do arrive and are counted; without this the checks for no repaint could
    // pass for the wrong reason.
    ASSERT_GT (animation.paints, 0);

    const auto reelColour = [&animation]
    {
        const auto box = animation.getLeftReelBox();
        return snapshotOf (animation).getPixelAt ((int) box.getCentreX(), (int) box.getCentreY());
    };
    EXPECT_EQ (reelColour(), blue);

    processor->tapeFormula = 1.0f;
    struct Step
    {
        float alpha456, alpha900;
        bool repainted;
    };
    // Five ticks raise the new set by 0.2 each without a repaint, as the old set still hides it.
    // Five more lower the old set, each with a repaint, and the eleventh finds nothing left to do.
    const Step steps[] = { { 0.2f, 1.0f, false }, { 0.4f, 1.0f, false }, { 0.6f, 1.0f, false },
                           { 0.8f, 1.0f, false }, { 1.0f, 1.0f, false }, { 1.0f, 0.8f, true },
                           { 1.0f, 0.6f, true },  { 1.0f, 0.4f, true },  { 1.0f, 0.2f, true },
                           { 1.0f, 0.0f, true },  { 1.0f, 0.0f, false } };

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        SCOPED_TRACE ("tick " + juce::String ((int) i + 1));
        // Cleared before each tick, so that earlier paints are not taken for this tick's repaint.
        animation.paints = 0;
        animation.timerCallback (Anim::fadeTimer);
        pump (60);
        EXPECT_NEAR (animation.get456ReelsAlpha(), steps[i].alpha456, 1.0e-6f);
        EXPECT_NEAR (animation.get900ReelsAlpha(), steps[i].alpha900, 1.0e-6f);
        EXPECT_EQ (animation.paints > 0, steps[i].repainted);

        // The outgoing blue set stays on top until it fades.
        if (i == 4)
        {
            // After the fifth tick both sets are at full opacity, so only the drawing order
            // decides the colour seen.
            EXPECT_EQ (reelColour(), blue);
        }
    }
    EXPECT_EQ (reelColour(), copper);
}

TEST_F (TapeFXAnimationTest, TheThruOverlayFadesInAndOutOverFiveRepaintedTicks)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    CountingAnimation animation (*processor);
    EXPECT_EQ (animation.getThruAlpha(), 0.0f);
    ScopedWindow window (animation, 784, 330);
    animation.stopTimer (Anim::stateTimer);
    animation.stopTimer (Anim::fadeTimer);
    pump (200);

    // The lists hold one opacity per tick. The sixth repeats the end value, and i < 5 expects no
    // repaint for it: a finished fade must not keep redrawing.
    const auto fade = [&] (float thru, const std::vector<float>& alphas)
    {
        processor->tapeThru = thru;
        for (size_t i = 0; i < alphas.size(); ++i)
        {
            SCOPED_TRACE ("THRU " + juce::String (thru) + ", tick " + juce::String ((int) i + 1));
            animation.paints = 0;
            animation.timerCallback (Anim::fadeTimer);
            pump (60);
            EXPECT_NEAR (animation.getThruAlpha(), alphas[i], 1.0e-6f);
            EXPECT_EQ (animation.paints > 0, i < 5);
        }
    };

    fade (1.0f, { 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f });
    // Starts from the full opacity the first call ended with, so the two calls cannot change
    // places.
    fade (0.0f, { 0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f });

    // An editor opened in THRU shows the overlay at once.
    processor->tapeThru = 1.0f;
    // A fresh animation with no tick made: the opacity comes from the constructor alone.
    EXPECT_EQ (Anim (*processor).getThruAlpha(), 1.0f);
}
