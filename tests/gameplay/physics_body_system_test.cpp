// The body system: bodies built from entity files, entity and body kept in step, and the destroyed-body
// lists through which everyone learns that a body is gone.

#include "component_framework/entityserializer/entity_binary.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/player/character_box_step.h"
#include "component_xml_support.h"
#include "components/physics/physics_image_shape_component.h"
#include "components/physics/physics_shape_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "grid/cells/cell.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics_systems_fixture.h"
#include "reflection/serializer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

namespace {

using ZEF::Entity;

using PhysicsBodySystemTest = PhysicsSystemsFixture;

PhysicsBodyComponent* BodyOf(ZEF::EntityManager& entities, Entity* entity)
{
    return entities.GetFirstComponentIncludingDisabled<PhysicsBodyComponent>(entity);
}

TEST_F(PhysicsBodySystemTest, TheCrateFallsOntoTerrainRestsAndItsEntityFollowsTheBody)
{
    Fill(100, 300, 200, 12, "rock");
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    ASSERT_NE(crate, nullptr);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->mBody, nullptr) << "built when the entity was complete";
    EXPECT_NE(body->mBodyId, 0u);
    EXPECT_EQ(GetPhysicsBridge(body->mBody)->mCells.size(), 20u * 20u - 4u);
    EXPECT_EQ(body->mPixelCount, 20 * 20 - 4);
    // The image is centred: the entity point is the body point half the picture in.
    EXPECT_FLOAT_EQ(Box2DToWorldScale(body->mLocalPosition.x), 10.0f);
    EXPECT_TRUE(body->mRefreshed);

    Frames(240);
    EXPECT_LT(body->mBody->GetLinearVelocity().Length(), 0.05f) << "at rest";
    EXPECT_NEAR(crate->GetPosition().y, 300.0f - 10.0f, 3.0f)
        << "the crate's centre lies half a crate above the ground";
    const b2Vec2 point = Box2DToWorld(b2Mul(body->mBody->GetTransform(), body->mLocalPosition));
    EXPECT_FLOAT_EQ(crate->GetPosition().x, point.x);
    EXPECT_FLOAT_EQ(crate->GetPosition().y, point.y);
}

// A body's grid record names its entity and whether that entity is an item, and forgets both when the
// component goes.
TEST_F(PhysicsBodySystemTest, TheGridRecordNamesItsEntityAndMarksAnItemUntilTheComponentGoes)
{
    Entity* flask = Load("data/entities/items/potion.xml", 150.0f, 100.0f);
    Entity* crate = Load("data/entities/props/crate.xml", 250.0f, 100.0f);
    ASSERT_NE(flask, nullptr);
    ASSERT_NE(crate, nullptr);
    PhysicsBodyComponent* flask_body = BodyOf(*mEntities, flask);
    grid::PhysicsBridge* flask_record = GetPhysicsBridge(flask_body->mBody);
    grid::PhysicsBridge* crate_record = GetPhysicsBridge(BodyOf(*mEntities, crate)->mBody);
    ASSERT_NE(flask_record, nullptr);
    ASSERT_NE(crate_record, nullptr);
    EXPECT_TRUE(flask_record->mIsItem);
    EXPECT_NE(flask_record->mEntityId, 0);
    EXPECT_FALSE(crate_record->mIsItem);
    EXPECT_NE(crate_record->mEntityId, 0);
    flask_body->on_death_really_leave_body = true;
    mEntities->RemoveComponent(flask, flask_body);
    EXPECT_FALSE(flask_record->mIsItem);
    EXPECT_EQ(flask_record->mEntityId, 0);
}

// The bodies' impacts carry the game's frame, which the body system matches in the next frame: a crate
// falling onto rock is told of its landing although the game's frame runs far ahead of the cell world's.
TEST_F(PhysicsBodySystemTest, ACrateLandingOnRockHearsOfTheImpactByTheGamesFrame)
{
    int32_t game_frame = 5000;
    GetPhysicsContext().game_frame = &game_frame;
    mBodies->SetGameFrame(&game_frame);
    struct Impacts : public IMessageHandler<Message_PhysicsBodyCollision>
    {
        void HandleMessage(Entity* entity, Message_PhysicsBodyCollision* message) override
        {
            receivers.push_back(entity);
            speeds.push_back(std::hypot(message->collision_velocity.x, message->collision_velocity.y));
        }
        std::vector<Entity*> receivers;
        std::vector<float> speeds;
    } impacts;
    Fill(100, 300, 200, 12, "rock");
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    for (int32_t i = 0; i < 120; ++i) {
        ++game_frame;
        Frame();
    }
    ASSERT_FALSE(impacts.receivers.empty()) << "no impact reached the crate";
    EXPECT_EQ(impacts.receivers[0], crate);
    EXPECT_GT(impacts.speeds[0], 100.0f) << "the landing, after a fall of about 80 pixels";
    mBodies->SetGameFrame(nullptr);
}

