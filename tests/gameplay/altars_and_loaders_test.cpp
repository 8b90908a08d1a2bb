// Altars, loaders and the other props that act on the world around them: which tag lists let an altar
// fire, its uses and its reward child; a loader's count, timer and single firing; the chunks a
// keep-alive holds; a position seed; and the corner a pixel-scene entity asks for.

#include "component_updators/world_props/altar_system.h"
#include "component_updators/world_props/entity_loader_systems.h"
#include "component_updators/world_props/pixel_scene_system.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/light_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/hooks/game_text_hooks.h"
#include "grid/particles/grid_particles.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/grid_world.h"
#include "physics_systems_fixture.h"
#include "procedural_utils/pixel_scenes/pixel_scene.h"
#include "utils/random/random.h"
#include "utils/string/string_utils.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the altar, loader, keep-alive and position-seed systems by hand and checks what they do
// to entities, chunks and queued sparks; one plain test at the end covers the pixel-scene record.
// The fixture creates the systems, Add attaches a component and hands the buffers over, and Step
// advances the shared frame counter before updating. Effects are read back from kill states,
// component states, the messages caught in mPrinted and the global spark queue.
constexpr const char* kLoadedFile = "data/entities/props/plate_gate_opener.xml";

class WorldPropsFixture : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        SetFastRandSeed(9);
        GetPhysicsContext().game_frame = &mFrame;
        GameTextHooks hooks;
        hooks.print = [this](const std::string& text) { mPrinted.push_back(text); };
        SetGameTextHooks(std::move(hooks));
        mAltars = std::make_unique<AltarSystem>(GetGlobalEventManager(), mEntities.get());
        mAltars->InitSelf();
        mLoaders = std::make_unique<LoadEntitiesSystem>(GetGlobalEventManager(), mEntities.get());
        mLoaders->InitSelf();
        mKeepAlives = std::make_unique<StreamingKeepAliveSystem>(GetGlobalEventManager(), mEntities.get());
        mKeepAlives->InitSelf();
        mSeeds = std::make_unique<PositionSeedSystem>(GetGlobalEventManager(), mEntities.get());
        mSeeds->InitSelf();
    }
    // The print hook captures this fixture and the spark queue is global, so both are cleared
    // here. The systems go before the base fixture's own tear-down, as they were built on its
    // entity manager.
    void TearDown() override
    {
        SetGameTextHooks({});
        AltarSparkPositions().clear();
        mAltars.reset();
        mLoaders.reset();
        mKeepAlives.reset();
        mSeeds.reset();
        PhysicsSystemsFixture::TearDown();
    }
    ZEF::Entity* Entity(float x, float y, const std::string& tags = "")
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        for (const std::string& tag : ::SplitString(",", tags)) {
            mEntities->AddTag(entity, tag);
        }
        return entity;
    }
    // A loader without a timeout fires inside this call, so its component may already be gone from
    // the entity on return. Position seeds have no buffer handed over here; their test adds the
    // component through the entity manager itself.
    template <typename C> C* Add(ZEF::Entity* entity, C* component)
    {
        mEntities->AddComponent(entity, component, true);
        HandBuffer<AltarComponent>(*mAltars);
        HandBuffer<LoadEntitiesComponent>(*mLoaders);
        HandBuffer<StreamingKeepAliveComponent>(*mKeepAlives);
        return component;
    }
    // The counter rises before the updates: from 1000, Step(30) updates at frames 1001 to 1030.
    // Deferred deletes are flushed in each pass, so a removed component is gone before the next
    // frame.
    void Step(int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i) {
            ++mFrame;
            mAltars->Update(1.0f / 60.0f);
            mLoaders->Update(1.0f / 60.0f);
            mKeepAlives->Update(1.0f / 60.0f);
            ZEF::FlushDeferredComponentDeletes();
        }
    }
    // Counts by entity name, which must match the name the entity from kLoadedFile carries. Null
    // slots and killed entities still waiting in the list are left out.
    int32_t CountLoaded() const
    {
        int32_t n = 0;
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            n += e && !e->IsKilled() && e->mName == "plate_gate_opener" ? 1 : 0;
        }
        return n;
    }

    int32_t mFrame = 1000;
    std::vector<std::string> mPrinted;
    std::unique_ptr<AltarSystem> mAltars;
    std::unique_ptr<LoadEntitiesSystem> mLoaders;
    std::unique_ptr<StreamingKeepAliveSystem> mKeepAlives;
    std::unique_ptr<PositionSeedSystem> mSeeds;
};

