// Vegetation on powder cells as the cell world runs it: which cells ask, the update areas' queue and its
// replay, one sprite per cell, and the sprite's release when its cell goes or changes material.
#include "game_utils/actionscript/sprite.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "grid/world/ivegetation_sprites.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "support/seed_platform.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kPlantMaterials = R"(<Materials>
  <CellData name="fire" cell_type="fire" wang_color="ffff6a00" />
  <CellData name="smoke" cell_type="gas" wang_color="ff3c3c46" />
  <CellData name="rock" cell_type="liquid" liquid_sand="1" liquid_static="1" density="10"
    wang_color="ff5a5048" />
  <CellData name="spores" cell_type="liquid" liquid_sand="1" density="2" wang_color="ffaa3eec"
    vegetation_sprite="data/vegetation/mushroom.xml" vegetation_full_lifetime_growth="600" />
  <CellData name="dead_spores" cell_type="liquid" liquid_sand="1" density="2" wang_color="ff605060" />
  <CellData name="sap" cell_type="liquid" density="1" wang_color="ff30a040"
    vegetation_sprite="data/vegetation/mushroom.xml" />
  <CellData name="brine" cell_type="liquid" density="5" wang_color="ff3050a0" />
  <CellData name="tinder_spores" cell_type="liquid" liquid_sand="1" density="2" wang_color="ffc08040"
    vegetation_sprite="data/vegetation/mushroom.xml" burnable="1" fire_hp="0"
    on_fire_flame_material="dead_spores" />
</Materials>)";

CellFactory& PlantMaterials()
{
    static CellFactory* factory = [] {
        auto* f = new CellFactory();
        ReadMaterialsText(*f, kPlantMaterials);
        return f;
    }();
    return *factory;
}

// Records what the world asks of the sprites; each grown sprite is a plain one the recorder keeps.
class RecordingSprites final : public grid::IVegetationSprites
{
public:
    struct Grown
    {
        grid::ICell* cell;
        std::string file;
        int32_t x;
        int32_t y;
    };
    as::Sprite* GrowSprite(grid::ICell* cell, const std::string& file, int32_t x, int32_t y) override
    {
        grown.push_back({cell, file, x, y});
        sprites.push_back(std::make_unique<as::Sprite>());
        return sprites.back().get();
    }
    void ReleaseSprite(as::Sprite* sprite) override { released.push_back(sprite); }
    void MoveSprite(as::Sprite* sprite, int32_t x, int32_t y) override { moved.push_back({sprite, {x, y}}); }
    // Where the sprite was last moved to; (-1, -1) when it never was.
    grid::IntPoint LastMove(const as::Sprite* sprite) const
    {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            if (it->first == sprite) {
                return it->second;
            }
        }
        return {-1, -1};
    }

    std::vector<Grown> grown;
    std::vector<as::Sprite*> released;
    std::vector<std::pair<as::Sprite*, grid::IntPoint>> moved;
    std::vector<std::unique_ptr<as::Sprite>> sprites;
};

// Every area draws its first random state from the platform's seed sequence: each world starts the
// sequence and the program's generators anew, so that a run repeats.
class SeededRun
{
public:
    SeededRun() : mPrevious(zoru::IPlatform::SetInstance(&mPlatform))
    {
        std::srand(3);
        SetFastRandSeed(3);
    }
    ~SeededRun() { zoru::IPlatform::SetInstance(mPrevious); }
    SeededRun(const SeededRun&) = delete;
    SeededRun& operator=(const SeededRun&) = delete;

private:
    SeedPlatform mPlatform{7654321};
    zoru::IPlatform* mPrevious = nullptr;
};

