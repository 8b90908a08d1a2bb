// Verlet bodies: their link layouts, the pieces of the step, the system's frame (pins, pushes,
// teleports, refusals) and world joints that break with their cell.

#include "component_updators/physics/placement_systems.h"
#include "component_updators/physics/verlet_physics_system.h"
#include "component_updators/physics/verlet_sprite.h"
#include "component_updators/physics/verlet_world_joint_system.h"
#include "components/physics/verlet_world_joint_component.h"
#include "components/world_props/world_state_component.h"
#include "grid/files/world_sim.h"
#include "grid/files/world_tree.h"
#include "named_events_probe.h"
#include "physics_systems_fixture.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"
#include "vector2_compare.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using ZEF::Entity;
using Vec2 = kuvo::math::CVector2<float>;

// Drives the two systems by hand: Body puts a body and its joints on a new entity, and Step runs
// one frame of 1/60 second. Joints and bodies come from plain new and go to the entity manager
// once added.
class VerletTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        mVerlet = std::make_unique<VerletPhysicsSystem>(GetGlobalEventManager(), mEntities.get());
        mVerlet->InitSelf();
        mJoints = std::make_unique<VerletWorldJointSystem>(GetGlobalEventManager(), mEntities.get());
        mJoints->InitSelf();
    }
    void TearDown() override
    {
        // The entities are destroyed while both systems still exist, and the systems are reset
        // only after the base teardown. A system added to this fixture belongs in the same order.
        mEntities->DestroyAllEntities();
        PhysicsSystemsFixture::TearDown();
        mVerlet.reset();
        mJoints.reset();
    }
    // A body on a new entity at (x, y), joints added before it as an entity file would list them.
    VerletPhysicsComponent* Body(float x, float y, VerletPhysicsComponent* c,
                                 std::vector<VerletWorldJointComponent*> joints = {})
    {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        for (VerletWorldJointComponent* joint : joints) {
            mEntities->AddComponent(entity, joint, false);
        }
        // The body goes on last, when its joints are already there for its layout to use. The rope
        // with two joints relies on this: its last point is at the far joint as soon as Body
        // returns, before any Step.
        mEntities->AddComponent(entity, c, true);
        HandBuffer<VerletPhysicsComponent>(*mVerlet);
        HandBuffer<VerletWorldJointComponent>(*mJoints);
        return c;
    }
    // The index may lie past the body's points; 500 on a rope of ten points pins point 9.
    static VerletWorldJointComponent* Joint(float x, float y, int index)
    {
        auto* joint = new VerletWorldJointComponent();
        joint->world_position = Vec2(x, y);
        joint->verlet_point_index = index;
        return joint;
    }
    // Joints run before bodies, so a joint whose cell has gone breaks before the points move in
    // that frame. Its removal is deferred until the flush, which is why a test can look for the
    // missing component right after Step.
    void Step()
    {
        mJoints->Update(1.0f / 60.0f);
        mVerlet->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
    }

    std::unique_ptr<VerletPhysicsSystem> mVerlet;
    std::unique_ptr<VerletWorldJointSystem> mJoints;
};

// Width is the number of points in a cloth's row: 6 points of width 3 make two rows. Chains and
// blobs pass 1 here.
VerletPhysicsComponent* Made(VERLET_TYPE::Enum type, int points, int width)
{
    auto* c = new VerletPhysicsComponent();
    c->type = type;
    c->num_points = points;
    c->width = width;
    return c;
}

// The two end points of an expected link, without its resting distance, so that the tables below
// stay short.
struct L
{
    unsigned i, j;
};

