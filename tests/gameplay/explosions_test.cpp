// Explosions: the rays and their directions, the hole they carve, who they hurt, the scheduling of
// delayed and deferred explosions, the smoke burst, and the explosion and explode-on-damage systems.

#include "component_updators/damage/damage_step.h"
#include "component_updators/explosions/explosion_factory.h"
#include "component_updators/explosions/explosion_rays.h"
#include "component_updators/explosions/explosion_smoke.h"
#include "component_updators/explosions/explosion_systems.h"
#include "component_updators/explosions/impact_effects.h"
#include "components/electricity/electricity_component.h"
#include "components/projectiles/hitbox_component.h"
#include "damage_fixture.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/cells/cell.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "quiet_blast.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Drives the explosion code from single rays up to whole blasts, scheduling and the entity
// systems, inside the world that the damage fixture builds. Tests of effects call DoExplosionNow,
// which acts at once, and then look at cells, particles, bodies or hit points. Tests of timing go
// through ExplodeAt or the factory with a runner that notes the frame, so nothing is carved and
// only the moment counts. The tests move time by writing mFrame and then calling the factory's or
// a system's update. The context and the factory are reached through global getters, so the
// fixture resets both before and after a test.
constexpr float kPi = 3.14159265358979f;

class ExplosionFixture : public DamageFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the next line takes its pointer from
        // mEntities, which belongs to the base.
        DamageFixture::SetUp();
        GetDamageContext().entities = mEntities.get();
        // A fresh context also puts the tunables back, such as the radius_max that the tests of
        // the radius caps lower to 64.
        GetExplosionContext() = ExplosionContext();
        GetExplosionFactory().Clear();
        // Runners set by the tests capture the fixture or locals by reference, so one left in the
        // factory would outlive what it points at.
        GetExplosionFactory().SetRunner(nullptr);
    }
    void TearDown() override
    {
        // The queue and the runner go before the base tears down the world, while what they may
        // refer to still exists.
        GetExplosionFactory().Clear();
        GetExplosionFactory().SetRunner(nullptr);
        GetExplosionContext() = ExplosionContext();
        DamageFixture::TearDown();
    }
    static ConfigExplosion Blast(float radius) { return QuietBlast(radius); }
    // The spark particles in flight, from every particle list.
    std::vector<grid::CellParticle> Sparks()
    {
        GridParticles* particles = mWorld->GetGridParticles();
        std::vector<grid::CellParticle> sparks;
        for (const auto* list :
             {&particles->mParticles, &particles->mFrontParticles, &particles->mGlowParticles}) {
            for (const grid::CellParticle& p : *list) {
                // A blast can throw other particles too, such as puffs of the cells it clears, so
                // only the spark material counts. The matches are copied out, and later changes to
                // the lists do not touch the result.
                if (p.mMaterial == Material("spark")) {
                    sparks.push_back(p);
                }
            }
        }
        return sparks;
    }
    // Gives null where no cell lies, which is how the tests recognise a carved spot.
    grid::ICell* Cell(int32_t x, int32_t y) { return mWorld->GetChunkMap()->GetCell(x, y); }
    // The energy comes before the durability limit; both are plain integers, so swapping them
    // would compile. The ray also draws from mRandom, so its reach can differ by a fraction of a
    // step between calls, and the tests compare it with a margin.
    ExplosionRayHit Ray(int32_t energy, int32_t durability, Vec2 from, Vec2 to)
    {
        return CastExplosionRay(*mWorld->GetChunkMap(), energy, durability, from, to, mRandom);
    }
    // The runner notes the frame of every explosion instead of running it.
    void RecordRuns()
    {
        // mFrame is read through the captured fixture when the explosion runs, not when it is
        // asked for, so a delayed explosion notes the frame on which it really went off.
        GetExplosionFactory().SetRunner(
            [this](const ConfigExplosion&, const Vec2&, std::vector<double>*) { mRuns.push_back(mFrame); });
    }

    // The fixed seed makes a failing ray repeat in the same way on the next run.
    grid::GridRandomUtility mRandom{7};
    std::vector<int32_t> mRuns;
};

// [SECTION] Rays