// A generator whose one pixel scene, while it waits, covers the box it is given.
class WaitingSceneTerrain : public ProceduralTerrain
{
public:
    grid::CellData* GetMaterialAt(int32_t /*x*/, int32_t /*y*/) override { return nullptr; }
    bool IsInsidePixelScene(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const override
    {
        return waiting && x1 >= 150 && y1 >= 150 && x0 <= 250 && y0 <= 250;
    }
    bool waiting = true;
};

// A body that waits for the world sleeps while a pixel scene still to be placed lies under it, and wakes
// once the scene is in.
TEST_F(PhysicsBodySystemTest, ABodyWaitingForTheWorldSleepsOnAPixelSceneStillToBePlaced)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    ASSERT_NE(crate, nullptr);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    ASSERT_NE(body->mBody, nullptr);
    body->hax_wait_till_pixel_scenes_loaded = true;
    WaitingSceneTerrain terrain;
    grid::GridWorld scenes(nullptr, false, 512, 512, &terrain, &mMaterials);
    scenes.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    GetPhysicsContext().grid_world = &scenes;
    mBodySystem->Update(1.0f / 60.0f);
    EXPECT_FALSE(body->mBody->IsEnabled()) << "on the waiting scene";
    terrain.waiting = false;
    mBodySystem->Update(1.0f / 60.0f);
    EXPECT_TRUE(body->mBody->IsEnabled()) << "the scene is placed";
    GetPhysicsContext().grid_world = mWorld.get();
}

// An entity saves and remakes its own body: a chunk that took it as well would bring it back twice after
// a load and leave the entity pointing at a released body.
TEST_F(PhysicsBodySystemTest, ASavedChunkLeavesAnEntitysBodyToItsEntity)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 100.0f);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    ASSERT_NE(body->mBody, nullptr);
    std::vector<grid::ChunkBodyRecord> records;
    mBodies->TakeChunkBodies({0, 0, 512, 512}, records);
    EXPECT_TRUE(records.empty());
    ASSERT_EQ(mBodies->GetBodies().size(), 1u);
    EXPECT_EQ(mBodies->GetBodies()[0], body->mBody);
}

// A crate saved lying tilted comes back on the cells it held: rebuilt upright around its saved centre it
// would reach into the ground it rested on.
TEST_F(PhysicsBodySystemTest, ACrateSavedTiltedComesBackWhereItLay)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 100.0f);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    ASSERT_NE(body->mBody, nullptr);
    for (const float angle : {0.7f, -2.4f}) {
        mBodies->GetPhysicsWorld().SetTransform(body->mBody, WorldToBox2D(b2Vec2(190.0f, 95.0f)), angle);
        Frame();
        const b2Vec2 origin = Box2DToWorld(body->mBody->GetPosition());
        const float saved_angle = body->mBody->GetAngle();
        const kuvo::math::CVector2<float> centre = crate->GetPosition();
        network_utils::CSerialSaver saver;
        SerializeEntity(crate, mEntities.get(), saver);
        mEntities->DestroyEntity(crate);
        ZEF::FlushDeferredComponentDeletes();

        network_utils::CSerialLoader loader(saver.mBuffer);
        crate = mEntities->CreateEntity();
        DeserializeEntity(crate, mEntities.get(), loader);
        HandBuffers();
        body = BodyOf(*mEntities, crate);
        ASSERT_NE(body->mBody, nullptr);
        const b2Vec2 back = Box2DToWorld(body->mBody->GetPosition());
        EXPECT_NEAR(back.x, origin.x, 1.0f) << angle;
        EXPECT_NEAR(back.y, origin.y, 1.0f) << angle;
        EXPECT_NEAR(body->mBody->GetAngle(), saved_angle, 0.01f) << angle;
        Frame();
        EXPECT_NEAR(crate->GetPosition().x, centre.x, 1.0f) << "the entity still marks the crate's centre";
        EXPECT_NEAR(crate->GetPosition().y, centre.y, 1.0f);
    }
}