TEST_F(VerletTest, LayoutsOfChainClothAndBlob)
{
    VerletPhysicsComponent* chain = Body(100.0f, 50.0f, new VerletPhysicsComponent());
    EXPECT_EQ(chain->positions[0], Vec2(100.0f, 50.0f));
    EXPECT_EQ(chain->positions[1], Vec2(100.0f, 52.0f));
    EXPECT_EQ(chain->positions_prev[1], Vec2(100.0f, 52.0f));
    ASSERT_EQ(chain->num_links, 1);
    EXPECT_EQ(chain->links[0].i, 0u);
    EXPECT_EQ(chain->links[0].j, 1u);
    EXPECT_FLOAT_EQ(chain->links[0].resting_distance, 2.0f);
    EXPECT_FLOAT_EQ(chain->dampenings[1], 0.99f);
    // Masses may fall anywhere from 0.8 to 1, so the test checks a range and not a value.
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(chain->masses[i], 0.8f);
        EXPECT_LE(chain->masses[i], 1.0f);
    }

    // A cloth keeps two link slots per point, hence 12 for 6 points. Slot 2p joins point p to its
    // right neighbour and slot 2p + 1 to the point below: with width 3, point 1 has {1, 2} in slot
    // 2 and {1, 4} in slot 3.
    VerletPhysicsComponent* cloth = Body(0.0f, 0.0f, Made(VERLET_TYPE::CLOTH, 6, 3));
    EXPECT_EQ(cloth->num_links, 12);
    const std::pair<int, L> written[] = {{0, {0, 1}}, {1, {0, 3}}, {2, {1, 2}}, {3, {1, 4}},
                                         {5, {2, 5}}, {6, {3, 4}}, {8, {4, 5}}};
    for (const auto& [slot, link] : written) {
        EXPECT_EQ(cloth->links[slot].i, link.i) << slot;
        EXPECT_EQ(cloth->links[slot].j, link.j) << slot;
    }
    // Slots without a neighbour still count in num_links and keep a resting distance of 0. Slot 4
    // would tie point 2, the end of the first row, to point 3, the start of the next; slots 7, 9
    // and 11 would reach below the last row.
    for (int slot : {4, 7, 9, 10, 11}) {
        EXPECT_EQ(cloth->links[slot].resting_distance, 0.0f) << slot;
    }
    // Points 3 and 4 are the first and second of the lower row: the first has 1, and the middle
    // one lies halfway to 0.99, at 0.995.
    EXPECT_FLOAT_EQ(cloth->dampenings[3], 1.0f);
    EXPECT_FLOAT_EQ(cloth->dampenings[4], (1.0f + 0.99f) / 2.0f);
    ASSERT_NE(cloth->sprite, nullptr);

    VerletPhysicsComponent* blob = Body(0.0f, 0.0f, Made(VERLET_TYPE::BLOB, 7, 1));
    // Point 0 is the centre, 1 to 6 the rim. In order: six spokes, three pairs of opposite points,
    // six rim neighbours, then three rounds joining i to (i + 2), (i + 3) and (i + 5) modulo 6.
    // The modulo yields 0 and never 6, so {4, 0} ends at the centre. That makes 6 + 3 + 6 + 18 =
    // 33.
    const L expected[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {1, 4}, {2, 5}, {3, 6},
                          {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 3}, {2, 4}, {3, 5},
                          {4, 0}, {5, 1}, {6, 2}, {1, 4}, {2, 5}, {3, 0}, {4, 1}, {5, 2}, {6, 3},
                          {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}};
    ASSERT_EQ(blob->num_links, 33);
    for (int l = 0; l < 33; ++l) {
        EXPECT_EQ(blob->links[l].i, expected[l].i) << l;
        EXPECT_EQ(blob->links[l].j, expected[l].j) << l;
    }
    // Link 9 is the first between rim neighbours, {1, 2}. Its rest is the arc between them, 2 * 2π
    // / 6 or about 2.094, not the straight distance of 2.
    EXPECT_FLOAT_EQ(blob->links[9].resting_distance, 2.0f * 6.2831855f / 6.0f);

    // Five points leave four on the rim, 90 degrees apart at radius 4. Point 1 is already one step
    // round, at (0, 4), and point 2 at (-4, 0); y grows downwards.
    VerletPhysicsComponent* ring = Made(VERLET_TYPE::BLOB, 5, 1);
    ring->resting_distance = 4.0f;
    Body(0.0f, 0.0f, ring);
    EXPECT_NEAR(ring->positions[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(ring->positions[1].y, 4.0f, 1e-5f) << "a quarter turn clockwise: below the centre";
    EXPECT_NEAR(ring->positions[2].x, -4.0f, 1e-5f);
}

TEST_F(VerletTest, BodiesBeyondTheArraysAreRefusedAndNeverStepped)
{
    struct Case
    {
        VERLET_TYPE::Enum type;
        int points;
        int width;
    };
    // Each case breaks a different limit: too many points, a cloth with no row length, and a blob
    // whose links are too many although it has far fewer points than the chain.
    const Case cases[] = {
        {VERLET_TYPE::CHAIN, 161, 1}, {VERLET_TYPE::CLOTH, 6, 0}, {VERLET_TYPE::BLOB, 60, 1}};
    for (const Case& test : cases) {
        VerletPhysicsComponent* c = Body(10.0f, 10.0f, Made(test.type, test.points, test.width));
        EXPECT_EQ(c->num_points, 0) << test.points;
        EXPECT_NE(TakeLog().find("VerletPhysicsComponent refused"), std::string::npos) << test.points;
    }
    // The 58 rim points need 58 spokes, 29 opposite pairs, 58 neighbour links and three rounds of
    // 58: 319 in all. One more point is already refused above.
    EXPECT_TRUE(IsVerletBodyValid(*Body(0.0f, 0.0f, Made(VERLET_TYPE::BLOB, 59, 1))))
        << "59 points fit 319 links";

    // A link set by hand to a point past the used ones stops the body, it is not stepped over memory.
    VerletPhysicsComponent* chain = Body(10.0f, 10.0f, Made(VERLET_TYPE::CHAIN, 3, 1));
    chain->links[1].j = 40;
    // The last point hangs free and gravity alone would move it, so an unchanged position shows
    // that the body was not stepped at all.
    const Vec2 before = chain->positions[2];
    Step();
    EXPECT_EQ(chain->positions[2], before);
}

// Calls the pieces of the step on plain arrays, without entities or a world. Equal current and
// previous positions mean a point at rest, since velocity is the difference between them.
TEST(VerletStep, ForcesIntegrationAndLinks)
{
    // A free point of mass 1 at rest, gravity only, no cells.
    Vec2 p[2] = {Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)};
    Vec2 q[2] = {p[0], p[1]};
    Vec2 f[2] = {};
    float masses[2] = {1.0f, 0.0f};
    float damp[2] = {1.0f, 1.0f};
    float freedoms[2] = {};
    uint32_t colors[2] = {};
    uint32_t materials[2] = {};
    VerletStepParams params;
    params.collide = false;
    VerletApplyGravity(masses, f, 2);
    VerletIntegrate(p, q, f, masses, damp, freedoms, colors, materials, params, 2);
    // Gravity of 600 over one frame moves the point by half of 600 / 60², about 0.083 pixels.
    EXPECT_NEAR(p[0].y, 600.0f * 0.5f / 3600.0f, 1e-6f);
    EXPECT_EQ(freedoms[0], 1.0f);
    EXPECT_EQ(p[1], Vec2(0.0f, 0.0f)) << "a point of mass 0 feels no force rather than NaN";

    // A link of rest 2 between points 4 apart, equal masses, stiffness 1: each moves half a pixel.
    Vec2 pair[2] = {Vec2(0.0f, 0.0f), Vec2(4.0f, 0.0f)};
    const VerletLink link{0, 1, 2.0f};
    const float equal[2] = {1.0f, 1.0f};
    // The link is 2 too long. Equal masses share that half and half, and the factor 0.5 halves it
    // again: 2 * 0.5 * 0.5 = 0.5 for each point. One pass therefore leaves them 3 apart, not yet
    // at rest length.
    VerletSolveLinks(pair, &link, equal, 0.5f, 1);
    EXPECT_FLOAT_EQ(pair[0].x, 0.5f);
    EXPECT_FLOAT_EQ(pair[1].x, 3.5f);

    // Coinciding points and massless points stay put and finite.
    for (const float m : {1.0f, 0.0f}) {
        Vec2 same[2] = {Vec2(1.0f, 1.0f), Vec2(1.0f, 1.0f)};
        const float weights[2] = {m, m};
        VerletSolveLinks(same, &link, weights, 0.5f, 1);
        EXPECT_EQ(same[0], Vec2(1.0f, 1.0f));
        EXPECT_EQ(same[1], Vec2(1.0f, 1.0f));
    }
}

