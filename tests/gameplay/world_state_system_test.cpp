// The world-state system: the run's set-up when its component is added, the seeded material recipes,
// the clock and the weather of each frame, and lives taken when a player dies.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/world_props/world_state_system.h"
#include "components/player/player_stats_component.h"
#include "gameplay_utils/tables/run_flags.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cell_reaction.h"
#include "reflection/serializer.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "utils/random/random.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace {

using ZEF::Entity;

// Fixture that runs the system against small scripts and statistics written for the test, with the
// game's own material table. The scripts are short enough for the expected symbol lists to be
// written out in full in the tests.
class WorldStateSystemTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        {
            // The data root is held only for this block, so the materials are read before the
            // scratch folder is made and the later relative paths are used.
            DataSetRoot root;
            mFactory.LoadMaterials("data/materials.xml");
        }
        mFolder = std::make_unique<ScratchWorkingFolder>("world_state_system");
        // Five functions with and without an argument, and a sixth name inside a Lua comment. The
        // tests expect five symbols, so the commented one must not be counted.
        WriteText("data/scripts/magic/symbol_world_spells.lua",
                  "function first( x )\nend\nfunction tutorial( x )\nend\nfunction third()\nend\n"
                  "function fourth()\nend\nfunction fifth()\nend\n-- function commented( x )\n");
        // The names differ by prefix: the two that begin with "curse" are expected in the curse
        // list and "kind" alone in the plain one.
        WriteText("data/scripts/magic/symbol_oneoff_spells.lua",
                  "function curse_a()\nend\nfunction kind()\nend\nfunction curse_b()\nend\n");
        // Two lives, so one death leaves 1, which can be told from both an untouched count and an
        // empty one.
        WriteText("data/global/player_stats.xml", "<Entity name=\"player_stats\" ><PlayerStatsComponent "
                                                  "lives=\"2\" ></PlayerStatsComponent></Entity>");
        InitEntitySystem(false);
        mManager = GetGlobalEntityManager();
        // The context is filled before the system is made. It keeps a pointer to the fixture's
        // factory, and the empty members are callbacks that single tests set for themselves.
        SetWorldStateSystemContext({777, &mFactory, {}, {}, {}});
        mSystem = std::make_unique<WorldStateSystem>(GetGlobalEventManager(), mManager);
        // Drops what the set-up logged, so a later TakeLog gives only the messages of the test
        // itself.
        TakeLog();
    }
    void TearDown() override
    {
        // The context goes first: it points at mFactory and may hold callbacks that captured
        // locals of a test which has already returned.
        SetWorldStateSystemContext({});
        mSystem.reset();
        mFolder.reset();
        LogCapture::TearDown();
    }
    void WriteText(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A world-state entity whose component the system has just seen added.
    WorldStateComponent* AddWorldState(Entity*& entity)
    {
        entity = mManager->CreateEntity();
        auto* state = new WorldStateComponent();
        mManager->AddComponent(entity, state, false);
        // The notification is called by hand, so the run is set up by the time this returns. Tests
        // call it again on the same component to act out a state that was loaded.
        mSystem->OnComponentAddedToEntity(entity, state);
        return state;
    }
    // Input sets of the reactions that make the material.
    std::set<std::vector<int32_t>> RecipesMaking(const std::string& name)
    {
        // Being a set, it holds distinct input triples and not a count of reactions. A recipe
        // stored twice would look the same here, which is why the reload test also reads the log.
        std::set<std::vector<int32_t>> found;
        const int32_t id = mFactory.GetType(name);
        for (const auto& list : mFactory.GetSlowReactions().cells) {
            for (const CellReaction* reaction : list) {
                if (reaction->output1 == id) {
                    found.insert({reaction->input1, reaction->input2, reaction->input3});
                }
            }
        }
        return found;
    }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    CellFactory mFactory;
    ZEF::EntityManager* mManager = nullptr;
    std::unique_ptr<WorldStateSystem> mSystem;
};

// Each system made has the game make the one manager of the story flags from the folder as it is now.
TEST_F(WorldStateSystemTest, MakingTheSystemMakesTheStoryFlagsManager)
{
    // The fixture's own system was made before this counter was installed, so counting starts at 0
    // here.
    int made = 0;
    SetPersistentFlagsMaker([&made] { ++made; });
    WorldStateSystem first(GetGlobalEventManager(), mManager);
    EXPECT_EQ(made, 1);
    WorldStateSystem second(GetGlobalEventManager(), mManager);
    EXPECT_EQ(made, 2);
    // The maker refers to the local counter, so it has to be taken out before the test returns.
    SetPersistentFlagsMaker({});
}

