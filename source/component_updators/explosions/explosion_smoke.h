#pragma once
// The smoke burst of an explosion on the particle layer: strength x 10 puffs that rise and fade. Up to
// ten puffs fly in random directions of the upper half turn; more spread evenly around the circle.
// Main thread only.

#include "grid/core/grid_random.h"
#include "utils/math/vector2.h"

class ParticleEffects;

// The puffs made (a puff whose sprite cannot be made is skipped).
int SpawnSmokeBurst(ParticleEffects& layer, const kuvo::math::CVector2<float>& position, float strength,
                    grid::GridRandomUtility& random);
