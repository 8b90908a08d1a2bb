#pragma once
// Box2DTerrain: the static rigid-body terrain that follows the cells. Every dirty 64 x 64 tile loses its
// bodies, its outlines are traced in parallel jobs (one per tile, the main thread waits), and then on
// the main thread each outline becomes one static body with a thin four-sided fixture along every
// segment. Solid ground collides with every body along its whole outline; settled powder only along
// the segments whose normal points up, and never with go-through-sand bodies (category 0x0020).

#include "grid/update/terrain_tiles.h"
#include "physics/rigid_bodies/world_lock.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <cstdint>
#include <vector>

class CellFactory;
class JobQueue;
class PhysicsWorld;

// Collision filters of the terrain and cell-body fixtures.
inline constexpr uint16_t kGroundCategory = 0x0001;
inline constexpr uint16_t kGroundMask = 0xFFFF;
inline constexpr uint16_t kPowderCategory = 0x0004;
inline constexpr uint16_t kPowderMask = 0xFFDF;
// Thickness of the segment quads, in rigid-body units.
inline constexpr float kTerrainThickness = 0.2f;

class Box2DTerrain
{
public:
    // Tiles live in the cell world's tile map; the pool runs the tile jobs (null: on this thread).
    Box2DTerrain(PhysicsWorld* world, grid::TerrainTileMap* tiles, CellFactory* factory, JobQueue* pool);

    grid::TerrainTile* GetTile(const ChunkCoord& coord) { return mTiles->GetTile(coord); }
    void MarkTileDirty(const ChunkCoord& coord) { mTiles->MarkTileDirty(coord); }
    // Rebuilds every dirty tile and empties the dirty list; main thread, between rigid-body steps.
    void UpdateDirtyTiles();
    // For each of the tile's bodies waits for the unlocked world (reporting the given place), then
    // destroys it; empties the list.
    void ReleaseTileBodies(grid::TerrainTile& tile, const char* wait_place, int32_t wait_line);
    void SetJobPool(JobQueue* pool) { mPool = pool; }
    // How long a wait for the locked world lasts before it reports (tests shorten it).
    void SetLockReportSeconds(double seconds) { mLockReportSeconds = seconds; }

private:
    void BuildBodies(const grid::TerrainTileRebuild& record);

    PhysicsWorld* mWorld = nullptr;
    grid::TerrainTileMap* mTiles = nullptr;
    CellFactory* mFactory = nullptr;
    JobQueue* mPool = nullptr;
    double mLockReportSeconds = kWorldLockReportSeconds;
};

// One static body at the origin with a quad per segment of the polyline (a closed outline repeats its
// first point); segments that are short or lie in the tile's bottom band get thin quads. Nothing for
// fewer than 2 points or when the world refuses the body. The body is appended to `bodies`.
void CreateTerrainBody(PhysicsWorld* world, const grid::Polyline& points, const grid::OutlinePoint& origin,
                       float thickness, float extension, bool one_sided, bool powder,
                       const grid::OutlinePoint& tile_max, CellFactory* factory, int32_t material,
                       std::vector<b2Body*>& bodies);
// The same with thin quads only (the seams of powder surfaces).
void CreateThinTerrainBody(PhysicsWorld* world, const grid::Polyline& points,
                           const grid::OutlinePoint& origin, float thickness, float extension, bool powder,
                           CellFactory* factory, int32_t material, std::vector<b2Body*>& bodies);
// A quad on the normal side of the segment a-b (rigid-body units, body-local). With one_sided only
// segments whose normal points up (a.x < b.x) get one; false otherwise.
bool MakeSegmentQuad(b2PolygonShape& shape, const b2Vec2& a, const b2Vec2& b, float thickness,
                     float extension, bool one_sided);
bool MakeThinSegmentQuad(b2PolygonShape& shape, const b2Vec2& a, const b2Vec2& b, float thickness,
                         float extension);
void MakeTerrainFixtureDef(b2FixtureDef& def, const b2Shape* shape, bool powder, float friction,
                           float restitution);
