// The particle emitter system on a cell world of its own: counts per interval, timers, trails, rings,
// image-animation windows, cells written into the grid and attractors. Fire-style emitters leave
// sparks whose positions the world keeps exactly, which makes placement visible.

#include "component_updators/sprites/particle_emitter_animation.h"
#include "component_updators/sprites/particle_emitter_system.h"
#include "components/audio/audio_loop_component.h"
#include "components/items/material_inventory_component.h"
#include "grid/cells/cell.h"
#include "grid/particles/grid_particles.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace {

using ZEF::Entity;

// Steps the emitter system frame by frame and reads what it leaves in the world: sparks for
// fire-style emitters, grid cells for real particles. Emitter() only prepares a component and its
// entity, so a test can set members before Add() attaches everything and fills the system's
// buffer. Step() then updates once, moves the frame counter on and takes the new sparks away.
// Emitters changed after Add() are seen by the next Step(), which several tests use to move an
// entity or alter an inventory.
class ParticleEmitterSystemTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        // A fixed seed makes the random counts, intervals and angles repeat from run to run.
        SetFastRandSeed(77);
        // The context keeps a pointer to the counter, so raising mFrame in Step() is enough to
        // advance the system's clock.
        GetPhysicsContext().game_frame = &mFrame;
        const auto& rect = mWorld->GetWorldRect();
        // The image has the size of the world, and the particles keep only its address. TearDown
        // takes that address back before the member is destroyed.
        mImage = kuvo::CArray2D<int32_t>(rect.w, rect.h);
        Particles().SetWorldImage(&mImage);
        mSystem = std::make_unique<ParticleEmitterSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        Particles().SetWorldImage(nullptr);
        // The base fixture is taken down while the system still exists, and the system goes last.
        PhysicsSystemsFixture::TearDown();
        mSystem.reset();
    }
    GridParticles& Particles() { return *mWorld->GetGridParticles(); }
    // A fire-style emitter of every frame at (x, y), one particle each time.
    ParticleEmitterComponent* Emitter(float x, float y, Entity** entity_out = nullptr)
    {
        auto* emitter = new ParticleEmitterComponent();
        emitter->emitted_material_name = "sand";
        emitter->custom_style = PARTICLE_EMITTER_CUSTOM_STYLE::FIRE;
        emitter->emission_interval_min_frames = 0;
        emitter->emission_interval_max_frames = 0;
        emitter->count_min = 1;
        emitter->count_max = 1;
        // Until Add() passes it to the entity manager, the emitter is held only by this raw
        // pointer, so each call to Emitter() needs an Add() after it.
        mPending.push_back(emitter);
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        mPendingEntities.push_back(entity);
        if (entity_out) {
            *entity_out = entity;
        }
        return emitter;
    }
    // Adds the emitters made so far (after the test has set their members).
    void Add()
    {
        // The two lists run in parallel: the emitter at index i belongs to the entity at index i.
        for (size_t i = 0; i < mPending.size(); ++i) {
            mEntities->AddComponent(mPendingEntities[i], mPending[i], true);
        }
        mPending.clear();
        mPendingEntities.clear();
        HandBuffer<ParticleEmitterComponent>(*mSystem);
    }
    // One frame of the system; the sparks it made, which the world then forgets.
    std::vector<GridSpark> Step()
    {
        // The update sees the current mFrame, which is raised afterwards. Once Step() returns, the
        // frame just run is therefore mFrame - 1.
        mSystem->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
        ++mFrame;
        std::vector<GridSpark> sparks;
        // Swapping with an empty vector clears the world's list, so each call returns the sparks
        // of one frame and totals count nothing twice.
        sparks.swap(Particles().mSparks);
        return sparks;
    }

    int32_t mFrame = 10;
    kuvo::CArray2D<int32_t> mImage;
    std::unique_ptr<ParticleEmitterSystem> mSystem;
    std::vector<ParticleEmitterComponent*> mPending;
    std::vector<Entity*> mPendingEntities;
};

