// Projectile hits: hit boxes, the damage a hit deals, deflection, the shooter and the shot's records.

#include "component_updators/damage/energy_shield_system.h"
#include "component_updators/debug/debug_component_systems.h"
#include "component_updators/projectiles/hitbox_system.h"
#include "components/damage/damage.h"
#include "components/projectiles/projectile_triggers.h"
#include "components/sprites/particle_emitter_component.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "grid/particles/grid_particles.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "projectile_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

float AngleDegrees(const Vec2& v)
{
    return std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
}

} // namespace

TEST_F(ProjectileFixture, HitBoxScalesItsOffsetButNotItsExtents)
{
    ZEF::Entity* entity = mEntities->CreateEntity();
    entity->SetPosition({100.0f, 50.0f});
    HitboxComponent box;
    box.offset = Vec2(3.0f, -1.0f);
    struct Case
    {
        Vec2 scale;
        Vec2 min;
        Vec2 max;
    };
    for (const Case& c : {Case{{2.0f, 2.0f}, {101.0f, 43.0f}, {111.0f, 53.0f}},
                          Case{{1.0f, -1.0f}, {98.0f, 46.0f}, {108.0f, 56.0f}}}) {
        entity->SetScale(c.scale);
        entity->SetRotation(kuvo::math::CMat22::FromAngle(0.7f));
        const HitboxWorldRect r = HitboxWorldBox(*entity, box);
        EXPECT_EQ(r.min.x, c.min.x);
        EXPECT_EQ(r.min.y, c.min.y);
        EXPECT_EQ(r.max.x, c.max.x);
        EXPECT_EQ(r.max.y, c.max.y);
    }
}

TEST_F(ProjectileFixture, AHitDealsTheLargerOfDamageAndItsProjectileAmountTimesTheBox)
{
    struct Case
    {
        float damage;
        float multiplier;
        float dealt;
    };
    ZEF::Entity* target = Target({200.0f, 100.0f});
    ZEF::Entity* spark = Spark({150.0f, 100.0f}, {100.0f, 0.0f});
    for (const Case& c : {Case{3.0f, 1.0f, 5.0f}, Case{7.0f, 1.0f, 7.0f}, Case{3.0f, 0.5f, 2.5f}}) {
        ProjectileComponent* p = Projectile(spark);
        p->damage = c.damage;
        p->damage_by_type.projectile = 5.0f;
        p->damage_by_type.fire = 2.0f;
        const Damage d = BuildProjectileDamage(*mEntities, spark, p, target, {195.0f, 100.0f}, c.multiplier);
        EXPECT_EQ(d.damage_by_type.projectile, c.dealt) << c.damage << " x " << c.multiplier;
        EXPECT_EQ(d.damage_by_type.fire, 2.0f * c.multiplier);
    }
}

TEST_F(ProjectileFixture, ABlowWithoutRagdollForceSpraysBloodAtThePlainSpeed)
{
    ZEF::Entity* target = Target({200.0f, 100.0f});
    ZEF::Entity* spark = Spark({150.0f, 100.0f}, {100.0f, 0.0f});
    for (const float force : {0.0f, -1.0f}) {
        Projectile(spark)->ragdoll_force_multiplier = force;
        EXPECT_EQ(BuildProjectileDamage(*mEntities, spark, Projectile(spark), target, {}, 1.0f)
                      .blood_velocity_multiplier,
                  1.0f);
    }
    Projectile(spark)->ragdoll_force_multiplier = 0.005f;
    EXPECT_FLOAT_EQ(BuildProjectileDamage(*mEntities, spark, Projectile(spark), target, {}, 1.0f)
                        .blood_velocity_multiplier,
                    1.0f);
}

TEST_F(ProjectileFixture, AShotIntoATargetHurtsItAndEndsAtItsBox)
{
    ZEF::Entity* target = Target({200.5f, 100.5f});
    ZEF::Entity* spark = Spark({180.5f, 100.5f}, {1200.0f, 0.0f});
    Projectile(spark)->damage = 0.5f;
    UpdateProjectileFrame(*mEntities, spark, Projectile(spark), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Model(target)->hp, 99.5f);
    EXPECT_TRUE(spark->IsKilled());
    EXPECT_NEAR(spark->GetPosition().x, 195.5f, 1e-3f);
}

