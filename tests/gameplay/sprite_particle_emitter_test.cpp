// The sprite particle emitter: when it emits and how many, the growing position box, and what one
// emission makes of the emitter's members (colour, velocity, placement, layer, quarter turns).

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/sprite_particle_emitter_system.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/hitbox_component.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "support/log_capture.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using ZEF::Entity;

// Runs the real emitter system against global contexts that point into this fixture. SetUp aims
// the physics context and the sprite layers at members, and TearDown has to reset both, or the
// globals would keep pointers into a destroyed test object.
class SpriteParticleEmitterTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        // A fixed seed makes the random counts, positions and hit-box picks repeat from run to
        // run.
        SetFastRandSeed(5);
        GetPhysicsContext() = PhysicsContext();
        // The context holds the address, so the increment in Step moves the clock that the system
        // reads.
        GetPhysicsContext().game_frame = &mFrame;
        SpriteLayers& layers = GetSpriteLayers();
        layers = SpriteLayers();
        layers.particles = &mParticles;
        layers.particle_layer = &mLayer;
        layers.back = &mBack;
        layers.emissive = &mEmissive;
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<SpriteParticleEmitterSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        // Particle sprites are parented to the fixture's layers, so they go before the layers are
        // unhooked below.
        mParticles.Clear();
        mEntities->DestroyAllEntities();
        // Component deletes are deferred; they are flushed while the entity manager and the system
        // still exist.
        ZEF::FlushDeferredComponentDeletes();
        GetSpriteLayers() = SpriteLayers();
        GetPhysicsContext() = PhysicsContext();
        mEntities.reset();
        mSystem.reset();
        LogCapture::TearDown();
    }
    // Makes an entity at (50, 60) with one emitter; the tests subtract 50 from a sprite's x to get
    // its offset from the entity. The sprite file has to be set, because EmitParticle returns null
    // for an empty one.
    SpriteParticleEmitterComponent* Emitter(Entity** entity_out = nullptr)
    {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({50.0f, 60.0f});
        auto* emitter = new SpriteParticleEmitterComponent();
        emitter->sprite_file = "data/entities/props/ember.png";
        mEntities->AddComponent(entity, emitter, true);
        // Fetched after the component is added, so that the system gets the buffer that holds this
        // emitter.
        mSystem->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<SpriteParticleEmitterComponent>()));
        if (entity_out) {
            *entity_out = entity;
        }
        return emitter;
    }
    // Runs one update at the current frame, then advances the clock. The result is an unsigned
    // difference of list sizes, so it equals the number emitted only while nothing removes
    // particles during the update.
    size_t Step()
    {
        const size_t before = mParticles.GetParticles().size();
        mSystem->Update(1.0f / 60.0f);
        ++mFrame;
        return mParticles.GetParticles().size() - before;
    }

    int32_t mFrame = 100;
    CParticleList mParticles;
    as::Sprite mLayer;
    as::Sprite mBack;
    as::Sprite mEmissive;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<SpriteParticleEmitterSystem> mSystem;
};