TEST_F(ParticleEmitterSystemTest, CountsAndIntervalsDecideHowManyAndHowOften)
{
    struct Case
    {
        int32_t count_min, count_max, interval_min, interval_max, emission_chance;
        // Totals are ranges because counts and intervals may be random. With 1 to 3 particles a
        // frame, 30 frames give 30 to 90. With gaps of 10 frames, emission falls on frames 0, 10
        // and 20, which makes the minimum of 3, and gaps of 5 give 6, inside the upper bound of 7.
        size_t min_total, max_total;
    };
    // 30 frames each.
    const Case cases[] = {
        {2, 2, 0, 0, 100, 60, 60}, // both bounds 0: every frame
        {3, 1, 1, 1, 100, 30, 90}, // bounds in either order
        {1, 1, 5, 10, 100, 3, 7},  // every 5 to 10 frames, the first due at once
        {0, 0, 0, 0, 100, 0, 0},   // nothing ever
        {2, 2, 0, 0, 0, 0, 0},     // no chance
    };
    for (const Case& c : cases) {
        ParticleEmitterComponent* emitter = Emitter(100.0f, 100.0f);
        emitter->count_min = c.count_min;
        emitter->count_max = c.count_max;
        emitter->emission_interval_min_frames = c.interval_min;
        emitter->emission_interval_max_frames = c.interval_max;
        emitter->emission_chance = c.emission_chance;
        Add();
        size_t total = 0;
        for (int i = 0; i < 30; ++i) {
            total += Step().size();
        }
        EXPECT_GE(total, c.min_total) << c.count_min << ".." << c.count_max << " every " << c.interval_min;
        EXPECT_LE(total, c.max_total) << c.count_min << ".." << c.count_max << " every " << c.interval_min;
        // Checked for the cases that emit nothing too: the next due frame must not fall behind the
        // frame just run.
        EXPECT_GE(emitter->m_next_emit_frame, mFrame - 1) << "the interval runs on while nothing comes out";
        // Removes this case's emitter, which would otherwise add its particles to the next case's
        // total.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
}

TEST_F(ParticleEmitterSystemTest, TimersAndSwitchesHoldTheEmitter)
{
    Entity* once_entity = nullptr;
    // With a lifetime of one frame, the first update already removes the component, before it
    // could emit.
    Emitter(100.0f, 100.0f, &once_entity)->emitter_lifetime_frames = 1;
    ParticleEmitterComponent* delayed = Emitter(120.0f, 100.0f);
    delayed->delay_frames = 2;
    ParticleEmitterComponent* idle = Emitter(140.0f, 100.0f);
    idle->is_emitting = false;
    idle->delay_frames = 2;
    // An unknown material is reported in the log and gives no particles, so this emitter adds
    // nothing to the counts below.
    Emitter(160.0f, 100.0f)->emitted_material_name = "no_such_material";
    Add();
    EXPECT_TRUE(Step().empty()) << "the one-frame emitter goes before it emits, the delayed one waits";
    // The lookup includes disabled components, so a null result means the emitter was removed and
    // not merely switched off.
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<ParticleEmitterComponent>(once_entity), nullptr);
    EXPECT_NE(TakeLog().find("couldn't find material: no_such_material"), std::string::npos);
    EXPECT_TRUE(Step().empty());
    // A delay of 2 uses up the first two steps, and the third emits. The x position shows that the
    // spark comes from the delayed emitter and none of the others.
    const std::vector<GridSpark> third = Step();
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].x, 120.0f);
    EXPECT_EQ(idle->delay_frames, 2) << "an idle emitter does not count its delay";
    EXPECT_EQ(delayed->delay_frames, 0);
}

TEST_F(ParticleEmitterSystemTest, TrailSpreadsParticlesEveryGapFromTheLastPosition)
{
    Entity* entity = nullptr;
    ParticleEmitterComponent* emitter = Emitter(100.0f, 100.0f, &entity);
    emitter->is_trail = true;
    emitter->trail_gap = 3.0f;
    Add();
    EXPECT_TRUE(Step().empty()) << "a trail that has not moved emits nothing";
    entity->SetPosition({110.0f, 100.0f});
    const std::vector<GridSpark> sparks = Step();
    // The move is 10 long and the gap 3, so 10 / 3 rounds up to 4 particles, spaced 10 / 4 = 2.5
    // apart. They start at the old position, and the new one at 110 gets none.
    ASSERT_EQ(sparks.size(), 4u);
    const float expected[] = {100.0f, 102.5f, 105.0f, 107.5f};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(sparks[i].x, expected[i]);
        EXPECT_FLOAT_EQ(sparks[i].y, 100.0f);
    }
    // The end of this trail is kept as the start of the next.
    EXPECT_EQ(emitter->mExPosition.x, 110.0f);
}