TEST_F(ExplosionFixture, RayReachesThroughAirAndStopsAtWhatItCannotPay)
{
    // A ray without length has no direction to walk in; it must give 0 rather than divide by its
    // length.
    EXPECT_EQ(Ray(100, 10, {50, 50}, {50, 50}).reach, 0.0f);
    // Air, water and fire cost nothing: about the full squared length.
    Fill(60, 40, 5, 20, "water");
    const ExplosionRayHit open = Ray(100, 10, {50.5f, 50.5f}, {80.5f, 50.5f});
    // From x 50.5 to 80.5 is 30 steps, 900 squared. The margin of 62 lets the ray end one step
    // early or late: 29 squared is 841 and 31 squared is 961.
    EXPECT_NEAR(open.reach, 900.0f, 62.0f);
    EXPECT_EQ(open.largest_payment, 0);
    // Rock is more durable than the limit: the ray stops on its first cell, with energy left.
    Fill(110, 40, 5, 20, "rock");
    const ExplosionRayHit wall = Ray(100000, 5, {100.5f, 50.5f}, {130.5f, 50.5f});
    // The wall begins at x 110, 9.5 from the start, so the ray ends after 9 to 10 steps: between
    // 81 and 100 squared, with a little room for rounding.
    EXPECT_GE(wall.reach, 81.0f);
    EXPECT_LE(wall.reach, 101.0f);
    EXPECT_EQ(Cell(110, 50)->GetHp(), 2000); // the ray only measures
}

TEST_F(ExplosionFixture, EnergyTwoHundredPaysForFourCellsOfFiftyAndTheHoleTakesThem)
{
    Fill(210, 150, 20, 1, "soil");
    for (int32_t x = 210; x < 230; ++x) {
        // Hit points of 50 replace the material's own, so that the sum works out: 200 pays for x
        // 210, 211, 212 and 213 and leaves nothing for 214.
        Cell(x, 150)->SetHp(50);
    }
    const ExplosionRayHit hit = Ray(200, 10, {200.5f, 150.5f}, {230.5f, 150.5f});
    EXPECT_EQ(hit.largest_payment, 50);
    const float fourth = 13.0f * 13.0f; // the fourth cell, x 213, is 13 steps from the start
    EXPECT_GE(hit.reach, fourth - 1.0f);
    EXPECT_LE(hit.reach, fourth + 1.0f);

    // A radius of 30 reaches past the last soil cell at x 229, so the energy and not the radius
    // decides where the hole ends.
    ConfigExplosion c = Blast(30.0f);
    c.ray_energy = 200;
    c.stains_enabled = false;
    DoExplosionNow(c, {200.5f, 150.5f}, nullptr);
    for (int32_t x = 210; x < 213; ++x) {
        EXPECT_EQ(Cell(x, 150), nullptr) << x;
    }
    // The fourth stops the ray and lies half of the time just inside its reach; the fifth stays.
    ASSERT_NE(Cell(214, 150), nullptr);
    // Its hit points are untouched as well: a cell that the blast does not take is not left partly
    // worn.
    EXPECT_EQ(Cell(214, 150)->GetHp(), 50);
}

TEST_F(ExplosionFixture, RealMaterialSparksFlyWithoutATail)
{
    Fill(290, 140, 20, 20, "soil");
    ConfigExplosion c = Blast(8.0f);
    c.material_sparks_enabled = true;
    c.material_sparks_real = true;
    c.material_sparks_min_hp = 0;
    // A probability of 100 and equal bounds for the count take chance out of whether sparks
    // appear.
    c.material_sparks_probability = 100;
    c.material_sparks_count_min = c.material_sparks_count_max = 1;
    DoExplosionNow(c, {300.5f, 150.5f}, nullptr);
    const std::vector<grid::CellParticle> sparks = Sparks();
    for (const grid::CellParticle& p : sparks) {
        EXPECT_EQ(p.mStreakLength, 1.0f);
        EXPECT_EQ(p.mFlags & grid::particle_flags::kStreak, 0);
    }
    // The loop above passes on an empty list, so this line is what proves that there were sparks
    // to check.
    EXPECT_GT(sparks.size(), 0u);
}

TEST_F(ExplosionFixture, CosmeticMaterialSparksFlyFromTheWallThatThrowsThemWithATail)
{
    // Rock too durable to break: each spark starts on a wall cell that is still there.
    Fill(300, 140, 20, 20, "rock");
    // The blast sits 3.5 pixels left of the wall and its radius of 8 reaches about 4 pixels into
    // it, so rays do meet the rock.
    ConfigExplosion c = Blast(8.0f);
    c.max_durability_to_destroy = 5;
    c.material_sparks_enabled = true;
    c.material_sparks_min_hp = 0;
    c.material_sparks_probability = 100;
    c.material_sparks_count_min = c.material_sparks_count_max = 1;
    DoExplosionNow(c, {296.5f, 150.5f}, nullptr);
    // The wall must still stand, or the sparks' starting places would say nothing about coming
    // from a surviving cell.
    EXPECT_NE(Cell(300, 150), nullptr);
    const std::vector<grid::CellParticle> sparks = Sparks();
    for (const grid::CellParticle& p : sparks) {
        EXPECT_GE(p.mX, 300.0f) << "on the wall's first column or beyond";
        EXPECT_EQ(p.mStreakLength, 12.0f);
        EXPECT_NE(p.mFlags & grid::particle_flags::kStreak, 0);
    }
    EXPECT_GT(sparks.size(), 0u);
}

