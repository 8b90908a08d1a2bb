#pragma once
// The single step of a character's stepped move through the cells, and the commit of the position the
// move reached. y grows downwards; the collision box spans position + (collision_aabb_min_x,
// collision_aabb_min_y) .. position + (collision_aabb_max_x, collision_aabb_max_y), read with the
// game frame `frame` (their lenses apply).
//
// Both read cells without locks and write only the character's own components and entity, so the
// characters of one pass may run on several threads at once.

#include "utils/math/vector2.h"

#include <cstdint>

class CellRaytracer;
class CharacterDataComponent;
class GridChunkMap;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The largest extent in pixels, across and up, of a loose body that a walker steps over.
inline constexpr int32_t kSmallBodyExtent = 10;

// Whether the character's box may stand at `candidate`, one step on from `from` (the place the step
// starts at, placed before); true with the place in `out` (maybe corrected). A blocked box is corrected
// against the first blocking cell (rows from the top, each from the left), in this order, each
// correction taken only when the corrected box is free:
// - falling (velocity y > 0) into the cell when the lift onto it, counted in rows from the ground under
//   the feet at `from` (the row below their rounded bottom edge, where the lift onto that ground is 1), is
//   at most climb_over_y, and, moving sideways onto a step, the ground in the column past the leading
//   edge rises no more than climb_over_y rows above the feet's ground: lifted so that its bottom edge
//   stands on the row above the cell (is_on_ground set, is_on_slippery_ground from the cell's material).
//   So a step of climb_over_y - 1 rows is climbed from any fraction the feet have sunk by, ground rising
//   more than climb_over_y over two columns is a wall (two rows a column with a climb_over_y of 3), and a
//   climb_over_y of 0 never lifts. A cell of a small loose body (a dynamic body of at most
//   kSmallBodyExtent pixels each way) whose box reaches down to less than climb_over_y rows above the
//   feet's ground is lifted onto whatever its height and slope: the walker steps over a flask it cannot
//   push;
// - rising (velocity y < 0) with the cell within a pixel of the top edge and ground on the cell's row
//   over the columns the box spanned at `from` (a ceiling, not a wall it rises along): when that ground
//   is one pixel over just the outermost column on either side (a corner, such as a leaning crate's),
//   the box slides sideways until that edge is a whole pixel clear of it and rises on (velocity x
//   becomes 0 and mCollidedHorizontally is set when the slide goes against it); otherwise velocity y
//   becomes 0 and the box drops below the cell (is_on_slippery_ground from the material, is_on_ground
//   unchanged);
// - moving sideways with the cell within a pixel of the leading edge: velocity x becomes 0,
//   mCollidedHorizontally is set and the box is pushed back out of the cell.
// Anything else is false, `out` untouched. The velocity stays cleared when its correction is blocked.
bool TryPlaceCollisionBox(CellRaytracer& raytracer, CharacterDataComponent& data, int32_t frame,
                          const kuvo::math::CVector2<float>& from,
                          const kuvo::math::CVector2<float>& candidate, kuvo::math::CVector2<float>& out);

// Where a box that overlaps ground at `at` stands instead: ground came to rest inside it (settled
// powder, cells a body had pushed aside going back into the slots it left) and every step from there
// would be refused. The nearest free place in whole pixels straight up within the box's height or
// sideways within its width, up before left before right at equal distance; true with it in `out`.
// False, `out` untouched, when the box is free at `at` or no such place is free: a walker buried
// deeper stays where it is.
bool FindPlaceOutOfGround(CellRaytracer& raytracer, const CharacterDataComponent& data, int32_t frame,
                          const kuvo::math::CVector2<float>& at, kuvo::math::CVector2<float>& out);

// Moves the entity to `position` unless it is there already or the chunk under the truncated position
// is not loaded; the entity's first enabled VelocityComponent then holds the move in pixels.
void CommitCharacterMove(ZEF::Entity* entity, const kuvo::math::CVector2<float>& position,
                         ZEF::EntityManager* manager, const GridChunkMap& chunks);
