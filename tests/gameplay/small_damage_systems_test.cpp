// The small damage systems: area damage in a box, bites of nearby entities, damage from a body's own
// hard collisions, lifetimes, death below a speed, health bars, and the memory of identified actions.

#include "component_updators/damage/energy_shield_system.h"
#include "component_framework/tag_manager.h"
#include "component_updators/damage/small_damage_systems.h"
#include "components/creatures/genome_data_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "damage_fixture.h"
#include "grid/update/grid_area_map.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/grid_world_threaded.h"
#include "physics/bridge/physics_bridge.h"
#include "support/scratch_working_folder.h"
#include "zoru/fileio/file_system.h"

#include <gtest/gtest.h>

namespace {

// Drives each damage system by hand, without the game's update loop. A test builds a system on the
// fixture's entity manager, makes entities with Dealer or Mortal, attaches components with Give,
// then calls the system's own callbacks and reads back health, kill flags or component fields.
// Nothing is called on its own: where a system fixes values when a component is added, the test
// makes that call itself before updating. Time is the fixture's mFrame, which tests move to reach
// a given moment.
class SmallDamageSystemsTest : public DamageFixture
{
protected:
    // The system shares the fixture's entity manager, so it finds the entities the helpers make,
    // and it is initialised before a test can use it.
    template <typename System> std::unique_ptr<System> Make()
    {
        auto system = std::make_unique<System>(GetGlobalEventManager(), mEntities.get());
        system->InitSelf();
        return system;
    }
    // Returns the same pointer with its concrete type, so a test can go on changing fields after
    // the component is attached. Values a system reads at the moment of adding must be set before
    // that callback is called.
    template <typename C> C* Give(ZEF::Entity* entity, C* component)
    {
        mEntities->AddComponent(entity, component, true);
        return component;
    }
    ZEF::Entity* Dealer(Vec2 at)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition(at);
        return entity;
    }
};

TEST_F(SmallDamageSystemsTest, AreaDamageHitsMortalsInsideItsHalfOpenBox)
{
    auto system = Make<AreaDamageSystem>();
    ZEF::Entity* dealer = Dealer(Vec2(100.0f, 100.0f));
    auto* area = Give(dealer, new AreaDamageComponent());
    area->damage_per_frame = 0.5f;
    ZEF::Entity* inside = Mortal(4.0f, "mortal", Vec2(104.0f, 100.0f));
    // The dealer stands at x 100 and the box will reach 10 to the right, so 110 lies exactly on
    // the far edge, which does not count as inside.
    ZEF::Entity* on_max_edge = Mortal(4.0f, "mortal", Vec2(110.0f, 100.0f));
    // Stands on the same spot as the first target, so only the missing tag can explain why it is
    // spared.
    ZEF::Entity* untagged = Mortal(4.0f, "", Vec2(104.0f, 100.0f));

    system->UpdateComponent(dealer, area);
    EXPECT_FLOAT_EQ(Model(inside)->hp, 4.0f) << "the default box is empty";

    area->aabb_min = Vec2(-10.0f, -10.0f);
    area->aabb_max = Vec2(10.0f, 10.0f);
    // An interval of 0 must act like 1 and hit at each update. Two updates of 0.5 take the target
    // from 4 to 3.
    for (int every : {1, 0}) {
        area->update_every_n_frame = every;
        system->UpdateComponent(dealer, area);
    }
    EXPECT_FLOAT_EQ(Model(inside)->hp, 3.0f);
    EXPECT_FLOAT_EQ(Model(on_max_edge)->hp, 4.0f);
    EXPECT_FLOAT_EQ(Model(untagged)->hp, 4.0f);
}

