/*
 * Checks the embedded pictures and fonts against a table of expected names, sizes and frame
 * counts. Names go through EmbeddedResources, which finds the bytes, decodes them to an image and
 * cuts vertical strips into frames, and the tests probe each of these steps. Real resources prove
 * the set is complete, while small painted strips prove the cutting and the cache rule. The JUCE
 * image cache is state shared by the whole process, so the cache test empties it of unused images
 * before it relies on a miss.
 */
#include "gui/EmbeddedResources.h"
#include "GuiTestSupport.h"
#include "gui/EmbeddedFonts.h"

#include <gtest/gtest.h>

namespace
{
// One expected picture. The height is that of the whole strip, with the frames stacked downwards:
// 17080 rows in 140 frames give a needle picture of 122 rows per frame.
struct Picture
{
    const char* name;
    int width, height, frames;
};

// The resource set as the editor expects it: every picture, its size and its frame count.
const Picture catalogue[] = {
    {"_K530_background_bar_png", 1568, 50, 1},
    {"_K530_background_main_woodbar_png", 1568, 40, 1},
    {"K530_X_overlay_HISS_png", 30, 13, 1},
    {"_K530_background_lowfx_png", 1568, 354, 1},
    {"_K530_background_main_png", 1568, 510, 1},
    {"K530_X_overlay_VU_pwr_OFF_png", 1568, 510, 1},
    {"scale_png", 271, 914, 1},
    {"_K530_background_fx_png", 1568, 660, 1},
    {"K530_TAPE_THRU_overlay_png", 1568, 660, 1},
    {"K530_TAPE_head_module_png", 281, 265, 1},
    {"logo_png", 512, 512, 1},
    {"K530_LED_panel_POWER_png", 136, 75, 1},
    {"K530_LED_panel_30_IPS_png", 99, 42, 1},
    {"K530_LED_panel_LOAD_png", 91, 41, 1},
    {"K530_LED_panel_PRE_png", 87, 37, 1},
    {"K530_LED_panel_PLAY_png", 109, 37, 1},
    {"K530_LED_panel_RECORD_png", 109, 37, 1},
    {"K530_LED_panel_STOP_png", 94, 37, 1},
    {"K530_LED_panel_SYNC_png", 90, 42, 1},
    {"ICON_21_LMTR_GR_png", 104, 34, 1},
    {"K530_VU_needle_BLK_png", 269, 17080, 140},
    {"K530_VU_needle_RED_png", 269, 17080, 140},
    {"K530_VU_overload_L_mid_png", 404, 203, 1},
    {"K530_VU_overload_L_high_png", 404, 203, 1},
    {"K530_VU_overload_R_mid_png", 403, 203, 1},
    {"K530_VU_overload_R_high_png", 403, 203, 1},
    {"K530_TAPE_head_spin_15_png", 150, 18090, 90},
    {"K530_TAPE_head_spin_30_png", 150, 12060, 60},
    {"K530_TAPE_head_still_png", 150, 6030, 30},
    {"K530_TAPE_reel_L_456_15_png", 604, 30780, 90},
    {"K530_TAPE_reel_L_456_30_png", 604, 20520, 60},
    {"K530_TAPE_reel_L_456_still_png", 604, 10260, 30},
    {"K530_TAPE_reel_L_900_15_png", 604, 30780, 90},
    {"K530_TAPE_reel_L_900_30_png", 604, 20520, 60},
    {"K530_TAPE_reel_L_900_still_png", 604, 10260, 30},
    {"K530_TAPE_reel_R_456_15_png", 605, 20520, 60},
    {"K530_TAPE_reel_R_456_30_png", 605, 13680, 40},
    {"K530_TAPE_reel_R_456_still_png", 605, 6840, 20},
    {"K530_TAPE_reel_R_900_15_png", 605, 20520, 60},
    {"K530_TAPE_reel_R_900_30_png", 605, 13680, 40},
    {"K530_TAPE_reel_R_900_still_png", 605, 6840, 20},
    {"K530_LED_M_BTN_png", 120, 70, 2},
    {"K530_LED_M_CB_BTN_png", 120, 70, 2},
    {"K530_LED_M_BTN_OFF_png", 120, 35, 1},
    {"K530_LED_BTN_orange_png", 120, 35, 1},
    {"K530_LED_L_BTN_png", 200, 70, 2},
    {"K530_LED_L_CB_BTN_png", 200, 70, 2},
    {"K530_LED_L_BTN_OFF_png", 200, 35, 1},
    {"ICON_01_bypass_png", 60, 76, 2},
    {"ICON_02_phase_png", 58, 76, 2},
    {"BTN_RED_power_png", 64, 128, 2},
    {"direction_png", 70, 144, 2},
    {"ICON_11_state_switch_png", 96, 76, 2},
    {"ICON_12_state_copy_png", 64, 152, 4},
    {"ICON_15_menu_png", 46, 76, 2},
    {"ICON_30_menu_png", 62, 76, 2},
    {"ICON_06_save_png", 70, 76, 2},
    {"ICON_10_save_as_png", 70, 76, 2},
    {"ICON_07_arrow_LEFT_png", 22, 76, 2},
    {"ICON_09_arrow_RIGHT_png", 22, 76, 2},
    {"S_button_png", 50, 48, 2},
    {"K530_LED_BTN_lock_IO_png", 66, 80, 2},
    {"K530_XPND_FX_png", 33, 52, 2},
    {"K530_XPND_REELS_png", 33, 52, 2},
    {"K530_BTN_rawIN_png", 50, 70, 2},
    {"K530_BTN_FX_png", 102, 204, 2},
    {"KNB_main_png", 151, 22801, 151},
    {"K530_KNBIG_OUT_png", 160, 24311, 151},
    {"K530_KNBIG_IN_png", 160, 24311, 151},
    {"ICON_63_mix_png", 134, 4590, 135},
    {"K530_KNsml_SCREW_png", 34, 4760, 140},
    {"K530_KNsml_SCREW_OVERLAP_png", 34, 34, 1},
    {"K530_KNsml_LO_png", 93, 11011, 121},
    {"K530_KNsml_HI_png", 92, 10890, 121},
    {"ICON_53_wow_png", 134, 4590, 135},
    {"ICON_54_flutter_png", 134, 4590, 135},
    {"ICON_61_fdbk_png", 134, 4590, 135},
    {"ICON_62_ofst_png", 134, 4590, 135},
    {"K530_BTN_TAPE_png", 118, 186, 2},
    {"K530_BTN_THRU_png", 118, 186, 2},
    {"K530_BTN_15_png", 101, 202, 2},
    {"K530_BTN_30_png", 102, 202, 2},
    {"K530_BTN_900_png", 101, 202, 2},
    {"K530_BTN_456_png", 102, 202, 2},
    {"K530_SWITCH_png", 29, 72, 2},
    {"K530_SWITCH_FX_png", 28, 72, 2},
    {"ICON_51_WF_SLDR_png", 72, 114, 3},
    {"K530_KNsmlFX1_png", 91, 10890, 121},
    {"K530_KNsmlFX2_png", 90, 10890, 121},
    {"K530_KNsmlFX3_png", 89, 10890, 121},
    {"K530_KNsmlFX4_png", 91, 10890, 121},
    {"SLD_04_stereo_png", 58, 114, 3},
    {"ICON_Close_BTN_png", 58, 76, 2},
    {"BTN_RMS_PK_switch_png", 270, 130, 2},
    {"ICON_BTM_01_onoff_png", 60, 76, 2},
    {"K047_DISP_MIX_POS_mode_png", 49, 38, 2},
    {"ICON_19_LMTR_png", 75, 76, 2},
    {"ICON_55_delay_png", 80, 76, 2},
    {"ICON_52_lofi_png", 78, 76, 2},
    {"ICON_51_WF_png", 72, 76, 2},
    {"ICON_04_stereo_png", 58, 76, 2},
    {"ICON_20_WIDENER_png", 58, 76, 2},
    {"sldr_generic_png", 104, 3434, 1},
    {"Lamp_0_png", 92, 92, 1},
    {"Lamp_1_png", 92, 92, 1},
    {"K530_LED_BTN_3color_FX_png", 34, 105, 3},
    {"BTN_meter_mode_png", 54, 18, 1},
    {"ICON_51_fx_png", 60, 76, 1},
    {"ICON_56_ips_png", 82, 114, 3},
    {"ICON_04_os_png", 60, 76, 1},
    {"ICON_03_hammer_png", 58, 114, 3},
    {"ICON_05_stepped_png", 58, 76, 1},
};

// Resources that are not listed as pictures. They are only looked up by name, never decoded here,
// and they make up the difference between the 112 pictures and the total of 117.
const char* const otherData[] = {"Inter_Medium_otf", "Inter_Regular_otf", "Inter_SemiBoldItalic_otf",
                                 "ICON_51_WF_psd", "K530_UI_instructions_txt"};

// Whether a picture holds anything but fully transparent pixels.
bool hasInk (const juce::Image& image)
{
    // Maps the pixels once for the whole scan; the large strips have millions of them, and a
    // separate lookup through the image for each would be slow.
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    // Stops at the first pixel with any alpha, so only an empty picture is read to its end. Opaque
    // black counts as ink, because colour plays no part.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (data.getPixelColour (x, y).getAlpha() != 0)
                return true;

    return false;
}
} // namespace

