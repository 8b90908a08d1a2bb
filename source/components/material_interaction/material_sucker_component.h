/*
 * Holds what a sucker takes in, how fast and up to what amount, along with its running totals. The
 * flags for gold and health change what a sucked cell counts towards. The gold totals are run-time
 * state, while the fill level is serialised.
 */
#pragma once
// MaterialSuckerComponent: sucks cells of a material kind from the world into its entity's material
// inventory.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// material_type is a kind of cell from 0 to 3, not a material id, so it has no material name form.
// An mAmountUsed of 48 against a barrel_size of 50 leaves room for 2 cells. The gold fields belong
// together: mLastFramePickedGold starts at -2 because on frame 0 the previous frame would be -1,
// so the first pickup can't pass for a continued run.
#define MATERIAL_SUCKER_COMPONENT_MEMBERS(X)                                                                 \
    X(int, material_type, 0, kuvo::meta::Range(0, 3),                                                        \
      "what's the type of cells that we suck (liquid, sand...)")                                             \
    X(int, barrel_size, 50, kuvo::meta::Range(0, 1024), "how many pixels can we suck up")                    \
    X(int, num_cells_sucked_per_frame, 1, kuvo::meta::Range(0, 5),                                           \
      "How many cells at max can we suck per frame?")                                                        \
    X(bool, set_projectile_to_liquid, false, kuvo::meta::Plain(),                                            \
      "if set, will set the projectile what ever we're sucking...?")                                         \
    X(int, last_material_id, 0, kuvo::meta::Plain(),                                                         \
      "hax... this is set if we use set_projectile_to_liquid")                                               \
    X(bool, suck_gold, false, kuvo::meta::Plain(), "if set will just suck gold and update wallet")           \
    X(bool, suck_health, false, kuvo::meta::Plain(),                                                         \
      "if set will just suck healthium material and add 1 hp every sucked healthium")                        \
    X(int, mAmountUsed, 0, kuvo::meta::Plain(), "how full are we")                                           \
    X(int, mGoldAccumulator, 0, kuvo::meta::NoSerialize(),                                                   \
      "accumulates amount of gold picked during consecutive frames")                                         \
    X(int, mLastFramePickedGold, -2, kuvo::meta::NoSerialize(), "last frame we picked gold")

class MaterialSuckerComponent : public ZEF::Component
{
    ZEF_COMPONENT(MaterialSuckerComponent, MATERIAL_SUCKER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(MaterialSuckerComponent);
