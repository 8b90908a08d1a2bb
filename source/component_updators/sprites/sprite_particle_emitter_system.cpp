/*
 * Spawns sprite particles for emitters that are due. UpdateComponent decides when and how many;
 * EmitParticle builds one sprite, places it, hands it to a layer and wraps it in a particle. The
 * helpers must keep their order, because later steps build on or overwrite what earlier ones set,
 * and because each random draw shifts the ones after it. The emitter component is also working
 * state: its position box, velocity and next emission frame are changed as it runs.
 */
#include "component_updators/sprites/sprite_particle_emitter_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/sprites/emitter_math.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/hitbox_component.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using emitter_math::Vec2f;

constexpr int kParticleBlendAdditive = 1;
constexpr float kParticleQuarterTurn = 1.5707964f;

// Climbs to the topmost parent, or returns the entity itself if it has none. Scale, rotation and
// hit boxes are taken from this root, while the spawn point starts at the emitting entity.
ZEF::Entity* EmitterRoot(ZEF::Entity* entity)
{
    while (entity->mParent) {
        entity = entity->mParent;
    }
    return entity;
}

// The box's corners scaled per axis and put back in order (a negative scale mirrors it).
types::aabb ScaledBox(const types::aabb& box, const Vec2f& scale)
{
    // With a scale of -1 an x range of -2 to 6 becomes 2 and -6; the min and max below turn that
    // into -6 to 2, so min stays below max for the random draw.
    const float x0 = box.min_x * scale.x;
    const float x1 = box.max_x * scale.x;
    const float y0 = box.min_y * scale.y;
    const float y1 = box.max_y * scale.y;
    return types::aabb{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// The start angle from the emitter, the entity or the entity's velocity; the velocity component may
// also replace the emitter's velocity.
float StartAngle(ZEF::EntityManager* manager, ZEF::Entity* entity, SpriteParticleEmitterComponent* emitter)
{
    float angle = emitter->use_rotation_from_entity ? emitter_math::EntityAngle(entity) : emitter->rotation;
    // Neither option needs the velocity component, so the lookup is skipped.
    if (!emitter->use_rotation_from_velocity_component && emitter->entity_velocity_multiplier == 0.0f) {
        return angle;
    }
    const auto* velocity = manager->GetFirstComponent<VelocityComponent>(entity);
    if (!velocity) {
        return angle;
    }
    const Vec2f v = velocity->mVelocity;
    if (emitter->use_rotation_from_velocity_component) {
        angle = v.Angle();
    }
    if (emitter->entity_velocity_multiplier != 0.0f) {
        // Stored in the emitter, not in the particle: SetUpParticle reads it later, and the value
        // remains there after this emission.
        emitter->velocity = v * emitter->entity_velocity_multiplier;
    }
    return angle;
}

void ShapeSprite(as::Sprite& sprite, const SpriteParticleEmitterComponent& emitter, float angle)
{
    const kuvo::CColorFloat& color = emitter.color;
    // The random part can push alpha out of range, so it is clamped: 0.9 plus 0.3 gives 1.
    const float alpha = std::clamp(color.a + RandomFromValueRange(emitter.randomize_alpha), 0.0f, 1.0f);
    sprite.color = {color.r, color.g, color.b, alpha};
    sprite.SetRotation(RandomFromValueRange(emitter.randomize_rotation) + angle);
}

void TurnSprite(as::Sprite& sprite, const SpriteParticleEmitterComponent& emitter)
{
    const Vec2f scale = emitter.scale + RandomPointInAABB(emitter.randomize_scale);
    sprite.SetScale(scale.x, scale.y);
    const ValueRange& coeff = emitter.randomize_animation_speed_coeff;
    // A range of 0 to 0 means no change of speed; multiplying by it would make frame_wait 0.
    if (coeff.min != 0.0f || coeff.max != 0.0f) {
        sprite.frame_wait *= RandomFromValueRange(coeff);
    }
    if (emitter.sprite_random_rotation) {
        if (RandomInRange(0, 100) < 50) {
            sprite.SetScaleX(-sprite.GetScaleX());
        }
        if (RandomInRange(0, 100) < 50) {
            sprite.SetScaleY(-sprite.GetScaleY());
        }
        // Picks 0, 1, 2 or 3 quarter turns, and replaces the angle that ShapeSprite set rather
        // than adding to it. This is why TurnSprite has to run after ShapeSprite.
        sprite.SetRotation(static_cast<float>(RandomInRange(0, 3)) * kParticleQuarterTurn);
    }
    if (emitter.additive) {
        sprite.blend_mode = kParticleBlendAdditive;
    }
}

// Emissive takes precedence over render_back. The result can be null, which EmitParticle checks
// before adding the sprite.
as::Sprite* LayerFor(const SpriteParticleEmitterComponent& emitter)
{
    const SpriteLayers& layers = GetSpriteLayers();
    // Without an emissive layer the particle shows as one that is not emissive.
    if (emitter.emissive && layers.emissive) {
        return layers.emissive;
    }
    return emitter.render_back ? layers.back : layers.particle_layer;
}

// Copies the emitter's settings and adds a fresh random part to lifetime, velocity and spin, so
// particles of one batch differ. The lifetime comes as an argument because EmitParticle may have
// taken it from the animation.
void SetUpParticle(CParticle& particle, const SpriteParticleEmitterComponent& emitter, float lifetime)
{
    particle.delay = emitter.delay;
    particle.lifetime = lifetime + RandomFromValueRange(emitter.randomize_lifetime);
    const kuvo::CColorFloat& change = emitter.color_change;
    particle.color_rates[0] = change.r;
    particle.color_rates[1] = change.g;
    particle.color_rates[2] = change.b;
    particle.color_rates[3] = change.a;
    particle.velocity = emitter.velocity + RandomPointInAABB(emitter.randomize_velocity);
    particle.gravity = emitter.gravity;
    particle.drag = emitter.velocity_slowdown;
    particle.rotation_speed =
        emitter.angular_velocity + RandomFromValueRange(emitter.randomize_angular_velocity);
    particle.align_to_velocity = emitter.use_velocity_as_rotation;
    particle.scale_speed = emitter.scale_velocity;
}

} // namespace

HitboxComponent* EnabledHitboxAt(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t n)
{
    if (n < 0) {
        return nullptr;
    }
    ZEF::ComponentIterator<HitboxComponent> it = manager->GetComponentIterator<HitboxComponent>(entity);
    HitboxComponent* hitbox = it.Next();
    // Disabled boxes use up a number too, as they do in CountHitboxes, so a draw from 0 to count -
    // 1 stays within the chain.
    for (int32_t i = 0; hitbox && i < n; ++i) {
        hitbox = it.Next();
    }
    return hitbox && hitbox->IsEnabled() ? hitbox : nullptr;
}

int32_t CountHitboxes(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    ZEF::ComponentIterator<HitboxComponent> it = manager->GetComponentIterator<HitboxComponent>(entity);
    int32_t n = 0;
    while (it.Next()) {
        ++n;
    }
    return n;
}

bool IsNearCameraRect(const ZEF::Entity* entity, float distance)
{
    // Compares squares to save a square root. A distance of 0 is never near, not even inside the
    // rectangle, as 0 < 0 is false.
    return GetPhysicsContext().DistanceToCameraSquared(entity->GetPosition()) < distance * distance;
}

void SpriteParticleEmitterSystem::UpdateComponent(ZEF::Entity* entity,
                                                  SpriteParticleEmitterComponent* emitter)
{
    if (!emitter->is_emitting) {
        return;
    }
    // The box grows before the camera and frame tests, so it keeps widening between emissions and
    // away from the camera. An expansion of 4 with a time step of 0.5 moves each side out by 2.
    const Vec2f grow = emitter->expand_randomize_position * mDeltaTime;
    types::aabb& box = emitter->randomize_position;
    box.min_x -= grow.x;
    box.min_y -= grow.y;
    box.max_x += grow.x;
    box.max_y += grow.y;
    // Leaves mNextEmitFrame alone, so an emitter that became due while far away emits in the first
    // update that finds it near again.
    if (emitter->camera_bound && !IsNearCameraRect(entity, emitter->camera_distance)) {
        return;
    }
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    if (frame < emitter->mNextEmitFrame) {
        return;
    }
    // Counted from the current frame, not from the frame that was due, so missed emissions are not
    // made up: due at 100 but run at 130 with a drawn interval of 10, the next is at 140.
    emitter->mNextEmitFrame =
        frame + RandomBetween(emitter->emission_interval_min_frames, emitter->emission_interval_max_frames);
    const int32_t count = RandomBetween(emitter->count_min, emitter->count_max);
    // A count of 0 emits nothing, yet the interval above has already been used up.
    for (int32_t i = 0; i < count; ++i) {
        EmitParticle(entity, emitter);
    }
}

CParticle* SpriteParticleEmitterSystem::EmitParticle(ZEF::Entity* entity,
                                                     SpriteParticleEmitterComponent* emitter)
{
    // Comes first because it may rewrite emitter->velocity, which SetUpParticle reads further
    // down.
    const float angle = StartAngle(mEntityManager, entity, emitter);
    if (!emitter->entity_file.empty()) {
        LoadEntity(emitter->entity_file, mEntityManager, entity->GetPosition());
    }
    const SpriteLayers& layers = GetSpriteLayers();
    if (emitter->sprite_file.empty() || !layers.particles) {
        return nullptr;
    }
    ZEF::Entity* root = EmitterRoot(entity);
    as::Sprite* sprite = layers.MakeSprite(emitter->sprite_file, 0, 0);
    if (emitter->sprite_centered) {
        sprite->centre_offset = sprite->GetSize() * 0.5f;
    }
    const types::aabb box = ScaledBox(emitter->randomize_position, root->GetTransform().scale);
    ShapeSprite(*sprite, *emitter, angle);
    const Vec2f spawn = entity->GetPosition() + RandomPointInAABB(box);
    sprite->SetPosition(spawn.x, spawn.y);
    TurnSprite(*sprite, *emitter);
    types::aabb drawn_hitbox{0.0f, 0.0f, 0.0f, 0.0f};
    if (emitter->randomize_position_inside_hitbox) {
        // Drawn among all the root's boxes: a draw that lands on a switched-off one adds no offset.
        const int32_t n = CountHitboxes(mEntityManager, root);
        // The test of n keeps an entity without hit boxes from drawing out of an empty range.
        HitboxComponent* hitbox =
            n > 0 ? EnabledHitboxAt(mEntityManager, root, RandomInRange(0, n - 1)) : nullptr;
        if (hitbox) {
            const float x = RandomFloat(hitbox->aabb_min_x, hitbox->aabb_max_x);
            const float y = RandomFloat(hitbox->aabb_min_y, hitbox->aabb_max_y);
            sprite->SetPosition(sprite->GetX() + x, sprite->GetY() + y);
            drawn_hitbox = {hitbox->aabb_min_x, hitbox->aabb_min_y, hitbox->aabb_max_x, hitbox->aabb_max_y};
        }
    }
    const Vec2f about = root->GetPosition();
    // Turns the whole offset from the root, so it must follow both the position draw and the hit
    // box draw for them to rotate with the root.
    const Vec2f turned =
        about + emitter_math::Rotate(emitter_math::EntityAngle(root), sprite->GetPosition() - about);
    sprite->SetPosition(turned.x, turned.y);
    // Without a layer the sprite is not added to the display, but its particle is still made.
    if (as::Sprite* layer = LayerFor(*emitter)) {
        layer->AddChild(sprite);
    }
    float lifetime = emitter->lifetime;
    const as::RectAnimation* animation = sprite->current_rect_animation;
    // A lifetime of 0 stands for one run of the animation: 8 frames of 0.1 last 0.8. The random
    // part is added afterwards in SetUpParticle.
    if (lifetime == 0.0f && animation) {
        lifetime = static_cast<float>(animation->frame_count) * animation->frame_wait;
    }
    CParticle* particle = layers.particles->AddParticle(new CParticle(sprite));
    SetUpParticle(*particle, *emitter, lifetime);
    if (emitter->velocity_always_away_from_center) {
        const types::aabb& rp = emitter->randomize_position;
        const Vec2f scale = root->GetTransform().scale;
        // The centre of the box the particles were spread over: the position box plus the drawn
        // hit box, corner by corner.
        const types::aabb& hb = drawn_hitbox;
        const Vec2f centre(((rp.min_x + hb.min_x) + (rp.max_x + hb.max_x)) * 0.5f * scale.x,
                           ((rp.min_y + hb.min_y) + (rp.max_y + hb.max_y)) * 0.5f * scale.y);
        const Vec2f away = (sprite->GetPosition() - entity->GetPosition() - centre).Normalized();
        // Only the direction is replaced; the speed drawn in SetUpParticle is kept. A velocity of
        // (3, 4) has speed 5, so with an away direction of (0, -1) it becomes (0, -5).
        const float speed = std::sqrt(emitter_math::LengthSquared(particle->velocity));
        particle->velocity = away * speed;
    }
    // A step of zero time, made once the velocity is final.
    particle->Update(0.0f);
    return particle;
}
