// A body that drifts by less than a cell a frame keeps every cell in its slot, yet its write-back wakes
// the areas round it as one that was asked to place its cells does: the woken box joins each area's
// dirty box, which runs the cells between it and whatever else moves there, keeps the area's own full
// passes and terrain passes going and counts towards the frame's draw of the area that gets a full pass.
// Leaving those areas asleep changes the world about the body.
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"
#include "utils/random/random.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/desktop/platform_desktop.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <box2d/b2_world.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Its own platform, whose seed sequence the world and its areas draw their generators' seeds from, and
// the global generators seeded: two scenes made one after the other are the same.
struct BasinScene
{
    BasinScene() : previous(zoru::IPlatform::SetInstance(&platform))
    {
        // As the test program's own platform: the data is read by absolute path.
        kuvo::SetXmlFileIO(nullptr);
        std::srand(3);
        SetFastRandSeed(3);
        SetGlobalRandomSeed(12345.0);
        GetThreadRandom()->SetSeed(2357.12479035);
        world = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
        world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        bodies = std::make_unique<grid::CellBodyWorld>(*world);
        bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    }
    ~BasinScene()
    {
        bodies.reset();
        world.reset();
        zoru::IPlatform::SetInstance(previous);
    }
    int32_t Id(const std::string& name) { return DataSetMaterials().GetType(name); }
    void Fill(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::string& name)
    {
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                world->CreateCell(x, y, Id(name), true);
            }
        }
    }
    // The materials of the region about the basin, one character a cell ('.' for air).
    std::string Describe()
    {
        std::string out;
        for (int32_t y = 150; y < 210; ++y) {
            for (int32_t x = 95; x < 165; ++x) {
                grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
                out += cell ? static_cast<char>('A' + cell->GetMaterial() % 26) : '.';
            }
            out += '\n';
        }
        return out;
    }
    int32_t Count(const std::string& name)
    {
        int32_t n = 0;
        for (int32_t y = 150; y < 210; ++y) {
            for (int32_t x = 95; x < 165; ++x) {
                grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
                n += cell && cell->GetMaterial() == Id(name) ? 1 : 0;
            }
        }
        return n;
    }
    zoru::PlatformLinux platform;
    zoru::IPlatform* previous;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

class RestingBodyWakeTest : public LogCapture
{
};

// A slab of stone hangs over a basin of oil, drifting by a hundredth of a cell a second (awake: every
// frame is a write-back that moves no cell), while a flame is set on the oil beside it. With `asked` every
// write-back is asked to place the cells, as after a change of the body's cells.
struct BasinRun
{
    std::string world;
    int32_t flames_seen = 0;
    bool cells_stayed = false;
};

BasinRun RunBasin(bool asked)
{
    BasinScene s;
    s.Fill(100, 200, 60, 4, "rock");
    s.Fill(100, 180, 4, 20, "rock");
    s.Fill(156, 180, 4, 20, "rock");
    s.Fill(104, 190, 52, 10, "oil");
    for (int32_t i = 0; i < 200; ++i) {
        s.world->Update(1.0f / 60.0f);
    }
    grid::IntMap mask(12, 10);
    mask.Fill(1);
    b2Body* slab = s.bodies->CreatePhysicsBody(120, 175, mask, s.Id("rock"), true, nullptr);
    slab->SetSleepingAllowed(false);
    slab->SetLinearVelocity(b2Vec2(0.001f, 0.0f));
    BasinRun run;
    for (int32_t i = 0; i < 300; ++i) {
        if (i == 5) {
            s.Fill(140, 188, 3, 2, "fire");
        }
        if (asked) {
            GetPhysicsBridge(slab)->mNeedsPlacement = true;
        }
        s.world->Update(1.0f / 60.0f);
        run.flames_seen = std::max(run.flames_seen, s.Count("fire"));
    }
    const grid::PhysicsBridge* bridge = GetPhysicsBridge(slab);
    run.cells_stayed = true;
    for (const grid::CSolidCell* cell : bridge->mCells) {
        const int32_t x = cell->mAnchor.imageX + 120;
        const int32_t y = cell->mAnchor.imageY + 175;
        run.cells_stayed = run.cells_stayed && cell->mInGrid && cell->GetPosition().x == x &&
                           cell->GetPosition().y == y && s.world->GetChunkMap()->GetCell(x, y) == cell;
    }
    run.world = s.Describe();
    return run;
}

TEST_F(RestingBodyWakeTest, ABodyThatMovesNoCellLeavesTheWorldAsOneAskedToPlaceItsCellsDoes)
{
    const BasinRun kept = RunBasin(false);
    const BasinRun asked = RunBasin(true);
    ASSERT_TRUE(kept.cells_stayed) << "the slab drifted by less than a cell: every cell kept its slot";
    ASSERT_TRUE(asked.cells_stayed);
    EXPECT_GT(kept.flames_seen, 0) << "the flame was set";
    EXPECT_EQ(kept.world, asked.world);
}

} // namespace
