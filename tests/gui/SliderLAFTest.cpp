/*
 * Each test puts test pictures in place, builds a SliderLAF, attaches it to a slider through
 * DrawnSlider and compares single pixels of a snapshot with the colour expected there. The
 * pictures are flat colours or strips with a colour per frame, so one pixel tells which frame or
 * button half was drawn. Pictures are declared before the look, and the look before the slider, so
 * both are there for as long as the slider draws.
 */
#include "gui/controls/SliderLAF.h"
#include "GuiTestSupport.h"
#include "gui/controls/MSlider.h"

using namespace k530test;

namespace
{
// A slider drawn by its look, set up as the panels set theirs up.
struct DrawnSlider
{
    // The range is the caller's because juce::Slider clamps values to it: a test that wants an
    // impossible position needs a range reaching beyond the real ones, such as 0 to 3 for a
    // selector with positions 0 and 1.
    DrawnSlider (LAFs::SliderLAF& lookToUse, int width, int height, double minimum, double maximum)
        : look (lookToUse)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setRange (minimum, maximum);
        slider.setLookAndFeel (&look);
        slider.setSize (width, height);
        look.setImageBounds ((float) width, (float) height);
    }

    // JUCE components do not own their look, so it is detached before the slider member goes away.
    ~DrawnSlider() { slider.setLookAndFeel (nullptr); }

    juce::Image drawnAt (double value)
    {
        slider.setValue (value, juce::dontSendNotification);
        return snapshotOf (slider);
    }

    LAFs::SliderLAF& look;
    MSlider slider { "test" };
};

// A selector button picture: its unlit half on top, its lit half below.
juce::Image buttonPicture (int width, int height, juce::Colour unlit, juce::Colour lit)
{
    juce::Image picture (juce::Image::ARGB, width, height, true);
    picture.clear ({ 0, 0, width, height / 2 }, unlit);
    // The lower half takes the remainder, so an odd height leaves no unpainted row.
    picture.clear ({ 0, height / 2, width, height - height / 2 }, lit);
    return picture;
}

const auto tapeUnlit = juce::Colour (0xff101080), tapeLit = juce::Colour (0xff1010f0),
           thruUnlit = juce::Colour (0xff801010), thruLit = juce::Colour (0xfff01010),
           ledRed = juce::Colour (0xffc00000), ledGreen = juce::Colour (0xff00c000),
           ledDark = juce::Colour (0xff202020);
} // namespace

TEST (SliderLAF, AFilmStripKnobRoundsItsProportionToTheNearestFrame)
{
    ScopedTestPicture strip ("KNB_main_png", colourStrip (10, 10, 151));
    LAFs::SliderLAF look (1, 0);
    DrawnSlider drawn (look, 90, 90, 0.0, 1.0);

    // 151 frames make 150 steps: 0.003 x 150 = 0.45 rounds down to frame 0, while 0.004 x 150 =
    // 0.6 rounds up to frame 1.
    const std::pair<double, int> cases[] = {
        { 0.0, 0 }, { 0.003, 0 }, { 0.004, 1 }, { 0.5, 75 }, { 1.0, 150 }
    };

    for (const auto& [proportion, frame] : cases)
    {
        SCOPED_TRACE (proportion);
        EXPECT_EQ (drawn.drawnAt (proportion).getPixelAt (45, 45), frameColour (frame));
    }
}

