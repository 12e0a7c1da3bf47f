/*
 * Compares panels drawn from the store's scaled pictures with the same panels drawn in reference
 * mode, and counts the sets and bytes the store holds along the way. Most tests draw a panel or a
 * ScaledPicture, since drawing is what asks for a set, then question the shared store. Reference
 * drawing, held builds and the keep time are settings of the whole process, so the fixture puts
 * them back and the counting tests begin with an empty store. Waiting is done by running the
 * message loop, while the fade tests stop the timers and call the ticks themselves.
 */
#include "gui/PictureStore.h"
#include "EditorTestSupport.h"
#include "gui/BarGUI.h"
#include "gui/FXGUI.h"
#include "gui/MainGUI.h"
#include "gui/ScaledPicture.h"

using namespace k530test;

namespace
{
using Anim = TapeFXAnimation;

// Runs the message loop for this long, so that timers and posted messages arrive. A plain sleep on
// this thread would hold them back.
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

// Returns as soon as the condition holds, so the limit costs time only on a failure.
bool pumpUntil (const std::function<bool()>& done, int limitMs = 10000)
{
    for (const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
         juce::Time::getMillisecondCounter() < deadline;)
    {
        if (done())
            return true;
        pump (10);
    }
    // Asked once more after the deadline, as the last pump may have brought the condition about.
    return done();
}

PictureStore& pictureStore()
{
    return *PictureStore::getInstance();
}

// The straightforward drawing, every frame resampled from the full-size picture, while it lives.
struct ScopedReferenceDrawing
{
    // The switch is a plain on and off for the whole process. Scopes do not nest: the end of an
    // inner one would turn reference drawing off for the outer one as well.
    ScopedReferenceDrawing() { PictureStore::setReferenceDrawing (true); }
    ~ScopedReferenceDrawing() { PictureStore::setReferenceDrawing (false); }
};

juce::Image snapshot (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, scale);
}

juce::Image referenceSnapshot (juce::Component& c, float scale = 1.0f)
{
    // Lives until the picture to be returned has been made, so the whole snapshot is drawn in
    // reference mode.
    const ScopedReferenceDrawing reference;
    return snapshot (c, scale);
}

// How far apart two pictures of one size are, in levels of 255 per channel: the mean over the
// whole picture, and the mean of the worst 16 x 16 block.
struct Difference
{
    // Both are worked out for each channel and the largest is kept, so an error in one colour is
    // not thinned out by the other three.
    double mean = 0.0, worstBlock = 0.0;
    int worstPixel = 0;
};

Difference differenceOf (const juce::Image& a, const juce::Image& b)
{
    Difference d;
    EXPECT_EQ (a.getBounds(), b.getBounds());
    // Pictures of different sizes cannot be compared pixel by pixel, and an empty one would mean
    // dividing by zero. The expectation above has already reported a mismatch, so the zeros
    // returned here do not hide it.
    if (a.getBounds() != b.getBounds() || a.getWidth() == 0)
        return d;

    // An opaque panel's snapshot has no alpha channel: compared as ARGB pixels, four bytes each.
    const auto argbA = a.convertedToFormat (juce::Image::ARGB),
               argbB = b.convertedToFormat (juce::Image::ARGB);
    const juce::Image::BitmapData da (argbA, juce::Image::BitmapData::readOnly),
        db (argbB, juce::Image::BitmapData::readOnly);
    // Channels are compared by byte position, which needs no knowledge of their order because both
    // pictures have the same format.
    const auto channelOf = [] (const juce::Image::BitmapData& data, int x, int y, int c)
    { return (int) data.getPixelPointer (x, y)[c]; };

    double total[4] = {};
    constexpr int block = 16;

    for (int by = 0; by < a.getHeight(); by += block)
        for (int bx = 0; bx < a.getWidth(); bx += block)
        {
            double blockTotal[4] = {};
            // Blocks at the right and bottom edges may be smaller: a height of 330 is 20 blocks of
            // 16 and a last one of 10. The block's mean is divided by its own w * h.
            const auto w = juce::jmin (block, a.getWidth() - bx), h = juce::jmin (block, a.getHeight() - by);

            for (int y = by; y < by + h; ++y)
                for (int x = bx; x < bx + w; ++x)
                    for (int c = 0; c < 4; ++c)
                    {
                        const auto diff = std::abs (channelOf (da, x, y, c) - channelOf (db, x, y, c));
                        blockTotal[c] += diff;
                        total[c] += diff;
                        d.worstPixel = juce::jmax (d.worstPixel, diff);
                    }

            // A block that is 3 levels out in every pixel scores 3, but one pixel out by 255 among
            // 256 scores less than 1, which is why the worst pixel is kept separately.
            for (auto channelTotal : blockTotal)
                d.worstBlock = juce::jmax (d.worstBlock, channelTotal / (w * h));
        }

    for (auto channelTotal : total)
        d.mean = juce::jmax (d.mean, channelTotal / ((double) a.getWidth() * a.getHeight()));

    return d;
}

