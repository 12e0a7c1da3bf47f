#include "Presets.h"

#include "AtomicFileWriter.h"
#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "StateBytes.h"
#include "platform/Platform.h"

#include <algorithm>
#include <functional>

namespace
{
// Functions rather than constants: a host may build a processor while static objects are made.
juce::String presetExtension()
{
    return ProductStrings::presetExtension;
}

juce::String defaultPresetFileName()
{
    return "Default" + presetExtension();
}

// A temporary file this young may still be written by another instance.
juce::RelativeTime leftoverAge()
{
    return juce::RelativeTime::minutes (1.0);
}

// Every edit reads, changes and replaces a whole file; two edits of one file interleaved would
// lose the first one. Processors of one process share this lock; it is never taken on the audio
// thread, since nothing here may run there.
juce::CriticalSection& presetWriteLock()
{
    static juce::CriticalSection lock;
    return lock;
}

bool hasPresetExtension (const juce::File& file)
{
    return file.getFileName().endsWithIgnoreCase (presetExtension());
}

bool isStateRoot (const juce::XmlElement& xml)
{
    return xml.getTagName().equalsIgnoreCase (ProductStrings::stateType);
}

std::unique_ptr<juce::XmlElement> readPresetXml (const juce::File& file)
{
    const auto data = loadPresetFileData (file);
    return StateBytes::toXml (data.getData(), data.getSize());
}

// The Default preset of a list; the exact spelling wins over other cases of the same name.
int indexOfDefaultPreset (const juce::Array<juce::File>& files)
{
    auto found = -1;

    for (int i = 0; i < files.size(); ++i)
    {
        if (! isDefaultPresetFile (files[i]))
            continue;

        if (files[i].getFileName() == defaultPresetFileName())
            return i;

        if (found < 0)
            found = i;
    }

    return found;
}

//==================================================================================================
// Elements of a preset file. The index and name keys are found by their `id` attribute, case
// ignored; a preset-wide key is carried by the element whose first attribute holds it exactly.
bool isExtraElementFor (const juce::XmlElement& element, const char* key)
{
    return element.getTagName().equalsIgnoreCase (StateKeys::extraType) &&
           element.getStringAttribute (StateKeys::idProperty).equalsIgnoreCase (key);
}

bool carriesKey (const juce::XmlElement& element, const juce::String& type, const juce::String& key)
{
    return element.getTagName().equalsIgnoreCase (type) && element.getNumAttributes() > 0 &&
           element.getAttributeValue (0) == key;
}

// Returns whether the element changed.
bool setValueText (juce::XmlElement& element, const juce::String& text)
{
    if (element.hasAttribute (StateKeys::valueProperty) &&
        element.getStringAttribute (StateKeys::valueProperty) == text)
        return false;

    element.setAttribute (StateKeys::valueProperty, text);
    return true;
}

void appendKeyElement (juce::XmlElement& root, const juce::String& type, const juce::String& key,
                       const juce::String& text)
{
    auto* element = root.createNewChildElement (type);
    element->setAttribute (StateKeys::idProperty, key);
    element->setAttribute (StateKeys::valueProperty, text);
}

//==================================================================================================
// The edits of the writers below; each returns whether it changed anything.

bool writeIndexInto (juce::XmlElement& root, const juce::String& text)
{
    auto changed = false;

    for (auto* element : root.getChildIterator())
        if (isExtraElementFor (*element, StateKeys::presetIndex))
            changed = setValueText (*element, text) || changed;

    return changed;
}

bool writeNameInto (juce::XmlElement& root, const juce::String& name)
{
    auto found = false;
    auto changed = false;

    for (auto* element : root.getChildIterator())
    {
        if (isExtraElementFor (*element, StateKeys::presetName))
        {
            found = true;
            changed = setValueText (*element, name) || changed;
        }
    }

    if (found)
        return changed;

    appendKeyElement (root, StateKeys::extraType, StateKeys::presetName, name);
    return true;
}

bool writeKeyInto (juce::XmlElement& root, const juce::String& type, const juce::String& key,
                   const juce::String& text)
{
    auto found = false;
    auto changed = false;

    for (auto* element : root.getChildIterator())
    {
        if (carriesKey (*element, type, key))
        {
            found = true;
            changed = setValueText (*element, text) || changed;
        }
    }

    if (found)
        return changed;

    appendKeyElement (root, type, key, text);
    return true;
}

// Only files that already keep settings of this type get one more.
bool writeKeyWhereTypeIsKept (juce::XmlElement& root, const juce::String& type, const juce::String& key,
                              const juce::String& text, const juce::String& initialText)
{
    auto typeIsKept = false;
    auto found = false;

    for (auto* element : root.getChildIterator())
    {
        typeIsKept = typeIsKept || element->getTagName().equalsIgnoreCase (type);
        found = found || carriesKey (*element, type, key);
    }

    if (! typeIsKept)
        return false;

    if (! found)
        appendKeyElement (root, type, key, initialText);

    return writeKeyInto (root, type, key, text) || ! found;
}

//==================================================================================================
enum class Rewrite
{
    skipped,   // not readable, not a saved state, or not one of ours: left byte for byte
    unchanged, // the edit found nothing to change: not written
    written,
    failed // the old file is still there
};

// Changes a saved state's root; returns whether anything changed.
using Edit = std::function<bool (juce::XmlElement& root)>;

Rewrite rewritePresetFile (const juce::File& file, const Edit& edit)
{
    const juce::ScopedLock lock (presetWriteLock());

    const auto xml = readPresetXml (file);

    if (xml == nullptr || ! isStateRoot (*xml))
        return Rewrite::skipped;

    if (! edit (*xml))
        return Rewrite::unchanged;

    juce::MemoryBlock bytes;
    juce::AudioProcessor::copyXmlToBinary (*xml, bytes);

    return AtomicFileWriter::replaceWithData (file, bytes) ? Rewrite::written : Rewrite::failed;
}
} // namespace

