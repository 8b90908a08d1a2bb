/*
 * Checks the archive from both ends: file trees are packed with SelkorPak and read back through
 * SelkorPakFileDevice, either alone or placed ahead of a FileSystem's other devices. Damaged input
 * comes from real archives with bytes cut or flipped, and from raw ones put together by
 * MakeRawArchive. ParseRaw hands a raw archive to the header and table readers in the clear, while
 * WriteEnciphered enciphers it so that a device can open it. Archive paths are relative, so a
 * PakTestFolder must exist before anything is packed or opened.
 */
#include "pak_test_folder.h"
#include "zoru/fileio/archive_cipher.h"
#include "zoru/fileio/archive_device.h"
#include "zoru/fileio/archive_packer.h"
#include "zoru/fileio/archive_table.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <thread>
#include <vector>

using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

namespace {

// Since 7 is odd, each full run of 256 bytes holds every byte value once. The i / 256 term shifts
// each run by one more, so byte 0 is 0 but byte 256 is 1, and a block that lands in the wrong
// place shows up.
std::string AllByteValues(std::size_t length)
{
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xff);
    }
    return bytes;
}

// Files under data/ as written to disk, by their names in the archive.
std::map<std::string, std::string> MakeDataTree(const PakTestFolder& folder)
{
    // The keys are lower case because the packer stores names that way; the disk names below keep
    // their capitals.
    const std::map<std::string, std::string> packed = {
        {"data/a.xml", "<Materials>\n  <Material name=\"sand\"/>\n</Materials>\n"},
        {"data/empty.txt", ""},
        {"data/sub/b.png", "upper-case source name"},
        {"data/sub/deep/c.bin", AllByteValues(100003)},
        // Only the exact names of the never-packed folders are left out.
        {"data/fonts/d.bin", "a folder whose name differs in case"},
        {"data/translations/e.csv", "a plural"},
    };
    folder.Write("data/a.xml", packed.at("data/a.xml"));
    // An entry of no bytes must still be found and listed.
    folder.Write("data/empty.txt", "");
    folder.Write("data/Sub/B.PNG", packed.at("data/sub/b.png"));
    folder.Write("data/Sub/deep/c.bin", packed.at("data/sub/deep/c.bin"));
    // Fonts and fonts have to be two separate folders, so this needs a disk that tells case apart.
    // The first is packed, and its stored name still becomes data/fonts/d.bin.
    folder.Write("data/Fonts/d.bin", packed.at("data/fonts/d.bin"));
    folder.Write("data/translations/e.csv", packed.at("data/translations/e.csv"));
    // Left out: the old archive itself and the folders that are never packed.
    folder.Write("data/data.wak", "an older archive");
    folder.Write("data/audio/music.snd", "audio");
    folder.Write("data/video/intro.ogv", "video");
    folder.Write("data/fonts/font.bin", "font");
    folder.Write("data/translation/common.csv", "text");
    return packed;
}

// Starts from a text that no test packs, so a read that leaves the string untouched cannot pass
// for an empty entry.
std::string ReadEntry(zoru::IFileDevice& device, const std::string& path)
{
    zoru::ReadStream stream = device.OpenRead(path);
    std::string bytes = "<not opened>";
    stream.ReadWholeToString(bytes);
    return bytes;
}

std::vector<std::string> List(zoru::IFileDevice& device, const std::string& folder)
{
    std::vector<std::string> files;
    device.ListFiles(zoru::LOCATION_WORKING_DIR, folder, files);
    return files;
}

// Appends the lowest byte first, whatever the machine's own byte order: 0x01020304 becomes 04 03
// 02 01.
void AppendWord(std::string& out, std::uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>(word >> shift));
    }
}

// One table record. The offset counts from the start of the archive, not from the start of the
// entry data.
struct RawRecord
{
    std::uint32_t offset;
    std::uint32_t length;
    // Kept apart from the name itself so that a case can claim a length the name does not have.
    std::uint32_t name_length;
    std::string name;
};