TEST (SliderLAF, ASteppedIconShowsTheFrameOfItsTruncatedValue)
{
    ScopedTestPicture strip ("SLD_04_stereo_png", colourStrip (58, 38, 3));
    LAFs::SliderLAF look (28, 2);
    DrawnSlider drawn (look, 58, 38, -2.0, 4.0);

    struct Case
    {
        double value;
        int frame; // -1: nothing drawn
    };
    // Truncation goes toward zero, so -0.5 still shows frame 0 while -1.0 has no frame. At the
    // other end 2.9 shows frame 2, the last of three, and 3.0 shows none.
    const Case cases[] = { { 2.0, 2 }, { 2.9, 2 },   { 0.0, 0 }, { -0.5, 0 },
                           { 1.5, 1 }, { -1.0, -1 }, { 3.0, -1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        const auto pixel = drawn.drawnAt (c.value).getPixelAt (29, 19);
        EXPECT_EQ (pixel, c.frame < 0 ? juce::Colour() : frameColour (c.frame));
    }
}

TEST (SliderLAF, ATwoPositionSelectorLightsItsValueUnlessInactive)
{
    ScopedTestPicture tape ("K530_BTN_TAPE_png", buttonPicture (118, 186, tapeUnlit, tapeLit));
    ScopedTestPicture thru ("K530_BTN_THRU_png", buttonPicture (118, 186, thruUnlit, thruLit));
    LAFs::SliderLAF look (18, 1);
    DrawnSlider drawn (look, 100, 200, 0.0, 3.0);

    auto shot = drawn.drawnAt (1.0);
    EXPECT_EQ (shot.getPixelAt (50, 50), tapeUnlit);
    EXPECT_EQ (shot.getPixelAt (50, 150), thruLit);
    // The lower button is value 1 but zone 2: the zone index is not the slider value.
    EXPECT_EQ (look.getPositionZone (2), juce::Rectangle<float> (0, 100, 100, 100));

    shot = drawn.drawnAt (0.0);
    EXPECT_EQ (shot.getPixelAt (50, 50), tapeLit);
    EXPECT_EQ (shot.getPixelAt (50, 150), thruUnlit);

    look.setInactive (true);
    shot = drawn.drawnAt (1.0);
    // The value is still 1.0, which lit the lower button above; inactive, both show their unlit
    // halves.
    EXPECT_EQ (shot.getPixelAt (50, 50), tapeUnlit);
    EXPECT_EQ (shot.getPixelAt (50, 150), thruUnlit);

    look.setInactive (false);
    shot = drawn.drawnAt (2.0); // no such position
    // Both buttons vanish here, unlike the inactive state, which keeps them visible but unlit.
    EXPECT_EQ (shot.getPixelAt (50, 50), juce::Colour());
    EXPECT_EQ (shot.getPixelAt (50, 150), juce::Colour());
}

TEST (SliderLAF, TheSideBySideSelectorsSplitTheirBoxInHalves)
{
    ScopedTestPicture left ("K530_BTN_15_png", buttonPicture (101, 202, tapeUnlit, tapeLit));
    ScopedTestPicture right ("K530_BTN_30_png", buttonPicture (102, 202, thruUnlit, thruLit));
    LAFs::SliderLAF look (19, 1);
    DrawnSlider drawn (look, 200, 100, 0.0, 3.0);

    // The halves are now 100 wide, so x = 50 and x = 150 are their centres.
    const auto shot = drawn.drawnAt (1.0);
    EXPECT_EQ (shot.getPixelAt (50, 50), tapeUnlit);
    EXPECT_EQ (shot.getPixelAt (150, 50), thruLit);
    EXPECT_EQ (drawn.drawnAt (2.0).getPixelAt (150, 50), juce::Colour());
}

TEST (SliderLAF, TheThreeLedSelectorShowsDarkLedsWhileInactiveWhateverItsValue)
{
    ScopedTestPicture led ("K530_LED_L_BTN_png", buttonPicture (200, 70, ledRed, ledGreen));
    ScopedTestPicture off ("K530_LED_L_BTN_OFF_png", solidPicture (200, 35, ledDark));
    LAFs::SliderLAF look (14, 1);
    DrawnSlider drawn (look, 100, 90, -1.0, 5.0);
    // The centres of three rows, each 30 high, in the 90 high box.
    const int rows[] = { 15, 45, 75 };

    look.setInactive (true);
    // 4.0 lights nothing when active, yet the dark LEDs must still appear for it.
    for (auto value : { 0.0, 2.0, 4.0 })
    {
        const auto shot = drawn.drawnAt (value);
        for (auto y : rows)
            EXPECT_EQ (shot.getPixelAt (50, y), ledDark) << value << " " << y;
    }

    look.setInactive (false);
    auto shot = drawn.drawnAt (2.0);
    EXPECT_EQ (shot.getPixelAt (50, 15), ledRed);
    EXPECT_EQ (shot.getPixelAt (50, 45), ledRed);
    // Value 2.0 lights the bottom row, not the middle one; the other two show the unlit half.
    EXPECT_EQ (shot.getPixelAt (50, 75), ledGreen);

    shot = drawn.drawnAt (3.0);
    for (auto y : rows)
        EXPECT_EQ (shot.getPixelAt (50, y), juce::Colour()) << y;
}

TEST (SliderLAF, ThePictureIsPlacedByTheGivenSizesAndCentres)
{
    LAFs::SliderLAF knob (1, 0);
    DrawnSlider drawn (knob, 90, 90, 0.0, 1.0);
    drawn.drawnAt (0.5);
    EXPECT_EQ (knob.getDrawRect(), juce::Rectangle<float> (0, 0, 90, 90)); // a 151 x 151 frame

    // Hiss-like: a 34 x 34 screw drawn 17 x 17 at the top, centred across.
    LAFs::SliderLAF screw (9, 0);
    DrawnSlider small (screw, 46, 35, 0.0, 1.0);
    screw.setImageBounds (46, 35, 17, 17, 0.5f, 0);
    small.drawnAt (0.5);
    // Centred across: (46 - 17) / 2 = 14.5.
    EXPECT_EQ (screw.getDrawRect(), juce::Rectangle<float> (14.5f, 0, 17, 17));

    // Sizes once given stay when a later layout gives none.
    screw.setImageBounds (60, 40, 0, 0, 0, 0);
    small.drawnAt (0.5);
    // (60 - 17) / 2 = 21.5: the kept 17 x 17 size and the kept centre are applied to the new width
    // of 60, although the slider itself is still 46 wide.
    EXPECT_EQ (screw.getDrawRect(), juce::Rectangle<float> (21.5f, 0, 17, 17));

    // Only a draw size: the left edge, centred within the requested height.
    LAFs::SliderLAF sized (1, 0);
    DrawnSlider other (sized, 90, 90, 0.0, 1.0);
    sized.setImageBounds (90, 90, 30, 60, 0, 0);
    other.drawnAt (0.5);
    // The square frame keeps its proportions, so 30 x 60 yields 30 x 30, and (60 - 30) / 2 = 15 is
    // left above it.
    EXPECT_EQ (sized.getDrawRect(), juce::Rectangle<float> (0, 15, 30, 30));
}

TEST (SliderLAF, ALookWithoutPicturesDrawsNothingAndKeepsItsNumbers)
{
    LAFs::SliderLAF none (0, 0);
    DrawnSlider drawn (none, 90, 90, 0.0, 1.0);
    none.setImageBounds (90, 90, 30, 30, 0, 0);
    const auto shot = drawn.drawnAt (0.0);
    EXPECT_TRUE (none.getDrawRect().isEmpty());
    // Scaling a picture without a size could divide zero by zero; a NaN in the rectangle would
    // fail here.
    EXPECT_TRUE (none.getDrawRect().isFinite());
    EXPECT_EQ (shot.getPixelAt (45, 45), juce::Colour());
    EXPECT_EQ (none.getFrameCount(), 100);
}

TEST (SliderLAF, TheScrewOverlayShowsOnlyWhileTheValueRoundsToZero)
{
    const auto overlayColour = juce::Colour (0xffe0e0e0);
    ScopedTestPicture strip ("K530_KNsml_SCREW_png", colourStrip (34, 34, 140));
    ScopedTestPicture overlay ("K530_KNsml_SCREW_OVERLAP_png", solidPicture (34, 34, overlayColour));
    LAFs::SliderLAF look (9, 0);
    DrawnSlider drawn (look, 34, 34, 0.0, 1.0);

    // The limit lies between 0.00004 and 0.0001. Just above it the strip's frame 0 shows instead,
    // since 0.0001 x 139 still rounds to 0; 0.5 x 139 = 69.5 rounds up to frame 70.
    EXPECT_EQ (drawn.drawnAt (0.00004).getPixelAt (17, 17), overlayColour);
    EXPECT_EQ (drawn.drawnAt (0.0001).getPixelAt (17, 17), frameColour (0));
    EXPECT_EQ (drawn.drawnAt (0.5).getPixelAt (17, 17), frameColour (70));
}

TEST (SliderLAF, AColourBlindReloadReplacesTheLedHalves)
{
    LAFs::SliderLAF look (14, 1);
    look.colourBlindVariant = 1;
    look.loadImages (14);
    // The second load proves that loading replaces: pictures that piled up would give more than
    // two frames per slot or a frame count above 3.
    look.loadImages (14);
    for (auto slot : { 0, 2, 4 })
        EXPECT_EQ (look.getPositionPicture (slot).getNumFrames(), 2) << slot;
    EXPECT_EQ (look.getFrameCount(), 3);
}
