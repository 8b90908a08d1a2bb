// The player's own frame: when a kick lands and what it pushes, eating at the face, the rescue of a
// buried player, and the camera's lead towards the mouse.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_items.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/player/levitation_system.h"
#include "component_updators/player/platform_shooter_player_system.h"
#include "component_updators/player/player_collision_system.h"
#include "component_updators/player/player_frame_parts.h"
#include "component_updators/player/player_game_hooks.h"
#include "component_updators/player/player_kick.h"
#include "components/damage/damage_model_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/physics/velocity_component.h"
#include "components/player/character_data_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/light_component.h"
#include "components/sprites/sprite_component.h"
#include "components/status/hotspot_component.h"
#include "components/status/status_effect_data_component.h"
#include "components/wands/ability_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/entries/physics_entries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/services/entity_gamepad.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/collision_event_table.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/contacts/impact_audio.h"
#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "platforming_fixture.h"
#include "support/test_paths.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

class PlayerActionsTest : public PlatformingFixture
{
protected:
    // A kickable entity with a velocity standing where a kick from the origin lands (no hotspot).
    ZEF::Entity* Kickable(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        mEntities->AddTag(entity, "kickable");
        mEntities->AddComponent(entity, new VelocityComponent(), true);
        return entity;
    }
    b2Body* Box(float x, float y, float half, float density)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        b2Body* body = mBodies->GetPhysicsWorld().CreateBody(def);
        b2PolygonShape shape;
        shape.SetAsBox(half, half);
        body->CreateFixture(&shape, density);
        return body;
    }
};

TEST_F(PlayerActionsTest, AKickLands18FramesAfterTheLatestPress)
{
    ZEF::Entity* kicker = Walker(100.0f, 100.0f);
    ZEF::Entity* target = Kickable(100.0f, 100.0f);
    ControlsComponent* controls = Controls(kicker);
    // A mouse player aiming nowhere: the target is only lifted.
    controls->mAimingVector = Vec2f(0.0f, 0.0f);
    std::vector<int32_t> landed;
    for (int32_t frame = 100; frame <= 140; ++frame) {
        if (frame == 100 || frame == 110) {
            controls->mButtonDownKick = true;
            controls->mButtonFrameKick = frame;
        }
        const float before = mEntities->GetFirstComponent<VelocityComponent>(target)->mVelocity.y;
        ExecuteKick(mEntities.get(), kicker, *controls, frame);
        if (mEntities->GetFirstComponent<VelocityComponent>(target)->mVelocity.y != before) {
            landed.push_back(frame);
        }
    }
    EXPECT_EQ(landed, std::vector<int32_t>{128});
    const Vec2f velocity = mEntities->GetFirstComponent<VelocityComponent>(target)->mVelocity;
    EXPECT_FLOAT_EQ(velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(velocity.y, -0.5f);
    EXPECT_NE(GetGameEffectComponent(mEntities.get(), kicker, GAME_EFFECT::MELEE_COUNTER), nullptr)
        << "the kicker counters blows while it kicks";
}

// The kick's stamp sways the plants on the sand in the box of the kicker's feet: the five rows up to the
// one its bottom edge lies in, and the columns of its width, upper ends left out. The kicker's box runs
// from x - 2 to x + 2 and its bottom edge lies at y, so at (100, 100) the box is x 98..101, y 96..100.
TEST_F(PlayerActionsTest, AKickSwaysThePlantsInTheBoxOfItsFeetUpperEndsLeftOut)
{
    struct Case
    {
        int32_t x;
        int32_t y;
        bool sways;
    };
    const std::vector<Case> cases = {{98, 96, true},   {101, 100, true}, {99, 100, true}, {102, 100, false},
                                     {97, 100, false}, {99, 101, false}, {99, 95, false}, {110, 100, false}};
    Ground(80, 94, 40, 9);
    std::vector<std::unique_ptr<as::Sprite>> plants;
    for (const Case& c : cases) {
        plants.push_back(std::make_unique<as::Sprite>());
        static_cast<grid::CLiquidCell*>(mWorld->GetChunkMap()->GetCell(c.x, c.y))
            ->SetAttachedSprite(plants.back().get());
    }
    ZEF::Entity* kicker = Walker(100.0f, 100.0f);
    // The foot out in the air, so that the kick flings none of the sand the plants stand in.
    auto* foot = new HotspotComponent();
    foot->offset = {40.0f, -20.0f};
    foot->AddTag("kick_pos");
    mEntities->AddComponent(kicker, foot, true);
    ControlsComponent* controls = Controls(kicker);
    controls->mAimingVector = Vec2f(0.0f, 0.0f);
    controls->mButtonFrameKick = 100;
    ExecuteKick(mEntities.get(), kicker, *controls, 117);
    EXPECT_FALSE(TweenIsTweening(plants[0].get())) << "before the kick lands";
    ExecuteKick(mEntities.get(), kicker, *controls, 118);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(TweenIsTweening(plants[i].get()), cases[i].sways)
            << "the plant at (" << cases[i].x << ", " << cases[i].y << ")";
    }
    UpdateAllTweens(1.5f);
    EXPECT_FALSE(TweenIsTweening(plants[0].get()));
    EXPECT_NEAR(plants[0]->GetRotation(), 0.0f, 1e-4f) << "the sway settles back where it started";
    for (size_t i = 0; i < cases.size(); ++i) {
        ForgetTweensOf(plants[i].get());
        static_cast<grid::CLiquidCell*>(mWorld->GetChunkMap()->GetCell(cases[i].x, cases[i].y))
            ->SetAttachedSprite(nullptr);
    }
}

// The player's light fades at half an alpha a second towards 1 - sqrt(sky light): out under the open sky,
// to a half where a quarter of the sky shows, and back up in the dark.
TEST_F(PlayerActionsTest, ThePlayersLightDimsInBrightSurroundings)
{
    ZEF::Entity* player = Walker(100.0f, 100.0f);
    auto* light = new LightComponent();
    mEntities->AddComponent(player, light, true);
    float sky = 1.0f;
    GetPlayerGameHooks().sky_light_at = [&sky](const Vec2f&) { return sky; };
    const float dt = 1.0f / 60.0f;
    DimPlayerLight(mEntities.get(), player, dt);
    EXPECT_FLOAT_EQ(light->mAlpha, 1.0f - 0.5f * dt);
    EXPECT_TRUE(light->update_properties);
    sky = 0.25f;
    for (int i = 0; i < 120; ++i) {
        DimPlayerLight(mEntities.get(), player, dt);
    }
    EXPECT_FLOAT_EQ(light->mAlpha, 0.5f) << "it stops at the target";
    sky = 1.0f;
    for (int i = 0; i < 120; ++i) {
        DimPlayerLight(mEntities.get(), player, dt);
    }
    EXPECT_FLOAT_EQ(light->mAlpha, 0.0f);
    sky = 0.0f;
    DimPlayerLight(mEntities.get(), player, dt);
    EXPECT_FLOAT_EQ(light->mAlpha, 0.5f * dt);
    GetPlayerGameHooks() = PlayerGameHooks();
}

