// The verlet weapon: how much a chain point's motion hurts, how a projectile weapon fades, and what the
// points of a chain hurt and shove.

#include "component_updators/wands/verlet_weapon_system.h"
#include "components/physics/velocity_component.h"
#include "components/physics/verlet_physics_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/sprite_component.h"
#include "components/status/hotspot_component.h"
#include "damage_fixture.h"
#include "vector2_compare.h"

#include <gtest/gtest.h>

namespace {

TEST(VerletWeaponRules, DamageGrowsWithTheSquaredMotionBetweenTheStepAndTheCap)
{
    VerletWeaponComponent weapon; // coeff 1, max 1, min step 0.01
    const struct
    {
        kuvo::math::CVector2<float> motion;
        float amount;
    } cases[] = {{{0.0f, 0.0f}, 0.0f}, {{0.05f, 0.0f}, 0.0f}, {{0.5f, 0.0f}, 0.25f}, {{2.0f, 0.0f}, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(VerletWeaponDamage(weapon, c.motion), c.amount) << c.motion.x;
    }
}

TEST(VerletWeaponRules, AProjectileWeaponFadesOverItsLastFrames)
{
    EXPECT_FLOAT_EQ(VerletWeaponFade(5, 10), 0.5f);
    EXPECT_FLOAT_EQ(VerletWeaponFade(10, 10), 1.0f);
    EXPECT_FLOAT_EQ(VerletWeaponFade(3, 0), 1.0f);
    EXPECT_FLOAT_EQ(VerletWeaponFade(0, 10), 0.0f);
}

class VerletWeaponTest : public DamageFixture
{
protected:
    using Vec2f = kuvo::math::CVector2<float>;

    void SetUp() override
    {
        DamageFixture::SetUp();
        mWeapons = std::make_unique<VerletWeaponSystem>(GetGlobalEventManager(), mEntities.get());
        mWeapons->InitSelf();
        mWeapon = mEntities->CreateEntity();
        mWeapon->SetPosition({50.0f, 100.0f});
        mEntities->AddComponent(mWeapon, new VerletWeaponComponent(), true);
        mChain = mEntities->CreateEntity();
        mWeapon->AddChild(mChain);
        auto* chain = new VerletPhysicsComponent();
        chain->num_points = 2;
        mEntities->AddComponent(mChain, chain, true);
        mSprite = new SpriteComponent();
        mEntities->AddComponent(mChain, mSprite, true);
        HandBuffer<VerletWeaponComponent>(*mWeapons);
    }
    void TearDown() override
    {
        DamageFixture::TearDown();
        mWeapons.reset();
    }
    // The chain's two points: the first at rest at the weapon, the tip at `tip` after moving by `motion`.
    void SwingTip(Vec2f tip, Vec2f motion)
    {
        auto* chain = mEntities->GetFirstComponent<VerletPhysicsComponent>(mChain);
        chain->positions[0] = chain->positions_prev[0] = Vec2f(50.0f, 100.0f);
        chain->positions[1] = tip;
        chain->positions_prev[1] = tip - motion;
    }
    ZEF::Entity* Boxed(Vec2f at)
    {
        ZEF::Entity* target = Mortal(10.0f, "mortal", at);
        mEntities->AddComponent(target, new HitboxComponent(), true);
        return target;
    }
    void Step() { mWeapons->Update(1.0f / 60.0f); }

    std::unique_ptr<VerletWeaponSystem> mWeapons;
    ZEF::Entity* mWeapon = nullptr;
    ZEF::Entity* mChain = nullptr;
    SpriteComponent* mSprite = nullptr;
};

TEST_F(VerletWeaponTest, TheTipHurtsWhatItTouchesAndTheWeaponFollowsIt)
{
    ZEF::Entity* near = Boxed({80.0f, 100.0f});
    ZEF::Entity* far = Boxed({200.0f, 100.0f});
    SwingTip({82.0f, 100.0f}, {0.5f, 0.0f});
    Step();
    EXPECT_NEAR(Model(near)->hp, 10.0f - 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(Model(far)->hp, 10.0f);
    EXPECT_EQ(mWeapon->GetPosition(), Vec2f(82.0f, 100.0f));
    EXPECT_EQ(mChain->GetPosition(), Vec2f(50.0f, 100.0f));
}

TEST_F(VerletWeaponTest, OnlyAPointMovingTowardsTheAnchorShovesAndTheShooterIsSpared)
{
    ZEF::Entity* loose = mEntities->CreateEntity();
    loose->SetPosition({81.0f, 100.0f});
    auto* velocity = new VelocityComponent();
    mEntities->AddComponent(loose, velocity, true);

    SwingTip({82.0f, 100.0f}, {0.5f, 0.0f}); // away from the anchor at (50, 100)
    Step();
    EXPECT_EQ(velocity->mVelocity, Vec2f(0.0f, 0.0f));
    mWeapon->SetPosition({50.0f, 100.0f});    // a free weapon's anchor followed the tip: put it back
    SwingTip({82.0f, 100.0f}, {-0.5f, 0.0f}); // back towards it
    Step();
    EXPECT_EQ(velocity->mVelocity, Vec2f(-30.0f, 0.0f));

    // A projectile weapon never hurts its shooter, and at the end of its lifetime it stops and fades.
    ZEF::Entity* shooter = Boxed({84.0f, 100.0f});
    auto* projectile = new ProjectileComponent();
    projectile->mWhoShot = EntityRegistry::AddEntity(shooter);
    projectile->lifetime = 100;
    mEntities->AddComponent(mWeapon, projectile, true);
    mWeapon->SetPosition({50.0f, 100.0f});
    SwingTip({82.0f, 100.0f}, {2.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(Model(shooter)->hp, 10.0f);
    projectile->lifetime = 0;
    Step();
    EXPECT_FLOAT_EQ(mSprite->alpha, 0.0f);
}

TEST_F(VerletWeaponTest, AWeaponCarriedInAnInventoryHangsFromTheHoldersHandAndSparesIt)
{
    ZEF::Entity* holder = Boxed({80.0f, 100.0f});
    auto* hand = new HotspotComponent();
    hand->offset = Vec2f(3.0f, -6.0f);
    hand->AddTag("hand");
    mEntities->AddComponent(holder, hand, true);
    ZEF::Entity* inventory = mEntities->CreateEntity();
    holder->AddChild(inventory);
    inventory->AddChild(mWeapon);
    ZEF::Entity* struck = Boxed({84.0f, 100.0f});

    SwingTip({82.0f, 100.0f}, {0.5f, 0.0f});
    auto* chain = mEntities->GetFirstComponent<VerletPhysicsComponent>(mChain);
    chain->positions[0] = chain->positions_prev[0] = Vec2f(83.0f, 94.0f); // hanging from the hand
    Step();
    EXPECT_EQ(mChain->GetPosition(), Vec2f(83.0f, 94.0f));
    EXPECT_FLOAT_EQ(Model(holder)->hp, 10.0f);
    EXPECT_NEAR(Model(struck)->hp, 10.0f - 0.25f, 1e-4f);
}

// A chain left where it was loaded or put away is carried to the hand whole: its shape and motion kept, it
// sweeps over nothing on the way.
TEST_F(VerletWeaponTest, AChainLeftFarFromTheHandIsCarriedThereWhole)
{
    ZEF::Entity* on_the_way = Boxed({26.0f, 100.0f});
    auto* chain = mEntities->GetFirstComponent<VerletPhysicsComponent>(mChain);
    chain->positions[0] = chain->positions_prev[0] = Vec2f(0.0f, 100.0f);
    chain->positions[1] = Vec2f(2.0f, 100.0f);
    chain->positions_prev[1] = Vec2f(1.5f, 100.0f);
    Step();
    EXPECT_EQ(chain->positions[0], Vec2f(50.0f, 100.0f));
    EXPECT_EQ(chain->positions[1], Vec2f(52.0f, 100.0f));
    EXPECT_EQ(chain->positions_prev[1], Vec2f(51.5f, 100.0f));
    EXPECT_FLOAT_EQ(Model(on_the_way)->hp, 10.0f);
    // Within its length of the hand a chain stays where its simulation put it.
    chain->positions[1] = Vec2f(53.0f, 100.0f);
    Step();
    EXPECT_EQ(chain->positions[1], Vec2f(53.0f, 100.0f));
}

} // namespace