// A rock-floored world of one loaded chunk run by the threaded update on `workers` threads.
class PlantWorld
{
public:
    explicit PlantWorld(unsigned workers = 2)
        : pool(workers, 1024), world(nullptr, false, 128, 128, nullptr, &PlantMaterials(), {&pool, nullptr})
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        world.GetAreaMap().world = &world;
        auto recorder = std::make_unique<RecordingSprites>();
        sprites = recorder.get();
        world.SetVegetationSprites(std::move(recorder));
        for (int32_t x = 0; x < 128; ++x) {
            Put(x, 100, "rock");
        }
    }
    ~PlantWorld()
    {
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
    }

    grid::CLiquidCell* Put(int32_t x, int32_t y, const std::string& name)
    {
        return static_cast<grid::CLiquidCell*>(world.CreateCell(x, y, PlantMaterials().GetType(name), true));
    }
    grid::CLiquidCell* At(int32_t x, int32_t y)
    {
        return static_cast<grid::CLiquidCell*>(world.GetChunkMap()->GetCell(x, y));
    }
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            world.Update(1.0f / 60.0f);
        }
    }

    SeededRun platform;
    JobQueue pool;
    grid::GridWorld world;
    RecordingSprites* sprites = nullptr;
};

class VegetationGrowth : public LogCapture
{
};

TEST_F(VegetationGrowth, FallingPowderGetsOneSpriteThatLandsWithItAndLiquidNone)
{
    PlantWorld w;
    for (int32_t x = 10; x < 70; x += 6) {
        w.Put(x, 90, "spores");
        w.Put(x + 3, 90, "sap");
    }
    w.Run(60);
    ASSERT_EQ(w.sprites->grown.size(), 10u);
    for (size_t i = 0; i < w.sprites->grown.size(); ++i) {
        const RecordingSprites::Grown& g = w.sprites->grown[i];
        EXPECT_LT(g.y, 99) << "grown on the way down";
        const grid::IntPoint at = w.sprites->LastMove(w.sprites->sprites[i].get());
        grid::CLiquidCell* cell = w.At(at.x, at.y);
        ASSERT_EQ(cell, g.cell) << at.x << ", " << at.y;
        EXPECT_EQ(at.y, 99) << "the sprite lies with its grain on the floor";
        EXPECT_EQ(g.file, "data/vegetation/mushroom.xml");
        EXPECT_EQ(PlantMaterials().GetName(cell->GetMaterial()), "spores");
        EXPECT_NE(cell->GetAttachedSprite(), nullptr);
    }
    w.Run(200);
    EXPECT_EQ(w.sprites->grown.size(), 10u) << "a cell never gets a second sprite";
    EXPECT_TRUE(w.sprites->released.empty());
}

// Two areas that both queued the cell in one frame: the second replay finds the sprite attached.
TEST_F(VegetationGrowth, ACellQueuedInTwoAreasEndsWithOneSprite)
{
    PlantWorld w;
    grid::CLiquidCell* cell = w.Put(20, 99, "spores");
    grid::GridWorldThreaded* first = w.world.GetAreaMap().GetOrCreateArea(0, 1);
    grid::GridWorldThreaded* second = w.world.GetAreaMap().GetOrCreateArea(1, 1);
    first->GrowVegetation(cell, 20, 99);
    second->GrowVegetation(cell, 20, 99);
    EXPECT_TRUE(w.sprites->grown.empty()) << "an area only queues";
    grid::GridWorldThreaded::HandledSet handled;
    first->FlushQueuedPhase1(handled);
    second->FlushQueuedPhase1(handled);
    ASSERT_EQ(w.sprites->grown.size(), 1u);
    EXPECT_EQ(cell->GetAttachedSprite(), w.sprites->sprites[0].get());
    EXPECT_TRUE(first->mVegetation.empty());
    EXPECT_TRUE(second->mVegetation.empty());
}