// A deciphered header and table as a crafted archive would hold them; `data_start` 0 means the true
// size of header and table, `padding` bytes of entry data follow.
std::string MakeRawArchive(const std::vector<RawRecord>& records, std::uint32_t entry_count,
                           std::uint32_t data_start, std::size_t padding)
{
    // A record takes 12 bytes plus its name. One record for a.xml is 17 bytes, so after the
    // 16-byte header its table ends at 33, the offset many cases below build on.
    std::string table;
    for (const RawRecord& record : records) {
        AppendWord(table, record.offset);
        AppendWord(table, record.length);
        AppendWord(table, record.name_length);
        table += record.name;
    }
    std::string archive;
    // The header is four words: format marker, entry count, data start and check value. A zero
    // marker and a zero check value give the older form, which is read without a check.
    AppendWord(archive, 0);
    AppendWord(archive, entry_count);
    AppendWord(archive, data_start != 0 ? data_start : static_cast<std::uint32_t>(16 + table.size()));
    AppendWord(archive, 0);
    return archive + table + std::string(padding, 'x');
}

// Reads an archive in the clear, with no cipher involved. The table is read only once the header
// has been accepted, so the error comes from the first reader that refuses.
bool ParseRaw(const std::string& archive, zoru::ArchiveTable& table, std::string& error)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(archive.data());
    zoru::ArchiveHeader header;
    return zoru::ReadArchiveHeader(bytes, archive.size(), header, error) &&
           zoru::ReadArchiveTable(bytes, archive.size(), header, table, error);
}

// The crafted archive enciphered as the packer would, written to data/data.wak; an archive shorter
// than its header is written as it stands.
void WriteEnciphered(const PakTestFolder& folder, std::string archive)
{
    if (archive.size() >= 16) {
        auto* bytes = reinterpret_cast<std::uint8_t*>(archive.data());
        // The data start has to be read while the header is still in the clear. The top byte is
        // widened before its shift so that it cannot run into the sign bit of an int.
        const std::uint32_t data_start =
            bytes[8] | bytes[9] << 8 | bytes[10] << 16 | static_cast<std::uint32_t>(bytes[11]) << 24;
        // A crafted data start may point past the archive, so the table is cut at the archive's
        // real end.
        const std::size_t table_end = std::min<std::size_t>(data_start, archive.size());
        zoru::ArchiveCipher cipher;
        // With no table, or a data start inside the header, there is nothing to encipher, and the
        // subtraction below would wrap.
        if (table_end > 16) {
            cipher.DecipherArchiveTable(bytes + 16, static_cast<std::uint32_t>(table_end - 16));
        }
        // Crypting twice restores the bytes, so the decipher calls also serve to encipher. Entry
        // data after the table is left as it was.
        cipher.DecipherArchiveHeader(bytes, 16);
    }
    folder.Write("data/data.wak", archive);
}

} // namespace

TEST(ArchiveRoundTrip, PacksEveryFileByteForByteAndLeavesOutSkippedFolders)
{
    PakTestFolder folder;
    const auto packed = MakeDataTree(folder);
    zoru::FileSystem file_system;

    ASSERT_TRUE(zoru::SelkorPak(file_system));

    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");
    ASSERT_TRUE(device.IsOpen());
    for (const auto& [name, bytes] : packed) {
        EXPECT_TRUE(device.DoesExist(name)) << name;
        EXPECT_EQ(ReadEntry(device, name), bytes) << name;
    }
    // These lie on the disk under data/ but must be missing from the archive, the archive's own
    // file among them.
    for (const char* left_out : {"data/data.wak", "data/audio/music.snd", "data/video/intro.ogv",
                                 "data/fonts/font.bin", "data/translation/common.csv"}) {
        EXPECT_FALSE(device.DoesExist(left_out)) << left_out;
    }
    // The list names every packed file once, each on its own line.
    std::vector<std::string> listed;
    std::string list = folder.Read("temptemp/data_wak_files.txt");
    // Takes only text that ends in a line feed. A last name without one would be missed here,
    // which is why the end of the list is checked separately below.
    for (std::size_t start = 0, end; (end = list.find('\n', start)) != std::string::npos; start = end + 1) {
        listed.push_back(list.substr(start, end - start));
    }
    std::vector<std::string> names;
    for (const auto& entry : packed) {
        names.push_back(entry.first);
    }
    // The comparison ignores order but counts elements, so a name listed twice fails as well as
    // one left out.
    EXPECT_THAT(listed, UnorderedElementsAreArray(names));
    EXPECT_EQ(list.back(), '\n');
}

