/*
 * Checks which pixels of two controls take the mouse, and the state the controls start in. Each
 * table row gives an area as fractions of the control's size, one pixel to probe and the expected
 * answer. A loop builds a new control per row, fills its public fields, sizes it and calls hitTest
 * directly, so no window or mouse event takes part. Rectangular areas include their left and top
 * edges and exclude their right and bottom edges.
 */
#include "gui/controls/MSlider.h"
#include "gui/controls/MToggleButton.h"

#include <gtest/gtest.h>

namespace
{
struct SliderCase
{
    const char* what;
    // 1 tests rect, 2 tests circle together with the label strip, and the other values in the
    // table (0, 3, 5 and -1) take the whole bounds.
    int mode;
    juce::Rectangle<float> rect;
    MSlider::HitCircle circle;
    int width, height, x, y;
    bool hits;
};

// Begins where the control ends, so it covers none of its pixels: in 100 x 60 it starts at (100,
// 60), and even (99, 59) misses in mode 1.
const juce::Rectangle<float> initialRect{1.0f, 1.0f, 1.0f, 1.0f};
const juce::Rectangle<float> selectorRect{0.0f, 0.0f, 0.35f, 1.0f};
// In 100 x 120, half of 0.816 * 120 is about 49, the height the centre row probes. (50, 0) is 49
// pixels from there and inside; (99, 5) is about 66 pixels away and outside.
const MSlider::HitCircle bandKnob{1.0f, 0.816f, 1.0f};

const SliderCase sliderCases[] = {
    {"circle: top of the circle", 2, initialRect, bandKnob, 100, 120, 50, 0, true},
    {"circle: centre", 2, initialRect, bandKnob, 100, 120, 50, 49, true},
    {"circle: just outside the circle above the label", 2, initialRect, bandKnob, 100, 120, 99, 5, false},
    {"circle: label strip, left part", 2, initialRect, bandKnob, 100, 120, 12, 110, true},
    {"circle: beyond circle and label", 2, initialRect, bandKnob, 100, 120, 95, 110, false},
    {"circle: label strip's last column", 2, initialRect, bandKnob, 100, 120, 89, 110, true},
    {"circle: label strip's right edge is exclusive", 2, initialRect, bandKnob, 100, 120, 90, 110, false},
    {"circle: label strip's left edge is inclusive", 2, initialRect, bandKnob, 100, 120, 10, 119, true},
    {"circle: left of the label strip", 2, initialRect, bandKnob, 100, 120, 9, 119, false},
    {"circle: odd width halves truncate (radius 22, not 22.5)",
     2,
     initialRect,
     {1.0f, 1.0f, 1.0f},
     45,
     90,
     22,
     67,
     false},
    {"circle: odd width, inside radius 22", 2, initialRect, {1.0f, 1.0f, 1.0f}, 45, 90, 22, 66, true},
    {"rect: inside the left 35 %", 1, selectorRect, {}, 100, 60, 34, 30, true},
    {"rect: right edge exclusive", 1, selectorRect, {}, 100, 60, 35, 30, false},
    {"rect: origin", 1, selectorRect, {}, 100, 60, 0, 0, true},
    {"rect: bottom edge exclusive", 1, selectorRect, {}, 100, 60, 10, 60, false},
    {"rect: the initial rectangle hits nowhere", 1, initialRect, {}, 100, 60, 99, 59, false},
    {"rect: the initial rectangle, origin", 1, initialRect, {}, 100, 60, 0, 0, false},
    {"mode 0: everywhere", 0, initialRect, {}, 100, 60, 99, 59, true},
    {"mode 3 behaves like 0", 3, initialRect, {}, 100, 60, 0, 0, true},
    {"mode 5 behaves like 0", 5, initialRect, {}, 100, 60, 70, 10, true},
    {"mode -1 behaves like 0", -1, initialRect, {}, 100, 60, 70, 10, true},
};

struct ToggleCase
{
    const char* what;
    juce::Rectangle<float> fractions;
    int width, height, x, y;
    bool hits;
};

const juce::Rectangle<float> whole{0.0f, 0.0f, 1.0f, 1.0f};
// Starts at 0.3 * 120 = 36, so x = 36 hits and 24 misses. The right edge falls at 1.1 of the
// width, beyond the control, so the last pixel still hits.
const juce::Rectangle<float> lowSwitch{0.3f, 0.0f, 0.8f, 1.0f};
const juce::Rectangle<float> highSwitch{0.0f, 0.0f, 0.75f, 1.0f};
const juce::Rectangle<float> loFi{0.0f, 0.0f, 0.6f, 1.0f};

const ToggleCase toggleCases[] = {
    {"whole: origin", whole, 120, 34, 0, 0, true},
    {"whole: last pixel", whole, 120, 34, 119, 33, true},
    {"whole: right edge", whole, 120, 34, 120, 10, false},
    {"whole: bottom edge", whole, 120, 34, 10, 34, false},
    {"low switch: 20 % across misses", lowSwitch, 120, 34, 24, 10, false},
    {"low switch: 30 % across hits", lowSwitch, 120, 34, 36, 10, true},
    {"low switch: right end hits", lowSwitch, 120, 34, 119, 10, true},
    {"high switch: 80 % across misses", highSwitch, 120, 34, 96, 10, false},
    {"high switch: just inside 75 %", highSwitch, 120, 34, 89, 10, true},
    {"high switch: 75 % is exclusive", highSwitch, 120, 34, 90, 10, false},
    {"lo-fi switch: right 40 % misses", loFi, 200, 35, 121, 17, false},
    {"lo-fi switch: left 60 % hits", loFi, 200, 35, 119, 17, true},
};
} // namespace

