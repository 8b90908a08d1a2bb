#pragma once
// HitboxSystem: while the world's cell raytracer draws its debug lines, outlines every enabled hit box
// where the hits find it (HitboxWorldBox) in a pale blue, once a frame. Otherwise it does nothing, and it
// skips its pass while it holds no boxes. The load gives it the raytracer. Main thread only.

#include "component_framework/component_updator.h"
#include "components/projectiles/hitbox_component.h"

class CellRaytracer;

class HitboxSystem : public ZEF::ComponentUpdator<HitboxComponent, HitboxSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, HitboxComponent* component);
    bool UpdateWhenEmpty() override;

    CellRaytracer* mRaytracer = nullptr; // the world's, from its load until its release
};

// The outline of the entity's box among the raytracer's debug lines; nothing while its debug drawing is
// off.
void DrawHitboxOutline(CellRaytracer& raytracer, const ZEF::Entity& entity, const HitboxComponent& box);
