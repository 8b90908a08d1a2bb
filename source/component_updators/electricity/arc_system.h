#pragma once
// ArcSystem: while its lifetime lasts and its target (set at run time by name) exists, an arc joins its
// entity and the target every frame, from either end at random: as a lightning bolt with the entity's
// lightning component, or as a line of cells of its material laid into the empty places up to the
// first cell of another material. An arc without a target waits; a vanished target still counts
// frames down. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/electricity/arc_component.h"

class ArcSystem : public ZEF::ComponentUpdator<ArcComponent, ArcSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, ArcComponent* arc);

private:
    void LayMaterial(const ArcComponent* arc, const kuvo::math::CVector2<float>& from,
                     const kuvo::math::CVector2<float>& to);
};
