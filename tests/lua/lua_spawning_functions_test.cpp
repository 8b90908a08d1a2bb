// The spawning, action-card and GUI functions of scripts: picks that repeat for a place and a world,
// apparition counters that refuse a level that is none, and GUI handles checked against the live
// contexts.

#include "component_framework/entity_manager.h"
#include "component_updators/component_registrations.h"
#include "component_updators/items/action_spawn_table.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_component.h"
#include "components/world_props/world_state_component.h"
#include "lua/script_gui.h"
#include "lua_test_fixture.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/fileio/xml_file_io_vfs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Notes every call it receives, one line each.
class RecordingGui : public IScriptGui
{
public:
    // Hands out the addresses of the two elements in turn, so a handle is a real pointer, and a
    // third context would share the first one's. Creating leaves no entry in mCalls, so the
    // expected lists begin with the first call made on a context.
    void* Create() override { return &mContexts[mMade++ % 2]; }
    void Destroy(void* /*gui*/) override { mCalls.push_back("destroy"); }
    void StartFrame(void* /*gui*/) override { mCalls.push_back("frame"); }
    void Text(void* /*gui*/, float x, float y, const std::string& text, bool centred) override
    {
        // The coordinates are cut to whole numbers, which keeps the expected texts short: 1.0 is
        // noted as "1".
        mCalls.push_back((centred ? "centred " : "text ") + std::to_string(static_cast<int>(x)) + " " +
                         std::to_string(static_cast<int>(y)) + " [" + text + "]");
    }
    bool Button(void* /*gui*/, float, float, const std::string& text, int id) override
    {
        mCalls.push_back("button " + text + " " + std::to_string(id));
        // Only id 7 counts as clicked. The test uses 7 for the dead handles too, so a false there
        // means that the call never arrived here.
        return id == 7;
    }
    void LayoutBegin(void* /*gui*/, bool horizontal, int x, int y) override
    {
        mCalls.push_back(std::string(horizontal ? "horizontal " : "vertical ") + std::to_string(x) + " " +
                         std::to_string(y));
    }
    void LayoutAddSpacing(void* /*gui*/, bool horizontal) override
    {
        mCalls.push_back(horizontal ? "space x" : "space y");
    }
    void LayoutEnd(void* /*gui*/) override { mCalls.push_back("end"); }

    std::vector<std::string> mCalls;
    // Only the addresses matter; the values are never read.
    int mContexts[2] = {0, 0};
    int mMade = 0;
};

// Whole-file checks read entity files through the scratch folder's file system while it lives.
class ScratchXmlFiles
{
public:
    // The previous reader is remembered before the scratch one is installed. In the other order
    // the destructor would put back the scratch reader, whose files are about to go.
    explicit ScratchXmlFiles(zoru::FileSystem& files) : mPrevious(&kuvo::GetXmlFileIO())
    {
        zoru::InstallXmlFileIO(files);
    }
    ~ScratchXmlFiles() { kuvo::SetXmlFileIO(mPrevious); }
    // A copy would put the previous reader back a second time, at the end of the wrong lifetime.
    ScratchXmlFiles(const ScratchXmlFiles&) = delete;
    ScratchXmlFiles& operator=(const ScratchXmlFiles&) = delete;

private:
    kuvo::IXmlFileIO* mPrevious;
};

// Runs the spawning functions against the global entity manager with one script state per test.
// The world seed is read from mSeed at each call, so a test moves to another world by assigning
// it.
class LuaSpawningFunctionsTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        RegisterGameComponents();
        InitEntitySystem(false);
        GetScriptServices().world_seed = [this]() { return mSeed; };
        TakeLog();
    }
    void TearDown() override
    {
        // The interface, the spawn table and the entities are global and would otherwise carry
        // over into the next test.
        SetScriptGui(nullptr);
        ClearActionSpawnTable();
        GetGlobalEntityManager()->DestroyAllEntities();
        LuaTest::TearDown();
    }
    LuaManager mLua{"test"};
    uint32_t mSeed = 1234;
};

} // namespace

