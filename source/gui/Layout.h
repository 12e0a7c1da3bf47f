#pragma once

/*  Where every control and lamp of the editor sits.

    Each panel places its children in a grid of twice its design size: 1568 columns by twice
    the panel's design height. The picture generator draws the engraved labels, scales and lamp
    recesses of the backgrounds at these same boxes, so artwork and controls always line up.
    Everything here is in grid units of the panel named by the namespace.
*/
namespace layout
{
/** A rectangle in a panel's design grid. */
struct Box
{
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

    constexpr float getRight() const noexcept { return x + w; }
    constexpr float getBottom() const noexcept { return y + h; }
    constexpr float getCentreX() const noexcept { return x + w * 0.5f; }
    constexpr float getCentreY() const noexcept { return y + h * 0.5f; }
};

/** How a slider's look places its picture inside the slider box: the draw size in grid units
    and the centre factors; zero means "not given". */
struct Placement
{
    float drawW = 0.0f, drawH = 0.0f, centreX = 0.0f, centreY = 0.0f;
};

constexpr float designWidth = 784.0f;
constexpr float gridWidth = 1568.0f;

//==============================================================================
/** The editor's top row, in the editor's grid (the top strip picture is 1568 x 50). */
namespace editor
{
// Section heights, in design units.
constexpr float topRowHeight = 25.0f;
constexpr float fxSectionHeight = 330.0f;
constexpr float mainSectionHeight = 255.0f;
constexpr float lowBarHeight = 177.0f;
constexpr float woodBarHeight = 20.0f;

constexpr Box menuButton{1504, 8, 62, 38};
constexpr Box bypassButton{5, 8, 60, 38};
constexpr Box polarityButton{70, 8, 58, 38};
constexpr Box widenerSlider{132, 8, 58, 38};
constexpr Box presetPanel{559, 8, 450, 38};
constexpr Box abSwitchButton{1100, 8, 96, 38};
constexpr Box abCopyButton{1200, 8, 64, 38};

/** The size button ends at the editor's bottom edge: its top is twice the design height
    minus this. */
constexpr float sizeButtonHeightFromBottom = 32.0f;
constexpr Box sizeButton{1498, 0, 65, 32};
} // namespace editor

//==============================================================================
/** The preset bar, 225 x 19 design units: boxes in its own grid of 450 x 38. */
namespace presetBar
{
constexpr float designWidth = 225.0f;
constexpr float designHeight = 19.0f;

constexpr Box saveButton{0, 0, 70, 38};
constexpr Box previousButton{76, 0, 22, 38};
constexpr Box presetBox{100, 0, 250, 38};
constexpr Box nextButton{353, 0, 22, 38};
constexpr Box saveAsButton{380, 0, 70, 38};
} // namespace presetBar

//==============================================================================
/** The tape deck, 784 x 330 design units (grid 1568 x 660). */
namespace deck
{
constexpr float gridHeight = 660.0f;

constexpr Box leftReel{97, 110, 604, 342};
constexpr Box rightReel{868, 110, 605, 342};
constexpr Box headModule{644, 319, 281, 265};
constexpr Box head{709, 387, 150, 201};

constexpr Box powerLamp{211, 521, 136, 75};
constexpr Box ips30Lamp{339, 520, 99, 42};
constexpr Box loadLamp{1132, 521, 91, 41};
constexpr Box preLamp{431, 559, 87, 37};
constexpr Box playLamp{1227, 559, 109, 37};
constexpr Box recordLamp{1029, 559, 109, 37};
constexpr Box stopLamp{1135, 559, 94, 37};
constexpr Box syncLamp{434, 522, 90, 42};

constexpr Box powerArea{220, 520, 120, 80};
constexpr Box ipsArea{350, 520, 70, 40};
constexpr Box tapeArea{440, 520, 70, 40};
constexpr Box thruArea{440, 560, 70, 40};
} // namespace deck

//==============================================================================
/** The main section, 784 x 255 design units (grid 1568 x 510). */
namespace mainPanel
{
constexpr float gridHeight = 510.0f;

constexpr Box leftMeter{392, 50, 404, 203};
constexpr Box rightMeter{796, 50, 404, 203};
constexpr Box linkButton{764, 463, 66, 40};
constexpr Box inputSlider{481, 277, 160, 230};
constexpr Box outputSlider{939, 277, 160, 230};
constexpr Box shelfUpperArea{188, 130, 67.5f, 35};
constexpr Box shelfPositionSlider{188, 149, 67.5f, 84};
constexpr Placement shelfPositionPicture{29.7f, 36.96f, 0.5f, 1.0f};
constexpr Box shelfLowerArea{188, 205, 67.5f, 35};
constexpr Box lowShelfButton{60, 85, 120, 34};
constexpr Box lowShelfGainSlider{101, 140, 93, 130};
constexpr Box highShelfButton{255, 85, 120, 34};
constexpr Box highShelfGainSlider{245, 140, 93, 130};
constexpr Box tapeModeSlider{734, 273, 118, 190};
constexpr Box tapeFormulaSlider{1266, 139, 205, 101};
constexpr Box tapeSpeedSlider{1266, 320, 205, 101};
constexpr Box lowBiasButton{60, 268, 120, 34};
constexpr Box lowBiasSlider{101, 322, 93, 130};
constexpr Box highBiasButton{255, 268, 120, 34};
constexpr Box highBiasSlider{245, 322, 93, 130};

// Built but never shown.
constexpr Box bandSelector{1325, 300, 93, 128};
constexpr Box responseDisplay{290, 60, 960, 400};
constexpr Box sideChainRangeSlider{1250, 60, 70, 400};
constexpr Box rangeUpButton{1250, 60, 70, 80};
constexpr Box rangeDownButton{1250, 370, 70, 80};

/*  The panel host places these over the main section by its own formulas; here they are
    where those formulas put them, in the main section's grid. */

/** The Hiss knob's slider box, and its screw picture: 34 x 34 at the top, centred. */
constexpr Box hissSlider{1212.5f, 464, 93, 70};
constexpr Placement hissPicture{34.0f, 34.0f, 0.5f, 0.0f};
/** The small lamp lit while Hiss is above 0, just above the knob. */
constexpr Box hissLamp{1244, 450, 30, 13};
/** The deck's expand button at the top edge (0.495, 0.004 and 0.025 of the width). */
constexpr Box fxExpandButton{776.16f, 6.272f, 39.2f, 30.968f};
} // namespace mainPanel

//==============================================================================
/** Inside one VU meter: the meter's own frame of 784 x 255 units, scaled to the meter's
    bounds without the 2x grid. */
namespace meter
{
constexpr float frameWidth = 784.0f;
constexpr float frameHeight = 255.0f;

/** The needle frames are stretched over this part of the meter, as fractions of its size. */
constexpr Box needleArea{0.17f, 0.3f, 0.7f, 0.58f};

constexpr Box inputReadout{60, 185, 170, 50};
constexpr Box outputReadout{530, 185, 170, 50};
constexpr Box rawInSwitch{90, 150, 82, 50};
} // namespace meter

//==============================================================================
/** The lower effects bar, 784 x 177 design units (grid 1568 x 354). */
namespace lowerBar
{
constexpr float gridHeight = 354.0f;

constexpr Box loFiButton{138, 48, 200, 35};
constexpr Box loFiRangeSlider{148, 155, 90, 140};
constexpr Box modulationButton{407, 48, 200, 35};
constexpr Box modModeSlider{545, 167, 67.5f, 84};
constexpr Placement modModePicture{29.7f, 36.96f, 0.5f, 1.0f};
constexpr Box modModeSlowArea{540, 155, 67.5f, 33};
constexpr Box modModeFastArea{540, 218, 67.5f, 33};
constexpr Box wowSlider{440, 155, 90, 140};
constexpr Box flutterSlider{615, 155, 90, 140};
constexpr Box flangeButton{292, 150, 102, 102};
constexpr Box delayButton{1054, 48, 200, 35};
constexpr Box delayFeedbackSlider{877, 155, 89, 140};
constexpr Box delayOffsetSlider{1034, 155, 89, 140};
constexpr Box delayBlendSlider{1189, 155, 91, 140};
constexpr Box delaySpeedSlider{1345, 148, 228, 120};
constexpr Box delayHighPassSlider{834, 48, 120, 70};
constexpr Box delayLowPassSlider{1339, 48, 120, 70};
constexpr Placement screwPicture{34.0f, 34.0f, 0.5f, 0.0f};

/** The black veil drawn over the bar in THRU, as fractions of the bar's size. */
constexpr Box thruVeil{0.05f, 0.0f, 0.9f, 0.88f};
/** Where the bar's expand button sits when the bar is shown, in the bar's grid. */
constexpr Box lowBarExpandButton{776.16f, 319.9f, 39.2f, 30.968f};
} // namespace lowerBar
} // namespace layout
