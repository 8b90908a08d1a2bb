#pragma once
// A small world for cell tests: creation allowed in its chunk map, a frame number the test sets, and
// the marks and releases that cells ask for, recorded.

#include "grid/cells/cell.h"
#include "grid/cells/cellfactory.h"
#include "grid/grid_chunk_map.h"
#include "grid/igridworld.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class TestGridWorld : public grid::IGridWorld
{
public:
    explicit TestGridWorld(CellFactory* factory) : mFactory(factory) { seed = 12345; }
    ~TestGridWorld() override
    {
        for (int y = -4; y < 64; ++y) {
            for (int x = -4; x < 64; ++x) {
                delete mMap.GetCell(x, y);
                mMap.SetCell(x, y, nullptr);
            }
        }
        for (grid::ICell* cell : released) {
            delete cell;
        }
    }

    GridChunkMap* GetChunkMap() override { return &mMap; }
    int32_t GetFrameNum() override { return frame; }
    void MarkDirty(int32_t x, int32_t y, int32_t wake) override { dirty.push_back({x, y, wake}); }
    void MarkChanged(int32_t /*x*/, int32_t /*y*/) override {}
    void FreeCell(grid::CSolidCell* /*cell*/) override {}
    grid::ICell* CreateCell(int32_t x, int32_t y, int32_t material, bool replace) override
    {
        grid::ICell** slot = mMap.GetCellPtr(x, y);
        if (*slot && !replace) {
            return nullptr;
        }
        delete *slot;
        *slot = grid::NewCell(this, x, y, mFactory->GetCellData(material));
        return *slot;
    }
    grid::ICell* ConvertCell(int32_t, int32_t, int32_t, int32_t) override { return nullptr; }
    void ConvertBlob(int32_t, int32_t, int32_t, int32_t, bool, int32_t, int32_t) override {}
    void ConvertConnected(int32_t, int32_t, int32_t, int32_t, bool) override {}
    void ReleaseCell(grid::ICell*, int32_t, int32_t) override {}
    void ReleaseDisplacedCell(grid::ICell* cell) override { released.push_back(cell); }
    CellFactory* GetCellFactory() override { return mFactory; }
    grid::IntRect GetRect() override { return {}; }
    grid::IntPoint GetDirtyMin() override { return {}; }
    grid::IntPoint GetDirtyMax() override { return {}; }
    grid::IntBox GetChangedRect() override { return {}; }
    bool IsAccessible(int32_t x, int32_t y) override { return mMap.HasChunk(x, y); }

    struct Mark
    {
        int32_t x, y, wake;
    };
    int32_t frame = 1000;
    std::vector<Mark> dirty;
    std::vector<grid::ICell*> released;

private:
    CellFactory* mFactory;
    GridChunkMap mMap;
};

// The game's own materials document.
inline std::string RepoMaterialsFile()
{
    return std::filesystem::weakly_canonical(std::string(TOLVEK_TEST_DATA) + "/../../../data/materials.xml")
        .string();
}
