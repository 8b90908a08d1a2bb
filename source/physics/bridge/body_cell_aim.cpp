#include "physics/bridge/body_cell_aim.h"

#include "grid/cells/cell.h"
#include "physics/bridge/physics_bridge.h"

#include <box2d/b2_body.h>

namespace grid {

namespace {

// Positions are worked out in doubles: their rounding stays far below this, in pixels. An offset is taken
// only when every cell's fraction stays this far inside its cell.
constexpr double kRounding = 1e-6;

// A cell's slack (at most half a cell) sorts it into one of these bands, kBandsPerPixel to a pixel.
constexpr int32_t kSlackBands = 32;
constexpr double kBandsPerPixel = 64.0;
// Working out the nearest cells pays while they are at most this share of the body's (one in two).
constexpr size_t kNearShare = 2;

int32_t BandOf(double slack)
{
    return std::min(static_cast<int32_t>(slack * kBandsPerPixel), kSlackBands - 1);
}

// The whole cells every fraction in [lo, hi] moves by when it grows by d, when they all move alike and
// stay clear of the borders; `slack` takes the least distance from a border.
bool EvenStep(double lo, double hi, double d, int32_t& step, double& slack)
{
    const double a = lo + d;
    const double k = std::floor(a);
    const double b = hi + d - k;
    if (a - k < kRounding || b > 1.0 - kRounding) {
        return false;
    }
    step = static_cast<int32_t>(k);
    slack = std::min(slack, std::min(a - k, 1.0 - b));
    return true;
}

} // namespace

void BodyCellAim::Forget()
{
    ++mAims;
    mCells.clear();
    mBandStart.clear();
    mSorted = false;
    mRedone = 0;
    mForeign = 0;
    mReference = false;
    mShiftX = 0;
    mShiftY = 0;
    mIndexBuilt = false;
    mFormerKnown = false;
    mEdits = 0;
    mLatticeTried = false;
    mOnLattice = false;
}

bool BodyCellAim::ReadAnchors(const std::vector<CSolidCell*>& cells, const b2Body* body, uint64_t edits)
{
    if (body == mBody && CoversEvery(cells, edits)) {
        mEdits = edits;
        return true;
    }
    const bool same_body = body == mBody;
    mLatticeTried = false;
    mCells.resize(cells.size(), nullptr);
    mLocal.resize(cells.size());
    mWorld.resize(cells.size());
    mOwn.resize(cells.size(), 0);
    mForeign = 0;
    for (size_t k = 0; k < cells.size(); ++k) {
        CSolidCell* cell = cells[k];
        if (!same_body || mCells[k] != cell || mOwn[k] == 0) {
            mCells[k] = cell;
            mLocal[k] = {cell->mAnchor.localX, cell->mAnchor.localY};
            mOwn[k] = cell->mAnchor.body == body ? 1 : 0;
        }
        mForeign += mOwn[k] == 0 ? 1 : 0;
    }
    mBody = body;
    mEdits = edits;
    return false;
}

bool BodyCellAim::Shift(const b2Transform& pose, const Box2DConverts& converts, CellAim& aim)
{
    if (!mReference || pose.q.c != mRefPose.q.c || pose.q.s != mRefPose.q.s ||
        !SameConverts(converts, mRefConverts)) {
        return false;
    }
    const double dx = (static_cast<double>(pose.p.x) - mRefPose.p.x) * converts.rate.x;
    const double dy = (static_cast<double>(pose.p.y) - mRefPose.p.y) * converts.rate.y;
    int32_t sx = 0;
    int32_t sy = 0;
    CellAim shifted;
    if (!EvenStep(mMinFx, mMaxFx, dx, sx, shifted.slack) ||
        !EvenStep(mMinFy, mMaxFy, dy, sy, shifted.slack)) {
        return false;
    }
    // Without cells worked out apart, the last positions were the reference moved by the last offset.
    mFormerKnown = mRedone == 0;
    mFormerShiftX = mShiftX;
    mFormerShiftY = mShiftY;
    Restore();
    mShiftX = sx;
    mShiftY = sy;
    shifted.reach_x = mReachX;
    shifted.reach_y = mReachY;
    aim = shifted;
    return true;
}

void BodyCellAim::Restore()
{
    for (size_t i = 0; i < mRedone; ++i) {
        mNow[mBySlack[i]] = mWorld[mBySlack[i]];
    }
    mRedone = 0;
}

void BodyCellAim::SortBySlack()
{
    if (mSorted) {
        return;
    }
    mSorted = true;
    uint32_t next[kSlackBands];
    std::copy(mBandStart.begin(), mBandStart.end() - 1, next);
    mBySlack.resize(mBand.size());
    for (size_t k = 0; k < mBand.size(); ++k) {
        mBySlack[next[mBand[k]]++] = static_cast<uint32_t>(k);
    }
}

bool BodyCellAim::AimOnLattice(const std::vector<CSolidCell*>& cells, const b2Transform& pose,
                               const Box2DConverts& converts, CellAim& aim)
{
    if (pose.q.c == mLastCos && pose.q.s == mLastSin) {
        return false;
    }
    if (!mLatticeTried) {
        mLatticeTried = true;
        if (!mLattice) {
            mLattice = std::make_unique<BodyCellLattice>();
        }
        mLatticeBuilt = mForeign == 0 && mLattice->Build(mCells, mLocal.data());
    }
    if (!mLatticeBuilt || mNow.size() != mCells.size()) {
        return false;
    }
    // The lattice moves the world cells themselves: the whole-cell offset goes into them first (only a
    // whole-cell move leaves one). They then no longer hold the reference's world cells, which a
    // working-out near the borders keeps for the cells it leaves, should the lattice not aim them.
    const bool folded = mShiftX != 0 || mShiftY != 0;
    if (folded) {
        for (Cell& c : mNow) {
            c = {c.x + mShiftX, c.y + mShiftY};
        }
        mShiftX = 0;
        mShiftY = 0;
    }
    double slack = 0.0;
    if (!mLattice->Aim(pose, converts, mNow.data(), slack, mMoved, cells.data())) {
        mReference = mReference && !folded;
        return false;
    }
    mReference = false;
    mRedone = 0;
    mIndexBuilt = false;
    mOnLattice = true;
    aim.slack = slack;
    aim.reach_x = mReachX;
    aim.reach_y = mReachY;
    return true;
}

// A point at (lx, ly) moves by (dc lx - ds ly + dpx, ds lx + dc ly + dpy) in rigid-body units from the
// reference pose, which is the move of any point (mx, my) plus (dc ux - ds uy, ds ux + dc uy) for
// (ux, uy) = (lx - mx, ly - my): a cell whose slack there exceeds that stays in its cell.
bool BodyCellAim::AimNearBorders(const b2Transform& pose, const Box2DConverts& converts, CellAim& aim)
{
    if (!mReference || !SameConverts(converts, mRefConverts)) {
        return false;
    }
    // Taken about the middle of the cells' box: the move of the middle, and the turn of the cells about it.
    const double dc = static_cast<double>(pose.q.c) - mRefPose.q.c;
    const double ds = static_cast<double>(pose.q.s) - mRefPose.q.s;
    const double tx = dc * mMiddleX - ds * mMiddleY + (static_cast<double>(pose.p.x) - mRefPose.p.x);
    const double ty = ds * mMiddleX + dc * mMiddleY + (static_cast<double>(pose.p.y) - mRefPose.p.y);
    const double mx =
        (std::abs(dc) * mHalfX + std::abs(ds) * mHalfY + std::abs(tx)) * std::abs(converts.rate.x);
    const double my =
        (std::abs(ds) * mHalfX + std::abs(dc) * mHalfY + std::abs(ty)) * std::abs(converts.rate.y);
    const double reach = std::max(mx, my) + kRounding;
    if (!(reach < 0.5)) {
        return false;
    }
    const int32_t last = static_cast<int32_t>(reach * kBandsPerPixel);
    if (last + 1 >= kSlackBands) {
        return false;
    }
    if (mBandStart.size() != static_cast<size_t>(kSlackBands) + 1) {
        return false;
    }
    const size_t near = mBandStart[static_cast<size_t>(last) + 1];
    if (near * kNearShare > mCells.size()) {
        return false;
    }
    SortBySlack();
    Restore();
    CellAim out;
    out.slack = static_cast<double>(last + 1) / kBandsPerPixel - reach;
    for (size_t i = 0; i < near; ++i) {
        const uint32_t k = mBySlack[i];
        const ExactCellPosition p = CellPositionAt(mLocal[k].x, mLocal[k].y, pose, converts);
        mNow[k] = {p.x, p.y};
        out.slack = std::min(out.slack, p.Slack());
    }
    mRedone = near;
    mShiftX = 0;
    mShiftY = 0;
    out.reach_x = mReachX;
    out.reach_y = mReachY;
    aim = out;
    return true;
}

namespace {

// The cells of each band, counted from 1 so that the running sum gives each band's first place. Four
// tables take turns: cells next to each other mostly share a band, and one table would make every count
// wait for the one before.
void CountBands(const std::vector<uint8_t>& bands, std::vector<uint32_t>& band_start)
{
    uint32_t counts[4][kSlackBands + 1] = {};
    const uint8_t* band = bands.data();
    const size_t n = bands.size();
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        ++counts[0][band[k] + 1u];
        ++counts[1][band[k + 1] + 1u];
        ++counts[2][band[k + 2] + 1u];
        ++counts[3][band[k + 3] + 1u];
    }
    for (; k < n; ++k) {
        ++counts[0][band[k] + 1u];
    }
    band_start.resize(static_cast<size_t>(kSlackBands) + 1);
    uint32_t sum = 0;
    for (int32_t b = 0; b <= kSlackBands; ++b) {
        sum += counts[0][b] + counts[1][b] + counts[2][b] + counts[3][b];
        band_start[static_cast<size_t>(b)] = sum;
    }
}

} // namespace

