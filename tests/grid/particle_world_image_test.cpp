#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/particles/particle_world_image.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// 200 x 130: tiles cut by both edges of the image, over one loaded chunk.
class ParticleWorldImageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!sFactory) {
            sFactory = new CellFactory();
            sFactory->LoadMaterials(RepoMaterialsFile());
        }
    }
    ParticleWorldImageTest()
        : world(nullptr, false, kWidth, kHeight, nullptr, sFactory), image(kWidth, kHeight)
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    }
    ~ParticleWorldImageTest() override
    {
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
    }
    int32_t Read(int32_t x, int32_t y)
    {
        const auto& rect = world.GetWorldRect();
        return image.Get(*world.GetChunkMap(), rect.x, rect.y, x - rect.x, y - rect.y);
    }
    int32_t Id(const char* name) const { return sFactory->GetType(name); }

    static constexpr int32_t kWidth = 200;
    static constexpr int32_t kHeight = 130;
    static inline CellFactory* sFactory = nullptr;
    grid::GridWorld world;
    grid::ParticleWorldImage image;
};

// A tile is copied at its first read after Invalidate and kept until the next: a cell made in between
// shows only after it.
TEST_F(ParticleWorldImageTest, ShowsTheGridAsAtTheFirstReadSinceInvalidate)
{
    world.CreateCell(10, 10, Id("rock"), true);
    image.Invalidate();
    EXPECT_EQ(Read(10, 10), Id("rock"));
    world.CreateCell(11, 10, Id("sand"), true);
    world.CreateCell(199, 129, Id("sand"), true); // the last tile, cut on both sides
    EXPECT_EQ(Read(11, 10), 0);
    image.Invalidate();
    EXPECT_EQ(Read(11, 10), Id("sand"));
    EXPECT_EQ(Read(10, 10), Id("rock"));
    EXPECT_EQ(Read(199, 129), Id("sand"));
    EXPECT_EQ(Read(12, 10), 0);
}

// Workers reading at once after Invalidate all see every cell as it is, whichever copies a tile.
TEST_F(ParticleWorldImageTest, WorkersReadingAtOnceSeeTheWholeGrid)
{
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = (y * 7) % 5; x < kWidth; x += 5) {
            world.CreateCell(x, y, Id(x % 2 ? "rock" : "water"), true);
        }
    }
    std::vector<int32_t> expected;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
            expected.push_back(cell ? cell->GetMaterial() : 0);
        }
    }
    for (int round = 0; round < 3; ++round) {
        image.Invalidate();
        std::vector<std::vector<int32_t>> seen(6);
        std::vector<std::thread> workers;
        for (size_t w = 0; w < seen.size(); ++w) {
            workers.emplace_back([&, w] {
                for (int32_t y = 0; y < kHeight; ++y) {
                    for (int32_t x = 0; x < kWidth; ++x) {
                        seen[w].push_back(Read(x, y));
                    }
                }
            });
        }
        for (std::thread& worker : workers) {
            worker.join();
        }
        for (const std::vector<int32_t>& one : seen) {
            EXPECT_EQ(one, expected);
        }
    }
}

} // namespace
