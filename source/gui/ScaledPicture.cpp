#include "ScaledPicture.h"

#include "EmbeddedResources.h"
#include "PngRowReader.h"

#include <cmath>

namespace
{
// The software renderer keeps its transform in its saved state, which nothing public reads; the
// transform says exactly where the device's whole pixels lie under a box.
struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform transformOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        auto stack = &SoftwareRendererState::stack;
        return (renderer.*stack)->transform.getTransform();
    }
};

int toFixed (float value)
{
    return juce::roundToInt (value * 1024.0f);
}

// Past this many pixels a side, a box is not something the editor draws.
constexpr int largestCell = 16384;

struct Placement
{
    // With the exact transform, a cell lands on whole pixels and is copied, not resampled.
    bool exact = false;
    juce::AffineTransform toDevice;
    juce::Rectangle<float> deviceBox;
    juce::Point<int> origin;
};

Placement placementWith (const juce::AffineTransform& toDevice, bool exact, juce::Rectangle<float> box)
{
    Placement p;
    p.exact = exact;
    p.toDevice = toDevice;
    p.deviceBox = box.transformedBy (toDevice);
    p.origin = { (int) std::floor (p.deviceBox.getX()), (int) std::floor (p.deviceBox.getY()) };
    return p;
}

Placement placementFor (juce::Graphics& g, juce::Rectangle<float> box)
{
    auto& context = g.getInternalContext();

    if (auto* software = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&context))
    {
        const auto t = SoftwareRendererState::transformOf (*software);
        if (t.mat01 == 0.0f && t.mat10 == 0.0f && t.mat00 > 0.0f && t.mat11 > 0.0f)
            return placementWith (t, true, box);
    }

    // Rotated, or another kind of context: frames are scaled to the size on the device and drawn
    // stretched.
    return placementWith (juce::AffineTransform::scale (context.getPhysicalPixelScaleFactor()), false, box);
}
} // namespace

//==================================================================================================
ScaledPicture::ScaledPicture (const char* resourceName, int count)
{
    setSource (resourceName, count);
}

ScaledPicture::~ScaledPicture()
{
    letGo (current, true);
    letGo (pending, false);
}

void ScaledPicture::setSource (const char* resourceName, int count)
{
    if (resourceName == name && count == frameCount)
        return;

    letGo (current, true);
    letGo (pending, false);
    hasLastPlacement = false;

    name = resourceName;
    frameCount = count;
    int size = 0;
    data = EmbeddedResources::getData (resourceName, size);
    dataSize = (size_t) size;
    embeddedWidth = embeddedHeight = 0;
    embeddedOpaque = data != nullptr && PngRowReader::isOpaque (data, dataSize);

    if (data != nullptr && ! PngRowReader::readSize (data, dataSize, embeddedWidth, embeddedHeight))
    {
        // Not a PNG: its size is known only once decoded.
        const auto picture = juce::ImageFileFormat::loadFrom (data, dataSize);
        embeddedWidth = picture.getWidth();
        embeddedHeight = picture.getHeight();
    }
}

PictureStore::Source ScaledPicture::resolveSource() const
{
    PictureStore::Source source;
    source.data = data;
    source.size = dataSize;
    source.frameCount = frameCount;

    if (data == nullptr)
        return source;

    // A picture the image cache holds under the address of the embedded bytes stands in for them.
    source.cached = juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data);
    source.width = source.cached.isValid() ? source.cached.getWidth() : embeddedWidth;
    source.height = source.cached.isValid() ? source.cached.getHeight() : embeddedHeight;
    return source;
}

bool ScaledPicture::isOpaque() const
{
    const auto source = resolveSource();
    return source.isValid() && (source.cached.isValid() ? ! source.cached.hasAlphaChannel() : embeddedOpaque);
}

bool ScaledPicture::isValid() const
{
    return resolveSource().isValid();
}

int ScaledPicture::getNumFrames() const
{
    return isValid() ? frameCount : 0;
}

juce::Rectangle<int> ScaledPicture::getFrameBounds() const
{
    const auto source = resolveSource();
    return source.isValid() ? juce::Rectangle<int> (source.width, source.getFrameHeight())
                            : juce::Rectangle<int>();
}

