// The entity and component value functions in a world of real components: what scripts create, find,
// parent, tag, move and kill, and the members they read and write by name.

#include "component_framework/area_changes.h"
#include "component_framework/entity_manager.h"
#include "component_updators/component_registrations.h"
#include "components/explosions/game_effect_component.h"
#include "components/items/material_inventory_component.h"
#include "components/path_finding/path_finding_component.h"
#include "components/sprites/sprite_stains_component.h"
#include "components/world_props/world_state_component.h"
#include "lua_test_fixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Gives each test a Lua state and a fresh use of the global entity manager with the game's real
// component types. Most tests run a script that leaves its results in Lua globals, read them back
// as text through Global, where a nil shows as "", and then search the log for the refusals.
// Functions that find nothing answer in two ways, which the tests pin down one by one: some give
// nil, others the id 0.
class LuaEntityFamilyTest : public LuaTest
{
protected:
    // Component types are registered here because scripts create components by type name. The last
    // TakeLog throws away what the set-up itself logged, so a test's own search sees only the
    // messages of its scripts.
    void SetUp() override
    {
        LuaTest::SetUp();
        RegisterGameComponents();
        InitEntitySystem(false);
        TakeLog();
    }
    void TearDown() override
    {
        // Entities go before the base fixture is torn down, while the Lua state, a member, still
        // exists.
        GetGlobalEntityManager()->DestroyAllEntities();
        LuaTest::TearDown();
    }
    // As a member it is built before SetUp runs and destroyed after TearDown, so it exists before
    // the component types are registered and outlives the entities.
    LuaManager mLua{"test"};
};

} // namespace

TEST_F(LuaEntityFamilyTest, AddComponentAppliesTagsAndKnownMembersAndReportsTheRest)
{
    // Values may be given as text ('0.5') or as numbers (3). The _tags text is split at commas and
    // each part trimmed, so ' y ' is found as 'y' and the empty part between the two commas does
    // no harm. An unknown member is only logged: the component is still made with its other
    // values.
    ASSERT_TRUE(Run(mLua, "e = EntityCreateNew('vault')\n"
                          "c = EntityAddComponent(e, 'WorldStateComponent', { time = '0.5', day_count = 3,\n"
                          "    _tags = 'x, y ,,z', no_such = 'q' })\n"
                          "name = EntityGetName(e)\n"
                          "t = ComponentGetValueFloat(c, 'time') ; d = ComponentGetValueInt(c, 'day_count')\n"
                          "first = EntityGetFirstComponent(e, 'WorldStateComponent', 'y')\n"
                          "none = EntityGetFirstComponent(e, 'WorldStateComponent', 'w')\n"
                          "all = #EntityGetAllComponents(e)\n"));
    EXPECT_EQ(Global(mLua, "name"), "vault");
    EXPECT_EQ(Global(mLua, "t"), "0.5");
    EXPECT_EQ(Global(mLua, "d"), "3");
    EXPECT_EQ(Global(mLua, "first"), Global(mLua, "c")) << "the component carries the trimmed tag y";
    EXPECT_EQ(Global(mLua, "none"), "");
    EXPECT_EQ(Global(mLua, "all"), "1");
    EXPECT_NE(TakeLog().find("EntityAddComponent() - couldn't find member: no_such\n"), std::string::npos);
}

TEST_F(LuaEntityFamilyTest, ChildrenParentsAndTheirRefusals)
{
    // The order matters: the children are first asked for while there are none. Adding c to p a
    // second time is refused with a logged error, so the count stays 1, and adding p under its own
    // child leaves p without a parent, read as 0.
    ASSERT_TRUE(Run(
        mLua, "p = EntityCreateNew() ; c = EntityCreateNew()\n"
              "none = EntityGetAllChildren(p)\n"
              "EntityAddChild(p, c) ; EntityAddChild(p, c)\n"
              "EntityAddChild(c, p)\n"
              "kids = #EntityGetAllChildren(p) ; parent = EntityGetParent(c) ; root = EntityGetParent(p)\n"));
    EXPECT_EQ(Global(mLua, "none"), "") << "no children gives nothing, not an empty table";
    EXPECT_EQ(Global(mLua, "kids"), "1");
    EXPECT_EQ(Global(mLua, "parent"), Global(mLua, "p"));
    EXPECT_EQ(Global(mLua, "root"), "0") << "a parent cannot become its child's child";
    const std::string log = TakeLog();
    EXPECT_NE(log.find("LUA Error in (): Error, lua EntityAddChild(): child already has a parent!\n"),
              std::string::npos);
}

