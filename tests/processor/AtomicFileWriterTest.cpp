#include "processor/AtomicFileWriter.h"
#include "common/TestSupport.h"
#include "processor/FileTestSupport.h"

using namespace k530test;

namespace
{
juce::MemoryBlock someBytes (size_t size, int seed)
{
    juce::MemoryBlock data (size);
    juce::Random (seed).fillBitsRandomly (data.getData(), data.getSize());
    return data;
}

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
    const auto inode = inodeOf (target);

    EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, data));
    EXPECT_EQ (inodeOf (target), inode);

    EXPECT_TRUE (AtomicFileWriter::replaceWithData (target, someBytes (500, 4)));
    EXPECT_NE (inodeOf (target), inode);
}

TEST_F (AtomicFileWriterTest, AWriteThatRunsOutOfSpaceLeavesTheOldFile)
{
    const auto old = someBytes (400, 5);
    ASSERT_TRUE (AtomicFileWriter::replaceWithData (target, old));

    for (const auto size : { 1000, 5000, 70000 })
    {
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
    EXPECT_FALSE (AtomicFileWriter::replaceWithData (target, {}));
    EXPECT_EQ (bytesOf (target), data);

    EXPECT_EQ (fileNamesIn (folder), juce::StringArray ("Target.K530Preset", "plain"));
}

TEST_F (AtomicFileWriterTest, TemporaryFileNamesHaveOneForm)
{
    EXPECT_TRUE (AtomicFileWriter::isTemporaryFileName (".Default_temp1f2e.K530Preset"));
    EXPECT_TRUE (AtomicFileWriter::isTemporaryFileName (".my.song_tempffffffffffffffff.K530Preset"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryFileName ("Default_temp1f2e.K530Preset"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryFileName (".Hidden.K530Preset"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryFileName (".Default_temp.K530Preset"));
    EXPECT_FALSE (AtomicFileWriter::isTemporaryFileName (".Default_tempXYZ.K530Preset"));
}
