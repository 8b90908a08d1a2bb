#pragma once
// The wake-up intro of a new game: the camera hangs in the night sky while a constellation shows on the
// beats of the intro music, the sky brightens to dawn, the camera comes down onto the start and the
// player wakes and stands up before the controls are handed over. The sequence is a table of steps, each
// lasting a number of beats (-1: until the step says it is done), each with a routine that blends a small
// state record from its values at the step's start by the step's progress; the runner writes that record
// into the world every frame. Beats come from the music's timeline, or from a frame timer (a playback
// counts them so, to see the same intro on any machine).
//
// The runner reaches the world through IIntroWorld, which the game installs (intro_world.cpp) and tests
// fake. One process-wide state; main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEF {
class Entity;
}

using IntroVec2 = kuvo::math::CVector2<float>;

// The values a step blends and the runner writes into the world.
struct IntroValues
{
    IntroVec2 camera_centre{200.0f, -3000.0f};
    float time_of_day = 0.5f; // kept in [0, 1) by the runner
    float fade = 0.0f;
    float sunset_alpha = 0.0f;
    int32_t sky_elements = 0; // the stars of the background
    float sky_scroll_speed = 0.0f;
    float wind = 0.0f;
    float fog = 0.0f;
    float rain = 0.0f;
    float camera_blend = 0.0f;  // from the intro camera (0) to the player's (1)
    bool step_finished = false; // an open step (-1 beats) is over
    bool allow_spawning = false;
    bool players_asleep = false;
};

// What the runner does to the world beyond its own record.
class IIntroWorld
{
public:
    virtual ~IIntroWorld() = default;
    // The music's position in seconds and its beat count; false when it has no timeline (not playing).
    virtual bool MusicTimeline(int32_t music, float& seconds, int32_t& beats) = 0;
    // Loads an entity file at a position; null when it does not load.
    virtual ZEF::Entity* LoadEntity(const std::string& file, const IntroVec2& position) = 0;
    virtual void AddPersistentFlag(const std::string& flag) = 0;
    // The game's frame number.
    virtual int32_t Frame() = 0;
    // The entities tagged "player_unit".
    virtual std::vector<ZEF::Entity*> PlayerUnits() = 0;
    // Whether the tag "player_unit" is known to the entities at all (an entity has carried it).
    virtual bool PlayerTagKnown() = 0;
    virtual void PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority) = 0;
    // The all-time death count of the statistics.
    virtual int32_t DeathCount() = 0;
    virtual IntroVec2 MouseWorldPosition() = 0;
    virtual void PlayCue(const std::string& bank, const std::string& event) = 0;
    // Writes the frame's values: world state, sky, camera, overlay.
    virtual void WriteValues(const IntroValues& values, float dt) = 0;
};

using IntroRoutine = void (*)(const IntroValues& start, float progress, IntroValues& state,
                              IIntroWorld& world);

struct IntroStep
{
    int32_t beats; // -1: until the step's routine raises step_finished
    IntroRoutine routine;
    const char* entity_file; // loaded at the camera when the step starts; null for none
};

struct IntroDefinition
{
    const IntroStep* steps = nullptr;
    int32_t count = 0;
    const char* music_bank = "";
    const char* music_event = "";
    float tempo = 90.0f; // beats a minute
};

// The wake-up intro: 27 steps, "music/intro/00" of the music bank at 90 beats a minute.
const IntroDefinition& GetDefaultIntro();

// Frames without music after which the intro gives up (the music never started).
inline constexpr int32_t kIntroMusicGiveUpFrames = 240;

struct IntroState
{
    IntroValues start;
    IntroValues values;
    int32_t last_processed_step = -1;
    int32_t current_step = 0;
    int32_t frames_run = 0;
    float step_start_time = 0.0f;
    float time_in_step = 0.0f;
    float progress = 0.0f;
    int32_t music = -1;
    int32_t last_music_beat = 0;
    int32_t beats_in_step = -1;
    const IntroDefinition* table = nullptr; // the intro runs while it is set
    bool frame_timer_mode = false;
    bool music_started = false; // the music's timeline has run; losing it then switches to the frame timer
    float timer_time = 0.0f;    // in music mode the music's last time, where the frame timer would carry on
    float time_since_beat = 0.0f;
    uint32_t step_entity = 0; // registry id of the step's entity, 0 for none

    // One frame of the runner; nothing when no table is set.
    void Update(float dt, IIntroWorld& world);
};

IntroState& GetIntroState();
bool IsIntroSequenceRunning();

// 0 below a, 1 from b on, linear between.
float InverseLerp01(float a, float b, float v);
// Halves away from zero.
int32_t RoundHalfAway(float v);
// 2x^2 below 0.5, 1 - 2(1 - x)^2 from there.
float QuadEaseInOut(float x);

// [SECTION] The routines of the table (exposed for their tests)
void IntroCommonBlend(const IntroValues& start, float x, IntroValues& state);
void IntroClosingStep(const IntroValues& start, float x, IntroValues& state, IIntroWorld& world);
void StandUpStep(const IntroValues& start, float x, IntroValues& state, IIntroWorld& world);
