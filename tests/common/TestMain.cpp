// The main of every test program: JUCE's message thread is this thread, and no test ever
// writes into a real user folder.

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

int main (int argc, char** argv)
{
    // As hosts do: a write into a message queue that a bundle is closing must not end the program.
    std::signal (SIGPIPE, SIG_IGN);
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    k530test::ScopedSharedDocuments documents;
    return RUN_ALL_TESTS();
}