TEST_F(SmallDamageSystemsTest, NearbyDamageSparesItsHerdAndWaitsAfterAHit)
{
    auto system = Make<DamageNearbyEntitiesSystem>();
    ZEF::Entity* dealer = Dealer(Vec2(100.0f, 100.0f));
    auto* bite = Give(dealer, new DamageNearbyEntitiesComponent());
    // Equal bounds leave the random roll one possible result, so the health checks can be exact.
    bite->damage_min = bite->damage_max = 0.5f;
    Give(dealer, new GenomeDataComponent())->herd_id = LensValue<int>{3, 3, -1};
    ZEF::Entity* at_radius = Mortal(4.0f, "mortal", Vec2(110.0f, 100.0f));
    system->UpdateComponent(dealer, bite);
    EXPECT_FLOAT_EQ(Model(at_radius)->hp, 4.0f) << "exactly at the radius is outside";
    EXPECT_EQ(bite->mNextDamageFrame, 0) << "nobody hit: tried again next frame";

    // Kin and prey both stand 5 away, on opposite sides, so the shared herd is what separates
    // them. The target at the radius stays in place and is still out of reach.
    ZEF::Entity* kin = Mortal(4.0f, "mortal", Vec2(105.0f, 100.0f));
    Give(kin, new GenomeDataComponent())->herd_id = LensValue<int>{3, 3, -1};
    ZEF::Entity* prey = Mortal(4.0f, "mortal", Vec2(95.0f, 100.0f));
    system->UpdateComponent(dealer, bite);
    EXPECT_FLOAT_EQ(Model(kin)->hp, 4.0f);
    EXPECT_FLOAT_EQ(Model(prey)->hp, 3.5f);
    EXPECT_EQ(bite->mNextDamageFrame, mFrame + 20);
    // The frame has not moved, so it is still before mNextDamageFrame and the second bite is held
    // back: the prey stays at 3.5.
    system->UpdateComponent(dealer, bite);
    EXPECT_FLOAT_EQ(Model(prey)->hp, 3.5f);
}

TEST_F(SmallDamageSystemsTest, CollisionsHurtAboveTheThresholdInTheGridOnly)
{
    auto system = Make<PhysicsBodyCollisionDamageSystem>();
    ZEF::Entity* body = Mortal(4.0f);
    auto* collision = Give(body, new PhysicsBodyCollisionDamageComponent());
    Message_PhysicsBodyCollision message;
    struct Case
    {
        float speed;
        bool in_grid;
        float damage;
    };
    // The last two rows differ only in the grid flag, and the first has the flag but too little
    // speed, so each condition is shown to be needed. Health is refilled for each row so that
    // damage does not add up.
    for (const Case& test : {Case{60.0f, true, 0.0f}, Case{120.0f, false, 0.0f}, Case{120.0f, true, 2.0f}}) {
        Model(body)->hp = 4.0f;
        message.collision_velocity = Vec2(0.0f, test.speed);
        message.is_in_grid = test.in_grid;
        system->OnMessage(body, collision, &message);
        EXPECT_NEAR(4.0f - Model(body)->hp, test.damage, 1e-3f) << test.speed << " " << test.in_grid;
    }
}

TEST_F(SmallDamageSystemsTest, LifetimesCountFromWhenTheyStart)
{
    auto system = Make<LifetimeSystem>();
    ZEF::Entity* timed = Dealer(Vec2());
    auto* lifetime = new LifetimeComponent();
    lifetime->lifetime = 100;
    // With a lifetime of 100 the kill frame must stay within 90 to 110 frames from now, so an
    // offset of 10.7 may count for no more than 10 whole frames.
    lifetime->randomize_lifetime = ValueRange{-10.7f, 10.7f};
    Give(timed, lifetime);
    system->OnComponentAddedToEntity(timed, lifetime);
    EXPECT_GE(lifetime->kill_frame, mFrame + 90);
    EXPECT_LE(lifetime->kill_frame, mFrame + 110);

    ZEF::Entity* later = Dealer(Vec2());
    // Attached with its default lifetime, so no kill frame is fixed by the added callback. Raising
    // the lifetime 500 frames later does not compute one, and the first update ends the entity.
    auto* raised = new LifetimeComponent();
    Give(later, raised);
    system->OnComponentAddedToEntity(later, raised);
    mFrame += 500;
    raised->lifetime = 30;
    system->UpdateComponent(later, raised);
    EXPECT_TRUE(later->IsKilled()) << "a lifetime switched on at run time has no kill frame: it ends now";

    // The blink period shrinks as the end comes near: 8 frames with 100 left, 2 with 14 left.
    EXPECT_EQ(LifetimeBlinkPeriod(100), 8);
    EXPECT_EQ(LifetimeBlinkPeriod(14), 2);
}

