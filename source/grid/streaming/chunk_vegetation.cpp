/*
 * Decides where plants go while a chunk's cells are being generated. The constructor sorts the
 * candidates into lists; the scan then calls BeginRow for a row and goes through its positions
 * from left to right, top row first. That order matters, because the cursors only move forward
 * within a row and the surface and ceiling tests read the finished row above. Grass is written
 * into the chunk at once, while trees and ceiling plants are only noted in the job for
 * PlantVegetation. All chances come from one sequence, so adding, dropping or moving a draw
 * changes the later ones in the chunk.
 */
#include "grid/streaming/chunk_vegetation.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"

#include <algorithm>
#include <numeric>

namespace grid {

namespace {

// The chance a rare tree or a ceiling plant is taken where it may stand.
constexpr float kPlantChance = 0.33f;
// Ceiling plants keep away from the chunk's last rows.
constexpr int32_t kCeilingBottomRows = 2;

} // namespace

ChunkVegetationScan::ChunkVegetationScan(WorldChunkJob& job) : mJob(job), mSeed(ChunkSeed(job.x, job.y))
{
    std::vector<VegetationCandidate> candidates;
    mMainBiome = job.terrain->GetVegetationCandidates(candidates, job.x, job.y, job.x + job.width);
    for (const VegetationCandidate& candidate : candidates) {
        const VegetationRule* rule = candidate.rule;
        if (rule->is_ceiling_plant) {
            mCeiling.push_back({static_cast<int32_t>(candidate.x), rule});
        } else if (rule->is_grass) {
            // Grass keeps no x: its rules are tried at every surface, so a repeated rule would
            // only be tested twice.
            if (std::find(mGrass.begin(), mGrass.end(), rule) == mGrass.end()) {
                mGrass.push_back(rule);
            }
        } else {
            mTrees.push_back({static_cast<int32_t>(candidate.x), rule});
        }
    }
    std::vector<int32_t> order(mTrees.size());
    std::iota(order.begin(), order.end(), 0);
    // The shuffle settles which of several trees at one x comes first, and the stable sort below
    // keeps that order.
    ProceduralTerrain::ShuffleIndices(order, static_cast<uint32_t>(Draw() % 2147483646));
    std::vector<Entry> shuffled;
    for (const int32_t i : order) {
        shuffled.push_back(mTrees[static_cast<size_t>(i)]);
    }
    mTrees = std::move(shuffled);
    const auto by_x = [](const Entry& a, const Entry& b) { return a.x < b.x; };
    std::stable_sort(mCeiling.begin(), mCeiling.end(), by_x);
    std::stable_sort(mTrees.begin(), mTrees.end(), by_x);
    job.ceiling_plants.assign(mCeiling.size(), ChunkVegetationPlacement{});
}

int32_t ChunkVegetationScan::Draw()
{
    // Unsigned overflow wraps, as the sequence needs. Bits 16 to 30 are the result: seed 0 becomes
    // 2531011 and gives 38.
    mSeed = mSeed * 214013u + 2531011u;
    return static_cast<int32_t>((mSeed >> 16) & 32767u);
}

void ChunkVegetationScan::BeginRow()
{
    mCeilingCursor = 0;
    mTreeCursor = 0;
}

void ChunkVegetationScan::Advance(const std::vector<Entry>& list, size_t& cursor, int32_t x) const
{
    // Stops at the first entry at or right of x: with entries at 5, 5 and 9, x = 5 stops at the
    // first 5 and x = 6 at the 9.
    while (cursor < list.size() && list[cursor].rule && list[cursor].x < x) {
        ++cursor;
    }
}

bool ChunkVegetationScan::IsSurface(int32_t r, int32_t c) const
{
    // Row 0 never counts, as the position above it lies outside this chunk.
    return r >= 1 && mJob.chunk->GetData()[c + (r - 1) * mJob.chunk->GetWidth()] == nullptr;
}

bool ChunkVegetationScan::IsMainBiome(int32_t x, int32_t y) const
{
    // Without a main biome this is false everywhere, which rules out trees and ceiling plants but
    // not grass.
    return mMainBiome && mJob.terrain->GetBiomeAt(x, y) == mMainBiome;
}

void ChunkVegetationScan::OnEmpty(int32_t r, int32_t c)
{
    if (r < 1 || IsSurface(r, c)) {
        return;
    }
    const int32_t x = mJob.x + c;
    Advance(mCeiling, mCeilingCursor, x);
    if (r >= mJob.height - kCeilingBottomRows || mCeilingCursor >= mCeiling.size()) {
        return;
    }
    const Entry& entry = mCeiling[mCeilingCursor];
    if (entry.x != x || !entry.rule) {
        return;
    }
    // Draws 0 to 10813 pass, about a third.
    if (static_cast<float>(Draw()) / 32767.0f >= kPlantChance) {
        return;
    }
    // Every ceiling of the column draws again: a lower ceiling whose draw passes takes the plant.
    if (IsMainBiome(x, mJob.y + r)) {
        mJob.ceiling_plants[mCeilingCursor] = {x, mJob.y + r, entry.rule};
    }
    // A second entry at the same x is not reached: the next column skips it, and the next row
    // starts at the first one again.
    ++mCeilingCursor;
}

void ChunkVegetationScan::OnCell(int32_t r, int32_t c, ICell* cell)
{
    if (!IsSurface(r, c)) {
        return;
    }
    Advance(mTrees, mTreeCursor, mJob.x + c);
    // Grass goes first, and its cell directly above is then seen by the tree's height check.
    TryGrass(r, c, cell);
    TryTree(r, c, cell);
}

void ChunkVegetationScan::TryGrass(int32_t r, int32_t c, ICell* cell)
{
    if (mGrass.empty() || c <= 0 || c >= mJob.width - 1) {
        return;
    }
    const int32_t x = mJob.x + c;
    const int32_t y = mJob.y + r;
    for (const VegetationRule* rule : mGrass) {
        // Neighbours are asked from the generator because the cell to the right is not made yet.
        if (rule->grass_requires_neighbors &&
            (!mJob.terrain->GetMaterialAt(x - 1, y) || !mJob.terrain->GetMaterialAt(x + 1, y))) {
            continue;
        }
        if (rule->material_id_on_top_of >= 0 && rule->material_id_on_top_of != cell->GetMaterial()) {
            continue;
        }
        CellFactory* factory = mJob.world->GetCellFactory();
        if (ICell* grass =
                factory->NewCellOfType(mJob.creation_world.get(), x, y - 1, rule->tree_material_id)) {
            grass->SetAge(kSettledCellAge);
            mJob.chunk->GetData()[c + (r - 1) * mJob.chunk->GetWidth()] = grass;
        }
        // The first rule that fits ends the search, even if the factory returned no cell.
        return;
    }
}

bool ChunkVegetationScan::PassesHeightCheck(int32_t r, int32_t c, int32_t height_check) const
{
    // Looks at every second row: a height_check of 6 tests 1, 3 and 5 rows up. Rows above the
    // chunk count as free.
    for (int32_t k = 1; k < height_check; k += 2) {
        if (r - k >= 0 && mJob.chunk->GetData()[c + (r - k) * mJob.chunk->GetWidth()] != nullptr) {
            return false;
        }
    }
    return true;
}

void ChunkVegetationScan::TryTree(int32_t r, int32_t c, ICell* cell)
{
    if (mTreeCursor >= mTrees.size()) {
        return;
    }
    const Entry entry = mTrees[mTreeCursor];
    const int32_t x = mJob.x + c;
    const int32_t y = mJob.y + r;
    if (entry.x != x || !entry.rule || y >= entry.rule->max_y) {
        return;
    }
    const VegetationRule& rule = *entry.rule;
    // The draw is spent before the ground is tested, so a rare tree uses one even where it cannot
    // stand.
    if (rule.is_rare && static_cast<float>(Draw()) / 32767.0f >= kPlantChance) {
        return;
    }
    const CellData* material = mJob.world->GetCellFactory()->GetCellData(cell->GetMaterial());
    if (!material || !material->liquid_sand) {
        return;
    }
    if ((rule.material_id_on_top_of >= 0 && rule.material_id_on_top_of != cell->GetMaterial()) ||
        (rule.height_check > 1 && !PassesHeightCheck(r, c, rule.height_check)) || !IsMainBiome(x, y)) {
        return;
    }
    mJob.trees.push_back({x, y, entry.rule});
    // A common tree is placed once per chunk; its removal lets the next entry at that x try a
    // lower surface. A rare one stays and may stand on several surfaces of its column.
    if (!rule.is_rare) {
        mTrees.erase(mTrees.begin() + static_cast<std::ptrdiff_t>(mTreeCursor));
    }
}

} // namespace grid
