// The statistics records through XML, the statistics file (enciphered, with the older plain form) and
// the persistent flags.

#include "persistence/biome_visit_stats.h"
#include "persistence/game_stats_files.h"
#include "persistence/persistent_flags.h"
#include "persistence_fixture.h"
#include "reflection/xml_file.h"
#include "xml_tree.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Stats = PersistenceFixture;

// The seed goes into death_count and world_seed, so two samples with different seeds can be told
// apart while their other members stay equal. SampleRun(3) has death_count 3 and world_seed
// 4000000003, which is above 2147483647 and would not survive a reader that parses it as a signed
// 32-bit number.
GameStats SampleRun(int seed)
{
    GameStats run;
    run.dead = true;
    run.death_count = seed;
    run.world_seed = 4000000000u + static_cast<unsigned int>(seed);
    run.killed_by = "fire";
    // Quotes, angle brackets and an ampersand all have a meaning in XML, so this text comes back
    // unchanged only if the writer escapes it and the reader undoes that.
    run.killed_by_extra = "a \"hot\" <day> & more";
    // Both halves are exact in binary floating point, which lets ExpectSameRun compare them with
    // plain equality after their trip through text.
    run.death_pos = {12.5f, -300.25f};
    run.playtime = 1234.5;
    run.gold_infinite = true;
    run.kicks = 9;
    return run;
}

// Writes the record to a node tree and reads that tree into a default-constructed T. A member that
// the XML does not carry therefore comes back with its default, not with the value of the record
// passed in. T needs a default constructor.
template <typename T> T RoundTrip(const T& record, const std::string& root)
{
    kuvo::CXmlNode* node = XmlCreateNode(record, root);
    T back;
    ReadXmlNodeInto(node, back);
    // The node is a raw pointer that the caller has to free. This can be done before returning
    // because back is a separate object that has already been filled.
    kuvo::CXmlNode::FreeNode(node);
    return back;
}

// Compares the members SampleRun sets, and also hp, which it leaves at its default, so that a
// value landing in the wrong member has a chance to show. The checks are EXPECT, so one mismatch
// does not hide the others.
void ExpectSameRun(const GameStats& a, const GameStats& b)
{
    EXPECT_EQ(a.dead, b.dead);
    EXPECT_EQ(a.death_count, b.death_count);
    EXPECT_EQ(a.world_seed, b.world_seed);
    EXPECT_EQ(a.killed_by, b.killed_by);
    EXPECT_EQ(a.killed_by_extra, b.killed_by_extra);
    EXPECT_EQ(a.death_pos.x, b.death_pos.x);
    EXPECT_EQ(a.death_pos.y, b.death_pos.y);
    EXPECT_DOUBLE_EQ(a.playtime, b.playtime);
    EXPECT_EQ(a.gold_infinite, b.gold_infinite);
    EXPECT_EQ(a.kicks, b.kicks);
    EXPECT_EQ(a.hp, b.hp);
}

// The three runs get the seeds 1, 2 and 3, so a reader that swaps session, highest and global is
// caught. The version is 4 because a fresh GlobalStats has 3, and a value equal to the default
// would prove nothing.
GlobalStats SampleGlobal()
{
    GlobalStats global;
    global.STATS_VERSION = 4;
    global.session_dead = true;
    global.DEBUG_HOW_MANY_TIMES_DONE = 7;
    global.KEY_VALUE_STATS = {{"progress_ending0", 2}, {"fire", 5}};
    global.session = SampleRun(1);
    global.highest = SampleRun(2);
    global.global = SampleRun(3);
    return global;
}

} // namespace

