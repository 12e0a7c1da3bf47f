/*
 * Lays out catalogue pictures on software images and saves the result as a PNG. The functions that
 * take a catalogue build a PictureSource, which hands out whole pictures or single strip frames
 * and caches them for that call; writeCrop works from an image file alone. The contact and frame
 * sheets compute their grid before painting, while the preview paints section by section through a
 * PreviewPainter whose vertical origin is set before each section. Labels use text::font, so the
 * font faces must be loaded first. Each writer returns false when its PNG could not be written.
 */
#include "Sheet.h"

#include "Art.h"
#include "Text.h"
#include "gui/Layout.h"

#include <cmath>
#include <map>

namespace art
{
namespace
{
/** Pictures by file name, drawn once or read from a folder. */
class PictureSource
{
public:
    // Keeps a reference to the catalogue, so the vector must outlive this object; the folder is
    // copied.
    PictureSource (const std::vector<Entry>& c, const juce::File& f)
        : catalogue (c)
        , folder (f)
    {
    }

    // Linear search in which the first entry with the name wins. The pointer leads into the
    // catalogue's own storage and holds until that vector changes; null means the name is unknown.
    const Entry* find (const juce::String& file) const
    {
        for (const auto& entry : catalogue)
            if (entry.file == file)
                return &entry;

        return nullptr;
    }

    // Returns the whole picture, or a null image when the name is unknown, the entry is not a
    // picture, or loading fails.
    juce::Image get (const juce::String& file)
    {
        // Tests for presence in the map, not for a valid image, so a failed load is remembered too
        // and not tried again.
        if (const auto cached = images.find (file); cached != images.end())
            return cached->second;

        juce::Image image;

        if (const auto* entry = find (file); entry != nullptr && entry->isPicture())
        {
            // An existing folder decides the source for all pictures of this object. A file
            // missing from it gives a null image; there is no fall-back to drawing.
            if (folder.isDirectory())
                image = juce::ImageFileFormat::loadFrom (folder.getChildFile (file));
            else
                image = drawPicture (*entry);
        }

        images[file] = image;
        return image;
    }

    /** Frame i of a strip of n frames, cut as the editor cuts it. */
    juce::Image frame (const juce::String& file, int n, int i)
    {
        const auto strip = get (file);

        // Guards the division and the index limits below, which need at least one frame.
        if (!strip.isValid() || n <= 0)
            return {};

        // Frames are stacked vertically and the height is divided in whole pixels: a strip 100
        // high with 3 frames gives rows of 33 and leaves the last pixel row unused. An index out
        // of range is held to the first or last frame.
        const auto h = strip.getHeight() / n;
        return strip.getClippedImage ({0, juce::jlimit (0, n - 1, i) * h, strip.getWidth(), h});
    }

private:
    const std::vector<Entry>& catalogue;
    juce::File folder;
    std::map<juce::String, juce::Image> images;
};

// Fills the area with a grey checker of 8-pixel squares, so that transparent parts of a picture
// drawn on top can be told from painted ones.
void drawChecker (juce::Graphics& g, juce::Rectangle<int> area)
{
    g.setColour (juce::Colour (0xff5a5a5a));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff6a6a6a));

