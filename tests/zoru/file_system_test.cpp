#include "utils/safearray/array2d.h"
#include "utils/xml/xml_node.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"
#include "vfs_test_folder.h"
#include "zoru/fileio/array2d_file.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/memory_stream.h"
#include "zoru/fileio/xml_file_io_vfs.h"

#include <csignal>
#include <ctime>
#include <gmock/gmock.h>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <utime.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FileSystemPaths : public VfsTestFolder
{
};
class FileSystemRoots : public VfsTestFolder
{
};
class FileSystemDevices : public VfsTestFolder
{
};
class FileSystemWholeFiles : public VfsTestFolder
{
};
class FileSystemSaving : public VfsTestFolder
{
};
class FileSystemHooks : public VfsTestFolder
{
};

// An in-memory read-only device that answers like a packed archive.
class FakePackedDevice final : public zoru::IFileDevice
{
public:
    // Keys are compared exactly as the caller wrote the path, with no root or separator handling.
    // The map's order also makes listings come out sorted.
    std::map<std::string, std::string> files;

    zoru::ReadStream OpenRead(const std::string& path) override
    {
        const auto found = files.find(path);
        if (found == files.end()) {
            // A stream with a device but no content counts as not open, which lets a read move on
            // to the next device.
            return zoru::ReadStream(this, nullptr);
        }
        const auto size = static_cast<std::uint32_t>(found->second.size());
        return zoru::ReadStream(
            this, std::make_unique<zoru::platform_impl::MemoryStreamInternal>(found->second.data(), size));
    }
    zoru::WriteStream OpenWrite(int, const std::string&, std::uint32_t) override { return {}; }
    std::string GetFullPath(const std::string&) override { return ""; }
    void ListFiles(int, const std::string& path, std::vector<std::string>& out_files) override
    {
        for (const auto& [name, bytes] : files) {
            // Matches only at position 0, so "data/" finds "data/p.xml" and would also find files
            // in deeper folders.
            if (name.rfind(path, 0) == 0) {
                out_files.push_back(name);
            }
        }
    }
    bool DoesExist(const std::string& path) override { return files.count(path) > 0; }
    // The same answer for every path, known or not. It cannot be mistaken for a twelve-digit disk
    // stamp, so a test can see which device replied.
    std::string GetFileTimeStamp(const std::string&) override { return "?"; }
    bool IsPacked() const override { return true; }
    bool HandlesListing(int location, const std::string& path) const override
    {
        return location == 1 && !(path.size() > 2 && path.compare(0, 2, "??") == 0);
    }
};

// Sets a file's last-write time to a local date and time.
void SetLocalWriteTime(const std::string& path, int year, int month, int day, int hour, int minute,
                       int second)
{
    std::tm local{};
    // The tm fields count years from 1900 and months from 0, so April 2023 is stored as 123 and 3.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out daylight saving for that date; a fixed 0 or 1 could
    // move the stamp by an hour.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    const utimbuf times{when, when};
    // A failed ASSERT leaves only this helper, not the calling test, though the test is still
    // marked as failed.
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

// [SECTION] Paths

TEST_F(FileSystemPaths, ResolvesRelativeAndRootedPathsUnderTheirBase)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    fs->SetPathProxy("??REC", 1, "");
    struct Case
    {
        int location;
        std::string path;
        std::string expected;
    };
    // An empty path stays empty instead of becoming the base folder, location 7 is treated like 1,
    // and backslashes turn into slashes. A ".." that stays inside is kept in the text, not folded
    // away.
    const std::vector<Case> cases = {
        {1, "", ""},
        {0, "", ""},
        {1, "data/x.png", WorkDir() + "data/x.png"},
        {0, "data/x.png", UserDir() + "data/x.png"},
        {7, "data/x.png", WorkDir() + "data/x.png"},
        {1, "data\\x.png", WorkDir() + "data/x.png"},
        // The root's own location wins over the caller's.
        {1, "??SAV/world/.stream_info", UserDir() + "save00/world/.stream_info"},
        {1, "??SAV/", UserDir() + "save00/"},
        // Five characters are not a root.
        {1, "??SAV", WorkDir() + "??SAV"},
        {0, "??REC/playbacks/a.zoru_plbk", WorkDir() + "playbacks/a.zoru_plbk"},
        {1, "data/../x.png", WorkDir() + "data/../x.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fs->GetFullPath(c.location, c.path), c.expected) << c.location << " " << c.path;
    }
    // This overload takes a base folder instead of a location. A rooted path still goes to its own
    // root, and an empty path still gives an empty result.
    EXPECT_EQ(fs->GetFullPath("a/b.txt", "/some/root"), "/some/root/a/b.txt");
    EXPECT_EQ(fs->GetFullPath("??SAV/a.txt", "/some/root"), UserDir() + "save00/a.txt");
    EXPECT_EQ(fs->GetFullPath("", "/some/root"), "");
    EXPECT_EQ(fs->GetFullPath("data/x.png"), WorkDir() + "data/x.png");
}

TEST_F(FileSystemPaths, UnknownOrMiscasedRootIsReportedAndResolvedAsAPlainPath)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    for (const std::string path : {"??XYZ/a.txt", "??sav/x"}) {
        ::testing::internal::CaptureStdout();
        const std::string full = fs->GetFullPath(1, path);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        // The assertion prints but does not stop the program, so the unknown root name ends up as
        // an ordinary folder name.
        EXPECT_EQ(full, WorkDir() + path);
        EXPECT_THAT(printed, HasSubstr("Assert failed: (false && \"Path proxy not found\") in "));
        EXPECT_THAT(printed, HasSubstr("zoru/source/zoru/fileio/"));
    }
    // Resolution went on: the file is found at the plain path.
    WriteFile(WorkDir() + "??XYZ/a.txt", "plain");
    ::testing::internal::CaptureStdout();
    std::string bytes;
    EXPECT_EQ(fs->ReadWholeFileAsString("??XYZ/a.txt", bytes), 1);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(bytes, "plain");
}

