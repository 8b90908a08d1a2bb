/*
 * Turns animation requests into the names that sprite components play. PlayAnimation and
 * StopAnimation only edit the animator's mStates, which is kept in ascending priority; nothing
 * shows on a sprite until UpdateComponent runs. That update first retires an animation that has
 * ended, which may queue its successor through PlayAnimation, and then copies the last entry's
 * name to the tagged sprites. CheckAnimation is the common gate: it settles which name is usable
 * and where it belongs in the queue.
 */
#include "component_updators/sprites/sprite_animator_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_framework/tag_manager.h"
#include "components/player/character_data_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/logger/logger.h"

#include <algorithm>

namespace {

// The ground normal is looked for with 16 rays of 5 cells around the entity.
constexpr float kSurfaceRayLength = 5.0f;
constexpr int32_t kSurfaceRayCount = 16;
constexpr float kHalfPi = 1.5707964f;

// "stand" is the resting animation: asking for it above priority 0 is a caller's mistake worth a line.
void WarnOnPrioritisedStand(const SpriteAnimatorComponent* animator, const std::string& name,
                            int32_t priority)
{
    if (name == "stand" && priority != 0) {
        logger_error << "fail  " << static_cast<const void*>(animator) << "\n";
    }
}

} // namespace

// Writes through its reference arguments: name and priority may turn into the fallback's, and
// index is set only when the result is kQueue. The tests run in a fixed order: target, then
// existence, then duplicates, so the duplicate test sees the name that would really be played.
int32_t SpriteAnimatorSystem::CheckAnimation(ZEF::Entity* entity, SpriteAnimatorComponent* animator,
                                             std::string& name, int32_t& priority,
                                             const std::string& fallback_name, int32_t fallback_priority,
                                             int32_t& index)
{
    SpriteComponent* target =
        GetFirstSpriteComponentWithTag(mEntityManager, entity, animator->target_sprite_comp_name);
    if (!target || !target->mSprite) {
        return kNoTarget;
    }
    if (!target->mSprite->HasRectAnimation(name)) {
        if (fallback_name.empty() || !target->mSprite->HasRectAnimation(fallback_name)) {
            return kMissing;
        }
        name = fallback_name;
        priority = fallback_priority;
    }
    const std::vector<AnimationState>& states = animator->mStates;
    const bool queued = std::any_of(states.begin(), states.end(),
                                    [&name](const AnimationState& state) { return state.name == name; });
    // A name already waiting keeps its place, priority and follow-up; the new request changes
    // nothing. This is what keeps PlayAnimation from queuing one name twice.
    if (queued) {
        return kAlreadyQueued;
    }
    // Ends as the last entry whose priority does not exceed the request's, or -1 when all are
    // higher. With queued priorities 0, 5 and 10, a request of 7 gives index 1 and a request of -1
    // gives -1.
    index = -1;
    for (size_t j = 0; j < states.size(); ++j) {
        if (priority >= states[j].priority) {
            index = static_cast<int32_t>(j);
        }
    }
    return kQueue;
}

int32_t SpriteAnimatorSystem::PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority,
                                            const std::string& fallback_name, int32_t fallback_priority,
                                            const std::string& followup_name, int32_t followup_priority,
                                            const std::string& followup_fallback_name)
{
    AnimationState state{name, priority, followup_name, followup_priority};
    // A fallback priority of -1 means that the fallback takes the priority of the request itself.
    if (fallback_priority == -1) {
        fallback_priority = priority;
    }
    auto* animator = mEntityManager->GetFirstComponentIncludingDisabled<SpriteAnimatorComponent>(entity);
    if (!animator) {
        ReportMissingAnimator(entity, false);
        return kNoAnimator;
    }
    int32_t used_priority = priority;
    int32_t index = -1;
    const int32_t check =
        CheckAnimation(entity, animator, state.name, used_priority, fallback_name, fallback_priority, index);
    // Both cases leave the queue as it was and still report kQueued, so a caller cannot tell them
    // from a request that was added.
    if (check == kNoTarget || check == kAlreadyQueued) {
        return kQueued;
    }
    if (check == kMissing) {
        return kNotFound;
    }
    // Run only for its effect on state.followup_name, which becomes the follow-up's fallback if
    // just that one exists. The result and the index are dropped: a follow-up found nowhere does
    // not stop the main request.
    if (!state.followup_name.empty()) {
        int32_t followup_used = followup_priority;
        int32_t unused_index = -1;
        CheckAnimation(entity, animator, state.followup_name, followup_used, followup_fallback_name,
                       followup_priority, unused_index);
    }
    WarnOnPrioritisedStand(animator, state.name, used_priority);
    WarnOnPrioritisedStand(animator, fallback_name, fallback_priority);
    WarnOnPrioritisedStand(animator, followup_name, followup_priority);

    std::vector<AnimationState>& states = animator->mStates;
    if (states.empty()) {
        states.push_back(state);
    } else if (index == -1) {
        // Every queued entry outranks the request, so it goes to the front and waits until those
        // above it are gone.
        states.insert(states.begin(), state);
    } else if (states[static_cast<size_t>(index)].priority == used_priority) {
        // An equal priority replaces the entry instead of stacking on it. With 0, 5 and 10 queued,
        // a request of 5 overwrites the middle one.
        states[static_cast<size_t>(index)] = state;
    } else {
        // Placed just above the last entry it outranks, which keeps the order ascending: 7 among
        // 0, 5 and 10 lands between 5 and 10.
        states.insert(states.begin() + index + 1, state);
    }
    return kQueued;
}

