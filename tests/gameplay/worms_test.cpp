// The worms: the swimmer's line test over the cells, the ground worm's heading, bite, debris and hit
// boxes, the water worm staying in its liquid, the player's steering, and the worm brain's choice of
// prey, giving up and cocooning.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/worms/boss_dragon_system.h"
#include "component_updators/worms/worm_ai_system.h"
#include "component_updators/worms/worm_body.h"
#include "component_updators/worms/worm_player_system.h"
#include "component_updators/worms/worm_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/player/controls_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/sprite_component.h"
#include "damage_fixture.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/debug_components_context.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "grid/particles/grid_particles.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "vector2_compare.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// [SECTION] The swimmer's line

class SwimLineTest : public DamageFixture
{
};

// The three blocks lie on one row, 10 cells wide each, with open cells between them: water from x
// 20, sand from 40 and rock from 60.
TEST_F(SwimLineTest, PassesEmptyAndLiquidCellsAndStopsBeforeAnythingElse)
{
    Fill(20, 0, 10, 10, "water");
    Fill(40, 0, 10, 10, "sand");
    Fill(60, 0, 10, 10, "rock");
    struct Case
    {
        // End of the walk on the row. The walk to 65.5 ends at the sand as well, since that lies
        // in front of the rock, which is why both blocked cases expect 39.5.
        float to_x;
        bool blocked;
        float out_x;
    };
    // From (5.5, 5.5) along the row: water passes, sand and rock stop the walk before their first cell.
    for (const Case& c : {Case{35.5f, false, 35.5f}, Case{45.5f, true, 39.5f}, Case{65.5f, true, 39.5f}}) {
        Vec2f out;
        EXPECT_EQ(IsLiquidPathBlocked(mWorld->GetChunkMap(), Vec2f(5.5f, 5.5f), Vec2f(c.to_x, 5.5f), &out),
                  c.blocked)
            << c.to_x;
        // The tolerance allows the reported point to be off by one cell.
        EXPECT_NEAR(out.x, c.out_x, 1.01f) << c.to_x;
    }
    Vec2f out;
    // The same obstacles met from a whole-number start and with a slight slant, where y changes by
    // 0.2 over 60 cells.
    EXPECT_TRUE(IsLiquidPathBlocked(mWorld->GetChunkMap(), Vec2f(5.0f, 5.0f), Vec2f(65.2f, 5.2f), &out) &&
                out.x < 40.0f);
    EXPECT_TRUE(IsLiquidPathBlocked(mWorld->GetChunkMap(), Vec2f(65.0f, 5.0f), Vec2f(65.2f, 5.2f), &out))
        << "a walk of no length tests the cell it ends in";
    // With start and end in one rock cell there is no free cell to fall back to, so the start
    // itself is reported.
    EXPECT_FLOAT_EQ(out.x, 65.0f);
    // The same short walk inside water is free, and the out pointer may be null when only the
    // answer is wanted.
    EXPECT_FALSE(IsLiquidPathBlocked(mWorld->GetChunkMap(), Vec2f(25.0f, 5.0f), Vec2f(25.2f, 5.2f), nullptr));
}

// [SECTION] Worm fixture

