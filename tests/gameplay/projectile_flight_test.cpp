// Projectile flight: the launch solver, drilling, timer triggers, walls and clones, the streak and the
// rolling animation, the lifetime's end.

#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/projectiles/homing_system.h"
#include "components/physics/physics_body_component.h"
#include "components/projectiles/homing_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/rect_animation.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "gameplay_utils/services/launch_velocity.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/rigid_bodies/physics_world.h"
#include "projectile_fixture.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <set>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// Sets the entity file alone and leaves the rest of the record at its defaults, so whatever these
// shots do in a test comes from the trigger and the projectile that fires them.
ShotProjectile SparkRecord()
{
    ShotProjectile record;
    record.entity_file = kTestSpark;
    return record;
}

// Carries exactly one shot, so one firing raises ProjectileCount() by one; the timer test reads
// its firing updates from that rise.
ProjectileTrigger TimerTrigger(int32_t frames)
{
    ProjectileTrigger trigger;
    trigger.projectiles.push_back(SparkRecord());
    trigger.frames = frames;
    trigger.active = true;
    return trigger;
}

} // namespace

TEST(LaunchVelocity, ReachesTheOffsetInTheFlightTime)
{
    struct Case
    {
        Vec2 offset;
        float speed;
        Vec2 gravity;
        Vec2 expected;
    };
    // The flight time is the distance over the speed, and half the gravity over that time is taken
    // off the velocity. In the last row 100 px at 100 px/s takes 1 s, so x is 100 and y is -0.5 *
    // 600 * 1 = -300, which is upwards because y grows downwards. A zero speed or a zero offset
    // leaves no usable flight time and must give a zero velocity, even with gravity.
    const Case cases[] = {
        {{100.0f, 0.0f}, 0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.0f, 0.0f}, 100.0f, {0.0f, 600.0f}, {0.0f, 0.0f}},
        {{100.0f, 0.0f}, 100.0f, {0.0f, 0.0f}, {100.0f, 0.0f}},
        {{100.0f, 0.0f}, 100.0f, {0.0f, 600.0f}, {100.0f, -300.0f}},
    };
    for (const Case& c : cases) {
        const Vec2 v = ComputeVelocityToReach(c.offset, c.speed, 1.0f, c.gravity, false, Vec2(0.0f, 0.0f));
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f) << c.speed << " " << c.gravity.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f) << c.speed << " " << c.gravity.y;
    }
    // A doubled lob halves the speed along the offset.
    EXPECT_NEAR(ComputeVelocityToReach({100.0f, 0.0f}, 100.0f, 2.0f, {0.0f, 0.0f}, false, {0.0f, 0.0f}).x,
                50.0f, 1e-3f);
}

TEST(Homing, PullsTowardsATargetWithinReachOnly)
{
    HomingComponent homing;
    // The target is 50 px away in the direction (0.6, 0.8). The expected result is the old
    // velocity cut to 90 plus a pull of 88.889 along that direction: 90 + 53.333 in x and 71.111
    // in y.
    const Vec2 near = HomingVelocity(homing, {0.0f, 0.0f}, {100.0f, 0.0f}, {30.0f, 40.0f}, 1.0f / 60.0f);
    EXPECT_NEAR(near.x, 143.333f, 1e-3f);
    EXPECT_NEAR(near.y, 71.111f, 1e-3f);
    // This target is exactly 150 px away (90, 120), which already counts as out of reach. The
    // velocity comes back untouched, without even the damping seen in the near case.
    const Vec2 edge = HomingVelocity(homing, {0.0f, 0.0f}, {100.0f, 0.0f}, {90.0f, 120.0f}, 1.0f / 60.0f);
    EXPECT_EQ(edge.x, 100.0f);
    EXPECT_EQ(edge.y, 0.0f);
}