TEST_F(ExplosionFixture, SparksOfAnOpenAirBlastAreDrawnAsStreaks)
{
    ConfigExplosion c = Blast(20.0f);
    c.sparks_enabled = true;
    c.sparks_count_min = c.sparks_count_max = 5;
    DoExplosionNow(c, {200.5f, 200.5f}, nullptr);
    const std::vector<grid::CellParticle> sparks = Sparks();
    for (const grid::CellParticle& p : sparks) {
        EXPECT_EQ(p.mStreakLength, 12.0f);
        EXPECT_NE(p.mFlags & grid::particle_flags::kStreak, 0);
    }
    // Exactly five in total: the count holds for the whole blast and is not multiplied by the
    // number of rays.
    EXPECT_EQ(sparks.size(), 5u);
}

TEST(ExplosionRays, DirectionsToRays)
{
    // The expected numbers fit a straight scale from -pi at 0 to pi at 359, rounded down: angle 0
    // lies at 179.5 and gives 179, and pi / 2 lies at 269.25 and gives 269.
    EXPECT_EQ(AngleToRayIndex(0.0f), 179);
    EXPECT_EQ(AngleToRayIndex(-kPi), 0);
    EXPECT_EQ(AngleToRayIndex(kPi), 359);
    EXPECT_EQ(AngleToRayIndex(kPi / 2.0f), 269);
    // A zero vector has no direction; it is treated as angle 0, so a target exactly at the centre
    // still gets a valid index.
    EXPECT_EQ(RayOfDirection(0.0f, 0.0f), 179);
    // Ray i runs towards i degrees + 180: the ray of a direction is the one a degree below it.
    EXPECT_EQ(RayOfDirection(-1.0f, 0.0f), 359);
}

// [SECTION] The hole

// Past 2^24 a unit step no longer moves a float point: the walk still ends after the ray's length.
TEST(ExplosionRays, AWalkEndsWhereAUnitStepNoLongerMovesThePoint)
{
    // Above 2^24 neighbouring floats are 2 apart, so a step of a little under 1 in x rounds back
    // to where it began. The first value is the edge itself, the second lies 6400 beyond it, and
    // the third is the same edge on the negative side.
    for (const float x : {16777216.0f, 16783616.0f, -16777216.0f}) {
        ExplosionRayWalk walk({x, 0.0f}, {x - 10.0f, 3.0f});
        int cells = 0;
        // The limit of 1000 turns an endless walk into a failed check instead of a hanging test.
        // The ray is about 10.4 long, so the bound of 20 below leaves ample room.
        while (walk.NextCell() && cells < 1000) {
            ++cells;
        }
        EXPECT_LT(cells, 20) << x;
    }
    ExplosionRayWalk near({5.0f, 5.0f}, {15.0f, 5.0f});
    int cells = 0;
    while (near.NextCell()) {
        ++cells;
    }
    // Ten steps give ten cells, not eleven: the two end points are not both counted.
    EXPECT_EQ(cells, 10);
}

TEST_F(ExplosionFixture, OpenAirBlastCarvesADiscOfSoilStainsTheRingShakesItsPlantsAndLeavesRock)
{
    Fill(150, 205, 100, 30, "soil");
    Fill(150, 235, 100, 5, "rock");
    // Both colours are read before the blast, as there is nothing else to compare the cells with
    // afterwards. The cell at x 224 lies about 24 from the centre, inside the ring, and the one at
    // x 231 about 31, outside it.
    const uint32_t before = Cell(224, 215)->GetColor();
    const uint32_t far = Cell(231, 215)->GetColor();
    auto plant = std::make_unique<as::Sprite>();
    // The plant's cell is 18 to the right and 10 above the centre, about 20.6 away: just outside
    // the hole, so the cell survives, and inside the stained ring. The static_cast checks nothing,
    // so this must be a soil cell that really is a CLiquidCell.
    static_cast<grid::CLiquidCell*>(Cell(218, 205))->SetAttachedSprite(plant.get());
    ConfigExplosion c = Blast(20.0f);
    c.max_durability_to_destroy = 5;
    c.stains_radius = 8.0f;
    DoExplosionNow(c, {200.5f, 215.5f}, nullptr);
    EXPECT_EQ(Cell(200, 215), nullptr);
    EXPECT_EQ(Cell(212, 215), nullptr);
    EXPECT_EQ(Cell(200, 233), nullptr) << "18 below the centre is inside the radius";
    EXPECT_NE(Cell(200, 236), nullptr) << "rock is too durable";
    // The ring between 20 and 28 is darkened on the soil; beyond it nothing changes.
    ASSERT_NE(Cell(224, 215), nullptr);
    EXPECT_NE(Cell(224, 215)->GetColor(), before);
    EXPECT_EQ(Cell(231, 215)->GetColor(), far);
    EXPECT_TRUE(TweenIsTweening(plant.get())) << "the plant in the ring sways";
    // One large step carries the tween past its end, so the rotation read next is the resting one
    // and not a moment of the sway.
    UpdateAllTweens(1.5f);
    EXPECT_NEAR(plant->GetRotation(), 0.0f, 1e-4f) << "the sway settles back upright";
    // The cell keeps a bare pointer while the sprite dies with this test body, before the world
    // does, so it has to be detached here.
    static_cast<grid::CLiquidCell*>(Cell(218, 205))->SetAttachedSprite(nullptr);
}