TEST_F(LuaSpawningFunctionsTest, RandomActionOfATypeRepeatsForThePlaceAndTheSeed)
{
    ActionSpawnTable& table = GetActionSpawnTable();
    // Level 0 stays empty and level 1 gets six actions. The third value of a row is the type that
    // the script's fourth argument asks for: five rows have type 0 and SHIELD alone has type 3.
    // The total of 6 for the level is the sum of six rows at 1.0.
    table.levels.resize(2);
    for (const char* id : {"BOLT", "SPARK", "DIGGER", "BOMB", "ARC"}) {
        table.levels[1].push_back({id, -1, 0, 1, 1.0f, ""});
    }
    table.levels[1].push_back({"SHIELD", -1, 3, 1, 1.0f, ""});
    table.totals = {0.0f, 6.0f};
    // Runs the call in the shared script state and reads the result back as text.
    auto pick = [this](const std::string& call) {
        EXPECT_TRUE(Run(mLua, "picked = " + call));
        return Global(mLua, "picked");
    };
    std::vector<std::string> picks;
    for (int i = 0; i < 8; ++i) {
        picks.push_back(pick("GetRandomActionWithType(100, 200, 1, 0, " + std::to_string(i) + ")"));
    }
    // The pick depends on the arguments and the seed alone, so asking again for index 3, after all
    // the other draws, gives the same action.
    EXPECT_EQ(pick("GetRandomActionWithType(100, 200, 1, 0, 3)"), picks[3]);
    EXPECT_EQ(pick("GetRandomActionWithType(100, 200, 1, 0)"), picks[0]) << "the index defaults to 0";
    EXPECT_NE(std::count(picks.begin(), picks.end(), picks[0]), 8) << "the index draws anew";
    // SHIELD is the only row of type 3, so whatever index is given, no other action can come out.
    EXPECT_EQ(pick("GetRandomActionWithType(100, 200, 1, 3, 5)"), "SHIELD") << "only the asked type";
    mSeed = 99;
    // The eight picks are compared as a whole, because a single one could agree by chance between
    // two seeds.
    std::vector<std::string> other;
    for (int i = 0; i < 8; ++i) {
        other.push_back(pick("GetRandomActionWithType(100, 200, 1, 0, " + std::to_string(i) + ")"));
    }
    EXPECT_NE(other, picks) << "another world, other picks";
}

TEST_F(LuaSpawningFunctionsTest, RandomActionOfATypeBelowTheFirstLevelDrawsFromTheFirst)
{
    ActionSpawnTable& table = GetActionSpawnTable();
    // One action per level makes the pick show which level was used: -1 is brought up to level 0
    // and 7 down to level 1, the last one listed.
    table.levels = {{{"SPARK", -1, 0, 1, 1.0f, ""}}, {{"BOLT", -1, 0, 1, 1.0f, ""}}};
    table.totals = {1.0f, 1.0f};
    ASSERT_TRUE(Run(mLua, "below = GetRandomActionWithType(0, 0, -1, 0)\n"
                          "beyond = GetRandomActionWithType(0, 0, 7, 0)\n"));
    EXPECT_EQ(Global(mLua, "below"), "SPARK");
    EXPECT_EQ(Global(mLua, "beyond"), "BOLT");
}

TEST_F(LuaSpawningFunctionsTest, ApparitionCountersWalkPerLevelAndANegativeLevelIsRefused)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* world = entities->CreateEntity();
    entities->AddTag(world, "world_state");
    auto* state = new WorldStateComponent();
    // The index is the level and the value its counter. Level 3 is not in the list yet.
    state->apparitions_per_level = {0, 1};
    entities->AddComponent(world, state, true);
    // The first result is the counter as it stood before the call, here 1, and the second is the
    // apparition's entity id, 0 when none came.
    ASSERT_TRUE(Run(mLua, "a, b = SpawnApparition(0, 0, 1)\n"
                          "c, d = SpawnApparition(0, 0, 3)\n"
                          "e, f = SpawnApparition(0, 0, -1)\n"));
    EXPECT_EQ(Global(mLua, "a") + " " + Global(mLua, "b"), "1 0");
    EXPECT_EQ(Global(mLua, "c") + " " + Global(mLua, "d"), "0 0") << "no bones: no chance";
    EXPECT_EQ(Global(mLua, "e") + " " + Global(mLua, "f"), "0 0");
    // Level 1 went from 1 to 2. Asking for level 3 grew the list to four entries and left the new
    // counter at 0, and the refused -1 changed nothing.
    EXPECT_EQ(state->apparitions_per_level, (std::vector<int>{0, 2, 0, 0}));
    EXPECT_NE(TakeLog().find("LUA - SpawnApparition( x, y, level ) - refused level: -1\n"),
              std::string::npos);
}