TEST_F(ProjectileFixture, ADeflectingBoxTurnsTheShotBackAtThreeQuarterSpeed)
{
    ZEF::Entity* target = Target({200.5f, 100.5f}, 100.0f, 0.0f);
    ZEF::Entity* spark = Spark({180.5f, 100.5f}, {1200.0f, 0.0f});
    Projectile(spark)->damage = 0.5f;
    Step();
    EXPECT_FLOAT_EQ(Model(target)->hp, 100.0f);
    EXPECT_FALSE(spark->IsKilled());
    const Vec2 v = Velocity(spark)->mVelocity;
    EXPECT_LT(v.x, 0.0f);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 900.0f, 1.0f);
}

TEST_F(ProjectileFixture, TheShooterIsSparedWhileItsFramesRun)
{
    struct Case
    {
        int32_t frames;
        bool hit;
    };
    for (const Case& c : {Case{-1, false}, Case{5, false}, Case{1, true}}) {
        ZEF::Entity* shooter = Target({200.5f, 100.5f});
        ZEF::Entity* spark = Spark({180.5f, 100.5f}, {1200.0f, 0.0f});
        Projectile(spark)->damage = 0.5f;
        Projectile(spark)->mWhoShot = EntityRegistry::AddEntity(shooter);
        // The count goes down by one before the hit test.
        Projectile(spark)->collide_with_shooter_frames = c.frames;
        Step();
        EXPECT_EQ(Model(shooter)->hp < 100.0f, c.hit) << c.frames;
        shooter->Kill();
        Step();
    }
}

// The shield, not the shot's own step, turns a shot away: after the shots of the frame have moved, one
// that crossed its ring from outside and now lies inside is put back on the ring and sent back. A shot fast
// enough to cross the ring and reach the bearer within one frame hits the bearer; one that was inside
// already, is of the shield's herd (a shield without a herd above it has -1) or meets a shield that is down
// is let through.
TEST_F(ProjectileFixture, AShieldTurnsAwayAShotThatCrossedItsRingThisFrame)
{
    struct Case
    {
        const char* what;
        float from_x, speed;
        int32_t herd;
        float energy;
        bool turned, bearer_hit;
    };
    const Case cases[] = {
        {"stopping inside the ring", 180.5f, 360.0f, 5, 1.0f, true, false},
        {"reaching the bearer within the frame", 180.5f, 1200.0f, 5, 1.0f, false, true},
        {"from inside the ring", 188.5f, 120.0f, 5, 1.0f, false, false},
        {"of the shield's herd", 180.5f, 360.0f, -1, 1.0f, false, false},
        {"at a shield that is down", 180.5f, 360.0f, 5, 0.1f, false, false},
    };
    auto shields = std::make_unique<EnergyShieldSystem>(GetGlobalEventManager(), mEntities.get());
    shields->InitSelf();
    for (const Case& c : cases) {
        ZEF::Entity* bearer = Target({200.5f, 100.5f});
        ZEF::Entity* shield = mEntities->CreateEntity();
        shield->SetPosition({200.5f, 100.5f});
        auto* ward = new EnergyShieldComponent();
        ward->energy = c.energy;
        ward->mPrevPosition = shield->GetPosition();
        mEntities->AddComponent(shield, ward, true);
        ZEF::Entity* spark = Spark({c.from_x, 100.5f}, {c.speed, 0.0f});
        Projectile(spark)->damage = 0.1f;
        Projectile(spark)->mShooterHerdId = c.herd;
        mSounds.clear();

        Step();
        EXPECT_EQ(Model(bearer)->hp < 100.0f, c.bearer_hit) << c.what;
        if (c.bearer_hit) { // the shot is gone with its hit
            for (ZEF::Entity* e : {bearer, shield}) {
                e->Kill();
            }
            Step();
            continue;
        }
        EXPECT_GT(Velocity(spark)->mVelocity.x, 0.0f) << c.what << ": the shot's step turns nothing";
        const float energy = ward->energy;
        shields->UpdateComponent(shield, ward);
        EXPECT_EQ(Velocity(spark)->mVelocity.x < 0.0f, c.turned) << c.what;
        if (c.turned) {
            EXPECT_NEAR(spark->GetPosition().x, 184.5f, 1e-3f) << c.what << ": put on the ring";
            EXPECT_NEAR(ward->energy, std::min(energy + 1.0f / 60.0f, 1.0f) - 1.5f * 0.1f, 1e-5f) << c.what;
            EXPECT_EQ(mSounds, std::vector<std::string>{"block"}) << c.what;
        }
        for (ZEF::Entity* e : {bearer, shield, spark}) {
            e->Kill();
        }
        Step();
    }
}

