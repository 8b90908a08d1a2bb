/*
 * Holds the one settings object, built with its defaults on first use.
 */
#include "ui/inventory/inventory_gui_settings.h"

InventoryGuiSettings& GetInventoryGuiSettings()
{
    static InventoryGuiSettings settings;
    return settings;
}
