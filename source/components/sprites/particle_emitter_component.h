/*
 * Declares everything that describes an emitter: which material it emits and in what form, where
 * particles appear, how they move, how long they live and how often they come. Three switches
 * select the form, create_real_particles, emit_real_particles and emit_cosmetic_particles, and all
 * start false. Later groups replace or extend the basic emission with trails, a material inventory
 * as the source, or an image-based animation. The rows at the end hold run-time state such as the
 * next emission frame, the previous position and handles to resources.
 */
#pragma once
// ParticleEmitterComponent: emits material from its entity as grid cells, flying cell particles or
// cosmetic particles.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/colour_and_material_list_forms.h"
#include "components/common/owned_run_time_handle.h"
#include "components/sprites/sprite_run_time_types.h"
#include "reflection/enum_tables.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"

#include <string>

// Lower and upper bounds are separate rows, so a change to one usually needs a look at the other.
// With the defaults, an emission comes every 5 to 10 frames and makes 1 to 3 particles, so 60
// frames hold about 6 to 12 emissions and 6 to 36 particles. Velocities default to 0, but gravity
// defaults to 200 on y, so particles move even when no velocity is set. The ValueRange default is
// in parentheses because braces do not protect its comma from being read as a macro argument
// separator.
#define PARTICLE_EMITTER_COMPONENT_MEMBERS(X)                                                                \
    X(std::string, emitted_material_name, "blood", kuvo::meta::Plain(), "")                                  \
    X(bool, create_real_particles, false, kuvo::meta::Plain(),                                               \
      "used to be emit_real_particles - creates these particles in the grid, if that happens velocity and "  \
      "lifetime are ignored")                                                                                \
    X(bool, emit_real_particles, false, kuvo::meta::Plain(),                                                 \
      "this creates particles that will behave like particles, but work outside of the screen")              \
    X(bool, emit_cosmetic_particles, false, kuvo::meta::Plain(),                                             \
      "particle does have collisions, but no other physical interactions with the world. the particles are " \
      "culled outside camera region")                                                                        \
    X(bool, cosmetic_force_create, true, kuvo::meta::Plain(),                                                \
      "cosmetic particles are created inside grid cells")                                                    \
    X(bool, render_back, true, kuvo::meta::Plain(),                                                          \
      "for cosmetic particles, if they are rendered on front or in the back...")                             \
    X(bool, collide_with_grid, true, kuvo::meta::Plain(),                                                    \
      "for cosmetic particles, if 1 the particles collide with grid and only exist in screen space")         \
    X(bool, collide_with_gas_and_fire, true, kuvo::meta::Plain(),                                            \
      "does it collide with gas and fire, works with create_real_particles and raytraced images ")           \
    X(bool, particle_single_width, true, kuvo::meta::Plain(),                                                \
      "for cosmetic particles, forces them (gas,fire) to be only 1 pixel wide ")                             \
    X(int, emitter_lifetime_frames, -1, kuvo::meta::Plain(), "emitter lifetime in frames. -1 = infinite")    \
    X(bool, fire_cells_dont_ignite_damagemodel, false, kuvo::meta::Plain(),                                  \
      "if set, and fire cells are created, this changes their default behaviour of igniting DamageModels")   \
    X(unsigned int, color, 0, kuvo::meta::Custom(XmlCustomHexColor), "")                                     \
    X(kuvo::math::CVector2<float>, offset, (kuvo::math::CVector2<float>()),                                  \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, x_pos_offset_min, 0.0f, kuvo::meta::Range(-20.0f, 20.0f), "")                                   \
    X(float, y_pos_offset_min, 0.0f, kuvo::meta::Range(-20.0f, 20.0f), "")                                   \
    X(float, x_pos_offset_max, 0.0f, kuvo::meta::Range(-20.0f, 20.0f), "")                                   \
    X(float, y_pos_offset_max, 0.0f, kuvo::meta::Range(-20.0f, 20.0f), "")                                   \
    X(ValueRange, area_circle_radius, (ValueRange{0.0f, 0.0f}), kuvo::meta::Custom(XmlCustomValueRange),     \
      "If > 0, the particles will be emitted inside a circular area defined by the min and max bounds of "   \
      "'area_circle_radius'.")                                                                               \
    X(float, area_circle_sector_degrees, 360.0f, kuvo::meta::Range(0.0f, 360.0f), "")                        \
    X(float, x_vel_min, 0.0f, kuvo::meta::Range(-100.0f, 100.0f), "")                                        \
    X(float, x_vel_max, 0.0f, kuvo::meta::Range(-100.0f, 100.0f), "")                                        \
    X(float, y_vel_min, 0.0f, kuvo::meta::Range(-100.0f, 100.0f), "")                                        \
    X(float, y_vel_max, 0.0f, kuvo::meta::Range(-100.0f, 100.0f), "")                                        \
    X(float, direction_random_deg, 0.0f, kuvo::meta::Range(0.0f, 90.0f), "")                                 \
    X(kuvo::math::CVector2<float>, gravity, (kuvo::math::CVector2<float>(0.0f, 200.0f)),                     \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, velocity_always_away_from_center, 0.0f, kuvo::meta::Range(-256.0f, 256.0f),                     \
      "if set, will make the velocity's rotation always away from center of randomized aabb")                \
    X(float, lifetime_min, 5.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                         \
    X(float, lifetime_max, 10.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                        \
    X(float, airflow_force, 0.0f, kuvo::meta::Range(0.0f, 6.0f), "")                                         \
    X(float, airflow_time, 1.0f, kuvo::meta::Range(0.0f, 2.0f), "")                                          \
    X(float, airflow_scale, 1.0f, kuvo::meta::Range(0.0f, 2.0f), "")                                         \
    X(float, friction, 0.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                             \
    X(float, attractor_force, 0.0f, kuvo::meta::Range(0.0f, 100.0f),                                         \
      "If > 0, an attractor is created at the position of the entity that owns this component")              \
    X(int, count_min, 1, kuvo::meta::Range(0, 10), "")                                                       \
    X(int, count_max, 3, kuvo::meta::Range(0, 10), "")                                                       \
    X(int, emission_interval_min_frames, 5, kuvo::meta::Range(0, 120), "")                                   \
    X(int, emission_interval_max_frames, 10, kuvo::meta::Range(0, 120), "")                                  \
    X(int, emission_chance, 100, kuvo::meta::Range(0, 100), "")                                              \
    X(PARTICLE_EMITTER_CUSTOM_STYLE::Enum, custom_style, PARTICLE_EMITTER_CUSTOM_STYLE::NONE,                \
      kuvo::meta::Custom(XmlCustomEnum<PARTICLE_EMITTER_CUSTOM_STYLE::FromString>), "NONE or FIRE")          \
    X(int, delay_frames, 0, kuvo::meta::Plain(), "if set will delay this many frames until starts")          \
    X(bool, is_emitting, true, kuvo::meta::Plain(), "")                                                      \
    X(bool, use_material_inventory, false, kuvo::meta::Plain(),                                              \
      "if set, it'll use MaterialInventoryComponent as the source of the particles emitted")                 \
    X(bool, is_trail, false, kuvo::meta::Plain(),                                                            \
      "if set, will do a trail based on the previous position and current position")                         \
    X(float, trail_gap, 0.0f, kuvo::meta::Plain(),                                                           \
      "if > 0, trail particles will be generated this far from each other between our old and new "          \
      "position, else [count_min-count_max] particles will be generated on the line")                        \
    X(bool, render_on_grid, false, kuvo::meta::Plain(),                                                      \
      "if set, particle render positions will be snapped to cell grid")                                      \
    X(bool, fade_based_on_lifetime, false, kuvo::meta::Plain(),                                              \
      "if set, particle's position in its lifetime will determine the rendering alpha")                      \
    X(bool, draw_as_long, false, kuvo::meta::Plain(),                                                        \
      "if set, particle will rendered as a trail along it's movement vector")                                \
    X(float, b2_force, 0.0f, kuvo::meta::Range(0.0f, 10.0f),                                                 \
      "if 0 nothing happens, if 1 will apply a force to the physics body (if has one), also requires that "  \
      "we use the material inventory")                                                                       \
    X(bool, set_magic_creation, false, kuvo::meta::Plain(),                                                  \
      "if set will set the magic creation 1 in the cells and do the white glow effect")                      \
    X(std::string, image_animation_file, "", kuvo::meta::FilePath("data/"),                                  \
      "file to use for image-based animation")                                                               \
    X(std::string, image_animation_colors_file, "", kuvo::meta::FilePath("data/"),                           \
      "file to use for image-based animation")                                                               \
    X(float, image_animation_speed, 1.0f, kuvo::meta::Range(0.0f, 255.0f),                                   \
      "how long do we stay on one frame of image-based animation. 0.5 means two game frames per one "        \
      "animation frame. 2.0 means two animation frames per one game frame, and so on. 0 means we always "    \
      "emit at time 0 of the animation.")                                                                    \
    X(bool, image_animation_loop, true, kuvo::meta::Plain(),                                                 \
      "does image-based animation keep looping while this component is active?")                             \
    X(float, image_animation_phase, 0.0f, kuvo::meta::Plain(),                                               \
      "the point in time [0,1] where the image-based animation will start the first cycle")                  \
    X(float, image_animation_emission_probability, 1.0f, kuvo::meta::Plain(),                                \
      "[0,1], probability of emitting image based particles is multiplied with this")                        \
    X(bool, image_animation_raytrace_from_center, false, kuvo::meta::Plain(),                                \
      "enable this to disable image_animations (from the center) going through the world")                   \
    X(kuvo::math::CVector2<float>, mExPosition, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(),  \
      "is used with is_trail")                                                                               \
    X(int, mMaterialInventoryMax, 1024, kuvo::meta::NoSerialize(),                                           \
      "this is how we figure out the pressure, when using material_inventory")                               \
    X(int, m_material_id, 0, kuvo::meta::NoSerialize(), "")                                                  \
    X(int, m_next_emit_frame, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(bool, m_has_emitted, false, kuvo::meta::NoSerialize(), "")                                             \
    X(kuvo::math::CVector2<int>, m_last_emit_position, (kuvo::math::CVector2<int>()),                        \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(ParticleEmitter_Animation*, m_cached_image_animation, nullptr, kuvo::meta::NoSerialize(), "")          \
    X(float, m_image_based_animation_time, 0.0f, kuvo::meta::NoSerialize(), "")                              \
    X(float*, m_collision_angles, nullptr, OwnedRunTimeHandle(), "")                                         \
    X(short, m_particle_attractor_id, -1, OwnedRunTimeHandle(), "")

// Some members matter only together with others. Velocity and lifetime have no effect on particles
// made through create_real_particles, and b2_force needs use_material_inventory. For a trail, a
// trail_gap of 4 over a move of 20 pixels puts particles 4 pixels apart, so their number grows
// with the distance; a gap of 0 puts count_min to count_max particles on the line however long it
// is. At image_animation_speed 0.5 an animation of 10 frames lasts 20 game frames, at 2.0 it lasts
// 5, and at 0 it stays at its start.
class ParticleEmitterComponent : public ZEF::Component
{
    // The run-time members follow different ownership rules. m_collision_angles and
    // m_particle_attractor_id are owned by this component and use OwnedRunTimeHandle, while
    // m_cached_image_animation is only marked NoSerialize, as a cached pointer. Both pointers
    // start null and the attractor id starts at -1, so 0 is not the unset value for the attractor.
    // emitter_lifetime_frames limits the emitter itself, with -1 for no limit, and is separate
    // from lifetime_min and lifetime_max, which apply to the particles. mExPosition keeps the old
    // position as floats for trails; m_last_emit_position is an integer vector.
    ZEF_COMPONENT(ParticleEmitterComponent, PARTICLE_EMITTER_COMPONENT_MEMBERS)
};
// Registers the finished class. Member names in the list are also the names used in data, so
// renaming a serialized row affects existing entity files, while the rows marked NoSerialize can
// be renamed with only the code in mind.
ZEF_REGISTER_COMPONENT(ParticleEmitterComponent);
