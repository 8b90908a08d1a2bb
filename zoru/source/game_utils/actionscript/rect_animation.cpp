/*
 * Plays frame animations cut from a grid of equal cells in a texture. The playing state (current
 * frame, gathered time, flags) lives in the sprite, so the update and frame methods are const and
 * change only the sprite passed in. Update turns elapsed time into a frame number, and SetFrame
 * applies that frame's rectangle, offset and child placements. Reaching the end wraps, holds the
 * last frame or starts the next animation.
 */
#include "game_utils/actionscript/rect_animation.h"

#include "game_utils/actionscript/sprite.h"
#include "utils/kuvo_assert.h"

#include <algorithm>
#include <cmath>

namespace as {

void ChildAnimation::Serialize(XmlRecordArchive& archive)
{
    // These names are the attributes in the files; renaming one makes existing files silently keep
    // the default for that field.
    archive.Field("frame", frame);
    archive.Field("sprite_name", sprite_name);
    archive.Field("position_x", position_x);
    archive.Field("position_y", position_y);
    archive.Field("rotation", rotation);
    archive.Field("alpha", alpha);
    archive.Field("scale_x", scale_x);
    archive.Field("scale_y", scale_y);
}

void RectAnimationEvent::Serialize(XmlRecordArchive& archive)
{
    archive.Field("frame", frame);
    archive.Field("name", name);
    archive.Field("probability", probability);
    archive.Field("max_distance", max_distance);
    archive.Field("on_finished", on_finished);
    archive.Field("check_physics_material", check_physics_material);
}

void RectAnimation::Serialize(XmlRecordArchive& archive)
{
    archive.Field("name", name);
    archive.Field("frame_count", frame_count);
    archive.Field("frame_width", frame_width);
    archive.Field("frame_height", frame_height);
    archive.Field("frames_per_row", frames_per_row);
    archive.Field("shrink_by_one_pixel", shrink_by_one_pixel);
    archive.Field("pos_x", pos_x);
    archive.Field("pos_y", pos_y);
    archive.Field("frame_wait", frame_wait);
    archive.Field("has_offset", has_offset);
    archive.Field("offset_x", offset_x);
    archive.Field("offset_y", offset_y);
    archive.Field("loop", loop);
    archive.Field("next_animation", next_animation);
    XmlVectorSerializer(archive, child_animations, "ChildAnimations");
    XmlVectorSerializer(archive, events, "Event");
}

std::string RectAnimation::FindFault() const
{
    // Cell positions divide by frames_per_row, so zero must be caught before a frame is asked for.
    // An empty result means neither check failed.
    if (frames_per_row < 1) {
        return "frames_per_row " + std::to_string(frames_per_row) + " is below 1";
    }
    if (frame_count < 1) {
        return "frame_count " + std::to_string(frame_count) + " is below 1";
    }
    return "";
}

RectF RectAnimation::GetFrameRect(int n) const
{
    const RectI cell = GetFrameRectInt(n);
    return RectF{static_cast<float>(cell.x), static_cast<float>(cell.y), static_cast<float>(cell.w),
                 static_cast<float>(cell.h)};
}

RectI RectAnimation::GetFrameRectInt(int n) const
{
    KUVO_ASSERT(frames_per_row >= 1);
    const int shrink = shrink_by_one_pixel ? 1 : 0;
    // Frames run left to right, then down: with 4 per row and 32 by 32 cells from (0, 0), frame 6
    // is column 2, row 1, at (64, 32). Shrinking makes it 31 by 31 without moving its corner.
    return RectI{(n % frames_per_row) * frame_width + pos_x, (n / frames_per_row) * frame_height + pos_y,
                 frame_width - shrink, frame_height - shrink};
}

void RectAnimation::Update(Sprite* sprite, float dt) const
{
    if (sprite->previous_frame >= 0) {
        sprite->frame_changed = false;
    }
    sprite->previous_frame = sprite->current_frame;
    if (!sprite->rect_animation_paused) {
        sprite->frame_time += dt;
    }
    int n = sprite->current_frame;
    const float wait = sprite->frame_wait;
    if (wait > 0.0f && sprite->frame_time >= wait) {
        // One long update can skip several frames: wait 0.25 and time 0.8 give 3 steps and leave
        // about 0.05 for the next update.
        const double steps = std::floor(static_cast<double>(sprite->frame_time) / static_cast<double>(wait));
        sprite->frame_time -= static_cast<float>(steps * static_cast<double>(wait));
        const double next = static_cast<double>(sprite->current_frame) + steps;
        if (next >= static_cast<double>(frame_count)) {
            if (loop) {
                // From frame 2 of 4, 3 steps make 5, which wraps to 1. Wrapping happens in double,
                // before the cast, so a huge step count cannot overflow int.
                n = frame_count > 0 ? static_cast<int>(std::fmod(next, static_cast<double>(frame_count))) : 0;
            } else {
                sprite->animation_ended = true;
                if (!next_animation.empty()) {
                    sprite->PlayRectAnimation(next_animation);
                    // Going on would apply this animation's frame over the one just started.
                    return;
                }
                n = frame_count - 1;
            }
        } else {
            n = static_cast<int>(next);
        }
        // Tells that a wait has elapsed, not that the number differs: a looping animation of one
        // frame raises it too.
        sprite->frame_changed = true;
    }
    SetFrame(sprite, n, false);
}

void RectAnimation::SetFrame(Sprite* sprite, int n, bool force) const
{
    if (n >= frame_count && !loop) {
        if (!next_animation.empty()) {
            sprite->PlayRectAnimation(next_animation);
        }
        return;
    }
    // Frame 0 is exempt, so a sprite already at 0 still gets its rectangle and placements without
    // force, again on each update that stays there.
    if (n != 0 && n == sprite->current_frame && !force) {
        return;
    }
    sprite->current_frame = n;
    const RectF rect = GetFrameRect(n);
    sprite->SetRect(rect.x, rect.y, rect.w, rect.h);
    if (has_offset) {
        sprite->centre_offset = Vec2(offset_x, offset_y);
    }
    // Placements move the sprite's siblings, looked up by name in the parent; without a parent
    // that is a Sprite, its own children are searched.
    auto* parent_sprite = dynamic_cast<Sprite*>(sprite->GetParent());
    Sprite* holder = parent_sprite != nullptr ? parent_sprite : sprite;
    for (const ChildAnimation& placement : child_animations) {
        if (placement.frame != n) {
            continue;
        }
        Sprite* child = holder->GetChildByName(placement.sprite_name, false);
        if (child == nullptr) {
            continue;
        }
        child->SetPosition(placement.position_x, placement.position_y);
        child->SetRotation(placement.rotation);
        child->SetAlpha(placement.alpha);
        child->SetScale(placement.scale_x, placement.scale_y);
    }
}

RectF GetGridFrameRect(int n, float w, float h)
{
    // Four frames to a row: n 6 with cells of 10 by 20 is column 2, row 1, at (20, 20).
    return RectF{w * static_cast<float>(n % 4), h * static_cast<float>(n / 4), w, h};
}

} // namespace as
