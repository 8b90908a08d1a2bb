// The path-finding grid: node flags from cells, clearances, lookups across chunks, line walks, the
// chunk lifecycle and the nodes following the cells that the update changed.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using grid::PathFindingGrid;
using grid::PathFindingNode;
using grid::PathFindingNodeChunk;

// A node's 16 cell bytes: the first `count` cells get `bits`, the rest `rest`.
void FillNode(PathFindingNodeChunk& chunk, int32_t nx, int32_t ny, int32_t count, uint8_t bits,
              uint8_t rest = 0)
{
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t x = nx * 4 + i % 4;
        const int32_t y = ny * 4 + i / 4;
        chunk.cell_bytes[y * grid::kPathChunkSize + x] = i < count ? bits : rest;
    }
}

uint8_t FlagsAfter(int32_t count, uint8_t bits, uint8_t rest = 0)
{
    auto chunk = std::make_unique<PathFindingNodeChunk>(0, 0);
    FillNode(*chunk, 5, 5, count, bits, rest);
    chunk->DeriveAllNodeFlags();
    return chunk->nodes[5 * grid::kPathChunkNodes + 5].Terrain();
}

TEST(PathFindingGrid, NodeFlagsFollowTheCountsOfTheirSixteenCells)
{
    struct Case
    {
        int32_t count;
        uint8_t bits;
        uint8_t rest;
        uint8_t expected;
    };
    const uint8_t solid = grid::kCellPathSolid;
    const uint8_t liquid = grid::kCellPathLiquid;
    const Case cases[] = {
        {15, solid, 0, grid::kPathSolid | grid::kPathFull},
        {14, solid, 0, grid::kPathSolid},
        {1, solid, liquid, grid::kPathSolid},
        {11, liquid, 0, grid::kPathLiquid},
        {10, liquid, 0, 0},
        {3, grid::kPathDangerPoison, 0, grid::kPathDangerPoison},
        {2, grid::kPathDangerPoison, 0, 0},
        {3, grid::kPathDangerFire | liquid, liquid, grid::kPathDangerFire | grid::kPathLiquid},
        {16, grid::kPathDangerWater | solid, 0, grid::kPathDangerWater | grid::kPathSolid | grid::kPathFull},
        {16, grid::kPathDangerBits | liquid, 0, grid::kPathDangerBits | grid::kPathLiquid},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FlagsAfter(c.count, c.bits, c.rest), c.expected) << c.count << " cells of " << int(c.bits);
    }
}

// A grid with one chunk at the origin whose solid nodes the test places.
struct OneChunkGrid
{
    OneChunkGrid()
    {
        auto owned = std::make_unique<PathFindingNodeChunk>(0, 0);
        chunk = owned.get();
        grid.InsertChunk(std::move(owned));
    }
    void SetSolid(int32_t nx, int32_t ny)
    {
        chunk->nodes[ny * grid::kPathChunkNodes + nx].terrain_flags.store(grid::kPathSolid | grid::kPathFull);
    }
    uint8_t ClearanceAt(int32_t nx, int32_t ny)
    {
        return chunk->extras[ny * grid::kPathChunkNodes + nx].Clearance();
    }

    PathFindingGrid grid;
    PathFindingNodeChunk* chunk = nullptr;
};

TEST(PathFindingGrid, ClearanceIsTheRingOfTheNearestSolidNodeAndNeverFour)
{
    OneChunkGrid g;
    g.SetSolid(64, 64);
    g.grid.ComputeChunkClearance(*g.chunk);
    EXPECT_EQ(g.ClearanceAt(64, 64), 0);
    EXPECT_EQ(g.ClearanceAt(65, 65), 0); // beside it, diagonally
    EXPECT_EQ(g.ClearanceAt(66, 64), 1); // two nodes away in a line
    EXPECT_EQ(g.ClearanceAt(66, 66), 2);
    EXPECT_EQ(g.ClearanceAt(67, 64), 2);
    EXPECT_EQ(g.ClearanceAt(67, 66), 3);
    EXPECT_EQ(g.ClearanceAt(67, 67), 5); // the corner of the window belongs to no ring
    EXPECT_EQ(g.ClearanceAt(30, 30), 5);
    // Outside the loaded world counts as a wall.
    EXPECT_EQ(g.ClearanceAt(0, 30), 0);
    EXPECT_EQ(g.ClearanceAt(2, 30), 2);
    for (int32_t i = 0; i < grid::kPathChunkNodeCount; ++i) {
        ASSERT_NE(g.chunk->extras[i].Clearance(), 4);
    }
    EXPECT_EQ(g.chunk->distance_field_done, 1);
}

