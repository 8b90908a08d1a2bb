#pragma once
// Systems that place an entity from others before the rest of the frame sees it: a child following its
// parent (update order 1) and the one-shot placement of a new entity on the closest surface (order 0).

#include "component_framework/component_updator.h"
#include "components/physics/inherit_transform_component.h"
#include "components/physics/move_to_surface_on_create_component.h"

class InheritTransformSystem
    : public ZEF::ComponentUpdator<InheritTransformComponent, InheritTransformSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 1; }
    // A child is placed on its parent as soon as the component arrives.
    void OnComponentAddedToEntity(ZEF::Entity* entity, InheritTransformComponent* component) override
    {
        UpdateComponent(entity, component);
    }
    void UpdateComponent(ZEF::Entity* entity, InheritTransformComponent* component);
};

// One search for a surface around the entity: `placement` is the surface pulled back towards the start
// by offset_from_surface, `surface` the cell that stopped the chosen ray; both the start when nothing
// was found.
struct SurfaceSearchResult
{
    kuvo::math::CVector2<float> placement;
    kuvo::math::CVector2<float> surface;
    bool found = false;
};

// ray_count rays of lookup_radius from a random start angle, evenly spread (or, with upward_fan, each
// within 72 degrees of straight up); with keep_closest the closest hit wins, else the first.
SurfaceSearchResult FindSurfacePoint(ZEF::Entity* entity, const MoveToSurfaceOnCreateComponent* component,
                                     bool keep_closest, bool upward_fan);

class MoveToSurfaceOnCreateSystem
    : public ZEF::ComponentUpdator<MoveToSurfaceOnCreateComponent, MoveToSurfaceOnCreateSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 0; }
    void OnComponentAddedToEntity(ZEF::Entity* entity, MoveToSurfaceOnCreateComponent* component) override;

private:
    void FastenRope(ZEF::Entity* entity, MoveToSurfaceOnCreateComponent* component);
};