TEST_F(ProjectileFixture, DrillingEmptiesWeakCellsAndSlowsDown)
{
    Fill(100, 100, 3, 1, "soil");
    // Fixed hit points keep the arithmetic below independent of what the material data gives soil.
    for (int32_t x = 100; x < 103; ++x) {
        mWorld->GetChunkMap()->GetCell(x, 100)->SetHp(50);
    }
    // A cell gives way when half the squared speed exceeds its hit points, and the speed then
    // shrinks by the share used up. The first cell meets 400 / 2 = 200, so 20 * (1 - 50 / 200) =
    // 15. The second meets 225 / 2 = 112.5, which leaves about 8.33. The third meets about 34.7,
    // less than its 50, and holds.
    Vec2 v(20.0f, 0.0f); // squared speed 400
    EXPECT_TRUE(ProjectileGroundPenetration(mWorld->GetChunkMap()->GetCell(100, 100), {100, 100}, 1.0f, v));
    EXPECT_NEAR(v.x, 15.0f, 1e-4f);
    EXPECT_TRUE(ProjectileGroundPenetration(mWorld->GetChunkMap()->GetCell(101, 100), {101, 100}, 1.0f, v));
    EXPECT_NEAR(v.x, 15.0f * (1.0f - 50.0f / 112.5f), 1e-4f);
    EXPECT_FALSE(ProjectileGroundPenetration(mWorld->GetChunkMap()->GetCell(102, 100), {102, 100}, 1.0f, v));
    // Material 0 is air: the used-up cells are empty now.
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(100, 100), nullptr);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(101, 100), nullptr);

    // Half of 10 squared is exactly the cell's 50 hit points, so this pins the boundary: an equal
    // strength does not drill.
    Vec2 slow(10.0f, 0.0f);
    EXPECT_FALSE(
        ProjectileGroundPenetration(mWorld->GetChunkMap()->GetCell(102, 100), {102, 100}, 1.0f, slow));
    EXPECT_EQ(slow.x, 10.0f);
    // Two failed attempts have hit this cell by now, and neither may wear it down: drilling either
    // empties a cell or leaves it whole.
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(102, 100)->GetHp(), 50);
}

TEST_F(ProjectileFixture, TimerTriggersFireOnTheirOwnUpdate)
{
    ZEF::Entity* spark = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
    Projectile(spark)->mTriggers.timer_triggers = {TimerTrigger(3), TimerTrigger(7)};
    std::vector<int32_t> fired_in;
    // One update past the later trigger, so that a trigger firing late or twice would show up in
    // the list.
    for (int32_t update = 1; update <= 8; ++update) {
        const int32_t before = ProjectileCount();
        Step();
        // The shots are made within the same Step() as the trigger that fires them, so the count
        // rises in the very update being tested. The sparks have to outlive all eight updates, or
        // a death could hide a rise.
        if (ProjectileCount() > before) {
            fired_in.push_back(update);
        }
    }
    EXPECT_EQ(fired_in, (std::vector<int32_t>{3, 7}));
    // A trigger leaves the list once it has fired, which is what keeps it from firing again.
    EXPECT_TRUE(Projectile(spark)->mTriggers.timer_triggers.empty());
}

// Without a velocity to follow, a due timer trigger aims at the projectile's own point: its shots start
// still.
TEST_F(ProjectileFixture, TimerTriggerWithoutVelocityAimsAtItsOwnPoint)
{
    ZEF::Entity* spark = Spark({100.0f, 100.0f}, {50.0f, 0.0f});
    mEntities->RemoveComponent(spark, Velocity(spark));
    // Removed components are deleted later, so the flush makes sure the velocity is really gone
    // before the system looks for it.
    ZEF::FlushDeferredComponentDeletes();
    Projectile(spark)->mTriggers.timer_triggers = {TimerTrigger(1)};
    Step();
    int32_t still = 0;
    for (ZEF::Entity* e : mEntities->GetEntities()) {
        if (e && e != spark && Velocity(e)) {
            still += Velocity(e)->mVelocity.x == 0.0f && Velocity(e)->mVelocity.y == 0.0f ? 1 : 0;
        }
    }
    // Exactly one still shot: zero would mean that the trigger did not fire or that its shot took
    // on the 50 px/s of the removed component.
    EXPECT_EQ(still, 1);
}

