#pragma once
// Readable names of the inventory and GUI objects that item components hold as run-time
// pointers. Only pointers are kept, so forward declarations are enough here.

#include "utils/any/value_type_info.h"

class InvenentoryUpdateListener;
struct InventoryItem;
struct ImGuiContext;

KUVO_VALUE_TYPE(InvenentoryUpdateListener, "class InvenentoryUpdateListener");
KUVO_VALUE_TYPE(InventoryItem, "struct InventoryItem");
KUVO_VALUE_TYPE(ImGuiContext, "struct ImGuiContext");