TEST(ArchiveRoundTrip, StoresNoPlainTextAndNeedsTheSameCipherSettings)
{
    PakTestFolder folder;
    folder.Write("data/secret.xml", "<Secret words=\"plainly visible\"/>");
    zoru::FileSystem file_system;
    const zoru::ArchiveCipherSettings other{12345, 7, 8};
    ASSERT_TRUE(zoru::SelkorPak(file_system, other));

    const std::string archive = folder.Read("data/data.wak");
    // Neither the contents nor the file's name may be readable: the table is enciphered as well as
    // the entries.
    EXPECT_EQ(archive.find("plainly visible"), std::string::npos);
    EXPECT_EQ(archive.find("data/secret.xml"), std::string::npos);

    zoru::SelkorPakFileDevice same(file_system, "data/data.wak", other);
    EXPECT_EQ(ReadEntry(same, "data/secret.xml"), "<Secret words=\"plainly visible\"/>");
    ::testing::internal::CaptureStdout();
    // The wrong settings turn the header into noise, which is reported as damage. The device then
    // stays closed and answers lookups with false.
    zoru::SelkorPakFileDevice built_in(file_system, "data/data.wak");
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("PAK - damaged archive data/data.wak"));
    EXPECT_FALSE(built_in.IsOpen());
    EXPECT_FALSE(built_in.DoesExist("data/secret.xml"));
}

TEST(ArchiveRoundTrip, ArchiveInstalledFirstShadowsTheDisk)
{
    PakTestFolder folder;
    folder.Write("data/a.xml", "packed copy");
    folder.Write("data/b.xml", "packed b");
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    // Rewritten after packing, so the two copies differ and the read below shows which one was
    // used.
    folder.Write("data/a.xml", "disk copy");
    folder.Write("data/new_on_disk.xml", "not in the archive");

    std::unique_ptr<zoru::SelkorPakFileDevice> device = zoru::CreateSelkorPakFileDevice(file_system);
    ASSERT_NE(device, nullptr);
    std::vector<zoru::IFileDevice*> devices = file_system.GetDevices();
    // Devices are asked in order, so the archive must come first to hide the disk's copies. The
    // list holds plain pointers and the device still belongs to the unique_ptr, which must live as
    // long as the list is in use.
    devices.insert(devices.begin(), device.get());
    file_system.SetDevices(devices);

    std::string bytes;
    ASSERT_EQ(file_system.ReadWholeFileAsString("data/a.xml", bytes), 1);
    EXPECT_EQ(bytes, "packed copy");
    // A file the archive lacks falls through to the disk device behind it.
    ASSERT_EQ(file_system.ReadWholeFileAsString("data/new_on_disk.xml", bytes), 1);
    EXPECT_EQ(bytes, "not in the archive");
    // Time stamps do not fall through: the archive answers with a question mark even for a file
    // that it does not hold.
    EXPECT_EQ(file_system.GetFileTimeStamp("data/new_on_disk.xml"), "?");
    // Listing data/ is answered by the archive alone, so the file added on disk after packing is
    // missing from it.
    EXPECT_THAT(file_system.GetFiles(zoru::LOCATION_WORKING_DIR, "data/"),
                UnorderedElementsAre("data/a.xml", "data/b.xml"));
    // Writes ignore the device list; a written file that the archive lacks reads back from disk.
    ASSERT_EQ(file_system.WriteWholeFile("data/written.txt", "w", 1, 1, zoru::LOCATION_WORKING_DIR), 1);
    ASSERT_EQ(file_system.ReadWholeFileAsString("data/written.txt", bytes), 1);
    EXPECT_EQ(bytes, "w");
}

