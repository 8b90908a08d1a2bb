// Pressure plates and collision triggers: the plate's scan rectangle and threshold, creatures that hold
// it down, its staggered first check; the trigger's box and radius edges, its countdown, and the herds
// it leaves alone.

#include "component_framework/area_changes.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_world.h"
#include "component_updators/world_props/collision_trigger_system.h"
#include "component_updators/world_props/pressure_plate_system.h"
#include "component_updators/world_props/prop_shape_index.h"
#include "components/creatures/genome_data_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/queries/entity_actions.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

template <typename M> class Recorder : public IMessageHandler<M>
{
public:
    void HandleMessage(ZEF::Entity* entity, M* message) override { received.push_back({entity, *message}); }
    struct Entry
    {
        ZEF::Entity* entity;
        M message;
    };
    std::vector<Entry> received;
};

class PropsFixture : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        SetFastRandSeed(5);
        GetPhysicsContext().game_frame = &mFrame;
        mPlates = std::make_unique<PressurePlateSystem>(GetGlobalEventManager(), mEntities.get());
        mPlates->InitSelf();
        mTriggers = std::make_unique<CollisionTriggerSystem>(GetGlobalEventManager(), mEntities.get());
        mTriggers->InitSelf();
    }
    void TearDown() override
    {
        mPlates.reset();
        mTriggers.reset();
        PhysicsSystemsFixture::TearDown();
    }
    template <typename C> C* Add(ZEF::Entity* entity, C* component)
    {
        mEntities->AddComponent(entity, component, true);
        mPlates->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<PressurePlateComponent>()));
        mTriggers->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<CollisionTriggerComponent>()));
        return component;
    }
    ZEF::Entity* Entity(float x, float y, const char* tag = nullptr)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        if (tag) {
            mEntities->AddTag(entity, tag);
        }
        return entity;
    }
    // A "mortal" creature with a 2 x 2 hit box around its position.
    ZEF::Entity* Creature(float x, float y)
    {
        ZEF::Entity* creature = Entity(x, y, "mortal");
        auto* hitbox = new HitboxComponent();
        hitbox->aabb_min_x = hitbox->aabb_min_y = -1.0f;
        hitbox->aabb_max_x = hitbox->aabb_max_y = 1.0f;
        Add(creature, hitbox);
        return creature;
    }
    // Frames of both systems; components removed in one are deleted after it.
    void Step(int32_t frames = 1)
    {
        for (int32_t i = 0; i < frames; ++i) {
            ++mFrame;
            mPlates->Update(1.0f / 60.0f);
            mTriggers->Update(1.0f / 60.0f);
            ZEF::FlushDeferredComponentDeletes();
        }
    }

    int32_t mFrame = 100;
    std::unique_ptr<PressurePlateSystem> mPlates;
    std::unique_ptr<CollisionTriggerSystem> mTriggers;
};

// [SECTION] Pressure plate

class PressurePlateTest : public PropsFixture
{
protected:
    // The plate at (100 + dx, 200) with the box (-8, -3)..(8, 0), checking every frame from the next one.
    PressurePlateComponent* Plate(int32_t dx = 0)
    {
        mPlateEntity = Entity(100.0f + static_cast<float>(dx), 200.0f);
        mSprite = Add(mPlateEntity, new SpriteComponent());
        auto* plate = new PressurePlateComponent();
        plate->check_every_x_frames = 1;
        plate->aabb_min = {-8.0f, -3.0f};
        plate->aabb_max = {8.0f, 0.0f};
        return Add(mPlateEntity, plate);
    }
    // n cells of the material, row by row from the top left or the bottom right, inside the scanned
    // rectangle of the plate at (100 + dx, 200): rows 196..199, columns 92..108 shifted by dx.
    void FillScan(int32_t dx, int32_t n, const std::string& material, bool from_bottom = false)
    {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = from_bottom ? 108 - i % 17 : 92 + i % 17;
            const int32_t y = from_bottom ? 199 - i / 17 : 196 + i / 17;
            mWorld->CreateCell(x + dx, y, Material(material), true);
        }
    }
    // Sand all around that rectangle, one cell beyond each edge.
    void FillAround(int32_t dx)
    {
        for (int32_t x = 91; x <= 109; ++x) {
            mWorld->CreateCell(x + dx, 195, Material("sand"), true);
            mWorld->CreateCell(x + dx, 200, Material("sand"), true);
        }
        for (int32_t y = 196; y <= 199; ++y) {
            mWorld->CreateCell(91 + dx, y, Material("sand"), true);
            mWorld->CreateCell(109 + dx, y, Material("sand"), true);
        }
    }

    ZEF::Entity* mPlateEntity = nullptr;
    SpriteComponent* mSprite = nullptr;
    Recorder<Message_PressurePlateChange> mChanges;
};

TEST_F(PressurePlateTest, MoreNonGasCellsThanThreeQuartersOfTheBoxPressItOnce)
{
    const struct
    {
        int32_t rock;
        int32_t steam;
        int32_t state;
    } cases[] = {{36, 0, 0}, {37, 0, 1}, {36, 20, 0}, {68, 0, 1}, {0, 68, 0}};
    int32_t dx = 0;
    for (const auto& c : cases) {
        mChanges.received.clear();
        FillAround(dx);
        FillScan(dx, c.rock, "rock");
        FillScan(dx, c.steam, "steam", true);
        PressurePlateComponent* plate = Plate(dx);
        Step(3);
        EXPECT_EQ(plate->state, c.state) << c.rock << " rock, " << c.steam << " steam";
        EXPECT_EQ(mChanges.received.size(), static_cast<size_t>(c.state)) << c.rock << " rock";
        if (c.state == 1) {
            EXPECT_EQ(mChanges.received[0].message.new_state, 1);
            EXPECT_EQ(mChanges.received[0].entity, mPlateEntity);
            EXPECT_EQ(mSprite->rect_animation, "down");
        }
        mPlateEntity->Kill();
        dx += 40;
    }
}

// Matter on the plate is logged at every check it is counted, also while the plate stays down; the
// change reaches the enabled sprites only, so a hidden variant keeps its own animation.
TEST_F(PressurePlateTest, MatterIsLoggedAtEveryCheckAndOnlyEnabledSpritesSwitch)
{
    FillAround(0);
    FillScan(0, 40, "rock");
    PressurePlateComponent* plate = Plate();
    auto* hidden = new SpriteComponent();
    hidden->rect_animation = "idle";
    Add(mPlateEntity, hidden);
    hidden->SetEnabledRaw(false);
    TakeLog();
    Step(4);
    ASSERT_EQ(plate->state, 1);
    EXPECT_EQ(mChanges.received.size(), 1u);
    const std::string log = TakeLog();
    size_t lines = 0;
    for (size_t at = log.find("Material on top of - 40 > 36\n"); at != std::string::npos;
         at = log.find("Material on top of - 40 > 36\n", at + 1)) {
        ++lines;
    }
    EXPECT_GE(lines, 2u) << log;
    EXPECT_EQ(mSprite->rect_animation, "down");
    EXPECT_EQ(hidden->rect_animation, "idle");
}

// The scan reads a row a chunk at a time: a box across the loaded chunk's edge, into the chunks left of
// it, or wholly outside counts just the loaded cells in it.
TEST_F(PressurePlateTest, TheMatterCountStopsAtTheLoadedChunksEdges)
{
    for (int32_t y = 10; y <= 13; ++y) {
        for (int32_t x : {0, 1, 2, 3, 500, 505, 511}) {
            mWorld->CreateCell(x, y, Material("rock"), true);
        }
    }
    const struct
    {
        float x0;
        float x1;
        int32_t count;
    } cases[] = {{505.0f, 520.0f, 8}, {499.0f, 511.0f, 12}, {-5.0f, 3.0f, 16}, {-600.0f, -520.0f, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountPlateMatter({c.x0, 11.0f}, {c.x1, 14.0f}), c.count) << c.x0 << ".." << c.x1;
    }
}