TEST_F(ParticleEmitterSystemTest, RingPutsEveryParticleOnItsSectorAroundTheFacing)
{
    Entity* entity = nullptr;
    ParticleEmitterComponent* emitter = Emitter(200.0f, 200.0f, &entity);
    // Equal bounds fix the radius at 10, so each distance can be checked exactly.
    emitter->area_circle_radius = ValueRange{10.0f, 10.0f};
    emitter->area_circle_sector_degrees = 90.0f;
    emitter->count_min = emitter->count_max = 40;
    entity->SetRotation(kuvo::math::CMat22::FromAngle(0.3f));
    // The scale must not widen the ring: if it did, the sparks would lie 30 away instead of 10.
    entity->SetScale({3.0f, 3.0f});
    Add();
    const std::vector<GridSpark> sparks = Step();
    // Without this check, the loop below would pass on an empty list.
    ASSERT_FALSE(sparks.empty());
    for (const GridSpark& spark : sparks) {
        const float dx = spark.x - 200.0f;
        const float dy = spark.y - 200.0f;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 10.0f, 1e-3f);
        // A sector of 90 degrees reaches 45 degrees, or 0.7854 radians, to each side of the facing
        // at 0.3. These angles stay far from the jump of atan2 at pi, so a plain difference is
        // enough.
        EXPECT_LE(std::fabs(std::atan2(dy, dx) - 0.3f), 0.7854f + 1e-4f);
    }
}

TEST_F(ParticleEmitterSystemTest, AnimationWindowsCoverFramesUntilTheLastThenStopOrLoop)
{
    // The brazier's flame: frame f fills rows 10 - 3f and 9 - 3f of a 9 x 12 image (centre row 6).
    const auto frame_of = [](const GridSpark& spark) { return (11 - static_cast<int>(spark.y - 94.5f)) / 3; };
    for (const bool loop : {false, true}) {
        // With the emitter at y 100.5 and the centre at row 6, image row r lands at 94.5 + r,
        // which frame_of reverses. Rows 7 and 6, for example, give 4 / 3 and 5 / 3, both frame 1
        // in whole numbers.
        ParticleEmitterComponent* emitter = Emitter(100.0f, 100.5f);
        emitter->image_animation_file = "data/entities/props/brazier_flame.png";
        emitter->image_animation_loop = loop;
        // Above every weight: no point is skipped by chance.
        emitter->image_animation_emission_probability = 2.0f;
        Add();
        ASSERT_NE(emitter->m_cached_image_animation, nullptr);
        // The expected windows are written for an animation that ends at frame 3, so another image
        // would make them meaningless.
        ASSERT_EQ(emitter->m_cached_image_animation->last_frame, 3);
        std::vector<std::string> windows;
        for (int i = 0; i < 5; ++i) {
            // The set drops repeated frames and keeps them in rising order, so a step that covers
            // frames 0 and 1 always reads "01".
            std::set<int> frames;
            for (const GridSpark& spark : Step()) {
                frames.insert(frame_of(spark));
            }
            std::string window;
            for (const int frame : frames) {
                window += std::to_string(frame);
            }
            windows.push_back(window);
        }
        // Each step covers two frames and the next starts one frame further on, so neighbouring
        // windows overlap. The fourth would pass the end and holds only frame 3. The fifth starts
        // again at 0 when looping and is empty otherwise.
        const std::vector<std::string> expected = loop ? std::vector<std::string>{"01", "12", "23", "3", "01"}
                                                       : std::vector<std::string>{"01", "12", "23", "3", ""};
        EXPECT_EQ(windows, expected) << (loop ? "looping" : "once");
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
}

TEST_F(ParticleEmitterSystemTest, RealParticlesBecomeCellsOnlyWhereTheCellIsFree)
{
    ParticleEmitterComponent* emitter = Emitter(50.0f, 60.0f);
    emitter->custom_style = PARTICLE_EMITTER_CUSTOM_STYLE::NONE;
    emitter->create_real_particles = true;
    // Only the second emitter's cell is filled, so one step tests a free cell and an occupied one
    // side by side.
    Fill(51, 60, 1, 1, "rock");
    ParticleEmitterComponent* beside = Emitter(51.0f, 60.0f);
    beside->custom_style = PARTICLE_EMITTER_CUSTOM_STYLE::NONE;
    beside->create_real_particles = true;
    Add();
    // The sparks are ignored, because real particles are looked up in the chunk map.
    Step();
    ASSERT_NE(mWorld->GetChunkMap()->GetCell(50, 60), nullptr);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(50, 60)->GetMaterial(), Material("sand"));
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(51, 60)->GetMaterial(), Material("rock"));
}