    // Lighter squares are laid over the dark fill. Every second row starts 8 pixels further right,
    // and the intersection trims squares that would stick out at the right or bottom edge.
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + (((y - area.getY()) / 8) % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect (juce::Rectangle<int> (x, y, 8, 8).getIntersection (area));
}

bool save (const juce::Image& image, const juce::File& out)
{
    // A FileOutputStream opens an existing file for appending, so the old file has to go first or
    // the new PNG would land behind the old data.
    out.deleteFile();
    juce::FileOutputStream stream (out);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Picks the frames that stand for a strip of n: one for n up to 1, all of them up to 4, otherwise
// five spread from first to last.
std::vector<int> sampleFrames (int n)
{
    if (n <= 1)
        return {0};

    if (n <= 4)
    {
        std::vector<int> all;

        for (int i = 0; i < n; ++i)
            all.push_back (i);

        return all;
    }

    // For n = 151 this gives 0, 37, 75, 113 and 150. From n = 5 upwards the five indices are
    // distinct.
    return {0, n / 4, n / 2, (3 * n) / 4, n - 1};
}
} // namespace

//==============================================================================
bool writeContactSheet (const std::vector<Entry>& catalogue, const juce::File& out, const juce::File& from)
{
    PictureSource pictures (catalogue, from);
    constexpr int sheetWidth = 2400, margin = 16, labelHeight = 30;

    // One placed picture. The entry points into the catalogue, and the bounds cover the label as
    // well as the row of frames.
    struct Cell
    {
        const Entry* entry;
        juce::Rectangle<int> bounds;
        float scale;
        std::vector<int> frames;
    };

    // Placement runs completely before painting, because the sheet's height is known only after
    // the last row.
    std::vector<Cell> cells;
    int x = margin, y = margin, rowHeight = 0;
    juce::String lastGroup;

    for (const auto& entry : catalogue)
    {
        if (!entry.isPicture())
            continue;

        const auto frameH = entry.getFrameHeight();
        // Entries in the group "flat" are shown small, as a single frame at most 48 pixels high,
        // and their label says "not shown".
        const auto shown = entry.group != "flat";
        const auto frames = shown ? sampleFrames (entry.frames) : std::vector<int>{0};
        const auto maxH = !shown ? 48.0f : (entry.width >= 1000 ? 340.0f : 180.0f);
        // The tightest limit wins and nothing is enlarged. A picture of 1568 x 510 gets 340 / 510
        // = 0.67 from its height; one of 1568 x 50 gets 1180 / 1568 = 0.75 from its width.
        const auto scale = juce::jmin (1.0f, maxH / (float) frameH,
                                       entry.width >= 1000 ? 1180.0f / (float) entry.width : 1.0f);
        // Room for the frames side by side with 6-pixel gaps, but never less than the label needs:
        // five frames 60 wide take 5 * 60 + 4 * 6 = 324. Rounding each width up keeps the painted
        // frames within the cell.
        const auto cellW = juce::jmax (shown ? 300 : 420,
                                       (int) std::ceil ((float) entry.width * scale) * (int) frames.size() +
                                           6 * ((int) frames.size() - 1));
        const auto cellH = (int) std::ceil ((float) frameH * scale) + labelHeight;

        // A new row starts when the group changes or the cell would cross the right margin.
        // Entries of one group therefore need to be adjacent in the catalogue to appear together.
        if (entry.group != lastGroup || x + cellW > sheetWidth - margin)
        {
            x = margin;
            // Moves below the tallest cell of the finished row. Groups are set 40 pixels apart and
            // rows within a group 16; before the first cell the wider gap is not used.
            y += rowHeight + (entry.group != lastGroup && !cells.empty() ? 40 : margin);
            rowHeight = 0;
        }

        lastGroup = entry.group;
        cells.push_back ({&entry, {x, y, cellW, cellH}, scale, frames});
        x += cellW + margin;
        rowHeight = juce::jmax (rowHeight, cellH);
    }

    // The last row is not yet included in y, so its height and a bottom margin are added here. The
    // software image type keeps drawing in JUCE's own renderer.
    juce::Image sheet (juce::Image::RGB, sheetWidth, y + rowHeight + margin, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff1c1c1e));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    for (const auto& cell : cells)
    {
        const auto& entry = *cell.entry;
        g.setColour (juce::Colour (0xffd8d8d8));
        g.setFont (text::font (text::Weight::medium, 13.0f));
        // The label may run up to 200 pixels past its cell, since file name, size and frame count
        // can be wider than a small picture.
        g.drawText (
            entry.file + "  " + juce::String (entry.width) + " x " + juce::String (entry.height) +
                (entry.frames > 1 ? "  (" + juce::String (entry.frames) + " frames)" : juce::String()) +
                (entry.group == "flat" ? "  not shown" : juce::String()),
            cell.bounds.getX(), cell.bounds.getY(), cell.bounds.getWidth() + 200, 16,
            juce::Justification::left, false);

        const auto frameW = (float) entry.width * cell.scale;
        const auto frameH = (float) entry.getFrameHeight() * cell.scale;
        auto fx = (float) cell.bounds.getX();

        for (auto index : cell.frames)
        {
            // The frame starts 22 pixels below the cell's top, which leaves 6 pixels under the
            // 16-pixel label.
            const juce::Rectangle<float> area (fx, (float) cell.bounds.getY() + labelHeight - 8, frameW,
                                               frameH);
            drawChecker (g, area.getSmallestIntegerContainer());
            // The frame count is raised to 1 because frame() returns nothing for 0. If the picture
            // is missing, the bare checker stays visible.
            g.drawImage (pictures.frame (entry.file, juce::jmax (1, entry.frames), index), area,
                         juce::RectanglePlacement::stretchToFit);

            if (cell.frames.size() > 1)
            {
                g.setColour (juce::Colour (0xff9a9a9a));
                g.setFont (text::font (text::Weight::regular, 11.0f));
                // The index sits just under its frame and reaches about 5 pixels beyond the cell,
                // into the margin between rows.
                g.drawText (juce::String (index), area.withY (area.getBottom() + 1).withHeight (12),
                            juce::Justification::centredLeft, false);
            }

            fx += frameW + 6.0f;
        }
    }

