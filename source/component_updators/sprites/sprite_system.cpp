/*
 * Turns sprite components into display sprites and keeps them in step with their entities.
 * CreateSprite decides whether a sprite must be built; BuildSprite then releases the old one,
 * makes and places the new one, and applies filtering, in that order, since filtering needs the
 * render-list handle that placing stores. UpdateComponent creates a missing sprite, then copies
 * transform, offset, visibility and alpha before it handles the animation and its events. A
 * non-null mRenderList marks a sprite held by the render list, and the depth, slot and removal
 * functions rely on it.
 */
#include "component_updators/sprites/sprite_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/sprites/entity_auto_killer.h"
#include "component_updators/sprites/sprite_queries.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "gameplay_utils/sprites/world_sprites.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Blend modes of the display list.
constexpr int kSpriteBlendAdditive = 1;
constexpr int kSpriteBlendFogOfWarHole = 4;
// Shader parameters of a shaded sprite drawn with smooth filtering, and the linear filter mode.
constexpr int kSmoothShaderA = 3;
constexpr int kSmoothShaderB = 1;
constexpr int kLinearFilter = 1;
constexpr int kNearestFilter = 2;
// An entity whose sprite has no animation length dies this long after the sprite was made.
constexpr float kShortestAutoKill = 0.05f;
// A container depth of exactly this appends the sprite after the container's children.
constexpr float kAppendDepth = -1.0f;

// Text is drawn with the smooth sprite program and nearest filtering, so glyphs stay crisp.
as::Sprite* NewTextSprite(const SpriteComponent& component)
{
    // Without a graphics device an empty text sprite is made, so CreateSprite still has an object
    // to set the text on.
    as::Sprite* sprite =
        HasGraphicsDevice() ? as::LoadTextSprite(component.image_file) : new as::TextSprite();
    if (ISpritePrograms* programs = GetSpritePrograms()) {
        sprite->shader = programs->GetProgram(kSmoothShaderA);
    }
    sprite->texture_filter_mode = kNearestFilter;
    return sprite;
}

as::Sprite* NewSprite(const SpriteComponent& component)
{
    // Text is tested first, so smooth_filtering has no say in how a text sprite is made.
    if (component.is_text_sprite) {
        return NewTextSprite(component);
    }
    const bool smooth = component.smooth_filtering;
    return GetSpriteLayers().MakeSprite(component.image_file, smooth ? kSmoothShaderA : 0,
                                        smooth ? kSmoothShaderB : 0);
}

void PutIntoContainer(as::Sprite* container, as::Sprite* sprite, float z)
{
    if (!container) {
        return;
    }
    if (z == kAppendDepth) {
        container->AddChild(sprite);
        return;
    }
    // The depth becomes a child index by dropping its fraction: 2.7 inserts at 2.
    container->AddChildAt(sprite, static_cast<int>(z));
}

// Picks a single home, in the order UI, emissive, fog-of-war hole, render list. An emissive sprite
// falls through to the later choices when there is no emissive layer, but a UI or hole sprite
// whose container is missing is put nowhere.
void Place(SpriteComponent* component, as::Sprite* sprite)
{
    const SpriteLayers& layers = GetSpriteLayers();
    if (component->ui_is_parent) {
        PutIntoContainer(layers.ui_root, sprite, component->z_index);
    } else if (component->emissive && layers.emissive) {
        PutIntoContainer(layers.emissive, sprite, component->z_index);
    } else if (component->fog_of_war_hole) {
        sprite->blend_mode = kSpriteBlendFogOfWarHole;
        PutIntoContainer(layers.fog_of_war_hole, sprite, component->z_index);
    } else if (layers.render_list) {
        // Only this branch stores a list and handle, so depth changes and shader slots have no
        // effect on sprites placed in a container.
        component->mRenderListHandle = layers.render_list->Add(sprite, component->z_index);
        component->mRenderList = layers.render_list;
        // The list's entry decides the program of a sprite it holds.
        if (auto* shaded = dynamic_cast<ShadedSprite*>(sprite)) {
            shaded->keep = 1;
        }
    }
}

// A sprite in the render list takes its program from its entry, so smooth and text sprites keep the
// smooth program there in slot 0.
void SetSmoothSlot(const SpriteComponent& component, int filter)
{
    if (!component.mRenderList) {
        return;
    }
    SpriteShaderSlot slot;
    slot.program = kSmoothShaderA;
    slot.filter = filter;
    component.mRenderList->SetShaderSlot(component.mRenderListHandle, slot, 0);
}

void ApplyFiltering(const SpriteComponent& component, as::Sprite* sprite)
{
    // Smooth filtering needs a texture; a text sprite that also asks for smoothing, but has no
    // texture, goes on to the text branch.
    if (component.smooth_filtering && sprite->texture) {
        if (ISpritePrograms* programs = GetSpritePrograms()) {
            sprite->shader = programs->GetProgram(kSmoothShaderA);
        }
        sprite->texture_filter_mode = kLinearFilter;
        SetSmoothSlot(component, kLinearFilter);
    } else if (component.is_text_sprite) {
        SetSmoothSlot(component, kNearestFilter);
    }
}