// A turned shot throws its sparks wherever it lies, inside water or smoke included.
TEST_F(ProjectileFixture, AShieldThrowsSparksFromAShotTurnedInsideWater)
{
    auto shields = std::make_unique<EnergyShieldSystem>(GetGlobalEventManager(), mEntities.get());
    shields->InitSelf();
    ZEF::Entity* shield = mEntities->CreateEntity();
    shield->SetPosition({200.5f, 100.5f});
    auto* ward = new EnergyShieldComponent();
    ward->energy = 1.0f;
    ward->mPrevPosition = shield->GetPosition();
    mEntities->AddComponent(shield, ward, true);
    ZEF::Entity* spark = Spark({180.5f, 100.5f}, {360.0f, 0.0f});
    Step();
    Fill(183, 97, 8, 8, "water");
    shields->UpdateComponent(shield, ward);
    ASSERT_LT(Velocity(spark)->mVelocity.x, 0.0f);
    int32_t sparks = 0;
    const GridParticles* particles = mWorld->GetGridParticles();
    for (const auto* list : {&particles->mParticles, &particles->mFrontParticles, &particles->mGlowParticles}) {
        for (const grid::CellParticle& p : *list) {
            sparks += p.mMaterial == Material("spark") ? 1 : 0;
        }
    }
    EXPECT_GE(sparks, 4);
    EXPECT_LE(sparks, 10);
}

TEST_F(ProjectileFixture, AStoppingHitLandsAtTheNearestEntryAhead)
{
    ZEF::Entity* far = Target({230.5f, 100.5f});
    ZEF::Entity* near = Target({200.5f, 100.5f});
    ASSERT_LT(far->mId, near->mId); // the far one comes first in the tag's list
    Vec2 to(260.0f, 100.5f);
    std::vector<ZEF::Entity*> entities;
    std::vector<HitboxComponent*> boxes;
    CollectEntitiesAlongPath(*mEntities, "hittable", {180.0f, 100.5f}, to, entities, boxes);
    EXPECT_EQ(entities.size(), 2u);
    EXPECT_NEAR(to.x, 195.5f, 1e-3f);

    // A path that starts inside a box enters it where it starts.
    Vec2 inside(210.0f, 100.5f);
    entities.clear();
    boxes.clear();
    CollectEntitiesAlongPath(*mEntities, "hittable", {199.0f, 100.5f}, inside, entities, boxes);
    EXPECT_NEAR(inside.x, 199.0f, 1e-3f);
}

TEST_F(ProjectileFixture, APatternedShotFansOutAroundTheAim)
{
    std::vector<ShotProjectile> records(3);
    for (ShotProjectile& record : records) {
        record.entity_file = kTestSpark;
        record.action_values.pattern_degrees = 30.0f;
    }
    ShootProjectileEntity(*mEntities, nullptr, {100.0f, 100.0f}, 200.0f, 100.0f, records, nullptr, nullptr);
    std::vector<float> angles;
    for (ZEF::Entity* e : mEntities->GetEntities()) {
        if (e && Projectile(e)) {
            angles.push_back(AngleDegrees(Velocity(e)->mVelocity));
        }
    }
    ASSERT_EQ(angles.size(), 3u);
    EXPECT_NEAR(angles[0], -30.0f, 1e-3f);
    EXPECT_NEAR(angles[1], 0.0f, 1e-3f);
    EXPECT_NEAR(angles[2], 30.0f, 1e-3f);
}

