/*
 * Turns the outlines of dirty terrain tiles into static Box2D bodies. UpdateDirtyTiles frees a
 * tile's old bodies and starts its tracing, waits for all tracing to end, and then has BuildBodies
 * work through the records one by one. New bodies go into the tile's own list, from which the next
 * rebuild releases them. Fixture points are relative to the tile's corner and go through the pixel
 * conversion in force at that moment, so that has to be set up beforehand.
 */
#include "physics/rigid_bodies/box2d_terrain.h"

#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/cell_shapes.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/polygon_shapes.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/jobs/job_queue.h"

#include <cmath>

namespace {

// The place a rebuild's wait for the locked world reports, as the terrain's own.
constexpr const char* kRebuildWaitPlace = "source/misc_utils/box2d_terrain";
constexpr int32_t kRebuildWaitLine = 519;


b2Vec2 ToBox2D(const grid::OutlinePoint& p)
{
    return WorldToBox2D(b2Vec2(p.x, p.y));
}

void UnitVectors(const b2Vec2& a, const b2Vec2& b, b2Vec2& normal, b2Vec2& direction)
{
    const b2Vec2 d = b - a;
    const float length = d.Length();
    if (length == 0.0f) {
        normal.SetZero();
        direction.SetZero();
        return;
    }
    // The normal is the direction turned by a quarter: from (0, 0) to (2, 0) the direction is (1,
    // 0) and the normal (0, -1), which is up, as y grows downwards. The order of the points thus
    // decides on which side the quad lies.
    normal.Set(d.y / length, -d.x / length);
    direction.Set(d.x / length, d.y / length);
}

bool SetQuad(b2PolygonShape& shape, const b2Vec2& a, const b2Vec2& b, const b2Vec2& n, const b2Vec2& x)
{
    // Two corners are pushed out by n; the other two stay on the segment's line, stretched by x
    // beyond both ends.
    const b2Vec2 points[4] = {a + n, b + n, b + x, a - x};
    return SetPolygonChecked(shape, points, 4);
}

b2Body* MakeStaticBody(PhysicsWorld* world, const b2Vec2& origin)
{
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = origin;
    return world->CreateBody(def);
}

void MaterialSurface(CellFactory* factory, int32_t material, float& friction, float& restitution)
{
    // Without a factory or data for the material, friction 0.3 and restitution 0.2 apply.
    const grid::CellData* data = factory ? factory->GetCellData(material) : nullptr;
    friction = data ? data->solid_friction : 0.3f;
    restitution = data ? data->solid_restitution : 0.2f;
}

} // namespace

Box2DTerrain::Box2DTerrain(PhysicsWorld* world, grid::TerrainTileMap* tiles, CellFactory* factory,
                           JobQueue* pool)
    : mWorld(world), mTiles(tiles), mFactory(factory), mPool(pool)
{
}

void Box2DTerrain::ReleaseTileBodies(grid::TerrainTile& tile, const char* wait_place, int32_t wait_line)
{
    for (b2Body* body : tile.bodies) {
        // Waits anew for each body, because Box2D does not destroy bodies while its world is
        // locked in a step.
        WaitForUnlockedWorld(mWorld, wait_place, wait_line, mLockReportSeconds);
        mWorld->DestroyBody(body);
    }
    // The pointers are dead now; left in the list, they would be destroyed again at the next
    // rebuild.
    tile.bodies.clear();
}

