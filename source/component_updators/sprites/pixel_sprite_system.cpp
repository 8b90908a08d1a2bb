#include "component_updators/sprites/pixel_sprite_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_combat.h"
#include "gameplay_utils/contexts/physics_context.h"

namespace {

// The damage kind a destroyed pixel sprite reports with its entity's death.
constexpr int kPixelSpriteDamageBit = 0x200;

} // namespace

void PixelSpriteSystem::OnComponentAddedToEntity(ZEF::Entity* entity, PixelSpriteComponent* component)
{
    if (!component->mPixelSprite && !component->image_file.empty()) {
        const kuvo::math::CVector2<float> at = entity->GetPosition();
        PixelSprite* sprite =
            CreatePixelSprite(component->image_file, component->anchor_x, component->anchor_y, at.x, at.y);
        sprite->SetMaterial(component->material);
        sprite->mDiggable = component->diggable;
        sprite->mCleanOverlappingPixels = component->clean_overlapping_pixels;
        sprite->mCreateRigidBodies = component->create_box2d_bodies ? 1 : 0;
        component->mPixelSprite = sprite;
    }
    // Bodies of sprites do not travel with the saved world: a tree read back stands on a new one.
    PixelSprite* sprite = component->mPixelSprite;
    if (sprite && sprite->NeedsImageBody() && GetPhysicsContext().grid_world) {
        sprite->CreateImageBody(*GetPhysicsContext().grid_world);
    }
    component->AddAutoDeleter(component->mPixelSprite);
}

void PixelSpriteSystem::UpdateComponent(ZEF::Entity* entity, PixelSpriteComponent* component)
{
    PixelSprite* sprite = component->mPixelSprite;
    if (!sprite) {
        return;
    }
    // A body carries its sprite (the world step moves it there); only a free sprite follows the entity.
    if (!sprite->GetBody()) {
        const kuvo::math::CVector2<float> at = entity->GetPosition();
        sprite->SetPosition(at.x, at.y);
    }
    if (!component->kill_when_sprite_dies || !sprite->mEmptied) {
        return;
    }
    Message_Death death;
    death.damage_type_bit_field = kPixelSpriteDamageBit;
    death.damage_message = "pixel sprite destroyed";
    mEntityManager->SendMessage(entity, &death);
    entity->Kill();
}