// While a developer has locked the camera, the smoothed camera position and the target stay where the lock
// found them; once unlocked the camera eases on towards the player from there.
TEST_F(PlayerActionsTest, ALockedCameraKeepsItsSmoothedPositionAndTarget)
{
    ZEF::Entity* player = Walker(100.0f, 100.0f);
    PlatformShooterPlayerComponent shooter;
    shooter.move_camera_with_aim = false;
    shooter.mSmoothedCameraPosition = Vec2f(40.0f, 70.0f);
    shooter.mDesiredCameraPos = Vec2f(40.0f, 70.0f);
    bool locked = true;
    GetPlayerGameHooks().camera_locked = [&locked] { return locked; };
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 10; ++i) {
        UpdatePlayerCamera(mEntities.get(), player, shooter, *Controls(player), 1, dt);
    }
    EXPECT_EQ(shooter.mSmoothedCameraPosition.x, 40.0f);
    EXPECT_EQ(shooter.mSmoothedCameraPosition.y, 70.0f);
    EXPECT_EQ(shooter.mDesiredCameraPos.x, 40.0f);
    EXPECT_EQ(shooter.mDesiredCameraPos.y, 70.0f);
    locked = false;
    UpdatePlayerCamera(mEntities.get(), player, shooter, *Controls(player), 1, dt);
    EXPECT_GT(shooter.mSmoothedCameraPosition.x, 40.0f);
    EXPECT_LT(shooter.mSmoothedCameraPosition.x, 100.0f);
    EXPECT_EQ(shooter.mDesiredCameraPos.x, shooter.mSmoothedCameraPosition.x);
    GetPlayerGameHooks() = PlayerGameHooks();
}

// The reticle hangs from the middle of the hit box, the box's offset scaled with the entity included.
TEST_F(PlayerActionsTest, TheReticleIsPlacedFromTheMiddleOfTheHitBoxWithItsScaledOffset)
{
    struct Case
    {
        const char* what;
        bool hitbox;
        Vec2f offset;
        float expected_offset_y;
    };
    // The box runs from -12 to 2 (middle -5); the entity's y scale is 2.
    const Case cases[] = {{"no hit box", false, {0.0f, 0.0f}, 0.0f},
                          {"a box without an offset", true, {0.0f, 0.0f}, 5.0f},
                          {"a box raised by 3", true, {4.0f, 3.0f}, -1.0f}};
    for (const Case& c : cases) {
        ZEF::Entity* player = Walker(100.0f, 100.0f);
        player->SetScale({1.0f, 2.0f});
        if (c.hitbox) {
            auto* hitbox = new HitboxComponent();
            hitbox->aabb_min_y = -12.0f;
            hitbox->aabb_max_y = 2.0f;
            hitbox->offset = c.offset;
            mEntities->AddComponent(player, hitbox, true);
        }
        auto* reticle = new SpriteComponent();
        reticle->AddTag("aiming_reticle");
        reticle->alpha = 0.0f;
        mEntities->AddComponent(player, reticle, true);
        PlatformShooterPlayerComponent shooter;
        ControlsComponent* controls = Controls(player);
        controls->mAimingVector = Vec2f(0.0f, 0.0f);
        UpdateAimingReticle(mEntities.get(), player, shooter, *controls);
        EXPECT_FLOAT_EQ(reticle->offset_y, c.expected_offset_y) << c.what;
        EXPECT_FLOAT_EQ(reticle->offset_x, 0.0f) << c.what;
        EXPECT_EQ(reticle->alpha, 1.0f) << c.what;
    }
}

TEST(PlayerKick, EntitiesAreAlwaysKnockedUpwards)
{
    struct Case
    {
        Vec2f kick, impulse;
    };
    const Case cases[] = {{{0.0f, 0.0f}, {0.0f, -0.5f}},
                          {{0.0f, 28.0f}, {0.0f, -3.0f}},
                          {{28.0f, 0.0f}, {3.0f, -0.5f}},
                          {{0.0f, -28.0f}, {0.0f, -3.0f}}};
    for (const Case& c : cases) {
        const Vec2f impulse = KickImpulse(c.kick);
        EXPECT_FLOAT_EQ(impulse.x, c.impulse.x) << c.kick.x << ", " << c.kick.y;
        EXPECT_FLOAT_EQ(impulse.y, c.impulse.y) << c.kick.x << ", " << c.kick.y;
    }
    // A gamepad player without aim kicks forwards and a little up; a mouse player without aim not at all.
    EXPECT_GT(KickVector({0.0f, 0.0f}, true, -1.0f).x * -1.0f, 27.0f);
    EXPECT_LT(KickVector({0.0f, 0.0f}, true, 1.0f).y, 0.0f);
    EXPECT_EQ(KickVector({0.0f, 0.0f}, false, 1.0f).x, 0.0f);
}

TEST_F(PlayerActionsTest, AKickPushesBodiesAtMostByTheLargestImpulse)
{
    // Box sides in physics units: a light body takes the whole push, a heavy one the capped impulse.
    b2Body* light = Box(1.0f, 1.0f, 0.05f, 1.0f);
    b2Body* heavy = Box(5.0f, 1.0f, 0.05f, 1000.0f);
    PhysicsWorld* world = &mBodies->GetPhysicsWorld();
    const Vec2f push(28.0f, 0.0f);
    ASSERT_GT(28.0f * heavy->GetMass(), kKickMaxImpulse);
    ASSERT_LT(28.0f * light->GetMass(), kKickMaxImpulse);
    ASSERT_TRUE(KickPhysicsBodies(world, Box2DToWorld(Vec2f(1.0f, 1.0f)), 3.0f, push, kKickMaxImpulse));
    ASSERT_TRUE(KickPhysicsBodies(world, Box2DToWorld(Vec2f(5.0f, 1.0f)), 3.0f, push, kKickMaxImpulse));
    EXPECT_NEAR(light->GetLinearVelocity().x, 28.0f * 60.0f, 0.01f);
    EXPECT_NEAR(heavy->GetLinearVelocity().x, kKickMaxImpulse / heavy->GetMass() * 60.0f, 1e-4f);
    EXPECT_FALSE(KickPhysicsBodies(world, {-500.0f, -500.0f}, 3.0f, push, kKickMaxImpulse));
}

// The pushes a kick gives the verlet bodies.
struct VerletPushes : public IPhysicsEntries
{
    void AddVerletPush(const VerletForcePoint& push) override { pushes.push_back(push); }
    void LoadRagdoll(const RagdollRequest& /*request*/, std::vector<b2Body*>& /*bodies*/) override {}
    std::vector<VerletForcePoint> pushes;
};

