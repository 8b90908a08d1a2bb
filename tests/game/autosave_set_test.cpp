// The autosave set: taken from the save folder's continue files as one set with a manifest, checked
// file by file, put back whole or not at all, and left behind by a kill only as a folder the next start
// throws away; and the session's marker, which goes only with a quit's save taken whole.
#include "game/application/game_state/game_globals.h"
#include "game/application/saves/autosave.h"
#include "game/application/saves/autosave_manifest.h"
#include "game/application/saves/autosave_set.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Rewrites the set's manifest: only the lines of the named files, or (twice) every line and the named
// ones once more; the count follows.
void KeepManifestLines(const fs::path& set, const std::vector<std::string>& names, bool twice)
{
    std::ifstream in(set / "manifest.txt");
    std::string title, frame, line, kept;
    std::getline(in, title);
    std::getline(in, frame);
    int count = 0;
    while (std::getline(in, line) && line.rfind("end ", 0) != 0) {
        bool named = false;
        for (const std::string& name : names) {
            named = named || line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0 &&
                                 line[line.size() - name.size() - 1] == ' ';
        }
        for (int copies = twice ? (named ? 2 : 1) : (named ? 1 : 0); copies > 0; --copies) {
            kept += line + "\n";
            ++count;
        }
    }
    in.close();
    std::ofstream(set / "manifest.txt", std::ios::trunc) << title << "\n" << frame << "\n" << kept << "end " << count << "\n";
}

class AutosaveSet : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>("autosave_set");
        mSave = fs::path(mFolder->Files().GetFullPath("??SAV/"));
        fs::create_directories(mSave / "world");
        Write("player.vadiriruv", "player at frame 60");
        Write("player1.vadiriruv", "second player");
        Write("world_state.vadiriruv", "world state");
        Write("world/world_0_0.png_tovik", "chunk 0 0");
        Write("world/.stream_info", "stream info");
        Write("world/DONT PLACE ANY FILES HERE - THIS FOLDER MIGHT BE CLEARED BY THE GAME", "");
        Write("world/world_1_0.png_tovik.tmp77_3", "a writer's unfinished file");
        Write("persistent/flags/intro_has_played", "");
        Write("magic_numbers.vadiriruv", "tunables");
    }
    void TearDown() override
    {
        mFolder.reset();
        LogCapture::TearDown();
    }

    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((mSave / relative).parent_path());
        std::ofstream(mSave / relative, std::ios::binary) << text;
    }
    std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // As the game's writers do: a new file renamed over the old one.
    void Rewrite(const std::string& relative, const std::string& text)
    {
        Write(relative + ".next", text);
        fs::rename(mSave / (relative + ".next"), mSave / relative);
    }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    fs::path mSave;
};

TEST_F(AutosaveSet, TakesExactlyTheContinueFilesAndChecksThemWhole)
{
    ASSERT_TRUE(TakeAutosaveSet(60));
    const AutosaveSetInfo info = CheckAutosaveSet();
    EXPECT_TRUE(info.whole) << info.fault;
    EXPECT_EQ(info.frame, 60);
    EXPECT_EQ(info.files, 5); // two players, the world state, a chunk and the stream information
    EXPECT_TRUE(fs::exists(mSave / "autosave/world/world_0_0.png_tovik"));
    EXPECT_FALSE(fs::exists(mSave / "autosave/world/world_1_0.png_tovik.tmp77_3"));
    EXPECT_FALSE(fs::exists(mSave / "autosave/persistent"));
    EXPECT_FALSE(fs::exists(mSave / "autosave/magic_numbers.vadiriruv"));
    EXPECT_FALSE(fs::exists(mSave / "autosave.new"));
}

// The set holds the moment it was taken at, whatever the game writes after it.
TEST_F(AutosaveSet, KeepsItsMomentWhileTheGameRewritesItsFiles)
{
    ASSERT_TRUE(TakeAutosaveSet(60));
    Rewrite("player.vadiriruv", "player at frame 120");
    Write("world/world_5_5.png_tovik", "a chunk streamed out later");
    EXPECT_EQ(Read(mSave / "autosave/player.vadiriruv"), "player at frame 60");
    EXPECT_TRUE(CheckAutosaveSet().whole);

    AutosaveSetInfo info;
    ASSERT_TRUE(RestoreAutosaveSet(info));
    EXPECT_EQ(info.frame, 60);
    EXPECT_EQ(Read(mSave / "player.vadiriruv"), "player at frame 60");
    EXPECT_FALSE(fs::exists(mSave / "world/world_5_5.png_tovik"));
    EXPECT_TRUE(fs::exists(mSave / "persistent/flags/intro_has_played"));
    // A newer set replaces the older one whole.
    Rewrite("player.vadiriruv", "player at frame 180");
    ASSERT_TRUE(TakeAutosaveSet(180));
    EXPECT_EQ(CheckAutosaveSet().frame, 180);
    EXPECT_EQ(Read(mSave / "autosave/player.vadiriruv"), "player at frame 180");
}