TEST_F(ParticleEmitterSystemTest, InventorySourceSpraysTheLightestMaterialThatCoversTheCount)
{
    Entity* entity = nullptr;
    ParticleEmitterComponent* emitter = Emitter(100.0f, 100.0f, &entity);
    emitter->use_material_inventory = true;
    // The name's material is taken first, and kept while the inventory holds enough of it: none here.
    emitter->emitted_material_name = "blood";
    emitter->count_min = emitter->count_max = 2;
    Entity* empty_handed = nullptr;
    ParticleEmitterComponent* without = Emitter(140.0f, 100.0f, &empty_handed);
    without->use_material_inventory = true;
    auto* inventory = new MaterialInventoryComponent();
    // This refers to the component's own vector, so the test can change amounts between steps and
    // read the emitter's debits directly.
    std::vector<double>& amounts = inventory->count_per_material_type;
    // The list is indexed by material id and needs an entry for every type before single amounts
    // are set.
    amounts.assign(static_cast<size_t>(mMaterials.GetTypeCount()), 0.0);
    const auto sand = static_cast<size_t>(Material("sand"));
    const auto water = static_cast<size_t>(Material("water"));
    const auto oil = static_cast<size_t>(Material("oil"));
    amounts[sand] = 5.0;
    amounts[water] = 10.0;
    amounts[oil] = 1.0; // lighter, but too little for two particles
    mEntities->AddComponent(entity, inventory, true);
    Add();
    EXPECT_EQ(Step().size(), 2u) << "only the entity with an inventory sprays";
    EXPECT_EQ(emitter->m_material_id, static_cast<int32_t>(water));
    // Two particles are paid for out of 10, which leaves 8.
    EXPECT_EQ(amounts[water], 8.0);
    // No material is chosen without an inventory, although Emitter() gave this one the name
    // "sand".
    EXPECT_EQ(without->m_material_id, -1);
    // The material stays while it covers the count, then the next lightest takes over.
    amounts[water] = 1.0;
    Step();
    // Water at 1 no longer covers two particles, so sand is chosen and drops from 5 to 3. The
    // water left over is not used up.
    EXPECT_EQ(emitter->m_material_id, static_cast<int32_t>(sand));
    EXPECT_EQ(amounts[sand], 3.0);
    EXPECT_EQ(amounts[water], 1.0);
}

// The loop's intensity is the spray's pressure: the inventory's fill over its full amount, times 4 over the
// material's density. Only a loop tagged for the spray plays, and only while a material covers the count.
TEST_F(ParticleEmitterSystemTest, InventorySprayDrivesItsTaggedSoundLoopByPressure)
{
    Entity* entity = nullptr;
    ParticleEmitterComponent* emitter = Emitter(100.0f, 100.0f, &entity);
    emitter->use_material_inventory = true;
    emitter->emitted_material_name = "blood"; // not in the inventory: the spray chooses at once
    emitter->count_min = emitter->count_max = 2;
    // The full amount equals the 10 of water and 6 of sand together, so the first fill is exactly
    // 1.
    emitter->mMaterialInventoryMax = 16;
    auto* inventory = new MaterialInventoryComponent();
    std::vector<double>& amounts = inventory->count_per_material_type;
    amounts.assign(static_cast<size_t>(mMaterials.GetTypeCount()), 0.0);
    const auto water = static_cast<size_t>(Material("water"));
    const auto sand = static_cast<size_t>(Material("sand"));
    amounts[water] = 10.0;
    amounts[sand] = 6.0;
    auto* other_loop = new AudioLoopComponent();
    auto* spray_loop = new AudioLoopComponent();
    spray_loop->AddTag("sound_spray");
    mEntities->AddComponent(entity, inventory, true);
    // The untagged loop is added before the tagged one, so simply taking the entity's first loop
    // would fail the test.
    mEntities->AddComponent(entity, other_loop, true);
    mEntities->AddComponent(entity, spray_loop, true);
    std::vector<std::pair<AudioLoopComponent*, float>> played;
    SetEmitterSprayLoopHook([&played](Entity*, AudioLoopComponent* loop, float intensity) {
        played.push_back({loop, intensity});
    });
    Add();
    const float per_density = 4.0f / mMaterials.GetCellData(static_cast<int32_t>(water))->density;
    Step();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first, spray_loop);
    EXPECT_FLOAT_EQ(played[0].second, 16.0f / 16.0f * per_density) << "a new choice: the amounts that cover";
    Step();
    ASSERT_EQ(played.size(), 2u);
    // The first step left 8 of water and the second leaves 6. With the 6 of sand that makes 12 of
    // 16.
    EXPECT_FLOAT_EQ(played[1].second, 12.0f / 16.0f * per_density) << "kept: what is left after the debit";
    // Each material now holds 1, less than the count of 2, so none can be chosen.
    std::fill(amounts.begin(), amounts.end(), 1.0);
    Step();
    EXPECT_EQ(played.size(), 2u) << "no material covers two particles: no spray, no sound";
    // The hook refers to the local list, so it is taken off before that list goes out of scope.
    SetEmitterSprayLoopHook({});
}

