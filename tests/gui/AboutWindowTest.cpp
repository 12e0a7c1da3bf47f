/*
 * Covers the about window from its text and layout to opening and closing it through the editor.
 * The first tests use a bare VersionWindowGui, which reads the processor's names and lays itself
 * out from its own size. The later ones drive the editor: the menu result and the clicks only
 * change the aboutWindowShown flag, and a timer callback then shows or hides the window to match.
 * The timer callbacks are called by hand, so the state between a click and the next tick can be
 * checked. Drawing is judged on snapshots by counting bright pixels and by measuring how much
 * detail the blur has removed.
 */
#include "EditorTestSupport.h"

using namespace k530test;

namespace
{
using Box = juce::Rectangle<int>;

struct AboutWindowTest : public EditorFixture
{
    // Puts the picture in a folder beside the test executable, so the place does not depend on the
    // working directory. Creating a folder that already exists does no harm.
    static juce::File screenshotFile (const juce::String& name)
    {
        auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getParentDirectory()
                          .getChildFile ("screenshots");
        folder.createDirectory();
        return folder.getChildFile (name);
    }
};

// Pixels whose three channels are all at least `level`.
int brightPixels (const juce::Image& image, Box area, int level = 200)
{
    int count = 0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            count += c.getRed() >= level && c.getGreen() >= level && c.getBlue() >= level;
        }
    return count;
}

// The sum of the absolute differences between horizontal neighbours: a blur lowers it.
double horizontalDetail (const juce::Image& image, Box area)
{
    // A white line one pixel wide on black adds 765 going up and 765 coming down; blurred to a
    // peak of 51 per channel it adds only 306. A single edge between two wide areas keeps its 765
    // however far it is spread, so the measure needs fine detail such as text and thin lines.
    double sum = 0.0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX() + 1; x < area.getRight(); ++x)
        {
            const auto a = pixels.getPixelColour (x - 1, y), b = pixels.getPixelColour (x, y);
            sum += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) +
                   std::abs (a.getBlue() - b.getBlue());
        }
    return sum;
}
} // namespace

TEST_F (AboutWindowTest, TheTextNamesProductBuildMakerFormatAndSystem)
{
    VersionWindowGui about (*processor);
    processor->wrapperTypeName = "VST3";

    // A version is cut at its dot, so "Linux 6.1x" shows as "Linux 6", while a name without a dot
    // stays whole. The same window object serves both rows, so the text has to be built from the
    // processor's current names at each call.
    const std::pair<const char*, const char*> systems[] = { { "Linux", "Linux" },
                                                            { "Linux 6.1x", "Linux 6" } };
    for (const auto& [system, shown] : systems)
    {
        processor->osName = system;
        EXPECT_EQ (about.getAboutText(),
                   juce::String ("K530 ZRV Tape 1.0.3\nBuilt Apr  7 2025\n(C) 2025 Corvalis\nVST3 / ") +
                       shown);
    }

    EXPECT_EQ (about.buildYearString, "2025");
}

