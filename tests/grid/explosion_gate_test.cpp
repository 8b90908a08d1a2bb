// The cell rules ask how many explosions the frame has queued before they ask for another. Areas of
// one pass run at the same time, so the answer counts only the areas of earlier passes and the asking
// area itself: the world must not depend on which of two running areas asked first.
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/seed_platform.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Kegs go off on meeting base, almost surely on the first frame they are checked.
const char* const kKegMaterials = R"(<Materials>
  <CellData name="keg" cell_type="liquid" liquid_static="1" wang_color="ff11aa22" />
  <CellData name="base" cell_type="liquid" liquid_static="1" wang_color="ff22bb33" />
  <CellData name="ash" cell_type="liquid" liquid_static="1" wang_color="ff33cc44" />
  <Reaction fast_reaction="1" probability="10000" input_cell1="keg" input_cell2="base" output_cell1="ash"
    output_cell2="base">
    <ExplosionConfig cell_explosion_probability="1" cell_explosion_radius_min="3"
      cell_explosion_radius_max="4" />
  </Reaction>
</Materials>)";

CellFactory& KegMaterials()
{
    static CellFactory* factory = [] {
        auto* f = new CellFactory();
        ReadMaterialsText(*f, kKegMaterials);
        return f;
    }();
    return *factory;
}

// Counts the explosions the areas hand to the world at the end of each frame.
class CountingWorld : public grid::GridWorld
{
public:
    explicit CountingWorld(JobQueue* pool)
        : GridWorld(nullptr, false, 320, 320, nullptr, &KegMaterials(), {pool, nullptr})
    {
    }
    void DoExplosion(const ConfigExplosion* /*settings*/, float /*x*/, float /*y*/) override { ++explosions; }
    int32_t explosions = 0;
};

// A keg in the middle of each of 5 x 5 areas, wrapped in base; the explosions of each of 8 frames.
std::vector<int32_t> ExplosionsPerFrame(JobQueue* pool)
{
    SeedPlatform platform(4242);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    std::srand(5);
    SetFastRandSeed(5);
    auto world = std::make_unique<CountingWorld>(pool);
    world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    const int32_t keg = KegMaterials().GetType("keg");
    const int32_t base = KegMaterials().GetType("base");
    for (int32_t ay = 0; ay < 5; ++ay) {
        for (int32_t ax = 0; ax < 5; ++ax) {
            const int32_t cx = ax * 64 + 32;
            const int32_t cy = ay * 64 + 32;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    world->CreateCell(cx + dx, cy + dy, dx == 0 && dy == 0 ? keg : base, true);
                }
            }
        }
    }
    std::vector<int32_t> per_frame;
    for (int i = 0; i < 8; ++i) {
        world->explosions = 0;
        world->Update(1.0f / 60.0f);
        per_frame.push_back(world->explosions);
    }
    world.reset(); // frees the cells of its chunks
    zoru::IPlatform::SetInstance(previous);
    return per_frame;
}

TEST(ExplosionGate, AreasOfOnePassDoNotSeeEachOthersExplosions)
{
    const std::vector<int32_t> alone = ExplosionsPerFrame(nullptr);
    int32_t most = 0;
    for (const int32_t n : alone) {
        most = std::max(most, n);
    }
    // Several areas of the first pass went off in the same frame; later passes held back.
    EXPECT_GT(most, 1);
    for (const unsigned workers : {1u, 3u, 7u}) {
        JobQueue pool(workers, 4096);
        EXPECT_EQ(ExplosionsPerFrame(&pool), alone) << workers << " workers";
    }
}

} // namespace
