#pragma once
// LightSystem: gives every LightComponent an additive sprite of the light mask in the world's light
// layer, centred on the entity plus the light's offset and radius wide, tinted by its colour times its
// alpha. Radius, colour and alpha reach the sprite only through UpdateLightSprite: every frame with
// update_properties, else at creation, at a blink, at enabling, and when another system calls it.
// A removed light with a fade-out time fades where it stands and goes 1/60 s after the fade.
// SetLightAlphaFromVelocitySystem makes the entity's first enabled light as bright as the entity is
// fast. Update order 100. Main thread only.

#include "component_framework/component_updator.h"
#include "components/sprites/light_component.h"
#include "components/sprites/set_light_alpha_from_velocity_component.h"

// The light mask every light sprite is made of.
inline constexpr char kLightMaskFile[] = "data/temp/light_mask_inv_pow22_smoothed_center.png";

// Applies radius, colour (low 8 bits of each channel, times mAlpha), the enabled flag and the position to
// the light's sprite; nothing without a sprite or a texture width.
void UpdateLightSprite(ZEF::Entity* entity, LightComponent* light);

// A short light: "data/entities/misc/light.xml" at the position with the radius and colour; with a
// duration above 0 (and a sprite) it fades out over that time as the entity dies. Null when the file
// does not load or has no enabled light.
ZEF::Entity* SpawnLightFlash(ZEF::EntityManager* entities, const kuvo::math::CVector2<float>& position,
                             float duration, float radius, uint32_t r, uint32_t g, uint32_t b);

// The world's light layer changes with the world: every light sprite still held by its component is
// put into the new layer, or taken out of the old one before it goes (the components own them).
void AttachLightSprites(ZEF::EntityManager* entities, as::Sprite* layer);
void DetachLightSprites(ZEF::EntityManager* entities, as::Sprite* layer);

class LightSystem : public ZEF::ComponentUpdator<LightComponent, LightSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, LightComponent* light) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, LightComponent* light) override;
    void OnEnabledChanged(ZEF::Entity* entity, LightComponent* light) override;
    void UpdateComponent(ZEF::Entity* entity, LightComponent* light);
};

class SetLightAlphaFromVelocitySystem
    : public ZEF::ComponentUpdator<SetLightAlphaFromVelocityComponent, SetLightAlphaFromVelocitySystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, SetLightAlphaFromVelocityComponent* component);
};
