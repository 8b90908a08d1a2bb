#pragma once
// MaterialAreaCheckerSystem: a checker watches a box of cells placed relative to its entity. In failure
// mode it walks the box one line a frame along its longer axis (a square one row by row), over and
// over, and reports the first cell of neither material with Message_MaterialAreaCheckerFailed; in
// success mode it checks the whole box every frame (ten random probes first) and reports
// Message_MaterialAreaCheckerSuccess once every cell is of one of the materials. By default the
// entity is killed after its message. A box over a pixel scene of the world generator waits. Update
// order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/material_area_checker_component.h"

class MaterialAreaCheckerSystem
    : public ZEF::ComponentUpdator<MaterialAreaCheckerComponent, MaterialAreaCheckerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker) override;
    void UpdateComponent(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker);
    void ReportFailure(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker, int32_t x, int32_t y);

private:
    void ScanLine(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker, int32_t ex, int32_t ey);
    void CheckAll(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker, int32_t ex, int32_t ey);
};

// False where the chunk is missing; else whether the material there (0 for empty) is one of the two.
bool IsAllowedMaterialAt(int32_t x, int32_t y, const MaterialAreaCheckerComponent* checker);