// The kick's push on ropes and cloths follows the tunables, and their defaults without them.
TEST_F(PlayerActionsTest, AKicksVerletPushFollowsItsTunables)
{
    IPhysicsEntries& installed = PhysicsEntries();
    VerletPushes recorded;
    SetPhysicsEntries(&recorded);
    ZEF::Entity* kicker = Walker(100.0f, 100.0f);
    ControlsComponent* controls = Controls(kicker);
    controls->mButtonFrameKick = 100;
    ExecuteKick(mEntities.get(), kicker, *controls, 118);
    const float radius = 7.0f;
    const float force = 0.5f;
    const PlayerGameHooks kept = GetPlayerGameHooks();
    GetPlayerGameHooks().kick_verlet_radius = &radius;
    GetPlayerGameHooks().kick_verlet_force = &force;
    ExecuteKick(mEntities.get(), kicker, *controls, 118);
    GetPlayerGameHooks() = kept;
    SetPhysicsEntries(&installed);
    ASSERT_EQ(recorded.pushes.size(), 2u);
    EXPECT_EQ(recorded.pushes[0].radius, 3.0f);
    EXPECT_EQ(recorded.pushes[0].force, 2.0f);
    EXPECT_EQ(recorded.pushes[1].radius, 7.0f);
    EXPECT_EQ(recorded.pushes[1].force, 0.5f);
}

// Every kick an entity hears, with its kicker.
struct KickHearer : public IMessageHandler<Message_Kick>
{
    void HandleMessage(ZEF::Entity* entity, Message_Kick* message) override
    {
        heard.emplace_back(entity, message->who_kicked);
    }
    void HandleMessage(Message_Kick* /*message*/) override {}
    std::vector<std::pair<ZEF::Entity*, ZEF::Entity*>> heard;
};

// A clod of loose ground that the physics froze while it lay idle comes loose under a kick, and so does
// the clod jointed to it; ground the physics made static stays. The kicked clod knocks as wood does, and
// its entity and what hangs below it hear who kicked.
TEST_F(PlayerActionsTest, AKickFreesAFrozenClodAndItsJointedOnesAndTellsItsEntity)
{
    const auto clod = [this](int32_t x, int32_t y) {
        grid::IntMap mask(4, 4);
        mask.Fill(1);
        b2Body* body = mBodies->CreatePhysicsBody(x, y, mask, Material("wood"), true, nullptr);
        body->SetType(b2_staticBody);
        SetBodyHold(body, true);
        return body;
    };
    b2Body* kicked = clod(100, 100);
    b2Body* hanging = clod(100, 110);
    b2Body* ground = clod(140, 100);
    SetBodyHold(ground, false);
    b2WeldJointDef weld;
    weld.Initialize(kicked, hanging, kicked->GetPosition());
    mBodies->GetPhysicsWorld().GetWorld()->CreateJoint(&weld);

    ZEF::Entity* kicker = Walker(60.0f, 100.0f);
    ZEF::Entity* owner = mEntities->CreateEntity();
    ZEF::Entity* below = mEntities->CreateEntity();
    owner->AddChild(below);
    GetPhysicsBridge(kicked)->mEntityId = owner->mId;
    CollisionEventTable events;
    RecordingImpactAudioOutput output;
    ImpactAudio audio(&events, nullptr, &output);
    mBodies->GetListener().SetImpactAudio(&audio);
    KickHearer hearer;

    PhysicsWorld* world = &mBodies->GetPhysicsWorld();
    const KickSource source{kicker->mId, 0, mEntities.get()};
    const Vec2f push(28.0f, 0.0f);
    EXPECT_TRUE(KickPhysicsBodies(world, {102.0f, 102.0f}, 3.0f, push, kKickMaxImpulse, source));
    EXPECT_EQ(kicked->GetType(), b2_dynamicBody);
    EXPECT_GT(kicked->GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(hanging->GetType(), b2_dynamicBody) << "jointed to the kicked clod";
    EXPECT_FALSE(ReleaseBodyHold(kicked)) << "the freeze mark is cleared";
    EXPECT_EQ(hearer.heard,
              (std::vector<std::pair<ZEF::Entity*, ZEF::Entity*>>{{owner, kicker}, {below, kicker}}));
    ASSERT_EQ(output.played.size(), 1u);
    EXPECT_EQ(output.played[0].x, 102.0f);
    EXPECT_FLOAT_EQ(output.played[0].intensity, 28.0f * 4.5f * audio.mTunables.speed_multiplier);

    EXPECT_FALSE(KickPhysicsBodies(world, {142.0f, 102.0f}, 3.0f, push, kKickMaxImpulse, source));
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    mBodies->GetListener().SetImpactAudio(nullptr);
}

// The kicked bodies' entities hear of the kick only after every body has been pushed, so a handler that
// destroys another kicked body takes nothing from under the kick, and the entity it killed hears nothing.
TEST_F(PlayerActionsTest, AKicksEntitiesHearOfItOnlyOnceEveryBodyIsPushed)
{
    struct Destroyer : public IMessageHandler<Message_Kick>
    {
        void HandleMessage(ZEF::Entity* entity, Message_Kick* /*message*/) override
        {
            heard.push_back(entity);
            for (b2Body* body : bodies) {
                all_pushed_first = all_pushed_first && body->GetLinearVelocity().x > 0.0f;
            }
            // Whoever hears first destroys the other clod's body and kills its entity.
            const size_t other = entity == owners[0] ? 1 : 0;
            if (heard.size() == 1 && bodies[other]) {
                cell_bodies->ReleaseBody(bodies[other]);
                bodies[other] = nullptr;
                owners[other]->Kill();
            }
        }
        void HandleMessage(Message_Kick* /*message*/) override {}
        std::vector<b2Body*> bodies;
        std::vector<ZEF::Entity*> owners;
        std::vector<ZEF::Entity*> heard;
        grid::CellBodyWorld* cell_bodies = nullptr;
        bool all_pushed_first = true;
    } destroyer;
    destroyer.cell_bodies = mBodies.get();
    grid::IntMap mask(4, 4);
    mask.Fill(1);
    for (int32_t x : {100, 105}) {
        b2Body* body = mBodies->CreatePhysicsBody(x, 100, mask, Material("wood"), true, nullptr);
        ZEF::Entity* owner = mEntities->CreateEntity();
        GetPhysicsBridge(body)->mEntityId = owner->mId;
        destroyer.bodies.push_back(body);
        destroyer.owners.push_back(owner);
    }
    ZEF::Entity* kicker = Walker(60.0f, 100.0f);
    const KickSource source{kicker->mId, 0, mEntities.get()};
    EXPECT_TRUE(KickPhysicsBodies(&mBodies->GetPhysicsWorld(), {104.0f, 102.0f}, 4.0f, {28.0f, 0.0f},
                                  kKickMaxImpulse, source));
    ASSERT_EQ(destroyer.heard.size(), 1u) << "the killed clod's entity is not told";
    EXPECT_TRUE(destroyer.all_pushed_first);
}

TEST_F(PlayerActionsTest, EatingAtFullProbabilityTakesTwoCellsAFrame)
{
    Fill(90, 80, 20, 30, "water");
    ZEF::Entity* player = Walker(100.0f, 100.0f);
    PlatformShooterPlayerComponent shooter;
    shooter.eating_probability = 100;
    shooter.eating_cells_per_frame = 1;
    shooter.mCrouching = true;
    GetPhysicsContext().grid_world = mWorld.get();
    auto* status = new StatusEffectDataComponent();
    mEntities->AddComponent(player, status, true);
    GetStatusContext().tunables.material_ingestion_status_fx = true;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(EatCellsAtFace(mEntities.get(), player, shooter, true), 2) << frame;
    }
    GetStatusContext().tunables.material_ingestion_status_fx = false;
    // Each cell is a dose of the water's wetness: six cells, six doses, for a long wear-off.
    const size_t wet = static_cast<size_t>(StatusEffectBitToId(STATUSEFFECT_TYPE::WET));
    ASSERT_GT(status->ingestion_effects.size(), wet);
    EXPECT_FLOAT_EQ(status->ingestion_effects[wet], 6.0f);
    // Not eating: the same cells are only breathed.
    EXPECT_EQ(EatCellsAtFace(mEntities.get(), player, shooter, false), 0);
}

