// The motion systems: velocity, start velocity, sine wave, simple physics, inherit transform, rotate
// towards and surface placement, on a cell world of their own.

#include "component_updators/physics/motion_systems.h"
#include "component_updators/physics/placement_systems.h"
#include "component_xml_support.h"
#include "components/physics/physics_body_component.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using ZEF::Entity;
using Vec2f = kuvo::math::CVector2<float>;

// Checks one motion system at a time on a small world: a test places entities with At, gives them
// components and compares position, velocity or rotation with values worked out by hand. Systems
// that work every frame go through Run, which sets them up and makes one update of a sixtieth of a
// second; later frames call Update directly. Others act as soon as their component is added, so
// there the system must exist, and the component be configured, before the add. Screen coordinates
// apply: y grows downwards.
bool Same(const Vec2f& a, const Vec2f& b)
{
    // Exact, without tolerance, for values that are left alone, copied or set to zero; computed
    // ones are compared with EXPECT_NEAR instead.
    return a.x == b.x && a.y == b.y;
}

class MotionSystemsTest : public PhysicsSystemsFixture
{
protected:
    // The component is added with its default values, so changes made through the returned pointer
    // come after the notification. Where a system acts on the add itself, the tests build the
    // component by hand, fill it in and add it last.
    template <typename C> C* Give(Entity* entity, bool notify = true)
    {
        C* component = new C();
        mEntities->AddComponent(entity, component, notify);
        return component;
    }
    Entity* At(float x, float y)
    {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    template <typename C, typename System> void Run(System& system)
    {
        system.InitSelf();
        // The buffer is handed over before the update, so the components a test wants to see moved
        // are added before Run.
        HandBuffer<C>(system);
        system.Update(1.0f / 60.0f);
    }
};

TEST_F(MotionSystemsTest, OneVelocityFrameFromRestFallsOverEmptySpaceOnlyAndWaterSlowsIt)
{
    struct Case
    {
        const char* below;
        float expected_y;
    };
    // Gravity adds 400 / 60 = 6.667 in one frame, and air friction then takes 0.55 / 60 of that,
    // leaving about 6.606.
    const float fall = 400.0f / 60.0f * (1.0f - 0.55f / 60.0f);
    const Case cases[] = {{"", fall}, {"sand", 0.0f}, {"wood", 0.0f}, {"rock", 0.0f}, {"water", 0.0f}};
    VelocitySystem system(GetGlobalEventManager(), mEntities.get());
    float x = 50.0f;
    for (const Case& c : cases) {
        Entity* entity = At(x, 100.0f);
        if (*c.below) {
            Fill(static_cast<int32_t>(x) - 1, 101, 3, 1, c.below);
        }
        Give<VelocityComponent>(entity);
        // Twenty pixels apart, so the three-cell strip under one entity never lies under its
        // neighbour.
        x += 20.0f;
    }
    Run<VelocityComponent>(system);
    // The buffer is walked alongside the cases, which relies on the components coming out in the
    // order they were added.
    ZEF::BufferIterator<VelocityComponent> it = mEntities->GetBufferIterator<VelocityComponent>();
    for (const Case& c : cases) {
        VelocityComponent* v = it.NextEnabled();
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->mVelocity.x, 0.0f) << c.below;
        if (std::string(c.below) == "water") {
            // Falling into water: gravity, then air friction and the drag of the three cells below.
            const float g = 400.0f / 60.0f;
            const float after_air = g - g / 60.0f * 0.55f;
            // Each of the three liquid cells takes a sixtieth of the speed, 5 percent together:
            // 6.606 becomes about 6.275. The order matters, as the drag works on what air friction
            // left.
            EXPECT_NEAR(v->mVelocity.y, after_air - after_air * 3.0f / 60.0f, 1e-4f);
            EXPECT_EQ(v->mLatestLiquidHitCount, 3);
        } else {
            EXPECT_NEAR(v->mVelocity.y, c.expected_y, 1e-4f) << c.below;
        }
    }
    EXPECT_NEAR(fall, 6.606f, 1e-3f);
}

