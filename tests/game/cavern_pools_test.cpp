// The caverns' pools as the world generator draws them from our wang template and materials.

#include "component_updators/world_props/entity_biome_materials.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/generation/biome.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/worldgen_tunables.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The player's collision box (5 x 12 cells, its feet at the position), the point whose cell tells that
// it swims (6 cells over its feet) and the box in which it finds air (5 x 17, from a cell over its head
// down to 4 under its feet; 12 empty cells there are air).
constexpr int kHalfWidth = 2;
constexpr int kHeight = 12;
constexpr int kSwimCheck = 6;
constexpr int kAirRowsOverHead = 1;
constexpr int kAirRowsUnderFeet = 4;
constexpr int kAirCellsForAir = 12;
// Rock over a swimmer's head with air this close above it is a lid over the water, not the rock of a
// wall or a ceiling: the air lies on its other side. A lid over at least this many of the swimmer's
// five columns stops it rising.
constexpr int kLidThickness = 3;
constexpr int kLidColumns = 3;

// The world's cells in a rectangle of the caverns, by kind: open, water or anything else (solid).
class CavernCells
{
public:
    CavernCells(const worldgen::BiomeTerrain& terrain, int x0, int y0, int x1, int y1)
        : mX0(x0), mY0(y0), mWidth(x1 - x0), mHeight(y1 - y0),
          mCells(static_cast<size_t>(mWidth) * mHeight, kOpen)
    {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Biome* biome = terrain.GetBiomeAt(x, y);
                if (biome == nullptr || biome->name != "caverns") {
                    continue;
                }
                const grid::CellData* cell = terrain.GetCellDataAt(x, y);
                mCells[Index(x, y)] = cell == nullptr ? kOpen : (cell->name == "water" ? kWater : kSolid);
            }
        }
    }
    bool Open(int x, int y) const { return At(x, y) == kOpen; }
    bool Water(int x, int y) const { return At(x, y) == kWater; }
    bool Solid(int x, int y) const { return At(x, y) == kSolid; }

    // A swimmer with its feet at (x, y) that fits there, swims, finds no air, and has a lid of rock over
    // its head with air on the lid's other side: pushed up under that lid it stays, drowning.
    bool HoldsSwimmerUnderLid(int x, int y) const
    {
        const int top = y - kHeight + 1;
        if (!Water(x, y - kSwimCheck)) {
            return false;
        }
        int lid = 0;
        bool air_over_lid = false;
        for (int dx = -kHalfWidth; dx <= kHalfWidth; ++dx) {
            for (int row = top; row <= y; ++row) {
                if (Solid(x + dx, row)) {
                    return false;
                }
            }
            if (!Solid(x + dx, top - 1)) {
                continue;
            }
            ++lid;
            for (int up = 2; up <= kLidThickness + 1; ++up) {
                air_over_lid = air_over_lid || Open(x + dx, top - up);
            }
        }
        if (lid < kLidColumns || !air_over_lid) {
            return false;
        }
        int air = 0;
        for (int dx = -kHalfWidth; dx <= kHalfWidth; ++dx) {
            for (int row = top - kAirRowsOverHead; row <= y + kAirRowsUnderFeet; ++row) {
                air += Open(x + dx, row) ? 1 : 0;
            }
        }
        return air < kAirCellsForAir;
    }
    int X0() const { return mX0; }
    int Y0() const { return mY0; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

private:
    static constexpr char kOpen = '.';
    static constexpr char kWater = 'w';
    static constexpr char kSolid = 'r';
    size_t Index(int x, int y) const { return static_cast<size_t>(y - mY0) * mWidth + (x - mX0); }
    char At(int x, int y) const
    {
        if (x < mX0 || y < mY0 || x >= mX0 + mWidth || y >= mY0 + mHeight) {
            return kOpen;
        }
        return mCells[Index(x, y)];
    }
    int mX0;
    int mY0;
    int mWidth;
    int mHeight;
    std::vector<char> mCells;
};

class CavernPools : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        mRoot = std::make_unique<DataSetRoot>();
        mCells.LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(&mCells);
        InstallBiomeMaterialsReader();
    }
    void TearDown() override
    {
        grid::SetMaterialRegistry(nullptr);
        worldgen::SetBiomeMaterialsReader(nullptr);
        mRoot.reset();
        LogCapture::TearDown();
    }
    std::unique_ptr<DataSetRoot> mRoot;
    CellFactory mCells;
};

} // namespace

// The pools of the caverns under the start, on several worlds, hold no swimmer under rock that lies
// right on their water. On 1974130368 the rock at the first pool's far corner did, one cell over the
// water with the pool's air just above it: a player who swam into that corner and held W drowned there.
TEST_F(CavernPools, NoPoolHoldsASwimmerUnderRockThatLiesOnItsWater)
{
    for (uint32_t seed : {1974130368u, 1668946456u, 20270103u, 7u, 12345u, 2654435761u}) {
        worldgen::BiomeTerrain terrain(seed);
        terrain.Init(&mCells, "data/biome/_biomes_all.xml", worldgen::GetWorldgenTunables().BIOME_MAP,
                     nullptr);
        const CavernCells cells(terrain, -512, 0, 512, 1024);
        std::ostringstream found;
        int count = 0;
        int water = 0;
        for (int y = cells.Y0(); y < cells.Y0() + cells.Height(); ++y) {
            for (int x = cells.X0(); x < cells.X0() + cells.Width(); ++x) {
                water += cells.Water(x, y) ? 1 : 0;
                if (cells.HoldsSwimmerUnderLid(x, y)) {
                    found << " (" << x << ", " << y << ")";
                    ++count;
                }
            }
        }
        EXPECT_GT(water, 0) << "world " << seed << " has no pools under the start";
        EXPECT_EQ(count, 0) << "world " << seed << ", a swimmer's feet at" << found.str();
    }
}
