#include "common/XErrors.h"
#include "host/HostTestSupport.h"
#include "host/ScreenCapture.h"

#include <cmath>
#include <functional>
#include <set>

using namespace k530test;

namespace
{
class EditorTest : public BundleTest
{
protected:
    void SetUp() override
    {
        if (! ScreenCapture::isAvailable())
            GTEST_SKIP() << "no X display";
        k530test::ignoreXErrors();
    }

    static void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    // Screenshots land beside the test program, for people to look at.
    static juce::File screenshotFile (const juce::String& name)
    {
        auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory()
                          .getChildFile ("screenshots");
        folder.createDirectory();
        return folder.getChildFile (name);
    }
};

// Counts the distinct colours on a coarse grid: a window that drew nothing has one.
int distinctColours (const juce::Image& image)
{
    std::set<juce::uint32> colours;
    for (int y = 0; y < image.getHeight(); y += 4)
        for (int x = 0; x < image.getWidth(); x += 4)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}
} // namespace

TEST_F (EditorTest, TheEditorOpensInAHostWindowAndDraws)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // A fresh state: the deck expanded, the lower bar collapsed.
    EXPECT_EQ (editor->getWidth(), 784);
    EXPECT_EQ (editor->getHeight(), 630);

    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    // The brightness difference between the large screenshot, scaled down, and the small one.
    const auto scalingDifference = [] (const juce::Image& small, const juce::Image& large)
    {
        const auto scaledDown = large.rescaled (784, 630, juce::Graphics::mediumResamplingQuality);
        double difference = 0.0;
        int samples = 0;

        for (int y = 2; y < 628; y += 8)
            for (int x = 2; x < 782; x += 8, ++samples)
            {
                const auto a = small.getPixelAt (x, y), b = scaledDown.getPixelAt (x, y);
                difference += std::abs (a.getBrightness() - b.getBrightness());
            }

        return difference / samples;
    };

    // The first open decodes every picture, which takes seconds on a loaded machine: shoot until
    // the window shows what it should, or a generous time has passed.
    const auto shoot = [&editor] (const juce::String& name, std::function<bool (const juce::Image&)> drawn)
    {
        juce::Image shot;
        for (const auto deadline = juce::Time::getMillisecondCounter() + 20000;
             juce::Time::getMillisecondCounter() < deadline;)
        {
            pump (500);
            shot = ScreenCapture::capture (editor->getScreenBounds());
            if (shot.isValid() && drawn (shot))
                break;
        }
        EXPECT_TRUE (shot.isValid());

        juce::PNGImageFormat png;
        auto file = screenshotFile (name);
        file.deleteFile();
        if (auto stream = file.createOutputStream())
            png.writeImageToStream (shot, *stream);

        EXPECT_GT (distinctColours (shot), 100) << "see " << file.getFullPathName();
        return shot;
    };

    const auto small =
        shoot ("editor.png", [] (const juce::Image& shot) { return distinctColours (shot) > 100; });

    // The host resizes the window to 1.5 times the design size: everything scales evenly.
    editor->setSize (1176, 945);
    EXPECT_EQ (editor->getWidth(), 1176);
    EXPECT_EQ (editor->getHeight(), 945);

    const auto comparable = [&small] (const juce::Image& large)
    {
        return small.isValid() && small.getWidth() == 784 && large.getWidth() == 1176 &&
               large.getHeight() == 945;
    };
    const auto large = shoot ("editor-1176.png", [&] (const juce::Image& shot)
                              { return comparable (shot) && scalingDifference (small, shot) < 0.03; });

    // The same picture at either size.
    if (comparable (large))
    {
        EXPECT_LT (scalingDifference (small, large), 0.03) << "the two screenshots differ beyond scaling";
    }

    editor->setVisible (false);
    editor->removeFromDesktop();
    editor.reset();
    pump (100);
}
