/*
 * Gathers everything a projectile needs into one data-only component: how it is launched, how it
 * flies and bounces, what it does on collision and death, and whom it hurts. Plain values sit
 * beside nested records for the shot, explosion, typed damage and critical hits, which are held by
 * value. The settings describe the projectile before it is fired, while members marked
 * NoSerialize, such as the shooter, the triggers and the entities already damaged, belong to one
 * flight. Firing, moving and hitting are done by code that reads and updates these members.
 */
#pragma once
// ProjectileComponent: makes an entity a projectile: its configuration from the entity file, the records of
// the shot, explosion and damage it carries, and the run-time state of its flight.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/config_damages_by_type.h"
#include "components/common/config_gun_action_info.h"
#include "components/projectiles/projectile_triggers.h"
#include "grid/cells/config_damage_critical.h"
#include "grid/cells/config_explosion.h"
#include "reflection/enum_tables.h"
#include "reflection/xml_member.h"

#include <string>
#include <vector>

// Some entries work by simple arithmetic. A lifetime of 60 with randomness 10 ends up between 50
// and 70 frames. With direction_nonrandom_rad at 0.1, projectile index 3 is turned by 0.3 radians
// and index 0 not at all, which fans out a volley. A bounce_energy of 0.5 takes a speed of 100 to
// 50 after one bounce and 25 after two. An on_death_duplicate_remaining of 2 gives two clones
// holding 1, and each of those gives two holding 0, so one projectile leads to six clones; each
// step up roughly doubles the total.
#define PROJECTILE_COMPONENT_MEMBERS(X)                                                                      \
    X(PROJECTILE_TYPE::Enum, projectile_type, PROJECTILE_TYPE::PROJECTILE,                                   \
      kuvo::meta::Custom(XmlCustomEnum<PROJECTILE_TYPE::FromString>), "")                                    \
    X(int, lifetime, -1, kuvo::meta::Plain(),                                                                \
      "lifetime, -1 means it's endless, otherwise it's the frame count")                                     \
    X(int, lifetime_randomness, 0, kuvo::meta::Plain(),                                                      \
      "final lifetime will be lifetime + random(-lifetime_randomness,lifetime_randomness)")                  \
    X(bool, on_lifetime_out_explode, false, kuvo::meta::Plain(),                                             \
      "when lifetime runs out, should we explode?")                                                          \
    X(bool, collide_with_world, true, kuvo::meta::Plain(),                                                   \
      "true by default. Some projectiles you don't want to collide with the world, e.g. blackholes")         \
    X(ConfigGunActionInfo, config, ConfigGunActionInfo(), kuvo::meta::Object(), "")                          \
    X(float, speed_min, 60.0f, kuvo::meta::Range(0.0f, 60000.0f), "")                                        \
    X(float, speed_max, 60.0f, kuvo::meta::Range(0.0f, 60000.0f), "")                                        \
    X(float, friction, 0.0f, kuvo::meta::Range(0.0f, 60000.0f), "")                                          \
    X(float, direction_random_rad, 0.0f, kuvo::meta::Range(0.0f, 3.14151f),                                  \
      "when fired, randomizes the velocity -this, this")                                                     \
    X(float, direction_nonrandom_rad, 0.0f, kuvo::meta::Range(-3.14f, 3.14f),                                \
      "when fired, multiplies this with projectile_i and adds it to direction")                              \
    X(float, lob_min, 0.5f, kuvo::meta::Range(0.0f, 60000.0f), "")                                           \
    X(float, lob_max, 0.8f, kuvo::meta::Range(0.0f, 60000.0f), "")                                           \
    X(float, camera_shake_when_shot, 0.0f, kuvo::meta::Range(0.0f, 60000.0f), "")                            \
    X(float, shoot_light_flash_radius, 0.0f, kuvo::meta::Range(0.0f, 60000.0f), "")                          \
    X(unsigned int, shoot_light_flash_r, 255, kuvo::meta::Range(0u, 255u), "")                               \
    X(unsigned int, shoot_light_flash_g, 180, kuvo::meta::Range(0u, 255u), "")                               \
    X(unsigned int, shoot_light_flash_b, 150, kuvo::meta::Range(0u, 255u), "")                               \
    X(bool, create_shell_casing, false, kuvo::meta::Plain(), "should we create shell casings?")              \
    X(std::string, shell_casing_material, "brass", kuvo::meta::Plain(), "material of the shell casing")      \
    X(kuvo::math::CVector2<float>, shell_casing_offset, (kuvo::math::CVector2<float>()),                     \
      kuvo::meta::Custom(XmlCustomVector2<float>),                                                           \
      "where the shell casing will be created relative to projectile, y is flipped if projectile direction " \
      "is to the left.")                                                                                     \
    X(std::string, muzzle_flash_file, "", kuvo::meta::FilePath("data/"),                                     \
      "this entity is created along with the projectile, oriented along the projectile's path")              \
    X(int, bounces_left, 0, kuvo::meta::Range(0, 99999999), "")                                              \
    X(float, bounce_energy, 0.5f, kuvo::meta::Range(0.0f, 1.0f),                                             \
      "when bouncing, velocity is multiplied by this")                                                       \
    X(bool, bounce_always, false, kuvo::meta::Plain(),                                                       \
      "if true, will do a fake bounce if can't do the proper bounce, but will always try to bounce")         \
    X(bool, bounce_at_any_angle, false, kuvo::meta::Plain(), "if true, will bounce at any reflection angle") \
    X(bool, attach_to_parent_trigger, false, kuvo::meta::Plain(),                                            \
      "if true, will attach to the projectile entity that created this projectile via a trigger")            \
    X(std::string, bounce_fx_file, "", kuvo::meta::FilePath("data/"),                                        \
      "this entity is created at the bounce position. it gets the bounce angle as rotation.")                \
    X(float, angular_velocity, 0.0f, kuvo::meta::Range(-3.1415f, 3.1415f),                                   \
      "this is only applied if velocity_sets_rotation == false")                                             \
    X(bool, velocity_sets_rotation, true, kuvo::meta::Plain(),                                               \
      "whether we set the rotation based on velocity, as in spear or if we update the rotation with "        \
      "angular_velocity")                                                                                    \
    X(bool, velocity_sets_scale, false, kuvo::meta::Plain(),                                                 \
      "if true, the sprite width is made equal to the distance traveled since last frame")                   \
    X(float, velocity_sets_scale_coeff, 1.0f, kuvo::meta::Plain(),                                           \
      "Larger value means velocity affects the scale more")                                                  \
    X(bool, velocity_sets_y_flip, false, kuvo::meta::Plain(),                                                \
      "if true, the sprite is flipped based on which side the projectile is currently traveling")            \
    X(float, velocity_updates_animation, 0.0f, kuvo::meta::Plain(),                                          \
      "updates the animation based on far the sprite moved")                                                 \
    X(float, ground_penetration_coeff, 0.0f, kuvo::meta::Range(0.0f, 5.0f),                                  \
      "this, along with VelocityComponent.mass affects how far we penetrate in materials")                   \
    X(std::string, go_through_this_material, "", kuvo::meta::Plain(),                                        \
      "if set, we never collide with this material")                                                         \
    X(int, on_death_duplicate_remaining, 0, kuvo::meta::Plain(),                                             \
      "if greater than 0, the projectile creates two clones of itself on death. "                            \
      "'on_death_duplicate_remaining' on the clones is reduced by one")                                      \
    X(bool, on_death_gfx_leave_sprite, true, kuvo::meta::Plain(),                                            \
      "if true, finds all the sprites and leaves as sand cells into the grid")                               \
    X(bool, on_death_explode, false, kuvo::meta::Plain(), "if true, does explosion with config_explosion")   \
    X(bool, on_death_emit_particle, false, kuvo::meta::Plain(),                                              \
      "if true, emits on_death_emit_particle_type on death")                                                 \
    X(int, on_death_emit_particle_count, 1, kuvo::meta::Plain(), "how many particles should we emit")        \
    X(bool, die_on_liquid_collision, false, kuvo::meta::Plain(), "if true, dies on collision with liquids")  \
    X(bool, die_on_low_velocity, false, kuvo::meta::Plain(),                                                 \
      "if true, dies when speed goes below die_on_low_velocity_limit")                                       \
    X(float, die_on_low_velocity_limit, 50.0f, kuvo::meta::Plain(), "please see die_on_low_velocity")        \
    X(std::string, on_death_emit_particle_type, "", kuvo::meta::Plain(), "")                                 \
    X(bool, on_death_particle_check_concrete, false, kuvo::meta::Plain(),                                    \
      "if you want it to stick as concrete, you should enable this")                                         \
    X(bool, ground_collision_fx, true, kuvo::meta::Plain(),                                                  \
      "if 1, spurt some particles when colliding with mortals")                                              \
    X(bool, explosion_dont_damage_shooter, false, kuvo::meta::Plain(),                                       \
      "if true, explosion doesn't damage the entity who shot this")                                          \
    X(ConfigExplosion, config_explosion, ConfigExplosion(), kuvo::meta::Object(),                            \
      "if we have explosion, it's the setup for it")                                                         \
    X(float, on_death_item_pickable_radius, 0.0f, kuvo::meta::Plain(),                                       \
      "if > 0, makes items closer than this radius pickable on death")                                       \
    X(bool, penetrate_world, false, kuvo::meta::Plain(),                                                     \
      "if true, the projectile doesn't collide with ground, liquids, physical objects etc")                  \
    X(float, penetrate_world_velocity_coeff, 0.6f, kuvo::meta::Plain(),                                      \
      "if 'penetrate_world' is true, the projectile moves with a velocity multiplied by this value when "    \
      "inside world")                                                                                        \
    X(bool, penetrate_entities, false, kuvo::meta::Plain(),                                                  \
      "if true, the projectile doesn't stop when it collides with entities. damages each entity only once")  \
    X(bool, on_collision_die, true, kuvo::meta::Plain(),                                                     \
      "if true, this is killed as soon as it hits the ground")                                               \
    X(bool, on_collision_remove_projectile, false, kuvo::meta::Plain(),                                      \
      "if true, ProjectileComponent is removed from the entitiy")                                            \
    X(bool, on_collision_spawn_entity, true, kuvo::meta::Plain(), "if true, spawns the spawn_entity")        \
    X(std::string, spawn_entity, "", kuvo::meta::FilePath("data/"),                                          \
      "this is spawned if hit something an on_collision_spawn_entity = 1")                                   \
    X(bool, spawn_entity_is_projectile, false, kuvo::meta::Plain(),                                          \
      "if true, will use ShootProjectile instead of LoadEntity()")                                           \
    X(float, physics_impulse_coeff, 300.0f, kuvo::meta::Plain(),                                             \
      "projectile applies an impulse to physics bodies it hits. Impulse = physics_impulse_coeff * velocity") \
    X(bool, damage_scaled_by_speed, false, kuvo::meta::Plain(),                                              \
      "if 1, damage is multiplied by (projectile speed / original projectile speed) ratio")                  \
    X(RAGDOLL_FX::Enum, ragdoll_fx_on_collision, RAGDOLL_FX::NORMAL,                                         \
      kuvo::meta::Custom(XmlCustomEnum<RAGDOLL_FX::FromString>), "if not NORMAL, do a special ragdoll")      \
    X(bool, collide_with_entities, true, kuvo::meta::Plain(),                                                \
      "if 1, looks for entities with tag, collide_with_tag and collides with them, giving them damage")      \
    X(std::string, collide_with_tag, "hittable", kuvo::meta::Plain(),                                        \
      "default: mortal, if you needed can be changed to something more specific")                            \
    X(int, collide_with_shooter_frames, -1, kuvo::meta::Plain(),                                             \
      "remember friendly_fire 1, if -1 won't collide with shooter at all, otherwise uses the value as "      \
      "frame count and while it's running won't damage the shooter ")                                        \
    X(bool, friendly_fire, false, kuvo::meta::Plain(), "if true, will damage same herd id")                  \
    X(float, damage, 1.0f, kuvo::meta::Range(0.0f, 1.0f),                                                    \
      "how much Projectile damage does this do when it hits something")                                      \
    X(ConfigDamagesByType, damage_by_type, ZeroDamagesByType(), kuvo::meta::Object(),                        \
      "the amounts of different types of damage this does")                                                  \
    X(ConfigDamageCritical, damage_critical, ConfigDamageCritical(), kuvo::meta::Object(),                   \
      "config for critical hit")                                                                             \
    X(float, knockback_force, 0.0f, kuvo::meta::Plain(),                                                     \
      "How far do entities get thrown if a knockback occurs. final_knockback = "                             \
      "ProjectileComponent.knockback_force * VelocityComponent.mVelocity * VelocityComponent.mass / "        \
      "who_we_hit.mass")                                                                                     \
    X(float, ragdoll_force_multiplier, 0.025f, kuvo::meta::Plain(),                                          \
      "velocity * ragdoll_force_multiplier is applied to any ragdolls that are created by entities killed "  \
      "by this")                                                                                             \
    X(float, hit_particle_force_multiplier, 0.1f, kuvo::meta::Plain(),                                       \
      "hit particle velocity = projectile_velocity * hit_particle_force_multiplier * some randomness")       \
    X(float, blood_count_multiplier, 1.0f, kuvo::meta::Plain(), "how much blood does this projectile cause") \
    X(std::string, damage_game_effect_entities, "", kuvo::meta::Plain(),                                     \
      "a list of game_effects entities separated with ','. e.g. "                                            \
      "'data/entities/misc/effect_electrocution.xml,data/entities/misc/effect_on_fire.xml' ")                \
    X(bool, collect_materials_to_shooter, false, kuvo::meta::Plain(),                                        \
      "if 1, looks up the 'who_shot' entity and its MaterialInventoryComponent on destruction and updates "  \
      "it based on the cells destroyed on our explosion.")                                                   \
    X(unsigned int, mWhoShot, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(unsigned int, mWhoShotEntityTypeID, 0, kuvo::meta::NoSerialize(), "used for stats")                    \
    X(int, mShooterHerdId, 0, kuvo::meta::NoSerialize(), "")                                                 \
    X(int, mStartingLifetime, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(ProjectileTriggers, mTriggers, ProjectileTriggers(), kuvo::meta::NoSerialize(), "")                    \
    X(bool, play_damage_sounds, true, kuvo::meta::Plain(), "")                                               \
    X(std::vector<unsigned int>, mDamagedEntities, {}, kuvo::meta::NoSerialize(), "")                        \
    X(float, mInitialSpeed, -1.0f, kuvo::meta::NoSerialize(), "")

// Many settings only matter together with a switch. angular_velocity has no effect while
// velocity_sets_rotation is true, which is the default; die_on_low_velocity_limit needs
// die_on_low_velocity, and penetrate_world_velocity_coeff needs penetrate_world. Some numbers
// reserve -1: an endless lifetime, and a shooter that is never hit in collide_with_shooter_frames,
// where 0 or more is a frame count instead. mInitialSpeed also starts at -1, which no real speed
// can equal, so an unset value can be told from a projectile fired at speed 0. Code that divides
// by the initial speed has to rule out both.
class ProjectileComponent : public ZEF::Component
{
    // The nested records and enums are members held by value, so their headers must be included in
    // full and a forward declaration would not compile. The enum entries pass their own FromString
    // to XmlCustomEnum, so a new enum member needs such a function too. damage_by_type starts from
    // ZeroDamagesByType() and not from its default constructor, so keep that call if the entry is
    // changed. Whether a member is saved depends on its own metadata and not on its place in the
    // list: play_damage_sounds is Plain although it stands among NoSerialize members.
    ZEF_COMPONENT(ProjectileComponent, PROJECTILE_COMPONENT_MEMBERS)
};
// The run-time members have to be set for each shot. mWhoShot and mShooterHerdId start at 0, so
// checks on the shooter or on friendly fire have nothing real to compare with until they are
// filled in. mDamagedEntities is what lets a penetrating projectile hurt each entity once: a hit
// entity's id must be added to it, or the same entity would be damaged again in later frames while
// the two overlap. The list starts empty and grows with the number of entities hit.
ZEF_REGISTER_COMPONENT(ProjectileComponent);