TEST_F(ProjectileFixture, StraightIntoAWallEndsAtTheLastFreePointWithoutBouncing)
{
    std::vector<ProjectileWallSound> sounds;
    // The context is shared by the whole process. The fixture puts a fresh one in place around
    // each test, so this hook, which refers to a local vector, does not reach the next test.
    GetProjectileContext().wall_sound = [&sounds](const ProjectileWallSound& sound) {
        sounds.push_back(sound);
    };
    Fill(120, 80, 10, 40, "rock");
    // One frame at 600 px/s is a step of 10 px, from 110.5 to 120.5, just inside the rock that
    // starts at x = 120.
    ZEF::Entity* spark = Spark({110.5f, 100.5f}, {600.0f, 0.0f});
    Projectile(spark)->bounces_left = 3;
    // Called directly instead of through Step(), which would destroy the killed spark before its
    // position and velocity can be read below.
    UpdateProjectileFrame(*mEntities, spark, Projectile(spark), 1.0f / 60.0f);
    // The head-on hit uses up a bounce although the shot does not bounce, and the two bounces left
    // do not save it from dying.
    EXPECT_EQ(Projectile(spark)->bounces_left, 2);
    EXPECT_EQ(Velocity(spark)->mVelocity.x, 0.0f);
    EXPECT_LT(spark->GetPosition().x, 120.0f);
    EXPECT_GE(spark->GetPosition().x, 119.0f);
    EXPECT_TRUE(spark->IsKilled());
    // The rock's wall sound, at full speed, where the shot ended.
    ASSERT_EQ(sounds.size(), 1u);
    // Without this check the comparison below would also pass if rock had no wall group and both
    // sides were 0.
    EXPECT_NE(sounds[0].audio_material, 0);
    EXPECT_EQ(sounds[0].audio_material, mMaterials.GetCellData("rock")->audio_physics_material_wall);
    EXPECT_FLOAT_EQ(sounds[0].speed, 100.0f);
    EXPECT_NEAR(sounds[0].position.x, spark->GetPosition().x, 1e-3f);
}

// A shot into loose sand, stopping in it or glancing off it, throws up dust of the sand's material; the
// dust carries no cells, so the world holds as much sand as before, also once the dust has settled.
TEST_F(ProjectileFixture, ImpactDustInSandAddsNoSand)
{
    const int32_t sand = Material("sand");
    // Counts the sand particles in flight, either those that carry a cell (real sand on the move)
    // or those that carry none (mere dust).
    const auto dust = [&](bool carrying) {
        int32_t count = 0;
        for (const grid::CellParticle& p : mWorld->GetGridParticles()->mParticles) {
            count += p.mMaterial == sand && (p.mCell != nullptr) == carrying ? 1 : 0;
        }
        return count;
    };
    // Counts sand wherever it can be: placed in the grid, waiting in a queue to be placed, or
    // carried by a particle. Leaving out one of these places would make sand that is only moving
    // look lost, or hide sand that was added.
    const auto sand_cells = [&] {
        int32_t count = 0;
        for (int32_t y = 0; y < 512; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
                count += cell && cell->GetMaterial() == sand ? 1 : 0;
            }
        }
        for (const auto* queue : {&mWorld->mRetryRelease, &mWorld->mWeShouldJustReleaseThese,
                                  &mWorld->GetGridParticles()->mUnplacedCells}) {
            for (const grid::LooseCell& waiting : *queue) {
                count += waiting.cell->GetMaterial() == sand ? 1 : 0;
            }
        }
        return count + dust(true);
    };
    Fill(80, 120, 80, 10, "sand");
    const int32_t before = sand_cells();
    struct Shot
    {
        Vec2 from;
        Vec2 velocity;
        int32_t bounces;
    };
    // The first shot drops 10 px from y = 112.5 to 122.5, straight into the sand at y = 120, and
    // dies without a bounce. The second moves (10, 2) and reaches y = 120.5 at about 11 degrees,
    // shallow enough to glance off and live.
    for (const Shot& shot :
         {Shot{{100.5f, 112.5f}, {0.0f, 600.0f}, 0}, Shot{{120.5f, 118.5f}, {600.0f, 120.0f}, 1}}) {
        ZEF::Entity* spark = Spark(shot.from, shot.velocity);
        Projectile(spark)->bounces_left = shot.bounces;
        Projectile(spark)->bounce_energy = 0.5f;
        // Dust from the first shot may still be in the air during the second, so each shot is
        // measured against the count just before it.
        const int32_t thrown = dust(false);
        UpdateProjectileFrame(*mEntities, spark, Projectile(spark), 1.0f / 60.0f);
        EXPECT_EQ(spark->IsKilled(), shot.bounces == 0);
        EXPECT_GT(dust(false), thrown) << "the impact raises dust";
        EXPECT_EQ(dust(true), 0) << "no dust particle carries a cell";
        EXPECT_EQ(sand_cells(), before);
    }
    // The check is repeated after the particles have had time to land, since dust that turned into
    // cells on settling would only show up then.
    Frames(300);
    EXPECT_EQ(sand_cells(), before) << "the settled dust left no sand";
}