TEST_F(PhysicsBodySystemTest, TheCrateWrittenBackReadsInToTheSameBodySettings)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 100.0f);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    ASSERT_NE(body->mBody, nullptr);
    body->mActiveState = true;

    const NodePtr node = WriteXml(*body);
    PhysicsBodyComponent copy;
    ReadXml(copy, node.get());
    EXPECT_FLOAT_EQ(copy.linear_damping, 0.05f);
    EXPECT_FLOAT_EQ(copy.angular_damping, 0.1f);
    EXPECT_TRUE(copy.mActiveState);
    EXPECT_EQ(copy.mBody, nullptr) << "runtime members stay out of the file";
    EXPECT_FALSE(copy.mRefreshed);
}

} // namespace

namespace {

TEST_F(PhysicsBodySystemTest, DisablingReleasesTheBodyWithItsCellsAndEnablingBuildsANewOne)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 100.0f);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    ASSERT_NE(body->mBody, nullptr);
    const uint32_t first_id = body->mBodyId;
    const size_t bodies_before = mBodies->GetBodies().size();

    body->SetEnabled(crate, false);
    EXPECT_EQ(body->mBody, nullptr);
    EXPECT_EQ(body->mBodyId, 0u);
    EXPECT_FALSE(body->mRefreshed);
    EXPECT_TRUE(ContainsBodyId(gDestroyedBodyIds, first_id));
    EXPECT_EQ(mBodies->GetBodies().size(), bodies_before - 1) << "released through the cell world";
    body->SetEnabled(crate, false);
    EXPECT_TRUE(ContainsBodyId(gDestroyedBodyIds, first_id));

    body->SetEnabled(crate, true);
    ASSERT_NE(body->mBody, nullptr);
    EXPECT_GT(body->mBodyId, first_id);
    EXPECT_TRUE(IsBodyAlive(body));
}

TEST_F(PhysicsBodySystemTest, ABodyDestroyedAfterThePassReadsDeadThroughThePassTwoFramesLater)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 100.0f);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    Frame();
    const uint32_t id = body->mBodyId;
    b2Body* gone = body->mBody;
    // Frame N: the cell world destroys the body after the system's pass.
    ASSERT_TRUE(mWorld->ReleaseBody(gone));
    EXPECT_TRUE(ContainsBodyId(gDestroyedBodyIds, id));

    // Frame N + 1: the component learns of it; the entity is killed and collected by the pass.
    struct Heard : public IMessageHandler<Message_PhysicsBodyDestroyed>
    {
        void HandleMessage(Entity* /*entity*/, Message_PhysicsBodyDestroyed* message) override
        {
            bodies.push_back(message->body);
        }
        std::vector<b2Body*> bodies;
    } heard;
    mWorld->Update(1.0f / 60.0f);
    EXPECT_TRUE(IsInEitherGlobalList(id));
    const int32_t crate_id = crate->mId;
    mBodySystem->Update(1.0f / 60.0f);
    EXPECT_EQ(heard.bodies, std::vector<b2Body*>{gone});
    EXPECT_EQ(mEntities->GetEntity(crate_id), nullptr) << "kills_entity";
    EXPECT_TRUE(IsInEitherGlobalList(id));

    // Frame N + 2: still dead for everything before and during the pass, forgotten after it.
    mWorld->Update(1.0f / 60.0f);
    EXPECT_TRUE(IsInEitherGlobalList(id));
    mBodySystem->Update(1.0f / 60.0f);
    EXPECT_FALSE(IsInEitherGlobalList(id));
}