class WormFixture : public DamageFixture
{
protected:
    // Adds the three worm systems to the damage fixture and records screen shakes. Each system is
    // initialised before a test calls its UpdateComponent directly.
    void SetUp() override
    {
        DamageFixture::SetUp();
        GetDamageContext().entities = mEntities.get();
        // Starts from an empty context, so no callback of an earlier test is left, and then
        // installs only the shake recorder.
        GetExplosionContext() = ExplosionContext();
        GetExplosionContext().screen_shake = [this](float strength, const Vec2f&) {
            mShakes.push_back(strength);
        };
        mWorms = std::make_unique<WormSystem>(GetGlobalEventManager(), mEntities.get());
        mWorms->InitSelf();
        mBrains = std::make_unique<WormAISystem>(GetGlobalEventManager(), mEntities.get());
        mBrains->InitSelf();
        mPlayers = std::make_unique<WormPlayerSystem>(GetGlobalEventManager(), mEntities.get());
        mPlayers->InitSelf();
    }
    void TearDown() override
    {
        // Entities go first and their deferred deletes are flushed while the systems still exist.
        // The sprites follow later, because the sprite components hold plain pointers to them.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mWorms.reset();
        mBrains.reset();
        mPlayers.reset();
        mSprites.clear();
        // The shake callback captured this fixture, so it must not stay in the global context
        // after the test.
        GetExplosionContext() = ExplosionContext();
        DamageFixture::TearDown();
    }
    // A worm of `parts` sprite parts all at the position (their sprites owned by the fixture).
    ZEF::Entity* Worm(Vec2f at, int32_t parts, bool water = false)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition(at);
        auto* worm = new WormComponent();
        // Set before the component is added, so the worm is of the right kind from the moment the
        // entity has it.
        worm->is_water_worm = water;
        mEntities->AddComponent(entity, worm, false);
        for (int32_t i = 0; i < parts; ++i) {
            auto* sprite = new SpriteComponent();
            mSprites.push_back(std::make_unique<as::Sprite>());
            // The component gets a borrowed pointer. It stays valid when mSprites grows, because
            // growing moves the unique_ptrs and not the sprites they own.
            sprite->mSprite = mSprites.back().get();
            sprite->mSprite->xform.position = at;
            mEntities->AddComponent(entity, sprite, false);
        }
        HandBuffer<WormComponent>(*mWorms);
        return entity;
    }
    WormComponent* Of(ZEF::Entity* e) { return mEntities->GetFirstComponent<WormComponent>(e); }
    // Gives an existing worm a brain with default settings; tests change the fields afterwards,
    // before the first update.
    WormAIComponent* Brain(ZEF::Entity* e)
    {
        auto* brain = new WormAIComponent();
        mEntities->AddComponent(e, brain, false);
        HandBuffer<WormAIComponent>(*mBrains);
        return brain;
    }
    // Gives the entity a genome with this herd number. Mortals without this call have no genome
    // from here, which the herd test relies on.
    void Herd(ZEF::Entity* e, int32_t herd)
    {
        auto* genome = new GenomeDataComponent();
        genome->herd_id.value = herd;
        mEntities->AddComponent(e, genome, false);
    }
    std::vector<SpriteComponent*> Parts(ZEF::Entity* e)
    {
        std::vector<SpriteComponent*> parts;
        // Uses the worms' own collector, so the tests index the parts in the same order as the
        // code: 0 is the head and the last is the tail.
        worms::BodyParts(*mEntities, e, parts);
        return parts;
    }
    // Number of particles alive in the grid; the debris test compares it before and after a call.
    size_t Particles() { return mWorld->GetGridParticles()->mParticles.size(); }

    // Owns the sprites that the components only point to, and is emptied in TearDown after the
    // entities are gone.
    std::vector<std::unique_ptr<as::Sprite>> mSprites;
    // Strength of each screen shake asked for, in order; the position is dropped.
    std::vector<float> mShakes;
    std::unique_ptr<WormSystem> mWorms;
    std::unique_ptr<WormAISystem> mBrains;
    std::unique_ptr<WormPlayerSystem> mPlayers;
};

// [SECTION] The ground worm

TEST_F(WormFixture, WithoutSteeringTheHeadingDecaysFasterInTheGround)
{
    Fill(0, 300, 512, 100, "rock");
    struct Case
    {
        float y;
        float adjust;
        float factor;
    };
    // The factor is 1 - 0.5 * adjust in the ground and 1 - 0.25 * adjust in the open. With an
    // adjust speed of 0.4 that gives 0.8 and 0.9, with 1.0 it gives 0.5 and 0.75.
    for (const Case& c : {Case{350.5f, 1.0f, 0.5f}, Case{350.5f, 0.4f, 0.8f}, Case{100.5f, 1.0f, 0.75f},
                          Case{100.5f, 0.4f, 0.9f}}) {
        ZEF::Entity* e = Worm(Vec2f(200.5f, c.y), 3);
        WormComponent* w = Of(e);
        // A target at the worm's own position leaves nothing to steer toward, so the decay alone
        // changes the heading.
        w->mTargetPosition = e->GetPosition();
        w->mTargetVec = Vec2f(2.0f, -1.0f);
        w->mDirectionAdjustSpeed = c.adjust;
        mWorms->UpdateComponent(e, w);
        EXPECT_NEAR(w->mTargetVec.x, 2.0f * c.factor, 1e-5f) << c.y << " " << c.adjust;
        EXPECT_NEAR(w->mTargetVec.y, -c.factor, 1e-5f) << c.y << " " << c.adjust;
        // After the update the flag tells whether the head was in the ground: true for the cases
        // at y 350.5, false at 100.5.
        EXPECT_EQ(w->mOnGroundPrev, c.y > 300.0f);
        e->Kill();
    }
}

