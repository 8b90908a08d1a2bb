// A new world's start shows the materials at work near the player: water, loose sand, something burning,
// gas, grass and trees within 300 cells of the start, and a way down into the caverns that the player's box
// fits through all the way.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_updators/world_props/entity_biome_materials.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/generation/biome.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "procedural_utils/biome/biome_list.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "support/log_capture.h"
#include "support/shipped_data_files.h"
#include "support/shipped_start.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/xml_file_io_vfs.h"
#include "zoru/image_file.h"

#include <cmath>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kReach = 300;
// The world the start is checked in: the data sets no seed (a new game draws its own).
constexpr uint32_t kLivingStartSeed = 12345;
// The player's collision box (data/entities/player.xml) around its feet.
constexpr int32_t kBoxLeft = -2;
constexpr int32_t kBoxRight = 2;
constexpr int32_t kBoxTop = -11;

struct StartTunables
{
    int32_t x = 0;
    int32_t y = 0;
    uint32_t seed = 0;
};

// The data set's start, floored to the cell that holds it, in the checked world.
StartTunables ReadStartTunables()
{
    const ShippedStart shipped = ReadShippedStart();
    return {static_cast<int32_t>(std::floor(shipped.x)), static_cast<int32_t>(std::floor(shipped.y)),
            kLivingStartSeed};
}

class LivingStart : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mData = std::make_unique<ShippedDataFiles>("living_start");
        mStart = ReadStartTunables();
        mWorld = std::make_unique<GameWorld>(&mData->Cells(), mStart.seed, GetGlobalEntityManager());
        mWorld->BuildWorldTreeUnlessSaved();
        LoadAroundTheStart();
    }
    void TearDown() override
    {
        mWorld.reset();
        GetGlobalEntityManager()->DestroyAllEntities();
        mData.reset();
        LogCapture::TearDown();
    }

    // Generates the chunks within reach of the start as the streaming does; every finished load also
    // offers the pending pixel scenes a place, one at a time.
    void LoadAroundTheStart()
    {
        grid::GridWorld& grid = mWorld->GetGridWorld();
        const int32_t x0 = static_cast<int32_t>(std::floor((mStart.x - kReach) / 512.0));
        const int32_t x1 = static_cast<int32_t>(std::floor((mStart.x + kReach) / 512.0));
        const int32_t y0 = static_cast<int32_t>(std::floor((mStart.y - kReach) / 512.0));
        const int32_t y1 = static_cast<int32_t>(std::floor((mStart.y + kReach) / 512.0));
        for (int32_t cy = y0; cy <= y1; ++cy) {
            for (int32_t cx = x0; cx <= x1; ++cx) {
                grid.RequestChunk(grid.GetChunkMap(), cx, cy);
            }
        }
        for (int32_t round = 0; round < 32; ++round) {
            for (auto& [key, job] : grid.GetThreadImpl()->GetChunkStreaming().pending.Jobs()) {
                grid::WaitForChunkJob(*job);
            }
            grid.ProcessFinishedChunks();
        }
    }

    grid::ICell* CellAt(int32_t x, int32_t y) { return mWorld->GetGridWorld().GetChunkMap()->GetCell(x, y); }

    // What the player's box cannot pass: anything but liquids, gases and fire.
    bool Blocks(int32_t x, int32_t y)
    {
        grid::ICell* cell = CellAt(x, y);
        if (!cell) {
            return false;
        }
        const int32_t kind = cell->GetCellKind();
        if (kind == grid::kCellTypeGas || kind == grid::kCellTypeFire) {
            return false;
        }
        return !(cell->IsLiquid() && !cell->IsSand() && !cell->IsStatic());
    }

    bool BoxFits(int32_t x, int32_t y)
    {
        for (int32_t j = y + kBoxTop; j <= y; ++j) {
            for (int32_t i = x + kBoxLeft; i <= x + kBoxRight; ++i) {
                if (Blocks(i, j)) {
                    return false;
                }
            }
        }
        return true;
    }

    // Cells of each material within reach of the start.
    std::map<int32_t, int32_t> CountMaterials()
    {
        std::map<int32_t, int32_t> counts;
        for (int32_t y = mStart.y - kReach; y <= mStart.y + kReach; ++y) {
            for (int32_t x = mStart.x - kReach; x <= mStart.x + kReach; ++x) {
                if (grid::ICell* cell = CellAt(x, y)) {
                    ++counts[cell->GetMaterial()];
                }
            }
        }
        return counts;
    }

    std::unique_ptr<ShippedDataFiles> mData;
    StartTunables mStart;
    std::unique_ptr<GameWorld> mWorld;
};

