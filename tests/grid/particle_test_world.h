#pragma once
// A 64 x 64 grid world over one loaded chunk at the origin, with its grid particles, for the particle
// tests. The generators are seeded so every run draws the same numbers; the cells left in the chunk
// and in the world's queues are freed at the end.

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"
#include "utils/random/seeded_random.h"

#include <memory>
#include <string>

class ParticleWorldTest : public LogCapture
{
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    static void SetUpTestSuite()
    {
        if (!sFactory) {
            sFactory = new CellFactory();
            sFactory->LoadMaterials(RepoMaterialsFile());
        }
    }
    // With workers, the world's particle motion runs on a pool of its own.
    explicit ParticleWorldTest(unsigned workers = 0)
        : mPool(workers ? std::make_unique<JobQueue>(workers, 1024) : nullptr)
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        SeedParticleRandom(777);
        SetFastRandSeed(5);
    }
    ~ParticleWorldTest() override
    {
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
        for (const grid::LooseCell& waiting : world.mWeShouldJustReleaseThese) {
            delete waiting.cell;
        }
        world.mWeShouldJustReleaseThese.clear();
        for (const grid::LooseCell& waiting : world.mRetryRelease) {
            delete waiting.cell;
        }
        world.mRetryRelease.clear();
    }

    GridParticles& Particles() { return *world.GetGridParticles(); }
    int32_t Id(const std::string& name) { return sFactory->GetType(name); }
    grid::ICell* At(int32_t x, int32_t y) { return world.GetChunkMap()->GetCell(x, y); }
    // Cells of the material in the rectangle, bounds included.
    void Fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const std::string& name)
    {
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                world.CreateCell(x, y, Id(name), true);
            }
        }
    }
    int32_t CountInGrid(const std::string& name, int32_t size = 512)
    {
        int32_t count = 0;
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                count += At(x, y) && At(x, y)->GetMaterial() == Id(name) ? 1 : 0;
            }
        }
        return count;
    }
    int32_t ParticleCount()
    {
        return static_cast<int32_t>(Particles().mParticles.size() + Particles().mFrontParticles.size() +
                                    Particles().mGlowParticles.size());
    }
    // A record that moves through the chunks (not the world image) without gravity.
    static grid::CellParticle Moving(float x, float y, float vel_x, float vel_y)
    {
        grid::CellParticle p;
        p.mX = p.mPrevX = p.mStartX = x;
        p.mY = p.mPrevY = p.mStartY = y;
        p.mVelX = vel_x;
        p.mVelY = vel_y;
        p.mGravityX = 0.0f;
        p.mGravityY = 0.0f;
        p.mFlags = 0;
        return p;
    }

    static CellFactory* sFactory;
    std::unique_ptr<JobQueue> mPool;
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, sFactory, {mPool.get(), nullptr}};
};

inline CellFactory* ParticleWorldTest::sFactory = nullptr;