// [SECTION] Altar

class AltarTest : public WorldPropsFixture
{
protected:
    // An altar at (300, 300) with a 20 x 20 hit box above its position and a switched-off reward child.
    AltarComponent* Altar(const std::string& tags, int32_t uses = 3, bool hitbox = true)
    {
        // A further call replaces mAltar, mReward and mLight but leaves the earlier altar in the
        // world, so tests that make several must move the old one away.
        mAltar = Entity(300.0f, 300.0f);
        if (hitbox) {
            auto* box = new HitboxComponent();
            // At (300, 300) this box covers x 290 to 310 and y 280 to 300.
            box->aabb_min_x = -10.0f;
            box->aabb_max_x = 10.0f;
            box->aabb_min_y = -20.0f;
            box->aabb_max_y = 0.0f;
            Add(mAltar, box);
        }
        mReward = Entity(0.0f, 0.0f);
        mReward->mName = "on_sacrifice";
        mAltar->AddChild(mReward);
        mLight = Add(mReward, new LightComponent());
        // The light has to be added first, as this switches off the components present now; its
        // coming back on is the sign that the altar fired.
        mEntities->SetAllComponentsEnabled(mReward, false);
        auto* altar = new AltarComponent();
        altar->recognized_entity_tags = tags;
        altar->uses_remaining = uses;
        return Add(mAltar, altar);
    }

    ZEF::Entity* mAltar = nullptr;
    ZEF::Entity* mReward = nullptr;
    LightComponent* mLight = nullptr;
};

// A case fires when the victim carries each listed name, the list is not empty and no name in it
// is empty or repeated. So the list with a trailing comma fails on the empty name after it, though
// the victim carries altar_a.
TEST_F(AltarTest, EveryListedTagMustBeMatchedAndTheListMayHoldNoEmptyOrRepeatedName)
{
    const struct
    {
        const char* list;
        const char* victim_tags;
        bool fires;
    } cases[] = {
        {"altar_a,altar_b", "altar_a,altar_b", true}, // one entity carries both
        {"altar_a", "altar_a", true},
        {"altar_a,altar_b", "altar_a", false},
        {"", "altar_a", false},
        {"altar_a,", "altar_a", false},
        {"altar_a,altar_a", "altar_a", false},
    };
    // Finished altars are parked at x -100, -200 and so on, far from the spot at (300, 295) where
    // the next victim appears.
    float x = 0.0f;
    for (const auto& c : cases) {
        mPrinted.clear();
        Altar(c.list);
        ZEF::Entity* victim = Entity(300.0f, 295.0f, c.victim_tags);
        Step();
        EXPECT_EQ(victim->IsKilled(), c.fires) << c.list;
        EXPECT_EQ(mPrinted, c.fires ? std::vector<std::string>{kAltarThanks} : std::vector<std::string>{})
            << c.list;
        EXPECT_EQ(mLight->mIsEnabled, c.fires) << c.list;
        // Out of the way of the next case.
        mAltar->SetPosition({x -= 100.0f, -500.0f});
        victim->Kill();
    }
}

