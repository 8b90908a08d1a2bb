// The rigid-body side of a grid world: set-up, the frame step, release and joints.
#include "physics/cell_bodies/cell_body_world.h"

#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/aims_ahead.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/bridge/solid_cell_placement.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/polygon_shapes.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <box2d/b2_mouse_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

float PHYSICS_JOINT_MAX_FORCE_MULTIPLIER = 160.0f;
float PHYSICS_RAGDOLL_JOINT_MAX_FORCE_MULTIPLIER = 400.0f;
float PHYSICS_RAGDOLL_JOINT_MIN_BREAK_FORCE = 200.0f;
float PHYSICS_RAGDOLL_JOINT_STIFFNESS = 0.05f;
bool BOX2D_FREEZE_STUCK_BODIES = true;
float BOX2D_THREAD_MAX_WAIT_IN_MS = 12.0f;

namespace grid {

namespace {

using Vec2f = kuvo::math::CVector2<float>;

IntPoint FloorPoint(const Vec2f& p)
{
    return {static_cast<int32_t>(std::floor(p.x)), static_cast<int32_t>(std::floor(p.y))};
}

IntPoint CeilPoint(const Vec2f& p)
{
    return {static_cast<int32_t>(std::ceil(p.x)), static_cast<int32_t>(std::ceil(p.y))};
}

b2Vec2 CellPoint(const CSolidCell* cell)
{
    if (!cell) {
        return b2Vec2(0.0f, 0.0f);
    }
    const IntPoint at = cell->GetPosition();
    return b2Vec2(static_cast<float>(at.x), static_cast<float>(at.y));
}

// Bodies written back in one frame from which on their memory does not stay in the caches.
constexpr size_t kBodiesOutOfCache = 256;
// The place the lock reports name for an update area's release of its terrain bodies.
constexpr const char* kTerrainReleaseWaitPlace = "source/grid/gridworld_threaded";
constexpr int32_t kTerrainReleaseWaitLine = 807;
// The place the lock reports of the frame step and of body creation name.
constexpr const char* kGridWorldWaitPlace = "source/grid/gridworld";
constexpr int32_t kBreakJointsWaitLine = 669;
// Bodies written back in one frame from which on a helper works out their aims, where the world has a
// pool: with fewer, their memory stays in the caches, the walks outrun the helper, and waking it and
// reading its aims from another core cost more than it takes off (half as much again at 64 bodies,
// even at 256, less 13 % at 512 and 29 % at 1,000 turning crates).
constexpr size_t kAimsAheadFrom = 256;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// [SECTION] Set-up

CellBodyWorld::CellBodyWorld(GridWorld& grid)
    : mGrid(grid), mPhysics(std::make_unique<PhysicsWorld>(b2Vec2(0.0f, kCellWorldGravity))),
      mListener(std::make_unique<PhysicsListener>()), mStepPool(grid.GetJobPools().chunks)
{
    SetBox2DWorldSize(static_cast<float>(grid.GetWidth()), static_cast<float>(grid.GetHeight()));
    const double w = grid.GetWidth() / 10.0 * 0.5;
    const double h = grid.GetHeight() / 10.0 * 0.5;
    SetBox2DConverts({-w, -h}, {w, h});
    mPhysics->SetContactListener(mListener.get());
    mPhysics->SetDestructionListener(mListener.get());
    b2BodyDef def;
    def.type = b2_staticBody;
    mGroundBody = mPhysics->CreateBody(def);
    b2PolygonShape box;
    box.SetAsBox(1.0f, 1.0f);
    box.m_radius = kCellShapeRadius;
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 0.2f;
    fixture.isSensor = true;
    mPhysics->CreateFixture(mGroundBody, fixture);
    mTerrain = std::make_unique<Box2DTerrain>(mPhysics.get(), &grid.GetTerrainTiles(), grid.GetCellFactory(),
                                              grid.GetJobPools().update);
    mGrid.SetBodyHooks(this);
}

CellBodyWorld::~CellBodyWorld()
{
    // Pixel sprites still bound to bodies of this world lose them with it.
    for (PixelSprite* sprite : mPixelSprites) {
        sprite->OnBodyWorldGone();
    }
    mPixelSprites.clear();
    if (mGridGone) {
        return;
    }
    ReleaseAllBodies();
    if (mGrid.GetBodyHooks() == this) {
        mGrid.SetBodyHooks(nullptr);
    }
}

void CellBodyWorld::OnGridWorldGone()
{
    mGridGone = true;
}

// [SECTION] Frame step

void CellBodyWorld::BeginFrame()
{
    const auto start = std::chrono::steady_clock::now();
    mPhysics->WaitForStep();
    if (mStepTimeSink) {
        mStepTimeSink(mPhysics->GetWorld()->GetProfile().step);
    }
    mListener->ProcessContacts(mGameFrame ? *mGameFrame : mGrid.GetFrameNum());
    if (BOX2D_FREEZE_STUCK_BODIES) {
        CountStepContacts();
        if (GetStepWorkMilliseconds() > BOX2D_THREAD_MAX_WAIT_IN_MS) {
            FreezeStuckBody();
        }
    }
    const auto write_back = std::chrono::steady_clock::now();
    WriteBackBodies();
    mFrameSeconds.write_back = SecondsSince(write_back);
    BreakJoints();
    mTerrain->UpdateDirtyTiles();
    mFrameSeconds.begin = SecondsSince(start);
}

void CellBodyWorld::AddPixelSprite(PixelSprite* sprite)
{
    if (std::find(mPixelSprites.begin(), mPixelSprites.end(), sprite) == mPixelSprites.end()) {
        mPixelSprites.push_back(sprite);
    }
}

void CellBodyWorld::RemovePixelSprite(PixelSprite* sprite)
{
    mPixelSprites.erase(std::remove(mPixelSprites.begin(), mPixelSprites.end(), sprite), mPixelSprites.end());
}

void CellBodyWorld::EndFrame()
{
    const auto start = std::chrono::steady_clock::now();
    // The sprites read their bodies from these copies while the step runs.
    for (PixelSprite* sprite : mPixelSprites) {
        sprite->CaptureBodyState();
    }
    if (mStepPool) {
        mPhysics->QueueStep(mStepPool);
    } else {
        mPhysics->Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
    }
    mFrameSeconds.end = SecondsSince(start);
}

// Every body that moved or must be placed begins its write-back, then each in write-back order moves
// the cells whose slot changed and marks the areas round its old and new box.
void CellBodyWorld::WriteBackBodies()
{
    GridWorldThreadImpl* areas = mGrid.GetThreadImpl();
    areas->BeginListing();
    std::vector<PhysicsBridge*> work;
    work.reserve(mPhysicsBodies.size());
    int32_t index = 0;
    const size_t count = mPhysicsBodies.size();
    for (size_t i = 0; i < count; ++i) {
        PrefetchListed(i);
        b2Body* body = mPhysicsBodies[i];
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge || !body->IsEnabled()) {
            continue;
        }
        bridge->mWriteBackOrder = index - static_cast<int32_t>(bridge->mWriteBackPriority * 1000.0f);
        ++index;
        if (bridge->BeginWriteBack()) {
            work.push_back(bridge);
            Vec2f min;
            Vec2f max;
            bridge->GetPlacedAABB(min, max);
            mGrid.AddUpdateAABB(min.x - 1.0f, min.y - 1.0f, max.x + 1.0f, max.y + 1.0f);
        }
    }
    // Without priorities the list is in order already, and a sort would only compare it.
    const auto earlier = [](const PhysicsBridge* a, const PhysicsBridge* b) {
        return a->mWriteBackOrder < b->mWriteBackOrder;
    };
    if (!std::is_sorted(work.begin(), work.end(), earlier)) {
        std::stable_sort(work.begin(), work.end(), earlier);
    }
    // A turning body's places and slots are asked for only where the bodies are too many for their
    // memory to stay in the caches: otherwise the asking costs more than it saves.
    const bool turning = work.size() >= kBodiesOutOfCache;
    JobQueue* pool = mGrid.GetJobPools().update;
    if (!pool || work.size() < kAimsAheadFrom) {
        WriteBackInOrder(work, turning, nullptr);
    } else {
        AimsAhead ahead(work);
        const std::thread::id caller = std::this_thread::get_id();
        pool->RunWithHelpers(1, [&] {
            if (std::this_thread::get_id() == caller) {
                WriteBackInOrder(work, turning, &ahead);
            } else {
                ahead.Help();
            }
        });
    }
    areas->EndListing();
}

// Each body in write-back order: its cells, then the areas round its old and new box. With `ahead`, a
// helper works out the aims ahead, and a body's bridge is read only once its aim is ready.
void CellBodyWorld::WriteBackInOrder(const std::vector<PhysicsBridge*>& work, bool turning, AimsAhead* ahead)
{
    const auto ready = [&](size_t k) { return k < work.size() && (!ahead || ahead->Aimed(k)); };
    for (size_t i = 0; i < work.size(); ++i) {
        PhysicsBridge* bridge = work[i];
        // The bodies after this one load what their write-back reads first, a step each, while this one
        // is written back: the memory of a thousand bodies does not stay in the caches from one frame to
        // the next.
        if (ready(i + 3)) {
            work[i + 3]->PrefetchBridge();
        }
        if (ready(i + 2)) {
            if (!ahead) {
                work[i + 2]->PrefetchRuns(turning);
            } else if (work[i + 2]->AimedAhead()) {
                work[i + 2]->PrefetchMovedPlaces();
            }
        }
        if (ready(i + 1)) {
            work[i + 1]->PrefetchPlacedSlots(*mGrid.GetChunkMap(), turning);
            if (ahead && work[i + 1]->AimedAhead()) {
                work[i + 1]->PrefetchMovedCells(*mGrid.GetChunkMap());
            }
        }
        if (ahead) {
            ahead->Reach(i);
        }
        const bool placed = bridge->PlaceCellsInGrid(mGrid, &work);
        if (bridge->IsStatic()) {
            continue;
        }
        Vec2f min;
        Vec2f max;
        bridge->GetAABB(min, max);
        MarkWrittenBack(*bridge, Vec2f(min.x - 1.0f, min.y - 1.0f), Vec2f(max.x + 1.0f, max.y + 1.0f),
                        placed);
    }
}

// The bodies listed after the i-th load what the listing reads of them, a step each: the body, then its
// record, then the few lines of its bridge that the listing reads (most bodies of a frame at rest need no
// more). Each step reads only what the one before asked for.
void CellBodyWorld::PrefetchListed(size_t i) const
{
    const size_t count = mPhysicsBodies.size();
    if (i + 8 < count) {
        const char* body = reinterpret_cast<const char*>(mPhysicsBodies[i + 8]);
        for (size_t b = 0; b < sizeof(b2Body); b += 64) {
            __builtin_prefetch(body + b);
        }
    }
    if (i + 4 < count) {
        PrefetchBodyRecord(mPhysicsBodies[i + 4]);
    }
    if (i + 2 < count) {
        if (const PhysicsBridge* bridge = GetPhysicsBridge(mPhysicsBodies[i + 2])) {
            bridge->PrefetchListing();
        }
    }
}

// A body that kept every cell in its slot wakes the areas round it too. The woken box joins each area's
// dirty box, so the cells between it and whatever else moves there run (reacting on the area's full
// passes); it keeps the area's own full and terrain passes going; and it counts in the frame's draw of
// the area that gets a full pass. Leaving those areas asleep changes the world, mostly in the first
// frames of a body set loose, before it has fallen a whole cell.
void CellBodyWorld::MarkWrittenBack(const PhysicsBridge& bridge, const Vec2f& min, const Vec2f& max,
                                    bool placed)
{
    GridWorldThreadImpl* areas = mGrid.GetThreadImpl();
    // The box counts as changed for the drawing only where it touches the window the drawing covers.
    const bool changed = mGrid.TouchesWorldRect(min.x, min.y, max.x, max.y);
    areas->MarkBodyBox(FloorPoint(min), CeilPoint(max), bridge.mUpdatesGridWorld, changed);
    if (placed && bridge.mUpdatesGridWorld) {
        const b2Vec2 v = mPhysics->GetWorld()->GetGravity() + bridge.mBody->GetLinearVelocity();
        const b2Vec2 d = Box2DToWorldScale((1.0f / 60.0f) * v);
        const Vec2f ahead(2.0f * d.x, 2.0f * d.y);
        areas->MarkBodyBox(FloorPoint(min + ahead), CeilPoint(max + ahead), true, false);
    }
}

// The areas under the box wake up for the cells the body moved; their terrain is rebuilt around it.
void CellBodyWorld::AddBodyUpdateAABB(const Vec2f& min, const Vec2f& max, bool drop_terrain)
{
    const IntPoint lo = FloorPoint(min);
    const IntPoint hi = CeilPoint(max);
    mGrid.GetThreadImpl()->IMPL_AddUpdateAABB(lo, hi, 1, nullptr, nullptr, false, false);
    mGrid.GetThreadImpl()->MarkTerrainDirty(lo, hi, drop_terrain, mPhysics->GetWorld());
}

void CellBodyWorld::FreeSolids()
{
    std::map<b2Body*, std::vector<CSolidCell*>> freed;
    freed.swap(mGrid.mFreeSolids);
    const auto listed = [this](const b2Body* body) {
        return std::find(mPhysicsBodies.begin(), mPhysicsBodies.end(), body) != mPhysicsBodies.end();
    };
    // In the order the bodies were made, not by address: a split makes bodies, and the order of the
    // addresses changes from run to run with the allocator's history.
    std::vector<std::pair<uint32_t, b2Body*>> order;
    order.reserve(freed.size());
    for (const auto& [body, cells] : freed) {
        order.emplace_back(listed(body) ? GetBodyId(body) : 0u, body);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [id, body] : order) {
        // A split before may have destroyed it.
        if (!listed(body)) {
            logger_error << "mFreeSolids - body not found: " << static_cast<const void*>(body) << "\n";
            continue;
        }
        RemoveSolidsFromBody(body, freed[body]);
    }
}

void CellBodyWorld::RemoveSolidsFromBody(b2Body* body, std::vector<CSolidCell*>& cells)
{
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge) {
        return;
    }
    CellImage image;
    bridge->BuildCellImage(image, false, &cells);
    SplitBody(std::move(image), cells, body);
}

