// Bodies handled by hand and made from files: ragdolls from part images, the pick-up's grab, carry and
// throw, knives that stick, and images of materials put into the world.

#include "component_updators/physics/physics_pick_up_system.h"
#include "component_updators/physics/physics_ragdoll_system.h"
#include "component_updators/physics/physics_throwable_system.h"
#include "components/physics/velocity_component.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"
#include "utils/random/random_stream.h"
#include "vector2_compare.h"

#include <box2d/b2_weld_joint.h>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using ZEF::Entity;
using Vec2 = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

// Drives the ragdoll, pick-up and throwable systems over a fixture world, with bodies made from
// hand-filled masks, ragdoll lists and material images, and checks the joints, velocities, cells
// and log text that result. Most tests call a system's methods directly instead of running whole
// frames, so the order of calls in a test stands for the order of frames, and bodies stay where
// they were put between calls. Loaded ragdoll descriptions live in a cache shared between tests,
// which is why it is emptied before and after each one. Limits in the physics context act when a
// list is loaded, so a changed limit shows only after the cache is cleared.
constexpr const char* kDots = "tests/gameplay/data/ragdolls/dots.txt";

// Owns the pick-up and throwable systems, built on the base fixture's entity manager. The ragdoll
// loader is static and needs no instance here.
class PhysicsHandlingTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        ClearRagdollCache();
        mPickUp = std::make_unique<PhysicsPickUpSystem>(GetGlobalEventManager(), mEntities.get());
        mPickUp->InitSelf();
        mThrowable = std::make_unique<PhysicsThrowableSystem>(GetGlobalEventManager(), mEntities.get());
        mThrowable->InitSelf();
        mPickUp->Update(1.0f / 60.0f);
    }
    void TearDown() override
    {
        // Entities go first, while both systems still exist, because removing a component reaches
        // its system: the pick-up lets go of its joint at that moment. The flush then carries out
        // the component deletes that were put off.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        PhysicsSystemsFixture::TearDown();
        mPickUp.reset();
        mThrowable.reset();
        ClearRagdollCache();
    }
    // A block of wood cells w x h with its top-left cell at (x, y).
    b2Body* Block(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        // Every mask cell is set, so the body gets w * h cells: a 9 x 5 block has 45. With one
        // material throughout, a block's size alone decides its weight.
        grid::IntMap mask(w, h);
        for (int32_t i = 0; i < w * h; ++i) {
            mask.GetData()[i] = 1;
        }
        return mBodies->CreatePhysicsBody(x, y, mask, Material("wood"), false, nullptr);
    }
    // Loads a ragdoll at the fixed position (100, 50), from which the expected joint positions are
    // counted. An empty result means the request was refused. When joints is given, the loader
    // fills it alongside the bodies.
    std::vector<b2Body*> Ragdoll(const std::string& file, float facing, const std::string& material,
                                 std::vector<Vec2>* joints = nullptr)
    {
        RagdollRequest request;
        request.file = file;
        request.position = Vec2(100.0f, 50.0f);
        request.facing = facing;
        request.material = material;
        request.joint_positions = joints;
        std::vector<b2Body*> bodies;
        PhysicsRagdollSystem::LoadRagdoll(request, bodies);
        return bodies;
    }

    std::unique_ptr<PhysicsPickUpSystem> mPickUp;
    std::unique_ptr<PhysicsThrowableSystem> mThrowable;
};

// [SECTION] Ragdolls