TEST_F(AltarTest, ItTakesAsManyGiftsAsItHasUsesAndNoneWithoutUsesOrAHitBox)
{
    AltarComponent* altar = Altar("altar_a", 3);
    for (int32_t i = 0; i < 3; ++i) {
        // Only the first of two present is taken each frame.
        ZEF::Entity* first = Entity(295.0f, 290.0f, "altar_a");
        ZEF::Entity* second = Entity(305.0f, 290.0f, "altar_a");
        Step();
        EXPECT_TRUE(first->IsKilled()) << i;
        EXPECT_FALSE(second->IsKilled()) << i;
        // The spare gift could otherwise be taken in the next frame in place of a new one.
        second->Kill();
    }
    // The lookup includes disabled components, so a null result means removed, not merely switched
    // off.
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<AltarComponent>(mAltar), nullptr)
        << "removed with the third gift";
    EXPECT_EQ(mPrinted.size(), 3u);
    (void)altar;

    for (bool hitbox : {true, false}) {
        mPrinted.clear();
        // The first run has a hit box but 0 uses, the second 3 uses but no hit box. The gift at
        // (100, 95) lies within the box of an altar at (100, 100), so the one missing thing
        // decides.
        Altar("altar_a", hitbox ? 0 : 3, hitbox);
        mAltar->SetPosition({100.0f, 100.0f});
        ZEF::Entity* gift = Entity(100.0f, 95.0f, "altar_a");
        Step(3);
        EXPECT_FALSE(gift->IsKilled()) << (hitbox ? "no uses" : "no hit box");
        EXPECT_TRUE(mPrinted.empty());
        mAltar->SetPosition({-1000.0f, -1000.0f});
        gift->Kill();
    }
}

// A gift's body that the cell world destroyed before the body system heard of it gives no sparks: it is
// gone, and its memory may hold a body made since.
TEST_F(AltarTest, AGiftsCellsSparkOnlyWhileItsBodyIsAlive)
{
    Altar("altar_a");
    for (const bool gone_before : {false, true}) {
        ZEF::Entity* gift = Load("data/entities/props/crate.xml", 300.0f, 290.0f);
        mEntities->AddTag(gift, "altar_a");
        b2Body* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(gift)->mBody;
        if (gone_before) {
            ASSERT_TRUE(mWorld->ReleaseBody(body));
        }
        // This second crate may receive the freed body's memory, so a check by address alone could
        // take its body for the gift's. It is untagged and outside the altar's box, so the altar
        // leaves it alone.
        Load("data/entities/props/crate.xml", 100.0f, 100.0f);
        AltarSparkPositions().clear();
        Step();
        EXPECT_TRUE(gift->IsKilled()) << gone_before;
        // The 396 points of a live body are still queued after the step that took the gift; they
        // become sparks on the next pass.
        EXPECT_EQ(AltarSparkPositions().size(), gone_before ? 0u : 20u * 20u - 4u) << gone_before;
    }
}

TEST_F(AltarTest, SparkPositionsWaitForTheNextPassAndAreUsedUpThere)
{
    Altar("altar_a");
    AltarSparkPositions().push_back({310.0f, 280.0f});
    AltarSparkPositions().push_back({311.0f, 280.0f});
    Step();
    EXPECT_TRUE(AltarSparkPositions().empty());
}

// Each queued point gives a spark that drifts on the air, does not fall and fades out over its life.
TEST_F(AltarTest, AnAltarsSparksDriftWithoutFallingAndFadeOut)
{
    Altar("altar_a");
    AltarSparkPositions().push_back({310.0f, 280.0f});
    Step();
    GridParticles* particles = GetPhysicsContext().grid_world->GetGridParticles();
    int found = 0;
    for (const auto* list : {&particles->mParticles, &particles->mGlowParticles}) {
        for (const grid::CellParticle& p : *list) {
            // A queued position starts its spark half a cell further on, so (310, 280) gives
            // (310.5, 280.5). Other particles in the two lists are passed over.
            if (p.mStartX != 310.5f || p.mStartY != 280.5f) {
                continue;
            }
            found += 1;
            EXPECT_FLOAT_EQ(p.mNoiseStrength, 0.2f);
            EXPECT_FLOAT_EQ(p.mNoiseScale, 0.05f);
            EXPECT_FLOAT_EQ(p.mGravityX, 0.0f);
            EXPECT_FLOAT_EQ(p.mGravityY, 0.0f);
            // Alpha falls by one over the whole life: a spark living 8 seconds loses 0.125 a
            // second.
            EXPECT_FLOAT_EQ(p.mColorRate[3], -1.0f / p.mLifetime);
            EXPECT_GE(p.mLifetime, 5.0f) << "seconds";
            EXPECT_LE(p.mLifetime, 10.0f) << "seconds";
            EXPECT_NE(p.mFlags2 & grid::particle_flags2::kOnGrid, 0);
        }
    }
    EXPECT_EQ(found, 1);
}