TEST (EmbeddedResources, EveryPictureOfTheCatalogueDecodesAtItsSizeAndFrameLayout)
{
    // Pins the length of the table, so a row dropped by accident fails here instead of quietly
    // leaving its picture untested.
    EXPECT_EQ (std::size (catalogue), 112u);

    for (const auto& picture : catalogue)
    {
        SCOPED_TRACE (picture.name);
        // Starts from zero for every picture, so a size left over from the one before cannot
        // satisfy the check below.
        int size = 0;
        // A missing resource ends the whole test here, so the pictures after it go unchecked in
        // that run.
        ASSERT_NE (EmbeddedResources::getData (picture.name, size), nullptr);
        EXPECT_GT (size, 0);

        const auto image = EmbeddedResources::loadImage (picture.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
        // Frames are cut by integer division, so a remainder would leave rows at the bottom that
        // belong to no frame. For example 24311 rows in 151 frames divide evenly into 161 each.
        EXPECT_EQ (picture.height % picture.frames, 0);
    }
}

TEST (EmbeddedResources, TheResourceSetHoldsTheCatalogueTheFontsAndTheTwoDataFiles)
{
    const auto names = EmbeddedResources::getResourceNames();
    // The exact total, 112 pictures and 5 others, makes an added resource fail as well as a lost
    // one. Whoever adds a picture must extend the table and raise both numbers.
    EXPECT_EQ (names.size(), 117);

    for (const auto& picture : catalogue)
        EXPECT_TRUE (names.contains (picture.name)) << picture.name;

    for (const auto* name : otherData)
    {
        // Zero beforehand, so the size check passes only if the lookup itself wrote a length.
        int size = 0;
        EXPECT_NE (EmbeddedResources::getData (name, size), nullptr) << name;
        EXPECT_GT (size, 0) << name;
    }
}

TEST (EmbeddedResources, PicturesTheEditorShowsAreDrawn)
{
    // A sample of the pictures on screen: each has visible content in its first frame.
    for (const auto* name :
         {"_K530_background_fx_png", "_K530_background_main_png", "_K530_background_lowfx_png",
          "KNB_main_png", "K530_TAPE_reel_L_900_15_png", "K530_VU_needle_BLK_png", "K530_LED_M_BTN_png",
          "K530_LED_panel_POWER_png", "logo_png"})
    {
        SCOPED_TRACE (name);
        const auto strip = EmbeddedResources::loadImage (name);
        // A frame count of 1 makes frame 0 the full image, so ink anywhere in the strip is enough.
        // For the knob that means all 22801 rows, not just the first 151.
        EXPECT_TRUE (hasInk (EmbeddedResources::getFrame (strip, 1, 0)));
    }
}

TEST (EmbeddedResources, APictureInTheImageCacheStandsInForTheEmbeddedOneAndNoLoadStaysCached)
{
    int size = 0;
    // The address of the embedded bytes serves as the cache key, so it is fetched first and the
    // lambda keeps a copy of the pointer. Each call of the lambda asks the cache afresh.
    const auto* data = EmbeddedResources::getData ("KNB_main_png", size);
    const auto cached = [data]
    { return juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data); };
    // Earlier tests may have left this picture in the cache. Without the release, the load below
    // could return that image and the decoding would not be tested.
    juce::ImageCache::releaseUnusedImages();

    // Decoded from the embedded bytes, and not left in the cache to be held for seconds.
    const auto decoded = EmbeddedResources::loadImage ("KNB_main_png");
    // The full height of the real strip shows that the embedded bytes were decoded.
    EXPECT_EQ (decoded.getHeight(), 22801);
    EXPECT_FALSE (cached().isValid());
    EXPECT_FALSE (EmbeddedResources::getCachedImage ("KNB_main_png").isValid());

    {
        // Stands in for the real knob strip with 151 frames of 10 by 10 pixels. Its small size
        // makes it easy to tell from the embedded picture.
        const k530test::ScopedTestPicture seeded ("KNB_main_png", k530test::colourStrip (10, 10, 151));
        const auto loaded = EmbeddedResources::loadImage ("KNB_main_png");
        // Comparing pixel data pointers proves that the load hands out the cached image itself; a
        // copy with equal colours would fail.
        EXPECT_EQ (loaded.getPixelData(), cached().getPixelData());
        EXPECT_EQ (EmbeddedResources::getCachedImage ("KNB_main_png").getPixelData(), loaded.getPixelData());
        // 151 frames of 10 rows give 1510, where the embedded strip would give 22801.
        EXPECT_EQ (loaded.getHeight(), 1510);
        // Frame 7 begins at row 70, so its pixel (5, 5) lies at row 75 of the strip, well inside
        // the frame and away from its neighbours.
        EXPECT_EQ (EmbeddedResources::getFrame (loaded, 151, 7).getPixelAt (5, 5), k530test::frameColour (7));
    }
}

