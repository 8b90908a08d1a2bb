#pragma once
// ICellBodyHooks: the rigid bodies made of cells, as the cell world sees them. The rigid-body layer
// (above this library) installs its implementation on the grid world; without one every operation
// does nothing and solid materials make no cells.

#include "grid/cells/solid_cell_anchor.h"
#include "grid/core/igrid_world.h"
#include "grid/core/image_map.h"
#include "grid/files/chunk_body_record.h"

#include <cstdint>
#include <vector>

class b2Body;
class b2World;

namespace grid {

class CellData;
class CSolidCell;
struct TerrainTile;

class ICellBodyHooks
{
public:
    virtual ~ICellBodyHooks() = default;

    virtual b2World* GetBox2DWorld() { return nullptr; }

    // [SECTION] Frame step, main thread
    // Before the particles and the cell update: the pending step is awaited, contacts handed out, the
    // bodies' cells written back at their new pose, overloaded joints broken and dirty terrain rebuilt.
    virtual void BeginFrame() {}
    // After the displaced cells went back: bodies that lost cells are split (the world's freed solids).
    virtual void FreeSolids() {}
    // Now and then (one frame in about a hundred) bodies of at most one cell, or marked for cleaning,
    // that are not in the grid are released.
    virtual void ReleaseTinyBodies(int32_t /*percent*/) {}
    // At the end of the step: the next rigid-body step starts.
    virtual void EndFrame() {}

    // [SECTION] Terrain and cells
    // Destroys the tile's bodies (the tile's bytes are the caller's).
    virtual void ReleaseTerrainBodies(TerrainTile& /*tile*/) {}
    // A solid material's cell at (x, y): the one cell of a new body.
    virtual void CreateSolidCell(int32_t /*x*/, int32_t /*y*/, CellData* /*material*/, bool /*replace*/) {}
    // A mask of one solid material as one body (colour image and material image may be null).
    virtual b2Body* CreatePhysicsBody(int32_t /*x*/, int32_t /*y*/, const IntMap& /*mask*/,
                                      int32_t /*material*/, bool /*replace*/,
                                      const kuvo::CArray2D<uint32_t>* /*colors*/)
    {
        return nullptr;
    }
    // One body per 4-connected piece of a one-material mask at (x, y); pieces of one cell make none.
    virtual void CreateBodiesFromMask(int32_t /*x*/, int32_t /*y*/, const IntMap& /*mask*/,
                                      int32_t /*material*/, bool /*replace*/,
                                      const kuvo::CArray2D<uint32_t>* /*colors*/)
    {
    }
    // Pins the body of the solid cell at (x, y) to the static ground with a revolute joint anchored at
    // the cell; false when no body cell is there.
    virtual bool PinCellToGround(int32_t /*x*/, int32_t /*y*/) { return false; }
    // The loose cells under the image's pixels of value 0 or more are released, the body cells there
    // freed and their bodies split at once.
    virtual void DestroyPhysicsBlocks(int32_t /*x*/, int32_t /*y*/, const IntMap& /*image*/) {}
    // Far from the camera rectangle's centre, bodies of materials that turn into cells when far do.
    virtual void ConvertFarBodies(const IntRect& /*camera*/) {}
    virtual void ConvertBodyToBody(b2Body* /*body*/, int32_t /*material*/) {}
    virtual void ConvertBodyToCells(b2Body* /*body*/, int32_t /*material*/) {}
    virtual bool ReleaseBody(b2Body* /*body*/) { return false; }
    // A body's number, which no later body takes (0 for none), and the release of the body that has it:
    // false when no body of the world has it any more. What waits to release a body later keeps this.
    virtual uint32_t GetBodyNumber(const b2Body* /*body*/) { return 0; }
    virtual bool ReleaseBodyNumbered(uint32_t /*number*/) { return false; }
    // The body of the cell moves its cells again at the next write-back, awake.
    virtual void WakeBody(b2Body* /*body*/) {}
    // The body of the solid cell at world (x, y) takes the impulse (world units) there, awake.
    virtual void ApplyImpulseAtCell(CSolidCell* /*cell*/, float /*x*/, float /*y*/, float /*impulse_x*/,
                                    float /*impulse_y*/)
    {
    }
    // The body's velocity in cells per second; false without one.
    virtual bool GetBodyVelocity(b2Body* /*body*/, float& /*vx*/, float& /*vy*/) { return false; }

    // [SECTION] Read by the cell update (workers; bodies do not change while the passes run)
    struct SolidBodyInfo
    {
        float mass = 1.0f; // 1 for a static body
        int32_t cell_count = 0;
        bool reactions_enabled = true;
        BodyCellShift cell_shift; // what its cells add to the places they keep
    };
    virtual bool GetSolidBodyInfo(b2Body* /*body*/, SolidBodyInfo& /*info*/) { return false; }
    // The body's cell at an index below its cell count.
    virtual CSolidCell* GetBodyCell(b2Body* /*body*/, int32_t /*index*/) { return nullptr; }
    // A cell of the body burns (the flag may be raised by several workers at once).
    virtual void MarkBodyBurning(b2Body* /*body*/) {}

    // [SECTION] Read by the world texture's tile jobs (workers, while the next rigid-body step may run:
    // only what was stored when the cells were last placed)
    struct BodyDrawInfo
    {
        double angle = 0.0;            // radians, at the last placement of the cells
        double angular_velocity = 0.0; // radians per second, at that placement
        uint32_t override_color = 0;   // lit in this colour instead of the material's; 0 none
        bool glint = false;            // shows glints and the sweeping stripe
        bool white = false;            // drawn plain white
    };
    virtual bool GetBodyDrawInfo(b2Body* /*body*/, BodyDrawInfo& /*info*/) { return false; }

    // [SECTION] Chunks
    // The bodies owned by the world whose position lies in the rectangle: appended as records and
    // released.
    virtual void TakeChunkBodies(const IntRect& /*rect*/, std::vector<ChunkBodyRecord>& /*out*/) {}
    // The same records, with the bodies left in the world (a save that keeps the chunk loaded).
    virtual void CopyChunkBodies(const IntRect& /*rect*/, std::vector<ChunkBodyRecord>& /*out*/) {}
    virtual void CreateSavedBodies(const std::vector<ChunkBodyRecord>& /*records*/) {}
    // The bodies with a cell on the ring just outside the rectangle lift their cells, so that those
    // reaching into it place them there at the next write-back.
    virtual void RefreshBorderBodies(const IntRect& /*rect*/) {}
    // Every body with its cells and joints, and the terrain's bodies.
    virtual void ReleaseAllBodies() {}
    // The grid world is gone: nothing of it may be touched any more.
    virtual void OnGridWorldGone() {}
};

} // namespace grid