bool CellBodyWorld::IsOverLoadedChunk(const b2Body* body) const
{
    const b2Vec2 at = Box2DToWorld(body->GetWorldCenter());
    return mGrid.GetChunkMap()->HasChunk(static_cast<int32_t>(std::floor(at.x)),
                                         static_cast<int32_t>(std::floor(at.y)));
}

void CellBodyWorld::ReleaseTinyBodies(int32_t percent)
{
    if (FastRand() % 101 >= 1) {
        return;
    }
    std::vector<b2Body*> collected;
    for (b2Body* body : mPhysicsBodies) {
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (!bridge || !(bridge->mCells.size() <= 1 || bridge->mAutoClean)) {
            continue;
        }
        if (FastRand() % 101 < percent || (bridge->mCells.size() > 1 && bridge->mCellsPlaced)) {
            continue;
        }
        // Over a chunk still on its way its cells have nowhere to go: it is not buried, it waits.
        if (!bridge->mCellsPlaced && !IsOverLoadedChunk(body)) {
            continue;
        }
        collected.push_back(body);
    }
    for (b2Body* body : collected) {
        MarkBodyCleanedUp(body);
        ReleaseBody(body);
    }
}

// [SECTION] Release

bool CellBodyWorld::ReleaseBody(b2Body* body)
{
    const auto it = std::find(mPhysicsBodies.begin(), mPhysicsBodies.end(), body);
    if (!body || it == mPhysicsBodies.end()) {
        return false;
    }
    *it = mPhysicsBodies.back();
    mPhysicsBodies.pop_back();
    mGrid.mFreeSolids.erase(body);
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (bridge) {
        IntBox box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (CSolidCell* cell : bridge->mCells) {
            RemoveSolidCellFromGrid(*cell, *mGrid.GetChunkMap(), true);
            const IntPoint at = cell->GetPosition();
            box = {std::min(box.min_x, at.x), std::min(box.min_y, at.y), std::max(box.max_x, at.x),
                   std::max(box.max_y, at.y)};
            delete cell;
        }
        bridge->mCells.clear();
        if (box.min_x < box.max_x && box.min_y < box.max_y) {
            mGrid.AddUpdateAABB(static_cast<float>(box.min_x), static_cast<float>(box.min_y),
                                static_cast<float>(box.max_x), static_cast<float>(box.max_y));
        }
    }
    WAIT_FOR_UNLOCKED_WORLD(mPhysics.get());
    for (size_t k = 0; k < mJoints.size();) {
        if (mJoints[k].bodyA == body || mJoints[k].bodyB == body) {
            mPhysics->DestroyJoint(mJoints[k].joint);
            mJoints[k] = mJoints.back();
            mJoints.pop_back();
        } else {
            ++k;
        }
    }
    // The bridge goes last, so that the destruction listener's observers still know the body as one
    // of cells.
    mPhysics->DestroyBody(body);
    delete bridge;
    return true;
}

