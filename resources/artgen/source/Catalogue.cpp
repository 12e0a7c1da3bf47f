/*
 * Turns the catalogue text into a list of entries in file order, passing over unusable lines
 * without a report.
 */
#include "Catalogue.h"

namespace art
{
std::vector<Entry> readCatalogue (const juce::File& file)
{
    std::vector<Entry> entries;
    juce::StringArray lines;
    file.readLines (lines);

    for (auto line : lines)
    {
        line = line.upToFirstOccurrenceOf ("#", false, false).trim();

        if (line.isEmpty())
            continue;

        auto tokens = juce::StringArray::fromTokens (line, " \t", "");
        tokens.removeEmptyStrings();

        // The columns are group, file, width, height and frames; a file name with a space makes
        // six tokens and is dropped.
        if (tokens.size() != 5)
            continue;

        entries.push_back ({tokens[0], tokens[1], tokens[2].getIntValue(), tokens[3].getIntValue(),
                            tokens[4].getIntValue()});
    }

    return entries;
}
} // namespace art