// Only a sand of the liquid class holds an entity up: static ground of the class that is no sand is
// liquid to the velocity, which counts it, drags in it and lets the entity fall.
TEST_F(MotionSystemsTest, StaticLiquidClassGroundThatIsNoSandCountsAsLiquid)
{
    // In the test above an entity on rock stays at speed 0. Clearing this one flag is all that
    // turns the same three cells into liquid for the velocity.
    mMaterials.GetCellData("rock")->liquid_sand = false;
    Fill(40, 101, 3, 1, "rock");
    VelocitySystem system(GetGlobalEventManager(), mEntities.get());
    auto* over_rock = Give<VelocityComponent>(At(41.0f, 100.0f));
    Run<VelocityComponent>(system);
    EXPECT_EQ(over_rock->mLatestLiquidHitCount, 3);
    EXPECT_GT(over_rock->mVelocity.y, 0.0f) << "nothing holds it up";
}

TEST_F(MotionSystemsTest, VelocityIsClampedToTheTerminalSpeedAndMirrorsABody)
{
    VelocitySystem system(GetGlobalEventManager(), mEntities.get());
    Entity* fast = At(100.0f, 100.0f);
    Give<VelocityComponent>(fast)->mVelocity = {3000.0f, 0.0f};
    Entity* free_running = At(140.0f, 100.0f);
    auto* unclamped = Give<VelocityComponent>(free_running);
    unclamped->mVelocity = {3000.0f, 0.0f};
    unclamped->apply_terminal_velocity = false;
    Entity* bodied = At(180.0f, 100.0f);
    // Added without notification, so the component stays without a body, and the velocity beside
    // it is neither overwritten nor changed by gravity.
    Give<PhysicsBodyComponent>(bodied, false);
    auto* mirrored = Give<VelocityComponent>(bodied);
    mirrored->mVelocity = {5.0f, 5.0f};
    Run<VelocityComponent>(system);
    EXPECT_NEAR(mEntities->GetFirstComponent<VelocityComponent>(fast)->mVelocity.x, 1000.0f, 1e-2f);
    // Air friction still works without the clamp: 3000 x (1 - 0.55 / 60) is about 2972, hence a
    // bound of 2900 and not 3000.
    EXPECT_GT(unclamped->mVelocity.x, 2900.0f);
    EXPECT_TRUE(Same(mirrored->mVelocity, Vec2f(5.0f, 5.0f)))
        << "a body component without a body keeps the velocity";
}

TEST_F(MotionSystemsTest, StartVelocitySetsItOnceAndLeaves)
{
    // No Run is needed: the work is done when the component is added, and the system only has to
    // exist by then.
    SetStartVelocitySystem system(GetGlobalEventManager(), mEntities.get());
    Entity* entity = At(10.0f, 10.0f);
    auto* velocity = Give<VelocityComponent>(entity);
    // A value unlike the expected one shows that the start velocity replaces the old velocity and
    // is not added to it.
    velocity->mVelocity = {9.0f, 9.0f};
    auto* start = new SetStartVelocityComponent();
    start->velocity = {1.0f, 2.0f};
    start->randomize_speed = {10.0f, 10.0f};
    // Lowest and highest are equal, so the random draw is fixed: speed 10 turned by a quarter
    // gives (0, 10), and the set velocity (1, 2) on top makes (1, 12).
    start->randomize_angle = {1.5707964f, 1.5707964f};
    mEntities->AddComponent(entity, start, true);
    EXPECT_NEAR(velocity->mVelocity.x, 1.0f, 1e-4f);
    EXPECT_NEAR(velocity->mVelocity.y, 12.0f, 1e-4f) << "a quarter turn clockwise points down";
    // Disabled components are searched too, so this proves the component was removed and not
    // merely switched off.
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<SetStartVelocityComponent>(entity), nullptr);

    Entity* without = At(20.0f, 10.0f);
    // Without a velocity to set, the component still removes itself and does not wait for one.
    Give<SetStartVelocityComponent>(without);
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<SetStartVelocityComponent>(without), nullptr);
}