uint32_t CellBodyWorld::GetBodyNumber(const b2Body* body)
{
    return GetBodyId(body);
}

bool CellBodyWorld::ReleaseBodyNumbered(uint32_t number)
{
    if (number == 0) {
        return false;
    }
    const auto it = std::find_if(mPhysicsBodies.begin(), mPhysicsBodies.end(),
                                 [number](const b2Body* body) { return GetBodyId(body) == number; });
    return it != mPhysicsBodies.end() && ReleaseBody(*it);
}

void CellBodyWorld::ReleaseAllBodies()
{
    mPhysics->WaitForStep();
    while (!mPhysicsBodies.empty()) {
        ReleaseBody(mPhysicsBodies.back());
    }
    mGrid.mFreeSolids.clear();
    mGrid.GetTerrainTiles().ForEachTile(
        [this](TerrainTile& tile) { mTerrain->ReleaseTileBodies(tile, __FILE__, __LINE__); });
}

// The area waits for the rigid-body world before it touches its tile, whether the tile holds bodies or not.
void CellBodyWorld::ReleaseTerrainBodies(TerrainTile& tile)
{
    WaitForUnlockedWorld(mPhysics.get(), kTerrainReleaseWaitPlace, kTerrainReleaseWaitLine, mLockReportSeconds);
    mTerrain->ReleaseTileBodies(tile, kTerrainReleaseWaitPlace, kTerrainReleaseWaitLine);
}

