// One explosion, start to end, in the order its effects must happen: the responsible entity hears of
// it first, then the look (entities to load, sprite, lightning, shake, light, smoke, electricity), the
// rays through cells and pixel sprites, the damage, the hole, sparks and cracks, the push on bodies and
// verlet bodies, and the sound.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/explosions/explosion_factory.h"
#include "component_updators/explosions/explosion_run.h"
#include "component_updators/explosions/explosion_smoke.h"
#include "components/electricity/electricity_component.h"
#include "components/sprites/light_component.h"
#include "components/world_props/world_state_component.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/rect_animation.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/physics_entries.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"

#include <array>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr float kPi = 3.14159265358979f;
constexpr float kMinSpriteLifetime = 0.05f; // seconds
constexpr float kSparkLifeMin = 5.0f;       // seconds
constexpr float kSparkLifeMax = 10.0f;
constexpr float kSparkStreak = 12.0f; // pixels
constexpr const char* kExplosionBank = "data/audio/Desktop/explosion.snd";
constexpr const char* kElectricityFile = "data/entities/misc/electricity.xml";
constexpr const char* kCrackFile = "data/entities/misc/crack.xml";
// Render mode of the smooth sprite shader and linear filtering, as the light sprites use.
constexpr int kSmoothRenderMode = 3;
constexpr int kLinearFilter = 1;
constexpr int kAdditiveBlend = 5;

// One noise value per ray, filled by the first explosion that needs it and kept for the rest of
// the process. Explosions share the pattern; angle_jitter shifts where each one starts in it.
std::array<float, kExplosionRayCount> gStainNoise{};
bool gStainNoiseFilled = false;

void TellResponsible(const ExplosionRun& run)
{
    if (run.config.impl_send_message_to_this == 0 || !run.entities) {
        return;
    }
    // The id is resolved only now, because a delayed or deferred explosion can run frames after it
    // was recorded and the entity may be gone or killed by then.
    ZEF::Entity* entity = EntityRegistry::GetEntity(run.config.impl_send_message_to_this);
    if (!entity || entity->IsKilled()) {
        return;
    }
    Message_Explosion message;
    message.position = run.centre;
    message.radius = run.radius;
    run.entities->SendMessage(entity, &message);
}

void LoadExplosionEntities(const ExplosionRun& run)
{
    if (run.config.load_this_entity.empty() || !run.entities) {
        return;
    }
    // The setting may name several files separated by commas; each is loaded at the centre.
    for (const std::string& file : kuvo::Split(",", run.config.load_this_entity)) {
        LoadEntity(file, run.entities, run.centre);
    }
}

void ShowExplosionSprite(const ExplosionRun& run)
{
    const ConfigExplosion& config = run.config;
    SpriteLayers& layers = GetSpriteLayers();
    as::Sprite* layer = config.explosion_sprite_emissive ? layers.emissive : layers.particle_layer;
    // All that the sprite needs is checked before it is made, so no sprite is left over without a
    // layer to show it or a particle system to run its lifetime.
    if (config.explosion_sprite.empty() || !layer || !layers.particles) {
        return;
    }
    as::Sprite* sprite = layers.MakeSprite(config.explosion_sprite, kSmoothRenderMode, kLinearFilter);
    if (!sprite) {
        return;
    }
    sprite->SetPosition(run.centre.x, run.centre.y);
    layer->AddChildAt(sprite, 3); // behind the layer's first sprites; appended when it has fewer
    if (config.explosion_sprite_additive) {
        sprite->blend_mode = kAdditiveBlend;
    }
    grid::GridRandomUtility& random = GetExplosionContext().random;
    if (config.explosion_sprite_random_rotation) {
        // Random mirroring on each axis and a rotation in quarter turns vary one image without
        // tilting its pixels off the grid.
        const float sx = random.RandomUpTo(100) < 50 ? -1.0f : 1.0f;
        const float sy = random.RandomUpTo(100) < 50 ? -1.0f : 1.0f;
        sprite->SetScale(sx, sy);
        sprite->SetRotation(static_cast<float>(random.RandomUpTo(3)) * kPi * 0.5f);
    }
    float lifetime = config.explosion_sprite_lifetime;
    // A lifetime of exactly 0 means one pass of the animation: 8 frames of 0.05 seconds give 0.4.
    // Without an animation it stays 0 and the minimum below applies, as it does for a negative
    // setting.
    if (lifetime == 0.0f && sprite->current_rect_animation) {
        lifetime = static_cast<float>(sprite->current_rect_animation->frame_count) *
                   sprite->current_rect_animation->frame_wait;
    }
    auto* particle = new CParticle(sprite);
    particle->lifetime = lifetime > 0.0f ? lifetime : kMinSpriteLifetime;
    layers.particles->AddParticle(particle);
}

