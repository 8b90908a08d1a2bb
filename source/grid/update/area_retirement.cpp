// The update areas of unloaded chunks. Such an area is retired at once (out of the map, never run
// again) and deleted later with a batch of others, after every cell of the world that still names one
// of them has been pointed at the world itself: a cell moved out of an area keeps the area's number
// until another area runs it, and a freed number handed to a new area must never reach such a cell.
#include "grid/cells/cell.h"
#include "grid/particles/grid_particles.h"
#include "grid/update/grid_area_map.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"

#include <unordered_set>
#include <vector>

namespace grid {

namespace {

class RetiredNumbers
{
public:
    RetiredNumbers(const std::vector<GridWorldThreaded*>& areas, IGridWorld* world)
        : mRetired(world_index_detail::kCapacity, false), mWorld(world)
    {
        for (const GridWorldThreaded* area : areas) {
            mRetired[area->GetWorldIndex()] = true;
        }
    }
    void Rebind(ICell* cell) const
    {
        // Every kind derives from the burnable base, which holds the number.
        auto* burnable = static_cast<ICellBurnable*>(cell);
        if (cell && mRetired[burnable->mWorldIndex]) {
            burnable->SetWorld(mWorld);
        }
    }
    void Rebind(const std::vector<LooseCell>& cells) const
    {
        for (const LooseCell& loose : cells) {
            Rebind(loose.cell);
        }
    }
    void Rebind(const std::vector<CellParticle>& particles) const
    {
        for (const CellParticle& particle : particles) {
            Rebind(particle.mCell);
        }
    }

private:
    std::vector<bool> mRetired;
    IGridWorld* mWorld;
};

// Every cell the world holds outside the bodies: its chunks, its queues and its flying cells. A solid
// cell of a body out of the grid is named again by the first area that runs it, before anything asks.
void RebindWorldCells(GridWorld& world, const RetiredNumbers& numbers)
{
    for (auto& [key, chunk] : world.GetChunkMap()->GetStore()->chunks) {
        if (!chunk) {
            continue;
        }
        ICell* const* slots = chunk->Slots();
        for (int32_t i = 0; i < chunk->GetSize(); ++i) {
            numbers.Rebind(slots[i]);
        }
    }
    numbers.Rebind(world.mRetryRelease);
    numbers.Rebind(world.mWeShouldJustReleaseThese);
    for (const auto& [body, cells] : world.mFreeSolids) {
        for (CSolidCell* cell : cells) {
            numbers.Rebind(cell);
        }
    }
    if (GridParticles* particles = world.GetGridParticles()) {
        particles->WaitForVertices();
        numbers.Rebind(particles->mParticles);
        numbers.Rebind(particles->mFrontParticles);
        numbers.Rebind(particles->mGlowParticles);
        numbers.Rebind(particles->mUnplacedCells);
    }
}

} // namespace

bool GridAreaMap::RetireArea(GridWorldThreaded* area)
{
    const AreaKey key(area->mAreaX, area->mAreaY);
    const auto found = areas.find(key);
    if (found == areas.end() || found->second != area) {
        return false;
    }
    areas.erase(found);
    ForgetCachedArea(key);
    if (world) {
        world->GetTerrainTiles().EraseIdleTile(ChunkCoord(key.ax, key.ay).key);
    }
    area->mTerrainTile = nullptr;
    retired.push_back(area);
    return true;
}

void GridAreaMap::ReleaseRetiredAreas()
{
    if (retired.empty()) {
        return;
    }
    if (world) {
        RebindWorldCells(*world, RetiredNumbers(retired, world));
    }
    // An area retired before the frame's drop went through the list (its chunk was saved again since)
    // may still wait there, and the drop would touch it after it is gone.
    const std::unordered_set<const GridWorldThreaded*> gone(retired.begin(), retired.end());
    std::erase_if(drop_list, [&gone](const GridWorldThreaded* area) { return gone.count(area) != 0; });
    for (GridWorldThreaded* area : retired) {
        area->mStray = true;
        delete area;
    }
    retired.clear();
}

} // namespace grid