void expectSamePixels (juce::Component& panel, const juce::String& what, float scale = 1.0f)
{
    SCOPED_TRACE (what + " at " + juce::String (panel.getWidth()) + " x " + juce::String (panel.getHeight()) +
                  ", scale " + juce::String (scale));
    // Nothing runs the message loop between the two snapshots, so no timer can move the panel on
    // and both show the same state.
    const auto reference = referenceSnapshot (panel, scale);
    const auto drawn = snapshot (panel, scale);
    const auto d = differenceOf (reference, drawn);
    std::cout << "    " << what << ", " << panel.getWidth() << " x " << panel.getHeight() << " at " << scale
              << ": mean " << juce::String (d.mean, 3) << ", worst 16 x 16 block "
              << juce::String (d.worstBlock, 2) << ", worst pixel " << d.worstPixel << " levels\n";
    // The mean would notice a shift of the whole panel, and the block limit a small part that is
    // wrong and would vanish in the mean.
    EXPECT_LT (d.mean, 1.0);
    EXPECT_LE (d.worstBlock, 3.0);
    // Frames scaled as the reference scales them and copied to whole pixels differ by rounding
    // alone; a frame out by a fraction of a pixel shows at its edges.
    EXPECT_LE (d.worstPixel, 8);
}

struct PictureStoreTest : public EditorFixture
{
    // Runs even when a failed assertion ends a test early. Builds left held or a changed keep time
    // would otherwise carry over into the next test.
    ~PictureStoreTest() override
    {
        PictureStore::setReferenceDrawing (false);
        pictureStore().setBackgroundBuildsHeld (false);
        pictureStore().setKeepUnusedMs (defaultKeepMs);
    }

    // Sets left over from an earlier test in the same process would count.
    static void emptyStore()
    {
        // With no keep time, unused sets go while the loop runs. A set still in use would stay and
        // fail the wait, so this is called before a test makes its pictures.
        pictureStore().setKeepUnusedMs (0);
        EXPECT_TRUE (pumpUntil ([] { return pictureStore().getNumSets() == 0; }, 5000));
        pictureStore().setKeepUnusedMs (defaultKeepMs);
    }

    // The address of the embedded data identifies a picture in the store, so it is what the set
    // counts are asked for. The size is not needed.
    static const void* dataOf (const char* resourceName)
    {
        int size = 0;
        return EmbeddedResources::getData (resourceName, size);
    }

    static constexpr int defaultKeepMs = 5000;
};

double mebibytes (size_t bytes)
{
    return (double) bytes / (1024.0 * 1024.0);
}

// The panels' sizes in editors of 784 x 630 and 1176 x 945 (design height 630).
struct EditorSize
{
    int width, deckHeight, mainHeight, barHeight;
};
// The second row is 1.5 times the first, with 382.5 and 265.5 cut to whole pixels, so width and
// height do not scale by exactly the same amount.
const EditorSize editorSizes[] = { { 784, 330, 255, 177 }, { 1176, 495, 382, 265 } };
} // namespace