TEST(PathFindingGrid, DistanceFieldCoversTheFourChunksAroundTheCameraInTwoStepsEach)
{
    PathFindingGrid grid;
    std::vector<PathFindingNodeChunk*> chunks;
    for (const auto& [x, y] : {std::pair{0, 0}, {512, 0}, {0, 512}, {512, 512}}) {
        auto chunk = std::make_unique<PathFindingNodeChunk>(x, y);
        chunks.push_back(chunk.get());
        grid.InsertChunk(std::move(chunk));
    }
    for (int32_t step = 0; step < 7; ++step) {
        grid.AdvanceDistanceField(512, 512);
    }
    EXPECT_EQ(chunks[3]->distance_field_done, 0);
    grid.AdvanceDistanceField(512, 512);
    for (PathFindingNodeChunk* chunk : chunks) {
        EXPECT_EQ(chunk->distance_field_done, 1);
    }
    // Open space far from the missing chunks around the four.
    EXPECT_EQ(chunks[0]->extras[127 * 128 + 127].Clearance(), 5);
}

TEST(PathFindingGrid, LookupsHandlesAndTheWrappingTable)
{
    PathFindingGrid grid;
    EXPECT_EQ(PathFindingGrid::TableIndex(0, 0), PathFindingGrid::TableIndex(256 * 512, -256 * 512));
    EXPECT_EQ(grid.GetDebugWidth(), 106);
    EXPECT_EQ(grid.GetDebugHeight(), 60);
    EXPECT_EQ(grid.GetDebugPixels().size(), 106u * 60u);
    EXPECT_EQ(grid.GetChunkCount(), 0);
    grid.InsertChunk(std::make_unique<PathFindingNodeChunk>(-512, 0));
    PathFindingNodeHandle handle;
    PathFindingNode* node = grid.GetNodeIndexAt(-3, 9, handle);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(grid::NodeX(node), -4);
    EXPECT_EQ(grid::NodeY(node), 8);
    EXPECT_EQ(grid.Resolve(handle), node);
    EXPECT_EQ(grid.GetNodeAt(256 * 512 - 3, 9), nullptr); // same entry, another chunk
    EXPECT_EQ(grid.GetNodeIndexAt(5, 5, handle), nullptr);
    EXPECT_EQ(handle.node_index, -1);
    EXPECT_EQ(grid.Resolve(handle), nullptr);
    // Neighbours across the chunk edge: the right of the last column is in the missing chunk.
    EXPECT_EQ(grid.Right(node), nullptr);
    EXPECT_EQ(grid.Left(node), grid.GetNodeAt(-8, 8));
    EXPECT_EQ(grid.Below(grid.GetNodeAt(-100, 100)), grid.GetNodeAt(-100, 104));
}

TEST(PathFindingGrid, ChunksAreFreedAtTheFlushAfterTheirReleaseUnlessLoadedAgain)
{
    PathFindingGrid grid;
    const int64_t table_bytes = grid.GetAllocatedBytes();
    EXPECT_GT(table_bytes, 0) << "the chunk table";
    grid.InsertChunk(std::make_unique<PathFindingNodeChunk>(0, 0));
    grid.InsertChunk(std::make_unique<PathFindingNodeChunk>(512, 0));
    const auto chunk_bytes = static_cast<int64_t>(sizeof(PathFindingNodeChunk));
    EXPECT_EQ(grid.GetAllocatedBytes(), table_bytes + 2 * chunk_bytes);
    grid.MarkChunkForRelease(100, 100);
    grid.MarkChunkForRelease(600, 100);
    grid.InsertChunk(std::make_unique<PathFindingNodeChunk>(512, 0)); // streamed back before the flush
    EXPECT_NE(grid.GetNodeAt(100, 100), nullptr);
    grid.FlushChunkLists();
    EXPECT_EQ(grid.GetNodeAt(100, 100), nullptr);
    EXPECT_NE(grid.GetNodeAt(600, 100), nullptr);
    EXPECT_EQ(grid.GetChunkCount(), 1);
    EXPECT_EQ(grid.GetAllocatedBytes(), table_bytes + chunk_bytes);
}

