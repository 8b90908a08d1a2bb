#pragma once
// grid::BodyCellAim: where a body's cells land at its pose, worked out from a copy of their anchors kept
// beside the body's cell list, so that the write-back reads the cells themselves only to write them.
// A pose with the same rotation as the last worked-out one moves every cell by one offset when the cells'
// exact positions all stay clear of the cell borders they would cross unevenly; the offset then stands
// for the arithmetic per cell. A pose that moves no cell by more than a small bound from the last
// worked-out one (a slow turn, say) works out only the cells that lay that close to a cell border. A
// turned body whose cells lie on a lattice (body_cell_lattice.h) works out only the cells near a border
// at the new pose, however far it turned.

#include "physics/bridge/body_cell_lattice.h"
#include "physics/rigid_bodies/box2d_converts.h"

#include <algorithm>
#include <box2d/b2_math.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

class b2Body;

namespace grid {

class CSolidCell;
struct SolidCellAnchor;

// The world cell of an anchor's local position at a pose: floor of (rotated local + position) x rate +
// offset, in doubles, as Box2DToWorld converts. `slack` gets the distance of the exact position from
// the nearest cell border (pixels), `fx` and `fy` its fraction past the cell's corner.
struct ExactCellPosition
{
    int32_t x = 0;
    int32_t y = 0;
    double fx = 0.0;
    double fy = 0.0;
    double Slack() const { return std::min(std::min(fx, 1.0 - fx), std::min(fy, 1.0 - fy)); }
};

// std::floor for the values a world position takes (well inside 64-bit integers), without the library
// call the baseline instruction set needs for it: truncation is exact, and one below when it went up.
inline double FloorOf(double v)
{
    const double t = static_cast<double>(static_cast<int64_t>(v));
    return t > v ? t - 1.0 : t;
}

inline ExactCellPosition CellPositionAt(double lx, double ly, const b2Transform& t, const Box2DConverts& k)
{
    const double c = t.q.c;
    const double s = t.q.s;
    const double x = (c * lx - s * ly + t.p.x) * k.rate.x + k.offset.x;
    const double y = (s * lx + c * ly + t.p.y) * k.rate.y + k.offset.y;
    const double fx = FloorOf(x);
    const double fy = FloorOf(y);
    return {static_cast<int32_t>(fx), static_cast<int32_t>(fy), x - fx, y - fy};
}

// What working out the positions found: the least distance of a cell's exact position from a cell border
// (pixels; negative when not known) and the cells' reach from the body's origin (rigid-body units).
struct CellAim
{
    double slack = 1.0;
    double reach_x = 0.0;
    double reach_y = 0.0;
};

class BodyCellAim
{
    using Cell = BodyCellLattice::Cell;

public:
    // Works out every cell's world cell at the pose. A cell of another body (its anchor names another) is
    // placed by that body's pose, stored in its anchor, and leaves the slack unknown.
    // The anchors of the cells listed must not change while they stay at their place in the list.
    // `edits` is the list's count of changes (BodyCellList::Edits), 0 when it has none: the list is read
    // again only when that count differs from the one of the last Aim.
    CellAim Aim(const std::vector<CSolidCell*>& cells, const b2Body* body, const b2Transform& pose,
                const Box2DConverts& converts, uint64_t edits = 0);
    // The next Aim reads every anchor again and works out every cell.
    void Forget();
    // The count of Aim and Forget calls so far: an aim's results hold while it stays the same.
    uint64_t Aims() const { return mAims; }
    // Asks for the runs of the box's rows (FormerShift::runs), which a whole-cell move reads row by row.
    void PrefetchRuns() const;
    // Asks for the lattice's own record, which PrefetchTurning reads.
    void PrefetchLattice() const
    {
        const char* at = reinterpret_cast<const char*>(mLattice.get());
        for (size_t b = 0; at && b < sizeof(BodyCellLattice); b += 64) {
            __builtin_prefetch(at + b);
        }
    }
    // Asks for what the next Aim and the write-back's walk read of a body that turned since its last
    // whole-cell move (no index built, or cells worked out apart): the anchors' copies and the places,
    // which such an Aim reads out of order, or of a body on a lattice the lattice's terms and the places.
    // Changes nothing; false for any other body.
    bool PrefetchTurning() const;
    // The world cell of the list's k-th cell at the pose of the last Aim.
    int32_t X(size_t k) const { return mNow[k].x + mShiftX; }
    int32_t Y(size_t k) const { return mNow[k].y + mShiftY; }
    // Whether the k-th cell belongs to the body (its anchor named it when it was read).
    bool Own(size_t k) const { return mOwn[k] != 0; }
    // X, Y and Own of every listed cell through plain pointers, for a loop over the list: a store of a
    // single byte (a flag, a slot's info) would make the compiler read a vector's storage again after
    // it. Valid until the next Aim or Forget.
    class Places
    {
    public:
        int32_t X(size_t k) const { return mNow[k].x + mShiftX; }
        int32_t Y(size_t k) const { return mNow[k].y + mShiftY; }
        bool Own(size_t k) const { return mOwn[k] != 0; }
        // The world cells less the shift X and Y add to them, by list place.
        const Cell* Unshifted() const { return mNow; }
        int32_t ShiftX() const { return mShiftX; }
        int32_t ShiftY() const { return mShiftY; }