TEST_F(VerletTest, PointsStopAtBlockingCellsAndWadeThroughLiquid)
{
    Fill(0, 100, 60, 10, "rock");
    Fill(100, 100, 10, 10, "water");
    struct Case
    {
        const char* what;
        Vec2 from;
        Vec2 velocity;
        Vec2 expected;
        float freedom;
    };
    // The rock's top row is 100. From 97 at speed 4 the target 101 is blocked, but the midpoint 99
    // is free. From 99 at speed 1.5 the midpoint 99.75 already counts as row 100, so positions are
    // rounded to cells, not cut off. In water the step of 4 shrinks to 2.8, from 98 to 100.8.
    const Case cases[] = {
        {"midpoint free: stops halfway", Vec2(10.0f, 97.0f), Vec2(0.0f, 4.0f), Vec2(10.0f, 99.0f), 1.0f},
        {"midpoint blocked, free above: lifted one pixel", Vec2(10.0f, 99.0f), Vec2(0.0f, 1.5f),
         Vec2(10.0f, 98.0f), 0.0f},
        {"midpoint blocked, blocked above: stays", Vec2(10.0f, 101.0f), Vec2(0.0f, 2.0f), Vec2(10.0f, 101.0f),
         0.0f},
        {"flowing liquid: 70 percent of the step", Vec2(105.0f, 98.0f), Vec2(0.0f, 4.0f),
         Vec2(105.0f, 100.8f), 1.0f},
    };
    for (const Case& test : cases) {
        Vec2 p = test.from;
        // The previous position carries the velocity. With no force and a dampening of 1, the
        // point would move by exactly that velocity if no cell were in its way.
        Vec2 q(test.from.x - test.velocity.x, test.from.y - test.velocity.y);
        const Vec2 force;
        const float mass = 1.0f;
        const float damp = 1.0f;
        // Starts at a value that no case expects, so a freedom left unwritten fails the test.
        float freedom = -1.0f;
        uint32_t color = 0;
        uint32_t material = 0;
        VerletStepParams params;
        params.cells = mWorld->GetChunkMap();
        VerletIntegrate(&p, &q, &force, &mass, &damp, &freedom, &color, &material, params, 1);
        EXPECT_NEAR(p.x, test.expected.x, 1e-4f) << test.what;
        EXPECT_NEAR(p.y, test.expected.y, 1e-4f) << test.what;
        EXPECT_EQ(freedom, test.freedom) << test.what;
        if (test.freedom == 0.0f) {
            EXPECT_EQ(q, p) << test.what << ": the velocity is lost";
        }
    }
}