void SetBackgroundLightning(const ExplosionRun& run)
{
    if (!run.entities) {
        return;
    }
    auto states = run.entities->GetBufferIterator<WorldStateComponent>();
    if (WorldStateComponent* state = states.NextEnabled()) {
        // Assigned, not added, and only on the first enabled world state: the latest explosion
        // decides the count.
        state->lightning_count = run.config.background_lightning_count;
    }
}

void FlashExplosionLight(const ExplosionRun& run)
{
    const ConfigExplosion& config = run.config;
    if (config.light_enabled) {
        // The light scales with the capped radius of the run, not with the configured one, so a
        // radius that was cut does not light a larger area than it carves.
        SpriteEntries().SpawnLightFlash(run.entities, run.centre, config.light_fade_time,
                                        config.light_radius_coeff * run.radius, config.light_r,
                                        config.light_g, config.light_b);
    }
}

// A count of zero or less, or a run without an entity manager, loads nothing.
void LoadRepeatedly(const ExplosionRun& run, const char* file, int32_t count)
{
    for (int32_t i = 0; run.entities && i < count; ++i) {
        LoadEntity(file, run.entities, run.centre);
    }
}

void ThrowExplosionSparks(const ExplosionRun& run)
{
    const ConfigExplosion& config = run.config;
    if (!config.sparks_enabled || run.spark_material < 0 || !run.world) {
        return;
    }
    grid::GridRandomUtility& random = GetExplosionContext().random;
    const int32_t wanted = ExplosionRandomRange(random, config.sparks_count_min, config.sparks_count_max);
    int32_t made = 0;
    // Places behind rock are rejected, so the attempts are bounded: for 10 wanted sparks at most
    // 50 places are tried, and an explosion shut in on all sides ends with fewer sparks instead of
    // looping on.
    for (int32_t attempt = 0; attempt < 5 * wanted && made < wanted; ++attempt) {
        // Sparks start in the outer two thirds of the radius. Their velocity is four times the
        // offset, so those that start farther out fly faster.
        const float d = random.RandomFloat(run.radius * 0.333f, run.radius);
        const float a = random.RandomFloat(0.0f, 2.0f * kPi);
        const Vec2 o{d * std::cos(a), d * std::sin(a)};
        // Reach is a squared distance, hence the squared length of the offset. A place at or past
        // the end of its ray is skipped.
        if (run.rays.Towards(o.x, o.y).reach <= o.x * o.x + o.y * o.y) {
            continue;
        }
        grid::CellParticle* spark = run.world->GetGridParticles()->CreateCosmeticParticle(
            run.spark_material, run.centre.x + o.x, run.centre.y + o.y, 4.0f * o.x, 4.0f * o.y, 0,
            kSparkLifeMin, kSparkLifeMax, false, false, false);
        if (spark) {
            spark->mFlags |= grid::particle_flags::kStreak; // drawn as a streak along its flight
            spark->mStreakLength = kSparkStreak;
        }
        // Counts accepted places, whether or not a particle came back, so a refused particle is
        // not tried again.
        ++made;
    }
}

void StartExplosionCracks(const ExplosionRun& run)
{
    const ConfigExplosion& config = run.config;
    // The radius must exceed the limit; one equal to it makes no cracks.
    if (run.radius <= static_cast<float>(config.min_radius_for_cracks) || !run.entities) {
        return;
    }
    grid::GridRandomUtility& random = GetExplosionContext().random;
    for (int32_t i = 0; i < config.crack_count; ++i) {
        const float a = random.RandomFloat(0.0f, 2.0f * kPi);
        const Vec2 u{std::cos(a), std::sin(a)};
        // The root turns the squared reach into pixels, which puts the crack where its ray ended,
        // on the edge of what the blast got through.
        const float reach = std::sqrt(run.rays.Towards(u.x, u.y).reach);
        ZEF::Entity* crack =
            LoadEntity(kCrackFile, run.entities, {run.centre.x + reach * u.x, run.centre.y + reach * u.y});
        if (ElectricityComponent* e =
                crack ? run.entities->GetFirstComponent<ElectricityComponent>(crack) : nullptr) {
            // Points the crack outward along its ray, so it runs on into the material and not back
            // into the hole.
            e->mAvgDir = {5.0f * u.x, 5.0f * u.y};
        }
    }
}

