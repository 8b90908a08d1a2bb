/*
 * Stores the settings and the running state of one entity's health in a single field list, which
 * ZEF_COMPONENT receives together with the class name. Settings come first, from hp to
 * fire_damage_amount; the fields that start with m follow as working state, marked NoSerialize
 * except for mLastElectricityResistanceFrame. Many fields work in groups: the material texts go
 * with sorted vectors, the fall heights with the fall tracking, and the air amounts with the
 * drowning flags. Damage taken this frame is held per source, apart from hp, for materials, falls,
 * electricity and physics objects.
 */
#pragma once
// DamageModelComponent: an entity's hit points and how it takes damage from hits, falls, air, materials and
// fire, and how it dies.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/config_damages_by_type.h"
#include "reflection/enum_tables.h"
#include "utils/any/math_value_types.h"

#include <limits>

// Each entry gives type, name, default, metadata and description. Lines are spliced at the
// backslash before comments are removed, so a line comment inside the list would swallow the
// entries after it; put notes in the description text instead. A type or default with a comma
// outside round brackets would split into extra arguments. Entries in materials_that_damage and
// materials_how_much_damage pair by position, "acid" with "0.1" by default, so edit both together.
// Their vectors and mMaterialDamageThisFrame share one order too: sorting or inserting in one
// alone would give a material another one's damage.
#define DAMAGE_MODEL_COMPONENT_MEMBERS(X)                                                                    \
    X(float, hp, 1.0f, kuvo::meta::Range(0.0f, 4.0f), "hit points at the moment")                            \
    X(float, max_hp, 0.0f, kuvo::meta::Range(0.0f, 4.0f),                                                    \
      "the maximum hp that this can have, we'll set this when loading")                                      \
    X(float, max_hp_cap, 0.0f, kuvo::meta::Range(0.0f, 12.0f),                                               \
      "Note(Tovik): Is this used anywhere? - the maximum 'max_hp' that this can have, <= 0 means no limits") \
    X(ConfigDamagesByType, damage_multipliers, ConfigDamagesByType(), kuvo::meta::Object(),                  \
      "the multipliers applied to different types of damage")                                                \
    X(float, critical_damage_resistance, 0.0f, kuvo::meta::Range(0.0f, 1.0f),                                \
      "0.0 = all critical damage multiplier is applied. 1.0 = no critical damage multiplier is applied")     \
    X(int, invincibility_frames, 0, kuvo::meta::Range(0, 1024), "if positive, doesn't take damage")          \
    X(bool, falling_damages, true, kuvo::meta::Plain(), "do we take fall damage")                            \
    X(float, falling_damage_height_min, 70.0f, kuvo::meta::Plain(),                                          \
      "how far do we need to fall to take damage, we start with this height, the peasant takes min damage "  \
      "from this")                                                                                           \
    X(float, falling_damage_height_max, 250.0f, kuvo::meta::Plain(),                                         \
      "after this the peasant always takes the maximum fall damage")                                         \
    X(float, falling_damage_damage_min, 0.1f, kuvo::meta::Range(0.0f, 1.0f),                                 \
      "when we fall over height_min we take this much, lineary ramping to damage_max")                       \
    X(float, falling_damage_damage_max, 1.2f, kuvo::meta::Range(0.0f, 1.0f),                                 \
      "when we fall over height_min we take this much, lineary ramping to damage_max")                       \
    X(bool, air_needed, true, kuvo::meta::Plain(), "Do we breath, can we take damage from not breathing?")   \
    X(float, air_in_lungs, 5.0f, kuvo::meta::Plain(),                                                        \
      "How much air do we have in our lungs? - after the air runs out we take damage")                       \
    X(float, air_in_lungs_max, 5.0f, kuvo::meta::Plain(),                                                    \
      "how much air can we have in our lungs, it's filled to this point if we're not in water")              \
    X(float, air_lack_of_damage, 0.2f, kuvo::meta::Plain(),                                                  \
      "(* dt)... damage in a second if we're in the water")                                                  \
    X(float, minimum_knockback_force, 0.0f, kuvo::meta::Plain(),                                             \
      "Minimum knockback force required to do the knockback")                                                \
    X(bool, materials_damage, true, kuvo::meta::Plain(), "should materials do damage or not?")               \
    X(int, material_damage_min_cell_count, 4, kuvo::meta::Plain(),                                           \
      "if material damage is received from less than 'material_damage_min_cell_count' this frame, it is "    \
      "ignored")                                                                                             \
    X(std::string, materials_that_damage, "acid", kuvo::meta::Plain(),                                       \
      "list of materials that do damage, separated by ',' e.g. 'acid, fire, smoke'")                         \
    X(std::string, materials_how_much_damage, "0.1", kuvo::meta::Plain(),                                    \
      "list of damage amount per material in materials_that_damage, separated by ','")                       \
    X(bool, physics_objects_damage, false, kuvo::meta::Plain(),                                              \
      "if true, will take damage from physics objects that hit it")                                          \
    X(bool, materials_create_messages, false, kuvo::meta::Plain(),                                           \
      "should collisions with certain materials create messages or not?")                                    \
    X(std::string, materials_that_create_messages, "meat", kuvo::meta::Plain(),                              \
      "list of materials that generate CollisionWithCell messages, separated by ',' e.g. 'acid, fire, "      \
      "smoke'")                                                                                              \
    X(std::string, ragdoll_filenames_file, "data/temp/ragdoll/filenames.txt", kuvo::meta::FilePath("data/"), \
      "the file from which to load a ragdoll on death'")                                                     \
    X(std::string, ragdoll_material, "meat", kuvo::meta::Plain(),                                            \
      "what material is the ragdoll made out of")                                                            \
    X(float, ragdoll_offset_x, 0.0f, kuvo::meta::Plain(),                                                    \
      "where should the ragdoll be created relative to our entity position'")                                \
    X(float, ragdoll_offset_y, 0.0f, kuvo::meta::Plain(),                                                    \
      "where should the ragdoll be created relative to our entity position'")                                \
    X(RAGDOLL_FX::Enum, ragdoll_fx_forced, RAGDOLL_FX::NONE,                                                 \
      kuvo::meta::Custom(XmlCustomEnum<RAGDOLL_FX::FromString>),                                             \
      "if set, will force this ragdoll fx to happen everytime")                                              \
    X(std::string, blood_material, "blood_fading", kuvo::meta::Plain(),                                      \
      "this is the material that gets thrown as particles when this entity takes damage")                    \
    X(std::string, blood_spray_material, "", kuvo::meta::Plain(),                                            \
      "this is the material that gets thrown as particles when this entity sprays blood on death")           \
    X(bool, blood_spray_create_some_cosmetic, false, kuvo::meta::Plain(),                                    \
      "if true, we force some blood spray particles to be cosmetic (can be enabled to avoid making a huge "  \
      "mess of blood spray)")                                                                                \
    X(float, blood_multiplier, 1.0f, kuvo::meta::Range(0.0f, 10.0f),                                         \
      "how much blood, this is the multiplier used for sprouting lots or little blood")                      \
    X(int, ragdoll_blood_amount_absolute, -1, kuvo::meta::Range(-1, 1000),                                   \
      "if > -1, this is the absolute amount of blood we share between particle emitters in the ragdoll")     \
    X(std::string, blood_sprite_directional, "", kuvo::meta::FilePath("data/"),                              \
      "this sprite is loaded at damage position if we take damage that creates a blood effect")              \
    X(std::string, blood_sprite_large, "", kuvo::meta::FilePath("data/"),                                    \
      "this sprite is loaded at damage position if we take explosion/heavy damage")                          \
    X(bool, create_ragdoll, true, kuvo::meta::Plain(), "if 0, we skip ragdoll creation on death")            \
    X(bool, ragdollify_child_entity_sprites, false, kuvo::meta::Plain(),                                     \
      "if 1, we ragdollify child entity sprites")                                                            \
    X(bool, wait_for_kill_flag_on_death, false, kuvo::meta::Plain(),                                         \
      "if 1, we wont kill the entity along with kill fx and ragdoll until 'kill' is 1")                      \
    X(bool, kill_now, false, kuvo::meta::Plain(),                                                            \
      "if 1, we wont kill the entity along with kill fx and ragdoll until 'kill_now' is 1")                  \
    X(bool, drop_items_on_death, true, kuvo::meta::Plain(), "drop the abilities as items on death?")         \
    X(int, in_liquid_shooting_electrify_prob, 0, kuvo::meta::Range(0, 100),                                  \
      "when shooting underwater how likely are we to electrify the water")                                   \
    X(float, wet_status_effect_damage, 0.0f, kuvo::meta::Range(0.0f, 0.1f),                                  \
      "how much damage per 10 frames is done if entity has 'wet' status effect")                             \
    X(bool, is_on_fire, false, kuvo::meta::Plain(), "Tells us we're on fire or not")                         \
    X(float, fire_probability_of_ignition, 0.5f, kuvo::meta::Range(0.0f, 1.0f),                              \
      "what is the probability that we'll ignite, 0 means won't ever ignite")                                \
    X(int, fire_how_much_fire_generates, 4, kuvo::meta::Range(0, 10),                                        \
      "how many fire particles do we generate each frame")                                                   \
    X(float, fire_damage_ignited_amount, 0.0003f, kuvo::meta::Range(0.0f, 2.0f),                             \
      "how much damage does being ignited do?")                                                              \
    X(float, fire_damage_amount, 0.2f, kuvo::meta::Range(0.0f, 2.0f),                                        \
      "how much damage does fire do?, 0.2 is pretty good")                                                   \
    X(bool, mIsOnFire, false, kuvo::meta::NoSerialize(),                                                     \
      "private variable to check when we're on fire and not")                                                \
    X(int, mFireProbability, 100, kuvo::meta::NoSerialize(),                                                 \
      "this gets decreased if we can't ignite anything else")                                                \
    X(int, mFireFramesLeft, 0, kuvo::meta::NoSerialize(), "this is the remaining frames we're on fire")      \
    X(bool, mFireTriedIgniting, false, kuvo::meta::NoSerialize(),                                            \
      "private variable to check when we could have been ignited or not")                                    \
    X(int, mLastCheckX, 0, kuvo::meta::NoSerialize(),                                                        \
      "an optimization, so we don't have to check everything every frame")                                   \
    X(int, mLastCheckY, 0, kuvo::meta::NoSerialize(),                                                        \
      "an optimization, so we don't have to check everything every frame")                                   \
    X(int, mLastCheckTime, 0, kuvo::meta::NoSerialize(),                                                     \
      "an optimization, so we don't have to check everything every frame")                                   \
    X(int, mLastMaterialDamageFrame, 0, kuvo::meta::NoSerialize(),                                           \
      "this is the last frame we took material damage")                                                      \
    X(bool, mFallIsOnGround, false, kuvo::meta::NoSerialize(),                                               \
      "for fall damage, keeps a private variable about if we're on ground or not")                           \
    X(float, mFallHighestY, std::numeric_limits<float>::max(), kuvo::meta::NoSerialize(),                    \
      "private var to keep track of how high have we flown to")                                              \
    X(int, mFallCount, 0, kuvo::meta::NoSerialize(),                                                         \
      "how many times have we fallen? This is used to make sure we don't take damage from the first fall")   \
    X(bool, mAirAreWeInWater, false, kuvo::meta::NoSerialize(),                                              \
      "a private variable to track our state in drowning")                                                   \
    X(int, mAirFramesNotInWater, 0, kuvo::meta::NoSerialize(),                                               \
      "how many frames have been with air to breathe")                                                       \
    X(bool, mAirDoWeHave, false, kuvo::meta::NoSerialize(),                                                  \
      "a private variable to track our state in drowning")                                                   \
    X(int, mTotalCells, 0, kuvo::meta::NoSerialize(), "how many cells are there total")                      \
    X(int, mLiquidCount, 0, kuvo::meta::NoSerialize(), "how many of the cells are liquid")                   \
    X(std::vector<int>, mDamageMaterials, {}, kuvo::meta::NoSerialize(),                                     \
      "NOTE! Sorted! a list of materials that do damage (materials_that_damage)")                            \
    X(std::vector<float>, mDamageMaterialsHowMuch, {}, kuvo::meta::NoSerialize(),                            \
      "NOTE! Sorted! a list of materials that do damage (materials_that_damage)")                            \
    X(std::vector<int>, mCollisionMessageMaterials, {}, kuvo::meta::NoSerialize(),                           \
      "NOTE! Sorted! a list of materials that create messages (materials_that_create_messages)")             \
    X(std::vector<int>, mCollisionMessageMaterialCountsThisFrame, {}, kuvo::meta::NoSerialize(),             \
      "Number of cells per collided with this frame. Order matches mCollisionMessageMaterials")              \
    X(std::vector<float>, mMaterialDamageThisFrame, {}, kuvo::meta::NoSerialize(),                           \
      "A list of damage per material that damages us. In same order as materials")                           \
    X(float, mFallDamageThisFrame, 0.0f, kuvo::meta::NoSerialize(),                                          \
      "Amount of fall damage received this frame")                                                           \
    X(float, mElectricityDamageThisFrame, 0.0f, kuvo::meta::NoSerialize(),                                   \
      "Amount of electricity damage received this frame")                                                    \
    X(float, mPhysicsDamageThisFrame, 0.0f, kuvo::meta::NoSerialize(),                                       \
      "max physics damage we have taken this round")                                                         \
    X(kuvo::math::CVector2<float>, mPhysicsDamageVecThisFrame, (kuvo::math::CVector2<float>()),              \
      kuvo::meta::NoSerialize(), "direction of physics damage")                                              \
    X(int, mPhysicsDamageLastFrame, 0, kuvo::meta::NoSerialize(),                                            \
      "frame number when we took physics damage")                                                            \
    X(int, mLastDamageFrame, -120, kuvo::meta::NoSerialize(), "frame number when we took any damage")        \
    X(float, mHpBeforeLastDamage, 0.0f, kuvo::meta::NoSerialize(), "how much hp did we have a while ago?")   \
    X(int, mLastElectricityResistanceFrame, std::numeric_limits<int>::min(), kuvo::meta::Plain(),            \
      "Last frame electricity has no effect. Should not be private!")

