/*
 * Runs the preset code against real files: a test writes preset files into the fixture's folder,
 * builds a processor over them, then compares the files, the processor's list and its parameters
 * with what it expects. Building a processor is itself a step with effects, since it creates the
 * Default preset, sorts the list, rewrites the index and name keys and loads the Default preset.
 * So files usually go in before makeProcessor(), and bytes that must stay the same are captured
 * after it. The helpers at the top build states as XML text and read single keys back from disk,
 * so a check doesn't depend on the processor's own view of a file.
 */
#include "processor/Presets.h"
#include "processor/FileTestSupport.h"
#include "processor/ProcessorTestSupport.h"

#include <functional>
#include <thread>

using namespace k530test;

namespace
{
const juce::String extension = ".K530Preset";

// A saved state with the given children, as a preset file holds it.
juce::MemoryBlock presetState (const juce::String& children)
{
    // The root tag matters: the same children under another root, such as "Other" in the tests
    // below, do not count as a saved state.
    return stateBytes ("<K530>" + children + "</K530>");
}

// Key and value go into the XML text without escaping, so neither may hold a quote, an ampersand
// or an angle bracket.
juce::String extra (const juce::String& key, const juce::String& value)
{
    return "<EXTRA id=\"" + key + "\" value=\"" + value + "\"/>";
}

// The value is in the parameter's own range, not 0 to 1: "-6.0" for the input parameter loads as a
// gain of -6 dB.
juce::String param (const juce::String& identifier, const juce::String& value)
{
    return "<PARAM id=\"" + identifier + "\" value=\"" + value + "\"/>";
}

// Gives null when the bytes are not in JUCE's binary XML form, so callers check for null before
// they look for keys. The result owns the elements that elementsFor() points to.
std::unique_ptr<juce::XmlElement> xmlOfFile (const juce::File& file)
{
    const auto data = bytesOf (file);
    return juce::AudioProcessor::getXmlFromBinary (data.getData(), (int) data.getSize());
}

// The elements of a preset file that carry a key, in file order.
juce::Array<const juce::XmlElement*> elementsFor (const juce::XmlElement& root, const juce::String& key)
{
    // These pointers are borrowed from root and are valid only while it lives. The match is on the
    // id alone, whatever the tag, so a PARAM and an EXTRA with the same id are both found.
    juce::Array<const juce::XmlElement*> found;
    for (auto* element : root.getChildIterator())
        if (element->getStringAttribute ("id") == key)
            found.add (element);
    return found;
}

// The value text of the one element that carries a key, or "(none)" / "(several)".
juce::String valueIn (const juce::File& file, const juce::String& key)
{
    const auto xml = xmlOfFile (file);
    if (xml == nullptr)
        return "(unreadable)";

    const auto found = elementsFor (*xml, key);
    // A duplicate gets a word of its own instead of the first value, so code that appends a key
    // where it should have changed it fails the comparison.
    if (found.size() != 1)
        return found.isEmpty() ? "(none)" : "(several)";

    return found.getFirst()->getStringAttribute ("value");
}

// The value text of the one "EXTRA" element that carries a key (the Hiss Dim key is also the
// identifier of a parameter).
juce::String extraValueIn (const juce::File& file, const juce::String& key)
{
    const auto xml = xmlOfFile (file);
    if (xml == nullptr)
        return "(unreadable)";

    // Only the tag "EXTRA" counts here. In a file with both a PARAM and an EXTRA for the Hiss Dim
    // key, valueIn() would answer "(several)" while this gives the EXTRA's text.
    juce::StringArray values;
    for (auto* element : xml->getChildWithTagNameIterator ("EXTRA"))
        if (element->getStringAttribute ("id") == key)
            values.add (element->getStringAttribute ("value"));

    return values.size() == 1 ? values[0] : values.isEmpty() ? "(none)" : "(several)";
}

// Keeps the order of the list, so comparing two results checks the sorting as well as the
// contents.
juce::StringArray namesOf (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());
    return names;
}

// Gives each test a preset folder under the scoped shared documents, with helpers to fill it and
// to build processors over it. A processor made in a test body is a local, so it is destroyed
// before the members here.
class PresetsTest : public ::testing::Test
{
protected:
    // Files go in before any processor exists, as a user's folder holds them at a host's start.
    juce::File preset (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        // A file of the same name is deleted first because appendData() adds to what is there, and
        // one test writes "Default" again for each of its cases. The explicit create() makes a
        // file even when there are no bytes to append. The checks are EXPECT because a googletest
        // ASSERT cannot be used in a function that returns a value.
        const auto file = folder.getChildFile (name + extension);
        EXPECT_TRUE (folder.createDirectory().wasOk());
        EXPECT_TRUE (file.deleteFile());
        EXPECT_TRUE (file.create().wasOk());
        EXPECT_TRUE (file.appendData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Only builds the path; whether the file exists is up to the test.
    juce::File defaultPreset() const { return folder.getChildFile ("Default" + extension); }

    std::unique_ptr<PluginProcessor> makeProcessor() { return std::make_unique<PluginProcessor>(); }

    // The order of these members counts: they are initialised from top to bottom, and folder is
    // worked out from documents.
    FreshProcessWideSettings freshSettings;
    ScopedSharedDocuments documents;
    juce::File folder = documents.get().getChildFile ("Corvalis/K530 ZRV Tape/Presets");
};
} // namespace

TEST_F (PresetsTest, TheFolderLiesUnderTheSharedDocuments)
{
    // The fixture spells the path out for itself instead of calling presetRootFolder(), so this
    // test ties the two together. The other tests depend on it, as they put their files where the
    // processor must look.
    EXPECT_EQ (presetRootFolder(), folder);
    EXPECT_EQ (makeProcessor()->presetFolder, folder);
}

TEST_F (PresetsTest, AFreshFolderGetsOneDefaultPresetHoldingTheFreshState)
{
    const auto processor = makeProcessor();

    ASSERT_EQ (fileNamesIn (folder), juce::StringArray ("Default" + extension));
    EXPECT_EQ (processor->presetFiles, juce::Array<juce::File> (defaultPreset()));

    const auto xml = xmlOfFile (defaultPreset());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "K530");
    // The loop below looks keys up one by one and would not notice an element too many; the total
    // does.
    ASSERT_EQ (xml->getNumChildElements(), 35);

