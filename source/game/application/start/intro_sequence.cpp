/*
 * Plays the opening of a new world as a table of steps timed in music beats. Each frame Update
 * reads the music's clock, ends the current step when its beats are used up, and calls the step's
 * routine with the values frozen at the step's start and a progress from 0 to 1. The routine
 * writes the live values, which then go to the world through IIntroWorld. The last two steps also
 * act on the players: they fall asleep, stand up and get their controls back, which ends the
 * sequence.
 */
#include "game/application/start/intro_sequence.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/system_manager.h"
#include "component_updators/sprites/sprite_queries.h"
#include "components/damage/lifetime_component.h"
#include "components/items/inventory2_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_animator_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "persistence/magic_numbers.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kPlayerTag[] = "player_unit";
constexpr char kTorchStandFile[] = "data/entities/props/physics_torch_stand_intro.xml";
constexpr char kControlsTrigger[] = "data/entities/buildings/controls_wasd_trigger.xml";
constexpr char kEventCues[] = "data/audio/Desktop/event_cues.snd";
constexpr char kControlsCue[] = "event_cues/intro_enable_controls/create";
constexpr char kSleep[] = "intro_sleep";
constexpr char kStandUp[] = "intro_stand_up";
constexpr int32_t kAnimationPriority = 10;
// At 60 frames a second this is about 16.7 s, far beyond the 4 beats (2.7 s at tempo 90) of the
// longest step with an entity, so normally the step's end removes the entity, not its lifetime.
constexpr int32_t kStepEntityFrames = 1000;
// The sky never holds more stars than this.
constexpr int32_t kMaxSkyElements = 3500;
// In the rock niche under the start's ground west of the gantry (data/biome/_pixel_scenes.xml), in sight
// of the waking player and out of the walkers' way: the stand's foot (13 below its place) is on the
// niche's floor.
const IntroVec2 kTorchStand{270.0f, -90.0f};
// Where a sleeping player's aim rests, relative to the player. PutPlayersToSleep and
// BlendStandingUp must share it, or the aim would jump when the player starts to rise.
const IntroVec2 kRestOffset{50.0f, 50.0f};
// The camera's centre at the end of the closing step. Its x equals the one CameraRises ends on, so
// the descent is straight down.
const IntroVec2 kLanding{200.0f, -100.0f};

// Not clamped: the steps rely on RunStep keeping x within 0 to 1.
float Lerp(float s, float t, float x)
{
    return s + (t - s) * x;
}

IntroVec2 Lerp(const IntroVec2& s, const IntroVec2& t, float x)
{
    return s + (t - s) * x;
}

// A star count: rounded, and nothing below one star.
int32_t SkyCount(float v)
{
    // 0.4 gives no star, 0.5 gives one; negative values give none.
    const int32_t n = RoundHalfAway(v);
    return n < 1 ? 0 : n;
}

ZEF::EntityManager& Entities()
{
    return *GetGlobalEntityManager();
}

// For a step that only shows its entity: the values stay as they are.
void Nothing(const IntroValues&, float, IntroValues&, IIntroWorld&) {}

void SkyAppears(const IntroValues& s, float x, IntroValues& o, IIntroWorld&)
{
    o.sky_elements = SkyCount(Lerp(static_cast<float>(s.sky_elements), 1200.0f, x));
}

void SkyTurns(const IntroValues& s, float x, IntroValues& o, IIntroWorld&)
{
    o.sky_scroll_speed = Lerp(s.sky_scroll_speed, -1.0f, x);
    IntroCommonBlend(s, x, o);
}

void CameraRises(const IntroValues& s, float x, IntroValues& o, IIntroWorld&)
{
    o.camera_centre = Lerp(s.camera_centre, IntroVec2(200.0f, -1500.0f), QuadEaseInOut(x));
    o.sky_scroll_speed = Lerp(s.sky_scroll_speed, -1.0f, x);
    o.sky_elements = SkyCount(Lerp(static_cast<float>(s.sky_elements), 1000.0f, x));
    // Set from x alone, not blended from the start value, so the wind begins at 0 here and leaves
    // the step at about 0.2.
    o.wind = 0.2f * x;
    IntroCommonBlend(s, x, o);
}

// Each of these steps multiplies the wind by 1.5 up to 10: from 0.2 it goes to 0.3, 0.45 and so
// on, and the tenth step in a row reaches the cap (7.7 * 1.5 is over 10). The fade is at 1 after
// the first of them and then holds.
void Constellation(const IntroValues& s, float x, IntroValues& o, IIntroWorld&)
{
    o.fade = Lerp(s.fade, 1.0f, x);
    IntroCommonBlend(s, x, o);
    o.wind = Lerp(s.wind, std::min(s.wind * 1.5f, 10.0f), x);
}