    return save (sheet, out);
}

//==============================================================================
bool writeFrameSheet (const std::vector<Entry>& catalogue, const juce::String& file, const juce::File& out,
                      const juce::File& from, const juce::Array<int>& pick, float scale)
{
    PictureSource pictures (catalogue, from);
    const auto* entry = pictures.find (file);

    // Refuses unknown names and non-pictures before anything is drawn, so an existing output file
    // stays untouched.
    if (entry == nullptr || !entry->isPicture())
        return false;

    const auto n = juce::jmax (1, entry->frames);
    juce::Array<int> indices (pick);

    // An empty pick stands for the whole strip. Given indices keep their order, and repeated ones
    // are drawn again.
    if (indices.isEmpty())
        for (int i = 0; i < n; ++i)
            indices.add (i);

    const auto frameW = (int) std::ceil ((float) entry->width * scale);
    const auto frameH = (int) std::ceil ((float) entry->getFrameHeight() * scale);
    const auto count = indices.size();
    // Fits as many columns as 2400 pixels allow, with at least one for a very wide frame. With 151
    // frames 100 wide, 2400 / 104 gives 23 columns, and rounding up gives (151 + 22) / 23 = 7
    // rows.
    const auto columns = juce::jmax (1, juce::jmin (count, 2400 / (frameW + 4)));
    const auto rows = (count + columns - 1) / columns;

    // Each place is 4 pixels wider than its frame and 18 higher, the height leaving room for the
    // index. The extra 4 close the right and bottom edges.
    juce::Image sheet (juce::Image::RGB, columns * (frameW + 4) + 4, rows * (frameH + 18) + 4, true,
                       juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff1c1c1e));

    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    for (int k = 0; k < count; ++k)
    {
        const auto i = indices[k];
        // The grid fills row by row: with 23 columns of 100-pixel frames, k = 25 lands in column 2
        // of row 1, so x = 4 + 2 * 104 = 212.
        const auto x = 4 + (k % columns) * (frameW + 4), y = 4 + (k / columns) * (frameH + 18);
        drawChecker (g, {x, y, frameW, frameH});
        g.drawImage (pictures.frame (file, n, i), juce::Rectangle<int> (x, y, frameW, frameH).toFloat(),
                     juce::RectanglePlacement::stretchToFit);
        g.setColour (juce::Colour (0xffaaaaaa));
        g.setFont (text::font (text::Weight::regular, 11.0f));
        g.drawText (juce::String (i), x, y + frameH, frameW, 14, juce::Justification::centredLeft, false);
    }

    return save (sheet, out);
}

//==============================================================================
namespace
{
/** Draws the editor's panels as the panels will, at the design grid's resolution. */
class PreviewPainter
{
public:
    // Holds references to the source and the graphics context, which must both outlive the
    // painter.
    PreviewPainter (PictureSource& p, juce::Graphics& graphics)
        : pictures (p)
        , g (graphics)
    {
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    }

    // Shifts everything drawn through image() and text(), and so the buttons, knobs and selectors
    // built on image(). Drawing made directly on the Graphics object is not shifted.
    void setOrigin (float y) { originY = y; }

    void image (const juce::Image& img, juce::Rectangle<float> area)
    {
        // A null image is skipped, so a missing picture leaves whatever lies beneath it on view.
        if (img.isValid())
            g.drawImage (img, area.translated (0.0f, originY), juce::RectanglePlacement::stretchToFit);
    }

    static juce::Rectangle<float> rect (layout::Box b) { return {b.x, b.y, b.w, b.h}; }

    /** A button look: the frame stretched over the button's bounds. */
    void button (const juce::String& file, int frames, int index, layout::Box box)
    {
        image (pictures.frame (file, frames, index), rect (box));
    }

