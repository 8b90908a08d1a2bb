/*
 * Scripts reach the game through one table of callbacks, which is filled here and handed over at
 * start-up. The callbacks capture nothing: they look up the audio, the world and the statistics
 * when they are called, so the table can be installed before a world exists and need not be
 * rebuilt when the world changes. Persistent flags and materials come through two file-level
 * pointers instead, which are set separately and may be null. Once a frame, the work that scripts
 * have put off is run from here too.
 */
#include "game/application/script_setup.h"

#include "audio/audio_engine.h"
#include "audio/entity_audio.h"
#include "audio/music_director.h"
#include "component_framework/system_manager.h"
#include "component_updators/sprites/sprite_animator_system.h"
#include "game/application/game_audio.h"
#include "game/application/game_globals.h"
#include "game/application/game_world.h"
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
#include "procedural_utils/biome/biome_terrain.h"

namespace {

// Both pointers are borrowed and never deleted here, so they must be replaced or set to null
// before the objects they point to go away.
PersistentFlagManager* gScriptFlags = nullptr;
const CellFactory* gScriptCells = nullptr;

// Script sounds go to the facade, music to the world's director; without them they are silent.
void InstallScriptAudio(ScriptServices& services)
{
    services.play_sound = [](const std::string& bank, const std::string& event, float x, float y) {
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent(bank, event, AudioPlayParams(x, y));
        }
    };
    services.play_entity_sound = [](ZEF::Entity* entity, const std::string& event) {
        PlayEntityAudioEvent(entity, AudioEventRequest(event, false, false));
    };
    services.trigger_music_event = [](const std::string& event, bool can_be_faded, float x, float y) {
        if (GameMusic* music = GetGameMusic()) {
            // The third argument is fixed at true; a script chooses only the event, whether it can
            // fade, and the place.
            music->TriggerMusicEvent(event, can_be_faded, true, x, y);
        }
    };
    services.fade_out_all_music = [](float relative_fade_speed) {
        if (GameMusic* music = GetGameMusic()) {
            music->FadeOutAndDequeueAll(relative_fade_speed);
        }
    };
}

// Script animations go to the sprite animator system of the running game.
void InstallScriptAnimation(ScriptServices& services)
{
    services.play_animation = [](ZEF::Entity* entity, const std::string& name, int32_t priority,
                                 const std::string& followup_name, int32_t followup_priority) {
        if (auto* animator = ZEF::SystemManager::Get().GetSystem<SpriteAnimatorSystem>()) {
            animator->PlayAnimation(entity, name, priority, "", -1, followup_name, followup_priority, "");
        }
    };
}

// The running game's world: its generator and its camera. Without a world the functions answer 0 and "".
void InstallScriptWorld(ScriptServices& services)
{
    // Null without a world, so a caller must test the pointer, and should ask again rather than
    // keep it across a change of world.
    services.world_generator = []() -> const ProceduralTerrain* {
        GameWorld* world = GetGameWorld();
        return world ? &world->GetTerrain() : nullptr;
    };
    services.world_seed = []() { return GetWorldSeed(); };
    services.camera_center = []() {
        GameWorld* world = GetGameWorld();
        // A script cannot tell this fallback from a camera that really stands at (0, 0).
        return world ? world->GetCameraCenter() : kuvo::math::CVector2<float>(0.0f, 0.0f);
    };
    services.screen_shake = [](float strength, const kuvo::math::CVector2<float>& position) {
        if (GameWorld* world = GetGameWorld()) {
            world->AddScreenShake(strength, position);
        }
    };
}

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
    // Nothing is zeroed: the current statistics are copied as the new baseline. At 12 kills the
    // baseline becomes 12 and the run's own count stays 12.
    services.stats_biome_reset = []() { GetPlayerStatsRecord().biome_baseline = GetCurrentGameStats(); };
    // The run record's count, which the statistics system raises when the player kills a creature.
    services.log_player_kill = []() { ++GetPlayerStatsRecord().stats.enemies_killed; };
    services.add_flag_persistent = [](const std::string& key) {
        // False also when no flag manager is set, so the answer alone does not say why the flag
        // was not added.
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
        // The fallback covers only a missing factory; the number goes to GetName as the script
        // gave it.
        return gScriptCells ? gScriptCells->GetName(material) : std::string("unknown");
    };
    InstallScriptAudio(services);
    InstallScriptAnimation(services);
    InstallScriptWorld(services);
    // The table is moved away here, so every callback must be filled in above this line.
    SetScriptServices(std::move(services));
    InstallSpawnScriptHosts();
    InstallBiomeMapScripts();
    RegisterScriptSystems();
}

// May be called again for another world without reinstalling anything, since the callbacks read
// both pointers at each call.
void SetScriptWorld(PersistentFlagManager* flags, const CellFactory* cells)
{
    gScriptFlags = flags;
    gScriptCells = cells;
}

void RunFrameScripts()
{
    // Time-outs go first, so a spawn call queued by one can still run in the same frame.
    GetGlobalLuaManager()->RunTimeouts();
    worldgen::GetBiomeSpawnScripts().RunPendingSpawnCalls();
}
