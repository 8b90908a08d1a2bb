#pragma once
// The built-in game functions built by the script host itself, by family. Each is a plain Lua C
// function: it reads its arguments, pushes its results and returns their count. Functions of the
// families not built yet are registered by lua_builtin_api.cpp in their place.

#include "grid/core/image_map.h"

#include <cstdint>

struct lua_State;
namespace ZEF {
class Entity;
}

// [SECTION] The table's own functions
int lua_print(lua_State* state);
int lua_print_error(lua_State* state);
// The empty ones: they read nothing, change nothing and return nothing.
int lua_empty_function(lua_State* state);

// [SECTION] Loading and time-outs
int lua_selkor_dofile(lua_State* state);
int lua_selkor_loadfile(lua_State* state);
int lua_SetTimeOut(lua_State* state);

// [SECTION] Values, globals, statistics, tunables and flags
int lua_GetUpdatedEntityID(lua_State* state);
int lua_GetUpdatedComponentID(lua_State* state);
int lua_GetValueNumber(lua_State* state);
int lua_SetValueNumber(lua_State* state);
int lua_GetValueInteger(lua_State* state);
int lua_SetValueInteger(lua_State* state);
int lua_GetValueBool(lua_State* state);
int lua_SetValueBool(lua_State* state);
int lua_GlobalsSetValue(lua_State* state);
int lua_GlobalsGetValue(lua_State* state);
int lua_MagicNumbersGetValue(lua_State* state);
int lua_StatsGetValue(lua_State* state);
int lua_StatsBiomeGetValue(lua_State* state);
int lua_StatsBiomeReset(lua_State* state);
int lua_StatsLogPlayerKill(lua_State* state);
int lua_GameScreenshake(lua_State* state);
int lua_GamePrint(lua_State* state);
int lua_GamePrintImportant(lua_State* state);
int lua_GameAddFlagRun(lua_State* state);
int lua_GameRemoveFlagRun(lua_State* state);
int lua_GameHasFlagRun(lua_State* state);
int lua_AddFlagPersistent(lua_State* state);
int lua_RemoveFlagPersistent(lua_State* state);
int lua_HasFlagPersistent(lua_State* state);

// [SECTION] Sound and music
int lua_GamePlaySound(lua_State* state);
int lua_GameEntityPlaySound(lua_State* state);
int lua_GameTriggerMusicEvent(lua_State* state);
int lua_GameTriggerMusicCue(lua_State* state);
int lua_GameTriggerMusicFadeOutAndDequeueAll(lua_State* state);

// [SECTION] Sprite animations
int lua_GamePlayAnimation(lua_State* state);

// [SECTION] Biome map scripts (the map of the calling "BiomeMapLuaManager")
int lua_BiomeMapSetSize(lua_State* state);
int lua_BiomeMapGetSize(lua_State* state);
int lua_BiomeMapSetPixel(lua_State* state);
int lua_BiomeMapGetPixel(lua_State* state);
int lua_BiomeMapLoadImage(lua_State* state);
int lua_BiomeMapLoadImageCropped(lua_State* state);
// The running game's world generator.
int lua_BiomeMapGetVerticalPositionInsideBiome(lua_State* state);
int lua_BiomeMapGetName(lua_State* state);