TEST_F(PhysicsHandlingTest, RagdollPartsAreJoinedWhereTheirImagesOverlap)
{
    // The returned pointer belongs to the cache and stays the same for a repeated request, so
    // comparing pointers below shows whether a description was reused. It must not be kept across
    // ClearRagdollCache.
    const RagdollData* data = GetRagdollData(kDots, 1.0f);
    ASSERT_EQ(data->parts.size(), 2u) << "the empty line between them is skipped, the CR dropped";
    ASSERT_EQ(data->joints.size(), 1u);
    // The joint is held in picture pixels; the world position is worked out only when bodies are
    // made, so one description serves any position.
    EXPECT_EQ(data->joints[0].x, 7);
    EXPECT_EQ(data->joints[0].y, 3);
    EXPECT_EQ(data->joints[0].part_b, 1);
    EXPECT_EQ(GetRagdollData(kDots, 1.0f), data) << "the second request loads nothing";
    EXPECT_NE(GetRagdollData(kDots, -1.0f), data) << "each facing is a description of its own";

    const size_t joints_before = mBodies->GetJoints().size();
    std::vector<Vec2> positions;
    const std::vector<b2Body*> bodies = Ragdoll(kDots, 1.0f, "wood", &positions);
    ASSERT_EQ(bodies.size(), 2u);
    ASSERT_EQ(positions.size(), 1u) << "stored at the first part's index";
    EXPECT_EQ(positions[0], Vec2(99.5f, 45.5f)) << "(100 - 8 + 7, 50 - 8 + 3), the pixel's centre";
    EXPECT_EQ(mBodies->GetJoints().size(), joints_before + 1);
    for (b2Body* body : bodies) {
        grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(bridge->mRagdoll, 1);
        EXPECT_EQ(bridge->mCells.front()->GetPlatformType(), 0) << "ragdoll parts are no ground";
        // In Box2D, fixtures that share a negative group index never collide. The parts overlap at
        // their joints, and without this the contacts would push them apart against the joints.
        EXPECT_EQ(body->GetFixtureList()->GetFilterData().groupIndex, -1);
    }
}

TEST_F(PhysicsHandlingTest, RagdollFilesMirrorsAndRefusals)
{
    // A facing of -1 flips each image left to right as it is loaded, so the mirrored pixels are
    // stored in the description itself.
    const RagdollData* mirrored = GetRagdollData("tests/gameplay/data/ragdolls/row.txt", -1.0f);
    ASSERT_EQ(mirrored->parts.size(), 1u);
    const RagdollImage& row = *mirrored->parts[0].image;
    for (int x = 0; x < 4; ++x) {
        // The low byte tells the pixels apart: the mirrored row reads 40, 30, 20, 10, so x = 0
        // holds what was the last pixel of the file's row.
        EXPECT_EQ(row.GetData()[x] & 0xFFu, static_cast<uint32_t>(40 - 10 * x)) << "ABCD becomes DCBA";
    }

    // One request and its outcome: the number of bodies expected and a piece of log text, or null
    // where the log is not checked.
    struct Case
    {
        const char* file;
        const char* material;
        size_t bodies;
        const char* log;
    };
    // The extension is matched without regard to case, but it has to be there. An image that can't
    // be loaded costs only its own part, leaving the two others, while an unknown material leaves
    // no bodies at all.
    const Case cases[] = {
        {"tests/gameplay/data/ragdolls/dots_upper.TXT", "wood", 2, nullptr},
        {"tests/gameplay/data/ragdolls/dot_a.png", "wood", 0,
         "not .txt file: tests/gameplay/data/ragdolls/dot_a.png"},
        {"tests/gameplay/data/ragdolls/dots", "wood", 0, "not .txt file"},
        {"tests/gameplay/data/ragdolls/missing_middle.txt", "wood", 2,
         "couldn't load image: "
         "tests/gameplay/data/ragdolls/no_such.png"},
        {kDots, "no_such_material", 0, nullptr},
    };
    for (const Case& test : cases) {
        // Drops what earlier cases logged, so that a match below can only come from this request.
        TakeLog();
        EXPECT_EQ(Ragdoll(test.file, 1.0f, test.material).size(), test.bodies) << test.file;
        if (test.log) {
            EXPECT_NE(TakeLog().find(test.log), std::string::npos) << test.file;
        }
    }
}

