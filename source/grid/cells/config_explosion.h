/*
 * Describes an explosion as one X-macro list, from which the reflection macros build the class.
 * Each entry gives type, name, default, metadata and description, so a field's declaration and its
 * reflected data come from the same line. Critical damage is a nested record with its own list,
 * and the two ranges go through custom XML handlers. The matching .cpp expands the define macro
 * once for the program. Every line of the list but the last must end in a backslash, and a //
 * comment inside it would swallow the entries after it, because lines are joined before comments
 * are removed.
 */
#pragma once
// ConfigExplosion: everything one explosion does: radius and damage, its look, what it does to the
// cells around it, how it throws bodies and creatures, how exploding solid cells behave, its sound and
// delay, and five run-time fields that the explosion code fills in (never saved).

#include "grid/cells/config_damage_critical.h"
#include "reflection/reflected_record.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"

#include <string>

// The two ranges are written in XML as the attributes <name>.min and <name>.max.
#define CONFIG_EXPLOSION_MEMBERS(X)                                                                          \
    X(bool, never_cache, true, kuvo::meta::Plain(),                                                          \
      "if set, won't ever cache and the explosion happens that frame. Used for projectiles")                 \
    X(float, explosion_radius, 20.0f, kuvo::meta::Plain(),                                                   \
      "Explosion radius, used to find the peasants and physics bodies that are thrown into the air")         \
    X(std::string, explosion_sprite, "data/particles/explosion_032.xml", kuvo::meta::FilePath("data/"),      \
      "sprite animation of the explosion that we play")                                                      \
    X(bool, explosion_sprite_emissive, false, kuvo::meta::Plain(), "if 1, sprite is emissive")               \
    X(bool, explosion_sprite_additive, false, kuvo::meta::Plain(), "if 1, sprite is additive")               \
    X(bool, explosion_sprite_random_rotation, true, kuvo::meta::Plain(),                                     \
      "if true, rotates the sprite to random 90 degrees")                                                    \
    X(float, explosion_sprite_lifetime, 0.0f, kuvo::meta::Range(0.0f, 3.5f),                                 \
      "if 0, finds the lifetime based on the rect animation currently playing. If not 0 it is seconds how "  \
      "long "                                                                                                \
      "does the explosion sprite stay in the world")                                                         \
    X(float, damage, 5.0f, kuvo::meta::Range(0.0f, 10.0f),                                                   \
      "how much damage does this do to living entities")                                                     \
    X(ConfigDamageCritical, damage_critical, ConfigDamageCritical(), kuvo::meta::Object(),                   \
      "critical damage config. NOTE: must be already calculated ('chance' does nothing).")                   \
    X(float, camera_shake, 7.5f, kuvo::meta::Range(0.0f, 100.0f),                                            \
      "camera shake - how much we shake the camera")                                                         \
    X(bool, particle_effect, true, kuvo::meta::Plain(), "Should we use the ParticleEffect::DoExplosion()")   \
    X(std::string, load_this_entity, "", kuvo::meta::FilePath("data/"),                                      \
      "if set, this entity is loaded when the explosion is queued")                                          \
    X(bool, light_enabled, true, kuvo::meta::Plain(),                                                        \
      "Should the explosion emit light to its surroundings?")                                                \
    X(float, light_fade_time, 0.08f, kuvo::meta::Plain(),                                                    \
      "The time it takes for the light flash to fade out")                                                   \
    X(unsigned int, light_r, 255, kuvo::meta::Range(0, 255), "Color red 0-255")                              \
    X(unsigned int, light_g, 217, kuvo::meta::Range(0, 255), "Color green 0-255")                            \
    X(unsigned int, light_b, 180, kuvo::meta::Range(0, 255), "Color blue 0-255")                             \
    X(float, light_radius_coeff, 8.0f, kuvo::meta::Plain(),                                                  \
      "The radius of the light will be explosion_radius * light_radius_coeff")                               \
    X(bool, hole_enabled, true, kuvo::meta::Plain(), "Do we remove ground, creata a crater")                 \
    X(bool, destroy_non_platform_solid_enabled, true, kuvo::meta::Plain(),                                   \
      "Do we remove solid cells that aren't platforms?")                                                     \
    X(int, electricity_count, 0, kuvo::meta::Plain(), "How many electricity entitities should we create?")   \
    X(int, min_radius_for_cracks, 10, kuvo::meta::Plain(),                                                   \
      "Cracks are created if explosion_radius is larger than this")                                          \
    X(int, crack_count, 10, kuvo::meta::Plain(), "How many crack entitities should we create?")              \
    X(float, knockback_force, 1.0f, kuvo::meta::Plain(),                                                     \
      "How far do entities get thrown if a knockback occurs? final_knocback = explosion_radius * "           \
      "knockback_force * target.inv_normalized_distance_from_explosion / target.mass")                       \
    X(bool, hole_destroy_liquid, false, kuvo::meta::Plain(),                                                 \
      "Do we destroy the liquid cells we ran into, or do we just throw them into to the air?")               \
    X(bool, hole_destroy_physics_dynamic, true, kuvo::meta::Plain(),                                         \
      "Do we destroy the dynamic physics cells we encountered?")                                             \
    X(std::string, create_cell_material, "fire", kuvo::meta::Plain(),                                        \
      "The material destroyed cells might turn into.")                                                       \
    X(int, create_cell_probability, 5, kuvo::meta::Plain(),                                                  \
      "The probability a destroyed cell is turned into 'create_cell_material'")                              \
    X(int, background_lightning_count, 0, kuvo::meta::Plain(),                                               \
      "Parallax background lightning count is set to this on explosion")                                     \
    X(std::string, spark_material, "spark", kuvo::meta::Plain(),                                             \
      "spark material, TODO moved these to use a special Serializer")                                        \
    X(int, material_sparks_min_hp, 10000, kuvo::meta::Range(0, 100),                                         \
      "How many sparks are we creating (rand max)")                                                          \
    X(int, material_sparks_probability, 5, kuvo::meta::Range(0, 100),                                        \
      "How many sparks are we creating (rand max)")                                                          \
    X(int, material_sparks_count_min, 7, kuvo::meta::Range(0, 100),                                          \
      "How many sparks are we creating (rand min)")                                                          \
    X(int, material_sparks_count_max, 20, kuvo::meta::Range(0, 100),                                         \
      "How many sparks are we creating (rand max)")                                                          \
    X(bool, material_sparks_enabled, false, kuvo::meta::Plain(),                                             \
      "Should we create few fire particles around the explosion")                                            \
    X(bool, material_sparks_real, false, kuvo::meta::Plain(),                                                \
      "if the spark particles created are real or fake")                                                     \
    X(bool, material_sparks_scale_with_hp, false, kuvo::meta::Plain(),                                       \
      "if true, will create more sparks the harder the material")                                            \
    X(bool, sparks_enabled, true, kuvo::meta::Plain(),                                                       \
      "Should we create few fire particles around the explosion")                                            \
    X(int, sparks_count_min, 7, kuvo::meta::Range(0, 100), "How many sparks are we creating (rand min)")     \
    X(int, sparks_count_max, 20, kuvo::meta::Range(0, 100), "How many sparks are we creating (rand max)")    \
    X(bool, stains_enabled, true, kuvo::meta::Plain(), "Should we stain the ground and other particles")     \
    X(float, stains_radius, 0.0f, kuvo::meta::Plain(),                                                       \
      "The distance from the edge of the hole to the edge of the stained area, 0.0f for default which is "   \
      "0.3 * "                                                                                               \
      "explosion_radius")                                                                                    \
    X(int, ray_energy, 20000, kuvo::meta::Plain(),                                                           \
      "This is the energy we have per ray. Could be called 'penetration power' or something like that. If "  \
      "cells have a hp of 20 rays with 100 energy can penetrate 5 cells")                                    \
    X(int, max_durability_to_destroy, 10, kuvo::meta::Plain(),                                               \
      "When destroying cells only cells with a durability <= max_durability_to_destroy will be affected")    \
    X(int, gore_particle_count, 1, kuvo::meta::Plain(),                                                      \
      "How many particles to create in case we do gore stuff?")                                              \
    X(bool, shake_vegetation, true, kuvo::meta::Plain(),                                                     \
      "Should we shake vegetation around the explosion (uses the area of stain_image to find vegetation)")   \
    X(bool, damage_mortals, true, kuvo::meta::Plain(),                                                       \
      "Look for peasants and throw them into the air? Remember to enabled physics_throw as well if you "     \
      "want "                                                                                                \
      "them to actually fly")                                                                                \
    X(bool, physics_throw_enabled, true, kuvo::meta::Plain(),                                                \
      "Should we throw physics objects into the air, also peasants")                                         \
    X(ValueRange, physics_explosion_power, (ValueRange{0.0f, 0.2f}),                                         \
      kuvo::meta::Custom(XmlCustomValueRange), "how hard do we throw physics objects")                       \
    X(float, physics_multiplier_ragdoll_force, 1.0f, kuvo::meta::Range(0.0f, 100.0f),                        \
      "treat the ragdolls a bit differently from other physics objects, to get them to fly nicely")          \
    X(float, cell_explosion_power, 1.0f, kuvo::meta::Range(0.0f, 100.0f),                                    \
      "used when a solid cell explodes as the multiplier to how big the radius is going to be")              \
    X(float, cell_explosion_radius_min, 5.0f, kuvo::meta::Range(0.0f, 10.0f),                                \
      "when cell explodes, this is the minimum radius that explosion is made of")                            \
    X(float, cell_explosion_radius_max, 150.0f, kuvo::meta::Range(0.0f, 10.0f),                              \
      "when cell explodes, this is the minimum radius that explosion is made of")                            \
    X(float, cell_explosion_velocity_min, 0.0f, kuvo::meta::Range(0.0f, 10.0f),                              \
      "cell explodes only when body velocity is greater than this")                                          \
    X(float, cell_explosion_damage_required, 100.0f, kuvo::meta::Range(0.0f, 1024.0f),                       \
      "how much fire damage is required before this explodes")                                               \
    X(float, cell_explosion_probability, 0.0f, kuvo::meta::Range(0.0f, 1.0f),                                \
      "this is used when there's a tiny contact that doesn't cause an explosion, in those cases this is "    \
      "used "                                                                                                \
      "as a random to check if we should explode or not")                                                    \
    X(float, cell_explosion_power_ragdoll_coeff, 0.75f, kuvo::meta::Range(0.0f, 2.0f),                       \
      "ragdoll cells destruction power is multiplied with this")                                             \
    X(bool, pixel_sprites_enabled, true, kuvo::meta::Plain(), "if enabled will carve out the pixel sprites") \
    X(bool, is_digger, false, kuvo::meta::Plain(),                                                           \
      "if 1, we apply some special digger logic to this explosion")                                          \
    X(bool, audio_enabled, true, kuvo::meta::Plain(), "Do we play an explosion sound?")                      \
    X(std::string, audio_event_name, "", kuvo::meta::Plain(),                                                \
      "Name of audio event in 'explosion' audio bank. If not set, will default to 'explosion' or "           \
      "'explosion_small' based on explosion radius.")                                                        \
    X(ValueRangeInt, delay, (ValueRangeInt{0, 0}), kuvo::meta::Custom(XmlCustomValueRangeInt),               \
      "if > 0, the explosion occurs with a delay chosen randomly from this range and is never buffered")     \
    X(int, explosion_delay_id, -1, kuvo::meta::Range(-1, 1024),                                              \
      "for delayed barrel explosions... this has to be set and has to be the same for the explosions for "   \
      "there "                                                                                               \
      "to be a delay")                                                                                       \
    X(unsigned int, who_is_responsible, 0, kuvo::meta::NoSerialize(),                                        \
      "the entity that caused the explosion")                                                                \
    X(unsigned int, dont_damage_this, 0, kuvo::meta::NoSerialize(),                                          \
      "if set, this entity doesn't receive damage from the explosion")                                       \
    X(unsigned int, impl_send_message_to_this, 0, kuvo::meta::NoSerialize(), "")                             \
    X(kuvo::math::CVector2<float>, impl_position, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(int, impl_delay_frame, 0, kuvo::meta::NoSerialize(), "")

// The defaults already describe a working explosion. Going by the field descriptions, radius 20
// with light_radius_coeff 8 lights a radius of 160, stains_radius 0 means 0.3 * 20 = 6 beyond the
// hole, and 20 is above min_radius_for_cracks (10), so cracks appear. ray_energy 20000 gets a ray
// through 1000 cells of 20 hp. A delay of {0, 0} means no delay. Changing explosion_radius
// therefore also shifts the light, the default stain width, the knockback and whether there are
// cracks, while a changed default reaches every explosion that does not set the field itself.
class ConfigExplosion : public kuvo::IConfigBase
{
    // The list is passed by name, so the macro can expand it with an X of its own; a new field
    // needs just one more entry there. Defaults such as (ValueRange{0.0f, 0.2f}) stand in
    // parentheses because the preprocessor does not treat braces as grouping: without them the
    // comma would split the default into two macro arguments. Fields that an explosion receives
    // while the game runs need kuvo::meta::NoSerialize(), as who_is_responsible and the impl_
    // fields have, or they would be treated as saved settings.
    KUVO_DECLARED_REFLECTED_RECORD(ConfigExplosion, CONFIG_EXPLOSION_MEMBERS)
};
// Stands after the class and outside any namespace, like the same line for ConfigDamageCritical,
// the record nested in this one. Both are listed as kListedValue.
KUVO_LISTED_AS(ConfigExplosion, ::kuvo::kListedValue);