    private:
        friend class BodyCellAim;
        const Cell* mNow = nullptr;
        const uint8_t* mOwn = nullptr;
        int32_t mShiftX = 0;
        int32_t mShiftY = 0;
    };
    Places GetPlaces() const;
    // When the last Aim went by the lattice: the list places, in order, of the cells whose world cell
    // differs from the one of the Aim before it; else null. Valid until the next Aim or Forget.
    const std::vector<uint32_t>* Moved() const { return mOnLattice ? &mMoved : nullptr; }
    // Whether the last Aim went by the lattice.
    bool OnLattice() const { return mOnLattice; }
    // When the last Aim moved every cell by one offset from its world cell at the Aim before it, with no
    // cell worked out apart in either: that offset, the box of the former world cells (min and max
    // included) and the list place of the cell of each of them. Valid until the next Aim or Forget.
    // The cells of one row of that box: from its x-th column (from the box's first) on, n of them.
    struct RowRun
    {
        int32_t x = 0;
        int32_t n = 0;
        // The row's first cell when its cells lie FormerShift::stride bytes apart in memory, one after
        // the other (as cells made together come from the pool), so that they need not be read from the
        // list; else null.
        CSolidCell* first = nullptr;
    };
    struct FormerShift
    {
        int32_t dx = 0;
        int32_t dy = 0;
        int32_t min_x = 0;
        int32_t min_y = 0;
        int32_t max_x = 0;
        int32_t max_y = 0;
        // The list place of the cell whose former world cell is (x, y) (of cells sharing one, the last),
        // or -1.
        int32_t CellAt(int32_t x, int32_t y) const
        {
            const uint32_t ix = static_cast<uint32_t>(x - min_x);
            const uint32_t iy = static_cast<uint32_t>(y - min_y);
            return ix < width && iy < height ? index[ix + iy * width] : -1;
        }

        const int32_t* index = nullptr;
        uint32_t width = 0;
        uint32_t height = 0;
        // When the cells of each row of the box lie side by side, one to a world cell: each row's run
        // and the cells of the runs, row after row, left to right; else both null.
        const RowRun* runs = nullptr;
        CSolidCell* const* run_cells = nullptr;
        // The bytes from one cell of a row to the next, for the rows with a first cell.
        intptr_t stride = 0;
    };
    // False otherwise.
    bool ShiftedFrom(FormerShift& shift);
    // The box, runs and run cells of the cells at the last Aim's places (no offset), when the last Aim
    // moved the reference by one offset and the cells make one run a row; false otherwise.
    bool RunsNow(FormerShift& now);
    // RunsNow while the index of the reference positions is built, false otherwise: building it costs
    // more than a look-ahead saves.
    bool BuiltRunsNow(FormerShift& now) const;
    // Whether the list is the one of the last Aim (by its count of changes, when it has one) and all of
    // it the body's own, so that X and Y give every listed cell's world cell.
    bool CoversEvery(const std::vector<CSolidCell*>& cells, uint64_t edits = 0) const
    {
        return mForeign == 0 && ((edits != 0 && edits == mEdits) ||
                                 std::equal(cells.begin(), cells.end(), mCells.begin(), mCells.end()));
    }

private:
    using Local = BodyCellLattice::Local;

