// The world texture: which tiles a frame redraws, the tile grid of a window that is not a multiple of
// the tile size, the pixels and material map of a drawn tile, the cosmetic bursts the drawing asks for,
// the redraws a flashing cell keeps asking for, and the lava it hands to the sounds.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/cell_world_sounds.h"
#include "grid/world/grid_world.h"
#include "grid/world/world_texture.h"
#include "grid_test_world.h"
#include "utils/jobs/job_queue.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr char kMaterials[] = R"(<Materials>
  <CellData name="air" wang_color="ff000000" />
  <CellData name="stone" cell_type="liquid" liquid_static="1" wang_color="ff405060" />
  <CellData name="lava" cell_type="liquid" liquid_static="1" wang_color="ffff6010"
    audio_materialaudio_type="LAVA" />
  <CellData name="moss" cell_type="liquid" liquid_static="1" wang_color="ff20a030">
    <ParticleEffect probability="1" count.min="3" count.max="3" lifetime.min="1" lifetime.max="1"
      cosmetic_force_create="1" />
  </CellData>
</Materials>)";

CellFactory& TextureMaterials()
{
    static CellFactory* factory = [] {
        auto* f = new CellFactory();
        ReadMaterialsText(*f, kMaterials);
        return f;
    }();
    return *factory;
}

// A window of width x height cells over the loaded chunk (0, 0), drawn on the pool given (or here).
class TextureWorld
{
public:
    TextureWorld(int32_t width, int32_t height, JobQueue* pool = nullptr)
        : world(nullptr, true, width, height, nullptr, &TextureMaterials(), {pool, nullptr})
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        world.GetThreadImpl()->GetAreaMap()->world = &world;
        world.SetWorldRect({0, 0, width, height});
    }
    ~TextureWorld()
    {
        world.GetTexture().WaitForJobs();
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
    }
    grid::ICell* Put(int32_t x, int32_t y, const std::string& name)
    {
        return world.CreateCell(x, y, TextureMaterials().GetType(name), true);
    }
    // One frame of the texture: start the jobs, then join them as the draw does.
    void Frame(bool paused = false)
    {
        world.UpdateTexture();
        world.FinishTextureDraw(paused);
    }

    grid::GridWorld world;
};

TEST(WorldTexture, FullRedrawCoversTheWindowWithANarrowerLastColumnAndRow)
{
    const std::vector<grid::TileRect> tiles = grid::WorldTexture::FullTiles(100, 40);
    ASSERT_EQ(tiles.size(), 8u); // (100 / 32 + 1) x (40 / 32 + 1)
    EXPECT_EQ(tiles[3].x0, 96);
    EXPECT_EQ(tiles[3].x1, 100);
    EXPECT_EQ(tiles[4].y0, 32);
    EXPECT_EQ(tiles[4].y1, 40);
    // An exact multiple leaves an empty last slot, which is skipped.
    const std::vector<grid::TileRect> exact = grid::WorldTexture::FullTiles(64, 32);
    EXPECT_TRUE(exact.back().IsEmpty());
}

TEST(WorldTexture, OnlyTilesTouchedByChangedCellsAreRedrawn)
{
    TextureWorld w(100, 64);
    grid::ICell* left = w.Put(5, 5, "stone");
    w.Put(40, 10, "stone");
    w.Frame();
    EXPECT_EQ(w.world.GetTexture().GetLastTiles().size(), 8u);
    EXPECT_EQ(w.world.GetTexture().ColorAt(5, 5), left->GetColor());
    EXPECT_EQ(w.world.GetTexture().MaterialAt(5, 5), TextureMaterials().GetType("stone"));
    EXPECT_EQ(w.world.GetTexture().MaterialAt(6, 5), -1);
    // A new area's first redraw rectangle grows from a zero box; let it be drawn once.
    w.world.GetThreadImpl()->MarkChangedRect({41, 12}, {41, 12});
    w.Frame();

    left->SetColor(0xFF0000FFu); // changed without being marked: its tile stays as drawn
    w.Put(41, 12, "moss");
    w.world.GetThreadImpl()->MarkChangedRect({41, 12}, {41, 12});
    w.Frame();
    const std::vector<grid::TileRect>& drawn = w.world.GetTexture().GetLastTiles();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x0, 40); // widened by one on the left and right, one below
    EXPECT_EQ(drawn[0].x1, 43);
    EXPECT_EQ(drawn[0].y0, 12);
    EXPECT_EQ(drawn[0].y1, 14);
    EXPECT_EQ(w.world.GetTexture().MaterialAt(41, 12), TextureMaterials().GetType("moss"));
    EXPECT_NE(w.world.GetTexture().ColorAt(5, 5), 0xFF0000FFu);
    w.Frame();
    EXPECT_TRUE(w.world.GetTexture().GetLastTiles().empty());
}