TEST(PathFindingGrid, LineWalksStopAtWallsOneNodeAboveThePoints)
{
    OneChunkGrid g;
    for (int32_t ny = 0; ny < 128; ++ny) {
        g.SetSolid(40, ny);
    }
    // Both points in one node: nothing is examined.
    grid::PathFindingRayResult same = g.grid.FindPath({161, 100, 162, 102, true, 0, false});
    EXPECT_TRUE(same.reached_end);
    EXPECT_EQ(same.stop_node, g.grid.GetNodeAt(162, 102));

    grid::PathFindingRayResult wall = g.grid.FindPath({100, 100, 200, 100, true, 0, true}, 7);
    EXPECT_FALSE(wall.reached_end);
    ASSERT_NE(wall.stop_node, nullptr);
    EXPECT_EQ(wall.stop_x, 160);
    EXPECT_EQ(wall.stop_y, 96);
    EXPECT_EQ(g.grid.GetNodeAt(156, 96)->marked_frame.load(), 8);
    EXPECT_EQ(g.grid.GetNodeAt(156, 100)->marked_frame.load(), -1);

    grid::PathFindingRayResult open = g.grid.FindPath({100, 100, 140, 60, true, 0, false});
    EXPECT_TRUE(open.reached_end);
    EXPECT_EQ(open.stop_x, 140);

    grid::PathFindingRayResult out = g.grid.FindPath({100, 100, 600, 100, true, 0, false});
    EXPECT_FALSE(out.reached_end);
    EXPECT_EQ(out.stop_node, nullptr);
}

TEST(PathFindingGrid, LineWalksLeftOfTheOriginExamineTheSameNodesAsOnTheRight)
{
    PathFindingGrid grid;
    auto chunk = std::make_unique<PathFindingNodeChunk>(-512, 0);
    for (int32_t ny = 0; ny < 128; ++ny) {
        chunk->nodes[ny * grid::kPathChunkNodes + 103].terrain_flags.store(grid::kPathSolid); // x -100
    }
    grid.InsertChunk(std::move(chunk));
    grid::PathFindingRayResult wall = grid.FindPath({-200, 100, -50, 100, true, 0, false});
    EXPECT_FALSE(wall.reached_end);
    EXPECT_EQ(wall.stop_x, -100);
    // The last node before the wall is the end's own node, which is never examined.
    EXPECT_TRUE(grid.FindPath({-200, 100, -100, 100, true, 0, false}).reached_end);
}

class PathFindingCells : public LogCapture
{
};

