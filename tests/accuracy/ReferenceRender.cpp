// Renders every accuracy case with the straightforward bodies of the fast classes and keeps the
// results for the accuracy test. Usage: k530_reference_render FOLDER

#include "accuracy/AccuracyCases.h"
#include "common/TestSupport.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: k530_reference_render FOLDER\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    k530test::ScopedSharedDocuments documents;

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    auto failures = 0;
    const auto all = accuracy::cases();

    for (const auto& c : all)
    {
        if (! accuracy::writeRender (accuracy::referenceFile (folder, c.name), c.render()))
        {
            std::cerr << "cannot write the render of " << c.name << "\n";
            ++failures;
        }
    }

    std::cout << all.size() - (size_t) failures << " reference renders in " << folder.getFullPathName()
              << "\n";
    return failures == 0 ? 0 : 1;
}