// A part without pixels makes no body: the last body takes its place, and its joint position with it.
TEST_F(PhysicsHandlingTest, AFailedPartsJointPositionsFollowTheBodiesThatStay)
{
    std::vector<Vec2> positions;
    const std::vector<b2Body*> bodies =
        Ragdoll("tests/gameplay/data/ragdolls/clear_first.txt", 1.0f, "wood", &positions);
    ASSERT_EQ(bodies.size(), 3u);
    // Parts 1 to 3 share one pixel: 1 and 3 hold a joint position, 2 none; part 3 now stands first.
    const Vec2 joint(99.5f, 45.5f);
    // Of parts 0 to 3, part 0 makes no body and the last one moves into its slot, so the order is
    // 3, 1, 2. The positions must be moved in the same way, giving joint, joint and zero; a plain
    // shift would give joint, zero, joint.
    EXPECT_EQ(positions, (std::vector<Vec2>{joint, joint, Vec2(0.0f, 0.0f)}));
}

// A list naming one full image 2,000 times: every pair of parts overlaps everywhere, so without the
// caps its joints alone would fill the memory.
TEST_F(PhysicsHandlingTest, ARagdollFileKeepsAtMostTheCappedPartsAndJointsPerPair)
{
    TakeLog();
    const RagdollData* data = GetRagdollData("tests/gameplay/data/ragdolls/repeated.txt", 1.0f);
    ASSERT_EQ(data->parts.size(), 16u) << "RAGDOLL_MAX_PARTS";
    // 16 parts form 16 * 15 / 2 = 120 pairs, and 4 joints for each make 480.
    EXPECT_EQ(data->joints.size(), 16u * 15u / 2u * 4u) << "RAGDOLL_MAX_JOINTS_PER_PAIR for each pair";
    const std::string log = TakeLog();
    const std::string line = "names 2000 parts, more than 16 (RAGDOLL_MAX_PARTS): the first ones kept";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    // Searching again from one character past the first match finds nothing if the line was logged
    // once, not once for each dropped part.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "one line";

    GetPhysicsContext().ragdoll_max_parts = 3;
    GetPhysicsContext().ragdoll_max_joints_per_pair = 0;
    // Without this the description with 16 parts would come from the cache and the new limits
    // would go unseen.
    ClearRagdollCache();
    const std::vector<b2Body*> bodies = Ragdoll("tests/gameplay/data/ragdolls/repeated.txt", 1.0f, "wood");
    EXPECT_EQ(bodies.size(), 3u);
    // A cap of 0 joints is a valid setting: the three bodies are still made, just not joined.
    EXPECT_TRUE(GetRagdollData("tests/gameplay/data/ragdolls/repeated.txt", 1.0f)->joints.empty());
    GetPhysicsContext().ragdoll_max_parts = 16;
    GetPhysicsContext().ragdoll_max_joints_per_pair = 4;

    // The pictures' pixels together: three 8 x 8 parts fit in 255, the fourth is dropped with the rest.
    GetPhysicsContext().ragdoll_max_pixels = 3 * 64 + 63;
    ClearRagdollCache();
    TakeLog();
    // Three parts take 3 * 64 = 192 pixels; a fourth would make 256, one more than the limit of
    // 255.
    EXPECT_EQ(GetRagdollData("tests/gameplay/data/ragdolls/repeated.txt", 1.0f)->parts.size(), 3u);
    const std::string pixels_log = TakeLog();
    const std::string pixels_line =
        "its parts from tests/gameplay/data/ragdolls/block.png on hold more than 255 "
        "pixels together (RAGDOLL_MAX_PIXELS): dropped\n";
    ASSERT_NE(pixels_log.find(pixels_line), std::string::npos) << pixels_log;
    EXPECT_EQ(pixels_log.find(pixels_line, pixels_log.find(pixels_line) + 1), std::string::npos)
        << "one line";
    // Puts the limit back, then empties the cache so that no description cut short by the small
    // limit is handed out later.
    GetPhysicsContext().ragdoll_max_pixels = 16 * 64 * 64;
    ClearRagdollCache();
}

