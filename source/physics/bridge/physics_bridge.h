#pragma once
// grid::PhysicsBridge: the cell world's record behind a rigid body made of cells. It owns the body's
// solid cells, remembers where they were last written into the grid and carries the body's material
// and behaviour flags. The rigid-body layer reads and stamps some of its fields (impacts, size).

#include "grid/cells/solid_cell_anchor.h"
#include "grid/core/loose_cell.h"
#include "physics/bridge/body_cell_aim.h"
#include "physics/bridge/body_cell_list.h"
#include "physics/bridge/whole_body_shift.h"
#include "physics/rigid_bodies/cell_shapes.h"
#include "utils/math/vector2.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

class b2Body;
struct b2Transform;
class GridChunkMap;

namespace grid {

class CellData;
class CSolidCell;
class GridWorld;
class PhysicsCollisionListener;

// The list places, in order, of a body's cells whose slot at their place did not hold them at the end
// of its last write-back, when known; for each, the list place of the body's cell the slot held at the
// same place (kNoPartner for none): two cells a turn puts in one world cell.
struct UnheldCells
{
    static constexpr uint32_t kNoPartner = UINT32_MAX;
    std::vector<uint32_t> places;
    std::vector<uint32_t> partners;
    uint64_t edits = 0;
    uint64_t slot_changes = 0;
    bool known = false;
};

class PhysicsBridge
{
public:
    // Deletes the cells it still owns.
    ~PhysicsBridge();

    // The body's world bounding box in pixels (min, max), as of the last UpdateAABB.
    void GetAABB(kuvo::math::CVector2<float>& min, kuvo::math::CVector2<float>& max) const
    {
        min = mAABBMin;
        max = mAABBMax;
    }
    // The box of the cell extents at the body's pose (rotated corners), moved to the body's position.
    void UpdateAABB();
    // The same box at the pose where the cells were last placed.
    void GetPlacedAABB(kuvo::math::CVector2<float>& min, kuvo::math::CVector2<float>& max) const;

    // The cell image (cell pointers at image coordinates) and the image extents. With border one empty
    // column and row on the left and top. Cells of `exclude` are left out. Nothing without cells.
    void BuildCellImage(CellImage& out, bool border, const std::vector<CSolidCell*>* exclude = nullptr);
    // Every cell's edge code from a fresh image with border; remembers the cell count.
    void UpdateEdgeColors();
    // The body's cell at the grid position; null beyond one cell outside the box.
    CSolidCell* FindCellAt(int32_t x, int32_t y) const;
    // CSolidCell::GetPosition and SetPosition, without asking the body for its shift when the cell is
    // one of this body's.
    IntPoint PlaceOf(const CSolidCell& cell) const;
    void SetPlaceOf(CSolidCell& cell, int32_t x, int32_t y) const;
    // Drops the cell from the list (the last one moves into its place); the cell is not deleted.
    void RemoveCell(CSolidCell* cell);
    bool IsStatic() const;