// [SECTION] Damage

TEST_F(ExplosionFixture, HitBoxTenPixelsFromARadiusTwentyBlastTakesHalfFallOffAndItsMultiplier)
{
    ReceivedProbe probe;
    ZEF::Entity* near = Mortal(100.0f, "", {110.5f, 100.5f});
    auto* box = new HitboxComponent();
    box->damage_multiplier = 0.5f;
    // The component is handed over to the entity manager here; the tests never delete what they
    // add in this way.
    mEntities->AddComponent(near, box, true);
    ConfigExplosion c = Blast(20.0f);
    c.damage = 4.0f;
    c.knockback_force = 2.0f;
    DoExplosionNow(c, {100.5f, 100.5f}, nullptr);
    // A single amount shows that the entity is not hurt twice, once through its hit box and once
    // as a mortal.
    ASSERT_EQ(probe.amounts.size(), 1u);
    EXPECT_FLOAT_EQ(probe.amounts[0], 4.0f * 0.5f);
    EXPECT_NEAR(Model(near)->hp, 100.0f - 2.0f, 1e-4f);
}

TEST_F(ExplosionFixture, RockWallSparesWhatIsBehindItAndABareMortalIsHurtWhenItsRayReachesIt)
{
    // The wall fills x 104 to 106 between the blast and the hidden entity. At 12 pixels that
    // entity is well inside the radius of 20, so only the rock can spare it; the bare one stands 8
    // pixels away on the open side.
    Fill(104, 80, 3, 40, "rock");
    ZEF::Entity* hidden = Mortal(100.0f, "", {112.5f, 100.5f});
    mEntities->AddComponent(hidden, new HitboxComponent(), true);
    ZEF::Entity* bare = Mortal(100.0f, "", {92.5f, 100.5f});
    ConfigExplosion c = Blast(20.0f);
    c.max_durability_to_destroy = 5;
    c.damage = 1.0f;
    DoExplosionNow(c, {100.5f, 100.5f}, nullptr);
    EXPECT_FLOAT_EQ(Model(hidden)->hp, 100.0f);
    EXPECT_LT(Model(bare)->hp, 100.0f);
}

TEST_F(ExplosionFixture, ALightBodyIsPushedWithForceTimesItsMass)
{
    // Two blocks alike but for their mass, each under a blast of its own 8 pixels to its left: the force
    // on the one of mass 0.5 is halved, so both gain the speed that the full force gives a mass of 1.
    auto block = [this](int32_t x, float mass) {
        grid::IntMap mask(4, 4);
        for (int32_t i = 0; i < 16; ++i) {
            mask.GetData()[i] = 1;
        }
        b2Body* body = mBodies->CreatePhysicsBody(x, 100, mask, Material("wood"), false, nullptr);
        b2MassData data;
        body->GetMassData(&data);
        // The inertia is scaled by the ratio of new to old mass, so it must be done before the
        // next line overwrites the old mass.
        data.I *= mass / data.mass;
        data.mass = mass;
        body->SetMassData(&data);
        // Without gravity the blast is the only thing that sets the block moving.
        body->SetGravityScale(0.0f);
        return body;
    };
    b2Body* light = block(100, 0.5f);
    b2Body* heavy = block(300, 1.0f);
    ConfigExplosion c = Blast(30.0f);
    // With no hole the blast leaves the blocks' pixels alone, so their masses stay as set above.
    c.hole_enabled = false;
    c.damage_mortals = false;
    // Equal bounds give both blasts the same power; a random one would make the two speeds
    // incomparable.
    c.physics_explosion_power = {0.5f, 0.5f};
    DoExplosionNow(c, {94.0f, 102.0f}, nullptr);
    DoExplosionNow(c, {294.0f, 102.0f}, nullptr);
    // The speeds are read after a whole frame, so that the physics has taken up the push.
    Frame();
    const float light_speed = light->GetLinearVelocity().x;
    const float heavy_speed = heavy->GetLinearVelocity().x;
    // If neither block moved, the comparison below would accept 0 against 0, so the push itself
    // has to be proved first.
    ASSERT_GT(heavy_speed, 0.0f);
    EXPECT_NEAR(light_speed, heavy_speed, heavy_speed * 0.05f);
}

