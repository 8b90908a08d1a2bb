/*
 * Connects the intro's runner to the running game: decides whether a world starts it, steps it
 * once a frame and ends it. StartIntro fills the shared IntroState and starts the music;
 * IntroFrameStep then calls Update, which reaches audio, entities, flags, sky and camera through
 * the one GameIntroWorld. That adapter holds no pointers itself and looks the systems up on each
 * call. A set table in the state marks the intro as running, and EndIntro clears it.
 */
#include "game/application/start/intro_world.h"

#include "audio/audio_engine.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/system_manager.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/sprites/sprite_animator_system.h"
#include "components/world_props/world_state_component.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/world/game_world.h"
#include "game/application/world/iworld_rendering.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistent_flags.h"
#include "persistence/selkor_app_config.h"
#include "render/background_renderer.h"
#include "render/post_fx.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"
#include "zoru/mouse.h"

namespace {

constexpr char kWorldStateSave[] = "??SAV/world_state.vadiriruv";
// The intro's sky turns slowly: its scroll speed in turns of this many radians a second.
constexpr float kSkyScrollRate = 0.02f;

// Borrowed, not owned: steps add flags through it, so the manager must outlive the intro. Null
// makes AddPersistentFlag do nothing.
PersistentFlagManager* gFlags = nullptr;

WorldStateComponent* WorldState()
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities ? GetWorldStateEntity(entities) : nullptr;
    return entity ? entities->GetFirstComponent<WorldStateComponent>(entity) : nullptr;
}

render::BackgroundRenderer* Background()
{
    GameWorld* world = GetGameWorld();
    return world && world->GetRendering() ? world->GetRendering()->GetBackground() : nullptr;
}

class GameIntroWorld final : public IIntroWorld
{
public:
    bool MusicTimeline(int32_t music, float& seconds, int32_t& beats) override
    {
        AudioEngine* audio = GetAudioEngine();
        // A negative handle means no music was started; it never reaches the engine and reads as
        // no timeline.
        const AudioTimeline* timeline = audio && music >= 0 ? audio->GetEventTimeline(music) : nullptr;
        if (!timeline) {
            return false;
        }
        seconds = static_cast<float>(timeline->timeline_position_ms) / 1000.0f;
        beats = timeline->beat_count;
        return true;
    }
    ZEF::Entity* LoadEntity(const std::string& file, const IntroVec2& position) override
    {
        return ::LoadEntity(file, GetGlobalEntityManager(), position);
    }
    void AddPersistentFlag(const std::string& flag) override
    {
        if (gFlags) {
            gFlags->AddFlag(flag);
        }
    }
    int32_t Frame() override { return GetGameGlobals().frame_number; }
    std::vector<ZEF::Entity*> PlayerUnits() override
    {
        std::vector<ZEF::Entity*>* tagged = GetGlobalEntityManager()->GetEntitiesWithTag("player_unit");
        return tagged ? *tagged : std::vector<ZEF::Entity*>();
    }
    bool PlayerTagKnown() override
    {
        // A null list is an unknown tag, while an empty list still answers true. PlayerUnits
        // returns an empty vector for both, so the runner needs this to tell them apart.
        return GetGlobalEntityManager()->GetEntitiesWithTag("player_unit") != nullptr;
    }
    void PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority) override
    {
        if (auto* animator = ZEF::SystemManager::Get().GetSystem<SpriteAnimatorSystem>()) {
            animator->PlayAnimation(entity, name, priority);
        }
    }
    int32_t DeathCount() override { return GetGlobalStats().global.death_count; }
    IntroVec2 MouseWorldPosition() override
    {
        zoru::Mouse* mouse = zoru::IPlatform::Instance()->GetMouse();
        const ControlsContext& controls = GetControlsContext();
        if (!mouse) {
            return {0.0f, 0.0f};
        }
        const zoru::MousePos at = mouse->GetMousePos();
        const IntroVec2 screen(static_cast<float>(at.x), static_cast<float>(at.y));
        return controls.screen_to_world ? controls.screen_to_world(screen) : screen;
    }
    void PlayCue(const std::string& bank, const std::string& event) override
    {
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent(bank, event, AudioPlayParams());
        }
    }
    void WriteValues(const IntroValues& values, float dt) override
    {
        if (WorldStateComponent* state = WorldState()) {
            state->time = values.time_of_day;
            state->gradient_sky_alpha_target = 0.0f;
            state->sky_sunset_alpha_target = values.sunset_alpha;
            // Scaled down on the way out: a step's wind of 5 reaches the world as 0.5.
            state->wind = values.wind * 0.1f;
            // Value and target are written together, so no gap is left between them to ease
            // across; rain is handled alike.
            state->fog = state->fog_target = values.fog;
            state->rain = state->rain_target = values.rain;
        }
        if (render::BackgroundRenderer* background = Background()) {
            render::BackgroundState& sky = background->GetState();
            sky.star_count = values.sky_elements;
            // The other values are overwritten, but the rotation adds up over the frames: speed 10
            // for half a second turns the sky by 10 * 0.5 * 0.02 = 0.1 radians.
            sky.rotation += values.sky_scroll_speed * dt * kSkyScrollRate;
        }
        if (GameWorld* world = GetGameWorld()) {
            world->SetCameraPos(values.camera_centre, false);
            if (render::PostFx* post_fx = world->GetPostFx()) {
                post_fx->GetParams().effect_overlay_color = {0.0f, 0.0f, 0.0f, 0.0f};
            }
        }
    }
};