TEST_F(VerletTest, StainedCellsAreColouredAfterTheJobs)
{
    Fill(0, 100, 60, 10, "rock");
    VerletPhysicsComponent* c = Body(10.0f, 99.5f, Made(VERLET_TYPE::CHAIN, 1, 1));
    // The body's only point has to fall by its own velocity, 2 pixels a frame from 99.5 into the
    // rock, so following the entity and wind are both off. A probability of 1 makes the stain
    // certain.
    c->follow_entity_transform = false;
    c->simulate_wind = false;
    c->stain_cells_probability = 1;
    c->positions_prev[0] = Vec2(10.0f, 97.5f);
    grid::ICell* cell = mWorld->GetChunkMap()->GetCell(10, 101);
    // Read before the step, because the expected colour is a blend of the stain with the colour
    // the cell had.
    const uint32_t old = cell->GetColor();
    Step();
    EXPECT_EQ(cell->GetColor(), VerletBlendColors(kVerletStainColor, old, kVerletStainWeight, false));
    EXPECT_EQ(cell->GetColor() >> 24, old >> 24) << "alpha kept";
}

TEST_F(VerletTest, PinsPushesTeleportsAndTheEndOfTheFrame)
{
    VerletPhysicsComponent* rope = Made(VERLET_TYPE::CHAIN, 10, 1);
    rope->resting_distance = 6.0f;
    rope->follow_entity_transform = false;
    // The pins are 50 pixels apart and the rope's nine links of 6 make 54, so it has slack to sag.
    // A shorter rope would be pulled straight and fail the check on point 5.
    Body(50.0f, 20.0f, rope, {Joint(30.0f, 20.0f, 0), Joint(80.0f, 20.0f, 500)});
    EXPECT_EQ(rope->positions[9], Vec2(80.0f, 20.0f)) << "an index past the points pins the last";
    mVerlet->mForcePoints.push_back({55.0f, 25.0f, 30.0f, 5.0f});
    for (int i = 0; i < 30; ++i) {
        Step();
        EXPECT_EQ(rope->positions[0], Vec2(30.0f, 20.0f));
        EXPECT_EQ(rope->positions[9], Vec2(80.0f, 20.0f));
    }
    EXPECT_TRUE(mVerlet->mForcePoints.empty());
    EXPECT_GT(rope->positions[5].y, 20.5f) << "the rope sags between its pins";

    Message_Teleported teleport;
    teleport.from = MessageVector2(10.0f, 10.0f);
    teleport.to = MessageVector2(110.0f, 30.0f);
    const Vec2 p = rope->positions[4];
    const Vec2 q = rope->positions_prev[4];
    // Current and previous positions must move by the same (100, 20). If only the current ones
    // moved, the next step would read the jump as a velocity of 100 pixels a frame.
    mEntities->SendMessage(mVerlet->GetComponentBuffer()->mEntities[rope->mSlotIndex], &teleport);
    EXPECT_EQ(rope->positions[4], Vec2(p.x + 100.0f, p.y + 20.0f));
    EXPECT_EQ(rope->positions_prev[4], Vec2(q.x + 100.0f, q.y + 20.0f));
}