// The cell world removes now and then a body that lies wholly inside the ground; its entity hears that
// as a clean-up, not as the body's destruction (on which a barrel would go off), unlike a body destroyed.
TEST_F(PhysicsBodySystemTest, ABodyBuriedInTheGroundIsCleanedUpAndHeardSo)
{
    struct Heard : public IMessageHandler<Message_PhysicsBodyDestroyed>
    {
        void HandleMessage(Entity* /*entity*/, Message_PhysicsBodyDestroyed* message) override
        {
            cleaned_up.push_back(message->cleaned_up);
        }
        std::vector<bool> cleaned_up;
    } heard;
    Fill(100, 100, 200, 200, "rock");
    Entity* buried = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    const int32_t buried_id = buried->mId;
    for (int32_t i = 0; i < 5000 && mEntities->GetEntity(buried_id); ++i) {
        Frame();
    }
    ASSERT_EQ(mEntities->GetEntity(buried_id), nullptr) << "the buried crate is cleaned up in time";
    EXPECT_EQ(heard.cleaned_up, std::vector<bool>{true});

    heard.cleaned_up.clear();
    Entity* loose = Load("data/entities/props/crate.xml", 200.0f, 50.0f);
    Frame();
    ASSERT_TRUE(mWorld->ReleaseBody(BodyOf(*mEntities, loose)->mBody));
    Frame();
    EXPECT_EQ(heard.cleaned_up, std::vector<bool>{false});
}

// A barrel set down in the ground is lifted out of it by its own height, and on past a barrel standing
// over it: set down inside that one, the two stayed tangled.
TEST_F(PhysicsBodySystemTest, ABarrelLiftedOutOfTheGroundComesOutClearOfTheBarrelOverIt)
{
    Fill(100, 300, 200, 20, "rock");
    Entity* standing = Load("data/entities/props/explosive_barrel.xml", 200.0f, 295.0f);
    Frames(30);
    // The yard's kegs stand in a walker's way on the gantry's floor: it steps over them only while they
    // are small bodies.
    const grid::PhysicsBridge* bridge = GetPhysicsBridge(BodyOf(*mEntities, standing)->mBody);
    ASSERT_NE(bridge, nullptr);
    EXPECT_LE(bridge->mWidth, kSmallBodyExtent) << "a walker no longer steps over the keg";
    EXPECT_LE(bridge->mHeight, kSmallBodyExtent) << "a walker no longer steps over the keg";
    const float standing_y = standing->GetPosition().y;
    ASSERT_NEAR(standing_y, 295.0f, 1.5f) << "the first barrel stands on the rock";
    Entity* buried = Load("data/entities/props/explosive_barrel.xml", 200.0f, 306.0f);
    Frames(2);
    ASSERT_NE(mEntities->GetEntity(buried->mId), nullptr);
    // The barrels are 10 pixels high: the lifted one's bottom is above the standing one's top.
    EXPECT_LE(buried->GetPosition().y, standing_y - 10.0f) << "lifted into the standing barrel";
    Frames(120);
    EXPECT_NEAR(standing->GetPosition().y, standing_y, 1.5f) << "the standing barrel was not knocked away";
}

// The cell world may release a body before the body system's first pass (a crate loaded buried in the
// ground, cleaned up in the world's first step): the system hears of it all the same and lets go of the
// body, where it would otherwise go on with the freed one.
TEST_F(PhysicsBodySystemTest, ABodyReleasedBeforeTheSystemsFirstPassIsLetGo)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 100.0f);
    const int32_t crate_id = crate->mId;
    ASSERT_NE(BodyOf(*mEntities, crate)->mBody, nullptr);
    ASSERT_TRUE(mWorld->ReleaseBody(BodyOf(*mEntities, crate)->mBody));
    Frame();
    EXPECT_EQ(mEntities->GetEntity(crate_id), nullptr) << "the crate dies with its body";
}

TEST_F(PhysicsBodySystemTest, ADisabledComponentLosesItsDestroyedBodyInTheNextPass)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 100.0f);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    Frame();
    // Disabled without the event, so the body stays until the cell world destroys it.
    body->SetEnabledRaw(false);
    ASSERT_TRUE(mWorld->ReleaseBody(body->mBody));
    mBodySystem->Update(1.0f / 60.0f);
    EXPECT_EQ(body->mBody, nullptr);
    EXPECT_EQ(body->mBodyId, 0u);
    EXPECT_NE(mEntities->GetEntity(crate->mId), nullptr) << "no message, no kill";
}

