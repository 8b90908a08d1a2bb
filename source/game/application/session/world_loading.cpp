#include "game/application/session/world_loading.h"

#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_framework/system_manager.h"
#include "component_updators/items/action_spawn_table.h"
#include "component_updators/player/camera_bound_store.h"
#include "component_updators/sprites/sprite_system.h"
#include "component_updators/world_props/entity_biome_materials.h"
#include "component_updators/world_props/world_state_system.h"
#include "components/world_props/world_state_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/job_pools.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/player/death_message_listener.h"
#include "game/application/player/player_placement.h"
#include "game/application/player/player_polymorph.h"
#include "game/application/room_wiring/character_context.h"
#include "game/application/room_wiring/damage_context_install.h"
#include "game/application/room_wiring/electricity_context_install.h"
#include "game/application/room_wiring/explosion_context_install.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/room_wiring/path_finding_context.h"
#include "game/application/room_wiring/script_setup.h"
#include "game/application/room_wiring/sprite_world_install.h"
#include "game/application/room_wiring/status_context_install.h"
#include "game/application/room_wiring/vegetation_setup.h"
#include "game/application/room_wiring/weapon_context_install.h"
#include "game/application/saves/autosave.h"
#include "game/application/saves/autosave_set.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/session/death_match.h"
#include "game/application/session/demo_idle.h"
#include "game/application/session/session_hooks.h"
#include "game/application/session/startup_screens.h"
#include "game/application/session/world_preload.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/start/intro_world.h"
#include "game/application/start/start_overlay.h"
#include "game/application/view/render_host.h"
#include "game/application/view/world_rendering.h"
#include "game/application/world/game_world.h"
#include "game/application/world/stream_info.h"
#include "game/application/world/world_sprite_layers.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "lua/lua_perks.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistent_flags.h"
#include "persistence/selkor_app_config.h"
#include "persistence/update_check.h"
#include "procedural_utils/biome/biome_spawn_scripts.h"
#include "render/post_fx.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/disk_stream.h"
#include "zoru/frame_profiler.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// An unloading step keeps each player's chunk this many frames, past its own choice of a chunk to drop.
constexpr int32_t kPlayerChunkKeepFrames = 2;

bool gLoadPending = false;
std::unique_ptr<GameWorld> gWorld;
// The world's rendering, which the world owns; null until the world draws.
WorldRendering* gRendering = nullptr;
std::unique_ptr<CellFactory> gCellFactory;

float Now()
{
    return zoru::IPlatform::Instance()->GetTimeFloat();
}

// One registry for the process: a later game keeps the first game's materials.
CellFactory* GetOrCreateCellFactory()
{
    if (!gCellFactory) {
        gCellFactory = std::make_unique<CellFactory>();
        gCellFactory->LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(gCellFactory.get());
        InstallBiomeMaterialsReader();
    }
    return gCellFactory.get();
}

// The story flags, one manager for every user: the world-state system reads it afresh when it is made.
PersistentFlagManager& StoryFlags()
{
    return GetPersistentFlagFolder("flags");
}

void InstallWorldStateContext(CellFactory* cells)
{
    SetScriptWorld(&StoryFlags(), cells);
    WorldStateSystemContext context;
    context.world_seed = GetWorldSeed();
    context.cell_factory = cells;
    context.has_persistent_flag = [](const std::string& name) { return StoryFlags().HasFlag(name); };
    context.day_time_paused = []() { return GetDebugSettings()->mDayTimeRotationPaused; };
    context.set_lightning = [](bool on) {
        if (gWorld && gWorld->GetRendering()) {
            gWorld->GetRendering()->GetBackground()->GetState().lightning = on;
        }
    };
    SetWorldStateSystemContext(std::move(context));
}

void LogElapsed(const char* step, float start)
{
    logger << step << (Now() - start) << "\n";
}

void StepGameWorld(DeathMatch& application, float dt)
{
    if (!application.IsWorldLoaded() || !gWorld) {
        return;
    }
    gWorld->Update(dt, GetGameGlobals().frame_number);
    QueueNewAreas(*gWorld);
    gWorld->GetDamageFlash().Fade(dt, application.HasRunEnded() ? GAME_OVER_DAMAGE_FLASH_FADE_SPEED_MULTIPLIER
                                                                : 1.0f);
    RefreshCharacterCamera(*gWorld);
    UpdateWorldAudio(dt);
}