// A set that is not whole is never put back: the save folder stays as it is.
TEST_F(AutosaveSet, ASetNotWholeIsRefusedNamingItsFault)
{
    struct Case
    {
        const char* what;
        void (*damage)(const fs::path& set);
        const char* fault;
    };
    const Case cases[] = {
        {"a changed byte",
         [](const fs::path& set) {
             std::ofstream(set / "world/world_0_0.png_tovik", std::ios::binary) << "chunk 0 1";
         },
         "world/world_0_0.png_tovik"},
        {"a cut file", [](const fs::path& set) { fs::resize_file(set / "world_state.vadiriruv", 3); },
         "world_state.vadiriruv"},
        {"a missing file", [](const fs::path& set) { fs::remove(set / "player1.vadiriruv"); },
         "player1.vadiriruv"},
        {"a cut manifest",
         [](const fs::path& set) {
             const fs::path manifest = set / "manifest.txt";
             fs::resize_file(manifest, fs::file_size(manifest) - 6);
         },
         "manifest.txt is missing or cut"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(TakeAutosaveSet(60)) << c.what;
        Rewrite("player.vadiriruv", "player after the set");
        c.damage(mSave / "autosave");
        AutosaveSetInfo info;
        EXPECT_FALSE(RestoreAutosaveSet(info)) << c.what;
        EXPECT_FALSE(info.whole) << c.what;
        EXPECT_EQ(info.fault, c.fault) << c.what;
        EXPECT_EQ(Read(mSave / "player.vadiriruv"), "player after the set") << c.what;
        Rewrite("player.vadiriruv", "player at frame 60");
        DeleteAutosaveSet();
    }
    EXPECT_EQ(CheckAutosaveSet().fault, "no set");
}

// A disk too full for the set's copies at the next start: nothing of the save folder goes, and the set
// stays whole for the start after. The file size limit fails every copy longer than 4 bytes, as a full
// disk would (the log's own file too, so the test looks at the files only).
TEST_F(AutosaveSet, ASetThatCannotBeCopiedBackLeavesTheSaveFolderAndTheSet)
{
    ASSERT_TRUE(TakeAutosaveSet(60));
    Rewrite("player.vadiriruv", "player after the set");
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    AutosaveSetInfo info;
    const bool restored = RestoreAutosaveSet(info);
    ContinueFromAutosave();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(restored);
    EXPECT_TRUE(info.whole);
    EXPECT_FALSE(IsContinuedFromAutosave());
    EXPECT_EQ(Read(mSave / "player.vadiriruv"), "player after the set");
    EXPECT_EQ(Read(mSave / "world/world_0_0.png_tovik"), "chunk 0 0");
    EXPECT_EQ(Read(mSave / "world_state.vadiriruv"), "world state");
    EXPECT_FALSE(fs::exists(mSave / "autosave.restoring"));
    EXPECT_TRUE(CheckAutosaveSet().whole);
}

// After an unclean end a set that cannot be continued costs only itself: it is moved aside whole, and the
// save folder's own player, world state and world are what the game goes on from.
TEST_F(AutosaveSet, ABadSetIsMovedAsideAndTheSaveFolderIsKept)
{
    struct Case
    {
        const char* what;
        void (*damage)(const fs::path& set);
    };
    const Case cases[] = {
        {"a manifest cut in half",
         [](const fs::path& set) {
             fs::resize_file(set / "manifest.txt", fs::file_size(set / "manifest.txt") / 2);
         }},
        {"a manifest naming a file above the set",
         [](const fs::path& set) {
             std::ofstream(set / "manifest.txt")
                 << "Tolvek autosave set\nframe 60\n11 00000000 ../../world_state.vadiriruv\nend 1\n";
         }},
        {"a manifest naming an absolute path",
         [](const fs::path& set) {
             std::ofstream(set / "manifest.txt") << "Tolvek autosave set\nframe 60\n11 00000000 /etc/passwd\nend 1\n";
         }},
        {"one damaged chunk", [](const fs::path& set) { fs::resize_file(set / "world/world_0_0.png_tovik", 2); }},
        // Whole as far as it goes, but not a game: once it emptied the save folder of the rest.
        {"a manifest naming only the world state",
         [](const fs::path& set) { KeepManifestLines(set, {"world_state.vadiriruv"}, false); }},
        {"a manifest naming the player twice",
         [](const fs::path& set) { KeepManifestLines(set, {"player.vadiriruv"}, true); }},
        {"an empty manifest",
         [](const fs::path& set) { std::ofstream(set / "manifest.txt") << "Tolvek autosave set\nframe 60\nend 0\n"; }},
        {"no set at all", [](const fs::path& set) { fs::remove_all(set); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TakeAutosaveSet(60));
        // The set's files are links to the save folder's; a real damage hits a copy of its own.
        Rewrite("world/world_0_0.png_tovik", "chunk 0 0");
        Rewrite("player.vadiriruv", "player after the set");
        c.damage(mSave / "autosave");
        const bool had_set = fs::exists(mSave / "autosave");
        ContinueFromAutosave();
        EXPECT_FALSE(IsContinuedFromAutosave());
        EXPECT_EQ(Read(mSave / "player.vadiriruv"), "player after the set");
        EXPECT_EQ(Read(mSave / "world_state.vadiriruv"), "world state");
        EXPECT_EQ(Read(mSave / "world/world_0_0.png_tovik"), "chunk 0 0");
        EXPECT_TRUE(fs::exists(mSave / "player1.vadiriruv"));
        EXPECT_FALSE(fs::exists(mSave / "autosave"));
        EXPECT_EQ(fs::exists(mSave / "autosave.damaged"), had_set);
        TakeLog();
        if (had_set) {
            // A second bad set replaces the first with a word.
            ASSERT_TRUE(TakeAutosaveSet(60));
            KeepManifestLines(mSave / "autosave", {}, false);
            ContinueFromAutosave();
            EXPECT_NE(TakeLog().find("the older autosave.damaged is replaced by this one"), std::string::npos);
        }
        fs::remove_all(mSave / "autosave.damaged");
        Rewrite("player.vadiriruv", "player at frame 60");
    }
}

// A run that ended (its set went at once) and was killed before its quit: the save folder's files are of
// the run before its end, so the next start begins anew rather than bring the ended run back.
TEST_F(AutosaveSet, AStartAfterAnEndedRunBeginsAnew)
{
    MarkRunEnded();
    EXPECT_TRUE(IsRunMarkedEnded());
    ContinueFromAutosave();
    EXPECT_FALSE(IsContinuedFromAutosave());
    EXPECT_FALSE(fs::exists(mSave / "player.vadiriruv"));
    EXPECT_FALSE(fs::exists(mSave / "world_state.vadiriruv"));
    EXPECT_FALSE(fs::exists(mSave / "world/world_0_0.png_tovik"));
    EXPECT_FALSE(IsRunMarkedEnded());
    EXPECT_NE(TakeLog().find("The run had ended before the kill; the game starts anew"), std::string::npos);
}

// The notice after an unclean end says what its OK will do: it promised a continue where a killed
// session had left neither a set nor a saved game, and a new game began.
TEST_F(AutosaveSet, TheNoticeSaysWhatTheContinueWillDo)
{
    struct Case
    {
        const char* what;
        void (*arrange)(const fs::path& save);
        const char* key;
    };
    const Case cases[] = {
        {"a whole set", [](const fs::path&) { ASSERT_TRUE(TakeAutosaveSet(60)); }, kNoticeFromAutosave},
        {"a damaged set over a saved game",
         [](const fs::path& save) {
             ASSERT_TRUE(TakeAutosaveSet(60));
             fs::remove(save / "autosave/manifest.txt");
         },
         kNoticeFromSave},
        {"no set over a saved game", [](const fs::path&) {}, kNoticeFromSave},
        {"no set and no saved game", [](const fs::path& save) { fs::remove(save / "world_state.vadiriruv"); },
         kNoticeAnew},
        {"a run that had ended",
         [](const fs::path&) {
             ASSERT_TRUE(TakeAutosaveSet(60));
             MarkRunEnded();
         },
         kNoticeAnew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange(mSave);
        MarkSessionRunning();
        ASSERT_TRUE(IsAutosaveNoticeDue());
        EXPECT_STREQ(AutosaveNoticeKey(), c.key);
        ClearSessionRunning();
        DeleteAutosaveSet();
        fs::remove_all(mSave / "autosave.damaged");
        Write("world_state.vadiriruv", "world state");
        TakeLog();
    }
}

// A kill while a set is gathered leaves the gathering folder; one between the two renames of a file
// system that cannot swap folders leaves the old set under its other name.
TEST_F(AutosaveSet, WhatAKillLeavesIsTidiedAtTheNextStart)
{
    ASSERT_TRUE(TakeAutosaveSet(60));
    fs::create_directories(mSave / "autosave.new/world");
    std::ofstream(mSave / "autosave.new/player.vadiriruv") << "half a set";
    RemoveUnfinishedAutosaveSet();
    EXPECT_FALSE(fs::exists(mSave / "autosave.new"));
    EXPECT_EQ(CheckAutosaveSet().frame, 60);

    fs::rename(mSave / "autosave", mSave / "autosave.old");
    RemoveUnfinishedAutosaveSet();
    EXPECT_TRUE(CheckAutosaveSet().whole);
    EXPECT_FALSE(fs::exists(mSave / "autosave.old"));
}

// A kill among the restore's renames leaves the save folder's own files aside: the next start puts them
// back, over the set's copies once all of them were aside, beside the files not yet moved before that.
TEST_F(AutosaveSet, FilesMovedAsideByAKilledRestoreComeBackAtTheNextStart)
{
    const fs::path aside = mSave / "autosave.replaced";
    fs::create_directories(aside / "world");
    fs::rename(mSave / "player.vadiriruv", aside / "player.vadiriruv");
    RemoveUnfinishedAutosaveSet();
    EXPECT_EQ(Read(mSave / "player.vadiriruv"), "player at frame 60");
    EXPECT_EQ(Read(mSave / "world_state.vadiriruv"), "world state");
    EXPECT_FALSE(fs::exists(aside));

    fs::create_directories(aside / "world");
    for (const char* name : {"player.vadiriruv", "player1.vadiriruv", "world_state.vadiriruv", "world/world_0_0.png_tovik"}) {
        fs::rename(mSave / name, aside / name);
    }
    std::ofstream(aside / ".all_aside").flush();
    Write("player.vadiriruv", "the set's player");
    Write("world/world_9_9.png_tovik", "a chunk of the set");
    RemoveUnfinishedAutosaveSet();
    EXPECT_EQ(Read(mSave / "player.vadiriruv"), "player at frame 60");
    EXPECT_EQ(Read(mSave / "world/world_0_0.png_tovik"), "chunk 0 0");
    EXPECT_TRUE(fs::exists(mSave / "player1.vadiriruv"));
    EXPECT_FALSE(fs::exists(mSave / "world/world_9_9.png_tovik"));
    EXPECT_FALSE(fs::exists(aside));
}

TEST(AutosaveManifest, TheFrameIsAWholeNumberThatFits)
{
    const struct
    {
        const char* line;
        bool read;
        int64_t frame;
    } cases[] = {
        {"frame 60", true, 60},
        {"frame 9223372036854775807", true, INT64_MAX},
        {"frame 99999999999999999999", false, 0}, // once -9223372036854775808
        {"frame -5", false, 0},
        {"frame 6x", false, 0},
        {"frame ", false, 0},
    };
    for (const auto& c : cases) {
        std::istringstream in(std::string("Tolvek autosave set\n") + c.line + "\nend 0\n");
        int64_t frame = 0;
        std::vector<AutosaveManifestEntry> entries;
        EXPECT_EQ(ReadAutosaveManifest(in, frame, entries), c.read) << c.line;
        if (c.read) {
            EXPECT_EQ(frame, c.frame) << c.line;
        }
    }
}

TEST_F(AutosaveSet, TheSessionMarkerSaysWhetherASessionRuns)
{
    EXPECT_FALSE(IsSessionMarkedRunning());
    MarkSessionRunning();
    EXPECT_TRUE(IsSessionMarkedRunning());
    ClearSessionRunning();
    EXPECT_FALSE(IsSessionMarkedRunning());
}

// The log says the quit's save was taken only once the marker is gone, so a kill after that line never
// leaves the session looking unfinished. The log is pointed at the marker's own path: removing the
// marker takes the lines logged before, and a line logged after starts the file anew.
TEST_F(AutosaveSet, TheQuitsSaveIsLoggedAsTakenOnlyAfterTheMarkerWent)
{
    const int32_t frame_before = GetGameGlobals().frame_number;
    GetGameGlobals().frame_number = 240;
    BeginAutosaveSession();
    ASSERT_TRUE(IsSessionMarkedRunning());
    MarkRunEnded(); // an earlier run's mark goes with the clean end
    Logger::SetFileName((mSave / ".session_running").string());
    EndAutosaveSession(true);
    EXPECT_EQ(Read(mSave / ".session_running"), "Autosaved the quit's save at frame 240\n");
    EXPECT_EQ(CheckAutosaveSet().frame, 240);
    EXPECT_FALSE(IsRunMarkedEnded());
    GetGameGlobals().frame_number = frame_before;
}

// A quit's save that was not written whole keeps the marker and the set, so the next start continues.
TEST_F(AutosaveSet, AQuitsSaveNotWholeKeepsTheMarkerAndTheSet)
{
    ASSERT_TRUE(TakeAutosaveSet(60));
    BeginAutosaveSession();
    EndAutosaveSession(false);
    EXPECT_TRUE(IsSessionMarkedRunning());
    EXPECT_EQ(CheckAutosaveSet().frame, 60);
    EXPECT_NE(TakeLog().find("The quit's save could not be written whole"), std::string::npos);
}

} // namespace