void Box2DTerrain::UpdateDirtyTiles()
{
    if (!mTiles->HasDirtyTiles()) {
        return;
    }
    const std::vector<ChunkCoord> dirty = mTiles->TakeDirtyTiles();
    // Sized once before any job starts: the jobs hold references to the elements, which growing
    // the vector would leave dangling.
    std::vector<grid::TerrainTileRebuild> records(dirty.size());
    jobs::Job* group = mPool ? mPool->CreateGroup() : nullptr;
    for (size_t i = 0; i < dirty.size(); ++i) {
        grid::TerrainTileRebuild& record = records[i];
        // In world pixels: with a tile size of 64, tile (-1, 2) spans (-64, 128) to (0, 192).
        const float tx = static_cast<float>(dirty[i].x * grid::kTerrainTileSize);
        const float ty = static_cast<float>(dirty[i].y * grid::kTerrainTileSize);
        record.tile_min = grid::OutlinePoint(tx, ty);
        record.tile_max = grid::OutlinePoint(tx + grid::kTerrainTileSize, ty + grid::kTerrainTileSize);
        record.tile = mTiles->FindTile(dirty[i].key);
        if (!record.tile) {
            continue;
        }
        // The old bodies go on the calling thread; only the tracing is handed to the pool.
        ReleaseTileBodies(*record.tile, kRebuildWaitPlace, kRebuildWaitLine);
        if (group) {
            mPool->AddChildJob(group, [&record] { grid::TerrainTileJob(record.tile->support, record); });
        } else {
            grid::TerrainTileJob(record.tile->support, record);
        }
    }
    if (group) {
        // The records are complete only after this wait, and they must outlive the jobs that write
        // to them.
        mPool->Wait(group);
    }
    for (const grid::TerrainTileRebuild& record : records) {
        BuildBodies(record);
    }
}

void Box2DTerrain::BuildBodies(const grid::TerrainTileRebuild& record)
{
    if (!record.tile) {
        return;
    }
    grid::TerrainTile& tile = *record.tile;
    // The tile has a single material for each kind of support, so all ground fixtures of a tile
    // share one friction and restitution.
    for (const grid::Polyline& outline : record.ground_outlines) {
        CreateTerrainBody(mWorld, outline, record.tile_min, kTerrainThickness, 0.0f, false, false,
                          record.tile_max, mFactory, tile.materials[grid::kSupportGround], tile.bodies);
    }
    for (const grid::Polyline& surface : record.powder_surfaces) {
        CreateTerrainBody(mWorld, surface, record.tile_min, kTerrainThickness, 0.0f, true, true,
                          record.tile_max, mFactory, tile.materials[grid::kSupportPowder], tile.bodies);
    }
    for (const grid::Polyline& join : record.powder_joins) {
        CreateThinTerrainBody(mWorld, join, record.tile_min, kTerrainThickness, 0.0f, true, mFactory,
                              tile.materials[grid::kSupportPowder], tile.bodies);
    }
}

void CreateTerrainBody(PhysicsWorld* world, const grid::Polyline& points, const grid::OutlinePoint& origin,
                       float thickness, float extension, bool one_sided, bool powder,
                       const grid::OutlinePoint& tile_max, CellFactory* factory, int32_t material,
                       std::vector<b2Body*>& bodies)
{
    if (points.size() < 2) {
        return;
    }
    const b2Vec2 o = ToBox2D(origin);
    // Top of the bottom band, relative to the body. At 10 pixels per unit, a 64-pixel tile and
    // thickness 0.2 give 6.4 - 0.4 = 6.0 units, so the band is the lowest 4 pixels.
    const float bottom = ToBox2D(tile_max).y - 2.0f * thickness - o.y;
    // Squared to compare without a root: thickness 0.2 gives 0.5 units, or 5 pixels at 10 per
    // unit.
    const float limit = (2.5f * thickness) * (2.5f * thickness);
    b2Body* body = MakeStaticBody(world, o);
    if (!body) {
        return;
    }
    // Listed before the fixtures are made, so the tile can release the body even if no segment
    // yields one.
    bodies.push_back(body);
    float friction = 0.0f;
    float restitution = 0.0f;
    MaterialSurface(factory, material, friction, restitution);
    b2PolygonShape shape;
    shape.m_radius = kCellShapeRadius;
    b2Vec2 prev = ToBox2D(points[0]) - o;
    for (size_t i = 1; i < points.size(); ++i) {
        const b2Vec2 cur = ToBox2D(points[i]) - o;
        const bool thin = (prev.y >= bottom && cur.y >= bottom) || b2DistanceSquared(prev, cur) < limit;
        // With thickness 0.2 the thin quad is offset by 0.04 / 4 = 0.01 units, the full one by
        // 0.1. The extension is halved because the thin quad applies it whole, the full one by
        // half. The one_sided test reaches only full quads.
        const bool made = thin ? MakeThinSegmentQuad(shape, prev, cur, 0.2f * thickness, 0.5f * extension)
                               : MakeSegmentQuad(shape, prev, cur, thickness, extension, one_sided);
        if (made) {
            b2FixtureDef def;
            MakeTerrainFixtureDef(def, &shape, powder, friction, restitution);
            world->CreateFixture(body, def);
        }
        // Advances even when no quad was made; otherwise the next quad would start at the wrong
        // point.
        prev = cur;
    }
}