TEST_F (AboutWindowTest, TheTextAndTheLinkScaleWithTheWindow)
{
    VersionWindowGui about (*processor);
    ASSERT_EQ (about.getBounds(), Box (0, 0, 500, 250));

    struct Case
    {
        int width, height;
        float textHeight;
        Box textArea, link;
    };
    // Text height is 6 % of the window's height, and the text area is a column at the right edge,
    // 80 % of the height wide: 255 gives 15.3 and 204, starting at 392 - 204 = 188. In the narrow
    // row 0.8 * 400 = 320 exceeds the width, so the area takes all 150 pixels. The link takes 60 %
    // of the width, centred.
    const Case cases[] = {
        { 500, 250, 15.0f, { 300, 0, 200, 250 }, { 100, 229, 300, 17 } },
        { 392, 255, 15.3f, { 188, 0, 204, 255 }, { 79, 234, 235, 17 } },
        { 150, 400, 24.0f, { 0, 0, 150, 400 }, { 30, 366, 90, 28 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        about.setSize (c.width, c.height);
        EXPECT_FLOAT_EQ (about.getTextHeight(), c.textHeight);
        EXPECT_EQ (about.getTextArea(), c.textArea);
        EXPECT_EQ (about.websiteLink.getBounds(), c.link);
    }

    EXPECT_EQ (about.websiteLink.getURL().toString (false), "https://corvalis.example");
    EXPECT_EQ (about.websiteLink.getButtonText(), "corvalis.example");
}

TEST_F (AboutWindowTest, TheMenuOpensItAtTheNextTickOverTheBlurredEditorAndAClickElsewhereClosesIt)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    auto editor = openEditor();
    ScopedWindow window (*editor, 784, 630);
    // Runs one tick while the flag is still 0 and lets pending messages finish, so the plain
    // picture shows the settled editor that the blurred one is compared with.
    editor->timerCallback (PluginEditor::aboutTimer);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    const auto plain = snapshotOf (*editor);

    editor->handleMainMenuResult (1);
    EXPECT_EQ (processor->wrapperTypeName,
               juce::AudioProcessor::getWrapperTypeDescription (processor->wrapperType));
    EXPECT_EQ (processor->osName, juce::SystemStats::getOperatingSystemName());
    EXPECT_EQ (editor->versionWindow.aboutWindowShown, 1);
    EXPECT_FALSE (editor->versionWindow.isVisible()) << "not before the next tick";
    ASSERT_EQ (editor->getAboutBackdrop().getBounds(), editor->getLocalBounds());

    editor->timerCallback (PluginEditor::aboutTimer);
    EXPECT_TRUE (editor->versionWindow.isVisible());
    EXPECT_FALSE (editor->getBypassButton().isVisible());
    EXPECT_FALSE (editor->pluginGUI.isVisible());
    EXPECT_FALSE (editor->getMenuButton().isVisible());
    // Half the editor's width, centred: (784 - 392) / 2 = 196 across, and (630 - 255) / 2 = 187.5,
    // cut to 187, down.
    EXPECT_EQ (editor->versionWindow.getBounds(), Box (196, 187, 392, 255));

    const auto shot = snapshotOf (*editor);
    juce::PNGImageFormat png;
    const auto file = screenshotFile ("about.png");
    // createOutputStream appends to an existing file, so without this a second run would leave the
    // old picture at the front. If the file can't be opened the picture is skipped and the checks
    // go on.
    file.deleteFile();
    if (auto stream = file.createOutputStream())
        png.writeImageToStream (shot, *stream);

    // The text in the right-hand part of the window and the link below it are drawn in white.
    const auto about = editor->versionWindow.getBounds();
    // getTextArea is relative to the about window, the snapshot to the editor, hence the shift.
    // The bottom fifth is left out below so that the link, which starts at 234 of 255, can't
    // supply the bright pixels.
    const auto textArea = editor->versionWindow.getTextArea() + about.getPosition();
    EXPECT_GT (brightPixels (shot, textArea.withTrimmedBottom (textArea.getHeight() / 5)), 200)
        << "see " << file.getFullPathName();
    EXPECT_GT (brightPixels (shot, editor->versionWindow.websiteLink.getBounds() + about.getPosition(), 120),
               30);

    // Around the window the editor shows through, blurred and veiled.
    const Box outside (0, 0, 784, about.getY());
    EXPECT_LT (horizontalDetail (shot, outside), 0.6 * horizontalDetail (plain, outside));
    EXPECT_GT (horizontalDetail (shot, outside), 0.0);

    // A click on the link keeps it open; a click anywhere else closes it at the next tick.
    auto& link = editor->versionWindow.websiteLink;
    // Built by hand with the link as its source and given straight to the editor's mouseDown, so
    // the click is judged by the component it came from and the link's page is not opened.
    const juce::MouseEvent onLink (juce::Desktop::getInstance().getMainMouseSource(), { 2.0f, 2.0f }, {},
                                   juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &link,
                                   &link, juce::Time::getCurrentTime(), { 2.0f, 2.0f },
                                   juce::Time::getCurrentTime(), 1, false);
    editor->mouseDown (onLink);
    EXPECT_EQ (editor->versionWindow.aboutWindowShown, 1);

    clickThroughPeer (*editor, { 20, 20 });
    EXPECT_EQ (editor->versionWindow.aboutWindowShown, 0);
    EXPECT_TRUE (editor->versionWindow.isVisible());
    // The click only cleared the flag. Hiding happens in the refresh timer's callback, whereas the
    // about timer's callback showed the window.
    editor->timerCallback (PluginEditor::refreshTimer);
    EXPECT_FALSE (editor->versionWindow.isVisible());
    EXPECT_TRUE (editor->getBypassButton().isVisible());
    EXPECT_TRUE (editor->pluginGUI.isVisible());
}

TEST_F (AboutWindowTest, AClickOnTheAboutWindowItselfClosesItToo)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no display";

    auto editor = openEditor();
    ScopedWindow window (*editor, 784, 630);
    editor->handleMainMenuResult (1);
    editor->timerCallback (PluginEditor::aboutTimer);
    ASSERT_TRUE (editor->versionWindow.isVisible());

    // The point lies left of the text area, which starts at 188, and above the link, so it hits
    // the window's own surface.
    clickThroughPeer (editor->versionWindow, { 100, 100 });
    EXPECT_EQ (editor->versionWindow.aboutWindowShown, 0);
}