TEST_F(Stats, FiveRecordsRoundTripThroughXml)
{
    ExpectSameRun(RoundTrip(SampleRun(5), "GameStats"), SampleRun(5));

    const GlobalStats global = RoundTrip(SampleGlobal(), "GameStats");
    EXPECT_EQ(global.STATS_VERSION, 4);
    EXPECT_TRUE(global.session_dead);
    EXPECT_EQ(global.DEBUG_HOW_MANY_TIMES_DONE, 0) << "not saved";
    EXPECT_EQ(global.KEY_VALUE_STATS, SampleGlobal().KEY_VALUE_STATS);
    ExpectSameRun(global.session, SampleRun(1));
    ExpectSameRun(global.highest, SampleRun(2));
    ExpectSameRun(global.global, SampleRun(3));

    impl::ConfigStats kills;
    kills.deaths = 3;
    kills.kills = 4;
    kills.death_map = {{"acid", 1}};
    kills.kill_map = {{"worm", 2}, {"bat", 3}};
    const impl::ConfigStats kills_back = RoundTrip(kills, "Stats");
    EXPECT_EQ(kills_back.deaths, 3);
    EXPECT_EQ(kills_back.kills, 4);
    EXPECT_EQ(kills_back.death_map, kills.death_map);
    EXPECT_EQ(kills_back.kill_map, kills.kill_map);

    impl::ConfigPlayerStats session;
    session.stats = SampleRun(6);
    session.biome_baseline = SampleRun(7);
    impl::ConfigItemStats wand;
    wand.pos = {1.0f, 2.0f};
    wand.name = "wand";
    session.item_map = {wand, wand};
    // The two list entries start as copies of one wand and the second is renamed, so the checks
    // further down can tell whether the order and the separate contents of the entries survive.
    session.item_map[1].name = "potion";
    session.biomes_visited = {{"caves", 1}};
    // This record is not sent through RoundTrip because the node tree itself is looked at before
    // it is read back.
    kuvo::CXmlNode* node = XmlCreateNode(session, "Stats");
    const kuvo::CXmlNode* items = FindChild(node, "item_map");
    // These two are ASSERT because the next lines dereference the pointer and take the first
    // child.
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->GetChildCount(), 2);
    // The entries of a list are child nodes named after their type, namespace included. A vector
    // member becomes one attribute per component, such as pos.y, and 2.0f is written as "2".
    EXPECT_EQ(items->GetChild(0)->GetName(), "impl::ConfigItemStats");
    EXPECT_EQ(AttributeText(items->GetChild(0), "pos.y"), "2");
    impl::ConfigPlayerStats session_back;
    ReadXmlNodeInto(node, session_back);
    kuvo::CXmlNode::FreeNode(node);
    // The test never sets BUILD_NAME, so the literal pins the default that a new record carries.
    EXPECT_EQ(session_back.BUILD_NAME, "Tolvek-Early-Access-Build-Oct  1 2019-15:20:17");
    ExpectSameRun(session_back.stats, SampleRun(6));
    ExpectSameRun(session_back.biome_baseline, SampleRun(7));
    ASSERT_EQ(session_back.item_map.size(), 2u);
    EXPECT_EQ(session_back.item_map[1].name, "potion");
    EXPECT_EQ(session_back.item_map[0].pos.x, 1.0f);
    EXPECT_EQ(session_back.biomes_visited, session.biomes_visited);
}

TEST_F(Stats, StatsFileSavesEncipheredAndLoadsBackWhole)
{
    // With no enciphered file present the load falls back to the plain one. The root is called
    // "Whatever" on purpose: the reader takes the attributes without looking at the root's name.
    WriteFile("save_stats/_stats.xml",
              "<Whatever STATS_VERSION=\"2\" >\n<KEY_VALUE_STATS>\n"
              "<E key=\"old\" value=\"4\" >\n</E>\n</KEY_VALUE_STATS>\n</Whatever>\n");
    LoadGameStats();
    ASSERT_TRUE(AreGameStatsLoaded());
    EXPECT_EQ(GetGlobalStats().STATS_VERSION, 2);
    EXPECT_EQ(GetStatCounter("old"), 4);

    GetGlobalStats() = SampleGlobal();
    ASSERT_TRUE(SaveGameStats());
    // A successful save replaces the plain file with the enciphered one, so the older form is not
    // left behind with outdated totals.
    EXPECT_FALSE(Exists("save_stats/_stats.xml"));
    ASSERT_TRUE(Exists("save_stats/_stats.vadiriruv"));
    EXPECT_EQ(ParseXmlText(ReadFile("save_stats/_stats.vadiriruv")), nullptr) << "enciphered";

    // The record in memory is cleared first, otherwise the checks would pass on the values that
    // were assigned before the save.
    GetGlobalStats() = GlobalStats();
    LoadGameStats();
    const GlobalStats& back = GetGlobalStats();
    EXPECT_EQ(back.STATS_VERSION, 4);
    EXPECT_EQ(back.KEY_VALUE_STATS, SampleGlobal().KEY_VALUE_STATS);
    ExpectSameRun(back.session, SampleRun(1));
    ExpectSameRun(back.highest, SampleRun(2));
    ExpectSameRun(back.global, SampleRun(3));

    // The root is "GameStats", the session's members on one child line.
    GlobalStats direct;
    // Reads the file without going through LoadGameStats, which pins the path, the phrases and the
    // layout that existing files depend on. Changing one of them in both save and load would still
    // pass the checks above but fail here.
    ASSERT_TRUE(LoadXmlFileEnciphered(direct, "??STA/_stats.vadiriruv", "MuddyBootsWalkQuietly",
                                      "SilverLampsGlowInTheFog"));
    EXPECT_EQ(direct.session.killed_by, "fire");
    // The global record is shared by the whole process, so the tests that fill it put a default
    // one back for whichever test runs next.
    GetGlobalStats() = GlobalStats();
}

