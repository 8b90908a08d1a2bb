// The cell world's frame step and the queues it drains: displaced cells going back into the grid and
// the conversions cells asked for during the update.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_random.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

namespace grid {

namespace {

constexpr int32_t kRegionWindow = 384;
constexpr int32_t kRegionHalf = kRegionWindow / 2;
constexpr int32_t kMaxReleaseRise = 128;

// A waiting cell is out of the grid, where no update ends a cell that lives only a while; under a body
// at rest it may wait for good, so its lifetime is counted here as the grid would.
bool Outlived(ICell* cell)
{
    const CellData* material = cell->GetCellData();
    return material && material->lifetime > 0 && cell->GetAge() >= material->lifetime;
}

// The others keep their order, which the releases draw on.
void DropOutlived(std::vector<LooseCell>& queue)
{
    size_t kept = 0;
    for (const LooseCell& loose : queue) {
        if (Outlived(loose.cell)) {
            delete loose.cell;
        } else {
            queue[kept++] = loose;
        }
    }
    queue.resize(kept);
}

} // namespace

void GridWorld::Update(float dt)
{
    // The frame's own stream, which no gameplay system shares: however often a frame drew, the next
    // draws the same. The particles' motion and the scheduling's steps have streams of their own.
    const uint64_t frame = static_cast<uint32_t>(GetFrameNum());
    kuvo::RandomStream frame_stream = CellWorldStream("cell world frame", frame);
    kuvo::ScopedRandomStream stream(&frame_stream);
    mBodyHooks->BeginFrame();
    {
        kuvo::RandomStream particle_stream = CellWorldStream("cell world particles", frame);
        kuvo::ScopedRandomStream particles(&particle_stream);
        UpdateGridParticles(dt);
    }
    mThreadImpl->Update(this);
    // The route searches started before the update end with it, whether areas ran or not: what they
    // found reaches the creatures at this frame on a fast and on a loaded machine alike.
    mPathFindingGrid->WaitForJobs();
    ProcessReleases();
    mBodyHooks->FreeSolids();
    {
        kuvo::ScopedRandomStream bodies(kuvo::RandomStreamNamed("tiny bodies"));
        mBodyHooks->ReleaseTinyBodies(20);
    }
    ApplyQueuedConversions();
    ResetFreeCellCount();
    mBodyHooks->EndFrame();
    ProcessFinishedChunks();
}

// [SECTION] Displaced cells

bool GridWorld::TryReleaseCell(LooseCell loose, GridChunkMap& chunk_map, std::vector<LooseCell>& out,
                               int32_t max_rise)
{
    ICell* cell = loose.cell;
    const IntPoint start = loose.at;
    CellData* material = cell->GetCellData();
    const float density = material ? material->density : 0.0f;
    int32_t x = start.x;
    for (int32_t r = start.y; r >= start.y - max_rise; --r) {
        if (!chunk_map.HasChunk(x, r)) {
            continue;
        }
        ICell* occupant = chunk_map.GetCell(x, r);
        const bool free = !occupant;
        const bool lighter = occupant && occupant->GetCellKind() != kCellTypeSolid &&
                             occupant->GetCellData() && density > occupant->GetCellData()->density;
        if (free || lighter) {
            *chunk_map.GetCellPtr(x, r) = cell;
            cell->WakeUp();
            MarkDirty(x, r, 1);
            if (cell->IsLiquid() && static_cast<CLiquidCell*>(cell)->mHasAttachedSprite) {
                MoveVegetationSprite(cell, x, r);
            }
            if (occupant) {
                out.push_back({occupant, {x, r}});
            }
            return true;
        }
        // Solid or static ground ends the search: the cell never comes back beyond a wall or a roof.
        const CellData* occupied = occupant->GetCellData();
        if (occupant->GetCellKind() == kCellTypeSolid || (occupied && occupied->liquid_static)) {
            return false;
        }
        if (r < start.y - 5 && FastRand() % 101 < 20) {
            x += FastRand() % 101 > 49 ? -1 : 1;
        }
    }
    return false;
}

void GridWorld::ProcessReleases()
{
    if (mRetryRelease.empty() && mWeShouldJustReleaseThese.empty()) {
        return;
    }
    DropOutlived(mWeShouldJustReleaseThese);
    DropOutlived(mRetryRelease);
    std::vector<LooseCell>& queue = mWeShouldJustReleaseThese;
    if (!queue.empty()) {
        size_t i = static_cast<size_t>(RandomInRange(0, static_cast<int>(queue.size()) - 1));
        if (!mRetryRelease.empty() && mReleaseBudget > 300) {
            mReleaseBudget = 300;
        }
        if (static_cast<int32_t>(queue.size()) < mReleaseBudget) {
            mReleaseBudget = static_cast<int32_t>(queue.size());
        }
        if (mReleaseBudget > 0) {
            int32_t tries = 0;
            bool success = false;
            while (!queue.empty()) {
                if (i >= queue.size()) {
                    i = 0;
                }
                if (TryReleaseCell(queue[i], mChunkMap, queue, kMaxReleaseRise)) {
                    success = true;
                    queue[i] = queue.back();
                    queue.pop_back();
                } else {
                    ++i;
                }
                if (++tries >= mReleaseBudget) {
                    break;
                }
            }
            if (success) {
                mReleaseBudget = 500;
            } else if (mReleaseBudget > 20) {
                mReleaseBudget = static_cast<int32_t>(mReleaseBudget * 0.5);
            }
        }
    }
    if (!mRetryRelease.empty()) {
        std::vector<LooseCell> displaced;
        for (const LooseCell& loose : mRetryRelease) {
            if (!TryReleaseCell(loose, mChunkMap, displaced, kMaxReleaseRise)) {
                queue.push_back(loose);
                mReleaseBudget = 500;
            }
        }
        mRetryRelease = std::move(displaced);
    }
}

// A loose cell that a body pushes: liquids thrown out by a body falling fast, gases blown along with
// it, fire put out; anything else waits for the retry of the frame step.
void GridWorld::DisplaceCell(ICell* loose, int32_t x_at, int32_t y_at, ICell* pushing)
{
    if (!loose) {
        return;
    }
    const IntPoint at{x_at, y_at};
    if (!pushing) {
        mRetryRelease.push_back({loose, at});
        return;
    }
    float vx = 0.0f;
    float vy = 0.0f;
    const bool moving = mBodyHooks->GetBodyVelocity(pushing->GetBody(), vx, vy);
    switch (loose->GetCellKind()) {
    case kCellTypeLiquid:
        if (moving && -vy < -25.0f && mGridParticles) {
            const float f = RandomFloat(0.5f, 0.75f);
            const float a = RandomFloat(-0.5f, 0.5f);
            const float x = -vx * f;
            const float y = -vy * f;
            mGridParticles->AddAsParticle(loose, at, std::cos(a) * x - std::sin(a) * y,
                                          std::sin(a) * x + std::cos(a) * y, true, true, false);
        } else {
            mRetryRelease.push_back({loose, at});
        }
        break;
    case kCellTypeGas: {
        const float f = RandomFloat(0.75f, 1.25f);
        const float a = RandomFloat(-0.25f, 0.25f);
        const float x = vx * f;
        const float y = vy * f;
        CellParticle* p =
            mGridParticles
                ? mGridParticles->AddAsParticle(loose, at, std::cos(a) * x - std::sin(a) * y,
                                                std::sin(a) * x + std::cos(a) * y, true, true, false)
                : nullptr;
        if (p) {
            p->mFlags2 |= 1u << 5;
            p->mGravityX = 0.0f;
            p->mGravityY = -100.0f;
            p->mDrag = 0.2f;
        } else if (!mGridParticles) {
            mRetryRelease.push_back({loose, at});
        }
        break;
    }
    case kCellTypeFire:
        RemoveCell(loose, at.x, at.y);
        break;
    default:
        break;
    }
}

// [SECTION] Conversions

void GridWorld::ApplyQueuedConversions()
{
    std::vector<ConversionRecord> releases;
    releases.swap(mReleaseConversions);
    for (const ConversionRecord& r : releases) {
        for (const IntPoint d : {IntPoint{0, 1}, IntPoint{-1, 0}, IntPoint{1, 0}, IntPoint{0, -1}}) {
            ConversionRecord moved = r;
            moved.x += d.x;
            moved.y += d.y;
            ConvertRegionToMaterial(moved);
        }
    }
    std::vector<ConversionRecord> connected;
    connected.swap(mConnectedConversions);
    for (const ConversionRecord& r : connected) {
        if (!mChunkMap.HasChunk(r.x, r.y)) {
            continue;
        }
        ICell* cell = mChunkMap.GetCell(r.x, r.y);
        if (!cell || cell->GetMaterial() != r.from) {
            continue;
        }
        CellData* source = mCellFactory->GetCellData(r.from);
        if (!source || source->cell_type != kCellTypeSolid) {
            ConvertRegionToMaterial(r);
            continue;
        }
        CellData* target = mCellFactory->GetCellData(r.to);
        if (target && target->cell_type == kCellTypeSolid) {
            mBodyHooks->ConvertBodyToBody(cell->GetBody(), r.to);
        } else {
            mBodyHooks->ConvertBodyToCells(cell->GetBody(), r.to);
        }
    }
}

void GridWorld::ConvertRegionToMaterial(const ConversionRecord& record)
{
    if (!mChunkMap.HasChunk(record.x, record.y)) {
        return;
    }
    ICell* start = mChunkMap.GetCell(record.x, record.y);
    if (!start || start->GetMaterial() != record.from) {
        return;
    }
    const int32_t ox = record.x - kRegionHalf;
    const int32_t oy = record.y - kRegionHalf;
    // The taken cells: their colours, and 1 in the mask (which is also the visited mark).
    kuvo::CArray2D<uint32_t> colors(kRegionWindow, kRegionWindow);
    IntMap taken(kRegionWindow, kRegionWindow);
    std::deque<IntPoint> queue{{record.x, record.y}};
    taken.GetData()[kRegionHalf * kRegionWindow + kRegionHalf] = 1;
    while (!queue.empty()) {
        const IntPoint p = queue.front();
        queue.pop_front();
        ICell* cell = mChunkMap.GetCell(p.x, p.y);
        colors.GetData()[(p.x - ox) + (p.y - oy) * kRegionWindow] = cell->GetColor();
        RemoveCell(cell, p.x, p.y);
        for (const IntPoint d : {IntPoint{-1, 0}, IntPoint{0, -1}, IntPoint{1, 0}, IntPoint{0, 1}}) {
            const int32_t nx = p.x + d.x;
            const int32_t ny = p.y + d.y;
            const int32_t wx = nx - ox;
            const int32_t wy = ny - oy;
            if (wx < 0 || wx >= kRegionWindow || wy < 0 || wy >= kRegionWindow) {
                continue;
            }
            int32_t& seen = taken.GetData()[wy * kRegionWindow + wx];
            if (seen || !mChunkMap.HasChunk(nx, ny)) {
                continue;
            }
            ICell* next = mChunkMap.GetCell(nx, ny);
            if (!next || next->GetMaterial() != record.from) {
                continue;
            }
            seen = 1;
            queue.push_back({nx, ny});
        }
    }
    if (record.keep_colors) {
        CreateFromImage(ox, oy, &colors, record.to, &taken, true);
        return;
    }
    // Without its colours the region is refilled where the colour image is opaque: it is the mask.
    IntMap by_color(kRegionWindow, kRegionWindow);
    std::memcpy(by_color.GetData(), colors.GetData(), sizeof(uint32_t) * kRegionWindow * kRegionWindow);
    CreateFromImage(ox, oy, nullptr, record.to, &by_color, true);
}

} // namespace grid