TEST_F(FileSystemPaths, RefusesPathsThatLeaveTheirRootWithALoggedError)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    for (const std::string path : {"../x.txt", "data/../../x.txt", "/etc/passwd", "\\etc\\passwd", "c:/x.txt",
                                   "??SAV/../x.txt", "??SAV/a/../../x.txt", "..\\x.txt"}) {
        ::testing::internal::CaptureStdout();
        // Refusal is signalled by an empty result, which callers must treat as no path.
        EXPECT_EQ(fs->GetFullPath(1, path), "") << path;
        EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                    HasSubstr("Error! Path leaves its root: " + path));
    }
    // The system reads a path only up to a 0 byte, so a path holding one is refused whatever follows
    // it; the log shows the byte as "\0".
    using namespace std::string_literals;
    // The s suffix keeps the 0 byte in the string. "a.txt\0" does not climb anywhere and is
    // refused all the same.
    for (const auto& [path, shown] :
         {std::pair{"..\0"s, "..\\0"s}, std::pair{"data/..\0/x"s, "data/..\\0/x"s},
          std::pair{"??SAV/..\0"s, "??SAV/..\\0"s}, std::pair{"a.txt\0"s, "a.txt\\0"s}}) {
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(fs->GetFullPath(1, path), "") << shown;
        EXPECT_THAT(::testing::internal::GetCapturedStdout(),
                    HasSubstr("Error! Path leaves its root: " + shown));
    }
    // Staying inside is fine, ".." included.
    EXPECT_EQ(fs->GetFullPath(1, "./a/../b.txt"), WorkDir() + "./a/../b.txt");
    EXPECT_EQ(fs->GetFullPath(1, "??SAV/a/../b.txt"), UserDir() + "save00/a/../b.txt");
}

TEST_F(FileSystemPaths, EscapingPathsNeitherReadNorWriteOutsideTheBase)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    // This file lies outside both bases, where the "../" paths below would reach it if they were
    // let through.
    WriteFile(Folder() / "outside.txt", "secret");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(fs->Read("../outside.txt").IsOpen());
    EXPECT_FALSE(fs->DoesExist("../outside.txt"));
    EXPECT_EQ(fs->GetFileTimeStamp("../outside.txt"), "");
    EXPECT_EQ(fs->WriteWholeTextFile("../escaped.txt", "x", 1, 1), 0);
    // Two steps up from save00 pass the user data folder as well, which is why Folder() / "user"
    // is checked at the end.
    EXPECT_EQ(fs->WriteWholeTextFile("??SAV/../../escaped.txt", "x", 1, 1), 0);
    EXPECT_FALSE(fs->RenameFile("../outside.txt", "stolen.txt", 1));
    // The length 3 is spelled out to keep the 0 byte. Listings must refuse such a path too, or
    // they would show the parent folder.
    EXPECT_TRUE(fs->GetFiles(1, std::string("..\0", 3)).empty());
    EXPECT_TRUE(fs->GetDirectories(1, std::string("..\0", 3)).empty());
    ::testing::internal::GetCapturedStdout();
    // Return values alone would not prove that nothing was touched, so the disk itself is checked
    // for changed, new and moved files.
    EXPECT_EQ(ReadFile(Folder() / "outside.txt"), "secret");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(Folder() / "user" / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(WorkDir() + "stolen.txt"));
}

