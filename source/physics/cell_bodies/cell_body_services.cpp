// Operations other code asks of the cell bodies: breaking the bodies under an image, far bodies
// turning into cells, terrain kept only around movable bodies, and joints made elsewhere or at a point.
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Distances in world units from the middle of the camera's view: within the first a body is left
// alone, and within the second it is left alone while awake.
constexpr float kFarBodyNear = 350.0f;
constexpr float kFarBodyAwakeNear = 750.0f;

// The update areas a box touches, created on demand, each once.
void CollectAreas(GridWorld& grid, float min_x, float min_y, float max_x, float max_y,
                  std::vector<GridWorldThreaded*>& out)
{
    // Rounding down before the shift matters left of the origin: -0.5 becomes -1 and lands in area
    // -1, while a plain cast would give 0 and the wrong area. The far edges are rounded up, so a
    // partly covered cell counts.
    const int32_t ax0 = static_cast<int32_t>(std::floor(min_x)) >> kUpdateAreaShift;
    const int32_t ay0 = static_cast<int32_t>(std::floor(min_y)) >> kUpdateAreaShift;
    const int32_t ax1 = static_cast<int32_t>(std::ceil(max_x)) >> kUpdateAreaShift;
    const int32_t ay1 = static_cast<int32_t>(std::ceil(max_y)) >> kUpdateAreaShift;
    for (int32_t ay = ay0; ay <= ay1; ++ay) {
        for (int32_t ax = ax0; ax <= ax1; ++ax) {
            GridWorldThreaded* area = grid.GetThreadImpl()->GetOrCreateArea(ax, ay);
            if (area && std::find(out.begin(), out.end(), area) == out.end()) {
                out.push_back(area);
            }
        }
    }
}

} // namespace

// Works in two passes. The first releases the loose cells under the image and notes the bodies it
// meets; the second cuts the covered cells out of each body and lets SplitBody sort out the rest.
// A negative image entry spares its slot, while 0 and above hits it.
void CellBodyWorld::DestroyPhysicsBlocks(int32_t x, int32_t y, const IntMap& image)
{
    std::vector<b2Body*> hit;
    GridChunkMap& map = *mGrid.GetChunkMap();
    for (int32_t j = 0; j < image.GetHeight(); ++j) {
        for (int32_t i = 0; i < image.GetWidth(); ++i) {
            if (image.GetData()[i + j * image.GetWidth()] < 0) {
                continue;
            }
            ICell* cell = map.GetCell(x + i, y + j);
            if (!cell) {
                continue;
            }
            if (cell->GetCellKind() == kCellTypeSolid) {
                if (cell->GetBody() && std::find(hit.begin(), hit.end(), cell->GetBody()) == hit.end()) {
                    hit.push_back(cell->GetBody());
                }
            } else {
                mGrid.ReleaseCell(cell, x + i, y + j);
            }
        }
    }
    // In the order the bodies were made: each one is split, which makes bodies, and an order by address
    // (which changes from run to run) would give them other ids and the world another body list.
    std::sort(hit.begin(), hit.end(),
              [](const b2Body* a, const b2Body* b) { return GetBodyId(a) < GetBodyId(b); });
    for (b2Body* body : hit) {
        logger << "DestroyPhysicsBlocksImpl() "
               << "\n";
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge) {
            continue;
        }
        CellImage cells;
        bridge->BuildCellImage(cells, false);
        std::vector<CSolidCell*> free_us;
        for (int32_t j = 0; j < image.GetHeight(); ++j) {
            for (int32_t i = 0; i < image.GetWidth(); ++i) {
                if (image.GetData()[i + j * image.GetWidth()] < 0) {
                    continue;
                }
                // The grid is read again for each body, as splitting the one before may have
                // changed the slots.
                ICell* cell = map.GetCell(x + i, y + j);
                if (!cell || cell->GetCellKind() != kCellTypeSolid || cell->GetBody() != body) {
                    continue;
                }
                auto* solid = static_cast<CSolidCell*>(cell);
                // The cell must leave the image as well as go on the list: SplitBody deletes what
                // is listed, and a cell still in the image would end up in a piece too. Its place
                // in the image comes from its anchor, since the grid position of a turned body's
                // cell does not match it.
                cells.GetData()[solid->mAnchor.imageX + solid->mAnchor.imageY * cells.GetWidth()] = nullptr;
                free_us.push_back(solid);
            }
        }
        SplitBody(std::move(cells), free_us, body);
    }
}

void CellBodyWorld::ConvertFarBodies(const IntRect& camera)
{
    const float cx = static_cast<float>(camera.x) + static_cast<float>(camera.w) * 0.5f;
    const float cy = static_cast<float>(camera.y) + static_cast<float>(camera.h) * 0.5f;
    CellFactory* factory = mGrid.GetCellFactory();
    // The bodies are gathered first and converted afterwards, because converting releases a body
    // while this loop is walking the list of bodies.
    std::vector<std::pair<b2Body*, int32_t>> far;
    for (b2Body* body : mPhysicsBodies) {
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge || body->GetType() == b2_staticBody) {
            continue;
        }
        const b2Vec2 p = Box2DToWorld(body->GetPosition());
        const float d2 = (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy);
        // Squared distances are compared, which spares the root. A body 500 away stays while it is
        // awake and is converted once it sleeps, provided its bridge has mConvertWhenFar set.
        if (d2 < kFarBodyNear * kFarBodyNear ||
            (body->IsAwake() && d2 < kFarBodyAwakeNear * kFarBodyAwakeNear) || !bridge->mConvertWhenFar) {
            continue;
        }
        const int32_t break_to = bridge->mMaterial ? bridge->mMaterial->solid_break_to_type_id : 0;
        // A break-to type of 0 or less means the material names none, and the named type steps in.
        // Without a factory the -1 makes ConvertBodyToCells keep the cells' own materials.
        far.emplace_back(body, break_to > 0 ? break_to : (factory ? factory->GetType("rotten_meat") : -1));
    }
    for (const auto& [body, material] : far) {
        ConvertBodyToCells(body, material);
    }
    // Done after the conversions, so that the released bodies no longer hold terrain around them.
    UpdateBodyAreas();
}

