/*
 * Describes an area to be filled with one material over many frames. Size and offset place the
 * area, the sine and noise values shape the pattern inside it, and speed sets the pace. The last
 * two members carry the progress between frames.
 */
#pragma once
// MaterialSeaSpawnerComponent: fills an area around its entity with a material in a wavy, noisy pattern.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/serialize_material.h"
#include "utils/math/vector2.h"

// The offset moves the centre of the area, not a corner: size 100 by 40 with offset 0, 20 at
// position 300, 300 covers 250 to 350 across and 300 to 340 down. Because speed counts pixels per
// direction, its range starts at 1, which keeps the fill moving. Both m_position and frames_run
// lack NoSerialize, so an unfinished fill keeps its place in the serialised state.
#define MATERIAL_SEA_SPAWNER_COMPONENT_MEMBERS(X)                                                            \
    X(int, material, 0, kuvo::meta::Custom(grid::SerializeMaterial), "String name of material this creates") \
    X(kuvo::math::CVector2<int>, size, (kuvo::math::CVector2<int>()),                                        \
      kuvo::meta::Custom(XmlCustomVector2<int>), "Size of the area to cover")                                \
    X(kuvo::math::CVector2<int>, offset, (kuvo::math::CVector2<int>()),                                      \
      kuvo::meta::Custom(XmlCustomVector2<int>), "Offset of the center of the area to cover")                \
    X(int, speed, 10, kuvo::meta::Range(1, 100), "How many pixels to cover per one direction per one frame") \
    X(float, sine_wavelength, 10.0f, kuvo::meta::Range(0.0f, 2.0f),                                          \
      "Parameters for sine wave that affects material spawn pattern")                                        \
    X(float, sine_amplitude, 5.0f, kuvo::meta::Range(0.0f, 2.0f),                                            \
      "Parameters for sine wave that affects material spawn pattern")                                        \
    X(double, noise_scale, 0.1, kuvo::meta::Range(0.0, 1.0),                                                 \
      "Parameters for noise that affects material spawn pattern")                                            \
    X(double, noise_threshold, 0.05, kuvo::meta::Range(0.0, 1.0),                                            \
      "Parameters for noise that affects material spawn pattern")                                            \
    X(int, m_position, 0, kuvo::meta::Plain(), "")                                                           \
    X(int, frames_run, 0, kuvo::meta::Plain(), "to help keep the effect")

class MaterialSeaSpawnerComponent : public ZEF::Component
{
    ZEF_COMPONENT(MaterialSeaSpawnerComponent, MATERIAL_SEA_SPAWNER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(MaterialSeaSpawnerComponent);
