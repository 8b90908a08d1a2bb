// How the launch sets the projectile kinds moving that do not simply fly: material shots turn into flying
// cells, verlet shots hang from their shooter and swing their chains along the aim, rigid bodies are
// thrown; and what every launch does besides: the verlet push, a drunk shooter's stray aim.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_items.h"
#include "component_updators/physics/physics_room_entries.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/verlet_physics_component.h"
#include "gameplay_utils/entries/physics_entries.h"
#include "gameplay_utils/services/last_sucked_material.h"
#include "gameplay_utils/services/launch_velocity.h"
#include "grid/particles/grid_particles.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "projectile_fixture.h"
#include "vector2_compare.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr const char* kVerletShot = "tests/gameplay/data/test_verlet_shot.xml";

class ProjectileLaunchTest : public ProjectileFixture
{
protected:
    std::vector<grid::CellParticle> Cells()
    {
        GridParticles* particles = mWorld->GetGridParticles();
        std::vector<grid::CellParticle> all = particles->mParticles;
        all.insert(all.end(), particles->mGlowParticles.begin(), particles->mGlowParticles.end());
        all.insert(all.end(), particles->mFrontParticles.begin(), particles->mFrontParticles.end());
        return all;
    }
    VerletPhysicsComponent* Chain(ZEF::Entity* shot)
    {
        return mEntities->GetFirstComponent<VerletPhysicsComponent>((*shot->mChildren)[0]);
    }
};

TEST_F(ProjectileLaunchTest, AMaterialShotBecomesStreakingCellsWithTheAimedVelocity)
{
    struct Case
    {
        const char* material;
        int32_t count;
        size_t cells;
        const char* made_of;
    };
    // A shot of the sucker's material takes what a material sucker took last.
    LastSuckedMaterial() = mMaterials.GetType("water");
    for (const Case& c : {Case{"sand", 3, 3, "sand"}, Case{"sand", 0, 0, "sand"},
                          Case{"no_such_material", 2, 0, ""}, Case{"_MATERIAL_SUCKER_", 2, 2, "water"}}) {
        const size_t before = Cells().size();
        ZEF::Entity* shot = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
        ProjectileComponent* p = Projectile(shot);
        p->projectile_type = PROJECTILE_TYPE::MATERIAL_PARTICLE;
        p->on_death_emit_particle_type = c.material;
        p->on_death_emit_particle_count = c.count;
        Velocity(shot)->gravity_y = 50.0f;
        LaunchProjectile(*mEntities, nullptr, {100.0f, 100.0f}, 100.0f, 200.0f, shot, nullptr,
                         kLoneProjectileIndex, false, false);
        EXPECT_TRUE(shot->IsKilled()) << c.material << " " << c.count;
        const std::vector<grid::CellParticle> cells = Cells();
        ASSERT_EQ(cells.size() - before, c.cells) << c.material << " " << c.count;
        for (size_t i = before; i < cells.size(); ++i) {
            const grid::CellParticle& cell = cells[i];
            EXPECT_NEAR(cell.mVelX, 0.0f, 1e-3f);
            EXPECT_NEAR(cell.mVelY, 100.0f, 1e-3f);
            EXPECT_FLOAT_EQ(cell.mGravityY, 50.0f);
            EXPECT_TRUE(cell.mFlags & grid::particle_flags::kStreak);
            EXPECT_FLOAT_EQ(cell.mStreakLength, 12.0f);
            EXPECT_EQ(cell.mState, grid::kParticleThrown);
            EXPECT_FLOAT_EQ(cell.mDensity, 0.0f);
            EXPECT_EQ(cell.mMaterial, mMaterials.GetType(c.made_of));
        }
    }
    LastSuckedMaterial() = 0;
}

