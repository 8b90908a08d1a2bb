#pragma once
// The smoke burst of an explosion on the particle layer: strength x 10 puffs that rise and fade. Up to
// ten puffs fly in random directions of the upper half turn; more spread evenly around the circle.
// Main thread only.

#include "grid/core/grid_random.h"
#include "utils/math/vector2.h"

#include <functional>

namespace as {
class Sprite;
}
class ParticleEffects;

// A new puff's sprite, already a child of the layer, or null.
using SmokePuffMaker = std::function<as::Sprite*()>;

// The puffs made (a puff whose sprite cannot be made is skipped). Without a maker the layer's own smoke
// sprites are used.
int SpawnSmokeBurst(ParticleEffects& layer, const kuvo::math::CVector2<float>& position, float strength,
                    grid::GridRandomUtility& random, const SmokePuffMaker& make_puff = nullptr);