TEST_F(MotionSystemsTest, TheSineWaveTurnsTheVelocityFromLifetimeMinusOne)
{
    SineWaveSystem system(GetGlobalEventManager(), mEntities.get());
    Entity* entity = At(10.0f, 10.0f);
    auto* velocity = Give<VelocityComponent>(entity);
    velocity->mVelocity = {10.0f, 0.0f};
    auto* wave = Give<SineWaveComponent>(entity);
    Run<SineWaveComponent>(system);
    // The lifetime starts at -1, so the turn is sin(-1) x 0.6, about -0.505 radians, and (10, 0)
    // becomes roughly (8.75, -4.84). The lifetime is counted up after it has been used.
    const float angle = std::sin(-1.0f) * 0.6f;
    EXPECT_NEAR(velocity->mVelocity.x, 10.0f * std::cos(angle), 1e-4f);
    EXPECT_NEAR(velocity->mVelocity.y, 10.0f * std::sin(angle), 1e-4f);
    EXPECT_EQ(wave->lifetime, 0);

    velocity->SetEnabledRaw(false);
    system.Update(1.0f / 60.0f);
    // The lifetime stands still while the velocity is disabled, so the wave does not advance
    // unseen.
    EXPECT_EQ(wave->lifetime, 0) << "no velocity, no wave";
}

// Ground for the ray casts is resting powder (and body cells); static liquids are not.
TEST_F(MotionSystemsTest, SimplePhysicsLandsOnGroundStepsUpLowStepsAndStopsAtWalls)
{
    SimplePhysicsSystem system(GetGlobalEventManager(), mEntities.get());
    Fill(0, 200, 300, 20, "sand");
    Fill(120, 197, 3, 3, "sand"); // a step three cells high: a wall
    Fill(60, 198, 3, 2, "sand");  // a step two cells high

    struct Case
    {
        Vec2f start;
        Vec2f velocity;
        bool can_go_up;
        Vec2f expected;
    };
    // One frame moves a sixtieth of the velocity: 1200 is 20 pixels, from 190.5 to 210.5 and so
    // through the ground at 200; 900 is 15 pixels, past the step at 60 or the wall at 120. The
    // last case would drop 10 pixels into the ground, but without can_go_up it does not move at
    // all.
    const Case cases[] = {
        {{20.5f, 190.5f}, {0.0f, 1200.0f}, true, {20.0f, 199.0f}},   // lands just above the ground cell
        {{50.5f, 199.5f}, {900.0f, 0.0f}, true, {60.0f, 197.0f}},    // onto the two-cell step
        {{110.5f, 199.5f}, {900.0f, 0.0f}, true, {119.5f, 199.5f}},  // the wall: the last free point
        {{110.5f, 195.5f}, {0.0f, 600.0f}, false, {110.5f, 195.5f}}, // hits and stays
    };
    std::vector<Entity*> movers;
    for (const Case& c : cases) {
        Entity* entity = At(c.start.x, c.start.y);
        Give<VelocityComponent>(entity)->mVelocity = c.velocity;
        Give<SimplePhysicsComponent>(entity)->can_go_up = c.can_go_up;
        movers.push_back(entity);
    }
    Run<SimplePhysicsComponent>(system);
    for (size_t i = 0; i < movers.size(); ++i) {
        // Half a cell of tolerance, since a mover may end on a cell's corner or at its middle.
        EXPECT_NEAR(movers[i]->GetPosition().x, cases[i].expected.x, 0.51f) << i;
        EXPECT_NEAR(movers[i]->GetPosition().y, cases[i].expected.y, 0.51f) << i;
        // Whatever was hit, the whole velocity is cleared, the sideways part included.
        EXPECT_TRUE(
            Same(mEntities->GetFirstComponent<VelocityComponent>(movers[i])->mVelocity, Vec2f(0.0f, 0.0f)))
            << i;
    }

    // A target outside the simulated area freezes the mover, velocity and all.
    Entity* outside = At(500.0f, 100.0f);
    // 3000 / 60 = 50 pixels would take it to x 550. Unlike a hit, this leaves the velocity as it
    // was.
    Give<VelocityComponent>(outside)->mVelocity = {3000.0f, 0.0f};
    Give<SimplePhysicsComponent>(outside);
    system.Update(1.0f / 60.0f);
    EXPECT_TRUE(Same(outside->GetPosition(), Vec2f(500.0f, 100.0f)));
    EXPECT_TRUE(
        Same(mEntities->GetFirstComponent<VelocityComponent>(outside)->mVelocity, Vec2f(3000.0f, 0.0f)));
}

