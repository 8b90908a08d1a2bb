/*
 * Connects the scripts and the game director to the running game through tables of small
 * functions. InstallScripting fills the script services and hands them over; the functions capture
 * nothing and look up the world, audio or flags at each call, so they can be installed before a
 * world exists and follow a change of world. SetScriptWorld supplies the flags and the materials.
 * InstallGameDirector starts the director on a world being loaded, and QueueNewAreas records
 * finished chunks in the game globals.
 */
#include "game/application/room_wiring/script_setup.h"

#include "audio/audio_engine.h"
#include "audio/entity_audio.h"
#include "audio/music_director.h"
#include "component_framework/entity_manager.h"
#include "component_framework/system_manager.h"
#include "component_updators/sprites/sprite_animator_system.h"
#include "components/world_props/world_state_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_director.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/room_wiring/script_clock.h"
#include "game/application/room_wiring/script_gui.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "lua/biome_map_script.h"
#include "lua/lua_manager.h"
#include "lua/lua_system.h"
#include "lua/script_gui.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "lua/spawn_script_host.h"
#include "persistence/biome_visit_stats.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistent_flags.h"
#include "persistence/store_achievements.h"
#include "persistence/translations.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/pixel_scenes/pixel_scene.h"

namespace {

// Every director search for spawn places: three tries from a fixed seed, so a world gives the same spots.
constexpr int32_t kDirectorSpawnTries = 3;
constexpr double kDirectorSpawnSeed = 12345678.90123;

// Both pointers are borrowed and stay null until SetScriptWorld is called. The services test them
// at each call, so scripts may run without them.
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
    // Passes the entity on as it is; no audio engine is looked up here, unlike in play_sound.
    services.play_entity_sound = [](ZEF::Entity* entity, const std::string& event) {
        PlayEntityAudioEvent(entity, AudioEventRequest(event, false, false));
    };
    services.trigger_music_event = [](const std::string& event, bool can_be_faded, float x, float y) {
        if (GameMusic* music = GetGameMusic()) {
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
    // The director of animations is looked up at each call, and without a SpriteAnimatorSystem the
    // request is dropped without a sign to the script.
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
    // The return type is written out so that the terrain is handed to scripts as const.
    services.world_generator = []() -> const ProceduralTerrain* {
        GameWorld* world = GetGameWorld();
        return world ? &world->GetTerrain() : nullptr;
    };
    services.world_seed = []() { return GetWorldSeed(); };
    services.camera_center = []() {
        GameWorld* world = GetGameWorld();
        return world ? world->GetCameraCenter() : kuvo::math::CVector2<float>(0.0f, 0.0f);
    };
    services.save_entity = [](ZEF::Entity* entity, const std::string& path) {
        SaveScriptEntityXml(path, entity, GetGlobalEntityManager());
    };
    services.game_completed = []() { UnlockAchievement(0); };
    services.intro_playing = IsIntroSequenceRunning;
    // Counts the flags in the persistent folder and not a counter, so an orb whose flag is already
    // set does not count twice.
    services.orb_count_all_time = []() {
        return static_cast<int32_t>(GetPersistentFlagFolder("orbs_new").GetFlagCount());
    };
    services.set_camera_pos = [](const kuvo::math::CVector2<float>& centre) {
        if (GameWorld* world = GetGameWorld()) {
            world->SetCameraPos(centre, false);
        }
    };
    services.debug_mark = AddDebugMark;
    services.mouse_world = GetDebugMouseWorld;
    services.screen_shake = [](float strength, const kuvo::math::CVector2<float>& position) {
        if (GameWorld* world = GetGameWorld()) {
            world->AddScreenShake(strength, position);
        }
    };
    services.add_pixel_scene = [](const worldgen::PixelScene& scene) {
        if (GameWorld* world = GetGameWorld()) {
            world->GetTerrain().AddPixelScene(scene);
        }
    };
}

} // namespace

// The services are gathered in a local object and moved away at the end, so a new service has to
// be set before SetScriptServices. The script GUI, the script hosts and the systems are set up
// after it, when the services are in place.
void InstallScripting()
{
    GetGameGlobals().script_timeouts = RunFrameScripts;
    ScriptServices services;
    services.frame_number = []() { return GetGameGlobals().frame_number; };
    services.platform_time = PlatformScriptSeconds;
    services.magic_number_text = [](const std::string& name) { return GetMagicNumberValue(name).ToString(); };
    // Wrapped in a function, so a later change of the setting is seen; a copy taken here would
    // keep its value from the time of installation.
    services.debug_lua = []() { return DEBUG_LUA; };
    services.disable_autosave = []() { DEBUG_ENABLE_AUTOSAVE = false; };
    services.translate_key = [](const std::string& key) { return GetTranslations().TranslateKey(key); };
    services.trailer_mode = []() { return GetDebugSettings()->mTrailerMode; };
    services.cell_factory = []() { return gScriptCells; };
    // Without a cell factory scripts get a count of 0, the type -1 for any name and, further down,
    // the name "unknown", so -1 must not be used as a material.
    services.material_count = []() { return gScriptCells ? gScriptCells->GetTypeCount() : 0; };
    services.material_type = [](const std::string& name) {
        return gScriptCells ? gScriptCells->GetType(name) : -1;
    };
    services.bones_files = []() {
        std::vector<std::string> files;
        ListApparitionBonesFiles(files);
        return files;
    };
    services.stats_value = [](const std::string& name) {
        return GetCurrentGameStats().GetValue(name).ToString();
    };
    services.stats_biome_value = [](const std::string& name) {
        return GetBiomeStats().GetValue(name).ToString();
    };
    // Copies the run's statistics as they stand into the baseline. It is a copy, so the baseline
    // does not move as the run goes on.
    services.stats_biome_reset = []() { GetPlayerStatsRecord().biome_baseline = GetCurrentGameStats(); };
    // The run record's count, which the statistics system raises when the player kills a creature.
    services.log_player_kill = []() { ++GetPlayerStatsRecord().stats.enemies_killed; };
    // False when there is no flag manager; otherwise the answer is whatever AddFlag returns. The
    // manager test has to stand first, as it guards the call.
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
    InstallScriptAudio(services);
    InstallScriptAnimation(services);
    InstallScriptWorld(services);
    SetScriptServices(std::move(services));
    SetScriptGui(GetGameScriptGui());
    InstallSpawnScriptHosts();
    InstallBiomeMapScripts();
    RegisterScriptSystems();
}

// Takes no ownership. Whoever owns the two objects must call this with null before they are
// destroyed, or the services would reach freed memory.
void SetScriptWorld(PersistentFlagManager* flags, const CellFactory* cells)
{
    gScriptFlags = flags;
    gScriptCells = cells;
}

// The queued biome spawn calls run from the director's step, once a frame.
void RunFrameScripts()
{
    GetGlobalLuaManager()->RunTimeouts();
}

namespace {

// The world of the load that starts the director: its first look comes before the load hands the world
// over (and GetGameWorld gives it), on the loading thread.
GameWorld* gDirectorLoadWorld = nullptr;

// Prefers the world being loaded and falls back on the current one, so the same director functions
// serve both the first look and the later frames.
GameWorld* DirectorGameWorld()
{
    return gDirectorLoadWorld ? gDirectorLoadWorld : GetGameWorld();
}

// Each function answers something harmless when its source is missing: the origin, time 0, an
// empty biome name or no spawn place.
DirectorWorld MakeDirectorWorld()
{
    DirectorWorld world;
    world.frame = []() { return GetGameGlobals().frame_number; };
    world.camera_center = []() {
        GameWorld* game = DirectorGameWorld();
        return game ? game->GetCameraCenter() : kuvo::math::CVector2<float>(0.0f, 0.0f);
    };
    world.time_of_day = []() {
        const WorldStateComponent* state = GetWorldStateComponent();
        return state ? state->time : 0.0f;
    };
    world.biome_name_at = [](double x, double y) {
        GameWorld* game = DirectorGameWorld();
        return game ? game->GetTerrain().GetBiomeNameAt(x, y) : std::string();
    };
    // Builds a fresh raytracer over the current chunk map for each search, so none is kept across
    // a change of world. Without a world it returns false and leaves out untouched; otherwise
    // FindSpawnLocation decides. The same centre starts from the same seed at each call.
    world.find_spawn = [](const kuvo::math::CVector2<int>& centre, kuvo::math::CVector2<int>& out) {
        GameWorld* game = DirectorGameWorld();
        if (!game) {
            return false;
        }
        CellRaytracer tracer(game->GetGridWorld().GetChunkMap());
        return FindSpawnLocation(tracer, centre, out, kDirectorSpawnTries, kDirectorBlockSize / 2, true,
                                 kDirectorSpawnSeed);
    };
    world.run_queued_spawns = []() { worldgen::GetBiomeSpawnScripts().RunPendingSpawnCalls(); };
    world.enabled = []() { return GAMEDIRECTOR_UPDATE_ENABLED; };
    return world;
}

} // namespace

// The director is created once and kept in the globals; a later load only runs Init again. The
// world seed must be set before this call, since Init receives it.
void InstallGameDirector(GameWorld& world)
{
    GameGlobals& globals = GetGameGlobals();
    if (!globals.director) {
        globals.director = new GameDirector(MakeDirectorWorld());
    }
    // Emptied before Init, so that areas recorded for an earlier world do not reach this one.
    globals.new_areas.clear();
    gDirectorLoadWorld = &world;
    globals.director->Init("data/scripts/director_events.txt", GetWorldSeed());
    // Cleared at once, so that from here on the director asks GetGameWorld and holds no pointer
    // that could outlive the world.
    gDirectorLoadWorld = nullptr;
}

// Appends without looking for duplicates, so it should run once for each list of finished chunks.
void QueueNewAreas(GameWorld& game)
{
    for (const grid::GridWorld::FinishedChunk& chunk : game.GetGridWorld().GetFinishedChunks()) {
        NewAreaRecord record;
        record.x = chunk.rect.x;
        record.y = chunk.rect.y;
        record.underground = chunk.below_surface;
        // The record keeps the chunk's corner, but the biome is read at its middle: x 512 and
        // width 512 give 768. Dividing by 2.0 keeps the half of an odd size.
        record.biome = game.GetTerrain().GetBiomeNameAt(chunk.rect.x + chunk.rect.w / 2.0,
                                                        chunk.rect.y + chunk.rect.h / 2.0);
        GetGameGlobals().new_areas.push_back(std::move(record));
    }
}
