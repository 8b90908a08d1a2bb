#pragma once
// The stepped move of a character ("safest" collision): a box that overlaps ground is first moved to
// the nearest free place near it (FindPlaceOutOfGround); the collision box then walks from there
// towards the target one pixel at a time (the last step the fraction left), each step placed
// by TryPlaceCollisionBox, which may correct it; the first step that cannot be placed ends the walk and
// the entity stands at the last placed position, or, when the step was a fall with a sideways part, where
// its fall alone was placed (on the ground, when there is ground under the feet). One template for every
// collision record that counts frames stuck in ground (`stuck_in_ground_counter`): the character collision
// and the player's.
//
// Thread rules as for TryPlaceCollisionBox: a call touches only its own entity and components; the
// debug text goes to the calling thread's own list of `debug_texts`.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/player/character_box_step.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "gameplay_utils/hooks/debug_text_queue.h"
#include "physics/ray_casts/cell_raytracer.h"

#include <cmath>
#include <string>

struct CharacterMoveContext
{
    CellRaytracer* raytracer = nullptr;
    ZEF::EntityManager* entities = nullptr;
    // The game frame (reads the box lenses) and the frame time in seconds.
    int32_t frame = 0;
    float dt = 1.0f / 60.0f;
    // Null: no debug texts.
    DebugTextQueue* debug_texts = nullptr;
};

// Vertical speed in pixels per second that keeps a grounded character probing one pixel below its feet.
inline constexpr float kGroundProbeSpeed = 60.0f;

// Walks towards `target`; true when the whole way was placed. The entity is committed
// (CommitCharacterMove) to the last placed position either way.
template <typename Collision>
bool MoveInSteps(const CharacterMoveContext& context, ZEF::Entity* entity, Collision& /*collision*/,
                 CharacterDataComponent& data, const kuvo::math::CVector2<float>& target)
{
    using Vec2f = kuvo::math::CVector2<float>;
    // A box that ground has come to rest in is first put back in the open, from where it makes the
    // move it was to make: from inside, every step would be refused and it would stand there for good.
    const Vec2f position = entity->GetPosition();
    Vec2f start = position;
    FindPlaceOutOfGround(*context.raytracer, data, context.frame, position, start);
    const Vec2f d(target.x - position.x, target.y - position.y);
    const float length =
        static_cast<float>(std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y));
    const Vec2f dir = length > 0.0f ? Vec2f(d.x / length, d.y / length) : Vec2f(0.0f, 0.0f);
    Vec2f accepted = start;
    Vec2f candidate = start;
    bool result = true;
    for (float remaining = length; remaining > 0.0f; remaining -= 1.0f) {
        const float step = remaining < 1.0f ? remaining : 1.0f;
        candidate = Vec2f(candidate.x + dir.x * step, candidate.y + dir.y * step);
        Vec2f placed = accepted;
        if (!TryPlaceCollisionBox(*context.raytracer, data, context.frame, accepted, candidate, placed)) {
            // A step blocked sideways still falls: a box beside a wall it cannot climb would otherwise
            // hang there, never landing on the ground under its feet, falling ever faster in place.
            const Vec2f fall(accepted.x, candidate.y);
            if (data.mVelocity.y > 0.0f && candidate.x != accepted.x && candidate.y > accepted.y &&
                TryPlaceCollisionBox(*context.raytracer, data, context.frame, accepted, fall, placed)) {
                accepted = placed;
            }
            result = false;
            break;
        }
        accepted = candidate = placed;
    }
    CommitCharacterMove(entity, accepted, context.entities, *context.raytracer->GetChunkMap());
    return result;
}

// One frame of the stepped collision: clears the contact flags, walks by velocity x frame time, counts
// the frames stuck, and keeps a grounded character that is not swimming falling at kGroundProbeSpeed.
template <typename Collision>
void CollideSafest(const CharacterMoveContext& context, ZEF::Entity* entity, Collision& collision,
                   CharacterDataComponent& data)
{
    data.mCollidedHorizontally = false;
    data.is_on_ground = false;
    data.is_on_slippery_ground = false;
    const kuvo::math::CVector2<float> position = entity->GetPosition();
    const kuvo::math::CVector2<float> target(position.x + context.dt * data.mVelocity.x,
                                             position.y + context.dt * data.mVelocity.y);
    if (MoveInSteps(context, entity, collision, data, target)) {
        collision.stuck_in_ground_counter = 0;
    } else {
        collision.stuck_in_ground_counter += 1;
    }
    if (context.debug_texts) {
        const bool stuck = collision.stuck_in_ground_counter > 0;
        DebugText text;
        text.position = entity->GetPosition();
        text.text =
            std::to_string(collision.stuck_in_ground_counter) + " - " + (data.is_on_ground ? "1" : "0");
        text.r = stuck ? 1.0f : 0.0f;
        text.g = stuck ? 0.0f : 1.0f;
        text.b = 0.0f;
        text.frames = 0;
        text.entity_id = static_cast<int32_t>(entity->mId);
        context.debug_texts->Add(std::move(text));
    }
    if (!data.is_on_ground || data.mVelocity.y <= 0.0f) {
        return;
    }
    const auto* platforming = context.entities->GetFirstComponent<CharacterPlatformingComponent>(entity);
    if (!platforming || platforming->mFramesNotSwimming > 0) {
        data.mVelocity.y = kGroundProbeSpeed;
    }
}
