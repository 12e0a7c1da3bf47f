/*
 * Saves the processor's state, or lays out state bytes by hand, passes them to
 * setStateInformation, and then checks the live parameter values, the extra properties and the
 * state saved afterwards. The tests of refused bytes first set Output to -3 dB; where the bytes
 * carry a different Output, a wrongly accepted state shows at once. Small helpers convert between
 * processor, bytes and XML, and one builds the binary layout by hand so that its length field and
 * its text can disagree. Tests that feed damaged text hold a watchdog, because a faulty reader may
 * never return.
 */
#include "processor/FileTestSupport.h"
#include "processor/ProcessorTestSupport.h"

using namespace k530test;

namespace
{
using HostStateTest = ProcessorTest;

juce::MemoryBlock stateOf (PluginProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// Gives null when the bytes are not in the framework's binary form, so callers that want a clear
// failure assert on the result before using it.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& state)
{
    return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
}

// The text must be well-formed XML, since the parse result is dereferenced at once.
juce::MemoryBlock binaryOf (const juce::String& xmlText)
{
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), state);
    return state;
}

void restore (PluginProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

// The framework's binary layout around a text: "VC2!", the declared length (little-endian), the
// text's bytes, then whatever follows.
juce::MemoryBlock laidOut (const std::string& text, juce::uint32 declaredLength, const std::string& after)
{
    juce::MemoryBlock bytes ("VC2!", 4);
    // The lowest byte goes first: a length of 300 (0x12c) becomes 2c 01 00 00.
    for (int i = 0; i < 4; ++i)
    {
        const auto byte = (char) ((declaredLength >> (8 * i)) & 0xff);
        bytes.append (&byte, 1);
    }
    bytes.append (text.data(), text.size());
    bytes.append (after.data(), after.size());
    return bytes;
}

int countChildren (const juce::XmlElement& xml, const char* tag)
{
    auto count = 0;
    for (auto* child : xml.getChildWithTagNameIterator (tag))
        count += child != nullptr ? 1 : 0;
    return count;
}
} // namespace

TEST_F (HostStateTest, TheBytesAreTheFrameworksBinaryXml)
{
    const auto state = stateOf (*processor);
    const auto* bytes = static_cast<const juce::uint8*> (state.getData());

    // Nine bytes surround the text: four of magic, four of length and one zero at the end. A state
    // no larger than that would hold no text, and the reads below rely on there being some.
    ASSERT_GT (state.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The declared length counts the text alone, without the 8 header bytes and without the final
    // zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), state.getSize() - 9);
    EXPECT_EQ (bytes[state.getSize() - 1], 0);

    const juce::String text (reinterpret_cast<const char*> (bytes + 8), state.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K530>")) << text;
    EXPECT_FALSE (text.containsChar ('\n'));
}

// A new instance starts from the Default preset, which carries its name beside the parameters.
TEST_F (HostStateTest, ANewStateHoldsTheParametersAndThePresetName)
{
    const auto xml = xmlOf (stateOf (*processor));
    ASSERT_NE (xml, nullptr);
    // The 34 parameters and one EXTRA element, which holds the preset name.
    EXPECT_EQ (xml->getNumChildElements(), 35);
    EXPECT_EQ (countChildren (*xml, "PARAM"), 34);
    EXPECT_EQ (processor->getExtraProperty (StateKeys::presetName, StateKeys::extraType).toString(),
               "Default");
    // A key that was never set reads as this text instead of an empty value. As a number it gives
    // 0, because the text has no leading digits.
    EXPECT_EQ (processor->getExtraProperty (StateKeys::presetIndex, StateKeys::extraType).toString(),
               "Invalid Tree!!");
    EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::presetIndex, StateKeys::extraType), 0);
}

