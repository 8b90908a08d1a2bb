/*
 * Describes one gun action as a table of rows from which the class below gets its data members,
 * defaults and reflection. Each row of the list macro gives a type, a name, a default, metadata
 * and a description, and the class hands that list to the record macro instead of declaring fields
 * by hand. No game logic lives here: the record carries values, and the matching .cpp compiles the
 * reflected operations once. A change to a row therefore reaches the members and those operations
 * together, and files that include this header have to be rebuilt with it.
 */
#pragma once
// ConfigGunActionInfo: one action card of the gun action table: its identity, spawn rules, mana cost and
// every value it adds to a shot.

#include "reflection/reflected_record.h"

// Each row but the last must end in a backslash, and a // comment inside the list would swallow
// the rows after it, because lines are joined before comments are removed. A comma outside
// parentheses splits a macro argument, so a type such as a two-parameter template needs an alias
// first. The spawn level and spawn probability texts are parallel lists: with levels "1,2" and
// probabilities "0.5,0.2", level 2 goes with 0.2, so edit both together. The two angles are
// half-widths: spread_degrees 10 means -10 to +10, a fan of 20 degrees, and 180 covers the full
// circle.
#define CONFIG_GUN_ACTION_INFO_MEMBERS(X)                                                                    \
    X(std::string, action_id, "", kuvo::meta::Plain(), "")                                                   \
    X(std::string, action_name, "", kuvo::meta::Plain(), "")                                                 \
    X(std::string, action_description, "", kuvo::meta::Plain(), "")                                          \
    X(std::string, action_sprite_filename, "", kuvo::meta::Plain(), "")                                      \
    X(std::string, action_unidentified_sprite_filename, "data/ui_gfx/gun_actions/unidentified.png",          \
      kuvo::meta::Plain(), "")                                                                               \
    X(int, action_type, 0, kuvo::meta::Plain(), "")                                                          \
    X(std::string, action_spawn_level, "", kuvo::meta::Plain(),                                              \
      "comma separated values should match probabilities")                                                   \
    X(std::string, action_spawn_probability, "", kuvo::meta::Plain(),                                        \
      "comma separated values should match levels")                                                          \
    X(std::string, action_spawn_requires_flag, "", kuvo::meta::Plain(),                                      \
      "if set, requires that this persistent flag is set for spawn probablities to be something else than "  \
      "0")                                                                                                   \
    X(int, action_max_uses, -1, kuvo::meta::Plain(), "-1 = infinite otherwise it's the amount specified")    \
    X(std::string, custom_xml_file, "", kuvo::meta::Plain(),                                                 \
      "if set, this will be used instead of 'action.xml'")                                                   \
    X(float, action_mana_drain, 10.0f, kuvo::meta::Plain(), "how much mana does this action drain?")         \
    X(bool, action_is_dangerous_blast, false, kuvo::meta::Plain(), "")                                       \
    X(int, action_draw_many_count, 0, kuvo::meta::Plain(), "")                                               \
    X(bool, state_shuffled, false, kuvo::meta::Plain(), "")                                                  \
    X(int, state_cards_drawn, 0, kuvo::meta::Plain(), "")                                                    \
    X(bool, state_discarded_action, false, kuvo::meta::Plain(), "")                                          \
    X(bool, state_destroyed_action, false, kuvo::meta::Plain(), "")                                          \
    X(int, fire_rate_wait, 0, kuvo::meta::Plain(), "")                                                       \
    X(float, speed_multiplier, 1.0f, kuvo::meta::Plain(), "")                                                \
    X(float, child_speed_multiplier, 1.0f, kuvo::meta::Plain(), "")                                          \
    X(float, dampening, 1.0f, kuvo::meta::Plain(), "")                                                       \
    X(float, explosion_radius, 0.0f, kuvo::meta::Plain(), "")                                                \
    X(float, spread_degrees, 0.0f, kuvo::meta::Range(0.0f, 180.0f),                                          \
      "in 360 degrees, randomizes the direction of the bullet -spread_degrees to +spread_degrees")           \
    X(float, pattern_degrees, 0.0f, kuvo::meta::Range(0.0f, 180.0f),                                         \
      "in 360 degrees, if != 0, distributes the bullets to an even pattern from -pattern_degrees to "        \
      "+pattern_degrees")                                                                                    \
    X(float, screenshake, 0.0f, kuvo::meta::Plain(), "")                                                     \
    X(float, recoil, 0.0f, kuvo::meta::Plain(), "")                                                          \
    X(float, damage_melee_add, 0.0f, kuvo::meta::Plain(), "TODO - is this used anywhere?")                   \
    X(float, damage_projectile_add, 0.0f, kuvo::meta::Plain(),                                               \
      "if change to mul - take into account that default is 0")                                              \
    X(float, damage_electricity_add, 0.0f, kuvo::meta::Plain(), "")                                          \
    X(float, damage_fire_add, 0.0f, kuvo::meta::Plain(), "TODO - is this used anywhere?")                    \
    X(float, damage_explosion_add, 0.0f, kuvo::meta::Plain(), "")                                            \
    X(int, damage_critical_chance, 0, kuvo::meta::Range(0, 100), "the chance of a critical hit. ]0-100[")    \
    X(float, damage_critical_multiplier, 0.0f, kuvo::meta::Range(0.0f, 10.0f),                               \
      "multiplier that is applied to all damage types on a critical hit")                                    \
    X(float, explosion_damage_to_materials, 0.0f, kuvo::meta::Plain(), "")                                   \
    X(float, knockback_force, 0.0f, kuvo::meta::Plain(), "how much knockback it does to enemies")            \
    X(int, reload_time, 0, kuvo::meta::Plain(), "")                                                          \
    X(int, lightning_count, 0, kuvo::meta::Plain(), "")                                                      \
    X(std::string, material, "", kuvo::meta::Plain(), "")                                                    \
    X(int, material_amount, 0, kuvo::meta::Plain(), "")                                                      \
    X(std::string, trail_material, "", kuvo::meta::Plain(), "")                                              \
    X(int, trail_material_amount, 0, kuvo::meta::Plain(), "")                                                \
    X(int, bounces, 0, kuvo::meta::Plain(), "")                                                              \
    X(float, gravity, 0.0f, kuvo::meta::Plain(), "")                                                         \
    X(float, light, 0.0f, kuvo::meta::Plain(), "")                                                           \
    X(float, blood_count_multiplier, 1.0f, kuvo::meta::Plain(),                                              \
      "ProjectileComponent has blood_count_multiplier, it tells how much blood is generated when this hits " \
      "an entity. These are multiplied together...")                                                         \
    X(int, gore_particles, 0, kuvo::meta::Plain(), "amount of blood particles generated by the explosion")   \
    X(int, ragdoll_fx, 0, kuvo::meta::Plain(),                                                               \
      "ragdoll_fx of the projectile, selects the highest 1 = normal, 2 = gore")                              \
    X(bool, friendly_fire, false, kuvo::meta::Plain(), "if 1, will set friendly fire on to the bullet")      \
    X(float, physics_impulse_coeff, 0.0f, kuvo::meta::Plain(),                                               \
      "projectile applies an impulse to physics bodies it hits. Impulse = physics_impulse_coeff * velocity") \
    X(std::string, sprite, "", kuvo::meta::Plain(), "")                                                      \
    X(std::string, extra_entities, "", kuvo::meta::Plain(),                                                  \
      "comma separated xml files, that are loaded into the projectile entity. Their components get added "   \
      "but nothing else from the xml files is loaded")                                                       \
    X(std::string, game_effect_entities, "", kuvo::meta::Plain(),                                            \
      "comma separated xml files, that have the game effects when they hit the entity")                      \
    X(std::string, sound_loop_tag, "", kuvo::meta::Plain(),                                                  \
      "If wand has a SoundLoopComponent with this tag it will start playing when this is shot")              \
    X(std::string, projectile_file, "", kuvo::meta::Plain(), "")

