#pragma once
// A small world for cell tests: creation allowed in its chunk map, a frame number the test sets, and
// the marks and releases that cells ask for, recorded.

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/config_explosion.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"
#include "grid/world/grid_world.h"
#include "utils/xml/xml_parser.h"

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
    // As the world does: only a cell that still holds `from` is replaced.
    grid::ICell* ConvertCell(int32_t x, int32_t y, int32_t from, int32_t to) override
    {
        grid::ICell* cell = mMap.GetCell(x, y);
        const int32_t current = cell ? cell->GetMaterial() : 0;
        if (current == to) {
            return cell;
        }
        return current == from ? CreateCell(x, y, to, true) : nullptr;
    }
    void ConvertBlob(int32_t, int32_t, int32_t, int32_t, bool, int32_t, int32_t) override {}
    void ConvertConnected(int32_t x, int32_t y, int32_t from, int32_t to, bool) override
    {
        connected.push_back({x, y, from, to, 0});
    }
    void EmitSparks(int32_t x, int32_t y, int32_t count, int32_t) override
    {
        sparks.push_back({x, y, count, 0, 0});
    }
    void DoExplosion(const ConfigExplosion* settings, float x, float y) override
    {
        if (!settings) {
            return;
        }
        explosions.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y), 0, 0,
                              static_cast<int32_t>(settings->explosion_radius)});
    }
    int32_t GetExplosionCount() override { return static_cast<int32_t>(explosions.size()); }
    void ReleaseCell(grid::ICell*, int32_t, int32_t) override {}
    void ReleaseDisplacedCell(grid::ICell* cell, int32_t /*x*/, int32_t /*y*/) override
    {
        released.push_back(cell);
    }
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
    // A recorded request: connected conversions (from, to), sparks (count in `from`), explosions
    // (truncated radius).
    struct Request
    {
        int32_t x, y, from, to, radius;
    };
    int32_t frame = 1000;
    std::vector<Mark> dirty;
    std::vector<grid::ICell*> released;
    std::vector<Request> connected;
    std::vector<Request> sparks;
    std::vector<Request> explosions;

private:
    CellFactory* mFactory;
    GridChunkMap mMap;
};

// The game's own materials document.
inline std::string RepoMaterialsFile()
{
    return std::string(TOLVEK_DATA_DIR) + "/materials.xml";
}

// Reads a materials document held in memory into the factory.
inline void ReadMaterialsText(CellFactory& factory, const std::string& text)
{
    kuvo::CXmlParser parser;
    parser.ParseText(text, "test.xml");
    kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
    factory.XmlSerialize(&archive);
    kuvo::CXmlNode::FreeNode(parser.root);
}

// A grid::GridWorld with one loaded 512 x 512 chunk whose cells are updated with the world itself as
// their world, so every request applies at once. Connected conversions, which the world only queues,
// are carried out at the end of each frame as a flood fill over the cells of the `from` material.
class DirectGridScene
{
public:
    explicit DirectGridScene(CellFactory* factory)
        : world(nullptr, false, 64, 64, nullptr, factory), mFactory(factory)
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        world.GetAreaMap().world = &world;
        world.seed = 4242;
    }

    int32_t Id(const std::string& name) const { return mFactory->GetType(name); }
    grid::ICell* At(int32_t x, int32_t y) { return world.GetChunkMap()->GetCell(x, y); }
    int32_t MaterialAt(int32_t x, int32_t y)
    {
        grid::ICell* cell = At(x, y);
        return cell ? cell->GetMaterial() : 0;
    }
    grid::ICell* Put(int32_t x, int32_t y, const std::string& name)
    {
        return world.CreateCell(x, y, Id(name), true);
    }
    // Rock floor at y = bottom, walls at x = left and x = right from y = top down, and a lid at y = top.
    void Box(int32_t left, int32_t right, int32_t top, int32_t bottom)
    {
        for (int32_t x = left; x <= right; ++x) {
            Put(x, top, "rock");
            Put(x, bottom, "rock");
        }
        for (int32_t y = top; y < bottom; ++y) {
            Put(left, y, "rock");
            Put(right, y, "rock");
        }
    }
    // Cells of the material in the scene's window.
    int32_t Count(const std::string& name)
    {
        int32_t count = 0;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                count += MaterialAt(x, y) == Id(name) ? 1 : 0;
            }
        }
        return count;
    }
    int32_t CountBurning()
    {
        int32_t count = 0;
        for (int32_t y = 0; y < kSize; ++y) {
            for (int32_t x = 0; x < kSize; ++x) {
                grid::ICell* cell = At(x, y);
                count += cell && cell->IsOnFire() ? 1 : 0;
            }
        }
        return count;
    }
    // Frames like the area update: rows bottom first, each row in a random direction, one full update in
    // 11. A slot is read again for every position because a cell's update may free other cells.
    void Run(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            ++world.mFrameNum;
            const bool full = world.mFrameNum % 11 == 0;
            for (int32_t y = kSize - 1; y >= 0; --y) {
                const bool leftwards = (world.Step() & 1) == 0;
                for (int32_t k = 0; k < kSize; ++k) {
                    const int32_t x = leftwards ? kSize - 1 - k : k;
                    if (grid::ICell* cell = At(x, y)) {
                        cell->Update(world.mFrameNum, full, &world, world.GetChunkMap(), x, y);
                    }
                }
            }
            DrainConnectedConversions();
        }
    }
    void DrainConnectedConversions()
    {
        std::vector<grid::ConversionRecord> queued;
        queued.swap(world.mConnectedConversions);
        for (const grid::ConversionRecord& c : queued) {
            std::vector<grid::IntPoint> open{{c.x, c.y}};
            while (!open.empty()) {
                const grid::IntPoint p = open.back();
                open.pop_back();
                if (p.x < 0 || p.y < 0 || p.x >= kSize || p.y >= kSize || MaterialAt(p.x, p.y) != c.from) {
                    continue;
                }
                world.ConvertCell(p.x, p.y, c.from, c.to);
                open.insert(open.end(), {{p.x - 1, p.y}, {p.x + 1, p.y}, {p.x, p.y - 1}, {p.x, p.y + 1}});
            }
        }
    }

    static constexpr int32_t kSize = 128;
    grid::GridWorld world;

private:
    CellFactory* mFactory;
};