    for (const auto& identifier : processor->parameterIDs)
    {
        const auto found = elementsFor (*xml, identifier);
        ASSERT_EQ (found.size(), 1) << identifier;
        auto* parameter = processor->valueTreeState.getParameter (identifier);
        // The file holds the value in the parameter's own range while getDefaultValue() is between
        // 0 and 1, so the default is converted before the comparison.
        EXPECT_FLOAT_EQ ((float) found.getFirst()->getDoubleAttribute ("value"),
                         parameter->convertFrom0to1 (parameter->getDefaultValue()))
            << identifier;
    }

    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::presetName), "Default");
    // A fresh Default preset carries its name but no index. The index is only updated in files
    // that already have the key, as the next test shows with "b".
    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::presetIndex), "(none)");

    // The instance started from it.
    juce::MemoryBlock state;
    // Both A/B snapshots must equal the state the instance now reports, so switching slots right
    // after the start changes nothing.
    processor->getStateInformation (state);
    EXPECT_EQ (processor->abSnapshotA, state);
    EXPECT_EQ (processor->abSnapshotB, state);
    EXPECT_EQ (processor->abActiveSlot, 0);
}

TEST_F (PresetsTest, TheListIsDefaultFirstThenByNameWithCaseIgnored)
{
    // The three files cover different starting points: "b" has a stale name and no index, the
    // other two have a wrong index and no name. Names are corrected or added, while an index is
    // corrected but not added.
    const auto b =
        preset ("b", presetState (param (ParamIDs::input, "1") + extra (StateKeys::presetName, "old")));
    const auto userDefault = preset ("Default", presetState (extra (StateKeys::presetIndex, "5")));
    const auto a = preset ("A", presetState (extra (StateKeys::presetIndex, "7")));

    // Both names have the form of a temporary file from an unfinished write. Only the one dated
    // two minutes back may be removed; the fresh one could belong to a write another instance is
    // still doing.
    const auto oldLeftover = folder.getChildFile (".A_temp1a2b3c" + extension);
    const auto freshLeftover = folder.getChildFile (".b_temp4d5e6f" + extension);
    ASSERT_TRUE (oldLeftover.replaceWithText ("half a preset"));
    ASSERT_TRUE (freshLeftover.replaceWithText ("a write in progress"));
    ASSERT_TRUE (oldLeftover.setLastModificationTime (juce::Time::getCurrentTime() -
                                                      juce::RelativeTime::minutes (2.0)));

    const auto processor = makeProcessor();

    // By name alone the order would be A, b, Default, so this also shows that the Default preset
    // is moved to the front.
    EXPECT_EQ (namesOf (processor->presetFiles),
               juce::StringArray ("Default" + extension, "A" + extension, "b" + extension));
    EXPECT_FALSE (oldLeftover.exists());
    EXPECT_EQ (freshLeftover.loadFileAsString(), "a write in progress");

    // The index is the position in the sorted list, here 0 for Default and 1 for A. It is compared
    // as a number, so the way it is written as text doesn't matter.
    EXPECT_DOUBLE_EQ (valueIn (userDefault, StateKeys::presetIndex).getDoubleValue(), 0.0);
    EXPECT_DOUBLE_EQ (valueIn (a, StateKeys::presetIndex).getDoubleValue(), 1.0);
    EXPECT_EQ (valueIn (b, StateKeys::presetIndex), "(none)");

    EXPECT_EQ (valueIn (userDefault, StateKeys::presetName), "Default");
    EXPECT_EQ (valueIn (a, StateKeys::presetName), "A");
    EXPECT_EQ (valueIn (b, StateKeys::presetName), "b");
    EXPECT_EQ (valueIn (b, ParamIDs::input), "1") << "the rest of the file stays";

    // The list the preset manager builds is the same, and the leftover stays out of it.
    EXPECT_EQ (namesOf (sortPresetFiles (moveDefaultPresetFirst (listPresetFiles (folder)))),
               namesOf (processor->presetFiles));
}