// The chain starts at the shot with its previous points one speed behind along the aim; the shot itself
// stands still, held by the shooter unless it already has a parent.
TEST_F(ProjectileLaunchTest, AVerletShotSwingsItsChainAlongTheAimFromItsShooter)
{
    ZEF::Entity* shooter = mEntities->CreateEntity();
    ZEF::Entity* shot = Load(kVerletShot, 100.0f, 100.0f);
    LaunchProjectile(*mEntities, shooter, {100.0f, 100.0f}, 100.0f, 50.0f, shot, nullptr,
                     kLoneProjectileIndex, false, false);
    EXPECT_EQ(shot->mParent, shooter);
    EXPECT_EQ(Velocity(shot)->mVelocity, Vec2(0.0f, 0.0f));
    VerletPhysicsComponent* chain = Chain(shot);
    for (int32_t j = 0; j < 3; ++j) {
        EXPECT_EQ(chain->positions[j], Vec2(100.0f, 100.0f)) << j;
        EXPECT_NEAR(chain->positions_prev[j].x, 100.0f, 1e-3f) << j;
        EXPECT_NEAR(chain->positions_prev[j].y, 200.0f, 1e-3f) << j;
    }
    EXPECT_EQ(chain->positions_prev[3], Vec2(0.0f, 0.0f)); // beyond num_points

    ZEF::Entity* other = mEntities->CreateEntity();
    LaunchProjectile(*mEntities, other, {100.0f, 100.0f}, 100.0f, 50.0f, shot, nullptr, kLoneProjectileIndex,
                     false, false);
    EXPECT_EQ(shot->mParent, shooter);
}

TEST_F(ProjectileLaunchTest, AWandShotsSpeedMultiplierStretchesTheChainsStep)
{
    std::vector<ShotProjectile> records(1);
    records[0].entity_file = kVerletShot;
    records[0].action_values.speed_multiplier = 2.0f;
    ShootProjectileEntity(*mEntities, nullptr, {100.0f, 100.0f}, 200.0f, 100.0f, records, nullptr, nullptr);
    ZEF::Entity* shot = nullptr;
    for (ZEF::Entity* e : mEntities->GetEntities()) {
        shot = e && e->mName == "test_verlet_shot" ? e : shot;
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->mParent, nullptr); // no shooter to hold it
    VerletPhysicsComponent* chain = Chain(shot);
    EXPECT_NEAR(chain->positions_prev[0].x, -100.0f, 1e-3f);
    EXPECT_NEAR(chain->positions_prev[0].y, 100.0f, 1e-3f);
}

} // namespace

namespace {

struct ThrowProbe : IMessageHandler<Message_ThrowItem>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_ThrowItem* message) override
    {
        throws.push_back(*message);
    }
    std::vector<Message_ThrowItem> throws;
};

// Records the pushes the launch gives the verlet bodies.
struct PushRecorder : IPhysicsEntries
{
    void AddVerletPush(const VerletForcePoint& push) override { pushes.push_back(push); }
    void LoadRagdoll(const RagdollRequest& /*request*/, std::vector<b2Body*>& /*bodies*/) override {}
    std::vector<VerletForcePoint> pushes;
};

std::vector<ZEF::Entity*> Named(ZEF::EntityManager& manager, const std::string& name)
{
    std::vector<ZEF::Entity*> found;
    for (ZEF::Entity* e : manager.GetEntities()) {
        if (e && !e->IsKilled() && e->mName == name) {
            found.push_back(e);
        }
    }
    return found;
}

} // namespace

