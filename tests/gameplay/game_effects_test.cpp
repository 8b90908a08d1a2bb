// Game effects: the countdown and its end, the lens changes on the owner, the poison tick, the block of
// a protection, loading effect files onto an entity, and the area that strikes what enters it.

#include "component_updators/damage/damage_step.h"
#include "component_updators/explosions/explosion_context.h"
#include "component_updators/explosions/game_area_effect_system.h"
#include "component_updators/explosions/game_effect_loading.h"
#include "component_updators/explosions/game_effect_system.h"
#include "component_updators/sprites/sprite_world_context.h"
#include "components/player/character_platforming_component.h"
#include "gameplay_utils/game_effect_queries.h"
#include "named_events_probe.h"
#include "projectile_fixture.h"

#include <gtest/gtest.h>

namespace {

class GameEffectTest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        GetDamageContext().entities = mEntities.get();
        GetExplosionContext() = ExplosionContext();
        GetSpriteWorldContext().frame = [this] { return mFrame; };
        mEffects = std::make_unique<GameEffectSystem>(GetGlobalEventManager(), mEntities.get());
        mEffects->InitSelf();
    }
    void TearDown() override
    {
        GetSpriteWorldContext() = SpriteWorldContext();
        GetExplosionContext() = ExplosionContext();
        DamageFixture::TearDown();
        mEffects.reset();
    }
    GameEffectComponent* Effect(ZEF::Entity* owner, GAME_EFFECT::Enum kind, int32_t frames)
    {
        GameEffectComponent* c = GiveEffect(owner, kind);
        c->frames = frames;
        c->report_block_msg = false;
        HandBuffer<GameEffectComponent>(*mEffects);
        return c;
    }
    void Tick()
    {
        mEffects->Update(1.0f / 60.0f);
        ++mFrame;
    }
    float Hurt(ZEF::Entity* target)
    {
        const float before = Model(target)->hp;
        Damage hit = Hit(target);
        hit.damage_by_type.projectile = 0.5f;
        TakeDamage(hit);
        return before - Model(target)->hp;
    }

    std::unique_ptr<GameEffectSystem> mEffects;
};

TEST_F(GameEffectTest, ProtectionOfTenFramesBlocksForElevenTicksThenEnds)
{
    NamedEvents events;
    ZEF::Entity* owner = Mortal(100.0f);
    Effect(owner, GAME_EFFECT::PROTECTION_ALL, 10);
    // Hits in the frame it came and after each of its ten counted ticks: eleven frames of protection.
    for (int32_t tick = 0; tick < 10; ++tick) {
        EXPECT_FLOAT_EQ(Hurt(owner), 0.0f) << tick;
        Tick();
    }
    EXPECT_FLOAT_EQ(Hurt(owner), 0.0f);
    EXPECT_TRUE(events.names.empty());
    Tick();
    EXPECT_EQ(events.names, (std::vector<std::string>{"game_effect_end"}));
    EXPECT_EQ(GetGameEffectComponent(mEntities.get(), owner, GAME_EFFECT::PROTECTION_ALL), nullptr);
    EXPECT_GT(Hurt(owner), 0.0f);
}

TEST_F(GameEffectTest, TwoHastesMultiplyTheSpeedsAndTheyLapseTwoFramesAfterTheEnd)
{
    ZEF::Entity* owner = Mortal(100.0f);
    auto* platforming = new CharacterPlatformingComponent();
    mEntities->AddComponent(owner, platforming, true);
    const float run = platforming->run_velocity.value;
    Effect(owner, GAME_EFFECT::MOVEMENT_FASTER, 1);
    Effect(owner, GAME_EFFECT::MOVEMENT_FASTER, 1);
    const int32_t frame = mFrame;
    Tick();
    EXPECT_FLOAT_EQ(platforming->run_velocity.Get(frame), run * 2.25f);
    EXPECT_FLOAT_EQ(platforming->run_velocity.Get(frame + 1), run * 2.25f);
    Tick(); // both end
    EXPECT_FLOAT_EQ(platforming->run_velocity.Get(frame + 2), run);
}