// The length of the sprite's current animation, or the shortest wait when it has none.
float AutoKillSeconds(const as::Sprite& sprite)
{
    const as::RectAnimation* animation = sprite.current_rect_animation;
    // 8 frames of 0.1 seconds give 0.8 seconds; a missing animation, or one with no frames or no
    // wait, gives 0 and so the 0.05 second minimum.
    const float seconds =
        animation ? static_cast<float>(animation->frame_count) * animation->frame_wait : 0.0f;
    return seconds > 0.0f ? seconds : kShortestAutoKill;
}

void BuildSprite(ZEF::Entity* entity, SpriteComponent* component)
{
    // Must come before mSprite is overwritten, as it takes the old sprite out of the render list
    // and deletes it.
    ReleaseSprite(component);
    as::Sprite* sprite = NewSprite(*component);
    component->mSprite = sprite;
    // The file the sprite was made from, as the component names it: a change of the name re-makes it.
    sprite->SetFilename(component->image_file);
    sprite->SetName(std::to_string(entity->mId));
    // A zero offset is read as not set, which leaves the centre the sprite was made with.
    if (component->offset_x != 0.0f || component->offset_y != 0.0f) {
        sprite->centre_offset = {component->offset_x, component->offset_y};
    }
    if (!component->rect_animation.empty()) {
        if (sprite->HasRectAnimation(component->rect_animation)) {
            sprite->PlayRectAnimation(component->rect_animation);
            sprite->Update(0.0f);
        } else {
            // The fallback name is only stored here; PlayRequestedAnimation starts it during the
            // component's update.
            component->rect_animation = component->next_rect_animation;
            component->next_rect_animation.clear();
        }
    }
    sprite->order = static_cast<int>(component->z_index);
    sprite->visible = component->IsEnabled();
    Place(component, sprite);
    // After Place, so additive blending replaces the blend mode that a fog-of-war hole was given
    // there.
    if (component->additive) {
        sprite->blend_mode = kSpriteBlendAdditive;
    }
    ApplyFiltering(*component, sprite);
    if (component->kill_entity_after_finished) {
        // Comes after the animation has been started, because the delay is read from the sprite's
        // current animation.
        new EntityAutoKiller(AutoKillSeconds(*sprite), entity);
    }
}

} // namespace

// [SECTION] Creation

void SpriteSystem::CreateSprite(ZEF::Entity* entity, SpriteComponent* component)
{
    as::Sprite* sprite = component->mSprite;
    // An existing sprite is rebuilt when the file name differs, even if the new name is empty;
    // with no sprite yet, an empty name builds nothing. UpdateComponent calls this only while
    // mSprite is null, so a name changed later needs a direct call.
    const bool build =
        sprite ? sprite->GetFilename() != component->image_file : !component->image_file.empty();
    if (build) {
        BuildSprite(entity, component);
    }
    // The cast gives null for a null sprite, so this also holds when nothing was built. It runs
    // without a rebuild too, which is how changed text reaches an existing sprite.
    auto* text_sprite = dynamic_cast<as::TextSprite*>(component->mSprite);
    if (component->is_text_sprite && text_sprite && text_sprite->GetText() != component->text) {
        text_sprite->SetText(component->text);
    }
}

void ReleaseSprite(SpriteComponent* component)
{
    if (!component->mSprite) {
        // Taken when there is no sprite, as on the first build: the field is handed to the auto
        // deleter here, before BuildSprite stores a sprite in it.
        component->AddAutoDeleter(component->mSprite);
        return;
    }
    // The list entry refers to the sprite, so it has to go before the delete.
    RemoveSpriteFromRenderList(component);
    delete component->mSprite;
    component->mSprite = nullptr;
}

void RemoveSpriteFromRenderList(SpriteComponent* component)
{
    if (!component->mRenderList) {
        return;
    }
    component->mRenderList->Remove(component->mRenderListHandle);
    // Clearing the list makes a second call do nothing, so several release paths can call this in
    // turn.
    component->mRenderList = nullptr;
    component->mRenderListHandle = -1;
}

// Hands the sprite to the caller, who then owns it; the component keeps no pointer to it. Returns
// null when there was none.
as::Sprite* DetachSprite(SpriteComponent* component)
{
    RemoveSpriteFromRenderList(component);
    as::Sprite* sprite = component->mSprite;
    component->mSprite = nullptr;
    if (auto* shaded = dynamic_cast<ShadedSprite*>(sprite)) {
        shaded->keep = 0; // no list entry decides its program any more
    }
    return sprite;
}

void SpriteSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/, SpriteComponent* component)
{
    // Only the list entry goes here; mSprite stays set and is not deleted by this call.
    RemoveSpriteFromRenderList(component);
}

void SpriteSystem::OnEnabledChanged(ZEF::Entity* /*entity*/, SpriteComponent* component)
{
    if (component->mSprite) {
        component->mSprite->visible = component->IsEnabled() && component->visible;
    }
}

// [SECTION] The frame