void PlayExplosionSound(const ExplosionRun& run)
{
    const ConfigExplosion& config = run.config;
    ExplosionContext& context = GetExplosionContext();
    // A radius equal to the lower limit is still heard. The callback may be unset, and then the
    // explosion is silent.
    if (!config.audio_enabled || run.radius < context.tunables.audio_no_sound_below_radius ||
        !context.play_sound) {
        return;
    }
    std::string event = config.audio_event_name;
    if (event.empty()) {
        // Only without a configured event does the radius choose the sound; a radius equal to the
        // limit takes the small one.
        event = run.radius <= context.tunables.audio_small_sound_max_radius ? "explosion_small" : "explosion";
    }
    context.play_sound(kExplosionBank, event, run.centre, run.radius);
}

// Gives -1 for an empty name or a run without a world, and users of the ids test for that. It
// reads run.world, so the world must be set first.
int32_t MaterialIdOf(const ExplosionRun& run, const std::string& name)
{
    CellFactory* factory = run.world ? run.world->GetCellFactory() : nullptr;
    return factory && !name.empty() ? factory->GetType(name) : -1;
}

// The visible effects that need no rays, which is why DoExplosionNow can call it before they are
// cast. It does rely on the capped radius.
void ExplosionLook(ExplosionRun& run)
{
    const ConfigExplosion& config = run.config;
    ExplosionContext& context = GetExplosionContext();
    LoadExplosionEntities(run);
    ShowExplosionSprite(run);
    SetBackgroundLightning(run);
    if (context.screen_shake) {
        context.screen_shake(config.camera_shake, run.centre);
    }
    FlashExplosionLight(run);
    if (config.particle_effect) {
        // The cast gives null when the layer is missing or is some other kind of sprite, and then
        // the smoke is left out.
        if (auto* layer = dynamic_cast<ParticleEffects*>(GetSpriteLayers().particle_layer)) {
            SpawnSmokeBurst(*layer, run.centre, 1.0f, context.random);
        }
    }
    LoadRepeatedly(run, kElectricityFile, config.electricity_count);
}

} // namespace

const float* ExplosionStainNoise()
{
    if (!gStainNoiseFilled) {
        grid::GridRandomUtility& random = GetExplosionContext().random;
        for (int32_t i = 0; i < kExplosionRayCount; ++i) {
            // A slow wave along the rays from 0 to 0.5 plus a random part of up to 0.5, so values
            // lie between 0 and 1. Ray 0 gets 0.25 to 0.75.
            gStainNoise[i] =
                (std::sin(static_cast<float>(i) / 90.0f) + 1.0f) * 0.25f + random.RandomFloat(0.0f, 0.5f);
        }
        gStainNoiseFilled = true;
    }
    return gStainNoise.data();
}

float ExplosionStainFactor(const ExplosionRun& run, int32_t ray, float d2, float reach)
{
    // The width of the stain ring in squared pixels. With no ring the inverse becomes 0 instead of
    // a division by zero.
    const float span = run.outer_radius * run.outer_radius - run.radius * run.radius;
    const float inverse = span > 0.0f ? 1.0f / span : 0.0f;
    // Is 1 up to the end of the ray and falls to 0 across the ring. With radius 10 and outer
    // radius 20 the span is 300; a cell at d2 250 on a ray of reach 100 gets 1 - 150 / 300 = 0.5.
    // Squared, that leaves a quarter, so the factor is at most 0.25 * 0.7 = 0.175.
    const float t = std::clamp(1.0f - (d2 - reach) * inverse, 0.0f, 1.0f);
    // The shift may run past the last ray, so the index wraps round once. The clamp after it keeps
    // the array access in range for any other value.
    int32_t k = ray + run.angle_jitter;
    if (k >= kExplosionRayCount) {
        k -= kExplosionRayCount;
    }
    k = std::clamp(k, 0, kExplosionRayCount - 1);
    return ExplosionStainNoise()[k] * t * t * GetExplosionContext().random.RandomFloat(0.5f, 0.7f);
}