TEST_F (HostStateTest, AnExtraKeyIsOneElementWithIdThenValue)
{
    processor->setExtraProperty (2, StateKeys::expandDeck, StateKeys::extraType);
    // Setting a key again must replace its value, not add a second element. The preset name exists
    // from the start, so three calls still end in two EXTRA elements.
    processor->setExtraProperty (1, StateKeys::expandDeck, StateKeys::extraType);
    processor->setExtraProperty ("x", StateKeys::presetName, StateKeys::extraType);

    const auto xml = xmlOf (stateOf (*processor));
    ASSERT_EQ (countChildren (*xml, "EXTRA"), 2);

    const auto* extra = xml->getChildByAttribute ("id", StateKeys::expandDeck);
    ASSERT_NE (extra, nullptr);
    // Attributes are looked up by position here because their order is part of the saved bytes.
    EXPECT_EQ (extra->getAttributeName (0), "id");
    EXPECT_EQ (extra->getAttributeName (1), "value");
    EXPECT_EQ (extra->getStringAttribute ("id"), StateKeys::expandDeck);
    EXPECT_EQ (extra->getIntAttribute ("value"), 1);

    EXPECT_EQ ((int) processor->getExtraProperty ("CV_K530_XPNDFX_BTN", "EXTRA"), 1) << "keys ignore case";
    EXPECT_EQ (processor->getExtraProperty (StateKeys::windowWidth, StateKeys::extraType).toString(),
               "Invalid Tree!!");
}

TEST_F (HostStateTest, AStateRestoresIntoAnotherInstanceToTheSameBytes)
{
    setParameter (ParamIDs::input, 6.5f);
    setParameter (ParamIDs::tapeMode, 1.0f);
    setParameter (ParamIDs::delayLowPass, 2500.0f);
    setParameter (ParamIDs::wow, 33.3f);
    processor->setExtraProperty (1200, StateKeys::windowWidth, StateKeys::extraType);
    processor->setExtraProperty (2, StateKeys::link, StateKeys::extraType);
    processor->setExtraProperty (3, StateKeys::presetIndex, StateKeys::extraType);
    const auto saved = stateOf (*processor);

    PluginProcessor restored;
    restore (restored, saved);

    // Equal bytes mean that the order of the elements and the text of each number survive the
    // round trip, not just the values.
    EXPECT_EQ (stateOf (restored), saved);
    // The saved bytes alone would not show whether the values the audio code reads were updated
    // too, so those are checked separately.
    EXPECT_FLOAT_EQ (restored.inputGainDb.load(), 6.5f);
    EXPECT_FLOAT_EQ (restored.tapeThru.load(), 1.0f);
    EXPECT_FLOAT_EQ (restored.delayLowPass.load(), 2500.0f);
    EXPECT_FLOAT_EQ (restored.wowDepth.load(), 33.3f);
    EXPECT_EQ ((int) restored.getExtraProperty (StateKeys::windowWidth, StateKeys::extraType), 1200);
    EXPECT_EQ ((int) restored.getExtraProperty (StateKeys::link, StateKeys::extraType), 2);
    EXPECT_EQ ((int) restored.getExtraProperty (StateKeys::presetIndex, StateKeys::extraType), 3);
}

TEST_F (HostStateTest, BytesThatAreNotOurStateChangeNothing)
{
    setParameter (ParamIDs::output, -3.0f);
    processor->setExtraProperty (2, StateKeys::link, StateKeys::extraType);
    const auto before = stateOf (*processor);

    juce::Random random (11);
    juce::MemoryBlock randomBytes (4096);
    random.fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());

    // Half of the bytes go, but the header still declares the length of the whole state.
    auto truncated = before;
    truncated.setSize (before.getSize() / 2);
    auto wrongMagic = before;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto hugeLength = before;
    *reinterpret_cast<juce::uint32*> (static_cast<char*> (hugeLength.getData()) + 4) = 0x7fffffff;

    // The last two are valid binary XML under a foreign root, and their Output of 5 dB would show
    // if they were taken. K5300 begins with the right name, so comparing only a prefix of the tag
    // would let it in.
    const juce::MemoryBlock cases[] = {
        {},
        randomBytes,
        truncated,
        wrongMagic,
        juce::MemoryBlock ("VC2!", 4),
        binaryOf ("<Foo><PARAM id=\"cv_k530_output_sldr\" value=\"5\"/></Foo>"),
        binaryOf ("<K5300><PARAM id=\"cv_k530_output_sldr\" value=\"5\"/></K5300>"),
    };

    for (const auto& bytes : cases)
    {
        restore (*processor, bytes);
        EXPECT_EQ (stateOf (*processor), before) << "case of " << bytes.getSize() << " bytes";
        EXPECT_FLOAT_EQ (processor->outputGainDb.load(), -3.0f);
    }

    // A null pointer with a claimed size of 100: the call has to return without reading from it.
    processor->setStateInformation (nullptr, 100);
    restore (*processor, hugeLength);
    EXPECT_FLOAT_EQ (processor->outputGainDb.load(), -3.0f);
}

