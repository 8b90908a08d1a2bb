#include "physics/body_cell_lattice.h"

#include "grid/cells/cell.h"
#include "physics/body_cell_aim.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace grid {

namespace {

// How far a position worked out from the terms may lie from the one CellPositionAt works out (pixels):
// both round at most a few times, each time by at most DBL_EPSILON of the largest value they reach,
// which the pass keeps below kBoundScale of this.
constexpr double kBound = 1e-6;
constexpr double kBoundScale = 64.0 * DBL_EPSILON;
// A pass pays while the list breaks into runs of this many cells on average, or more.
constexpr size_t kCellsPerRun = 4;

bool Unset(double v)
{
    return std::isnan(v);
}

// Whether the terms put a cell inside the world cell it was in, farther than the bound from its borders,
// so that it is in that cell; the least distance of those that are. One cell's x and y at once where the
// baseline vector instructions allow.
#if defined(__SSE2__)
class KeptCells
{
public:
    [[gnu::always_inline]] bool Keeps(const BodyCellLattice::Local& col, const BodyCellLattice::Local& row,
                                      const BodyCellLattice::Cell& at)
    {
        const __m128d place = _mm_add_pd(_mm_loadu_pd(&col.x), _mm_loadu_pd(&row.x));
        const __m128d was = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&at)));
        const __m128d past = _mm_sub_pd(place, was);
        const __m128d d = _mm_min_pd(past, _mm_sub_pd(_mm_set1_pd(1.0), past));
        if (_mm_movemask_pd(_mm_cmpgt_pd(d, _mm_set1_pd(kBound))) != 3) {
            return false;
        }
        mLeast = _mm_min_pd(mLeast, d);
        return true;
    }
    double Least() const
    {
        return std::min(_mm_cvtsd_f64(mLeast), _mm_cvtsd_f64(_mm_unpackhi_pd(mLeast, mLeast)));
    }

private:
    __m128d mLeast = _mm_set1_pd(0.5);
};
#else
class KeptCells
{
public:
    bool Keeps(const BodyCellLattice::Local& col, const BodyCellLattice::Local& row,
               const BodyCellLattice::Cell& at)
    {
        const double dx = col.x + row.x - at.x;
        const double dy = col.y + row.y - at.y;
        const double d = std::min(std::min(dx, 1.0 - dx), std::min(dy, 1.0 - dy));
        if (!(d > kBound)) {
            return false;
        }
        mLeast = std::min(mLeast, d);
        return true;
    }
    double Least() const { return mLeast; }

private:
    double mLeast = 0.5;
};
#endif

} // namespace

bool BodyCellLattice::Build(const std::vector<CSolidCell*>& cells, const Local* locals)
{
    const bool built = !cells.empty() && Fill(cells, locals) && mRuns.size() * kCellsPerRun <= cells.size();
    if (!built) {
        mRuns.clear();
    }
    return built;
}

bool BodyCellLattice::Fill(const std::vector<CSolidCell*>& cells, const Local* locals)
{
    uint32_t min_x = UINT32_MAX;
    uint32_t min_y = UINT32_MAX;
    uint32_t max_x = 0;
    uint32_t max_y = 0;
    for (const CSolidCell* cell : cells) {
        min_x = std::min<uint32_t>(min_x, cell->mAnchor.imageX);
        min_y = std::min<uint32_t>(min_y, cell->mAnchor.imageY);
        max_x = std::max<uint32_t>(max_x, cell->mAnchor.imageX);
        max_y = std::max<uint32_t>(max_y, cell->mAnchor.imageY);
    }
    mColX.assign(max_x - min_x + 1, NAN);
    mRowY.assign(max_y - min_y + 1, NAN);
    mColTerm.resize(mColX.size());
    mRowTerm.resize(mRowY.size());
    mRuns.clear();
    mReach = 0.0;
    for (size_t k = 0; k < cells.size(); ++k) {
        const uint32_t col = cells[k]->mAnchor.imageX - min_x;
        const uint32_t row = cells[k]->mAnchor.imageY - min_y;
        double& x = mColX[col];
        double& y = mRowY[row];
        if ((!Unset(x) && x != locals[k].x) || (!Unset(y) && y != locals[k].y)) {
            return false;
        }
        x = locals[k].x;
        y = locals[k].y;
        mReach = std::max(mReach, std::abs(x) + std::abs(y));
        Run* run = mRuns.empty() ? nullptr : &mRuns.back();
        if (run && run->row == row && run->col + run->n == col) {
            ++run->n;
        } else {
            mRuns.push_back({row, col, 1, static_cast<uint32_t>(k)});
        }
    }
    return true;
}

bool BodyCellLattice::Terms(const b2Transform& pose, const Box2DConverts& k)
{
    const double c = pose.q.c;
    const double s = pose.q.s;
    const double px = pose.p.x;
    const double py = pose.p.y;
    const double turn = (std::abs(c) + std::abs(s)) * mReach;
    const double largest =
        std::max(std::max(1.0, std::abs(k.rate.x)) * (turn + std::abs(px)) + std::abs(k.offset.x),
                 std::max(1.0, std::abs(k.rate.y)) * (turn + std::abs(py)) + std::abs(k.offset.y));
    if (!(largest * kBoundScale < kBound)) {
        return false;
    }
    // (c lx - s ly + px) rx + ox: the column's part c lx rx, the row's (px - s ly) rx + ox.
    for (size_t i = 0; i < mColX.size(); ++i) {
        mColTerm[i] = {c * mColX[i] * k.rate.x, s * mColX[i] * k.rate.y};
    }
    for (size_t i = 0; i < mRowY.size(); ++i) {
        mRowTerm[i] = {(px - s * mRowY[i]) * k.rate.x + k.offset.x,
                       (py + c * mRowY[i]) * k.rate.y + k.offset.y};
    }
    return true;
}

bool BodyCellLattice::Aim(const b2Transform& pose, const Box2DConverts& converts, Cell* now, double& slack,
                          std::vector<uint32_t>& moved)
{
    if (mRuns.empty() || !Terms(pose, converts)) {
        return false;
    }
    moved.clear();
    const Local* const cols = mColTerm.data();
    const Local* const rows = mRowTerm.data();
    KeptCells kept;
    double exact = 0.5;
    for (const Run& run : mRuns) {
        const Local row = rows[run.row];
        const Local* col = cols + run.col;
        Cell* at = now + run.first;
        for (uint32_t i = 0; i < run.n; ++i) {
            if (kept.Keeps(col[i], row, at[i])) {
                continue;
            }
            // The lattice's own local position is the anchor's.
            const ExactCellPosition p = CellPositionAt(mColX[run.col + i], mRowY[run.row], pose, converts);
            if (p.x != at[i].x || p.y != at[i].y) {
                moved.push_back(run.first + i);
            }
            at[i] = {p.x, p.y};
            exact = std::min(exact, p.Slack());
        }
    }
    slack = std::min(kept.Least() - kBound, exact);
    return true;
}

void BodyCellLattice::Prefetch() const
{
    __builtin_prefetch(mRuns.data());
    __builtin_prefetch(mColX.data());
    __builtin_prefetch(mRowY.data());
    __builtin_prefetch(mColTerm.data());
    __builtin_prefetch(mRowTerm.data());
}

} // namespace grid