TEST_F(PlayerActionsTest, BitesThrowStreakCrumbsOfTheEatenMaterialAndAreHeardNearTheFace)
{
    Fill(90, 80, 20, 30, "water");
    ZEF::Entity* player = Walker(100.0f, 100.0f);
    PlatformShooterPlayerComponent shooter;
    shooter.eating_probability = 100;
    shooter.mCrouching = true;
    GetPhysicsContext().grid_world = mWorld.get();
    std::vector<Vec2f> heard;
    GetPlayerGameHooks().eating_point = [&heard](float x, float y) { heard.push_back({x, y}); };
    const int32_t water = grid::GetMaterialRegistry()->GetType("water");
    const std::vector<grid::CellParticle>& particles = mWorld->GetGridParticles()->mParticles;
    int32_t crumbs = 0;
    for (int frame = 0; frame < 20; ++frame) {
        const size_t before = particles.size();
        ASSERT_EQ(EatCellsAtFace(mEntities.get(), player, shooter, true), 2);
        for (size_t i = before; i < particles.size(); ++i) {
            EXPECT_EQ(particles[i].mMaterial, water);
            EXPECT_TRUE(particles[i].mFlags & grid::particle_flags::kStreak);
            EXPECT_FLOAT_EQ(particles[i].mStreakLength, 12.0f);
            ++crumbs;
        }
    }
    GetPlayerGameHooks() = PlayerGameHooks();
    // One bite in four throws up to eight crumbs; one in three is heard, always within the eating box.
    EXPECT_GT(crumbs, 0);
    ASSERT_FALSE(heard.empty());
    EXPECT_LT(heard.size(), 40u);
    for (const Vec2f& at : heard) {
        EXPECT_LE(std::fabs(at.x - (100.0f + 4.0f)), 4.0f);
        EXPECT_LE(std::fabs(at.y - 100.0f), 4.0f);
    }
}

TEST_F(PlayerActionsTest, AMovingPlayerStirsTheParticlesAndTakesCoopMarkersOnlyInCoop)
{
    ZEF::Entity* player = Walker(100.0f, 100.0f);
    mEntities->AddComponent(player, new VelocityComponent(), true);
    mEntities->GetFirstComponent<VelocityComponent>(player)->mVelocity = Vec2f(10.0f, -2.0f);
    GetPhysicsContext().grid_world = mWorld.get();
    std::vector<ParticleForce>& forces = mWorld->GetGridParticles()->mForces;
    forces.clear();
    StirGridParticles(mEntities.get(), player);
    ASSERT_EQ(forces.size(), 1u);
    EXPECT_FLOAT_EQ(forces[0].radius, 6.0f);
    EXPECT_FLOAT_EQ(forces[0].push_x, 30.0f);
    EXPECT_FLOAT_EQ(forces[0].push_y, -6.0f);

    const auto marker = [&](float x) {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, 100.0f});
        mEntities->AddTag(entity, "coop_respawn");
        return entity;
    };
    ZEF::Entity* near_marker = marker(160.0f);
    ZEF::Entity* far_marker = marker(170.0f);
    int32_t mode = 0;
    int respawns = 0;
    GetPlayerGameHooks().game_mode = &mode;
    GetPlayerGameHooks().request_coop_respawn = [&respawns] { ++respawns; };
    ConsumeCoopRespawnMarker(mEntities.get(), player);
    EXPECT_FALSE(near_marker->IsKilled());
    mode = 1;
    ConsumeCoopRespawnMarker(mEntities.get(), player);
    GetPlayerGameHooks() = PlayerGameHooks();
    EXPECT_TRUE(near_marker->IsKilled());
    EXPECT_FALSE(far_marker->IsKilled());
    EXPECT_EQ(respawns, 1);
}

