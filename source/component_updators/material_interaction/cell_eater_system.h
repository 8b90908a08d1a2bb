#pragma once
// CellEaterSystem: a cell eater goes over every cell of a disc around its entity each frame and, with
// its chance, eats it: the cell becomes empty and a particle of its material flies off (or, with
// only_stain, the cell is only darkened). Liquids are first thrown out of the disc. A list of accepted
// materials, one ignored material and a rule for body and static cells narrow what is eaten; "spark"
// cells are never touched. Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/cell_eater_component.h"

class CellEaterSystem : public ZEF::ComponentUpdator<CellEaterComponent, CellEaterSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, CellEaterComponent* eater);

private:
    void EatAt(CellEaterComponent* eater, int32_t x, int32_t y, int32_t spark);
};
