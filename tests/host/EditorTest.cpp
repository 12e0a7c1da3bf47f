#include "host/HostTestSupport.h"
#include "host/ScreenCapture.h"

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
        ScreenCapture::ignoreXErrors();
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
    EXPECT_GT (editor->getWidth(), 0);
    EXPECT_GT (editor->getHeight(), 0);

    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    pump (1500);

    const auto shot = ScreenCapture::capture (editor->getScreenBounds());
    ASSERT_TRUE (shot.isValid());

    juce::PNGImageFormat png;
    auto file = screenshotFile ("editor.png");
    file.deleteFile();
    if (auto stream = file.createOutputStream())
        png.writeImageToStream (shot, *stream);

    EXPECT_GT (distinctColours (shot), 3) << "see " << file.getFullPathName();

    editor->setVisible (false);
    editor->removeFromDesktop();
    editor.reset();
    pump (100);
}
