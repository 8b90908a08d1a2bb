/*
 * Creates one audio engine for the run and a set of sound objects for each loaded world, and
 * connects both to the game through global hooks. Two adapter classes answer the engine's and the
 * music director's questions from the current GameWorld and the game globals, with fallback values
 * when there is no world. Sounds from bodies, cells and music arrive through lambdas that read the
 * file-level pointers below. InitGameAudio therefore has to run before CreateWorldAudio, which
 * hands the engine to the new objects, and teardown removes the hooks before the objects they use.
 */
#include "game/application/room_wiring/game_audio.h"

#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "audio/audio_systems.h"
#include "audio/entity_audio.h"
#include "audio/impact_audio_output.h"
#include "audio/material_relations.h"
#include "audio/material_sounds.h"
#include "audio/music_director.h"
#include "component_framework/entity_manager.h"
#include "component_updators/physics/physics_sounds.h"
#include "component_updators/sprites/particle_emitter_system.h"
#include "debug/debug_settings.h"
#include "debug/layer/debug_ui.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/cell_world_sounds.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "physics/bridge/solid_cell_placement.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <memory>

namespace {

// The listener stands this far in front of the screen plane (world units).
constexpr float kListenerDepth = -60.0f;

// The cast gives null when the platform's config is missing or of another type. Callers then fall
// back to full volume and to audio switched on.
SelkorAppConfig* Config()
{
    return dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
}

// The path-finding grid's straight walk between two pixels; false without a world.
bool WalkPathGrid(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool test_solid, int32_t mode,
                  grid::PathFindingRayResult& out)
{
    GameWorld* world = GetGameWorld();
    if (!world) {
        return false;
    }
    grid::PathFindingRay ray;
    ray.x0 = x0;
    ray.y0 = y0;
    ray.x1 = x1;
    ray.y1 = y1;
    ray.test_solid = test_solid;
    ray.mode = mode;
    out = world->GetGridWorld().GetPathFindingGrid().FindPath(ray);
    return true;
}

// Line of sight for sound: the walk stops at the first node that is nearly all solid, and fails where
// an end lies outside the loaded grid. Without a world every line is clear.
bool SoundLineClear(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    grid::PathFindingRayResult result;
    // Without a world the first operand is already true, so the result, which no walk has filled,
    // is not read.
    return !WalkPathGrid(x0, y0, x1, y1, false, 0, result) || result.reached_end;
}

// Holds no data and looks everything up at call time, so gContext and the copy inside
// GameMusicWorld always give the same answers, also after a change of world.
class GameAudioContext : public IAudioContext
{
public:
    int32_t GetFrameNumber() const override { return GetGameGlobals().frame_number; }
    bool IsDevMode() const override { return DEBUG_AUDIO_DEV_MODE; }
    bool GetCameraRect(float rect[4]) const override
    {
        GameWorld* world = GetGameWorld();
        if (!world) {
            return false;
        }
        const kuvo::math::CVector2<float> centre = world->GetCameraCenter();
        // The rectangle is left, top, width and height, not two corners. With the camera centre at
        // x 100 and a virtual width of 400, left is 100 - 200 = -100 and the third value is 400.
        rect[0] = centre.x - VIRTUAL_RESOLUTION_X * 0.5f;
        rect[1] = centre.y - VIRTUAL_RESOLUTION_Y * 0.5f;
        rect[2] = static_cast<float>(VIRTUAL_RESOLUTION_X);
        rect[3] = static_cast<float>(VIRTUAL_RESOLUTION_Y);
        return true;
    }
    // The enclosure of a still source: the counting walk's nodes of liquid without solid ground.
    int32_t CountBlockedNodes(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const override
    {
        grid::PathFindingRayResult result;
        return WalkPathGrid(x0, y0, x1, y1, true, 3, result) ? result.liquid_count : 0;
    }
    bool IsLineClear(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const override
    {
        return SoundLineClear(x0, y0, x1, y1);
    }
    float SampleFog(float x, float y) const override
    {
        GameWorld* world = GetGameWorld();
        // The fallback of 255 stands in for the fog value while no world is loaded.
        return world ? world->GetWorldSim().SampleAt({x, y}) : 255.0f;
    }
    bool GetSimulatedWindow(float rect[4]) const override
    {
        GameWorld* world = GetGameWorld();
        if (!world) {
            return false;
        }
        const grid::IntRect& window = world->GetGridWorld().GetWorldRect();
        rect[0] = static_cast<float>(window.x);
        rect[1] = static_cast<float>(window.y);
        rect[2] = static_cast<float>(window.w);
        rect[3] = static_cast<float>(window.h);
        return true;
    }
    AudioGroundCell GetGroundCell(int32_t x, int32_t y) const override
    {
        AudioGroundCell result;
        GameWorld* world = GetGameWorld();
        // World, cell and material are looked up in a chain where each null passes on to the next
        // step, so one test below covers all three cases and returns the default ground cell.
        grid::ICell* cell = world ? world->GetGridWorld().GetChunkMap()->GetCell(x, y) : nullptr;
        grid::CellData* material = cell ? cell->GetCellData() : nullptr;
        if (!material) {
            return result;
        }
        result.empty = false;
        // A liquid whose material is flagged liquid_sand is not reported as liquid, although the
        // cell itself says it is.
        result.liquid = cell->IsLiquid() && !material->liquid_sand;
        result.gas = cell->IsGas();
        // The event material wins when it is set. For example, event 3 with solid 7 gives group 3,
        // while event 0 with solid 7 gives group 7.
        result.group = material->audio_physics_material_event != 0 ? material->audio_physics_material_event
                                                                   : material->audio_physics_material_solid;
        return result;
    }
    float GetGameTime() const override { return GetGameGlobals().game_time; }
};

// The music director's view of the game. Camera and fog go through the same GameAudioContext code
// that the engine uses, so music and sound effects judge position and fog alike.
class GameMusicWorld : public IMusicWorld
{
public:
    int32_t GetFrame() const override { return GetGameGlobals().frame_number; }
    float GetGameTime() const override { return GetGameGlobals().game_time; }
    double GetPlatformTime() const override { return zoru::IPlatform::Instance()->GetTime(); }
    int32_t GetPlatformFrame() const override { return zoru::IPlatform::Instance()->GetFrameNum(); }
    void GetCameraRect(float rect[4]) const override
    {
        if (!mContext.GetCameraRect(rect)) {
            // This interface's version returns nothing and cannot report failure, so a missing
            // world shows up as an all-zero rectangle.
            rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
        }
    }
    // Without a world or biome map there is no biome, and the director plays no biome music.
    const Biome* GetBiomeAt(float x, float y) const override
    {
        GameWorld* world = GetGameWorld();
        return world ? world->GetTerrain().GetBiomeAt(x, y) : nullptr;
    }
    float SampleFog(float x, float y) const override { return mContext.SampleFog(x, y); }
    // The world map's float grid of 64-pixel squares (the open sky it sees), 0 outside it.
    float SampleCoarseMap(float x, float y) const override
    {
        GameWorld* world = GetGameWorld();
        return world ? world->GetWorldSim().mSkyLight.GetAt(x, y) : 0.0f;
    }
    bool IsLineClear(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const override
    {
        return SoundLineClear(x0, y0, x1, y1);
    }
    ZEF::EntityManager* GetEntities() const override { return GetGlobalEntityManager(); }
    MusicTunables& GetTunables() override
    {
        // Each call fills mTunables again from the globals, so a change made through the returned
        // reference is lost at the next call for the fields read there. A change that must last
        // goes through OverwriteQuietnessTunables, which writes the globals.
        ReadMusicTunables(mTunables);
        return mTunables;
    }
    void OverwriteQuietnessTunables(int32_t triggers_after, int32_t duration) override
    {
        OverwriteMusicQuietnessTunables(triggers_after, duration);
    }
    void SetMusicName(const std::string& name) override { GetGameGlobals().debug.music_name = name; }
    void AddScreenLog(const std::string& line) override { GetGameGlobals().GamePrint(line); }

private:
    GameAudioContext mContext;
    MusicTunables mTunables;
};

// The debug text queue's shape of a cross.
constexpr int32_t kDebugCrossShape = 1;

// The impact sounds of the world's rigid bodies, with the tunables of this run.
struct WorldImpactAudio
{
    explicit WorldImpactAudio(GameWorld& world)
        : raytracer(world.GetGridWorld().GetChunkMap()), audio(&GetMaterialRelations(), &raytracer, &output)
    {
        // These are copied once when the world's audio is made, so later changes to the globals
        // reach the impact sounds only with the next world.
        ImpactAudioTunables& tunables = audio.mTunables;
        tunables.size_multiplier = AUDIO_COLLISION_SIZE_MULTIPLIER;
        tunables.speed_multiplier = AUDIO_COLLISION_SPEED_MULTIPLIER;
        tunables.cooldown_seconds = AUDIO_COLLISION_COOLDOWN_SECONDS;
        tunables.static_wall_intensity = AUDIO_COLLISION_STATIC_WALL_INTENSITY;
        tunables.static_wall_speed_multiplier = AUDIO_COLLISION_STATIC_WALL_SPEED_MULTIPLIER;
        tunables.break_mass_multiplier = AUDIO_PHYSICS_BREAK_MASS_MULTIPLIER;
        // The developers' impact visualisation: a magenta cross at each sounding impact.
        output.marker_sink = [](float x, float y, float extent, const std::string& text, int32_t frames) {
            if (DebugUI* debug = GetDebugUI()) {
                debug->AddDebugText(DebugVec2(x, y), text, kuvo::CColorFloat(1.0f, 0.0f, 1.0f, 1.0f),
                                    kDebugCrossShape, frames, extent);
            }
        };
    }

    // The order of these members matters: audio is given the addresses of raytracer and output, so
    // both must be constructed before it and destroyed after it. Copying or moving the whole
    // struct would leave those pointers aimed at the old object, so it is kept behind a
    // unique_ptr.
    CellRaytracer raytracer;
    FacadeImpactAudioOutput output;
    ImpactAudio audio;
};

// A static object, so the address passed to SetAudioContext stays valid until ShutdownGameAudio
// withdraws it.
GameAudioContext gContext;
// The owner of the engine. The global engine pointer and the per-world objects hold raw pointers
// to it and must be gone or cleared before it is reset.
std::unique_ptr<AudioEngine> gAudio;
std::unique_ptr<FacadeMusicAudio> gMusicAudio;
std::unique_ptr<IMusicWorld> gMusicWorld;
// Uses gMusicAudio and gMusicWorld through raw pointers, so it is created after them and released
// before them.
std::unique_ptr<GameMusic> gMusic;
std::unique_ptr<MaterialSounds> gMaterialSounds;
std::unique_ptr<WorldImpactAudio> gImpactAudio;

// Sound loops that gameplay systems drive: an inventory spray's loop follows its pressure.
void InstallGameplayLoopHooks(bool install)
{
    // Uninstalling passes a default-constructed hook in place of PlayAudioLoop.
    SetEmitterSprayLoopHook(install ? EmitterSprayLoopHook(PlayAudioLoop) : EmitterSprayLoopHook());
}

// Where the mix goes when the tunable DEBUG_AUDIO_WRITE_TO_FILE asks for a capture.
constexpr const char* kMixCaptureFile = "??REC/screenshots/recorded_audio.wav";

// The engine's settings: the shipped ones, with the mix captured to a file when the tunable is on.
AudioEngineDef MakeAudioEngineDef()
{
    AudioEngineDef def;
    if (!DEBUG_AUDIO_WRITE_TO_FILE) {
        return def;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::FileSystem* files = platform ? platform->GetFileSystem() : nullptr;
    def.capture_file = files ? files->GetFullPath(kMixCaptureFile) : std::string();
    // A missing platform or file system also ends up here with an empty path. The problem is only
    // logged and the settings are still returned, so the engine is created regardless.
    if (def.capture_file.empty()) {
        logger_error << "AudioEngine - no place for the mix capture " << kMixCaptureFile << "\n";
    }
    return def;
}

} // namespace

std::unique_ptr<IAudioContext> MakeGameAudioContext()
{
    return std::make_unique<GameAudioContext>();
}

std::unique_ptr<IMusicWorld> MakeGameMusicWorld()
{
    return std::make_unique<GameMusicWorld>();
}

void ReadMusicTunables(MusicTunables& out)
{
    out.quiet_fade_down_speed = AUDIO_MUSIC_QUIET_FADE_DOWN_SPEED;
    out.low_energy_trigger_cooldown = AUDIO_MUSIC_LOW_ENERGY_TRIGGER_COOLDOWN_SECONDS;
    out.quietness_triggers_after = AUDIO_MUSIC_FORCED_QUIETNESS_TRIGGERS_AFTER_SECONDS;
    out.quietness_duration = AUDIO_MUSIC_FORCED_QUIETNESS_DURATION_SECONDS;
    out.music_mute = DEBUG_AUDIO_MUSIC_MUTE;
    out.normal_fade_down = AUDIO_MUSIC_NORMAL_FADE_DOWN_SPEED;
    out.normal_fade_up = AUDIO_MUSIC_NORMAL_FADE_UP_SPEED;
    out.action_fade_down = AUDIO_MUSIC_ACTION_FADE_DOWN_SPEED;
    out.action_fade_up = AUDIO_MUSIC_ACTION_FADE_UP_SPEED;
    out.virtual_resolution_x = static_cast<float>(VIRTUAL_RESOLUTION_X);
    out.ambience_altitude_scale = AUDIO_AMBIENCE_ALTITUDE_SCALE;
    const DebugSettings* debug = GetDebugSettings();
    // Without debug settings both switches read as off.
    out.debug = debug && debug->mGameMusicDebug;
    out.debug_fades = debug && debug->mGameMusicDebugFades;
}

void OverwriteMusicQuietnessTunables(int32_t triggers_after, int32_t duration)
{
    // Writes the globals and not a MusicTunables copy, because ReadMusicTunables would replace the
    // copy's values at its next call.
    AUDIO_MUSIC_FORCED_QUIETNESS_TRIGGERS_AFTER_SECONDS = triggers_after;
    AUDIO_MUSIC_FORCED_QUIETNESS_DURATION_SECONDS = duration;
}

void InitGameAudio()
{
    RegisterAudioSystems();
    // The context and the facade hooks are in place before the engine is constructed, and the
    // engine is published through SetAudioEngine only once it exists.
    SetAudioContext(&gContext);
    SelkorAppConfig* config = Config();
    AudioFacadeHooks hooks;
    // The volume hooks look the config up at each call, so a changed volume setting is seen
    // without installing them again.
    hooks.music_volume = []() {
        SelkorAppConfig* settings = Config();
        return settings ? settings->audio_music_volume : 1.0f;
    };
    hooks.effects_volume = []() {
        SelkorAppConfig* settings = Config();
        return settings ? settings->audio_effects_volume : 1.0f;
    };
    hooks.intro_running = IsIntroSequenceRunning;
    SetAudioFacadeHooks(std::move(hooks));
    gAudio = std::make_unique<AudioEngine>(config ? config->audio_fmod : true, MakeAudioEngineDef());
    SetAudioEngine(gAudio.get());
    InstallGameplayLoopHooks(true);
    // This sink stays installed for the life of the engine, while gMaterialSounds exists only
    // between CreateWorldAudio and ReleaseWorldAudio. The test drops spinning sounds reported in
    // between.
    GetPhysicsSounds().spinning_sink = [](float x, float y, float mass, float angular_velocity) {
        if (gMaterialSounds) {
            gMaterialSounds->AddSpinning(x, y, mass, angular_velocity);
        }
    };
}

void UpdateGameAudio(float dt)
{
    // Does nothing before InitGameAudio and after ShutdownGameAudio.
    if (!gAudio) {
        return;
    }
    gAudio->Update(dt);
}

void SetGameAudioListener(float x, float y)
{
    if (!gAudio) {
        return;
    }
    const float listener[4] = {x, y, kListenerDepth, 0.0f};
    gAudio->SetListener(0, listener);
}

void ShutdownGameAudio()
{
    // The world's sound objects go first because they were built with a raw pointer to the engine.
    ReleaseWorldAudio();
    GetPhysicsSounds().spinning_sink = nullptr;
    InstallGameplayLoopHooks(false);
    // The global pointer is cleared before the engine is destroyed, so GetAudioEngine cannot hand
    // out a dead object. The facade hooks and the context are removed last and are therefore still
    // there while the engine's destructor runs.
    SetAudioEngine(nullptr);
    gAudio.reset();
    SetAudioFacadeHooks({});
    SetAudioContext(nullptr);
}

void CreateWorldAudio()
{
    // Expects GetGameWorld to return the new world already. Without one the impact sounds are left
    // out, but the material sounds and the music are still created.
    if (GameWorld* world = GetGameWorld()) {
        gImpactAudio = std::make_unique<WorldImpactAudio>(*world);
        world->GetBodies().GetListener().SetImpactAudio(&gImpactAudio->audio);
    }
    // The hooks installed below use this pointer without testing it, so the object has to exist
    // first, and ReleaseWorldAudio has to remove the hooks before freeing it.
    gMaterialSounds = std::make_unique<MaterialSounds>(gAudio.get());
    grid::GetBodyLiquidSounds().displaced = [](float x, float y) {
        gMaterialSounds->AddLiquidDisplaced(x, y);
    };
    grid::GetBodyLiquidSounds().splash = [](float x, float y, float mass) {
        gMaterialSounds->AddSplash(x, y, mass);
    };
    // The cell update folds its areas' sums at its end, at its own fixed step; the drawing hands on the
    // lava it saw.
    grid::GetCellWorldSounds().areas = [](grid::GridWorldThreaded* const* updated, int32_t count,
                                          float step) {
        std::vector<MaterialSoundArea> areas;
        areas.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const grid::IntRect rect = updated[i]->GetRect();
            // The rectangle's numbers are copied, but the sums are passed as a pointer into the
            // updated area, so the areas must stay alive and unchanged until Update returns.
            areas.push_back({rect.x, rect.y, rect.w, rect.h, &updated[i]->mSoundSums});
        }
        // Copied at every cell update, so a changed fire weight takes effect at the next step,
        // unlike the impact tunables, which are fixed when the world's audio is made.
        gMaterialSounds->mFireWeight = AUDIO_FIRE_WEIGHT;
        gMaterialSounds->Update(areas, step);
    };
    grid::GetCellWorldSounds().lava = [](float x, float y, int32_t count) {
        gMaterialSounds->AddLava(x, y, static_cast<float>(count));
    };
    gMusicAudio = std::make_unique<FacadeMusicAudio>(gAudio.get());
    gMusicWorld = MakeGameMusicWorld();
    gMusic = std::make_unique<GameMusic>(gMusicAudio.get(), gMusicWorld.get());
    // The callback uses gMusic directly, so it is set only after the object exists and is cleared
    // before the object goes.
    GetGameGlobals().music_step = [](float dt) { gMusic->Update(dt); };
}

// Can run when nothing is left to release: resetting an empty pointer and clearing a cleared hook
// have no effect. ShutdownGameAudio relies on this when the world's audio has already been
// released.
void ReleaseWorldAudio()
{
    // The world's body listener holds a raw pointer into gImpactAudio, so it is detached before
    // the object is freed.
    if (GameWorld* world = GetGameWorld(); world && gImpactAudio) {
        world->GetBodies().GetListener().SetImpactAudio(nullptr);
    }
    gImpactAudio.reset();
    GetGameGlobals().music_step = nullptr;
    gMusic.reset();
    gMusicWorld.reset();
    gMusicAudio.reset();
    // Assigning default-constructed hook sets removes the lambdas that use gMaterialSounds, which
    // is why this precedes its reset.
    grid::GetBodyLiquidSounds() = grid::BodyLiquidSounds();
    grid::GetCellWorldSounds() = grid::CellWorldSounds();
    gMaterialSounds.reset();
}

void PlayWallCollisionSound(int32_t audio_material, float size, float speed, float x, float y)
{
    if (!gImpactAudio) {
        return;
    }
    CollisionAudioInfo info;
    // Only this side is filled in; the rest of the record keeps its defaults.
    info.side1.audio_material = audio_material;
    info.side1.size = size;
    info.side1.speed = speed;
    info.x = x;
    info.y = y;
    info.rate_limited = true;
    gImpactAudio->audio.PlayCollisionAudio(info);
}

void StepGameStartFade(float dt)
{
    AudioEngine* engine = GetAudioEngine();
    if (AudioEngine* audio = engine ? engine->RequestVolumeUpdate() : nullptr) {
        // Each step closes a fraction, speed times dt, of the gap to 1, so the fade starts fast
        // and slows down. With speed 2 and dt 0.1, a fade of 0 becomes 0.2 and then 0.2 + 0.8 *
        // 0.2 = 0.36. It does not overshoot as long as speed times dt stays at or below 1.
        audio->effects_fade += (1.0f - audio->effects_fade) * AUDIO_GAME_START_FADE_SPEED * dt;
    }
}

void UpdateWorldAudio(float dt)
{
    if (gImpactAudio) {
        // Copied at each call, so switching the visualisation in the debug settings takes effect
        // while the world is running.
        gImpactAudio->audio.mVisualization = GetDebugSettings()->mGameAudioVisualization;
    }
}

MaterialSounds* GetMaterialSounds()
{
    // Null whenever no world audio exists, so callers must test it, and they must not keep the
    // pointer past ReleaseWorldAudio.
    return gMaterialSounds.get();
}

GameMusic* GetGameMusic()
{
    return gMusic.get();
}
