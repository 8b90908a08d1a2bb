// Bodies of chunks that are saved, loaded and generated.
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"

#include <set>

namespace grid {

namespace {

// The place the lock report of a loaded chunk's bodies names.
constexpr const char* kSavedBodiesWaitPlace = "source/grid/gridworld_world_creation";
constexpr int32_t kSavedBodiesWaitLine = 1704;

bool Inside(const IntRect& r, float x, float y)
{
    return x >= static_cast<float>(r.x) && x < static_cast<float>(r.x + r.w) &&
           y >= static_cast<float>(r.y) && y < static_cast<float>(r.y + r.h);
}

ChunkBodyRecord RecordOf(b2Body* body, PhysicsBridge& bridge)
{
    ChunkBodyRecord record;
    record.material = -1;
    const b2Vec2 p = Box2DToWorld(body->GetPosition());
    record.x = p.x;
    record.y = p.y;
    record.angle = body->GetAngle();
    record.is_static = body->GetType() == b2_staticBody;
    CellImage cells;
    bridge.BuildCellImage(cells, false);
    record.image = kuvo::CArray2D<uint32_t>(cells.GetWidth(), cells.GetHeight());
    for (int32_t i = 0; i < cells.GetWidth() * cells.GetHeight(); ++i) {
        if (CSolidCell* cell = cells.GetData()[i]) {
            // A colour must keep a top byte, or the loader would read no cell there.
            record.image.GetData()[i] = cell->mColor | (cell->mColor >> 24 == 0 ? 0xFF000000u : 0u);
            // The body comes back of the material of its first cell met row by row.
            if (record.material < 0) {
                record.material = cell->GetMaterial();
            }
        }
    }
    return record;
}

} // namespace

// A chunk that leaves takes every body reaching over it, released at once, so that each is saved once.
void CellBodyWorld::TakeChunkBodies(const IntRect& rect, std::vector<ChunkBodyRecord>& out)
{
    mPhysics->WaitForStep();
    for (b2Body* body : SavedBodiesOf(BodiesOverlapping(rect), out)) {
        ReleaseBody(body);
    }
}

// A save that keeps the world keeps the bodies too: each goes into the file of the chunk under its
// origin only, or a body over two chunks would come back twice once both are loaded again.
void CellBodyWorld::CopyChunkBodies(const IntRect& rect, std::vector<ChunkBodyRecord>& out)
{
    mPhysics->WaitForStep();
    SavedBodiesOf(BodiesStandingIn(rect), out);
}

std::vector<b2Body*> CellBodyWorld::BodiesOverlapping(const IntRect& rect)
{
    const b2Vec2 a = WorldToBox2D(b2Vec2(static_cast<float>(rect.x), static_cast<float>(rect.y)));
    const b2Vec2 b =
        WorldToBox2D(b2Vec2(static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)));
    b2AABB box;
    box.lowerBound = b2Min(a, b);
    box.upperBound = b2Max(a, b);
    std::vector<b2Body*> bodies;
    QueryPhysicsAABB(box, mPhysics->GetWorld(), true, bodies);
    return bodies;
}

std::vector<b2Body*> CellBodyWorld::BodiesStandingIn(const IntRect& rect) const
{
    std::vector<b2Body*> bodies;
    for (b2Body* body : mPhysicsBodies) {
        const b2Vec2 p = Box2DToWorld(body->GetPosition());
        if (Inside(rect, p.x, p.y)) {
            bodies.push_back(body);
        }
    }
    return bodies;
}

std::vector<b2Body*> CellBodyWorld::SavedBodiesOf(const std::vector<b2Body*>& candidates,
                                                  std::vector<ChunkBodyRecord>& out)
{
    std::vector<b2Body*> found;
    for (b2Body* body : candidates) {
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge || !bridge->mWorldOwned || bridge->mCells.empty()) {
            continue;
        }
        out.push_back(RecordOf(body, *bridge));
        found.push_back(body);
    }
    return found;
}

void CellBodyWorld::CreateSavedBodies(const std::vector<ChunkBodyRecord>& records)
{
    if (!records.empty()) {
        WaitForUnlockedWorld(mPhysics.get(), kSavedBodiesWaitPlace, kSavedBodiesWaitLine, mLockReportSeconds);
    }
    for (const ChunkBodyRecord& record : records) {
        IntMap mask(record.image.GetWidth(), record.image.GetHeight());
        for (int32_t i = 0; i < mask.GetWidth() * mask.GetHeight(); ++i) {
            mask.GetData()[i] = (record.image.GetData()[i] >> 24) != 0 ? 1 : 0;
        }
        CreateTurnedPhysicsBody(record.x, record.y, record.angle, mask, record.material, record.is_static,
                                &record.image);
    }
}

void CellBodyWorld::RefreshBorderBodies(const IntRect& rect)
{
    std::vector<PhysicsBridge*> bridges;
    std::set<PhysicsBridge*> seen;
    const auto collect = [&](int32_t x, int32_t y) {
        ICell* cell = mGrid.GetChunkMap()->GetCell(x, y);
        if (!cell || cell->GetCellKind() != kCellTypeSolid) {
            return;
        }
        PhysicsBridge* bridge = GetPhysicsBridge(static_cast<CSolidCell*>(cell)->GetBody());
        if (bridge && seen.insert(bridge).second) {
            bridges.push_back(bridge);
        }
    };
    for (int32_t x = rect.x; x < rect.x + rect.w; ++x) {
        collect(x, rect.y - 1);
        collect(x, rect.y + rect.h);
    }
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        collect(rect.x - 1, y);
        collect(rect.x + rect.w, y);
    }
    for (PhysicsBridge* bridge : bridges) {
        bridge->LiftCells(mGrid);
    }
}

} // namespace grid