// Near its end a timed body flashes white; each change of its colour marks the 16 x 16 box around the
// entity for redrawing, and a frame that changes nothing marks nothing.
TEST_F(SmallDamageSystemsTest, ABlinkingBodyMarksItsBoxForRedrawingAtEachChange)
{
    auto system = Make<LifetimeSystem>();
    ZEF::Entity* crate = Load("data/entities/props/crate.xml", 200.0f, 200.0f);
    ASSERT_NE(crate, nullptr);
    auto* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(crate);
    ASSERT_TRUE(body && body->mBody);
    auto* lifetime = new LifetimeComponent();
    // One frame longer than the 160 at which the first flash is expected, so the first row below
    // can look at the frame just before it.
    lifetime->lifetime = 161;
    Give(crate, lifetime);
    system->OnComponentAddedToEntity(crate, lifetime);
    mWorld->Update(1.0f / 60.0f); // the areas exist from the world's first update on
    grid::GridWorldThreadImpl& impl = *mWorld->GetThreadImpl();
    // Turns each area's changed box inside out: the minimum goes to the far edge and the maximum
    // to the near one. For an area from 0 to 64 that is 64 to 0, a box that contains no point, so
    // a mark found later must come from the update under test.
    const auto unmark = [&impl]() {
        for (auto& [key, area] : impl.GetAreaMap()->areas) {
            const grid::IntRect own = area->GetRect();
            area->mChangedRect = {own.x + own.w, own.y + own.h, own.x, own.y};
        }
    };
    struct Case
    {
        int32_t remaining;
        bool white;
        bool marked;
    };
    // The rows depend on their order, since a mark is expected only when the colour differs from
    // the row before. At 160 the body turns white, at 159 it turns back, at 158 it stays as it was
    // and marks nothing, and at 10 it is white again.
    for (const Case& c : {Case{161, false, false}, Case{160, true, true}, Case{159, false, true},
                          Case{158, false, false}, Case{10, true, true}}) {
        // Moves the clock to the wanted distance from the end instead of touching the component,
        // whose kill frame was fixed when it was added.
        mFrame = lifetime->kill_frame - c.remaining;
        unmark();
        system->UpdateComponent(crate, lifetime);
        EXPECT_EQ(GetPhysicsBridge(body->mBody)->mWhite, c.white) << c.remaining;
        const Vec2 at = crate->GetPosition();
        // Areas are 64 wide, so the shift by 6 turns a world coordinate into an area index: 200
        // falls in area 3.
        grid::GridWorldThreaded* area =
            impl.FindArea(static_cast<int32_t>(at.x) >> 6, static_cast<int32_t>(at.y) >> 6);
        ASSERT_NE(area, nullptr);
        const grid::IntBox changed = area->GetChangedRect();
        // Asks whether the changed box contains the entity's own position. The inverted box left
        // by unmark fails this for any point, because its minimum is above its maximum.
        const bool marked =
            changed.min_x <= static_cast<int32_t>(at.x) && changed.max_x >= static_cast<int32_t>(at.x) &&
            changed.min_y <= static_cast<int32_t>(at.y) && changed.max_y >= static_cast<int32_t>(at.y);
        EXPECT_EQ(marked, c.marked) << c.remaining;
    }
}

TEST_F(SmallDamageSystemsTest, SpeedDeathUsesTheSquaredSpeedFixedWhenAdded)
{
    auto system = Make<DieIfSpeedBelowSystem>();
    // A speed equal to the threshold survives; 0.99 squares to 0.9801, which is below 1, and the
    // entity dies.
    for (float speed : {1.0f, 0.99f}) {
        ZEF::Entity* mover = Dealer(Vec2());
        Give(mover, new VelocityComponent())->mVelocity = Vec2(speed, 0.0f);
        auto* die = Give(mover, new DieIfSpeedBelowComponent());
        system->OnComponentAddedToEntity(mover, die);
        // Raised after the added callback has stored the squared threshold, so it must have no
        // effect. If the update read this field, the entity moving at 1.0 would die too.
        die->min_speed = 100.0f;
        system->UpdateComponent(mover, die);
        EXPECT_EQ(mover->IsKilled(), speed < 1.0f) << speed;
    }
}

TEST_F(SmallDamageSystemsTest, ShieldsCatchOnlyCrossingsInsideTheirSector)
{
    EXPECT_TRUE(ShieldCrossing(Vec2(15.0f, 0.0f), Vec2(16.0f, 0.0f), 16.0f, 360.0f))
        << "on the edge is outside";
    EXPECT_FALSE(ShieldCrossing(Vec2(10.0f, 0.0f), Vec2(12.0f, 0.0f), 16.0f, 360.0f)) << "already inside";
    // This path runs about 27 degrees off the x axis and fits a sector of 90 degrees. The next one
    // runs straight along y, 90 degrees off, and is caught only once the sector is the full
    // circle.
    EXPECT_TRUE(ShieldCrossing(Vec2(10.0f, 5.0f), Vec2(20.0f, 10.0f), 16.0f, 90.0f));
    EXPECT_FALSE(ShieldCrossing(Vec2(0.0f, 10.0f), Vec2(0.0f, 20.0f), 16.0f, 90.0f));
    EXPECT_TRUE(ShieldCrossing(Vec2(0.0f, 10.0f), Vec2(0.0f, 20.0f), 16.0f, 360.0f));
}