TEST_F(PhysicsBodySystemTest, TheBoxIsAShapeBodyThatItsEntityFollows)
{
    Fill(100, 300, 200, 12, "rock");
    Entity* box = Load("data/entities/props/box.xml", 150.0f, 250.0f);
    PhysicsBodyComponent* body = BodyOf(*mEntities, box);
    ASSERT_NE(body->mBody, nullptr);
    EXPECT_EQ(body->mBody->GetType(), b2_dynamicBody);
    const b2Fixture* fixture = body->mBody->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_EQ(fixture->GetNext(), nullptr);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 8);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 13);
    const auto* box_shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(box_shape->m_count, 4);
    EXPECT_FLOAT_EQ(Box2DToWorldScale(box_shape->m_vertices[2].x - box_shape->m_vertices[0].x), 12.0f);

    // A repeated build keeps the fixtures unless a shape asks for new ones.
    body->mRefreshed = false;
    mBodySystem->CreateBodies(box, body);
    auto* shape_component = mEntities->GetFirstComponent<PhysicsShapeComponent>(box);
    shape_component->friction = 0.25f;
    body->mRefreshed = false;
    mBodySystem->CreateBodies(box, body);
    EXPECT_FLOAT_EQ(body->mBody->GetFixtureList()->GetFriction(), 0.6f);
    shape_component->recreate = true;
    body->mRefreshed = false;
    mBodySystem->CreateBodies(box, body);
    EXPECT_FLOAT_EQ(body->mBody->GetFixtureList()->GetFriction(), 0.25f);
    EXPECT_EQ(body->mBody->GetFixtureList()->GetNext(), nullptr);
    shape_component->recreate = false;

    Frames(180);
    EXPECT_NEAR(box->GetPosition().y, 300.0f - 6.0f, 2.0f);
}

// A box that fits the sprite is built with the body, before the sprite system has made the sprite: the
// sprite is made for it then (its size comes from the picture's texture, which these tests draw none of).
TEST_F(PhysicsBodySystemTest, ABoxBasedOnTheSpriteMakesTheSpriteItNeeds)
{
    Entity* box = Load("tests/gameplay/data/test_sprite_box.xml", 150.0f, 250.0f);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(BodyOf(*mEntities, box)->mBody, nullptr);
    const auto* sprite = mEntities->GetFirstComponent<SpriteComponent>(box);
    ASSERT_NE(sprite->mSprite, nullptr) << "no sprite system runs here: the body's build made it";
    EXPECT_EQ(sprite->mSprite->GetFilename(), "data/entities/props/box.png");
}

TEST_F(PhysicsBodySystemTest, AStaticShapeBodyHasNoDensityAndFollowsItsEntity)
{
    Entity* entity = mEntities->CreateEntity();
    entity->SetPosition({100.0f, 100.0f});
    auto* shape = new PhysicsShapeComponent();
    shape->is_capsule = true;
    shape->is_box = false;
    mEntities->AddComponent(entity, shape, false);
    auto* body = new PhysicsBodyComponent();
    body->is_static = true;
    mEntities->AddComponent(entity, body, true);
    HandBuffers();
    ASSERT_NE(body->mBody, nullptr);
    EXPECT_EQ(body->mBody->GetType(), b2_staticBody);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(body->mBody->GetFixtureList()->GetShape())->m_count, 8);
    EXPECT_FLOAT_EQ(body->mBody->GetFixtureList()->GetDensity(), 0.0f);

    entity->SetPosition({120.0f, 90.0f});
    Frame();
    const b2Vec2 at = Box2DToWorld(body->mBody->GetPosition());
    EXPECT_NEAR(at.x, 120.0f, 1e-3f);
    EXPECT_NEAR(at.y, 90.0f, 1e-3f);
}

TEST_F(PhysicsBodySystemTest, AMissingImageMakesNoBodyButCountsAsBuilt)
{
    Entity* entity = mEntities->CreateEntity();
    auto* shape = new PhysicsImageShapeComponent();
    shape->image_file = "data/entities/props/no_such_picture.png";
    shape->material = Material("wood");
    mEntities->AddComponent(entity, shape, false);
    auto* body = new PhysicsBodyComponent();
    mEntities->AddComponent(entity, body, true);
    EXPECT_EQ(body->mBody, nullptr);
    EXPECT_TRUE(body->mRefreshed);
    EXPECT_TRUE(body->mAutoDeleters.empty()) << "no auto-deleter for a body that was never made";
}

} // namespace