TEST (MSlider, HitTestFollowsItsModeAndArea)
{
    for (const auto& c : sliderCases)
    {
        SCOPED_TRACE (c.what);
        MSlider slider ("test");
        slider.hitMode = c.mode;
        slider.hitRect = c.rect;
        slider.hitCircle = c.circle;
        // The areas are fractions, so the size must be set before hitTest can turn them into
        // pixels.
        slider.setSize (c.width, c.height);
        EXPECT_EQ (slider.hitTest (c.x, c.y), c.hits);
    }
}

TEST (MSlider, StartsWithTheWholeBoundsAndTakesItsName)
{
    MSlider slider ("cv_k530_input_sldr");
    EXPECT_EQ (slider.getName(), "cv_k530_input_sldr");
    EXPECT_EQ (slider.hitMode, 0);
    // Harmless in mode 0, which ignores it; a control switched to mode 1 needs its own rectangle
    // first.
    EXPECT_EQ (slider.hitRect, juce::Rectangle<float> (1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ (slider.labelRect, juce::Rectangle<float> (0.1f, 0.8f, 0.8f, 0.2f));
    EXPECT_TRUE (slider.labelArea.isEmpty());
}

TEST (MSlider, ModeTwoStoresTheLabelStripInPixels)
{
    MSlider slider ("band");
    slider.hitMode = 2;
    slider.hitCircle = bandKnob;
    slider.setSize (100, 120);
    // Called for the strip it leaves in labelArea, not for its answer. 100 x 120 gives x 0.1 * 100
    // = 10, y 0.8 * 120 = 96, width 80 and height 24.
    slider.hitTest (0, 0);
    EXPECT_EQ (slider.labelArea, juce::Rectangle<float> (10.0f, 96.0f, 80.0f, 24.0f));
}

TEST (MToggleButton, HitTestCoversItsFractionsOfTheBounds)
{
    for (const auto& c : toggleCases)
    {
        SCOPED_TRACE (c.what);
        MToggleButton button;
        button.hitFractions = c.fractions;
        button.setSize (c.width, c.height);
        EXPECT_EQ (button.hitTest (c.x, c.y), c.hits);
    }
}

TEST (MToggleButton, StartsWithNoTextAndTheWholeBounds)
{
    MToggleButton button;
    EXPECT_TRUE (button.getButtonText().isEmpty());
    EXPECT_EQ (button.hitFractions, juce::Rectangle<float> (0.0f, 0.0f, 1.0f, 1.0f));
}