// Such bytes made the framework's XML reader loop for ever, whatever their declared length.
TEST_F (HostStateTest, AStateCutShortAndFollowedByStrayBytesChangesNothing)
{
    setParameter (ParamIDs::output, -3.0f);
    processor->setExtraProperty (2, StateKeys::link, StateKeys::extraType);
    const auto before = stateOf (*processor);

    const auto cutShort = cutShortState();
    ASSERT_EQ (cutShort.getSize(), 1061u);
    // Appending one byte of an empty literal adds its terminating zero, which makes 1062 bytes.
    auto terminated = cutShort;
    terminated.append ("", 1);

    // First the declared length reaches past the bytes, as in the fixture. Then it is corrected to
    // the 1053 bytes after the header, once without and once with a final zero, so that a length
    // check alone cannot turn the state away and the text itself has to be examined.
    const juce::MemoryBlock cases[] = {
        cutShort,
        withDeclaredLength (cutShort, 1061 - 8),
        withDeclaredLength (terminated, 1062 - 9),
    };

    for (const auto& bytes : cases)
    {
        const ScopedWatchdog watchdog ("restoring a state cut short");
        restore (*processor, bytes);
        EXPECT_EQ (stateOf (*processor), before)
            << "declared length "
            << juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4);
    }
}

TEST_F (HostStateTest, OnlyWellFormedUtf8WithinTheDeclaredLengthIsRead)
{
    setParameter (ParamIDs::output, -3.0f);

    // A state that sets Output to 5 dB, with the bytes under test in a key's value.
    const auto text = [] (const std::string& value)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <K530><PARAM id=\"cv_k530_output_sldr\" "
               "value=\"5.0\"/><EXTRA id=\"cv_k530_test\" value=\"" +
               value + "\"/></K530>";
    };
    // The declared length matches the text and one zero byte follows, so in these cases only the
    // bytes of the value decide the outcome.
    const auto whole = [&text] (const std::string& value)
    { return laidOut (text (value), (juce::uint32) text (value).size(), std::string (1, '\0')); };

    // U+D7FF is the last code point before the surrogates and U+10FFFF the last of all, so each
    // has a refused neighbour in the table. In the case cut by the declared length, the missing
    // third byte does follow, but outside that length, and must not be used to complete the
    // sequence. Some literals are split before "abc" because a hex escape would take in those
    // letters as further digits.
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        // Whether the state is accepted, which moves Output from -3 to 5 dB.
        bool read;
    } cases[] = {
        { "ASCII", whole ("abc"), true },
        { "two bytes", whole ("\xc3\xa4"), true },
        { "three bytes", whole ("\xe2\x9c\x93"), true },
        { "four bytes", whole ("\xf0\x9d\x84\x9e"), true },
        { "U+D7FF", whole ("\xed\x9f\xbf"), true },
        { "U+10FFFF", whole ("\xf4\x8f\xbf\xbf"), true },
        { "overlong two bytes", whole ("\xc0\xaf"), false },
        { "overlong three bytes", whole ("\xe0\x80\xaf"), false },
        { "overlong four bytes", whole ("\xf0\x80\x80\xaf"), false },
        { "surrogate", whole ("\xed\xa0\x80"), false },
        { "above U+10FFFF", whole ("\xf4\x90\x80\x80"), false },
        { "lead byte F5", whole ("\xf5\x80\x80\x80"), false },
        { "lead byte FF", whole ("\xff"), false },
        { "lone continuation byte", whole ("\x80"), false },
        { "lead byte without continuation", whole ("\xdf\x66"), false },
        { "three-byte sequence cut short", whole ("\xe2\x9c"), false },
        { "third byte not a continuation",
          whole ("\xe2\x9c"
                 "abc"),
          false },
        { "fourth byte not a continuation",
          whole ("\xf0\x9d\x84"
                 "abc"),
          false },
        { "sequence cut by the declared length",
          laidOut (text ("") + "\xe2\x9c", (juce::uint32) text ("").size() + 2,
                   "\x93" + std::string (1, '\0')),
          false },
        { "declared length 0", laidOut (text (""), 0, std::string (1, '\0')), false },
        { "declared length past the bytes",
          laidOut (text (""), (juce::uint32) text ("").size() + 1, std::string()), false },
        { "no zero byte at the end", laidOut (text (""), (juce::uint32) text ("").size(), std::string()),
          true },
        { "bytes after the declared length",
          laidOut (text (""), (juce::uint32) text ("").size(), std::string (1, '\0') + "\xff\xfe\xdf"),
          true },
        { "stray bytes after a zero byte within the declared length",
          laidOut (text ("") + std::string (1, '\0') + "\xdf\x66\xff", (juce::uint32) text ("").size() + 4,
                   std::string (1, '\0')),
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ScopedWatchdog watchdog (c.name);
        processor->setStateInformation (c.bytes.getData(), (int) c.bytes.getSize());
        EXPECT_FLOAT_EQ (processor->outputGainDb.load(), c.read ? 5.0f : -3.0f);
        // Puts Output back after an accepted case; otherwise its 5 dB would still be there when
        // the next refused case is checked.
        setParameter (ParamIDs::output, -3.0f);
    }
}