TEST_F(WormFixture, ABiteThatHitsWaitsThirtyFramesAndAMissTriesAgain)
{
    ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 2);
    WormComponent* w = Of(e);
    w->target_kill_radius = 6.0f;
    w->bite_damage = 0.1f;
    // Keeps the worm from steering away, so the prey stays within the bite radius of 6 in the
    // updates below.
    w->mTargetPosition = e->GetPosition();
    mWorms->UpdateComponent(e, w);
    // A miss must not start the cooldown, otherwise the bite two lines on would be held back.
    EXPECT_EQ(w->mFrameNextDamage, 0) << "nothing in reach";

    // The prey stands 2.5 cells from the head, and a bite of 0.1 takes its hp from 1.0 to 0.9.
    ZEF::Entity* prey = Mortal(1.0f, "mortal", Vec2f(200.5f, 103.0f));
    mWorms->UpdateComponent(e, w);
    EXPECT_EQ(w->mFrameNextDamage, mFrame + 30);
    EXPECT_NEAR(Model(prey)->hp, 0.9f, 1e-5f);
    ASSERT_FALSE(mSounds.empty());
    EXPECT_EQ(mSounds.back(), "attack_bite");
    // One frame later is well inside the 30 frames of waiting, so the hp must stay the same.
    ++mFrame;
    mWorms->UpdateComponent(e, w);
    EXPECT_NEAR(Model(prey)->hp, 0.9f, 1e-5f) << "the cooldown holds the next bite";
}

TEST_F(WormFixture, ABiteTellsTheBrainOfTheHitAndTheKill)
{
    ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 2);
    WormAIComponent* brain = Brain(e);
    // Two meals are needed, so that one meal (1 left) can be told from two (0 left).
    brain->cocoon_food_required = 2;
    WormComponent* w = Of(e);
    w->target_kill_radius = 6.0f;
    w->bite_damage = 5.0f;
    // Both mortals stand 1.5 cells from the head, inside the radius of 6, and a bite of 5.0 is
    // more than the hp of either.
    Mortal(1.0f, "mortal", Vec2f(202.0f, 100.5f));
    Mortal(1.0f, "mortal", Vec2f(199.0f, 100.5f));
    mFrame = 500;
    mWorms->UpdateComponent(e, w);
    // The bite restarts the brain's patience: the give-up clock now counts from this frame, 500.
    EXPECT_EQ(brain->mGiveUpStarted, 500);
    EXPECT_EQ(brain->cocoon_food_required, 1) << "one meal a frame however many die";
}

TEST_F(WormFixture, TheBodyTrailsAtPartDistanceAndPartsOutOfGroundSag)
{
    ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 3);
    WormComponent* w = Of(e);
    w->part_distance = 10.0f;
    // 60 a second is one cell in a frame of 1/60 s, the sag that the second part is checked for.
    w->tail_gravity = 60.0f;
    std::vector<SpriteComponent*> parts = Parts(e);
    // The parts start 20 cells apart, twice the part distance, so the update has to draw them in
    // to 10.
    parts[1]->mSprite->xform.position = Vec2f(180.5f, 100.5f);
    parts[2]->mSprite->xform.position = Vec2f(160.5f, 100.5f);
    w->mTargetPosition = Vec2f(300.0f, 100.5f);
    mWorms->UpdateComponent(e, w);
    const Vec2f head = parts[0]->mSprite->xform.position;
    const Vec2f second = parts[1]->mSprite->xform.position;
    EXPECT_NEAR(std::hypot(head.x - second.x, head.y - second.y), 10.0f, 1e-4f);
    // y grows downward, so a greater y means the part hangs lower than the head.
    EXPECT_GT(second.y, head.y) << "the second part sagged by a cell before it was pulled in";
    EXPECT_FLOAT_EQ(parts[0]->mSprite->xform.scale.x, -1.0f) << "parts are drawn mirrored";
}