TEST_F(FileSystemPaths, LongPathsAreNeverShortened)
{
    std::string path;
    // Twelve folder names of 40 characters and a slash make 492, and "file.txt" brings the path to
    // 500, far beyond the 260 asserted below.
    for (int i = 0; i < 12; ++i) {
        path.append(40, static_cast<char>('a' + i));
        path += '/';
    }
    path += "file.txt";
    ASSERT_GT(path.size(), 260u);
    EXPECT_EQ(fs->GetFullPath(1, path), WorkDir() + path);
    // The write also has to create the twelve nested folders.
    EXPECT_EQ(fs->WriteWholeTextFile(path, "long", 1, 1), 1);
    EXPECT_EQ(ReadFile(WorkDir() + path), "long");
}

TEST_F(FileSystemPaths, UserDataFolderComesFromXdgDataHomeThenHome)
{
    {
        ScopedEnvironment data_home("XDG_DATA_HOME", "/data/home");
        // The folder is set again after each change of the environment, so that the base is worked
        // out from the new values.
        zoru::SetUserDataFolder("Varrin_Games_Tolvek");
        EXPECT_EQ(zoru::FileSystem::GetLocationBase(0), "/data/home/Varrin_Games_Tolvek/");
    }
    {
        // A relative XDG_DATA_HOME is ignored, and the base falls back to .local/share under HOME.
        ScopedEnvironment data_home("XDG_DATA_HOME", "relative/ignored");
        ScopedEnvironment home("HOME", "/home/player");
        zoru::SetUserDataFolder("Varrin_Games_Tolvek");
        EXPECT_EQ(zoru::FileSystem::GetLocationBase(0), "/home/player/.local/share/Varrin_Games_Tolvek/");
    }
    {
        ScopedEnvironment data_home("XDG_DATA_HOME", nullptr);
        ScopedEnvironment home("HOME", nullptr);
        zoru::SetUserDataFolder("Varrin_Games_Tolvek");
        // With neither variable there is no base at all, and the result is an empty string instead
        // of an error.
        EXPECT_EQ(zoru::FileSystem::GetLocationBase(0), "");
        // Location 0 paths then stay relative to the current directory.
        EXPECT_EQ(fs->GetFullPath(0, "a.txt"), "a.txt");
    }
    // With the environment back to what it was, this call restores the fixture's user folder.
    zoru::SetUserDataFolder("Varrin_Games_Tolvek");
    EXPECT_EQ(zoru::FileSystem::GetLocationBase(0), UserDir());
    EXPECT_FALSE(std::filesystem::exists(UserDir())); // made when the first file is written
}

TEST_F(FileSystemPaths, WorkingDirectoryStaysWhereTheFileSystemWasMade)
{
    // Moves the whole process to another directory after fs was made; location 1 must not follow.
    std::filesystem::current_path(Folder() / "user");
    // The base of location 1 comes without a final slash, unlike that of location 0, so one is
    // added for the comparison.
    EXPECT_EQ(zoru::FileSystem::GetLocationBase(1) + "/", WorkDir());
    EXPECT_EQ(fs->GetFullPath(1, "a.txt"), WorkDir() + "a.txt");
}

// [SECTION] Roots

TEST_F(FileSystemRoots, SettingARootAgainReplacesItAndRemovingItForgetsIt)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    fs->SetPathProxy("??USR", 0, "save_shared");
    // The second call replaces location and folder together: the path below resolves in the
    // working directory although location 0 is passed.
    fs->SetPathProxy("??SAV", 1, "elsewhere");
    EXPECT_EQ(fs->GetFullPath(0, "??SAV/a.txt"), WorkDir() + "elsewhere/a.txt");
    EXPECT_EQ(fs->GetFullPath(1, "??USR/config.xml"), UserDir() + "save_shared/config.xml");

    fs->RemovePathProxy("??SAV");
    fs->RemovePathProxy("??NOT"); // nothing happens
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(fs->GetFullPath(1, "??SAV/a.txt"), WorkDir() + "??SAV/a.txt");
    EXPECT_THAT(::testing::internal::GetCapturedStdout(), HasSubstr("Path proxy not found"));
    EXPECT_EQ(fs->GetFullPath(1, "??USR/config.xml"), UserDir() + "save_shared/config.xml");
}