// Checks the whole set-up of a fresh component, then sends one death through the same entity to
// show that the statistics child it was given is the one that loses the life.
TEST_F(WorldStateSystemTest, NewRunGetsSymbolsEndingWeatherAndPlayerStatistics)
{
    Entity* entity = nullptr;
    WorldStateComponent* state = AddWorldState(entity);
    EXPECT_TRUE(state->is_initialized);
    // Asserted, not just expected, because tutorial_symbol is used as an index into this list on
    // the next line.
    ASSERT_EQ(state->symbol_spells.size(), 5u);
    EXPECT_EQ(state->symbol_spells[static_cast<std::size_t>(state->tutorial_symbol)], "tutorial");
    EXPECT_EQ(state->symbol_spells_oneoff, std::vector<std::string>{"kind"});
    // Compared as sets, since the order of the curses is not part of what is promised.
    EXPECT_EQ(std::set<std::string>(state->symbol_spells_oneoff_curse.begin(),
                                    state->symbol_spells_oneoff_curse.end()),
              (std::set<std::string>{"curse_a", "curse_b"}));
    ASSERT_EQ(state->endgame_symbols.size(), 3u);
    // The three symbol groups must split the indices without gap or overlap: 3 endgame, 1 tutorial
    // and so 1 normal one make exactly 0 to 4 once sorted.
    std::vector<int> all = state->endgame_symbols;
    all.insert(all.end(), state->normal_symbols.begin(), state->normal_symbols.end());
    all.push_back(state->tutorial_symbol);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4}));
    // Time is a fraction of a day, so the starting value lies in the half-open range from 0 to 1.
    EXPECT_GE(state->time, 0.0f);
    EXPECT_LT(state->time, 1.0f);
    // Rain starts at its target, so a new run does not open with the weather still moving.
    EXPECT_EQ(state->rain, state->rain_target);
    // rfind with start 0 can only match at the beginning, which makes this a prefix test.
    EXPECT_EQ(state->session_stat_file.rfind("??STA/sessions/", 0), 0u);
    // Guards the access to mChildren below, where the first child is read without another check.
    ASSERT_EQ(entity->GetChildCount(), 1);
    EXPECT_EQ((*entity->mChildren)[0]->mName, "player_stats");

    Message_PlayerDied died;
    died.id = 0;
    mSystem->OnMessage(entity, state, &died);
    EXPECT_EQ(mManager->GetFirstComponent<PlayerStatsComponent>((*entity->mChildren)[0])->lives, 1);
}

// The second notification meets a component with is_initialized already set. What the run has
// drawn must stay, while the curse lists are put in order again.
TEST_F(WorldStateSystemTest, LoadedStateKeepsItsRunAndTheCursesAreNeverDoubled)
{
    Entity* entity = nullptr;
    WorldStateComponent* state = AddWorldState(entity);
    const std::vector<std::string> spells = state->symbol_spells;
    const std::vector<int> endgame = state->endgame_symbols;
    const float time = state->time;
    // Puts a curse into the plain one-off list, as a state holding it there would. The second pass
    // must take it out, yet leave the curse list at 2 entries, not 3.
    state->symbol_spells_oneoff.push_back("curse_a");
    mSystem->OnComponentAddedToEntity(entity, state);
    EXPECT_EQ(state->symbol_spells, spells);
    EXPECT_EQ(state->endgame_symbols, endgame);
    EXPECT_EQ(state->time, time);
    EXPECT_EQ(state->symbol_spells_oneoff, std::vector<std::string>{"kind"});
    EXPECT_EQ(state->symbol_spells_oneoff_curse.size(), 2u);
    // The statistics child is not added a second time either.
    EXPECT_EQ(entity->GetChildCount(), 1);
}

TEST_F(WorldStateSystemTest, SessionStatisticsFileStaysInTheStatisticsFolder)
{
    Entity* entity = nullptr;
    WorldStateComponent* state = AddWorldState(entity);
    const std::string own = state->session_stat_file;
    mSystem->OnComponentAddedToEntity(entity, state);
    // A name the system made itself is accepted unchanged on the next pass.
    EXPECT_EQ(state->session_stat_file, own);
    // The second value already begins with the right folder, so only the search for ".." shows
    // that it was replaced. The first and the last would fail the prefix check if they were kept.
    for (const char* outside :
         {"../../elsewhere", "??STA/sessions/../../x", "??STA/sessions/a/b", "/tmp/x"}) {
        state->session_stat_file = outside;
        mSystem->OnComponentAddedToEntity(entity, state);
        EXPECT_EQ(state->session_stat_file.rfind("??STA/sessions/", 0), 0u) << outside;
        EXPECT_EQ(state->session_stat_file.find(".."), std::string::npos) << outside;
    }
}