// The wall group, else the solid one; nothing without either. Size 0.1 and speed 1 (0.5 after a bounce),
// each over its tunable.
TEST(ProjectileWallSound, TakesTheWallOrSolidGroupOverTheTunables)
{
    ProjectileContext context;
    context.audio_collision_size_multiplier = 0.05f;
    context.audio_collision_speed_multiplier = 0.01f;
    struct Case
    {
        int32_t wall;
        int32_t solid;
        bool bounced;
        bool sounds;
        int32_t id;
        float speed;
    };
    // The sizes are 0.1 / 0.05 = 2, and the speeds 1 / 0.01 = 100 and, after a bounce, 0.5 / 0.01
    // = 50. The first row has both groups, and the wall's 3 wins over the solid's 5.
    for (const Case& c : {Case{3, 5, false, true, 3, 100.0f}, Case{0, 5, true, true, 5, 50.0f},
                          Case{0, 0, false, false, 0, 0.0f}}) {
        grid::CellData material;
        material.audio_physics_material_wall = c.wall;
        material.audio_physics_material_solid = c.solid;
        ProjectileWallSound sound;
        ASSERT_EQ(MakeProjectileWallSound(&material, {7.0f, 9.0f}, c.bounced, context, sound), c.sounds);
        if (c.sounds) {
            EXPECT_EQ(sound.audio_material, c.id);
            EXPECT_FLOAT_EQ(sound.size, 2.0f);
            EXPECT_FLOAT_EQ(sound.speed, c.speed);
            EXPECT_EQ(sound.position.y, 9.0f);
        }
    }
    ProjectileWallSound none;
    // A missing material is a valid input that means no sound.
    EXPECT_FALSE(MakeProjectileWallSound(nullptr, {0.0f, 0.0f}, false, context, none));
}

TEST_F(ProjectileFixture, AGrazingShotBouncesWithItsEnergy)
{
    Fill(80, 120, 80, 10, "rock");
    ZEF::Entity* spark = Spark({100.5f, 118.5f}, {600.0f, 120.0f});
    Projectile(spark)->bounces_left = 1;
    Projectile(spark)->bounce_energy = 0.5f;
    UpdateProjectileFrame(*mEntities, spark, Projectile(spark), 1.0f / 60.0f);
    EXPECT_FALSE(spark->IsKilled());
    EXPECT_LT(Velocity(spark)->mVelocity.y, 0.0f);
    // The bounce energy scales the speed itself and not the kinetic energy: about 611.9 becomes
    // 305.9, where halving the kinetic energy would leave about 432.7.
    EXPECT_NEAR(std::sqrt(Velocity(spark)->mVelocity.x * Velocity(spark)->mVelocity.x +
                          Velocity(spark)->mVelocity.y * Velocity(spark)->mVelocity.y),
                0.5f * std::sqrt(600.0f * 600.0f + 120.0f * 120.0f), 1.0f);
}