namespace {

TEST_F(PhysicsBodySystemTest, AThrownCrateIsRebuiltAtTheThrowAndFliesSpinningItsWay)
{
    Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 100.0f);
    PhysicsBodyComponent* body = BodyOf(*mEntities, crate);
    Frame();
    const uint32_t old_id = body->mBodyId;
    Entity* player = mEntities->CreateEntity();
    mEntities->AddTag(player, "player_unit");
    Entity* stranger = mEntities->CreateEntity();

    Message_ThrowItem thrown;
    thrown.mWhoThrew = EntityRegistry::AddEntity(player);
    thrown.mPos = {300.0f, 150.0f};
    thrown.mTarget = {210.0f, 150.0f};
    mEntities->SendMessage(crate, &thrown);
    ASSERT_NE(body->mBody, nullptr);
    EXPECT_NE(body->mBodyId, old_id) << "a new body";
    EXPECT_NEAR(crate->GetPosition().x, 300.0f, 1.0f);
    EXPECT_NEAR(crate->GetPosition().y, 150.0f, 1.0f);
    EXPECT_LT(body->mBody->GetLinearVelocity().x, 0.0f);
    EXPECT_TRUE(crate->HasTag("player_projectile"));
    mWorld->Update(1.0f / 60.0f);
    EXPECT_LT(body->mBody->GetAngularVelocity(), 0.0f) << "thrown left, spun left";

    Entity* other = Load("data/entities/props/crate.xml", 100.0f, 100.0f);
    Message_ThrowItem by_stranger;
    by_stranger.mWhoThrew = EntityRegistry::AddEntity(stranger);
    by_stranger.mPos = {100.0f, 100.0f};
    by_stranger.mTarget = {150.0f, 100.0f};
    mEntities->SendMessage(other, &by_stranger);
    EXPECT_FALSE(other->HasTag("player_projectile"));
}

} // namespace