TEST_F(Stats, BadStatsInputIsAbsentOrKeepsTheMember)
{
    GetGlobalStats() = GlobalStats();
    // The gold of 11 is a mark: after the load it tells a member that was kept from one that was
    // reset to its default.
    GetGlobalStats().session.gold = 11;
    // A plain file where the enciphered one belongs, and a plain one with bad values.
    WriteFile("save_stats/_stats.vadiriruv", "<GameStats STATS_VERSION=\"9\" >\n</GameStats>\n");
    // Each attribute is judged separately. The unreadable version, gold and death_pos.x keep what
    // the record held (3, 11 and 0), while hp and death_pos.y beside them are still read as 50 and
    // 3.
    WriteFile("save_stats/_stats.xml",
              "<GameStats STATS_VERSION=\"x\" unknown=\"1\" >\n"
              "<session gold=\"lots\" hp=\"50\" death_pos.x=\"?\" death_pos.y=\"3\" >\n"
              "</session>\n</GameStats>\n");
    LoadGameStats();
    const GlobalStats& stats = GetGlobalStats();
    // The 9 of the file at the enciphered path must not appear: text without the cipher counts as
    // absent there, and the plain file is used instead.
    EXPECT_EQ(stats.STATS_VERSION, 3);
    EXPECT_EQ(stats.session.gold, 11);
    EXPECT_EQ(stats.session.hp, 50);
    EXPECT_EQ(stats.session.death_pos.x, 0.0f);
    EXPECT_EQ(stats.session.death_pos.y, 3.0f);
    EXPECT_FALSE(TakeLog().empty());

    // A wrongly keyed file of our own form.
    GlobalStats other = SampleGlobal();
    ASSERT_TRUE(SaveXmlFileEnciphered(other, "??STA/_stats.vadiriruv", "GameStats", false,
                                      "SomeOtherPhraseOfLetters", "AndAnotherPhraseOfLetters"));
    // Without this the fallback to the plain file could supply values and hide what happens to the
    // wrongly keyed one.
    std::filesystem::remove(Path("save_stats/_stats.xml"));
    GetGlobalStats() = GlobalStats();
    LoadGameStats();
    // The default 3 shows that nothing was taken from the file, which was written from a record
    // with version 4.
    EXPECT_EQ(GetGlobalStats().STATS_VERSION, 3);
    EXPECT_TRUE(GetGlobalStats().KEY_VALUE_STATS.empty());
}

// A damaged all-time file is kept aside before the quit's save writes the record anew, so that every
// earlier run's totals are not lost with it.
TEST_F(Stats, ADamagedStatsFileIsKeptAsideAndTheTotalsCountAnew)
{
    GlobalStats other = SampleGlobal();
    ASSERT_TRUE(SaveXmlFileEnciphered(other, "??STA/_stats.vadiriruv", "GameStats", false,
                                      "SomeOtherPhraseOfLetters", "AndAnotherPhraseOfLetters"));
    // The raw bytes are kept so that the file set aside can be compared byte for byte, both after
    // the load and after the save that follows.
    const std::string damaged = ReadFile("save_stats/_stats.vadiriruv");
    GetGlobalStats() = GlobalStats();
    // Taking the log also empties it, so the search below sees the messages of this load alone.
    TakeLog();
    LoadGameStats();
    EXPECT_NE(TakeLog().find("The statistics file ??STA/_stats.vadiriruv is damaged: moved aside as "
                             "??STA/_stats.vadiriruv.damaged; the totals count anew"),
              std::string::npos);
    EXPECT_FALSE(Exists("save_stats/_stats.vadiriruv"));
    EXPECT_EQ(ReadFile("save_stats/_stats.vadiriruv.damaged"), damaged);
    // The new save goes to the usual path and has to leave the copy beside it alone.
    ASSERT_TRUE(SaveGameStats());
    EXPECT_EQ(ReadFile("save_stats/_stats.vadiriruv.damaged"), damaged);
    GetGlobalStats() = GlobalStats();
}

