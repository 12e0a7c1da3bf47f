/*
 * Exercises AtomicFileWriter::replaceWithData against a real folder: successful replacement,
 * skipped writes, running out of space, links, permissions and refused targets. The tests compare
 * the target's bytes, its inode or mode, and the list of names in the folder, so that both the
 * result and any leftover temporary file show up. A refused write has to return false and leave
 * what was there as it was.
 */
#include "processor/AtomicFileWriter.h"
#include "common/TestSupport.h"
#include "processor/FileTestSupport.h"

using namespace k530test;

namespace
{
// The same size and seed give the same bytes again, so a test can repeat content exactly, or
// change it by changing the seed.
juce::MemoryBlock someBytes (size_t size, int seed)
{
    juce::MemoryBlock data (size);
    juce::Random (seed).fillBitsRandomly (data.getData(), data.getSize());
    return data;
}

// Members are initialised in this order, and each depends on the one before it: the folder has to
// exist before target is derived from it. Every test gets its own fixture object.
class AtomicFileWriterTest : public ::testing::Test
{
protected:
    ScopedSharedDocuments documents;
    juce::File folder = documents.get();
    juce::File target = folder.getChildFile ("Target.K530Preset");
};
} // namespace

TEST_F (AtomicFileWriterTest, WritesANewFileAndReplacesAnOldOne)
{
    const auto first = someBytes (3000, 1);
    const auto second = someBytes (20000, 2); // more than the stream's buffer

    ASSERT_TRUE (AtomicFileWriter::replaceWithData (target, first));
    EXPECT_EQ (bytesOf (target), first);

    ASSERT_TRUE (AtomicFileWriter::replaceWithData (target, second));
    EXPECT_EQ (bytesOf (target), second);
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ("Target.K530Preset")) << "no temporary file stays";
}

TEST_F (AtomicFileWriterTest, AFileThatWouldNotChangeIsNotWritten)
{
    const auto data = someBytes (500, 3);
    ASSERT_TRUE (AtomicFileWriter::replaceWithData (target, data));
    // Moving a new file into place gives the name another inode, so an unchanged number shows that
    // no replacement took place.
    const auto inode = inodeOf (target);

    EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, data));
    EXPECT_EQ (inodeOf (target), inode);

    // Same length, other bytes: comparing sizes would not be enough to notice this change.
    EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, someBytes (500, 4)));
    EXPECT_NE (inodeOf (target), inode);
}

TEST_F (AtomicFileWriterTest, AWriteThatRunsOutOfSpaceLeavesTheOldFile)
{
    const auto old = someBytes (400, 5);
    ASSERT_TRUE (AtomicFileWriter::replaceWithData (target, old));

    // Each size is above the 600-byte limit set below, while the old 400 bytes were written before
    // the limit applied.
    for (const auto size : { 1000, 5000, 70000 })
    {
        // Lives outside the inner scope so that the limit is lifted again before the checks run.
        bool written = true;
        {
            ScopedFileSizeLimit limit (600);
            ASSERT_TRUE (limit.isActive());
            written = AtomicFileWriter::replaceWithData (target, someBytes ((size_t) size, size));
        }

        EXPECT_FALSE (written) << size;
        EXPECT_EQ (bytesOf (target), old) << size;
        EXPECT_EQ (fileNamesIn (folder), juce::StringArray ("Target.K530Preset")) << size;
    }
}

TEST_F (AtomicFileWriterTest, TargetsThatCannotBeWrittenAreRefused)
{
    const auto data = someBytes (100, 6);

    // The folder's parent is a regular file.
    const auto regularFile = folder.getChildFile ("plain");
    ASSERT_TRUE (regularFile.replaceWithText ("x"));
    // The missing Presets folder would have to be created beneath a regular file, which the file
    // system does not allow.
    EXPECT_FALSE (
        AtomicFileWriter::replaceWithData (regularFile.getChildFile ("Presets/A.K530Preset"), data));
    EXPECT_EQ (regularFile.loadFileAsString(), "x");

    // The target is a folder.
    const auto subfolder = folder.getChildFile ("Folder.K530Preset");
    ASSERT_TRUE (subfolder.createDirectory().wasOk());
    EXPECT_FALSE (AtomicFileWriter::replaceWithData (subfolder, data));
    EXPECT_TRUE (subfolder.isDirectory());

    // Nothing to write would leave an empty file.
    ASSERT_TRUE (AtomicFileWriter::replaceWithData (target, data));
    // Refused even though target exists, and the earlier content stays.
    EXPECT_FALSE (AtomicFileWriter::replaceWithData (target, {}));
    EXPECT_EQ (bytesOf (target), data);

    // Folder.K530Preset is absent from the expected names because it is a folder.
    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ("Target.K530Preset", "plain"));
}

