/*
 * Takes a rigid body's cells out of the grid and writes them back where the body's pose puts them,
 * and keeps the boxes, images and edge codes derived from those cells. BeginWriteBack opens a
 * turn; PlaceCellsInGrid then tries the cheap answers before the costly ones: nothing to do, slots
 * that still hold the cells, a shift of the whole body, and last the walk cell by cell.
 * FinishWriteBack keeps the pose and slack from which the next write-back judges whether a cell
 * can move at all. AimAhead may prepare the aim earlier, and it is used only if pose, converts and
 * cell list are still the same. mNeedsPlacement overrides the shortcuts.
 */
#include "physics/bridge/physics_bridge.h"

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/aims_ahead.h"
#include "physics/bridge/cell_by_cell_write_back.h"
#include "physics/bridge/chunk_cursor.h"
#include "physics/bridge/solid_cell_placement.h"
#include "physics/bridge/solid_slot_infos.h"
#include "physics/bridge/whole_body_shift.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <algorithm>
#include <atomic>
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <cmath>

namespace grid {

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The box of the extents' four corners rotated by the angle (float sine and cosine), moved by (ox, oy).
void RotatedBox(const PhysicsBridge& b, double angle, float ox, float oy, Vec2f& min, Vec2f& max)
{
    // The order matters: the unrotated branch takes corner 0 as the minimum and corner 2 as the
    // maximum.
    const float corners[4][2] = {{static_cast<float>(b.mImageMinX), static_cast<float>(b.mImageMinY)},
                                 {static_cast<float>(b.mImageMaxX), static_cast<float>(b.mImageMinY)},
                                 {static_cast<float>(b.mImageMaxX), static_cast<float>(b.mImageMaxY)},
                                 {static_cast<float>(b.mImageMinX), static_cast<float>(b.mImageMaxY)}};
    if (angle == 0.0) {
        min = Vec2f(corners[0][0] + ox, corners[0][1] + oy);
        max = Vec2f(corners[2][0] + ox, corners[2][1] + oy);
        return;
    }
    const float c = std::cos(static_cast<float>(angle));
    const float s = std::sin(static_cast<float>(angle));
    // Starts inside out, so that the first corner sets both ends. Extents 0..4 by 0..2 after a
    // quarter turn give corners (0,0), (0,4), (-2,4) and (-2,0), hence a box of -2..0 by 0..4.
    min = Vec2f(1e30f, 1e30f);
    max = Vec2f(-1e30f, -1e30f);
    for (const auto& p : corners) {
        const float x = c * p[0] - s * p[1];
        const float y = s * p[0] + c * p[1];
        min = Vec2f(std::min(min.x, x), std::min(min.y, y));
        max = Vec2f(std::max(max.x, x), std::max(max.y, y));
    }
    // The offset comes after the rotation, since the extents turn about the body's origin.
    min = Vec2f(min.x + ox, min.y + oy);
    max = Vec2f(max.x + ox, max.y + oy);
}

// [SECTION] Write-back helpers

// Write-back turns are unique over every body of every world, so that a cell handed to another body
// never matches that body's turn. 0 is never a turn.
uint32_t NextWriteBackTurn()
{
    // Relaxed order is enough: only the uniqueness of the numbers matters, and no other data is
    // published through the counter.
    static std::atomic<uint32_t> turns{0};
    uint32_t turn = turns.fetch_add(1, std::memory_order_relaxed) + 1;
    // At the wrap, fetch_add returns 4294967295 and adding 1 gives 0; the loop then draws again
    // and gets 1.
    while (turn == 0) {
        turn = turns.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    return turn;
}

// Whether the body touches another body or the terrain. A body slowing through a stop at the top of its
// flight is not idle: held there, it would hang in the air.
bool TouchesSomething(const b2Body& body)
{
    for (const b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        const b2Contact* contact = edge->contact;
        // Box2D also lists contacts whose bounding boxes merely overlap, so being in the list is
        // not enough. Sensors report touching without holding anything up and do not count.
        if (contact->IsTouching() && contact->IsEnabled() && !contact->GetFixtureA()->IsSensor() &&
            !contact->GetFixtureB()->IsSensor()) {
            return true;
        }
    }
    return false;
}

// Positions are worked out in doubles: their rounding stays far below this, in pixels.
constexpr double kSlackRounding = 1e-6;
// Below this move since the last write-back (pixels) most cells of a body keep their slots.
constexpr double kMostCellsStay = 0.25;

// A body's cells find its shift in its bridge.
const BodyCellShift* BridgeShiftOf(const b2Body* body)
{
    const PhysicsBridge* bridge = GetPhysicsBridge(body);
    return bridge ? &bridge->mCellShift : nullptr;
}

// Runs during static initialisation, for its side effect; the comma expression only gives the
// constant a value to hold.
[[maybe_unused]] const bool kShiftSourceSet = (SetBodyCellShiftSource(&BridgeShiftOf), true);

// [SECTION] Cells, box and image

bool Filled(const CellImage& image, int32_t x, int32_t y)
{
    // The bounds are tested first, so positions outside the image count as empty and cells at its
    // rim get an edge.
    return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
           image.GetData()[x + y * image.GetWidth()] != nullptr;
}

} // namespace

// The bridge owns the cells in its list. One taken out through RemoveCell is no longer deleted
// here and is its caller's to look after.
PhysicsBridge::~PhysicsBridge()
{
    for (CSolidCell* cell : mCells) {
        delete cell;
    }
}

// Uses the body's present pose; without a body the image extents themselves serve as the box.
void PhysicsBridge::UpdateAABB()
{
    if (!mBody) {
        RotatedBox(*this, 0.0, 0.0f, 0.0f, mAABBMin, mAABBMax);
        return;
    }
    const b2Vec2 p = Box2DToWorld(mBody->GetPosition());
    RotatedBox(*this, mBody->GetAngle(), p.x, p.y, mAABBMin, mAABBMax);
}

// Uses the pose recorded by PlaceCells instead of the present one, so the box still tells where
// the cells were put after the body has moved on. The recorded position is in Box2D units and is
// converted here.
void PhysicsBridge::GetPlacedAABB(Vec2f& min, Vec2f& max) const
{
    if (!mBody) {
        RotatedBox(*this, 0.0, 0.0f, 0.0f, min, max);
        return;
    }
    const Box2DPoint p = Box2DToWorld(Box2DPoint{mPlacedX, mPlacedY});
    RotatedBox(*this, mPlacedAngle, static_cast<float>(p.x), static_cast<float>(p.y), min, max);
}

// Besides filling the image, this refreshes the extents, size and cell count of the bridge.
// Excluded cells are left out of the image only: they still count in all of those. With no cells,
// both the image and the extents stay as they were.
void PhysicsBridge::BuildCellImage(CellImage& out, bool border, const std::vector<CSolidCell*>* exclude)
{
    if (mCells.empty()) {
        return;
    }
    int32_t min_x = INT32_MAX;
    int32_t min_y = INT32_MAX;
    int32_t max_x = INT32_MIN;
    int32_t max_y = INT32_MIN;
    for (const CSolidCell* cell : mCells) {
        min_x = std::min<int32_t>(min_x, cell->mAnchor.imageX);
        min_y = std::min<int32_t>(min_y, cell->mAnchor.imageY);
        max_x = std::max<int32_t>(max_x, cell->mAnchor.imageX);
        max_y = std::max<int32_t>(max_y, cell->mAnchor.imageY);
    }
    mImageMinX = min_x;
    mImageMinY = min_y;
    // The maxima are one past the last cell: cells at 3 to 5 give extents 3..6 and a width of 3.
    mImageMaxX = max_x + 1;
    mImageMaxY = max_y + 1;
    mWidth = mImageMaxX - mImageMinX;
    mHeight = mImageMaxY - mImageMinY;
    mCellCount = static_cast<int32_t>(mCells.size());
    // With a border, cells at 3 to 5 get a width of 4: column 0 stays empty and the cells take 1
    // to 3. Without one the width is 6 and cells keep their own coordinates, which must then not
    // be negative.
    const int32_t w = border ? max_x - min_x + 2 : max_x + 1;
    const int32_t h = border ? max_y - min_y + 2 : max_y + 1;
    out.SetSize(w, h);
    out.Fill(nullptr);
    const int32_t dx = border ? 1 - min_x : 0;
    const int32_t dy = border ? 1 - min_y : 0;
    // A sorted copy allows a binary search per cell and leaves the caller's list in its order.
    std::vector<CSolidCell*> left_out = exclude ? *exclude : std::vector<CSolidCell*>();
    std::sort(left_out.begin(), left_out.end());
    for (CSolidCell* cell : mCells) {
        if (std::binary_search(left_out.begin(), left_out.end(), cell)) {
            continue;
        }
        out.GetData()[(cell->mAnchor.imageX + dx) + (cell->mAnchor.imageY + dy) * w] = cell;
    }
}

// Cells with edge colouring disabled keep their code, yet still count as neighbours of the others.
void PhysicsBridge::UpdateEdgeColors()
{
    CellImage image;
    BuildCellImage(image, true);
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            CSolidCell* cell = image.GetData()[x + y * image.GetWidth()];
            if (cell && cell->mEdgeColorEnabled) {
                cell->SetEdgeCode(GetEdgeCode(image, x, y));
            }
        }
    }
    // PlaceCells and AimAhead compare this with the size of the list to notice that the codes are
    // out of date.
    mEdgeCellCount = static_cast<int32_t>(mCells.size());
    UpdateAABB();
}

