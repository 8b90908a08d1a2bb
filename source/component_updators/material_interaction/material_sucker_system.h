#pragma once
// MaterialSuckerSystem: a sucker takes cells from beside its entity in one of three modes, chosen every
// frame: gold and health pick-up (the "gold" cells of the 11 x 4 block under the entity become money in
// its wallet, with yellow sparks and, after enough in a row, the gold sound; its healing liquid heals it
// by one shown hit point a frame, with green sparks); projectile sampling (the
// material of one liquid beside it is recorded, nothing removed); or a barrel (liquid cells beside it
// are taken into its material inventory, up to barrel_size). Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/material_sucker_component.h"

class MaterialSuckerSystem : public ZEF::ComponentUpdator<MaterialSuckerComponent, MaterialSuckerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, MaterialSuckerComponent* sucker);

private:
    void SuckBarrel(ZEF::Entity* entity, MaterialSuckerComponent* sucker);
    void SampleLiquid(ZEF::Entity* entity, MaterialSuckerComponent* sucker);
    void SuckGoldAndHealth(ZEF::Entity* entity, MaterialSuckerComponent* sucker);
};