// The world wind is scaled by the sky light over a body's first point: a cloth under the open sky (the
// refreshed strip over an empty world tree) blows, one where the sky light is 0 hangs as in still air.
TEST_F(VerletTest, TheWindBlowsClothsUnderTheOpenSkyOnly)
{
    grid::WorldTree tree;
    grid::WorldSim sim;
    sim.mSkyLight.Refresh(tree, 0.0f);
    // Precondition for the comparison: one cloth will hang in full sky light and the other in
    // none.
    ASSERT_EQ(sim.GetBlockValueAt(Vec2(100.0f, 40.0f)), 1.0f);
    ASSERT_EQ(sim.GetBlockValueAt(Vec2(5000.0f, 40.0f)), 0.0f);
    GetPhysicsContext().world_sim = &sim;
    Entity* world = mEntities->CreateEntity();
    mEntities->AddTag(world, "world_state");
    auto* state = new WorldStateComponent();
    mEntities->AddComponent(world, state, true);
    auto run = [this](float wind_strength, WorldStateComponent* world_state) {
        world_state->wind = wind_strength;
        std::vector<VerletPhysicsComponent*> cloths = {Body(100.0f, 40.0f, Made(VERLET_TYPE::CLOTH, 30, 5)),
                                                       Body(5000.0f, 40.0f, Made(VERLET_TYPE::CLOTH, 30, 5))};
        for (int frame = 0; frame < 20; ++frame) {
            Step();
        }
        std::vector<std::vector<Vec2>> points;
        for (VerletPhysicsComponent* c : cloths) {
            // The points are copied out before the entity goes, since its component is destroyed
            // with it.
            points.emplace_back(c->positions.begin(), c->positions.begin() + c->num_points);
            mEntities->DestroyEntity(mVerlet->GetComponentBuffer()->mEntities[c->mSlotIndex]);
        }
        ZEF::FlushDeferredComponentDeletes();
        return points;
    };
    SetFastRandSeed(7);
    const std::vector<std::vector<Vec2>> still = run(0.0f, state);
    // The same seed and the same order of creation give both runs the same random draws, so the
    // wind is the only difference. That is what allows the exact comparison of the cloth without
    // light.
    SetFastRandSeed(7);
    const std::vector<std::vector<Vec2>> windy = run(300.0f, state);
    EXPECT_NE(windy[0], still[0]) << "the cloth in the open blows";
    EXPECT_EQ(windy[1], still[1]) << "the cloth without sky light hangs still";
    // The sky simulation is local to this test, so the shared context must drop its pointer before
    // it goes out of scope.
    GetPhysicsContext().world_sim = nullptr;
}

TEST_F(VerletTest, OneWorkerAndManyGiveTheSameBodies)
{
    // Runs twelve cloths above the rock and returns their points in order of creation, whichever
    // worker stepped them. The bodies are destroyed before returning, so the second run starts
    // without the first one's.
    auto run = [this](JobQueue* pool) {
        std::vector<VerletPhysicsComponent*> bodies;
        for (int i = 0; i < 12; ++i) {
            VerletPhysicsComponent* c = Body(20.0f + 30.0f * i, 40.0f, Made(VERLET_TYPE::CLOTH, 30, 5));
            c->stain_cells_probability = 1;
            c->colors.fill(0xFF2020C0u);
            bodies.push_back(c);
        }
        mVerlet->mUpdateJobPool = pool;
        for (int frame = 0; frame < 20; ++frame) {
            Step();
        }
        std::vector<Vec2> points;
        for (VerletPhysicsComponent* c : bodies) {
            points.insert(points.end(), c->positions.begin(), c->positions.begin() + c->num_points);
        }
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        return points;
    };
    Fill(0, 60, 400, 10, "rock");
    SetFastRandSeed(7);
    const std::vector<Vec2> serial = run(nullptr);
    JobQueue pool(4, 4096);
    SetFastRandSeed(7);
    const std::vector<Vec2> parallel = run(&pool);
    // The pool dies at the end of this test while the system lives on until teardown, so the
    // pointer is cleared here.
    mVerlet->mUpdateJobPool = nullptr;
    EXPECT_EQ(serial, parallel);
}