// [SECTION] Scheduling

TEST_F(ExplosionFixture, DelayIdsSpaceExplosionsAndALongBookingLetsOneThrough)
{
    RecordRuns();
    ConfigExplosion c = Blast(5.0f);
    c.explosion_delay_id = 5;
    c.delay = {10, 10};
    mFrame = 100;
    // The first request runs at once and books the id until 110. The second waits for 110 and
    // moves the booking to 120, so the third, although asked for on frame 101, takes 120.
    ExplodeAt(nullptr, c, {0, 0});
    ExplodeAt(nullptr, c, {0, 0});
    mFrame = 101;
    ExplodeAt(nullptr, c, {0, 0});
    // The loop counts with the fixture's own frame, so the factory sees time pass one frame at a
    // time.
    for (mFrame = 101; mFrame <= 130; ++mFrame) {
        GetExplosionFactory().UpdateDelayedExplosions();
    }
    EXPECT_EQ(mRuns, (std::vector<int32_t>{100, 110, 120}));

    // Booked 95 frames ahead: the booking is cleared and the explosion runs at once.
    mRuns.clear();
    // A new id keeps the bookings of id 5 out of this part.
    c.explosion_delay_id = 6;
    c.delay = {95, 95};
    mFrame = 200;
    ExplodeAt(nullptr, c, {0, 0});
    ExplodeAt(nullptr, c, {0, 0});
    EXPECT_EQ(mRuns, (std::vector<int32_t>{200, 200}));
}