TEST_F(FileSystemRoots, RootsAreOwnedByEachFileSystem)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    zoru::FileSystem other;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(other.GetFullPath(1, "??SAV/a.txt"), WorkDir() + "??SAV/a.txt");
    ::testing::internal::GetCapturedStdout();
}

TEST_F(FileSystemRoots, SingletonIsOneFileSystemWhoseDevicesUseThePlatformRoots)
{
    zoru::FileSystem* singleton = zoru::GetFileSystemSingleton();
    ASSERT_NE(singleton, nullptr);
    EXPECT_EQ(zoru::GetFileSystemSingleton(), singleton);
    ASSERT_EQ(singleton->GetDevices().size(), 1u);

    fs->SetPathProxy("??SAV", 0, "save00");
    zoru::SetPlatformFileSystem(fs.get());
    EXPECT_EQ(singleton->WriteWholeTextFile("??SAV/from_singleton.txt", "s", 1, 1), 1);
    EXPECT_EQ(ReadFile(UserDir() + "save00/from_singleton.txt"), "s");
    std::string text;
    EXPECT_EQ(singleton->ReadWholeFileAsString("??SAV/from_singleton.txt", text), 1);
    EXPECT_EQ(text, "s");
    // The singleton outlives this test and would otherwise go on looking up roots in a destroyed
    // fs.
    zoru::SetPlatformFileSystem(nullptr);
}

TEST_F(FileSystemRoots, MalformedRootNameStopsTheProgram)
{
    // This style runs the test binary anew for each death test instead of only forking, which is
    // the dependable choice when threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each name breaks one check and passes those listed before it: the first has four characters,
    // the second a wrong first character, the third a wrong second one. The expressions are
    // regular expressions, hence the escapes.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"??SA", "name.size\\(\\) == 5"},
        {"X?SAV", "name\\[0\\] == '\\?'"},
        {"?XSAV", "name\\[1\\] == '\\?'"},
    };
    for (const auto& [name, expression] : cases) {
        // The assertion prints to standard output; death tests read standard error.
        EXPECT_DEATH(
            {
                ::dup2(STDERR_FILENO, STDOUT_FILENO);
                fs->SetPathProxy(name, 0, "x");
            },
            "Assert failed: \\(" + expression + "\\)");
    }
}

TEST_F(FileSystemRoots, RootTableIsSafeToUseFromManyThreads)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    // Atomic because all four readers may count at the same time.
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (fs->GetFullPath(1, "??SAV/a.txt") != UserDir() + "save00/a.txt") {
                    ++wrong;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // Adding and removing a different root makes the table grow and shrink under the readers;
        // the folder cycles through t0 to t6.
        fs->SetPathProxy("??TMP", 1, "t" + std::to_string(i % 7));
        fs->RemovePathProxy("??TMP");
    }
    for (std::thread& reader : readers) {
        // All readers must have finished before the count is read, and destroying a thread that
        // was not joined would end the program.
        reader.join();
    }
    EXPECT_EQ(wrong, 0);
}

// [SECTION] Devices