CellAim BodyCellAim::AimEvery(const std::vector<CSolidCell*>& cells, const b2Transform& pose,
                              const Box2DConverts& converts)
{
    CellAim aim;
    bool every_own = true;
    double min_fx = 1.0;
    double max_fx = 0.0;
    double min_fy = 1.0;
    double max_fy = 0.0;
    const size_t count = mCells.size();
    mBand.resize(count);
    // The arrays by pointer: a byte stored through a vector's own would make the compiler read every
    // vector's bounds again after it.
    const Local* locals = mLocal.data();
    const uint8_t* own = mOwn.data();
    Cell* world = mWorld.data();
    uint8_t* band = mBand.data();
    Local lo{1e300, 1e300};
    Local hi{-1e300, -1e300};
    for (size_t k = 0; k < count; ++k) {
        const Local& local = locals[k];
        aim.reach_x = std::max(aim.reach_x, std::abs(local.x));
        aim.reach_y = std::max(aim.reach_y, std::abs(local.y));
        lo = {std::min(lo.x, local.x), std::min(lo.y, local.y)};
        hi = {std::max(hi.x, local.x), std::max(hi.y, local.y)};
        if (own[k] == 0) {
            const IntPoint at = AnchorWorldPosition(*cells[k]);
            world[k] = {at.x, at.y};
            band[k] = 0;
            aim.slack = -1.0;
            every_own = false;
            continue;
        }
        const ExactCellPosition p = CellPositionAt(local.x, local.y, pose, converts);
        world[k] = {p.x, p.y};
        const double slack = p.Slack();
        band[k] = static_cast<uint8_t>(BandOf(slack));
        aim.slack = std::min(aim.slack, slack);
        min_fx = std::min(min_fx, p.fx);
        max_fx = std::max(max_fx, p.fx);
        min_fy = std::min(min_fy, p.fy);
        max_fy = std::max(max_fy, p.fy);
    }
    mReference = every_own && !mCells.empty();
    mRefPose = pose;
    mRefConverts = converts;
    mMinFx = min_fx;
    mMaxFx = max_fx;
    mMinFy = min_fy;
    mMaxFy = max_fy;
    mReachX = aim.reach_x;
    mReachY = aim.reach_y;
    mMiddleX = 0.5 * (lo.x + hi.x);
    mMiddleY = 0.5 * (lo.y + hi.y);
    mHalfX = std::max(hi.x - mMiddleX, mMiddleX - lo.x);
    mHalfY = std::max(hi.y - mMiddleY, mMiddleY - lo.y);
    mShiftX = 0;
    mShiftY = 0;
    mNow.assign(mWorld.begin(), mWorld.end());
    mRedone = 0;
    CountBands(mBand, mBandStart);
    mSorted = false;
    mIndexBuilt = false;
    return aim;
}

