#pragma once
// A child entity that follows its parent: its transform set from the parent's at once, as the
// inherit-transform system does every frame, for code that moves a child (a holder's arm) and reads it
// again in the same frame. Main thread only.

#include <string>

class InheritTransformComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Places the entity on its parent by the component (position only, or the whole transform on the
// parent's, its root's, a hotspot's or a sprite's) and notes the game frame; nothing without a parent.
void ApplyInheritTransform(ZEF::EntityManager* manager, ZEF::Entity* entity, InheritTransformComponent* c);

// Makes the entity a child of `parent` that follows the parent's first enabled sprite carrying the tag,
// from where it stands now: it keeps its place on screen this frame and moves with that sprite after.
// False, and nothing changes, when the parent has no such sprite.
bool BindToTaggedSprite(ZEF::EntityManager* manager, ZEF::Entity* entity, ZEF::Entity* parent,
                        const std::string& tag);