// A box across a chunk's bottom edge reads each chunk's rows from its own array; the columns right of
// them lie in chunks that are not loaded. Two cells left empty, and cells just outside the box, show
// a row or a column read from the wrong place.
TEST_F(PressurePlateTest, TheMatterCountReadsEachChunksRowsAcrossItsBottomEdge)
{
    mWorld->GetChunkMap()->SetChunk(ChunkCoord(0, 1), new GridChunk(512, 512));
    for (int32_t y = 508; y <= 516; ++y) {
        for (int32_t x = 503; x <= 511; ++x) {
            const bool hole = (x == 507 && y == 512) || (x == 506 && y == 510);
            if (!hole) {
                ASSERT_NE(mWorld->CreateCell(x, y, Material("rock"), true), nullptr) << x << "," << y;
            }
        }
    }
    const struct
    {
        float x0;
        float y0;
        float y1;
        int32_t count;
    } cases[] = {{505.0f, 510.0f, 515.0f, 7 * 6 - 2},
                 {505.0f, 513.0f, 516.0f, 7 * 4 - 1},
                 {505.0f, 509.0f, 512.0f, 7 * 4 - 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(CountPlateMatter({c.x0, c.y0}, {520.0f, c.y1}), c.count) << c.y0 << ".." << c.y1;
    }
}

// Cells put in place past the neighbour array (through a write slot, or straight into the chunk's
// array) count as the cells they are, not as the array last knew their places.
TEST_F(PressurePlateTest, TheMatterCountFollowsCellsWrittenPastTheNeighbourArray)
{
    GridChunkMap* map = mWorld->GetChunkMap();
    grid::ICell* rock = mWorld->CreateCell(300, 300, Material("rock"), true);
    grid::ICell* steam = mWorld->CreateCell(301, 300, Material("steam"), true);
    ASSERT_TRUE(rock && steam && steam->IsGas());
    // The one cell (x, 300).
    const auto count_at = [](float x) { return CountPlateMatter({x, 301.0f}, {x + 0.5f, 301.0f}); };
    ASSERT_EQ(count_at(300.0f), 1);
    ASSERT_EQ(count_at(301.0f), 0);
    *map->GetCellPtr(300, 300) = steam;
    *map->GetCellPtr(301, 300) = rock;
    EXPECT_EQ(count_at(300.0f), 0);
    EXPECT_EQ(count_at(301.0f), 1);
    grid::ICell** slots = map->FindChunk(300, 300)->GetData();
    std::swap(slots[300 * 512 + 300], slots[300 * 512 + 301]);
    EXPECT_EQ(count_at(300.0f), 1);
    EXPECT_EQ(count_at(301.0f), 0);
}

TEST_F(PressurePlateTest, OnlyAnotherCreatureWithAHitBoxHoldsItDownAndLeavingLiftsIt)
{
    PressurePlateComponent* plate = Plate();
    // The plate's own entity, mortal and boxed, and a mortal without a hit box press nothing.
    mEntities->AddTag(mPlateEntity, "mortal");
    auto* own_box = new HitboxComponent();
    Add(mPlateEntity, own_box);
    Entity(100.0f, 199.0f, "mortal");
    Step(3);
    EXPECT_EQ(plate->state, 0);
    EXPECT_TRUE(mChanges.received.empty());

    // A creature whose box only touches the plate's top edge (y 197) holds it down.
    ZEF::Entity* walker = Creature(100.0f, 196.0f);
    Step(3);
    EXPECT_EQ(plate->state, 1);
    walker->SetPosition({100.0f, 150.0f});
    Step(1);
    EXPECT_EQ(plate->state, 0);
    ASSERT_EQ(mChanges.received.size(), 2u);
    EXPECT_EQ(mChanges.received[0].message.new_state, 1);
    EXPECT_EQ(mChanges.received[1].message.new_state, 0);
    EXPECT_EQ(mSprite->rect_animation, "up");
}

// A creature whose hit box rests on the plate's top edge and walks along it stays watched: its steps
// log nothing until its box leaves the plate, and the plate stays down until then.
TEST_F(PressurePlateTest, ACreatureWalkingAlongThePlatesTopEdgeIsNotLookedAtEachStep)
{
    PressurePlateComponent* plate = Plate();       // box x 92..108, y 197..200
    ZEF::Entity* walker = Creature(99.0f, 196.0f); // hit box y 195..197
    Step(2);
    ASSERT_EQ(plate->state, 1);
    const uint64_t logged = ZEF::AreaChanges::Get().Added();
    for (float x = 99.25f; x <= 101.0f; x += 0.25f) { // its box stays clear of the bucket lines at 96, 128
        walker->SetPosition({x, 196.0f});
        Step(1);
        EXPECT_EQ(plate->state, 1) << x;
    }
    EXPECT_EQ(ZEF::AreaChanges::Get().Added(), logged);
    walker->SetPosition({101.0f, 195.75f});
    Step(1);
    EXPECT_EQ(plate->state, 0);
    EXPECT_GT(ZEF::AreaChanges::Get().Added(), logged);
}

TEST_F(PressurePlateTest, TheFirstCheckComesWithinOnePeriodAndAPeriodBelowOneMeansEveryFrame)
{
    for (int32_t period : {30, 0, -5}) {
        for (int32_t i = 0; i < 20; ++i) {
            ZEF::Entity* entity = Entity(10.0f, 10.0f);
            auto* plate = new PressurePlateComponent();
            plate->check_every_x_frames = period;
            Add(entity, plate);
            const int32_t wait = plate->mNextFrame - mFrame;
            EXPECT_GE(wait, 1) << period;
            EXPECT_LE(wait, std::max(period, 1)) << period;
            entity->Kill();
        }
    }
    // A plate saved down with nothing on it comes up at its first check, and one of period 0 checks
    // every frame after that.
    PressurePlateComponent* plate = Plate();
    plate->state = 1;
    plate->check_every_x_frames = 0;
    Step(2);
    EXPECT_EQ(plate->state, 0);
    FillScan(0, 40, "rock");
    Step(1);
    EXPECT_EQ(plate->state, 1);
}

// Plates changed between updates as the game changes them, among wandering creatures: moved, their box
// rewritten, switched off and on, their component replaced by a new one. After each update every plate
// that checked in it is down exactly when a scan of the creatures finds one whose hit box meets its box.
TEST_F(PressurePlateTest, ChangedPlatesHoldAsAScanOfTheCreaturesFinds)
{
    SetFastRandSeed(31);
    const auto make_plate = [&](ZEF::Entity* entity) {
        auto* plate = new PressurePlateComponent();
        plate->check_every_x_frames = 1;
        plate->aabb_min = {-15.0f, -10.0f};
        plate->aabb_max = {15.0f, 10.0f};
        return Add(entity, plate);
    };
    struct Placed
    {
        ZEF::Entity* entity;
        PressurePlateComponent* plate;
    };
    std::vector<Placed> plates;
    for (int i = 0; i < 12; ++i) {
        ZEF::Entity* entity = Entity(RandomFloat(0.0f, 200.0f), RandomFloat(0.0f, 200.0f));
        plates.push_back({entity, make_plate(entity)});
    }
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 80; ++i) {
        creatures.push_back(Creature(RandomFloat(0.0f, 200.0f), RandomFloat(0.0f, 200.0f)));
    }
    for (int update = 0; update < 150; ++update) {
        for (ZEF::Entity* creature : creatures) {
            const kuvo::math::CVector2<float> at = creature->GetPosition();
            creature->SetPosition({at.x + RandomFloat(-3.0f, 3.0f), at.y + RandomFloat(-3.0f, 3.0f)});
        }
        for (int change = 0; change < 2; ++change) {
            Placed& placed = plates[static_cast<std::size_t>(RandomInRange(0, 11))];
            const kuvo::math::CVector2<float> at = placed.entity->GetPosition();
            switch (RandomInRange(0, 3)) {
            case 0:
                placed.entity->SetPosition(
                    {at.x + RandomFloat(-40.0f, 40.0f), at.y + RandomFloat(-40.0f, 40.0f)});
                break;
            case 1: {
                const float half = RandomFloat(2.0f, 30.0f);
                placed.plate->aabb_min = {-half, -half * 0.5f};
                placed.plate->aabb_max = {half, half * 0.5f};
                break;
            }
            case 2:
                placed.plate->SetEnabled(placed.entity, !placed.plate->IsEnabled());
                break;
            default:
                mEntities->RemoveComponent(placed.entity, placed.plate);
                placed.plate = make_plate(placed.entity);
                break;
            }
        }
        std::vector<int32_t> checks;
        for (const Placed& placed : plates) {
            checks.push_back(placed.plate->mNextFrame);
        }
        Step();
        for (std::size_t i = 0; i < plates.size(); ++i) {
            const Placed& placed = plates[i];
            if (!placed.plate->IsEnabled() || checks[i] > mFrame) {
                continue;
            }
            const kuvo::math::CVector2<float> p = placed.entity->GetPosition();
            std::vector<ZEF::Entity*> found;
            CollectEntitiesNearAmong(*mEntities, *mEntities->GetEntitiesWithTag("mortal"),
                                     p + placed.plate->aabb_min, p + placed.plate->aabb_max, found, nullptr);
            EXPECT_EQ(placed.plate->state, found.empty() ? 0 : 1) << "update " << update << " plate " << i;
        }
    }
}

// [SECTION] Collision trigger

// The first of `tagged` (in its order, alive) that a scan finds in the trigger's box round its holder
// and within its radius, or none.
ZEF::Entity* ScanFirst(const CollisionTriggerComponent& trigger, ZEF::Entity* holder,
                       const std::vector<ZEF::Entity*>* tagged)
{
    const kuvo::math::CVector2<float> c = holder->GetPosition();
    const kuvo::math::CVector2<float> half(trigger.width * 0.5f, trigger.height * 0.5f);
    const kuvo::math::CVector2<float> min = c - half;
    const kuvo::math::CVector2<float> max = c + half;
    for (ZEF::Entity* e : tagged ? *tagged : std::vector<ZEF::Entity*>()) {
        const kuvo::math::CVector2<float> p = e->GetPosition();
        const kuvo::math::CVector2<float> d = p - c;
        if (!e->IsKilled() && min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y &&
            d.x * d.x + d.y * d.y <= trigger.radius * trigger.radius) {
            return e;
        }
    }
    return nullptr;
}