TEST(ArchiveDevice, LooksUpAnyCaseListsOnlyItsFolderAndAnswersAsAPackedDevice)
{
    PakTestFolder folder;
    folder.Write("data/materials.xml", "m");
    folder.Write("data/a.xml", "a");
    folder.Write("data/sub/b.xml", "b");
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");

    EXPECT_EQ(ReadEntry(device, "Data/Materials.XML"), "m");
    // Lookups ignore case but do nothing else to the path: a leading ./ or a backslash makes it a
    // different name.
    EXPECT_FALSE(device.DoesExist("./data/a.xml"));
    EXPECT_FALSE(device.DoesExist("data\\a.xml"));
    // Only files directly in the folder are listed; data/sub/b.xml is left to the listing of
    // data/sub/.
    EXPECT_THAT(List(device, "data/"), UnorderedElementsAre("data/a.xml", "data/materials.xml"));
    EXPECT_THAT(List(device, "DATA/SUB/"), UnorderedElementsAre("data/sub/b.xml"));
    // A folder has to be given with its closing slash, or the list comes back empty.
    EXPECT_THAT(List(device, "data"), ::testing::IsEmpty());
    EXPECT_EQ(device.GetFileTimeStamp("data/a.xml"), "?");
    EXPECT_TRUE(device.IsPacked());
    EXPECT_FALSE(device.IsOnDisk());
    // The archive is read only, so opening even an existing entry for writing gives a closed
    // stream.
    EXPECT_FALSE(device.OpenWrite(zoru::LOCATION_WORKING_DIR, "data/a.xml", 5).IsOpen());
    ::testing::internal::CaptureStdout();
    // An entry has no path on the disk, so the answer is empty and the call is logged.
    EXPECT_EQ(device.GetFullPath("data/a.xml"), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "PAK - GetFullPath data/a.xml\n");
}

TEST(ArchiveDevice, HandlesListingOnlyOfWorkingDirectoryFoldersItPacks)
{
    PakTestFolder folder;
    folder.Write("data/a.xml", "a");
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");

    EXPECT_FALSE(device.HandlesListing(1, "??SAV/"));
    EXPECT_FALSE(device.HandlesListing(0, "data/"));
    EXPECT_FALSE(device.HandlesListing(1, "??"));
    EXPECT_FALSE(device.HandlesListing(1, "_test_saves/"));
    // Shares its first four letters with data/ but is another folder, so the slash has to be part
    // of the comparison.
    EXPECT_FALSE(device.HandlesListing(1, "database/"));
    EXPECT_TRUE(device.HandlesListing(1, "data/"));
    // Accepted although nothing was packed there: the answer depends on the folder lying under
    // data/, not on the entries, and case is ignored.
    EXPECT_TRUE(device.HandlesListing(1, "Data/Sub/"));
}

