// The rigid-body step that the world's update queues on a worker has ended when the systems run, however
// late that worker is: the systems then find the bodies as a step on the main thread leaves them.
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/character_context.h"
#include "game/application/session/death_match.h"
#include "game/frame_test.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/jobs/job_queue.h"
#include "zoru/iplatform.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Calls the test's check just before the systems' step.
class SystemsWatchingDeathMatch : public DeathMatch
{
public:
    std::function<void()> before_systems;

protected:
    bool RunFrameStep(FrameStep step, float dt) override
    {
        if (step == FrameStep::SystemsUpdate && before_systems) {
            before_systems();
        }
        return DeathMatch::RunFrameStep(step, dt);
    }
};

// The cell world seeds its generators from the platform.
class SeededFramePlatform : public FramePlatform
{
public:
    std::uint32_t GetRandomSeed() override { return 7u; }
};

// A cell world with its rigid-body side and one falling box.
struct FallingBoxWorld
{
    explicit FallingBoxWorld(JobQueue* step_pool)
        : grid(nullptr, false, 512, 512, nullptr, &materials),
          bodies(std::make_unique<grid::CellBodyWorld>(grid))
    {
        bodies->SetStepPool(step_pool);
        PhysicsWorld& physics = bodies->GetPhysicsWorld();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        box = physics.CreateBody(def, nullptr);
        b2PolygonShape shape;
        shape.SetAsBox(0.5f, 0.5f);
        physics.CreateFixture(box, &shape, 1.0f);
    }
    ~FallingBoxWorld() { bodies.reset(); }

    CellFactory materials;
    grid::GridWorld grid;
    std::unique_ptr<grid::CellBodyWorld> bodies;
    b2Body* box = nullptr;
};

class RigidBodyWait : public FrameTest<SeededFramePlatform>
{
protected:
    void TearDown() override
    {
        GetPhysicsContext() = PhysicsContext();
        FrameTest::TearDown();
    }
};

TEST_F(RigidBodyWait, TheSystemsFindTheStepEndedThoughItsWorkerIsHeld)
{
    // The step on the main thread, as without a worker pool.
    FallingBoxWorld reference(nullptr);
    reference.bodies->EndFrame();
    const b2Vec2 expected = reference.box->GetLinearVelocity();
    ASSERT_GT(expected.y, 0.0f);

    JobQueue pool(1, 16);
    std::atomic<bool> started{false};
    std::atomic<bool> release{false};
    // The one worker is busy for the whole frame, as on a loaded machine.
    pool.AddJob([&started, &release] {
        started = true;
        while (!release.load()) {
            std::this_thread::yield();
        }
    });
    // Taken by the worker before the frame: still queued, it would be the job the main thread's wait for
    // the step runs in the meantime, and the frame would never end.
    while (!started.load()) {
        std::this_thread::yield();
    }
    FallingBoxWorld world(&pool);
    GetPhysicsContext().bodies = world.bodies.get();
    // As the world's update does at its end.
    SetFrameStepHook(FrameStep::GameWorldUpdate, [&world](float) { world.bodies->EndFrame(); });
    InstallRigidBodyWait();

    SystemsWatchingDeathMatch application;
    bool stepping = true;
    b2Vec2 seen(0.0f, 0.0f);
    application.before_systems = [&] {
        stepping = world.bodies->GetPhysicsWorld().IsLocked();
        seen = world.box->GetLinearVelocity();
    };
    application.Update(1.0f / 60.0f);
    release = true;
    world.bodies->GetPhysicsWorld().WaitForStep();

    EXPECT_FALSE(stepping);
    EXPECT_EQ(seen.x, expected.x);
    EXPECT_EQ(seen.y, expected.y);
}

} // namespace
