/*
 * Blocks the calling thread until a physics world may be changed, and logs the caller's file and
 * line when that takes too long. WaitForUnlockedWorld polls the lock flags, while WaitForWorldStep
 * joins the queued step; DestroyBodyFixtures uses the polling wait before it strips a body.
 */
#include "physics/rigid_bodies/world_lock.h"

#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"

#include <chrono>
#include <thread>
#include <vector>

void WaitForUnlockedWorld(const PhysicsWorld* world, const char* file, int32_t line,
                          double report_after_seconds)
{
    if (!world) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // Must not run inside a step of the same world, whose lock cannot fall until the step returns.
    // The time limit only starts the logging and does not end the wait.
    while (world->IsLocked()) {
        std::this_thread::yield();
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
        if (waited.count() > report_after_seconds) {
            logger << "Locked at: " << file << ": " << line << "\n";
        }
    }
}

void WaitForWorldStep(PhysicsWorld* world, const char* file, int32_t line, double report_after_seconds)
{
    if (!world) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    world->WaitForStep();
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    if (waited.count() > report_after_seconds) {
        logger << "Locked at: " << file << ": " << line << "\n";
    }
}

void DestroyBodyFixtures(PhysicsWorld* world, b2Body* body, const char* file, int32_t line)
{
    if (!world || !body) {
        return;
    }
    WaitForUnlockedWorld(world, file, line);
    // Pointers are gathered first because a destroyed fixture can no longer supply its successor.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        fixtures.push_back(fixture);
    }
    for (b2Fixture* fixture : fixtures) {
        world->DestroyFixture(body, fixture);
    }
}