TEST_F (PresetsTest, SortingKeepsTheFirstEntryAndIgnoresCase)
{
    // Only builds paths. The sorting functions are given names here and no such files exist on
    // disk.
    const auto f = [this] (const char* name)
    { return folder.getChildFile (juce::String (name) + extension); };

    const juce::Array<juce::File> files { f ("Default"), f ("delta"), f ("Bravo"), f ("alpha"),
                                          f ("Charlie") };
    EXPECT_EQ (sortPresetFiles (files), juce::Array<juce::File> ({ f ("Default"), f ("alpha"), f ("Bravo"),
                                                                   f ("Charlie"), f ("delta") }));

    // The first entry stays put whatever its name, because sortPresetFiles() expects the Default
    // preset there. Here "zulu" stays in front while b and a change places.
    const juce::Array<juce::File> unsortedHead { f ("zulu"), f ("b"), f ("a") };
    EXPECT_EQ (sortPresetFiles (unsortedHead), juce::Array<juce::File> ({ f ("zulu"), f ("a"), f ("b") }));

    // With the first entry fixed, only one is left to sort, so a list of two comes back as it was,
    // even in the order b, a.
    const juce::Array<juce::File> two { f ("b"), f ("a") };
    EXPECT_EQ (sortPresetFiles (two), two);

    // Names that differ only in the case of the extension, listed in either order.
    const auto twin = folder.getChildFile ("A.k530preset");
    // The two names for "A" are equal when case is ignored, so a second rule must decide between
    // them. Without one, the result would depend on the order in which the system lists the
    // folder, and so would the indices written from it.
    const juce::Array<juce::File> twinsOneWay { f ("Default"), twin, f ("A"), f ("B") };
    const juce::Array<juce::File> twinsOtherWay { f ("Default"), f ("B"), f ("A"), twin };
    EXPECT_EQ (sortPresetFiles (twinsOneWay),
               juce::Array<juce::File> ({ f ("Default"), f ("A"), twin, f ("B") }));
    EXPECT_EQ (sortPresetFiles (twinsOtherWay), sortPresetFiles (twinsOneWay));

    // The Default preset changes places with the first entry and the others don't move along: a,
    // b, DEFAULT becomes DEFAULT, b, a. That can leave the rest out of order, so this step has to
    // come before sortPresetFiles(), not after it.
    const juce::Array<juce::File> defaultLast { f ("a"), f ("b"), f ("DEFAULT") };
    EXPECT_EQ (moveDefaultPresetFirst (defaultLast),
               juce::Array<juce::File> ({ f ("DEFAULT"), f ("b"), f ("a") }));
    // With no Default preset in the list, nothing moves.
    EXPECT_EQ (moveDefaultPresetFirst (two), two);
}

// Runs its test once for each spelling of the name, since a user's file may differ from "Default"
// in case.
class DefaultSpellingTest : public PresetsTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P (DefaultSpellingTest, ANewInstanceStartsFromTheDefaultPresetOfItsFolder)
{
    // The values differ from the parameters' defaults, 0 for the input and 10 for wow, so a load
    // can be told from a plain start. The preset "a" has an input of 3.0, which would show if the
    // wrong file were loaded.
    const auto file =
        preset (GetParam(), presetState (param (ParamIDs::input, "-6.0") + param (ParamIDs::wow, "33.0") +
                                         extra (StateKeys::link, "2") + extra (StateKeys::fadeOption, "1")));
    preset ("a", presetState (param (ParamIDs::input, "3.0")));

    const auto processor = makeProcessor();

    juce::StringArray expectedNames ("a" + extension, file.getFileName());
    // The expected order depends on the spelling: with case respected, "Default" and "DEFAULT"
    // come before "a", but "default" comes after it.
    expectedNames.sort (false);
    EXPECT_EQ (fileNamesIn (folder), expectedNames) << "no second Default preset";
    EXPECT_EQ (processor->presetFiles.getFirst(), file);

    // The loaded value must arrive both in the processor's own copy and in the parameter tree; the
    // next lines check the two against each other.
    EXPECT_FLOAT_EQ (processor->inputGainDb.load(), -6.0f);
    EXPECT_FLOAT_EQ (processor->wowDepth.load(), 33.0f);
    EXPECT_FLOAT_EQ (processor->valueTreeState.getRawParameterValue (ParamIDs::input)->load(), -6.0f);
    EXPECT_EQ ((int) processor->getExtraProperty (StateKeys::link, StateKeys::extraType), 2);
    // The name follows the file's spelling and is not turned into "Default".
    EXPECT_EQ (processor->getExtraProperty (StateKeys::presetName, StateKeys::extraType).toString(),
               GetParam());

    EXPECT_EQ (processor->getDefaultPresetProperty (StateKeys::fadeOption, StateKeys::extraType).toString(),
               "1");
    // The write must find the file under the spelling it has. Reading the key back from that same
    // file shows it did not go to a second one.
    EXPECT_TRUE (processor->setDefaultPresetProperty (2, StateKeys::fadeOption, StateKeys::extraType));
    EXPECT_EQ (valueIn (file, StateKeys::fadeOption), "2");
}

INSTANTIATE_TEST_SUITE_P (Spellings, DefaultSpellingTest,
                          ::testing::Values ("Default", "default", "DEFAULT"));