// The sprites in the world's render list leave it before the list goes with the world.
void TakeSpritesOutOfRenderList()
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    WorldRendering* rendering = gWorld ? gRendering : nullptr;
    ZEF::ComponentBufferBase* buffer =
        entities ? entities->GetComponentBuffer(GetComponentTypeId<SpriteComponent>()) : nullptr;
    if (!rendering || !buffer) {
        return;
    }
    for (int32_t slot = 0; slot < buffer->SlotCount(); ++slot) {
        auto* component = static_cast<SpriteComponent*>(buffer->ComponentAt(slot));
        if (component && component->mRenderList == &rendering->GetRenderList()) {
            RemoveSpriteFromRenderList(component);
        }
    }
}

// A continued world's scene backgrounds, once the world draws.
void PlaceQueuedSpecialBackgrounds()
{
    std::vector<SpecialBackground>& queued = GetStreamInfo().backgrounds;
    if (queued.empty() || !gWorld || !gWorld->GetRendering()) {
        return;
    }
    gWorld->GetRendering()->GetSprites().PlaceSpecialBackgrounds(queued);
}

// The camera leads the aim and eases after a fall, so it may stand a chunk away from the player: the
// chunk a player stands in is never streamed away (its entities, the player with them, would be saved
// into the area's file and leave the world).
void KeepPlayersChunksAlive(DeathMatch& application)
{
    grid::GridWorld& world = gWorld->GetGridWorld();
    const int32_t shift = world.GetChunkMap()->GetStore()->shift;
    for (ZEF::Entity* player : application.GetPlayers()) {
        if (!player || player->IsKilled()) {
            continue;
        }
        const kuvo::math::CVector2<float>& at = player->GetPosition();
        world.KeepChunkAlive(static_cast<int32_t>(std::floor(at.x)) >> shift,
                             static_cast<int32_t>(std::floor(at.y)) >> shift, kPlayerChunkKeepFrames);
    }
}

// The first start in full screen takes the display's size now that the world's targets exist; the
// user's file learns it at once, the first start being over (a start that does not end cleanly keeps it).
void FinishFirstStartOfProgram()
{
    SelkorAppConfig* config = GetUserConfig();
    if (!config || config->has_been_started_before) {
        return;
    }
    zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics();
    const kuvo::math::CVector2<int> display =
        graphics ? graphics->GetDisplaySize() : kuvo::math::CVector2<int>(0, 0);
    const bool sized = FinishFirstStart(*config, display.x, display.y);
    if (render::PostFx* post_fx = gRendering ? gRendering->GetPostFx() : nullptr; sized && post_fx) {
        post_fx->CreateRenderTargets();
    }
    if (IsUserConfigInUse()) {
        SaveUserConfig(*config);
    }
}

void StepStreaming(DeathMatch& application)
{
    if (!application.IsWorldLoaded() || !gWorld) {
        return;
    }
    const kuvo::math::CVector2<float> centre = gWorld->GetCameraCenter();
    const int32_t frame = gWorld->GetGridWorld().mFrameNum;
    // A replay unloads by the game's clock, so the same chunks leave at the same frames on any machine.
    const double now = IsSingleThreadedLoading() ? frame / 60.0 : zoru::IPlatform::Instance()->GetTime();
    grid::WorldUnloadingContext context{
        now, centre.x, centre.y, frame, IsSavingAllowed(), PlaceQueuedSpecialBackgrounds, [&application] {
            KeepPlayersChunksAlive(application);
        }};
    GetStreamInfo().unloading.Step(gWorld->GetGridWorld(),
                                   {STREAMING_ENABLED, STREAMING_FREQUENCY, STREAMING_CHUNK_TARGET}, context);
}

} // namespace

void InstallWorldLoading()
{
    SetPersistentFlagsMaker([] { RereadPersistentFlagFolder("flags"); });
    SetStartNewGameHook([](DeathMatch& application) { StartLoading(application); });
    SetWorldExitHooks(
        {[](DeathMatch& application) { SaveWorldAtExit(application); }, [] { ReleaseLoadedWorld(); }});
}

void StartLoading(DeathMatch& application)
{
    // Each world starts from the tunables' files as they are now. On the main thread, before the load's
    // job starts: the generation reads them on workers.
    GetGameGlobals().LoadTunables();
    LockGraphicsForLoad();
    SetLoadStatus(2);
    gLoadPending = true;
    SetFrameStepHook(FrameStep::StoreCallbacks, [&application](float) { FinishLoadingIfDone(application); });
    SetFrameStepHook(FrameStep::GameWorldUpdate,
                     [&application](float dt) { StepGameWorld(application, dt); });
    InstallRigidBodyWait();
    SetFrameStepHook(FrameStep::Streaming, [&application](float) { StepStreaming(application); });
    SetFrameStepHook(FrameStep::PausedStreaming, [&application](float) { StepStreaming(application); });
    SetFrameStepHook(FrameStep::SessionEndOfFrame, [&application](float dt) {
        // The loading job sets the world on another thread; like the other steps, this one waits until
        // the world is loaded.
        if (application.IsWorldLoaded() && gWorld) {
            gWorld->EndFrame(dt);
            StepAutosave({application.GetPlayers(), application.IsWorldLoaded(), application.HasRunEnded(),
                          IsIntroSequenceRunning(), ArePlayersPlaced()});
        }
    });
    // A paused frame ends the same way, without the autosave: the menus' shader and option changes
    // reach the post-processing while the game stands.
    SetFrameStepHook(FrameStep::PausedSessionEnd, [&application](float dt) {
        if (application.IsWorldLoaded() && gWorld) {
            gWorld->EndFrame(dt);
        }
    });
    if (IsSingleThreadedLoading()) {
        LoadWorld(application);
        return;
    }
    GetGridJobPools().chunks->AddJob([&application]() { LoadWorld(application); });
}

