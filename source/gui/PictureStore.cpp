/*
 * Keeps scaled copies of picture strips in a map and builds each set once, either on the calling
 * thread or on background builders. A set comes from obtain, is counted by acquire and release,
 * and gets its pixels through buildNow or buildLater, which both run the same build function and
 * end in finish. Whoever moves a set's state from waiting to building owns that build, so two
 * threads never scale the same set. The queue, its due times and the stopping and hold flags are
 * guarded by queueLock; the map of sets and the user counts have no lock.
 */
#include "PictureStore.h"

#include "PngRowReader.h"

namespace
{
std::atomic<bool> referenceDrawing { false };

// Wraps to zero after 2^32 ms, about 49.7 days, so times taken from it are compared only through
// their difference, never directly.
juce::uint32 now() noexcept
{
    return juce::Time::getMillisecondCounter();
}
} // namespace

JUCE_IMPLEMENT_SINGLETON (PictureStore)

//==================================================================================================
class PictureStore::Builder : public juce::Thread
{
public:
    explicit Builder (PictureStore& s)
        : juce::Thread ("K530 pictures")
        , store (s)
    {
    }

    // Takes one due set at a time, builds it without holding queueLock, then looks again. The
    // local pointer keeps the set alive even when release drops it from the map in the middle of a
    // build.
    void run() override
    {
        while (! threadShouldExit())
        {
            juce::uint32 waitMs = 0;
            auto found = false;
            auto set = store.takeNextDue (waitMs, found);

            if (set == nullptr)
            {
                std::unique_lock<std::mutex> lock (store.queueLock);
                // Set under this same lock, so a stop requested after takeNextDue returned is seen
                // here instead of being slept through.
                if (store.stopping)
                    return;
                if (found)
                    store.queueChanged.wait_for (lock, std::chrono::milliseconds (waitMs));
                else
                    store.queueChanged.wait (lock);
                continue;
            }

            // Two reasons to stop early: the whole store is going, or only this set has lost its
            // last user.
            const auto built = PictureStore::build (*set, [this, &set]
                                                    { return threadShouldExit() || set->cancelled.load(); });
            // Called for a stopped build too, since a thread in buildNow may be waiting for the
            // signal.
            store.finish (*set, built);
        }
    }

private:
    PictureStore& store;
};

//==================================================================================================
PictureStore::ScaledSet::ScaledSet (const Key& k, const Source& s, const Geometry& g)
    : key (k)
    , geometry (g)
    , source (s)
{
}

size_t PictureStore::ScaledSet::getBytes() const noexcept
{
    // The acquire load in isReady comes first: until it sees ready, another thread may still be
    // assigning cells.
    if (! isReady() || ! cells.isValid())
        return 0;

    const juce::Image::BitmapData pixels (cells, juce::Image::BitmapData::readOnly);
    return (size_t) pixels.lineStride * (size_t) cells.getHeight();
}

//==================================================================================================
PictureStore::PictureStore() = default;

PictureStore::~PictureStore()
{
    stopTimer();

    {
        const std::lock_guard<std::mutex> lock (queueLock);
        // Sets still queued are cancelled here; a set already being built is no longer in the
        // queue and stops through its thread's exit flag.
        stopping = true;
        for (auto& set : queue)
            set->cancelled = true;
        queue.clear();
    }
    queueChanged.notify_all();

    // A builder stops between two frames; the plug-in may be unloaded right after this.
    for (auto& builder : builders)
        builder->signalThreadShouldExit();
    // Waits without a time limit. All threads were signalled beforehand, so they wind down side by
    // side, and the sets and the broadcaster they use are destroyed only after the last has ended.
    for (auto& builder : builders)
        builder->stopThread (-1);

    builders.clear();
    sets.clear();
    clearSingletonInstance();
}