GameIntroWorld gWorld;

bool IsPlayback()
{
    const SelkorAppConfig* config = GetUserConfig();
    return config && config->do_a_playback;
}

} // namespace

void StartIntroIfNewGame(PersistentFlagManager* flags)
{
    gFlags = flags;
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    // A missing file system counts as no save, and a null flag manager below counts as not played.
    // A save that is found rules the intro out even under DEBUG_INTRO_PLAY_ALWAYS.
    const bool continued = files && files->DoesExist(kWorldStateSave);
    const bool played = flags && flags->HasFlag("intro_has_played");
    if (!continued && (!played || DEBUG_INTRO_PLAY_ALWAYS)) {
        StartIntro(flags);
    }
}

void StartIntro(PersistentFlagManager* flags)
{
    gFlags = flags;
    // Must come before the state is replaced: the reset wipes the step entity's id and the music
    // handle, and without them the old entity and music could no longer be stopped.
    EndIntro();
    IntroState& intro = GetIntroState();
    intro = IntroState();
    intro.table = &GetDefaultIntro();
    intro.frame_timer_mode = IsPlayback();
    if (WorldStateComponent* state = WorldState()) {
        state->intro_weather = true;
    }
    if (AudioEngine* audio = GetAudioEngine()) {
        intro.music = audio->PlayEvent(intro.table->music_bank, intro.table->music_event, AudioPlayParams());
    }
    logger << "Starting the intro sequence\n";
}

bool IntroFrameStep(float dt)
{
    IntroState& intro = GetIntroState();
    const bool paused = GetGamePause().IsPaused();
    AudioEngine* audio = GetAudioEngine();
    if (AudioPlayParams* music = audio && intro.music >= 0 ? audio->GetEventInstance(intro.music) : nullptr) {
        music->is_playing = !paused;
    }
    if (!paused && intro.table) {
        intro.Update(dt, gWorld);
        // Update can clear the table, so it is tested again to log the end, and this same call
        // then returns false. While paused the table stays set and the result stays true.
        if (!intro.table) {
            logger << "The intro sequence ended\n";
        }
    }
    return IsIntroSequenceRunning();
}

void EndIntro()
{
    IntroState& intro = GetIntroState();
    // The entity is looked up by its registry id, and one that is not found is skipped. Resetting
    // the id and the handle below leaves a second call nothing to stop.
    if (ZEF::Entity* entity = EntityRegistry::GetEntity(intro.step_entity)) {
        entity->Kill();
    }
    intro.step_entity = 0;
    AudioEngine* audio = GetAudioEngine();
    if (AudioPlayParams* music = audio && intro.music >= 0 ? audio->GetEventInstance(intro.music) : nullptr) {
        music->is_alive = false;
    }
    intro.music = -1;
    intro.table = nullptr;
}

bool IsSpawningAllowedByIntro()
{
    // The running test comes first because EndIntro leaves the values as they were; a leftover
    // false must not block spawning afterwards.
    return !IsIntroSequenceRunning() || GetIntroState().values.allow_spawning;
}