TEST_F(ExplosionFixture, TheCellWorldsExplosionsReachTheFactoryOnceAHandlerIsInstalled)
{
    std::vector<Vec2> at;
    GetExplosionFactory().SetRunner([&at](const ConfigExplosion&, const Vec2& position,
                                          std::vector<double>*) { at.push_back(position); });
    ConfigExplosion c = Blast(6.0f);
    mWorld->DoExplosion(&c, 5.0f, 6.0f);
    EXPECT_TRUE(at.empty()) << "without a handler the request is dropped";
    mWorld->SetExplosionHandler([](const ConfigExplosion& settings, float x, float y) {
        DoExplosion(settings, {x, y});
    });
    mWorld->DoExplosion(&c, 5.0f, 6.0f);
    // A null configuration is ignored even with a handler in place, so the count below stays at
    // one.
    mWorld->DoExplosion(nullptr, 1.0f, 1.0f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_FLOAT_EQ(at[0].x, 5.0f);
    EXPECT_FLOAT_EQ(at[0].y, 6.0f);
    mWorld->SetExplosionHandler(nullptr);
}

TEST_F(ExplosionFixture, DeferredExplosionsRunTwoAFrameAndDiggersNeverWait)
{
    RecordRuns();
    ConfigExplosion c = Blast(5.0f);
    // Clearing never_cache lets an explosion be put off. Of three asked for on frame 50, one runs
    // at once and the other two wait for the next update.
    c.never_cache = false;
    mFrame = 50;
    for (int i = 0; i < 3; ++i) {
        ExplodeAt(nullptr, c, {0, 0});
    }
    EXPECT_EQ(mRuns, (std::vector<int32_t>{50}));
    mFrame = 51;
    GetExplosionFactory().UpdateDelayedExplosions();
    EXPECT_EQ(mRuns, (std::vector<int32_t>{50, 51, 51}));

    std::vector<double> counts(4, 0.0);
    c.delay = {30, 30};
    // The vector of counts marks this as a digger's explosion. Its caller wants the counts filled
    // on return, so the delay of 30 frames is passed over and nothing is queued.
    GetExplosionFactory().Explode(nullptr, c, {0, 0}, &counts);
    EXPECT_EQ(mRuns.size(), 4u);
    EXPECT_EQ(GetExplosionFactory().DelayedCount(), 0u);
}

TEST_F(ExplosionFixture, AHundredAndFiftyDueExplosionsRunAHundredAndOneThenTheRest)
{
    RecordRuns();
    ConfigExplosion c = Blast(5.0f);
    c.delay = {1, 1};
    mFrame = 10;
    for (int i = 0; i < 150; ++i) {
        ExplodeAt(nullptr, c, {0, 0});
    }
    // Empties the log, so that what is read after the update was written by the update alone.
    TakeLog();
    mFrame = 11;
    GetExplosionFactory().UpdateDelayedExplosions();
    // All 150 are due on frame 11, but one update stops after 101 so that explosions which cause
    // further explosions cannot hold up a frame for ever. The other 49 stay queued and run on
    // frame 12.
    EXPECT_EQ(mRuns.size(), 101u);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Too many delayed explosions - potential infinite loop in "), std::string::npos);
    // Searching again from one character past the first match shows that the warning appears once
    // and not for every explosion left over.
    EXPECT_EQ(log.find("Too many", log.find("Too many") + 1), std::string::npos);
    mFrame = 12;
    GetExplosionFactory().UpdateDelayedExplosions();
    EXPECT_EQ(mRuns.size(), 150u);
    GetExplosionFactory().Clear();
    EXPECT_EQ(GetExplosionFactory().DelayedCount(), 0u);
}

// [SECTION] Smoke

TEST_F(ExplosionFixture, StrengthTwoMakesTwentyEvenPuffsAndOneTenRandomUpwardOnes)
{
    ParticleEffects layer;
    grid::GridRandomUtility random(3);
    // Plain sprites stand in for the smoke files' pictures, which need a graphics device.
    auto puff = [&layer] {
        auto* sprite = new as::Sprite();
        layer.AddChild(sprite);
        return sprite;
    };
    ASSERT_EQ(SpawnSmokeBurst(layer, {10.0f, 20.0f}, 2.0f, random, puff), 20);
    const std::vector<CParticle*>& puffs = layer.GetParticles();
    ASSERT_EQ(puffs.size(), 20u);
    for (size_t i = 0; i < puffs.size(); ++i) {
        const float a = static_cast<float>(i) / 20.0f * 2.0f * kPi;
        // The arguments of atan2 are x and then y, so the angle is measured from the positive y
        // axis: puff i flies along (sin a, cos a), 18 degrees on from the one before.
        const float angle = std::atan2(puffs[i]->velocity.x, puffs[i]->velocity.y);
        // atan2 gives -pi to pi while a runs up to almost 2 pi. For puff 15 that is -1.57 against
        // 4.71, a whole turn apart, which the remainder brings back to 0.
        EXPECT_NEAR(std::remainder(angle - a, 2.0f * kPi), 0.0f, 1e-3f) << i;
        EXPECT_LT(puffs[i]->color_rates[3], 0.0f);
    }
    layer.ClearParticles();
    EXPECT_EQ(SpawnSmokeBurst(layer, {0.0f, 0.0f}, 1.0f, random, puff), 10);
    for (CParticle* p : layer.GetParticles()) {
        const float speed = std::hypot(p->velocity.x, p->velocity.y);
        // Negative y is up on the screen. Allowing 0.14 of the speed downwards lets a puff dip
        // about 8 degrees below the horizontal at the ends of the half turn.
        EXPECT_LT(p->velocity.y, 0.14f * speed) << "the random half turn points up the screen";
    }
}

// [SECTION] Systems

TEST_F(ExplosionFixture, BarrelsGoOffOnceEachTheSecondFourToSixFramesAfterTheFirst)
{
    ExplodeOnDamageSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    std::vector<std::pair<int32_t, Vec2>> runs;
    GetExplosionFactory().SetRunner([&](const ConfigExplosion& c, const Vec2& at, std::vector<double>* d) {
        runs.push_back({mFrame, at});
        // This runner also carries the explosion out, because the second barrel can only be set
        // off by the real damage of the first.
        DoExplosionNow(c, at, d);
    });
    auto barrel = [&](Vec2 at) {
        ZEF::Entity* entity = Mortal(0.5f, "", at);
        auto* explode = new ExplodeOnDamageComponent();
        explode->config_explosion = Blast(20.0f);
        mEntities->AddComponent(entity, explode, true);
        HandBuffer<ExplodeOnDamageComponent>(system);
        return entity;
    };
    ZEF::Entity* first = barrel({100.5f, 100.5f});
    barrel({110.5f, 100.5f});
    mFrame = 300;
    Damage hit = Hit(first);
    // The hit of 0.1 is below the barrel's 0.5 hit points, and the explosion has already run when
    // TakeDamage returns.
    hit.damage_by_type.projectile = 0.1f;
    TakeDamage(hit);
    ASSERT_EQ(runs.size(), 1u);
    // The loop goes on well past the expected frames, so a barrel that went off a second time
    // would show up as a third run.
    for (mFrame = 301; mFrame < 320; ++mFrame) {
        GetExplosionFactory().UpdateDelayedExplosions();
    }
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_GE(runs[1].first, 304);
    EXPECT_LE(runs[1].first, 306);
    EXPECT_FLOAT_EQ(runs[1].second.x, 110.5f);
}

// An entity's explosion takes its own body with it; a body that the cell world destroyed earlier (broken
// whole by another blast in this frame) is gone already, and its memory may hold a body made since.
TEST_F(ExplosionFixture, AnExplosionReleasesItsEntitysLiveBodyAndLeavesOneGoneAlready)
{
    ExplodeOnDamageSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    // Compares addresses only and never reads through the pointer, so it can be asked about a body
    // that has been destroyed.
    const auto listed = [&](const b2Body* body) {
        return std::find(mBodies->GetBodies().begin(), mBodies->GetBodies().end(), body) !=
               mBodies->GetBodies().end();
    };
    for (const bool gone_before : {false, true}) {
        ZEF::Entity* barrel = Load("data/entities/props/crate.xml", 150.0f, 100.0f);
        mEntities->AddComponent(barrel, new ExplodeOnDamageComponent(), true);
        HandBuffer<ExplodeOnDamageComponent>(system);
        Frame();
        PhysicsBodyComponent* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(barrel);
        b2Body* own = body->mBody;
        if (gone_before) {
            ASSERT_TRUE(mWorld->ReleaseBody(own));
        }
        // Loaded after the release, so its body may be given the address that the old one had. The
        // barrel's pointer could then match a listed body that is not its own.
        ZEF::Entity* newer = Load("data/entities/props/crate.xml", 300.0f, 100.0f);
        b2Body* newer_body = mEntities->GetFirstComponent<PhysicsBodyComponent>(newer)->mBody;

        Message_Explosion message;
        mEntities->SendMessage(barrel, &message);
        // A live body is released and the component's pointer cleared; for a body gone already,
        // the explosion leaves the pointer as it was.
        EXPECT_EQ(body->mBody == nullptr, !gone_before) << gone_before;
        // An address found in the list is accepted if it now belongs to the newer crate, since
        // that is reuse and not a body left behind.
        EXPECT_FALSE(listed(own) && own != newer_body) << gone_before;
        EXPECT_TRUE(listed(newer_body)) << gone_before;
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        Frame();
    }
}

TEST_F(ExplosionFixture, TimerExplodesOnItsFrameAndKillsTheEntity)
{
    ExplosionSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    RecordRuns();
    mFrame = 1000;
    ZEF::Entity* entity = mEntities->CreateEntity();
    // The id is kept because the entity may be deleted by the time it is looked up again, when its
    // pointer could not be used.
    const int32_t id = entity->mId;
    auto* timer = new ExplosionComponent();
    timer->trigger = EXPLOSION_TRIGGER_TYPE::ON_TIMER;
    timer->timeout_frames = 60;
    mEntities->AddComponent(entity, timer, true);
    HandBuffer<ExplosionComponent>(system);
    EXPECT_EQ(timer->mTimerTriggerFrame, 1060);
    // The loop ends with mFrame at 1060, so the single update after it falls exactly on the
    // trigger frame: 1000 plus the timeout of 60.
    for (mFrame = 1001; mFrame < 1060; ++mFrame) {
        system.Update(1.0f / 60.0f);
    }
    EXPECT_TRUE(mRuns.empty());
    system.Update(1.0f / 60.0f);
    EXPECT_EQ(mRuns, (std::vector<int32_t>{1060}));
    // Killed, and swept after the system's loop.
    ZEF::Entity* left = mEntities->GetEntity(id);
    EXPECT_TRUE(left == nullptr || left->IsKilled());
}

TEST_F(ExplosionFixture, CreationAndDeathTriggersExplodeOnceAndKeepOrKillTheEntity)
{
    ExplosionSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    RecordRuns();
    auto explosive = [&](EXPLOSION_TRIGGER_TYPE::Enum trigger, bool kill) {
        ZEF::Entity* entity = mEntities->CreateEntity();
        auto* c = new ExplosionComponent();
        c->trigger = trigger;
        c->kill_entity = kill;
        c->config_explosion = Blast(5.0f);
        // The system needs the buffer before the component is added, because an ON_CREATE
        // explosion runs during AddComponent itself.
        HandBuffer<ExplosionComponent>(system);
        mEntities->AddComponent(entity, c, true);
        return entity;
    };
    ZEF::Entity* killed = explosive(EXPLOSION_TRIGGER_TYPE::ON_CREATE, true);
    EXPECT_EQ(mRuns.size(), 1u);
    EXPECT_TRUE(killed->IsKilled());
    ZEF::Entity* kept = explosive(EXPLOSION_TRIGGER_TYPE::ON_CREATE, false);
    EXPECT_EQ(mRuns.size(), 2u);
    EXPECT_FALSE(kept->IsKilled());
    // Removal of a component is deferred, so it has to be flushed before the lookup. The lookup
    // includes disabled components, so one that was merely switched off would still be found.
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<ExplosionComponent>(kept), nullptr);
    ZEF::Entity* mine = explosive(EXPLOSION_TRIGGER_TYPE::ON_DEATH, false);
    EXPECT_EQ(mRuns.size(), 2u);
    // No update is called: the explosion comes from the destruction itself, even though
    // kill_entity is false.
    mEntities->DestroyEntity(mine);
    EXPECT_EQ(mRuns.size(), 3u) << "the component going with its entity explodes once";
}