TEST_F(MotionSystemsTest, AChildFollowsItsParentAtOnceAndEveryFrame)
{
    InheritTransformSystem system(GetGlobalEventManager(), mEntities.get());
    Entity* parent = At(10.0f, 20.0f);
    parent->SetRotationAngle(0.5f);
    Entity* child = At(0.0f, 0.0f);
    // Attached before the component is added, because the first transform is taken from the parent
    // during the add.
    parent->AddChild(child);
    auto* inherit = new InheritTransformComponent();
    inherit->Transform.position = {2.0f, 0.0f};
    mEntities->AddComponent(child, inherit, true);
    // The offset (2, 0) is turned by the parent's 0.5 radians before it is added to (10, 20),
    // giving about (11.76, 20.96).
    EXPECT_NEAR(child->GetPosition().x, 10.0f + 2.0f * std::cos(0.5f), 1e-4f);
    EXPECT_NEAR(child->GetPosition().y, 20.0f + 2.0f * std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(child->GetTransform().rotation.ex.x, std::cos(0.5f), 1e-5f);

    // Only the position, never the rotation; x scale decides the rotation; the parent's rotation wins.
    parent->SetPosition({30.0f, 40.0f});
    inherit->only_position = true;
    child->SetRotationAngle(0.0f);
    child->SetScale({-1.0f, 1.0f});
    Run<InheritTransformComponent>(system);
    // With only_position the child sits exactly on the parent: the offset of 2 pixels is not
    // applied either.
    EXPECT_TRUE(Same(child->GetPosition(), Vec2f(30.0f, 40.0f)));
    EXPECT_FLOAT_EQ(child->GetTransform().rotation.ex.x, 1.0f);
    inherit->rotate_based_on_x_scale = true;
    system.Update(1.0f / 60.0f);
    // The negative x scale set above gives half a turn, so the x axis points left.
    EXPECT_NEAR(child->GetTransform().rotation.ex.x, -1.0f, 1e-6f);
    // The x scale flag is still set here, so this shows which of the two wins.
    inherit->always_use_immediate_parent_rotation = true;
    system.Update(1.0f / 60.0f);
    EXPECT_NEAR(child->GetTransform().rotation.ex.x, std::cos(0.5f), 1e-6f);

    Entity* orphan = At(5.0f, 5.0f);
    auto* lonely = Give<InheritTransformComponent>(orphan);
    EXPECT_TRUE(Same(orphan->GetPosition(), Vec2f(5.0f, 5.0f)));
    // The update is marked as done even without a parent, while the position stays as it was.
    EXPECT_NE(lonely->mUpdateFrame, -1);
}

TEST_F(MotionSystemsTest, RotateTowardsFacesTheClosestTaggedEntityOrKeepsItsRotation)
{
    RotateTowardsSystem system(GetGlobalEventManager(), mEntities.get());
    Entity* turner = At(0.0f, 0.0f);
    // An angle other than 0 tells a rotation that was kept from one that was reset.
    turner->SetRotationAngle(1.0f);
    Give<RotateTowardsComponent>(turner);
    Run<RotateTowardsComponent>(system);
    EXPECT_NEAR(turner->GetTransform().rotation.ex.x, std::cos(1.0f), 1e-6f) << "nobody carries the tag";

    Entity* near_one = At(0.0f, 10.0f);
    mEntities->AddTag(near_one, "player_unit");
    Entity* far_one = At(100.0f, 0.0f);
    mEntities->AddTag(far_one, "player_unit");
    system.Update(1.0f / 60.0f);
    // The tagged entity 10 pixels below is nearer than the one 100 to the right, so the x axis
    // turns to (0, 1).
    EXPECT_NEAR(turner->GetTransform().rotation.ex.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turner->GetTransform().rotation.ex.y, 1.0f, 1e-6f) << "facing down";
}

TEST_F(MotionSystemsTest, SurfaceNormalsFromOpenAirACornerAndInsideGround)
{
    Fill(0, 103, 200, 50, "sand");
    // Together with the floor from row 103 this makes a corner: wall up to x 96, open air from 97.
    Fill(0, 0, 97, 103, "sand");
    CellRaytracer tracer(mWorld->GetChunkMap());
    Vec2f normal(7.0f, 7.0f);
    float distance = -1.0f;
    ASSERT_TRUE(tracer.GetSurfaceNormal({150.0f, 100.0f}, normal, 5.0f, 4, false, &distance));
    EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-6f);
    // The ray length and not the gap, which is only 3 pixels from y 100 to the sand at 103. The
    // normal points towards the ground.
    EXPECT_FLOAT_EQ(distance, 5.0f);

    ASSERT_TRUE(tracer.GetSurfaceNormal({100.0f, 100.0f}, normal, 5.0f, 4, false, &distance));
    EXPECT_NEAR(normal.x, -0.7071f, 1e-3f);
    EXPECT_NEAR(normal.y, 0.7071f, 1e-3f);
    // Matches the length of the mean of the two rays that hit, (-5, 0) and (0, 5): their mean
    // (-2.5, 2.5) is about 3.54 long.
    EXPECT_NEAR(distance, std::sqrt(50.0f) / 2.0f, 1e-4f);

    // Marker values: a failed search must leave the normal untouched, while the distance is set to
    // 0.
    normal = {7.0f, 7.0f};
    EXPECT_FALSE(tracer.GetSurfaceNormal({150.0f, 30.0f}, normal, 5.0f, 4, false, &distance));
    EXPECT_TRUE(Same(normal, Vec2f(7.0f, 7.0f)));
    EXPECT_FLOAT_EQ(distance, 0.0f);
    // With no rays nothing can be hit, even though there is ground in reach.
    EXPECT_FALSE(tracer.GetSurfaceNormal({150.0f, 100.0f}, normal, 5.0f, 0, false, &distance));

    ASSERT_TRUE(tracer.GetSurfaceNormal({150.0f, 104.0f}, normal, 5.0f, 4, false, &distance));
    EXPECT_LT(distance, 0.0f) << "inside ground";
}