CSolidCell* PhysicsBridge::FindCellAt(int32_t x, int32_t y) const
{
    Vec2f min;
    Vec2f max;
    GetAABB(min, max);
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    // A cheap rejection before the linear search; the margin of one allows for cells sitting at
    // whole positions while the box does not.
    if (fx < min.x - 1.0f || fx > max.x + 1.0f || fy < min.y - 1.0f || fy > max.y + 1.0f) {
        return nullptr;
    }
    for (CSolidCell* cell : mCells) {
        const IntPoint at = PlaceOf(*cell);
        if (at.x == x && at.y == y) {
            return cell;
        }
    }
    return nullptr;
}

// A cell of this body stores its place less the shift shared by the body, so changing mCellShift
// alone moves them all: kept (10, 5) with shift (3, -1) is at (13, 4). A cell anchored elsewhere,
// or a bridge without a body, goes by the cell's own position.
IntPoint PhysicsBridge::PlaceOf(const CSolidCell& cell) const
{
    if (cell.mAnchor.body != mBody || !mBody) {
        return cell.GetPosition();
    }
    return {cell.mKeptX + mCellShift.x, cell.mKeptY + mCellShift.y};
}

// The inverse of PlaceOf: putting a cell at (13, 4) under shift (3, -1) stores (10, 5).
void PhysicsBridge::SetPlaceOf(CSolidCell& cell, int32_t x, int32_t y) const
{
    if (cell.mAnchor.body != mBody || !mBody) {
        cell.SetPosition(x, y);
        return;
    }
    cell.mKeptX = x - mCellShift.x;
    cell.mKeptY = y - mCellShift.y;
}

