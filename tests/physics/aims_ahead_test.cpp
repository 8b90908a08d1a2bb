// The bodies' aims worked out on a helper of the world's pool ahead of their write-back: the world comes
// out the same as when the calling thread does everything, with bodies turning, landing in sand (whose
// full placements halt the helper), knocking into each other and blowing up; and an aim worked out ahead
// that no longer holds by the write-back is not taken.
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"
#include "support/seed_platform.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"

#include <box2d/b2_body.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSide = 512;
// Enough bodies a frame for the write-back to take a helper.
constexpr int32_t kCrates = 312;

struct CrateRun
{
    uint64_t cells = 0;
    uint64_t bodies = 0;
    int32_t body_cells_in_sand = 0;
    size_t body_count = 0;
};

void Add(uint64_t& hash, const void* bytes, size_t n)
{
    const auto* b = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i) {
        hash = (hash ^ b[i]) * 1099511628211ull;
    }
}

// Three hundred and twelve crates of 7 x 7 cells, turning either way and drifting towards each other, fall onto a bed
// of sand over rock, one in seven of them a blasting crate of 12 x 12 that goes off as it lands. `frames` later:
// FNV-1a over every place's material and, of a body's cell, the body's index, and over every body's pose
// bit for bit.
CrateRun RunCrates(unsigned workers, int frames)
{
    DataSetMaterials();
    SeedPlatform platform(97531);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    std::srand(11);
    SetFastRandSeed(11);
    SetGlobalRandomSeed(11);
    std::unique_ptr<JobQueue> pool = workers > 0 ? std::make_unique<JobQueue>(workers, 4096) : nullptr;
    auto world = std::make_unique<grid::GridWorld>(nullptr, false, kSide, kSide, nullptr, &DataSetMaterials(),
                                                   grid::GridJobPools{pool.get(), nullptr});
    world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(kSide, kSide));
    auto bodies = std::make_unique<grid::CellBodyWorld>(*world);
    const auto fill = [&](int32_t y0, int32_t y1, const char* name) {
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = 8; x < kSide - 8; ++x) {
                world->CreateCell(x, y, DataSetMaterials().GetType(name), true);
            }
        }
    };
    fill(470, 490, "rock");
    fill(430, 470, "sand");
    grid::IntMap small(7, 7);
    small.Fill(1);
    grid::IntMap large(12, 12);
    large.Fill(1);
    std::vector<b2Body*> crates;
    for (int32_t i = 0; i < kCrates; ++i) {
        const int32_t x = 12 + (i % 24) * 20 + (i / 24 % 2) * 5;
        const int32_t y = 20 + (i / 24) * 26;
        const bool blasting = i % 7 == 3;
        b2Body* crate = bodies->CreatePhysicsBody(x, y, blasting ? large : small,
                                                  DataSetMaterials().GetType(blasting ? "blasting_crate" : "wood"),
                                                  true, nullptr);
        crate->SetAngularVelocity(i % 2 == 0 ? 1.5f : -2.0f);
        crate->SetLinearVelocity(b2Vec2(i % 3 == 0 ? 0.4f : -0.3f, 0.0f));
        crates.push_back(crate);
    }
    for (int i = 0; i < frames; ++i) {
        world->Update(1.0f / 60.0f);
    }
    CrateRun run;
    run.cells = 14695981039346656037ull;
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
            const std::string name = cell ? DataSetMaterials().GetName(cell->GetMaterial()) : "-";
            Add(run.cells, name.data(), name.size() + 1);
            const b2Body* body = cell && cell->IsSolid() ? static_cast<const grid::CSolidCell*>(cell)->mAnchor.body
                                                         : nullptr;
            int32_t index = -1;
            for (size_t b = 0; body && b < crates.size() && index < 0; ++b) {
                index = crates[b] == body ? static_cast<int32_t>(b) : -1;
            }
            Add(run.cells, &index, sizeof(index));
            run.body_cells_in_sand += index >= 0 && y >= 430 ? 1 : 0;
        }
    }
    run.body_count = bodies->GetBodies().size();
    run.bodies = 14695981039346656037ull;
    for (const b2Body* crate : crates) {
        const b2Transform& t = crate->GetTransform();
        Add(run.bodies, &t, sizeof(t));
    }
    bodies.reset();
    world.reset();
    zoru::IPlatform::SetInstance(previous);
    return run;
}

class AimsAheadTest : public LogCapture
{
};