//==================================================================================================
namespace
{
PictureStore::Geometry geometryFor (const PictureStore::Source& source, const Placement& p,
                                    juce::Rectangle<float> box)
{
    const juce::Rectangle<float> frame ((float) source.width, (float) source.getFrameHeight());
    const auto origin = p.origin.toFloat();

    PictureStore::Geometry geometry;
    constexpr auto tolerance = 1.0f / 1024.0f;

    if (p.deviceBox.getWidth() > frame.getWidth() + tolerance ||
        p.deviceBox.getHeight() > frame.getHeight() + tolerance)
    {
        geometry.fullSize = true;
        geometry.boxInCell = frame;
        geometry.cellWidth = source.width;
        geometry.cellHeight = source.getFrameHeight();
        return geometry;
    }

    // The transform the framework's drawImage (frame, box, stretchToFit) takes to the device,
    // moved by whole pixels into the cell: the cell holds the very pixels that call would draw.
    geometry.frameToCell = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                               .getTransformToFit (frame, box)
                               .followedBy (p.toDevice)
                               .translated (-origin.x, -origin.y);
    geometry.boxInCell = p.deviceBox - origin;
    geometry.cellWidth = (int) std::ceil (geometry.boxInCell.getRight());
    geometry.cellHeight = (int) std::ceil (geometry.boxInCell.getBottom());
    return geometry;
}

PictureStore::Key keyFor (const PictureStore::Source& source, const PictureStore::Geometry& geometry)
{
    PictureStore::Key key;
    key.data = source.data;
    key.cachedPixels = source.cached.getPixelData();
    key.frameCount = source.frameCount;
    key.width = toFixed (geometry.boxInCell.getWidth());
    key.height = toFixed (geometry.boxInCell.getHeight());
    key.phaseX = toFixed (geometry.boxInCell.getX());
    key.phaseY = toFixed (geometry.boxInCell.getY());
    return key;
}

bool fromSameSource (const PictureStore::Key& a, const PictureStore::Key& b)
{
    return a.data == b.data && a.cachedPixels == b.cachedPixels && a.frameCount == b.frameCount;
}

void drawStretched (juce::Graphics& g, const PictureStore::ScaledSet& set, int index, const Placement& p)
{
    if (index >= set.getNumFrames() || ! set.getFrame (index).isValid())
        return;

    const auto toUser = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                            .getTransformToFit (set.geometry.boxInCell, p.deviceBox - p.origin.toFloat())
                            .translated (p.origin.toFloat())
                            .followedBy (p.toDevice.inverted());
    g.drawImageTransformed (set.getFrame (index), toUser);
}

void drawAtWholePixels (juce::Graphics& g, const PictureStore::ScaledSet& set, int index, const Placement& p,
                        const PictureStore::Geometry& geometry)
{
    // A box larger than the frame is drawn from the full-size frame, as it always was.
    if (! p.exact || geometry.fullSize)
    {
        drawStretched (g, set, index, p);
        return;
    }

    if (index >= set.getNumFrames() || ! set.getFrame (index).isValid())
        return;

    // The renderer copies an image whose transform to the device is a translation within 1/8 of
    // a whole pixel; a sixteenth keeps rounding errors of the inverse on the right side of it.
    constexpr float nudge = 1.0f / 16.0f;
    const auto toUser =
        juce::AffineTransform::translation ((float) p.origin.x + nudge, (float) p.origin.y + nudge)
            .followedBy (p.toDevice.inverted());
    g.drawImageTransformed (set.getFrame (index), toUser);
}
} // namespace

void ScaledPicture::drawFrame (juce::Graphics& g, int index, juce::Rectangle<float> box)
{
    if (data == nullptr || index < 0 || index >= frameCount || box.isEmpty() || ! box.isFinite())
        return;

    const auto source = resolveSource();
    if (! source.isValid())
        return;

    if (PictureStore::isReferenceDrawing())
    {
        drawReference (g, source, index, box);
        return;
    }

    const auto placement = placementFor (g, box);
    const auto geometry = geometryFor (source, placement, box);

    if (geometry.cellWidth <= 0 || geometry.cellHeight <= 0 || geometry.cellWidth > largestCell ||
        geometry.cellHeight > largestCell)
        return;

    hasLastPlacement = true;
    lastToDevice = placement.toDevice;
    lastExact = placement.exact;
    lastBox = box;

    const auto key = keyFor (source, geometry);
    auto& store = *PictureStore::getInstance();

    if (current != nullptr && current->key == key)
    {
        letGo (pending, false);
        drawAtWholePixels (g, *current, index, placement, geometry);
        return;
    }

    const auto pendingMatches = pending != nullptr && pending->key == key;

    if (pendingMatches && pending->isReady())
    {
        adopt (current, pending);
        letGo (pending, false);
        drawAtWholePixels (g, *current, index, placement, geometry);
        return;
    }

    // A picture from the image cache is at hand already and is scaled at once.
    if (current != nullptr && fromSameSource (current->key, key) && key.cachedPixels == nullptr)
    {
        // A new size: the frames held are drawn stretched until the new ones are built.
        if (! pendingMatches)
        {
            adopt (pending, store.obtain (key, source, geometry));
            waitForPending = false;
            store.buildLater (*pending, settleMs, true);
        }

        if (pending->isReady())
        {
            adopt (current, pending);
            letGo (pending, false);
            drawAtWholePixels (g, *current, index, placement, geometry);
        }
        else
        {
            drawStretched (g, *current, index, placement);
        }
        return;
    }

    // Asked for ahead of time for a picture that appears once complete: nothing to show yet.
    if (pendingMatches && current == nullptr && key.cachedPixels == nullptr && ! waitForPending)
        return;

    // Nothing to show at all (a first draw, or another picture): built now.
    auto set = pendingMatches ? pending : store.obtain (key, source, geometry);
    store.buildNow (*set);
    adopt (current, set);
    letGo (pending, false);
    drawAtWholePixels (g, *current, index, placement, geometry);
}