// A death's push and joint kind draw from the engine generators, that is from the random stream current
// on the thread (the running system's): the same stream gives the same velocities, another stream other
// ones, and the draws step that stream alone.
TEST_F(PhysicsHandlingTest, ARagdollsPushDrawsFromTheCurrentRandomStream)
{
    // Makes the given stream current for one load and returns x and y of each body's velocity. The
    // stream is taken by reference so the caller can see that it advanced. The velocities are read
    // right after loading, before a world step could change them, so bodies left from an earlier
    // call do not matter.
    auto velocities = [this](kuvo::RandomStream& stream) {
        kuvo::ScopedRandomStream scope(&stream);
        RagdollRequest request;
        request.file = kDots;
        request.position = Vec2(100.0f, 50.0f);
        request.material = "wood";
        request.impulse_velocity = Vec2(300.0f, -200.0f);
        std::vector<b2Body*> bodies;
        PhysicsRagdollSystem::LoadRagdoll(request, bodies);
        std::vector<float> out;
        for (const b2Body* body : bodies) {
            out.push_back(body->GetLinearVelocity().x);
            out.push_back(body->GetLinearVelocity().y);
        }
        return out;
    };
    // Notes the first number the default generator gives after seed 77, then seeds it again. If
    // the load drew from that generator, the next FastRand would give a later number instead.
    SetFastRandSeed(77);
    const int expected = FastRand();
    SetFastRandSeed(77);
    const kuvo::RandomStream start = kuvo::MakeRandomStream(1234u, "ragdoll");
    // The load works on a copy, so that start stays untouched for the comparison and for the
    // repeat.
    kuvo::RandomStream stream = start;
    const std::vector<float> first = velocities(stream);
    EXPECT_EQ(FastRand(), expected) << "the default generator was drawn";
    // A change in either of the stream's two generators is enough.
    EXPECT_TRUE(stream.fast != start.fast || stream.park_miller != start.park_miller)
        << "the stream was not drawn";
    ASSERT_EQ(first.size(), 4u);
    kuvo::RandomStream again = start;
    // Exact float equality is meant: the same draws in the same order must give identical
    // velocities.
    EXPECT_EQ(velocities(again), first);
    kuvo::RandomStream other = kuvo::MakeRandomStream(999u, "ragdoll");
    EXPECT_NE(velocities(other), first) << "the spread follows the stream";
}

TEST_F(PhysicsHandlingTest, ARagdollEntityFollowsItsFirstBodyWhileItLives)
{
    PhysicsRagdollSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    std::vector<b2Body*> bodies = Ragdoll(kDots, 1.0f, "wood");
    ASSERT_FALSE(bodies.empty());
    Entity* entity = mEntities->CreateEntity();
    auto* component = new PhysicsRagdollComponent();
    // The component holds a pointer to the list, not a list of its own, so the vector has to
    // outlive the updates that read it.
    component->bodies = &bodies;
    mEntities->AddComponent(entity, component, true);
    system.UpdateComponent(entity, component);
    const b2Vec2 at = Box2DToWorld(bodies[0]->GetPosition());
    EXPECT_EQ(entity->GetPosition(), Vec2(at.x, at.y));

    // Moves the entity off the body, so that any further following would show in its position.
    entity->SetPosition(Vec2(1.0f, 2.0f));
    mBodies->ReleaseBody(bodies[0]);
    system.UpdateComponent(entity, component);
    EXPECT_EQ(entity->GetPosition(), Vec2(1.0f, 2.0f)) << "a released first body is not followed";
    // With a null first entry the entity stays put, even though the second body is alive: there is
    // no falling back to the next part.
    std::vector<b2Body*> none{nullptr, bodies[1]};
    component->bodies = &none;
    system.UpdateComponent(entity, component);
    EXPECT_EQ(entity->GetPosition(), Vec2(1.0f, 2.0f));
}

