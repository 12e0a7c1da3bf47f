/*
 * Turns a change of one slider into an equal move of its partner, measured from a pair of
 * reference values rather than from the previous callback, so a long drag does not add up rounding
 * errors. Drag start and end callbacks count open gestures, and a change outside a gesture only
 * renews the references. Linking and Shift move the partner the opposite way, Shift+Alt the same
 * way.
 */
#include "SliderLinker.h"

SliderLinker::SliderLinker (juce::Slider& a, juce::Slider& b)
    : sliderA (&a)
    , sliderB (&b)
{
    b.addListener (this);
    a.addListener (this);
    a.addMouseListener (this, true);
    b.addMouseListener (this, true);
}

SliderLinker::~SliderLinker()
{
    sliderB->removeMouseListener (this);
    sliderA->removeMouseListener (this);
    sliderA->removeListener (this);
    sliderB->removeListener (this);
}

SliderLinker::Modifiers SliderLinker::currentModifiers()
{
    const auto mods = juce::ModifierKeys::currentModifiers;
    const auto shift = mods.isShiftDown(), alt = mods.isAltDown(), ctrl = mods.isCtrlDown();
    return { shift && ! alt && ! ctrl, shift && alt && ! ctrl };
}

void SliderLinker::takeReferences()
{
    startA = (float) sliderA->getValue();
    startB = (float) sliderB->getValue();
}

void SliderLinker::setLinked (bool shouldBeLinked)
{
    linked = shouldBeLinked;
    takeReferences();
}

void SliderLinker::mouseDown (const juce::MouseEvent&)
{
    const auto mods = currentModifiers();
    if (mods.shiftOnly || mods.shiftAlt)
        takeReferences();
}

void SliderLinker::sliderDragStarted (juce::Slider* slider)
{
    if (slider == sliderA || slider == sliderB)
        ++gesturesOf (slider);
}

void SliderLinker::sliderDragEnded (juce::Slider* slider)
{
    if (slider == sliderA || slider == sliderB)
        gesturesOf (slider) = juce::jmax (0, gesturesOf (slider) - 1);
}

void SliderLinker::sliderValueChanged (juce::Slider* slider)
{
    if (slider != sliderA && slider != sliderB)
        return;

    const auto mods = currentModifiers();
    // The slider has already moved when a modifier change is noticed, so this callback's delta is
    // 0 and coupling starts with the next one.
    if (mods.shiftOnly != lastShiftOnly || mods.shiftAlt != lastShiftAlt)
        takeReferences();
    lastShiftOnly = mods.shiftOnly;
    lastShiftAlt = mods.shiftAlt;

    const auto usersOwnChange = gesturesOf (slider) > 0 || echoDepth > 0;
    if (! usersOwnChange)
    {
        takeReferences();
        return;
    }

    if ((! linked && ! mods.shiftOnly && ! mods.shiftAlt) || echoDepth >= maxEchoDepth)
        return;

    const auto isA = slider == sliderA;
    auto* partner = isA ? sliderB : sliderA;
    const auto delta = (float) slider->getValue() - (isA ? startA : startB);
    const auto partnerStart = isA ? startB : startA;
    const auto target = mods.shiftAlt ? partnerStart + delta : partnerStart - delta;

    // If the set changes the partner, its synchronous callback corrects the driver. With
    // references 0 and 10 and a partner maximum of 12, dragging to -5 asks for 15, gets 12 and
    // pulls the driver back to -2.
    ++echoDepth;
    partner->setValue ((double) target, juce::sendNotificationSync);
    --echoDepth;
}
