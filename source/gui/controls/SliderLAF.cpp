#include "SliderLAF.h"

#include "gui/EmbeddedResources.h"

#include <cmath>
#include <limits>

namespace LAFs
{
namespace
{
struct FilmStrip
{
    const char* name;
    int frames;
};

FilmStrip filmStripFor (int style)
{
    switch (style)
    {
        case 1:
            return { "KNB_main_png", 151 };
        case 2:
            return { "K530_KNBIG_OUT_png", 151 };
        case 3:
            return { "K530_KNBIG_IN_png", 151 };
        case 4:
            return { "ICON_63_mix_png", 135 };
        case 9:
            return { "K530_KNsml_SCREW_png", 140 };
        case 10:
            return { "K530_KNsml_LO_png", 121 };
        case 11:
            return { "K530_KNsml_HI_png", 121 };
        case 12:
            return { "ICON_53_wow_png", 135 };
        case 13:
            return { "ICON_54_flutter_png", 135 };
        case 15:
            return { "ICON_61_fdbk_png", 135 };
        case 16:
            return { "ICON_62_ofst_png", 135 };
        case 17:
            return { "ICON_63_mix_png", 135 };
        case 21:
            return { "K530_SWITCH_png", 2 };
        case 22:
            return { "ICON_51_WF_SLDR_png", 3 };
        case 23:
            return { "K530_KNsmlFX1_png", 121 };
        case 24:
            return { "K530_KNsmlFX2_png", 121 };
        case 25:
            return { "K530_KNsmlFX3_png", 121 };
        case 26:
            return { "K530_KNsmlFX4_png", 121 };
        case 27:
            return { "K530_SWITCH_FX_png", 2 };
        case 28:
            return { "SLD_04_stereo_png", 3 };
        default:
            return { nullptr, 0 };
    }
}

bool isSelectorStyle (int style)
{
    return style == 14 || style == 18 || style == 19 || style == 20;
}

void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    // A missing picture, or an area computed from one, draws nothing.
    if (image.isValid() && ! area.isEmpty() && area.isFinite())
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}
} // namespace

SliderLAF::SliderLAF (int styleToUse, int modeToUse)
    : mode (modeToUse)
    , style (styleToUse)
{
    loadImages (style);
}

SliderLAF::~SliderLAF()
{
    // Normally the slider goes first; one that outlives its look must forget it.
    if (auto* s = slider.getComponent())
    {
        s->removeListener (this);
        s->removeMouseListener (this);
        s->removeKeyListener (this);

        if (&s->getLookAndFeel() == this)
            s->setLookAndFeel (nullptr);
    }
}

juce::Array<int> SliderLAF::positionSlots() const
{
    switch (style)
    {
        case 14:
            return { 0, 2, 4 };
        case 18:
            return { 0, 2 };
        case 19:
        case 20:
            return { 0, 1 };
        default:
            return {};
    }
}

void SliderLAF::loadImages (int styleToLoad)
{
    // A reload replaces the pictures rather than piling new ones in front of the old.
    if (isSelectorStyle (styleToLoad))
    {
        const char* names[3] = {};

        switch (styleToLoad)
        {
            case 14:
            {
                const auto* led = colourBlindVariant != 0 ? "K530_LED_L_CB_BTN_png" : "K530_LED_L_BTN_png";
                names[0] = names[1] = names[2] = led;
                offImage = EmbeddedResources::loadImage ("K530_LED_L_BTN_OFF_png");
                break;
            }
            case 18:
                names[0] = "K530_BTN_TAPE_png";
                names[1] = "K530_BTN_THRU_png";
                break;
            case 19:
                names[0] = "K530_BTN_15_png";
                names[1] = "K530_BTN_30_png";
                break;
            default:
                names[0] = "K530_BTN_900_png";
                names[1] = "K530_BTN_456_png";
                break;
        }

        const auto slots = positionSlots();

        for (int i = 0; i < slots.size(); ++i)
        {
            auto& halves = positionImages[(size_t) slots[i]];
            halves.clearQuick();
            const auto picture = EmbeddedResources::loadImage (names[i]);
            const auto half = (int) ((float) picture.getHeight() * 0.5f);

            if (picture.isValid() && half > 0)
            {
                halves.add (picture.getClippedImage ({ 0, 0, picture.getWidth(), half }));
                halves.add (picture.getClippedImage ({ 0, half, picture.getWidth(), half }));
            }
        }

        frameCount = styleToLoad == 14 ? 3 : 2;
        return;
    }

    const auto strip = filmStripFor (styleToLoad);

    if (strip.name == nullptr)
        return;

    frameCount = strip.frames;
    frames = EmbeddedResources::cutStrip (EmbeddedResources::loadImage (strip.name), frameCount);

    if (styleToLoad == 9)
        overlayImage = EmbeddedResources::loadImage ("K530_KNsml_SCREW_OVERLAP_png");
}