TEST_F (HostStateTest, ARootSpelledInLowerCaseIsAccepted)
{
    restore (*processor, binaryOf ("<k530><PARAM id=\"cv_k530_output_sldr\" value=\"4.0\"/>"
                                   "<EXTRA id=\"cv_k530_link_btn\" value=\"2\"/></k530>"));

    EXPECT_FLOAT_EQ (processor->outputGainDb.load(), 4.0f);
    EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::link, StateKeys::extraType), 2);
    // The lower-case spelling is not carried on: the next save writes the root in capitals again.
    EXPECT_EQ (xmlOf (stateOf (*processor))->getTagName(), "K530");
}

TEST_F (HostStateTest, NonNumericParameterValuesFallBackToTheDefault)
{
    // Input is moved off its default first, so that falling back to 0 dB can be told from leaving
    // the old value alone.
    setParameter (ParamIDs::input, 3.0f);
    restore (*processor, binaryOf ("<K530><PARAM id=\"cv_k530_input_sldr\" value=\"nan\"/>"
                                   "<PARAM id=\"cv_k530_wowperc_sldr\" value=\"inf\"/>"
                                   "<PARAM id=\"cv_k530_hiss_sldr\" value=\"1e300\"/></K530>"));

    // The number 1e300 is finite as a double but beyond the range of a float, so it counts as
    // non-numeric too. The infinite wow value gives the default of 10 rather than the top of its
    // range.
    EXPECT_FLOAT_EQ (processor->inputGainDb.load(), 0.0f);
    EXPECT_FLOAT_EQ (processor->wowDepth.load(), 10.0f);
    EXPECT_FLOAT_EQ (processor->hissAmount.load(), 0.0f);
}

TEST_F (HostStateTest, HostInfoNamesTheWrapperAndSystem)
{
    // The names are read only after this call. The test creates the processor directly, without a
    // plugin wrapper around it, hence the type "Undefined".
    processor->updateHostInfo();
    EXPECT_EQ (processor->wrapperTypeName, "Undefined");
    EXPECT_TRUE (processor->osName.isNotEmpty());
}