    /** A film-strip slider look: the frame placed as the slider look places it. */
    void knob (const juce::String& file, int frames, int index, layout::Box box, layout::Placement p = {})
    {
        const auto img = pictures.frame (file, frames, index);

        if (!img.isValid())
            return;

        // Also needed by both branches below, which take the width as given and derive the height
        // from the frame's own proportions.
        const auto aspect = (float) img.getHeight() / (float) img.getWidth();
        juce::Rectangle<float> area;

        // One positive value is enough to choose the custom placement; a default Placement goes to
        // the plain branch.
        if (p.drawW > 0.0f || p.drawH > 0.0f || p.centreX > 0.0f || p.centreY > 0.0f)
        {
            // drawW sets the size. drawH does not stretch the picture but is used for the default
            // vertical centre.
            const auto w = p.drawW, h = aspect * p.drawW;
            // Centres are fractions, cx of the box's width and cy of the drawn height. In a box
            // 100 wide with drawW = 80, the default cx is 0.4 and the left edge falls at 0; a
            // centreX of 0.5 moves it to 10.
            const auto cx = p.centreX > 0.0f ? p.centreX : (p.drawW * 0.5f) / box.w;
            const auto cy = p.centreY > 0.0f ? p.centreY : (p.drawH * 0.5f) / h;
            area = {cx * box.w - w * 0.5f, cy * h - h * 0.5f, w, h};
        }
        else
        {
            // Without a placement the frame fills the box's width from its top edge, and may end
            // above or below the box's bottom.
            area = {0.0f, 0.0f, box.w, aspect * box.w};
        }

        image (img, area.translated (box.x, box.y));
    }

    /** A two-position selector: both buttons unlit, the chosen one lit. */
    void selector (const juce::String& first, const juce::String& second, bool stacked, int position,
                   layout::Box box)
    {
        // Slot 0 is the upper or left half. The lit frame goes over the unlit one, so the unlit
        // look shows through where the lit one is transparent. A position other than 0 or 1 leaves
        // both unlit.
        for (int slot = 0; slot < 2; ++slot)
        {
            const auto zone =
                stacked ? juce::Rectangle<float> (box.x, box.y + slot * box.h * 0.5f, box.w, box.h * 0.5f)
                        : juce::Rectangle<float> (box.x + slot * box.w * 0.5f, box.y, box.w * 0.5f, box.h);
            const auto& file = slot == 0 ? first : second;
            image (pictures.frame (file, 2, 0), zone);

            if (slot == position)
                image (pictures.frame (file, 2, 1), zone);
        }
    }

    void text (const juce::String& t, juce::Rectangle<float> area, juce::Colour colour, float height)
    {
        g.setColour (colour);
        g.setFont (text::font (text::Weight::bold, height));
        g.drawText (t, area.translated (0.0f, originY), juce::Justification::centred, false);
    }

    PictureSource& pictures;
    juce::Graphics& g;
    float originY = 0.0f;
};
} // namespace