// The counterpart of Constellation: the wind drops by a third, never to a target below 1, so 10
// falls to about 6.7 and the next Constellation step brings it back to 10.
void ConstellationCalm(const IntroValues& s, float x, IntroValues& o, IIntroWorld&)
{
    o.fade = Lerp(s.fade, 1.0f, x);
    IntroCommonBlend(s, x, o);
    o.wind = Lerp(s.wind, std::max(s.wind / 1.5f, 1.0f), x);
    o.sunset_alpha = Lerp(s.sunset_alpha, 0.2f, x);
}

void LogoFades(const IntroValues& s, float x, IntroValues& o, IIntroWorld&)
{
    o.fade = Lerp(s.fade, 0.0f, x);
    IntroCommonBlend(s, x, o);
    o.wind = Lerp(s.wind, std::max(s.wind / 1.5f, 1.0f), x);
    o.sunset_alpha = Lerp(s.sunset_alpha, 0.0f, x);
}

// The number is pasted between string literals, so it must itself be a literal: "00" gives
// "constellation00.xml".
#define INTRO_CONSTELLATION(n)                                                                               \
    {                                                                                                        \
        2, Constellation, "data/entities/intro/constellation" n ".xml"                                       \
    }

// Beats, routine and the entity shown meanwhile. The counted steps add up to 84 beats, 56 s at
// tempo 90, of which the last 24 (16 s) are the closing step. A count of -1 marks an open step,
// which lasts until its routine sets step_finished. Since each step starts from the values the one
// before left, moving an entry changes the later ones too.
const IntroStep kIntroSteps[] = {
    {3, Nothing, "data/entities/intro/constellation_varrin_games.xml"},
    {5, SkyAppears, nullptr},
    {4, SkyTurns, nullptr},
    {4, CameraRises, nullptr},
    INTRO_CONSTELLATION("00"),
    INTRO_CONSTELLATION("01"),
    INTRO_CONSTELLATION("02"),
    INTRO_CONSTELLATION("03"),
    INTRO_CONSTELLATION("04"),
    INTRO_CONSTELLATION("05"),
    INTRO_CONSTELLATION("06"),
    INTRO_CONSTELLATION("07"),
    INTRO_CONSTELLATION("08"),
    INTRO_CONSTELLATION("09"),
    INTRO_CONSTELLATION("10"),
    INTRO_CONSTELLATION("11"),
    {2, ConstellationCalm, "data/entities/intro/constellation12.xml"},
    INTRO_CONSTELLATION("13"),
    INTRO_CONSTELLATION("14"),
    INTRO_CONSTELLATION("15"),
    INTRO_CONSTELLATION("16"),
    INTRO_CONSTELLATION("17"),
    {2, ConstellationCalm, "data/entities/intro/constellation18.xml"},
    {2, ConstellationCalm, "data/entities/intro/constellation19.xml"},
    {4, LogoFades, "data/entities/intro/constellation_tolvek_logo.xml"},
    {24, IntroClosingStep, nullptr},
    {-1, StandUpStep, nullptr},
};

#undef INTRO_CONSTELLATION

// [SECTION] The closing step's players

void PutPlayersToSleep(IntroValues& o, IIntroWorld& world)
{
    // Until a player has been made the tag is unknown, and the block waits; once it is known the players
    // tagged are put to sleep, none when there are none.
    if (!world.PlayerTagKnown()) {
        return;
    }
    for (ZEF::Entity* player : world.PlayerUnits()) {
        world.PlayAnimation(player, kSleep, kAnimationPriority);
        ZEF::ComponentIterator<ControlsComponent> controls =
            Entities().GetComponentIterator<ControlsComponent>(player);
        while (ControlsComponent* c = controls.NextEnabled()) {
            c->enabled = false;
            c->mMousePosition = player->GetPosition() + kRestOffset;
        }
        player->SetScaleX(1.0f);
        if (auto* inventory = Entities().GetFirstComponent<Inventory2Component>(player)) {
            // Hides the held item until BlendStandingUp grows it in.
            inventory->mIntroEquipItemLerp = 0.0f;
        }
    }
    // Stops the closing step from repeating this block on its later frames.
    o.players_asleep = true;
}