TEST_F(VerletTest, AWorldJointLaysOutTheRopeAndBreaksWithItsCell)
{
    Fill(95, 45, 10, 10, "brick");
    VerletPhysicsComponent* rope = Made(VERLET_TYPE::CHAIN, 5, 1);
    rope->resting_distance = 10.0f;
    rope->follow_entity_transform = false;
    Body(0.0f, 0.0f, rope, {Joint(100.0f, 50.0f, 0)});
    Entity* entity = mVerlet->GetComponentBuffer()->mEntities[rope->mSlotIndex];
    const Vec2 point0 = rope->positions[0];
    // Only the joints are updated, so the layout can be compared exactly before gravity acts on
    // it.
    mJoints->Update(1.0f / 60.0f);
    EXPECT_EQ(rope->positions[0], point0) << "one joint leaves point 0 where it was";
    // The layout starts with point 1 at the joint and goes straight down in steps of 8, which is
    // 0.8 of the resting distance of 10: 50, 58, 66, 74.
    const Vec2 hanging[] = {Vec2(100.0f, 50.0f), Vec2(100.0f, 58.0f), Vec2(100.0f, 66.0f),
                            Vec2(100.0f, 74.0f)};
    for (int j = 1; j < 5; ++j) {
        EXPECT_EQ(rope->positions[j], hanging[j - 1]) << j;
    }
    EXPECT_EQ(entity->GetPosition(), Vec2(100.0f, 50.0f));
    NamedEvents events;
    Step();
    EXPECT_TRUE(events.names.empty()) << "the cell is still there";
    // Material 0 takes the place of the brick under the joint; the next joint update notices and
    // breaks it.
    mWorld->CreateCell(100, 50, 0, true);
    Step();
    EXPECT_EQ(events.names, std::vector<std::string>{"joint_break"});
    EXPECT_EQ(mEntities->GetFirstComponent<VerletWorldJointComponent>(entity), nullptr);
    EXPECT_FLOAT_EQ(rope->dampenings[3], kBrokenVerletDampening);

    // A joint placed where no cell was never breaks, even once a cell comes and goes.
    VerletPhysicsComponent* loose =
        Body(0.0f, 0.0f, Made(VERLET_TYPE::CHAIN, 3, 1), {Joint(300.0f, 300.0f, 0)});
    // This step runs with the joint over empty space. Had the brick been there from the start, as
    // for the rope above, the joint would break with it.
    Step();
    Fill(300, 300, 1, 1, "brick");
    Step();
    mWorld->CreateCell(300, 300, 0, true);
    Step();
    EXPECT_NE(mEntities->GetFirstComponent<VerletWorldJointComponent>(
                  mVerlet->GetComponentBuffer()->mEntities[loose->mSlotIndex]),
              nullptr);
}