TEST_F (PresetsTest, ReadingADefaultPresetKey)
{
    // Three kinds of element: one with a value, one without, and one with the tag OTHER, which
    // must not be found when the type asked for is EXTRA.
    preset ("Default",
            presetState (extra (StateKeys::fadeOption, "2") + "<EXTRA id=\"cv_k530_cblind_btn\"/>" +
                         "<OTHER id=\"cv_k530_wwidth\" value=\"900\"/>"));
    const auto processor = makeProcessor();

    // The value comes back as text, and the conversions of juce::var let callers use it as a whole
    // number or a double without parsing it.
    const auto present = processor->getDefaultPresetProperty (StateKeys::fadeOption, StateKeys::extraType);
    EXPECT_TRUE (present.isString());
    EXPECT_EQ (present.toString(), "2");
    EXPECT_EQ ((int) present, 2);
    EXPECT_DOUBLE_EQ ((double) present, 2.0);

    // A missing key gives the whole number -1, not text, so a caller can tell it from a stored
    // value by its type as well.
    const auto missing = processor->getDefaultPresetProperty (StateKeys::windowWidth, StateKeys::extraType);
    EXPECT_TRUE (missing.isInt());
    EXPECT_EQ ((int) missing, -1);

    EXPECT_EQ (processor->getDefaultPresetProperty (StateKeys::colourBlind, StateKeys::extraType).toString(),
               "")
        << "an element without a value";
    EXPECT_EQ (processor->getDefaultPresetProperty (StateKeys::windowWidth, "other").toString(), "900")
        << "the type is compared with case ignored";
}

TEST_F (PresetsTest, ADefaultPresetThatCannotBeReadReadsAsMissing)
{
    // 24 is the length of the text without its closing null.
    const juce::MemoryBlock junk ("not a saved state at all", 24);
    const auto cutShort = cutShortState();
    const juce::MemoryBlock cases[] = {
        junk,
        stateBytes ("<Other><EXTRA id=\"cv_k530_fxdim_btn\" value=\"2\"/></Other>"),
        cutShort,
        withDeclaredLength (cutShort, (juce::uint32) cutShort.getSize() - 8),
        stateLargerThan (largestPresetFileSize, param (ParamIDs::input, "-6.0") +
                                                    extra (StateKeys::presetName, "Huge") +
                                                    extra (StateKeys::fadeOption, "2")),
    };

    for (const auto& bytes : cases)
    {
        SCOPED_TRACE (juce::String (bytes.getSize()) + " bytes");
        const auto file = preset ("Default", bytes);
        // Declared outside the block so that it outlives the watchdog, which then times the
        // construction alone.
        std::unique_ptr<PluginProcessor> processor;
        {
            const ScopedWatchdog watchdog ("a new instance over a damaged Default preset");
            processor = makeProcessor();
        }

        // A damaged Default preset is left as it is and not replaced by a fresh one, since it may
        // still hold something the user wants. Only a file of zero bytes is written again, as a
        // later test shows.
        EXPECT_EQ (bytesOf (file), bytes);
        EXPECT_EQ ((int) processor->getDefaultPresetProperty (StateKeys::fadeOption, StateKeys::extraType),
                   -1);
        // A key can only be changed inside a state that can be read, so the write is refused and
        // reported instead of replacing the file with one that holds just this key.
        EXPECT_FALSE (processor->setDefaultPresetProperty (2, StateKeys::fadeOption, StateKeys::extraType));
        EXPECT_EQ (bytesOf (file), bytes);
        EXPECT_EQ (processor->getExtraProperty (StateKeys::presetName, StateKeys::extraType).toString(),
                   StateKeys::missingValue)
            << "nothing was loaded";
        // 0 and 10 are the values of an instance that loaded no preset. The oversized case holds
        // an input of -6.0, which would show here if it had been read.
        EXPECT_FLOAT_EQ (processor->inputGainDb.load(), 0.0f);
        EXPECT_FLOAT_EQ (processor->wowDepth.load(), 10.0f);
    }
}

TEST_F (PresetsTest, WritingADefaultPresetKey)
{
    const auto other = preset ("Other", presetState (extra (StateKeys::fadeOption, "1")));
    preset ("Default", presetState (param (ParamIDs::input, "2.0") + extra (StateKeys::fadeOption, "1") +
                                    extra (StateKeys::link, "2")));
    const auto processor = makeProcessor();
    // Taken after the processor is built, because building it may already have updated the name in
    // the file.
    const auto otherBytes = bytesOf (other);
    const auto before = xmlOfFile (defaultPreset());

    ASSERT_TRUE (processor->setDefaultPresetProperty (2, StateKeys::fadeOption, StateKeys::extraType));
    auto after = xmlOfFile (defaultPreset());
    // The key exists, so its value is changed in place and the number of elements stays the same.
    ASSERT_EQ (after->getNumChildElements(), before->getNumChildElements());
    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::fadeOption), "2");
    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::link), "2");
    // Still the text "2.0" as the test wrote it: an edit of one key does not reformat the others.
    EXPECT_EQ (valueIn (defaultPreset(), ParamIDs::input), "2.0");

    ASSERT_TRUE (processor->setDefaultPresetProperty (1280, StateKeys::windowWidth, StateKeys::extraType));
    after = xmlOfFile (defaultPreset());
    // This key was not in the file, so it is added as one more element at the end.
    ASSERT_EQ (after->getNumChildElements(), before->getNumChildElements() + 1);
    const auto* last = after->getChildElement (after->getNumChildElements() - 1);
    EXPECT_EQ (last->getTagName(), "EXTRA");
    EXPECT_EQ (last->getAttributeName (0), "id");
    EXPECT_EQ (last->getAttributeValue (0), StateKeys::windowWidth);
    EXPECT_EQ (last->getAttributeName (1), "value");
    EXPECT_EQ (last->getAttributeValue (1), "1280");

    EXPECT_EQ (bytesOf (other), otherBytes) << "only the Default preset";
}

