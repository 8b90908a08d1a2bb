#pragma once
// What the ground worm, the water worm and the dragon share: the body parts (the entity's enabled sprite
// components, head first, up to the first one without a sprite), the cells they probe, the bite with its
// report to the worm's brain, the body's layout behind the head, the debris and shake of a break-out and
// the hit boxes. Main thread only; cells are read without locks while no cell update runs.

#include "reflection/enum_tables.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF
namespace grid {
class ICell;
}
namespace as {
class Sprite;
}
class GridChunk;
class GridChunkMap;
class SpriteComponent;
class WormComponent;

namespace worms {

using Vec2f = kuvo::math::CVector2<float>;

// The half-open square of the camera centre within which a break-out throws debris: 128 cells.
inline constexpr float kDebrisCameraDistanceSquared = 16384.0f;
// Debris particles of one break-out.
inline constexpr int32_t kDebrisCount = 20;
// Tries at a random goal in material before the old goal stays.
inline constexpr int32_t kRandomTargetTries = 20;
// The hunting speed burst: one frame in 21 on average, when the heading points this nearly straight up.
inline constexpr int32_t kBurstChance = 20;
inline constexpr float kBurstUpwardDot = 0.85f;
// Frames between two bites that hit.
inline constexpr int32_t kBiteCooldownFrames = 30;

// The body parts: enabled sprite components in chain order, stopping at the first without a sprite.
// Fills `parts` (emptied first), so that a system can keep one list from frame to frame.
void BodyParts(ZEF::EntityManager& manager, ZEF::Entity* entity, std::vector<SpriteComponent*>& parts);

// The cells of the physics context's world as CellAtWhole gives them, keeping the chunk of the last
// look-up: the probes along one body lie in one or two chunks, so they cost a table search per chunk
// instead of one per cell. Use it within one update only; it must not outlive a change of the chunks.
class CellReader
{
public:
    CellReader();
    grid::ICell* At(int32_t x, int32_t y);

private:
    const GridChunkMap* mMap = nullptr;
    const GridChunk* mChunk = nullptr;
    int32_t mShift = 0;
    int32_t mMask = 0;
    int32_t mChunkX = 0;
    int32_t mChunkY = 0;
    bool mKnown = false;
};

// The cell at the truncated position; null for an empty cell or a missing chunk (or no world).
grid::ICell* CellAt(float x, float y);
grid::ICell* CellAtWhole(int32_t x, int32_t y);
// A liquid that is not a sand.
bool IsSwimmable(grid::ICell* cell);
bool IsLiquidAt(float x, float y);
// The material type index of a cell, 0 for none.
int32_t MaterialOf(grid::ICell* cell);
// The first of the cells at x - spread, x, x + spread (row y + offset) that is ground, or null.
grid::ICell* ProbeGround(CellReader& cells, const Vec2f& at, int32_t offset, int32_t spread);
grid::ICell* ProbeGround(const Vec2f& at, int32_t offset, int32_t spread);

Vec2f Normalised(const Vec2f& v);
// The direction of v as the cosine and sine of its angle, without taking the angle: its unit vector,
// (1, 0) (angle 0) for the zero vector.
Vec2f Heading(const Vec2f& v);
// The same for a vector already normalised (a unit vector or the zero vector), without a second root.
Vec2f Facing(const Vec2f& unit);
Vec2f Rotated(const Vec2f& v, float angle);
// Places a part: at `at`, turned to the unit direction `heading`, drawn mirrored with the y scale.
void Pose(as::Sprite* sprite, const Vec2f& at, const Vec2f& heading, float scale_y);

// What one bite did.
struct BiteResult
{
    bool ran = false;
    bool hit = false;
    bool killed = false;
};
// The worm's bite at `centre` when its cooldown is over; a hit starts the cooldown.
BiteResult Bite(ZEF::Entity* entity, WormComponent& worm, const Vec2f& centre, const Vec2f& velocity,
                RAGDOLL_FX::Enum ragdoll_fx, int32_t frame);
// The bite's news for the worm's brain: a hit restarts its give-up period, a kill counts as food.
void ReportBite(ZEF::EntityManager& manager, ZEF::Entity* entity, const BiteResult& bite, int32_t frame);

// Lays the parts out behind the head: the head at the entity with the angle of this frame's move, each
// further part `distance` behind the one before it; a part not in place sags by `sag` first.
void LayOutBody(ZEF::Entity* entity, const std::vector<SpriteComponent*>& parts,
                const std::vector<bool>& in_place, const Vec2f& move, float distance, float sag);

// Twenty particles of the material from the point, along `velocity` (or against it) turned a little.
void ThrowDebris(int32_t material, const Vec2f& from, const Vec2f& velocity, bool against);
// The shake at `at` and, near the camera, the debris of entering (material > 0 only) or leaving ground.
void GroundTransition(const std::vector<SpriteComponent*>& parts, float shake, const Vec2f& at,
                      const Vec2f& velocity, bool entering, int32_t material, int32_t material_before);

// One hit box per sprite component that does not carry the component tag `skip_tag` (empty: all, with
// `skip_emissive`: none for emissive sprites), when the entity has none at all; false when it had some.
bool AddHitboxesOnce(ZEF::EntityManager& manager, ZEF::Entity* entity, const std::string& skip_tag,
                     bool skip_emissive);
// Puts each enabled hit box on its part (pairs in order, parts without a box passed over), a square of
// `radius` around the part's centre relative to `origin`; `with_offset` moves the centre half the
// sprite's horizontal offset along the part's direction.
void PlaceHitboxes(ZEF::EntityManager& manager, ZEF::Entity* entity, const Vec2f& origin, float radius,
                   const std::string& skip_tag, bool skip_emissive, bool with_offset);

} // namespace worms