//==================================================================================================
PictureStore::ScaledSet::Ptr PictureStore::obtain (const Key& key, const Source& source,
                                                   const Geometry& geometry)
{
    // For a key already present the source and geometry passed in are ignored: boxes that differ
    // by less than the key can tell share the first one's frames.
    const auto found = sets.find (key);
    if (found != sets.end())
        return found->second;

    ScaledSet::Ptr set (new ScaledSet (key, source, geometry));
    sets.emplace (key, set);
    return set;
}

void PictureStore::buildNow (ScaledSet& set)
{
    // Claims the set if it is still waiting, even when it is queued with a delay that has not run
    // out.
    auto mine = false;

    {
        const std::lock_guard<std::mutex> lock (queueLock);
        auto expected = (int) ScaledSet::waiting;

        if (set.state.compare_exchange_strong (expected, ScaledSet::building))
        {
            mine = true;
            queue.erase (std::remove (queue.begin(), queue.end(), ScaledSet::Ptr (&set)), queue.end());
        }
    }

    // The build runs outside the lock, so builders can go on taking other sets meanwhile. The
    // signal is never reset, so the wait returns at once for a set already finished; it also
    // returns for an abandoned one, which has no frames.
    if (mine)
        finish (set, build (set, [] { return false; }));
    else
        set.finished.wait (-1);
}

void PictureStore::buildLater (ScaledSet& set, int delayMs, bool announce)
{
    // Whoever asks for an announcement gets it, also from a build already under way or just done.
    if (announce)
    {
        // Raised before the state is checked: the other way round, a build finishing between the
        // two steps would go unannounced.
        set.announceWhenReady = true;
        if (set.isReady())
            readyBroadcaster.sendChangeMessage();
    }

    {
        const std::lock_guard<std::mutex> lock (queueLock);

        if (set.state.load() != ScaledSet::waiting)
            return;

        // Asking again for a set still in the queue moves its due time instead of adding a second
        // entry, so repeated requests keep postponing the build.
        set.dueTime = now() + (juce::uint32) juce::jmax (0, delayMs);

        if (std::find (queue.begin(), queue.end(), ScaledSet::Ptr (&set)) == queue.end())
            queue.push_back (&set);
    }

    // Threads are made at the first request, so a store that only builds on the spot never starts
    // one.
    if (builders.empty())
    {
        for (int i = 0; i < getNumBuilders(); ++i)
        {
            builders.push_back (std::make_unique<Builder> (*this));
            // Below the message thread: a build is never more urgent than a paint.
            builders.back()->startThread (juce::Thread::Priority::low);
        }
    }

    queueChanged.notify_all();
}

int PictureStore::getNumBuilders()
{
    // One core gives 0, raised to 1; six give 3; sixteen give 8, cut to 4.
    return juce::jlimit (1, 4, juce::SystemStats::getNumCpus() / 2);
}

PictureStore::ScaledSet::Ptr PictureStore::takeNextDue (juce::uint32& waitMs, bool& found)
{
    const std::lock_guard<std::mutex> lock (queueLock);
    found = false;

    // With found left false the builder sleeps without a time limit, until it is notified.
    if (queue.empty() || buildsHeld)
        return nullptr;

    const auto time = now();
    auto next = queue.begin();

    // The signed difference keeps the order right across the counter's wrap: due times 4294967286
    // and 5 are 15 ms apart, and the first counts as earlier.
    for (auto i = queue.begin(); i != queue.end(); ++i)
        if ((int) ((*i)->dueTime - (*next)->dueTime) < 0)
            next = i;

    found = true;
    const auto remaining = (int) ((*next)->dueTime - time);

    if (remaining > 0)
    {
        waitMs = (juce::uint32) remaining;
        return nullptr;
    }

    auto set = *next;
    queue.erase (next);
    auto expected = (int) ScaledSet::waiting;
    return set->state.compare_exchange_strong (expected, ScaledSet::building) ? set : nullptr;
}

