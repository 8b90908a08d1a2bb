/*
 * Checks the disk device, its read and write streams and the plain disk-file functions by running
 * them on real files and comparing bytes, counts and printed errors. Test files are mostly written
 * straight into WorkDir() and then opened by relative name, so path resolution is exercised along
 * with the reading. Stream calls answer 1 for success and 0 for failure, with data handed back
 * through reference arguments. A test that installs fs as the platform file system has to take it
 * out again before it ends.
 */
#include "vfs_test_folder.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/disk_file_functions.h"
#include "zoru/fileio/memory_stream.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The empty fixtures differ only by name, which groups the tests into suites. Googletest builds a
// new fixture object for each test, so members carry nothing over from one test to the next.
class DiskDeviceStreams : public VfsTestFolder
{
};
class DiskDeviceWrites : public VfsTestFolder
{
};
class DiskDeviceFunctions : public VfsTestFolder
{
};

// Every line ReadLine gives until it returns 0.
std::vector<std::string> AllLines(zoru::ReadStream& stream)
{
    std::vector<std::string> lines;
    // Starting from a non-empty string shows that ReadLine replaces the text: an empty line must
    // come back as "" and not as "stale".
    std::string line = "stale";
    while (stream.ReadLine(line) == 1) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> MemoryLines(const std::string& bytes)
{
    // No device stands behind these bytes, hence the null. Using the same loop as for disk streams
    // keeps the two results comparable.
    zoru::ReadStream stream(nullptr, std::make_unique<zoru::platform_impl::MemoryStreamInternal>(
                                         bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    return AllLines(stream);
}

off_t SizeOnDisk(const std::string& path)
{
    // Asks the system and not the stream, so bytes still waiting in a stream's buffer are not
    // counted. A missing file gives -1, which keeps it apart from an empty one.
    struct stat info = {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

// [SECTION] Reading

TEST_F(DiskDeviceStreams, LineReadsSplitAtLineFeedsAndDropEveryCarriageReturn)
{
    // A line of 3000 characters has to come back whole, not cut into pieces.
    const std::string long_line(3000, 'q');
    struct Case
    {
        std::string bytes;
        // Disk and memory streams differ at the end of the data. After a final line feed the disk
        // stream gives one more, empty line and the memory stream does not; empty input likewise
        // gives one line against none.
        std::vector<std::string> disk;
        std::vector<std::string> memory;
    };
    const std::vector<Case> cases = {
        {"a\nb\n", {"a", "b", ""}, {"a", "b"}},
        {"a\nb", {"a", "b"}, {"a", "b"}},
        {"x\r\ny", {"x", "y"}, {"x", "y"}},
        {"in\rside\n", {"inside", ""}, {"inside"}},
        {"", {""}, {}},
        {long_line + "\nend", {long_line, "end"}, {long_line, "end"}},
    };
    zoru::DiskFileDevice device(1, "");
    for (const Case& c : cases) {
        WriteFile(WorkDir() + "lines.txt", c.bytes);
        // The stream lives for one pass of the loop, so it is gone before the next case overwrites
        // the same file.
        zoru::ReadStream stream = device.OpenRead("lines.txt");
        ASSERT_TRUE(stream.IsOpen());
        EXPECT_THAT(AllLines(stream), ElementsAreArray(c.disk)) << c.bytes;
        EXPECT_THAT(MemoryLines(c.bytes), ElementsAreArray(c.memory)) << c.bytes;
    }
}

TEST_F(DiskDeviceStreams, ReadsGiveTheBytesThenZeroCountsAtTheEnd)
{
    // The explicit length 5 keeps the 0 byte and what follows it; built from the literal alone,
    // the string would end after "ab".
    WriteFile(WorkDir() + "data.bin", std::string("ab\0cd", 5));
    zoru::DiskFileDevice device(1, "");
    zoru::ReadStream stream = device.OpenRead("data.bin");
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.GetSize(), 5u);
    EXPECT_EQ(stream.GetDevice(), &device);
    char buffer[8] = {};
    std::uint32_t read = 0;
    EXPECT_EQ(stream.Read(buffer, 3, read), 1);
    EXPECT_EQ(read, 3u);
    // Eight bytes are asked for but only 5 - 3 = 2 are left. A short read still returns 1, and the
    // count tells how much arrived.
    EXPECT_EQ(stream.Read(buffer + 3, 8, read), 1);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0cd", 5));
    // The end of the file is no failure either: the call returns 1 with a count of 0, so a read
    // loop must test the count.
    EXPECT_EQ(stream.Read(buffer, 8, read), 1);
    EXPECT_EQ(read, 0u);

    std::string whole;
    EXPECT_EQ(stream.ReadWholeToString(whole), 1); // rewinds first
    EXPECT_EQ(whole, std::string("ab\0cd", 5));
}

TEST_F(DiskDeviceStreams, EmptyHandlesAndMissingFilesDoNothing)
{
    zoru::DiskFileDevice device(1, "");
    zoru::ReadStream missing = device.OpenRead("missing.txt");
    EXPECT_FALSE(missing.IsOpen());
    // A failed open still remembers which device was asked.
    EXPECT_EQ(missing.GetDevice(), &device);
    std::string line = "kept";
    std::uint32_t read = 7;
    char byte = 0;
    EXPECT_EQ(missing.ReadLine(line), 0);
    EXPECT_EQ(missing.Read(&byte, 1, read), 0);
    EXPECT_EQ(line, "kept");
    char* buffer = nullptr;
    EXPECT_EQ(missing.ReadWhole(buffer, read, true), 0);

    // A stream that was never opened refuses each write with 0, and closing it reports false.
    zoru::WriteStream nothing;
    EXPECT_EQ(nothing.Write("x"), 0);
    EXPECT_EQ(nothing.WriteLineEnd(), 0);
    EXPECT_EQ(nothing.WriteLine("x"), 0);
    EXPECT_FALSE(nothing.Close());

    std::filesystem::create_directories(WorkDir() + "folder");
    // The folder is there, but only files count as existing.
    EXPECT_FALSE(device.DoesExist("folder"));
    EXPECT_FALSE(device.DoesExist("missing.txt"));
}

TEST_F(DiskDeviceStreams, MovingAHandleMovesTheOpenFile)
{
    WriteFile(WorkDir() + "a.txt", "first\nsecond\n");
    zoru::DiskFileDevice device(1, "");
    zoru::ReadStream source = device.OpenRead("a.txt");
    std::string line;
    // One line is read before the move so that the position matters: the target must go on with
    // "second", not start over.
    ASSERT_EQ(source.ReadLine(line), 1);
    zoru::ReadStream target = std::move(source);
    EXPECT_FALSE(source.IsOpen());
    EXPECT_EQ(source.GetDevice(), nullptr);
    ASSERT_EQ(target.ReadLine(line), 1);
    EXPECT_EQ(line, "second");
}

TEST_F(DiskDeviceStreams, DeviceRootIsUsedForPathsWithoutARoot)
{
    // A device of its own resolves roots through the platform's file system.
    fs->SetPathProxy("??SAV", 0, "save00");
    zoru::SetPlatformFileSystem(fs.get());
    WriteFile(Folder() / "mods" / "a.txt", "mod");
    WriteFile(UserDir() + "save00/a.txt", "save");
    zoru::DiskFileDevice device((Folder() / "mods").string());
    std::string text;
    zoru::ReadStream plain = device.OpenRead("a.txt");
    ASSERT_EQ(plain.ReadWholeToString(text), 1);
    EXPECT_EQ(text, "mod");
    // A rooted path ignores the device's own folder and resolves under the user folder.
    zoru::ReadStream rooted = device.OpenRead("??SAV/a.txt");
    ASSERT_EQ(rooted.ReadWholeToString(text), 1);
    EXPECT_EQ(text, "save");
    EXPECT_EQ(device.GetFullPath("a.txt"), (Folder() / "mods" / "a.txt").string());
    // The platform pointer does not outlive the fixture's fs, which later tests replace with their
    // own.
    zoru::SetPlatformFileSystem(nullptr);
}

// [SECTION] Writing

TEST_F(DiskDeviceWrites, AppendAddsToTheFileAndPlainWritesReplaceIt)
{
    // The third argument selects replacing (1) or appending (2); appending to a missing file
    // creates it, as the last case shows.
    EXPECT_EQ(fs->WriteWholeTextFile("log.txt", "one\n", 1, 1), 1);
    EXPECT_EQ(fs->WriteWholeTextFile("log.txt", "two\n", 2, 1), 1);
    EXPECT_EQ(ReadFile(WorkDir() + "log.txt"), "one\ntwo\n");
    EXPECT_EQ(fs->WriteWholeTextFile("log.txt", "three\n", 1, 1), 1);
    EXPECT_EQ(ReadFile(WorkDir() + "log.txt"), "three\n");
    EXPECT_EQ(fs->WriteWholeTextFile("new.txt", "made\n", 2, 1), 1);
    EXPECT_EQ(ReadFile(WorkDir() + "new.txt"), "made\n");
}

TEST_F(DiskDeviceWrites, BytesAreBufferedUpTo8192AndLargerWritesGoStraightToTheFile)
{
    // Appends write into the file itself, so what reached it can be watched.
    const std::string path = WorkDir() + "buffered.bin";
    WriteFile(path, "");
    zoru::WriteStream stream = fs->Write("buffered.bin", 2, 1);
    ASSERT_TRUE(stream.IsOpen());
    // 10000 bytes exceed the buffer and reach the file at once, while the next 5000 fit and stay
    // in memory.
    EXPECT_EQ(stream.Write(std::string(10000, 'a')), 1);
    EXPECT_EQ(SizeOnDisk(path), 10000);
    EXPECT_EQ(stream.Write(std::string(5000, 'b')), 1);
    EXPECT_EQ(SizeOnDisk(path), 10000);
    // 5000 waiting plus 5000 new would pass 8192, so the waiting bytes go out first: 10000 + 5000
    // = 15000 on disk, with the new ones held until Flush.
    EXPECT_EQ(stream.Write(std::string(5000, 'c')), 1);
    EXPECT_EQ(SizeOnDisk(path), 15000);
    EXPECT_TRUE(stream.Flush());
    EXPECT_EQ(SizeOnDisk(path), 20000);
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(ReadFile(path), std::string(10000, 'a') + std::string(5000, 'b') + std::string(5000, 'c'));
}

TEST_F(DiskDeviceWrites, LineEndsAreLineFeedsInTextModeAndCrLfInRawMode)
{
    // Of these flag values only 9 has bit 8 set, and only it ends lines with a bare line feed.
    for (const auto& [flags, expected] : std::vector<std::pair<std::uint32_t, std::string>>{
             {9, "a\nb\r\nc\n"}, {1, "a\r\nb\r\nc\r\n"}, {5, "a\r\nb\r\nc\r\n"}}) {
        zoru::WriteStream stream = fs->Write("lines.txt", flags, 1);
        ASSERT_TRUE(stream.IsOpen());
        EXPECT_EQ(stream.Write("a"), 1);
        EXPECT_EQ(stream.WriteLineEnd(), 1);
        EXPECT_EQ(stream.Write("b\r\n"), 1); // bytes pass unchanged in either mode
        EXPECT_EQ(stream.WriteLine("c"), 1);
        EXPECT_TRUE(stream.Close());
        EXPECT_EQ(ReadFile(WorkDir() + "lines.txt"), expected) << flags;
    }
}

// [SECTION] Plain disk-file functions

TEST_F(DiskDeviceFunctions, ReadDiskFileToBufferConvertsLineEndsByMode)
{
    WriteFile(WorkDir() + "ends.txt", "a\nb\r\n");
    struct Case
    {
        int mode;
        std::string expected;
    };
    // Mode 0 keeps the bytes, 1 reduces line ends to line feeds and 2 expands them without
    // doubling the carriage return already after "b". Mode 3 yields an empty buffer.
    for (const Case& c : std::vector<Case>{{0, "a\nb\r\n"}, {1, "a\nb\n"}, {2, "a\r\nb\r\n"}, {3, ""}}) {
        kuvo::CSafeArray<char, int> buffer;
        zoru::ReadDiskFileToBuffer("ends.txt", buffer, c.mode);
        EXPECT_EQ(std::string(buffer.data(), buffer.size()), c.expected) << c.mode;
    }
    // A line feed at the very start has no character before it, yet must still gain its carriage
    // return.
    WriteFile(WorkDir() + "lead.txt", "\nx");
    kuvo::CSafeArray<char, int> lead;
    zoru::ReadDiskFileToBuffer("lead.txt", lead, 2);
    EXPECT_EQ(std::string(lead.data(), lead.size()), "\r\n\x78");

    kuvo::CSafeArray<char, int> untouched;
    // A size of 3 beforehand shows that a failed open leaves the caller's buffer alone instead of
    // emptying it.
    untouched.Resize(3);
    ::testing::internal::CaptureStdout();
    zoru::ReadDiskFileToBuffer("missing.txt", untouched, 0);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                HasSubstr("Error! Could not open missing.txt for reading"));
    EXPECT_EQ(untouched.size(), 3);
}

TEST_F(DiskDeviceFunctions, SizeStampAndLinesOfPlainFiles)
{
    WriteFile(WorkDir() + "f.txt", "l1\r\nl2\n");
    // Raw bytes are counted, carriage return included: 4 for the first line and 3 for the second.
    EXPECT_EQ(zoru::GetDiskFileSize("f.txt"), 7);
    ::testing::internal::CaptureStdout();
    // A missing file also gives 0, so the size alone cannot tell it from an empty file; the
    // printed error does.
    EXPECT_EQ(zoru::GetDiskFileSize("missing.txt"), 0);
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                HasSubstr("Error! Could not open missing.txt for reading"));

    EXPECT_EQ(zoru::FileTimeStampText("missing.txt"), "");
    EXPECT_THAT(zoru::FileTimeStampText("f.txt"), ::testing::MatchesRegex("[0-9]{12}"));

    // The existing entry must survive, as lines are appended to the vector. The final line feed
    // adds an empty last entry.
    std::vector<std::string> lines{"before"};
    zoru::ReadLinesFromDiskFile("f.txt", lines);
    EXPECT_THAT(lines, ElementsAre("before", "l1", "l2", ""));
}

TEST_F(DiskDeviceFunctions, MoveRefusesAnExistingTargetWhileRenameReplacesIt)
{
    WriteFile(WorkDir() + "from.txt", "from");
    WriteFile(WorkDir() + "to.txt", "to");
    ::testing::internal::CaptureStdout();
    zoru::MoveFileKuvo("from.txt", "to.txt");
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                HasSubstr("MoveFileKuvo(from.txt, to.txt) file failed - error code: "));
    EXPECT_EQ(ReadFile(WorkDir() + "to.txt"), "to");

    // The refused move left from.txt in place, so the same pair of names can be used again here.
    EXPECT_TRUE(zoru::RenameFile("from.txt", "to.txt"));
    EXPECT_EQ(ReadFile(WorkDir() + "to.txt"), "from");
    EXPECT_FALSE(std::filesystem::exists(WorkDir() + "from.txt"));

    zoru::MoveFileKuvo("to.txt", "moved.txt");
    EXPECT_EQ(ReadFile(WorkDir() + "moved.txt"), "from");
    ::testing::internal::CaptureStdout();
    // to.txt was moved away just above, so the source is now missing.
    EXPECT_FALSE(zoru::RenameFile("to.txt", "again.txt"));
    EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                HasSubstr("RenameFile(to.txt, again.txt) failed - error code: "));
}

} // namespace
