/*
 * Turns host playback, bypass and the tape switches into frame positions and opacities, which
 * paint() draws in layers. The state timer ramps reelSpeed and starts or stops the two reel
 * timers, which advance the frames by that speed; the fade timer moves the opacities. Callbacks
 * and painting share the message thread, so their common fields need no lock. paint() also stores
 * the boxes the reel timers repaint, so before the first paint those repaints cover nothing.
 */
#include "TapeFXAnimation.h"

#include "processor/PluginProcessor.h"

namespace
{
namespace box = layout::deck;

// Speed gained per 10 ms state tick. From 0.6 towards a target of 2 the ramp takes 34 ticks and
// ends at 2.028, the first value that reaches the target.
constexpr float accelerationStep = 0.042f;
constexpr float decelerationStepAt15Ips = 0.084f;
constexpr float decelerationStepAt30Ips = 0.056f;
constexpr double haltSpeed = 0.55;
constexpr float baseFrameStep = 0.5f;
constexpr float fadeStep = 0.2f;

float read (const std::atomic<float>& mirror) noexcept
{
    return mirror.load (std::memory_order_relaxed);
}

/*  One fade step towards a bound. Five steps of 0.2 in single precision leave a residue just
    off the bound, which would cost a sixth, repainted step: what is less than half a step away
    is the bound itself. */
float fadeUp (float alpha, float maxAlpha) noexcept
{
    const auto raised = alpha + fadeStep;
    // From 0.8 the sum is about 1.0, above the limit of 0.9, so exactly maxAlpha is returned.
    // updateFades() needs that exact value to end the fade after five steps, 200 ms.
    return raised > maxAlpha - 0.5f * fadeStep ? maxAlpha : raised;
}

float fadeDown (float alpha) noexcept
{
    const auto lowered = alpha - fadeStep;
    return lowered < 0.5f * fadeStep ? 0.0f : lowered;
}
} // namespace

TapeFXAnimation::TapeFXAnimation (PluginProcessor& p)
    : processor (p)
{
    headModuleImage.setSource ("K530_TAPE_head_module_png");
    thruOverlayImage.setSource ("K530_TAPE_THRU_overlay_png");
    loadFilmStrips();

    startTimer (stateTimer, stateIntervalMs);
    startTimer (fadeTimer, fadeIntervalMs);
    // lastIps starts at -1 and so counts as changed here: the call sets targetSpeed and starts the
    // reels at once if the host already plays without bypass.
    updateReelState();

    // The editor opens with the current layers fully shown, without a fade.
    lastIps = (int) read (processor.tapeSpeed);
    thruAlpha = read (processor.tapeThru) == 1.0f ? 1.0f : 0.0f;
    alpha900Reels = read (processor.tapeFormula) == 0.0f ? 1.0f : 0.0f;
    alpha456Reels = read (processor.tapeFormula) == 1.0f ? 1.0f : 0.0f;
}

TapeFXAnimation::~TapeFXAnimation() = default;

juce::Rectangle<float> TapeFXAnimation::gridToPixels (const layout::Box& b, int w, int h) noexcept
{
    // Whole-number products first, so every box lands where the picture generator drew it.
    const auto x = [w] (float v) { return (float) ((int) v * w) * 0.5f / layout::designWidth; };
    // The grid has two units per design unit, hence the 0.5: in a panel as high as
    // fxSectionHeight, a grid y of 101 becomes 50.5.
    const auto y = [h] (float v) { return (float) ((int) v * h) * 0.5f / layout::editor::fxSectionHeight; };
    return { x (b.x), y (b.y), x (b.w), y (b.h) };
}

void TapeFXAnimation::loadFilmStrips()
{
    // The head strip needs the left reel's frame count because paint() picks the frame of both
    // from leftFramePos.
    headFrames.setSource ("K530_TAPE_head_spin_15_png", leftFrameCount);
    leftReel900Frames.setSource ("K530_TAPE_reel_L_900_15_png", leftFrameCount);
    leftReel456Frames.setSource ("K530_TAPE_reel_L_456_15_png", leftFrameCount);
    rightReel900Frames.setSource ("K530_TAPE_reel_R_900_15_png", rightFrameCount);
    rightReel456Frames.setSource ("K530_TAPE_reel_R_456_15_png", rightFrameCount);
}