// [SECTION] Impact reactions

TEST_F(ExplosionFixture, ImpactReactionsGrowACrackExplodeAndTurnABodyToCells)
{
    RecordRuns();
    GameImpactEffects effects(*mWorld, *mEntities);
    effects.SpawnCrack(grid::kCrackEntityFile, 50.0f, 60.0f, 2.0f, -1.0f);
    // The crack is found as the newest entity at the end of the list, so nothing else may be
    // created between the two lines.
    ZEF::Entity* crack = mEntities->GetEntities().back();
    ASSERT_NE(crack, nullptr);
    auto* electricity = mEntities->GetFirstComponent<ElectricityComponent>(crack);
    ASSERT_NE(electricity, nullptr);
    EXPECT_FLOAT_EQ(electricity->mAvgDir.x, 2.0f);
    EXPECT_FLOAT_EQ(electricity->mAvgDir.y, -1.0f);

    mFrame = 40;
    effects.Explode(Blast(10.0f), 10.0f, 10.0f);
    EXPECT_EQ(mRuns, (std::vector<int32_t>{40}));

    grid::IntMap mask(4, 4);
    for (int32_t i = 0; i < 16; ++i) {
        mask.GetData()[i] = 1;
    }
    b2Body* body = mBodies->CreatePhysicsBody(300, 300, mask, Material("wood"), false, nullptr);
    ASSERT_NE(body, nullptr);
    effects.ConvertBody(body, Material("sand"));
    // The cells are looked for only after a whole frame, so a conversion that is finished during
    // the frame counts too.
    Frame();
    int32_t sand = 0;
    // The window reaches a few pixels beyond the 4 x 4 body on every side, because sand may fall
    // or spread during the frame.
    for (int32_t y = 296; y < 310; ++y) {
        for (int32_t x = 296; x < 310; ++x) {
            grid::ICell* cell = Cell(x, y);
            sand += cell && cell->GetMaterial() == Material("sand") ? 1 : 0;
        }
    }
    EXPECT_GT(sand, 0);
}

} // namespace