TEST_F(WormFixture, PartsFaceThePartBeforeThemAndTheHeadItsMove)
{
    // A still head in rock has no move and keeps angle 0; part 1 trails it at a slant; part 2 ends
    // exactly on part 1 (part distance 0), so it has no direction and keeps angle 0 too. A part's
    // rotation is (cos a, sin a) of its direction, and its hit box lies half its centre offset along it.
    Fill(150, 150, 100, 50, "rock");
    ZEF::Entity* e = Worm(Vec2f(200.5f, 160.5f), 3);
    WormComponent* w = Of(e);
    w->part_distance = 0.0f;
    w->mTargetPosition = e->GetPosition();
    std::vector<SpriteComponent*> parts = Parts(e);
    parts[1]->mSprite->centre_offset.x = 4.0f;
    // Each update draws the parts together, so the slanted layout has to be put back before the
    // second one.
    const auto place = [&parts]() {
        parts[1]->mSprite->xform.position = Vec2f(190.5f, 170.5f);
        parts[2]->mSprite->xform.position = Vec2f(200.5f, 160.5f);
    };
    place();
    mWorms->UpdateComponent(e, w); // the first update only adds the hit boxes
    place();
    mWorms->UpdateComponent(e, w);
    // The expected angles are worked out from a head that has not moved, so this must hold before
    // they are compared.
    ASSERT_EQ(e->GetPosition(), Vec2f(200.5f, 160.5f));
    struct Case
    {
        size_t part;
        float angle;
    };
    // Part 1 looks from (190.5, 170.5) to the head at (200.5, 160.5), a direction of (10, -10) and
    // so an angle of -45 degrees.
    for (const Case& c : {Case{0, 0.0f}, Case{1, std::atan2(-10.0f, 10.0f)}, Case{2, 0.0f}}) {
        const kuvo::math::CMat22& r = parts[c.part]->mSprite->xform.rotation;
        EXPECT_NEAR(r.ex.x, std::cos(c.angle), 1e-6f) << c.part;
        EXPECT_NEAR(r.ex.y, std::sin(c.angle), 1e-6f) << c.part;
        // The second column is the first turned by a right angle, so the matrix is a pure rotation
        // without mirroring.
        EXPECT_FLOAT_EQ(r.ey.x, -r.ex.y) << c.part;
        EXPECT_FLOAT_EQ(r.ey.y, r.ex.x) << c.part;
    }
    std::vector<HitboxComponent*> boxes;
    auto it = mEntities->GetComponentIterator<HitboxComponent>(e);
    while (HitboxComponent* box = it.NextEnabled()) {
        boxes.push_back(box);
    }
    ASSERT_EQ(boxes.size(), 3u);
    // Box positions are relative to the entity, and part 1 ends on the head. Half the centre
    // offset of 4 is 2, and 2 along -45 degrees is (1.414, -1.414), the square root of 2 on each
    // axis.
    EXPECT_NEAR((boxes[1]->aabb_min_x + boxes[1]->aabb_max_x) * 0.5f, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR((boxes[1]->aabb_min_y + boxes[1]->aabb_max_y) * 0.5f, -std::sqrt(2.0f), 1e-5f);
}

TEST_F(WormFixture, TheCellReaderGivesTheCellsOfTheMapAcrossChunkEdges)
{
    // One loaded chunk (0..511 square): the reader keeps the last chunk, missing ones too, and must
    // follow every change of chunk.
    Fill(0, 0, 2, 2, "rock");
    // Rock in the first and the last two cells of the chunk, so the points on both sides of its
    // edges have something to find.
    Fill(510, 510, 2, 2, "rock");
    // One reader serves all points, because the chunk it remembers from the point before is what
    // is being tested. For example (-511, 1) has offset (1, 1) in its missing chunk, and a stale
    // chunk would give the rock found there in the loaded one.
    worms::CellReader cells;
    // Points of a missing chunk are chosen where the loaded chunk holds rock at the same offset.
    const int32_t points[][2] = {{0, 0},       {511, 511}, {512, 0},   {511, 511},   {-511, 1},
                                 {1, 1},       {0, -511},  {510, 510}, {1023, 1023}, {510, 511},
                                 {-600, -600}, {1, 0},     {512, 511}};
    for (const auto& p : points) {
        EXPECT_EQ(cells.At(p[0], p[1]), worms::CellAtWhole(p[0], p[1])) << p[0] << " " << p[1];
    }
    // The last point of the loop lay in a missing chunk, so this read has to come back to the
    // loaded one, and the next two cross the edge both ways.
    EXPECT_NE(cells.At(511, 511), nullptr);
    EXPECT_EQ(cells.At(512, 0), nullptr);
    EXPECT_NE(cells.At(1, 0), nullptr);
}

TEST_F(WormFixture, PartsBeyondThirtyTwoKeepTheirOwnGroundFlags)
{
    // The head in the open, part 32 alone in rock: it keeps its direction while its neighbours sag.
    Fill(0, 300, 512, 50, "rock");
    // 34 parts have the indices 0 to 33, so part 32 and its neighbours 31 and 33 all exist.
    ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 34);
    WormComponent* w = Of(e);
    w->part_distance = 1.0f;
    // 600 a second is 10 cells of sag in one frame, so a part taken wrongly as out of the ground
    // moves a long way.
    w->tail_gravity = 600.0f;
    std::vector<SpriteComponent*> parts = Parts(e);
    for (size_t i = 1; i < parts.size(); ++i) {
        parts[i]->mSprite->xform.position = Vec2f(200.5f - static_cast<float>(i), 100.5f);
    }
    // Part 31 stands just above the rock that begins at y 300, and part 32 inside it.
    parts[31]->mSprite->xform.position = Vec2f(169.5f, 299.0f);
    parts[32]->mSprite->xform.position = Vec2f(168.5f, 320.5f);
    w->mTargetPosition = e->GetPosition();
    mWorms->UpdateComponent(e, w);
    const Vec2f p31 = parts[31]->mSprite->xform.position;
    const Vec2f p32 = parts[32]->mSprite->xform.position;
    EXPECT_NEAR(p32.x - p31.x, 0.0f, 0.1f) << "part 32 in rock hangs straight below its predecessor";
    // The rock part starts far below the spot its predecessor is drawn to, so at a part distance
    // of 1 it ends one cell under it with hardly any shift sideways.
    EXPECT_NEAR(p32.y - p31.y, 1.0f, 1e-3f);
}