void LoadWorld(DeathMatch& application)
{
    // Main-thread-only code the load reaches (the profiler's statistics) treats this thread as the main
    // thread while it loads; the main thread itself keeps its mark.
    SetMainThreadFlag(true);
    const float t0 = Now();
    // On the loading thread: the request's short time-outs keep the load from waiting long.
    if (const SelkorAppConfig* config = GetUserConfig()) {
        GetUpdateCheck().CheckForUpdates(config->check_for_updates);
    }
    ZEF::EventManager* events = GetGlobalEventManager();
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    application.PrepareForLoad();
    application.ListenToEntityEvents(events);
    ZEF::SystemManager::Get().CreateSystems(events, entities, GetSystemUpdatePool());
    LoadGameStats();
    // Once per program: the list is never cleared, so a second world would list every perk twice.
    if (GetPerkList().empty()) {
        CollectPerks();
    }
    worldgen::GetBiomeSpawnScripts().LoadScriptTable("data/scripts/wang_scripts.csv");
    // Asked before the world is made: making it may write save files.
    const bool saved = IsWorldStateSaved();
    CellFactory* cells = GetOrCreateCellFactory();
    InstallWorldStateContext(cells);
    gWorld = std::make_unique<GameWorld>(cells, GetWorldSeed(), entities);
    InstallVegetationSprites(*gWorld);
    InstallCellRaytracer(*gWorld);
    LogElapsed("Loading 1 : ", t0);
    LoadOrCreateWorldState(entities, saved, GetAnsweredOldSavegamePrompts());
    LogElapsed("Loading 2 : ", t0);
    InstallGameDirector(*gWorld);
    gWorld->BuildWorldTreeUnlessSaved();
    LogElapsed("Loading 3 : ", t0);
    application.SetDebugUI(GetGameGlobals().debug_ui);
    gWorld->MoveCameraBy({-128.0f, -216.0f});
    LogElapsed("Loading 4 : ", t0);
    const float t4 = Now();
    Genome_LoadFromAFile("data/genome_relations.csv");
    if (DEBUG_USE_PRELOAD) {
        PreloadWorldEntities();
    }
    SetLoadStatus(1);
    // The action table before any chunk is generated: the biome scripts ask for loose cards before the
    // first chest appears, and an empty table hands out none.
    if (DEBUG_USE_PRELOAD) {
        PreloadWorldGraphics();
        BuildActionSpawnTable();
    }
    LogElapsed("Loading 5: ", t0);
    InstallDeathMessageListener();
    application.RequestSpawnAfterLoad();
    // Its picture is made under the graphics lock, and goes to the device with the load's others.
    ShowStartOverlay();
    LogElapsed("Loading 6: ", t0);
    // The demo mode's idle time counts from the loaded world, by the tunables it read.
    RestartDemoIdleCountdown();
    logger << "Loading took: " << (Now() - t0) << " (preload took: " << (Now() - t4) << ")\n";
    SetLoadStatus(0);
    if (!IsSingleThreadedLoading()) {
        SetMainThreadFlag(false);
    }
}

namespace {

// Runs at the process's exit. The game's quit releases the world after stopping the workers; a process
// ended from inside a frame instead (the window system's connection lost ends it so) would destroy the
// world with the program's statics while the workers still run on it, and corrupt the heap. Such an
// end is immediate, and the world is not saved.
void EndWithoutQuit()
{
    if (!gWorld) {
        return;
    }
    logger_error << "The program ends without its quit; the world is not saved\n";
    std::fflush(nullptr);
    std::_Exit(1);
}

} // namespace

bool FinishLoadingIfDone(DeathMatch& application)
{
    if (!gLoadPending || GetLoadStatus() != 0) {
        return false;
    }
    FinishLoading(application);
    return true;
}

