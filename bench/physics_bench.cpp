// The rigid-body step through our layer against bare b2World, and the main thread's contact
// processing. All on one thread.
#include "grid/cells/cell_data.h"
#include "grid/cells/collision_event_table.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/contacts/impact_audio.h"
#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/physics_world.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_polygon_shape.h>
#include <deque>
#include <memory>

namespace {

constexpr int kBoxes = 1000;

// A static floor and `count` half-unit boxes in rows of 50 resting on it and on each other.
template <typename MakeBody, typename AddBox> void BuildBoxes(int count, MakeBody make_body, AddBox add_box)
{
    b2BodyDef floor_def;
    b2Body* floor = make_body(floor_def);
    b2PolygonShape floor_shape;
    floor_shape.SetAsBox(100.0f, 1.0f, {0.0f, 1.0f}, 0.0f);
    add_box(floor, floor_shape, 0.0f);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    for (int i = 0; i < count; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Resting boxes would fall asleep after half a second and the step would measure nothing.
        def.allowSleep = false;
        def.position.Set(-50.0f + 2.0f * static_cast<float>(i % 50),
                         -0.5f - 1.05f * static_cast<float>(i / 50));
        add_box(make_body(def), box, 1.0f);
    }
}

// Settles the stack so every iteration measures the same kind of resting contact.
template <typename Step> void Settle(Step step)
{
    for (int i = 0; i < 120; ++i) {
        step();
    }
}

void BM_PhysicsStep1000BoxesBareWorld(benchmark::State& state)
{
    b2World world({0.0f, 10.0f});
    BuildBoxes(
        kBoxes, [&world](const b2BodyDef& def) { return world.CreateBody(&def); },
        [](b2Body* body, const b2Shape& shape, float density) { body->CreateFixture(&shape, density); });
    const auto step = [&world] {
        world.Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
    };
    Settle(step);
    for (auto _ : state) {
        step();
    }
}
BENCHMARK(BM_PhysicsStep1000BoxesBareWorld)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep1000BoxesThroughLayer(benchmark::State& state)
{
    PhysicsWorld world({0.0f, 10.0f});
    grid::PhysicsListener listener;
    world.SetContactListener(&listener);
    world.SetDestructionListener(&listener);
    std::deque<grid::PhysicsBridge> bridges;
    BuildBoxes(
        kBoxes,
        [&](const b2BodyDef& def) {
            bridges.emplace_back();
            return world.CreateBody(def, &bridges.back());
        },
        [&world](b2Body* body, const b2Shape& shape, float density) {
            world.CreateFixture(body, &shape, density);
        });
    int32_t frame = 0;
    const auto step = [&] {
        world.Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
        listener.ProcessContacts(++frame);
    };
    Settle(step);
    for (auto _ : state) {
        world.Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
        state.PauseTiming();
        listener.ProcessContacts(++frame); // the records are the main thread's work, measured below
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PhysicsStep1000BoxesThroughLayer)->Unit(benchmark::kMicrosecond);

// 4096 records of boxes landing on a floor: new contact points, bridges with a sounding material.
// Arg 1: the records are processed; arg 0 (baseline): the same records are only walked.
void BM_ProcessContacts4096Records(benchmark::State& state)
{
    SetBox2DConvertsForWorld(1024, 1024);
    CollisionEventTable events;
    events.LoadText(",wood\nwood,collision/wood\n");
    RecordingImpactAudioOutput output;
    ImpactAudio audio(&events, nullptr, &output);
    grid::CellData wood;
    wood.audio_physics_material_solid = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<PhysicsWorld>(b2Vec2(0.0f, 0.0f));
        grid::PhysicsListener listener;
        listener.SetImpactAudio(&audio);
        world->SetContactListener(&listener);
        std::deque<grid::PhysicsBridge> bridges;
        b2BodyDef floor_def;
        b2Body* floor = world->CreateBody(floor_def);
        b2PolygonShape floor_shape;
        floor_shape.SetAsBox(6000.0f, 1.0f, {0.0f, 1.0f}, 0.0f);
        world->CreateFixture(floor, &floor_shape, 0.0f);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        for (int i = 0; i < 4096; ++i) {
            bridges.emplace_back();
            bridges.back().mMaterial = &wood;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            // Resting boxes would fall asleep after half a second and the step would measure nothing.
            def.allowSleep = false;
            def.position.Set(-3000.0f + 1.5f * static_cast<float>(i), -0.496f);
            def.linearVelocity.Set(0.0f, 5.0f);
            world->CreateFixture(world->CreateBody(def, &bridges.back()), &box, 1.0f);
        }
        world->Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
        state.counters["records"] = static_cast<double>(listener.GetRecordCount());
        output.played.clear();
        output.game_time += 1.0;
        state.ResumeTiming();
        if (state.range(0) == 1) {
            listener.ProcessContacts(1);
        } else {
            uint32_t new_points = 0;
            for (uint32_t i = 0; i < listener.GetRecordCount(); ++i) {
                new_points += listener.GetRecord(i).new_point ? 1 : 0;
            }
            benchmark::DoNotOptimize(new_points);
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProcessContacts4096Records)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