// Only a shot's first projectile flashes at the muzzle: the flash stands 4 pixels out along the aim, turned
// with it.
TEST_F(ProjectileFixture, TheFirstProjectileOfAShotFlashesAtTheMuzzleTurnedAlongTheAim)
{
    const auto flashes = [this] {
        std::vector<ZEF::Entity*> found;
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            if (e && !e->IsKilled() && e->mName == "muzzle_flash_spark") {
                found.push_back(e);
            }
        }
        return found;
    };
    for (int32_t index : {0, 1, kLoneProjectileIndex}) {
        ZEF::Entity* shot =
            ShootProjectileFromFile(*mEntities, nullptr, {100.0f, 100.0f}, 100.0f, 200.0f,
                                    "data/entities/projectiles/deck/light_bullet.xml", nullptr, index, false);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(flashes().size(), 1u) << index; // the first one's, still alight
    }
    ZEF::Entity* flash = flashes()[0];
    EXPECT_NEAR(flash->GetPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(flash->GetPosition().y, 104.0f, 1e-3f);
    EXPECT_NEAR(std::atan2(flash->GetTransform().rotation.ex.y, flash->GetTransform().rotation.ex.x),
                1.5707964f, 1e-4f);
}

// A record whose file does not load keeps its place in the shot, and the records after it still fly.
TEST_F(ProjectileFixture, AShotGoesOnPastAFileThatDoesNotLoad)
{
    std::vector<ShotProjectile> records(2);
    records[0].entity_file = "tests/gameplay/data/no_such_projectile.xml";
    records[1].entity_file = kTestSpark;
    records[1].action_values.pattern_degrees = 30.0f;
    ShootProjectileEntity(*mEntities, nullptr, {100.0f, 100.0f}, 200.0f, 100.0f, records, nullptr, nullptr);
    ASSERT_EQ(ProjectileCount(), 1);
    for (ZEF::Entity* e : mEntities->GetEntities()) {
        if (e && Projectile(e)) {
            EXPECT_NEAR(AngleDegrees(Velocity(e)->mVelocity), 30.0f, 1e-3f);
        }
    }
}

TEST_F(ProjectileFixture, GunActionValuesJoinGameEffectsAndKeepEndlessLifetimes)
{
    ZEF::Entity* spark = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
    ProjectileComponent* p = Projectile(spark);
    p->damage_game_effect_entities = "data/a.xml";
    ConfigGunActionInfo action;
    action.game_effect_entities = "data/b.xml";
    action.spread_degrees = 400.0f;
    ApplyGunActionValues(*mEntities, spark, *p, Velocity(spark), action);
    EXPECT_EQ(p->damage_game_effect_entities, "data/a.xml,data/b.xml");
    EXPECT_FLOAT_EQ(p->direction_random_rad, 3.14159265f);

    // A shot fired by a projectile's trigger adds its lifetime to the projectiles above it; an endless one
    // adds nothing, and an endless parent stays endless.
    struct Case
    {
        const char* file;
        int32_t parent_lifetime;
        int32_t after;
    };
    for (const Case& c :
         {Case{kTestSpark, 100, 100}, Case{"tests/gameplay/data/test_spark_timed.xml", 100, 130},
          Case{"tests/gameplay/data/test_spark_timed.xml", -1, -1}}) {
        ZEF::Entity* parent = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
        Projectile(parent)->lifetime = c.parent_lifetime;
        std::vector<ShotProjectile> records(1);
        records[0].entity_file = c.file;
        ShootProjectileEntity(*mEntities, nullptr, {100.0f, 100.0f}, 200.0f, 100.0f, records, parent,
                              nullptr);
        EXPECT_EQ(Projectile(parent)->lifetime, c.after) << c.file << " " << c.parent_lifetime;
    }
}