TEST_F (PresetsTest, APresetWideKeyGoesOnlyIntoFilesThatKeepSettings)
{
    // The processor comes first here, so the two files below are new to it. They are still
    // reached, which means a preset-wide write lists the folder again instead of using the list
    // from the start.
    const auto processor = makeProcessor();
    const auto withSettings =
        preset ("With", presetState (param (ParamIDs::input, "1.0") + extra (StateKeys::link, "2")));
    const auto bare = preset ("Bare", presetState (param (ParamIDs::input, "1.0")));
    const auto bareBytes = bytesOf (bare);

    // "Bare" has no EXTRA element and is passed over, which does not count as a failure: the
    // result is still true.
    ASSERT_TRUE (processor->setAllPresetsProperty (2, StateKeys::ioRawIn, StateKeys::extraType, 0));
    EXPECT_EQ (valueIn (withSettings, StateKeys::ioRawIn), "2");
    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::ioRawIn), "2");
    EXPECT_EQ (bytesOf (bare), bareBytes);

    const auto xml = xmlOfFile (withSettings);
    EXPECT_EQ (xml->getChildElement (xml->getNumChildElements() - 1)->getStringAttribute ("id"),
               StateKeys::ioRawIn);

    // This key is added between two writes of the other one, so that one is no longer the last
    // element and must be found by its id.
    ASSERT_TRUE (processor->setAllPresetsProperty (1.0, StateKeys::hissDim, StateKeys::extraType, 0));
    ASSERT_TRUE (processor->setAllPresetsProperty (1, StateKeys::ioRawIn, StateKeys::extraType, 0));
    EXPECT_EQ (valueIn (withSettings, StateKeys::ioRawIn), "1") << "changed, not added again";
    EXPECT_DOUBLE_EQ (valueIn (withSettings, StateKeys::hissDim).getDoubleValue(), 1.0);
    EXPECT_EQ (valueIn (withSettings, StateKeys::link), "2");
    EXPECT_EQ (bytesOf (bare), bareBytes);
}

TEST_F (PresetsTest, AFileWhoseBytesWouldNotChangeIsNotRewritten)
{
    preset ("A", presetState (extra (StateKeys::presetIndex, "1")));
    const auto processor = makeProcessor();

    ASSERT_TRUE (processor->setAllPresetsProperty (2, StateKeys::ioRawIn, StateKeys::extraType, 0));
    const auto files = listPresetFiles (folder);
    ASSERT_EQ (files.size(), 2);
    // A rewrite puts a new file in the place of the old one, which gives it another inode even
    // when the bytes are equal. The inodes are taken after the first write, so they cover only the
    // repeats that follow.
    const auto inodes = std::make_pair (inodeOf (files[0]), inodeOf (files[1]));

    EXPECT_TRUE (processor->setAllPresetsProperty (2, StateKeys::ioRawIn, StateKeys::extraType, 0));
    EXPECT_TRUE (processor->setDefaultPresetProperty (2, StateKeys::ioRawIn, StateKeys::extraType));
    const auto second = makeProcessor(); // lists, sorts and rewrites every file again

    EXPECT_EQ (std::make_pair (inodeOf (files[0]), inodeOf (files[1])), inodes);
}

TEST_F (PresetsTest, FilesThatAreNotSavedStatesKeepTheirBytes)
{
    juce::MemoryBlock noise (3000);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    juce::Random (7).fillBitsRandomly (noise.getData(), noise.getSize());
    auto truncated = presetState (param (ParamIDs::input, "1.0") + extra (StateKeys::link, "2"));
    // Half the bytes are gone but the header still declares the full length.
    truncated.setSize (truncated.getSize() / 2);

    const auto cutShort = cutShortState();

    const juce::File files[] = {
        preset ("Empty", {}),
        preset ("Noise", noise),
        preset ("Truncated", truncated),
        preset ("Foreign", stateBytes ("<Other><EXTRA id=\"cv_k530_link_btn\" value=\"2\"/></Other>")),
        preset ("Cut short", cutShort),
        preset ("Cut short and fitted", withDeclaredLength (cutShort, (juce::uint32) cutShort.getSize() - 8)),
    };
    std::vector<std::string> before;
    for (const auto& file : files)
        before.push_back (bytesAsString (bytesOf (file)));

    const ScopedWatchdog watchdog ("listing and editing damaged presets");
    const auto processor = makeProcessor();
    processor->setAllPresetsProperty (2, StateKeys::ioRawIn, StateKeys::extraType, 0);
    writePresetIndices (processor->presetFiles);
    writePresetNames (processor->presetFiles);

    // The six files above plus the Default preset, which the processor added. A file that cannot
    // be read stays in the list; only its contents are left alone.
    EXPECT_EQ (processor->presetFiles.size(), 7) << "they are listed";
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ (bytesAsString (bytesOf (files[i])), before[i]) << files[i].getFileName();
}