void FinishLoading(DeathMatch& application)
{
    // Registered after the world's own statics, so that it runs before their destructors.
    static const bool guarded = std::atexit(EndWithoutQuit) == 0;
    (void)guarded;
    gLoadPending = false;
    UploadGraphicsOfLoad();
    // The load made the black screen; the UI root is the main thread's, updated every frame.
    AttachStartOverlay(application.GetUIRoot());
    // The main thread reads the world from here on (the audio's surroundings among the first).
    SetGameWorld(gWorld.get());
    if (zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics()) {
        const RenderedWorld parts{gWorld->GetCamera(), gWorld->GetGridWorld(), gWorld->GetTerrain(),
                                  gWorld->GetDamageFlash(), gWorld->GetWorldSim()};
        auto rendering = std::make_unique<WorldRendering>(graphics, parts);
        gRendering = rendering.get();
        gWorld->SetRendering(std::move(rendering));
    }
    InstallCharacterContext(*gWorld);
    InstallPlayerPlacement(application.GetPlayerSlots(), *gWorld);
    InstallDamageContext(*gWorld);
    InstallWeaponContexts(*gWorld);
    InstallExplosionContext(*gWorld);
    InstallPolymorphHooks(application.GetPlayerSlots(), GetWorldSeed());
    InstallElectricityContext();
    InstallStatusContext(*gWorld);
    InstallPathFinding(*gWorld, gRendering ? gRendering->GetTopLayer() : nullptr,
                       zoru::IPlatform::Instance()->GetGraphics());
    SpriteLayers& layers = GetSpriteLayers();
    layers.ui_root = application.GetUIRoot();
    if (WorldRendering* rendering = gRendering) {
        rendering->FillSpriteLayers(layers);
    }
    InstallSpriteWorld(*gWorld, gRendering);
    CreateWorldAudio();
    application.SetWorldLoaded(true);
    BeginAutosaveSession();
    if (ZEF::Entity* entity = GetWorldStateEntity(GetGlobalEntityManager())) {
        if (auto* state = GetGlobalEntityManager()->GetFirstComponent<WorldStateComponent>(entity)) {
            if (IsContinuedFromAutosave()) {
                state->DEBUG_LOADED_FROM_AUTOSAVE = 1;
            }
            logger << "DEBUG_LOADED_FROM_AUTOSAVE: " << state->DEBUG_LOADED_FROM_AUTOSAVE << "\n";
            logger << "DEBUG_LOADED_FROM_OLD_VERSION: " << state->DEBUG_LOADED_FROM_OLD_VERSION << "\n";
        }
    }
    FinishFirstStartOfProgram();
    StartIntroIfNewGame(&StoryFlags());
}

void SaveWorldAtExit(DeathMatch& application)
{
    if (!gWorld || !IsSavingAllowed()) {
        return;
    }
    const uint64_t failed_before = zoru::platform_impl::GetFailedWriteCount();
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    // Saved players leave the world, so the streamed areas do not keep a second copy of them.
    int number = 0;
    for (ZEF::Entity*& player : application.GetPlayers()) {
        if (ZEF::Entity* saved = player) {
            SavePlayer(saved, number++, entities);
            player = nullptr; // out of its slot first: leaving is no death
            entities->DestroyEntity(saved);
        }
    }
    // A world left during its intro is not kept: the next start begins it anew.
    if (IsIntroSequenceRunning()) {
        ClearSessionRunning();
        return;
    }
    SaveWorldState(entities);
    GetStreamInfo().world_seed = GetWorldSeed();
    GetStreamInfo().saved_chunks =
        gWorld->GetGridWorld().GetThreadImpl()->GetChunkStreaming().saves->GetSavedKeys();
    gWorld->SaveStreamFiles();
    GetStreamInfo().saved_chunks =
        gWorld->GetGridWorld().GetThreadImpl()->GetChunkStreaming().saves->GetSavedKeys();
    const bool info_written = SaveStreamInfo();
    EndAutosaveSession(info_written && zoru::platform_impl::GetFailedWriteCount() == failed_before);
}

GameWorld* GetWorldOfTheLoad()
{
    return gWorld.get();
}

void ReleaseLoadedWorld()
{
    EndIntro();
    ReleaseSpriteWorld(gWorld ? gRendering : nullptr);
    ReleasePathFinding();
    ReleasePlayerPlacement();
    ClearCharacterContext();
    GetCameraBoundStore().Clear();
    ClearDamageContext();
    ClearWeaponContexts();
    ClearExplosionContext(gWorld.get());
    ClearElectricityContext();
    ClearStatusContext();
    GetSpriteLayers() = SpriteLayers();
    TakeSpritesOutOfRenderList();
    ReleaseWorldAudio();
    SetGameWorld(nullptr);
    gRendering = nullptr;
    gWorld.reset();
}
