/*  artgen: draws every picture of the editor's resource set.

    artgen --out DIR [--group NAME | --only FILE]    draw a group (or all, or one file) into DIR
    artgen --sheet OUT.png [--from DIR]              a contact sheet of every picture
    artgen --frames FILE OUT.png [--from DIR] [--pick 0,5,9] [--scale S]
                                                     frames of one strip, tiled
    artgen --view IN.png OUT.png [--crop x,y,w,h] [--zoom Z]   part of any PNG, scaled
    artgen --preview OUT.png [--from DIR] [--lit] [--crop x,y,w,h] [--zoom Z]
                                                     the whole editor assembled from the pictures

    --catalogue FILE and --fonts DIR override the built-in paths; --stamp FILE is touched when a
    group has been written. Files whose bytes did not change are left alone, so the build only
    re-embeds what changed.
*/

#include "Art.h"
#include "PngWriter.h"
#include "Sheet.h"
#include "Text.h"

#include <iostream>

namespace
{
juce::String argumentAfter (const juce::StringArray& args, const juce::String& option,
                            juce::String fallback = {})
{
    const auto index = args.indexOf (option);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : fallback;
}

juce::File toFile (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

bool writeIfDifferent (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock existing;

    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == bytes)
        return true;

    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock encode (const art::Entry& entry)
{
    if (!entry.isPicture())
        return art::drawData (entry);

    const auto image = art::drawPicture (entry);
    jassert (image.getWidth() == entry.width && image.getHeight() == entry.height);

    // Film strips repeat a few hues in many frames: a palette keeps them small.
    return art::png::encode (image, entry.frames >= 20 ? art::png::Encoding::palette
                                                       : art::png::Encoding::trueColour);
}

int drawGroup (const std::vector<art::Entry>& catalogue, const juce::String& group, const juce::String& only,
               const juce::File& outFolder)
{
    if (!outFolder.createDirectory())
        return 1;

    int drawn = 0;

    for (const auto& entry : catalogue)
    {
        if (only.isNotEmpty() ? entry.file != only : (group != "all" && entry.group != group))
            continue;

        const auto bytes = encode (entry);

        if (!writeIfDifferent (outFolder.getChildFile (entry.file), bytes))
        {
            std::cerr << "artgen: cannot write " << entry.file << "\n";
            return 1;
        }

        ++drawn;
    }

    if (drawn == 0)
    {
        std::cerr << "artgen: nothing in " << (only.isNotEmpty() ? only : group) << "\n";
        return 1;
    }

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto catalogueFile = toFile (argumentAfter (args, "--catalogue", K530_ARTGEN_CATALOGUE));
    const auto fontFolder = toFile (argumentAfter (args, "--fonts", K530_ARTGEN_FONTS));
    const auto catalogue = art::readCatalogue (catalogueFile);

    if (catalogue.empty())
    {
        std::cerr << "artgen: no catalogue at " << catalogueFile.getFullPathName() << "\n";
        return 1;
    }

    if (!art::text::loadFonts (fontFolder))
    {
        std::cerr << "artgen: the Inter faces are missing from " << fontFolder.getFullPathName() << "\n";
        return 1;
    }

    art::setQuickReview (args.contains ("--quick"));
    const auto from = argumentAfter (args, "--from");

    if (args.contains ("--sheet"))
        return art::writeContactSheet (catalogue, toFile (argumentAfter (args, "--sheet")),
                                       from.isNotEmpty() ? toFile (from) : juce::File())
                   ? 0
                   : 1;

    if (args.contains ("--view"))
    {
        const auto index = args.indexOf ("--view");
        const auto crop = juce::StringArray::fromTokens (argumentAfter (args, "--crop"), ",", "");
        const auto area = crop.size() == 4
                              ? juce::Rectangle<int> (crop[0].getIntValue(), crop[1].getIntValue(),
                                                      crop[2].getIntValue(), crop[3].getIntValue())
                              : juce::Rectangle<int>();
        return art::writeCrop (toFile (args[index + 1]), toFile (args[index + 2]), area,
                               (float) argumentAfter (args, "--zoom", "1").getDoubleValue())
                   ? 0
                   : 1;
    }

    if (args.contains ("--preview"))
    {
        const auto crop = juce::StringArray::fromTokens (argumentAfter (args, "--crop"), ",", "");
        const auto area = crop.size() == 4
                              ? juce::Rectangle<int> (crop[0].getIntValue(), crop[1].getIntValue(),
                                                      crop[2].getIntValue(), crop[3].getIntValue())
                              : juce::Rectangle<int>();
        return art::writePreview (catalogue, toFile (argumentAfter (args, "--preview")),
                                  from.isNotEmpty() ? toFile (from) : juce::File(), args.contains ("--lit"),
                                  area, (float) argumentAfter (args, "--zoom", "1").getDoubleValue())
                   ? 0
                   : 1;
    }

    if (args.contains ("--frames"))
    {
        const auto index = args.indexOf ("--frames");
        juce::Array<int> pick;

        for (const auto& token : juce::StringArray::fromTokens (argumentAfter (args, "--pick"), ",", ""))
            if (token.isNotEmpty())
                pick.add (token.getIntValue());

        return art::writeFrameSheet (catalogue, args[index + 1], toFile (args[index + 2]),
                                     from.isNotEmpty() ? toFile (from) : juce::File(), pick,
                                     (float) argumentAfter (args, "--scale", "1").getDoubleValue())
                   ? 0
                   : 1;
    }

    const auto out = argumentAfter (args, "--out");

    if (out.isEmpty())
    {
        std::cerr << "usage: artgen --out DIR [--group NAME | --only FILE] | --sheet OUT.png | --frames FILE "
                     "OUT.png\n";
        return 1;
    }

    const auto result = drawGroup (catalogue, argumentAfter (args, "--group", "all"),
                                   argumentAfter (args, "--only"), toFile (out));

    if (result == 0)
        if (const auto stamp = argumentAfter (args, "--stamp"); stamp.isNotEmpty())
            toFile (stamp).replaceWithText ("drawn\n");

    return result;
}