void CellBodyWorld::WakeBody(b2Body* body)
{
    if (PhysicsBridge* bridge = GetPhysicsBridge(body)) {
        bridge->mWakeRequest = true;
    }
}

void CellBodyWorld::ApplyImpulseAtCell(CSolidCell* cell, float x, float y, float impulse_x, float impulse_y)
{
    b2Body* body = cell ? cell->GetBody() : nullptr;
    if (!body) {
        return;
    }
    WAIT_FOR_UNLOCKED_WORLD(mPhysics.get());
    body->ApplyLinearImpulse(b2Vec2(WorldToBox2DScale(impulse_x), WorldToBox2DScale(impulse_y)),
                             WorldToBox2D(b2Vec2(x, y)), true);
}

bool CellBodyWorld::GetBodyVelocity(b2Body* body, float& vx, float& vy)
{
    if (!body) {
        return false;
    }
    const b2Vec2 v = Box2DToWorldScale(body->GetLinearVelocity());
    vx = v.x;
    vy = v.y;
    return true;
}

bool CellBodyWorld::GetSolidBodyInfo(b2Body* body, SolidBodyInfo& info)
{
    const PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge) {
        return false;
    }
    info.mass = body->GetType() == b2_staticBody ? 1.0f : body->GetMass();
    info.cell_count = static_cast<int32_t>(bridge->mCells.size());
    info.reactions_enabled = bridge->mReactionsEnabled;
    info.cell_shift = bridge->mCellShift;
    return true;
}