// How far the shown stand-up animation has run, 0 to below 1; 1 without a character sprite to read.
float StandUpProgress(ZEF::Entity* player)
{
    const SpriteComponent* sprite = GetFirstSpriteComponentWithTag(&Entities(), player, "character");
    const as::RectAnimation* animation =
        sprite && sprite->mSprite ? sprite->mSprite->current_rect_animation : nullptr;
    // Also keeps the division below from a frame count of 0. The 1 makes the caller show the item
    // fully and aim straight at the mouse.
    if (!animation || animation->frame_count <= 0) {
        return 1.0f;
    }
    return static_cast<float>(sprite->mSprite->current_frame) / static_cast<float>(animation->frame_count);
}

// Only the animator's last state counts, so this turns false once the stand-up animation is no
// longer at the back of the list; StandUpStep takes that as the end of rising.
bool IsStandingUp(ZEF::Entity* player)
{
    const auto* animator = Entities().GetFirstComponent<SpriteAnimatorComponent>(player);
    return animator && !animator->mStates.empty() && animator->mStates.back().name == kStandUp;
}

// While the player rises, the held item grows in and the aim swings from the rest point to the mouse.
void BlendStandingUp(ZEF::Entity* player, IIntroWorld& world)
{
    const float g = StandUpProgress(player);
    if (auto* inventory = Entities().GetFirstComponent<Inventory2Component>(player)) {
        // The item grows in during a tenth of the animation: nothing up to 0.5, half at 0.55, full
        // from 0.6.
        inventory->mIntroEquipItemLerp = InverseLerp01(0.5f, 0.6f, g);
    }
    const IntroVec2 rest = player->GetPosition() + kRestOffset;
    const IntroVec2 mouse = world.MouseWorldPosition();
    ZEF::ComponentIterator<ControlsComponent> controls =
        Entities().GetComponentIterator<ControlsComponent>(player);
    while (ControlsComponent* c = controls.NextEnabled()) {
        c->mMousePosition = rest + (mouse - rest) * g;
        // The aim runs from the hitbox centre, while the rest point is measured from the entity's
        // position.
        c->mAimingVector = c->mMousePosition - GetEntityHitboxCenter(&Entities(), player);
        const float length =
            std::sqrt(c->mAimingVector.x * c->mAimingVector.x + c->mAimingVector.y * c->mAimingVector.y);
        // With the mouse exactly on the centre the direction is zero instead of a division by 0.
        c->mAimingVectorNormalized =
            length > 0.0f ? c->mAimingVector * (1.0f / length) : IntroVec2(0.0f, 0.0f);
    }
}

// Returns input to the player, places the controls trigger at the player's feet position and plays
// its cue. The flag set at the end is read by EndStepIfDone on the next frame, which closes the
// open step.
void HandOverControls(ZEF::Entity* player, IntroValues& o, IIntroWorld& world)
{
    ZEF::ComponentIterator<ControlsComponent> controls =
        Entities().GetComponentIterator<ControlsComponent>(player);
    while (ControlsComponent* c = controls.NextEnabled()) {
        c->enabled = true;
    }
    world.LoadEntity(kControlsTrigger, player->GetPosition());
    world.PlayCue(kEventCues, kControlsCue);
    o.step_finished = true;
}

// [SECTION] The runner's parts

void KillStepEntity(IntroState& intro)
{
    // The entity is kept as an id and looked up again, because it may have gone by itself; a
    // lookup without result is skipped.
    if (ZEF::Entity* entity = EntityRegistry::GetEntity(intro.step_entity)) {
        entity->Kill();
    }
    intro.step_entity = 0;
}

void SpawnStepEntity(IntroState& intro, const char* file, IIntroWorld& world)
{
    // Placed at the camera centre of the previous frame, since the step's routine runs only
    // afterwards.
    ZEF::Entity* entity = world.LoadEntity(file, intro.values.camera_centre);
    if (!entity) {
        return;
    }
    if (auto* lifetime = Entities().GetFirstComponent<LifetimeComponent>(entity)) {
        lifetime->creation_frame = world.Frame();
        // Replaces the kill frame that goes with the file's own lifetime; a negative lifetime
        // leaves kill_frame untouched.
        if (lifetime->lifetime >= 0) {
            lifetime->kill_frame = world.Frame() + kStepEntityFrames;
        }
    }
    intro.step_entity = EntityRegistry::AddEntity(entity);
}

