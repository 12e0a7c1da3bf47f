/*
 * Checks what preparing the processor does beyond sizing buffers: it reads options from the
 * default preset, writes the hiss setting into preset files, resets the delay units and starts
 * holding back engine settings until a block runs. The file tests first write presets with known
 * content, then call prepare and look at the processor, the process-wide settings or the files.
 * Values are deliberately set wrong beforehand, so that a prepare that did nothing would fail.
 */
#include "processor/FileTestSupport.h"
#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
// Adds helpers that write and read preset files below the fixture's documents folder. A preset is
// XML in JUCE's binary form, so a plain text file would not be readable as one.
class PreparationTest : public ProcessorTest
{
protected:
    juce::File presetFile (const juce::String& name) const
    {
        return documents.get().getChildFile ("Corvalis/K530 ZRV Tape/Presets/" + name + ".K530Preset");
    }

    // Replaces a preset file with a saved state holding these children.
    void writePreset (const juce::String& name, const juce::String& children) const
    {
        const auto bytes = stateBytes ("<K530>" + children + "</K530>");
        ASSERT_FALSE (bytes.isEmpty());
        ASSERT_TRUE (presetFile (name).replaceWithData (bytes.getData(), bytes.getSize()));
    }

    // The text is pasted in as it is, so key and value must not contain characters that are
    // special in XML.
    static juce::String extra (const juce::String& key, const juce::String& value)
    {
        return "<EXTRA id=\"" + key + "\" value=\"" + value + "\"/>";
    }

    // The value text of the element that carries a key, or "(none)".
    juce::String valueIn (const juce::String& name, const juce::String& key) const
    {
        // Matches on the id attribute alone, whatever the tag, and returns the first hit. A file
        // that cannot be parsed gives a different answer from one that lacks the key, so a failure
        // shows which it was.
        const auto data = bytesOf (presetFile (name));
        const auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
        if (xml == nullptr)
            return "(unreadable)";
        for (auto* element : xml->getChildIterator())
            if (element->getStringAttribute ("id") == key)
                return element->getStringAttribute ("value");
        return "(none)";
    }
};
} // namespace

// A stored 0 stands for the default (on); the values the menu writes are 1 (off) and 2 (on).
TEST_F (PreparationTest, TheFadeAndColourBlindOptionsAreReadFromTheDefaultPreset)
{
    // The null entry stands for a file without the two keys, which is not the same as a stored 0:
    // fade becomes -2 instead of 1, and the colour-blind setting 0 instead of -1.
    const struct
    {
        const char* stored;
        float fade, colourBlind;
    } cases[] = {
        { "0", 1.0f, -1.0f },
        { "1", 0.0f, 0.0f },
        { "2", 1.0f, 1.0f },
        { nullptr, -2.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored == nullptr ? "missing" : c.stored);
        // The missing case still writes another setting, so the file is valid and lacks just the
        // keys under test.
        writePreset ("Default", c.stored == nullptr ? extra (StateKeys::link, "1")
                                                    : extra (StateKeys::fadeOption, c.stored) +
                                                          extra (StateKeys::colourBlind, c.stored));
        // No case expects 7, so a value left untouched by prepare cannot pass.
        processor->dimmingEnabled.store (7.0f);
        colourBlindGlobal.store (7.0f);

        prepare (48000.0, 512);
        EXPECT_EQ (processor->dimmingEnabled.load(), c.fade);
        EXPECT_EQ (colourBlindGlobal.load(), c.colourBlind);
    }
}

// Preparing re-applies "Hiss Dim": the process-wide setting and every preset file that keeps
// settings follow this instance's parameter, whatever the files held.
TEST_F (PreparationTest, PreparingWritesThisInstancesHissDimIntoEveryPreset)
{

    for (const auto dim : { 1.0f, 0.0f })
    {
        SCOPED_TRACE (dim);
        setParameter (ParamIDs::hissDim, dim);
        // The parameter is set before the files and the global get the opposite value, so what
        // changes afterwards is the work of prepare. "A" starts without the key and must gain it.
        const auto other = dim == 0.0f ? "1" : "0";
        writePreset ("Default", extra (StateKeys::hissDim, other));
        writePreset ("A", extra (StateKeys::link, "2"));
        writePreset ("B", extra (StateKeys::hissDim, other) + extra (StateKeys::link, "2"));
        writePreset ("Bare", "<PARAM id=\"cv_k530_input_sldr\" value=\"1.0\"/>");
        // Taken as bytes, because this preset must not even be rewritten with equal content.
        const auto bareBytes = bytesAsString (bytesOf (presetFile ("Bare")));
        hissDimGlobal.store (1.0f - dim);

        prepare (48000.0, 512);

        EXPECT_EQ (hissDimGlobal.load(), dim);
        // Compared as numbers, so "1" and "1.0" both count as the same setting.
        for (const auto* name : { "Default", "A", "B" })
            EXPECT_EQ (valueIn (name, StateKeys::hissDim).getDoubleValue(), (double) dim) << name;
        EXPECT_EQ (valueIn ("A", StateKeys::link), "2");
        EXPECT_EQ (bytesAsString (bytesOf (presetFile ("Bare"))), bareBytes) << "a file without settings";
    }
}