TEST_F(SmallDamageSystemsTest, AShieldDrainedBelowItsThresholdLetsTheNextProjectilePass)
{
    auto system = Make<EnergyShieldSystem>();
    ZEF::Entity* shield = Dealer(Vec2(100.0f, 100.0f));
    auto* c = Give(shield, new EnergyShieldComponent());
    // Set to where the shield stands, so that the update does not take the shield itself for
    // having moved.
    c->mPrevPosition = shield->GetPosition();
    c->energy = 0.25f - 1.0f / 60.0f;
    for (float y : {-10.0f, 10.0f}) {
        // The loop value is scaled to 1 above and 1 below the centre line, both 15 to the left, so
        // the two shots meet the shield alike within a single update.
        ZEF::Entity* shot = Dealer(Vec2(85.0f, 100.0f + y * 0.1f));
        Give(shot, new VelocityComponent())->mVelocity = Vec2(120.0f, 0.0f);
        auto* projectile = Give(shot, new ProjectileComponent());
        projectile->damage = 0.1f;
        projectile->mShooterHerdId = 5;
    }
    system->UpdateComponent(shield, c);
    EXPECT_NEAR(c->energy, 0.1f, 1e-5f);
    // One switch-off and no block sound show that the first shot caught drained the shield, and
    // that the second was not stopped in the same update.
    EXPECT_EQ(std::count(mSounds.begin(), mSounds.end(), "deactivate"), 1);
    EXPECT_EQ(std::count(mSounds.begin(), mSounds.end(), "block"), 0);
}

// The ring counts reach the enabled emitters carrying "shield_ring". While no component has declared that
// tag its mask is empty, and every enabled emitter carries an empty mask.
TEST_F(SmallDamageSystemsTest, AShieldsRingCountsReachTheEmittersCarryingItsTag)
{
    struct Case
    {
        const char* what;
        bool tagged;
        bool enabled;
        int32_t count_min, count_max;
    };
    auto system = Make<EnergyShieldSystem>();
    // Builds a new shield and emitter for each case, so counts written in one case cannot be seen
    // in the next.
    const auto check = [&](const Case& c) {
        ZEF::Entity* shield = Dealer(Vec2(100.0f, 100.0f));
        auto* charge = Give(shield, new EnergyShieldComponent());
        charge->mPrevPosition = shield->GetPosition();
        // A full charge gives the ring its counts of 90 to 100. An emitter that is not reached
        // keeps its own 1 to 3.
        charge->energy = charge->max_energy;
        auto* emitter = new ParticleEmitterComponent();
        if (c.tagged) {
            emitter->AddTag("shield_ring");
        }
        emitter->SetEnabledRaw(c.enabled);
        Give(shield, emitter);
        system->UpdateComponent(shield, charge);
        EXPECT_EQ(emitter->count_min, c.count_min) << c.what;
        EXPECT_EQ(emitter->count_max, c.count_max) << c.what;
    };
    // The tag manager lives as long as the process: a test run before this one in the same process may
    // have declared the tag already (ctest runs each test alone).
    const bool undeclared = GetComponentTagManager()->FindTag("shield_ring") == 0;
    // These cases have to come first: tagging an emitter in the later ones declares the tag for
    // the rest of the process.
    if (undeclared) {
        for (const Case& c : {Case{"not declared, an untagged emitter", false, true, 90, 100},
                              Case{"not declared, a switched-off emitter", false, false, 1, 3}}) {
            check(c);
        }
    }
    for (const Case& c : {Case{"declared and carried", true, true, 90, 100},
                          Case{"declared and not carried", false, true, 1, 3}}) {
        check(c);
    }
    // Skipping comes last, after the declared cases have been checked, so only the part that could
    // not run is reported as missing.
    if (!undeclared) {
        GTEST_SKIP() << "\"shield_ring\" was declared earlier in this process; its undeclared cases did not run";
    }
}

} // namespace