TEST_F(AimsAheadTest, TheWorldComesOutTheSameWithTheAimsWorkedOutOnAHelper)
{
    const CrateRun alone = RunCrates(0, 200);
    EXPECT_GT(alone.body_cells_in_sand, 1000) << "the crates must land in the sand for the comparison to mean anything";
    EXPECT_LT(alone.body_count, static_cast<size_t>(kCrates)) << "some blasting crates must have gone off";
    for (unsigned workers : {1u, 3u}) {
        SCOPED_TRACE(workers);
        const CrateRun pooled = RunCrates(workers, 200);
        EXPECT_EQ(pooled.cells, alone.cells);
        EXPECT_EQ(pooled.bodies, alone.bodies);
    }
}

// One wooden plank turning in the air, aimed ahead and then changed before its write-back, beside a twin
// that is changed alike without the aim ahead: both worlds must come out the same, one frame on and
// twenty more frames on.
struct TurningPlank
{
    explicit TurningPlank(bool aim_ahead) : aim_ahead(aim_ahead)
    {
        SetFastRandSeed(11);
        SetGlobalRandomSeed(11);
        world = std::make_unique<grid::GridWorld>(nullptr, false, 256, 256, nullptr, &DataSetMaterials());
        world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(256, 256));
        bodies = std::make_unique<grid::CellBodyWorld>(*world);
        grid::IntMap mask(30, 6);
        mask.Fill(1);
        plank = bodies->CreatePhysicsBody(100, 60, mask, DataSetMaterials().GetType("wood"), true, nullptr);
        plank->SetAngularVelocity(0.3f);
        for (int i = 0; i < 5; ++i) {
            world->Update(1.0f / 60.0f);
        }
    }
    // The frame whose write-back takes (or, changed, drops) the aim worked out before `change`.
    void Frame(const std::function<void(TurningPlank&)>& change)
    {
        if (aim_ahead) {
            GetPhysicsBridge(plank)->AimAhead();
        }
        change(*this);
        world->Update(1.0f / 60.0f);
    }
    uint64_t Hash() const
    {
        uint64_t hash = 14695981039346656037ull;
        for (int32_t y = 0; y < 256; ++y) {
            for (int32_t x = 0; x < 256; ++x) {
                grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
                const int32_t material = cell ? static_cast<int32_t>(cell->GetMaterial()) : -1;
                Add(hash, &material, sizeof(material));
            }
        }
        for (const grid::CSolidCell* cell : GetPhysicsBridge(plank)->mCells) {
            const grid::IntPoint at = cell->GetPosition();
            Add(hash, &at, sizeof(at));
        }
        return hash;
    }

    bool aim_ahead;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<grid::CellBodyWorld> bodies;
    b2Body* plank = nullptr;
};

TEST_F(AimsAheadTest, AnAimThatNoLongerHoldsIsWorkedOutAgainOrDropped)
{
    DataSetMaterials();
    SeedPlatform platform(97531);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    const struct
    {
        const char* what;
        std::function<void(TurningPlank&)> change;
    } cases[] = {
        {"nothing", [](TurningPlank&) {}},
        {"moved", [](TurningPlank& p) { p.plank->SetTransform(p.plank->GetPosition() + b2Vec2(0.3f, 0.1f), 0.4f); }},
        {"a cell freed",
         [](TurningPlank& p) { p.world->FreeCell(GetPhysicsBridge(p.plank)->mCells[40]); }},
        {"asleep at its write-back",
         [](TurningPlank& p) {
             p.plank->SetAwake(false);
             GetPhysicsBridge(p.plank)->PlaceCellsInGrid(*p.world);
             // Turned on before the next write-back, which would otherwise take the pose for the one
             // the cells were written at.
             p.plank->SetTransform(p.plank->GetPosition(), p.plank->GetAngle() + 0.002f);
             p.plank->SetAwake(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TurningPlank ahead(true);
        TurningPlank inline_aim(false);
        ASSERT_EQ(ahead.Hash(), inline_aim.Hash());
        ahead.Frame(c.change);
        inline_aim.Frame(c.change);
        EXPECT_EQ(ahead.Hash(), inline_aim.Hash());
        for (int i = 0; i < 20; ++i) {
            ahead.world->Update(1.0f / 60.0f);
            inline_aim.world->Update(1.0f / 60.0f);
        }
        EXPECT_EQ(ahead.Hash(), inline_aim.Hash());
    }
    zoru::IPlatform::SetInstance(previous);
}

} // namespace