TEST(PlayerEating, BloodHealsAShareOfItsSpeedThatGrowsWithTheMissingHitPoints)
{
    struct Case
    {
        float hp, max_hp, healed;
    };
    // Speed 1: at least 0.15, at most 1, three times the missing share in between; no hit points, no NaN.
    const Case cases[] = {{4.0f, 4.0f, 0.15f}, {0.0f, 4.0f, 1.0f}, {3.0f, 4.0f, 0.75f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        DamageModelComponent model;
        model.hp = c.hp;
        model.max_hp = c.max_hp;
        EXPECT_FLOAT_EQ(BloodHealing(model, 1.0f), c.healed) << c.hp << " of " << c.max_hp;
    }
}

TEST_F(PlayerActionsTest, ABuriedPlayerGetsTheRescueBoxAfterTenFramesAndLosesItWithItsComponent)
{
    ZEF::Entity* player = Load("data/entities/player.xml", 100.0f, 100.0f);
    ASSERT_NE(player, nullptr);
    HandBuffers();
    Ground(90, 80, 20, 30);
    auto* collision = mEntities->GetFirstComponent<PlayerCollisionComponent>(player);
    ASSERT_NE(collision, nullptr);
    // Only the collision pass runs, the player falling into the ground every frame.
    const auto stuck_frame = [&]() {
        Data(player)->mVelocity = Vec2f(0.0f, 60.0f);
        mFrame += 1;
        mPlayerCollision->Update(1.0f / 60.0f);
    };
    const int32_t bodies_before = mBodies->GetPhysicsWorld().GetWorld()->GetBodyCount();
    const size_t particles_before = mWorld->GetGridParticles()->mParticles.size();
    for (int i = 0; i < 10; ++i) {
        stuck_frame();
    }
    EXPECT_EQ(collision->stuck_in_ground_counter, 10);
    EXPECT_EQ(collision->mPhysicsCollisionHax, nullptr);
    stuck_frame();
    ASSERT_NE(collision->mPhysicsCollisionHax, nullptr);
    EXPECT_EQ(mBodies->GetPhysicsWorld().GetWorld()->GetBodyCount(), bodies_before + 1);
    // Untouched controls dig nothing.
    EXPECT_EQ(mWorld->GetGridParticles()->mParticles.size(), particles_before);
    mEntities->RemoveComponent(player, collision);
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_EQ(mBodies->GetPhysicsWorld().GetWorld()->GetBodyCount(), bodies_before);
}

// A player buried in a clod that the physics froze while it lay idle: the rescue body, static like the
// frozen clod, could never push it away, so its wake-up lets the clod go; a static body that is not held
// stays as it is.
TEST_F(PlayerActionsTest, TheRescueBodysWakeUpLetsGoOfAFrozenClodRoundTheBuriedPlayer)
{
    ZEF::Entity* player = Load("data/entities/player.xml", 100.0f, 100.0f);
    ASSERT_NE(player, nullptr);
    HandBuffers();
    const auto frozen = [this](int32_t x, int32_t y, bool held) {
        grid::IntMap mask(24, 30);
        mask.Fill(1);
        b2Body* body = mBodies->CreatePhysicsBody(x, y, mask, Material("wood"), true, nullptr);
        body->SetType(b2_staticBody);
        SetBodyHold(body, held);
        return body;
    };
    b2Body* clod = frozen(88, 80, true);
    b2Body* ground = frozen(88, 80, false);
    auto* collision = mEntities->GetFirstComponent<PlayerCollisionComponent>(player);
    ASSERT_NE(collision, nullptr);
    for (int i = 0; i < 20; ++i) {
        Data(player)->mVelocity = Vec2f(0.0f, 60.0f);
        mFrame += 1;
        mPlayerCollision->Update(1.0f / 60.0f);
        if (i < 19) {
            EXPECT_EQ(clod->GetType(), b2_staticBody) << "frame " << i + 1;
        }
    }
    EXPECT_EQ(collision->stuck_in_ground_counter, 20);
    ASSERT_NE(collision->mPhysicsCollisionHax, nullptr);
    EXPECT_EQ(clod->GetType(), b2_dynamicBody);
    EXPECT_TRUE(clod->IsAwake());
    EXPECT_EQ(ground->GetType(), b2_staticBody);
    EXPECT_EQ(collision->mPhysicsCollisionHax->GetType(), b2_staticBody);
}

// The rescue body is its component's own: a copy neither shares nor takes it.
TEST_F(PlayerActionsTest, ACopiedPlayerCollisionStartsWithoutTheRescueBody)
{
    PlayerCollisionComponent source;
    b2BodyDef def;
    source.mPhysicsCollisionHax = mBodies->GetPhysicsWorld().CreateBody(def);
    source.stuck_in_ground_counter = 12;
    PlayerCollisionComponent copy;
    copy.CopyFrom(&source);
    EXPECT_EQ(copy.stuck_in_ground_counter, 12);
    EXPECT_EQ(copy.mPhysicsCollisionHax, nullptr);
}

TEST(PlayerCollision, TheStuckKickAndTheStruggleGrowWithTime)
{
    EXPECT_NEAR(StuckKickForce(201), 28.0f / 40000.0f, 1e-7f);
    EXPECT_FLOAT_EQ(StuckKickForce(400), 28.0f);
    EXPECT_FLOAT_EQ(StruggleStrength(10), 1.0f);
    EXPECT_FLOAT_EQ(StruggleStrength(1024), 200.0f);
    EXPECT_FLOAT_EQ(StruggleGrowth(50), 0.0f);
    EXPECT_FLOAT_EQ(StruggleGrowth(1024), 2.0f);
}

TEST(PlayerCamera, TheMouseLeadsFromTheDeadZoneToTheEdgeBuffer)
{
    const float near_player = CAMERA_NO_MOVE_BUFFER_NEAR_PLAYER;
    const float near_edge = CAMERA_NO_MOVE_BUFFER_NEAR_VIEWPORT_EDGE;
    CAMERA_NO_MOVE_BUFFER_NEAR_PLAYER = 0.1f;
    CAMERA_NO_MOVE_BUFFER_NEAR_VIEWPORT_EDGE = 0.3f;
    EXPECT_FLOAT_EQ(MouseAimLead(200.0f, 400.0f), 0.0f);
    EXPECT_FLOAT_EQ(MouseAimLead(215.0f, 400.0f), 0.0f);
    EXPECT_FLOAT_EQ(MouseAimLead(0.0f, 400.0f), -1.0f);
    EXPECT_FLOAT_EQ(MouseAimLead(340.0f, 400.0f), 1.0f);
    EXPECT_NEAR(MouseAimLead(290.0f, 400.0f), (0.45f - 0.1f) / 0.6f, 1e-6f);
    // No screen, or buffers that leave no span, lead nowhere.
    EXPECT_EQ(MouseAimLead(10.0f, 0.0f), 0.0f);
    CAMERA_NO_MOVE_BUFFER_NEAR_VIEWPORT_EDGE = 0.9f;
    EXPECT_EQ(MouseAimLead(0.0f, 400.0f), 0.0f);
    CAMERA_NO_MOVE_BUFFER_NEAR_PLAYER = near_player;
    CAMERA_NO_MOVE_BUFFER_NEAR_VIEWPORT_EDGE = near_edge;
}

} // namespace

namespace {

class LevitationTest : public PlatformingFixture
{
protected:
    void SetUp() override
    {
        PlatformingFixture::SetUp();
        mLevitation = std::make_unique<LevitationSystem>(GetGlobalEventManager(), mEntities.get());
        mLevitation->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mLevitation.reset();
        PlatformingFixture::TearDown();
    }
    // A levitating entity at (x, y), shot by `shooter` (none: no projectile component).
    ZEF::Entity* Levitator(float x, float y, ZEF::Entity* shooter)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        mEntities->AddComponent(entity, new LevitationComponent(), true);
        if (shooter) {
            auto* projectile = new ProjectileComponent();
            projectile->mWhoShot = static_cast<unsigned int>(shooter->mId);
            mEntities->AddComponent(entity, projectile, true);
        }
        HandBuffer<LevitationComponent>(*mLevitation);
        return entity;
    }
    ZEF::Entity* Floater(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        mEntities->AddComponent(entity, new VelocityComponent(), true);
        return entity;
    }
    std::unique_ptr<LevitationSystem> mLevitation;
};

TEST_F(LevitationTest, APlayersShotSteersWhatItCatchesAlongTheAim)
{
    ZEF::Entity* player = Walker(400.0f, 400.0f);
    mEntities->AddComponent(player, new PlatformShooterPlayerComponent(), true);
    Controls(player)->mAimingVector = Vec2f(100.0f, 0.0f);
    Levitator(100.0f, 100.0f, player);
    // Inside the square of radius 20 even on the diagonal; outside it the thing stays put.
    ZEF::Entity* near = Floater(118.0f, 118.0f);
    ZEF::Entity* far = Floater(125.0f, 100.0f);
    mLevitation->Update(1.0f / 60.0f);
    const Vec2f pushed = mEntities->GetFirstComponent<VelocityComponent>(near)->mVelocity;
    EXPECT_FLOAT_EQ(pushed.x, 30.0f);
    EXPECT_FLOAT_EQ(pushed.y, -400.0f / 60.0f);
    EXPECT_EQ(mEntities->GetFirstComponent<VelocityComponent>(far)->mVelocity.x, 0.0f);
}

