#pragma once
// ExplosionContext: what explosions and game effects need of the layers above gameplay and of the running
// world: the sound, the screen shake, the verlet bodies' push list, the tunables, and the main thread's
// random generator (seeded by the game from the session, so that a playback explodes alike). The game fills
// it when a world is live and clears it when the world goes; a test fills what it looks at. Unset hooks do
// nothing. Main thread only.

#include "grid/core/grid_random.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ZEF {
class Entity;
}

struct ExplosionTunables
{
    float stain_percentage = 0.4f;             // stain width as a share of the radius
    bool randomize_large_rays = true;          // a ragged hole outline above radius 60
    int32_t falling_dirt_probability = 0;      // percent of destroyed powder that turns to dirt
    int32_t gore_probability = 60;             // percent
    int32_t gore_hole_probability = 30;        // percent
    float audio_no_sound_below_radius = 2.05f; // pixels
    float audio_small_sound_max_radius = 7.0f; // pixels
    // The largest radius an explosion carves, in pixels: the carve touches every world area in reach, so
    // a radius from outside data is cut to it.
    float radius_max = 256.0f;
};

// The game effects' tunables (the game copies them in).
struct GameEffectTunables
{
    int32_t electrocution_resistance_frames = 60;
    float fire_movement_multiplier = 1.25f;
    float movement_faster_multiplier = 1.5f;
    int32_t stains_drop_faster_multiplier = 10;
    int32_t global_gore_multiplier = 3;
    int32_t extra_money_trick_kill_multiplier = 2;
    float damage_multiplier_coeff = 5.0f;
    int32_t invisibility_shot_cooldown_frames = 300;
    int32_t teleportitis_cooldown_frames = 60;
    float teleportitis_damage_multiplier = 0.8f;
    float movement_slower_multiplier_min = 0.6f;
    float movement_slower_multiplier_max = 0.85f;
    float damage_indicator_random_offset = 5.0f; // pixels
    bool player_polymorph_enabled = true;
};

struct ExplosionContext
{
    // The explosion sound: bank file, event, position, and the event's "size" parameter.
    std::function<void(const std::string& bank, const std::string& event, const kuvo::math::CVector2<float>&,
                       float size)>
        play_sound;
    std::function<void(float strength, const kuvo::math::CVector2<float>& position)> screen_shake;
    ExplosionTunables tunables;
    GameEffectTunables game_effects;
    grid::GridRandomUtility random{0x0e5b10d3u};

    // [SECTION] Polymorph
    // The world's seed orders the random forms alike in every run of a world.
    uint32_t world_seed = 0;
    // A player's new form takes over the player's role; a restored player takes it back from the form.
    std::function<void(ZEF::Entity* old_entity, ZEF::Entity* new_entity)> polymorph_player;
    std::function<void(ZEF::Entity* old_entity, ZEF::Entity* new_entity)> replace_player;
    // A translated game log line by its key (a player's polymorph and blindness); an important message
    // by its title and description keys.
    std::function<void(const std::string& key)> log_line;
    std::function<void(const std::string& title, const std::string& description)> important_message;
};

ExplosionContext& GetExplosionContext();

// low .. high with both bounds included; high below low gives low without a draw (data may name the
// bounds either way round, and an empty span must never divide).
int32_t ExplosionRandomRange(grid::GridRandomUtility& random, int32_t low, int32_t high);