// Paints the editor from top to bottom with fixed control positions; allLit switches to a second
// set with more lamps on and other frames. Later pictures cover earlier ones, so the order of
// calls matters.
bool writePreview (const std::vector<Entry>& catalogue, const juce::File& out, const juce::File& from,
                   bool allLit, juce::Rectangle<int> crop, float zoom)
{
    using namespace layout;
    PictureSource pictures (catalogue, from);

    // Tops of the four sections. The lower bar ends at 1220 + 354 = 1574, the image's height; the
    // main background ends at 1222, so the lower bar, painted later, covers its last two rows.
    constexpr float topY = 0.0f, deckY = 50.0f, mainY = 712.0f, barY = 1220.0f;
    juce::Image preview (juce::Image::RGB, 1568, 1574, true, juce::SoftwareImageType());
    juce::Graphics g (preview);
    g.fillAll (juce::Colours::black);
    PreviewPainter p (pictures, g);
    auto bypassed = false;

    // Top row.
    p.setOrigin (topY);
    p.image (pictures.get ("_K530_background_bar.png"), {0, 0, 1568, 50});
    p.button ("ICON_15_menu.png", 2, 0, editor::menuButton);
    p.button ("ICON_01_bypass.png", 2, allLit ? 1 : 0, editor::bypassButton);
    p.button ("ICON_02_phase.png", 2, allLit ? 1 : 0, editor::polarityButton);
    p.button ("SLD_04_stereo.png", 3, allLit ? 2 : 1, editor::widenerSlider);
    p.button ("ICON_11_state_switch.png", 2, allLit ? 1 : 0, editor::abSwitchButton);
    p.button ("ICON_12_state_copy.png", 4, allLit ? 1 : 0, editor::abCopyButton);
    {
        const auto bar = editor::presetPanel;
        // The preset bar's boxes are relative to its panel and are moved into editor coordinates
        // here.
        const auto inBar = [&] (Box b) { return Box{bar.x + b.x, bar.y + b.y, b.w, b.h}; };
        p.button ("ICON_06_save.png", 2, 0, inBar (presetBar::saveButton));
        p.button ("ICON_07_arrow_LEFT.png", 2, allLit ? 1 : 0, inBar (presetBar::previousButton));
        p.button ("ICON_09_arrow_RIGHT.png", 2, 0, inBar (presetBar::nextButton));
        p.button ("ICON_10_save_as.png", 2, 0, inBar (presetBar::saveAsButton));
        // This box is painted directly on g, without the painter's origin, which works because the
        // top row's origin is 0.
        const auto box = PreviewPainter::rect (inBar (presetBar::presetBox));
        g.setColour (juce::Colour (0xffc9c9c9));
        g.fillRoundedRectangle (box, 6.0f);
        g.setColour (juce::Colours::black);
        g.setFont (text::font (text::Weight::medium, 20.0f));
        g.drawText ("   Default", box, juce::Justification::centredLeft, false);
    }

    // Deck.
    p.setOrigin (deckY);
    p.image (pictures.get ("_K530_background_fx.png"), {0, 0, 1568, 660});
    const std::pair<const char*, Box> lamps[] = {
        {"K530_LED_panel_POWER.png", deck::powerLamp}, {"K530_LED_panel_30_IPS.png", deck::ips30Lamp},
        {"K530_LED_panel_LOAD.png", deck::loadLamp},   {"K530_LED_panel_PRE.png", deck::preLamp},
        {"K530_LED_panel_PLAY.png", deck::playLamp},   {"K530_LED_panel_RECORD.png", deck::recordLamp},
        {"K530_LED_panel_STOP.png", deck::stopLamp},   {"K530_LED_panel_SYNC.png", deck::syncLamp},
    };

    for (const auto& [file, box] : lamps)
    {
        const auto name = juce::String (file);
        // The normal state lights the lamps whose file names contain these words, so renaming such
        // a file changes the preview. Unlit lamps are not drawn; the background shows in their
        // place.
        const auto litNow =
            allLit || name.contains ("POWER") || name.contains ("SYNC") || name.contains ("STOP");

        if (litNow)
            p.image (pictures.get (file), PreviewPainter::rect (box));
    }

    p.image (pictures.frame ("K530_TAPE_reel_L_900_15.png", 90, allLit ? 15 : 0),
             PreviewPainter::rect (deck::leftReel));
    p.image (pictures.frame ("K530_TAPE_reel_R_900_15.png", 60, allLit ? 15 : 0),
             PreviewPainter::rect (deck::rightReel));
    // The head module goes down before the spinning head, which must lie on top of it.
    p.image (pictures.get ("K530_TAPE_head_module.png"), PreviewPainter::rect (deck::headModule));
    p.image (pictures.frame ("K530_TAPE_head_spin_15.png", 90, allLit ? 15 : 0),
             PreviewPainter::rect (deck::head));

    // Any non-empty value of the variable turns the overlay on, even "0". It comes after the reels
    // and heads in order to cover them.
    if (juce::SystemStats::getEnvironmentVariable ("K530_PREVIEW_THRU", {}).isNotEmpty())
        p.image (pictures.get ("K530_TAPE_THRU_overlay.png"), {0, 0, 1568, 660});

    if (juce::SystemStats::getEnvironmentVariable ("K530_PREVIEW_BYPASS", {}).isNotEmpty())
        bypassed = true;

    // Main section.
    p.setOrigin (mainY);
    p.image (pictures.get ("_K530_background_main.png"), {0, 0, 1568, 510});

    // Drawn before the meters, so needles and readouts stay above the overlay.
    if (bypassed)
        p.image (pictures.get ("K530_X_overlay_VU_pwr_OFF.png"), {0, 0, 1568, 510});

    for (auto meterBox : {mainPanel::leftMeter, mainPanel::rightMeter})
    {
        // needleArea is given in fractions of the meter box, unlike the boxes passed to inMeter,
        // which are in pixels of a frameWidth by frameHeight picture.
        const auto needle = juce::Rectangle<float> (
            meterBox.x + meter::needleArea.x * meterBox.w, meterBox.y + meter::needleArea.y * meterBox.h,
            meter::needleArea.w * meterBox.w, meter::needleArea.h * meterBox.h);
        // Red first, black over it. Frame 139 is the last of 140, the end of the strip.
        p.image (pictures.frame ("K530_VU_needle_RED.png", 140, allLit ? 139 : 96), needle);
        p.image (pictures.frame ("K530_VU_needle_BLK.png", 140, allLit ? 118 : 70), needle);

        const auto inMeter = [&] (Box b)
        {
            return Box{meterBox.x + b.x * meterBox.w / meter::frameWidth,
                       meterBox.y + b.y * meterBox.h / meter::frameHeight,
                       b.w * meterBox.w / meter::frameWidth, b.h * meterBox.h / meter::frameHeight};
        };
        p.button ("K530_BTN_rawIN.png", 2, allLit ? 1 : 0, inMeter (meter::rawInSwitch));
        const auto readoutHeight = 0.13f * meterBox.h;
        p.text ("-12.40", PreviewPainter::rect (inMeter (meter::inputReadout)), juce::Colour (0xb3000000),
                readoutHeight);
        p.text ("-1.85", PreviewPainter::rect (inMeter (meter::outputReadout)), juce::Colour (0xb38b0000),
                readoutHeight);

        if (allLit)
            p.image (pictures.get (meterBox.x < 500 ? "K530_VU_overload_L_high.png"
                                                    : "K530_VU_overload_R_high.png"),
                     PreviewPainter::rect (meterBox));
    }

    // Frame 75 is the middle of 151, as 60 is the middle of 121 for the small knobs below.
    p.knob ("K530_KNBIG_IN.png", 151, 75, mainPanel::inputSlider);
    p.knob ("K530_KNBIG_OUT.png", 151, 75, mainPanel::outputSlider);
    p.button ("K530_LED_BTN_lock_IO.png", 2, 1, mainPanel::linkButton);
    p.selector ("K530_BTN_TAPE.png", "K530_BTN_THRU.png", true, 0, mainPanel::tapeModeSlider);
    p.selector ("K530_BTN_900.png", "K530_BTN_456.png", false, 0, mainPanel::tapeFormulaSlider);
    p.selector ("K530_BTN_15.png", "K530_BTN_30.png", false, allLit ? 1 : 0, mainPanel::tapeSpeedSlider);
    p.button ("K530_LED_M_BTN.png", 2, 1, mainPanel::lowShelfButton);
    p.button ("K530_LED_M_BTN.png", 2, 0, mainPanel::highShelfButton);
    p.button ("K530_LED_M_BTN.png", 2, 1, mainPanel::lowBiasButton);
    p.button ("K530_LED_M_BTN.png", 2, 1, mainPanel::highBiasButton);
    // A one-frame picture, so the whole of it is laid over the lit button just drawn.
    p.button ("K530_LED_BTN_orange.png", 1, 0, mainPanel::highBiasButton);
    p.knob ("K530_KNsml_LO.png", 121, 60, mainPanel::lowShelfGainSlider);
    p.knob ("K530_KNsml_HI.png", 121, 84, mainPanel::highShelfGainSlider);
    p.knob ("K530_KNsml_LO.png", 121, 30, mainPanel::lowBiasSlider);
    p.knob ("K530_KNsml_HI.png", 121, 60, mainPanel::highBiasSlider);
    p.knob ("K530_SWITCH.png", 2, 1, mainPanel::shelfPositionSlider, mainPanel::shelfPositionPicture);
    p.knob ("K530_KNsml_SCREW.png", 140, 50, mainPanel::hissSlider, mainPanel::hissPicture);
    p.image (pictures.get ("K530_X_overlay_HISS.png"), PreviewPainter::rect (mainPanel::hissLamp));
    p.button ("K530_XPND_FX.png", 2, 1, mainPanel::fxExpandButton);

    // Lower bar.
    p.setOrigin (barY);
    p.image (pictures.get ("_K530_background_lowfx.png"), {0, 0, 1568, 354});
    p.button ("K530_LED_L_BTN.png", 2, 1, lowerBar::loFiButton);
    p.button ("K530_LED_L_BTN.png", 2, 1, lowerBar::modulationButton);
    p.button ("K530_LED_L_BTN.png", 2, allLit ? 1 : 0, lowerBar::delayButton);
    p.knob ("K530_KNsmlFX1.png", 121, 40, lowerBar::loFiRangeSlider);
    p.knob ("K530_KNsmlFX2.png", 121, 70, lowerBar::wowSlider);
    p.knob ("K530_KNsmlFX2.png", 121, 30, lowerBar::flutterSlider);
    p.knob ("K530_KNsmlFX3.png", 121, 50, lowerBar::delayFeedbackSlider);
    p.knob ("K530_KNsmlFX3.png", 121, 90, lowerBar::delayOffsetSlider);
    p.knob ("K530_KNsmlFX4.png", 121, 60, lowerBar::delayBlendSlider);
    p.knob ("K530_SWITCH_FX.png", 2, 0, lowerBar::modModeSlider, lowerBar::modModePicture);
    p.button ("K530_BTN_FX.png", 2, allLit ? 1 : 0, lowerBar::flangeButton);
    p.knob ("K530_KNsml_SCREW.png", 140, 0, lowerBar::delayHighPassSlider, lowerBar::screwPicture);
    // The 34-pixel overlap piece is centred across the high-pass slider, hence the 17. It must
    // follow that screw and precede the low-pass one to keep the stacking.
    p.image (
        pictures.get ("K530_KNsml_SCREW_OVERLAP.png"),
        {lowerBar::delayHighPassSlider.getCentreX() - 17.0f, lowerBar::delayHighPassSlider.y, 34.0f, 34.0f});
    p.knob ("K530_KNsml_SCREW.png", 140, 100, lowerBar::delayLowPassSlider, lowerBar::screwPicture);

    // Three equal zones stacked in one slider box, with the middle one lit: a box 90 high has
    // zones starting at 0, 30 and 60.
    for (int slot = 0; slot < 3; ++slot)
    {
        const auto box = lowerBar::delaySpeedSlider;
        const Box zone{box.x, box.y + slot * box.h / 3.0f, box.w, box.h / 3.0f};
        p.button ("K530_LED_L_BTN.png", 2, slot == 1 ? 1 : 0, zone);
    }

    p.button ("K530_XPND_REELS.png", 2, 1, lowerBar::lowBarExpandButton);
    // The size button is placed from the bottom of the whole image, so the lower bar's origin must
    // be cleared first.
    p.setOrigin (0.0f);
    p.button ("S_button.png", 2, 0,
              {editor::sizeButton.x, 1574.0f - editor::sizeButtonHeightFromBottom, editor::sizeButton.w,
               editor::sizeButton.h});

    // Without a crop the full preview is saved and zoom has no effect.
    if (crop.isEmpty())
        return save (preview, out);

    const auto w = juce::roundToInt ((float) crop.getWidth() * zoom),
               h = juce::roundToInt ((float) crop.getHeight() * zoom);
    juce::Image detail (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics dg (detail);
    // Low quality takes the nearest pixel, which keeps the edges of enlarged pixels sharp.
    dg.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    dg.drawImage (preview.getClippedImage (crop), juce::Rectangle<float> (0.0f, 0.0f, (float) w, (float) h));
    return save (detail, out);
}

bool writeCrop (const juce::File& in, const juce::File& out, juce::Rectangle<int> crop, float zoom)
{
    const auto source = juce::ImageFileFormat::loadFrom (in);

    if (!source.isValid())
        return false;

    // An empty crop means the whole picture; otherwise the crop is cut to the picture first, so
    // that the output size follows the part that exists.
    const auto area = crop.isEmpty() ? source.getBounds() : crop.getIntersection (source.getBounds());
    const auto w = juce::roundToInt ((float) area.getWidth() * zoom),
               h = juce::roundToInt ((float) area.getHeight() * zoom);
    juce::Image result (juce::Image::RGB, w, h, true, juce::SoftwareImageType());
    juce::Graphics g (result);
    // The result has no alpha channel, so the checker goes under the picture to mark its
    // transparent parts.
    drawChecker (g, result.getBounds());
    // Shrinking is smoothed; at 1 and above pixels are copied unblended for inspection.
    g.setImageResamplingQuality (zoom < 1.0f ? juce::Graphics::highResamplingQuality
                                             : juce::Graphics::lowResamplingQuality);
    g.drawImage (source.getClippedImage (area), result.getBounds().toFloat());
    return save (result, out);
}
} // namespace art