TEST_F(SpriteParticleEmitterTest, EmitsCountsPerIntervalNearTheCameraOnly)
{
    PhysicsContext& context = GetPhysicsContext();
    context.has_camera = true;
    context.camera_w = 200.0f;
    context.camera_h = 200.0f;
    struct Case
    {
        int count_min, count_max;
        bool camera_bound;
        float camera_distance;
        // Totals over the ten steps: counts of 1 to 3 a frame give 10 to 30, and a fixed count of
        // 2 gives exactly 20.
        size_t min_total, max_total;
    };
    // 10 frames, due every frame.
    const Case cases[] = {
        {3, 1, true, 75.0f, 10, 30}, // bounds in either order
        {2, 2, true, 0.0f, 0, 0},    // distance 0: never, even inside the camera
        {2, 2, false, 0.0f, 20, 20}, // no camera test at all
    };
    for (const Case& c : cases) {
        SpriteParticleEmitterComponent* emitter = Emitter();
        emitter->count_min = c.count_min;
        emitter->count_max = c.count_max;
        emitter->camera_bound = c.camera_bound;
        emitter->camera_distance = c.camera_distance;
        emitter->emission_interval_min_frames = 0;
        emitter->emission_interval_max_frames = 0;
        size_t total = 0;
        for (int i = 0; i < 10; ++i) {
            total += Step();
        }
        EXPECT_GE(total, c.min_total) << c.count_min << " " << c.camera_distance;
        EXPECT_LE(total, c.max_total) << c.count_min << " " << c.camera_distance;
        // The next case must count its own emitter alone. Particles already emitted may stay,
        // since Step measures only the change.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
}

TEST_F(SpriteParticleEmitterTest, PositionBoxGrowsOnlyWhileEmitting)
{
    SpriteParticleEmitterComponent* growing = Emitter();
    growing->expand_randomize_position = {10.0f, 0.0f};
    // A zero upper count does not stop the box from growing; clearing is_emitting, as on the
    // second emitter, does.
    growing->count_max = 0;
    SpriteParticleEmitterComponent* idle = Emitter();
    idle->expand_randomize_position = {10.0f, 0.0f};
    idle->is_emitting = false;
    for (int i = 0; i < 6; ++i) {
        Step();
    }
    // Each side moves by rate times elapsed time: 10 a second over 6 steps of 1/60 s is 1. The
    // tolerance absorbs the rounding of the repeated float additions.
    EXPECT_NEAR(growing->randomize_position.min_x, -1.0f, 1e-5f);
    EXPECT_NEAR(growing->randomize_position.max_x, 1.0f, 1e-5f);
    EXPECT_EQ(idle->randomize_position.max_x, 0.0f);
}

TEST_F(SpriteParticleEmitterTest, OneEmissionShapesItsSpriteFromTheMembers)
{
    Entity* entity = nullptr;
    SpriteParticleEmitterComponent* emitter = Emitter(&entity);
    auto* velocity = new VelocityComponent();
    velocity->mVelocity = {10.0f, -4.0f};
    mEntities->AddComponent(entity, velocity, true);
    // The mirrored scale flips the position box too: offsets of 2 to 6 on x become -6 to -2, the
    // range checked in the loop.
    entity->SetScale({-1.0f, 1.0f});
    emitter->entity_velocity_multiplier = 0.5f;
    emitter->randomize_position = types::aabb{2.0f, 0.0f, 6.0f, 0.0f};
    // The random alpha is added to the colour's and the sum is clamped: 0.9 + 0.5 = 1.4 ends as 1.
    emitter->color.a = 0.9f;
    emitter->randomize_alpha = ValueRange{0.5f, 0.5f};
    // With both flags set the emissive layer wins; the back layer is used once emissive is
    // switched off further down.
    emitter->emissive = true;
    emitter->render_back = true;
    emitter->sprite_random_rotation = true;
    for (int i = 0; i < 20; ++i) {
        CParticle* particle = mSystem->EmitParticle(entity, emitter);
        ASSERT_NE(particle, nullptr);
        as::Sprite* sprite = particle->sprite;
        EXPECT_EQ(sprite->GetAlpha(), 1.0f);
        EXPECT_EQ(sprite->GetParent(), &mEmissive);
        const float dx = sprite->GetX() - 50.0f;
        EXPECT_GE(dx, -6.0f);
        EXPECT_LE(dx, -2.0f);
        // Rotation in units of a quarter turn (pi / 2 radians), so a permitted angle comes out as
        // a whole number.
        const float quarters = sprite->GetRotation() / 1.5707964f;
        EXPECT_NEAR(quarters, std::round(quarters), 1e-4f);
    }
    // Half of the entity's (10, -4). It is still (5, -2) after twenty emissions, so the inherited
    // velocity does not add up from one to the next, and the mirrored scale does not flip it.
    EXPECT_EQ(emitter->velocity.x, 5.0f);
    EXPECT_EQ(emitter->velocity.y, -2.0f);

    emitter->color.a = 0.2f;
    // The lower clamp: 0.2 - 0.5 = -0.3 ends as 0.
    emitter->randomize_alpha = ValueRange{-0.5f, -0.5f};
    emitter->emissive = false;
    CParticle* faded = mSystem->EmitParticle(entity, emitter);
    EXPECT_EQ(faded->sprite->GetAlpha(), 0.0f);
    EXPECT_EQ(faded->sprite->GetParent(), &mBack);

    emitter->sprite_file.clear();
    EXPECT_EQ(mSystem->EmitParticle(entity, emitter), nullptr);
}

// The pick counts every hit box of the chain and answers only an enabled one.
TEST_F(SpriteParticleEmitterTest, HitboxPickCountsDisabledOnesButAnswersOnlyEnabled)
{
    Entity* entity = mEntities->CreateEntity();
    auto* on = new HitboxComponent();
    mEntities->AddComponent(entity, on, true);
    auto* off = new HitboxComponent();
    mEntities->AddComponent(entity, off, true);
    off->SetEnabledRaw(false);
    // Index 1 lies within the count yet answers null, so code that draws an index below the count
    // must still handle null. Indices outside the count, 2 and -1, answer null as well.
    EXPECT_EQ(CountHitboxes(mEntities.get(), entity), 2);
    EXPECT_EQ(EnabledHitboxAt(mEntities.get(), entity, 0), on);
    EXPECT_EQ(EnabledHitboxAt(mEntities.get(), entity, 1), nullptr);
    EXPECT_EQ(EnabledHitboxAt(mEntities.get(), entity, 2), nullptr);
    EXPECT_EQ(EnabledHitboxAt(mEntities.get(), entity, -1), nullptr);
}

// A draw that lands on a switched-off box places the particle with no hit-box offset.
TEST_F(SpriteParticleEmitterTest, ParticlesDrawnOnADisabledHitboxGetNoOffset)
{
    Entity* entity = nullptr;
    SpriteParticleEmitterComponent* emitter = Emitter(&entity);
    emitter->randomize_position_inside_hitbox = true;
    auto* off = new HitboxComponent();
    mEntities->AddComponent(entity, off, true);
    off->SetEnabledRaw(false);
    auto* on = new HitboxComponent();
    on->aabb_min_x = 100.0f;
    on->aabb_max_x = 101.0f;
    mEntities->AddComponent(entity, on, true);
    int offset = 0;
    int plain = 0;
    for (int i = 0; i < 40; ++i) {
        const float dx = mSystem->EmitParticle(entity, emitter)->sprite->GetX() - 50.0f;
        // The enabled box lies 100 to 101 right of the entity, far from the zero offset of a pick
        // that hit the disabled box, so the two outcomes cannot be confused. The final sum proves
        // that no particle landed anywhere else.
        offset += dx >= 100.0f && dx <= 101.0f ? 1 : 0;
        plain += dx == 0.0f ? 1 : 0;
    }
    EXPECT_GT(offset, 0);
    EXPECT_GT(plain, 0) << "the disabled box is drawn too";
    EXPECT_EQ(offset + plain, 40);
}

// Away from the centre of the box the particles were spread over (the position box plus the drawn
// hit box): along a hit box 0..20 a particle short of its middle flies back, one past it outwards.
TEST_F(SpriteParticleEmitterTest, AwayFromCentreMeasuresFromTheMiddleOfTheDrawnHitbox)
{
    Entity* entity = nullptr;
    SpriteParticleEmitterComponent* emitter = Emitter(&entity);
    emitter->randomize_position_inside_hitbox = true;
    emitter->velocity_always_away_from_center = true;
    // Only the length of this vector survives: the 5 pointing down y is turned to point away from
    // the centre. The hit box has no height, so the result is (-5, 0) or (5, 0); a particle at
    // offset 4 gets -5, one at 16 gets 5.
    emitter->velocity = {0.0f, 5.0f};
    auto* hitbox = new HitboxComponent();
    hitbox->aabb_min_x = 0.0f;
    hitbox->aabb_max_x = 20.0f;
    hitbox->aabb_min_y = 0.0f;
    hitbox->aabb_max_y = 0.0f;
    mEntities->AddComponent(entity, hitbox, true);
    int short_of_middle = 0;
    int past_middle = 0;
    for (int i = 0; i < 40; ++i) {
        CParticle* particle = mSystem->EmitParticle(entity, emitter);
        const float dx = particle->sprite->GetX() - 50.0f;
        // Next to the middle at 10 the direction hangs on rounding, so such a particle is not
        // judged.
        if (std::fabs(dx - 10.0f) < 0.01f) {
            continue;
        }
        const float expected = dx < 10.0f ? -5.0f : 5.0f;
        short_of_middle += dx < 10.0f ? 1 : 0;
        past_middle += dx > 10.0f ? 1 : 0;
        EXPECT_NEAR(particle->velocity.x, expected, 1e-4f) << "placed " << dx << " right of the entity";
        EXPECT_NEAR(particle->velocity.y, 0.0f, 1e-4f);
    }
    // Without these two checks the test could pass with particles on one side only.
    EXPECT_GT(short_of_middle, 0);
    EXPECT_GT(past_middle, 0);
}

} // namespace
