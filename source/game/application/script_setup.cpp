#include "game/application/script_setup.h"

#include "game/application/game_globals.h"
#include "grid/cells/cell_factory.h"
#include "lua/biome_map_script.h"
#include "lua/lua_manager.h"
#include "lua/lua_system.h"
#include "lua/script_services.h"
#include "lua/spawn_script_host.h"
#include "persistence/biome_visit_stats.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistent_flags.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"

namespace {

PersistentFlagManager* gScriptFlags = nullptr;
const CellFactory* gScriptCells = nullptr;

} // namespace

void InstallScripting()
{
    ScriptServices services;
    services.frame_number = []() { return GetGameGlobals().frame_number; };
    services.magic_number_text = [](const std::string& name) { return GetMagicNumberValue(name).ToString(); };
    services.debug_lua = []() { return DEBUG_LUA; };
    services.stats_value = [](const std::string& name) {
        return GetCurrentGameStats().GetValue(name).ToString();
    };
    services.stats_biome_value = [](const std::string& name) {
        return GetBiomeStats().GetValue(name).ToString();
    };
    services.stats_biome_reset = []() { GetPlayerStatsRecord().biome_baseline = GetCurrentGameStats(); };
    services.add_flag_persistent = [](const std::string& key) {
        return gScriptFlags && gScriptFlags->AddFlag(key);
    };
    services.has_flag_persistent = [](const std::string& key) {
        return gScriptFlags && gScriptFlags->HasFlag(key);
    };
    services.remove_flag_persistent = [](const std::string& key) {
        if (gScriptFlags) {
            gScriptFlags->RemoveFlag(key);
        }
    };
    services.material_name = [](int32_t material) {
        return gScriptCells ? gScriptCells->GetName(material) : std::string("unknown");
    };
    SetScriptServices(std::move(services));
    InstallSpawnScriptHosts();
    InstallBiomeMapScripts();
    RegisterScriptSystems();
}

void SetScriptWorld(PersistentFlagManager* flags, const CellFactory* cells)
{
    gScriptFlags = flags;
    gScriptCells = cells;
}

void RunFrameScripts()
{
    GetGlobalLuaManager()->RunTimeouts();
    worldgen::GetBiomeSpawnScripts().RunPendingSpawnCalls();
}