// Flashing cells wake their area each time they are drawn, so their tile is drawn again every frame while
// the white fades, once more after the frame that ends the flash, and then no more. (The rectangle they
// grow must span both axes: one cell alone wakes nothing.)
TEST(WorldTexture, FlashingCellsKeepTheirTileRedrawnUntilTheFlashEnds)
{
    TextureWorld w(64, 64);
    int32_t frame = 100;
    w.world.GetTexture().SetClock({[&frame] { return frame; }, {}});
    grid::ICell* cell = w.Put(40, 40, "stone");
    grid::ICell* other = w.Put(42, 42, "stone");
    for (grid::ICell* flashing : {cell, other}) {
        flashing->mKeepActive = 1;
        flashing->SetFrameStamp(frame);
    }
    w.Frame();
    const auto drawn_here = [&w] {
        for (const grid::TileRect& tile : w.world.GetTexture().GetLastTiles()) {
            if (tile.x0 <= 40 && 40 < tile.x1 && tile.y0 <= 40 && 40 < tile.y1) {
                return true;
            }
        }
        return false;
    };
    for (frame = 101; frame <= 122; ++frame) {
        w.Frame();
        ASSERT_TRUE(drawn_here()) << "frame " << frame;
        EXPECT_EQ(cell->mKeepActive, frame <= 120 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(w.world.GetTexture().ColorAt(40, 40), cell->GetColor());
    w.Frame();
    EXPECT_TRUE(w.world.GetTexture().GetLastTiles().empty());
}

TEST(WorldTexture, TheLavaOfTheLastFullRedrawIsHeardEveryFrame)
{
    TextureWorld w(64, 64);
    for (int32_t x = 10; x < 15; ++x) {
        w.Put(x, 10, "lava");
    }
    w.Put(40, 40, "stone");
    using Heard = std::tuple<float, float, int32_t>;
    std::vector<Heard> heard;
    grid::GetCellWorldSounds().lava = [&heard](float x, float y, int32_t count) {
        heard.emplace_back(x, y, count);
    };
    w.Frame(); // the first frame redraws the whole window
    EXPECT_EQ(heard, (std::vector<Heard>{{16.0f, 16.0f, 5}})) << "the tile's centre and its lava cells";
    heard.clear();
    w.Frame(); // nothing redrawn: the lava still sounds
    EXPECT_EQ(heard, (std::vector<Heard>{{16.0f, 16.0f, 5}}));
    grid::GetCellWorldSounds().lava = nullptr;
}

TEST(WorldTexture, CosmeticBurstStartsOneCellAboveTheDrawnCellUnlessPaused)
{
    TextureWorld w(64, 64);
    w.Put(20, 30, "moss");
    w.Put(30, 30, "moss");
    w.Put(30, 29, "stone"); // covered: no burst
    GridParticles& particles = *w.world.GetGridParticles();
    w.Frame(true);
    EXPECT_TRUE(particles.mParticles.empty() && particles.mFrontParticles.empty());
    w.world.SetWorldRect({0, 0, 64, 64});
    w.Frame();
    const std::vector<grid::CellParticle>& made = particles.mFrontParticles;
    ASSERT_EQ(made.size(), 3u);
    for (const grid::CellParticle& p : made) {
        EXPECT_FLOAT_EQ(p.mX, 20.5f);
        EXPECT_FLOAT_EQ(p.mY, 29.5f);
    }
}

TEST(WorldTexture, JobsOnAPoolDrawTheSamePixelsAsTheCallingThread)
{
    JobQueue pool(3, 4096);
    TextureWorld here(96, 96);
    TextureWorld jobs(96, 96, &pool);
    for (int32_t i = 0; i < 90; i += 3) {
        for (TextureWorld* w : {&here, &jobs}) {
            w->Put(i, (i * 7) % 90, i % 2 ? "stone" : "moss");
        }
    }
    here.Frame();
    jobs.Frame();
    for (int32_t y = 0; y < 96; ++y) {
        for (int32_t x = 0; x < 96; ++x) {
            ASSERT_EQ(here.world.GetTexture().MaterialAt(x, y), jobs.world.GetTexture().MaterialAt(x, y));
        }
    }
    EXPECT_EQ(here.world.GetTexture().GetLastTiles().size(), 9u);
}

} // namespace
