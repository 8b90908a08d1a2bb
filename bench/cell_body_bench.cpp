// Rigid-body terrain and cell bodies: 64 x 64 terrain tiles rebuilt from a carved cave (one thread and
// a pool of all cores, beside tracing alone on one thread), one split of a 200 x 200 body (beside
// making that body), and the write-back of 100 moving bodies (beside moving them without it).
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "procedural_utils/caves/cave_carver.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/seeded_random.h"
#include "utils/xml/xml_file_io.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <thread>

namespace {

constexpr int kCaveSide = 512;
constexpr int kTilesPerSide = kCaveSide / grid::kTerrainTileSize;

CellFactory& BenchMaterials()
{
    static CellFactory* factory = [] {
        // The repository's data is read by absolute path through the plain disk reader.
        kuvo::SetXmlFileIO(nullptr);
        auto* f = new CellFactory();
        f->LoadMaterials(std::string(TOLVEK_DATA_DIR) + "/materials.xml");
        return f;
    }();
    return *factory;
}

// Ground where the carved cave is solid; a band of settled powder over every floor.
void FillCaveTiles(grid::TerrainTileMap& tiles)
{
    worldgen::BitmapNoise map(7);
    map.ResizeValues(kCaveSide, kCaveSide);
    map.FillValues(1.0f);
    CavesSetup setup;
    setup.do_beginning_paths = true;
    setup.do_beginning_down = true;
    kuvo::RandomGenerator generator = MakeSeededGenerator(7);
    worldgen::CarveBitmapCaves(generator, setup, map);
    const auto solid = [&map](int x, int y) {
        return x >= 0 && y >= 0 && x < kCaveSide && y < kCaveSide &&
               map.mValues.GetData()[x + y * kCaveSide] > 0.5f;
    };
    for (int y = 0; y < kCaveSide; ++y) {
        for (int x = 0; x < kCaveSide; ++x) {
            grid::TerrainTile* tile = tiles.GetTile(ChunkCoord(x >> 6, y >> 6));
            uint8_t kind = solid(x, y) ? grid::kSupportGround : grid::kSupportNone;
            if (!solid(x, y) && (solid(x, y + 4) || solid(x, y + 8))) {
                kind = grid::kSupportPowder;
            }
            tile->support.GetData()[(x & 63) + (y & 63) * 64] = kind;
        }
    }
}

void MarkAllDirty(grid::TerrainTileMap& tiles)
{
    for (int ty = 0; ty < kTilesPerSide; ++ty) {
        for (int tx = 0; tx < kTilesPerSide; ++tx) {
            tiles.MarkTileDirty(ChunkCoord(tx, ty));
        }
    }
}

void BM_TerrainTilesTraceOnlyOneThread(benchmark::State& state)
{
    grid::TerrainTileMap tiles;
    FillCaveTiles(tiles);
    for (auto _ : state) {
        for (int ty = 0; ty < kTilesPerSide; ++ty) {
            for (int tx = 0; tx < kTilesPerSide; ++tx) {
                grid::TerrainTileRebuild record;
                record.tile_min = grid::OutlinePoint(tx * 64.0f, ty * 64.0f);
                grid::TerrainTileJob(tiles.GetTile(ChunkCoord(tx, ty))->support, record);
                benchmark::DoNotOptimize(record.ground_outlines.data());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * kTilesPerSide * kTilesPerSide);
}

// Arg 0: the jobs run on the calling thread; otherwise on a pool of that many workers.
void BM_TerrainTilesRebuilt(benchmark::State& state)
{
    SetBox2DWorldSize(static_cast<float>(kCaveSide), static_cast<float>(kCaveSide));
    SetBox2DConvertsForWorld(kCaveSide, kCaveSide);
    const unsigned workers = static_cast<unsigned>(state.range(0));
    std::unique_ptr<JobQueue> pool = workers > 0 ? std::make_unique<JobQueue>(workers, 4096) : nullptr;
    PhysicsWorld physics(b2Vec2(0.0f, 12.0f));
    grid::TerrainTileMap tiles;
    FillCaveTiles(tiles);
    Box2DTerrain terrain(&physics, &tiles, &BenchMaterials(), pool.get());
    for (auto _ : state) {
        MarkAllDirty(tiles);
        terrain.UpdateDirtyTiles();
        // The frame's rigid-body step takes the new proxies into the broad phase before the next
        // rebuild, as in the game; without it every destroyed proxy searches the whole move buffer.
        state.PauseTiming();
        physics.Step(0.0f, 1, 1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kTilesPerSide * kTilesPerSide);
    tiles.ForEachTile(
        [&terrain](grid::TerrainTile& tile) { terrain.ReleaseTileBodies(tile, __FILE__, __LINE__); });
}

// A world of one loaded chunk with its rigid-body side, no gravity, stepped on the calling thread.
struct BodyBench
{
    BodyBench() : world(nullptr, false, 512, 512, nullptr, &BenchMaterials())
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        bodies = std::make_unique<grid::CellBodyWorld>(world);
        bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    }
    ~BodyBench() { bodies.reset(); }
    b2Body* Body(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        grid::IntMap mask(w, h);
        mask.Fill(1);
        return bodies->CreatePhysicsBody(x, y, mask, BenchMaterials().GetType("wood"), true, nullptr);
    }

    grid::GridWorld world;
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

void BM_CellBodyCreate200x200(benchmark::State& state)
{
    BodyBench bench;
    for (auto _ : state) {
        b2Body* body = bench.Body(100, 100, 200, 200);
        state.PauseTiming();
        bench.bodies->ReleaseBody(body);
        state.ResumeTiming();
    }
}

void BM_CellBodySplit200x200(benchmark::State& state)
{
    BodyBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        b2Body* body = bench.Body(100, 100, 200, 200);
        for (grid::CSolidCell* cell : std::vector<grid::CSolidCell*>(GetPhysicsBridge(body)->mCells)) {
            if (cell->mAnchor.imageX == 100) {
                bench.world.RemoveCell(cell, cell->GetPosition().x, cell->GetPosition().y);
            }
        }
        state.ResumeTiming();
        bench.bodies->FreeSolids();
        state.PauseTiming();
        while (!bench.bodies->GetBodies().empty()) {
            bench.bodies->ReleaseBody(bench.bodies->GetBodies().back());
        }
        state.ResumeTiming();
    }
}

// Arg 1: the bodies' cells are written back after every move; arg 0: the moves alone.
void BM_CellBodyWriteBack100Moving(benchmark::State& state)
{
    BodyBench bench;
    std::vector<b2Body*> moving;
    for (int i = 0; i < 100; ++i) {
        moving.push_back(bench.Body(20 + (i % 10) * 45, 20 + (i / 10) * 45, 12, 12));
    }
    const bool write_back = state.range(0) != 0;
    float shift = 0.0f;
    for (auto _ : state) {
        shift = shift > 1.0f ? 0.0f : shift + 0.05f;
        for (b2Body* body : moving) {
            b2Vec2 p = body->GetPosition();
            p.x += shift > 0.5f ? -0.05f : 0.05f;
            bench.bodies->GetPhysicsWorld().SetTransform(body, p, body->GetAngle() + 0.01f);
        }
        if (write_back) {
            bench.bodies->WriteBackBodies();
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

} // namespace

BENCHMARK(BM_TerrainTilesTraceOnlyOneThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TerrainTilesRebuilt)
    ->Arg(0)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CellBodyCreate200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellBodySplit200x200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CellBodyWriteBack100Moving)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
