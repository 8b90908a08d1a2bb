// The script suite: one event script, run by a director of a test folder over the shipped data, calls
// every built-in game function that this version builds once with valid arguments in a world with a
// world state, a player, a script component being run and a cell world with its rigid bodies. Nothing
// may report a script error or a function that is not built; a call of EntityLoad without arguments
// reports exactly its count check.

#include "component_updators/physics/physics_body_system.h"
#include "components/scripting/lua_component.h"
#include "components/world_props/world_state_component.h"
#include "game/application/game_state/game_director.h"
#include "lua/lua_manager.h"
#include "script_world_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>

namespace {

// Drives the built-in script functions from one Lua text and judges the run by two globals and the
// captured log. The fixture writes the text into the scratch data folder, the test prepares the
// entities it relies on, and the director loads and runs it. Order matters inside the text: values
// are set before they are read, and the explosion component is removed only after its object
// functions were called. suite_bodies and suite_done are globals, not locals, so that the test can
// read them after the run. suite_done is set just before the faulty EntityLoad(), so it proves
// that everything above that call was reached.
constexpr const char* kSuite = R"(
function can_run() return true end
function run()
  print("suite begins")
  print_error("suite: print_error is heard")
  dofile("data/suite/helper.lua") ; loadfile("data/suite/helper.lua")
  local e = EntityCreateNew("suite")
  local loaded = EntityLoad("data/entities/items/goldnugget.xml", 10, 20)
  EntityLoadCameraBound("data/entities/props/crate.xml", 30, 40)
  EntitySave(loaded, "??SAV/suite/saved.xml")
  local c = EntityAddComponent(e, "WorldStateComponent", { time = "0.25", _tags = "suite_tag" })
  local x = EntityAddComponent(e, "ExplosionComponent")
  local child = EntityCreateNew("child")
  EntityAddChild(e, child)
  EntityGetAllChildren(e) ; EntityGetParent(child)
  EntityGetIsAlive(e) ; EntityGetAllComponents(e) ; EntityGetComponent(e, "WorldStateComponent")
  EntityGetFirstComponent(e, "WorldStateComponent", "suite_tag")
  EntitySetComponentsWithTagEnabled(e, "suite_tag", true)
  EntitySetComponentIsEnabled(e, c, true)
  EntitySetTransform(e, 1, 2, 0.5, 1, 1) ; EntityGetTransform(e)
  EntitySetName(e, "suite2") ; EntityGetName(e)
  EntityAddTag(e, "suite_entity") ; EntityHasTag(e, "suite_entity") ; EntityGetTags(e)
  EntityGetWithTag("suite_entity") ; EntityGetClosestWithTag(0, 0, "suite_entity")
  ComponentGetValue(c, "time") ; ComponentGetValueBool(c, "is_initialized")
  ComponentGetValueInt(c, "day_count") ; ComponentGetValueFloat(c, "time")
  ComponentGetValueVector2(c, "player_spawn_location")
  ComponentSetMetaCustom(c, "apparitions_per_level", "1,2,3")
  ComponentSetValue(c, "rain_material", "water")
  ComponentSetValueVector2(c, "player_spawn_location", 5, 6)
  ComponentSetValueValueRange(c, "time", 0, 1) ; ComponentSetValueValueRangeInt(c, "day_count", 0, 1)
  ComponentGetVectorSize(c, "apparitions_per_level", "int")
  ComponentGetVectorValue(c, "apparitions_per_level", "int", 0)
  ComponentGetVector(c, "apparitions_per_level", "int") ; ComponentGetMembers(c)
  ComponentObjectSetValue(x, "config_explosion", "explosion_radius", "12")
  ComponentObjectGetValue(x, "config_explosion", "explosion_radius")
  ComponentObjectGetMembers(x, "config_explosion")
  EntityRemoveComponent(e, x)
  GetUpdatedEntityID() ; GetUpdatedComponentID()
  SetValueNumber("n", 1.5) ; GetValueNumber("n", 0) ; SetValueInteger("i", 2) ; GetValueInteger("i", 0)
  SetValueBool("b", true) ; GetValueBool("b", false)
  GlobalsSetValue("suite", "1") ; GlobalsGetValue("suite", "0") ; MagicNumbersGetValue("DEBUG_LUA")
  AutosaveDisable()
  StatsGetValue("enemies_killed") ; StatsBiomeGetValue("enemies_killed") ; StatsBiomeReset() ; StatsLogPlayerKill()
  CreateItemActionEntity("BOLT", 50, 60) ; GetRandomActionWithType(1, 2, 1, 0, 0)
  BiomeMapGetVerticalPositionInsideBiome(0, 0) ; BiomeMapGetName(0, 0) ; BiomeMapGetIndex()
  GameGetFrameNum() ; SetTimeOut(1, "data/suite/helper.lua", "helper")
  GamePrint("suite line") ; GamePrintImportant("Suite", "a description") ; GameScreenshake(1, 0, 0)
  GameGetSymbolMagicName(0) ; GameGetEndGameSymbolName(0) ; GameGetEndGameTime() ; GameGetEndGameLocation()
  GameGetWorldStateEntity() ; GameGetPlayerStatsEntity(0) ; GameGetOrbCountThisRun()
  GameGetOrbCollectedAllTime(0) ; GameGetOrbCollectedThisRun(0)
  CellFactory_GetName(0) ; CellFactory_GetType("water")
  GameGetCameraPos() ; GameSetCameraPos(0, 0)
  GameRegenItemAction(e) ; GameRegenItemActionsInContainer(e) ; GameRegenItemActionsInPlayer(e)
  GamePlayAnimation(e, "stand", 1)
  GameAddFlagRun("suite") ; GameHasFlagRun("suite") ; GameRemoveFlagRun("suite")
  GetSpawnLocation() ; GetSpawnLocationNear(0, 0, false)
  SpawnActionItem(100, 100, 1) ; SpawnStash(120, 100, 1, 2) ; SpawPersistentTeleport(0, 0, 1)
  SpawnApparition(0, 0, 1) ; SetPlayerSpawnLocation(10, 20) ; IsPlayer(e) ; GameIsDailyRun()
  Raytrace(0, 0, 10, 10) ; SetRandomSeed(1, 2) ; Random() ; Random(1, 5) ; ProceduralRandom(1, 2)
  RandomDistribution(0, 10, 5) ; RandomDistributionf(0, 1, 0.5)
  AddFlagPersistent("suite_flag") ; HasFlagPersistent("suite_flag") ; RemoveFlagPersistent("suite_flag")
  GameTriggerMusicEvent("music/hills", true, 0, 0) ; GameTriggerMusicCue("calm")
  GameTriggerMusicFadeOutAndDequeueAll(1)
  GamePlaySound("data/audio/Desktop/ui.bank", "ui/click", 0, 0) ; GameEntityPlaySound(e, "step")
  GameTextGetTranslatedOrNot("plain text") ; GameTextGet("$menu_yes")
  local gui = GuiCreate()
  GuiStartFrame(gui) ; GuiLayoutBeginHorizontal(gui, 10, 10) ; GuiLayoutAddHorizontalSpacing(gui)
  GuiLayoutEnd(gui) ; GuiLayoutBeginVertical(gui, 10, 10) ; GuiLayoutAddVerticalSpacing(gui)
  GuiText(gui, 0, 0, "text") ; GuiTextCentered(gui, 0, 0, "centred") ; GuiButton(gui, 0, 0, "button", 1)
  GuiLayoutEnd(gui) ; GuiDestroy(gui)
  GameGetIsTrailerModeEnabled() ; DebugEnableTrailerMode()
  Debug_SaveTestPlayer()
  UnlockItem("BOLT") ; LoadEntityToStash("data/entities/items/goldnugget.xml", e)
  CellFactory_GetAllLiquids() ; CellFactory_GetAllSands(false) ; CellFactory_GetAllGases()
  CellFactory_GetAllFires() ; CellFactory_GetAllSolids(true)
  GameSetActiveItem(e, child) ; GameGetGameEffect(e, "ON_FIRE") ; GameGetGameEffectCount(e, "ON_FIRE")
  GetGameEffectLoadTo(e, "ON_FIRE", false) ; LoadGameEffectEntityTo(e, "data/entities/misc/effect_wet.xml")
  GameGetVelocityCompVelocity(e) ; GenomeSetHerdId(e, "player") ; GetSurfaceNormal(0, 0, 10, 8)
  EntityConvertToMaterial(loaded, "water") ; GameGetPotionColorUint(e) ; GameGetIsGamepadConnected()
  AddMaterialInventoryMaterial(e, "water", 10) ; FindFreePositionForBody(1, 2, 0, 0, 4)
  local box = PhysicsAddBodyCreateBox(e, "wood", 0, 0, 4, 3)
  local crate = PhysicsAddBodyImage(e, "data/entities/props/crate.png", "wood", 10, 0)
  suite_bodies = box .. " " .. crate
  PhysicsAddJoint(e, box, crate) ; PhysicsApplyForce(e, 1, 0) ; PhysicsSetStatic(e, true)
  PhysicsRemoveJoints(0, 0, 60, 60)
  LooseChunk(200, 200, "data/entities/props/crate.png", 100)
  GameCreateParticle("water", 100, 100, 3, 5, 5, true)
  local shot = EntityLoad("data/entities/projectiles/deck/arc_bolt.xml", 100, 100)
  GameShootProjectile(e, 100, 100, 150, 100, shot, false)
  GameSetCameraFree(false)
  LoadPixelScene("data/biome_impl/pixel_scenes/shrine.png", "", 300, 300, "", true, false, { ["ff0000"] = "rock" })
  EntityKill(child)
  suite_done = true
  EntityLoad()
end
)";