void PictureStore::finish (ScaledSet& set, bool built)
{
    // The release store publishes cells and frames to any thread that then sees ready through
    // isReady, so it has to come after build has filled them.
    set.state.store (built ? ScaledSet::ready : ScaledSet::abandoned, std::memory_order_release);
    set.finished.signal();

    if (built && set.announceWhenReady.load())
        readyBroadcaster.sendChangeMessage();
}

//==================================================================================================
void PictureStore::acquire (ScaledSet& set)
{
    ++set.users;
    // Takes the set back from the timer if it was being kept unused.
    set.keepWhenUnused = false;
}

void PictureStore::release (ScaledSet& set, bool keep)
{
    if (--set.users > 0)
        return;

    if (! set.isReady())
    {
        // Nobody waits for it any more: a waiting build never starts, a running one stops.
        set.cancelled = true;
        {
            const std::lock_guard<std::mutex> lock (queueLock);
            queue.erase (std::remove (queue.begin(), queue.end(), ScaledSet::Ptr (&set)), queue.end());
        }
        // May destroy the set when the map held the last reference, so nothing here touches it
        // afterwards.
        drop (set);
        return;
    }

    // A test's picture may be replaced under the same name at any time: never kept.
    if (keep && set.key.cachedPixels == nullptr)
    {
        // The flag tells a kept set from one just obtained and not yet acquired, which has no
        // users either and must not be dropped by the timer.
        set.keepWhenUnused = true;
        set.unusedSince = now();
        if (! isTimerRunning())
            startTimer (1000);
        return;
    }

    drop (set);
}

void PictureStore::drop (ScaledSet& set)
{
    const auto found = sets.find (set.key);
    // A newer set may have been made under the same key after this one left the map; comparing
    // pointers leaves that one in place.
    if (found != sets.end() && found->second.get() == &set)
        sets.erase (found);
}

void PictureStore::timerCallback()
{
    auto anyKept = false;

    for (auto i = sets.begin(); i != sets.end();)
    {
        auto& set = *i->second;

        if (set.users == 0 && set.keepWhenUnused)
        {
            // Checked once a second, so with the default 5000 ms a set goes up to about a second
            // after its time is over.
            if (now() - set.unusedSince >= (juce::uint32) keepUnusedMs)
            {
                i = sets.erase (i);
                continue;
            }
            anyKept = true;
        }
        ++i;
    }

    if (! anyKept)
        stopTimer();
}

int PictureStore::getNumSetsOf (const void* embeddedData) const
{
    return (int) std::count_if (sets.begin(), sets.end(),
                                [embeddedData] (const auto& entry)
                                { return entry.first.data == embeddedData; });
}

int PictureStore::getNumSetsWaiting() const
{
    // Counts sets being built and sets never queued as well, since anything not ready qualifies.
    return (int) std::count_if (sets.begin(), sets.end(),
                                [] (const auto& entry) { return ! entry.second->isReady(); });
}

void PictureStore::setBackgroundBuildsHeld (bool shouldHold)
{
    {
        const std::lock_guard<std::mutex> lock (queueLock);
        buildsHeld = shouldHold;
    }
    // Builders that found the store held sleep without a time limit and need waking once it is
    // released. A build already running is not interrupted by a hold.
    queueChanged.notify_all();
}

PictureStore::RepaintWhenReady::RepaintWhenReady (juce::Component& componentToRepaint)
    : component (componentToRepaint)
{
    PictureStore::getInstance()->getReadyBroadcaster().addChangeListener (this);
}

PictureStore::RepaintWhenReady::~RepaintWhenReady()
{
    // Does not create the store, which may already be gone when a component is destroyed late.
    if (auto* store = PictureStore::getInstanceWithoutCreating())
        store->getReadyBroadcaster().removeChangeListener (this);
}

size_t PictureStore::getBytesHeld() const
{
    size_t bytes = 0;
    for (const auto& entry : sets)
        bytes += entry.second->getBytes();
    return bytes;
}

