/*
 * Sets up two related effects: rays that loosen ground cells and the dropping of physics chunks
 * from the ceiling. Each has its own probability and its own angle around the up-vector. Both
 * probabilities default to 0, so an entity has to raise them to get an effect.
 */
#pragma once
// LooseGroundComponent: loosens ground cells and drops ceiling chunks around its entity.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// The default max_durability is the largest 32-bit int, so no int durability exceeds it and
// nothing is ruled out. Angles are in radians to either side of up: 1.57 reaches about 90 degrees
// each way and 0.7 about 40. A chunk_count of -1 means no limit, whereas mChunkCount is run-time
// state that starts at 0. The collapse_images string contains a number pattern, so it can't be
// opened as a path as it stands.
#define LOOSE_GROUND_COMPONENT_MEMBERS(X)                                                                    \
    X(float, probability, 0.0f, kuvo::meta::Plain(),                                                         \
      "how often do we do this... shoots a ray in random direction and does the loosening")                  \
    X(int, max_durability, 2147483647, kuvo::meta::Plain(),                                                  \
      "if material durability > max_durability, it is not loosened")                                         \
    X(float, max_distance, 256.0f, kuvo::meta::Plain(), "how far raytraces to find things to loosen up")     \
    X(float, max_angle, 1.57f, kuvo::meta::Plain(),                                                          \
      "how much raytraces go to different directions around the up-vector. pi=full circle")                  \
    X(int, min_radius, 3, kuvo::meta::Plain(), "the minimum radius of our loosening of pixels")              \
    X(int, max_radius, 8, kuvo::meta::Plain(), "the maximum radius of our loosening of pixels")              \
    X(float, chunk_probability, 0.0f, kuvo::meta::Plain(), "if > 0, will drop box2d chunks of the ceiling")  \
    X(float, chunk_max_angle, 0.7f, kuvo::meta::Plain(),                                                     \
      "how much raytraces go to different directions around the up-vector. pi=full circle")                  \
    X(int, chunk_count, -1, kuvo::meta::Plain(), "how many chunks are we allowed to do, -1 = infinite")      \
    X(int, mChunkCount, 0, kuvo::meta::NoSerialize(), "how many chunks are we allowed to do, -1 = infinite") \
    X(std::string, collapse_images, "data/collapse_masks/big/$[0-14].png", kuvo::meta::Plain(),              \
      "loads these files randomly to do the collapse shapes")

class LooseGroundComponent : public ZEF::Component
{
    ZEF_COMPONENT(LooseGroundComponent, LOOSE_GROUND_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LooseGroundComponent);