void TapeFXAnimation::resized()
{
    const auto w = getWidth(), h = getHeight();
    // Scales just the layers that show, so a resize in mid cross-fade prepares both reel sets. A
    // set skipped here gets its size later from prepareIncomingReels().
    const auto prepare = [this, w, h] (ScaledPicture& picture, const layout::Box& b, float alpha)
    {
        if (alpha > 0.0f)
            picture.prepare (*this, gridToPixels (b, w, h));
    };

    prepare (leftReel900Frames, box::leftReel, alpha900Reels);
    prepare (rightReel900Frames, box::rightReel, alpha900Reels);
    prepare (leftReel456Frames, box::leftReel, alpha456Reels);
    prepare (rightReel456Frames, box::rightReel, alpha456Reels);
    prepare (headModuleImage, box::headModule, 1.0f);
    prepare (headFrames, box::head, 1.0f);

    if (thruAlpha > 0.0f)
        thruOverlayImage.prepare (*this, getLocalBounds().toFloat());

    // Layers not shown now would keep pictures of the old size.
    if (alpha900Reels <= 0.0f)
    {
        leftReel900Frames.release();
        rightReel900Frames.release();
    }
    if (alpha456Reels <= 0.0f)
    {
        leftReel456Frames.release();
        rightReel456Frames.release();
    }
    if (thruAlpha <= 0.0f)
        thruOverlayImage.release();
}

void TapeFXAnimation::setFramePositions (float left, float right) noexcept
{
    leftFramePos = left;
    rightFramePos = right;
}

// Requests no repaint, and a running fade timer moves these values on towards the state of the
// switches.
void TapeFXAnimation::setOpacities (float thru, float reels900, float reels456) noexcept
{
    thruAlpha = thru;
    alpha900Reels = reels900;
    alpha456Reels = reels456;
}

bool TapeFXAnimation::areReelsComplete (int formula) const
{
    return formula == 0 ? leftReel900Frames.isComplete() && rightReel900Frames.isComplete()
                        : leftReel456Frames.isComplete() && rightReel456Frames.isComplete();
}

void TapeFXAnimation::prepareIncomingReels (bool incoming900)
{
    // The new reels appear where the old ones are drawn.
    if (incoming900)
    {
        leftReel900Frames.prepareLike (leftReel456Frames);
        rightReel900Frames.prepareLike (rightReel456Frames);
    }
    else
    {
        leftReel456Frames.prepareLike (leftReel900Frames);
        rightReel456Frames.prepareLike (rightReel900Frames);
    }
}

//==================================================================================================
void TapeFXAnimation::timerCallback (int timerID)
{
    switch (timerID)
    {
        case leftReelTimer:
            advanceLeftReel();
            break;
        case rightReelTimer:
            advanceRightReel();
            break;
        case stateTimer:
            updateReelState();
            break;
        case fadeTimer:
            updateFades();
            break;
        default:
            break;
    }
}

void TapeFXAnimation::advanceLeftReel()
{
    leftFramePos += baseFrameStep + reelSpeed;
    // Restarting at 0 drops the overshoot: 89.2 plus a step of 1.52 gives 90.72, which becomes 0,
    // not 0.72. The whole part thus stays a valid frame, 0 to 89.
    if (leftFramePos >= (float) leftFrameCount)
        leftFramePos = 0.0f;

    repaint (leftReelBox.toNearestInt());
}

void TapeFXAnimation::advanceRightReel()
{
    rightFramePos += baseFrameStep + reelSpeed;
    if (rightFramePos >= (float) rightFrameCount)
        rightFramePos = 0.0f;

    // The head turns with the left reel but is redrawn at this timer's faster rate.
    repaint (rightReelBox.toNearestInt());
    repaint (headBox.toNearestInt());
}

void TapeFXAnimation::updateReelState()
{
    const auto playing = processor.hostIsPlaying.load (std::memory_order_relaxed);
    const auto bypassed = read (processor.bypass) != 0.0f;
    const auto speedSwitch = read (processor.tapeSpeed);
    const auto ips = (int) speedSwitch;

    if (playing != lastPlaying || bypassed != lastBypassed || ips != lastIps)
    {
        targetSpeed = (float) (speedSwitch == 0.0f ? speedAt15Ips : speedAt30Ips);

        if (ips != lastIps && playing)
        {
            // A switch going from 1 to 0 sets slowingToLowerTarget, so that the ramp ends at the
            // lower speed with the reels still turning instead of running down to a halt.
            if (lastIps > ips)
                slowingToLowerTarget = decelerating = true;
            else
                accelerating = true;
        }

        lastPlaying = playing;
        lastBypassed = bypassed;
        lastIps = ips;
    }

    if (playing && ! bypassed)
    {
        if (! (isTimerRunning (leftReelTimer) && isTimerRunning (rightReelTimer)))
        {
            accelerating = true;
            startTimer (leftReelTimer, leftReelIntervalMs);
            startTimer (rightReelTimer, rightReelIntervalMs);
        }
    }
    else if (areReelsTurning())
    {
        // Set again on each tick until the reel timers stop, so a slow-down to the lower speed
        // that is still under way continues to a full halt.
        decelerating = true;
    }

    if (accelerating)
    {
        reelSpeed += accelerationStep;
        if (reelSpeed >= targetSpeed)
            accelerating = false;
    }

    if (decelerating)
    {
        if (slowingToLowerTarget)
        {
            // From 2.028 in steps of 0.084, the thirteenth step gives 0.936. The next tick finds
            // it below 1, clears both flags and still steps, so the reels settle at 0.852.
            if ((float) speedAt15Ips >= reelSpeed)
                decelerating = slowingToLowerTarget = false;
        }
        else if (haltSpeed >= (double) reelSpeed)
        {
            // From 1.02, six steps of 0.084 lead to 0.516; the seventh tick stops the timers and
            // leaves 0.432, where the next start begins. The timers must stop, because
            // baseFrameStep would keep the reels moving at any speed left.
            decelerating = false;
            stopTimer (leftReelTimer);
            stopTimer (rightReelTimer);
        }

        // The tick that ends a ramp still takes its step.
        reelSpeed -= speedSwitch == 0.0f ? decelerationStepAt15Ips : decelerationStepAt30Ips;
    }
}

