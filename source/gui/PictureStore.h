#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

/** The editor's pictures as they are drawn: each strip of frames scaled to the size of the box it
    is drawn into, in the screen's own pixels, with the box's position within a pixel baked in, so
    that a frame is copied to whole pixels instead of being resampled at every paint. Boxes larger
    than the pictures hold the frames at full size instead.

    One set of scaled frames serves every picture drawn at the same size and position within a
    pixel, across all open editors. A set whose last user went away stays a few seconds, so that
    an editor opened again soon after finds its pictures ready; a set replaced by one at a new size
    goes at once.

    Full-size pictures are decoded one frame at a time straight from the embedded bytes and never
    held. A picture put into juce::ImageCache under the address of its embedded bytes (as the
    tests do) is used instead of the embedded one.

    Sets are built where they are first drawn, or by background threads when they are asked for
    ahead of time (a new size, the other tape formula's reels); those threads only ever touch the
    store and the set they build, and the store stops them when it goes.

    Message thread only, except where said.
*/
class PictureStore : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    PictureStore();
    ~PictureStore() override;

    JUCE_DECLARE_SINGLETON (PictureStore, false)

    /** What a set is scaled from. */
    struct Source
    {
        const void* data = nullptr; // the embedded bytes
        size_t size = 0;
        juce::Image cached;        // the picture found in the image cache, when there is one
        int width = 0, height = 0; // the picture's own size
        int frameCount = 1;

        int getFrameHeight() const noexcept { return frameCount > 0 ? height / frameCount : 0; }
        bool isValid() const noexcept { return width > 0 && getFrameHeight() > 0; }
    };

    /** Where a set's frames go: a frame's full-size pixels are mapped by frameToCell into a cell
        of cellWidth x cellHeight, and the box it was drawn into lies at boxInCell. */
    struct Geometry
    {
        juce::AffineTransform frameToCell;
        juce::Rectangle<float> boxInCell;
        int cellWidth = 0, cellHeight = 0;
        /** A box larger than the frame: the cells hold the frames at full size, drawn stretched
            as they always were, since scaled copies would hold more than the picture itself. */
        bool fullSize = false;
    };

    /** Sets are told apart by their source and their box on the screen, to 1/1024 of a pixel. */
    struct Key
    {
        const void* data = nullptr;
        const void* cachedPixels = nullptr;
        int frameCount = 0;
        int width = 0, height = 0, phaseX = 0, phaseY = 0;

        auto tied() const { return std::tie (data, cachedPixels, frameCount, width, height, phaseX, phaseY); }
        bool operator== (const Key& other) const { return tied() == other.tied(); }
        bool operator<(const Key& other) const { return tied() < other.tied(); }
    };

    class ScaledSet : public juce::ReferenceCountedObject
    {
    public:
        using Ptr = juce::ReferenceCountedObjectPtr<ScaledSet>;

        bool isReady() const noexcept { return state.load (std::memory_order_acquire) == ready; }
        /** Valid once ready; an invalid image where a frame could not be read. */
        const juce::Image& getFrame (int index) const { return frames.getReference (index); }
        int getNumFrames() const noexcept { return frames.size(); }
        size_t getBytes() const noexcept;

        const Key key;
        const Geometry geometry;

    private:
        friend class PictureStore;
        ScaledSet (const Key&, const Source&, const Geometry&);

        enum State
        {
            waiting,
            building,
            ready,
            abandoned
        };

        // A picture from the image cache is held as long as the set, as a look holding its frames
        // would hold it: no other picture can take its place under the same address meanwhile.
        Source source;
        juce::Image cells;
        juce::Array<juce::Image> frames;
        std::atomic<int> state { waiting };
        std::atomic<bool> cancelled { false };
        juce::WaitableEvent finished { true };
        juce::uint32 dueTime = 0;
        std::atomic<bool> announceWhenReady { false };
        int users = 0;
        bool keepWhenUnused = false;
        juce::uint32 unusedSince = 0;
    };

    /** The set for a key, made from the source when the store has none yet (not built). */
    ScaledSet::Ptr obtain (const Key&, const Source&, const Geometry&);

    /** Builds the set on this thread unless it is ready, or waits for the thread building it. */
    void buildNow (ScaledSet&);

    /** Hands the set to the background threads, to be built after a delay; when announce is
        set, listeners hear when it is ready. */
    void buildLater (ScaledSet&, int delayMs, bool announce);

    /** Users hold sets; a set nobody holds is dropped, a few seconds later when keep is set. */
    void acquire (ScaledSet&);
    void release (ScaledSet&, bool keep);

    /** Told on the message thread whenever a set asked for with announce has become ready. */
    juce::ChangeBroadcaster& getReadyBroadcaster() noexcept { return readyBroadcaster; }

    /** Repaints a component whenever frames built in the background for a new size are ready,
        so that what was drawn stretched meanwhile is drawn again at whole pixels. */
    class RepaintWhenReady : private juce::ChangeListener
    {
    public:
        explicit RepaintWhenReady (juce::Component& componentToRepaint);
        ~RepaintWhenReady() override;

    private:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { component.repaint(); }
        juce::Component& component;
    };

    int getNumSets() const noexcept { return (int) sets.size(); }
    /** The sets held of one embedded picture, at whatever size. */
    int getNumSetsOf (const void* embeddedData) const;
    /** The sets asked for and not built yet. */
    int getNumSetsWaiting() const;
    size_t getBytesHeld() const;

    /** For the tests: while held, the background threads start no build; how long a set nobody
        holds is kept. */
    void setBackgroundBuildsHeld (bool shouldHold);
    void setKeepUnusedMs (int milliseconds) noexcept { keepUnusedMs = milliseconds; }

    /** For the pixel tests: while on, pictures are drawn as they always were, every frame
        resampled from the full-size picture. */
    static void setReferenceDrawing (bool shouldDrawFromFullSize);
    static bool isReferenceDrawing() noexcept;
    /** The full-size picture the reference drawing uses. */
    juce::Image getFullSizePicture (const void* data, size_t size, const juce::Image& cached);

    /** Background threads: half the cores, at most four. */
    static int getNumBuilders();

private:
    class Builder;

    static bool build (ScaledSet&, const std::function<bool()>& shouldStop);
    void timerCallback() override;
    void drop (ScaledSet&);
    ScaledSet::Ptr takeNextDue (juce::uint32& waitMs, bool& found);
    void finish (ScaledSet&, bool built);

    std::map<Key, ScaledSet::Ptr> sets;
    juce::ChangeBroadcaster readyBroadcaster;

    std::mutex queueLock;
    std::condition_variable queueChanged;
    std::vector<ScaledSet::Ptr> queue;
    bool stopping = false, buildsHeld = false;
    std::vector<std::unique_ptr<Builder>> builders;

    std::map<const void*, juce::Image> fullSizePictures;
    int keepUnusedMs = 5000;

    JUCE_DECLARE_NON_COPYABLE (PictureStore)
};
