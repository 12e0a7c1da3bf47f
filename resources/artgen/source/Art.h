#pragma once

#include "Catalogue.h"
#include "Raster.h"

#include <functional>
#include <map>

/*  The drawers of the resource set, one module per part of the editor. Each module adds a
    drawer for every file it knows; a drawer returns the picture at its catalogue size.
*/
namespace art
{
using Drawer = std::function<juce::Image (const Entry&)>;
using Registry = std::map<juce::String, Drawer>;

void addDeckArt (Registry&);
void addReelArt (Registry&);
void addMainPanelArt (Registry&);
void addMeterArt (Registry&);
void addPanelArt (Registry&);
void addKnobArt (Registry&);
void addControlArt (Registry&);

/** Every drawer, built once. */
const Registry& getRegistry();

/** Draws a picture; a file without a drawer becomes a flat, empty picture of its size. */
juce::Image drawPicture (const Entry& entry);

/** The bytes of a non-picture entry: small placeholders that name what they stand for. */
juce::MemoryBlock drawData (const Entry& entry);

/** A picture of the given size with nothing in it (pictures that nothing shows). */
juce::Image flatPicture (const Entry& entry);
} // namespace art