// Counts the beats of this frame; the clock's time now.
float CountBeats(IntroState& intro, float beat_length, IIntroWorld& world)
{
    // Without music each call counts as 1/60 s, whatever the real frame time; at tempo 90 a beat
    // comes about every 40 frames.
    if (intro.frame_timer_mode) {
        intro.timer_time += 1.0f / 60.0f;
        intro.time_since_beat += 1.0f / 60.0f;
        if (intro.time_since_beat >= beat_length) {
            intro.last_music_beat += 1;
            intro.beats_in_step += 1;
            intro.time_since_beat = 0.0f;
        }
        return intro.timer_time;
    }
    float seconds = 0.0f;
    int32_t beats = 0;
    const bool timeline = world.MusicTimeline(intro.music, seconds, beats);
    // The music ended before the sequence did, as it can while the player stands up on a slow machine
    // (its timeline goes, or reads 0 on its way out), or it started over: the frame timer carries on
    // from the music's last time, so the sequence still ends by its own steps and hands the controls
    // over, not taking it for music that never started and giving up with the player asleep.
    if (intro.music_started && (!timeline || seconds < intro.timer_time)) {
        intro.frame_timer_mode = true;
        intro.time_since_beat = 0.0f;
        // Goes one level deep only, as the mode is now set; this frame is thus already counted by
        // the timer.
        return CountBeats(intro, beat_length, world);
    }
    // The music has not started yet: time stays 0 and no beat counts, so the first step waits
    // until the music comes or Update gives up.
    if (!timeline) {
        return 0.0f;
    }
    // Latched, so that a timeline lost later is told apart from one that never ran.
    intro.music_started = intro.music_started || seconds > 0.0f || beats > 0;
    intro.timer_time = seconds;
    if (beats > intro.last_music_beat) {
        intro.beats_in_step += beats - intro.last_music_beat;
        intro.last_music_beat = beats;
    }
    return seconds;
}

void EndStepIfDone(IntroState& intro, float now)
{
    const int32_t beats = intro.table->steps[intro.current_step].beats;
    // An open step ends by the flag its routine set on an earlier frame, a counted one by its
    // beats.
    const bool done = beats == -1 ? intro.values.step_finished : beats == intro.beats_in_step;
    if (!done) {
        return;
    }
    // Cleared before the snapshot, so the next step does not begin with the flag already set.
    intro.values.step_finished = false;
    intro.beats_in_step = 0;
    intro.step_start_time = now;
    // The next step blends from exactly where this one stopped, so nothing jumps even if the last
    // progress was just short of 1.
    intro.start = intro.values;
    intro.current_step += 1;
    KillStepEntity(intro);
}

// Needs a current_step inside the table, which Update checks after EndStepIfDone may have advanced
// it.
void RunStep(IntroState& intro, float beat_length, IIntroWorld& world)
{
    const IntroStep& step = intro.table->steps[intro.current_step];
    // True only on a step's first frame, because Update stores last_processed_step at its very
    // end; otherwise an entity would be made every frame.
    if (intro.current_step != intro.last_processed_step && step.entity_file) {
        SpawnStepEntity(intro, step.entity_file, world);
    }
    // An open step's count reads as the largest unsigned number: its progress stays near 0.
    const double length = static_cast<double>(static_cast<uint32_t>(step.beats)) * beat_length;
    // For example, 1 s into a 3-beat step at tempo 90 (2 s long) gives 0.5.
    const float progress = static_cast<float>(intro.time_in_step / length);
    intro.progress = progress > 0.0f ? std::min(progress, 1.0f) : 0.0f;
    step.routine(intro.start, intro.progress, intro.values, world);
    if (intro.progress > 0.999f) {
        KillStepEntity(intro);
    }
}

} // namespace

const IntroDefinition& GetDefaultIntro()
{
    // Beats are counted from the music while progress in seconds comes from the tempo given here,
    // so the two must agree: with a tempo too low, steps would end before their blends do.
    static const IntroDefinition intro{kIntroSteps, static_cast<int32_t>(std::size(kIntroSteps)),
                                       "data/audio/Desktop/music.snd", "music/intro/00", 90.0f};
    return intro;
}

IntroState& GetIntroState()
{
    static IntroState state;
    return state;
}

// The table pointer doubles as the running flag; Update clears it at the end and when it gives up.
bool IsIntroSequenceRunning()
{
    return GetIntroState().table != nullptr;
}

// Where v lies between a and b, clamped to 0 and 1. With a equal to b one of the two tests returns
// first, so the division never sees 0.
float InverseLerp01(float a, float b, float v)
{
    if (a > v) {
        return 0.0f;
    }
    if (b <= v) {
        return 1.0f;
    }
    return (v - a) / (b - a);
}

int32_t RoundHalfAway(float v)
{
    return static_cast<int32_t>(v >= 0.0f ? std::floor(v + 0.5f) : std::floor(v - 0.5f));
}

// Slow at both ends: 0.25 gives 0.125, 0.75 gives 0.875, and the halves meet at 0.5.
float QuadEaseInOut(float x)
{
    return x < 0.5f ? 2.0f * x * x : 1.0f - 2.0f * (1.0f - x) * (1.0f - x);
}

