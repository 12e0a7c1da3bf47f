/*
 * Decides which points of a slider react to the mouse. hitTest() scales the owner's fractions by
 * the current size on each call, so a resize needs no update here.
 */
#include "MSlider.h"

namespace
{
/** Left and top edges inclusive, right and bottom edges exclusive. */
bool liesIn (float x, float y, float left, float top, float width, float height) noexcept
{
    // With half-open edges, two rectangles that share an edge never both claim a point on it.
    return x >= left && y >= top && x < left + width && y < top + height;
}
} // namespace

MSlider::MSlider (const juce::String& name)
{
    setName (name);
}

bool MSlider::hitTest (int x, int y)
{
    const auto px = (float) x, py = (float) y;
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (hitMode == 1)
        return liesIn (px, py, w * hitRect.getX(), h * hitRect.getY(), w * hitRect.getWidth(),
                       h * hitRect.getHeight());

    if (hitMode == 2)
    {
        // Computed before the circle is tested, so labelArea is up to date even when the circle
        // already accepts the point.
        labelArea = {w * labelRect.getX(), h * labelRect.getY(), w * labelRect.getWidth(),
                     h * labelRect.getHeight()};

        // The halves truncate: a 45-pixel side gives 22.
        const auto radius = (float) juce::jmin (getHeight() / 2, getWidth() / 2) * hitCircle.radius;
        // The centre factors apply to half the size, so 1.0 is the middle: 90 pixels wide gives
        // 45.
        const auto centreX = w * 0.5f * hitCircle.centreX, centreY = h * 0.5f * hitCircle.centreY;
        const auto dx = px - centreX, dy = py - centreY;

        if (radius * radius >= dx * dx + dy * dy)
            return true;

        return liesIn (px, py, labelArea.getX(), labelArea.getY(), labelArea.getWidth(),
                       labelArea.getHeight());
    }

    return true;
}

void MSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);
}