TEST_F (PictureStoreTest, ThePanelsLookAsWhenEveryFrameIsResampledFromTheFullSizePicture)
{
    struct Deck
    {
        const char* what;
        // `left` and `right` are frame positions and may lie between two frames, as 37.5 does. The
        // last three are opacities from 0 to 1.
        float formula, left, right, thru, reels900, reels456;
    };
    // Frame positions and opacities as the timers would leave them: turning reels, THRU fading
    // in, and a formula cross-fade with the outgoing set half gone on top.
    const Deck decks[] = {
        { "reels at rest", 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f },
        { "reels turning", 0.0f, 37.5f, 22.5f, 0.0f, 1.0f, 0.0f },
        { "reels at their last frames", 0.0f, 89.0f, 59.0f, 0.0f, 1.0f, 0.0f },
        { "THRU fading in", 0.0f, 12.0f, 40.0f, 0.6f, 1.0f, 0.0f },
        { "THRU", 0.0f, 61.0f, 7.0f, 1.0f, 1.0f, 0.0f },
        { "formula cross-fade", 1.0f, 50.0f, 30.0f, 0.0f, 0.4f, 1.0f },
    };

    for (const auto& size : editorSizes)
    {
        // One deck serves all the cases of a size, so later cases are drawn with sets that earlier
        // ones asked for.
        FXGUI deck (*processor);
        deck.setSize (size.width, size.deckHeight);

        for (const auto& d : decks)
        {
            processor->tapeFormula = d.formula;
            deck.tapeAnimation.setFramePositions (d.left, d.right);
            deck.tapeAnimation.setOpacities (d.thru, d.reels900, d.reels456);
            expectSamePixels (deck, d.what);
        }

        MainGUI main (*processor);
        main.setSize (size.width, size.mainHeight);
        expectSamePixels (main, "main panel");
        processor->bypass = 1.0f;
        expectSamePixels (main, "main panel, bypassed");
        // The processor is shared with the next size, whose first main panel is expected not to be
        // bypassed.
        processor->bypass = 0.0f;

        BarGUI bar (*processor);
        bar.setSize (size.width, size.barHeight);
        expectSamePixels (bar, "lower bar");
    }
}

TEST_F (PictureStoreTest, AResizedEditorOnceSettledLooksAsWhenEveryFrameIsResampled)
{
    auto editor = openEditor();
    snapshotOf (*editor);
    editor->setSize (1176, 945);
    // Drawing at the new size is what asks for the new sets. Without it the wait below could find
    // nothing waiting and end at once.
    snapshotOf (*editor);
    ASSERT_TRUE (pumpUntil ([] { return pictureStore().getNumSetsWaiting() == 0; }));
    expectSamePixels (*editor, "editor resized from 784 x 630");
}

TEST_F (PictureStoreTest, AScaledScreenGetsPicturesAtItsOwnPixels)
{
    // At 2x the pictures' own sizes are the drawn sizes; beyond that they are drawn stretched
    // from their full size, as they always were.
    for (const auto scale : { 1.5f, 2.0f, 3.0f })
    {
        FXGUI deck (*processor);
        deck.setSize (784, 330);
        deck.tapeAnimation.setFramePositions (20.0f, 33.0f);
        // The scale multiplies the pixels and not the panel's size: at 1.5 the 784 x 330 deck is
        // drawn on 1176 x 495 pixels.
        expectSamePixels (deck, "deck", scale);

        MainGUI main (*processor);
        main.setSize (784, 255);
        expectSamePixels (main, "main panel", scale);
    }
}

TEST_F (PictureStoreTest, AnOpenEditorLeavesNoFullSizePictureInTheImageCache)
{
    auto editor = openEditor();
    snapshotOf (*editor);

    for (const auto& name : EmbeddedResources::getResourceNames())
    {
        if (! name.endsWith ("_png"))
            continue;

        int size = 0;
        const auto* data = EmbeddedResources::getData (name.toRawUTF8(), size);
        // JUCE's image cache files a picture loaded from memory under the address of its data, so
        // the same number is built here. An invalid image means that nothing is cached for it.
        EXPECT_FALSE (
            juce::ImageCache::getFromHashCode ((juce::int64) (juce::pointer_sized_int) data).isValid())
            << name;
    }
}

