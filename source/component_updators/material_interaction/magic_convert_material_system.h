#pragma once
// MagicConvertMaterialSystem: a converter sweeps rings (square outlines, or circles) outward from its
// entity's cell, steps_per_frame rings a frame up to radius, and on each cell it may restore the
// creation colour, paint an icy look (fading out toward the radius), put out fire and replace cells of
// one material, or of any, with new cells of to_material (kept active and stamped). It may also turn
// the creatures within the rings already swept into to_material. A finished sweep starts again, kills
// its entity or repeats its last rings. Every frame, with or without converters, it also converts the
// next block of the gold queue. A missing ice texture or an invalid to_material converts nothing and
// is logged (an invalid to_material once). Update order 100; main thread.

#include "component_framework/component_updator.h"
#include "components/material_interaction/magic_convert_material_component.h"

#include <set>

class MagicConvertMaterialSystem
    : public ZEF::ComponentUpdator<MagicConvertMaterialComponent, MagicConvertMaterialSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    bool UpdateWhenEmpty() override { return true; }
    void PreUpdate() override;
    void UpdateComponent(ZEF::Entity* entity, MagicConvertMaterialComponent* converter);

private:
    void ConvertEntities(ZEF::Entity* entity, const MagicConvertMaterialComponent* converter, int32_t r0);

    // The invalid target materials already logged: a faulty converter is named once, not every frame.
    std::set<int32_t> mReportedTargets;
};

// One packed colour of ice over a cell's colour, from the ice texture's pixel.
uint32_t IceTintColor(uint32_t texel, uint32_t color);