TEST_F(LuaEntityFamilyTest, KillGivesBackTheLastArgumentAndTheEntityStaysFindable)
{
    // With one argument the last one is the id itself; with two it is 'extra', although the entity
    // was already marked by the first call. An id that no entity has gives nil.
    ASSERT_TRUE(Run(mLua, "e = EntityCreateNew()\n"
                          "one = EntityKill(e) ; two = EntityKill(e, 'extra')\n"
                          "alive = EntityGetIsAlive(e) ; gone = EntityKill(999999)\n"));
    EXPECT_EQ(Global(mLua, "one"), Global(mLua, "e"));
    EXPECT_EQ(Global(mLua, "two"), "extra");
    EXPECT_EQ(Global(mLua, "gone"), "");
    // The boolean is read straight from the Lua stack, since lua_tostring turns only strings and
    // numbers into text; the tests that use Global for a boolean pass it through tostring() in the
    // script first. The pop below leaves the stack as it was.
    lua_getfield(mLua.GetState(), LUA_GLOBALSINDEX, "alive");
    EXPECT_TRUE(lua_toboolean(mLua.GetState(), -1)) << "marked, not yet destroyed";
    lua_pop(mLua.GetState(), 1);
}

TEST_F(LuaEntityFamilyTest, TransformWritesOnlyTheGivenFieldsAndTagsReadBack)
{
    // The first call gives only x, so y keeps its 0; the second gives x, y and the rotation, so
    // the scale keeps its 1. For a tag nobody carries, EntityGetWithTag gives nil but
    // EntityGetClosestWithTag gives 0, so a script must test the two differently.
    ASSERT_TRUE(Run(
        mLua,
        "e = EntityCreateNew()\n"
        "EntitySetTransform(e, 5)\n"
        "x1, y1 = EntityGetTransform(e)\n"
        "EntitySetTransform(e, 5, 6, math.pi)\n"
        "x, y, r, sx, sy = EntityGetTransform(e)\n"
        "EntityAddTag(e, 'ember') ; EntityAddTag(e, 'ash')\n"
        "tags = EntityGetTags(e) ; has = tostring(EntityHasTag(e, 'ash'))\n"
        "unknown = tostring(EntityHasTag(e, 'never_seen'))\n"
        "tagged = #EntityGetWithTag('ember') ; untagged = EntityGetWithTag('never_seen')\n"
        "closest = EntityGetClosestWithTag(0, 0, 'ember') ; nobody = EntityGetClosestWithTag(0, 0, 'x')\n"));
    EXPECT_EQ(Global(mLua, "x1"), "5");
    EXPECT_EQ(Global(mLua, "y1"), "0");
    EXPECT_EQ(Global(mLua, "y"), "6");
    // Half a turn may come back as pi or as -pi, which are the same direction, so the sign is
    // dropped. The tolerance covers the rounding of the angle.
    EXPECT_NEAR(std::abs(std::stod(Global(mLua, "r"))), 3.14159, 1e-4);
    EXPECT_EQ(Global(mLua, "sx"), "1") << "turning keeps the scale";
    EXPECT_EQ(Global(mLua, "tags"), "ember,ash");
    EXPECT_EQ(Global(mLua, "has"), "true");
    EXPECT_EQ(Global(mLua, "unknown"), "false");
    EXPECT_EQ(Global(mLua, "tagged"), "1");
    EXPECT_EQ(Global(mLua, "untagged"), "");
    EXPECT_EQ(Global(mLua, "closest"), Global(mLua, "e"));
    EXPECT_EQ(Global(mLua, "nobody"), "0");
}