TEST_F(GameEffectTest, PoisonTakesAFiftiethEveryNinetyFramesDownToATwentieth)
{
    ZEF::Entity* owner = Mortal(4.0f);
    Effect(owner, GAME_EFFECT::POISON, -1);
    for (int32_t i = 0; i < 90; ++i) {
        Tick();
    }
    EXPECT_NEAR(Model(owner)->hp, 4.0f - 0.08f, 1e-4f);
    for (int32_t i = 0; i < 90 * 60; ++i) {
        Tick();
    }
    EXPECT_NEAR(Model(owner)->hp, 0.2f, 1e-4f);
}

TEST_F(GameEffectTest, EffectFilesLoadOnceAndAnExclusiveGroupReplacesItsMember)
{
    ZEF::Entity* owner = Mortal(4.0f);
    GameEffectComponent* shield = GetGameEffectLoadTo(*mEntities, owner, GAME_EFFECT::PROTECTION_ALL, false);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->frames, 300);
    EXPECT_EQ(GetGameEffectLoadTo(*mEntities, owner, GAME_EFFECT::PROTECTION_ALL, false), shield);
    EXPECT_EQ(owner->GetChildCount(), 1);

    ZEF::Entity* wet = nullptr;
    ASSERT_NE(
        AttachGameEffectEntity(*mEntities, owner, "data/entities/misc/effect_wet.xml", 7, 3, &wet, false),
        nullptr);
    ZEF::Entity* oiled = nullptr;
    GameEffectComponent* oil =
        AttachGameEffectEntity(*mEntities, owner, "data/entities/misc/effect_oiled.xml", 7, 3, &oiled, false);
    ASSERT_NE(oil, nullptr);
    EXPECT_EQ(oil->mCaster, 7u);
    EXPECT_EQ(oil->mCasterHerdId, 3);
    EXPECT_TRUE(wet->IsKilled());
    EXPECT_EQ(GetGameEffectComponent(mEntities.get(), owner, GAME_EFFECT::OILED), oil);
    TakeLog();
    EXPECT_EQ(GetGameEffectLoadTo(*mEntities, owner, GAME_EFFECT::TELEPATHY, false), nullptr);
    EXPECT_NE(TakeLog().find("couldn't find file for game_effect: TELEPATHY at "
                             "data/entities/misc/effect_telepathy.xml"),
              std::string::npos);
}

} // namespace

namespace {

class GameAreaEffectTest : public ProjectileFixture
{
};

TEST_F(GameAreaEffectTest, AnAreaStrikesWhatEntersItAgainOnlyAfterItsFrameLength)
{
    GameAreaEffectSystem system(GetGlobalEventManager(), mEntities.get());
    system.InitSelf();
    ZEF::Entity* area = mEntities->CreateEntity();
    area->SetPosition({100.0f, 100.0f});
    auto* hits = new ProjectileComponent();
    hits->damage = 0.1f;
    hits->on_collision_die = false;
    hits->penetrate_entities = true;
    mEntities->AddComponent(area, hits, true);
    auto* field = new GameAreaEffectComponent();
    field->radius = 4.0f;
    field->frame_length = 1;
    mEntities->AddComponent(area, field, true);
    HandBuffer<GameAreaEffectComponent>(system);
    ZEF::Entity* inside = Target({106.0f, 100.0f}, 10.0f);
    ZEF::Entity* outside = Target({130.0f, 100.0f}, 10.0f);
    std::vector<float> hp;
    for (int32_t i = 0; i < 5; ++i) {
        system.Update(1.0f / 60.0f);
        hp.push_back(Model(inside)->hp);
        ++mFrame;
    }
    // Struck in the first frame, then every second one: more than one frame must pass between hits.
    EXPECT_LT(hp[0], 10.0f);
    EXPECT_FLOAT_EQ(hp[1], hp[0]);
    EXPECT_LT(hp[2], hp[1]);
    EXPECT_FLOAT_EQ(hp[3], hp[2]);
    EXPECT_FLOAT_EQ(Model(outside)->hp, 10.0f);
    EXPECT_FALSE(area->IsKilled());
}

} // namespace
