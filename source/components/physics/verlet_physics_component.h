/*
 * Combines the settings of a verlet body with the working arrays of its simulation. The settings
 * describe the number of points and links, their masses and stiffness, the forces on them and how
 * the result is drawn. Masses, positions, velocities, dampenings, freedoms and links are
 * NoSerialize, so they have to be built again from the settings after a load. Colors and materials
 * are the two arrays with XML converters and can come from data. Because the arrays live inside
 * the component, its size does not depend on num_points.
 */
#pragma once
// VerletPhysicsComponent: a soft body of point masses joined by distance links: a chain, a cloth or a
// blob. The point and link arrays have a fixed capacity and live inside the component.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/component_xml_forms.h"
#include "components/common/physics_value_types.h"
#include "grid/cells/cosmetic_particle_config.h"
#include "reflection/enum_tables.h"

// num_points and num_links must stay within the fixed capacity of the arrays, and their rows carry
// no range that would enforce it. A straight chain of 5 points has 4 links, so at a resting
// distance of 2 it spans 8 units. velocity_dampening is a factor near 1 and small changes add up:
// applied 60 times, 0.99 leaves about 55 percent of the speed, but 0.9 leaves less than 1 percent.
// stain_cells_probability works in reverse, larger being rarer, and its 0 means never, so test for
// 0 before using it as a divisor.
#define VERLET_PHYSICS_COMPONENT_MEMBERS(X)                                                                  \
    X(int, num_points, 2, kuvo::meta::Plain(), "")                                                           \
    X(int, num_links, 2, kuvo::meta::Plain(), "")                                                            \
    X(int, width, 1, kuvo::meta::Plain(), "")                                                                \
    X(VERLET_TYPE::Enum, type, VERLET_TYPE::CHAIN,                                                           \
      kuvo::meta::Custom(XmlCustomEnum<VERLET_TYPE::FromString>), "")                                        \
    X(float, resting_distance, 2.0f, kuvo::meta::Range(0.0f, 16.0f), "")                                     \
    X(float, mass_min, 0.8f, kuvo::meta::Range(0.03f, 2.0f), "")                                             \
    X(float, mass_max, 1.0f, kuvo::meta::Range(0.03f, 2.0f), "")                                             \
    X(float, stiffness, 1.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                             \
    X(float, velocity_dampening, 0.99f, kuvo::meta::Range(0.2f, 1.0f), "")                                   \
    X(float, gets_entity_velocity_coeff, 0.0f, kuvo::meta::Range(0.0f, 10.0f), "")                           \
    X(bool, collide_with_cells, true, kuvo::meta::Plain(), "")                                               \
    X(bool, simulate_gravity, true, kuvo::meta::Plain(), "")                                                 \
    X(bool, simulate_wind, true, kuvo::meta::Plain(), "")                                                    \
    X(float, wind_change_speed, 1.0f, kuvo::meta::Plain(), "")                                               \
    X(bool, constrain_stretching, false, kuvo::meta::Plain(), "")                                            \
    X(bool, pixelate_sprite_transforms, true, kuvo::meta::Plain(), "")                                       \
    X(bool, scale_sprite_x, true, kuvo::meta::Plain(), "")                                                   \
    X(bool, follow_entity_transform, true, kuvo::meta::Plain(), "")                                          \
    X(kuvo::math::CVector2<float>, animation_target_offset, (kuvo::math::CVector2<float>()),                 \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, animation_amount, 2.0f, kuvo::meta::Plain(), "")                                                \
    X(float, animation_speed, 5.0f, kuvo::meta::Plain(), "")                                                 \
    X(float, animation_energy, 0.6f, kuvo::meta::Plain(), "")                                                \
    X(float, cloth_sprite_z_index, 1.0f, kuvo::meta::Plain(), "")                                            \
    X(int, stain_cells_probability, 0, kuvo::meta::Plain(),                                                  \
      "0 = never, 1 = most likely, 10 = less likely - and so on")                                            \
    X(unsigned int, cloth_color_edge, 0xFF9B6F9Au, kuvo::meta::Custom(grid::XmlParticleColor), "")           \
    X(unsigned int, cloth_color, 0xFF7F5476u, kuvo::meta::Custom(grid::XmlParticleColor), "")                \
    X(kuvo::math::CVector2<float>, m_position_previous, (kuvo::math::CVector2<float>()),                     \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(bool, m_is_culled_previous, false, kuvo::meta::Plain(),                                                \
      "Developer note: this needs to be serialized in case we serialize SpriteComponent.is_visible")         \
    X(FloatArrayInline, masses, FloatArrayInline{}, kuvo::meta::NoSerialize(), "")                           \
    X(Vec2ArrayInline, positions, Vec2ArrayInline{}, kuvo::meta::NoSerialize(), "")                          \
    X(Vec2ArrayInline, positions_prev, Vec2ArrayInline{}, kuvo::meta::NoSerialize(), "")                     \
    X(Vec2ArrayInline, velocities, Vec2ArrayInline{}, kuvo::meta::NoSerialize(), "")                         \
    X(FloatArrayInline, dampenings, FloatArrayInline{}, kuvo::meta::NoSerialize(), "")                       \
    X(FloatArrayInline, freedoms, FloatArrayInline{}, kuvo::meta::NoSerialize(), "")                         \
    X(VerletLinkArrayInline, links, VerletLinkArrayInline{}, kuvo::meta::NoSerialize(), "")                  \
    X(UintArrayInline, colors, UintArrayInline{}, kuvo::meta::Custom(XmlCustomColorArray), "")               \
    X(UintArrayInline, materials, UintArrayInline{}, kuvo::meta::Custom(XmlCustomMaterialArray), "")         \
    X(VerletSprite*, sprite, nullptr, kuvo::meta::NoSerialize(), "")

// The per-point arrays belong together by index: entry i of masses, positions, positions_prev and
// velocities concerns the same point. Code that moves a point abruptly must think of
// positions_prev too, because verlet integration reads the difference between the two positions as
// motion. A point shifted by 50 units in positions alone would look as if it had travelled 50
// units in one step.
class VerletPhysicsComponent : public ZEF::Component
{
    // m_position_previous and m_is_culled_previous remember the last state for comparison and,
    // unlike the arrays, are serialized. Marking the culled flag NoSerialize would let it disagree
    // with a sprite visibility restored from saved data.
    ZEF_COMPONENT(VerletPhysicsComponent, VERLET_PHYSICS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(VerletPhysicsComponent);