// The glance test compares the reflection with the velocity itself, not with their directions: at any
// speed but a crawl a shot glances off when it meets the surface at less than 45 degrees (a test of
// unit vectors against 0.75 would stop it at about 21), and a crawl never glances.
TEST_F(ProjectileFixture, AShotGlancesOffBelowFortyFiveDegreesUnlessItCrawls)
{
    Fill(80, 120, 80, 10, "rock");
    struct Case
    {
        float degrees;
        float speed;
        float dt;
        bool bounces;
    };
    // The dot product of a velocity and its reflection is the squared speed times the cosine of
    // twice the angle. At 600 px/s that is about 62,500 for 40 degrees and the same negative for
    // 50, while the crawl at 10 degrees gives only 0.64 * 0.94 = 0.6. The crawl needs its
    // 20-second step to cover 16 px and reach the rock at all.
    for (const Case& c : {Case{10.0f, 600.0f, 1.0f / 60.0f, true}, Case{30.0f, 600.0f, 1.0f / 60.0f, true},
                          Case{40.0f, 600.0f, 1.0f / 60.0f, true}, Case{50.0f, 600.0f, 1.0f / 60.0f, false},
                          Case{80.0f, 600.0f, 1.0f / 60.0f, false}, Case{10.0f, 0.8f, 20.0f, false}}) {
        const float a = c.degrees * 3.14159265f / 180.0f;
        // Positive y points down, into the rock 1.5 px below. Even the shallowest fast shot gets
        // there, sinking 10 * sin(10 degrees) = 1.74 px in its frame.
        ZEF::Entity* spark = Spark({100.5f, 118.5f}, {c.speed * std::cos(a), c.speed * std::sin(a)});
        Projectile(spark)->bounces_left = 1;
        UpdateProjectileFrame(*mEntities, spark, Projectile(spark), c.dt);
        EXPECT_EQ(!spark->IsKilled(), c.bounces) << c.degrees << " degrees at " << c.speed;
        if (c.bounces) {
            EXPECT_LT(Velocity(spark)->mVelocity.y, 0.0f) << c.degrees << " degrees: reflected up";
        }
    }
}

TEST_F(ProjectileFixture, TwoDuplicationsMakeSevenProjectilesInAll)
{
    Fill(120, 60, 10, 80, "rock");
    ZEF::Entity* first = Spark({119.5f, 100.5f}, {0.0f, 0.0f});
    // An impact with duplications remaining makes two clones with one fewer remaining: one
    // projectile with 2, two with 1 and four with 0, which is 1 + 2 + 4 = 7. The loop below ends
    // because the last four make no more.
    Projectile(first)->on_death_duplicate_remaining = 2;
    int32_t made = 1;
    std::vector<ZEF::Entity*> dying = {first};
    while (!dying.empty()) {
        ZEF::Entity* e = dying.back();
        dying.pop_back();
        // A snapshot from just before the impact, so that whatever is in the list afterwards and
        // not in here was made by this one death.
        std::set<ZEF::Entity*> before;
        for (ZEF::Entity* live : mEntities->GetEntities()) {
            before.insert(live);
        }
        HandleProjectileImpact(*mEntities, e, Projectile(e));
        EXPECT_TRUE(e->IsKilled());
        for (ZEF::Entity* clone : mEntities->GetEntities()) {
            if (clone && !before.count(clone) && Projectile(clone)) {
                // Every clone dies against the same wall.
                clone->SetPosition(first->GetPosition());
                dying.push_back(clone);
                ++made;
            }
        }
    }
    EXPECT_EQ(made, 7);
}

