#include "physics/bridge/body_cell_lattice.h"

#include "grid/cells/cell.h"
#include "physics/bridge/body_cell_aim.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define TOLVEK_WIDE_LATTICE 1
#include <immintrin.h>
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

// The terms are kept in fixed point, kOne to a pixel, relative to a world cell near the body: the largest
// a term may be (pixels) keeps the sum of two inside 32 bits.
constexpr int32_t kFractionBits = 16;
constexpr int32_t kOne = 1 << kFractionBits;
constexpr double kLargestTerm = static_cast<double>(1 << (30 - kFractionBits));
// A fixed-point position lies within a unit of the terms' (each term rounded by half of one), which lie
// within kBound, far below one, of the exact one: a cell this many units clear of its borders is in its
// cell, by at least this many less two.
constexpr int32_t kMargin = 3;

// Two positions (pixels) in units, each rounded to the nearest.
BodyCellLattice::Fixed ToFixed(double x, double y)
{
#if defined(__SSE2__)
    // Rounded to the nearest by the conversion itself, without a branch on the rounding.
    const __m128i v = _mm_cvtpd_epi32(_mm_mul_pd(_mm_set_pd(y, x), _mm_set1_pd(kOne)));
    return {_mm_cvtsi128_si32(v), _mm_cvtsi128_si32(_mm_shuffle_epi32(v, 1))};
#else
    return {static_cast<int32_t>(FloorOf(x * kOne + 0.5)), static_cast<int32_t>(FloorOf(y * kOne + 0.5))};
#endif
}

// Whether a fixed-point place on one axis lies kMargin or more clear of its cell's borders.
constexpr bool ClearOfBorders(int32_t place)
{
    const int32_t part = place & (kOne - 1);
    return part >= kMargin && part <= kOne - kMargin;
}

// Of two cells, in bits 0 and 1, whether the terms put each inside the world cell it was in, kMargin clear
// of its borders, so that it is in that cell; the least distance (units) of any cell from its borders,
// which is within two units of the exact one's. Two cells at once where the baseline vector instructions
// allow.
constexpr int kBothKept = 3;
#if defined(__SSE2__)
// The least of four lanes.
int32_t LeastOf(__m128 v)
{
    const __m128 half = _mm_min_ps(v, _mm_movehl_ps(v, v));
    return static_cast<int32_t>(_mm_cvtss_f32(_mm_min_ss(half, _mm_shuffle_ps(half, half, 1))));
}

class KeptCells
{
public:
    explicit KeptCells(const BodyCellLattice::Cell& origin)
        : mOrigin(_mm_set_epi32(origin.y, origin.x, origin.y, origin.x))
    {
    }
    void SetRow(const BodyCellLattice::Fixed& row) { mRow = _mm_set_epi32(row.y, row.x, row.y, row.x); }
    // The cells of two columns, x and y each, beside their world cells.
    [[gnu::always_inline]] int KeepsTwo(const BodyCellLattice::Fixed* cols, const BodyCellLattice::Cell* at)
    {
        return Keeps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cols)),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
    }
    bool KeepsOne(const BodyCellLattice::Fixed* col, const BodyCellLattice::Cell* at)
    {
        const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(col));
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
        return Keeps(_mm_unpacklo_epi64(c, c), _mm_unpacklo_epi64(a, a)) == kBothKept;
    }
    int32_t Least() const { return LeastOf(mLeast); }