TEST_F (PresetsTest, OnlyRegularFilesOfAPresetsSizeAreRead)
{
    const auto state = presetState (param (ParamIDs::input, "1.0"));
    const auto stateFile = preset ("State", state);
    const auto filled = [this] (const char* name, size_t size)
    {
        juce::MemoryBlock bytes (size);
        // Seeding from the size makes the contents repeatable.
        juce::Random (int (size & 0xffff)).fillBitsRandomly (bytes.getData(), bytes.getSize());
        return std::pair (preset (name, bytes), bytes);
    };
    // The two sizes sit on either side of the limit: a file of exactly the largest size is read,
    // one byte more is not.
    const auto [largest, largestBytes] = filled ("Largest", largestPresetFileSize);
    const auto [tooLarge, tooLargeBytes] = filled ("Too large", largestPresetFileSize + 1);

    const auto pipe = folder.getChildFile ("Pipe" + extension);
    // Opening a pipe for reading waits until something opens it for writing, which nothing does
    // here. The kind of file has to be known before it is read, or the call would hang until the
    // watchdog ends it.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    // A link to a regular file is followed and reads like the file itself, while the one below
    // points at a name that doesn't exist and reads as empty.
    const auto link = folder.getChildFile ("Link" + extension);
    ASSERT_TRUE (stateFile.createSymbolicLink (link, false));
    const auto nowhere = folder.getChildFile ("Nowhere" + extension);
    ASSERT_TRUE (folder.getChildFile ("gone").createSymbolicLink (nowhere, false));
    const auto subfolder = folder.getChildFile ("Folder" + extension);
    ASSERT_TRUE (subfolder.createDirectory().wasOk());

    const struct
    {
        juce::File file;
        juce::MemoryBlock expected;
    } cases[] = {
        { stateFile, state }, { link, state }, { largest, largestBytes }, { tooLarge, {} },
        { pipe, {} },         { nowhere, {} }, { subfolder, {} },
    };

    const ScopedWatchdog watchdog ("reading odd preset files", std::chrono::seconds (10));
    for (const auto& c : cases)
    {
        const auto read = loadPresetFileData (c.file);
        // The sizes are compared first, so a read that wrongly came back empty fails here even
        // though the next line lets it pass.
        EXPECT_EQ (read.getSize(), c.expected.getSize()) << c.file.getFileName();
        EXPECT_TRUE (read.isEmpty() || read == c.expected) << c.file.getFileName();
    }

    // The state to be written is small; it is the file already in its place that makes the write
    // refuse.
    EXPECT_FALSE (writePresetFile (tooLarge, state)) << "a file this large is no preset";
    EXPECT_TRUE (bytesOf (tooLarge) == tooLargeBytes);
}

// A new instance in a folder of odd files, its preparation and every read and write of the
// presets each finish in time, without reading any file whole that is not a preset's size, and
// leave the odd files as they were.
TEST_F (PresetsTest, OddFilesInTheFolderCostNeitherTimeNorMemoryAndStayAsTheyWere)
{
    const auto steps = [this] (BoundedSteps& bounded)
    {
        // This runs before the odd files exist, so first-time set-up does not fall into a step
        // that is measured over them.
        bounded.prepare ("a first instance", [this] { makeProcessor(); });

        const OddPresetFolder odd (folder,
                                   [] (const juce::String& name, float input)
                                   {
                                       return presetState (param (ParamIDs::input, juce::String (input, 1)) +
                                                           extra (StateKeys::presetIndex, "0") +
                                                           extra (StateKeys::presetName, name));
                                   });

        // Both outlive the step that sets them: later steps use the processor, and the result of
        // the preset-wide write is checked after its own step has ended.
        std::unique_ptr<PluginProcessor> processor;
        auto written = false;
        bounded.run ("a new instance", [&] { processor = makeProcessor(); });
        bounded.run ("its preparation",
                     [&]
                     {
                         processor->setRateAndBufferSizeDetails (48000.0, 512);
                         processor->prepareToPlay (48000.0, 512);
                     });
        bounded.run ("reading an option of the Default preset",
                     [&] { processor->getDefaultPresetProperty (StateKeys::ioRawIn, StateKeys::extraType); });
        bounded.run (
            "writing an option into every preset", [&]
            { written = processor->setAllPresetsProperty (2, StateKeys::ioRawIn, StateKeys::extraType, 0); });
        bounded.run (
            "writing an option into the Default preset", [&]
            { processor->setDefaultPresetProperty (1280, StateKeys::windowWidth, StateKeys::extraType); });
        bounded.run ("listing the folder again",
                     [&]
                     {
                         // Read from the inside out: list, move the Default preset to the front,
                         // sort the rest, then write the indices and the names. The indices come
                         // from the positions, so they can only be written once the order is
                         // final.
                         writePresetNames (writePresetIndices (
                             sortPresetFiles (moveDefaultPresetFirst (listPresetFiles (folder)))));
                     });

        // An entry in changes() is a failure in itself, so each is reported with a condition that
        // is false.
        for (const auto& change : odd.changes())
            bounded.expect (false, change);

        // "A" stands twice because names are compared without their extension, and two files that
        // differ only there both stay in the list.
        const juce::StringArray listed { "Default", "A",     "A",    "Empty",  "Huge",
                                         "Linked",  "Noise", "Pipe", "Private" };
        juce::StringArray names;
        for (const auto& file : processor->presetFiles)
            names.add (presetNameOf (file));
        bounded.expect (names == listed, "listed: " + names.joinIntoString (", ").toStdString());

        // Odd files are passed over and do not make the preset-wide write report a failure.
        bounded.expect (written, "a preset-wide write failed");
        for (const auto& file : { odd.linkTarget, odd.ownerOnly, odd.twinLower })
            bounded.expect (extraValueIn (file, StateKeys::ioRawIn) == "2",
                            (file.getFileName() + " was not written").toStdString());
    };

    // The memory bound is 100 shifted left by 20, or 104857600 bytes, which is 100 MiB.
    expectWithinBoundsInFreshProcess (steps, std::chrono::seconds (5), 100ll << 20);
}