class CollisionTriggerTest : public PropsFixture
{
protected:
    // A 20 x 20 trigger of radius r at (200, 200), answering to "mortal" entities.
    CollisionTriggerComponent* Trigger(float radius = 100.0f)
    {
        mTriggerEntity = Entity(200.0f, 200.0f);
        auto* trigger = new CollisionTriggerComponent();
        trigger->width = trigger->height = 20.0f;
        trigger->radius = radius;
        return Add(mTriggerEntity, trigger);
    }
    template <typename C> C* Give(ZEF::Entity* entity)
    {
        auto* component = new C();
        return Add(entity, component);
    }

    using Hit = std::pair<ZEF::Entity*, ZEF::Entity*>;
    // One update's hits, (trigger holder, hit entity), in the order they came.
    std::vector<Hit> StepHits()
    {
        mHits.received.clear();
        Step();
        std::vector<Hit> hits;
        for (const auto& received : mHits.received) {
            hits.emplace_back(received.entity, received.message.colliding_entity);
        }
        return hits;
    }

    ZEF::Entity* mTriggerEntity = nullptr;
    Recorder<Message_CollisionTriggerHit> mHits;
    Recorder<Message_CollisionTriggerTimerFinished> mTimers;
};

TEST_F(CollisionTriggerTest, TheBoxIncludesItsMinEdgesAndTheRadiusItself)
{
    const struct
    {
        float x, y, radius;
        bool hit;
    } cases[] = {
        {190.0f, 190.0f, 100.0f, true},                                 // min corner
        {210.0f, 200.0f, 100.0f, false},                                // max x edge
        {200.0f, 210.0f, 100.0f, false},                                // max y edge
        {209.9f, 209.9f, 100.0f, true},  {206.0f, 208.0f, 10.0f, true}, // exactly at the radius
        {206.0f, 208.1f, 10.0f, false},                                 // just beyond it
        {200.0f, 200.0f, 0.0f, true},                                   // on the trigger, radius 0
    };
    for (const auto& c : cases) {
        mHits.received.clear();
        Trigger(c.radius);
        const int32_t id = mTriggerEntity->mId;
        ZEF::Entity* candidate = Entity(c.x, c.y, "mortal");
        Step();
        ASSERT_EQ(mHits.received.size(), c.hit ? 1u : 0u) << c.x << ", " << c.y << " r " << c.radius;
        // The default finish kills the trigger, which the system's pass destroys.
        EXPECT_EQ(mEntities->GetEntity(id) == nullptr, c.hit) << c.x << ", " << c.y;
        if (c.hit) {
            EXPECT_EQ(mHits.received[0].message.colliding_entity, candidate);
        } else {
            mTriggerEntity->Kill();
        }
        candidate->Kill();
        Step();
    }
}

// A trigger answers only to its own tag, whatever its length and wherever another tag differs from it.
TEST_F(CollisionTriggerTest, OnlyTheExactTagReachesTheTrigger)
{
    const struct
    {
        const char* required;
        const char* tag;
        bool hit;
    } cases[] = {
        {"ab", "ab", true},
        {"ab", "ac", false},
        {"mortal", "mortal", true},
        {"mortal", "Mortal", false},
        {"mortal", "mortaL", false},
        {"mortal", "mortals", false},
        {"abcdefghij", "abcdefghij", true},
        {"abcdefghij", "abcdeXghij", false},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst", true},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqXst", false},
    };
    for (const auto& c : cases) {
        mHits.received.clear();
        CollisionTriggerComponent* trigger = Trigger();
        trigger->required_tag = c.required;
        ZEF::Entity* candidate = Entity(200.0f, 200.0f, c.tag);
        Step();
        EXPECT_EQ(mHits.received.size(), c.hit ? 1u : 0u) << c.required << " / " << c.tag;
        if (!c.hit) {
            mTriggerEntity->Kill(); // a hit has killed it already
        }
        candidate->Kill();
        Step();
    }
}

TEST_F(CollisionTriggerTest, ATimerOfOneFinishesTheFrameAfterTheHitWithoutSearching)
{
    CollisionTriggerComponent* trigger = Trigger();
    trigger->timer_for_destruction = 1;
    trigger->destroy_this_entity_when_triggered = false;
    trigger->remove_component_when_triggered = true;
    // The trigger's own entity carries the tag and never sets itself off.
    mEntities->AddTag(mTriggerEntity, "mortal");
    Step();
    EXPECT_TRUE(mHits.received.empty());
    Entity(195.0f, 195.0f, "mortal");
    Entity(196.0f, 196.0f, "mortal");
    Step();
    ASSERT_EQ(mHits.received.size(), 1u) << "one hit per frame, the first candidate";
    EXPECT_TRUE(mTimers.received.empty());
    EXPECT_EQ(trigger->mTimer, 1);
    Step();
    EXPECT_EQ(mHits.received.size(), 1u) << "no search while counting down";
    EXPECT_EQ(mTimers.received.size(), 1u);
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<CollisionTriggerComponent>(mTriggerEntity),
              nullptr);
    EXPECT_FALSE(mTriggerEntity->IsKilled());
}

TEST_F(CollisionTriggerTest, ATriggerSparesItsHerdAndAShootersHerdOverridesItsGenome)
{
    CollisionTriggerComponent* trigger = Trigger();
    trigger->destroy_this_entity_when_triggered = false;
    trigger->self_trigger = true;
    trigger->skip_self_frames = 3;
    Give<GenomeDataComponent>(mTriggerEntity)->herd_id.value = 4;
    ZEF::Entity* friend_ = Entity(195.0f, 200.0f, "mortal");
    Give<GenomeDataComponent>(friend_)->herd_id.value = 4;
    Step();
    EXPECT_TRUE(mHits.received.empty()) << "the genome's herd is spared while the self wait runs";

    // Shot by herd 7: kin of the shooter is spared, a herd-4 entity is not.
    Give<ProjectileComponent>(mTriggerEntity)->mShooterHerdId = 7;
    friend_->SetPosition({500.0f, 500.0f});
    ZEF::Entity* kin = Entity(195.0f, 200.0f, "mortal");
    Give<GenomeDataComponent>(kin)->herd_id.value = 7;
    Step();
    EXPECT_TRUE(mHits.received.empty());
    trigger->self_trigger = false;
    friend_->SetPosition({205.0f, 200.0f});
    Step();
    ASSERT_EQ(mHits.received.size(), 1u);
    EXPECT_EQ(mHits.received[0].message.colliding_entity, friend_);

    // With self_trigger, once the wait is over, the shooter's kin sets it off too.
    friend_->SetPosition({500.0f, 500.0f});
    trigger->self_trigger = true;
    Step();
    EXPECT_EQ(trigger->skip_self_frames, 0);
    ASSERT_EQ(mHits.received.size(), 2u);
    EXPECT_EQ(mHits.received[1].message.colliding_entity, kin);
}

// [SECTION] The area index the triggers and plates search

