#pragma once
// MaterialSeaSpawnerSystem: fills a rectangle around the entity with one material, speed rows a frame
// from the top down (the last row of a frame is filled again at the start of the next), until the area
// is covered once. Every column is shifted by a sine of its x, and a fixed noise leaves a few holes;
// cells already there stay. The new cells are kept active (they never count as electrified) and carry
// the frame of the spawner's first update as their stamp. A wavelength of 0 shifts nothing. Update
// order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/material_sea_spawner_component.h"

class MaterialSeaSpawnerSystem
    : public ZEF::ComponentUpdator<MaterialSeaSpawnerComponent, MaterialSeaSpawnerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, MaterialSeaSpawnerComponent* sea);

private:
    void FillRow(MaterialSeaSpawnerComponent* sea, int32_t x0, int32_t x1, int32_t y, int32_t stamp);
};