// A cell does not store its place: a queued request names where the cell asked, and a cell that a
// later pass pushed aside is found where it went; one that left for good grows nothing.
TEST_F(VegetationGrowth, AQueuedCellPushedAsideGrowsItsSpriteWhereItWent)
{
    PlantWorld w;
    grid::CLiquidCell* pushed = w.Put(20, 99, "spores");
    grid::CLiquidCell* gone = w.Put(40, 99, "spores");
    grid::GridWorldThreaded* area = w.world.GetAreaMap().GetOrCreateArea(0, 1);
    area->GrowVegetation(pushed, 20, 99);
    area->GrowVegetation(gone, 40, 99);
    GridChunkMap* map = w.world.GetChunkMap();
    map->SetCell(20, 99, nullptr);
    map->SetCell(21, 99, pushed);
    map->SetCell(40, 99, nullptr);
    grid::GridWorldThreaded::HandledSet handled;
    area->FlushQueuedPhase1(handled);
    ASSERT_EQ(w.sprites->grown.size(), 1u);
    EXPECT_EQ(w.sprites->grown[0].cell, pushed);
    EXPECT_EQ(w.sprites->grown[0].x, 21);
    EXPECT_EQ(w.sprites->grown[0].y, 99);
    EXPECT_EQ(gone->GetAttachedSprite(), nullptr);
    delete gone;
}

TEST_F(VegetationGrowth, AnAreaDropsTheQueuedCellWhoseSpriteGoes)
{
    PlantWorld w;
    grid::CLiquidCell* cell = w.Put(20, 99, "spores");
    grid::GridWorldThreaded* area = w.world.GetAreaMap().GetOrCreateArea(0, 1);
    area->GrowVegetation(cell, 20, 99);
    as::Sprite sprite;
    area->RemoveVegetationSprite(cell, &sprite);
    EXPECT_TRUE(area->mVegetation.empty());
    EXPECT_EQ(w.sprites->released, std::vector<as::Sprite*>{&sprite}) << "outside the update: at once";
}

TEST_F(VegetationGrowth, TheSpriteIsReleasedWhenItsCellGoesOrChangesMaterial)
{
    PlantWorld w;
    w.Put(20, 96, "spores");
    w.Put(40, 96, "tinder_spores");
    w.Run(30);
    ASSERT_EQ(w.sprites->grown.size(), 2u);
    as::Sprite* replaced = w.At(20, 99)->GetAttachedSprite();
    as::Sprite* changed = w.At(40, 99)->GetAttachedSprite();

    w.Put(20, 99, "rock");
    EXPECT_EQ(w.sprites->released, std::vector<as::Sprite*>{replaced});

    // Burning turns the cell into another powder during its update on a worker: the sprite waits for
    // the replay after the passes.
    w.At(40, 99)->SetOnFire(nullptr, 40, 99, 100);
    w.world.MarkDirty(40, 99, 1);
    w.Run(1);
    EXPECT_EQ(PlantMaterials().GetName(w.At(40, 99)->GetMaterial()), "dead_spores");
    EXPECT_EQ(w.At(40, 99)->GetAttachedSprite(), nullptr);
    EXPECT_EQ(w.sprites->released, (std::vector<as::Sprite*>{replaced, changed}));
    w.Run(30);
    EXPECT_EQ(w.sprites->grown.size(), 2u) << "the new material has no vegetation";
}