// Only the sprites the gift shows turn into sparks: a switched-off variant gives none.
TEST_F(AltarTest, OnlyAGiftsEnabledSpritesSpark)
{
    Altar("altar_a");
    ZEF::Entity* gift = Entity(300.0f, 290.0f, "altar_a");
    as::Sprite shown;
    // The images differ in size, 8 pixels against 9, so the spark count tells which sprite was
    // used; both together would give 17.
    shown.image_data = std::make_shared<as::SpriteImage>(4, 2);
    as::Sprite hidden;
    hidden.image_data = std::make_shared<as::SpriteImage>(3, 3);
    std::vector<SpriteComponent*> components;
    for (as::Sprite* sprite : {&shown, &hidden}) {
        as::SpriteImage& image = *sprite->image_data;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                image[x][y] = 0xff00ff00u;
            }
        }
        components.push_back(Add(gift, new SpriteComponent()));
        components.back()->mSprite = sprite;
    }
    components.back()->SetEnabledRaw(false);
    Step();
    EXPECT_TRUE(gift->IsKilled());
    EXPECT_EQ(AltarSparkPositions().size(), 4u * 2u);
    for (SpriteComponent* component : components) {
        component->mSprite = nullptr; // the images live on this stack
    }
}

// [SECTION] Loader, keep-alive, seed, pixel scene

class LoaderTest : public WorldPropsFixture
{
protected:
    LoadEntitiesComponent* Loader(int32_t min, int32_t max, int32_t timeout = 0, bool kill = true,
                                  const std::string& file = kLoadedFile)
    {
        mLoaderEntity = Entity(50.0f, 60.0f);
        auto* loader = new LoadEntitiesComponent();
        loader->entity_file = file;
        loader->count = {min, max};
        loader->timeout_frames = timeout;
        loader->kill_entity = kill;
        return Add(mLoaderEntity, loader);
    }
    void CleanUp()
    {
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            if (e && e->mName == "plate_gate_opener") {
                e->Kill();
            }
        }
    }

    ZEF::Entity* mLoaderEntity = nullptr;
};

TEST_F(LoaderTest, ACountInEitherOrderLoadsBetweenItsBoundsAtOnceAndFiresOnlyOnce)
{
    std::vector<bool> seen(4, false);
    // If the three counts are equally likely, 40 rounds miss one of them with a chance below one
    // in a million.
    for (int32_t i = 0; i < 40; ++i) {
        Loader(3, 1);
        const int32_t loaded = CountLoaded();
        ASSERT_GE(loaded, 1);
        ASSERT_LE(loaded, 3);
        seen[static_cast<size_t>(loaded)] = true;
        EXPECT_TRUE(mLoaderEntity->IsKilled());
        // The killed loader waits for its destruction without loading another batch.
        Step();
        EXPECT_EQ(CountLoaded(), loaded);
        CleanUp();
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);

    // The defaults load nothing and kill; an empty file with kill_entity off removes the component.
    ZEF::Entity* plain = Entity(0.0f, 0.0f);
    Add(plain, new LoadEntitiesComponent());
    EXPECT_TRUE(plain->IsKilled());
    // The file name is empty, so nothing loads despite the count of 2, yet the loader still counts
    // as fired and its component goes.
    Loader(2, 2, 0, false, "");
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<LoadEntitiesComponent>(mLoaderEntity), nullptr);
    EXPECT_FALSE(mLoaderEntity->IsKilled());
    EXPECT_EQ(CountLoaded(), 0);
}