TEST_F (PreparationTest, TheDelayUnitsGetTheirFixedSettings)
{
    // Neither value is the expected one: prepare must bring the blend from 0.7 to 0 and the
    // tolerance from 5 to 30.
    processor->delayUnits[1]->setBlend (0.7);
    processor->delayUnits[1]->setEchoSmootherTolerance (5.0);
    prepare (48000.0, 512);

    const auto& user = *processor->delayUnits[0];
    const auto& fixed = *processor->delayUnits[1];
    // The gains are linear: 3.981 is +12 dB, 0.501 is -6 dB and 1.413 is +3 dB.
    const struct
    {
        const char* what;
        double value, expected;
    } cases[] = {
        { "user LFO rate", user.getLfoRate(), 0.0 },
        { "user LFO depth", user.getLfoDepth(), 0.0 },
        { "user echo level", user.getEchoLevel(), 0.0 },
        { "user drive", user.getDrive(), 0.0 },
        { "user input gain", user.getInputGain(), 3.9810717 },
        { "user output gain", user.getOutputGain(), 0.5011872 },
        { "user mixing rule", (double) user.getMixingRule(), 2.0 },
        { "second offset left", fixed.getOffsetDelay (0), 0.0 },
        { "second offset right", fixed.getOffsetDelay (1), 0.0 },
        { "second feedback", fixed.getFeedback(), 0.0 },
        { "second low-pass", fixed.getLowPassCutoff(), 21000.0 },
        { "second high-pass", fixed.getHighPassCutoff(), 1.0 },
        { "second echo level", fixed.getEchoLevel(), 0.0 },
        { "second drive", fixed.getDrive(), 0.0 },
        { "second input gain", fixed.getInputGain(), 1.4125375 },
        { "second output gain", fixed.getOutputGain(), 1.0 },
        { "second smoother tolerance", fixed.getEchoSmootherTolerance(), 30.0 },
        { "second blend", fixed.getBlend(), 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.value, c.expected, 1e-6) << c.what;
}

// The host's first block may start on its audio thread as soon as preparation returns, while
// the editor's menu re-sends the engine's settings: from then on they wait for the next block,
// also on the thread that prepared, so that two threads never write the engine together.
TEST_F (PreparationTest, EngineSettingsSentAfterPreparingWaitForTheNextBlock)
{
    prepare (48000.0, 512);
    const auto& compressor = processor->engineBlock.getCompressor();
    // The starting values are asserted first, since the later checks for "not yet applied" mean
    // nothing if they differ.
    ASSERT_EQ (compressor.thresholdDb, 0.0);
    ASSERT_TRUE (processor->internalParams[67].load() == 0.0f);

    processor->engineBlock.setParameter (7, -12.0f);
    // The second setting comes from another thread, so both the preparing thread and a foreign one
    // are covered. Joining before the checks makes the outcome independent of timing.
    std::thread other ([this] { processor->engineBlock.setParameter (11, 9.0f); });
    other.join();

    EXPECT_EQ (compressor.thresholdDb, 0.0) << "applied at once, outside a block";
    EXPECT_EQ (compressor.maxReductionDb, 6.0) << "applied at once, outside a block";

    processor->setInternalParameter (67, 1.0f);
    // A third thread plays the host's audio thread, so the waiting settings must be taken over by
    // whichever thread runs the block.
    std::thread audio (
        [this]
        {
            juce::AudioBuffer<float> block (2, 512);
            block.clear();
            juce::MidiBuffer midi;
            processor->processBlock (block, midi);
        });
    audio.join();

    // One block is enough to apply both: setting 7 arrives as the threshold and setting 11 as the
    // maximum reduction.
    EXPECT_EQ (compressor.thresholdDb, -12.0);
    EXPECT_EQ (compressor.maxReductionDb, 9.0);
}