// A card's trail amount is the cells its trail leaves each frame: a huge or negative one from a modder's
// card is cut to what the world takes.
TEST_F(ProjectileFixture, ATrailAmountFromACardIsCutToWhatTheWorldTakesAFrame)
{
    const struct
    {
        int32_t asked;
        int32_t count;
    } cases[] = {{6, 6}, {1000000, 200}, {2000000000, 200}, {-40, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        ZEF::Entity* spark = Spark({100.0f, 100.0f}, {10.0f, 0.0f});
        ConfigGunActionInfo action;
        action.trail_material = "water";
        action.trail_material_amount = c.asked;
        ApplyGunActionValues(*mEntities, spark, *Projectile(spark), Velocity(spark), action);
        // The spark has no emitter of its own: the trail's is the first.
        auto* trail = mEntities->GetFirstComponent<ParticleEmitterComponent>(spark);
        ASSERT_NE(trail, nullptr);
        ASSERT_TRUE(trail->is_trail);
        const ParticleEmitterComponent plain;
        EXPECT_EQ(trail->count_min, plain.count_min + c.count);
        EXPECT_EQ(trail->count_max, plain.count_max + c.count);
    }
}

// Each file of a shot's extra entities is merged into the projectile; a list of thousands stops at 100.
TEST_F(ProjectileFixture, ExtraEntitiesAreMergedUpToAHundred)
{
    for (const int named : {3, 5000}) {
        SCOPED_TRACE(named);
        ZEF::Entity* spark = Spark({100.0f, 100.0f}, {10.0f, 0.0f});
        ConfigGunActionInfo action;
        for (int i = 0; i < named; ++i) {
            action.extra_entities += "data/entities/misc/deck/wavering.xml,";
        }
        TakeLog();
        ApplyGunActionValues(*mEntities, spark, *Projectile(spark), Velocity(spark), action);
        int merged = 0;
        for (ZEF::Component* component : mEntities->GetAllComponents(spark)) {
            merged += component->GetTypeName() == std::string("SineWaveComponent") ? 1 : 0;
        }
        EXPECT_EQ(merged, std::min(named, 100));
        EXPECT_EQ(TakeLog().find("names more than 100 files") != std::string::npos, named > 100);
    }
}

// With the raytracer's debug drawing on, each enabled hit box is outlined once a frame where the hits find
// it; with it off nothing is drawn and an empty system skips its pass.
TEST_F(ProjectileFixture, HitBoxOutlinesFollowTheRaytracersDebugDrawing)
{
    CellRaytracer raytracer(mWorld->GetChunkMap());
    HitboxSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    system.mRaytracer = &raytracer;
    EXPECT_FALSE(system.UpdateWhenEmpty());
    ZEF::Entity* entity = mEntities->CreateEntity();
    entity->SetPosition({100.0f, 50.0f});
    entity->SetScale({2.0f, 2.0f});
    auto* box = new HitboxComponent();
    box->aabb_min_x = box->aabb_min_y = -5.0f;
    box->aabb_max_x = box->aabb_max_y = 5.0f;
    box->offset = {3.0f, -1.0f};
    mEntities->AddComponent(entity, box, true);
    auto* hidden = new HitboxComponent();
    mEntities->AddComponent(entity, hidden, true);
    hidden->SetEnabled(entity, false);
    HandBuffer<HitboxComponent>(system);

    system.Update(1.0f / 60.0f);
    EXPECT_TRUE(raytracer.TakeDebugLines().empty());

    raytracer.SetDebugDrawing(true);
    EXPECT_TRUE(system.UpdateWhenEmpty());
    system.Update(1.0f / 60.0f);
    const std::vector<DebugLine> lines = raytracer.TakeDebugLines();
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<Vec2> outline = {
        {101.0f, 43.0f}, {111.0f, 43.0f}, {111.0f, 53.0f}, {101.0f, 53.0f}, {101.0f, 43.0f}};
    ASSERT_EQ(lines[0].points.size(), outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        EXPECT_NEAR(lines[0].points[i].x, outline[i].x, 1e-4f) << i;
        EXPECT_NEAR(lines[0].points[i].y, outline[i].y, 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(lines[0].r, 0.4f);
    EXPECT_FLOAT_EQ(lines[0].g, 0.4f);
    EXPECT_FLOAT_EQ(lines[0].b, 1.0f);
    EXPECT_FLOAT_EQ(lines[0].a, 1.0f);
}
