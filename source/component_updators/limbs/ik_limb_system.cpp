/*
 * Poses up to three sprites as a jointed limb between the entity's position and the limb's
 * end_position. UpdateComponent finds the joint by intersecting two circles, eases it from one
 * side to the other when the limb changes direction, and has PosePiece turn and stretch each
 * sprite. The end position is an input: it is set here only when the component is added, and other
 * code moves it afterwards.
 */
#include "component_updators/limbs/ik_limb_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/rect_animation.h"
#include "game_utils/actionscript/sprite.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The joint side relaxes toward its target at this rate per second.
constexpr float kSideRate = 10.0f;

// The frame width comes first, because a texture can hold many frames and be far wider than the
// one drawn.
float SpriteWidth(const as::Sprite& sprite)
{
    if (sprite.current_rect_animation && sprite.current_rect_animation->frame_width > 0) {
        return static_cast<float>(sprite.current_rect_animation->frame_width);
    }
    return sprite.texture_size.x;
}

// Poses one piece from `from` toward `to`; `stretch` scales it to the length plus `extra`.
void PosePiece(as::Sprite* sprite, const Vec2f& at, const Vec2f& from, const Vec2f& to, float extra,
               bool stretch)
{
    const Vec2f d(to.x - from.x, to.y - from.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const float angle = length > 0.0f ? std::atan2(d.y / length, d.x / length) : 0.0f;
    sprite->xform.position = at;
    sprite->xform.rotation.SetAngle(angle);
    const float w = SpriteWidth(*sprite);
    if (stretch && w > 0.0f) {
        // A length of 30 with an extra of 2 on a sprite 16 wide gives a scale of 2.
        sprite->xform.scale.x = (length + extra) / w;
    }
}

} // namespace

// Returns the number of intersections, with both points zeroed when there are none. Circles of
// radius 5 at (0, 0) and (6, 0) have along = 3 and h = 4, giving first (3, -4) and second (3, 4).
int32_t IntersectCircles(const Vec2f& a, float ra, const Vec2f& b, float rb, Vec2f& first, Vec2f& second)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const float d = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    // Rules out circles too far apart, one inside the other, and identical ones; the last two
    // tests also keep d = 0 from reaching the divisions below.
    if (d > ra + rb || d < std::fabs(ra - rb) || (d == 0.0f && ra == rb)) {
        first = second = Vec2f();
        return 0;
    }
    const double dd = d;
    const double along = (static_cast<double>(ra) * ra - static_cast<double>(rb) * rb + dd * dd) / (2.0 * dd);
    // Rounding can push the difference slightly below zero when the circles just touch, and the
    // square root would then be NaN.
    const double h = std::sqrt(std::max(0.0, static_cast<double>(ra) * ra - along * along));
    const double px = a.x + along * dx / dd;
    const double py = a.y + along * dy / dd;
    first = Vec2f(static_cast<float>(px + h * dy / dd), static_cast<float>(py - h * dx / dd));
    second = Vec2f(static_cast<float>(px - h * dy / dd), static_cast<float>(py + h * dx / dd));
    return d == ra + rb ? 1 : 2;
}

void IKLimbSystem::OnComponentAddedToEntity(ZEF::Entity* entity, IKLimbComponent* limb)
{
    if (entity->mParent) {
        limb->end_position = entity->mParent->GetPosition();
    }
}

void IKLimbSystem::UpdateComponent(ZEF::Entity* entity, IKLimbComponent* limb)
{
    const Vec2f s = entity->GetPosition();
    const Vec2f e = limb->end_position;
    const Vec2f m((s.x + e.x) * 0.5f, (s.y + e.y) * 0.5f);
    const Vec2f q1((m.x + s.x) * 0.5f, (m.y + s.y) * 0.5f);
    const Vec2f q3((m.x + e.x) * 0.5f, (m.y + e.y) * 0.5f);
    // For s (0, 0), e (80, 0) and length 100, the circles sit at x 20 and 60 with radius 25, so
    // the joint is (40, -15) or (40, 15). When the end is farther away than the length they do not
    // meet, and the limb stays straight with its joint at the middle.
    const float r = limb->length * 0.5f * 0.5f;
    Vec2f first;
    Vec2f second;
    const int32_t n = IntersectCircles(q1, r, q3, r, first, second);
    Vec2f joint = m;
    float side = 0.0f;
    // Swapping the points when the end lies left of the start keeps the joint on the side of
    // smaller y in both directions.
    if (n == 2 && e.x < s.x) {
        joint = second;
        side = 1.0f;
    } else if (n > 0) {
        joint = first;
    }
    // Closes a sixth of the gap per update at a dt of 1/60, so the joint glides across instead of
    // snapping when the side changes.
    limb->mJointSideInterpolation += (side - limb->mJointSideInterpolation) * mDeltaTime * kSideRate;
    if (n == 2) {
        const float t = limb->mJointSideInterpolation;
        joint = Vec2f(first.x + t * (second.x - first.x), first.y + t * (second.y - first.y));
    }
    auto it = mEntityManager->GetComponentIterator<SpriteComponent>(entity);
    for (int32_t index = 0; index < 3; ++index) {
        SpriteComponent* piece = it.NextEnabled();
        if (!piece) {
            return;
        }
        // A component without a sprite still uses up its index, so the pieces after it keep their
        // roles.
        if (!piece->mSprite) {
            continue;
        }
        if (index == 0) {
            PosePiece(piece->mSprite, s, s, joint, limb->thigh_extra_lenght, true);
        } else if (index == 1) {
            PosePiece(piece->mSprite, joint, joint, e, 0.0f, true);
        } else {
            PosePiece(piece->mSprite, joint, joint, e, 0.0f, false);
        }
    }
}