// [SECTION] Pick-up

TEST_F(PhysicsHandlingTest, TheGrabTakesTheLighterBodyAndTheRightOneOnATie)
{
    // Widths of the blocks on either side of the grab point. Both are 6 cells high and of wood, so
    // 3 against 5 means 18 cells against 30.
    struct Case
    {
        int left_width;
        int right_width;
        bool expect_left;
    };
    const Case cases[] = {{3, 5, true}, {5, 3, false}, {4, 4, false}};
    int32_t x = 60;
    for (const Case& test : cases) {
        const Vec2i at(x, 100);
        // The left block ends at column x - 2 and the right one starts at x + 2, so both are
        // equally far from the grab point and distance cannot decide.
        b2Body* left = Block(x - 1 - test.left_width, 103, test.left_width, 6);
        b2Body* right = Block(x + 2, 103, test.right_width, 6);
        auto* c = new PhysicsPickUpComponent();
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition(Vec2(static_cast<float>(x), 100.0f));
        mEntities->AddComponent(entity, c, true);
        mPickUp->PickUp(entity, c, at);
        ASSERT_NE(c->leftJoint, nullptr) << x;
        // The held body is the joint's body B. A single grip goes into leftJoint whichever side
        // the body is on, and rightJoint stays null.
        EXPECT_EQ(c->leftJoint->GetBodyB(), test.expect_left ? left : right) << x;
        EXPECT_EQ(c->rightJoint, nullptr);
        EXPECT_FALSE(c->isBroken);
        // Moves on to free ground, so that the blocks of the last case are out of reach.
        x += 60;
    }
    EXPECT_EQ(TakeLog().find("couldn't find anything"), std::string::npos);
}

TEST_F(PhysicsHandlingTest, TheGripSwingsUpAndABodyPulledAwayDrops)
{
    GetPhysicsContext().pickup_enabled = true;
    auto* c = new PhysicsPickUpComponent();
    Entity* entity = mEntities->CreateEntity();
    entity->SetPosition(Vec2(100.0f, 100.0f));
    mEntities->AddComponent(entity, c, true);
    for (int frame = 1; frame <= 80; ++frame) {
        mPickUp->UpdateComponent(entity, c);
        // The rotation's x axis is (cos, sin), so atan2 of its y and x gives the tilt.
        const float angle = std::atan2(c->transform.rotation.ex.y, c->transform.rotation.ex.x);
        // Checks both directions at once: frames 1 to 78 stay below the limit, 79 and 80 have
        // reached it. A change to the swing's step or to kPickUpTiltLimit moves this frame number.
        EXPECT_EQ(angle >= kPickUpTiltLimit, frame >= 79) << frame;
    }
    EXPECT_TRUE(c->isBroken) << "idle: nothing held";

    b2Body* crate = Block(96, 105, 9, 5);
    mPickUp->PickUp(entity, c, Vec2i(100, 100));
    ASSERT_NE(c->leftJoint, nullptr);
    EXPECT_EQ(c->leftJoint->GetBodyB(), crate);
    mPickUp->UpdateComponent(entity, c);
    ASSERT_NE(c->leftJoint, nullptr) << "a grip at hand holds";
    // Only the entity moves, 200 pixels to the right. No world step runs here, so the crate stays
    // behind and the grip is stretched.
    entity->SetPosition(Vec2(300.0f, 100.0f));
    mPickUp->UpdateComponent(entity, c);
    EXPECT_NE(c->leftJoint, nullptr) << "flagged in the first frame";
    mPickUp->UpdateComponent(entity, c);
    EXPECT_EQ(c->leftJoint, nullptr) << "let go in the second";
    EXPECT_TRUE(c->isBroken);

    GetPhysicsContext().pickup_enabled = false;
    // Starts from a level grip, where ex.y, the sine of the tilt, is 0; even one step of the swing
    // would make it nonzero.
    c->transform.rotation.SetAngle(0.0f);
    mPickUp->UpdateComponent(entity, c);
    EXPECT_EQ(c->transform.rotation.ex.y, 0.0f) << "with the setting off nothing happens, not even the swing";
}