TEST_F(WormFixture, BreakingOutThrowsDebrisNearTheCameraAndOnlyShakesFarFromIt)
{
    ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 2);
    const std::vector<SpriteComponent*> parts = Parts(e);
    const int32_t rock = Material("rock");
    mWorld->SetWorldRect({0, 0, 512, 512});
    GetPhysicsContext().has_camera = true;
    // A camera view of no size makes the distance count from the camera's point alone, so the
    // limits below are exact.
    GetPhysicsContext().camera_w = 0.0f;
    GetPhysicsContext().camera_h = 0.0f;
    struct Case
    {
        float camera_x;
        bool entering;
        int32_t material;
        size_t debris;
    };
    // The camera at 328.5 is 128 cells from the worm and gets no debris, while 328.4 is 127.9 away
    // and does. Material 0 gives no debris even with the camera on the worm.
    for (const Case& c :
         {Case{200.5f, false, rock, 20u}, Case{200.5f, true, rock, 20u}, Case{200.5f, true, 0, 0u},
          Case{328.5f, false, rock, 0u}, Case{328.4f, true, rock, 20u}}) {
        GetPhysicsContext().camera_x = c.camera_x;
        GetPhysicsContext().camera_y = 100.5f;
        mShakes.clear();
        // Taken anew for each case, because the debris of earlier cases is still in the grid.
        const size_t before = Particles();
        // The last two arguments swap with the direction: on entering, the varied material comes
        // first and rock second; on leaving, rock comes first.
        worms::GroundTransition(parts, 4.0f, e->GetPosition(), Vec2f(1.0f, 0.0f), c.entering,
                                c.entering ? c.material : rock, c.entering ? rock : c.material);
        EXPECT_EQ(Particles() - before, c.debris) << c.camera_x << " " << c.entering << " " << c.material;
        // Exactly one shake of the given strength in each case, whether or not debris is thrown.
        EXPECT_EQ(mShakes, std::vector<float>{4.0f});
    }
}

TEST_F(WormFixture, HitBoxesComeOnceAndSkipPartsMarkedNoHitbox)
{
    ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 3);
    WormComponent* w = Of(e);
    w->hitbox_radius = 2.0f;
    std::vector<SpriteComponent*> parts = Parts(e);
    // Marks the middle part, so the number of a box and that of its part differ from there on: box
    // 0 is the head and box 1 the tail, part 2.
    parts[1]->AddTag("no_hitbox");
    w->mTargetPosition = e->GetPosition();
    mWorms->UpdateComponent(e, w);
    std::vector<HitboxComponent*> boxes;
    auto it = mEntities->GetComponentIterator<HitboxComponent>(e);
    while (HitboxComponent* box = it.NextEnabled()) {
        boxes.push_back(box);
    }
    ASSERT_EQ(boxes.size(), 2u);
    // Moves the tail after the boxes were made. The same box pointers are read after the next
    // update, which has to carry the box along.
    parts[2]->mSprite->xform.position = Vec2f(190.5f, 100.5f);
    mWorms->UpdateComponent(e, w);
    const Vec2f tail = parts[2]->mSprite->xform.position;
    const Vec2f at = e->GetPosition();
    EXPECT_NEAR((boxes[1]->aabb_min_x + boxes[1]->aabb_max_x) * 0.5f, tail.x - at.x, 1e-4f)
        << "the second box sits on the tail, not on the part without one";
    // The box reaches the radius of 2 to both sides, so it is 4 wide.
    EXPECT_FLOAT_EQ(boxes[1]->aabb_max_x - boxes[1]->aabb_min_x, 4.0f);
}

// [SECTION] The water worm

TEST_F(WormFixture, AWaterWormNeverMovesItsHeadIntoRock)
{
    // Water covers x 100 to 139 and rock begins at 140, between the worm and its target at x 200.
    Fill(100, 100, 40, 40, "water");
    Fill(140, 100, 20, 40, "rock");
    ZEF::Entity* e = Worm(Vec2f(130.5f, 120.5f), 3, true);
    WormComponent* w = Of(e);
    w->mTargetPosition = Vec2f(200.0f, 120.5f);
    w->mTargetSpeed = 3.0f;
    w->mTargetVec = Vec2f(1.0f, 0.0f);
    w->mSpeed = 3.0f;
    // At 3 cells a frame from 130.5 an unhindered head would be past 140 in the fourth frame, so
    // 120 frames press it against the rock many times over.
    for (int32_t i = 0; i < 120; ++i) {
        mWorms->UpdateComponent(e, w);
        ASSERT_LT(e->GetPosition().x, 140.0f) << "frame " << i;
        ++mFrame;
    }
    // For a water worm the ground flag means that the head is in its liquid.
    EXPECT_TRUE(w->mOnGroundPrev) << "the head is in the water";
}