TEST (EmbeddedResources, AMissingPictureIsInvalidAndDrawsNothing)
{
    // A value other than zero shows that a failed lookup resets the size rather than leaving it
    // alone.
    int size = 123;
    EXPECT_EQ (EmbeddedResources::getData ("no_such_picture_png", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (EmbeddedResources::getData (nullptr, size), nullptr);

    // An invalid image may be passed on without a check: one frame of it is invalid again, and
    // cutting it yields an empty list.
    const auto missing = EmbeddedResources::loadImage ("no_such_picture_png");
    EXPECT_FALSE (missing.isValid());
    EXPECT_FALSE (EmbeddedResources::getFrame (missing, 4, 0).isValid());
    EXPECT_TRUE (EmbeddedResources::cutStrip (missing, 4).isEmpty());

    // Created cleared, so any ink found afterwards can only come from the draw call.
    juce::Image canvas (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (canvas);
    g.drawImage (missing, canvas.getBounds().toFloat());
    EXPECT_FALSE (hasInk (canvas));
}

TEST (EmbeddedResources, FramesAreCutByIntegerDivisionAndShareTheStripsPixels)
{
    juce::Image strip (juce::Image::ARGB, 10, 25, true);
    // 25 / 3 gives 8 rows a frame, so frame 2 covers rows 16 to 23 and row 17 of the strip is its
    // row 1.
    strip.setPixelAt (3, 17, juce::Colours::red);

    // 25 rows in 3 frames: 8 rows each, the last row belongs to no frame.
    const auto frames = EmbeddedResources::cutStrip (strip, 3);
    // Must hold before frames[2] is read further down.
    ASSERT_EQ (frames.size(), 3);

    for (const auto& frame : frames)
    {
        EXPECT_EQ (frame.getWidth(), 10);
        EXPECT_EQ (frame.getHeight(), 8);
    }

    EXPECT_EQ (frames[2].getPixelAt (3, 1), juce::Colours::red);
    // Written after the cut. It shows up at row 0 of frame 2 only because the frames are views on
    // the strip's pixels; drawing on a strip therefore changes its frames too.
    strip.setPixelAt (4, 16, juce::Colours::blue);
    EXPECT_EQ (frames[2].getPixelAt (4, 0), juce::Colours::blue);

    // Index 3 is one past the last of three frames. This and the next calls return an invalid
    // image for an index out of range, for a count of zero and for 26 frames in 25 rows, which
    // would leave each frame 0 rows high.
    EXPECT_FALSE (EmbeddedResources::getFrame (strip, 3, 3).isValid());
    EXPECT_FALSE (EmbeddedResources::getFrame (strip, 3, -1).isValid());
    EXPECT_FALSE (EmbeddedResources::getFrame (strip, 0, 0).isValid());
    EXPECT_FALSE (EmbeddedResources::getFrame (strip, 26, 0).isValid());
}

TEST (EmbeddedResources, TheKnobStripsDivideIntoTheirFrames)
{
    // The real strip of 22801 rows gives 151 frames of 151 rows, as many rows as the picture is
    // wide, so each knob frame is square.
    const auto frames = EmbeddedResources::cutStrip (EmbeddedResources::loadImage ("KNB_main_png"), 151);
    ASSERT_EQ (frames.size(), 151);
    EXPECT_EQ (frames.getFirst().getHeight(), 151);
    EXPECT_EQ (frames.getLast().getHeight(), 151);
}

TEST (EmbeddedFonts, TheInterFacesLoadFromTheEmbeddedData)
{
    for (const auto& face :
         {EmbeddedFonts::getMedium(), EmbeddedFonts::getRegular(), EmbeddedFonts::getSemiBoldItalic()})
    {
        // Stops before the pointer is used on the next line.
        ASSERT_NE (face, nullptr);
        EXPECT_TRUE (face->getName().containsIgnoreCase ("Inter"));
    }

    // Two calls must give the same typeface object, so callers can ask for it repeatedly without
    // getting a new one each time.
    EXPECT_EQ (EmbeddedFonts::getMedium(), EmbeddedFonts::getMedium());

    const juce::Font font (EmbeddedFonts::getMedium());
    // A positive width shows that the face really supplies glyphs for the text, beyond having the
    // right name.
    EXPECT_GT (font.getStringWidthFloat ("K530"), 0.0f);
}