// Both passes use world seed 777, so the second draws the same inputs and asks the factory for
// reactions it already has.
TEST_F(WorldStateSystemTest, ReloadMakesTheSameRecipesWhichTheFactoryRefuses)
{
    Entity* entity = nullptr;
    AddWorldState(entity);
    const std::string log = TakeLog();
    // No recipe of this run may name a material that the loaded table lacks.
    EXPECT_EQ(log.find("couldn't find material"), std::string::npos) << log;
    const auto regeneration = RecipesMaking("magic_liquid_hp_regeneration_unstable");
    const auto midas = RecipesMaking("midas_precursor");
    EXPECT_EQ(regeneration.size(), 1u);
    EXPECT_EQ(midas.size(), 1u);

    Entity* again = nullptr;
    AddWorldState(again);
    // The warning proves that the second pass did try to add the recipes; the equal sets below
    // show only that no different ones appeared.
    EXPECT_NE(TakeLog().find("Warning! Reaction already existed - "), std::string::npos);
    EXPECT_EQ(RecipesMaking("magic_liquid_hp_regeneration_unstable"), regeneration);
    EXPECT_EQ(RecipesMaking("midas_precursor"), midas);
}

TEST_F(WorldStateSystemTest, RecipeInputsComeFromTheirListsAndAnUnknownOutputIsRefused)
{
    std::set<int32_t> allowed;
    for (const auto* list : {&RecipeLiquids(), &RecipeSolids()}) {
        for (const std::string& name : *list) {
            allowed.insert(mFactory.GetType(name));
        }
    }
    // 200 seeds, each with a fresh generator, so a recipe depends on its own seed alone. Seed 2
    // gives 2 * 0.17127 + 1323.5903 = 1323.93284.
    for (uint32_t seed = 2; seed < 202; ++seed) {
        kuvo::RandomGenerator generator;
        generator.SetSeed(seed * 0.17127 + 1323.5903);
        AddMaterialRecipe(mFactory, seed, "midas_precursor", generator);
    }
    const auto recipes = RecipesMaking("midas_precursor");
    // Enough different triples to show that the seed really varies the inputs, without fixing how
    // many of the 200 coincide.
    EXPECT_GT(recipes.size(), 10u);
    for (const auto& inputs : recipes) {
        for (const int32_t input : inputs) {
            EXPECT_EQ(allowed.count(input), 1u) << mFactory.GetName(input);
        }
    }
    TakeLog();
    kuvo::RandomGenerator generator;
    generator.SetSeed(5.0);
    AddMaterialRecipe(mFactory, 5, "no_such_output", generator);
    EXPECT_NE(TakeLog().find("WorldStateSystem - couldn't find material: no_such_output"), std::string::npos);
    // A refused recipe must leave nothing behind, so each reaction in the table still has a
    // positive output id.
    for (const auto& list : mFactory.GetSlowReactions().cells) {
        for (const CellReaction* reaction : list) {
            EXPECT_GT(reaction->output1, 0);
        }
    }
}

TEST_F(WorldStateSystemTest, WorldSeedsZeroAndOneSetUpARun)
{
    // The lowest seeds are tried one after the other with the same system, each on an entity of
    // its own.
    for (const uint32_t seed : {0u, 1u}) {
        SetWorldStateSystemContext({seed, &mFactory, {}, {}, {}});
        Entity* entity = nullptr;
        WorldStateComponent* state = AddWorldState(entity);
        EXPECT_TRUE(state->is_initialized) << seed;
        EXPECT_GE(state->time, 0.0f) << seed;
        EXPECT_LT(state->time, 1.0f) << seed;
    }
}

