/*
 * Runs the hot reloader over files in a temporary folder and records which names its listeners
 * hear. Registering a file stores its stamp; a check compares the stamps with the disk, reports
 * differences and stores the new state. Checks are made directly, or through Update once enough
 * time has gathered. The tests fake edits by shifting write times, so they need not wait for the
 * clock.
 */
#include "pak_test_folder.h"
#include "zoru/fileio/archive_device.h"
#include "zoru/fileio/archive_packer.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/hot_reloader.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Keeps the names in the order heard, repeats included, so a test can tell one notice from two.
class RecordingListener : public kuvo::IHotloaderListener
{
public:
    void OnFileChanged(const std::string& name) override { heard.push_back(name); }
    std::vector<std::string> heard;
};

} // namespace

TEST(HotReload, UpdateChecksOnlyWhenMoreThanTheIntervalHasPassed)
{
    PakTestFolder folder;
    folder.Write("data/a.xml", "a");
    zoru::FileSystem file_system;
    FileHotReloader reloader(&file_system);
    RecordingListener listener;
    reloader.AddFileListener("data/a.xml", &listener);
    // Moved into the past on purpose: a stamp that differs counts as a change, not only a newer
    // one. The change is pending through all the calls below, so only the timer holds it back.
    folder.ShiftWriteTime("data/a.xml", -10);

    // 0.25 is exact in binary, so four calls add up to exactly 1.0 and the test really sits on the
    // limit.
    for (int call = 1; call <= 4; ++call) {
        reloader.Update(0.25f);
    }
    EXPECT_THAT(listener.heard, IsEmpty()); // elapsed 1.0 is not more than the interval
    reloader.Update(0.25f);
    EXPECT_THAT(listener.heard, ElementsAre("data/a.xml"));
    reloader.Update(0.25f); // the clock started again
    EXPECT_THAT(listener.heard, ElementsAre("data/a.xml"));
}

TEST(HotReload, EachChangeIsHeardOnceByTheFilesWatchersOnly)
{
    PakTestFolder folder;
    folder.Write("data/a.xml", "a");
    folder.Write("data/b.xml", "b");
    zoru::FileSystem file_system;
    FileHotReloader reloader(&file_system);
    RecordingListener watches_a;
    RecordingListener watches_b;
    reloader.AddFileListener("data/a.xml", &watches_a);
    reloader.AddFileListener("data/b.xml", &watches_b);

    reloader.CheckForChanges();
    EXPECT_THAT(watches_a.heard, IsEmpty());
    folder.ShiftWriteTime("data/a.xml", 10);
    reloader.CheckForChanges();
    // The second check finds the stamp the first one stored and stays silent.
    reloader.CheckForChanges();
    EXPECT_THAT(watches_a.heard, ElementsAre("data/a.xml"));
    EXPECT_THAT(watches_b.heard, IsEmpty());

    // Vanishing and coming back are changes too.
    std::filesystem::remove(folder.Path("data/a.xml"));
    // Absence is remembered like a stamp: the first check reports the missing file, the second
    // does not. With the earlier edit and the return below that makes three notices.
    reloader.CheckForChanges();
    reloader.CheckForChanges();
    folder.Write("data/a.xml", "back");
    reloader.CheckForChanges();
    EXPECT_THAT(watches_a.heard, ElementsAre("data/a.xml", "data/a.xml", "data/a.xml"));
    EXPECT_THAT(watches_b.heard, IsEmpty());
}

TEST(HotReload, RegisteringTwiceStoresStampsOnlyTheFirstTime)
{
    PakTestFolder folder;
    folder.Write("data/a.xml", "a");
    folder.Write("data/b.xml", "b");
    zoru::FileSystem file_system;
    FileHotReloader reloader(&file_system);
    RecordingListener listener;
    // Here the listener names its file itself, and the refresh that follows registers it.
    listener.AddWatchedFile("data/a.xml");
    reloader.RefreshListenerFiles(&listener);

    folder.ShiftWriteTime("data/a.xml", 10);
    reloader.RefreshListenerFiles(&listener); // a stamp stored now would hide the change
    reloader.AddFileListener("data/a.xml", &listener);
    reloader.AddFileListener("data/b.xml", &listener); // stores b's stamp only
    reloader.CheckForChanges();
    EXPECT_THAT(listener.heard, ElementsAre("data/a.xml"));
    // The first file was added twice but is listed once, and AddFileListener put the second into
    // the listener's own list.
    EXPECT_THAT(listener.GetWatchedFiles(), ElementsAre("data/a.xml", "data/b.xml"));

    // Null listeners are ignored both when registering and when notifying.
    reloader.AddFileListener("data/c.xml", nullptr);
    reloader.RefreshListenerFiles(nullptr);
    reloader.NotifyListeners("data/c.xml");
    EXPECT_THAT(listener.heard, ElementsAre("data/a.xml"));
}

TEST(HotReload, ArchiveInstalledFirstSilencesEveryListener)
{
    PakTestFolder folder;
    folder.Write("data/a.xml", "a");
    zoru::FileSystem file_system;
    ASSERT_TRUE(zoru::SelkorPak(file_system));
    std::unique_ptr<zoru::SelkorPakFileDevice> device = zoru::CreateSelkorPakFileDevice(file_system);
    ASSERT_NE(device, nullptr);
    std::vector<zoru::IFileDevice*> devices = file_system.GetDevices();
    // The archive must stand before the other devices; its place in the list is what this test
    // depends on.
    devices.insert(devices.begin(), device.get());
    file_system.SetDevices(devices);

    FileHotReloader reloader(&file_system);
    RecordingListener listener;
    reloader.AddFileListener("data/a.xml", &listener);
    reloader.AddFileListener("data/not_packed.xml", &listener);
    folder.ShiftWriteTime("data/a.xml", 10);
    // Written after packing, so this file exists on disk only, yet its listener is silenced too.
    folder.Write("data/not_packed.xml", "new");
    reloader.Update(1.5f);
    reloader.CheckForChanges();
    EXPECT_THAT(listener.heard, IsEmpty());
}