TEST_F (PresetsTest, AZeroByteDefaultPresetIsWrittenAgainFromTheFreshState)
{
    // A file of no bytes holds nothing to lose, so it counts as absent and is replaced, unlike the
    // damaged files above.
    preset ("Default", {});
    const auto processor = makeProcessor();

    const auto xml = xmlOfFile (defaultPreset());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 35);
    EXPECT_FLOAT_EQ ((float) elementsFor (*xml, ParamIDs::wow).getFirst()->getDoubleAttribute ("value"),
                     10.0f);
    EXPECT_FALSE (processor->abSnapshotA.isEmpty());
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ("Default" + extension));
}

TEST_F (PresetsTest, AFolderThatCannotBeMadeLosesNothingAndSaysSo)
{
    // The preset folder's parent is a regular file.
    const auto blocker = folder.getParentDirectory();
    // Only the level above the blocker is made. The blocker then takes the place of a folder on
    // the way to the presets, so creating the preset folder must fail.
    ASSERT_TRUE (blocker.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    const auto processor = makeProcessor();
    EXPECT_EQ (processor->presetFiles, juce::Array<juce::File> (defaultPreset()))
        << "the Default preset leads the list even when it cannot be written";
    // No Default preset could be read back, so there was no state to put into the snapshot.
    EXPECT_TRUE (processor->abSnapshotA.isEmpty());
    EXPECT_EQ (blocker.loadFileAsString(), "in the way");

    juce::MemoryBlock state;
    processor->getStateInformation (state);
    EXPECT_FALSE (writePresetFile (folder.getChildFile ("Mine" + extension), state));
    EXPECT_FALSE (processor->setDefaultPresetProperty (2, StateKeys::fadeOption, StateKeys::extraType));
    EXPECT_EQ ((int) processor->getDefaultPresetProperty (StateKeys::fadeOption, StateKeys::extraType), -1);
    // The blocker is still the only entry, so the failed writes left no temporary file beside it
    // either.
    EXPECT_EQ (fileNamesIn (blocker.getParentDirectory()), juce::StringArray ("K530 ZRV Tape"));
}

// A new instance whose Default preset is missing and cannot be written starts from its own
// defaults, never from the first of the other presets.
TEST_F (PresetsTest, ADefaultPresetThatCannotBeWrittenStillLeadsTheList)
{
    // Both values differ from the defaults, so loading this preset by mistake would show in
    // tapeThru and in the input gain.
    const auto userPreset =
        preset ("A", presetState (param (ParamIDs::tapeMode, "1.0") + param (ParamIDs::input, "6.0")));

    // Each case is a function because its obstacle must be there while the processor is built and
    // gone before the checks.
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<PluginProcessor>()> makeInstance;
    } cases[] = {
        { "a full disk",
          [this]
          {
              // The limit lasts until the end of this function, so it covers the construction and
              // nothing after it.
              const ScopedFileSizeLimit limit (1024);
              EXPECT_TRUE (limit.isActive());
              return makeProcessor();
          } },
        { "a folder in its place",
          [this]
          {
              EXPECT_TRUE (defaultPreset().createDirectory().wasOk());
              auto instance = makeProcessor();
              // Removed again so that the listing at the end of the loop finds only the user's
              // preset.
              EXPECT_TRUE (defaultPreset().deleteRecursively());
              return instance;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto processor = c.makeInstance();

        EXPECT_EQ (processor->presetFiles, juce::Array<juce::File> ({ defaultPreset(), userPreset }));
        EXPECT_FLOAT_EQ (processor->tapeThru.load(), 0.0f);
        EXPECT_FLOAT_EQ (processor->inputGainDb.load(), 0.0f);
        EXPECT_EQ (processor->getExtraProperty (StateKeys::presetName, StateKeys::extraType).toString(),
                   StateKeys::missingValue);
        EXPECT_TRUE (processor->abSnapshotA.isEmpty());
        EXPECT_TRUE (processor->abSnapshotB.isEmpty());
        EXPECT_EQ (fileNamesIn (folder), juce::StringArray ("A" + extension)) << "nothing half-written stays";
    }
}

TEST_F (PresetsTest, AFullDiskLosesNothingAndSaysSo)
{
    const auto mine =
        preset ("Mine", presetState (param (ParamIDs::input, "-3.0") + extra (StateKeys::link, "2")));
    const auto processor = makeProcessor();
    // Taken after construction, which has already created the Default preset and updated the
    // names, so a difference later can only come from the failed writes.
    const auto defaultBytes = bytesOf (defaultPreset());
    const auto mineBytes = bytesOf (mine);

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    {
        // The block ends the limit before the files are read back and before the last write, which
        // must succeed.
        ScopedFileSizeLimit limit (64);
        ASSERT_TRUE (limit.isActive());

        EXPECT_FALSE (processor->setAllPresetsProperty (2, StateKeys::ioRawIn, StateKeys::extraType, 0));
        EXPECT_FALSE (
            processor->setDefaultPresetProperty (1280, StateKeys::windowWidth, StateKeys::extraType));
        // One write goes over an existing preset and the next to a new name. Both must report
        // failure, the first without touching the old bytes and the second without leaving a file.
        EXPECT_FALSE (writePresetFile (mine, state));
        EXPECT_FALSE (writePresetFile (folder.getChildFile ("New" + extension), state));
    }

    EXPECT_EQ (bytesOf (defaultPreset()), defaultBytes);
    EXPECT_EQ (bytesOf (mine), mineBytes);
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ("Default" + extension, "Mine" + extension));

    // The same call that failed above now works, so a failed write leaves nothing behind that
    // blocks the next one.
    EXPECT_TRUE (writePresetFile (mine, state)) << "space again";
    EXPECT_EQ (bytesOf (mine), state);
}

// A host that renders offline on a thread of its own and releases the instance before the
// message thread had its turn; the instance is released on the message thread or on that thread.
class HissDimWriteTest : public PresetsTest, public ::testing::WithParamInterface<bool>
{
};

// The test's own thread waits in join() while the blocks are rendered and handles no messages in
// between. A write left to the message thread is therefore still pending when the processor is
// destroyed, and its destruction has to carry it out.
TEST_P (HissDimWriteTest, AWriteAskedForOnAnotherThreadIsDoneWhenTheInstanceGoes)
{
    const auto releasedOnTheRenderThread = GetParam();
    const auto other = preset ("A", presetState (param (ParamIDs::input, "1.0")));
    auto processor = makeProcessor();
    processor->setRateAndBufferSizeDetails (44100.0, 256);
    processor->prepareToPlay (44100.0, 256);
    // Pins the value before the change, so the "1.0" at the end can only come from the parameter
    // set on the render thread.
    ASSERT_EQ (extraValueIn (defaultPreset(), StateKeys::hissDim), "0.0") << "written by the preparation";

    std::thread render (
        [&]
        {
            auto* hissDim = processor->valueTreeState.getParameter (ParamIDs::hissDim);
            juce::AudioBuffer<float> block (2, 256);
            juce::MidiBuffer midi;

            for (int i = 0; i < 8; ++i)
            {
                // The change comes before the fourth block, so three blocks run with the old value
                // and five with the new one.
                if (i == 3)
                    hissDim->setValueNotifyingHost (1.0f);
                block.clear();
                processor->processBlock (block, midi);
            }

            if (releasedOnTheRenderThread)
                processor.reset();
        });
    render.join();
    // Does nothing when the render thread has already released the processor. The join above must
    // come first, as both threads use the same pointer.
    processor.reset();

    EXPECT_EQ (extraValueIn (defaultPreset(), StateKeys::hissDim), "1.0");
    EXPECT_EQ (extraValueIn (other, StateKeys::hissDim), "1.0");
}

INSTANTIATE_TEST_SUITE_P (ReleasingThreads, HissDimWriteTest, ::testing::Bool());

TEST_F (PresetsTest, TwoProcessorsInOneProcessKeepEachOthersEdits)
{
    const auto first = makeProcessor();
    const auto second = makeProcessor();

    // The two instances take turns on one file. Each must read it again before an edit, or the
    // second would write back an older copy and drop the window width the first has just stored.
    EXPECT_TRUE (first->setDefaultPresetProperty (1280, StateKeys::windowWidth, StateKeys::extraType));
    EXPECT_TRUE (second->setDefaultPresetProperty (2, StateKeys::expandDeck, StateKeys::extraType));
    EXPECT_TRUE (first->setAllPresetsProperty (2, StateKeys::fadeOption, StateKeys::extraType, 0));
    EXPECT_TRUE (second->setAllPresetsProperty (2, StateKeys::colourBlind, StateKeys::extraType, 0));

    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::windowWidth), "1280");
    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::expandDeck), "2");
    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::fadeOption), "2");
    EXPECT_EQ (valueIn (defaultPreset(), StateKeys::colourBlind), "2");

    // Even when a host calls them from two threads at once, no edit overwrites the other: each
    // adds a key of its own, so a lost edit is a missing key.
    constexpr int rounds = 30;
    // The stem is passed by value so that each thread has its own string, and it keeps the keys of
    // the two threads apart: "first0" to "first29" and "second0" to "second29".
    auto edit = [] (PluginProcessor& processor, juce::String stem)
    {
        for (int i = 0; i < rounds; ++i)
            processor.setDefaultPresetProperty (i, stem + juce::String (i), StateKeys::extraType);
    };
    // std::thread copies its arguments, so std::ref is needed to hand over the processor itself.
    std::thread a (edit, std::ref (*first), "first");
    std::thread b (edit, std::ref (*second), "second");
    a.join();
    b.join();

    for (int i = 0; i < rounds; ++i)
    {
        // An edit reads the whole file, changes it and writes it back. If two edits overlapped,
        // the later write would erase the other's key, so all 60 keys must be there.
        EXPECT_EQ (valueIn (defaultPreset(), "first" + juce::String (i)), juce::String (i));
        EXPECT_EQ (valueIn (defaultPreset(), "second" + juce::String (i)), juce::String (i));
    }
    // With both threads done, no temporary file may be left beside the preset.
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ("Default" + extension));
}