TEST_F(FileSystemDevices, ReadsFromTheFirstDeviceButWritesAlwaysToDisk)
{
    FakePackedDevice packed;
    packed.files["data/a.xml"] = "packed";
    WriteFile(WorkDir() + "data/a.xml", "disk");
    WriteFile(WorkDir() + "data/b.xml", "disk b");
    // This is a copy of the list, so the insertion below takes effect only through SetDevices.
    std::vector<zoru::IFileDevice*> devices = fs->GetDevices();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices[0]->IsOnDisk());
    // Position decides priority: the packed device is now asked before the disk.
    devices.insert(devices.begin(), &packed);
    fs->SetDevices(devices);

    std::string bytes;
    EXPECT_EQ(fs->ReadWholeFileAsString("data/a.xml", bytes), 1);
    EXPECT_EQ(bytes, "packed");
    // The packed device has no b.xml, so the read falls through to the disk.
    EXPECT_EQ(fs->ReadWholeFileAsString("data/b.xml", bytes), 1);
    EXPECT_EQ(bytes, "disk b");
    // Both devices hold this file, and ReadAll gives a stream for each instead of stopping at the
    // first.
    EXPECT_EQ(fs->ReadAll("data/a.xml").size(), 2u);

    // Writes skip the device list: the disk copy changes, reads still see the packed one.
    EXPECT_EQ(fs->WriteWholeTextFile("data/a.xml", "written", 1, 1), 1);
    EXPECT_EQ(ReadFile(WorkDir() + "data/a.xml"), "written");
    EXPECT_EQ(fs->ReadWholeFileAsString("data/a.xml", bytes), 1);
    EXPECT_EQ(bytes, "packed");
}

TEST_F(FileSystemDevices, PackedDeviceFirstAnswersStampsAndUnrootedListings)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    FakePackedDevice packed;
    packed.files["data/p.xml"] = "p";
    WriteFile(WorkDir() + "data/d.xml", "d");
    WriteFile(UserDir() + "save00/s.xml", "s");
    fs->SetDevices({&packed, fs->GetDevices()[0]});

    // This file exists only on disk, yet the packed device in front answers for it. A stamp from
    // this call therefore does not prove that the file exists.
    EXPECT_EQ(fs->GetFileTimeStamp("data/d.xml"), "?");
    EXPECT_EQ(fs->GetFileTimeStamp("missing.xml"), "?");
    // The packed device handles this listing alone, so data/d.xml from the disk is not merged in.
    EXPECT_THAT(fs->GetFiles(1, "data/"), ElementsAre("data/p.xml"));
    // The packed device declines rooted listings, and the disk answers.
    EXPECT_THAT(fs->GetFiles(0, "??SAV/"), ElementsAre("??SAV/s.xml"));
    EXPECT_TRUE(fs->DoesExist("??SAV/s.xml")); // the packed device does not know rooted paths
}

TEST_F(FileSystemDevices, TimeStampIsTwelveDigitsOfTheLocalWriteTimeOrEmpty)
{
    WriteFile(WorkDir() + "data/a.xml", "a");
    SetLocalWriteTime(WorkDir() + "data/a.xml", 2023, 4, 5, 6, 7, 8);
    std::filesystem::create_directories(WorkDir() + "data/folder");
    // Two digits each for year, month, day, hour, minute and second: 23 04 05 06 07 08.
    EXPECT_EQ(fs->GetFileTimeStamp("data/a.xml"), "230405060708");
    EXPECT_EQ(fs->GetFileTimeStamp("data/missing.xml"), "");
    EXPECT_EQ(fs->GetFileTimeStamp("data/folder"), "");
    EXPECT_EQ(fs->GetFileTimeStamp(""), "");
}

TEST_F(FileSystemDevices, FindFirstExistingGivesTheStampOfTheFirstDeviceHoldingTheFile)
{
    FakePackedDevice packed;
    packed.files["data/p.xml"] = "p";
    WriteFile(WorkDir() + "data/d.xml", "d");
    SetLocalWriteTime(WorkDir() + "data/d.xml", 2024, 12, 31, 23, 59, 58);
    fs->SetDevices({&packed, fs->GetDevices()[0]});
    // Unlike GetFileTimeStamp, this passes over devices that do not hold the file, so d.xml gets
    // its real disk stamp although the packed device comes first.
    EXPECT_EQ(fs->FindFirstExisting("data/p.xml"), "?");
    EXPECT_EQ(fs->FindFirstExisting("data/d.xml"), "241231235958");
    EXPECT_EQ(fs->FindFirstExisting("data/none.xml"), "");
}