TEST_F(WorldStateSystemTest, ClockRunsADayIn12000FramesBothWaysAndStopsWhenPaused)
{
    Entity* entity = nullptr;
    WorldStateComponent* state = AddWorldState(entity);
    // The step per frame is time_speed / 60, and 12000 of them make one day, so time_speed is
    // 0.005.
    EXPECT_FLOAT_EQ(mSystem->GetConfig().time_speed * (1.0f / 60.0f) * 12000.0f, 1.0f);
    // One step is 1/12000 = 0.0000833, so 0.99995 passes 1 and wraps to 0.0000333 while the day
    // count goes up by one. The remainder is kept, not cut to 0.
    state->time = 0.99995f;
    state->day_count = 0;
    mSystem->UpdateComponent(entity, state);
    EXPECT_EQ(state->day_count, 1);
    EXPECT_NEAR(state->time, 0.0000333f, 1e-6f);

    int frames = 0;
    state->time = 0.0f;
    // The limit of 13000 ends the loop if the day never turns, so the test fails instead of
    // hanging.
    while (state->day_count == 1 && frames < 13000) {
        mSystem->UpdateComponent(entity, state);
        ++frames;
    }
    // Float steps of 1/12000 sum to a day within a few frames.
    EXPECT_NEAR(frames, 12000, 8);

    bool paused = true;
    // From here the clock asks the callback each frame. Rain is set to 0 with target 1 so that its
    // movement shows the weather goes on while both time and time_total stand still.
    GetWorldStateSystemContext().day_time_paused = [&paused]() { return paused; };
    state->time = 0.5f;
    state->rain = 0.0f;
    state->rain_target = 1.0f;
    state->intro_weather = false;
    const float total = state->time_total;
    mSystem->UpdateComponent(entity, state);
    EXPECT_EQ(state->time, 0.5f);
    EXPECT_EQ(state->time_total, total);
    EXPECT_GT(state->rain, 0.0f);
}

TEST_F(WorldStateSystemTest, LightningCountsDownOneFlagPerFrame)
{
    Entity* entity = nullptr;
    WorldStateComponent* state = AddWorldState(entity);
    std::vector<bool> flags;
    GetWorldStateSystemContext().set_lightning = [&flags](bool on) { flags.push_back(on); };
    // Counts of 3, 2 and 1 each report true, and the fourth frame finds 0 and reports false, so
    // the flag is also switched off again.
    state->lightning_count = 3;
    for (int i = 0; i < 4; ++i) {
        mSystem->UpdateComponent(entity, state);
    }
    EXPECT_EQ(flags, (std::vector<bool>{true, true, true, false}));
}

// Entry i holds i + 1, so a result tells both which entry was read and whether its sign was
// turned.
TEST(WeatherNoise, TableIsPeriodicAndOddBeyondItsLength)
{
    std::vector<float> table(1024);
    for (int i = 0; i < 1024; ++i) {
        table[static_cast<std::size_t>(i)] = static_cast<float>(i) + 1.0f;
    }
    // Each whole table length flips the sign. Index 1500 is one length plus 476, so entry 476
    // (477) comes back as -477; -1 is entry 1023 one length below, giving -1024; 2048 and -2048
    // are two lengths away and give 1 again.
    const struct
    {
        int index;
        float value;
    } cases[] = {{5, 6.0f}, {1500, -477.0f}, {2048, 1.0f}, {-1, -1024.0f}, {-2048, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(SeededNoiseTableValue(table.data(), c.index, 1024), c.value) << c.index;
    }
}

} // namespace

namespace {

TEST(WorldStateRecord, DefaultComponentIsItsCommonBlockAnd229Bytes)
{
    WorldStateComponent state;
    network_utils::CSerialSaver saver;
    state.Serialize(&saver);
    // The common block: format byte, enabled flag, empty tag names (4-byte length).
    constexpr std::size_t kCommonBlock = 1 + 1 + 4;
    // With the 6 bytes of the common block the whole buffer is 235 bytes. A field added, dropped
    // or resized in the record changes this number.
    EXPECT_EQ(saver.mBuffer.size() - kCommonBlock, 229u);
}

// A run flag is added once: an equal name is not added again, one differing in case is; no world
// state takes nothing.
TEST(RunFlags, AFlagIsAddedOnceAndNamesDifferByCase)
{
    WorldStateComponent state;
    GameAddFlagRunNative(&state, "boss_seen");
    GameAddFlagRunNative(&state, "boss_seen");
    GameAddFlagRunNative(&state, "Boss_seen");
    EXPECT_EQ(state.flags, (std::vector<std::string>{"boss_seen", "Boss_seen"}));
    // There is nothing to compare here: the call only has to return.
    GameAddFlagRunNative(nullptr, "boss_seen");
}

} // namespace