TEST_F (PictureStoreTest, AnEditorHoldsItsPicturesAtTheSizeTheyAreDrawnAndTheOtherReelsOnlyOnceNeeded)
{
    // Sets left by other tests would add to both the byte limit and the counts.
    emptyStore();
    const auto* reel456 = dataOf ("K530_TAPE_reel_L_456_15_png");
    const auto* reel900 = dataOf ("K530_TAPE_reel_L_900_15_png");
    auto editor = openEditor();
    snapshotOf (*editor);

    // All the pictures at their full size would be about 371 MiB, half of it the reels.
    EXPECT_LT (mebibytes (pictureStore().getBytesHeld()), 63.0);
    EXPECT_EQ (pictureStore().getNumSetsOf (reel900), 1);
    EXPECT_EQ (pictureStore().getNumSetsOf (reel456), 0);

    // The formula changes: its reels are built in the background, and the old ones go once
    // faded out and the window is resized.
    auto& animation = editor->pluginGUI.fxGUI.tapeAnimation;
    // From here the fade moves only through the callbacks below, however long the message loop
    // runs.
    animation.stopTimer (Anim::fadeTimer);
    processor->tapeFormula = 1.0f;
    // The first tick after the change asks for the new reels. Their set is counted straight away,
    // before it has any complete frames.
    animation.timerCallback (Anim::fadeTimer);
    EXPECT_EQ (pictureStore().getNumSetsOf (reel456), 1);
    EXPECT_FALSE (animation.areReelsComplete (1));
    ASSERT_TRUE (pumpUntil ([&] { return animation.areReelsComplete (1); }));
    // Ten ticks are enough for both fades at 0.2 a tick: four more bring the incoming reels from
    // 0.2 to 1, and five take the outgoing ones from 1 to 0.
    for (int tick = 0; tick < 10; ++tick)
        animation.timerCallback (Anim::fadeTimer);
    ASSERT_EQ (animation.get900ReelsAlpha(), 0.0f);

    editor->setSize (1176, 945);
    snapshotOf (*editor);
    ASSERT_TRUE (pumpUntil ([] { return pictureStore().getNumSetsWaiting() == 0; }));
    // A second drawing is needed, because the old size's sets are let go when the finished new
    // ones are drawn and not when they are built.
    snapshotOf (*editor);
    // Each side is 1.5 times as long, so the pictures need 2.25 times the bytes: 63 x 2.25 is
    // about 142.
    EXPECT_LT (mebibytes (pictureStore().getBytesHeld()), 143.0);
    EXPECT_EQ (pictureStore().getNumSetsOf (reel900), 0);
    EXPECT_EQ (pictureStore().getNumSetsOf (reel456), 1);
}

TEST_F (PictureStoreTest, ACollapsedSectionHasNoPicturesBuiltUntilItIsShown)
{
    emptyStore();
    // Has to be stored before the editor opens, so that the deck is already collapsed at the first
    // drawing.
    store (StateKeys::expandDeck, 1);
    auto editor = openEditor();
    snapshotOf (*editor);
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf ("K530_TAPE_reel_L_900_15_png")), 0);
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf ("_K530_background_fx_png")), 0);
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf ("_K530_background_lowfx_png")), 0);
    // Shows that the editor did draw, so the zeros above belong to the collapsed section and not
    // to an editor without pictures.
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf ("_K530_background_main_png")), 1);
}

TEST_F (PictureStoreTest, PicturesOfOneResourceDrawnAtOneSizeShareOneScaledSet)
{
    emptyStore();
    juce::Image canvas (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (canvas);
    const juce::Rectangle<float> box (10.5f, 20.25f, 75.5f, 75.5f);

    ScaledPicture first ("KNB_main_png", 151), second ("KNB_main_png", 151);
    first.drawFrame (g, 3, box);
    const auto bytes = pictureStore().getBytesHeld();
    EXPECT_GT (bytes, 0u);
    // Frame 70 comes from the set that drawing frame 3 brought in. A set covers the whole strip,
    // so another frame adds no bytes.
    second.drawFrame (g, 70, box);
    EXPECT_EQ (pictureStore().getBytesHeld(), bytes);
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf ("KNB_main_png")), 1);

    // Another picture, or the same one elsewhere within a pixel, has a set of its own.
    ScaledPicture other ("K530_KNBIG_IN_png", 151), moved ("KNB_main_png", 151);
    other.drawFrame (g, 3, box);
    moved.drawFrame (g, 3, box.translated (0.5f, 0.0f));
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf ("K530_KNBIG_IN_png")), 1);
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf ("KNB_main_png")), 2);
}