// The defaults follow how a value is combined. Amounts that are added start at 0, while
// speed_multiplier, child_speed_multiplier, dampening and blood_count_multiplier start at 1, which
// leaves a product unchanged: 2.0 here and 0.5 on the projectile give a blood factor of 1.0.
// damage_critical_multiplier starts at 0 in spite of its name, so don't assume 1 for it. A new
// record is not free of cost, as action_mana_drain starts at 10. For action_max_uses, -1 means
// unlimited, so test for it before counting down. An empty custom_xml_file means that 'action.xml'
// is used.
class ConfigGunActionInfo : public kuvo::IConfigBase
{
    // The class body holds nothing but this expansion, so a new value is added as a row in the
    // list and not as a member written here; a hand-written member would be absent from the list
    // and so from whatever walks it. The name passed must match the class and the
    // KUVO_DEFINE_REFLECTED_RECORD line in the .cpp, which supplies the operations declared here.
    // The text fields are std::string, so the record owns its text and must be copied as an
    // object, never as raw bytes.
    KUVO_DECLARED_REFLECTED_RECORD(ConfigGunActionInfo, CONFIG_GUN_ACTION_INFO_MEMBERS)
};
// Stands after the class, at global scope, because it names the type and the type must be declared
// by then. The record gets the same listing kind as ConfigDamagesByType, whereas lua::ValueUnion
// uses kListedMapValue. The leading :: makes the constant resolve from the global namespace
// wherever the macro puts it.
KUVO_LISTED_AS(ConfigGunActionInfo, ::kuvo::kListedValue);