    // Re-reads the anchors of cells that are not the ones copied; true when every copy still held.
    bool ReadAnchors(const std::vector<CSolidCell*>& cells, const b2Body* body, uint64_t edits);
    // The offset of every cell from the reference positions, when the pose allows one.
    bool Shift(const b2Transform& pose, const Box2DConverts& converts, CellAim& aim);
    // Of a turned body whose cells lie on a lattice, works out exactly only the cells that the lattice
    // puts near a border; the others keep the world cells of the last Aim. Leaves no reference.
    bool AimOnLattice(const std::vector<CSolidCell*>& cells, const b2Transform& pose, const Box2DConverts& converts,
                      CellAim& aim);
    // Works out only the cells near a cell border when the pose moves no cell far from the reference.
    bool AimNearBorders(const b2Transform& pose, const Box2DConverts& converts, CellAim& aim);
    // The cells by their slack at the reference pose, in kSlackBands bands (on first use: AimEvery only
    // counts the bands, which tells whether the near cells are few enough to be worth sorting out).
    void SortBySlack();
    // mNow back to the reference positions.
    void Restore();
    CellAim AimEvery(const std::vector<CSolidCell*>& cells, const b2Transform& pose,
                     const Box2DConverts& converts);
    // mIndex from the reference positions, and mRuns when the rows allow.
    void BuildIndex();
    void BuildRuns();
    // The first cell of each run whose cells lie one stride apart.
    void FindStrides();
    // The box of mIndex moved by (sx, sy), with the index and runs.
    void FillShift(FormerShift& shift, int32_t sx, int32_t sy) const;

    // By the place in the cell list: the cell whose anchor was copied, its local position, its world
    // cell at the reference pose, and whether its anchor named the body.
    std::vector<CSolidCell*> mCells;
    std::vector<Local> mLocal;
    std::vector<Cell> mWorld;
    std::vector<uint8_t> mOwn;
    // The band of each cell's distance from the nearest cell border at the reference pose; the cells by
    // band, nearest first, with the first cell of each band (mBandStart[b]) and one
    // end entry; the world cells at the pose of the last Aim, differing from mWorld only at the first
    // mRedone cells of mBySlack.
    std::vector<uint8_t> mBand;
    std::vector<uint32_t> mBySlack;
    std::vector<uint32_t> mBandStart;
    bool mSorted = false;
    std::vector<Cell> mNow;
    size_t mRedone = 0;
    int32_t mForeign = 0;
    const b2Body* mBody = nullptr;
    // The list's count of changes when mCells was copied from it (0 unknown).
    uint64_t mEdits = 0;
    // The pose and conversion of the last full working-out, the range of the cells' fractions then and
    // the cells' reach; mWorld holds the positions at that pose. Without a reference every Aim works out
    // every cell.
    bool mReference = false;
    b2Transform mRefPose;
    Box2DConverts mRefConverts;
    double mMinFx = 0.0;
    double mMaxFx = 0.0;
    double mMinFy = 0.0;
    double mMaxFy = 0.0;
    double mReachX = 0.0;
    double mReachY = 0.0;
    // The middle of the box of the cells' local positions and the reach from it (rigid-body units).
    double mMiddleX = 0.0;
    double mMiddleY = 0.0;
    double mHalfX = 0.0;
    double mHalfY = 0.0;
    int32_t mShiftX = 0;
    int32_t mShiftY = 0;
    // The list place of the cell at each world cell of the reference positions' box (-1 none; of cells
    // sharing one, the last), built when first asked for after a full working-out; the offset of the
    // Aim before the last one, known while the last one only moved the reference by an offset from it.
    std::vector<int32_t> mIndex;
    // The runs of the box's rows (FormerShift::runs), or empty; their cells when not listed in run order.
    std::vector<RowRun> mRuns;
    std::vector<CSolidCell*> mRunCells;
    intptr_t mRunStride = 0;
    bool mIndexBuilt = false;
    int32_t mIndexMinX = 0;
    int32_t mIndexMinY = 0;
    uint32_t mIndexWidth = 0;
    uint32_t mIndexHeight = 0;
    bool mFormerKnown = false;
    int32_t mFormerShiftX = 0;
    int32_t mFormerShiftY = 0;
    // The lattice of the copied anchors (kept apart: inline, it made every bridge larger, and the listing
    // of a thousand bodies at rest slower), tried once a list (built: whether they lie on one), whether
    // the last Aim went by it, and the rotation of the last Aim: a body that stopped turning is worked out in
    // full again, so that its next moves shift the cells.
    std::unique_ptr<BodyCellLattice> mLattice;
    bool mLatticeTried = false;
    bool mLatticeBuilt = false;
    bool mOnLattice = false;
    std::vector<uint32_t> mMoved;
    uint64_t mAims = 0;
    float mLastCos = 1.0f;
    float mLastSin = 0.0f;
};

} // namespace grid