//==================================================================================================
juce::File presetRootFolder()
{
    const auto documents = sharedDocumentsFolder();

    if (documents.getFullPathName().isEmpty())
        return {};

    return documents.getChildFile (ProductStrings::makerName)
        .getChildFile (ProductStrings::productName)
        .getChildFile ("Presets");
}

juce::Array<juce::File> listPresetFiles (const juce::File& folder)
{
    juce::Array<juce::File> presets;

    if (! folder.isDirectory())
        return presets;

    const auto now = juce::Time::getCurrentTime();

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
    {
        const auto& file = entry.getFile();

        if (! hasPresetExtension (file))
            continue;

        if (file.getFileName().startsWithChar ('.'))
        {
            if (AtomicFileWriter::isTemporaryFileName (file.getFileName()) &&
                now - file.getLastModificationTime() > leftoverAge())
                file.deleteFile();

            continue;
        }

        presets.add (file);
    }

    return presets;
}

juce::Array<juce::File> ensureDefaultPreset (PluginProcessor& processor, juce::Array<juce::File> files)
{
    const auto index = indexOfDefaultPreset (files);

    if (index >= 0 && files[index].getSize() > 0)
        return files;

    const auto folder = presetRootFolder();
    if (folder == juce::File())
        return files;

    const auto file = index >= 0 ? files[index] : folder.getChildFile (defaultPresetFileName());

    // Listed even when it cannot be written: a new instance then finds a start preset it cannot
    // read and keeps its own defaults, rather than loading whichever preset would come first.
    if (index < 0)
        files.add (file);

    juce::MemoryBlock state;
    processor.getStateInformation (state);

    if (state.isEmpty())
        return files;

    const juce::ScopedLock lock (presetWriteLock());

    // Another instance may have written it since the folder was listed: its content stays.
    if (file.getSize() == 0 && file.getParentDirectory().createDirectory().wasOk())
        AtomicFileWriter::replaceWithData (file, state);

    return files;
}

juce::Array<juce::File> moveDefaultPresetFirst (juce::Array<juce::File> files)
{
    const auto index = indexOfDefaultPreset (files);

    if (index > 0)
        files.swap (0, index);

    return files;
}