TEST_F(FileSystemDevices, ListsFilesAndFoldersOfADiskFolderWithTheGivenPrefix)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    // Written in the order b, a, while the listing is expected in the order a, b.
    WriteFile(UserDir() + "save00/persistent/bones/b.xml", "b");
    WriteFile(UserDir() + "save00/persistent/bones/a.xml", "a");
    std::filesystem::create_directories(UserDir() + "save00/persistent/bones/old");
    // Names come back with the caller's root still in front, so they can be passed straight to
    // other calls. The folder "old" must not appear among the files.
    EXPECT_THAT(fs->GetFiles(1, "??SAV/persistent/bones/"),
                ElementsAre("??SAV/persistent/bones/a.xml", "??SAV/persistent/bones/b.xml"));
    // Leaving out the final slash gives the same names, with the separator put in.
    EXPECT_THAT(fs->GetFiles(1, "??SAV/persistent/bones"),
                ElementsAre("??SAV/persistent/bones/a.xml", "??SAV/persistent/bones/b.xml"));
    EXPECT_THAT(fs->GetDirectories(1, "??SAV/persistent/bones/"), ElementsAre("??SAV/persistent/bones/old"));
    EXPECT_TRUE(fs->GetFiles(1, "missing/").empty());
}

// [SECTION] Whole files

TEST_F(FileSystemWholeFiles, ReadsWholeFilesTerminatedOrNot)
{
    WriteFile(WorkDir() + "ten.bin", "0123456789");
    char* buffer = nullptr;
    std::uint32_t length = 0;
    ASSERT_EQ(fs->ReadWholeFileTerminated("ten.bin", buffer, length), 1);
    // Ten bytes plus the added terminator: the length counts the 0 byte as well.
    EXPECT_EQ(length, 11u);
    EXPECT_EQ(buffer[10], '\0');
    EXPECT_EQ(std::string(buffer, 10), "0123456789");
    // The buffer belongs to the caller, who has to release it with free, not delete.
    std::free(buffer);

    ASSERT_EQ(fs->ReadWholeFile("ten.bin", buffer, length), 1);
    // Without a terminator the length is the only thing that marks the end of the data.
    EXPECT_EQ(std::string(buffer, length), "0123456789");
    std::free(buffer);

    char* untouched = nullptr;
    // The odd starting value shows that a failed read leaves the length argument alone.
    length = 99;
    EXPECT_EQ(fs->ReadWholeFile("missing.bin", untouched, length), 0);
    EXPECT_EQ(length, 99u);
    std::string text = "kept";
    EXPECT_EQ(fs->ReadWholeFileAsString("missing.bin", text), 0);
    EXPECT_EQ(text, "kept");

    std::string read;
    zoru::ReadFileToString("ten.bin", read);
    EXPECT_EQ(read, "0123456789");
    std::uint32_t xml_length = 0;
    char* xml = zoru::ReadFileForXml("ten.bin", xml_length);
    ASSERT_NE(xml, nullptr);
    // The XML reader's helper gives the terminated form as well, so its length is also 11.
    EXPECT_EQ(xml_length, 11u);
    EXPECT_STREQ(xml, "0123456789");
    std::free(xml);
    EXPECT_EQ(zoru::ReadFileForXml("missing.bin", xml_length), nullptr);
}

TEST_F(FileSystemWholeFiles, LineReadsWalkThroughTheFilePerThread)
{
    WriteFile(WorkDir() + "lines.txt", "one\ntwo\nthree");
    std::string line;
    EXPECT_EQ(fs->ReadLine("lines.txt", line), 1);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(fs->ReadLine("lines.txt", line), 1);
    EXPECT_EQ(line, "two");

    std::string other_thread_line;
    // The position is kept per thread, so a new thread begins at the first line and does not
    // disturb this one. Joining at once makes its result ready to compare.
    std::thread([&] { fs->ReadLine("lines.txt", other_thread_line); }).join();
    EXPECT_EQ(other_thread_line, "one");

    // The filling shows exactly which characters are written: three are copied and no terminator
    // is added, so the rest of the filling stays visible.
    char buffer[8] = "#######";
    EXPECT_EQ(fs->ReadLine("lines.txt", buffer, 3), 1);
    EXPECT_EQ(std::string(buffer), "thr####");
    // The part of "three" that did not fit is dropped, not kept for the next call, and the file is
    // at its end.
    EXPECT_EQ(fs->ReadLine("lines.txt", line), 0);
    EXPECT_FALSE(fs->ReadTextLine("lines.txt", line));

    // A whole-file read resets the cache: the next line read starts again.
    EXPECT_THAT(fs->ReadTextFileLines("lines.txt"), ElementsAre("one", "two", "three"));
    EXPECT_EQ(fs->ReadLine("lines.txt", line), 1);
    EXPECT_EQ(line, "one");
}