//==================================================================================================
void PictureStore::setReferenceDrawing (bool shouldDrawFromFullSize)
{
    referenceDrawing = shouldDrawFromFullSize;

    if (! shouldDrawFromFullSize)
        if (auto* store = getInstanceWithoutCreating())
            store->fullSizePictures.clear();
}

bool PictureStore::isReferenceDrawing() noexcept
{
    return referenceDrawing.load();
}

juce::Image PictureStore::getFullSizePicture (const void* data, size_t size, const juce::Image& cached)
{
    if (cached.isValid())
        return cached;

    auto& picture = fullSizePictures[data];
    // A failed decode leaves an invalid image in the map, so the next call tries again.
    if (! picture.isValid() && data != nullptr)
        picture = juce::ImageFileFormat::loadFrom (data, size);
    return picture;
}

//==================================================================================================
bool PictureStore::build (ScaledSet& set, const std::function<bool()>& shouldStop)
{
    const auto& source = set.source;
    const auto& geometry = set.geometry;
    const auto frameWidth = source.width, frameHeight = source.getFrameHeight();
    const auto count = source.frameCount;

    // Returning true means finished, not drawn: the set becomes ready with no frames, so
    // getNumFrames has to be checked before getFrame. Only a stopped build returns false.
    if (! source.isValid() || geometry.cellWidth <= 0 || geometry.cellHeight <= 0)
        return true; // nothing to draw, and nothing to try again

    // The full-size frames come from the cached picture, or row by row from the embedded bytes;
    // data that cannot be read by rows is decoded whole, as a last resort.
    auto whole = source.cached;
    std::unique_ptr<PngRowReader> reader;
    juce::Image frame;

    if (! whole.isValid())
    {
        reader = std::make_unique<PngRowReader> (source.data, source.size);

        if (reader->isOpen() && reader->getWidth() == source.width && reader->getHeight() == source.height)
        {
            // One frame-sized buffer serves the whole strip, as each frame is drawn into its cell
            // before the next is read.
            frame = juce::Image (juce::Image::ARGB, frameWidth, frameHeight, false);
        }
        else
        {
            reader.reset();
            whole = juce::ImageFileFormat::loadFrom (source.data, source.size);

            if (whole.getWidth() != source.width || whole.getHeight() != source.height)
                return true;
        }
    }

    // An opaque picture filling whole pixels needs no alpha: its cells are copied, not blended.
    const auto opaque = (whole.isValid() ? ! whole.hasAlphaChannel() : ! reader->hasAlpha()) &&
                        geometry.boxInCell == geometry.boxInCell.toNearestInt().toFloat();
    // All cells are stacked in one image: with 4 frames and cells 50 high it is 200 high, and
    // frame 2 starts at row 100. A box edge within a pixel covers that pixel only partly, which
    // needs alpha.
    juce::Image cells (opaque ? juce::Image::RGB : juce::Image::ARGB, geometry.cellWidth,
                       geometry.cellHeight * count, true);
    juce::Array<juce::Image> frames;
    frames.ensureStorageAllocated (count);

    for (int i = 0; i < count; ++i)
    {
        if (shouldStop())
            return false;

        auto picture = whole.isValid()
                           ? whole.getClippedImage ({ 0, i * frameHeight, frameWidth, frameHeight })
                       : reader->readRows (frame, 0, frameHeight) ? frame
                                                                  : juce::Image();

        // The clipped image shares the pixels of cells, so drawing into it fills the strip
        // directly.
        auto cell =
            cells.getClippedImage ({ 0, i * geometry.cellHeight, geometry.cellWidth, geometry.cellHeight });

        if (picture.isValid())
        {
            juce::Graphics g (cell);
            g.drawImageTransformed (picture, geometry.frameToCell);
        }

        // Added even when the frame could not be read, so index i stays frame i.
        frames.add (cell);
    }

    // Assigned only once every frame is done, so an abandoned set holds no pixels.
    set.cells = cells;
    set.frames = std::move (frames);
    return true;
}