// A caught character lets go of every input, also on a controls component that is switched off.
TEST_F(LevitationTest, ACaughtCharacterLetsGoOfItsInputsOnEveryControlsComponent)
{
    ZEF::Entity* player = Walker(400.0f, 400.0f);
    mEntities->AddComponent(player, new PlatformShooterPlayerComponent(), true);
    Levitator(100.0f, 100.0f, player);
    ZEF::Entity* caught = Walker(110.0f, 100.0f);
    auto* resting = new ControlsComponent();
    mEntities->AddComponent(caught, resting, true);
    resting->SetEnabled(caught, false);
    for (ControlsComponent* c : {Controls(caught), resting}) {
        c->mButtonDownLeft = true;
        c->mButtonDownJump = true;
    }
    mLevitation->Update(1.0f / 60.0f);
    for (ControlsComponent* c : {Controls(caught), resting}) {
        EXPECT_FALSE(c->mButtonDownLeft) << (c == resting ? "switched off" : "on");
        EXPECT_FALSE(c->mButtonDownJump);
    }
}

TEST_F(LevitationTest, WithoutAShooterEveryCatchEndsAtOnce)
{
    Levitator(100.0f, 100.0f, nullptr);
    ZEF::Entity* near = Floater(110.0f, 100.0f);
    mLevitation->Update(1.0f / 60.0f);
    EXPECT_TRUE(mLevitation->mEntityCatches.empty());
    EXPECT_EQ(mEntities->GetFirstComponent<VelocityComponent>(near)->mVelocity.x, 0.0f);
}

// A hover of no player drifts up and sideways, but never into a node with less clearance than its own,
// even where that node holds no solid cell.
TEST_F(LevitationTest, AHoverKeepsOutOfNarrowerPassages)
{
    grid::PathFindingGrid& paths = mWorld->GetPathFindingGrid();
    if (!paths.FindChunk(0, 0)) {
        paths.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
    }
    auto clearance = [&](int32_t x, int32_t y, uint8_t c) {
        grid::ExtrasOf(paths.GetNodeAt(x, y)).clearance.store(c);
    };
    for (int32_t y = 80; y <= 120; y += grid::kPathNodeSize) {
        for (int32_t x = 80; x <= 120; x += grid::kPathNodeSize) {
            clearance(x, y, 3);
        }
    }
    ZEF::Entity* shooter = mEntities->CreateEntity();
    const float up = mLevitation->GetLevitationPush(shooter, 100.0f, 100.0f, 1.0f).y;
    EXPECT_FLOAT_EQ(up, -100.0f);
    clearance(100, 100 - grid::kPathNodeSize, 2);
    ASSERT_FALSE(paths.GetNodeAt(100, 100 - grid::kPathNodeSize)->IsSolid());
    EXPECT_FLOAT_EQ(mLevitation->GetLevitationPush(shooter, 100.0f, 100.0f, 1.0f).y, 0.0f);
    // One second in, the clock sways it right until the node on the right is narrower.
    mFrame = 60;
    EXPECT_GT(mLevitation->GetLevitationPush(shooter, 100.0f, 100.0f, 1.0f).x, 0.0f);
    clearance(100 + grid::kPathNodeSize, 100, 2);
    EXPECT_FLOAT_EQ(mLevitation->GetLevitationPush(shooter, 100.0f, 100.0f, 1.0f).x, 0.0f);
}

// The hover sways on the game's clock, which stands still while the simulation is paused, not on the frame
// counter: four seconds of game time sway it left however many frames have passed.
TEST_F(LevitationTest, AHoverSwaysOnTheGameTime)
{
    grid::PathFindingGrid& paths = mWorld->GetPathFindingGrid();
    if (!paths.FindChunk(0, 0)) {
        paths.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
    }
    for (int32_t y = 80; y <= 120; y += grid::kPathNodeSize) {
        for (int32_t x = 80; x <= 120; x += grid::kPathNodeSize) {
            grid::ExtrasOf(paths.GetNodeAt(x, y)).clearance.store(3);
        }
    }
    ZEF::Entity* shooter = mEntities->CreateEntity();
    float game_time = 4.0f;
    GetPhysicsContext().game_time = &game_time;
    mFrame = 60;
    EXPECT_FLOAT_EQ(mLevitation->GetLevitationPush(shooter, 100.0f, 100.0f, 1.0f).x, 100.0f * std::sin(4.0f));
    mFrame = 6000;
    EXPECT_FLOAT_EQ(mLevitation->GetLevitationPush(shooter, 100.0f, 100.0f, 1.0f).x, 100.0f * std::sin(4.0f));
    GetPhysicsContext().game_time = nullptr;
}

} // namespace

namespace {

// Every use of an item, with its entity, while it lives.
struct ItemUses : public IMessageHandler<Message_UseItem>
{
    struct Use
    {
        ZEF::Entity* item;
        bool charge;
        bool started;
        Vec2f aim;
    };
    void HandleMessage(ZEF::Entity* entity, Message_UseItem* message) override
    {
        uses.push_back(
            {entity, message->mCharge, message->mStartedUsingThisFrame, message->mTarget - message->mPos});
        if (entity == used_up_by_next_use) {
            entity->Kill();
            used_up_by_next_use = nullptr;
        }
    }
    void HandleMessage(Message_UseItem* /*message*/) override {}
    std::vector<Use> uses;
    // The item this use consumes, as a card's last charge does.
    ZEF::Entity* used_up_by_next_use = nullptr;
};

class PlayerItemTest : public PlatformingFixture
{
protected:
    void SetUp() override
    {
        PlatformingFixture::SetUp();
        mShooter = std::make_unique<PlatformShooterPlayerSystem>(GetGlobalEventManager(), mEntities.get());
        mShooter->InitSelf();
        mPlayer = Walker(100.0f, 100.0f);
        mEntities->AddComponent(mPlayer, new PlatformShooterPlayerComponent(), true);
        mEntities->AddComponent(mPlayer, new Inventory2Component(), true);
        ZEF::Entity* quick = mEntities->CreateEntity();
        quick->mName = "inventory_quick";
        mPlayer->AddChild(quick);
        for (int i = 0; i < 2; ++i) {
            mWands.push_back(QuickItem(quick, i));
        }
        HandBuffer<PlatformShooterPlayerComponent>(*mShooter);
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mShooter.reset();
        PlatformingFixture::TearDown();
    }
    // One frame of the player's own pass with fire held or not.
    void FireFrame(bool held)
    {
        mFrame += 1;
        ControlsComponent* c = Controls(mPlayer);
        if (c->mButtonDownFire) {
            c->mButtonLastFrameFire = mFrame - 1;
        }
        Hold(c->mButtonDownFire, c->mButtonFrameFire, held, mFrame);
        // The inventory's own pass equips before the player's, as the update order has it.
        EquipItem(*mEntities, mPlayer, *mEntities->GetFirstComponent<Inventory2Component>(mPlayer), false);
        mShooter->Update(1.0f / 60.0f);
    }