// [SECTION] Entities
int lua_EntityLoad(lua_State* state);
int lua_EntityLoadCameraBound(lua_State* state);
int lua_EntityCreateNew(lua_State* state);
int lua_EntityGetIsAlive(lua_State* state);
int lua_EntityKill(lua_State* state);
int lua_EntityGetName(lua_State* state);
int lua_EntitySetName(lua_State* state);
int lua_EntitySave(lua_State* state);
int lua_EntityAddComponent(lua_State* state);
int lua_EntityRemoveComponent(lua_State* state);
int lua_EntityGetAllComponents(lua_State* state);
int lua_EntityGetComponent(lua_State* state);
int lua_EntityGetFirstComponent(lua_State* state);
int lua_EntitySetComponentsWithTagEnabled(lua_State* state);
int lua_EntitySetComponentIsEnabled(lua_State* state);
int lua_EntityAddChild(lua_State* state);
int lua_EntityGetAllChildren(lua_State* state);
int lua_EntityGetParent(lua_State* state);
int lua_EntityGetTransform(lua_State* state);
int lua_EntitySetTransform(lua_State* state);
int lua_EntityAddTag(lua_State* state);
int lua_EntityHasTag(lua_State* state);
int lua_EntityGetTags(lua_State* state);
int lua_EntityGetWithTag(lua_State* state);
int lua_EntityGetClosestWithTag(lua_State* state);

// [SECTION] Component values
int lua_ComponentGetValue(lua_State* state);
int lua_ComponentGetValueBool(lua_State* state);
int lua_ComponentGetValueInt(lua_State* state);
int lua_ComponentGetValueFloat(lua_State* state);
int lua_ComponentGetValueVector2(lua_State* state);
int lua_ComponentSetMetaCustom(lua_State* state);
int lua_ComponentSetValue(lua_State* state);
int lua_ComponentSetValueVector2(lua_State* state);
int lua_ComponentSetValueValueRange(lua_State* state);
int lua_ComponentSetValueValueRangeInt(lua_State* state);
int lua_ComponentGetVectorSize(lua_State* state);
int lua_ComponentGetVectorValue(lua_State* state);
int lua_ComponentGetVector(lua_State* state);
int lua_ComponentGetMembers(lua_State* state);
int lua_ComponentObjectSetValue(lua_State* state);
int lua_ComponentObjectGetValue(lua_State* state);
int lua_ComponentObjectGetMembers(lua_State* state);

// [SECTION] Random numbers and the cell line test
int lua_Random(lua_State* state);
int lua_SetRandomSeed(lua_State* state);
int lua_ProceduralRandom(lua_State* state);
int lua_RandomDistribution(lua_State* state);
int lua_RandomDistributionf(lua_State* state);
int lua_Raytrace(lua_State* state);

// [SECTION] Spawn scripts
int lua_RegisterSpawnFunction(lua_State* state);
int lua_GetSpawnLocation(lua_State* state);
int lua_GetSpawnLocationNear(lua_State* state);
int lua_SetPlayerSpawnLocation(lua_State* state);
int lua_SpawnActionItem(lua_State* state);
int lua_SpawnStash(lua_State* state);
int lua_SpawPersistentTeleport(lua_State* state);
int lua_SpawnApparition(lua_State* state);

// [SECTION] Immediate-mode GUI (script_gui.h)
int lua_GuiCreate(lua_State* state);
int lua_GuiDestroy(lua_State* state);
int lua_GuiStartFrame(lua_State* state);
int lua_GuiText(lua_State* state);
int lua_GuiTextCentered(lua_State* state);
int lua_GuiButton(lua_State* state);
int lua_GuiLayoutBeginHorizontal(lua_State* state);
int lua_GuiLayoutBeginVertical(lua_State* state);
int lua_GuiLayoutAddHorizontalSpacing(lua_State* state);
int lua_GuiLayoutAddVerticalSpacing(lua_State* state);
int lua_GuiLayoutEnd(lua_State* state);

// [SECTION] Action cards, orbs and the autosave switch
int lua_AutosaveDisable(lua_State* state);
int lua_CreateItemActionEntity(lua_State* state);
int lua_GetRandomActionWithType(lua_State* state);
int lua_GameRegenItemAction(lua_State* state);
int lua_GameRegenItemActionsInContainer(lua_State* state);
int lua_GameRegenItemActionsInPlayer(lua_State* state);
int lua_GameGetOrbCollectedThisRun(lua_State* state);