// The last cell fills the gap, so the order changes and an index into the list held from before
// may name another cell. The cell itself is not deleted, and one not in the list changes nothing.
void PhysicsBridge::RemoveCell(CSolidCell* cell)
{
    const auto it = std::find(mCells.begin(), mCells.end(), cell);
    if (it == mCells.end()) {
        return;
    }
    std::vector<CSolidCell*>& cells = mCells.Edit();
    cells[static_cast<size_t>(it - mCells.begin())] = cells.back();
    cells.pop_back();
}

bool PhysicsBridge::IsStatic() const
{
    return mBody && mBody->GetType() == b2_staticBody;
}

// [SECTION] Write-back

void PhysicsBridge::TakeWakeRequest()
{
    // Without a body the request stays pending until there is one to wake.
    if (mWakeRequest && mBody) {
        mBody->SetAwake(true);
        mWakeRequest = false;
    }
}

void PhysicsBridge::LiftCells(GridWorld& world)
{
    TakeWakeRequest();
    if (!mBody || mCells.empty()) {
        return;
    }
    for (CSolidCell* cell : mCells) {
        RemoveSolidCellFromGrid(*cell, *world.GetChunkMap(), true);
    }
    // Makes RestsUnasked and StaysUnasked fail, so the next write-back puts the cells back even if
    // the body sleeps or has not moved.
    mNeedsPlacement = true;
    mCellsPlaced = false;
    LoseSlots();
    mAim.Forget();
}

