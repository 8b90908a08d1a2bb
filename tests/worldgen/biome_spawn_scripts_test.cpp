// Spawn-function managers, the queue of spawn calls and the wang script table's reload.
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace worldgen;

namespace {

// Gives each test an empty wang script table and freshly reset spawn scripts. Both are reached
// through global getters, so whatever one test left there would otherwise shift the next one's
// indexes and counts.
class SpawnScripts : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        // The copy has to be taken before the table is emptied, as TearDown restores from it.
        mTable = GetWangScriptTable();
        GetWangScriptTable() = {};
        GetBiomeSpawnScripts().Reset();
    }
    void TearDown() override
    {
        GetWangScriptTable() = mTable;
        GetBiomeSpawnScripts().Reset();
        // Harmless for a test that never wrote the script: removing a missing file only returns
        // false.
        std::filesystem::remove(mScript);
        LogCapture::TearDown();
    }
    // A script that declares init and spawn_a.
    std::string WriteScript()
    {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the path is handed out.
        std::ofstream(mScript) << "function init(x, y, w, h)\nend\nfunction spawn_a(x, y)\nend\n";
        return mScript.string();
    }

    // One file per process: CTest runs this fixture's tests at the same time.
    std::filesystem::path mScript =
        std::filesystem::temp_directory_path() / ("tolvek_spawn_script_" + std::to_string(getpid()) + ".lua");

private:
    WangScriptTable mTable;
};

} // namespace

TEST_F(SpawnScripts, IndexesFollowAscendingColoursAndScriptFunctionsJoinByName)
{
    // The colour FF000011 is listed twice, and its one index goes to b2, the later name. The three
    // rows therefore give two indexes, 0 and 1.
    ASSERT_TRUE(ParseWangScriptTable("#c,f,a,b,c,d\nFF0000AA,a,,,,\nFF000011,b,,,,\nFF000011,b2,,,,\n",
                                     "t.csv", GetWangScriptTable()));
    auto* manager = GetBiomeSpawnScripts().GetOrCreateGameLuaManager(WriteScript());
    ASSERT_NE(manager, nullptr);
    // Colours AARRGGBB are packed with red lowest: FF000011 < FF0000AA.
    EXPECT_EQ(manager->FindSpawnFunction("b2"), 0);
    EXPECT_EQ(manager->FindSpawnFunction("a"), 1);
    // The table does not name init, so a plain search misses it. FindOrRegisterFunction then finds
    // it in the script and gives it the next index, 2, while a name in neither place stays at -1.
    EXPECT_EQ(manager->FindSpawnFunction("init"), -1);
    EXPECT_EQ(manager->FindOrRegisterFunction("init"), 2);
    EXPECT_EQ(manager->FindOrRegisterFunction("not_in_script"), -1);
    EXPECT_EQ(GetBiomeSpawnScripts().GetOrCreateGameLuaManager(mScript.string()), manager);
    EXPECT_EQ(GetBiomeSpawnScripts().GetOrCreateGameLuaManager(""), nullptr);
    // 0xFF110000 is FF000011 with red and blue exchanged, a colour the table has already
    // registered. The message shows it in the table's order again.
    EXPECT_FALSE(manager->AddScriptColor(0xFF110000u, "again"));
    EXPECT_NE(TakeLog().find("Lua error - AddScriptColor( ff000011, again) - already registered..."),
              std::string::npos);
}

TEST_F(SpawnScripts, QueueGrowsKeepsEveryCallAndRunsSevenNewestFirst)
{
    BiomeSpawnScripts& scripts = GetBiomeSpawnScripts();
    const std::string script = WriteScript();
    const int32_t init = scripts.GetOrCreateGameLuaManager(script)->FindOrRegisterFunction("init");
    for (int32_t i = 0; i < 130; ++i) {
        scripts.QueueSpawnFunctionCall(script, init, i, 0, 1, 1, false);
    }
    EXPECT_EQ(scripts.GetPendingCount(), 130);
    EXPECT_EQ(scripts.GetQueueSize(), 154u);
    // Without this the 130 calls would still be waiting behind the ten queued next, and the later
    // runs would not reach 0.
    scripts.ClearPendingSpawnCalls();

    for (int32_t i = 1; i <= 10; ++i) {
        // Only the tenth call carries the flag, which marks the newest one in the record.
        scripts.QueueSpawnFunctionCall(script, init, i, 2, 3, 4, i == 10);
    }
    EXPECT_EQ(scripts.RunPendingSpawnCalls(), 7);
    auto& calls = *scripts.GetRecordedCalls();
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], (RecordedSpawnCall{script, "init", 10, 2, 3, 4, true}));
    // The first run takes x = 10 down to 4, so the seventh entry is 4. The second run adds 3, 2
    // and 1 to the same record.
    EXPECT_EQ(calls[6].x, 4);
    EXPECT_EQ(scripts.RunPendingSpawnCalls(), 3);
    EXPECT_EQ(calls.back().x, 1);
    EXPECT_EQ(scripts.RunPendingSpawnCalls(), 0);
}

