/*
 * Maps catalogue file names to the functions that draw them, builds that map once, and answers an
 * entry with its picture or, for data files, a short text.
 */
#include "Art.h"

namespace art
{
const Registry& getRegistry()
{
    // The map is built by the first call and C++ runs that once even if threads race; later calls
    // return the same object.
    static const Registry registry = []
    {
        Registry r;
        addDeckArt (r);
        addReelArt (r);
        addMainPanelArt (r);
        addMeterArt (r);
        addPanelArt (r);
        addKnobArt (r);
        addControlArt (r);
        return r;
    }();

    return registry;
}

juce::Image flatPicture (const Entry& entry)
{
    // Transparent and uniform: a few hundred bytes as PNG whatever its size.
    return juce::Image (juce::Image::ARGB, entry.width, entry.height, true, juce::SoftwareImageType());
}

juce::Image drawPicture (const Entry& entry)
{
    const auto& registry = getRegistry();
    const auto found = registry.find (entry.file);

    // A name missing from the map, or spelled with other letter case, gives an empty picture and
    // no error.
    if (found == registry.end())
        return flatPicture (entry);

    return found->second (entry);
}

juce::MemoryBlock drawData (const Entry& entry)
{
    juce::MemoryOutputStream out;

    if (entry.file.endsWithIgnoreCase (".txt"))
    {
        out << "K530 ZRV Tape: design notes for the tape deck.\n"
               "The deck's pictures are drawn by resources/artgen from the layout constants in\n"
               "source/gui/Layout.h; nothing in the plug-in reads this file.\n";
    }
    else
    {
        out << "Placeholder for " << entry.file << ": the layered source of the W&F icons is not kept;\n"
            << "resources/artgen draws every picture.\n";
    }

    return out.getMemoryBlock();
}
} // namespace art
