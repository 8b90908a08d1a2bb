// How the launch sets the projectile kinds moving that do not simply fly: material shots turn into flying
// cells, verlet shots hang from their shooter and swing their chains along the aim.

#include "components/physics/verlet_physics_component.h"
#include "gameplay_utils/last_sucked_material.h"
#include "grid/particles/grid_particles.h"
#include "projectile_fixture.h"
#include "vector2_compare.h"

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