void SpriteSystem::UpdateComponent(ZEF::Entity* entity, SpriteComponent* component)
{
    if (!component->mSprite) {
        CreateSprite(entity, component);
    }
    as::Sprite* sprite = component->mSprite;
    // Still null when the component names no image file, and there is nothing to update then.
    if (!sprite) {
        return;
    }
    if (component->update_transform) {
        const kuvo::math::CXForm<float>& transform = entity->GetTransform();
        sprite->SetPosition(transform.position.x + component->transform_offset.x,
                            transform.position.y + component->transform_offset.y);
        if (component->update_transform_rotation) {
            sprite->xform.rotation = transform.rotation;
        } else {
            const kuvo::math::CMat22& own = sprite->xform.rotation;
            // The sprite keeps its own angle, but the matrix is rebuilt from it as a pure
            // rotation.
            sprite->xform.rotation = kuvo::math::CMat22::FromAngle(std::atan2(own.ex.y, own.ex.x));
        }
        sprite->SetScale(transform.scale.x, transform.scale.y);
        if (component->has_special_scale) {
            // Replaces the entity's scale instead of multiplying it: entity scale 2 with special
            // scale 3 gives 3, not 6.
            sprite->SetScale(component->special_scale_x, component->special_scale_y);
        }
    }
    const as::RectAnimation* current = sprite->current_rect_animation;
    // An animation with its own offset takes precedence over the component's. Repeated each
    // update, so an offset changed at run time takes effect.
    if ((component->offset_x != 0.0f || component->offset_y != 0.0f) && !(current && current->has_offset)) {
        sprite->centre_offset = {component->offset_x, component->offset_y};
    }
    sprite->visible = component->visible;
    sprite->SetAlpha(std::clamp(component->alpha, 0.0f, 1.0f));
    // With no animation name, frame events are skipped as well.
    if (component->rect_animation.empty()) {
        return;
    }
    PlayRequestedAnimation(component);
    SendFrameEvents(entity, *sprite);
}

// Brings the playing animation in line with the requested name. If the sprite lacks "walk" and the
// next name is "stand", this call only moves "stand" into rect_animation and the following update
// plays it. If that is missing too, the name becomes empty and UpdateComponent stops calling here.
void SpriteSystem::PlayRequestedAnimation(SpriteComponent* component)
{
    as::Sprite* sprite = component->mSprite;
    if (sprite->GetRectAnimationName() != component->rect_animation) {
        if (sprite->HasRectAnimation(component->rect_animation)) {
            sprite->PlayRectAnimation(component->rect_animation);
        } else {
            component->rect_animation = component->next_rect_animation;
            component->next_rect_animation.clear();
        }
        return;
    }
    // Reached only while the requested animation is the current one, so the queued name waits for
    // it to end and is then used once.
    if (sprite->RectAnimationEnded() && !component->next_rect_animation.empty()) {
        component->rect_animation = component->next_rect_animation;
        component->next_rect_animation.clear();
        sprite->PlayRectAnimation(component->rect_animation);
    }
}

// The events of the frame the animation stepped onto in this frame, within their distance of the camera.
void SpriteSystem::SendFrameEvents(ZEF::Entity* entity, const as::Sprite& sprite)
{
    const as::RectAnimation* animation = sprite.current_rect_animation;
    // Without the frame_changed test, an animation frame shown over several updates would send its
    // events each time.
    if (!animation || animation->events.empty() || !sprite.frame_changed) {
        return;
    }
    const float distance_squared = SquaredDistanceToCameraCenter(entity->GetPosition());
    for (const as::RectAnimationEvent& event : animation->events) {
        // Events marked on_finished are passed over here, even when their frame matches.
        if (!event.on_finished && event.frame == sprite.current_frame) {
            SendAnimationEvent(mEntityManager, entity, event, distance_squared);
        }
    }
}

// [SECTION] Depth

void SetSpriteZIndex(SpriteComponent* component, float z)
{
    component->z_index = z;
    // A sprite in a container keeps its place there; just the stored depth changes.
    if (component->mRenderList) {
        component->mRenderList->SetDepth(component->mRenderListHandle, z);
    }
}

// Puts the component before or after all matching sprites of the other entity. With depths 2 and
// 5, an offset of -0.5 picks the smallest result, 1.5, while 0.5 picks the largest, 5.5; an offset
// of 0 also takes the largest. An empty tag matches every sprite.
void SetSpriteZIndexRelativeTo(ZEF::EntityManager* manager, SpriteComponent* component, ZEF::Entity* other,
                               const std::string& tag, float offset)
{
    float result = component->z_index;
    bool found = false;
    ZEF::ComponentIterator<SpriteComponent> it = manager->GetComponentIterator<SpriteComponent>(other);
    while (SpriteComponent* sprite = it.Next()) {
        if (!tag.empty() && !sprite->HasTag(tag)) {
            continue;
        }
        const float v = sprite->z_index + offset;
        // The first match is taken whatever its value, so the component's own depth does not
        // compete with the others; it remains only when nothing matches.
        if (!found || (offset < 0.0f ? v < result : v > result)) {
            result = v;
        }
        found = true;
    }
    SetSpriteZIndex(component, result);
}