void SliderLAF::setImageBounds (float w, float h, float drawW, float drawH, float newCentreX,
                                float newCentreY)
{
    imageWidth = w;
    imageHeight = h;

    if (newCentreX > 0.0f)
        centreX = newCentreX;
    if (newCentreY > 0.0f)
        centreY = newCentreY;
    if (drawW > 0.0f)
        drawWidth = drawW;
    if (drawH > 0.0f)
        drawHeight = drawH;

    needsAttach = true;
}

void SliderLAF::setInactive (bool shouldBeInactive)
{
    inactive = shouldBeInactive ? 1 : 0;
    repaintSlider();
}

void SliderLAF::attachTo (juce::Slider& s)
{
    slider = &s;
    s.removeListener (this);
    s.addListener (this);
    s.addMouseListener (this, true);
    s.removeKeyListener (this);
    s.addKeyListener (this);

    // The value label and the click handling of selectors and stepped icons are added here
    // later; until then a slider shows no text box.
    if (s.getTextBoxPosition() != juce::Slider::NoTextBox)
        s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
}

void SliderLAF::placePicture()
{
    auto aspect = std::numeric_limits<float>::quiet_NaN();

    if (! frames.isEmpty() && frames.getReference (0).getWidth() > 0)
        aspect = (float) frames.getReference (0).getHeight() / (float) frames.getReference (0).getWidth();

    if (centreX > 0.0f || centreY > 0.0f || drawWidth > 0.0f || drawHeight > 0.0f)
    {
        const auto width = drawWidth;
        const auto height = aspect * drawWidth;

        if (centreX == 0.0f && imageWidth > 0.0f)
            centreX = (drawWidth * 0.5f) / imageWidth;
        // Kept only when it is a number: a missing picture must not spoil later draws.
        if (centreY == 0.0f && height > 0.0f)
            centreY = (drawHeight * 0.5f) / height;

        drawRect = { centreX * imageWidth - width * 0.5f, centreY * height - height * 0.5f, width, height };
    }
    else
    {
        drawRect = { 0.0f, 0.0f, imageWidth, aspect * imageWidth };
    }
}

void SliderLAF::drawFrame (juce::Graphics& g, int index) const
{
    if (index >= 0 && index < frames.size())
        drawStretched (g, frames.getReference (index), drawRect);
}

void SliderLAF::drawRotarySlider (juce::Graphics& g, int, int, int, int, float sliderPos, float, float,
                                  juce::Slider& s)
{
    if (needsAttach)
    {
        attachTo (s);
        needsAttach = false;
    }

    if (frames.isEmpty())
        drawRect = {};
    else
        placePicture();

    const auto filmIndex = (int) std::roundf ((float) (frameCount - 1) * sliderPos);

    if (mode == 2)
    {
        const auto value = s.getValue();
        // Truncation toward zero: -0.5 is frame 0, -1 is outside.
        if (value > -1.0 && value < (double) frames.size())
            drawFrame (g, (int) value);
    }
    else if (mode == 3)
    {
        if (valueLabel != nullptr)
            drawFrame (g, filmIndex);
    }
    else if (mode == 1 && isSelectorStyle (style))
    {
        drawSelector (g, s);
    }
    else
    {
        drawFrame (g, filmIndex);
    }

    if (std::round (s.getValue() * 10000.0) / 10000.0 == 0.0)
        drawStretched (g, overlayImage, drawRect);
}

void SliderLAF::updatePositionZones()
{
    const auto w = imageWidth, h = imageHeight;

    if (style == 14)
    {
        positionZones[0] = { 0.0f, 0.0f, w, h / 3.0f };
        positionZones[2] = { 0.0f, h / 3.0f, w, h / 3.0f };
        positionZones[4] = { 0.0f, 2.0f * h / 3.0f, w, h / 3.0f };
    }
    else if (style == 18)
    {
        positionZones[0] = { 0.0f, 0.0f, w, h / 2.0f };
        positionZones[2] = { 0.0f, h / 2.0f, w, h / 2.0f };
    }
    else
    {
        positionZones[0] = { 0.0f, 0.0f, w / 2.0f, h };
        positionZones[1] = { w / 2.0f, 0.0f, w / 2.0f, h };
    }
}

void SliderLAF::drawSelector (juce::Graphics& g, const juce::Slider& s)
{
    updatePositionZones();
    const auto value = s.getValue();
    const auto slots = positionSlots();

    // Truncation toward zero: values just below 0 still count as position 0.
    if (value <= -1.0 || value >= (double) slots.size())
    {
        if (style == 14 && inactive != 0)
            for (auto slot : slots)
                drawStretched (g, offImage, positionZones[(size_t) slot]);
        return;
    }

    const auto position = (int) value;

    if (style == 14 && inactive != 0)
    {
        for (auto slot : slots)
            drawStretched (g, offImage, positionZones[(size_t) slot]);
        return;
    }

    for (auto slot : slots)
        drawStretched (g, positionImages[(size_t) slot][0], positionZones[(size_t) slot]);

    if (inactive == 0)
    {
        const auto lit = slots[position];
        drawStretched (g, positionImages[(size_t) lit][1], positionZones[(size_t) lit]);
    }
}

void SliderLAF::repaintSlider()
{
    if (isAttached())
        slider->repaint();
}
} // namespace LAFs