// The accepted form is a leading dot, a name that may itself hold dots, "_temp" with hexadecimal
// digits, and the extension. The four refused names each miss one part: the dot, the "_temp" mark,
// the digits, and digits that are hexadecimal.
TEST_F (AtomicFileWriterTest, TemporaryFileNamesHaveOneForm)
{
    EXPECT_TRUE (AtomicFileWriter::isTemporaryFileName (".Default_temp1f2e.K530Preset"));
    EXPECT_TRUE (AtomicFileWriter::isTemporaryFileName (".my.song_tempffffffffffffffff.K530Preset"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryFileName ("Default_temp1f2e.K530Preset"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryFileName (".Hidden.K530Preset"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryFileName (".Default_temp.K530Preset"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryFileName (".Default_tempXYZ.K530Preset"));
}

TEST_F (AtomicFileWriterTest, ALinkIsWrittenThroughAndEveryFileKeepsItsPermissions)
{
    const auto elsewhere = folder.getChildFile ("Elsewhere");
    ASSERT_TRUE (elsewhere.createDirectory().wasOk());
    const auto kept = elsewhere.getChildFile ("Kept.state");

    const struct
    {
        const char* name;
        juce::File written, holder; // the path written, and the file that ends up with the bytes
        const char* leadsTo;        // the link's text, or null for a plain file
    } cases[] = {
        { "a plain file", target, target, nullptr },
        { "a link into another folder", folder.getChildFile ("Link.K530Preset"), kept,
          "Elsewhere/Kept.state" },
        { "a link to a link", folder.getChildFile ("Link to link.K530Preset"), kept, "Link.K530Preset" },
        { "a link by a full path", folder.getChildFile ("Full.K530Preset"), kept, nullptr },
    };
    // Relative link texts are resolved from the folder that holds the link, so
    // "Elsewhere/Kept.state" reaches kept. The links dangle until kept is written below.
    juce::File::createSymbolicLink (cases[1].written, cases[1].leadsTo, false);
    juce::File::createSymbolicLink (cases[2].written, cases[2].leadsTo, false);
    // This case's leadsTo is null as well, because its text is a full path known only at run time.
    juce::File::createSymbolicLink (cases[3].written, kept.getFullPathName(), false);
    ASSERT_TRUE (AtomicFileWriter::replaceWithData (target, someBytes (100, 8)));
    ASSERT_TRUE (AtomicFileWriter::replaceWithData (kept, someBytes (100, 9)));
    // Taken after the links and both files exist, so any later difference is something the writer
    // left behind.
    const auto names = fileNamesIn (folder);

    int seed = 10;
    // Modes are set with chmod, which the umask does not affect. Under a common umask of 022 a
    // newly created file could not come out as 0664, so that mode shows that permissions are
    // carried over.
    for (const auto mode : { 0600, 0640, 0664 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + ", mode " + juce::String::formatted ("%o", mode));
            ASSERT_TRUE (AtomicFileWriter::replaceWithData (c.holder, someBytes (100, ++seed)));
            ASSERT_EQ (::chmod (c.holder.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
            const auto linkText = linkTextOf (c.written);

            // A new seed for each write keeps the content different from what is there; equal
            // bytes would be skipped and the checks below would prove nothing.
            const auto data = someBytes (700, ++seed);
            ASSERT_TRUE (AtomicFileWriter::replaceWithData (c.written, data));

            EXPECT_EQ (bytesOf (c.holder), data);
            // True for the three links and false for the plain file, where written and holder are
            // the same path.
            EXPECT_EQ (S_ISLNK (entryOf (c.written).st_mode), c.written != c.holder);
            EXPECT_EQ (linkTextOf (c.written), linkText) << "a link stays the same link";
            // The mask drops the file type and keeps the permission bits.
            EXPECT_EQ ((int) (entryOf (c.holder).st_mode & 07777), mode);
            EXPECT_EQ (fileNamesIn (elsewhere), juce::StringArray ("Kept.state")) << "nothing left behind";
            EXPECT_EQ (fileNamesIn (folder), names);
        }
    }
}

// Nothing here could be written as a copy without losing what is there: each write fails, and
// neither waits nor changes anything.
TEST_F (AtomicFileWriterTest, WhatCannotBeWrittenThroughIsRefused)
{
    // Opening a FIFO for writing normally blocks until a reader comes, which is what the watchdog
    // below guards against.
    const auto pipe = folder.getChildFile ("Pipe.K530Preset");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0644), 0);
    const auto subfolder = folder.getChildFile ("Folder");
    ASSERT_TRUE (subfolder.createDirectory().wasOk());

    const std::pair<const char*, const char*> links[] = {
        { "Nowhere.K530Preset", "Gone.K530Preset" },
        { "To a FIFO.K530Preset", "Pipe.K530Preset" },
        { "To a folder.K530Preset", "Folder" },
        { "Circle.K530Preset", "Circle.K530Preset" },
    };
    // Five targets in all: the FIFO itself, then links to a missing file, to the FIFO, to a folder
    // and to the link itself.
    juce::Array<juce::File> targets { pipe };
    for (const auto& [name, leadsTo] : links)
    {
        targets.add (folder.getChildFile (name));
        ASSERT_TRUE (juce::File::createSymbolicLink (targets.getLast(), leadsTo, false));
    }

    const auto names = fileNamesIn (folder);
    const ScopedWatchdog watchdog ("writing over what is not a regular file", std::chrono::seconds (10));

    for (const auto& file : targets)
    {
        // Mode and inode together show that the entry was neither swapped for a regular file nor
        // created anew.
        const auto before = entryOf (file);
        const auto linkText = linkTextOf (file);

        EXPECT_FALSE (AtomicFileWriter::replaceWithData (file, someBytes (100, 7))) << file.getFileName();

        const auto after = entryOf (file);
        EXPECT_EQ (after.st_mode, before.st_mode) << file.getFileName();
        EXPECT_EQ (after.st_ino, before.st_ino) << file.getFileName();
        EXPECT_EQ (linkTextOf (file), linkText) << file.getFileName();
    }

    EXPECT_EQ (fileNamesIn (folder), names) << "nothing made, nothing left behind";
    EXPECT_TRUE (subfolder.isDirectory());
}