// A drunk shooter's wand shot strays by up to 0.08 pi; the whole shot strays as one.
TEST_F(ProjectileLaunchTest, ADrunkShootersShotStraysAsOne)
{
    std::vector<ShotProjectile> records(2);
    records[0].entity_file = kTestSpark;
    records[1].entity_file = kTestSpark;
    struct Case
    {
        bool drunk;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        ZEF::Entity* shooter = mEntities->CreateEntity();
        if (c.drunk) {
            GiveEffect(shooter, GAME_EFFECT::DRUNK);
        }
        int32_t strayed = 0;
        for (int32_t shot = 0; shot < 20; ++shot) {
            ShootProjectileEntity(*mEntities, shooter, {100.0f, 100.0f}, 200.0f, 100.0f, records, nullptr,
                                  nullptr);
            const std::vector<ZEF::Entity*> sparks = Named(*mEntities, "test_spark");
            ASSERT_EQ(sparks.size(), 2u);
            const Vec2 a = Velocity(sparks[0])->mVelocity;
            const Vec2 b = Velocity(sparks[1])->mVelocity;
            const float angle = std::atan2(a.y, a.x);
            EXPECT_NEAR(std::atan2(b.y, b.x), angle, 1e-5f);
            EXPECT_LE(std::fabs(angle), 0.2513275f);
            strayed += std::fabs(angle) > 1e-3f ? 1 : 0;
            for (ZEF::Entity* e : sparks) {
                e->Kill();
            }
            Step();
        }
        EXPECT_EQ(strayed > 0, c.drunk) << strayed;
    }
}

// Every launch of a projectile stirs the verlet bodies at the muzzle, whatever its place in the shot.
TEST_F(ProjectileLaunchTest, EveryLaunchPushesTheVerletBodiesAtTheMuzzle)
{
    PushRecorder recorder;
    SetPhysicsEntries(&recorder);
    for (const int32_t index : {0, 3, kLoneProjectileIndex}) {
        ZEF::Entity* shot = Spark({40.0f, 50.0f}, {0.0f, 0.0f});
        LaunchProjectile(*mEntities, nullptr, {40.0f, 50.0f}, 80.0f, 50.0f, shot, nullptr, index, false,
                         false);
    }
    ZEF::Entity* plain = mEntities->CreateEntity();
    LaunchProjectile(*mEntities, nullptr, {40.0f, 50.0f}, 80.0f, 50.0f, plain, nullptr, 0, false, false);
    SetPhysicsEntries(&PhysicsRoomEntries());
    ASSERT_EQ(recorder.pushes.size(), 3u);
    for (const VerletForcePoint& push : recorder.pushes) {
        EXPECT_EQ(push.x, 40.0f);
        EXPECT_EQ(push.y, 50.0f);
        EXPECT_EQ(push.radius, 32.0f);
        EXPECT_EQ(push.force, 1.0f);
    }
}

// A projectile that is a rigid body is thrown: by a creature along the arc of speed 135 that reaches the
// target under the body's gravity, by the player straight at the target. Either keeps its shooter.
TEST_F(ProjectileLaunchTest, ARigidBodyProjectileIsThrownByItsShooter)
{
    for (const bool player : {false, true}) {
        ZEF::Entity* shooter = mEntities->CreateEntity();
        if (player) {
            mEntities->AddTag(shooter, "player_unit");
        }
        ZEF::Entity* shot = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
        mEntities->AddComponent(shot, new PhysicsBodyComponent(), true);
        ThrowProbe probe;
        LaunchProjectile(*mEntities, shooter, {100.0f, 100.0f}, 160.0f, 90.0f, shot, nullptr, 0, false,
                         false);
        ASSERT_EQ(probe.throws.size(), 1u) << player;
        const Message_ThrowItem& thrown = probe.throws[0];
        EXPECT_EQ(thrown.mPos, Vec2(100.0f, 100.0f));
        EXPECT_EQ(thrown.mTarget, Vec2(160.0f, 90.0f));
        EXPECT_EQ(thrown.use_velocity, !player);
        if (!player) {
            const float g = Box2DToWorldScale(mBodies->GetPhysicsWorld().GetWorld()->GetGravity().y);
            const Vec2 arc = ComputeVelocityToReach({60.0f, -10.0f}, 135.0f, 1.0f, {0.0f, g}, false, {});
            EXPECT_NEAR(thrown.velocity.x, arc.x, 1e-3f);
            EXPECT_NEAR(thrown.velocity.y, arc.y, 1e-3f);
        }
        EXPECT_EQ(Projectile(shot)->mWhoShot, EntityRegistry::AddEntity(shooter)) << player;
        EXPECT_EQ(shot->HasTag("player_projectile"), player);
    }
}