TEST_F(PathFindingCells, NodesAreBuiltFromCellsAndFollowTheirChanges)
{
    grid::GridWorld world(nullptr, false, 256, 256, nullptr, &DataSetMaterials(), {});
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    const int32_t rock = DataSetMaterials().GetType("rock");
    const int32_t water = DataSetMaterials().GetType("water");
    for (int32_t y = 100; y < 104; ++y) {
        for (int32_t x = 100; x < 104; ++x) {
            world.CreateCell(x, y, rock, true);
            world.CreateCell(x + 8, y, water, true);
        }
    }
    GridChunk* cells = world.GetChunkMap()->FindChunk(0, 0);
    PathFindingGrid& nodes = world.GetPathFindingGrid();
    nodes.InsertChunk(grid::BuildPathFindingNodeChunk(*cells, 0, 0, 3));
    EXPECT_EQ(nodes.GetNodeAt(101, 101)->Terrain(), grid::kPathSolid | grid::kPathFull);
    EXPECT_EQ(nodes.GetNodeAt(109, 101)->Terrain(), grid::kPathLiquid | grid::kPathDangerWater);
    EXPECT_EQ(grid::ExtrasOf(nodes.GetNodeAt(109, 101)).LiquidCount(), 16);

    TakeLog();
    // Dug: the refresh of the updated rectangle clears the node.
    for (int32_t y = 100; y < 104; ++y) {
        for (int32_t x = 100; x < 104; ++x) {
            grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
            world.GetChunkMap()->SetCell(x, y, nullptr);
            delete cell;
        }
    }
    nodes.RefreshAreas(*world.GetChunkMap(), {{64, 64, 64, 64}}, nullptr);
    EXPECT_EQ(nodes.GetNodeAt(101, 101)->Terrain(), 0);
    EXPECT_EQ(nodes.GetNodeAt(109, 101)->Terrain(), grid::kPathLiquid | grid::kPathDangerWater);

    EXPECT_FALSE(nodes.RefreshRect(*world.GetChunkMap(), 600, 0, 664, 64));
    EXPECT_NE(TakeLog().find("pf_chunk == NULL\n"), std::string::npos);
}

// Materials beside the data set's that reach the rule's other ways: a radioactive liquid, powders that
// never settle into bodies or have no ground type, a gas that is liquid ground and a fire that is solid.
struct MaterialVariants
{
    MaterialVariants()
    {
        const CellFactory& m = DataSetMaterials();
        radioactive = *m.GetCellData("water");
        radioactive.danger_radioactive = true;
        loose_sand = *m.GetCellData("sand");
        loose_sand.liquid_sand_never_box2d = true;
        no_ground_sand = *m.GetCellData("sand");
        no_ground_sand.platform_type = 0;
        liquid_gas = *m.GetCellData("steam");
        liquid_gas.platform_type = 3;
        solid_fire = *m.GetCellData("fire");
        solid_fire.platform_type = 1;
    }
    // The variants, then every material of the data set.
    std::vector<grid::CellData*> AndEveryMaterial()
    {
        std::vector<grid::CellData*> all = {&radioactive, &loose_sand, &no_ground_sand, &liquid_gas,
                                            &solid_fire};
        const CellFactory& m = DataSetMaterials();
        for (int32_t i = 0; i < m.GetCellDataCount(); ++i) {
            if (grid::CellData* material = m.GetCellDataTable()[i]) {
                all.push_back(material);
            }
        }
        return all;
    }

    grid::CellData radioactive, loose_sand, no_ground_sand, liquid_gas, solid_fire;
};

// Every position of the chunk at (0, 0): air, or a cell of any material in any state the rule reads
// (the liquids' states and static flag, the bodies' ground types, burning at any temperature).
void FillWithEveryKindOfCell(grid::GridWorld& world, const std::vector<grid::CellData*>& materials)
{
    std::mt19937 random(17);
    const uint8_t liquid_states[] = {grid::kLiquidFalling,    grid::kLiquidSideways,   grid::kLiquidResting,
                                     grid::kLiquidStuckRight, grid::kLiquidStuckAbove, grid::kLiquidStuckLeft,
                                     grid::kLiquidFallingFast};
    for (int32_t y = 0; y < grid::kPathChunkSize; ++y) {
        for (int32_t x = 0; x < grid::kPathChunkSize; ++x) {
            const uint32_t r = random();
            if (r % 3 == 0) {
                continue;
            }
            grid::CellData* material = materials[(r >> 2) % materials.size()];
            grid::ICell* cell = material->cell_type == grid::kCellTypeSolid
                                    ? grid::NewSolidCell(&world, {}, x, y, material)
                                    : grid::NewCell(&world, x, y, material);
            if (!cell) {
                continue;
            }
            if (cell->IsLiquid()) {
                auto* liquid = static_cast<grid::CLiquidCell*>(cell);
                liquid->mState = liquid_states[(r >> 10) % 7];
                liquid->mStatic = (r >> 13) % 4 == 0;
            } else if (cell->IsSolid()) {
                static_cast<grid::CSolidCell*>(cell)->SetPlatformType(static_cast<int32_t>((r >> 10) % 16) -
                                                                      8);
            }
            auto* burnable = static_cast<grid::ICellBurnable*>(cell);
            burnable->mOnFire = (r >> 16) % 3 == 0;
            burnable->mFireTemperature = static_cast<int8_t>(r >> 24);
            world.GetChunkMap()->SetCell(x, y, cell);
        }
    }
}