void PhysicsBridge::PrefetchBridge() const
{
    const char* at = reinterpret_cast<const char*>(this);
    for (size_t b = 0; b < sizeof(*this); b += 64) {
        __builtin_prefetch(at + b);
    }
    // A prefetch is only a hint and does not fault, so a null body needs no test.
    __builtin_prefetch(mBody);
    mAim.PrefetchLattice();
}

void PhysicsBridge::PrefetchRuns(bool turning) const
{
    mAim.PrefetchRuns();
    // With the unheld cells known, the walk reads the list only at the cells that move, which the aim
    // asks for as it finds them.
    if (!turning || !mAim.PrefetchTurning() || (mAim.OnLattice() && UnheldKnown())) {
        return;
    }
    const char* at = reinterpret_cast<const char*>(mCells.data());
    for (size_t b = 0; b < mCells.size() * sizeof(CSolidCell*); b += 64) {
        __builtin_prefetch(at + b);
    }
}

// A turning body's cells land within a cell of the box they were placed in.
void PhysicsBridge::PrefetchPlacedSlots(GridChunkMap& map, bool turning)
{
    if (PrefetchRunsNow(mAim, map) || !turning || mCells.empty()) {
        return;
    }
    if (UnheldKnown()) {
        // Only the cells left unheld are read again, with the few that move.
        ChunkCursor cursor(map);
        for (size_t u = 0; u < mUnheld.places.size(); ++u) {
            // A cell with a partner mostly stays unwalked (it and its partner keep still).
            const uint32_t k = mUnheld.places[u];
            if (mUnheld.partners[u] != UnheldCells::kNoPartner) {
                continue;
            }
            __builtin_prefetch(mCells[k]);
            int32_t i = 0;
            if (GridChunk* chunk = cursor.At(mAim.X(k), mAim.Y(k), i)) {
                __builtin_prefetch(chunk->Slots() + i);
                __builtin_prefetch(chunk->Infos() + i);
            }
        }
        return;
    }
    // The box of the last write-back, at the pose it placed the cells at.
    Vec2f min;
    Vec2f max;
    GetAABB(min, max);
    const int32_t x0 = static_cast<int32_t>(std::floor(min.x)) - 1;
    const int32_t x1 = static_cast<int32_t>(std::ceil(max.x)) + 1;
    const int32_t y0 = static_cast<int32_t>(std::floor(min.y)) - 1;
    const int32_t y1 = static_cast<int32_t>(std::ceil(max.y)) + 1;
    // Slot pointers per 64-byte cache line, 8 with 8-byte pointers.
    constexpr int32_t kLine = 64 / sizeof(ICell*);
    ChunkCursor cursor(map);
    for (int32_t y = y0; y <= y1; ++y) {
        // A row's stretch in one chunk at a time.
        for (int32_t x = x0; x <= x1;) {
            int32_t i = 0;
            GridChunk* chunk = cursor.At(x, y, i);
            const int32_t w = chunk ? chunk->GetWidth() : 1;
            // The stretch ends at the box or at the chunk's right edge, whichever is nearer: with
            // width 64, column 60 and 10 cells to go, it is 4. Without a chunk the width of 1
            // makes x advance by one cell.
            const int32_t n = std::min(x1 - x + 1, w - i % w);
            // The stretch may start in the middle of a cache line, so the last step is clamped to
            // its final slot: for n = 10 and 8 slots a line, slots 0, 8 and 9 are asked for.
            for (int32_t k = 0; chunk && k < n + kLine - 1; k += kLine) {
                __builtin_prefetch(chunk->Slots() + i + std::min(k, n - 1));
            }
            x += n;
        }
    }
}

void PhysicsBridge::PrefetchListing() const
{
    const char* at = reinterpret_cast<const char*>(this);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
    __builtin_prefetch(&mPlacedX);
    __builtin_prefetch(&mImageMinX);
}

bool PhysicsBridge::BeginWriteBack()
{
    // Must precede RestsUnasked, which would otherwise turn away a sleeping body that was asked to
    // wake.
    TakeWakeRequest();
    if (!mBody) {
        return false;
    }
    if (RestsUnasked()) {
        return false;
    }
    // Set after the rest test, so a sleeping or static body is still left alone, while an awake
    // one is placed even at an unchanged pose.
    if (mAlwaysPlace) {
        mNeedsPlacement = true;
    }
    if (StaysUnasked()) {
        return false;
    }
    if (mCells.empty()) {
        return false;
    }
    // A fresh turn makes all the body's cells waiting at once, since none carries its number yet.
    mWriteBackTurn = NextWriteBackTurn();
    mAwaitingPlacement = true;
    mCellsPlaced = false;
    return true;
}