juce::Array<juce::File> sortPresetFiles (juce::Array<juce::File> files)
{
    if (files.size() < 3)
        return files;

    // Names equal but for case, and files whose names differ only in the extension's case, keep
    // one order whatever order the file system listed them in.
    std::stable_sort (files.begin() + 1, files.end(),
                      [] (const juce::File& a, const juce::File& b)
                      {
                          const auto nameA = a.getFileNameWithoutExtension();
                          const auto nameB = b.getFileNameWithoutExtension();
                          const auto order = nameA.compareIgnoreCase (nameB);
                          if (order != 0)
                              return order < 0;
                          if (nameA != nameB)
                              return nameA < nameB;
                          return a.getFileName() < b.getFileName();
                      });
    return files;
}

juce::Array<juce::File> writePresetIndices (juce::Array<juce::File> files)
{
    for (int i = 0; i < files.size(); ++i)
    {
        const auto text = juce::var ((double) i).toString();
        rewritePresetFile (files[i],
                           [&text] (juce::XmlElement& root) { return writeIndexInto (root, text); });
    }

    return files;
}

juce::Array<juce::File> writePresetNames (juce::Array<juce::File> files)
{
    for (const auto& file : files)
    {
        const auto name = presetNameOf (file);
        rewritePresetFile (file, [&name] (juce::XmlElement& root) { return writeNameInto (root, name); });
    }

    return files;
}

juce::MemoryBlock loadPresetFileData (const juce::File& file)
{
    juce::MemoryBlock data;
    readRegularFile (file, largestPresetFileSize, data);
    return data;
}

bool holdsSavedState (const juce::MemoryBlock& bytes)
{
    const auto xml = StateBytes::toXml (bytes.getData(), bytes.getSize());
    return xml != nullptr && isStateRoot (*xml);
}

bool writePresetFile (const juce::File& file, const juce::MemoryBlock& state)
{
    // Whatever its name, a file this large is no preset, and not ours to replace.
    if (file.getSize() > (juce::int64) largestPresetFileSize)
        return false;

    const juce::ScopedLock lock (presetWriteLock());
    return AtomicFileWriter::replaceWithData (file, state);
}

bool isDefaultPresetFile (const juce::File& file)
{
    return file.getFileName().equalsIgnoreCase (defaultPresetFileName());
}

juce::String presetNameOf (const juce::File& file)
{
    return file.getFileName().dropLastCharacters (presetExtension().length());
}

//==================================================================================================
bool PluginProcessor::setDefaultPresetProperty (const juce::var& value, const juce::String& key,
                                                const juce::String& type)
{
    const auto files = listPresetFiles (presetFolder);
    const auto index = indexOfDefaultPreset (files);

    if (index < 0)
        return false;

    const auto text = value.toString();
    const auto result = rewritePresetFile (files[index], [&] (juce::XmlElement& root)
                                           { return writeKeyInto (root, type, key, text); });

    return result == Rewrite::unchanged || result == Rewrite::written;
}

juce::var PluginProcessor::getDefaultPresetProperty (const juce::String& key, const juce::String& type)
{
    const juce::var missing (-1);
    const auto files = moveDefaultPresetFirst (listPresetFiles (presetFolder));

    if (files.isEmpty())
        return missing;

    const auto xml = readPresetXml (files.getFirst());

    if (xml == nullptr || ! isStateRoot (*xml))
        return missing;

    for (auto* element : xml->getChildIterator())
        if (carriesKey (*element, type, key))
            return element->getNumAttributes() > 1 ? element->getAttributeValue (1) : juce::String();

    return missing;
}

bool PluginProcessor::setAllPresetsProperty (const juce::var& value, const juce::String& key,
                                             const juce::String& type, const juce::var& initial)
{
    const auto text = value.toString();
    const auto initialText = initial.toString();
    auto allWritten = true;

    for (const auto& file : listPresetFiles (presetFolder))
    {
        const auto result =
            rewritePresetFile (file, [&] (juce::XmlElement& root)
                               { return writeKeyWhereTypeIsKept (root, type, key, text, initialText); });

        allWritten = allWritten && result != Rewrite::failed;
    }

    return allWritten;
}