// The spread reaches an endless lifetime too: -1 with a spread of 3 becomes any of -4 to 2, so it stays
// endless only on a draw of 0.
TEST_F(ProjectileFixture, ALifetimeSpreadAppliesToAnEndlessLifetimeToo)
{
    std::set<int32_t> seen;
    // The spread has seven possible values, -4 to 2. With even draws, the chance that 200 of them
    // miss one is about 3 in 10 trillion, so the check for all seven below does not fail by bad
    // luck.
    for (int32_t i = 0; i < 200; ++i) {
        ProjectileComponent endless;
        endless.lifetime = -1;
        endless.lifetime_randomness = 3;
        InitProjectileLifetime(&endless);
        EXPECT_GE(endless.lifetime, -4);
        EXPECT_LE(endless.lifetime, 2);
        // The starting lifetime is taken after the spread is applied, so it matches the value that
        // counts down and not the configured one.
        EXPECT_EQ(endless.mStartingLifetime, endless.lifetime);
        seen.insert(endless.lifetime);
    }
    EXPECT_EQ(seen.size(), 7u);
    ProjectileComponent timed;
    timed.lifetime = 10;
    timed.lifetime_randomness = 3;
    InitProjectileLifetime(&timed);
    EXPECT_GE(timed.lifetime, 7);
    EXPECT_LE(timed.lifetime, 13);
    EXPECT_EQ(timed.mStartingLifetime, timed.lifetime);
}

TEST_F(ProjectileFixture, DeathTriggersFireAfterTheLoopThatDestroyedTheProjectile)
{
    ZEF::Entity* spark = Spark({100.0f, 100.0f}, {300.0f, 0.0f});
    ProjectileTrigger death;
    death.projectiles.push_back(SparkRecord());
    death.projectiles.push_back(SparkRecord());
    death.active = true;
    Projectile(spark)->mTriggers.death_triggers = {death};
    Projectile(spark)->lifetime = 1;
    // This single update ends the lifetime, destroys the spark and then runs the deferred calls
    // that make its shots, so the count below sees the two shots without their parent.
    Step();
    // The dying spark is gone and its two shots fly along its last velocity.
    EXPECT_EQ(ProjectileCount(), 2);
    for (ZEF::Entity* e : mEntities->GetEntities()) {
        if (e && Projectile(e)) {
            EXPECT_GT(Velocity(e)->mVelocity.x, 0.0f);
        }
    }
}

TEST_F(ProjectileFixture, HomingSeeksTheNearestTaggedEntityButNeverItsShooter)
{
    HomingSystem homing(GetGlobalEventManager(), mEntities.get());
    homing.InitSelf();
    // The shooter carries the same tag and is the nearer of the two, 10 px to the right against 40
    // px below. If it were not left out, the spark would gain speed in x; the pull must be purely
    // downwards.
    ZEF::Entity* shooter = Target({110.0f, 100.0f});
    Target({100.0f, 140.0f});
    ZEF::Entity* spark = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
    // The shooter is stored as a registry id, not as a pointer, so it has to be registered first.
    Projectile(spark)->mWhoShot = EntityRegistry::AddEntity(shooter);
    auto* seeker = new HomingComponent();
    seeker->target_tag = "hittable";
    mEntities->AddComponent(spark, seeker, true);
    // The system is made by hand, so it is also handed its components by hand, once the seeker
    // exists. Only this system runs, which leaves the change in velocity to homing alone.
    homing.SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<HomingComponent>()));
    homing.Update(1.0f / 60.0f);
    EXPECT_EQ(Velocity(spark)->mVelocity.x, 0.0f);
    EXPECT_GT(Velocity(spark)->mVelocity.y, 0.0f);
}

namespace {

// A sprite of the shipped 16-pixel fireball (eight frames), made without a graphics device.
SpriteComponent* GiveFireball(ZEF::EntityManager& manager, ZEF::Entity* spark)
{
    auto* sprite = new SpriteComponent();
    sprite->image_file = "data/particles/explosion_016.xml";
    manager.AddComponent(spark, sprite, true);
    // Needs the image file set above, and fills in the component's mSprite, which the rolling test
    // uses to set and read frames.
    SpriteEntries().CreateSprite(spark, sprite);
    return sprite;
}

} // namespace