bool PhysicsBridge::IsWaiting(const CSolidCell& cell)
{
    const PhysicsBridge* bridge = GetPhysicsBridge(cell.mAnchor.body);
    return bridge && bridge->mAwaitingPlacement && cell.mPlacedTurn != bridge->mWriteBackTurn;
}

// Closes an open turn by taking the cells not yet placed in it out of the grid. PlaceCells calls
// this on each exit that places nothing, so that IsWaiting does not go on reporting them.
void PhysicsBridge::LiftWaitingCells(GridWorld& world)
{
    if (!mAwaitingPlacement) {
        return;
    }
    for (CSolidCell* cell : mCells) {
        if (cell->mPlacedTurn != mWriteBackTurn) {
            RemoveSolidCellFromGrid(*cell, *world.GetChunkMap(), false);
            cell->mPlacedTurn = mWriteBackTurn;
            LoseSlots();
        }
    }
    mAwaitingPlacement = false;
}

// Needs a body, as StaysUnasked does; callers test for it first.
bool PhysicsBridge::RestsUnasked() const
{
    return !mNeedsPlacement && (!mBody->IsAwake() || IsStatic());
}

bool PhysicsBridge::StaysUnasked() const
{
    // Exact comparison is meant: any change of the pose, however small, goes on to the finer
    // tests.
    const b2Vec2 p = mBody->GetPosition();
    return !mNeedsPlacement && p.x == mPlacedX && p.y == mPlacedY && mBody->GetAngle() == mPlacedAngle;
}

void PhysicsBridge::AimAhead()
{
    // Cleared first, so that no early return leaves an older aim on offer.
    mAhead.set = false;
    // As PlaceCells goes up to its aim, without what it changes on the way (the edge colours, a freeze).
    if (!mBody || mCells.empty() || static_cast<int32_t>(mCells.size()) != mEdgeCellCount ||
        mFreezeWhenIdle) {
        return;
    }
    if (RestsUnasked() || StaysUnasked() || (!mNeedsPlacement && MovesNoCell())) {
        return;
    }
    const b2Transform& pose = mBody->GetTransform();
    const Box2DConverts& converts = GetBox2DConverts();
    mAhead.aim = mAim.Aim(mCells, mBody, pose, converts, mCells.Edits());
    mAhead.pose = pose;
    mAhead.converts = converts;
    mAhead.edits = mCells.Edits();
    mAhead.count = mCells.size();
    // Read after the aim, so that a later aim, which replaces the places held in mAim, can be told
    // by the count.
    mAhead.aims = mAim.Aims();
    mAhead.set = true;
}

// Asks for the list entries and places that PrefetchMovedCells reads, so it belongs some time
// before that call.
void PhysicsBridge::PrefetchMovedPlaces() const
{
    const std::vector<uint32_t>* moved = mAim.Moved();
    if (!moved) {
        return;
    }
    const BodyCellLattice::Cell* now = mAim.GetPlaces().Unshifted();
    for (const uint32_t k : *moved) {
        __builtin_prefetch(mCells.data() + k);
        __builtin_prefetch(now + k);
    }
}

void PhysicsBridge::PrefetchMovedCells(GridChunkMap& map) const
{
    const std::vector<uint32_t>* moved = mAim.Moved();
    if (!moved) {
        return;
    }
    ChunkCursor cursor(map);
    for (const uint32_t k : *moved) {
        const CSolidCell* cell = mCells[k];
        __builtin_prefetch(cell);
        __builtin_prefetch(&cell->mKeptX);
        int32_t i = 0;
        if (GridChunk* chunk = cursor.At(mAim.X(k), mAim.Y(k), i)) {
            __builtin_prefetch(chunk->Slots() + i);
            __builtin_prefetch(chunk->Infos() + i);
        }
    }
}