class AreaIndexTest : public PropsFixture
{
protected:
    // The props' boxes, from tiny to wider than a search walks; each update keeps about half of them as
    // they were. A third of them move after the recording (a moved prop tests the recorded entities one
    // by one). The candidates tested as the scans test give exactly the scans' results, in their order.
    void ExpectTheScansResults(PropShapeIndex& by_position, PropShapeIndex& by_hitboxes, int searches,
                               bool keep_props = false)
    {
        mBoxes.resize(static_cast<std::size_t>(searches));
        for (int q = 0; q < searches; ++q) {
            const bool keep = keep_props || RandomInRange(0, 1) == 0;
            if (!keep || mBoxes[static_cast<std::size_t>(q)].x1 == 0.0f) {
                const kuvo::math::CVector2<float> min(RandomFloat(-400.0f, 700.0f),
                                                      RandomFloat(-400.0f, 700.0f));
                const float w = q % 30 == 0 ? 900.0f : RandomFloat(0.0f, 64.0f);
                const kuvo::math::CVector2<float> max(min.x + w, min.y + RandomFloat(0.0f, 64.0f));
                mBoxes[static_cast<std::size_t>(q)] = PropShapeIndex::Spanned(min, max);
            }
            by_position.SetShape(q, mBoxes[static_cast<std::size_t>(q)]);
            by_hitboxes.SetShape(q, mBoxes[static_cast<std::size_t>(q)]);
        }
        by_position.TrimShapes(searches);
        by_hitboxes.TrimShapes(searches);
        by_position.Record(*mEntities, mEntities->GetEntitiesWithTag("mortal"),
                           PropShapeIndex::Extent::kPosition);
        by_hitboxes.Record(*mEntities, mEntities->GetEntitiesWithTag("mortal"),
                           PropShapeIndex::Extent::kHitboxes);
        for (int q = 0; q < searches; ++q) {
            PropShapeIndex::Box box = mBoxes[static_cast<std::size_t>(q)];
            if (q % 3 == 1) {
                const float dx = RandomFloat(-40.0f, 40.0f);
                box = PropShapeIndex::Box{box.x0 + dx, box.y0, box.x1 + dx, box.y1};
            }
            const kuvo::math::CVector2<float> min(box.x0, box.y0);
            const kuvo::math::CVector2<float> max(box.x1, box.y1);

            std::vector<ZEF::Entity*> scanned;
            mEntities->GetEntitiesWithTagInBox("mortal", min, max, scanned);
            std::vector<ZEF::Entity*> candidates;
            by_position.Find(q, box, candidates);
            std::vector<ZEF::Entity*> found;
            for (ZEF::Entity* e : candidates) {
                const auto& p = e->GetPosition();
                if (!e->IsKilled() && min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y) {
                    found.push_back(e);
                }
            }
            EXPECT_EQ(found, scanned) << "position box " << q;

            scanned.clear();
            CollectEntitiesNear(*mEntities, "mortal", min, max, scanned, nullptr);
            candidates.clear();
            by_hitboxes.Find(q, box, candidates);
            found.clear();
            CollectEntitiesNearAmong(*mEntities, candidates, min, max, found, nullptr);
            EXPECT_EQ(found, scanned) << "hit-box box " << q;
        }
    }
    // One change of the kinds that move an entry between buckets, or in and out of the index.
    void Change(std::vector<ZEF::Entity*>& creatures, int kind)
    {
        const std::size_t pick =
            static_cast<std::size_t>(RandomInRange(0, static_cast<int>(creatures.size()) - 1));
        ZEF::Entity* creature = creatures[pick];
        auto* hitbox = mEntities->GetFirstComponentIncludingDisabled<HitboxComponent>(creature);
        const kuvo::math::CVector2<float> at = creature->GetPosition();
        switch (kind) {
        case 0: // a step, mostly within its cell
            creature->SetPosition({at.x + RandomFloat(-3.0f, 3.0f), at.y + RandomFloat(-3.0f, 3.0f)});
            break;
        case 1: // anywhere, now and then nowhere
            creature->SetPosition({RandomInRange(0, 9) == 0 ? std::nanf("") : RandomFloat(-300.0f, 700.0f),
                                   RandomFloat(-300.0f, 700.0f)});
            break;
        case 2: // its hit box off or on
            hitbox->SetEnabled(creature, !hitbox->IsEnabled());
            break;
        case 3: // wider than a search walks, or small again, as code that writes a hit box tells it
            hitbox->aabb_max_x = hitbox->aabb_max_x > 100.0f ? 1.0f : 900.0f;
            creature->NoteAreaChange();
            break;
        case 4: // a second hit box far off
            Add(creature, new HitboxComponent())->offset = {RandomFloat(-200.0f, 200.0f), 0.0f};
            break;
        case 5:
            creature->Kill();
            break;
        case 6: // the tag lost (the last entry takes its place), or given back (appended)
            if (creature->HasTag("mortal")) {
                mEntities->RemoveTag(creature, "mortal");
            } else {
                mEntities->AddTag(creature, "mortal");
            }
            break;
        case 7: // destroyed, and a newcomer appended
            mEntities->DestroyEntity(creature);
            creatures[pick] = Creature(RandomFloat(-300.0f, 700.0f), RandomFloat(-300.0f, 700.0f));
            break;
        case 8: // mirrored, which swings an offset hit box to the other side, or teleported
            if (RandomInRange(0, 1) == 0) {
                creature->SetScaleX(-creature->GetTransform().scale.x);
            } else {
                creature->SetTransform(
                    kuvo::math::CXForm<float>{{RandomFloat(-300.0f, 700.0f), at.y}, {}, {1.0f, 1.0f}});
            }
            break;
        default: // another tag's list changes, this one's not
            mEntities->AddTag(Entity(0.0f, 0.0f), "player_unit");
            break;
        }
    }

    std::vector<PropShapeIndex::Box> mBoxes; // per slot
};

// Over a spread of creatures (hit boxes of many sizes, offsets, one mirrored, one without a hit box, one
// at NaN, one untagged) the index gives the scans' results.
TEST_F(AreaIndexTest, CandidatesTestedAsTheScansTestGiveTheScansResults)
{
    SetFastRandSeed(11);
    for (int i = 0; i < 400; ++i) {
        ZEF::Entity* creature = Creature(RandomFloat(-300.0f, 700.0f), RandomFloat(-300.0f, 700.0f));
        auto* hitbox = mEntities->GetFirstComponent<HitboxComponent>(creature);
        const float size = i % 50 == 0 ? 400.0f : RandomFloat(0.0f, 20.0f);
        hitbox->aabb_min_x = -size;
        hitbox->aabb_max_x = size * 0.5f;
        hitbox->offset.x = RandomFloat(-10.0f, 10.0f);
        if (i == 7) {
            creature->SetScaleX(-1.0f);
        }
    }
    Entity(10.0f, 10.0f, "mortal");                   // no hit box
    Creature(std::nanf(""), 5.0f);                    // nowhere
    Add(Entity(20.0f, 20.0f), new HitboxComponent()); // not mortal
    PropShapeIndex by_position;
    PropShapeIndex by_hitboxes;
    ExpectTheScansResults(by_position, by_hitboxes, 300);
}

// The same indexes kept over many updates, between which entities step, jump (to NaN and back), switch
// and widen hit boxes, gain hit boxes, die, lose and regain the tag, are destroyed and replaced: each
// update's searches still give the scans' results.
TEST_F(AreaIndexTest, EntriesFollowEveryChangeBetweenUpdates)
{
    SetFastRandSeed(12);
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 150; ++i) {
        creatures.push_back(Creature(RandomFloat(-300.0f, 700.0f), RandomFloat(-300.0f, 700.0f)));
    }
    PropShapeIndex by_position;
    PropShapeIndex by_hitboxes;
    for (int update = 0; update < 60; ++update) {
        for (int c = 0; c < 12; ++c) {
            Change(creatures, update < 6 ? update % 2 : RandomInRange(0, 9));
        }
        // Now and then fewer props than before: the dropped slots are found by no search.
        ExpectTheScansResults(by_position, by_hitboxes, update % 10 == 9 ? 25 : 40);
    }
}

// Props many for the room they take, so each cell of the box around them has a bucket of its own, while
// some entities stay or step far off that box: every update's searches still give the scans' results.
TEST_F(AreaIndexTest, EntriesFollowEveryChangeAmongPropsPackedCellByCell)
{
    SetFastRandSeed(16);
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 150; ++i) {
        creatures.push_back(Creature(RandomFloat(-300.0f, 700.0f), RandomFloat(-300.0f, 700.0f)));
    }
    ZEF::Entity* far_off = Creature(5000.0f, 300.0f);
    Creature(-4000.0f, -4000.0f);
    PropShapeIndex by_position;
    PropShapeIndex by_hitboxes;
    for (int update = 0; update < 40; ++update) {
        for (int c = 0; c < 12; ++c) {
            Change(creatures, RandomInRange(0, 9));
        }
        far_off->SetPosition({update % 2 == 0 ? 5000.0f : 0.0f, far_off->GetPosition().y + 1.0f});
        ExpectTheScansResults(by_position, by_hitboxes, 300, update % 4 != 0);
    }
}

// The same changes while the props stay where they are: the index looks again only at the entities the
// area log names, and still gives the scans' results (offset hit boxes make a mirror matter).
TEST_F(AreaIndexTest, EntriesFollowEveryChangeWhileThePropsStay)
{
    SetFastRandSeed(14);
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 150; ++i) {
        creatures.push_back(Creature(RandomFloat(-300.0f, 700.0f), RandomFloat(-300.0f, 700.0f)));
        mEntities->GetFirstComponent<HitboxComponent>(creatures.back())->offset = {RandomFloat(-20.0f, 20.0f),
                                                                                   0.0f};
    }
    PropShapeIndex by_position;
    PropShapeIndex by_hitboxes;
    for (int update = 0; update < 80; ++update) {
        for (int c = 0; c < 12; ++c) {
            Change(creatures, RandomInRange(0, 9));
        }
        ExpectTheScansResults(by_position, by_hitboxes, 40, update > 0);
    }
}

