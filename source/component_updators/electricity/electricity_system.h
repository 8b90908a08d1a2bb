#pragma once
// ElectricitySystem: a bolt walks a number of steps a frame through conductive cells, stamping every
// cell it passes with the frame number (which receivers notice and which keeps it off its own trail).
// In liquid it hops to any neighbour that is not electrified; elsewhere it searches the squares of
// radius 1 to 4 for the best free conductor ahead, trying to ignite what burns on the way. It may split
// into two weaker bolts and dies when its energy or its way runs out. Two other modes reuse it: set-fire
// ignites the cell under the entity every frame, and the crack wanders through crackable cells,
// damaging and whitening them and breaking damaged cells off bodies. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/electricity/electricity_component.h"

struct TouchedBox;
namespace grid {
class ICell;
}

class ElectricitySystem : public ZEF::ComponentUpdator<ElectricityComponent, ElectricitySystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, ElectricityComponent* bolt) override;
    void UpdateComponent(ZEF::Entity* entity, ElectricityComponent* bolt);
    void UpdateMaterialCrack(ZEF::Entity* entity, ElectricityComponent* bolt);

private:
    void UpdateSetFire(ZEF::Entity* entity, ElectricityComponent* bolt);
    void UpdateNormal(ZEF::Entity* entity, ElectricityComponent* bolt);
    // One step of the normal mode; false when the bolt died and the frame ends at once.
    bool Step(ZEF::Entity* entity, ElectricityComponent* bolt, int32_t frame, TouchedBox& box);
    bool WalkLiquid(ZEF::Entity* entity, ElectricityComponent* bolt, int32_t frame, TouchedBox& box);
    bool SearchConductor(ZEF::Entity* entity, ElectricityComponent* bolt, int32_t frame, TouchedBox& box);
    void Split(ZEF::Entity* entity, ElectricityComponent* bolt);
    void SplitCrack(ZEF::Entity* entity, ElectricityComponent* bolt);
    bool CrackSubStep(ZEF::Entity* entity, ElectricityComponent* bolt, const kuvo::math::CVector2<float>& d,
                      TouchedBox& box, grid::ICell*& last_cracked);
};
