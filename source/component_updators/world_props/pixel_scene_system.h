#pragma once
// PixelSceneSystem: an entity with a PixelSceneComponent asks the world generator, when the component is
// added, for its pixel scene with the top-left corner at the entity's position plus the offset (truncated
// toward zero). The generator drops a scene equal to one already queued or placed and places the rest at
// once. Nothing happens later: removing the component leaves the scene in the world. Main thread.

#include "component_framework/component_updator.h"
#include "components/world_props/pixel_scene_component.h"

namespace worldgen {
struct PixelScene;
}

class PixelSceneSystem : public ZEF::ComponentUpdator<PixelSceneComponent, PixelSceneSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, PixelSceneComponent* component) override;
};

// The record the component asks for, for an entity at the position; its world is the context's.
worldgen::PixelScene MakePixelSceneRecord(const kuvo::math::CVector2<float>& position,
                                          const PixelSceneComponent& component);