// Hands the prepared aim out at most once, and only if all it was worked out from is unchanged,
// compared exactly.
std::optional<CellAim> PhysicsBridge::TakeAheadAim(const b2Transform& pose)
{
    if (!mAhead.set) {
        return std::nullopt;
    }
    mAhead.set = false;
    const AheadAim& a = mAhead;
    const bool same_pose =
        a.pose.p.x == pose.p.x && a.pose.p.y == pose.p.y && a.pose.q.c == pose.q.c && a.pose.q.s == pose.q.s;
    if (same_pose && a.edits == mCells.Edits() && a.count == mCells.size() && a.aims == mAim.Aims() &&
        SameConverts(a.converts, GetBox2DConverts())) {
        return a.aim;
    }
    // mAim still holds places for the outdated pose; they are dropped before PlaceCells aims anew.
    mAim.Forget();
    return std::nullopt;
}

void PhysicsBridge::DropAheadAim()
{
    // Still set only if PlaceCells returned without asking for the aim. mAim then describes places
    // the cells were not written to, which HoldsEveryCell would go on to compare with the slots.
    if (mAhead.set) {
        mAhead.set = false;
        mAim.Forget();
        mUnheld.known = false;
    }
}

bool PhysicsBridge::PlaceCellsInGrid(GridWorld& world, const std::vector<PhysicsBridge*>* awaiting)
{
    const bool placed = PlaceCells(world, awaiting);
    DropAheadAim();
    return placed;
}

// False means that nothing was placed, true that the write-back ran or the slots already hold all
// cells. True does not promise that each cell got in: that shows in mSlack.
bool PhysicsBridge::PlaceCells(GridWorld& world, const std::vector<PhysicsBridge*>* awaiting)
{
    if (!mBody) {
        LiftWaitingCells(world);
        return false;
    }
    // Comes before the rest test, so that a sleeping body whose cell count changed is still
    // placed.
    if (static_cast<int32_t>(mCells.size()) != mEdgeCellCount) {
        UpdateEdgeColors();
        mNeedsPlacement = true;
    }
    if (RestsUnasked()) {
        LiftWaitingCells(world);
        return false;
    }
    if (mFreezeWhenIdle && world.GetFrameNum() - mCreationFrame > 600 &&
        mBody->GetLinearVelocity().Length() < 1.0f && TouchesSomething(*mBody)) {
        // A change of the rigid-body world, which other bodies' aims must not meet.
        HaltAimsAhead();
        // The rest test is already past, so the body can still be placed at this pose; from the
        // next write-back on it rests as static.
        mBody->SetType(b2_staticBody);
        SetBodyHold(mBody, true);
    }
    if (StaysUnasked()) {
        LiftWaitingCells(world);
        return false;
    }
    const b2Vec2 p = mBody->GetPosition();
    // Kept before the flag is cleared below, as the shortcut must not answer a placement that was
    // asked for.
    const bool asked = mNeedsPlacement;
    if (asked) {
        // Asked for by whatever changed the body's cells or the slots under them.
        mUnheld.known = false;
    }
    mPlacedX = p.x;
    mPlacedY = p.y;
    mPlacedAngle = mBody->GetAngle();
    mPlacedAngularVelocity = mBody->GetAngularVelocity();
    mNeedsPlacement = false;
    // The slack shows that no cell changes its place, the slots that nothing else took one. The
    // slack's pose is not renewed here, so small moves add up: with slack 0.5 and steps of 0.25,
    // the first step passes and the second does not.
    if (!asked && MovesNoCell() && HoldsEveryCell(*world.GetChunkMap())) {
        // Every cell would land in the slot that holds it.
        mAwaitingPlacement = false;
        mCellsPlaced = true;
        UpdateAABB();
        return true;
    }
    GridChunkMap& map = *world.GetChunkMap();
    const b2Transform& pose = mBody->GetTransform();
    const std::optional<CellAim> ahead = TakeAheadAim(pose);
    const CellAim aim = ahead ? *ahead : mAim.Aim(mCells, mBody, pose, GetBox2DConverts(), mCells.Edits());
    // Tried only within an open turn; otherwise, or if the shift is refused, the cells are walked
    // one by one.
    if (mAwaitingPlacement && ShiftWholeBody(mCells, mAim, map, mCellShift)) {
        mUnheld.known = false;
        mCellsPlaced = true;
        FinishWriteBack(aim, pose, true);
        return true;
    }
    // The walk and CellsMoved run as arguments, before FinishWriteBack closes the turn and
    // overwrites the pose that the move is measured from.
    FinishWriteBack(aim, pose, WriteBackCellByCell(*this, world, awaiting, CellsMoved() < kMostCellsStay));
    return true;
}