void SpriteAnimatorSystem::ReportMissingAnimator(ZEF::Entity* entity, bool stopping)
{
    // One piece, so that the error log can drop it when it repeats the line before.
    const std::string call = stopping ? "StopAnimation" : "PlayAnimation";
    logger_error << GetEntityFilename(entity) + " doesn't have SpriteAnimatorComponent but someone called " +
                        "SpriteAnimatorSystem::" + call + " on it\n";
}

// Removes a waiting or shown request by name. The sprites change at the next UpdateComponent,
// which shows the entry that is then last or clears the names if none is left. The entry's
// follow-up is not requested, unlike when an animation ends by itself.
void SpriteAnimatorSystem::StopAnimation(ZEF::Entity* entity, const std::string& name)
{
    auto* animator = mEntityManager->GetFirstComponentIncludingDisabled<SpriteAnimatorComponent>(entity);
    if (!animator) {
        ReportMissingAnimator(entity, true);
        return;
    }
    SpriteComponent* target =
        GetFirstSpriteComponentWithTag(mEntityManager, entity, animator->target_sprite_comp_name);
    if (!target || !target->mSprite || !target->mSprite->HasRectAnimation(name)) {
        return;
    }
    std::vector<AnimationState>& states = animator->mStates;
    const auto found = std::find_if(states.begin(), states.end(),
                                    [&name](const AnimationState& state) { return state.name == name; });
    if (found != states.end()) {
        states.erase(found);
    }
}

void SpriteAnimatorSystem::UpdateComponent(ZEF::Entity* entity, SpriteAnimatorComponent* animator)
{
    // The tag is looked up by name only while the cached value is 0, so a later change of
    // target_sprite_comp_name is not noticed once a tag has been cached.
    if (animator->mCachedTargetSpriteTag == 0) {
        animator->mCachedTargetSpriteTag =
            GetComponentTagManager()->FindTag(animator->target_sprite_comp_name);
    }
    SpriteComponent* target =
        GetFirstSpriteComponentWithTags(mEntityManager, entity, animator->mCachedTargetSpriteTag);
    if (!target) {
        return;
    }
    // Must come before ShowTopRequest, so that a follow-up queued here is shown in this same
    // update.
    if (target->mSprite && target->mSprite->RectAnimationEnded()) {
        EndShownAnimation(entity, animator, *target->mSprite);
    }
    ShowTopRequest(entity, animator, target);
    if (animator->rotate_to_surface_normal) {
        RotateToSurface(entity);
    }
}

// The animation that ended is the sprite's current one, or the next animation its file named.
void SpriteAnimatorSystem::EndShownAnimation(ZEF::Entity* entity, SpriteAnimatorComponent* animator,
                                             as::Sprite& sprite)
{
    const as::RectAnimation* ended = sprite.current_rect_animation;
    // Measured once, as all the events of the animation are sent for the same entity position.
    const float distance_squared = SquaredDistanceToCameraCenter(entity->GetPosition());
    for (const as::RectAnimationEvent& event : ended->events) {
        if (event.on_finished) {
            SendAnimationEvent(mEntityManager, entity, event, distance_squared);
        }
    }
    std::vector<AnimationState>& states = animator->mStates;
    if (states.empty()) {
        return;
    }
    // A copy, since pop_back destroys the entry while its follow-up is still needed below.
    const AnimationState top = states.back();
    // Popped before the next request is made. An animation that names itself as its follow-up
    // would otherwise be found in the queue and refused by CheckAnimation, and so would not be
    // queued again.
    states.pop_back();
    // The request's own follow-up wins over the next animation named by the sprite file. Either
    // one is queued with followup_priority.
    const std::string next = top.followup_name.empty() ? ended->next_animation : top.followup_name;
    if (!next.empty()) {
        PlayAnimation(entity, next, top.followup_priority, "", -1, "", 0, "");
    }
}

void SpriteAnimatorSystem::ShowTopRequest(ZEF::Entity* entity, SpriteAnimatorComponent* animator,
                                          SpriteComponent* target)
{
    const std::vector<AnimationState>& states = animator->mStates;
    // Nothing is queued and the first target is already cleared, so the walk over the sprites can
    // be skipped.
    if (states.empty() && target->rect_animation.empty()) {
        return;
    }
    const uint64_t mask = animator->mCachedTargetSpriteTag;
    ZEF::ComponentIterator<SpriteComponent> it =
        mEntityManager->GetComponentIterator<SpriteComponent>(entity);
    // Visits every enabled sprite with the tag, not just the first one that UpdateComponent
    // tested, so layered sprites change animation together.
    while (SpriteComponent* sprite = it.NextEnabledWithTags(mask)) {
        if (states.empty()) {
            sprite->rect_animation.clear();
            sprite->next_rect_animation.clear();
        } else if (sprite->rect_animation != states.back().name) {
            sprite->rect_animation = states.back().name;
            sprite->next_rect_animation = states.back().followup_name;
        }
    }
}

void SpriteAnimatorSystem::RotateToSurface(ZEF::Entity* entity)
{
    auto* character = mEntityManager->GetFirstComponent<CharacterDataComponent>(entity);
    if (!character) {
        return;
    }
    // Stays 0 off the ground, without a world or when no normal is found, so the entity is then
    // set upright rather than left at its last tilt.
    float angle = 0.0f;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (character->is_on_ground && world) {
        CellRaytracer raytracer(world->GetChunkMap());
        kuvo::math::CVector2<float> normal;
        if (raytracer.GetSurfaceNormal(entity->GetPosition(), normal, kSurfaceRayLength, kSurfaceRayCount,
                                       false)) {
            // The quarter turn is taken off so that a normal at an angle of 1.5707964 gives no
            // tilt; one at 1.7707964 tilts the entity by 0.2 radians.
            angle = normal.Angle() - kHalfPi;
        }
    }
    entity->SetRotation(kuvo::math::CMat22::FromAngle(angle));
}
