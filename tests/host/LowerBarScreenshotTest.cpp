/*
 * Opens the plug-in's editor on a real X display with the lower bar expanded, and judges by
 * screenshots whether the bar is drawn and whether THRU mode darkens it. The expanded bar comes
 * from a key written into the saved state before the editor is created. Screenshots are then
 * polled until they meet a condition, and the same condition is asserted afterwards, because
 * polling also returns its last shot when time runs out.
 */
#include "common/XErrors.h"
#include "host/HostTestSupport.h"
#include "host/ScreenCapture.h"
#include "host/Screenshots.h"

#include <functional>

using namespace k530test;

namespace
{
// Writes one key of the plug-in's "EXTRA" entries into the state the host keeps for it, as a
// session saved with the lower bar expanded would hold it.
bool storeExtraKey (juce::AudioPluginInstance& instance, const char* key, int value)
{
    // The state is nested: the host's binary XML has an IComponent child whose text is the
    // plug-in's own binary XML in base64. Both layers are unpacked here and packed again in
    // reverse order below.
    juce::MemoryBlock hostState;
    instance.getStateInformation (hostState);
    auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr;

    juce::MemoryBlock pluginState;
    // Any layer that can't be read ends in false before the instance has been changed.
    if (component == nullptr || ! pluginState.fromBase64Encoding (component->getAllSubText()))
        return false;

    auto state = juce::AudioProcessor::getXmlFromBinary (pluginState.getData(), (int) pluginState.getSize());
    if (state == nullptr)
        return false;

    auto* entry = state->createNewChildElement ("EXTRA");
    entry->setAttribute ("id", key);
    entry->setAttribute ("value", value);

    pluginState.reset();
    juce::AudioProcessor::copyXmlToBinary (*state, pluginState);
    // The old text has to go first; the new base64 would otherwise be added after it and the two
    // read back as one string.
    component->deleteAllTextElements();
    component->addTextElement (pluginState.toBase64Encoding());

    hostState.reset();
    juce::AudioProcessor::copyXmlToBinary (*head, hostState);
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
    return true;
}

// Looks at every second pixel both ways, a quarter of the area. The result runs from 0 for black
// to 1 for white, and an empty area gives 0.
float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    int samples = 0;
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2, ++samples)
            sum += image.getPixelAt (x, y).getBrightness();
    return samples > 0 ? (float) (sum / samples) : 0.0f;
}

class LowerBarScreenshotTest : public BundleTest
{
protected:
    void SetUp() override
    {
        // Skipping returns from SetUp at once, and the test body doesn't run.
        if (! ScreenCapture::isAvailable())
            GTEST_SKIP() << "no X display";
        k530test::ignoreXErrors();
    }
};
} // namespace

TEST_F (LowerBarScreenshotTest, TheStoredExpandKeyShowsTheBarAndThruVeilsIt)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (storeExtraKey (*instance, "cv_k530_xpndlowbar_btn", 2));

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // Deck, main section and the lower bar: 25 + 330 + 255 + 177 design units.
    ASSERT_EQ (editor->getWidth(), 784);
    ASSERT_EQ (editor->getHeight(), 787);

    editor->setTopLeftPosition (40, 40);
    // Captures read the screen itself, so the editor must be a visible window on the desktop
    // before the first shot.
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);

    // The bar's rows, and the part of them the veil covers (5 % to 95 % across, the top 88 %).
    const juce::Rectangle<int> bar { 0, 610, 784, 177 };
    // The veil spans about x 39 to 745 and y 610 to 766. This area stays a little inside it, and
    // the one beside it ends at x 38, so neither touches the veil's edge.
    const juce::Rectangle<int> veiled { 40, 612, 704, 150 };
    const juce::Rectangle<int> besideVeil { 2, 612, 36, 150 };

    const auto shoot = [&editor] (const juce::String& name, std::function<bool (const juce::Image&)> drawn)
    { return shootWhenDrawn (*editor, name, drawn); };

    const auto engaged = shoot ("lower-bar.png", [&] (const juce::Image& shot)
                                { return distinctColours (shot, bar, 3) > 100; });
    ASSERT_TRUE (engaged.isValid());
    EXPECT_GT (distinctColours (engaged, bar, 3), 100)
        << "see " << screenshotFile ("lower-bar.png").getFullPathName();

    set (*instance, "cv_k530_tapemode_sldr", "THRU");
    // Measured before the next shot, because its condition compares against this value.
    const auto normal = meanBrightness (engaged, veiled);
    const auto thru = shoot ("lower-bar-thru.png", [&] (const juce::Image& shot)
                             { return meanBrightness (shot, veiled) < normal * 0.7f; });
    ASSERT_TRUE (thru.isValid());

    // 40 % black over the bar: about 60 % of the brightness, a little less where lamps went dark.
    EXPECT_LT (meanBrightness (thru, veiled), normal * 0.7f)
        << "see " << screenshotFile ("lower-bar-thru.png").getFullPathName();
    // The lower bound tells a veil from a bar that went black. With a normal brightness of 0.5,
    // the veil should give about 0.3, and 0.225 to 0.35 passes.
    EXPECT_GT (meanBrightness (thru, veiled), normal * 0.45f);
    // The strip beside the veil must keep its brightness, which rules out that the whole window
    // was dimmed.
    EXPECT_NEAR (meanBrightness (thru, besideVeil), meanBrightness (engaged, besideVeil), 0.03f);

    // The editor goes before the instance that made it, and the message loop then runs briefly to
    // deal with what closing the window left behind.
    editor->setVisible (false);
    editor->removeFromDesktop();
    editor.reset();
    pump (100);
}