void PhysicsBridge::FinishWriteBack(const CellAim& aim, const b2Transform& pose, bool all_in)
{
    mAwaitingPlacement = false;
    // A negative slack makes MovesNoCell fail, so a body with a cell left out goes through the
    // placement again at its next move.
    mSlack = all_in ? aim.slack : -1.0;
    mSlackX = pose.p.x;
    mSlackY = pose.p.y;
    mSlackCos = pose.q.c;
    mSlackSin = pose.q.s;
    mReachX = aim.reach_x;
    mReachY = aim.reach_y;
    UpdateAABB();
}

// [SECTION] Edges and anchors

uint8_t GetEdgeCode(const CellImage& image, int32_t x, int32_t y)
{
    // Only the four direct neighbours count. A lone cell gets 0, a top left corner 1, a cell
    // lacking only the one below 6, and one enclosed on all four sides 9.
    const bool up = Filled(image, x, y - 1);
    const bool left = Filled(image, x - 1, y);
    const bool right = Filled(image, x + 1, y);
    const bool down = Filled(image, x, y + 1);
    if (!up) {
        if (!left) {
            return (right || down) ? 1 : 0;
        }
        return right ? 2 : 3;
    }
    if (!left) {
        return down ? 8 : 7;
    }
    if (!right) {
        return down ? 4 : 5;
    }
    return down ? 9 : 6;
}

// Works from the body's present transform, so it can differ from PlaceOf, which tells where the
// cell was last put.
IntPoint AnchorWorldPosition(const CSolidCell& cell)
{
    const SolidCellAnchor& a = cell.mAnchor;
    if (!a.body) {
        return cell.GetPosition();
    }
    const ExactCellPosition p =
        CellPositionAt(a.localX, a.localY, a.body->GetTransform(), GetBox2DConverts());
    return {p.x, p.y};
}

// Only the write-back puts a body cell into a slot, setting its position and raising its in-grid flag,
// and every lift clears both: a slot at a cell's remembered world cell that holds the cell says the cell
// is in the grid there, without reading it.
bool PhysicsBridge::HoldsEveryCell(GridChunkMap& map)
{
    // The places are matched to cells by index, so they mean nothing unless the aim covers the
    // list as it is now.
    if (!mAim.CoversEvery(mCells, mCells.Edits())) {
        return false;
    }
    if (const std::optional<bool> held = RunsHeldNow(mAim, map)) {
        return *held;
    }
    ChunkCursor cursor(map);
    for (size_t k = 0; k < mCells.size(); ++k) {
        int32_t i = 0;
        GridChunk* chunk = cursor.At(mAim.X(k), mAim.Y(k), i);
        if (!chunk || chunk->Slots()[i] != mCells[k]) {
            return false;
        }
    }
    return true;
}

// A point at (lx, ly) moves by (dc lx - ds ly + dpx, ds lx + dc ly + dpy) in rigid-body units.
double PhysicsBridge::CellsMoved() const
{
    // An upper bound for all cells, from the largest reaches and absolute changes. With reaches 4
    // and 2, a sine changed by 0.01 and x by 0.05, dx is 0.07 and dy 0.04; at 10 pixels a unit the
    // result is 0.7.
    const b2Transform& t = mBody->GetTransform();
    const double dc = std::abs(static_cast<double>(t.q.c) - mSlackCos);
    const double ds = std::abs(static_cast<double>(t.q.s) - mSlackSin);
    const double dx = dc * mReachX + ds * mReachY + std::abs(static_cast<double>(t.p.x) - mSlackX);
    const double dy = ds * mReachX + dc * mReachY + std::abs(static_cast<double>(t.p.y) - mSlackY);
    const Box2DConverts& k = GetBox2DConverts();
    return std::max(dx * std::abs(k.rate.x), dy * std::abs(k.rate.y));
}

bool PhysicsBridge::MovesNoCell() const
{
    // The rounding allowance is added to the move, so a borderline case counts as moving. The body
    // is tested before CellsMoved, which reads it.
    return mSlack >= 0.0 && mBody && CellsMoved() + kSlackRounding < mSlack;
}

} // namespace grid