CSolidCell* CellBodyWorld::GetBodyCell(b2Body* body, int32_t index)
{
    const PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge || index < 0 || index >= static_cast<int32_t>(bridge->mCells.size())) {
        return nullptr;
    }
    return bridge->mCells[static_cast<size_t>(index)];
}

void CellBodyWorld::MarkBodyBurning(b2Body* body)
{
    if (PhysicsBridge* bridge = GetPhysicsBridge(body)) {
        bridge->mBurning.store(true, std::memory_order_relaxed);
    }
}

bool CellBodyWorld::GetBodyDrawInfo(b2Body* body, BodyDrawInfo& info)
{
    const PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge) {
        return false;
    }
    info.angle = bridge->mPlacedAngle;
    info.angular_velocity = bridge->mPlacedAngularVelocity;
    info.override_color = bridge->mDrawColor;
    info.glint = bridge->mGlint;
    info.white = bridge->mWhite;
    return true;
}

// [SECTION] Joints

b2Joint* CellBodyWorld::CreateJointBetween(CSolidCell* cellA, b2Body* bodyA, CSolidCell* cellB, b2Body* bodyB,
                                           int32_t type, bool breakable)
{
    b2Vec2 a = CellPoint(cellA);
    b2Vec2 b = CellPoint(cellB);
    if (!cellA) {
        a = b;
    }
    if (!cellB) {
        b = a;
    }
    return CreateJointBetweenAt(0.5f * (WorldToBox2D(a) + WorldToBox2D(b)), cellA, bodyA, cellB, bodyB, type,
                                breakable);
}