void BodyCellAim::BuildIndex()
{
    mIndexBuilt = true;
    int32_t min_x = INT32_MAX;
    int32_t min_y = INT32_MAX;
    int32_t max_x = INT32_MIN;
    int32_t max_y = INT32_MIN;
    for (const Cell& c : mWorld) {
        min_x = std::min(min_x, c.x);
        min_y = std::min(min_y, c.y);
        max_x = std::max(max_x, c.x);
        max_y = std::max(max_y, c.y);
    }
    mIndexMinX = min_x;
    mIndexMinY = min_y;
    mIndexWidth = static_cast<uint32_t>(max_x - min_x + 1);
    mIndexHeight = static_cast<uint32_t>(max_y - min_y + 1);
    mIndex.assign(static_cast<size_t>(mIndexWidth) * mIndexHeight, -1);
    for (size_t k = 0; k < mWorld.size(); ++k) {
        const uint32_t ix = static_cast<uint32_t>(mWorld[k].x - min_x);
        const uint32_t iy = static_cast<uint32_t>(mWorld[k].y - min_y);
        mIndex[ix + iy * mIndexWidth] = static_cast<int32_t>(k);
    }
    BuildRuns();
}

// A row's cells lie side by side when the box places between its first and last one are all taken; the
// cells are one to a world cell when the taken places are as many as the cells. Cells listed row by row
// (as a body made from an image lists them) are their own run order.
void BodyCellAim::BuildRuns()
{
    mRuns.assign(mIndexHeight, RowRun{});
    mRunCells.clear();
    const int32_t w = static_cast<int32_t>(mIndexWidth);
    int32_t taken = 0;
    bool listed_in_order = true;
    for (uint32_t r = 0; r < mIndexHeight; ++r) {
        const int32_t* row = mIndex.data() + static_cast<size_t>(r) * mIndexWidth;
        const int32_t first =
            static_cast<int32_t>(std::find_if(row, row + w, [](int32_t k) { return k >= 0; }) - row);
        const int32_t end = static_cast<int32_t>(std::find(row + first, row + w, -1) - row);
        if (std::any_of(row + end, row + w, [](int32_t k) { return k >= 0; })) {
            mRuns.clear();
            return;
        }
        mRuns[r] = {first, end - first};
        for (int32_t x = first; x < end; ++x) {
            listed_in_order = listed_in_order && row[x] == taken;
            ++taken;
        }
    }
    if (static_cast<size_t>(taken) != mCells.size()) {
        mRuns.clear();
        return;
    }
    for (uint32_t r = 0; !listed_in_order && r < mIndexHeight; ++r) {
        const int32_t* row = mIndex.data() + static_cast<size_t>(r) * mIndexWidth + mRuns[r].x;
        for (int32_t x = 0; x < mRuns[r].n; ++x) {
            mRunCells.push_back(mCells[static_cast<size_t>(row[x])]);
        }
    }
    FindStrides();
}

