#pragma once
// Readable names of the inventory and GUI objects that item components hold as run-time
// pointers. Only pointers are kept, so forward declarations are enough here.

#include "utils/any/value_type_info.h"

class InvenentoryUpdateListener;
struct InventoryItem;
struct ImGuiContext;

KUVO_POINTEE_TYPE(InvenentoryUpdateListener, "class InvenentoryUpdateListener");
KUVO_TYPE_NAME(InventoryItem, "struct InventoryItem");
KUVO_LISTED_AS(InventoryItem*, ::kuvo::kListedElement);
KUVO_POINTEE_TYPE(ImGuiContext, "struct ImGuiContext");
