#pragma once
// SpriteSystem: keeps one display-list sprite per sprite component. It makes the sprite when the
// component is added (and whenever it is missing), puts it into the UI root, the emissive layer, the
// fog-of-war hole layer or the world's render list (GetSpriteLayers), and every frame copies the
// entity's transform and the component's offsets, alpha, visibility and requested rect animation into
// it, sending the animation's frame events to the entity as named events. Every 64th platform frame a
// creation pass before the per-frame pass re-creates sprites whose image_file changed and refreshes
// texts. Update order 500, after the systems that change sprite components in the frame.
//
// The sprite belongs to its component (an auto-deleter frees it with the component); its render-list
// entry is removed when the component is being removed. Main thread only.

#include "component_framework/component_updator.h"
#include "components/sprites/sprite_component.h"

class SpriteSystem : public ZEF::ComponentUpdator<SpriteComponent, SpriteSystem, 1>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 500; }

    void OnComponentAddedToEntity(ZEF::Entity* entity, SpriteComponent* component) override
    {
        CreateSprite(entity, component);
    }
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, SpriteComponent* component) override;
    void OnEnabledChanged(ZEF::Entity* entity, SpriteComponent* component) override;

    // Makes or re-makes the sprite when it is missing or image_file changed, and keeps a text sprite's
    // text equal to `text`. Other systems call it right after changing image_file or rect_animation.
    static void CreateSprite(ZEF::Entity* entity, SpriteComponent* component);

    void PeriodicUpdateComponent(ZEF::Entity* entity, SpriteComponent* component)
    {
        CreateSprite(entity, component);
    }
    void UpdateComponent(ZEF::Entity* entity, SpriteComponent* component);

private:
    void PlayRequestedAnimation(SpriteComponent* component);
    void SendFrameEvents(ZEF::Entity* entity, const as::Sprite& sprite);
};

// Takes the sprite out of its render list, when it is in one.
void RemoveSpriteFromRenderList(SpriteComponent* component);
// The component lets go of its sprite: out of its render list, held no more (the component neither draws
// nor deletes it again). The caller owns what is returned; null when the component held none.
as::Sprite* DetachSprite(SpriteComponent* component);
// Takes the sprite out of its render list and deletes it, so that the next frame makes it anew from
// image_file.
void ReleaseSprite(SpriteComponent* component);
// Stores the depth and moves the render-list entry with it.
void SetSpriteZIndex(SpriteComponent* component, float z);
// The depth just in front of (negative offset) or behind the other entity's sprites (those carrying the
// component tag, or all for an empty tag): the nearest (or farthest) of their depths plus the offset.
// Without such sprites the component keeps its own depth.
void SetSpriteZIndexRelativeTo(ZEF::EntityManager* manager, SpriteComponent* component, ZEF::Entity* other,
                               const std::string& tag, float offset);
