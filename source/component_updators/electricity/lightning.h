#pragma once
// Lightning bolts: a jagged path of straight segments from one point towards another that stops at the
// first liquid, powder, ground or body cell (gas, fire and empty places let it through), drawn as
// flickering cuts of a strip image on the world's particle layer that live a tenth of a second. Where
// a bolt strikes, its component's explosion goes off. Main thread only; every draw comes from the
// engine's shared generator in a fixed order.

#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

class LightningComponent;
namespace as {
class Sprite;
}

// Liquids, powders, ground and body cells stop a bolt; gas, fire and empty places (no chunk
// included) do not.
bool IsLightningBlockingCell(int32_t x, int32_t y);
// A bolt from `from` to `to` with the component's look; its explosion where it strikes. True: it struck.
bool StrikeLightningBetween(LightningComponent* lightning, const kuvo::math::CVector2<float>& from,
                            const kuvo::math::CVector2<float>& to);
// The jagged path; `out` is the strike point, or `to`. Each segment's end is appended to `points`.
bool TraceLightningPath(const kuvo::math::CVector2<float>& from, const kuvo::math::CVector2<float>& to,
                        const std::string& sprite_file, kuvo::math::CVector2<float>& out,
                        std::vector<kuvo::math::CVector2<float>>* points);
// One straight segment, walked a cell length at a time from `from`; true when a cell blocked it (`out`
// is then the blocking place, else `to`). The segment is drawn either way.
bool TraceLightningSegment(const kuvo::math::CVector2<float>& from, const kuvo::math::CVector2<float>& to,
                           kuvo::math::CVector2<float>& out, const std::string& sprite_file);
// The segment's sprite on the particle layer, flickering for `lifetime` seconds; nothing without a layer.
void AddLightningSegmentParticle(const kuvo::math::CVector2<float>& from,
                                 const kuvo::math::CVector2<float>& to, float lifetime,
                                 const std::string& sprite_file);
// A cut of the strip as long as the segment at a random offset, anchored at its left edge's middle.
as::Sprite* CreateLightningSegmentSprite(as::Sprite* layer, const kuvo::math::CVector2<float>& from,
                                         const kuvo::math::CVector2<float>& to,
                                         const std::string& sprite_file);
// A smooth noise of one variable in [0, 1), fixed by its argument.
float ValueNoise1D(float x);
