/*
 * Declares the settings of a particle burst as an X-macro list that the reflection macros turn
 * into a class. Most fields use stock metadata, while vectors, boxes, ranges and the colour name a
 * handler that reads and writes their XML. The colour's handler is declared here because the list
 * takes its address.
 */
#pragma once
// grid::CosmeticParticleConfig: one burst of cosmetic grid particles (how many, of which material,
// with which velocity, colour, lifetime and drawing flags). A material may own one as its
// "ParticleEffect"; the registry then sets m_material_id to the owning material's id.

#include "reflection/reflected_record.h"
#include "reflection/xml_member.h"
#include "utils/any/math_value_types.h"
#include "utils/math/aabb.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"

#include <string>

namespace grid {

// `member` must point at a 32-bit unsigned colour, since the handler casts it without a check; in
// the list below it is attached to `color` alone.
void XmlParticleColor(kuvo::CXmlArchive* archive, const VoidPtr& member, const std::string& name);

// Joins an XML handler and a value range into one metadata argument, for fields that need both,
// because an X entry has a single place for metadata. The limits may be floats, as for the
// vectors, or ints, as for count.
#define KUVO_IMPL_CUSTOM_RANGE(HANDLER, LO, HI)                                                              \
    IMetaCustom::MakeFrom(kuvo::meta::Custom(HANDLER), kuvo::meta::Range(LO, HI))

// By default a burst makes exactly one particle (count 1 to 1), with a lifetime range of 0.5 to
// 1.0, no starting velocity and gravity (0, 100). A color of 0 means that none is set, so 0 itself
// cannot be asked for as a colour. Defaults with a comma inside braces need the outer parentheses
// to stay one macro argument; a bare {} does not.
#define COSMETIC_PARTICLE_CONFIG_MEMBERS(X)                                                                  \
    X(int, m_material_id, 1, kuvo::meta::Range(0, 100), "")                                                  \
    X(kuvo::math::CVector2<float>, vel, {},                                                                  \
      KUVO_IMPL_CUSTOM_RANGE(&XmlCustomVector2<float>, -100.0f, 100.0f), "")                                 \
    X(types::aabb, vel_random, {}, KUVO_IMPL_CUSTOM_RANGE(&XmlCustomAabb, -100.0f, 100.0f), "")              \
    X(unsigned int, color, 0u, kuvo::meta::Custom(&XmlParticleColor),                                        \
      "if something else than 0 will use this color")                                                        \
    X(ValueRange, lifetime, (ValueRange{0.5f, 1.0f}), kuvo::meta::Custom(&XmlCustomValueRange), "")          \
    X(kuvo::math::CVector2<float>, gravity, (kuvo::math::CVector2<float>(0.0f, 100.0f)),                     \
      KUVO_IMPL_CUSTOM_RANGE(&XmlCustomVector2<float>, -100.0f, 100.0f), "")                                 \
    X(bool, cosmetic_force_create, false, kuvo::meta::Plain(), "")                                           \
    X(bool, render_back, false, kuvo::meta::Plain(), "")                                                     \
    X(bool, render_on_grid, false, kuvo::meta::Plain(), "")                                                  \
    X(bool, draw_as_long, false, kuvo::meta::Plain(), "")                                                    \
    X(float, airflow_force, 0.0f, kuvo::meta::Range(-10.0f, 10.0f), "")                                      \
    X(float, airflow_scale, 0.0f, kuvo::meta::Range(-10.0f, 10.0f), "")                                      \
    X(float, friction, 0.0f, kuvo::meta::Range(-10.0f, 10.0f), "")                                           \
    X(float, probability, 1.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                           \
    X(ValueRangeInt, count, (ValueRangeInt{1, 1}), KUVO_IMPL_CUSTOM_RANGE(&XmlCustomValueRangeInt, 0, 20),   \
      "")                                                                                                    \
    X(bool, particle_single_width, true, kuvo::meta::Plain(), "")                                            \
    X(bool, fade_based_on_lifetime, true, kuvo::meta::Plain(), "")

class CosmeticParticleConfig : public kuvo::IConfigBase
{
    // The class lives in namespace grid, so the define macro in the .cpp is expanded inside that
    // namespace too.
    KUVO_DECLARED_REFLECTED_RECORD(CosmeticParticleConfig, COSMETIC_PARTICLE_CONFIG_MEMBERS)
};

} // namespace grid

// Placed after the namespace closes, hence the qualified name. The text spells out both the class
// keyword and the namespace, so renaming or moving the class means changing it here as well.
KUVO_TYPE_NAME(grid::CosmeticParticleConfig, "class grid::CosmeticParticleConfig");