// The stride is the one between the first two cells of the first row that has two.
void BodyCellAim::FindStrides()
{
    CSolidCell* const* cells = mRunCells.empty() ? mCells.data() : mRunCells.data();
    const auto address = [](const CSolidCell* cell) { return reinterpret_cast<uintptr_t>(cell); };
    mRunStride = 0;
    for (const RowRun& run : mRuns) {
        if (run.n >= 2) {
            mRunStride = static_cast<intptr_t>(address(cells[1]) - address(cells[0]));
            break;
        }
        cells += run.n;
    }
    cells = mRunCells.empty() ? mCells.data() : mRunCells.data();
    for (RowRun& run : mRuns) {
        bool even = run.n > 0;
        for (int32_t k = 1; k < run.n && even; ++k) {
            even = address(cells[k]) - address(cells[0]) == static_cast<uintptr_t>(k * mRunStride);
        }
        run.first = even ? cells[0] : nullptr;
        cells += run.n;
    }
}

void BodyCellAim::PrefetchRuns() const
{
    const char* at = reinterpret_cast<const char*>(mRuns.data());
    for (size_t b = 0; b < mRuns.size() * sizeof(RowRun); b += 64) {
        __builtin_prefetch(at + b);
    }
}

namespace {

template <typename T> void PrefetchArray(const std::vector<T>& v)
{
    const char* at = reinterpret_cast<const char*>(v.data());
    const size_t bytes = v.size() * sizeof(T);
    for (size_t b = 0; b < bytes; b += 64) {
        __builtin_prefetch(at + b);
    }
}

} // namespace