private:
    [[gnu::always_inline]] int Keeps(__m128i cols, __m128i at)
    {
        const __m128i place = _mm_add_epi32(cols, mRow);
        const __m128i same =
            _mm_cmpeq_epi32(_mm_srai_epi32(place, kFractionBits), _mm_sub_epi32(at, mOrigin));
        const __m128i part = _mm_and_si128(place, _mm_set1_epi32(kOne - 1));
        const __m128i clear = _mm_and_si128(_mm_cmpgt_epi32(part, _mm_set1_epi32(kMargin - 1)),
                                            _mm_cmpgt_epi32(_mm_set1_epi32(kOne - kMargin + 1), part));
        const __m128 f = _mm_cvtepi32_ps(part);
        mLeast = _mm_min_ps(mLeast, _mm_min_ps(f, _mm_sub_ps(_mm_set1_ps(static_cast<float>(kOne)), f)));
        const int bytes = _mm_movemask_epi8(_mm_and_si128(same, clear));
        if (bytes == 0xFFFF) {
            return kBothKept;
        }
        return ((bytes & 0xFF) == 0xFF ? 1 : 0) | ((bytes & 0xFF00) == 0xFF00 ? 2 : 0);
    }

    __m128i mOrigin;
    __m128i mRow = _mm_setzero_si128();
    __m128 mLeast = _mm_set1_ps(static_cast<float>(kOne / 2));
};
#else
class KeptCells
{
public:
    explicit KeptCells(const BodyCellLattice::Cell& origin) : mOrigin(origin) {}
    void SetRow(const BodyCellLattice::Fixed& row) { mRow = row; }
    int KeepsTwo(const BodyCellLattice::Fixed* cols, const BodyCellLattice::Cell* at)
    {
        return (KeepsOne(cols, at) ? 1 : 0) | (KeepsOne(cols + 1, at + 1) ? 2 : 0);
    }
    bool KeepsOne(const BodyCellLattice::Fixed* col, const BodyCellLattice::Cell* at)
    {
        const bool x = Keeps(col->x + mRow.x, at->x - mOrigin.x);
        return Keeps(col->y + mRow.y, at->y - mOrigin.y) && x;
    }
    int32_t Least() const { return mLeast; }

private:
    // Of one axis: the fixed-point place and the world cell, both relative to the origin.
    bool Keeps(int32_t place, int32_t at)
    {
        const int32_t part = place & (kOne - 1);
        mLeast = std::min(mLeast, std::min(part, kOne - part));
        return (place >> kFractionBits) == at && ClearOfBorders(place);
    }

    BodyCellLattice::Cell mOrigin;
    BodyCellLattice::Fixed mRow;
    int32_t mLeast = kOne / 2;
};
#endif

// The world cell the terms put a cell in, which is its own while they put it kMargin clear of its
// borders, as the kept-cell test takes it; false nearer a border.
bool ClearCell(const BodyCellLattice::Fixed& col, const BodyCellLattice::Fixed& row,
               const BodyCellLattice::Cell& origin, BodyCellLattice::Cell& at)
{
    const int32_t x = col.x + row.x;
    const int32_t y = col.y + row.y;
    if (!ClearOfBorders(x) || !ClearOfBorders(y)) {
        return false;
    }
    at = {origin.x + (x >> kFractionBits), origin.y + (y >> kFractionBits)};
    return true;
}

// The run's cells from the i-th on through the kept-cell test, in pairs and a last one.
template <typename Run, typename WorkOut>
[[gnu::always_inline]] inline void KeepRest(KeptCells& kept, const Run& run, uint32_t i,
                                            const BodyCellLattice::Fixed* col, BodyCellLattice::Cell* at,
                                            WorkOut& work_out)
{
    for (; i + 2 <= run.n; i += 2) {
        const int both = kept.KeepsTwo(col + i, at + i);
        if (both != kBothKept) {
            work_out(run, i, 2, both);
        }
    }
    if (i < run.n && !kept.KeepsOne(col + i, at + i)) {
        work_out(run, i, 1, 0);
    }
}

// Every cell of the runs through the kept-cell test, in pairs and a last one; `work_out(run, i, n, kept)`
// gets the n cells from the i-th whose bit in `kept` is clear. The least distance (units) of any cell
// checked from its borders.
template <typename Run, typename WorkOut>
int32_t KeepRuns(const Run* runs, size_t count, const BodyCellLattice::Fixed* cols,
                 const BodyCellLattice::Fixed* rows, BodyCellLattice::Cell* now,
                 const BodyCellLattice::Cell& origin, WorkOut&& work_out)
{
    KeptCells kept(origin);
    for (size_t r = 0; r < count; ++r) {
        const Run& run = runs[r];
        kept.SetRow(rows[run.row]);
        KeepRest(kept, run, 0, cols + run.col, now + run.first, work_out);
    }
    return kept.Least();
}