float CappedExplosionRadius(float radius)
{
    const float cap = GetExplosionContext().tunables.radius_max;
    // Tested before the cap because a comparison with NaN is false, which would let it through. A
    // negative radius is finite and passes unchanged; DoExplosionNow stops at it.
    if (!std::isfinite(radius)) {
        logger_warning << "Warning - explosion_radius " << radius << " is not finite: no explosion\n";
        return 0.0f;
    }
    if (radius > cap) {
        logger_warning << "Warning - explosion_radius " << radius << " is more than " << cap
                       << " (EXPLOSION_RADIUS_MAX): cut to it\n";
        return cap;
    }
    return radius;
}

float CappedStainRadius(float stain)
{
    const float cap = GetExplosionContext().tunables.radius_max;
    // A negative ring is refused too, as it would make the outer radius smaller than the
    // explosion's own.
    if (!std::isfinite(stain) || stain < 0.0f) {
        logger_warning << "Warning - stains_radius " << stain << " is not a size: no stains\n";
        return 0.0f;
    }
    if (stain > cap) {
        logger_warning << "Warning - stains_radius " << stain << " is more than " << cap
                       << " (EXPLOSION_RADIUS_MAX): cut to it\n";
        return cap;
    }
    return stain;
}

void DoExplosionNow(const ConfigExplosion& config, const kuvo::math::CVector2<float>& position,
                    std::vector<double>* digger_counts)
{
    ExplosionRun run(config, position);
    run.digger_counts = digger_counts;
    // The world and the entities are set before the material ids are looked up and the message is
    // sent, since both read them from the run.
    run.world = GetPhysicsContext().grid_world;
    run.entities = DamageEntities();
    run.radius = CappedExplosionRadius(config.explosion_radius);
    run.create_material = MaterialIdOf(run, config.create_cell_material);
    run.spark_material = MaterialIdOf(run, config.spark_material);
    run.dirt_material = MaterialIdOf(run, "explosion_dirt");
    // Sent before the radius is tested, so the responsible entity hears even of an explosion that
    // then does nothing because its radius is zero or refused.
    TellResponsible(run);
    if (run.radius <= 0.0f) {
        return;
    }
    ExplosionContext& context = GetExplosionContext();
    // Fills the shared noise on the first explosion, before any other random draw of this
    // function, and not somewhere in the middle of the staining.
    ExplosionStainNoise();
    // A configured ring of 0 means a share of the radius: radius 20 with a percentage of 0.5 gives
    // a ring of 10 and an outer radius of 30. The cap applies to either source.
    const float stain = CappedStainRadius(config.stains_radius != 0.0f ? config.stains_radius
                                                                       : run.radius * context.tunables.stain_percentage);
    run.outer_radius = run.radius + stain;
    run.angle_jitter = ExplosionRandomRange(context.random, 0, 180);
    ExplosionLook(run);
    if (run.world) {
        if (config.pixel_sprites_enabled) {
            run.sprite_rays.Cast(*run.world->GetCellFactory(), position, run.radius, run.outer_radius,
                                 config.ray_energy, config.max_durability_to_destroy, config.is_digger);
        }
        // Has to happen while the cells still stand. The damage, the hole, sparks, cracks and the
        // push on bodies all read these rays, so they agree on what was sheltered.
        run.rays.Cast(*run.world->GetChunkMap(), position, run.radius, config.ray_energy,
                      config.max_durability_to_destroy, context.random);
    }
    // Precedes the hole, so entities are hurt while the terrain is still as the rays found it.
    if (config.damage_mortals) {
        DamageExplosionEntities(run);
    }
    if (config.hole_enabled && run.world) {
        CarveExplosionHole(run);
    }
    ThrowExplosionSparks(run);
    StartExplosionCracks(run);
    if (config.physics_throw_enabled) {
        PushExplosionBodies(run);
    }
    if (run.radius > 3.0f) {
        // Reaches 1.75 times the outer radius. The strength is half the radius up to 15: a radius
        // of 20 gives 10, and from 30 on it stays at 15.
        PhysicsEntries().AddVerletPush(
            {position.x, position.y, run.outer_radius * 1.75f, std::min(run.radius * 0.5f, 15.0f)});
    }
    PlayExplosionSound(run);
}