// Calls still queued when a world's generator goes belong to that world: the next world runs none.
TEST_F(SpawnScripts, CallsQueuedForAWorldGoWithItsGenerator)
{
    BiomeSpawnScripts& scripts = GetBiomeSpawnScripts();
    const std::string script = WriteScript();
    const int32_t init = scripts.GetOrCreateGameLuaManager(script)->FindOrRegisterFunction("init");
    {
        // Only the lifetime of this generator matters: the end of the block destroys it, and the
        // queued calls go with it.
        const BiomeTerrain ended(5);
        for (int32_t i = 0; i < 3; ++i) {
            scripts.QueueSpawnFunctionCall(script, init, i, 0, 1, 1, false);
        }
        // Checked inside the block, so that the 0 after it can only come from the generator's end.
        ASSERT_EQ(scripts.GetPendingCount(), 3);
    }
    EXPECT_EQ(scripts.GetPendingCount(), 0);

    const BiomeTerrain next(6);
    scripts.QueueSpawnFunctionCall(script, init, 40, 0, 1, 1, false);
    // One run takes up to seven calls, so three left over from the ended world would show here as
    // a count of 4.
    EXPECT_EQ(scripts.RunPendingSpawnCalls(), 1);
    const auto& calls = *scripts.GetRecordedCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].x, 40) << "only the new world's own call";
}

TEST_F(SpawnScripts, RefusedCallsAndATableLoadedTwice)
{
    BiomeSpawnScripts& scripts = GetBiomeSpawnScripts();
    scripts.QueueSpawnFunctionCall("", 0, 0, 0, 1, 1, false);
    // -1 is what the searches return for an unknown name, so an unchecked result ends up here and
    // is refused with a message instead of being queued.
    scripts.QueueSpawnFunctionCall(WriteScript(), -1, 0, 0, 1, 1, false);
    EXPECT_EQ(scripts.GetPendingCount(), 0);
    EXPECT_NE(TakeLog().find("Error - CallSpawnFunction(...) couldn't find function from " +
                             mScript.string() + " for func_id -1"),
              std::string::npos);

    // The table is a data file: read through the file system, from the working folder.
    ScratchWorkingFolder folder("spawn_script_table");
    // copy_file does not create missing folders, so they have to exist first.
    std::filesystem::create_directories(folder.Root() / "data/scripts");
    std::filesystem::copy_file(std::string(TOLVEK_DATA_DIR) + "/scripts/wang_scripts.csv",
                               folder.Root() / "data/scripts/wang_scripts.csv");
    ASSERT_TRUE(scripts.LoadScriptTable("data/scripts/wang_scripts.csv"));
    const size_t rows = GetWangScriptTable().rows.size();
    // A second load replaces the rows instead of adding to them, so the count stays the same.
    ASSERT_TRUE(scripts.LoadScriptTable("data/scripts/wang_scripts.csv"));
    EXPECT_EQ(GetWangScriptTable().rows.size(), rows);
    // A table of five columns, or none at all, loads nothing and keeps the table loaded before.
    std::ofstream(folder.Root() / "narrow.csv") << "FF00C8FF,a,,,\n";
    // The row's four commas make five columns, one short of the six required.
    EXPECT_FALSE(scripts.LoadScriptTable("narrow.csv"));
    EXPECT_EQ(GetWangScriptTable().rows.size(), rows);
    EXPECT_NE(TakeLog().find("failed! The width should be 6"), std::string::npos);
    EXPECT_FALSE(scripts.LoadScriptTable("data/scripts/none.csv"));
    EXPECT_EQ(GetWangScriptTable().rows.size(), rows);
    EXPECT_NE(TakeLog().find("Unable to open csv-file: data/scripts/none.csv\n"), std::string::npos);
}