TEST_F(LoaderTest, ATimerAddedAtFrameOneThousandFiresAtTenThirty)
{
    mFrame = 1000;
    LoadEntitiesComponent* loader = Loader(2, 2, 30, false);
    // The trigger frame is fixed when the component is added: 1000 + 30 = 1030.
    EXPECT_EQ(loader->mTimerTriggerFrame, 1030);
    Step(29);
    EXPECT_EQ(CountLoaded(), 0);
    Step();
    EXPECT_EQ(mFrame, 1030);
    EXPECT_EQ(CountLoaded(), 2);
    Step(5);
    EXPECT_EQ(CountLoaded(), 2) << "the component went with its firing";
}

TEST_F(LoaderTest, AKeepAliveHoldsTheChunksAroundItsBoxAndASeedStoresWhereItWasAdded)
{
    ZEF::Entity* keeper = Entity(1000.0f, 1000.0f);
    Add(keeper, new StreamingKeepAliveComponent());
    Step();
    const auto& keep_alive = mWorld->GetThreadImpl()->GetChunkStreaming().keep_alive;
    // The scan goes one chunk past the held 2 x 2 square on each side, so a keep-alive that
    // reaches too far fails too.
    for (int32_t cy = 0; cy <= 3; ++cy) {
        for (int32_t cx = 0; cx <= 3; ++cx) {
            const bool inside = cx >= 1 && cx <= 2 && cy >= 1 && cy <= 2;
            EXPECT_EQ(
                keep_alive.IsKeptAlive(ChunkCoord(cx, cy), mWorld->GetFrameNum() + kKeepAliveFrames - 1),
                inside)
                << cx << ", " << cy;
        }
    }
    // Together with the check above this brackets the limit: still held kKeepAliveFrames - 1
    // frames from now, released at kKeepAliveFrames + 1.
    EXPECT_FALSE(keep_alive.IsKeptAlive(ChunkCoord(1, 1), mWorld->GetFrameNum() + kKeepAliveFrames + 1));

    ZEF::Entity* seeded = Entity(120.0f, -40.0f);
    auto* seed = new PositionSeedComponent();
    // The entity must already stand in its place, as the seed takes the position during this call;
    // no update follows before the check.
    mEntities->AddComponent(seeded, seed, true);
    EXPECT_FLOAT_EQ(seed->pos_x, 120.0f);
    EXPECT_FLOAT_EQ(seed->pos_y, -40.0f);
}

// A position of 10 with an offset of -12.5 makes -2.5, cut to -2, and -10.7 is cut to -10;
// rounding down would give -3 and -11.
TEST(PixelSceneRecord, TheCornerIsTheOffsetPositionTruncatedTowardZero)
{
    PixelSceneComponent component;
    component.pixel_scene = "data/a.png";
    component.skip_biome_checks = true;
    const struct
    {
        float x, y, offset_x;
        int32_t pos_x, pos_y;
    } cases[] = {{100.7f, 50.2f, 0.0f, 100, 50}, {-10.7f, 5.0f, 0.0f, -10, 5}, {10.0f, 0.0f, -12.5f, -2, 0}};
    for (const auto& c : cases) {
        component.offset_x = c.offset_x;
        const worldgen::PixelScene scene = MakePixelSceneRecord({c.x, c.y}, component);
        EXPECT_EQ(scene.pos_x, c.pos_x) << c.x;
        EXPECT_EQ(scene.pos_y, c.pos_y) << c.y;
        EXPECT_EQ(scene.material_filename, "data/a.png");
        EXPECT_TRUE(scene.skip_biome_checks);
    }
}

} // namespace