TEST_F(FileSystemWholeFiles, FailedCachedOpenStaysFailedUntilTheCacheMoves)
{
    std::string line;
    EXPECT_EQ(fs->ReadLine("late.txt", line), 0);
    WriteFile(WorkDir() + "late.txt", "here\n");
    // The failed open is remembered, so the file made in the meantime is not noticed.
    EXPECT_EQ(fs->ReadLine("late.txt", line), 0);
    std::vector<std::string> lines;
    // Reading the whole file opens it afresh and clears the remembered failure, after which line
    // reads work.
    fs->ReadTextFileLines("late.txt", lines);
    EXPECT_THAT(lines, ElementsAre("here", ""));
    EXPECT_EQ(fs->ReadLine("late.txt", line), 1);
    EXPECT_EQ(line, "here");
}

TEST_F(FileSystemWholeFiles, WritesCreateMissingFoldersBelowTheRoot)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    // Location 1 or 0 makes no difference here, because the root brings its own. None of the
    // folders save00, a or b has to exist beforehand.
    EXPECT_EQ(fs->WriteWholeTextFile("??SAV/a/b/c.txt", "deep\n", 1, 0), 1);
    EXPECT_EQ(ReadFile(UserDir() + "save00/a/b/c.txt"), "deep\n");
    EXPECT_TRUE(fs->DoesExist("??SAV/a/b/c.txt"));
    EXPECT_FALSE(fs->DoesExist("??SAV/a/b"));
}

TEST_F(FileSystemWholeFiles, DeleteAndRenameActOnResolvedPathsAndLogFailures)
{
    fs->SetPathProxy("??STA", 0, "save00/stats");
    ASSERT_EQ(fs->WriteWholeTextFile("??STA/_stats.xml", "s", 1, 0), 1);
    ASSERT_EQ(fs->WriteWholeTextFile("??STA/old.xml", "o", 1, 0), 1);
    // The target already exists with the text "s" and is replaced.
    EXPECT_TRUE(fs->RenameFile("??STA/old.xml", "??STA/_stats.xml", 0));
    EXPECT_EQ(ReadFile(UserDir() + "save00/stats/_stats.xml"), "o");
    fs->DeleteFile("??STA/_stats.xml", 0);
    EXPECT_FALSE(std::filesystem::exists(UserDir() + "save00/stats/_stats.xml"));

    ::testing::internal::CaptureStdout();
    // The file is already gone, so this second delete can only fail, which shows up in the log
    // alone.
    fs->DeleteFile("??STA/_stats.xml", 0);
    EXPECT_FALSE(fs->RenameFile("??STA/none.xml", "??STA/x.xml", 0));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // The log names the full resolved paths, not the rooted ones the caller passed.
    EXPECT_THAT(printed, HasSubstr("DeleteFileImp(" + UserDir() +
                                   "save00/stats/_stats.xml) file failed - error code: "));
    EXPECT_THAT(printed, HasSubstr("RenameFile(" + UserDir() + "save00/stats/none.xml, " + UserDir() +
                                   "save00/stats/x.xml) failed - error code: "));
}

// [SECTION] Saving never destroys the previous file

TEST_F(FileSystemSaving, TheOldFileStaysUntilTheNewOneIsComplete)
{
    WriteFile(WorkDir() + "world_state.xml", "old");
    zoru::WriteStream stream = fs->Write("world_state.xml", 9, 1);
    ASSERT_TRUE(stream.IsOpen());
    // 20000 bytes are more than the stream buffers, so data has already gone to disk, yet the old
    // file must still read "old".
    EXPECT_EQ(stream.Write(std::string(20000, 'n')), 1);
    EXPECT_EQ(ReadFile(WorkDir() + "world_state.xml"), "old");
    // Only closing puts the new content in place, so a caller who ignores this result cannot know
    // whether the save happened.
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(ReadFile(WorkDir() + "world_state.xml"), std::string(20000, 'n'));
    // Nothing but the finished file may remain in the folder.
    EXPECT_THAT(NamesIn(WorkDir()), ElementsAre("world_state.xml"));
}