// [SECTION] Game state, texts and materials
int lua_GameGetFrameNum(lua_State* state);
int lua_GameOnCompleted(lua_State* state);
int lua_GameIsIntroPlaying(lua_State* state);
int lua_GameGetOrbCountAllTime(lua_State* state);
int lua_GameGetCameraPos(lua_State* state);
int lua_GameSetCameraPos(lua_State* state);
int lua_GameGetEndGameLocation(lua_State* state);
int lua_GameGetEndGameTime(lua_State* state);
int lua_GameGetEndGameSymbolName(lua_State* state);
int lua_GameGetSymbolMagicName(lua_State* state);
int lua_GameGetOrbCollectedAllTime(lua_State* state);
int lua_GameGetOrbCountThisRun(lua_State* state);
int lua_GameIsDailyRun(lua_State* state);
int lua_GameGetIsTrailerModeEnabled(lua_State* state);
int lua_DebugEnableTrailerMode(lua_State* state);
int lua_GameGetWorldStateEntity(lua_State* state);
int lua_GameGetPlayerStatsEntity(lua_State* state);
int lua_IsPlayer(lua_State* state);
int lua_GameTextGet(lua_State* state);
int lua_GameTextGetTranslatedOrNot(lua_State* state);
int lua_CellFactory_GetName(lua_State* state);
int lua_CellFactory_GetType(lua_State* state);

// [SECTION] Items
int lua_UnlockItem(lua_State* state);
int lua_LoadEntityToStash(lua_State* state);
int lua_AddMaterialInventoryMaterial(lua_State* state);
int lua_FindFreePositionForBody(lua_State* state);
int lua_CellFactory_GetAllLiquids(lua_State* state);
int lua_CellFactory_GetAllSands(lua_State* state);
int lua_CellFactory_GetAllGases(lua_State* state);
int lua_CellFactory_GetAllFires(lua_State* state);
int lua_CellFactory_GetAllSolids(lua_State* state);

// [SECTION] Game effects, velocity, herds, surfaces and material conversion
int lua_GameSetActiveItem(lua_State* state);
int lua_GameGetGameEffect(lua_State* state);
int lua_GameGetGameEffectCount(lua_State* state);
int lua_GetGameEffectLoadTo(lua_State* state);
int lua_LoadGameEffectEntityTo(lua_State* state);
int lua_GameGetVelocityCompVelocity(lua_State* state);
int lua_GenomeSetHerdId(lua_State* state);
int lua_GetSurfaceNormal(lua_State* state);
int lua_EntityConvertToMaterial(lua_State* state);
int lua_GameGetPotionColorUint(lua_State* state);
int lua_GameGetIsGamepadConnected(lua_State* state);
int lua_ConvertEverythingToGold(lua_State* state);

// [SECTION] Physics and loose chunks
int lua_PhysicsAddBodyImage(lua_State* state);
int lua_PhysicsAddBodyCreateBox(lua_State* state);
int lua_PhysicsAddJoint(lua_State* state);
int lua_PhysicsApplyForce(lua_State* state);
int lua_PhysicsSetStatic(lua_State* state);
int lua_PhysicsRemoveJoints(lua_State* state);
int lua_LooseChunk(lua_State* state);
// Sets every element of the grid to the value.
void FillIntGrid(grid::IntMap& grid, int32_t value);
// Pins (true) or frees every live body of the entity's body components, enabled or not; a kinematic
// body stays kinematic when freed.
void SetPhysicsBodiesStatic(ZEF::Entity* entity, bool is_static);

// [SECTION] Particles, shots, the free camera and pixel scenes
int lua_GameCreateParticle(lua_State* state);
int lua_GameShootProjectile(lua_State* state);
int lua_GameSetCameraFree(lua_State* state);
int lua_LoadPixelScene(lua_State* state);

// [SECTION] Developer markers and the mouse
int lua_DEBUG_MARK(lua_State* state);
int lua_DEBUG_GetMouseWorld(lua_State* state);