void ScaledPicture::drawReference (juce::Graphics& g, const PictureStore::Source& source, int index,
                                   juce::Rectangle<float> box)
{
    const auto picture = PictureStore::getInstance()->getFullSizePicture (data, dataSize, source.cached);
    const auto frame = EmbeddedResources::getFrame (picture, frameCount, index);

    if (frame.isValid())
        g.drawImage (frame, box, juce::RectanglePlacement::stretchToFit);
}

//==================================================================================================
void ScaledPicture::prepare (juce::Component& owner, juce::Rectangle<float> box)
{
    if (current != nullptr || pending != nullptr || data == nullptr || box.isEmpty() || ! box.isFinite() ||
        PictureStore::isReferenceDrawing())
        return;

    // Nothing is built for a section that is hidden (the window itself need not be shown yet).
    for (auto* c = &owner; c->getParentComponent() != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return;

    // A picture from the image cache is at hand: scaled where it is drawn.
    const auto source = resolveSource();
    if (! source.isValid() || source.cached.isValid())
        return;

    // Where the screen's pixels will most likely lie: the window at whole pixels, scaled as the
    // component will be. A wrong guess costs only the frames built for it.
    const auto* window = owner.getTopLevelComponent();
    const auto position = window->getLocalPoint (&owner, juce::Point<float>());
    const auto toDevice = juce::AffineTransform::translation (position).scaled (
        juce::Component::getApproximateScaleFactorForComponent (&owner));
    const auto geometry = geometryFor (source, placementWith (toDevice, true, box), box);

    if (geometry.cellWidth <= 0 || geometry.cellHeight <= 0 || geometry.cellWidth > largestCell ||
        geometry.cellHeight > largestCell)
        return;

    auto& store = *PictureStore::getInstance();
    adopt (pending, store.obtain (keyFor (source, geometry), source, geometry));
    waitForPending = true;
    store.buildLater (*pending, 0, false);
}

void ScaledPicture::prepareLike (const ScaledPicture& other)
{
    if (! other.hasLastPlacement || data == nullptr || PictureStore::isReferenceDrawing())
        return;

    const auto source = resolveSource();
    if (! source.isValid())
        return;

    const auto placement = placementWith (other.lastToDevice, other.lastExact, other.lastBox);
    const auto geometry = geometryFor (source, placement, other.lastBox);
    const auto key = keyFor (source, geometry);

    if ((current != nullptr && current->key == key) || (pending != nullptr && pending->key == key))
        return;

    auto& store = *PictureStore::getInstance();
    adopt (pending, store.obtain (key, source, geometry));
    waitForPending = false;

    if (key.cachedPixels != nullptr)
        store.buildNow (*pending);
    else
        store.buildLater (*pending, 0, false);
}

bool ScaledPicture::isComplete() const
{
    return pending == nullptr || pending->isReady();
}

void ScaledPicture::release()
{
    letGo (current, false);
    letGo (pending, false);
}

void ScaledPicture::adopt (PictureStore::ScaledSet::Ptr& slot, PictureStore::ScaledSet::Ptr set)
{
    if (set == slot)
        return;

    if (set != nullptr)
        PictureStore::getInstance()->acquire (*set);

    auto previous = slot;
    slot = set;

    if (previous != nullptr)
        if (auto* store = PictureStore::getInstanceWithoutCreating())
            store->release (*previous, false);
}

void ScaledPicture::letGo (PictureStore::ScaledSet::Ptr& slot, bool keep)
{
    if (slot == nullptr)
        return;

    auto previous = slot;
    slot = nullptr;

    if (auto* store = PictureStore::getInstanceWithoutCreating())
        store->release (*previous, keep);
}