#if defined(TOLVEK_WIDE_LATTICE)
// (x, y) four times over, as one 64-bit value broadcast (which builds faster than eight lanes set apart).
[[gnu::target("avx2")]] inline __m256i FourPairs(int32_t x, int32_t y)
{
    return _mm256_set1_epi64x(static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32 |
                                                   static_cast<uint32_t>(x)));
}

// KeepRuns four cells at once, on processors with the wider vector instructions (asked for at run
// time): the same test on each cell, so the same cells kept and the same least distance.
template <typename Run, typename WorkOut>
[[gnu::target("avx2")]] int32_t KeepRunsWide(const Run* runs, size_t count,
                                             const BodyCellLattice::Fixed* cols,
                                             const BodyCellLattice::Fixed* rows, BodyCellLattice::Cell* now,
                                             const BodyCellLattice::Cell& origin, WorkOut&& work_out)
{
    const __m256i o = FourPairs(origin.x, origin.y);
    const __m256i fraction = _mm256_set1_epi32(kOne - 1);
    const __m256i above = _mm256_set1_epi32(kMargin - 1);
    const __m256i below = _mm256_set1_epi32(kOne - kMargin + 1);
    const __m256 one = _mm256_set1_ps(static_cast<float>(kOne));
    __m256 least = _mm256_set1_ps(static_cast<float>(kOne / 2));
    KeptCells kept(origin);
    for (size_t r = 0; r < count; ++r) {
        const Run& run = runs[r];
        const BodyCellLattice::Fixed& t = rows[run.row];
        const __m256i row = FourPairs(t.x, t.y);
        kept.SetRow(t);
        const BodyCellLattice::Fixed* col = cols + run.col;
        BodyCellLattice::Cell* at = now + run.first;
        uint32_t i = 0;
        for (; i + 4 <= run.n; i += 4) {
            const __m256i place =
                _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(col + i)), row);
            const __m256i was =
                _mm256_sub_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + i)), o);
            const __m256i same = _mm256_cmpeq_epi32(_mm256_srai_epi32(place, kFractionBits), was);
            const __m256i part = _mm256_and_si256(place, fraction);
            const __m256i clear =
                _mm256_and_si256(_mm256_cmpgt_epi32(part, above), _mm256_cmpgt_epi32(below, part));
            const __m256 f = _mm256_cvtepi32_ps(part);
            least = _mm256_min_ps(least, _mm256_min_ps(f, _mm256_sub_ps(one, f)));
            const uint32_t bytes = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(same, clear)));
            if (bytes != 0xFFFFFFFFu) {
                int cells = 0;
                for (int c = 0; c < 4; ++c) {
                    cells |= ((bytes >> (8 * c)) & 0xFFu) == 0xFFu ? 1 << c : 0;
                }
                work_out(run, i, 4, cells);
            }
        }
        KeepRest(kept, run, i, col, at, work_out);
    }
    return std::min(LeastOf(_mm_min_ps(_mm256_castps256_ps128(least), _mm256_extractf128_ps(least, 1))),
                    kept.Least());
}

bool gWideAllowed = true;

bool Wide()
{
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported && gWideAllowed;
}
#endif

} // namespace