TEST_F(PhysicsHandlingTest, AThrowReleasesTheBodyThenLooksForAnother)
{
    b2Body* crate = Block(96, 105, 9, 5);
    auto* c = new PhysicsPickUpComponent();
    Entity* entity = mEntities->CreateEntity();
    entity->SetPosition(Vec2(100.0f, 100.0f));
    mEntities->AddComponent(entity, c, true);
    TakeLog();
    mPickUp->PickUp(entity, c, Vec2i(100, 100));
    // PickUp while holding something throws it first and then searches at the new point. Nothing
    // lies near (400, 400), so both log lines appear and the hand ends up empty.
    mPickUp->PickUp(entity, c, Vec2i(400, 400));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("throwing the physics\n"), std::string::npos);
    EXPECT_NE(log.find("Pick up - couldn't find anything\n"), std::string::npos);
    EXPECT_EQ(c->leftJoint, nullptr);
    EXPECT_TRUE(crate->IsAwake());

    // A held body destroyed by the world is forgotten, not destroyed twice.
    mPickUp->PickUp(entity, c, Vec2i(100, 100));
    ASSERT_NE(c->leftJoint, nullptr);
    // Box2D destroys a body's joints together with the body, so from here on the component's
    // leftJoint is stale and must not be followed, only asked about through IsJointDestroyed.
    mBodies->ReleaseBody(crate);
    EXPECT_TRUE(mPickUp->IsJointDestroyed(c->leftJoint));
    mEntities->RemoveComponent(entity, c);
    // Reading c after its removal works because component deletes are put off until the flush in
    // TearDown. The removal has cleared the joint pointer.
    EXPECT_EQ(c->leftJoint, nullptr);
}

TEST_F(PhysicsHandlingTest, AHeldBodyIsNoGroundUntilItIsLetGoOf)
{
    // The crate is ground lying about, none while held (its carrier does not stand on it), and ground
    // again once thrown or pulled out of the grip; a ragdoll's part stays none.
    GetPhysicsContext().pickup_enabled = true;
    b2Body* crate = Block(96, 105, 9, 5);
    grid::PhysicsBridge* bridge = GetPhysicsBridge(crate);
    ASSERT_NE(bridge, nullptr);
    // Counts afresh on each call the cells whose platform type is 1, that is ground. Comparing
    // with the full count catches a change that reaches only some of the cells.
    auto ground_cells = [bridge]() {
        int32_t count = 0;
        for (grid::CSolidCell* cell : bridge->mCells) {
            count += cell->GetPlatformType() == 1 ? 1 : 0;
        }
        return count;
    };
    const auto all = static_cast<int32_t>(bridge->mCells.size());
    ASSERT_EQ(all, 45);
    EXPECT_EQ(ground_cells(), all);
    auto* c = new PhysicsPickUpComponent();
    Entity* entity = mEntities->CreateEntity();
    entity->SetPosition(Vec2(100.0f, 100.0f));
    mEntities->AddComponent(entity, c, true);
    mPickUp->PickUp(entity, c, Vec2i(100, 100));
    ASSERT_NE(c->leftJoint, nullptr);
    EXPECT_EQ(ground_cells(), 0) << "held";
    mPickUp->PickUp(entity, c, Vec2i(400, 400));
    EXPECT_EQ(ground_cells(), all) << "thrown";
    mPickUp->PickUp(entity, c, Vec2i(100, 100));
    ASSERT_NE(c->leftJoint, nullptr);
    entity->SetPosition(Vec2(300.0f, 100.0f));
    // Two updates are needed: the first only flags the stretched grip, the second releases it and
    // gives the cells their type back.
    mPickUp->UpdateComponent(entity, c);
    mPickUp->UpdateComponent(entity, c);
    EXPECT_EQ(c->leftJoint, nullptr);
    EXPECT_EQ(ground_cells(), all) << "pulled out of the grip";

    // A block made a ragdoll's part, as the ragdoll loader makes its parts.
    bridge->mRagdoll = 1;
    SetCellsPlatformType(bridge, 0);
    entity->SetPosition(Vec2(100.0f, 100.0f));
    // The grab point is taken from the body's present place. For an origin at the block's corner
    // (96, 105), adding 4 and taking off 5 gives (100, 100), the point used before.
    mPickUp->PickUp(entity, c,
                    Vec2i(static_cast<int32_t>(Box2DToWorld(crate->GetPosition()).x) + 4,
                          static_cast<int32_t>(Box2DToWorld(crate->GetPosition()).y) - 5));
    ASSERT_NE(c->leftJoint, nullptr);
    mPickUp->PickUp(entity, c, Vec2i(400, 400));
    // Letting go must look at mRagdoll before making cells ground again, or every thrown ragdoll
    // part would turn into a platform.
    EXPECT_EQ(ground_cells(), 0) << "a ragdoll's part thrown";
}