// Props that stay where they are while the entities step about, now and then onto a prop's edge or a
// bucket line, or off to NaN and back: what an entity met is kept while it stays clear of every edge,
// and each update's searches still give the scans' results.
TEST_F(AreaIndexTest, EntitiesSteppingAmongPropsThatStayGiveTheScansResults)
{
    SetFastRandSeed(13);
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 300; ++i) {
        creatures.push_back(Creature(RandomFloat(-300.0f, 700.0f), RandomFloat(-300.0f, 700.0f)));
    }
    PropShapeIndex by_position;
    PropShapeIndex by_hitboxes;
    for (int update = 0; update < 80; ++update) {
        for (ZEF::Entity* creature : creatures) {
            const kuvo::math::CVector2<float> at = creature->GetPosition();
            const int kind = RandomInRange(0, 19);
            const std::size_t q = static_cast<std::size_t>(RandomInRange(0, 39));
            if (kind == 0 && q < mBoxes.size()) {
                creature->SetPosition({RandomInRange(0, 1) ? mBoxes[q].x0 : mBoxes[q].x1, mBoxes[q].y1});
            } else if (kind == 1) {
                creature->SetPosition({std::floor(at.x / 32.0f) * 32.0f, std::ceil(at.y / 32.0f) * 32.0f});
            } else if (kind == 2) {
                creature->SetPosition({std::isnan(at.x) ? 100.0f : std::nanf(""), at.y});
            } else if (!std::isnan(at.x)) {
                creature->SetPosition({at.x + RandomFloat(-2.0f, 2.0f), at.y + RandomFloat(-2.0f, 2.0f)});
            }
        }
        ExpectTheScansResults(by_position, by_hitboxes, 40, update > 0);
    }
}

// Entities that keep going one way (along an axis or slantwise, either sign, some a cell a step) among
// many props that stay: a watch reaches on into the cells ahead, and the props there, or those of another
// cell sharing their bucket, still stop it, so each update's searches give the scans' results.
TEST_F(AreaIndexTest, EntitiesKeepingTheirHeadingAmongPropsThatStayGiveTheScansResults)
{
    SetFastRandSeed(15);
    std::vector<ZEF::Entity*> creatures;
    std::vector<kuvo::math::CVector2<float>> steps;
    const float kSteps[] = {-1.0f, 0.0f, 1.0f};
    for (int i = 0; i < 300; ++i) {
        creatures.push_back(Creature(RandomFloat(-300.0f, 700.0f), RandomFloat(-300.0f, 700.0f)));
        const float scale = i % 10 == 0 ? 32.0f : RandomFloat(0.5f, 3.0f);
        steps.push_back({kSteps[i % 3] * scale, kSteps[(i / 3) % 3] * scale});
    }
    PropShapeIndex by_position;
    PropShapeIndex by_hitboxes;
    for (int update = 0; update < 60; ++update) {
        for (std::size_t i = 0; i < creatures.size(); ++i) {
            const kuvo::math::CVector2<float> at = creatures[i]->GetPosition();
            creatures[i]->SetPosition({at.x + steps[i].x, at.y + steps[i].y});
        }
        ExpectTheScansResults(by_position, by_hitboxes, 300, update > 0);
    }
}

// Few props to a row, far apart, packed enough for a bucket per cell: a point's watch reaches the farthest
// cells ahead of it, either way along a row (and slantwise, over the rows ahead), before a prop stops it,
// so a prop in the last cell it reaches is one it has to keep out. Each update's searches give the scans'
// results.
TEST_F(AreaIndexTest, EntitiesHeadingPastSparsePropsGiveTheScansResults)
{
    SetFastRandSeed(17);
    constexpr int kBands = 10;
    constexpr int kPerBand = 6;
    mBoxes.clear();
    for (int band = 0; band < kBands; ++band) {
        for (int k = 0; k < kPerBand; ++k) {
            const float x = static_cast<float>(k) * 150.0f + RandomFloat(0.0f, 60.0f);
            const float y = static_cast<float>(band) * 32.0f + RandomFloat(0.0f, 16.0f);
            mBoxes.push_back(
                PropShapeIndex::Box{x, y, x + RandomFloat(1.0f, 12.0f), y + RandomFloat(4.0f, 16.0f)});
        }
    }
    std::vector<ZEF::Entity*> creatures;
    std::vector<kuvo::math::CVector2<float>> steps;
    for (int i = 0; i < 240; ++i) {
        creatures.push_back(Creature(RandomFloat(0.0f, 900.0f), RandomFloat(0.0f, 320.0f)));
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        const float along = sign * RandomFloat(1.0f, 9.0f);
        steps.push_back(i % 5 == 0 ? kuvo::math::CVector2<float>(along, sign * RandomFloat(0.5f, 3.0f))
                                   : kuvo::math::CVector2<float>(along, 0.0f));
    }
    PropShapeIndex by_position;
    PropShapeIndex by_hitboxes;
    for (int update = 0; update < 120; ++update) {
        for (std::size_t i = 0; i < creatures.size(); ++i) {
            const kuvo::math::CVector2<float> at = creatures[i]->GetPosition();
            creatures[i]->SetPosition({at.x + steps[i].x, at.y + steps[i].y});
        }
        ExpectTheScansResults(by_position, by_hitboxes, kBands * kPerBand, true);
    }
}

// Hit boxes that touch a prop's edge or a bucket line, from either side, step off it by a float's width,
// half a pixel or a pixel along each axis and back onto it: each update's searches give the scans'
// results.
TEST_F(AreaIndexTest, HitBoxesSteppingOnAndOffTouchingEdgesGiveTheScansResults)
{
    const PropShapeIndex::Box props[] = {
        {92.0f, 197.0f, 108.0f, 200.0f}, {128.0f, 100.0f, 140.0f, 130.0f}, {40.0f, 40.0f, 64.0f, 64.0f}};
    // Hit boxes +-1: each base puts a box edge on a prop edge (outside and inside) or a bucket line.
    std::vector<kuvo::math::CVector2<float>> bases;
    for (const PropShapeIndex::Box& b : props) {
        const float mx = (b.x0 + b.x1) * 0.5f;
        const float my = (b.y0 + b.y1) * 0.5f;
        bases.insert(bases.end(), {{b.x0 - 1.0f, my},
                                   {b.x1 + 1.0f, my},
                                   {mx, b.y0 - 1.0f},
                                   {mx, b.y1 + 1.0f},
                                   {b.x0 + 1.0f, my},
                                   {b.x1 - 1.0f, my},
                                   {b.x0 - 1.0f, b.y0 - 1.0f}});
    }
    bases.insert(bases.end(), {{97.0f, 300.0f}, {95.0f, 300.0f}, {300.0f, 33.0f}}); // on bucket lines
    std::vector<ZEF::Entity*> creatures;
    for (const auto& base : bases) {
        creatures.push_back(Creature(base.x, base.y));
    }
    const float kUlp = std::nextafter(1.0f, 2.0f) - 1.0f;
    const float kSteps[] = {0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.5f, 0.0f, -0.5f, 0.0f, kUlp * 128.0f, 0.0f};
    PropShapeIndex index;
    for (int axis = 0; axis < 2; ++axis) {
        for (float step : kSteps) {
            for (std::size_t i = 0; i < creatures.size(); ++i) {
                // Each creature steps its own way: some along the edge, some across it.
                const float d = (i % 2 == 0) ? step : -step;
                creatures[i]->SetPosition(
                    {bases[i].x + (axis == 0 ? d : 0.0f), bases[i].y + (axis == 1 ? d : 0.0f)});
            }
            for (int q = 0; q < 3; ++q) {
                index.SetShape(q, props[q]);
            }
            index.TrimShapes(3);
            index.Record(*mEntities, mEntities->GetEntitiesWithTag("mortal"),
                         PropShapeIndex::Extent::kHitboxes);
            for (int q = 0; q < 3; ++q) {
                const kuvo::math::CVector2<float> min(props[q].x0, props[q].y0);
                const kuvo::math::CVector2<float> max(props[q].x1, props[q].y1);
                std::vector<ZEF::Entity*> scanned;
                CollectEntitiesNear(*mEntities, "mortal", min, max, scanned, nullptr);
                std::vector<ZEF::Entity*> candidates;
                index.Find(q, props[q], candidates);
                std::vector<ZEF::Entity*> found;
                CollectEntitiesNearAmong(*mEntities, candidates, min, max, found, nullptr);
                EXPECT_EQ(found, scanned) << "prop " << q << " axis " << axis << " step " << step;
            }
        }
    }
}

// A trigger's hit handler changes the world in the middle of the update: a newly tagged entity is found
// by a later trigger in the same update (a change of the tag lists records them again), a trigger moved
// there searches at its new place and not at its old, and a destroyed entity is never handed out.
TEST_F(CollisionTriggerTest, ChangesMadeByAHitAreSeenByTheTriggersAfterIt)
{
    ZEF::Entity* first = Entity(100.0f, 100.0f);
    Add(first, new CollisionTriggerComponent())->destroy_this_entity_when_triggered = false;
    ZEF::Entity* second = Entity(300.0f, 100.0f);
    Add(second, new CollisionTriggerComponent())->destroy_this_entity_when_triggered = false;
    ZEF::Entity* third = Entity(500.0f, 100.0f);
    Add(third, new CollisionTriggerComponent())->destroy_this_entity_when_triggered = false;
    ZEF::Entity* walker = Entity(100.0f, 100.0f, "mortal");
    ZEF::Entity* doomed = Entity(300.0f, 100.0f, "mortal");
    Entity(500.0f, 100.0f, "mortal"); // at the third trigger's old place
    ZEF::Entity* at_new_place = Entity(700.0f, 100.0f, "mortal");
    ZEF::Entity* newcomer = nullptr;
    struct OnHit : IMessageHandler<Message_CollisionTriggerHit>
    {
        std::function<void(ZEF::Entity*)> act;
        void HandleMessage(ZEF::Entity* entity, Message_CollisionTriggerHit*) override { act(entity); }
    } on_hit;
    on_hit.act = [&](ZEF::Entity* trigger) {
        if (trigger == first) {
            newcomer = Entity(300.0f, 100.0f, "mortal");
            third->SetPosition({700.0f, 100.0f});
            mEntities->DestroyEntity(doomed);
        }
    };
    Step();
    ASSERT_EQ(mHits.received.size(), 3u);
    EXPECT_EQ(mHits.received[0].message.colliding_entity, walker);
    EXPECT_EQ(mHits.received[1].entity, second);
    EXPECT_EQ(mHits.received[1].message.colliding_entity, newcomer);
    EXPECT_EQ(mHits.received[2].entity, third);
    EXPECT_EQ(mHits.received[2].message.colliding_entity, at_new_place);
}