    // One frame of the player's own pass with the wheel turned up a notch (the previous item).
    void WheelUpFrame()
    {
        mFrame += 1;
        ControlsComponent* c = Controls(mPlayer);
        Hold(c->mButtonDownChangeItemL, c->mButtonFrameChangeItemL, true, mFrame);
        c->mButtonCountChangeItemL = 1;
        EquipItem(*mEntities, mPlayer, *mEntities->GetFirstComponent<Inventory2Component>(mPlayer), false);
        mShooter->Update(1.0f / 60.0f);
        Hold(c->mButtonDownChangeItemL, c->mButtonFrameChangeItemL, false, mFrame);
    }

    // An item of the quick inventory in the slot of that column.
    ZEF::Entity* QuickItem(ZEF::Entity* quick, int column)
    {
        ZEF::Entity* wand = mEntities->CreateEntity();
        auto* item = new ItemComponent();
        item->inventory_slot = {column, 0};
        mEntities->AddComponent(wand, item, true);
        mEntities->AddComponent(wand, new AbilityComponent(), true);
        quick->AddChild(wand);
        return wand;
    }

    std::unique_ptr<PlatformShooterPlayerSystem> mShooter;
    ZEF::Entity* mPlayer = nullptr;
    std::vector<ZEF::Entity*> mWands;
    ItemUses mUses;
};

// Whether a component of the item, beside its pictures and light, runs only in the hand; a card goes to
// the spell inventory instead.
bool WorksInTheHand(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    if (!manager.GetFirstComponentIncludingDisabled<ItemComponent>(item) ||
        manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(item)) {
        return false;
    }
    for (const ZEF::Component* component : manager.GetAllComponents(item)) {
        const std::string type = component->GetTypeName();
        if (component->HasTag("enabled_in_hand") && type != "SpriteComponent" && type != "LightComponent") {
            return true;
        }
    }
    return false;
}

TEST_F(PlayerItemTest, HoldingFireUsesTheHeldItemEveryFrameAndReleasingEndsTheCharge)
{
    FireFrame(false);
    FireFrame(true);
    FireFrame(true);
    FireFrame(true);
    FireFrame(false);
    FireFrame(false);
    ASSERT_EQ(mUses.uses.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(mUses.uses[i].item, mWands[0]);
        EXPECT_TRUE(mUses.uses[i].charge);
        EXPECT_EQ(mUses.uses[i].started, i == 0) << i;
    }
    EXPECT_FALSE(mUses.uses[3].charge);
    EXPECT_FALSE(mUses.uses[3].started);
}

// The wheel passes over quick items without an ability, so every shipped item that works in the hand
// needs one: from the wand held, a notch up takes the item last in the quick inventory in hand, and
// its in-hand parts run.
TEST_F(PlayerItemTest, TheWheelTakesEveryShippedItemThatWorksInTheHandInHand)
{
    FireFrame(false);
    auto* inventory = mEntities->GetFirstComponent<Inventory2Component>(mPlayer);
    ZEF::Entity* quick = mWands[0]->mParent;
    std::set<std::string> taken;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TOLVEK_DATA_DIR) / "entities/items")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml") {
            continue;
        }
        ZEF::Entity* item = Load("data/entities/items/" + name, 100.0f, 100.0f);
        ASSERT_NE(item, nullptr) << name;
        if (WorksInTheHand(*mEntities, item)) {
            // In the free slot after the two wands, as a pick-up would put it.
            mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(item)->inventory_slot = {2, 0};
            quick->AddChild(item);
            SetItemComponentsEnabled(*mEntities, item, true);
            SetActiveItem(*mEntities, mPlayer, mWands[0], false, false);
            WheelUpFrame();
            EXPECT_EQ(GetActiveItem(*inventory), item) << name;
            const auto* ability = mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(item);
            EXPECT_TRUE(ability && ability->IsEnabled()) << name << " in the hand";
            taken.insert(name);
            SetActiveItem(*mEntities, mPlayer, mWands[0], false, false);
            item->RemoveFromParent();
        }
        item->Kill();
    }
    EXPECT_TRUE(taken.contains("shield_ward.xml"));
    EXPECT_TRUE(taken.contains("potion.xml"));
}

TEST_F(PlayerItemTest, AnItemUsedUpHandsOverToThePreviousOneOnlyOnAFreshPress)
{
    FireFrame(false);
    auto* inventory = mEntities->GetFirstComponent<Inventory2Component>(mPlayer);
    ASSERT_EQ(GetActiveItem(*inventory), mWands[0]);
    mUses.used_up_by_next_use = mWands[0];
    FireFrame(true);
    EXPECT_EQ(GetActiveItem(*inventory), mWands[1]);
    const size_t uses = mUses.uses.size();
    FireFrame(true);
    EXPECT_EQ(mUses.uses.size(), uses);
    FireFrame(false);
    FireFrame(true);
    EXPECT_EQ(mUses.uses.back().item, mWands[1]);
    EXPECT_TRUE(mUses.uses.back().started);
}

// The throws the player's hand sends straight to an item.
struct ItemThrows : public IMessageHandler<Message_ThrowItem>
{
    void HandleMessage(ZEF::Entity* entity, Message_ThrowItem* message) override
    {
        throws.emplace_back(entity, message->mWhoThrew);
    }
    void HandleMessage(Message_ThrowItem* /*message*/) override {}
    std::vector<std::pair<ZEF::Entity*, uint32_t>> throws;
};