TEST_F (PictureStoreTest, APictureDrawnLargerThanItIsHoldsNoMoreThanItsFullSize)
{
    emptyStore();
    ScaledPicture screw ("K530_KNsml_SCREW_png", 140);
    const juce::Rectangle<float> box (3.5f, 4.25f, 90.0f, 90.0f);
    // Turns the switch on and off again within each call, so two calls in one expression may run
    // in either order.
    const auto drawn = [&] (bool reference)
    {
        juce::Image canvas (juce::Image::ARGB, 100, 100, true);
        juce::Graphics g (canvas);
        PictureStore::setReferenceDrawing (reference);
        screw.drawFrame (g, 70, box);
        PictureStore::setReferenceDrawing (false);
        return canvas;
    };

    // Both ways stretch the same full-size picture here, so not even a rounding difference is
    // allowed.
    EXPECT_EQ (differenceOf (drawn (false), drawn (true)).worstPixel, 0);
    // 34 pixels of 4 bytes in 4760 rows, which is 140 frames of 34 rows: 647360 bytes. Frames of
    // 90 x 90 would take about seven times as much.
    EXPECT_EQ (pictureStore().getBytesHeld(), (size_t) (34 * 4) * 4760);
}

TEST_F (PictureStoreTest, EditorsOfOneSizeShareTheirPicturesWhichStayAWhileAfterTheLastOneCloses)
{
    emptyStore();
    // Short enough to wait for, yet well above the 100 ms pumped below, after which the sets must
    // still be there.
    pictureStore().setKeepUnusedMs (500);

    auto first = openEditor();
    snapshotOf (*first);
    const auto sets = pictureStore().getNumSets();
    const auto bytes = pictureStore().getBytesHeld();
    ASSERT_GT (sets, 0);

    {
        auto second = openEditor();
        snapshotOf (*second);
        EXPECT_EQ (pictureStore().getNumSets(), sets);
        EXPECT_EQ (pictureStore().getBytesHeld(), bytes);
    }

    first.reset();
    EXPECT_EQ (pictureStore().getNumSets(), sets);
    // The sets outlived the only editor using them, and the same counts after drawing show that
    // the new editor took them up again and added none.
    auto reopened = openEditor();
    snapshotOf (*reopened);
    EXPECT_EQ (pictureStore().getNumSets(), sets);
    EXPECT_EQ (pictureStore().getBytesHeld(), bytes);

    reopened.reset();
    pump (100);
    EXPECT_EQ (pictureStore().getNumSets(), sets);
    EXPECT_TRUE (pumpUntil ([] { return pictureStore().getNumSets() == 0; }, 5000));
}

TEST_F (PictureStoreTest, ANewSizeIsDrawnStretchedUntilItsFramesAreBuiltThenTheOldCopyGoes)
{
    emptyStore();
    const auto* name = "K530_TAPE_head_module_png";
    ScaledPicture picture (name);
    const auto drawn = [&picture] (juce::Rectangle<float> box, bool reference)
    {
        juce::Image canvas (juce::Image::ARGB, 400, 400, true);
        juce::Graphics g (canvas);
        PictureStore::setReferenceDrawing (reference);
        picture.draw (g, box);
        PictureStore::setReferenceDrawing (false);
        return canvas;
    };

    const juce::Rectangle<float> small (10.5f, 10.0f, 140.5f, 132.5f),
        large (15.25f, 15.5f, 210.75f, 198.75f);
    drawn (small, false);
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf (name)), 1);

    // Holding the builds keeps the time between the request and the finished frames open for as
    // long as the checks need, whatever the speed of the machine.
    pictureStore().setBackgroundBuildsHeld (true);
    const auto stretched = drawn (large, false);
    // The old set stays because the larger box is drawn from it, stretched, while the new one is
    // still empty.
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf (name)), 2);
    EXPECT_FALSE (picture.isComplete());
    // Close to the picture, if not as sharp.
    EXPECT_LT (differenceOf (stretched, drawn (large, true)).mean, 4.0);

    // Not built until the builds may run and the size has held for a while.
    pump (ScaledPicture::settleMs + 100);
    EXPECT_FALSE (picture.isComplete());
    pictureStore().setBackgroundBuildsHeld (false);
    ASSERT_TRUE (pumpUntil ([&] { return picture.isComplete(); }));
    // Finishing the build does not remove the old copy. The next drawing, which uses the new
    // frames, does.
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf (name)), 2);

    const auto sharp = drawn (large, false);
    EXPECT_EQ (pictureStore().getNumSetsOf (dataOf (name)), 1);
    EXPECT_LE (differenceOf (sharp, drawn (large, true)).worstPixel, 8);
}