// Doubles the stars over the step up to the cap: 1200 grows to 2400, and 2400 to 3500, where later
// steps hold it. It overwrites sky_elements.
void IntroCommonBlend(const IntroValues& s, float x, IntroValues& o)
{
    const int32_t target = 2 * s.sky_elements < kMaxSkyElements ? 2 * s.sky_elements : kMaxSkyElements;
    o.sky_elements = SkyCount(Lerp(static_cast<float>(s.sky_elements), static_cast<float>(target), x));
}

// Brings the camera down to the start and wakes the world. At tempo 90 its 16 s run so: the stars
// shrink to the death count by 5.3 s, the time of day moves from 4.8 to 12.8 s, spawning opens and
// the camera blend begins at 11.2 s, and the players are told to stand up from 14.4 s.
void IntroClosingStep(const IntroValues& s, float x, IntroValues& o, IIntroWorld& world)
{
    o.camera_centre = Lerp(s.camera_centre, kLanding, QuadEaseInOut(x));
    o.wind = Lerp(s.wind, 0.0f, x);
    o.sky_elements = SkyCount(Lerp(static_cast<float>(s.sky_elements), static_cast<float>(world.DeathCount()),
                                   std::min(3.0f * x, 1.0f)));
    o.sunset_alpha = Lerp(s.sunset_alpha, 1.0f, x);
    o.sky_scroll_speed = Lerp(s.sky_scroll_speed, 0.0f, x);
    // The target lies above 1 so that time runs forward through the wrap; Update brings the final
    // 1.6 down to 0.6.
    o.time_of_day = Lerp(s.time_of_day, 1.6f, InverseLerp01(0.3f, 0.8f, x));
    const bool allow = x >= 0.7f;
    // Compares with the previous frame's flag, so the stand is loaded on the frame the flag flips
    // and not on each one after; the assignment must stay below.
    if (allow != o.allow_spawning) {
        world.LoadEntity(kTorchStandFile, kTorchStand);
    }
    o.allow_spawning = allow;
    o.camera_blend = QuadEaseInOut(InverseLerp01(0.7f, 1.0f, x));
    o.fog = Lerp(s.fog, INTRO_WEATHER_FOG, x);
    o.rain = Lerp(s.rain, INTRO_WEATHER_RAIN, x);
    // Asked every frame until it succeeds, since the player may be made after this step begins.
    if (!o.players_asleep) {
        PutPlayersToSleep(o, world);
    }
    if (x > 0.9f) {
        world.AddPersistentFlag("intro_has_played");
        for (ZEF::Entity* player : world.PlayerUnits()) {
            world.PlayAnimation(player, kStandUp, kAnimationPriority);
        }
    }
}

// Runs in the open last step, so progress is ignored and the animation itself sets the pace.
void StandUpStep(const IntroValues&, float, IntroValues& o, IIntroWorld& world)
{
    for (ZEF::Entity* player : world.PlayerUnits()) {
        if (IsStandingUp(player)) {
            BlendStandingUp(player, world);
        } else {
            HandOverControls(player, o, world);
        }
    }
}

// One frame of the sequence. The order matters: beats are counted, a finished step is closed, the
// time in the step is taken from the possibly new start, and only then does a routine run. A new
// step therefore begins at progress 0 in the same frame the old one ended.
void IntroState::Update(float dt, IIntroWorld& world)
{
    if (!table || current_step >= table->count) {
        return;
    }
    const float beat_length = 60.0f / table->tempo;
    if (last_processed_step == -1) {
        // The frame timer then counts its first beat at once instead of one beat length later.
        time_since_beat = beat_length;
    }
    const float now = CountBeats(*this, beat_length, world);
    EndStepIfDone(*this, now);
    time_in_step = now - step_start_time;
    if (current_step < table->count) {
        RunStep(*this, beat_length, world);
    } else {
        // The last step has ended; the final values are still written below.
        table = nullptr;
    }
    // A clock still at 0 after this many frames means the music never started. The intro is marked
    // as played and dropped, so the game does not wait on its first step for good.
    if (frames_run > kIntroMusicGiveUpFrames && now == 0.0f) {
        world.AddPersistentFlag("intro_skipped_music_bug");
        world.AddPersistentFlag("intro_has_played");
        table = nullptr;
    }
    // Keeps the written time below 1. Routines blend from the frozen start values, so wrapping
    // here does not disturb a blend under way.
    while (values.time_of_day >= 1.0f) {
        values.time_of_day -= 1.0f;
    }
    world.WriteValues(values, dt);
    frames_run += 1;
    last_processed_step = current_step;
}