// A position past the world's reach (where the chunk streaming once crashed, or no float counts cells),
// or no number at all, would be saved and stall every walk of the cells from there: it is refused and
// the entity stays.
TEST_F(LuaEntityFamilyTest, TransformOutsideTheWorldOrNotANumberIsRefused)
{
    // The limit is 8388608 (2 to the 23rd) on either side of zero, itself included: 8388609 is
    // refused and the corner 8388608, -8388608 is taken. A refusal drops the whole write, not just
    // the bad axis. The call with 1e8, 0 must not set y to 0, nor the one with 0, -3e7 set x to 0,
    // and so 7, 8 is still there after all the refused calls.
    ASSERT_TRUE(Run(mLua, "e = EntityCreateNew()\n"
                          "EntitySetTransform(e, 7, 8)\n"
                          "EntitySetTransform(e, 1e8, 0)\n"
                          "EntitySetTransform(e, 0, -3e7)\n"
                          "EntitySetTransform(e, 0/0, 0/0)\n"
                          "EntitySetTransform(e, math.huge)\n"
                          "EntitySetTransform(e, 16777216, 0)\n"
                          "EntitySetTransform(e, 8388609, 0)\n"
                          "x, y = EntityGetTransform(e)\n"
                          "EntitySetTransform(e, 8388608, -8388608)\n"
                          "edge_x, edge_y = EntityGetTransform(e)\n"));
    EXPECT_EQ(Global(mLua, "x"), "7");
    EXPECT_EQ(Global(mLua, "y"), "8");
    EXPECT_EQ(Global(mLua, "edge_x"), "8388608");
    EXPECT_EQ(Global(mLua, "edge_y"), "-8388608");
}

TEST_F(LuaEntityFamilyTest, ComponentValuesByNameListsAndTheirErrors)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities->CreateEntity();
    auto* state = new WorldStateComponent();
    // Three distinct values, so that the list's order, its size and the positions read below can
    // be told apart.
    state->apparitions_per_level = {4, 5, 6};
    entities->AddComponent(entity, state, true);
    // List positions count from 0, unlike Lua's own tables: 0 gives 4, and 3 is one past the end
    // and gives nil. The type name must match exactly. 'float' is a known type that this member is
    // not held as, so its size is 0, while 'Int' is not recognised at all and is logged. Neither
    // this nor the unknown component id stops the script.
    ASSERT_TRUE(Run(
        mLua, "c = EntityGetFirstComponent(" + std::to_string(entity->mId) + ", 'WorldStateComponent')\n" +
                  "ComponentSetValue(c, 'rain_material', 12)\n"
                  "material = ComponentGetValue(c, 'rain_material')\n"
                  "ComponentSetValueVector2(c, 'player_spawn_location', 3, -4)\n"
                  "px, py = ComponentGetValueVector2(c, 'player_spawn_location')\n"
                  "list = table.concat(ComponentGetVector(c, 'apparitions_per_level', 'int'), ',')\n"
                  "size = ComponentGetVectorSize(c, 'apparitions_per_level', 'int')\n"
                  "wrong = ComponentGetVectorSize(c, 'apparitions_per_level', 'float')\n"
                  "first = ComponentGetVectorValue(c, 'apparitions_per_level', 'int', 0)\n"
                  "past = ComponentGetVectorValue(c, 'apparitions_per_level', 'int', 3)\n"
                  "members = ComponentGetMembers(c).day_count\n"
                  "ComponentSetValue(999999, 'a', 'b')\n"
                  "ComponentGetVector(c, 'apparitions_per_level', 'Int')\n"));
    EXPECT_EQ(Global(mLua, "material"), "12");
    EXPECT_EQ(Global(mLua, "px") + " " + Global(mLua, "py"), "3 -4");
    EXPECT_EQ(Global(mLua, "list"), "4,5,6");
    EXPECT_EQ(Global(mLua, "size"), "3");
    EXPECT_EQ(Global(mLua, "wrong"), "0") << "only a member held as that list type has a size";
    EXPECT_EQ(Global(mLua, "first"), "4");
    EXPECT_EQ(Global(mLua, "past"), "");
    EXPECT_EQ(Global(mLua, "members"), "0");
    const std::string log = TakeLog();
    // Both messages are searched for as one text, so they must follow each other directly, in the
    // order of the script's last two calls.
    EXPECT_NE(
        log.find(
            "LUA Error in (): ComponentSetValue(999999, a, b) - couldn't find component with id: 999999\n"
            "LUA Error in (): ComponentGetVector(...) couldn't recognize type: Int\n"),
        std::string::npos);
}

TEST_F(LuaEntityFamilyTest, NestedObjectMembersAndMissingObjects)
{
    // The object is named first and its member second. The radius written as the text '7' must be
    // seen both by the single read and in the table of all members. kill_entity is not an object,
    // so asking for a member inside it logs an error and gives nil.
    ASSERT_TRUE(Run(mLua, "e = EntityCreateNew()\n"
                          "c = EntityAddComponent(e, 'ExplosionComponent')\n"
                          "ComponentObjectSetValue(c, 'config_explosion', 'explosion_radius', '7')\n"
                          "damage = ComponentObjectGetValue(c, 'config_explosion', 'explosion_radius')\n"
                          "listed = ComponentObjectGetMembers(c, 'config_explosion').explosion_radius\n"
                          "missing = ComponentObjectGetValue(c, 'kill_entity', 'x')\n"));
    EXPECT_EQ(Global(mLua, "damage"), "7");
    EXPECT_EQ(Global(mLua, "listed"), "7");
    EXPECT_EQ(Global(mLua, "missing"), "");
    EXPECT_NE(
        TakeLog().find("ComponentObjectGetValue(...) - kill_entity isn't a MetaObject or doesn't exist\n"),
        std::string::npos);
}

