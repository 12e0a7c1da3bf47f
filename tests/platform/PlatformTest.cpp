/*
 * Checks where the shared documents folder is looked up and which files openDocument agrees to
 * hand to the desktop's viewer. FakeViewer takes the place of xdg-open by putting its own folder
 * first on PATH, and its script leaves a record file that the tests read back. The viewer runs as
 * a separate process, so a test that expects it to start has to wait for that record.
 */
#include "platform/Platform.h"
#include "common/TestSupport.h"

#include <thread>

using namespace k530test;

namespace
{
// Puts a stand-in xdg-open first on PATH that records the arguments it was given, one per line.
class FakeViewer
{
public:
    FakeViewer()
    {
        folder.createDirectory();
        auto script = folder.getChildFile ("xdg-open");
        // Written without a byte order mark and with bare newlines: "#!" must be the first bytes,
        // and a carriage return after /bin/sh would name an interpreter that does not exist.
        script.replaceWithText ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                    record.getFullPathName() + "\"\n",
                                false, false, "\n");
        script.setExecutePermission (true);
        ::setenv ("PATH", (folder.getFullPathName() + ":" + previousPath).toRawUTF8(), 1);
    }

    ~FakeViewer()
    {
        ::setenv ("PATH", previousPath.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    juce::StringArray argumentsReceived() const
    {
        // Waits up to 5 s (500 times 10 ms) for the record to appear. The shell creates it by
        // redirection before printf fills it, hence the further 20 ms before reading.
        for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        juce::StringArray lines;
        lines.addLines (record.loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    bool wasStarted() const { return record.existsAsFile(); }

private:
    // Declared first because record takes its name from it.
    juce::File folder { juce::File::createTempFile ("k530-viewer") };
    juce::File record { folder.getSiblingFile (folder.getFileName() + ".args") };
    juce::String previousPath { juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin") };
};
} // namespace

TEST (Platform, SharedDocumentsComeFromTheEnvironmentWhenSet)
{
    ScopedSharedDocuments documents;
    EXPECT_EQ (sharedDocumentsFolder(), documents.get());

    ::unsetenv ("K530_SHARED_DOCUMENTS");
    EXPECT_EQ (sharedDocumentsFolder(), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));
    EXPECT_NE (sharedDocumentsFolder(),
               juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory));
    ::setenv ("K530_SHARED_DOCUMENTS", documents.get().getFullPathName().toRawUTF8(), 1);
}

TEST (Platform, OnlyRegularPdfFilesAreOpened)
{
    ScopedSharedDocuments documents;
    FakeViewer viewer;
    const auto folder = documents.get();

    auto text = folder.getChildFile ("guide.txt");
    text.replaceWithText ("not a pdf");
    // The extension fits but this is a folder, so a check of the name alone would accept it; the
    // link below fits by name too, yet leads to the text file.
    auto folderNamedPdf = folder.getChildFile ("guide.pdf");
    folderNamedPdf.createDirectory();
    auto linkToText = folder.getChildFile ("link.pdf");
    text.createSymbolicLink (linkToText, true);

    EXPECT_FALSE (openDocument (folder.getChildFile ("missing.pdf")));
    EXPECT_FALSE (openDocument (text));
    EXPECT_FALSE (openDocument (folderNamedPdf));
    EXPECT_FALSE (openDocument (linkToText));
    EXPECT_FALSE (viewer.wasStarted());
}

TEST (Platform, ThePathReachesTheViewerAsOneArgumentWithoutAShell)
{
    ScopedSharedDocuments documents;
    FakeViewer viewer;

    // A shell would create "pwned" in the working folder.
    const auto previousDirectory = juce::File::getCurrentWorkingDirectory();
    // A relative "touch pwned" would land here, where marker looks for it.
    documents.get().setAsCurrentWorkingDirectory();
    const auto marker = documents.get().getChildFile ("pwned");
    // Quotes, spaces, a command substitution and a semicolon would each be changed or split by a
    // shell. The upper-case extension shows that case does not matter.
    auto guide = documents.get().getChildFile ("K530 \"Guide\" $(touch pwned) ;.PDF");
    guide.replaceWithText ("%PDF-1.4");

    ASSERT_TRUE (openDocument (guide));

    const auto arguments = viewer.argumentsReceived();
    ASSERT_EQ (arguments.size(), 1) << arguments.joinIntoString ("|");
    EXPECT_EQ (arguments[0], guide.getFullPathName());
    EXPECT_FALSE (marker.exists());
    previousDirectory.setAsCurrentWorkingDirectory();
}