    // Wakes the body once when a wake was asked for since.
    void TakeWakeRequest();
    // Lifts every cell out of the grid; the next write-back works out and places them all again.
    void LiftCells(GridWorld& world);
    // Starts the frame's write-back of a body that moved or must be placed (false: nothing to write).
    // Its cells stay in the grid until PlaceCellsInGrid reaches them; until then they count as lifted:
    // a write of another cell into a slot that holds one takes it out first.
    bool BeginWriteBack();
    // Writes the cells into the grid at the body's pose when needed. A cell whose slot at the new pose
    // is the one that already holds it stays as it is; the others are lifted and placed. `awaiting` is
    // the frame's write-back list, whose waiting cells leave the grid before an impact explosion.
    bool PlaceCellsInGrid(GridWorld& world, const std::vector<PhysicsBridge*>* awaiting = nullptr);
    // What the next PlaceCellsInGrid reads first, asked for in three steps, each reading only what the
    // one before asked for: the bridge, its body and its aim's lattice, then the aim's runs (with `turning`,
    // of a turning body its places and list), then the slots (with `turning`, of a turning body those of its
    // placed box). Changes nothing.
    void PrefetchBridge() const;
    void PrefetchRuns(bool turning) const;
    // What BeginWriteBack and GetPlacedAABB read, for the listing of the frame's bodies, most of which
    // need no write-back. Changes nothing.
    void PrefetchListing() const;
    void PrefetchPlacedSlots(GridChunkMap& map, bool turning);
    // Works out the aim PlaceCellsInGrid would work out first, where it surely does, ahead of it (on a
    // helper thread, AimsAhead): reads and writes only this body, its aim and its cells' anchors.
    // PlaceCellsInGrid takes it while the list, the pose and the aim are still the ones it was worked
    // out for.
    void AimAhead();
    // Whether an aim worked out ahead waits for the write-back.
    bool AimedAhead() const { return mAhead.set; }
    // Of a body whose last aim went by the lattice: the places and list entries of the cells that move,
    // then the cells (where they keep their place and flags too) and their slots there. Changes nothing.
    void PrefetchMovedPlaces() const;
    void PrefetchMovedCells(GridChunkMap& map) const;
    // What the body system's report of impacts and lost cells reads. Changes nothing.
    void PrefetchReport() const
    {
        __builtin_prefetch(&mCells);
        __builtin_prefetch(&mLastImpactFrame);
    }
    // A cell of the body left its slot, or may have, other than by its own write-back's walk: neither the
    // slack nor the list of unheld cells holds any more.
    void LoseSlots()
    {
        mSlack = -1.0;
        mUnheld.known = false;
    }
    // Whether mUnheld holds for the list as it is.
    bool UnheldKnown() const { return mUnheld.known && mUnheld.edits == mCells.Edits(); }
    // Lifts the cells still waiting in this frame's write-back, as a full lift would have left them.
    void LiftWaitingCells(GridWorld& world);
    // Whether the cell counts as lifted: its body's write-back has begun and has not reached it yet.
    static bool IsWaiting(const CSolidCell& cell);
    // Whether the body's pose is still close enough to the one of mSlack to leave every cell in its
    // slot.
    bool MovesNoCell() const;
    // How far (pixels, on either axis) the pose moves any cell at most from where the last write-back
    // worked them out.
    double CellsMoved() const;
    // Whether every cell is in the grid, in the slot it was put in. A write that bypasses the bodies
    // (world generation stamping a structure, say) may have taken a slot; such a cell must be placed
    // again, as a full placement would, however little the body moved.
    bool HoldsEveryCell(GridChunkMap& map);
    // The end of a write-back that worked out every cell: the slack and pose of mSlack (the slack only
    // with every cell in the grid) and the box.
    void FinishWriteBack(const CellAim& aim, const b2Transform& pose, bool all_in);