TEST_F (PictureStoreTest, TheOutgoingReelsFadeOnlyOnceTheIncomingOnesAreComplete)
{
    processor->tapeFormula = 0.0f;
    Anim animation (*processor);
    animation.setSize (784, 330);
    // With both timers stopped, the opacities change only through the ticks made below, even while
    // the message loop is run.
    animation.stopTimer (Anim::stateTimer);
    animation.stopTimer (Anim::fadeTimer);
    snapshotOf (animation); // the 900 reels are drawn, and so placed

    pictureStore().setBackgroundBuildsHeld (true);
    processor->tapeFormula = 1.0f;

    // The incoming reels reach 1 at tick 5. Ticks 6 to 10 show that the outgoing ones stay at 1
    // however long the build takes, so the deck is never left without complete reels.
    for (int tick = 1; tick <= 10; ++tick)
    {
        SCOPED_TRACE ("tick " + juce::String (tick));
        animation.timerCallback (Anim::fadeTimer);
        EXPECT_NEAR (animation.get456ReelsAlpha(), juce::jmin (1.0f, 0.2f * (float) tick), 1.0e-6f);
        EXPECT_EQ (animation.get900ReelsAlpha(), 1.0f);
        EXPECT_FALSE (animation.areReelsComplete (1));
        // Painting meanwhile never waits for the reels being built.
        snapshotOf (animation);
    }

    pictureStore().setBackgroundBuildsHeld (false);
    ASSERT_TRUE (pumpUntil ([&] { return animation.areReelsComplete (1); }));

    // With the build finished, the outgoing reels lose 0.2 on each tick and are gone after five.
    for (const auto alpha : { 0.8f, 0.6f, 0.4f, 0.2f, 0.0f })
    {
        animation.timerCallback (Anim::fadeTimer);
        EXPECT_NEAR (animation.get900ReelsAlpha(), alpha, 1.0e-6f);
        EXPECT_EQ (animation.get456ReelsAlpha(), 1.0f);
    }
}

TEST (PictureStoreLifetime, AStoreGoingAwayStopsTheBuildsItRunsAndLeavesItsSetsWhole)
{
    int size = 0;
    const auto* data = EmbeddedResources::getData ("K530_TAPE_reel_L_900_15_png", size);
    PictureStore::Source source;
    source.data = data;
    source.size = (size_t) size;
    source.width = 604;
    // 90 frames of 342 rows. Halved, a frame of 604 x 342 fills the cell of 302 x 171 given below.
    source.height = 30780;
    source.frameCount = 90;

    PictureStore::Geometry geometry;
    geometry.frameToCell = juce::AffineTransform::scale (0.5f);
    geometry.boxInCell = { 302.0f, 171.0f };
    geometry.cellWidth = 302;
    geometry.cellHeight = 171;

    // A store of its own, as the plug-in's would be when the host unloads it mid-build.
    auto store = std::make_unique<PictureStore>();
    std::vector<PictureStore::ScaledSet::Ptr> sets;

    for (int i = 0; i < 4; ++i)
    {
        PictureStore::Key key;
        key.data = data;
        key.frameCount = 90;
        // The number only makes the four keys differ. With equal keys the store would share one
        // set, and there would be one build instead of four.
        key.width = i;
        sets.push_back (store->obtain (key, source, geometry));
        store->acquire (*sets.back());
        store->buildLater (*sets.back(), 0, true);
    }

    // Gives the builds time to start but does not wait for their end, so the store may go away in
    // the middle of one.
    juce::Thread::sleep (20);
    store.reset();

    // The pointers keep the sets alive after the store is gone. Each must be either ready with its
    // 90 frames or hold none: a set stopped at 40 frames would fail, whichever state it reported.
    for (auto& set : sets)
        EXPECT_TRUE (set->isReady() ? set->getNumFrames() == 90 : set->getNumFrames() == 0);
}
