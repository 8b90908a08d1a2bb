#pragma once
// How one cell of a moving body meets the grid when the write-back puts it at its new world cell: the
// cell already there is overwritten, pushed aside, splashed or blocks it; liquids and loose powder drag
// on the body; an explosive material may blow up on impact.

#include <cstdint>
#include <functional>
#include <vector>

class GridChunkMap;

namespace grid {

class CSolidCell;
class ICell;
class GridWorld;
class PhysicsBridge;

// Drag factor of bodies moving through liquids and loose powder.
inline constexpr float kBodyDragFriction = 0.05f;
// The caps on what a body driving through static ground (passing through it, or about to explode on
// it) holds since the last step: its acceleration and its angular acceleration.
inline constexpr float kPassThroughMaxAcceleration = 5000.0f;
inline constexpr float kPassThroughMaxAngularAcceleration = 2000.0f;
// The drag coefficient in use (kBodyDragFriction until set): the game keeps it equal to its developers'
// setting. Read on any thread.
float GetBodyDragFriction();
void SetBodyDragFriction(float coefficient);

// The sounds of body cells pushing liquid-class cells aside: every push is heard as liquid pushed aside,
// and a fast cell splashing into a liquid (not powder) adds a splash weighted by the body's mass. The
// game installs them with its material sounds; unset, nothing is heard. Main thread (the write-back).
struct BodyLiquidSounds
{
    std::function<void(float x, float y)> displaced;
    std::function<void(float x, float y, float mass)> splash;
};
BodyLiquidSounds& GetBodyLiquidSounds();

// The slot of (x, y) through the map's cached chunk lookup, for reading; null without a chunk. Writes
// go through the map, which keeps the neighbour array in step.
ICell* const* SlotAt(GridChunkMap& map, int32_t x, int32_t y);
// Takes the cell out of its slot when it is in the grid (or forced) and the slot holds it. Uncounted, for
// the body's own write-back, it is no solid slot change (GridChunkMap::SetBodyCell).
void RemoveSolidCellFromGrid(CSolidCell& cell, GridChunkMap& chunk_map, bool force, bool counted = true);
// Writes the cell into the grid at (x, y), dealing with the occupant (a write of the body's write-back: a
// body whose cell it takes is told, and the writes are no solid slot changes). A body cell still waiting for
// its own write-back (see PhysicsBridge::BeginWriteBack) is no occupant: it is lifted first. Before an impact
// explosion the waiting cells of `awaiting` (may be null) leave the grid, so that it meets the grid a
// full lift would have left.
void PlaceSolidCellInGrid(CSolidCell& cell, GridWorld& world, int32_t x, int32_t y,
                          const std::vector<PhysicsBridge*>* awaiting = nullptr);

} // namespace grid