    b2Body* mBody = nullptr;
    BodyCellList mCells;
    CellData* mMaterial = nullptr;
    // The shared impact reaction, for materials that react to their impacts; else null.
    PhysicsCollisionListener* mCollisionListener = nullptr;
    int32_t mEdgeCellCount = 0;
    int32_t mCreatedCellCount = 0;
    // Sort key of the write-back: the place in the body list minus mWriteBackPriority x 1000.
    int32_t mWriteBackOrder = 0;
    float mWriteBackPriority = 0.0f;
    // The touching contacts of the body in the last rigid-body step.
    int32_t mStepContacts = 0;
    // Made static because it held up a step.
    bool mFrozenAsStuck = false;
    bool mNeedsPlacement = true;
    // Raised by the cell update of any worker whose cell of the body burns.
    std::atomic<bool> mBurning{false};
    bool mCellsPlaced = true;
    bool mLeftAfterDeath = false;
    bool mConvertWhenFar = false;
    bool mAlwaysPlace = false;
    bool mAutoClean = true;
    bool mUpdatesGridWorld = true;
    bool mWorldOwned = true;
    bool mReactionsEnabled = true;
    bool mWakeRequest = false;
    // The write-back turns the body static once it is more than 600 frames old and lies slow (below 1
    // rigid-body unit a second) against something; never in flight.
    bool mFreezeWhenIdle = false;
    // A moving body that hurts whatever it hits, also entities that take no damage from bodies otherwise
    // (falling chunks of loose ground).
    bool mDamagesWhatItHits = false;
    // Between BeginWriteBack and the end of PlaceCellsInGrid; the cells not yet reached carry another
    // turn than mWriteBackTurn (unique over all bodies, so a cell that changed bodies never matches).
    bool mAwaitingPlacement = false;
    uint32_t mWriteBackTurn = 0;
    // As of the last write-back that worked out every cell, with all of them in the grid: the pose
    // (rigid-body position, the rotation's cosine and sine as the body holds them), the cells' reach
    // from the body's origin (rigid-body units) and the least distance of a cell's world position from
    // a cell border (pixels). A pose that moves no point by that much moves no cell. Negative: not known,
    // or a cell was taken out of its slot since.
    double mSlack = -1.0;
    float mSlackX = 0.0f;
    float mSlackY = 0.0f;
    float mSlackCos = 1.0f;
    float mSlackSin = 0.0f;
    double mReachX = 0.0;
    double mReachY = 0.0;
    // The cells' world positions at the pose, from copies of their anchors.
    BodyCellAim mAim;
    // What every cell anchored to the body adds to the place it keeps (CSolidCell::GetPosition).
    BodyCellShift mCellShift;
    int32_t mCreationFrame = 0;
    // Body position (rigid-body units) and angle when the cells were last written into the grid.
    double mPlacedX = 0.0;
    double mPlacedY = 0.0;
    double mPlacedAngle = 0.0;
    // The body's angular velocity (radians per second) at that write-back, for the texture's tile jobs,
    // which may not read the body while its next step runs.
    double mPlacedAngularVelocity = 0.0;
    // How the texture lights the cells of a normal-mapped material: this colour instead of the
    // material's (0 none), glints and the sweeping stripe, or plain white.
    uint32_t mDrawColor = 0;
    bool mGlint = false;
    bool mWhite = false;
    // The cells' image extents: min, max + 1 and size.
    int32_t mImageMinX = 0;
    int32_t mImageMinY = 0;
    int32_t mImageMaxX = 0;
    int32_t mImageMaxY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mCellCount = 0;
    kuvo::math::CVector2<float> mAABBMin;
    kuvo::math::CVector2<float> mAABBMax;
    // The entity that owns the body (0 none), and whether that entity is an item.
    int32_t mEntityId = 0;
    bool mIsItem = false;
    // Joined to another body by a joint of its entity's.
    bool mHasJoint = false;
    // The entity whose kick last pushed the body (0 none) and the game frame up to which the body's
    // cells leave that kicker alone: a body flying off its kicker's foot would sweep the kicker along.
    int32_t mKickedBy = 0;
    int32_t mKickGraceUntil = 0;
    // Set for bodies that go through settled powder (materials with solid_go_through_sand).
    uint8_t mPassThrough = 0;
    uint8_t mRagdoll = 0;
    uint8_t mRagdollRots = 0;
    // The relative velocity (pixels per second) and the frame of the body's last new contact point.
    kuvo::math::CVector2<float> mLastImpactVelocity;
    int32_t mLastImpactFrame = 0;
    // Drawing depth of the body's cells, from the entity that made it.
    float mZ = 0.0f;
    // The cells whose slot did not hold them at the end of the last write-back, so that the next one
    // need not read the slots of the others: with the cell list's count of changes and the map's count of
    // solid slot changes then. A write-back of another body that takes one of the body's slots forgets it.
    UnheldCells mUnheld;

private:
    // Nothing asked for a write-back, and the body is asleep or static; is where its cells were last
    // placed.
    bool RestsUnasked() const;
    bool StaysUnasked() const;
    bool PlaceCells(GridWorld& world, const std::vector<PhysicsBridge*>* awaiting);
    // The aim worked out ahead, when it still holds for the body as it is; none otherwise.
    std::optional<CellAim> TakeAheadAim(const b2Transform& pose);
    // An aim worked out ahead and not taken left the aim at a pose the cells were not written at: the
    // next write-back works every cell out.
    void DropAheadAim();

    struct AheadAim
    {
        bool set = false;
        CellAim aim;
        b2Transform pose;
        Box2DConverts converts;
        uint64_t edits = 0;
        size_t count = 0;
        uint64_t aims = 0;
    };
    AheadAim mAhead;
};

// The edge code of the cell at (x, y) of a cell image: 0 isolated, 1 top-left ... 8 left, 9 interior.
uint8_t GetEdgeCode(const CellImage& image, int32_t x, int32_t y);
// The world cell the anchor's local position maps to at the body's pose (the cell's own place without
// a body).
IntPoint AnchorWorldPosition(const CSolidCell& cell);

} // namespace grid