TEST_F(FileSystemSaving, AFailedWriteReportsFailureAndKeepsThePreviousFile)
{
    WriteFile(WorkDir() + "save.bin", "previous");
    // The disk fills up after 4 KiB: later writes fail as on a full disk.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    // Only the soft limit is lowered, so the process may raise it back to the old value
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(50000, 'x');
    ::testing::internal::CaptureStdout();
    const int whole =
        fs->WriteWholeFile("save.bin", big.data(), static_cast<std::uint32_t>(big.size()), 5, 1);
    const int text = fs->WriteWholeTextFile("save.bin", big, 1, 1);
    zoru::WriteStream stream = fs->Write("save.bin", 1, 1);
    int streamed = 1;
    // Eight writes of 1000 bytes fit into an 8192-byte buffer and can succeed without touching the
    // disk. The failure may thus come late, and the check below relies on the result of Close.
    for (int i = 0; i < 10 && streamed == 1; ++i) {
        streamed = stream.Write(std::string(1000, 'y'));
    }
    const bool closed = stream.Close();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    // Limit and handler apply to the whole process, so both are restored before the checks, whose
    // failures would otherwise leave them in force for later tests.
    std::signal(SIGXFSZ, old_handler);
    const std::string printed = ::testing::internal::GetCapturedStdout();

    EXPECT_EQ(whole, 0);
    EXPECT_EQ(text, 0);
    EXPECT_FALSE(closed);
    EXPECT_THAT(printed, HasSubstr("Error! Could not write " + WorkDir() + "save.bin"));
    EXPECT_EQ(ReadFile(WorkDir() + "save.bin"), "previous");
    EXPECT_THAT(NamesIn(WorkDir()), ElementsAre("save.bin")); // no temporary file left behind
}

TEST_F(FileSystemSaving, AFolderOrEmptyPathFailsToOpen)
{
    std::filesystem::create_directories(WorkDir() + "folder");
    EXPECT_FALSE(fs->Write("folder", 1, 1).IsOpen());
    EXPECT_EQ(fs->WriteWholeTextFile("folder", "x", 1, 1), 0);
    // The refused write must not have replaced the folder with a file.
    EXPECT_TRUE(std::filesystem::is_directory(WorkDir() + "folder"));
    EXPECT_EQ(fs->WriteWholeTextFile("", "x", 1, 1), 0);
}

// [SECTION] Hooks for the base library

TEST_F(FileSystemHooks, XmlFilesAreReadAndWrittenThroughTheFileSystem)
{
    fs->SetPathProxy("??SAV", 0, "save00");
    zoru::InstallXmlFileIO(*fs);
    kuvo::CXmlParser source;
    source.ParseText("<WorldState seed=\"7\"><Child/></WorldState>", "memory");
    ASSERT_NE(source.root, nullptr);
    EXPECT_TRUE(kuvo::XmlWriteFile(source.root, "??SAV/world_state.xml", false));
    // The parser does not free its tree here, so each root is released by hand once it has been
    // used.
    kuvo::CXmlNode::FreeNode(source.root);
    EXPECT_TRUE(std::filesystem::exists(UserDir() + "save00/world_state.xml"));

    // A second parser makes sure that the checked nodes come from the file and not from the first
    // tree.
    kuvo::CXmlParser loaded;
    loaded.Parse("??SAV/world_state.xml");
    ASSERT_NE(loaded.root, nullptr);
    EXPECT_EQ(loaded.root->GetName(), "WorldState");
    EXPECT_EQ(loaded.root->GetChildCount(), 1);
    kuvo::CXmlNode::FreeNode(loaded.root);
    // The hooks work on fs and are removed while it still exists.
    zoru::UninstallXmlFileIO();
}

TEST_F(FileSystemHooks, GridHexTextIsSavedAsATextFileInTheWorkingDirectory)
{
    // The grid function takes no file system argument, so the platform one must be set first.
    zoru::SetPlatformFileSystem(fs.get());
    kuvo::CArray2D<std::uint32_t> grid(2, 1);
    grid[0][0] = 1;
    // The first index runs along a text line: both values land on the same row, and 255 becomes
    // 000000ff, padded to eight lower-case digits.
    grid[1][0] = 255;
    EXPECT_TRUE(zoru::SaveArray2DHexText("grid.txt", grid));
    EXPECT_EQ(ReadFile(WorkDir() + "grid.txt"), "2, 1\n00000001, 000000ff\n");
    // An empty grid still writes its size line, so the file is never left without content.
    EXPECT_TRUE(zoru::SaveArray2DHexText("empty.txt", kuvo::CArray2D<std::uint32_t>()));
    EXPECT_EQ(ReadFile(WorkDir() + "empty.txt"), "0, 0\n");
    zoru::SetPlatformFileSystem(nullptr);
}

} // namespace