class ScriptSuite : public ScriptWorldFixture
{
protected:
    // Besides the files, this lays rock over x 180 to 259 and y 190 to 239, so that LooseChunk at
    // (200, 200) finds cells to break loose.
    void SetUp() override
    {
        // Must come first: it enters the scratch folder that the relative paths below are written
        // to, and it creates the cell world that Fill writes into.
        ScriptWorldFixture::SetUp();
        // The scratch "data" is a real folder whose entries are links to the shipped ones, so a
        // new subfolder stays in the scratch folder and does not end up among the shipped data.
        std::filesystem::create_directories("data/suite");
        // The event list names the suite as its only script, so the log of the run holds no other
        // event's output.
        Write("data/suite/events.txt", "data/suite/suite.lua\n");
        Write("data/suite/suite.lua", kSuite);
        // The suite reaches this file in three ways: dofile, loadfile, and SetTimeOut, which also
        // names the function helper. It therefore has to exist and define that function, though
        // the function itself has nothing to do.
        Write("data/suite/helper.lua", "function helper() end\n");
        // Ground where the chunk breaks loose.
        Fill(180, 190, 80, 50, "rock");
    }
};

} // namespace

// A newly built script function belongs in kSuite with valid arguments; whatever it needs from the
// world has to be set up here or in the fixture before the director's Init.
TEST_F(ScriptSuite, EveryBuiltFunctionOnceWithValidArgumentsReportsNothing)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    // The world state and the player are recognised by their tags, so these entities need no
    // particular id or order.
    ZEF::Entity* world = entities->CreateEntity();
    entities->AddTag(world, "world_state");
    entities->AddComponent(world, new WorldStateComponent(), true);
    ZEF::Entity* player = entities->CreateEntity();
    entities->AddTag(player, "player_unit");
    auto* script = new LuaComponent();
    entities->AddComponent(player, script, true);
    // Gives GetUpdatedEntityID and GetUpdatedComponentID something to answer with, as if this
    // component's script were being run. The fixture's TearDown clears the pointer before it
    // destroys the entities.
    SetUpdatedComponent(script);
    // Declared before the director that is built on it, so that it is also destroyed after it.
    DirectorWorld director_world;
    GameDirector director(director_world);
    // Drops what the set-up logged; the searches below must see the output of the director's run
    // alone.
    TakeLog();
    // Script bodies are numbered for the process: the suite's two take the next two numbers.
    const int32_t first_body = PeekNextScriptBodyUid();
    // The suite runs within this call: the log is taken straight after it, without any update of
    // the director.
    director.Init("data/suite/events.txt", 1234);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("suite begins"), std::string::npos) << log;
    lua_State* state = director.GetLuaManager()->GetState();
    // In Lua 5.1 the globals are a table reached through this pseudo-index; the value read is
    // pushed and has to be popped again.
    lua_getfield(state, LUA_GLOBALSINDEX, "suite_done");
    // A script that stopped early never set the global, and the nil read in its place counts as
    // false.
    EXPECT_TRUE(lua_toboolean(state, -1)) << "the suite ran to its end:\n" << log;
    lua_pop(state, 1);
    lua_getfield(state, LUA_GLOBALSINDEX, "suite_bodies");
    // The suite joins the two ids with a space, the box before the crate: if the next number was
    // 7, the text is "7 8".
    EXPECT_EQ(std::string(lua_tostring(state, -1)),
              std::to_string(first_body) + " " + std::to_string(first_body + 1))
        << "both script bodies were made:\n"
        << log;
    lua_pop(state, 1);
    // Without its first letter the search finds both "Error at" and "error at".
    EXPECT_EQ(log.find("rror at"), std::string::npos) << log;
    EXPECT_EQ(log.find("is not built"), std::string::npos) << log;
    // The one complaint allowed, caused by the suite's last line. A change to the wording or to
    // the parameter count of EntityLoad's check has to be repeated here.
    const std::string expected =
        "LUA Error in (): EntityLoad( filename, pos_x, pos_y ) requires 1 params, only 0 given\n";
    // Compares from the first error to the very end of the log, so a second error, or any other
    // line after the expected one, fails as well. If there is no error at all, the start is the
    // log's size and substr gives an empty text, which then differs from the expected one; npos
    // itself would make substr throw.
    const std::size_t first = log.find("LUA Error");
    EXPECT_EQ(log.substr(first == std::string::npos ? log.size() : first), expected) << log;
}
