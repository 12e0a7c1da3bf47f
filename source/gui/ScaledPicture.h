#pragma once

#include "PictureStore.h"

/** One embedded picture (a strip of frames stacked vertically, frame 0 at the top) as one user
    draws it: drawFrame() puts a frame where g.drawImage (frame, box, stretchToFit) would, but
    from a copy scaled once to the box in the screen's pixels (see PictureStore).

    Frames are the picture's full width and (height / frame count) high, by the picture's own
    size; remainder rows at the bottom are never part of a frame. A missing picture, a frame
    count below 1 or an index outside the strip draws nothing.

    A box larger than the frame (a big window on a scaled screen) is drawn from the full-size
    frames, resampled as they always were: scaled copies would hold more than the picture.

    The first draw builds the scaled frames at once. When the box later changes size or moves
    within a pixel (a resized window), the frames already held are drawn stretched while the
    store builds the new ones in the background once the size has settled; the old copy goes
    as soon as the new one is drawn.

    A picture follows the one box it is drawn into: a picture drawn in several places needs one
    ScaledPicture for each.

    Message thread only.
*/
class ScaledPicture
{
public:
    ScaledPicture() = default;
    explicit ScaledPicture (const char* resourceName, int frameCount = 1);
    ~ScaledPicture();

    /** Another picture: the frames held for the old one are let go. */
    void setSource (const char* resourceName, int frameCount = 1);
    const char* getResourceName() const noexcept { return name; }

    /** Whether there is a picture with at least one frame of at least one row. */
    bool isValid() const;
    /** The frame count when the picture is valid, else 0. */
    int getNumFrames() const;
    /** The size of one full-size frame; empty when the picture is not valid. */
    juce::Rectangle<int> getFrameBounds() const;
    /** Whether the picture is valid and has no transparent pixel. */
    bool isOpaque() const;

    void drawFrame (juce::Graphics& g, int index, juce::Rectangle<float> box);
    void draw (juce::Graphics& g, juce::Rectangle<float> box) { drawFrame (g, 0, box); }

    /** Starts building, in the background, the frames for a box of `owner` that is about to be
        drawn for the first time, so that pictures are scaled side by side while the editor
        opens; the first draw waits for them. Nothing happens once frames are held. */
    void prepare (juce::Component& owner, juce::Rectangle<float> box);

    /** Starts building, in the background, the frames for the box where `other` was last
        drawn (the other tape formula's reels, which appear where the current ones are); they
        are not drawn until complete. */
    void prepareLike (const ScaledPicture& other);
    /** True unless frames are being built for the box asked for last. */
    bool isComplete() const;

    /** Lets go of the frames held at once, for a picture not shown for a while. */
    void release();

    /** How long a new size must hold before its frames are built. */
    static constexpr int settleMs = 250;

private:
    PictureStore::Source resolveSource() const;
    void adopt (PictureStore::ScaledSet::Ptr& slot, PictureStore::ScaledSet::Ptr set);
    void letGo (PictureStore::ScaledSet::Ptr& slot, bool keep);
    void drawReference (juce::Graphics& g, const PictureStore::Source& source, int index,
                        juce::Rectangle<float> box);

    const char* name = nullptr;
    int frameCount = 1;
    const void* data = nullptr;
    size_t dataSize = 0;
    int embeddedWidth = 0, embeddedHeight = 0;
    bool embeddedOpaque = false;

    PictureStore::ScaledSet::Ptr current, pending;
    // Whether a draw that finds the pending frames unfinished waits for them.
    bool waitForPending = false;
    // Where the last draw went, for prepareLike().
    bool hasLastPlacement = false;
    juce::AffineTransform lastToDevice;
    juce::Rectangle<float> lastBox;
    bool lastExact = false;

    JUCE_DECLARE_NON_COPYABLE (ScaledPicture)
};