// The throw animation's release uses whatever held item has an ability, the shipped flask among them, so
// that its ability throws it; an item without one is thrown by the hand, which names itself.
TEST_F(PlayerItemTest, TheThrowReleaseUsesAnItemWithAnAbilityAndThrowsAnyOther)
{
    ItemThrows throws;
    ZEF::Entity* quick = mWands[0]->mParent;
    ZEF::Entity* flask = Load("data/entities/items/potion.xml", 100.0f, 100.0f);
    quick->AddChild(flask);
    SetItemComponentsEnabled(*mEntities, flask, true);
    SetActiveItem(*mEntities, mPlayer, flask, false, false);
    ControlsComponent* controls = Controls(mPlayer);
    controls->mAimingVector = Vec2f(30.0f, -40.0f);
    controls->mAimingVectorNormalized = Vec2f(0.6f, -0.8f);
    Message_NamedEvent release;
    release.name = "throw_release";
    mEntities->SendMessage(mPlayer, &release);
    ASSERT_EQ(mUses.uses.size(), 1u);
    EXPECT_EQ(mUses.uses[0].item, flask);
    EXPECT_TRUE(mUses.uses[0].charge);
    EXPECT_NEAR(mUses.uses[0].aim.x, 108.0f, 1e-3f);
    EXPECT_NEAR(mUses.uses[0].aim.y, -144.0f, 1e-3f);
    EXPECT_TRUE(throws.throws.empty());

    ZEF::Entity* stone = mEntities->CreateEntity();
    mEntities->AddComponent(stone, new ItemComponent(), true);
    quick->AddChild(stone);
    SetActiveItem(*mEntities, mPlayer, stone, false, false);
    mEntities->SendMessage(mPlayer, &release);
    EXPECT_EQ(mUses.uses.size(), 1u);
    ASSERT_EQ(throws.throws.size(), 1u);
    EXPECT_EQ(throws.throws[0].first, stone);
    EXPECT_EQ(EntityRegistry::GetEntity(throws.throws[0].second), mPlayer);
}

// The wheel steps through the quick inventory in the order of its slots, whatever order the items came
// in.
TEST_F(PlayerItemTest, ItemSwitchingFollowsTheSlotsNotTheOrderTheItemsCameIn)
{
    ZEF::Entity* quick = mWands[0]->mParent;
    mWands[0]->RemoveFromParent();
    mWands[1]->RemoveFromParent();
    ZEF::Entity* third = QuickItem(quick, 2);
    quick->AddChild(mWands[1]);
    quick->AddChild(mWands[0]); // arrived last, sits in the first slot
    FireFrame(false);
    auto* inventory = mEntities->GetFirstComponent<Inventory2Component>(mPlayer);
    SetActiveItem(*mEntities, mPlayer, mWands[0], false, false);
    mFrame += 1;
    ControlsComponent* c = Controls(mPlayer);
    Hold(c->mButtonDownChangeItemR, c->mButtonFrameChangeItemR, true, mFrame);
    c->mButtonCountChangeItemR = 1;
    mShooter->Update(1.0f / 60.0f);
    EXPECT_EQ(GetActiveItem(*inventory), mWands[1]) << "the next slot, not the next to arrive";
    EXPECT_NE(GetActiveItem(*inventory), third);
}

// Records every animation request in full.
class AnimationRequests : public ICharacterAnimator
{
public:
    bool RequestAnimation(ZEF::Entity* /*entity*/, const std::string& name, int priority,
                          const std::string& fallback, int fallback_priority, const std::string& next,
                          int next_priority, const std::string& next_fallback) override
    {
        requests.push_back(name + "," + std::to_string(priority) + "," + fallback + "," +
                           std::to_string(fallback_priority) + "," + next + "," +
                           std::to_string(next_priority) + "," + next_fallback);
        return true;
    }
    void StopAnimation(ZEF::Entity* /*entity*/, const std::string& /*name*/) override {}

    std::vector<std::string> requests;
};

// Lowering the head leads into the crouched stand, or the crouch where a sprite has none.
TEST_F(PlayerItemTest, CrouchingLowersTheHeadIntoTheCrouchedStandOrElseTheCrouch)
{
    AnimationRequests animator;
    SetCharacterAnimator(&animator);
    mEntities->GetFirstComponent<CharacterDataComponent>(mPlayer)->is_on_ground = true;
    mFrame += 1;
    ControlsComponent* c = Controls(mPlayer);
    Hold(c->mButtonDownDown, c->mButtonFrameDown, true, mFrame);
    mShooter->Update(1.0f / 60.0f);
    SetCharacterAnimator(nullptr);
    EXPECT_NE(std::find(animator.requests.begin(), animator.requests.end(),
                        "lower_head,2,stand,0,stand_crouched,0,crouch"),
              animator.requests.end());
}

// The reticle shows only while a gamepad drives the player: when the gamepad goes in the middle of a
// game the reticle goes with it, and while the device stays the same it is left as it is.
TEST_F(PlayerItemTest, TheReticleFollowsAChangeOfInputDeviceDuringPlay)
{
    ASSERT_FALSE(IsEntityUsingJoystick(mEntities.get(), mPlayer)) << "the tests run without a gamepad";
    auto* reticle = new SpriteComponent();
    reticle->AddTag("aiming_reticle");
    mEntities->AddComponent(mPlayer, reticle, true);
    auto* switched_off = new SpriteComponent();
    switched_off->AddTag("aiming_reticle");
    switched_off->SetEnabledRaw(false);
    mEntities->AddComponent(mPlayer, switched_off, true);
    auto* shooter = mEntities->GetFirstComponent<PlatformShooterPlayerComponent>(mPlayer);
    for (const bool had_gamepad : {true, false}) {
        shooter->mHasGamepadControlsPrev = had_gamepad;
        reticle->visible = true;
        switched_off->visible = true;
        FireFrame(false);
        EXPECT_EQ(reticle->visible, !had_gamepad) << (had_gamepad ? "the gamepad went" : "still the mouse");
        EXPECT_TRUE(switched_off->visible) << "a disabled reticle sprite is left as it is";
        EXPECT_FALSE(shooter->mHasGamepadControlsPrev);
    }
}

// An item is found by its ability's name: the last of the quick inventory that has it, unless the full
// inventory has one too; nothing without a working inventory.
TEST_F(PlayerItemTest, AnItemIsFoundByItsAbilitysNameLastFirstAndTheFullInventoryWins)
{
    ZEF::Entity* quick = mWands[0]->mParent;
    ZEF::Entity* full = mEntities->CreateEntity();
    full->mName = "inventory_full";
    mPlayer->AddChild(full);
    const auto named = [this](ZEF::Entity* container, const std::string& name) {
        ZEF::Entity* item = QuickItem(container, 0);
        mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(item)->ui_name = name;
        return item;
    };
    named(quick, "Torch");
    ZEF::Entity* later = named(quick, "Torch");
    ZEF::Entity* lamp = named(quick, "Lamp");
    mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(lamp)->SetEnabled(lamp, false);
    EXPECT_EQ(FindInventoryItemByAbilityName(mEntities.get(), mPlayer, "Torch"), later);
    EXPECT_EQ(FindInventoryItemByAbilityName(mEntities.get(), mPlayer, "Lamp"), lamp)
        << "a switched-off ability still names its item";
    EXPECT_EQ(FindInventoryItemByAbilityName(mEntities.get(), mPlayer, "Rope"), nullptr);
    ZEF::Entity* stored = named(full, "Torch");
    EXPECT_EQ(FindInventoryItemByAbilityName(mEntities.get(), mPlayer, "Torch"), stored);
    auto* inventory = mEntities->GetFirstComponent<Inventory2Component>(mPlayer);
    inventory->SetEnabled(mPlayer, false);
    EXPECT_EQ(FindInventoryItemByAbilityName(mEntities.get(), mPlayer, "Torch"), nullptr);
}

} // namespace
