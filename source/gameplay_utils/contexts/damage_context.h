#pragma once
// DamageContext: what the damage systems need of the layers above them and of the tunables. The game
// fills it at start (audio, the in-world damage numbers, the debug settings, the measured frame rate,
// the tunables' values); a test fills what it looks at. Unset hooks do nothing. Main thread only, but
// for the gather's read of the frame rate.

#include "grid/core/grid_random.h"
#include "reflection/enum_tables.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <string>

class GameEffectComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class SpriteComponent;

// The hurt flash: the sprites' shader slot it takes, the programs of its two kinds (a plain and a
// critical hit), and the empty program that ends it.
inline constexpr int32_t kHurtFlashSlot = 2;
inline constexpr int32_t kHurtFlashProgram = 5;
inline constexpr int32_t kHurtFlashSecondProgram = 6;
inline constexpr int32_t kHurtFlashEnd = 17;
// Every sprite of the entity (or only its enabled ones) shows the program in the hurt-flash slot.
void SetHurtFlash(ZEF::Entity* entity, int32_t program, bool enabled_only);

// The floating number of one hit, as the damage step asks the in-world text display to show it.
struct DamageNumber
{
    std::string text;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    bool critical = false;
    kuvo::math::CVector2<float> position;
};

struct DamageTunables
{
    bool report_damage_type = true;
    float ui_damage_indicator_random_offset = 5.0f;
    int32_t damage_blood_amount_min = 20;
    int32_t damage_blood_amount_max = 40;
    int32_t damage_blood_spray_chance = 20;
    float ragdoll_own_velocity_impulse_multiplier = 2.5f;
    float ragdoll_critical_hit_force_multiplier = 3.0f;
    int32_t ragdoll_fire_death_ignite_every_n_pixel = 3;
    float ragdoll_fx_explosion_rotation = 0.1f;
    float ragdoll_blood_multiplier = 2.0f;
    bool design_fire_damage_based_on_max_hp = true;
    bool design_enemy_health_drops = true;
    bool design_enemy_2x_money_drops = true;
    float damage_fire_damage_max_hp_min_bound = 0.8f;
};

struct DamageContext
{
    // The manager whose entities take damage; null reads the global one.
    ZEF::EntityManager* entities = nullptr;
    // Plays the named event on the entity's audio components.
    std::function<void(ZEF::Entity*, const std::string&)> play_entity_event;
    // Plays the named event at a world point.
    std::function<void(const std::string&, float, float)> play_event_at;
    // Shows a damage number; unset, or report_damage false: no numbers.
    std::function<void(const DamageNumber&)> show_damage_number;
    std::function<bool()> report_damage;
    // The debug settings that keep players alive and that turn the drops of deaths off.
    std::function<bool()> player_never_dies;
    std::function<bool()> trailer_mode;
    // Frames counted in the platform's last full second (0 before the first one has passed).
    std::function<int32_t()> measured_frame_rate;
    // Lowers the strength of the screen's additive hurt overlay by the amount, not below 0.
    std::function<void(float)> fade_hurt_overlay;
    // Sets the screen's additive overlay to the drowning tint of that strength.
    std::function<void(float)> set_drowning_tint;
    // Plays the entity's audio loop carrying the component tag with the "intensity" parameter.
    std::function<void(ZEF::Entity*, const std::string&, float)> play_tagged_loop;
    // The text of a translation key (a text without "$" stays as it is); unset: keys stay keys.
    std::function<std::string(const std::string&)> translate;
    // A line for the game's on-screen log.
    std::function<void(const std::string&)> game_log;
    // A title and its description in the middle of the screen, through the game's log.
    std::function<void(const std::string& title, const std::string& description)> game_log_important;
    // Puts the shader program into the hurt-flash slot of the sprite's render entry (the empty program
    // ends the flash); a sprite without an entry is skipped. Unset: sprites never flash.
    std::function<void(SpriteComponent&, int32_t)> set_hurt_flash;
    // The entity's game effect of the kind, loaded from the kind's own effect file when it has none (the
    // load may decline, as electrocution does by the electricity multiplier); null when there is none.
    // Unset: only an effect the entity already has is found.
    std::function<GameEffectComponent*(ZEF::Entity*, GAME_EFFECT::Enum)> get_or_load_game_effect;
    // Marks the player as under water for this frame's world sounds.
    std::function<void()> mark_under_water;
    DamageTunables tunables;
    // The main thread's draws of the damage step and the death; seeded by the game from the session.
    grid::GridRandomUtility random{0x5eed1234u};
};

DamageContext& GetDamageContext();
ZEF::EntityManager* DamageEntities();
int32_t DamageGameFrame();
// The entity's effect of the kind through get_or_load_game_effect, or the one it has when that is unset.
GameEffectComponent* GetOrLoadGameEffect(ZEF::Entity* entity, GAME_EFFECT::Enum kind);