// The apparition itself waits at 3 while too few bones are listed, and comes once they are.
TEST_F(LuaSpawningFunctionsTest, TheApparitionWaitsForEnoughBonesAndThenComesOnce)
{
    Write("data/entities/base_apparition.xml", "<Entity name=\"apparition\" />");
    // None of the listed files exists. The length of the list decides whether the apparition
    // comes, and it comes even though the bones cannot be loaded.
    std::vector<std::string> bones(6, "data/bones/missing.xml");
    // The list is captured by reference, so the seventh entry pushed later is seen by the next
    // call without setting the service again.
    GetScriptServices().bones_files = [&bones]() { return bones; };
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* world = entities->CreateEntity();
    entities->AddTag(world, "world_state");
    auto* state = new WorldStateComponent();
    state->apparitions_per_level = {0, 3};
    entities->AddComponent(world, state, true);

    ASSERT_TRUE(Run(mLua, "a, b = SpawnApparition(0, 0, 1)\n"));
    EXPECT_EQ(Global(mLua, "a") + " " + Global(mLua, "b"), "0 0") << "six bones are too few";
    EXPECT_EQ(state->apparitions_per_level[1], 3);

    bones.push_back("data/bones/missing.xml");
    // With seven bones listed, the first call finds the counter at 3, spawns and moves it to 4.
    // The second finds 4, gives 0 0 and leaves the counter there.
    ASSERT_TRUE(Run(mLua, "a, b = SpawnApparition(0, 0, 1)\n"
                          "c, d = SpawnApparition(0, 0, 1)\n"));
    EXPECT_EQ(Global(mLua, "a"), "3");
    // The second result is a live entity id, so it can be looked up in the manager.
    ZEF::Entity* apparition = entities->GetEntity(std::stoi(Global(mLua, "b")));
    ASSERT_NE(apparition, nullptr);
    EXPECT_EQ(apparition->mName, "apparition");
    EXPECT_EQ(Global(mLua, "c") + " " + Global(mLua, "d"), "0 0");
    EXPECT_EQ(state->apparitions_per_level[1], 4);
}

// A bones item was saved while carried, its world parts off. The apparition here has no hands, so the
// item stays where it was loaded, switched for the world.
TEST_F(LuaSpawningFunctionsTest, TheApparitionsBonesItemIsSetForItsPlaceBeforeThePickUp)
{
    Write("data/entities/base_apparition.xml", "<Entity name=\"apparition\" />");
    // The component is saved switched off but tagged for the world, so only a switch made after
    // loading can turn it on.
    Write("data/bones/item0.xml",
          "<Entity name=\"bones_item\"><ItemComponent _tags=\"enabled_in_world\" _enabled=\"0\" /></Entity>");
    // Seven entries are enough for the apparition to come, and as they all name the same file it
    // does not matter which one is picked.
    GetScriptServices().bones_files = []() { return std::vector<std::string>(7, "data/bones/item0.xml"); };
    const ScratchXmlFiles xml_files(mFolder->Files());
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* world = entities->CreateEntity();
    entities->AddTag(world, "world_state");
    auto* state = new WorldStateComponent();
    // A counter of 3 makes the very next call on level 0 the one that spawns.
    state->apparitions_per_level = {3};
    entities->AddComponent(world, state, true);

    ASSERT_TRUE(Run(mLua, "a, b = SpawnApparition(0, 0, 0)\n"));
    ASSERT_EQ(Global(mLua, "a"), "3");
    const std::vector<ZEF::Entity*>& all = entities->GetEntities();
    // The lookup goes by name over the whole entity list and skips empty slots, which the list may
    // hold.
    const auto item = std::find_if(all.begin(), all.end(),
                                   [](const ZEF::Entity* e) { return e && e->mName == "bones_item"; });
    ASSERT_NE(item, all.end());
    // Disabled components are included, so an item that was never switched fails at the IsEnabled
    // check below and not as a missing component.
    const auto* component = entities->GetFirstComponentIncludingDisabled<ItemComponent>(*item);
    ASSERT_NE(component, nullptr);
    EXPECT_TRUE(component->IsEnabled()) << "in the world, its in-world parts are on";
    EXPECT_EQ(component->next_frame_pickable, -1);
}