// A folder beside data/ is never packed: with the archive installed it still lists from the disk, where
// an archive that answered for it would list nothing.
TEST(ArchiveRoundTrip, ArchiveInstalledListsFoldersBesideDataFromTheDisk)
{
    PakTestFolder folder;
    folder.Write("data/a.xml", "packed");
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    folder.Write("_test_saves/01,rich_start,hills,190,-130.xml", "<Entity/>");
    std::unique_ptr<zoru::SelkorPakFileDevice> device = zoru::CreateSelkorPakFileDevice(file_system);
    ASSERT_NE(device, nullptr);
    std::vector<zoru::IFileDevice*> devices = file_system.GetDevices();
    devices.insert(devices.begin(), device.get());
    file_system.SetDevices(devices);

    // The archive declines this folder, so the question goes on to the disk.
    EXPECT_THAT(file_system.GetFiles(zoru::LOCATION_WORKING_DIR, "_test_saves/"),
                UnorderedElementsAre("_test_saves/01,rich_start,hills,190,-130.xml"));
    // Still answered from the archive, or data.wak would be in the list too.
    EXPECT_THAT(file_system.GetFiles(zoru::LOCATION_WORKING_DIR, "data/"),
                UnorderedElementsAre("data/a.xml"));
}

TEST(ArchiveDevice, EmptyArchiveOpensAndFindsNothing)
{
    PakTestFolder folder;
    // The folder exists but is empty, so packing has a place to write the archive and nothing to
    // put in it.
    std::filesystem::create_directories(folder.Path("data"));
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");

    EXPECT_TRUE(device.IsOpen());
    // Just the header: four words, no table and no data.
    EXPECT_EQ(folder.Read("data/data.wak").size(), 16u);
    EXPECT_THAT(List(device, "data/"), ::testing::IsEmpty());
    EXPECT_THAT(List(device, ""), ::testing::IsEmpty());
    EXPECT_FALSE(device.OpenRead("data/a.xml").IsOpen());
}

TEST(ArchiveDevice, StreamsOverOneEntryAreIndependent)
{
    PakTestFolder folder;
    folder.Write("data/lines.txt", "first\nsecond\n");
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");

    ASSERT_TRUE(device.DoesExist("data/lines.txt")); // deciphers; the opens below must not again
    zoru::ReadStream one = device.OpenRead("data/lines.txt");
    zoru::ReadStream two = device.OpenRead("data/lines.txt");
    std::string line;
    ASSERT_EQ(one.ReadLine(line), 1);
    EXPECT_EQ(line, "first");
    ASSERT_EQ(one.ReadLine(line), 1);
    EXPECT_EQ(line, "second");
    // The line feed after the last line ends that line and does not start an empty third one.
    EXPECT_EQ(one.ReadLine(line), 0);
    // The second stream still stands at the start, though the first has read to the end: each
    // stream keeps its own position.
    ASSERT_EQ(two.ReadLine(line), 1);
    EXPECT_EQ(line, "first");
    // Rewinding one must not move the other, which goes on to its second line.
    one.Rewind();
    ASSERT_EQ(two.ReadLine(line), 1);
    EXPECT_EQ(line, "second");
}