bool BodyCellLattice::Build(const std::vector<CSolidCell*>& cells, const Local* locals)
{
    const bool built = !cells.empty() && Fill(cells, locals) && mRuns.size() * kCellsPerRun <= cells.size();
    if (!built) {
        mRuns.clear();
        return false;
    }
    // A column or row without cells is never read; at 0 its terms stay within the reach like the others.
    std::replace_if(mColX.begin(), mColX.end(), Unset, 0.0);
    std::replace_if(mRowY.begin(), mRowY.end(), Unset, 0.0);
    return true;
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
    // (c lx - s ly + px) rx + ox: the column's part c lx rx, the row's (px - s ly) rx + ox, less the
    // origin: the world cell of the first cell's column and row. A column's part is at most the reach
    // from the body's origin, a row's at most three times that from the origin's cell, plus one.
    const double rate = std::max(std::abs(k.rate.x), std::abs(k.rate.y));
    if (!(3.0 * mReach * rate + 1.0 < kLargestTerm)) {
        return false;
    }
    const double lx0 = mColX[mRuns[0].col];
    const double ly0 = mRowY[mRuns[0].row];
    const double origin_x = FloorOf(c * lx0 * k.rate.x + ((px - s * ly0) * k.rate.x + k.offset.x));
    const double origin_y = FloorOf(s * lx0 * k.rate.y + ((py + c * ly0) * k.rate.y + k.offset.y));
    if (!(std::abs(origin_x) < INT32_MAX && std::abs(origin_y) < INT32_MAX)) {
        return false;
    }
    mOrigin = {static_cast<int32_t>(origin_x), static_cast<int32_t>(origin_y)};
    for (size_t i = 0; i < mColX.size(); ++i) {
        mColTerm[i] = ToFixed(c * mColX[i] * k.rate.x, s * mColX[i] * k.rate.y);
    }
    for (size_t i = 0; i < mRowY.size(); ++i) {
        const double ly = mRowY[i];
        mRowTerm[i] = ToFixed((px - s * ly) * k.rate.x + k.offset.x - origin_x,
                              (py + c * ly) * k.rate.y + k.offset.y - origin_y);
    }
    return true;
}

bool BodyCellLattice::Aim(const b2Transform& pose, const Box2DConverts& converts, Cell* now, double& slack,
                          std::vector<uint32_t>& moved, CSolidCell* const* listed)
{
    if (mRuns.empty() || !Terms(pose, converts)) {
        return false;
    }
    moved.clear();
    const Fixed* const cols = mColTerm.data();
    double exact = 0.5;
    // A cell the terms put clear of its borders, in another cell, moved there (its distance from them is
    // in the least the check keeps); one near a border is worked out exactly, the lattice's own local
    // position being the anchor's.
    const auto work_out = [&](const Run& run, uint32_t i, uint32_t n, int kept) {
        for (uint32_t j = 0; j < n; ++j) {
            if ((kept & (1 << j)) != 0) {
                continue;
            }
            const uint32_t k = run.first + i + j;
            Cell at;
            if (!ClearCell(cols[run.col + i + j], mRowTerm[run.row], mOrigin, at)) {
                const ExactCellPosition p =
                    CellPositionAt(mColX[run.col + i + j], mRowY[run.row], pose, converts);
                at = {p.x, p.y};
                exact = std::min(exact, p.Slack());
            }
            if (at.x != now[k].x || at.y != now[k].y) {
                moved.push_back(k);
                __builtin_prefetch(listed + k);
            }
            now[k] = at;
        }
    };
#if defined(TOLVEK_WIDE_LATTICE)
    const int32_t least =
        Wide() ? KeepRunsWide(mRuns.data(), mRuns.size(), cols, mRowTerm.data(), now, mOrigin, work_out)
               : KeepRuns(mRuns.data(), mRuns.size(), cols, mRowTerm.data(), now, mOrigin, work_out);
#else
    const int32_t least = KeepRuns(mRuns.data(), mRuns.size(), cols, mRowTerm.data(), now, mOrigin, work_out);
#endif
    slack = std::min(static_cast<double>(std::max(least - kMargin, 0)) / kOne, exact);
    return true;
}

void BodyCellLattice::AllowWideVectors(bool allowed)
{
#if defined(TOLVEK_WIDE_LATTICE)
    gWideAllowed = allowed;
#else
    (void)allowed;
#endif
}

namespace {

template <typename T> void PrefetchAll(const std::vector<T>& v)
{
    const char* at = reinterpret_cast<const char*>(v.data());
    for (size_t b = 0; b < v.size() * sizeof(T); b += 64) {
        __builtin_prefetch(at + b);
    }
}

} // namespace

void BodyCellLattice::Prefetch() const
{
    PrefetchAll(mRuns);
    PrefetchAll(mColX);
    PrefetchAll(mRowY);
    PrefetchAll(mColTerm);
    PrefetchAll(mRowTerm);
}

} // namespace grid