// A trigger moved between updates is found at its new place, and no longer at its old, on the next.
TEST_F(CollisionTriggerTest, AMovedTriggerIsFoundAtItsNewPlaceAndNotAtItsOld)
{
    CollisionTriggerComponent* trigger = Trigger();
    trigger->destroy_this_entity_when_triggered = false;
    Step();
    ZEF::Entity* at_old_place = Entity(200.0f, 200.0f, "mortal");
    mTriggerEntity->SetPosition({800.0f, 40.0f});
    Step();
    EXPECT_TRUE(mHits.received.empty());
    ZEF::Entity* at_new_place = Entity(805.0f, 45.0f, "mortal");
    Step();
    ASSERT_EQ(mHits.received.size(), 1u);
    EXPECT_EQ(mHits.received[0].message.colliding_entity, at_new_place);
    at_new_place->SetPosition({0.0f, 0.0f});
    mTriggerEntity->SetPosition({200.0f, 200.0f});
    Step();
    ASSERT_EQ(mHits.received.size(), 2u);
    EXPECT_EQ(mHits.received[1].message.colliding_entity, at_old_place);
}

// Boxes whose edges lie on the lines between the index's 32-pixel buckets, on both sides of zero: the
// trigger's min edges count and its max edges do not, a plate's edges count, whichever bucket holds them.
TEST_F(CollisionTriggerTest, BoxesOnBucketEdgesKeepTheirEdgeRules)
{
    const struct
    {
        float trigger_x, trigger_y, x, y;
        bool hit;
    } cases[] = {
        {48.0f, 48.0f, 32.0f, 32.0f, true},     // box [32, 64): its min corner on a bucket corner
        {48.0f, 48.0f, 63.99f, 63.99f, true},   // the last point before the next buckets
        {48.0f, 48.0f, 64.0f, 40.0f, false},    // max x edge on a bucket line
        {48.0f, 48.0f, 40.0f, 64.0f, false},    // max y edge on a bucket line
        {-16.0f, -16.0f, -32.0f, -32.0f, true}, // box [-32, 0): below zero the buckets floor
        {-16.0f, -16.0f, -0.001f, -0.001f, true}, {-16.0f, -16.0f, 0.0f, -1.0f, false},
        {-16.0f, -16.0f, -32.001f, -1.0f, false},
    };
    for (const auto& c : cases) {
        mHits.received.clear();
        ZEF::Entity* entity = Entity(c.trigger_x, c.trigger_y);
        auto* trigger = Add(entity, new CollisionTriggerComponent());
        trigger->radius = 100.0f;
        trigger->destroy_this_entity_when_triggered = false;
        ZEF::Entity* candidate = Entity(c.x, c.y, "mortal");
        Step();
        EXPECT_EQ(mHits.received.size(), c.hit ? 1u : 0u) << c.x << ", " << c.y;
        entity->Kill();
        candidate->Kill();
        Step();
    }
}

// Once the systems have looked at everyone and settle, only the entities the area log names are looked at
// again: a teleport, a mirror that swings an offset hit box, a hit box switched, added or rewritten are
// all seen on the next update.
TEST_F(CollisionTriggerTest, ATeleportIntoASettledTriggerIsSeen)
{
    CollisionTriggerComponent* trigger = Trigger();
    trigger->destroy_this_entity_when_triggered = false;
    ZEF::Entity* walker = Entity(600.0f, 600.0f, "mortal");
    Step(3);
    EXPECT_TRUE(mHits.received.empty());
    walker->SetTransform(kuvo::math::CXForm<float>{{201.0f, 202.0f}, {}, {1.0f, 1.0f}});
    Step();
    ASSERT_EQ(mHits.received.size(), 1u);
    EXPECT_EQ(mHits.received[0].message.colliding_entity, walker);
}

// Triggers that stay armed among creatures that step about (now and then onto a box's edge), die, or
// teleport: each update's hits are what a scan of the tag's list in its order gives, whether the trigger
// looks again or keeps what it found (a radius inside the box tests each candidate every update).
TEST_F(CollisionTriggerTest, SettledTriggersHitWhatAScanHits)
{
    SetFastRandSeed(17);
    struct Armed
    {
        ZEF::Entity* entity;
        CollisionTriggerComponent* trigger;
    };
    std::vector<Armed> triggers;
    for (int i = 0; i < 60; ++i) {
        ZEF::Entity* entity = Entity(RandomFloat(0.0f, 400.0f), RandomFloat(0.0f, 400.0f));
        auto* trigger = Add(entity, new CollisionTriggerComponent());
        trigger->destroy_this_entity_when_triggered = false;
        trigger->radius = i % 4 == 0 ? 12.0f : 40.0f;
        triggers.push_back({entity, trigger});
    }
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 200; ++i) {
        creatures.push_back(Entity(RandomFloat(0.0f, 400.0f), RandomFloat(0.0f, 400.0f), "mortal"));
    }
    for (int update = 0; update < 120; ++update) {
        for (ZEF::Entity*& creature : creatures) {
            const kuvo::math::CVector2<float> at = creature->GetPosition();
            const int kind = RandomInRange(0, 199);
            if (kind == 0) { // dies where it is, and stays in the list
                creature->Kill();
            } else if (kind == 1) { // dies, and a newcomer changes the list
                creature->Kill();
                creature = Entity(RandomFloat(0.0f, 400.0f), RandomFloat(0.0f, 400.0f), "mortal");
            } else if (kind < 4) {
                const Armed& armed = triggers[static_cast<std::size_t>(RandomInRange(0, 59))];
                const kuvo::math::CVector2<float> c = armed.entity->GetPosition();
                creature->SetPosition({c.x + (RandomInRange(0, 1) ? 16.0f : -16.0f), c.y});
            } else if (kind < 6) {
                creature->SetPosition({RandomFloat(0.0f, 400.0f), RandomFloat(0.0f, 400.0f)});
            } else {
                creature->SetPosition({at.x + RandomFloat(-2.0f, 2.0f), at.y + RandomFloat(-2.0f, 2.0f)});
            }
        }
        std::vector<Hit> expected;
        for (const Armed& armed : triggers) {
            if (ZEF::Entity* e =
                    ScanFirst(*armed.trigger, armed.entity, mEntities->GetEntitiesWithTag("mortal"))) {
                expected.emplace_back(armed.entity, e);
            }
        }
        ASSERT_EQ(StepHits(), expected) << "update " << update;
    }
}

// Creatures walking a pixel at a time among crowded triggers, so that they step onto the boxes' min and
// max edges and several share a box: each crossing changes only the crosser's place, and what a trigger
// found stays what a scan finds, whether the crosser came in ahead of the one found, was it and went out
// (the next one in the list takes its place), or is the trigger's own entity. Now and then one dies or
// leaps.
TEST_F(CollisionTriggerTest, TriggersAmongCreaturesCrossingTheirEdgesHitWhatAScanHits)
{
    SetFastRandSeed(29);
    struct Armed
    {
        ZEF::Entity* entity;
        CollisionTriggerComponent* trigger;
    };
    std::vector<Armed> triggers;
    for (int i = 0; i < 40; ++i) {
        // Some holders are creatures themselves, standing in their own boxes: a trigger never finds its
        // own entity.
        ZEF::Entity* entity =
            Entity(static_cast<float>(RandomInRange(0, 160)), static_cast<float>(RandomInRange(0, 160)),
                   i % 5 == 0 ? "mortal" : nullptr);
        auto* trigger = Add(entity, new CollisionTriggerComponent());
        trigger->destroy_this_entity_when_triggered = false;
        trigger->radius = i % 7 == 0 ? 12.0f : 40.0f;
        trigger->skip_self_frames = i % 2 == 0 ? 0 : 60; // searching from its copy at once, or later
        triggers.push_back({entity, trigger});
    }
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 150; ++i) {
        creatures.push_back(Entity(static_cast<float>(RandomInRange(0, 160)),
                                   static_cast<float>(RandomInRange(0, 160)), "mortal"));
    }
    std::vector<int> heading(creatures.size());
    for (int& way : heading) {
        way = RandomInRange(0, 3);
    }
    for (int update = 0; update < 200; ++update) {
        for (std::size_t i = 0; i < creatures.size(); ++i) {
            ZEF::Entity*& creature = creatures[i];
            if (creature->IsKilled()) {
                continue;
            }
            const kuvo::math::CVector2<float> at = creature->GetPosition();
            const int kind = RandomInRange(0, 299);
            if (kind == 0) {
                creature->Kill();
            } else if (kind == 1) {
                creature->SetPosition({static_cast<float>(RandomInRange(0, 160)), at.y});
            } else if (kind < 12) {
                heading[i] = RandomInRange(0, 3);
            } else {
                const float dx = heading[i] == 0 ? 1.0f : heading[i] == 1 ? -1.0f : 0.0f;
                const float dy = heading[i] == 2 ? 1.0f : heading[i] == 3 ? -1.0f : 0.0f;
                creature->SetPosition({at.x + dx, at.y + dy});
            }
        }
        std::vector<Hit> expected;
        for (const Armed& armed : triggers) {
            const std::vector<ZEF::Entity*>* tagged = mEntities->GetEntitiesWithTag("mortal");
            std::vector<ZEF::Entity*> others;
            for (ZEF::Entity* e : *tagged) {
                if (e != armed.entity) {
                    others.push_back(e);
                }
            }
            if (ZEF::Entity* e = ScanFirst(*armed.trigger, armed.entity, &others)) {
                expected.emplace_back(armed.entity, e);
            }
        }
        ASSERT_EQ(StepHits(), expected) << "update " << update;
    }
}