void CreateThinTerrainBody(PhysicsWorld* world, const grid::Polyline& points,
                           const grid::OutlinePoint& origin, float thickness, float extension, bool powder,
                           CellFactory* factory, int32_t material, std::vector<b2Body*>& bodies)
{
    if (points.size() < 2) {
        return;
    }
    const b2Vec2 o = ToBox2D(origin);
    b2Body* body = MakeStaticBody(world, o);
    if (!body) {
        return;
    }
    bodies.push_back(body);
    float friction = 0.0f;
    float restitution = 0.0f;
    MaterialSurface(factory, material, friction, restitution);
    b2PolygonShape shape;
    shape.m_radius = kCellShapeRadius;
    b2Vec2 prev = ToBox2D(points[0]) - o;
    for (size_t i = 1; i < points.size(); ++i) {
        const b2Vec2 cur = ToBox2D(points[i]) - o;
        // The thickness goes in unreduced here, so 0.2 gives an offset of 0.05 units.
        if (MakeThinSegmentQuad(shape, prev, cur, thickness, extension)) {
            b2FixtureDef def;
            MakeTerrainFixtureDef(def, &shape, powder, friction, restitution);
            world->CreateFixture(body, def);
        }
        prev = cur;
    }
}

bool MakeSegmentQuad(b2PolygonShape& shape, const b2Vec2& a, const b2Vec2& b, float thickness,
                     float extension, bool one_sided)
{
    b2Vec2 normal;
    b2Vec2 direction;
    UnitVectors(a, b, normal, direction);
    const b2Vec2 n = (thickness / 2.0f) * normal;
    const b2Vec2 x = (extension / 2.0f) * direction;
    if (one_sided) {
        // Upward normals have negative angles. Vertical segments are refused both ways: a normal
        // to the right gives angle 0, one to the left gives -pi, which lies just below -3.1415. A
        // zero normal is given angle 0 and refused too.
        const float angle = (n.x == 0.0f && n.y == 0.0f) ? 0.0f : std::atan2(n.y, n.x);
        if (!(angle >= -3.1415f && angle < 0.0f)) {
            return false;
        }
    }
    return SetQuad(shape, a, b, n, x);
}

bool MakeThinSegmentQuad(b2PolygonShape& shape, const b2Vec2& a, const b2Vec2& b, float thickness,
                         float extension)
{
    b2Vec2 normal;
    b2Vec2 direction;
    UnitVectors(a, b, normal, direction);
    // A segment of no length makes no quad Box2D could take.
    return SetQuad(shape, a, b, (thickness / 4.0f) * normal, extension * direction);
}

void MakeTerrainFixtureDef(b2FixtureDef& def, const b2Shape* shape, bool powder, float friction,
                           float restitution)
{
    def.shape = shape;
    def.userData.pointer = 0;
    def.friction = friction;
    def.restitution = restitution;
    def.density = 0.0f;
    def.isSensor = false;
    // Box2D lets two fixtures collide only if each one's category is in the other's mask; group
    // index 0 leaves the decision to these bits.
    def.filter.categoryBits = powder ? kPowderCategory : kGroundCategory;
    def.filter.maskBits = powder ? kPowderMask : kGroundMask;
    def.filter.groupIndex = 0;
}
