#pragma once
// GenomeDataComponent: an entity's herd, whether it is a predator and its rank in the food chain. In
// XML the herd is its name; in memory and binary saves its id in the herd list.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/creatures/herd_list.h"

#define GENOME_DATA_COMPONENT_MEMBERS(X)                                                                     \
    X(LensValue<int>, herd_id, (LensValue<int>{0, 0, -1}), kuvo::meta::Custom(SerializeHerdId),              \
      "This is used for example to separate people in different tribes.")                                    \
    X(bool, is_predator, false, kuvo::meta::Plain(),                                                         \
      "Predators are considered threats by other species and hunt for food.")                                \
    X(float, food_chain_rank, 0.0f, kuvo::meta::Range(0.0f, 200.0f),                                         \
      "0 means king of the hill. Greater number = more likely to get eaten by other species.")

class GenomeDataComponent : public ZEF::Component
{
    ZEF_COMPONENT(GenomeDataComponent, GENOME_DATA_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(GenomeDataComponent);