// The counts of each bit of the rule's bytes over node n's 16 cells of the chunk.
void CountRuleBitsOfNode(const GridChunk& cells, int32_t n, int32_t counts[6])
{
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t x = (n % grid::kPathChunkNodes) * 4 + i % 4;
        const int32_t y = (n / grid::kPathChunkNodes) * 4 + i / 4;
        const uint8_t byte = grid::ComputePathFindingCellByte(cells.Get(x, y));
        for (int32_t bit = 0; bit < 6; ++bit) {
            counts[bit] += (byte >> bit) & 1;
        }
    }
}

// The field's cells go with it: a chunk leaves its cells to whoever made them.
void FreeTheCells(grid::GridWorld& world)
{
    for (int32_t y = 0; y < grid::kPathChunkSize; ++y) {
        for (int32_t x = 0; x < grid::kPathChunkSize; ++x) {
            grid::ICell** slot = world.GetChunkMap()->GetCellPtr(x, y);
            delete *slot;
            *slot = nullptr;
        }
    }
}

TEST_F(PathFindingCells, RefreshedAreasHoldTheBytesAndNodesOfTheCellRuleOverAMixedField)
{
    MaterialVariants variants;
    const std::vector<grid::CellData*> materials = variants.AndEveryMaterial();
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials(), {});
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    PathFindingGrid& nodes = world.GetPathFindingGrid();
    // Nodes of an empty chunk, which the refresh must overwrite everywhere.
    nodes.InsertChunk(grid::BuildPathFindingNodeChunk(*world.GetChunkMap()->FindChunk(0, 0), 0, 0, 0));
    FillWithEveryKindOfCell(world, materials);

    std::vector<PathFindingGrid::CellRect> areas;
    for (int32_t y = 0; y < grid::kPathChunkSize; y += 64) {
        for (int32_t x = 0; x < grid::kPathChunkSize; x += 64) {
            areas.push_back({x, y, 64, 64});
        }
    }
    nodes.RefreshAreas(*world.GetChunkMap(), areas, nullptr);

    const PathFindingNodeChunk& chunk = *nodes.FindChunk(0, 0);
    const GridChunk& cells = *world.GetChunkMap()->FindChunk(0, 0);
    int32_t mismatches = 0;
    uint8_t bits_seen = 0;
    for (int32_t y = 0; y < grid::kPathChunkSize; ++y) {
        for (int32_t x = 0; x < grid::kPathChunkSize; ++x) {
            const uint8_t expected = grid::ComputePathFindingCellByte(cells.Get(x, y));
            mismatches += chunk.cell_bytes[y * grid::kPathChunkSize + x] != expected;
            bits_seen |= expected;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(bits_seen, 0x3F); // the field reaches every bit of the byte
    for (int32_t n = 0; n < grid::kPathChunkNodeCount; ++n) {
        int32_t counts[6] = {};
        CountRuleBitsOfNode(cells, n, counts);
        ASSERT_EQ(chunk.nodes[n].Terrain(), grid::NodeFlagsFromCounts(counts)) << "node " << n;
        ASSERT_EQ(chunk.extras[n].LiquidCount(), counts[5]) << "node " << n;
    }
    FreeTheCells(world);
}

// One position in `one_in` (at random) loses its cell, swaps it with a random position's, or has its
// cell's fire lit or put out.
void ChangeSomeCells(grid::GridWorld& world, int32_t one_in)
{
    std::mt19937 random(23);
    for (int32_t y = 0; y < grid::kPathChunkSize; ++y) {
        for (int32_t x = 0; x < grid::kPathChunkSize; ++x) {
            const uint32_t r = random();
            if (r % one_in != 0) {
                continue;
            }
            grid::ICell** slot = world.GetChunkMap()->GetCellPtr(x, y);
            grid::ICell** other = world.GetChunkMap()->GetCellPtr((r >> 8) % 512, (r >> 17) % 512);
            if ((r >> 26) % 3 == 0) {
                delete *slot;
                *slot = nullptr;
            } else if ((r >> 26) % 3 == 1 || !*slot) {
                std::swap(*slot, *other);
            } else {
                auto* burnable = static_cast<grid::ICellBurnable*>(*slot);
                burnable->mOnFire = !burnable->mOnFire;
            }
        }
    }
}

// The positions of the chunk at (0, 0) whose cell byte is not the rule's, and the nodes whose flags or
// liquid count are not those of the rule's bytes of their 16 cells.
struct RuleMismatches
{
    int32_t bytes = 0;
    int32_t nodes = 0;
};

RuleMismatches MismatchesOfTheRule(grid::GridWorld& world)
{
    const PathFindingNodeChunk& chunk = *world.GetPathFindingGrid().FindChunk(0, 0);
    const GridChunk& cells = *world.GetChunkMap()->FindChunk(0, 0);
    RuleMismatches off;
    for (int32_t y = 0; y < grid::kPathChunkSize; ++y) {
        for (int32_t x = 0; x < grid::kPathChunkSize; ++x) {
            off.bytes += chunk.cell_bytes[y * grid::kPathChunkSize + x] !=
                         grid::ComputePathFindingCellByte(cells.Get(x, y));
        }
    }
    for (int32_t n = 0; n < grid::kPathChunkNodeCount; ++n) {
        int32_t counts[6] = {};
        CountRuleBitsOfNode(cells, n, counts);
        off.nodes += chunk.nodes[n].Terrain() != grid::NodeFlagsFromCounts(counts) ||
                     chunk.extras[n].LiquidCount() != counts[5];
    }
    return off;
}

// Solid cells whose infos name their material are told by it, one cell standing for the others of its
// material. The bytes still follow every cell where the material does not tell them (burning cells, and
// every cell of a material some of whose cells were given platform types of their own), and they follow
// the cells as they change places. The field is made of patches of one material each, as bodies are,
// so that the infos tell most nodes.
TEST_F(PathFindingCells, NamedSolidCellsKeepTheBytesOfTheCellRuleWhereTheirMaterialCannotTellThem)
{
    std::vector<grid::CellData*> solids;
    const CellFactory& m = DataSetMaterials();
    for (int32_t i = 0; i < m.GetCellDataCount(); ++i) {
        grid::CellData* material = m.GetCellDataTable()[i];
        if (material && material->cell_type == grid::kCellTypeSolid) {
            solids.push_back(material);
        }
    }
    ASSERT_GE(solids.size(), 2u);
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials(), {});
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    PathFindingGrid& nodes = world.GetPathFindingGrid();
    nodes.InsertChunk(grid::BuildPathFindingNodeChunk(*world.GetChunkMap()->FindChunk(0, 0), 0, 0, 0));
    std::mt19937 random(31);
    std::vector<uint32_t> patches(64 * 64);
    for (uint32_t& patch : patches) {
        patch = random();
    }
    for (int32_t y = 0; y < grid::kPathChunkSize; ++y) {
        for (int32_t x = 0; x < grid::kPathChunkSize; ++x) {
            const uint32_t patch = patches[static_cast<size_t>((y / 8) * 64 + x / 8)];
            const uint32_t r = random();
            if (patch % 4 == 0) {
                continue;
            }
            grid::CellData* material = solids[(patch >> 2) % solids.size()];
            grid::CSolidCell* cell = grid::NewSolidCell(&world, {}, x, y, material);
            if (material == solids[0] && (r >> 8) % 2 == 0) {
                cell->SetPlatformType(material->platform_type == 1 ? 0 : 1);
            }
            if ((r >> 12) % 64 == 0) {
                cell->mOnFire = true;
                cell->mFireTemperature = static_cast<int8_t>(r >> 16);
            }
            world.GetChunkMap()->SetCell(x, y, cell);
        }
    }
    std::vector<PathFindingGrid::CellRect> areas;
    for (int32_t y = 0; y < grid::kPathChunkSize; y += 64) {
        for (int32_t x = 0; x < grid::kPathChunkSize; x += 64) {
            areas.push_back({x, y, 64, 64});
        }
    }
    nodes.RefreshAreas(*world.GetChunkMap(), areas, nullptr);
    RuleMismatches off = MismatchesOfTheRule(world);
    EXPECT_EQ(off.bytes, 0);
    EXPECT_EQ(off.nodes, 0);

    // Cells change places through the map, which keeps their infos.
    GridChunkMap& map = *world.GetChunkMap();
    for (int32_t i = 0; i < 20000; ++i) {
        const uint32_t r = random();
        const int32_t ax = static_cast<int32_t>(r % 512);
        const int32_t ay = static_cast<int32_t>((r >> 9) % 512);
        const int32_t bx = static_cast<int32_t>((r >> 18) % 512);
        const int32_t by = std::min(ay + 1, 511);
        grid::ICell* a = map.GetCell(ax, ay);
        grid::ICell* b = map.GetCell(bx, by);
        map.SetCell(ax, ay, b);
        map.SetCell(bx, by, a);
    }
    nodes.RefreshAreas(map, areas, nullptr);
    off = MismatchesOfTheRule(world);
    EXPECT_EQ(off.bytes, 0);
    EXPECT_EQ(off.nodes, 0);
    FreeTheCells(world);
}