TEST_F(LuaEntityFamilyTest, LoadingAMissingFileWithoutAPlaceMakesNoEntity)
{
    // The count is taken first to show that a failed load leaves no half-made entity behind,
    // besides returning 0.
    const std::size_t before = GetGlobalEntityManager()->GetEntities().size();
    ASSERT_TRUE(Run(mLua, "missing = EntityLoad('data/entities/no_such_thing.xml')\n"));
    EXPECT_EQ(Global(mLua, "missing"), "0");
    EXPECT_EQ(GetGlobalEntityManager()->GetEntities().size(), before);
    EXPECT_NE(TakeLog().find("couldn't load file: data/entities/no_such_thing.xml"), std::string::npos);
}

TEST_F(LuaEntityFamilyTest, GameEffectsCountInDirectLiveChildrenOnlyAndAirIsNoMaterial)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* target = entities->CreateEntity();
    ZEF::Entity* child = entities->CreateEntity();
    ZEF::Entity* grandchild = entities->CreateEntity();
    target->AddChild(child);
    child->AddChild(grandchild);
    // The same effect is put at both depths, one and two levels below the target. A search through
    // all descendants would count 2, one through direct children counts 1.
    for (ZEF::Entity* holder : {child, grandchild}) {
        auto* effect = new GameEffectComponent();
        effect->effect = GAME_EFFECT::ON_FIRE;
        entities->AddComponent(holder, effect, true);
    }
    // Air is known to this service, as material 0, and other names give -1. The conversion must
    // therefore refuse 0 as well as a negative number, and it reports air as not found.
    GetScriptServices().material_type = [](const std::string& name) { return name == "air" ? 0 : -1; };
    const std::string id = std::to_string(target->mId);
    ASSERT_TRUE(Run(mLua, "count = GameGetGameEffectCount(" + id + ", 'ON_FIRE')\n" +
                              "first = GameGetGameEffect(" + id + ", 'ON_FIRE')\n" +
                              "none = GameGetGameEffect(" + std::to_string(child->mId) + ", 'FROZEN')\n" +
                              "EntityConvertToMaterial(" + id + ", 'air')\n"));
    EXPECT_EQ(Global(mLua, "count"), "1") << "the grandchild's effect is not the target's";
    EXPECT_NE(Global(mLua, "first"), "0");
    EXPECT_EQ(Global(mLua, "none"), "0");
    EXPECT_NE(
        TakeLog().find(
            "LUA - EntityConvertToMaterial( entity_id, string material ) - couldn't find material: air\n"),
        std::string::npos);
}

TEST_F(LuaEntityFamilyTest, PotionColourIsCappedAtTheParticleLimitAlphaIncluded)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* empty_flask = entities->CreateEntity();
    entities->AddComponent(empty_flask, new MaterialInventoryComponent(), true);
    ZEF::Entity* rock = entities->CreateEntity();
    // A flask with an empty inventory gives the capped white, while an entity with no material
    // inventory gives 0.
    ASSERT_TRUE(Run(mLua, "white = GameGetPotionColorUint(" + std::to_string(empty_flask->mId) + ")\n" +
                              "none = GameGetPotionColorUint(" + std::to_string(rock->mId) + ")\n"));
    // The colour reaches Lua as a signed 32-bit number, so 0xB2B2B2B2 is compared as -1296911694
    // and not as 2998055602.
    EXPECT_EQ(Global(mLua, "white"), std::to_string(static_cast<int32_t>(0xB2B2B2B2u)))
        << "178 in every byte";
    EXPECT_EQ(Global(mLua, "none"), "0");
}

