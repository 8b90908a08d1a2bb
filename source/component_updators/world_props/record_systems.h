#pragma once
// The systems of the data-only props: text logs, variable storages and location markers. Every
// component type has a system; these do no per-frame work and have no hooks, since only entity files,
// saves and scripts read and write the components' members. Update order 100.

#include "component_framework/component_updator.h"
#include "components/world_props/location_marker_component.h"
#include "components/world_props/text_log_component.h"
#include "components/world_props/variable_storage_component.h"

class TextLogSystem : public ZEF::ComponentUpdator<TextLogComponent, TextLogSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};

class VariableStorageSystem : public ZEF::ComponentUpdator<VariableStorageComponent, VariableStorageSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};

class LocationMarkerSystem : public ZEF::ComponentUpdator<LocationMarkerComponent, LocationMarkerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};
