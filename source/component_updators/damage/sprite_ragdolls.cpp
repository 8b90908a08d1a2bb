// What the sprite deaths leave: the dead entity's visible sprites become rigid bodies of cells of the
// ragdoll material (frozen blue, converted, or as drawn), pushed by the entity's own motion and the
// killing hit and set spinning; a disintegrated one bursts into loose particles of its pixels.

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/damage/ragdoll_loader.h"
#include "components/damage/damage_model_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_bodies.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/rigid_bodies/box2d_converts.h"

#include <box2d/b2_body.h>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// What is common to all sprites of one death, filled once by CreateSpriteRemains and passed
// unchanged through the walk over sprites and children.
struct SpriteDeath
{
    // The cell type of the chosen material; values below 1 end the work before any sprite is
    // touched.
    int32_t material = 0;
    RAGDOLL_FX::Enum effect = RAGDOLL_FX::NO_RAGDOLL_FILE;
    Vec2 velocity;
    // Borrowed from the caller and read without a null check, so it must be set before the walk
    // and outlive it.
    const Damage* damage = nullptr;
};

// Both parts of the push grow with the body's mass, so light and heavy pieces gain the same speed
// from it.
void PushSpriteBody(b2Body* body, const SpriteDeath& death)
{
    const float m = body->GetMass();
    const Vec2 impulse(death.velocity.x * Box2DToWorldScale(m) + death.damage->ragdoll_impulse.x * m,
                       death.velocity.y * Box2DToWorldScale(m) + death.damage->ragdoll_impulse.y * m);
    const Vec2 scaled = WorldToBox2DScale(impulse);
    // Applied at the centre of mass, where an impulse causes no rotation; the spin is therefore
    // added separately.
    body->ApplyLinearImpulse(b2Vec2(scaled.x, scaled.y), body->GetWorldCenter(), true);
    // Drawn before the type test, so the random sequence advances the same for bodies that cannot
    // spin.
    const float spin = GetDamageContext().random.RandomFloat(-4.0f, 4.0f);
    if (body->GetType() == b2_dynamicBody) {
        body->SetAwake(true);
        body->SetAngularVelocity(body->GetAngularVelocity() + spin);
    }
}

// Each drawn pixel flies off as a particle of the material in its own colour.
void DisintegrateSpritePixels(int32_t x, int32_t y, const kuvo::CArray2D<uint32_t>& block, int32_t material)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    GridParticles* particles = world ? world->GetGridParticles() : nullptr;
    if (!particles) {
        return;
    }
    grid::GridRandomUtility& random = GetDamageContext().random;
    for (int32_t row = 0; row < block.GetHeight(); ++row) {
        for (int32_t column = 0; column < block.GetWidth(); ++column) {
            const uint32_t argb = block.GetData()[column + row * block.GetWidth()];
            // True when the top byte, the alpha, is 0: fully transparent pixels leave no particle.
            if (argb <= 0x00FFFFFFu) {
                continue;
            }
            // Swaps the red and blue bytes and keeps alpha and green: 0xFF112233 becomes
            // 0xFF332211.
            const uint32_t color = (argb & 0xFF00FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
            // Up to 100 either way on each axis, drawn independently, so the pixels scatter in all
            // directions.
            const float vx = 0.5f * random.RandomFloat(-200.0f, 200.0f);
            const float vy = 0.5f * random.RandomFloat(-200.0f, 200.0f);
            particles->CreateCosmeticParticle(material, static_cast<float>(x + column),
                                              static_cast<float>(y + row), vx, vy, color, 3.0f, 7.0f, false,
                                              false, true);
        }
    }
}

// Hidden sprites leave nothing under any effect. Glowing ones and those that opt out are skipped
// too, except in a disintegration, which takes every visible sprite.
bool SpriteLeavesRemains(const SpriteComponent& sprite, RAGDOLL_FX::Enum effect)
{
    if (!sprite.mSprite || !sprite.visible) {
        return false;
    }
    return effect == RAGDOLL_FX::DISINTEGRATED ||
           !(sprite.emissive || sprite.additive || sprite.never_ragdollify_on_death);
}

b2Body* SpriteBody(grid::GridWorld& world, SpriteComponent& sprite, const SpriteDeath& death)
{
    switch (death.effect) {
    case RAGDOLL_FX::FROZEN:
        // The blue tint is written into the sprite itself, before the body is made from it. Its
        // alpha is kept when the colour has a fourth entry, otherwise it becomes 1.
        sprite.mSprite->color = {0.0f, 0.5f, 1.0f,
                                 sprite.mSprite->color.size() > 3 ? sprite.mSprite->color[3] : 1.0f};
        return SpriteToPhysicsBody(world, *sprite.mSprite, death.material, kuvo::math::CXForm<float>{},
                                   false);
    case RAGDOLL_FX::CONVERT_TO_MATERIAL:
        // Takes the material named by the hit, not the one of the ragdoll choice used by the other
        // cases.
        return SpriteToPhysicsBody(world, *sprite.mSprite, death.damage->ragdoll_material,
                                   kuvo::math::CXForm<float>{}, true);
    case RAGDOLL_FX::NO_RAGDOLL_FILE:
        return SpriteToPhysicsBody(world, *sprite.mSprite, death.material, kuvo::math::CXForm<float>{},
                                   false);
    default:
        // Other effects make no body, and the caller then has nothing to push.
        return nullptr;
    }
}

void RagdollifyEntitySprites(ZEF::EntityManager* manager, ZEF::Entity* entity, const SpriteDeath& death)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    auto sprites = manager->GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = sprites.Next()) {
        if (!SpriteLeavesRemains(*sprite, death.effect)) {
            continue;
        }
        if (death.effect == RAGDOLL_FX::DISINTEGRATED) {
            // Handled before the body path, since the pixels become particles and there is no body
            // to push. The callback checks for the world itself.
            ConvertSpritePixels(*sprite->mSprite, death.material, DisintegrateSpritePixels);
            continue;
        }
        // Without a grid world, or when no body comes back, the sprite is passed over and the walk
        // goes on.
        if (b2Body* body = world ? SpriteBody(*world, *sprite, death) : nullptr) {
            PushSpriteBody(body, death);
        }
    }
}

// Goes depth first, the entity before its children. Descendants at any depth get the dead entity's
// velocity and the same hit, not a motion of their own.
void RagdollifyTree(ZEF::EntityManager* manager, ZEF::Entity* entity, const SpriteDeath& death)
{
    RagdollifyEntitySprites(manager, entity, death);
    if (!entity->mChildren) {
        return;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        RagdollifyTree(manager, child, death);
    }
}

} // namespace

void CreateSpriteRemains(ZEF::EntityManager* manager, ZEF::Entity* entity, const DamageModelComponent& model,
                         const RagdollChoice& choice, const Damage& damage, const Vec2& own_push)
{
    const CellFactory* materials = grid::GetMaterialRegistry();
    SpriteDeath death;
    // Without a registry the type becomes -1, which takes the same early exit as any other type
    // below 1.
    death.material = materials ? materials->GetType(choice.material) : -1;
    death.effect = choice.effect;
    death.velocity = own_push;
    death.damage = &damage;
    // This holds for conversions too: although their cells use the hit's material, an unusable
    // chosen material still leaves no remains.
    if (death.material < 1) {
        return;
    }
    if (model.ragdollify_child_entity_sprites) {
        RagdollifyTree(manager, entity, death);
    } else {
        RagdollifyEntitySprites(manager, entity, death);
    }
}