bool BodyCellAim::PrefetchTurning() const
{
    if (mOnLattice) {
        mLattice->Prefetch();
        PrefetchArray(mNow);
        return true;
    }
    if (!mReference || (mIndexBuilt && mRedone == 0)) {
        return false;
    }
    PrefetchArray(mLocal);
    PrefetchArray(mWorld);
    PrefetchArray(mNow);
    PrefetchArray(mBand);
    PrefetchArray(mBySlack);
    return true;
}

bool BodyCellAim::ShiftedFrom(FormerShift& shift)
{
    if (!mFormerKnown || !mReference || mWorld.empty()) {
        return false;
    }
    if (!mIndexBuilt) {
        BuildIndex();
    }
    shift.dx = mShiftX - mFormerShiftX;
    shift.dy = mShiftY - mFormerShiftY;
    FillShift(shift, mFormerShiftX, mFormerShiftY);
    return true;
}

bool BodyCellAim::RunsNow(FormerShift& now)
{
    if (!mReference || mRedone != 0 || mWorld.empty()) {
        return false;
    }
    if (!mIndexBuilt) {
        BuildIndex();
    }
    return BuiltRunsNow(now);
}

bool BodyCellAim::BuiltRunsNow(FormerShift& now) const
{
    if (!mReference || mRedone != 0 || !mIndexBuilt || mWorld.empty() || mRuns.empty()) {
        return false;
    }
    FillShift(now, mShiftX, mShiftY);
    return true;
}

void BodyCellAim::FillShift(FormerShift& shift, int32_t sx, int32_t sy) const
{
    shift.min_x = mIndexMinX + sx;
    shift.min_y = mIndexMinY + sy;
    shift.max_x = shift.min_x + static_cast<int32_t>(mIndexWidth) - 1;
    shift.max_y = shift.min_y + static_cast<int32_t>(mIndexHeight) - 1;
    shift.index = mIndex.data();
    shift.width = mIndexWidth;
    shift.height = mIndexHeight;
    shift.runs = mRuns.empty() ? nullptr : mRuns.data();
    shift.run_cells = mRuns.empty() ? nullptr : mRunCells.empty() ? mCells.data() : mRunCells.data();
    shift.stride = mRunStride;
}

BodyCellAim::Places BodyCellAim::GetPlaces() const
{
    Places places;
    places.mNow = mNow.data();
    places.mOwn = mOwn.data();
    places.mShiftX = mShiftX;
    places.mShiftY = mShiftY;
    return places;
}

CellAim BodyCellAim::Aim(const std::vector<CSolidCell*>& cells, const b2Body* body, const b2Transform& pose,
                         const Box2DConverts& converts, uint64_t edits)
{
    ++mAims;
    CellAim aim;
    mFormerKnown = false;
    mOnLattice = false;
    if (!ReadAnchors(cells, body, edits) ||
        !(Shift(pose, converts, aim) || AimOnLattice(cells, pose, converts, aim) ||
          AimNearBorders(pose, converts, aim))) {
        aim = AimEvery(cells, pose, converts);
    }
    mLastCos = pose.q.c;
    mLastSin = pose.q.s;
    return aim;
}

} // namespace grid