TEST_F(Stats, KillStatisticsFilesAreWrittenOnFlush)
{
    // Both calls name the same path and must reach the same record, since the file read back below
    // has to hold the kill count and the map entry together.
    GetKillStats("??STA/stats_worm.xml").kills = 3;
    GetKillStats("??STA/stats_worm.xml").kill_map["player"] = 1;
    int session_writes = 0;
    // The writer captures a local variable by reference, so it has to be unset again before this
    // test returns. A flush calls it once.
    SetSessionStatsWriter([&] { ++session_writes; });
    ASSERT_TRUE(FlushStatsFiles());
    SetSessionStatsWriter(nullptr);
    EXPECT_EQ(session_writes, 1);
    impl::ConfigStats back;
    ASSERT_TRUE(LoadXmlFile(back, "??STA/stats_worm.xml"));
    EXPECT_EQ(back.kills, 3);
    EXPECT_EQ(back.kill_map.at("player"), 1);
    EXPECT_EQ(GetKillStats("??STA/stats_worm.xml").kills, 3) << "read back from its file";
    // A flush with no session writer set also succeeds.
    ASSERT_TRUE(FlushStatsFiles());
}

TEST_F(Stats, FlagsLiveAsFilesOfTheirFolder)
{
    // The description file lies in the folder but is not a flag, whereas any other file there,
    // such as old_flag.bin, counts under its full name including the extension.
    WriteFile("save00/persistent/flags/FOLDER_DESC.txt", "");
    WriteFile("save00/persistent/flags/old_flag.bin", "");
    PersistentFlagManager flags("flags");
    EXPECT_TRUE(flags.HasFlag("old_flag.bin"));
    EXPECT_FALSE(flags.HasFlag("FOLDER_DESC.txt"));

    EXPECT_TRUE(flags.AddFlag("_init_rendering_in_progress"));
    // AddFlag returns true when the flag is new and false when it was set already, so callers can
    // use the result to detect the first time.
    EXPECT_FALSE(flags.AddFlag("_init_rendering_in_progress"));
    EXPECT_TRUE(Exists("save00/persistent/flags/_init_rendering_in_progress"));
    flags.RemoveFlag("_init_rendering_in_progress");
    // Removing a flag that is no longer set does nothing.
    flags.RemoveFlag("_init_rendering_in_progress");
    EXPECT_FALSE(flags.HasFlag("_init_rendering_in_progress"));
    EXPECT_FALSE(Exists("save00/persistent/flags/_init_rendering_in_progress"));

    PersistentFlagManager orbs("orbs_new");
    EXPECT_TRUE(orbs.AddFlag("orb_3"));
    EXPECT_TRUE(Exists("save00/persistent/orbs_new/orb_3"));
    // A manager built from scratch finds the flag by reading the folder, which shows that it does
    // not depend on the memory of the one that set it.
    EXPECT_TRUE(PersistentFlagManager("orbs_new").HasFlag("orb_3"));
}