TEST_F(MotionSystemsTest, SurfacePlacementPutsTheEntityOnTheFloorAndUnknownTypesPlaceLikeEntity)
{
    MoveToSurfaceOnCreateSystem system(GetGlobalEventManager(), mEntities.get());
    Fill(0, 120, 300, 20, "sand");
    // Both generators are seeded, so the angles of the rays are the same in each run.
    SetGlobalRandomSeed(5.0);
    SetFastRandSeed(5);
    Entity* entity = At(150.5f, 100.5f);
    // Tilted on purpose, so that standing upright afterwards can only come from the placement.
    entity->SetRotationAngle(2.0f);
    auto* move = new MoveToSurfaceOnCreateComponent();
    move->ray_count = 8;
    // An unknown type name reads as ENTITY after its message.
    NodePtr node(kuvo::CXmlNode::CreateNewNode());
    node->AddAttribute("type", kuvo::CAnyValue(std::string("FLOOR")));
    ReadXml(*move, node.get());
    EXPECT_EQ(move->type, MOVETOSURFACE_TYPE::ENTITY);
    EXPECT_NE(TakeLog().find("FLOOR"), std::string::npos);

    // Added last, after the attributes are read, because the placement happens during the add and
    // the component then leaves.
    mEntities->AddComponent(entity, move, true);
    EXPECT_NEAR(entity->GetPosition().y, 118.0f, 1.0f) << "two pixels above the floor";
    EXPECT_NEAR(entity->GetTransform().rotation.ex.x, 1.0f, 1e-5f) << "standing upright";
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<MoveToSurfaceOnCreateComponent>(entity), nullptr);

    Entity* far_away = At(150.5f, 30.5f);
    Give<MoveToSurfaceOnCreateComponent>(far_away);
    // The floor is 89.5 pixels below this start; with no hit the entity must not move at all.
    EXPECT_TRUE(Same(far_away->GetPosition(), Vec2f(150.5f, 30.5f))) << "no surface in reach";
}

TEST_F(MotionSystemsTest, TheShippedDummyFindsGroundAsFarBelowAsTheYardSetsItAtAnyStartAngle)
{
    MoveToSurfaceOnCreateSystem system(GetGlobalEventManager(), mEntities.get());
    // The yard sets its dummies over the highest hills, and lower hills lie farther below than this:
    // 44 pixels is as deep as four rays of 64 reach on flat ground whatever their start angle.
    Fill(0, 344, 512, 40, "sand");
    // Each seed gives another start angle, so the loop samples the turn between the best and the
    // worst ray position.
    for (int seed = 1; seed <= 24; ++seed) {
        // Seeds far apart: the first draws of nearby seeds give nearly the same start angle.
        SetFastRandSeed(seed * 104729);
        Entity* dummy = Load("data/entities/props/target_dummy.xml", 250.0f, 300.0f);
        ASSERT_NE(dummy, nullptr);
        EXPECT_FLOAT_EQ(dummy->GetPosition().y, 344.0f) << "seed " << seed << ": on the ground, not in the air";
    }
}

} // namespace
