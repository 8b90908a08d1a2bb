/*
 * Places a child entity from its parent's transform or from that of one of the parent's sprites.
 * BindToTaggedSprite turns a tag into a sprite index, stores the child's present placement
 * relative to that sprite in a new component, and attaches both. ApplyInheritTransform composes
 * the stored local transform with the parent's to get the child's new placement. Without a hotspot
 * tag both take the parent side from ParentTransform, so the stored local and its later use share
 * one frame of reference.
 */
#include "gameplay_utils/services/inherit_transform.h"

#include "component_framework/entity_manager_templates.h"
#include "components/physics/inherit_transform_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using XForm = kuvo::math::CXForm<float>;

// Climbs mParent links to the top; an entity without a parent is its own root. The argument must
// not be null.
ZEF::Entity* RootOf(ZEF::Entity* entity)
{
    while (entity->mParent) {
        entity = entity->mParent;
    }
    return entity;
}

// The parent's transform, or that of its Nth sprite component when it is enabled and has a sprite.
XForm ParentTransform(ZEF::Entity* parent, int32_t sprite_id, ZEF::EntityManager* manager)
{
    if (sprite_id < 0) {
        return parent->GetTransform();
    }
    ZEF::ComponentIterator<SpriteComponent> it = manager->GetComponentIterator<SpriteComponent>(parent);
    int32_t index = 0;
    while (SpriteComponent* sprite = it.Next()) {
        if (index++ != sprite_id) {
            continue;
        }
        if (sprite->IsEnabled() && sprite->mSprite) {
            return sprite->mSprite->xform;
        }
        // The wanted component was reached but is disabled or has no sprite, so the search ends
        // and the entity's own transform stands in.
        break;
    }
    return parent->GetTransform();
}

// The index of the parent's first enabled sprite component carrying the tag, counted over all of its
// sprite components as parent_sprite_id counts them; -1 without one.
int32_t TaggedSpriteIndex(ZEF::Entity* parent, const std::string& tag, ZEF::EntityManager* manager)
{
    ZEF::ComponentIterator<SpriteComponent> it = manager->GetComponentIterator<SpriteComponent>(parent);
    int32_t index = 0;
    while (SpriteComponent* sprite = it.Next()) {
        if (sprite->IsEnabled() && sprite->HasTag(tag)) {
            return index;
        }
        ++index;
    }
    return -1;
}

// The local transform that, composed with `parent`, gives `world`.
XForm LocalIn(const XForm& parent, const XForm& world)
{
    XForm local;
    local.position = kuvo::math::InverseTransformPoint(parent, world.position);
    // Multiplying by the transpose undoes the parent's turn, as the transpose of a rotation matrix
    // is its inverse.
    local.rotation = kuvo::math::CMat22(kuvo::math::MulTMatrixVector(parent.rotation, world.rotation.ex),
                                        kuvo::math::MulTMatrixVector(parent.rotation, world.rotation.ey));
    // A parent scale of 0 cannot be divided out, so that axis keeps the world scale. World 3 under
    // parent 2 gives 1.5.
    local.scale = Vec2f(parent.scale.x != 0.0f ? world.scale.x / parent.scale.x : world.scale.x,
                        parent.scale.y != 0.0f ? world.scale.y / parent.scale.y : world.scale.y);
    return local;
}

} // namespace

bool BindToTaggedSprite(ZEF::EntityManager* manager, ZEF::Entity* entity, ZEF::Entity* parent,
                        const std::string& tag)
{
    const int32_t index = manager && entity && parent ? TaggedSpriteIndex(parent, tag, manager) : -1;
    if (index < 0) {
        return false;
    }
    auto* follow = new InheritTransformComponent();
    follow->parent_sprite_id = index;
    // Measured before AddChild, from the transform the entity has while not yet attached to this
    // parent.
    follow->Transform = LocalIn(ParentTransform(parent, index, manager), entity->GetTransform());
    parent->AddChild(entity);
    manager->AddComponent(entity, follow, true);
    return true;
}

void ApplyInheritTransform(ZEF::EntityManager* manager, ZEF::Entity* entity, InheritTransformComponent* c)
{
    c->mUpdateFrame = GetPhysicsContext().GetGameFrame();
    ZEF::Entity* parent = entity->mParent;
    if (!parent) {
        return;
    }
    // From here on the root supplies position, hotspot and sprite; only the immediate-parent
    // rotation at the end still reads mParent.
    if (c->use_root_parent) {
        parent = RootOf(parent);
    }
    if (c->only_position) {
        Vec2f position = parent->GetPosition();
        if (!c->parent_hotspot_tag.empty()) {
            const Vec2f o = GetEntityHotspotOffset(parent, c->parent_hotspot_tag, manager);
            const Vec2f& scale = parent->GetTransform().scale;
            position = Vec2f(position.x + scale.x * o.x * scale.y, position.y + o.y);
        }
        entity->SetPosition(position);
    } else {
        // Works on a copy: adding the hotspot offset to the component's own Transform would pile
        // it up with every call.
        XForm local = c->Transform;
        XForm parent_transform;
        if (!c->parent_hotspot_tag.empty()) {
            const Vec2f o = GetEntityHotspotOffset(parent, c->parent_hotspot_tag, manager);
            // The offset is added before the composition, so the parent's transform acts on it
            // too. parent_sprite_id is not consulted in this branch.
            local.position = Vec2f(local.position.x + o.x, local.position.y + o.y);
            parent_transform = parent->GetTransform();
        } else {
            parent_transform = ParentTransform(parent, c->parent_sprite_id, manager);
        }
        entity->SetTransform(XForm::Multiply(parent_transform, local));
    }
    if (c->rotate_based_on_x_scale) {
        // Reads the scale after the placement above and replaces the rotation: 0 for a scale of 0
        // or more, half a turn for a negative one.
        entity->SetRotationAngle(entity->GetTransform().scale.x >= 0.0f ? 0.0f : 3.14159265f);
    }
    if (c->always_use_immediate_parent_rotation) {
        // Runs last, so it overrides the rotation set by either step above.
        entity->SetRotation(entity->mParent->GetTransform().rotation);
    }
}