// An entity loaded into a stash is switched for the place it was loaded at, in the world, and only then
// joins the stash (here an inventory's, which would have put it away).
TEST_F(LuaSpawningFunctionsTest, AnEntityLoadedToAStashIsSetForTheWorldBeforeItJoins)
{
    Write("data/stash_test/flask.xml",
          "<Entity name=\"flask\"><ItemComponent _tags=\"enabled_in_world\" /></Entity>");
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* holder = entities->CreateEntity();
    // The inventory sits on the holder, and the stash passed to the script is the holder's child.
    entities->AddComponent(holder, new Inventory2Component(), true);
    ZEF::Entity* quick = entities->CreateEntity();
    holder->AddChild(quick);
    ASSERT_TRUE(
        Run(mLua, "LoadEntityToStash('data/stash_test/flask.xml', " + std::to_string(quick->mId) + ")\n"));
    // mChildren is a pointer and is tested before its size is read.
    ASSERT_TRUE(quick->mChildren && quick->mChildren->size() == 1u);
    // This lookup skips disabled components, so finding the item proves that its in-world part is
    // on after it joined the stash.
    EXPECT_NE(entities->GetFirstComponent<ItemComponent>(quick->mChildren->front()), nullptr);
}

TEST_F(LuaSpawningFunctionsTest, GuiCallsReachOnlyLiveContextsAndTheRestGoWithTheInterface)
{
    RecordingGui gui;
    SetScriptGui(&gui);
    // The calls cover three kinds of handle: a live one, nil, and one already destroyed. The table
    // given to GuiTextCentered is no text, so it is reported and drawn as empty, but the call
    // still goes through. The buttons on nil and on the destroyed handle answer false without
    // reaching the interface.
    ASSERT_TRUE(Run(mLua, "g = GuiCreate()\n"
                          "GuiStartFrame(g)\n"
                          "GuiLayoutBeginVertical(g, 35, 30)\n"
                          "GuiText(g, 1, 2, 'hello') ; GuiTextCentered(g, 3, 4, {})\n"
                          "GuiLayoutAddVerticalSpacing(g) ; GuiLayoutAddHorizontalSpacing(g)\n"
                          "clicked = tostring(GuiButton(g, 0, 10, 'Close', 7))\n"
                          "GuiLayoutEnd(g)\n"
                          "nothing = tostring(GuiButton(nil, 0, 0, 'x', 7))\n"
                          "GuiDestroy(g)\n"
                          "GuiText(g, 0, 0, 'after') ; GuiDestroy(g)\n"
                          "stale = tostring(GuiButton(g, 0, 0, 'x', 7))\n"));
    EXPECT_EQ(gui.mCalls,
              (std::vector<std::string>{"frame", "vertical 35 30", "text 1 2 [hello]", "centred 3 4 []",
                                        "space y", "space x", "button Close 7", "end", "destroy"}))
        << "a destroyed handle reaches nothing, not even a second destroy";
    EXPECT_EQ(Global(mLua, "clicked"), "true");
    EXPECT_EQ(Global(mLua, "nothing"), "false");
    EXPECT_EQ(Global(mLua, "stale"), "false");
    EXPECT_NE(TakeLog().find("GuiTextCentered( gui, x, y, text ) param 4 wasn't a string"),
              std::string::npos);

    // A context the script never destroys goes with the interface.
    ASSERT_TRUE(Run(mLua, "kept = GuiCreate()\n"));
    // The earlier calls are dropped so that the one destroy made by taking the interface away
    // stands alone.
    gui.mCalls.clear();
    // This has to happen while gui still lives, since destroying the kept context calls into it.
    SetScriptGui(nullptr);
    EXPECT_EQ(gui.mCalls, (std::vector<std::string>{"destroy"}));
}
