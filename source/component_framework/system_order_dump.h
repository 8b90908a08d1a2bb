#pragma once
// The tunable of that name (kept with the other tunables' files): while it is set,
// SystemManager::CreateSystems writes the update order to "temptemp/component_system_order.txt" and to
// the log, one "order: name" line per system.
extern bool DEBUG_PRINT_COMPONENT_UPDATOR_ORDER;
