#pragma once
// The built-in game functions built by the script host itself, by family. Each is a plain Lua C
// function: it reads its arguments, pushes its results and returns their count. Functions of the
// families not built yet are registered by lua_builtin_api.cpp in their place.

struct lua_State;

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

// [SECTION] Random numbers and the cell line test
int lua_Random(lua_State* state);
int lua_SetRandomSeed(lua_State* state);
int lua_ProceduralRandom(lua_State* state);
int lua_RandomDistribution(lua_State* state);
int lua_RandomDistributionf(lua_State* state);
int lua_Raytrace(lua_State* state);

// [SECTION] Spawn scripts
int lua_RegisterSpawnFunction(lua_State* state);
