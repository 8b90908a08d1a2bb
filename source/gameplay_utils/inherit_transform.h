#pragma once
// A child entity that follows its parent: its transform set from the parent's at once, as the
// inherit-transform system does every frame, for code that moves a child (a holder's arm) and reads it
// again in the same frame. Main thread only.

class InheritTransformComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// Places the entity on its parent by the component (position only, or the whole transform on the
// parent's, its root's, a hotspot's or a sprite's) and notes the game frame; nothing without a parent.
void ApplyInheritTransform(ZEF::EntityManager* manager, ZEF::Entity* entity, InheritTransformComponent* c);