TEST_F(Stats, FlagNamesThatLeaveTheFolderAreRefused)
{
    PersistentFlagManager flags("flags");
    // The names cover a parent path, both kinds of slash, the bare parent folder and the empty
    // name. HasFlag is asked as well, because a refused name must not stay in the set in memory
    // either.
    for (const char* name : {"../escape", "a/b", "a\\b", "..", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(flags.AddFlag(name));
        EXPECT_FALSE(flags.HasFlag(name));
    }
    // From save00/persistent/flags the name ../escape would lead to exactly this path.
    EXPECT_FALSE(Exists("save00/persistent/escape"));
    EXPECT_NE(TakeLog().find("refused flag name '../escape'"), std::string::npos);
}

TEST_F(Stats, AFlagWhoseFileCannotBeWrittenHoldsForThisRunOnly)
{
    PersistentFlagManager flags("flags");
    const std::string too_long(300, 'f'); // longer than a file name may be
    // The result is true although no file is made: the set in memory takes the flag first and
    // foremost, and the failure is only logged.
    EXPECT_TRUE(flags.AddFlag(too_long));
    EXPECT_TRUE(flags.HasFlag(too_long));
    EXPECT_FALSE(flags.AddFlag(too_long)) << "set already";
    EXPECT_NE(TakeLog().find("could not create ??SAV/persistent/flags/fff"), std::string::npos);
    EXPECT_FALSE(PersistentFlagManager("flags").HasFlag(too_long)) << "the next start does not find it";
    // One failed file does not stop later flags from being set.
    EXPECT_TRUE(flags.AddFlag("fine"));
}

// Every user of a folder shares one manager; reading the folder again adds what another program set
// and keeps the flags of this run whose files could not be written.
TEST_F(Stats, TheSharedFlagManagerReadsItsFolderAgainAsTheSameObject)
{
    // The file has to exist before the first request for the folder, because that is when the set
    // is filled.
    WriteFile("save00/persistent/shared_flags/a", "");
    PersistentFlagManager& shared = GetPersistentFlagFolder("shared_flags");
    EXPECT_TRUE(shared.HasFlag("a"));
    const std::string too_long(300, 'f');
    EXPECT_TRUE(shared.AddFlag(too_long));
    WriteFile("save00/persistent/shared_flags/b", "");
    EXPECT_FALSE(shared.HasFlag("b")) << "the set is the truth between two readings";
    // Comparing the addresses proves that rereading fills the existing object, so references held
    // elsewhere stay valid and see the new flags.
    EXPECT_EQ(&RereadPersistentFlagFolder("shared_flags"), &shared);
    EXPECT_TRUE(shared.HasFlag("b"));
    // This flag has no file, so a reread that simply replaced the set with the folder's contents
    // would lose it.
    EXPECT_TRUE(shared.HasFlag(too_long));
    EXPECT_TRUE(shared.HasFlag("a"));
    WriteFile("save00/persistent/fresh_flags/c", "");
    EXPECT_TRUE(RereadPersistentFlagFolder("fresh_flags").HasFlag("c")) << "made when there is none";
    EXPECT_EQ(&GetPersistentFlagFolder("fresh_flags"), &RereadPersistentFlagFolder("fresh_flags"));
}

// The second addition returns false, as the flag is already set, yet it still raises the counter
// to 2. A flag that is not an ending gets no counter at all, and found tells that case from a
// counter that stands at 0.
TEST_F(Stats, EndingFlagsCountEveryAddition)
{
    GetGlobalStats() = GlobalStats();
    PersistentFlagManager flags("flags");
    flags.AddFlag("progress_ending0");
    flags.AddFlag("progress_ending0");
    flags.AddFlag("other");
    bool found = false;
    EXPECT_EQ(GetStatCounter("progress_ending0", found), 2);
    EXPECT_TRUE(found);
    EXPECT_EQ(GetStatCounter("other", found), 0);
    EXPECT_FALSE(found);
    GetGlobalStats() = GlobalStats();
}

TEST_F(Stats, BonesListingSkipsTextFiles)
{
    WriteFile("save00/persistent/bones/a.xml", "<Entity >\n</Entity>\n");
    WriteFile("save00/persistent/bones/notes.txt", "");
    std::vector<std::string> bones;
    ListApparitionBonesFiles(bones);
    ASSERT_EQ(bones.size(), 1u);
    // Looks for the name inside the entry, so the check does not depend on how the folder in front
    // of it is written.
    EXPECT_NE(bones[0].find("a.xml"), std::string::npos);
}

TEST_F(Stats, DailyRunsKeepTheirSessionFilesAndLineUpTheDeaths)
{
    WriteFile("save_stats/sessions/20260101-120000_kills.xml", "<Stats kills=\"1\" >\n</Stats>\n");
    WriteFile("save_stats/sessions/20260101-120000_stats.xml", "<Stats >\n</Stats>\n");
    GameStats run = SampleRun(0);
    run.world_seed = 1234;
    // The fourth argument is the common start of the session's file names, to which _kills.xml and
    // _stats.xml are added. The copies go to a folder named from seed and name, here 1234-mine.
    RecordDailyRun("??STA/daily", "mine", 1234, "??STA/sessions/20260101-120000", run);
    EXPECT_EQ(ReadFile("save_stats/daily/1234-mine/20260101-120000_kills.xml"),
              "<Stats kills=\"1\" >\n</Stats>\n");
    EXPECT_TRUE(Exists("save_stats/daily/1234-mine/20260101-120000_stats.xml"));
    // The columns are seed, name, death_pos.y, playtime and killed_by. SampleRun sets dead, and a
    // dead run is what earns a line.
    EXPECT_EQ(ReadFile("save_stats/daily/daily_runs.csv"), "1234;mine;-300.25;1234.5;fire\n");

    // The same seed and name again, alive at the end, and with a session file gone: the copy that
    // exists replaces the older one, the missing one is reported, no line is added.
    WriteFile("save_stats/sessions/20260101-120000_kills.xml", "<Stats kills=\"2\" >\n</Stats>\n");
    std::filesystem::remove(Path("save_stats/sessions/20260101-120000_stats.xml"));
    run.dead = false;
    RecordDailyRun("??STA/daily", "mine", 1234, "??STA/sessions/20260101-120000", run);
    EXPECT_EQ(ReadFile("save_stats/daily/1234-mine/20260101-120000_kills.xml"),
              "<Stats kills=\"2\" >\n</Stats>\n");
    EXPECT_EQ(ReadFile("save_stats/daily/daily_runs.csv"), "1234;mine;-300.25;1234.5;fire\n");
    EXPECT_NE(TakeLog().find("CopyFile failed"), std::string::npos);

    // A session without a kill has no kills file: nothing is said of it.
    WriteFile("save_stats/sessions/20260102-080000_stats.xml", "<Stats >\n</Stats>\n");
    RecordDailyRun("??STA/daily", "mine", 1234, "??STA/sessions/20260102-080000", run);
    EXPECT_TRUE(Exists("save_stats/daily/1234-mine/20260102-080000_stats.xml"));
    // The log was emptied by the check above, so a message found here could only come from this
    // second session.
    EXPECT_EQ(TakeLog().find("CopyFile failed"), std::string::npos);

    // A folder that leads out of the user's folders is refused whole: nothing lands where the game runs.
    RecordDailyRun("../outside", "mine", 1234, "??STA/sessions/20260102-080000", run);
    EXPECT_NE(TakeLog().find("the daily run's folder ../outside/1234-mine is refused"), std::string::npos);
    EXPECT_FALSE(Exists("20260102-080000_stats.xml"));
}

// The table takes the cause as the run stored it, not the readable text of the game-over screen.
TEST_F(Stats, TheDailyRunTableTakesTheSessionRecordsStoredCause)
{
    WriteFile("save_stats/sessions/20260103-090000_stats.xml", "<Stats >\n</Stats>\n");
    impl::ConfigPlayerStats& record = GetPlayerStatsRecord();
    // The record is a reference to shared state, so its old contents are copied by value to be
    // restored afterwards.
    const GameStats kept = record.stats;
    record.stats = SampleRun(0);
    record.stats.world_seed = 77;
    record.stats.killed_by = "projectile | $animal_fire_mage";
    const std::string readable = GetGlobalStats().session.killed_by;
    // This text differs from the stored cause and contains the table's own separator, so using it
    // by mistake would give a visibly different line.
    GetGlobalStats().session.killed_by = "Fire mage's fireball; and more";
    // Without a run as last argument the function takes the shared player record, which is why the
    // test fills that record first.
    RecordDailyRun("??STA/daily", "mine", 77, "??STA/sessions/20260103-090000");
    record.stats = kept;
    GetGlobalStats().session.killed_by = readable;
    EXPECT_EQ(ReadFile("save_stats/daily/daily_runs.csv"),
              "77;mine;-300.25;1234.5;projectile | $animal_fire_mage\n");
}

TEST_F(Stats, AFailedSaveIsReportedAndKeepsThePlainFile)
{
    WriteFile("save_stats/_stats.xml", "<GameStats STATS_VERSION=\"2\" >\n</GameStats>\n");
    // A directory sitting at the path of the enciphered file makes writing it fail.
    std::filesystem::create_directories(Path("save_stats/_stats.vadiriruv"));
    GetGlobalStats() = GlobalStats();
    LoadGameStats();
    EXPECT_FALSE(SaveGameStats());
    // The plain file may go only once its replacement is written; here it is still the one copy of
    // the totals.
    EXPECT_TRUE(Exists("save_stats/_stats.xml"));
    EXPECT_FALSE(TakeLog().empty());
    GetGlobalStats() = GlobalStats();
}

TEST_F(Stats, GlobalRecordCopyStampsTheSessionPlayTime)
{
    GetGlobalStats() = SampleGlobal();
    GameStats session;
    // The second argument is a frame count at 60 frames per second: 5430 / 60 = 90.5 seconds,
    // which is written into the session passed in.
    const GlobalStats copy = GetGlobalStatsRecord(session, 5430);
    EXPECT_DOUBLE_EQ(session.playtime, 90.5);
    EXPECT_EQ(copy.global.death_count, 3);
    // Changing the live record afterwards must not reach the returned one, which keeps the 3 from
    // SampleRun(3).
    GetGlobalStats().global.death_count = 9;
    EXPECT_EQ(copy.global.death_count, 3) << "a copy";
    GetGlobalStats() = GlobalStats();
}