// Going by the field descriptions, fall damage ramps between two points: with the defaults a fall
// of 70 costs 0.1, one of 250 or more costs 1.2, and one of 160, halfway between, costs 0.65. The
// two heights must differ, or the ramp has no width to divide by. Lack of air costs 0.2 a second,
// so the default hp of 1.0 lasts about 5 seconds once the lungs are empty, before any multiplier.
// The default damage_multipliers are 1.0, which leaves damage unscaled; zeros there would cancel
// it instead.
class DamageModelComponent : public ZEF::Component
{
    // Several defaults are chosen as markers. mFallHighestY starts at the largest float, so any
    // finite height reached replaces it when the smaller y is kept. mLastDamageFrame starts at
    // -120, so at frame 0 the last hit already looks 120 frames old.
    // mLastElectricityResistanceFrame starts at the lowest int: compare it directly with a frame
    // number, since subtracting it from 0 or more overflows int. A ragdoll_blood_amount_absolute
    // of -1 leaves the amount unset, while 0 is a real amount, and RAGDOLL_FX::NONE forces no
    // effect. max_hp is 0 until loading fills it, so do not divide by it earlier.
    ZEF_COMPONENT(DamageModelComponent, DAMAGE_MODEL_COMPONENT_MEMBERS)
};
// Comes after the class because registration names the finished type. Two pairs of fields are easy
// to mix up when using it: is_on_fire can be serialized while mIsOnFire is working state, and
// wait_for_kill_flag_on_death holds back the death that kill_now then releases.
ZEF_REGISTER_COMPONENT(DamageModelComponent);