b2Joint* CellBodyWorld::CreateJointBetweenAt(const b2Vec2& anchor_a, const b2Vec2& anchor_b,
                                             CSolidCell* cellA, b2Body* bodyA, CSolidCell* cellB,
                                             b2Body* bodyB, int32_t type, bool breakable)
{
    mPhysics->WaitForStep();
    if ((!cellA && !bodyA) || (!cellB && !bodyB)) {
        return nullptr;
    }
    b2Joint* joint = nullptr;
    if (type == 1 || type == 11111 || type == 11112) {
        b2RevoluteJointDef def;
        def.Initialize(bodyA, bodyB, anchor_a);
        def.localAnchorB = bodyB->GetLocalPoint(anchor_b);
        if (type == 11112) {
            def.enableMotor = true;
            def.motorSpeed = 0.0f;
            def.maxMotorTorque = PHYSICS_RAGDOLL_JOINT_STIFFNESS;
        }
        joint = mPhysics->CreateJoint(def);
    } else if (type == 5) {
        b2MouseJointDef def;
        def.bodyA = bodyA;
        def.bodyB = bodyB;
        // The target is where the ground side holds.
        def.target = anchor_a;
        if (bodyB == mGroundBody) {
            std::swap(def.bodyA, def.bodyB);
            def.target = anchor_b;
        }
        b2Body* weighed = (bodyA && bodyA->GetType() == b2_staticBody) ? bodyB : bodyA;
        def.maxForce = 1000.0f * (weighed ? weighed->GetMass() : 0.0f);
        b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.7f, def.bodyA, def.bodyB);
        joint = mPhysics->CreateJoint(def);
    } else if (type == 8) {
        b2WeldJointDef def;
        def.Initialize(bodyA, bodyB, anchor_a);
        def.localAnchorB = bodyB->GetLocalPoint(anchor_b);
        joint = mPhysics->CreateJoint(def);
    } else {
        logger_error << "Gridworld::CreateJointBetween(...) doesn't have implementation for type: " << type
                     << "\n";
        return nullptr;
    }
    if (!joint) {
        return nullptr;
    }
    JointRecord record{bodyA, bodyB, cellA, cellB, joint, type, false, 0.0f};
    if (type != 8 && type != 5 && bodyA && bodyB) {
        record.is_breakable = breakable;
        const float m = bodyA->GetMass() + bodyB->GetMass();
        record.max_allowed_force = type == 1 ? m * PHYSICS_JOINT_MAX_FORCE_MULTIPLIER
                                             : std::max(m * PHYSICS_RAGDOLL_JOINT_MAX_FORCE_MULTIPLIER,
                                                        PHYSICS_RAGDOLL_JOINT_MIN_BREAK_FORCE);
    }
    mJoints.push_back(record);
    return joint;
}

void CellBodyWorld::DestroyJoint(b2Joint* joint)
{
    WaitForWorld(1954);
    // Several records of one joint destroy it once.
    std::erase_if(mJoints, [joint](const JointRecord& r) { return r.joint == joint; });
    mPhysics->DestroyJoint(joint);
}

void CellBodyWorld::WaitForWorld(int32_t report_line) const
{
    WaitForUnlockedWorld(mPhysics.get(), kGridWorldWaitPlace, report_line, mLockReportSeconds);
}

void CellBodyWorld::BreakJoints()
{
    WaitForWorld(kBreakJointsWaitLine);
    for (size_t k = 0; k < mJoints.size();) {
        const JointRecord& r = mJoints[k];
        if (r.is_breakable && r.joint &&
            r.joint->GetReactionForce(60.0f).LengthSquared() > r.max_allowed_force * r.max_allowed_force) {
            mPhysics->DestroyJoint(r.joint);
            mJoints[k] = mJoints.back();
            mJoints.pop_back();
        } else {
            ++k;
        }
    }
}

} // namespace grid
