#pragma once
// Lightning from the sky: effects that start at the top edge of the view above a screen column and take
// their look and their blast from a LightningComponent: a bolt straight down, the same bolt with three
// to six branches, and a death ray that reaches down to the ground and explodes there. They keep no
// state; everything they draw is short-lived. Main thread only, outside the cell-world update; every
// draw comes from the engine's shared generator in a fixed order.

#include "utils/math/vector2.h"

#include <string>
#include <vector>

class LightningComponent;

// The world point at the top of the view above `screen`'s column (its y is not used), moved along the
// row to the nearest free place (right before left, at most 127 cells) and lifted 20 to 40 cells.
// False (logged) when the row is full.
bool FindLightningPosition(const kuvo::math::CVector2<float>& screen, kuvo::math::CVector2<float>& out);
// A bolt from `start` that heads towards `angle` (radians; 0 points down, positive turns towards -x)
// in segments of 5 to 25 cells until it has spent `budget` cells or strikes; its component's blast goes
// off where it strikes. Each segment's end is appended to `points`. True: it struck.
bool TraceLightningBolt(LightningComponent* lightning, const kuvo::math::CVector2<float>& start, float angle,
                        float budget, const std::string& sprite_file,
                        std::vector<kuvo::math::CVector2<float>>* points);
// One bolt of 256 cells straight down from the sky above the screen point.
void StrikeLightningFromSky(LightningComponent* lightning, const kuvo::math::CVector2<float>& screen);
// The same bolt, and when it made three segments or more, three to six branches from its points.
void StrikeLightningFromSkyBranched(LightningComponent* lightning, const kuvo::math::CVector2<float>& screen);
// A stretched ray from the sky to the first blocking cell at most 255 cells below, with the blast there;
// nothing when no cell blocks.
void StrikeDeathRayFromSky(LightningComponent* lightning, const kuvo::math::CVector2<float>& screen);
