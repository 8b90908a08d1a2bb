#pragma once
// The inventory's grids and wand boxes. DrawInventoryItemSlot draws a container's items (the quick
// inventory, the full inventory or a wand's cards) as a slot grid and carries out what the player does
// to them: a drag onto another cell, slot, wand or container, a throw by a release over empty screen or
// the drop key, a double click that sends a card to the full inventory, a right click that eats. The
// moves are applied before it returns, and a wand's deck is re-sorted into its cells' order.
// DrawInventoryBox draws the column of wand boxes of the open screen; DrawInventoryInfoIcon a warning
// icon with its explanation box. They read and write the inventory frame state. Main thread only.

#include "ui/imgui_types.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

class ImGuiContext;
namespace ZEF {
class Entity;
}

namespace InventoryItemFlags {
constexpr uint32_t kDraggable = 0x2;
constexpr uint32_t kNoHoverGrowth = 0x200000;
} // namespace InventoryItemFlags

inline constexpr const char* kInventoryBoxImage = "data/ui_gfx/inventory_large/inventory_box.png";
inline constexpr const char* kQuickInventoryBoxImage = "data/ui_gfx/inventory/quick_inventory_box.png";

struct InventorySlotGridArgs
{
    uint64_t id = 0;
    float x = 0.0f, y = 0.0f;
    std::string cell_image = kInventoryBoxImage;
    std::string selected_image = kInventoryBoxImage;
    int32_t columns = 1, rows = 1;
    ZEF::Entity* container = nullptr;
    bool editable = false;                         // a wand's row: mana warnings and the double click
    uint32_t item_flags = 0;                       // draggable while wands may be edited
    kuvo::math::CVector2<int>* selected = nullptr; // in: the highlighted cell; out: a clicked item's cell
    uint32_t grid_flags = 0;
    bool wand_row = false;    // the quick inventory: wands only, else the other items only
    int32_t last_opaque = -1; // the last slot drawn opaque, the later ones fading out; -1: all opaque
};

ImGuiWidgetResult DrawInventoryItemSlot(ImGuiContext& gui, const InventorySlotGridArgs& args);
void DrawInventoryBox(ImGuiContext& gui, bool can_edit);
// The icon and, while it is hovered, a box with the title, the description and the further lines that
// have text, each 8 GUI units below the one before.
void DrawInventoryInfoIcon(ImGuiContext& gui, uint64_t id, float x, float y, const std::string& icon,
                           const std::string& title, const std::string& description, const std::string& line3,
                           const std::string& line4);
// Frames of the card wobble's and the throw's world units.
inline constexpr float kThrowRaise = 4.0f; // above the hitbox centre, world units