TEST_F(ExplosionFixture, ARadiusFromOutsideIsCutToTheTunableAndOneThatIsNoNumberMakesNoExplosion)
{
    // The cap is read from the context, so the fixture's reset gives other tests their usual limit
    // again.
    GetExplosionContext().tunables.radius_max = 64.0f;
    const struct
    {
        float radius;
        float carved;
        const char* log;
    } cases[] = {
        {100000.0f, 64.0f, "is more than 64 (EXPLOSION_RADIUS_MAX): cut to it"},
        {std::nanf(""), 0.0f, "is not finite: no explosion"},
        {INFINITY, 0.0f, "is not finite: no explosion"},
        {30.0f, 30.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        TakeLog();
        // Infinity is refused like a NaN rather than cut to 64: a size that is merely too large
        // keeps its explosion, while one that is not finite gives 0 and no explosion.
        EXPECT_EQ(CappedExplosionRadius(c.radius), c.carved);
        const std::string log = TakeLog();
        if (*c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
}

// The stain ring is cut as the radius is: a 100000 ring (a modder's bomb, or 1.5 times an uncut radius)
// would make every area it covers.
TEST_F(ExplosionFixture, AStainRadiusFromOutsideIsCutAsTheRadiusIs)
{
    // The same tunable limits the ring and the radius; there is no separate one for stains.
    GetExplosionContext().tunables.radius_max = 64.0f;
    const struct
    {
        float stain;
        float kept;
        const char* log;
    } cases[] = {
        {100000.0f, 64.0f, "stains_radius 100000 is more than 64 (EXPLOSION_RADIUS_MAX): cut to it"},
        {1.5e6f, 64.0f, "is more than 64"},
        {std::nanf(""), 0.0f, "is not a size: no stains"},
        {-5.0f, 0.0f, "is not a size: no stains"},
        {20.0f, 20.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stain);
        TakeLog();
        // A NaN or a negative ring becomes 0, which drops only the stains and not the explosion. A
        // usable size such as 20 passes unchanged and logs nothing.
        EXPECT_EQ(CappedStainRadius(c.stain), c.kept);
        const std::string log = TakeLog();
        if (*c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        } else {
            EXPECT_EQ(log, "");
        }
    }
}