TEST_F(WormFixture, AWaterWormInTheOpenFallsBackTowardItsLiquid)
{
    Fill(100, 200, 60, 40, "water");
    ZEF::Entity* e = Worm(Vec2f(130.5f, 180.5f), 2, true);
    WormComponent* w = Of(e);
    std::vector<SpriteComponent*> parts = Parts(e);
    // The head is about 20 cells above the surface at y 200, and only the tail part is in the
    // water.
    parts[1]->mSprite->xform.position = Vec2f(130.5f, 205.5f);
    w->mSpeed = 2.0f;
    mWorms->UpdateComponent(e, w);
    EXPECT_FALSE(w->mOnGroundPrev);
    EXPECT_FLOAT_EQ(w->mTargetPosition.y, 205.5f) << "the steering target is the last part in the liquid";
    // Out of the liquid the speed falls from 2.0 to 1.5 in this one frame, while a downward
    // velocity builds up.
    EXPECT_FLOAT_EQ(w->mSpeed, 1.5f);
    EXPECT_GT(w->mGravVelocity, 0.0f);
}

// [SECTION] The player's worm

TEST_F(WormFixture, ThePlayersTargetLiesOneCellAheadAndSevenWithFly)
{
    ZEF::Entity* e = Worm(Vec2f(200.0f, 100.0f), 1);
    auto* player = new WormPlayerComponent();
    mEntities->AddComponent(e, player, false);
    auto* controls = new ControlsComponent();
    mEntities->AddComponent(e, controls, false);
    WormComponent* w = Of(e);
    // Puts the worm in the ground, where the heading is steered by the keys and not taken from the
    // last movement.
    w->mOnGroundPrev = true;
    player->mDirection = Vec2f(0.0f, -1.0f);
    mPlayers->UpdateComponent(e, player);
    // The heading points up, so one cell ahead of y 100 is 99; with the fly key held it is seven
    // cells, 93.
    EXPECT_NEAR(w->mTargetPosition.y, 99.0f, 1e-4f);
    EXPECT_FLOAT_EQ(w->mTargetSpeed, 0.5f);
    EXPECT_FLOAT_EQ(w->mDirectionAdjustSpeed, 0.3f);
    controls->mButtonDownFly = true;
    // Left and right are pressed together, so the heading stays straight up and only the distance
    // to the target changes.
    controls->mButtonDownLeft = true;
    controls->mButtonDownRight = true;
    mPlayers->UpdateComponent(e, player);
    EXPECT_NEAR(w->mTargetPosition.x, 200.0f, 1e-4f) << "left and right cancel";
    EXPECT_NEAR(w->mTargetPosition.y, 93.0f, 1e-4f);

    // In the open the heading follows the last movement, and turns five times faster.
    w->mOnGroundPrev = false;
    // Right is released and left stays down, so the next update has a turn to make.
    controls->mButtonDownRight = false;
    controls->mButtonDownFly = false;
    // Four cells to the right of the last position makes the last movement, and so the heading
    // before the turn, (1, 0).
    e->SetPosition(Vec2f(204.0f, 100.0f));
    mPlayers->UpdateComponent(e, player);
    // One frame of the ground turn is 3.5 / 60 radians. Five times that is 0.2917, negative for a
    // turn to the left, and the new heading is that angle from (1, 0).
    const float turn = -3.5f * 5.0f / 60.0f;
    EXPECT_NEAR(player->mDirection.x, std::cos(turn), 1e-4f);
    EXPECT_NEAR(player->mDirection.y, std::sin(turn), 1e-4f);
}

// [SECTION] The worm's brain

TEST_F(WormFixture, PreyOfTheWormsOwnHerdIsNeverTakenAndGenomeLessMortalsAre)
{
    ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 1);
    WormAIComponent* brain = Brain(e);
    Herd(e, 2);
    ZEF::Entity* kin = Mortal(1.0f, "mortal", Vec2f(210.5f, 100.5f));
    // Same herd as the worm, so this mortal must be passed over although it is the only one
    // around.
    Herd(kin, 2);
    mFrame = 1000;
    mBrains->UpdateComponent(e, brain);
    EXPECT_EQ(brain->mTargetEntityId, 0);
    // A search that finds nothing also sets the next one 30 frames on.
    EXPECT_EQ(brain->mNextTargetCheckFrame, 1030);

    // This mortal gets no genome, so it has no herd to compare and counts as prey.
    ZEF::Entity* stranger = Mortal(1.0f, "mortal", Vec2f(220.5f, 100.5f));
    kin->Kill();
    // Exactly the frame of the next check; it is already due when the frame number equals it.
    mFrame = 1030;
    mBrains->UpdateComponent(e, brain);
    EXPECT_EQ(EntityRegistry::GetEntity(static_cast<uint32_t>(brain->mTargetEntityId)), stranger);
    EXPECT_FLOAT_EQ(Of(e)->mTargetPosition.x, 220.5f);
    EXPECT_FLOAT_EQ(Of(e)->mDirectionAdjustSpeed, brain->direction_adjust_speed_hunt);
}

