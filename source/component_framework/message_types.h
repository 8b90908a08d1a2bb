#pragma once
// Every message type with a handler list.

#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_items.h"
#include "component_framework/message_types_world.h"