namespace {

// Breaks every cell of the body, as an explosion over it does: no piece is left, so the cell world
// releases the body at once.
void BreakWhole(grid::CellBodyWorld& bodies, b2Body* body)
{
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    for (const grid::CSolidCell* cell : GetPhysicsBridge(body)->mCells) {
        const grid::IntPoint at = cell->GetPosition();
        x0 = std::min(x0, at.x);
        y0 = std::min(y0, at.y);
        x1 = std::max(x1, at.x);
        y1 = std::max(y1, at.y);
    }
    bodies.DestroyPhysicsBlocks(x0, y0, grid::IntMap(x1 - x0 + 1, y1 - y0 + 1));
}

// A pass may destroy a body whose component it has already updated: an update after it sends a message
// whose receiver sets off what breaks that body. Here the later crate, chipped, reports its loss and the
// listener breaks the earlier crate whole. The earlier component still names the freed body after the
// pass; whatever comes next (the next pass, a disabling, the entity's end) must let it go without using
// it, and without releasing a body made since (which may have taken the freed body's memory).
TEST_F(PhysicsBodySystemTest, ABodyBrokenInThePassAfterItsUpdateIsLetGoByWhatComesNext)
{
    struct BreakOnModified : public IMessageHandler<Message_PhysicsBodyModified>
    {
        void HandleMessage(Entity* entity, Message_PhysicsBodyModified* /*message*/) override
        {
            breaks(entity);
        }
        std::function<void(Entity*)> breaks = [](Entity*) {};
    } listener;
    struct Heard : public IMessageHandler<Message_PhysicsBodyDestroyed>
    {
        void HandleMessage(Entity* /*entity*/, Message_PhysicsBodyDestroyed* message) override
        {
            bodies.push_back(message->body);
        }
        std::vector<b2Body*> bodies;
    } heard;
    struct Case
    {
        const char* what;
        std::function<void(Entity*)> next;
        bool heard_and_killed;
    };
    const Case cases[] = {
        {"the next pass", [&](Entity*) { Frame(); }, true},
        {"disabled before the next pass", [&](Entity* e) { BodyOf(*mEntities, e)->SetEnabled(e, false); },
         false},
        {"destroyed before the next pass",
         [&](Entity* e) {
             mEntities->DestroyEntity(e);
             ZEF::FlushDeferredComponentDeletes();
         },
         false},
    };
    for (const Case& c : cases) {
        Entity* a = Load("data/entities/props/crate.xml", 150.0f, 100.0f);
        Entity* b = Load("data/entities/props/crate.xml", 300.0f, 100.0f);
        // Past the world's first frame, in which a new body's impact frame (0) is the frame before.
        Frame();
        const auto& slots = mBodySystem->GetComponentBuffer()->mComponents;
        const bool a_first = std::find(slots.begin(), slots.end(), BodyOf(*mEntities, a)) <
                             std::find(slots.begin(), slots.end(), BodyOf(*mEntities, b));
        Entity* earlier = a_first ? a : b;
        Entity* later = a_first ? b : a;
        PhysicsBodyComponent* victim = BodyOf(*mEntities, earlier);
        b2Body* gone = victim->mBody;
        const uint32_t gone_id = victim->mBodyId;
        const grid::IntPoint chip_at =
            GetPhysicsBridge(BodyOf(*mEntities, later)->mBody)->mCells.front()->GetPosition();
        mBodies->DestroyPhysicsBlocks(chip_at.x, chip_at.y, grid::IntMap(1, 1));
        listener.breaks = [&](Entity* modified) {
            if (modified == later && !ContainsBodyId(gDestroyedBodyIds, gone_id)) {
                BreakWhole(*mBodies, gone);
            }
        };
        Frame();
        listener.breaks = [](Entity*) {};
        ASSERT_TRUE(ContainsBodyId(gDestroyedBodyIdsLastFrame, gone_id)) << c.what << ": broken in the pass";
        ASSERT_EQ(victim->mBody, gone) << c.what << ": the pass had updated its component before";

        Entity* newer = Load("data/entities/props/crate.xml", 400.0f, 100.0f);
        b2Body* newer_body = BodyOf(*mEntities, newer)->mBody;
        const size_t bodies_before = mBodies->GetBodies().size();
        heard.bodies.clear();
        const int32_t earlier_id = earlier->mId;
        c.next(earlier);
        if (Entity* still = mEntities->GetEntity(earlier_id)) {
            EXPECT_EQ(BodyOf(*mEntities, still)->mBody, nullptr) << c.what;
        }
        if (c.heard_and_killed) {
            EXPECT_EQ(heard.bodies, std::vector<b2Body*>{gone}) << c.what;
            EXPECT_EQ(mEntities->GetEntity(earlier_id), nullptr) << c.what << ": kills_entity";
        }
        EXPECT_EQ(BodyOf(*mEntities, newer)->mBody, newer_body) << c.what;
        EXPECT_EQ(mBodies->GetBodies().size(), bodies_before) << c.what << ": no body released twice";
        EXPECT_NE(std::find(mBodies->GetBodies().begin(), mBodies->GetBodies().end(), newer_body),
                  mBodies->GetBodies().end())
            << c.what;
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        Frame();
    }
}

// A chipped body's hearers read the component's former count: the component takes the new one only
// once the message has gone out.
TEST_F(PhysicsBodySystemTest, ModifiedBodyHearersReadTheFormerCountOnTheComponent)
{
    struct CountOnModified : public IMessageHandler<Message_PhysicsBodyModified>
    {
        void HandleMessage(Entity* entity, Message_PhysicsBodyModified* message) override
        {
            on_component.push_back(BodyOf(*manager, entity)->mPixelCount);
            former.push_back(message->pixel_count_ex);
            now.push_back(message->pixel_count);
        }
        ZEF::EntityManager* manager = nullptr;
        std::vector<int32_t> on_component, former, now;
    } heard;
    heard.manager = mEntities.get();
    Entity* crate = Load("data/entities/props/crate.xml", 150.0f, 100.0f);
    Frame();
    const grid::IntPoint chip_at =
        GetPhysicsBridge(BodyOf(*mEntities, crate)->mBody)->mCells.front()->GetPosition();
    mBodies->DestroyPhysicsBlocks(chip_at.x, chip_at.y, grid::IntMap(1, 1));
    Frame();
    ASSERT_EQ(heard.on_component.size(), 1u);
    EXPECT_EQ(heard.on_component[0], heard.former[0]);
    EXPECT_LT(heard.now[0], heard.former[0]);
    EXPECT_EQ(BodyOf(*mEntities, crate)->mPixelCount, heard.now[0]);
}

} // namespace