TEST_F(WormFixture, AWormGivesUpUnbittenPreyOnlyWithAPositiveRadius)
{
    // With a radius of zero or less the worm never gives up; only 50 is expected to lose its
    // target.
    for (float radius : {50.0f, 0.0f, -5.0f}) {
        ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 1);
        WormAIComponent* brain = Brain(e);
        brain->give_up_area_radius = radius;
        brain->give_up_time_frames = 10;
        // The prey is 100 cells away. Nothing moves or bites here, since only the brain is
        // updated, so the give-up clock is never restarted.
        ZEF::Entity* prey = Mortal(1.0f, "mortal", Vec2f(300.5f, 100.5f));
        mFrame = 2000;
        mBrains->UpdateComponent(e, brain);
        // The prey must first have been taken, or the empty target at the end would prove nothing.
        ASSERT_NE(brain->mTargetEntityId, 0);
        // 20 frames are twice the patience of 10, so a worm that can give up has done so by the
        // end.
        for (int32_t i = 0; i < 20; ++i) {
            ++mFrame;
            mBrains->UpdateComponent(e, brain);
        }
        EXPECT_EQ(brain->mTargetEntityId != 0, radius <= 0.0f) << radius;
        e->Kill();
        prey->Kill();
        // Clears worm and prey, so the next radius starts with one prey to choose from.
        mEntities->DestroyAllEntities();
    }
}

// A fed worm with a cocoon file goes; a file that does not load is reported and the worm goes all the
// same. Without a file it never cocoons.
TEST_F(WormFixture, AFedWormWithACocoonFileGoesEvenWhenTheFileDoesNotLoad)
{
    struct Case
    {
        std::string cocoon;
        bool killed;
        bool logged;
    };
    // The missing file and the loadable one both end in the worm being killed; only the missing
    // one leaves a load message in the log.
    for (const Case& c :
         {Case{"", false, false}, Case{"data/entities/animals/no_such_cocoon.xml", true, true},
          Case{"data/entities/animals/grazer.xml", true, false}}) {
        // Empties the log, so a message from the case before is not counted for this one.
        TakeLog();
        ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 1);
        WormAIComponent* brain = Brain(e);
        // No food is left to eat, so the worm is ready at its first update and the cocoon file
        // alone decides.
        brain->cocoon_food_required = 0;
        brain->cocoon_entity = c.cocoon;
        // A tiny hunting box keeps the search for prey out of this test.
        brain->hunt_box_radius = 1.0f;
        mBrains->UpdateComponent(e, brain);
        EXPECT_EQ(e->IsKilled(), c.killed) << c.cocoon;
        EXPECT_EQ(TakeLog().find("Couldn't load entity") != std::string::npos, c.logged) << c.cocoon;
        mEntities->DestroyAllEntities();
    }
}

// debug_follow_mouse steers to where the game's mouse points, at a speed of its distance / 50; with no
// mouse from the game the point is the origin.
TEST_F(WormFixture, AWormFollowingTheMouseHeadsForTheGamesMousePoint)
{
    const struct
    {
        bool has_mouse;
        Vec2f expected;
    } cases[] = {{true, Vec2f(300.5f, 100.5f)}, {false, Vec2f(0.0f, 0.0f)}};
    for (const auto& c : cases) {
        // The callback is cleared for each case, because the case without a mouse would otherwise
        // still use the one set before.
        GetDebugComponentsContext().mouse_world = nullptr;
        if (c.has_mouse) {
            GetDebugComponentsContext().mouse_world = [] { return Vec2f(300.5f, 100.5f); };
        }
        ZEF::Entity* e = Worm(Vec2f(200.5f, 100.5f), 1);
        WormAIComponent* brain = Brain(e);
        brain->debug_follow_mouse = true;
        brain->hunt_box_radius = 1.0f;
        mBrains->UpdateComponent(e, brain);
        EXPECT_FLOAT_EQ(Of(e)->mTargetPosition.x, c.expected.x) << c.has_mouse;
        EXPECT_FLOAT_EQ(Of(e)->mTargetPosition.y, c.expected.y) << c.has_mouse;
        // For the mouse 100 cells away the speed is 100 / 50 = 2. For the origin the distance is
        // about 224.28 and the speed about 4.49.
        const float distance = std::hypot(c.expected.x - 200.5f, c.expected.y - 100.5f);
        EXPECT_FLOAT_EQ(Of(e)->mTargetSpeed, distance / 50.0f) << c.has_mouse;
        mEntities->DestroyAllEntities();
    }
    GetDebugComponentsContext() = DebugComponentsContext();
}