// Builds the list of areas near movable bodies and lets all other areas drop their terrain bodies.
// Static bodies ask for no terrain.
void CellBodyWorld::UpdateBodyAreas()
{
    std::vector<GridWorldThreaded*> keep;
    for (b2Body* body : mPhysicsBodies) {
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge || body->GetType() == b2_staticBody) {
            continue;
        }
        kuvo::math::CVector2<float> min;
        kuvo::math::CVector2<float> max;
        bridge->GetAABB(min, max);
        CollectAreas(mGrid, min.x - 1.0f, min.y - 1.0f, max.x + 1.0f, max.y + 1.0f, keep);
        if (body->IsAwake()) {
            const b2Vec2 v = mPhysics->GetWorld()->GetGravity() + body->GetLinearVelocity();
            const b2Vec2 d = Box2DToWorldScale((1.0f / 60.0f) * v);
            // The box is also taken where the body is heading, two steps of a sixtieth of a second
            // ahead, so that the terrain is there before the body arrives. Gravity aside, a speed
            // of 60 world units a second moves the box by 2.
            CollectAreas(mGrid, min.x - 1.0f + 2.0f * d.x, min.y - 1.0f + 2.0f * d.y,
                         max.x + 1.0f + 2.0f * d.x, max.y + 1.0f + 2.0f * d.y, keep);
        }
    }
    // A pixel sprite's body stands on the same terrain: a tree would sink through the ground it grew on.
    for (const PixelSprite* sprite : mPixelSprites) {
        const PixelSpriteBodyState& state = sprite->GetBodyState();
        const b2Body* body = sprite->GetBody();
        if (!body || body->GetType() == b2_staticBody || !state.valid || !state.has_box) {
            continue;
        }
        const b2Vec2 lo = Box2DToWorld(state.box.lowerBound);
        const b2Vec2 hi = Box2DToWorld(state.box.upperBound);
        CollectAreas(mGrid, lo.x - 1.0f, lo.y - 1.0f, hi.x + 1.0f, hi.y + 1.0f, keep);
    }
    // Sorting by address is enough here, since the order serves just the lookup below and does not
    // affect the result.
    std::sort(keep.begin(), keep.end());
    for (auto& [key, area] : mGrid.GetAreaMap().areas) {
        if (!std::binary_search(keep.begin(), keep.end(), area)) {
            area->ReleaseTerrainBodies();
        }
    }
}

// Takes in a joint made elsewhere, with no cells recorded for either end. RemakeJoints needs at
// least one cell, so when a joined body is split this joint is destroyed and not made anew.
void CellBodyWorld::AddJoint(b2Joint* joint)
{
    if (!joint) {
        return;
    }
    JointRecord record{
        joint->GetBodyA(), joint->GetBodyB(), nullptr, nullptr, joint, joint->GetType(), false, 0.0f};
    if (record.type == e_revoluteJoint) {
        // The force a revolute joint bears grows with the weight of both bodies: masses 2 and 3
        // give 5 times the multiplier. A missing body counts as 1.
        const float a = record.bodyA ? record.bodyA->GetMass() : 1.0f;
        const float b = record.bodyB ? record.bodyB->GetMass() : 1.0f;
        record.is_breakable = true;
        record.max_allowed_force = (a + b) * PHYSICS_JOINT_MAX_FORCE_MULTIPLIER;
    }
    mJoints.push_back(record);
}

b2Joint* CellBodyWorld::CreateJointAtPoint(b2Body* bodyA, b2Body* bodyB, float x, float y, int32_t type,
                                           bool breakable)
{
    PhysicsBridge* a = GetPhysicsBridge(bodyA);
    PhysicsBridge* b = GetPhysicsBridge(bodyB);
    if (!a || !b) {
        return nullptr;
    }
    CSolidCell* cellA = a->FindCellAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
    CSolidCell* cellB = b->FindCellAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
    // One cell under the point is enough; the other body is then joined without a cell of its own.
    // Both bodies need a bridge, though.
    if (!cellA && !cellB) {
        return nullptr;
    }
    return CreateJointBetween(cellA, bodyA, cellB, bodyB, type, breakable);
}

bool CellBodyWorld::PinCellToGround(int32_t x, int32_t y)
{
    ICell* cell = mGrid.GetChunkMap()->GetCell(x, y);
    if (!cell || !cell->IsSolid() || !cell->GetBody()) {
        return false;
    }
    auto* solid = static_cast<CSolidCell*>(cell);
    // The ground side has no cell, so the joint hangs on the pinned cell alone and is not made
    // anew if a split frees that cell.
    return CreateJointBetween(solid, solid->GetBody(), nullptr, mGroundBody, 1, true) != nullptr;
}

} // namespace grid