// A streak is as long as its step over its picture's frame width; never shorter than the picture.
TEST_F(ProjectileFixture, AStretchingShotsStreakIsItsStepOverItsFrameWidth)
{
    struct Case
    {
        float speed;
        float scale;
    };
    // At 1200 px/s a frame's step is 20 px, and 20 / 16 = 1.25. At 600 px/s it is 10 px, and 10 /
    // 16 = 0.625 is raised to 1.
    for (const Case& c : {Case{1200.0f, 1.25f}, Case{600.0f, 1.0f}}) {
        ZEF::Entity* spark = Spark({100.5f, 100.5f}, {c.speed, 0.0f});
        GiveFireball(*mEntities, spark);
        Projectile(spark)->velocity_sets_scale = true;
        UpdateProjectileFrame(*mEntities, spark, Projectile(spark), 1.0f / 60.0f);
        EXPECT_FLOAT_EQ(spark->GetTransform().scale.x, c.scale) << c.speed;
        spark->Kill();
        // Destroys the killed spark, so the next case starts without it.
        Step();
    }
}

// A rolling shot turns its animation one frame per step of a pixel or more: forward going right, back
// going left (wrapping round), and not at all in a liquid or below a pixel.
TEST_F(ProjectileFixture, ARollingShotTurnsItsAnimationByTheWayItGoes)
{
    struct Case
    {
        float vx;
        int32_t liquid_hits;
        int32_t from_frame;
        int32_t to_frame;
    };
    // At 120 px/s the step is 2 px, which turns one frame; going left from frame 0 wraps to 7, the
    // last of eight. At 20 px/s the step is a third of a pixel and turns nothing. The last case
    // would turn if it were not for its liquid hit.
    for (const Case& c : {Case{120.0f, 0, 0, 1}, Case{-120.0f, 0, 1, 0}, Case{-120.0f, 0, 0, 7},
                          Case{-20.0f, 0, 2, 2}, Case{120.0f, 1, 2, 2}}) {
        ZEF::Entity* spark = Spark({100.5f, 100.5f}, {c.vx, 0.0f});
        as::Sprite* picture = GiveFireball(*mEntities, spark)->mSprite;
        picture->current_rect_animation->SetFrame(picture, c.from_frame, true);
        Projectile(spark)->velocity_updates_animation = 1.0f;
        Velocity(spark)->mAverageLiquidHitCount = c.liquid_hits;
        UpdateProjectileFrame(*mEntities, spark, Projectile(spark), 1.0f / 60.0f);
        EXPECT_EQ(picture->current_frame, c.to_frame) << c.vx << " from " << c.from_frame;
        spark->Kill();
        Step();
    }
}

// A rigid-body projectile without a velocity component fires its timer triggers along its body's flight
// when its lifetime ends.
TEST_F(ProjectileFixture, ARigidBodyShotsLifetimeEndFiresAlongItsBodysFlight)
{
    grid::IntMap mask(2, 2);
    for (int32_t i = 0; i < 4; ++i) {
        mask.GetData()[i] = 1;
    }
    b2Body* rock = mBodies->CreatePhysicsBody(100, 100, mask, Material("wood"), false, nullptr);
    rock->SetLinearVelocity(b2Vec2(0.0f, 3.0f));
    ZEF::Entity* shot = mEntities->CreateEntity();
    shot->SetPosition({100.0f, 100.0f});
    auto* body = new PhysicsBodyComponent();
    // The body was made by the physics world and not by the component, so the component gets the
    // pointer, the matching id and the external mark by hand.
    body->mBody = rock;
    body->mBodyId = GetBodyId(rock);
    body->is_external = true;
    mEntities->AddComponent(shot, body, true);
    auto* p = new ProjectileComponent();
    p->lifetime = 1;
    // Its 50 frames are far from up when the lifetime of 1 runs out, so a shot can only come from
    // the lifetime's end firing the triggers that are still waiting.
    p->mTriggers.timer_triggers = {TimerTrigger(50)};
    mEntities->AddComponent(shot, p, true);
    UpdateProjectileLifetime(*mEntities, shot, p);
    ZEF::Entity* fired = nullptr;
    for (ZEF::Entity* e : mEntities->GetEntities()) {
        fired = e && e->mName == "test_spark" ? e : fired;
    }
    ASSERT_NE(fired, nullptr);
    // The shot goes straight down like the body's (0, 3), although the projectile has no velocity
    // component to take a direction from.
    EXPECT_NEAR(Velocity(fired)->mVelocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(Velocity(fired)->mVelocity.y, 100.0f, 1e-3f);
}