// Scripts write the transform and components' members past the entity's setters' callers: an armed entity
// is still logged for the area readers (the triggers and plates) by each write that may move it.
TEST_F(LuaEntityFamilyTest, ScriptWritesOfTheTransformAndOfAHitBoxAreLoggedForTheAreaReaders)
{
    ASSERT_TRUE(Run(mLua, "e = EntityCreateNew()\n"
                          "c = EntityAddComponent(e, 'HitboxComponent')\n"));
    ZEF::Entity* entity = GetGlobalEntityManager()->GetEntity(std::stoi(Global(mLua, "e")));
    ASSERT_NE(entity, nullptr);
    // Each script is listed with the number of entries it must log. The cases run in order on the
    // same entity, each starting where the last one left it: x goes from 0 to 0.5, which stays
    // inside the watched box from -1 to 1 and logs nothing, then to 5, then back to 0. The last
    // three leave the transform alone and change the hit box instead.
    const struct
    {
        const char* script;
        std::size_t logged;
    } cases[] = {
        {"EntitySetTransform(e, 0.5)", 0u},
        {"EntitySetTransform(e, 5)", 1u},
        {"EntitySetTransform(e, 0, 0, 0, -1)", 1u}, // back into the box, mirrored
        {"ComponentSetValue(c, 'aabb_max_x', '9')", 1u},
        {"ComponentSetValueVector2(c, 'offset', 3, 0)", 1u},
        {"EntitySetComponentIsEnabled(e, c, false)", 1u},
    };
    const int32_t reader = ZEF::AreaChanges::Get().AddReader();
    std::vector<ZEF::AreaChanges::Entry> entries;
    for (const auto& c : cases) {
        // The watch is armed anew for each case, so an entry logged by one case cannot hide or add
        // to the next.
        entity->ArmAreaWatch(reader, -1.0f, -1.0f, 1.0f, 1.0f);
        entries.clear();
        // This read takes away whatever is already waiting for the reader. With entries cleared
        // again after the script, the size compared below comes from that script alone.
        ZEF::AreaChanges::Get().Read(reader, entries);
        ASSERT_TRUE(Run(mLua, c.script)) << c.script;
        entries.clear();
        ZEF::AreaChanges::Get().Read(reader, entries);
        EXPECT_EQ(entries.size(), c.logged) << c.script;
        for (const ZEF::AreaChanges::Entry& entry : entries) {
            EXPECT_EQ(entry.entity, entity) << c.script;
        }
    }
    // The change log is shared by the whole process, so the reader added above is given back here.
    ZEF::AreaChanges::Get().RemoveReader(reader);
}

// The walk's and the stains' states and the page handle are held as their own types, which have no text:
// by name a script reads them as "" and, as numbers, as 0, whatever they hold.
TEST_F(LuaEntityFamilyTest, StatesAndPageHandlesHaveNoTextByName)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities->CreateEntity();
    auto* walk = new PathFindingComponent();
    auto* stains = new SpriteStainsComponent();
    entities->AddComponent(entity, walk, true);
    entities->AddComponent(entity, stains, true);
    // The members are set from C++ before the script reads them, the handle to a value that is not
    // 0, so a page_n of 0 cannot be its real content.
    walk->mState = PathFindingComponentState::FOLLOWING;
    stains->mState = kStainsRequested;
    stains->mTextureHandle.bits = 0x00030005u;
    const std::string id = std::to_string(entity->mId);
    ASSERT_TRUE(
        Run(mLua, "w = EntityGetFirstComponent(" + id + ", 'PathFindingComponent')\n" +
                      "s = EntityGetFirstComponent(" + id + ", 'SpriteStainsComponent')\n" +
                      "walk = ComponentGetValue(w, 'mState') ; walk_n = ComponentGetValueInt(w, 'mState')\n"
                      "stain = ComponentGetValue(s, 'mState') ; stain_n = ComponentGetValueInt(s, 'mState')\n"
                      "page = ComponentGetValue(s, 'mTextureHandle')\n"
                      "page_n = ComponentGetValueInt(s, 'mTextureHandle')\n"
                      "jumps = ComponentGetValue(w, 'jump_speed')\n"));
    // The separators keep the three reads apart: the result is "||" only if each of them is empty.
    EXPECT_EQ(Global(mLua, "walk") + "|" + Global(mLua, "stain") + "|" + Global(mLua, "page"), "||");
    EXPECT_EQ(Global(mLua, "walk_n") + Global(mLua, "stain_n") + Global(mLua, "page_n"), "000");
    EXPECT_EQ(Global(mLua, "jumps"), "200") << "a number member of the same component keeps its text";
    EXPECT_EQ(walk->mState, PathFindingComponentState::FOLLOWING) << "reading changes nothing";
}
