/*
 * Darkens the parent in ten steps, calls onFullyDark one tick later and lightens again in ten. The
 * three timers hand over to one another, and start() may join at any stage. Afterwards the
 * component stays visible but paints nothing.
 */
#include "TransitionComponent.h"

#include <cmath>

TransitionComponent::TransitionComponent()
{
    setInterceptsMouseClicks (false, true);
    setOpaque (false);
    stopTimer (fadeInTimer);
    stopTimer (fadeOutTimer);
    stopTimer (actionTimer);
}

TransitionComponent::~TransitionComponent()
{
    stopTimer (fadeInTimer);
    stopTimer (actionTimer);
    stopTimer (fadeOutTimer);
}

void TransitionComponent::start (juce::Component& parent)
{
    setVisible (true);
    parent.addAndMakeVisible (this);
    toFront (false);
    // The parent's own area, whatever its position in its own parent.
    setBounds (0, 0, parent.getWidth(), 3 * parent.getHeight());

    // Already dark and about to act: the newest action runs at that tick.
    if (isTimerRunning (actionTimer))
        return;

    // Reverses a fade-out from where it stands: at step 4, six more ticks reach full black.
    stopTimer (fadeOutTimer);

    if (! isTimerRunning (fadeInTimer))
        startTimer (fadeInTimer, tickMs);
}

void TransitionComponent::setStep (int newStep)
{
    step = juce::jlimit (0, stepsToDark, newStep);
    veilAlpha = (float) step / (float) stepsToDark;
}

void TransitionComponent::paintOverChildren (juce::Graphics& g)
{
    if (veilAlpha <= 0.0f)
        return;

    const auto alpha = veilAlpha >= 1.0f ? 255 : (int) std::lround (veilAlpha * 255.0f);
    // Step 5 gives 127.5, which rounds to an alpha of 128.
    g.fillAll (juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 0, (juce::uint8) alpha));
}

void TransitionComponent::timerCallback (int timerID)
{
    if (timerID == fadeInTimer)
    {
        setStep (step + 1);

        if (step >= stepsToDark)
        {
            stopTimer (fadeInTimer);
            startTimer (actionTimer, tickMs);
        }
    }
    else if (timerID == actionTimer)
    {
        // Both timers are switched before the action runs, so an action that calls start() itself
        // finds the action timer idle and can turn the fade-out back into a fade-in.
        stopTimer (actionTimer);
        startTimer (fadeOutTimer, tickMs);

        // The action stays set afterwards and runs again in the next transition unless it is
        // replaced.
        if (onFullyDark != nullptr)
            onFullyDark();
    }
    else if (timerID == fadeOutTimer)
    {
        setStep (step - 1);

        if (step <= 0)
            stopTimer (fadeOutTimer);
    }

    repaint();
}