// The nodes follow the cells that changed since the last refresh of their area, whatever areas cover
// them: rows of areas reaching past 64 nodes, starting at a node that is not the chunk's first, and
// (at the rounding) leaving out the cells past the last whole node.
TEST_F(PathFindingCells, LaterRefreshesFollowTheCellsThatChangedInAnyShapeOfArea)
{
    MaterialVariants variants;
    const std::vector<grid::CellData*> materials = variants.AndEveryMaterial();
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials(), {});
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    PathFindingGrid& nodes = world.GetPathFindingGrid();
    FillWithEveryKindOfCell(world, materials);
    nodes.InsertChunk(grid::BuildPathFindingNodeChunk(*world.GetChunkMap()->FindChunk(0, 0), 0, 0, 0));
    ASSERT_EQ(MismatchesOfTheRule(world).nodes, 0);

    std::vector<PathFindingGrid::CellRect> areas;
    for (int32_t y = 0; y < grid::kPathChunkSize; y += 32) {
        areas.push_back({0, y, 260, 32});
        areas.push_back({260, y, 252, 32});
    }
    for (const int32_t one_in : {5, 50, 1}) {
        ChangeSomeCells(world, one_in);
        const RuleMismatches stale = MismatchesOfTheRule(world);
        ASSERT_GT(stale.nodes, 0) << one_in; // the change reaches the nodes
        nodes.RefreshAreas(*world.GetChunkMap(), areas, nullptr);
        const RuleMismatches off = MismatchesOfTheRule(world);
        EXPECT_EQ(off.bytes, 0) << one_in;
        EXPECT_EQ(off.nodes, 0) << one_in;
    }

    // An area whose edges fall inside nodes refreshes its whole nodes only.
    const PathFindingNodeChunk& chunk = *nodes.FindChunk(0, 0);
    ChangeSomeCells(world, 1);
    nodes.RefreshAreas(*world.GetChunkMap(), {{2, 2, 500, 500}}, nullptr);
    int32_t refreshed = 0;
    int32_t outside = 0;
    for (int32_t y = 0; y < grid::kPathChunkSize; ++y) {
        for (int32_t x = 0; x < grid::kPathChunkSize; ++x) {
            const bool inside = x < 500 && y < 500;
            const bool same =
                chunk.cell_bytes[y * grid::kPathChunkSize + x] ==
                grid::ComputePathFindingCellByte(world.GetChunkMap()->FindChunk(0, 0)->Get(x, y));
            refreshed += inside && same;
            outside += !inside && same;
        }
    }
    EXPECT_EQ(refreshed, 500 * 500);
    EXPECT_LT(outside, 512 * 512 - 500 * 500);

    FreeTheCells(world);
}

} // namespace