TEST(ArchiveDevice, ThreadsOpeningOneEntryAtOnceDecipherItOnce)
{
    PakTestFolder folder;
    // 64 KiB keeps the deciphering busy long enough for the threads to overlap in it.
    const std::string bytes = AllByteValues(64 * 1024);
    folder.Write("data/big.bin", bytes);
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");

    constexpr int THREAD_COUNT = 8;
    std::atomic<int> ready{0};
    // Sized before the threads start, so each one writes its own element and nothing moves.
    std::vector<std::string> results(THREAD_COUNT);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREAD_COUNT; ++t) {
        threads.emplace_back([&, t] {
            // Each thread counts itself in and then spins until all eight are running, so that the
            // first opens of the entry fall together.
            ++ready;
            while (ready < THREAD_COUNT) {
            }
            results[t] = ReadEntry(device, "data/big.bin");
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& result : results) {
        // Compared inside EXPECT_TRUE so that a failure does not print both 64 KiB strings.
        EXPECT_TRUE(result == bytes); // a second deciphering would have enciphered it again
    }
}

TEST(ArchiveTable, RefusesTablesThatDoNotFitTheArchive)
{
    struct Case
    {
        const char* what;
        std::string archive;
    };
    // Each archive breaks one rule, with numbers from the 17-byte a.xml record. A data start of 20
    // leaves 4 bytes for a 12-byte record head. The 256-byte name has its data at 16 + 12 + 256 =
    // 284, so only the name's length is wrong. An offset of 33 plus 0xffffffff wraps to 32 in 32
    // bits and would look as if it fitted. Two records end at 50, where bytes 50 to 53 and 52 to
    // 55 overlap. With the count lowered to 1, the records end at 33 but the data starts at 50.
    const std::vector<Case> cases = {
        {"shorter than the header", std::string(15, '\0')},
        {"table end before the header's end", MakeRawArchive({}, 0, 15, 0)},
        {"table end past the archive", MakeRawArchive({}, 0, 17, 0)},
        {"more records than the table holds", MakeRawArchive({{28, 1, 0, ""}}, 2, 0, 1)},
        {"record head cut by the table end", MakeRawArchive({{33, 1, 5, "a.xml"}}, 1, 20, 40)},
        {"name of 256 bytes", MakeRawArchive({{284, 1, 256, std::string(256, 'n')}}, 1, 0, 1)},
        {"name running past the table", MakeRawArchive({{40, 1, 200, "a.xml"}}, 1, 0, 30)},
        {"data past the archive", MakeRawArchive({{33, 2, 5, "a.xml"}}, 1, 0, 1)},
        {"offset plus length wrapping 32 bits", MakeRawArchive({{33, 0xffffffff, 5, "a.xml"}}, 1, 0, 8)},
        {"data inside the table", MakeRawArchive({{16, 4, 5, "a.xml"}}, 1, 0, 8)},
        {"two entries over the same bytes",
         MakeRawArchive({{50, 4, 5, "a.xml"}, {52, 4, 5, "b.xml"}}, 2, 0, 10)},
        {"huge entry count", MakeRawArchive({{33, 1, 5, "a.xml"}}, 0xffffffff, 0, 1)},
        {"count lowered: records end before the data start",
         MakeRawArchive({{50, 1, 5, "a.xml"}, {51, 1, 5, "b.xml"}}, 1, 0, 2)},
        {"data start past the records' end", MakeRawArchive({{40, 1, 5, "a.xml"}}, 1, 40, 10)},
    };
    for (const Case& c : cases) {
        zoru::ArchiveTable table;
        std::string error;
        EXPECT_FALSE(ParseRaw(c.archive, table, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // A refused table must leave no entries behind, even when some records were good before
        // the bad one.
        EXPECT_TRUE(table.entries.empty()) << c.what;
    }
}

TEST(ArchiveTable, ReadsNamesUpToAZeroByteAndKeepsTheLaterOfTwoRecords)
{
    // The records take 17, 15 and 13 bytes, so the data starts at 16 + 45 = 61. The explicit
    // length of 5 keeps the zero byte inside the first name, which then reads as a.x, the same as
    // the second. The last entry has no bytes and sits at 64, exactly the archive's end, which is
    // allowed.
    const std::string archive =
        MakeRawArchive({{61, 1, 5, std::string("a.x\0y", 5)}, {62, 2, 3, "a.x"}, {64, 0, 1, "b"}}, 3, 0, 3);
    zoru::ArchiveTable table;
    std::string error;
    ASSERT_TRUE(ParseRaw(archive, table, error)) << error;

    ASSERT_EQ(table.entries.size(), 2u);
    const zoru::ArchiveEntry& a = table.entries.at("a.x");
    // The second record has replaced the first.
    EXPECT_EQ(a.offset, 62u);
    EXPECT_EQ(a.length, 2u);
    // The index is the record's place in the table and still counts the replaced one. It also
    // picks the entry's cipher stream, so renumbering would garble the data.
    EXPECT_EQ(a.index, 1u);
    EXPECT_TRUE(a.enciphered);
    EXPECT_EQ(table.entries.at("b").length, 0u);
    // The names keep one element per record, so the replaced record's name appears twice.
    EXPECT_EQ(table.names, (std::vector<std::string>{"a.x", "a.x", "b"}));
}

TEST(ArchiveDevice, DamagedArchiveIsLoggedAndGivesNoDevice)
{
    // The first two are shorter than a header. The third claims 1000 bytes of data where 10
    // follow, and the fourth claims 1000 records in a table that holds one.
    const std::vector<std::string> damaged = {
        "",
        "short",
        MakeRawArchive({{33, 1000, 5, "a.xml"}}, 1, 0, 10),
        MakeRawArchive({{33, 1, 5, "a.xml"}}, 1000, 0, 10),
    };
    for (const std::string& archive : damaged) {
        PakTestFolder folder;
        // Enciphered first, so that the longer archives decipher to a readable header and fail on
        // the field that is wrong.
        WriteEnciphered(folder, archive);
        zoru::FileSystem file_system;
        ::testing::internal::CaptureStdout();
        std::unique_ptr<zoru::SelkorPakFileDevice> device = zoru::CreateSelkorPakFileDevice(file_system);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_THAT(log, HasSubstr("Error! PAK - ")) << archive.size();
        EXPECT_THAT(log, HasSubstr("data/data.wak")) << archive.size();
        // The factory returns null for an archive it cannot open, where the constructor would
        // leave a closed device.
        EXPECT_EQ(device, nullptr) << archive.size();
    }
}

TEST(ArchiveDevice, TruncatedArchiveIsRefused)
{
    PakTestFolder folder;
    folder.Write("data/a.xml", std::string(500, 'a'));
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    const std::string whole = folder.Read("data/data.wak");
    // With the last byte gone, the only entry runs one byte past the end of the file.
    folder.Write("data/data.wak", whole.substr(0, whole.size() - 1));

    ::testing::internal::CaptureStdout();
    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.OpenRead("data/a.xml").IsOpen());
}

TEST(ArchiveDevice, AnyFlippedByteIsRefusedByTheCheckValue)
{
    // The two names are 10 bytes each, so the table ends at 16 + 22 + 22 = 60, and 500 + 13 bytes
    // of data follow. Counting back 513 from the end therefore gives the first data byte. Byte 30
    // lies in the first name, which starts at 28, and byte 13 is in the header's fourth word.
    PakTestFolder folder;
    folder.Write("data/a.xml", std::string(500, 'a'));
    folder.Write("data/b.txt", "player x = 91");
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    const std::string whole = folder.Read("data/data.wak");
    struct Case
    {
        const char* what;
        std::size_t at;
        const char* reason;
    };
    const Case cases[] = {
        {"the last entry's last byte", whole.size() - 1, "do not match its check value"},
        {"an entry's first byte", whole.size() - 513, "do not match its check value"},
        {"a name in the table", 30, "do not match its check value"},
        {"the check value", 13, "do not match its check value"},
        {"the format marker", 1, "unknown format marker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = whole;
        // Flips a single bit. The length stays the same, so the size checks alone cannot find the
        // damage.
        damaged[c.at] = static_cast<char>(damaged[c.at] ^ 0x04);
        folder.Write("data/data.wak", damaged);
        ::testing::internal::CaptureStdout();
        zoru::SelkorPakFileDevice device(file_system, "data/data.wak");
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_FALSE(device.IsOpen());
        // The marker is judged before the check value, so damage to it has its own message.
        EXPECT_THAT(log, HasSubstr(c.reason));
    }
    // The untouched bytes open again, which shows that the refusals above came from the flipped
    // bits.
    folder.Write("data/data.wak", whole);
    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");
    ASSERT_TRUE(device.IsOpen());
    EXPECT_EQ(ReadEntry(device, "data/b.txt"), "player x = 91");
}

TEST(ArchiveDevice, AnOlderArchiveWithoutACheckValueIsStillRead)
{
    // The data starts at 33, right after the table. No padding is asked for because the three data
    // bytes are appended below.
    std::string archive = MakeRawArchive({{33, 3, 5, "a.xml"}}, 1, 0, 0);
    std::string data = "old";
    zoru::ArchiveCipher cipher;
    // The unit number is the entry's index in the table, 0 for the only record. With another
    // number the entry would read back as noise.
    cipher.CryptUnit(0, reinterpret_cast<std::uint8_t*>(data.data()), 3);
    PakTestFolder folder;
    WriteEnciphered(folder, archive);
    // WriteEnciphered covers just the header and the table, so the data, already enciphered, is
    // added behind them in a second write.
    folder.Write("data/data.wak", folder.Read("data/data.wak") + data);
    zoru::FileSystem file_system;
    ::testing::internal::CaptureStdout();
    zoru::SelkorPakFileDevice device(file_system, "data/data.wak");
    // The lack of a check value is logged, but the archive opens all the same.
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("carries no check value"));
    ASSERT_TRUE(device.IsOpen());
    EXPECT_EQ(ReadEntry(device, "a.xml"), "old");
}

TEST(ArchiveListing, FindsEveryNameOfAPrefixWhereverTheSearchLands)
{
    struct Case
    {
        std::vector<std::string> names; // sorted
        std::string prefix;
        std::vector<std::string> expected;
    };
    // The matching names stand at the start, in the middle and at the end of the sorted list. In
    // the first three cases the middle one of seven names is e/a, d/a and c/b, so a halving search
    // begins after, on and before the matches. The fifth case has a deeper name between two
    // matches, which must be skipped without ending the list.
    const std::vector<Case> cases = {
        {{"d/a", "d/b", "d/c", "e/a", "e/b", "f/a", "g/a"}, "d/", {"d/a", "d/b", "d/c"}},
        {{"a/a", "b/a", "c/a", "d/a", "d/b", "d/c", "e/a"}, "d/", {"d/a", "d/b", "d/c"}},
        {{"a/a", "b/a", "c/a", "c/b", "d/a", "d/b", "d/c"}, "d/", {"d/a", "d/b", "d/c"}},
        {{"a/a", "b/a", "c/a", "d/a"}, "d/", {"d/a"}},
        {{"", "d/a", "d/sub/x", "d/z"}, "d/", {"d/a", "d/z"}},
        {{"a/a", "b/a"}, "c/", {}},
        {{}, "d/", {}},
    };
    for (const Case& c : cases) {
        // Already holds a name, to show that the listing adds to the vector and does not clear it.
        std::vector<std::string> listed = {"kept"};
        zoru::ListArchiveNames(c.names, c.prefix, listed);
        std::vector<std::string> expected = c.expected;
        expected.insert(expected.begin(), "kept");
        EXPECT_THAT(listed, UnorderedElementsAreArray(expected)) << c.names.size() << " " << c.prefix;
    }
}

TEST(ArchiveCipher, CryptingTwiceRestoresAndEachUnitHasItsOwnStream)
{
    zoru::ArchiveCipher cipher;
    // Both buffers start from the same bytes, so a difference after crypting can only come from
    // the unit number.
    const std::vector<std::uint8_t> plain(40, 0x5A);
    std::vector<std::uint8_t> first = plain;
    std::vector<std::uint8_t> second = plain;
    cipher.CryptUnit(3, first.data(), static_cast<std::uint32_t>(first.size()));
    cipher.CryptUnit(4, second.data(), static_cast<std::uint32_t>(second.size()));
    EXPECT_NE(first, plain);
    EXPECT_NE(first, second);
    // The stream depends on the unit number and begins anew at each call, so using unit 4 in
    // between does not disturb the way back.
    cipher.CryptUnit(3, first.data(), static_cast<std::uint32_t>(first.size()));
    EXPECT_EQ(first, plain);
}