void TapeFXAnimation::updateFades()
{
    const auto thru = read (processor.tapeThru);

    // At either bound neither branch applies, so a settled overlay costs no repaint. A fade
    // repaints the whole panel because the overlay covers it.
    if (thru == 1.0f && thruAlpha < maxAlpha)
    {
        thruAlpha = fadeUp (thruAlpha, maxAlpha);
        repaint();
    }
    else if (thru == 0.0f && thruAlpha > 0.0f)
    {
        thruAlpha = fadeDown (thruAlpha);
        repaint();
    }

    // The incoming set rises unseen beneath the outgoing one, which then fades away on top, but
    // not before the incoming set is complete.
    const auto crossFade = [this] (float& incoming, float& outgoing, bool incoming900)
    {
        // No repaint is requested while the incoming set rises, as the outgoing one still hides
        // it. Lowering both opacities together would let the deck photograph show through. From a
        // settled state the change takes five ticks up and five down, 400 ms, plus any wait for
        // scaling.
        if (incoming < maxAlpha)
        {
            prepareIncomingReels (incoming900);
            incoming = fadeUp (incoming, maxAlpha);
        }
        else if (outgoing > 0.0f && areReelsComplete (incoming900 ? 0 : 1))
        {
            outgoing = fadeDown (outgoing);
            repaint();
        }
    };

    const auto formula = read (processor.tapeFormula);
    if (formula == 0.0f)
        crossFade (alpha900Reels, alpha456Reels, true);
    else if (formula == 1.0f)
        crossFade (alpha456Reels, alpha900Reels, false);
}

//==================================================================================================
void TapeFXAnimation::drawReelPair (juce::Graphics& g, juce::Rectangle<float> reelBox, int frame,
                                    ScaledPicture& frames900, ScaledPicture& frames456)
{
    const auto layer = [&] (ScaledPicture& frames, float alpha)
    {
        // A set at opacity 0 adds nothing; skipping it halves the cost of a turning reel.
        if (alpha > 0.0f)
        {
            g.setOpacity (alpha);
            frames.drawFrame (g, frame, reelBox);
        }
    };

    // The set of the current formula goes first, under the other one.
    const auto formula = read (processor.tapeFormula);
    // The order must agree with updateFades(): the set already at full opacity lies below, and
    // lowering the upper one reveals it.
    if (formula == 0.0f)
    {
        layer (frames900, alpha900Reels);
        layer (frames456, alpha456Reels);
    }
    else if (formula == 1.0f)
    {
        layer (frames456, alpha456Reels);
        layer (frames900, alpha900Reels);
    }
}

void TapeFXAnimation::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto leftFrame = (int) leftFramePos;

    leftReelBox = gridToPixels (box::leftReel, w, h);
    drawReelPair (g, leftReelBox, leftFrame, leftReel900Frames, leftReel456Frames);

    rightReelBox = gridToPixels (box::rightReel, w, h);
    drawReelPair (g, rightReelBox, (int) rightFramePos, rightReel900Frames, rightReel456Frames);

    // The reel layers may leave a lower opacity in the graphics context, which would otherwise
    // carry over to the head.
    g.setOpacity (1.0f);
    headModuleBox = gridToPixels (box::headModule, w, h);
    headModuleImage.draw (g, headModuleBox);

    headBox = gridToPixels (box::head, w, h);
    headFrames.drawFrame (g, leftFrame, headBox);

    if (thruAlpha > 0.0f)
    {
        g.setOpacity (thruAlpha);
        thruOverlayImage.draw (g, getLocalBounds().toFloat());
    }
}
