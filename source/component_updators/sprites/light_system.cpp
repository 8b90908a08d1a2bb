/*
 * Keeps one sprite per light in step with its component, from creation to fade-out. The component
 * owns the sprite through its auto-deleter until removal, when the sprite is either deleted at
 * once or handed to a fade tween and a sprite killer. Position is refreshed every frame, while
 * size, colour and visibility pass through UpdateLightSprite, which code changing a light's fields
 * has to call unless update_properties is set. The layer functions move sprites between parents
 * without changing who owns them.
 */
#include "component_updators/sprites/light_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/sprite_tweens.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "utils/easing/easing.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kLightFlashFile[] = "data/entities/misc/light.xml";

// Render mode of the smooth sprite shader, and linear texture filtering.
constexpr int kSmoothRenderMode = 3;
constexpr int kLinearFilter = 1;
// Graphics blend mode: the sprite's colour times its alpha is added, the target's alpha kept.
constexpr int kAdditiveBlend = 5;
// A faded light's sprite outlives its fade by one frame (seconds).
constexpr float kFadeTail = 1.0f / 60.0f;

// The caller must have checked mSprite, which is used here without a test.
void PlaceLightSprite(ZEF::Entity* entity, LightComponent* light)
{
    const kuvo::math::CVector2<float> at = entity->GetPosition();
    light->mSprite->SetPosition(at.x + light->offset_x, at.y + light->offset_y);
}

// Walks the component slots directly, so disabled lights are visited as well; empty slots and
// lights without a sprite are passed over.
template <typename F> void ForEachLight(ZEF::EntityManager* entities, F function)
{
    ZEF::ComponentBufferBase* buffer =
        entities ? entities->GetComponentBuffer(GetComponentTypeId<LightComponent>()) : nullptr;
    for (int32_t slot = 0; buffer && slot < buffer->SlotCount(); ++slot) {
        if (auto* light = static_cast<LightComponent*>(buffer->ComponentAt(slot)); light && light->mSprite) {
            function(light);
        }
    }
}

float Channel(unsigned int value, float alpha)
{
    // Only the low 8 bits count: 300 becomes 44, about 0.17 at full alpha, and 255 at alpha 0.5
    // gives 0.5.
    return static_cast<float>(value % 256u) / 255.0f * alpha;
}

} // namespace

void UpdateLightSprite(ZEF::Entity* entity, LightComponent* light)
{
    as::Sprite* sprite = light->mSprite;
    if (!sprite || sprite->GetTextureSize().x == 0.0f) {
        return;
    }
    // A radius of 128 on a texture 512 wide gives a scale of 0.25, so the radius ends up as the
    // sprite's whole width. The test above keeps a zero width out of this division.
    const float scale = light->radius / sprite->GetTextureSize().x;
    sprite->SetScale(scale, scale);
    sprite->color[0] = Channel(light->r, light->mAlpha);
    sprite->color[1] = Channel(light->g, light->mAlpha);
    sprite->color[2] = Channel(light->b, light->mAlpha);
    sprite->visible = light->mIsEnabled;
    PlaceLightSprite(entity, light);
}

void AttachLightSprites(ZEF::EntityManager* entities, as::Sprite* layer)
{
    ForEachLight(entities, [layer](LightComponent* light) {
        // A sprite that already has a parent stays where it is, so a second call adds nothing
        // twice.
        if (layer && !light->mSprite->GetParent()) {
            layer->AddChild(light->mSprite);
        }
    });
}

void DetachLightSprites(ZEF::EntityManager* entities, as::Sprite* layer)
{
    ForEachLight(entities, [layer](LightComponent* light) {
        if (layer && light->mSprite->GetParent() == layer) {
            layer->RemoveChild(light->mSprite);
        }
    });
}

void LightSystem::OnComponentAddedToEntity(ZEF::Entity* entity, LightComponent* light)
{
    light->mSprite = GetSpriteLayers().MakeSprite(kLightMaskFile, kSmoothRenderMode, kLinearFilter);
    if (!light->mSprite) {
        return;
    }
    as::Sprite* sprite = light->mSprite;
    const as::Vec2 size = sprite->GetSize();
    // Half the size as centre offset makes the sprite's position its middle, which
    // PlaceLightSprite relies on.
    sprite->centre_offset = {size.x * 0.5f, size.y * 0.5f};
    sprite->blend_mode = kAdditiveBlend;
    // Without a layer the sprite stays parentless until AttachLightSprites finds it.
    if (as::Sprite* layer = GetSpriteLayers().lights) {
        layer->AddChild(sprite);
    }
    // Pushes radius and colour once, because UpdateComponent alone only moves the sprite unless
    // the light blinks or has update_properties.
    UpdateLightSprite(entity, light);
    UpdateComponent(entity, light);
    light->AddAutoDeleter(light->mSprite);
}

void LightSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/, LightComponent* light)
{
    as::Sprite* sprite = light->mSprite;
    if (!sprite) {
        return;
    }
    // Given up first, so that the component's auto-deleter leaves it to the fade.
    light->mSprite = nullptr;
    if (light->fade_out_time <= 0.0f) {
        // With mSprite already cleared nobody else would delete the sprite, so it is done here.
        delete sprite;
        return;
    }
    // Static, so that the easing object whose address the tween receives still exists after this
    // function returns.
    static kuvo::easing::Linear::EaseNone linear;
    TweenSpriteAlpha(sprite, 0.0f, light->fade_out_time, &linear, true);
    as::NewSpriteAutoKiller(sprite, light->fade_out_time + kFadeTail);
}

void LightSystem::OnEnabledChanged(ZEF::Entity* entity, LightComponent* light)
{
    if (!light->mSprite) {
        return;
    }
    light->mSprite->visible = light->mIsEnabled;
    if (light->mIsEnabled) {
        // Enabling also brings over radius, colour and alpha values that changed while the light
        // was off.
        UpdateLightSprite(entity, light);
    }
}

void LightSystem::UpdateComponent(ZEF::Entity* entity, LightComponent* light)
{
    if (light->mSprite) {
        PlaceLightSprite(entity, light);
    }
    // A frequency of 0.95 flips the light on about 5% of frames, and 1 or more not at all. The
    // flip goes between 0 and 1, so a partial alpha such as 0.4 turns to 0 and comes back as 1.
    if (light->blinking_freq < 1.0f && RandomFloat(0.0f, 1.0f) > light->blinking_freq) {
        light->mAlpha = light->mAlpha == 0.0f ? 1.0f : 0.0f;
        UpdateLightSprite(entity, light);
    }
    if (light->update_properties) {
        UpdateLightSprite(entity, light);
    }
}

void SetLightAlphaFromVelocitySystem::UpdateComponent(ZEF::Entity* entity,
                                                      SetLightAlphaFromVelocityComponent* component)
{
    LightComponent* light = mEntityManager->GetFirstComponent<LightComponent>(entity);
    if (!light) {
        return;
    }
    const kuvo::math::CVector2<float> at = entity->GetPosition();
    // A speed below the slider's range would divide by nothing: such a light stays fully bright.
    if (component->max_velocity > 0.0f) {
        const float dx = at.x - component->mPrevPosition.x;
        const float dy = at.y - component->mPrevPosition.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        // The distance is per frame and not divided by time: with max_velocity 4, a move of 3
        // gives alpha 0.75 and a move of 10 is capped at 1.
        light->mAlpha = std::min(d, component->max_velocity) / component->max_velocity;
    } else {
        light->mAlpha = 1.0f;
    }
    UpdateLightSprite(entity, light);
    component->mPrevPosition = at;
}

ZEF::Entity* SpawnLightFlash(ZEF::EntityManager* entities, const kuvo::math::CVector2<float>& position,
                             float duration, float radius, uint32_t r, uint32_t g, uint32_t b)
{
    ZEF::Entity* entity = entities ? LoadEntity(kLightFlashFile, entities, position) : nullptr;
    LightComponent* light = entity ? entities->GetFirstComponent<LightComponent>(entity) : nullptr;
    if (!light) {
        return nullptr;
    }
    light->radius = radius;
    light->r = r;
    light->g = g;
    light->b = b;
    // The sprite was made during loading with the file's values, so the new ones have to be pushed
    // before the entity may be killed.
    UpdateLightSprite(entity, light);
    if (duration > 0.0f && light->mSprite) {
        // Must be set before Kill, as the component's removal reads it to choose between fading
        // and deleting. The entity returned is then already killed; without a duration it lives
        // on.
        light->fade_out_time = duration;
        entity->Kill();
    }
    return entity;
}