// [SECTION] Knife-style sticking

TEST_F(PhysicsHandlingTest, AKnifeSticksOnlyAtSpeedAndOnlyIntoAnotherBody)
{
    // The knife covers columns 198 to 200 and the crate starts at 203, leaving two empty columns
    // between them: near enough to stick without touching.
    b2Body* knife = Block(198, 99, 3, 2);
    b2Body* crate = Block(203, 92, 10, 16);
    Entity* entity = mEntities->CreateEntity();
    entity->SetPosition(Vec2(200.0f, 100.0f));
    auto* body = new PhysicsBodyComponent();
    // The body comes from Block and not from the component, so its pointer and its id are filled
    // in together by hand.
    body->mBody = knife;
    body->mBodyId = GetBodyId(knife);
    body->is_external = true;
    mEntities->AddComponent(entity, body, true);
    auto* velocity = new VelocityComponent();
    mEntities->AddComponent(entity, velocity, true);
    auto* c = new PhysicsThrowableComponent();
    c->attach_to_surfaces_knife_style = true;
    mEntities->AddComponent(entity, c, true);
    HandBuffer<PhysicsThrowableComponent>(*mThrowable);

    const size_t joints = mBodies->GetJoints().size();
    velocity->mVelocity = Vec2(60.0f, 0.0f);
    // Many updates at the lower speed show that slowness is not made up for by time; at 70 px/s a
    // single update is enough.
    for (int frame = 0; frame < 20; ++frame) {
        mThrowable->UpdateComponent(entity, c);
    }
    EXPECT_FALSE(c->mHasJoint) << "60 px/s is below the attach speed";
    velocity->mVelocity = Vec2(70.0f, 0.0f);
    mThrowable->UpdateComponent(entity, c);
    EXPECT_TRUE(c->mHasJoint);
    ASSERT_EQ(mBodies->GetJoints().size(), joints + 1);
    // The new joint is the last in the list, and its body B is the body that was hit.
    EXPECT_EQ(mBodies->GetJoints().back().bodyB, crate);

    Message_ItemPickUp pick_up;
    mEntities->SendMessage(entity, &pick_up);
    EXPECT_FALSE(c->mHasJoint) << "picked up, it may stick anew";

    // Into the ground (no body) it never sticks.
    mBodies->ReleaseBody(crate);
    // Rock cells fill the very rectangle the crate had, with the velocity still at 70, so the kind
    // of obstacle is the only thing that differs from the throw that stuck.
    Fill(203, 92, 10, 16, "rock");
    for (int frame = 0; frame < 5; ++frame) {
        mThrowable->UpdateComponent(entity, c);
    }
    EXPECT_FALSE(c->mHasJoint);
}

