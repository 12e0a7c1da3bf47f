/*
 * Runs a message through three timers in relay: fade-in, hold, fade-out, each stopping itself
 * before or as it starts the next. A message begins when shown and text are set and fadeInTimer is
 * started from outside; the end of the fade-out resets all three fields for the next one.
 */
#include "ToastMessage.h"

ToastMessage::ToastMessage()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

ToastMessage::~ToastMessage()
{
    for (auto id : { fadeInTimer, holdTimer, fadeOutTimer })
        stopTimer (id);
}

void ToastMessage::timerCallback (int timerID)
{
    if (timerID == fadeInTimer)
    {
        alpha += 0.2f;
        if (alpha >= 1.0f)
        {
            stopTimer (fadeInTimer);
            alpha = 1.0f;
            startTimer (holdTimer, 4000);
        }
    }
    else if (timerID == holdTimer)
    {
        stopTimer (holdTimer);
        startTimer (fadeOutTimer, 25);
    }
    else if (timerID == fadeOutTimer)
    {
        alpha -= 0.2f;
        // The bound is 0.1, not 0, because repeated steps of 0.2 may end just above zero. From 1
        // the fade takes five ticks, 125 ms.
        if (alpha <= 0.1f)
        {
            stopTimer (fadeOutTimer);
            shown = false;
            text.clear();
            alpha = 0.0f;
        }
    }

    repaint (box);
}

void ToastMessage::paintOverChildren (juce::Graphics& g)
{
    if (! shown)
        return;

    box = juce::Rectangle<float> ((float) getWidth() / 2.0f - 300.0f, (float) getHeight() / 2.0f - 12.5f,
                                  600.0f, 25.0f)
              .toType<int>();
    g.setOpacity (alpha * 0.8f);
    g.fillRoundedRectangle (box.toFloat(), 5.0f);
    g.setColour (juce::Colours::white.withAlpha (alpha));
    g.setFont (juce::Font (17.5f));
    g.drawText (text, box, juce::Justification::centred, false);
}