// Triggers that change between updates as the game changes them: moved, switched off and on, their
// box, radius or tag rewritten as writing code tells it, their component swapped for a new one, or their
// entity killed (it still searches in that update, then goes). Each update's hits, in slot order, are
// what a scan of the buffer and of each tag's list gives.
TEST_F(CollisionTriggerTest, ChangedTriggersHitWhatAScanHits)
{
    SetFastRandSeed(23);
    const auto make_trigger = [&](ZEF::Entity* entity) {
        auto* trigger = new CollisionTriggerComponent();
        trigger->destroy_this_entity_when_triggered = false;
        trigger->skip_self_frames = 0; // searching from the first update
        trigger->radius = RandomInRange(0, 3) == 0 ? 12.0f : 40.0f;
        return Add(entity, trigger);
    };
    std::vector<ZEF::Entity*> holders;
    for (int i = 0; i < 40; ++i) {
        holders.push_back(Entity(RandomFloat(0.0f, 400.0f), RandomFloat(0.0f, 400.0f)));
        make_trigger(holders.back());
    }
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 200; ++i) {
        creatures.push_back(
            Entity(RandomFloat(0.0f, 400.0f), RandomFloat(0.0f, 400.0f), i % 10 == 0 ? "other" : "mortal"));
    }
    const auto* buffer = static_cast<const ZEF::ComponentBuffer<CollisionTriggerComponent>*>(
        mEntities->GetComponentBuffer(GetComponentTypeId<CollisionTriggerComponent>()));
    for (int update = 0; update < 150; ++update) {
        for (ZEF::Entity* creature : creatures) {
            const kuvo::math::CVector2<float> at = creature->GetPosition();
            creature->SetPosition({at.x + RandomFloat(-3.0f, 3.0f), at.y + RandomFloat(-3.0f, 3.0f)});
        }
        for (ZEF::Entity*& holder : holders) {
            auto* trigger = mEntities->GetFirstComponentIncludingDisabled<CollisionTriggerComponent>(holder);
            const kuvo::math::CVector2<float> at = holder->GetPosition();
            switch (RandomInRange(0, 59)) {
            case 0:
                holder->SetPosition({at.x + RandomFloat(-10.0f, 10.0f), at.y + RandomFloat(-10.0f, 10.0f)});
                break;
            case 1:
                holder->SetPosition({RandomFloat(0.0f, 400.0f), RandomFloat(0.0f, 400.0f)});
                break;
            case 2:
                trigger->SetEnabled(holder, !trigger->IsEnabled());
                break;
            case 3:
                trigger->width = RandomFloat(10.0f, 40.0f);
                trigger->radius = RandomInRange(0, 1) ? 10.0f : 50.0f;
                holder->NoteAreaChange();
                break;
            case 4:
                trigger->required_tag = trigger->required_tag == "mortal" ? "other" : "mortal";
                holder->NoteAreaChange();
                break;
            case 5:
                mEntities->RemoveComponent(holder, trigger);
                make_trigger(holder);
                break;
            case 6:
                holder->Kill();
                holder = Entity(RandomFloat(0.0f, 400.0f), RandomFloat(0.0f, 400.0f));
                make_trigger(holder);
                break;
            default:
                break;
            }
        }
        std::vector<Hit> expected;
        for (std::size_t slot = 0; slot < buffer->mComponents.size(); ++slot) {
            const CollisionTriggerComponent* trigger = buffer->mComponents[slot];
            if (!trigger || !trigger->IsEnabled()) {
                continue;
            }
            ZEF::Entity* holder = buffer->mEntities[slot];
            const std::vector<ZEF::Entity*>* tagged = mEntities->GetEntitiesWithTag(trigger->required_tag);
            if (ZEF::Entity* e = ScanFirst(*trigger, holder, tagged)) {
                expected.emplace_back(holder, e);
            }
        }
        ASSERT_EQ(StepHits(), expected) << "update " << update;
    }
}

// A hit's handler changes the triggers after it in the same update, as writing code tells it: one
// switched off, one whose radius shrinks below its candidate, one whose entity is killed (it still
// searches in that update, then goes).
TEST_F(CollisionTriggerTest, TriggersChangedByAHitSearchAsTheyAreNow)
{
    std::vector<ZEF::Entity*> holders;
    std::vector<CollisionTriggerComponent*> triggers;
    for (int i = 0; i < 4; ++i) {
        const float x = 100.0f + 200.0f * static_cast<float>(i);
        holders.push_back(Entity(x, 100.0f));
        triggers.push_back(Add(holders.back(), new CollisionTriggerComponent()));
        triggers.back()->destroy_this_entity_when_triggered = false;
        triggers.back()->skip_self_frames = 0;
        Entity(x + 5.0f, 100.0f, "mortal");
    }
    // The killed holder is asked for by its id: once it is gone, its own memory may hold anything.
    const int32_t killed = holders[3]->mId;
    Step(2);
    ASSERT_EQ(mHits.received.size(), 8u);
    struct OnHit : IMessageHandler<Message_CollisionTriggerHit>
    {
        std::function<void(ZEF::Entity*)> act;
        void HandleMessage(ZEF::Entity* entity, Message_CollisionTriggerHit*) override { act(entity); }
    } on_hit;
    on_hit.act = [&](ZEF::Entity* holder) {
        if (holder == holders[0]) {
            triggers[1]->SetEnabled(holders[1], false);
            triggers[2]->radius = 4.0f;
            holders[2]->NoteAreaChange();
            holders[3]->Kill();
        }
    };
    mHits.received.clear();
    Step();
    ASSERT_EQ(mHits.received.size(), 2u);
    EXPECT_EQ(mHits.received[0].entity, holders[0]);
    EXPECT_EQ(mHits.received[1].entity, holders[3]);
    on_hit.act = [](ZEF::Entity*) {};
    mHits.received.clear();
    triggers[1]->SetEnabled(holders[1], true);
    Step();
    ASSERT_EQ(mHits.received.size(), 2u);
    EXPECT_EQ(mHits.received[1].entity, holders[1]);
    EXPECT_EQ(mEntities->GetEntity(killed), nullptr);
}

// Settled triggers after one whose hit's handler changes the world: one that keeps hitting a creature the
// handler kills, one that found nothing and whose creature the handler moves off its max edge into its
// box, one that found nothing where the handler makes a tagged entity. Each sees the change in that
// update.
TEST_F(CollisionTriggerTest, SettledTriggersAfterAHitSeeWhatItsHandlerChanged)
{
    std::vector<ZEF::Entity*> holders;
    for (int i = 0; i < 4; ++i) {
        holders.push_back(Entity(100.0f + 200.0f * static_cast<float>(i), 100.0f));
        auto* trigger = Add(holders.back(), new CollisionTriggerComponent()); // box 32 x 32, radius 32
        trigger->destroy_this_entity_when_triggered = false;
        trigger->skip_self_frames = 0;
    }
    ZEF::Entity* walker = Entity(100.0f, 100.0f, "mortal");
    ZEF::Entity* victim = Entity(300.0f, 100.0f, "mortal");
    ZEF::Entity* edger = Entity(516.0f, 100.0f, "mortal"); // on the third box's max x edge
    const std::vector<Hit> settled = {{holders[0], walker}, {holders[1], victim}};
    for (int update = 0; update < 3; ++update) {
        ASSERT_EQ(StepHits(), settled) << update;
    }
    struct OnHit : IMessageHandler<Message_CollisionTriggerHit>
    {
        std::function<void()> act;
        void HandleMessage(ZEF::Entity*, Message_CollisionTriggerHit*) override
        {
            std::function<void()> once = std::move(act);
            act = nullptr;
            if (once) {
                once();
            }
        }
    } on_hit;
    on_hit.act = [&] {
        victim->Kill();
        edger->SetPosition({515.0f, 100.0f});
    };
    const std::vector<Hit> moved = {{holders[0], walker}, {holders[2], edger}};
    EXPECT_EQ(StepHits(), moved);
    EXPECT_EQ(StepHits(), moved);
    ZEF::Entity* newcomer = nullptr;
    on_hit.act = [&] { newcomer = Entity(700.0f, 100.0f, "mortal"); };
    const std::vector<Hit> made = StepHits();
    EXPECT_EQ(made, (std::vector<Hit>{{holders[0], walker}, {holders[2], edger}, {holders[3], newcomer}}));
}