TEST_F(PhysicsHandlingTest, TheShippedKnifeFliesNoFasterThanItsThrowAllows)
{
    // Distance from the knife to its target, and the speed expected from it. The speed follows the
    // distance up to 180 px/s: 100 pixels give 100, while 300 are held to 180.
    struct Case
    {
        float length;
        float speed;
    };
    const Case cases[] = {{300.0f, 180.0f}, {100.0f, 100.0f}};
    float x = 100.0f;
    for (const Case& test : cases) {
        Entity* knife = Load("data/entities/props/throwing_knife.xml", x, 100.0f);
        Frame();
        Message_ThrowItem thrown;
        thrown.mPos = {x, 100.0f};
        thrown.mTarget = {x + test.length, 100.0f};
        mEntities->SendMessage(knife, &thrown);
        PhysicsBodyComponent* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(knife);
        ASSERT_NE(body->mBody, nullptr);
        // Read straight after the message, with no frame in between, so gravity and damping have
        // not yet changed the speed.
        const b2Vec2 v = body->mBody->GetLinearVelocity();
        EXPECT_NEAR(Box2DToWorldScale(static_cast<float>(v.Length())), test.speed, 0.01f) << test.length;
        x += 150.0f;
    }
}

// [SECTION] Images of materials

TEST_F(PhysicsHandlingTest, MaterialImagesMakeLooseCellsAndOneBodyPerSolidMaterial)
{
    grid::IntMap image(8, 3);
    // Row 0 is sand, row 1 is empty (-1), and row 2 has wood at x = 0, 1, 2, 6 and 7. That makes
    // two separate blobs with 5 cells in all.
    for (int x = 0; x < 8; ++x) {
        image.GetData()[x] = Material("sand");
        image.GetData()[x + 8] = -1;
        image.GetData()[x + 16] = x < 3 || x > 5 ? Material("wood") : -1;
    }
    const size_t bodies = mBodies->GetBodies().size();
    b2Body* body = mWorld->PlaceMaterialImage(20, 20, image, false);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(mBodies->GetBodies().size(), bodies + 1) << "two blobs of one material: one body";
    EXPECT_EQ(GetPhysicsBridge(body)->mCells.size(), 5u);
    ASSERT_NE(mWorld->GetChunkMap()->GetCell(24, 20), nullptr);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(24, 20)->GetMaterial(), Material("sand"));
    // The image is changed in place: pixels that became loose cells are set to -1. A caller who
    // wants to place it again needs a copy.
    EXPECT_EQ(image.GetData()[0], -1) << "placed loose pixels are marked";

    kuvo::CArray2D<uint32_t> colors(2, 1);
    // Only the first pixel is set; the second keeps the array's initial value and counts as
    // transparent.
    colors.GetData()[0] = 0xFF0000FFu;
    // Null is the normal result for a material that makes loose cells, so the cell itself has to
    // be looked at to see that something was placed.
    EXPECT_EQ(mWorld->CreateFromImage(40, 40, &colors, Material("water"), nullptr, true), nullptr);
    ASSERT_NE(mWorld->GetChunkMap()->GetCell(40, 40), nullptr);
    // The cell takes its colour from the image's pixel.
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(40, 40)->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(41, 40), nullptr) << "a transparent pixel makes nothing";
    EXPECT_EQ(mWorld->CreateFromImage(40, 40, &colors, 100000, nullptr, true), nullptr);
    // The same picture in a solid material gives a body, even from a single opaque pixel.
    EXPECT_NE(mWorld->CreateFromImage(50, 50, &colors, Material("wood"), nullptr, true), nullptr);
}

} // namespace