TEST_F(VerletTest, ARopeIsFastenedAtBothEndsOrNotMadeAtAll)
{
    MoveToSurfaceOnCreateSystem placement(GetGlobalEventManager(), mEntities.get());
    placement.InitSelf();
    Fill(100, 100, 120, 4, "rock");
    // The rock covers x 100 to 219 and y 100 to 103. From (160, 120) it lies well within the
    // radius of 48; from x = 400 it is about 180 pixels away, so every search fails and the entity
    // is killed.
    for (const bool ceiling : {true, false}) {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({ceiling ? 160.0f : 400.0f, 120.0f});
        VerletPhysicsComponent* rope = Made(VERLET_TYPE::CHAIN, 10, 1);
        mEntities->AddComponent(entity, rope, false);
        auto* place = new MoveToSurfaceOnCreateComponent();
        place->type = MOVETOSURFACE_TYPE::VERLET_ROPE_TWO_JOINTS;
        place->lookup_radius = 48.0f;
        place->verlet_min_joint_distance = 10.0f;
        mEntities->AddComponent(entity, place, true);
        // The rope was added before the placement that makes its joints, so its set-up is called
        // by hand now that they exist. Without it the last point would not be at the far joint.
        mVerlet->OnComponentAddedToEntity(entity, rope);
        std::vector<VerletWorldJointComponent*> joints;
        ZEF::ComponentIterator<VerletWorldJointComponent> it =
            mEntities->GetComponentIterator<VerletWorldJointComponent>(entity);
        while (VerletWorldJointComponent* joint = it.Next()) {
            joints.push_back(joint);
        }
        if (!ceiling) {
            EXPECT_TRUE(joints.empty());
            EXPECT_TRUE(entity->IsKilled()) << "11 failed searches";
            continue;
        }
        ASSERT_EQ(joints.size(), 2u);
        EXPECT_EQ(joints[0]->verlet_point_index, 0);
        EXPECT_EQ(joints[1]->verlet_point_index, 10) << "one past the last point";
        EXPECT_EQ(joints[0]->world_position.y, 103.0f) << "the ceiling's lowest row";
        EXPECT_EQ(rope->positions[9], joints[1]->world_position) << "the last point holds the far end";
        const float apart = std::fabs(joints[0]->world_position.x - joints[1]->world_position.x);
        EXPECT_GE(apart, 10.0f);
    }
}

TEST(VerletSpriteTest, ClothPixelsGapsStripesAndOutline)
{
    auto* c = new VerletPhysicsComponent();
    c->num_points = 4;
    // With the body's origin at (0, 0), a pixel is the position plus 16: these points land on (10,
    // 10), (12, 10), (10, 12) and (12, 12), leaving one-pixel gaps to fill.
    const Vec2 at[] = {Vec2(-6.0f, -6.0f), Vec2(-4.0f, -6.0f), Vec2(-6.0f, -4.0f), Vec2(-4.0f, -4.0f)};
    for (int i = 0; i < 4; ++i) {
        c->positions[i] = at[i];
    }
    c->colors[3] = 0xC8102030u; // alpha 200: drawn fully in the stain colour
    VerletSprite sprite(1.0f);
    sprite.DrawCloth(*c, 0.0f, 0.0f, kuvo::CColorFloat(1.0f, 1.0f, 1.0f, 1.0f));
    const uint32_t main = c->cloth_color | 0xFF000000u;
    EXPECT_EQ(sprite.Pixel(10, 10), main);
    EXPECT_EQ(sprite.Pixel(12, 12), 0xFF102030u);
    EXPECT_EQ(sprite.Pixel(11, 10), main) << "filled from left and right";
    EXPECT_EQ(sprite.Pixel(10, 11), main) << "filled from above and below";
    EXPECT_EQ(sprite.Pixel(11, 12), main & 0x00FFFFFFu)
        << "the box is half-open: row 12 only gets the outline";
    EXPECT_EQ(sprite.Pixel(13, 12), 0xFF102030u & 0x00FFFFFFu)
        << "the outline: a neighbour's colour, alpha 0";
    EXPECT_EQ(sprite.Pixel(20, 20), 0u);
    EXPECT_EQ(sprite.GetPosition(), as::Vec2(-16.0f, -16.0f));

    c->num_points = 17;
    for (int i = 0; i < 17; ++i) {
        // The shift by 16 puts point i in column i of row 16, so the pixel checks below can be
        // read as point indices. The colours are cleared to remove the stain left on point 3.
        c->positions[i] = Vec2(static_cast<float>(i) - 16.0f, 0.0f);
        c->colors[i] = 0;
    }
    sprite.DrawCloth(*c, 0.0f, 0.0f, kuvo::CColorFloat(1.0f, 1.0f, 1.0f, 0.15f));
    EXPECT_EQ(sprite.Pixel(16, 16) >> 24, 0xFFu) << "drawn pixels stay opaque";
    EXPECT_EQ(sprite.Pixel(6, 16), sprite.Pixel(16, 16)) << "index 6 and 16 are edge stripes";
    EXPECT_NE(sprite.Pixel(5, 16), sprite.Pixel(6, 16));
    // The light's transparency goes to the sprite as a whole and not into its pixels, which is why
    // the drawn ones keep alpha 255.
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 0.15f);
    // No entity manager ever took this component, so the test deletes it itself.
    delete c;
}

} // namespace