// Cells written into the grid carry the emitter's marks: made by magic in this frame, and fire that sets no
// damage model alight; without the switches they keep the marks of any new cell.
TEST_F(ParticleEmitterSystemTest, CellsWrittenIntoTheGridCarryMagicAndFireMarks)
{
    struct Case
    {
        const char* material;
        bool magic, tame_fire;
    };
    const Case cases[] = {
        {"fire", true, true}, {"fire", false, false}, {"sand", true, true}, {"steam", true, false}};
    float x = 50.0f;
    for (const Case& c : cases) {
        ParticleEmitterComponent* emitter = Emitter(x, 60.0f);
        emitter->custom_style = PARTICLE_EMITTER_CUSTOM_STYLE::NONE;
        emitter->create_real_particles = true;
        emitter->emitted_material_name = c.material;
        emitter->set_magic_creation = c.magic;
        emitter->fire_cells_dont_ignite_damagemodel = c.tame_fire;
        Add();
        // Read before Step(), which raises mFrame: the cell is stamped with the frame in which it
        // was written.
        const int32_t frame = mFrame;
        Step();
        grid::ICell* cell = mWorld->GetChunkMap()->GetCell(static_cast<int32_t>(x), 60);
        ASSERT_NE(cell, nullptr) << c.material;
        EXPECT_EQ(cell->mKeepActive, c.magic ? 1 : 0) << c.material;
        EXPECT_EQ(cell->GetFrameStamp(), c.magic ? frame : grid::kNoFrameStamp) << c.material;
        // The kind is checked before the cast, as only fire cells have this mark. The other branch
        // makes the test fail if the "fire" material gives a cell of another kind, where the check
        // would otherwise be skipped in silence.
        if (cell->GetCellKind() == grid::kCellTypeFire) {
            EXPECT_EQ(static_cast<grid::CFireCell*>(cell)->mIgnitesDamageModels, c.tame_fire ? 0 : 1);
        } else {
            EXPECT_NE(std::string(c.material), "fire");
        }
        // Each case gets a column of its own, because an occupied cell is not overwritten and the
        // earlier emitters stay in place.
        x += 10.0f;
    }
}

TEST_F(ParticleEmitterSystemTest, AttractorFollowsTheEmitterAndGoesWithIt)
{
    Entity* entity = nullptr;
    ParticleEmitterComponent* emitter = Emitter(30.0f, 40.0f, &entity);
    emitter->attractor_force = 5.0f;
    Add();
    // The id is already there after Add(), before the first step. Position and strength are read
    // after one.
    ASSERT_EQ(emitter->m_particle_attractor_id, 0);
    Step();
    const ParticleAttractor& attractor = Particles().GetAttractors()[0];
    EXPECT_EQ(attractor.x, 30.0f);
    EXPECT_EQ(attractor.strength, 5.0f);
    // Removing the component, with the deferred delete carried out, has to give the attractor back
    // although the entity lives on.
    mEntities->RemoveComponent(entity, emitter);
    ZEF::FlushDeferredComponentDeletes();
    // The freed id is given out again.
    EXPECT_EQ(Particles().AddAttractor(), 0);
}

} // namespace