TEST_F(LivingStart, WaterSandFireGasAndGrassLieWithinReachOfTheStart)
{
    const std::map<int32_t, int32_t> counts = CountMaterials();
    const auto count = [&](const char* name) {
        const int32_t type = mData->Cells().GetType(name);
        EXPECT_GT(type, 0) << name;
        const auto found = counts.find(type);
        return found == counts.end() ? 0 : found->second;
    };
    EXPECT_GE(count("water"), 300) << "a pool of water";
    EXPECT_GE(count("sand"), 100) << "a bank of loose sand";
    EXPECT_GE(count("fire"), 10) << "something alight";
    EXPECT_GE(count("oil"), 50) << "fuel under the fire";
    EXPECT_GE(count("flammable_gas"), 300) << "a pocket of gas";
    EXPECT_GE(count("grass"), 50) << "grass on the hills";
    // The sand is loose: a powder that falls when what holds it goes, not static ground.
    const grid::CellData* sand = mData->Cells().GetCellData(mData->Cells().GetType("sand"));
    ASSERT_NE(sand, nullptr);
    EXPECT_TRUE(sand->liquid_sand);
    EXPECT_FALSE(sand->liquid_static);
}

// From the open sky above the start, the player's box reaches the caverns biome by steps of one cell
// through open cells, liquids and gases, without leaving reach of the start sideways.
TEST_F(LivingStart, TreesStandOnTheHillsWithinReachOfTheStart)
{
    int32_t trees = 0;
    if (std::vector<ZEF::Entity*>* tagged = GetGlobalEntityManager()->GetEntitiesWithTag("tree")) {
        for (ZEF::Entity* tree : *tagged) {
            const kuvo::math::CVector2<float> at = tree->GetPosition();
            if (std::abs(at.x - static_cast<float>(mStart.x)) <= kReach &&
                std::abs(at.y - static_cast<float>(mStart.y)) <= kReach) {
                ++trees;
            }
        }
    }
    EXPECT_GE(trees, 2) << "trees planted within " << kReach << " cells of the start";
}

TEST_F(LivingStart, ThePlayersBoxFindsAWayDownIntoTheCaverns)
{
    worldgen::BiomeTerrain& terrain = mWorld->GetTerrain();
    const int32_t left = mStart.x - kReach;
    const int32_t top = mStart.y - 40;
    const int32_t width = 2 * kReach + 1;
    const int32_t height = 400;
    ASSERT_TRUE(BoxFits(mStart.x, top));
    std::vector<char> seen(static_cast<size_t>(width * height), 0);
    std::deque<std::pair<int32_t, int32_t>> open{{mStart.x, top}};
    seen[static_cast<size_t>(mStart.x - left)] = 1;
    int32_t deepest = top;
    bool reached = false;
    while (!open.empty() && !reached) {
        const auto [x, y] = open.front();
        open.pop_front();
        deepest = std::max(deepest, y);
        const Biome* biome = terrain.GetBiomeAt(x, y);
        reached = biome && biome->name == "caverns";
        const std::pair<int32_t, int32_t> steps[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& [nx, ny] : steps) {
            if (nx < left || nx >= left + width || ny < top || ny >= top + height) {
                continue;
            }
            char& mark = seen[static_cast<size_t>((nx - left) + (ny - top) * width)];
            if (!mark && BoxFits(nx, ny)) {
                mark = 1;
                open.emplace_back(nx, ny);
            }
        }
    }
    EXPECT_TRUE(reached) << "no way down from the start; the deepest open place is at y " << deepest;
}

} // namespace
