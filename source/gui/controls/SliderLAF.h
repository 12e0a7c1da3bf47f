#pragma once

#include "gui/ScaledPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace LAFs
{
/** Draws one slider from embedded pictures, in one of four modes:
    0, a film-strip knob (the frame chosen by the value's proportion of the range);
    1, a selector (two or three button pictures, the one of the current value lit);
    2, a stepped icon (the frame whose index is the value itself);
    3, a value strip (like 0, once the slider has its value-entry label).

    Every slider has its own look; the owner places the picture with setImageBounds() whenever
    it lays the slider out. The first draw after that attaches the look to the slider: from then
    on it hears the slider's mouse, and knobs show their value in a label that fades in on hover.
    Selectors and stepped icons change their value only by the look's clicks.

    The look is never shown: the Component base only lets it receive mouse-listener calls.
*/
class SliderLAF : public juce::Component,
                  public juce::LookAndFeel_V4,
                  public juce::MultiTimer,
                  public juce::Label::Listener,
                  public juce::KeyListener,
                  public juce::Slider::Listener
{
public:
    SliderLAF (int style, int mode);
    ~SliderLAF() override;

    /** Loads the style's pictures: a strip cut into frames, or a selector's button halves. */
    void loadImages (int style);

    /** The slider box is w x h; the draw size and the centre factors change only when the given
        value is above 0, so sizes once given stay until another positive value replaces them. */
    void setImageBounds (float w, float h, float drawW = 0.0f, float drawH = 0.0f, float centreX = 0.0f,
                         float centreY = 0.0f);

    /** Only selectors look different while inactive. */
    void setInactive (bool shouldBeInactive);

    //==============================================================================================
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float startAngle, float endAngle, juce::Slider& s) override;
    juce::Label* createSliderTextBox (juce::Slider& s) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& s) override;
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& e) override;
    void drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) override {}

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    void timerCallback (int timerID) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return false; }
    void sliderValueChanged (juce::Slider*) override {}

    /** The value label fades in while the pointer is over the slider, waits a second after it
        leaves and then fades out. */
    static constexpr int fadeInTimer = 0;
    static constexpr int fadeOutTimer = 1;
    static constexpr int fadeWaitTimer = 2;
    static constexpr int fadeInIntervalMs = 25;
    static constexpr int fadeOutIntervalMs = 50;
    static constexpr int fadeWaitMs = 1000;

    static constexpr int numPositionSlots = 6;

    /** 1 selects the colour-blind LED strip of style 14 at the next loadImages(). */
    int colourBlindVariant = 0;

    //==============================================================================================
    int getMode() const noexcept { return mode; }
    int getStyle() const noexcept { return style; }
    int getFrameCount() const noexcept { return frameCount; }
    const ScaledPicture& getFilmStrip() const noexcept { return filmStrip; }
    juce::Rectangle<float> getDrawRect() const noexcept { return drawRect; }
    juce::Rectangle<float> getPositionZone (int slot) const { return positionZones[(size_t) slot]; }
    /** A selector slot's button: frame 0 unlit, frame 1 lit. */
    const ScaledPicture& getPositionPicture (int slot) const { return positionPictures[(size_t) slot]; }
    bool isAttached() const noexcept { return slider != nullptr && style != 0; }
    bool isInactive() const noexcept { return inactive != 0; }
    /** The slider's own text box, while it has one. */
    juce::Label* getValueLabel() const noexcept { return valueLabel.getComponent(); }
    const juce::Font& getValueFont() const noexcept { return valueFont; }

private:
    void attachTo (juce::Slider& s);
    void placePicture();
    void drawFrame (juce::Graphics& g, int index);
    void drawSelector (juce::Graphics& g, const juce::Slider& s);
    void updatePositionZones();
    juce::Array<int> positionSlots() const;
    void repaintSlider();
    void stepIcon (juce::Slider& s, const juce::MouseEvent& e);
    void clickSelector (juce::Slider& s, const juce::MouseEvent& e);

    const int mode;
    const int style;
    int frameCount = 100;
    ScaledPicture filmStrip;
    juce::Rectangle<float> drawRect;
    ScaledPicture overlayImage;
    float imageWidth = 90.0f, imageHeight = 90.0f;
    float drawWidth = 0.0f, drawHeight = 0.0f;
    float centreX = 0.0f, centreY = 0.0f;
    bool needsAttach = true;
    // The slider owns and replaces its text box: a safe pointer never outlives it.
    juce::Component::SafePointer<juce::Label> valueLabel;
    juce::Component::SafePointer<juce::Slider> slider;
    juce::Font valueFont { 17.0f };
    std::array<juce::Rectangle<float>, numPositionSlots> positionZones;
    std::array<ScaledPicture, numPositionSlots> positionPictures;
    // The dark LED, once for each slot: a picture follows the one box it is drawn into.
    std::array<ScaledPicture, numPositionSlots> offImages;
    int inactive = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLAF)
};
} // namespace LAFs