// A held sprite stands where its cell is, however the world moved the cell: by the rules on the
// update areas' workers (a grain falling, a grain pushed up by a heavier liquid sinking under it) or
// by the frame step putting a displaced cell back.
TEST_F(VegetationGrowth, ASpriteFollowsItsCellWhereverTheWorldMovesIt)
{
    PlantWorld w;
    const auto hold = [&](grid::CLiquidCell* cell) {
        w.sprites->sprites.push_back(std::make_unique<as::Sprite>());
        cell->SetAttachedSprite(w.sprites->sprites.back().get());
        return w.sprites->sprites.back().get();
    };
    as::Sprite* falling = hold(w.Put(20, 50, "spores"));
    // A shaft one cell wide: the brine can only sink through the grain under it.
    for (int32_t y = 97; y < 100; ++y) {
        w.Put(29, y, "rock");
        w.Put(31, y, "rock");
    }
    as::Sprite* lifted = hold(w.Put(30, 99, "spores"));
    w.Put(30, 98, "brine");
    // Put back into the grid above the grain already at its place, where it rests.
    grid::CLiquidCell* loose = w.Put(50, 99, "spores");
    as::Sprite* released = hold(loose);
    w.world.GetChunkMap()->SetCell(50, 99, nullptr);
    for (int32_t x = 49; x <= 51; ++x) {
        w.Put(x, 99, "dead_spores");
    }
    w.world.ReleaseDisplacedCell(loose, 50, 99);
    w.Run(240);

    // Where the cell holding the sprite lies now.
    const auto holder_of = [&](const as::Sprite* sprite) {
        for (int32_t y = 0; y < 128; ++y) {
            for (int32_t x = 0; x < 128; ++x) {
                grid::CLiquidCell* cell = w.At(x, y);
                if (cell && cell->IsLiquid() && cell->GetAttachedSprite() == sprite) {
                    return grid::IntPoint{x, y};
                }
            }
        }
        return grid::IntPoint{-1, -1};
    };
    const struct
    {
        const char* what;
        as::Sprite* sprite;
        int32_t x; // -1: wherever the grain rolled
        int32_t y;
    } cases[] = {
        {"fell", falling, -1, 99},
        {"lifted", lifted, 30, 98},
        {"put back", released, 50, 98},
    };
    for (const auto& c : cases) {
        const grid::IntPoint at = holder_of(c.sprite);
        if (c.x >= 0) {
            EXPECT_EQ(at.x, c.x) << c.what;
        }
        EXPECT_EQ(at.y, c.y) << c.what;
        const grid::IntPoint last = w.sprites->LastMove(c.sprite);
        EXPECT_EQ(last.x, at.x) << c.what;
        EXPECT_EQ(last.y, at.y) << c.what;
    }
    EXPECT_TRUE(w.sprites->released.empty());
    EXPECT_TRUE(w.sprites->grown.empty()) << "held cells grow no second sprite";
}

TEST_F(VegetationGrowth, EveryPowderGrowsASpriteWhateverLiesBelowIt)
{
    PlantWorld w;
    grid::CLiquidCell* liquid = w.Put(10, 99, "sap");
    grid::CLiquidCell* in_the_air = w.Put(20, 50, "spores");
    grid::CLiquidCell* lying = w.Put(30, 99, "spores");
    grid::CLiquidCell* plain = w.Put(40, 99, "dead_spores");
    for (const auto& [cell, at] : {std::pair<grid::ICell*, grid::IntPoint>{liquid, {10, 99}},
                                   {in_the_air, {20, 50}},
                                   {lying, {30, 99}},
                                   {plain, {40, 99}}}) {
        w.world.GrowVegetation(cell, at.x, at.y);
    }
    w.world.GrowVegetation(nullptr, 0, 0);
    ASSERT_EQ(w.sprites->grown.size(), 2u);
    EXPECT_EQ(w.sprites->grown[0].cell, in_the_air);
    EXPECT_EQ(w.sprites->grown[0].x, 20);
    EXPECT_EQ(w.sprites->grown[0].y, 50);
    EXPECT_EQ(w.sprites->grown[1].cell, lying);
    EXPECT_EQ(w.sprites->grown[1].x, 30);
    EXPECT_EQ(w.sprites->grown[1].y, 99);
}

TEST_F(VegetationGrowth, WithoutInstalledSpritesNothingGrows)
{
    PlantWorld w;
    w.world.SetVegetationSprites(nullptr);
    grid::CLiquidCell* cell = w.Put(20, 99, "spores");
    w.Run(30);
    EXPECT_EQ(cell->GetAttachedSprite(), nullptr);
}

// The requests reach the main thread in the areas' order, whatever the number of workers.
TEST_F(VegetationGrowth, OneAndFourWorkersGrowTheSameSpritesInTheSameOrder)
{
    const auto run = [](unsigned workers) {
        PlantWorld w(workers);
        for (int32_t x = 2; x < 126; x += 2) {
            w.Put(x, 20 + x % 7, "spores");
        }
        w.Run(120);
        std::vector<int32_t> places;
        for (const RecordingSprites::Grown& g : w.sprites->grown) {
            places.push_back(g.x);
            places.push_back(g.y);
        }
        return places;
    };
    const std::vector<int32_t> one = run(1);
    EXPECT_GT(one.size(), 2u * 40u);
    EXPECT_EQ(run(4), one);
}

} // namespace