// A system that hears hits only through the sprites of the triggers' entities, as a script's system
// hears them through its component.
class SpriteHitHearer : public ZEF::ComponentUpdator<SpriteComponent, SpriteHitHearer, 0>,
                        public MessageListener<SpriteComponent, Message_CollisionTriggerHit>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnMessage(ZEF::Entity* entity, SpriteComponent*, Message_CollisionTriggerHit* message) override
    {
        heard.emplace_back(entity, message->colliding_entity);
        if (on_hit) {
            std::function<void()> once = std::move(on_hit);
            on_hit = nullptr;
            once();
        }
    }
    std::vector<std::pair<ZEF::Entity*, ZEF::Entity*>> heard;
    std::function<void()> on_hit;
};

class HeardTriggerTest : public PropsFixture
{
protected:
    using Hit = std::pair<ZEF::Entity*, ZEF::Entity*>;
    void SetUp() override
    {
        PropsFixture::SetUp();
        MakeHearer();
    }
    void TearDown() override
    {
        mHearer.reset();
        PropsFixture::TearDown();
    }
    void MakeHearer()
    {
        mHearer = std::make_unique<SpriteHitHearer>(GetGlobalEventManager(), mEntities.get());
        mHearer->InitSelf();
        HandOverSprites();
    }
    void HandOverSprites()
    {
        if (mHearer) {
            mHearer->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<SpriteComponent>()));
        }
    }
    std::unique_ptr<SpriteHitHearer> mHearer;
};

// Triggers that stay armed, some of whose entities carry a sprite, among wandering creatures: the hearer
// gets, in slot order, what a scan gives for the triggers with a sprite, update after update, while
// sprites come and go, the hearer is made again, and a handler that hears every entity comes and goes.
TEST_F(HeardTriggerTest, HitsReachWhoHearsThemAsAScanFindsThem)
{
    SetFastRandSeed(29);
    struct Armed
    {
        ZEF::Entity* entity;
        CollisionTriggerComponent* trigger;
        SpriteComponent* sprite;
    };
    std::vector<Armed> triggers;
    for (int i = 0; i < 40; ++i) {
        ZEF::Entity* entity = Entity(RandomFloat(0.0f, 300.0f), RandomFloat(0.0f, 300.0f));
        auto* trigger = Add(entity, new CollisionTriggerComponent());
        trigger->destroy_this_entity_when_triggered = false;
        trigger->skip_self_frames = 0;
        SpriteComponent* sprite = i % 2 == 0 ? Add(entity, new SpriteComponent()) : nullptr;
        triggers.push_back({entity, trigger, sprite});
    }
    HandOverSprites();
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 150; ++i) {
        creatures.push_back(Entity(RandomFloat(0.0f, 300.0f), RandomFloat(0.0f, 300.0f), "mortal"));
    }
    std::unique_ptr<Recorder<Message_CollisionTriggerHit>> everyone;
    for (int update = 0; update < 90; ++update) {
        for (ZEF::Entity* creature : creatures) {
            if (RandomInRange(0, 9) == 0) {
                const kuvo::math::CVector2<float> at = creature->GetPosition();
                creature->SetPosition({at.x + RandomFloat(-3.0f, 3.0f), at.y + RandomFloat(-3.0f, 3.0f)});
            }
        }
        if (update % 7 == 3) {
            Armed& armed = triggers[static_cast<std::size_t>(RandomInRange(0, 39))];
            if (armed.sprite) {
                mEntities->RemoveComponent(armed.entity, armed.sprite);
                armed.sprite = nullptr;
            } else {
                armed.sprite = Add(armed.entity, new SpriteComponent());
                HandOverSprites();
            }
        }
        if (update == 30) {
            mHearer.reset();
        } else if (update == 40) {
            MakeHearer();
        } else if (update == 50) {
            everyone = std::make_unique<Recorder<Message_CollisionTriggerHit>>();
        } else if (update == 60) {
            everyone.reset();
        }
        std::vector<Hit> heard;
        std::vector<Hit> all;
        for (const Armed& armed : triggers) {
            if (ZEF::Entity* e =
                    ScanFirst(*armed.trigger, armed.entity, mEntities->GetEntitiesWithTag("mortal"))) {
                all.emplace_back(armed.entity, e);
                if (armed.sprite && mHearer) {
                    heard.emplace_back(armed.entity, e);
                }
            }
        }
        if (mHearer) {
            mHearer->heard.clear();
        }
        Step();
        ZEF::FlushDeferredComponentDeletes();
        if (mHearer) {
            ASSERT_EQ(mHearer->heard, heard) << "update " << update;
        }
        if (everyone) {
            std::vector<Hit> got;
            for (const auto& received : everyone->received) {
                got.emplace_back(received.entity, received.message.colliding_entity);
            }
            ASSERT_EQ(got, all) << "update " << update;
            everyone->received.clear();
        }
    }
}

// Settled triggers whose hits nobody hears, after one whose hit's handler makes a handler that hears
// everyone: the new handler gets their hits in that same update, in slot order, as every delivery after
// it is made.
TEST_F(HeardTriggerTest, AHandlerMadeByAHitHearsTheHitsAfterItInThatUpdate)
{
    std::vector<ZEF::Entity*> holders;
    std::vector<ZEF::Entity*> creatures;
    for (int i = 0; i < 3; ++i) {
        holders.push_back(Entity(100.0f + 100.0f * static_cast<float>(i), 100.0f));
        auto* trigger = Add(holders.back(), new CollisionTriggerComponent());
        trigger->destroy_this_entity_when_triggered = false;
        trigger->skip_self_frames = 0;
        creatures.push_back(Entity(100.0f + 100.0f * static_cast<float>(i), 100.0f, "mortal"));
    }
    Add(holders[0], new SpriteComponent());
    HandOverSprites();
    Step(3);
    std::unique_ptr<Recorder<Message_CollisionTriggerHit>> everyone;
    mHearer->on_hit = [&] { everyone = std::make_unique<Recorder<Message_CollisionTriggerHit>>(); };
    Step();
    ASSERT_TRUE(everyone);
    // Made during the first delivery, it comes after the hearer in the list and gets that one too.
    ASSERT_EQ(everyone->received.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(everyone->received[i].entity, holders[i]);
        EXPECT_EQ(everyone->received[i].message.colliding_entity, creatures[i]);
    }
}

TEST_F(PressurePlateTest, HitBoxChangesOfASettledCreatureMoveThePlate)
{
    PressurePlateComponent* plate = Plate(); // box x 92..108, y 197..200
    ZEF::Entity* creature = Creature(80.0f, 198.0f);
    auto* hitbox = mEntities->GetFirstComponent<HitboxComponent>(creature);
    hitbox->offset = {-20.0f, 0.0f};
    Step(3);
    const struct
    {
        const char* change;
        std::function<void()> act;
        int32_t state;
    } steps[] = {
        {"mirrored onto the plate", [&] { creature->SetScaleX(-1.0f); }, 1},
        {"switched off", [&] { hitbox->SetEnabled(creature, false); }, 0},
        {"another box added on it (mirrored as the creature is)",
         [&] {
             Add(creature, new HitboxComponent())->offset = {-20.0f, 0.0f};
         },
         1},
        {"that box rewritten away, as writing code tells it",
         [&] {
             auto boxes = mEntities->GetComponentIterator<HitboxComponent>(creature);
             while (HitboxComponent* box = boxes.Next()) {
                 box->aabb_min_x = box->aabb_max_x = -100.0f;
             }
             creature->NoteAreaChange();
         },
         0},
    };
    for (const auto& step : steps) {
        step.act();
        Step(1);
        EXPECT_EQ(plate->state, step.state) << step.change;
    }
}

TEST_F(PressurePlateTest, AHitBoxTouchingAPlateOnABucketLineHoldsIt)
{
    // The plate at (120, 200): its box x 112..128 ends on a bucket line.
    PressurePlateComponent* plate = Plate(20);
    const struct
    {
        float x;
        int32_t state;
    } cases[] = {{129.0f, 1}, {129.01f, 0}, {111.0f, 1}, {110.99f, 0}};
    for (const auto& c : cases) {
        ZEF::Entity* creature = Creature(c.x, 198.0f); // hit box x +-1
        Step(2);
        EXPECT_EQ(plate->state, c.state) << c.x;
        creature->Kill();
        Step(2);
    }
}

} // namespace
