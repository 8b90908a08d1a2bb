// Registration of the built-in functions: every row of the table under its global name.

#include "lua/lua_binding.h"
#include "lua/lua_builtin_functions.h"
#include "lua/lua_builtin_rows.h"
#include "lua/lua_manager.h"
#include "utils/kuvo_assert.h"

#include <cstring>
#include <lua.hpp>
#include <utility>

namespace {

// One pairing of a script name with its C++ function. The position of a pairing carries no
// meaning; the registration order comes from kBuiltinRows, and the two tables are joined by name
// alone.
struct BuiltFunction
{
    // Compared byte by byte with the row's name, so case and spelling must agree exactly. The
    // entries use string literals, which live as long as the program.
    const char* name;
    // A plain function pointer with no captured state. What a function needs has to come from its
    // lua_State or from globals, and the number it returns tells Lua how many values on top of the
    // stack are its results.
    lua_CFunction function;
};

// To add a function, put its entry here and a row with the same name in kBuiltinRows. A row
// without an entry fails the assertion in BuiltinFunctions, but an entry without a row is simply
// never looked up, so a script would not find it. The names are what scripts type and may differ
// from the C++ names, as with "dofile" and lua_selkor_dofile. "print", "dofile" and "loadfile" are
// also names in Lua's base library, so whichever is set last as the global is the one scripts get.
// BiomeMapGetIndex and Debug_SaveTestPlayer share the empty function.
constexpr BuiltFunction kBuilt[] = {
    {"print", lua_print},
    {"print_error", lua_print_error},
    {"dofile", lua_selkor_dofile},
    {"loadfile", lua_selkor_loadfile},
    {"GetUpdatedEntityID", lua_GetUpdatedEntityID},
    {"GetUpdatedComponentID", lua_GetUpdatedComponentID},
    {"GetValueNumber", lua_GetValueNumber},
    {"SetValueNumber", lua_SetValueNumber},
    {"GetValueInteger", lua_GetValueInteger},
    {"SetValueInteger", lua_SetValueInteger},
    {"GetValueBool", lua_GetValueBool},
    {"SetValueBool", lua_SetValueBool},
    {"GlobalsSetValue", lua_GlobalsSetValue},
    {"GlobalsGetValue", lua_GlobalsGetValue},
    {"MagicNumbersGetValue", lua_MagicNumbersGetValue},
    {"StatsGetValue", lua_StatsGetValue},
    {"StatsBiomeGetValue", lua_StatsBiomeGetValue},
    {"StatsBiomeReset", lua_StatsBiomeReset},
    {"StatsLogPlayerKill", lua_StatsLogPlayerKill},
    {"GameScreenshake", lua_GameScreenshake},
    {"GamePrint", lua_GamePrint},
    {"GamePrintImportant", lua_GamePrintImportant},
    {"BiomeMapSetSize", lua_BiomeMapSetSize},
    {"BiomeMapGetSize", lua_BiomeMapGetSize},
    {"BiomeMapSetPixel", lua_BiomeMapSetPixel},
    {"BiomeMapGetPixel", lua_BiomeMapGetPixel},
    {"BiomeMapLoadImage", lua_BiomeMapLoadImage},
    {"BiomeMapLoadImageCropped", lua_BiomeMapLoadImageCropped},
    {"BiomeMapGetVerticalPositionInsideBiome", lua_BiomeMapGetVerticalPositionInsideBiome},
    {"BiomeMapGetName", lua_BiomeMapGetName},
    {"BiomeMapGetIndex", lua_empty_function},
    {"SetTimeOut", lua_SetTimeOut},
    {"GameAddFlagRun", lua_GameAddFlagRun},
    {"GameRemoveFlagRun", lua_GameRemoveFlagRun},
    {"GameHasFlagRun", lua_GameHasFlagRun},
    {"RegisterSpawnFunction", lua_RegisterSpawnFunction},
    {"AddFlagPersistent", lua_AddFlagPersistent},
    {"RemoveFlagPersistent", lua_RemoveFlagPersistent},
    {"HasFlagPersistent", lua_HasFlagPersistent},
    {"Debug_SaveTestPlayer", lua_empty_function},
    {"GamePlaySound", lua_GamePlaySound},
    {"GameEntityPlaySound", lua_GameEntityPlaySound},
    {"GameTriggerMusicEvent", lua_GameTriggerMusicEvent},
    {"GameTriggerMusicCue", lua_GameTriggerMusicCue},
    {"GameTriggerMusicFadeOutAndDequeueAll", lua_GameTriggerMusicFadeOutAndDequeueAll},
    {"GamePlayAnimation", lua_GamePlayAnimation},
    {"EntityLoad", lua_EntityLoad},
    {"EntityLoadCameraBound", lua_EntityLoadCameraBound},
    {"Random", lua_Random},
    {"SetRandomSeed", lua_SetRandomSeed},
    {"ProceduralRandom", lua_ProceduralRandom},
    {"RandomDistribution", lua_RandomDistribution},
    {"RandomDistributionf", lua_RandomDistributionf},
    {"Raytrace", lua_Raytrace},
    {"ConvertEverythingToGold", lua_ConvertEverythingToGold},
    {"GameGetPotionColorUint", lua_GameGetPotionColorUint},
    {"GameGetIsGamepadConnected", lua_GameGetIsGamepadConnected},
    {"GameSetActiveItem", lua_GameSetActiveItem},
    {"GameGetGameEffect", lua_GameGetGameEffect},
    {"GameGetGameEffectCount", lua_GameGetGameEffectCount},
    {"GetGameEffectLoadTo", lua_GetGameEffectLoadTo},
    {"LoadGameEffectEntityTo", lua_LoadGameEffectEntityTo},
    {"GameGetVelocityCompVelocity", lua_GameGetVelocityCompVelocity},
    {"GenomeSetHerdId", lua_GenomeSetHerdId},
    {"GetSurfaceNormal", lua_GetSurfaceNormal},
    {"EntityConvertToMaterial", lua_EntityConvertToMaterial},
    {"CellFactory_GetAllLiquids", lua_CellFactory_GetAllLiquids},
    {"CellFactory_GetAllSands", lua_CellFactory_GetAllSands},
    {"CellFactory_GetAllGases", lua_CellFactory_GetAllGases},
    {"CellFactory_GetAllFires", lua_CellFactory_GetAllFires},
    {"CellFactory_GetAllSolids", lua_CellFactory_GetAllSolids},
    {"UnlockItem", lua_UnlockItem},
    {"LoadEntityToStash", lua_LoadEntityToStash},
    {"AddMaterialInventoryMaterial", lua_AddMaterialInventoryMaterial},
    {"FindFreePositionForBody", lua_FindFreePositionForBody},
    {"GameGetFrameNum", lua_GameGetFrameNum},
    {"GameOnCompleted", lua_GameOnCompleted},
    {"GameIsIntroPlaying", lua_GameIsIntroPlaying},
    {"GameGetOrbCountAllTime", lua_GameGetOrbCountAllTime},
    {"GameGetCameraPos", lua_GameGetCameraPos},
    {"GameSetCameraPos", lua_GameSetCameraPos},
    {"GameGetEndGameLocation", lua_GameGetEndGameLocation},
    {"GameGetEndGameTime", lua_GameGetEndGameTime},
    {"GameGetEndGameSymbolName", lua_GameGetEndGameSymbolName},
    {"GameGetSymbolMagicName", lua_GameGetSymbolMagicName},
    {"GameGetOrbCollectedAllTime", lua_GameGetOrbCollectedAllTime},
    {"GameGetOrbCountThisRun", lua_GameGetOrbCountThisRun},
    {"GameIsDailyRun", lua_GameIsDailyRun},
    {"GameGetIsTrailerModeEnabled", lua_GameGetIsTrailerModeEnabled},
    {"DebugEnableTrailerMode", lua_DebugEnableTrailerMode},
    {"GameGetWorldStateEntity", lua_GameGetWorldStateEntity},
    {"GameGetPlayerStatsEntity", lua_GameGetPlayerStatsEntity},
    {"IsPlayer", lua_IsPlayer},
    {"GameTextGet", lua_GameTextGet},
    {"GameTextGetTranslatedOrNot", lua_GameTextGetTranslatedOrNot},
    {"CellFactory_GetName", lua_CellFactory_GetName},
    {"CellFactory_GetType", lua_CellFactory_GetType},
    {"AutosaveDisable", lua_AutosaveDisable},
    {"CreateItemActionEntity", lua_CreateItemActionEntity},
    {"GetRandomActionWithType", lua_GetRandomActionWithType},
    {"GameRegenItemAction", lua_GameRegenItemAction},
    {"GameRegenItemActionsInContainer", lua_GameRegenItemActionsInContainer},
    {"GameRegenItemActionsInPlayer", lua_GameRegenItemActionsInPlayer},
    {"GameGetOrbCollectedThisRun", lua_GameGetOrbCollectedThisRun},
    {"GuiCreate", lua_GuiCreate},
    {"GuiDestroy", lua_GuiDestroy},
    {"GuiStartFrame", lua_GuiStartFrame},
    {"GuiText", lua_GuiText},
    {"GuiTextCentered", lua_GuiTextCentered},
    {"GuiButton", lua_GuiButton},
    {"GuiLayoutBeginHorizontal", lua_GuiLayoutBeginHorizontal},
    {"GuiLayoutBeginVertical", lua_GuiLayoutBeginVertical},
    {"GuiLayoutAddHorizontalSpacing", lua_GuiLayoutAddHorizontalSpacing},
    {"GuiLayoutAddVerticalSpacing", lua_GuiLayoutAddVerticalSpacing},
    {"GuiLayoutEnd", lua_GuiLayoutEnd},
    {"GetSpawnLocation", lua_GetSpawnLocation},
    {"GetSpawnLocationNear", lua_GetSpawnLocationNear},
    {"SetPlayerSpawnLocation", lua_SetPlayerSpawnLocation},
    {"SpawnActionItem", lua_SpawnActionItem},
    {"SpawnStash", lua_SpawnStash},
    {"SpawPersistentTeleport", lua_SpawPersistentTeleport},
    {"SpawnApparition", lua_SpawnApparition},
    {"EntityCreateNew", lua_EntityCreateNew},
    {"EntityGetIsAlive", lua_EntityGetIsAlive},
    {"EntityKill", lua_EntityKill},
    {"EntityGetName", lua_EntityGetName},
    {"EntitySetName", lua_EntitySetName},
    {"EntitySave", lua_EntitySave},
    {"EntityAddComponent", lua_EntityAddComponent},
    {"EntityRemoveComponent", lua_EntityRemoveComponent},
    {"EntityGetAllComponents", lua_EntityGetAllComponents},
    {"EntityGetComponent", lua_EntityGetComponent},
    {"EntityGetFirstComponent", lua_EntityGetFirstComponent},
    {"EntitySetComponentsWithTagEnabled", lua_EntitySetComponentsWithTagEnabled},
    {"EntitySetComponentIsEnabled", lua_EntitySetComponentIsEnabled},
    {"EntityAddChild", lua_EntityAddChild},
    {"EntityGetAllChildren", lua_EntityGetAllChildren},
    {"EntityGetParent", lua_EntityGetParent},
    {"EntityGetTransform", lua_EntityGetTransform},
    {"EntitySetTransform", lua_EntitySetTransform},
    {"EntityAddTag", lua_EntityAddTag},
    {"EntityHasTag", lua_EntityHasTag},
    {"EntityGetTags", lua_EntityGetTags},
    {"EntityGetWithTag", lua_EntityGetWithTag},
    {"EntityGetClosestWithTag", lua_EntityGetClosestWithTag},
    {"ComponentGetValue", lua_ComponentGetValue},
    {"ComponentGetValueBool", lua_ComponentGetValueBool},
    {"ComponentGetValueInt", lua_ComponentGetValueInt},
    {"ComponentGetValueFloat", lua_ComponentGetValueFloat},
    {"ComponentGetValueVector2", lua_ComponentGetValueVector2},
    {"ComponentSetMetaCustom", lua_ComponentSetMetaCustom},
    {"ComponentSetValue", lua_ComponentSetValue},
    {"ComponentSetValueVector2", lua_ComponentSetValueVector2},
    {"ComponentSetValueValueRange", lua_ComponentSetValueValueRange},
    {"ComponentSetValueValueRangeInt", lua_ComponentSetValueValueRangeInt},
    {"ComponentGetVectorSize", lua_ComponentGetVectorSize},
    {"ComponentGetVectorValue", lua_ComponentGetVectorValue},
    {"ComponentGetVector", lua_ComponentGetVector},
    {"ComponentGetMembers", lua_ComponentGetMembers},
    {"ComponentObjectSetValue", lua_ComponentObjectSetValue},
    {"ComponentObjectGetValue", lua_ComponentObjectGetValue},
    {"ComponentObjectGetMembers", lua_ComponentObjectGetMembers},
    {"PhysicsAddBodyImage", lua_PhysicsAddBodyImage},
    {"PhysicsAddBodyCreateBox", lua_PhysicsAddBodyCreateBox},
    {"PhysicsAddJoint", lua_PhysicsAddJoint},
    {"PhysicsApplyForce", lua_PhysicsApplyForce},
    {"PhysicsSetStatic", lua_PhysicsSetStatic},
    {"PhysicsRemoveJoints", lua_PhysicsRemoveJoints},
    {"LooseChunk", lua_LooseChunk},
    {"GameCreateParticle", lua_GameCreateParticle},
    {"GameShootProjectile", lua_GameShootProjectile},
    {"GameSetCameraFree", lua_GameSetCameraFree},
    {"LoadPixelScene", lua_LoadPixelScene},
    // Developer markers and the mouse.
    {"DEBUG_MARK", lua_DEBUG_MARK},
    {"DEBUG_GetMouseWorld", lua_DEBUG_GetMouseWorld},
};

// The functions in row order; made once. A row without its function is a fault of this file.
const std::array<lua_CFunction, kBuiltinCount>& BuiltinFunctions()
{
    // The lambda runs on the first call only, and C++ guarantees that threads arriving at the same
    // time wait for it to finish. Later calls return the finished array. Being static, the array
    // outlives the function, so handing out a reference is valid.
    static const std::array<lua_CFunction, kBuiltinCount> functions = []() {
        // The empty braces set every slot to null. Without them the slots would hold indeterminate
        // values, and the assertion below could not tell a row that found no function from one
        // that did.
        std::array<lua_CFunction, kBuiltinCount> all{};
        // The outer loop follows the rows, so slot i belongs to row i wherever the matching entry
        // stands in kBuilt. If row 5 is named "Random", all[5] becomes lua_Random although that
        // entry comes much later in kBuilt. RegisterBuiltinLuaApi relies on this shared index.
        for (std::size_t i = 0; i < kBuiltinCount; ++i) {
            // Every row scans the whole list, so the cost is rows times entries in string
            // comparisons. That is paid once per program run, because the result is kept in the
            // static array.
            for (const BuiltFunction& built : kBuilt) {
                // The characters have to be compared: the two names come from separate tables, and
                // equal string literals are not guaranteed to share an address, so comparing
                // pointers could miss a match.
                if (std::strcmp(built.name, kBuiltinRows[i].name) == 0) {
                    // The scan does not stop at a match, so if two entries carry the same name the
                    // later one wins. With "print" listed twice, the second function would be
                    // registered without any report of the clash.
                    all[i] = built.function;
                }
            }
            // Checked once the scan for this row is over, so a null slot means that no entry in
            // kBuilt has the row's name. The usual causes are a row added without its entry, or a
            // name changed in only one of the two tables.
            KUVO_ASSERT(all[i] != nullptr);
        }
        return all;
    }();
    return functions;
}

} // namespace

void LuaManager::RegisterBuiltinLuaApi()
{
    // Bound by reference, so the array shared by all callers is not copied. The first registration
    // in the program also pays for building it.
    const std::array<lua_CFunction, kBuiltinCount>& functions = BuiltinFunctions();
    for (std::size_t i = 0; i < kBuiltinCount; ++i) {
        // Name and function are taken at the same index from two parallel arrays. This holds only
        // because BuiltinFunctions fills its array in row order; sorting or filtering one of them
        // alone would put functions under the wrong names.
        RegisterLuaFunction(kBuiltinRows[i].name, functions[i]);
    }
}

// Stands in for names that scripts may call but that do nothing. Calling an undefined global would
// raise a Lua error and stop the script, whereas this lets it carry on. The parameter is left
// unnamed because the state is never touched.
int lua_empty_function(lua_State* /*state*/)
{
    // Zero results means that an assignment such as local i = BiomeMapGetIndex() leaves i as nil.
    // Arguments still on the stack need no cleaning up, as Lua discards them when a C function
    // returns.
    return 0;
}