// [SECTION] The dragon

class DragonTest : public WormFixture
{
protected:
    void SetUp() override
    {
        WormFixture::SetUp();
        mDragons = std::make_unique<BossDragonSystem>(GetGlobalEventManager(), mEntities.get());
        mDragons->InitSelf();
    }
    void TearDown() override
    {
        // The base tears down first, so the dragons' components are destroyed while their system
        // still exists; only then is the system released.
        WormFixture::TearDown();
        mDragons.reset();
    }
    // A dragon with the given number of sprite parts, all emissive or none. The sprites go into
    // the worm fixture's list, which owns them and clears them after the entities.
    ZEF::Entity* Dragon(int32_t parts, bool emissive)
    {
        ZEF::Entity* e = mEntities->CreateEntity();
        e->SetPosition(Vec2f(250.5f, 250.5f));
        mEntities->AddComponent(e, new BossDragonComponent(), false);
        for (int32_t i = 0; i < parts; ++i) {
            auto* sprite = new SpriteComponent();
            sprite->emissive = emissive;
            mSprites.push_back(std::make_unique<as::Sprite>());
            sprite->mSprite = mSprites.back().get();
            mEntities->AddComponent(e, sprite, false);
        }
        return e;
    }
    // Counts the living shots by entity name. The entity list may have empty places, so each entry
    // is tested before its name is read.
    int32_t Shots()
    {
        int32_t n = 0;
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            n += e && (e->mName == "bossdragon" || e->mName == "bossdragon_ray") ? 1 : 0;
        }
        return n;
    }
    // Runs the boss frame by frame until the phase at `index` has played out; the shots of its frames.
    int32_t ShotsInPhase(ZEF::Entity* e, int32_t index)
    {
        BossDragonComponent* boss = mEntities->GetFirstComponent<BossDragonComponent>(e);
        int32_t shots = 0;
        bool seen = false;
        // Runs on until the phase has been seen and left again. The index must be one the boss
        // reaches, since nothing else ends the loop.
        while (!seen || boss->mPhase == index) {
            const int32_t before = Shots();
            mDragons->UpdateComponent(e, boss);
            ++mFrame;
            // The phase is read after the update, so the frame that enters it counts and the frame
            // that leaves it does not.
            if (boss->mPhase == index) {
                seen = true;
                // Adds only what this frame brought, so shots still flying from earlier phases are
                // not counted.
                shots += Shots() - before;
            }
        }
        return shots;
    }
    std::unique_ptr<BossDragonSystem> mDragons;
};

TEST_F(DragonTest, TheScriptRunsSeventeenHundredThirtyFramesACycle)
{
    int32_t total = 0;
    for (int32_t i = 0; i < kBossDragonPhaseCount; ++i) {
        total += GetBossDragonPhase(i).frames;
    }
    EXPECT_EQ(total, 1730);
    ZEF::Entity* e = Dragon(3, false);
    BossDragonComponent* boss = mEntities->GetFirstComponent<BossDragonComponent>(e);
    mDragons->UpdateComponent(e, boss);
    // A new boss stands at phase 0 with its switch already due, so the first update goes straight
    // on to entry 1 and sets the next switch 120 frames ahead.
    EXPECT_EQ(boss->mPhase, 1) << "the first update moves on to the second entry";
    EXPECT_EQ(boss->mNextPhaseSwitchTime, mFrame + 120);
}

TEST_F(DragonTest, EmberVolleysFireTwoAFrameAndTheRaySprayTenAFrame)
{
    ZEF::Entity* e = Dragon(3, false);
    // At two shots a frame, 60 shots stand for 30 firing frames; at ten a frame, the 200 of the
    // spray stand for 20.
    EXPECT_EQ(ShotsInPhase(e, 4), 60);
    // Goes on with the same boss, which plays the phases between 4 and 8 on the way without their
    // shots being counted.
    EXPECT_EQ(ShotsInPhase(e, 8), 200);
}

TEST_F(DragonTest, ADragonOfEmissivePartsHasNoHitBoxesAndNeverFires)
{
    ZEF::Entity* e = Dragon(3, true);
    // The same phase fires 60 shots for a dragon with plain parts, so the emissive flag alone
    // makes the difference.
    EXPECT_EQ(ShotsInPhase(e, 4), 0);
    // Disabled components are searched too, so this shows that no hit box was ever added, not just
    // that none is active.
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<HitboxComponent>(e), nullptr);
}

} // namespace
