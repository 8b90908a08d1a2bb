#pragma once
// The state one player's inventory interface shares between its parts during that player's update:
// whose inventories are drawn, which item is active or asked to become active, whether wands may be
// edited and whether a wand's cards changed. One set for the process, overwritten by each player's
// update. Item widgets remember the item they carry by entity id, so a drop never reaches an item
// destroyed meanwhile. Main thread only.

#include "ui/imgui_types.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class Inventory2Component;

struct InventoryBoxRect
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};

struct InventoryGuiFrame
{
    ZEF::EntityManager* manager = nullptr;
    ZEF::Entity* entity = nullptr; // the player being drawn
    ZEF::Entity* quick = nullptr;  // its "inventory_quick" child
    ZEF::Entity* full = nullptr;   // its "inventory_full" child
    Inventory2Component* inventory = nullptr;
    ZEF::Entity* active_item = nullptr;
    ZEF::Entity* pending_active_item = nullptr;
    bool pending_requested = false;
    // A request made after the player's screen step (by the HUD's quick slots, drawn later in the
    // frame) waits for that player's next update; held by ids, the item may go meanwhile.
    uint32_t pending_owner_id = 0;
    uint32_t pending_item_id = 0;
    bool can_edit = false;
    bool wand_changed = false;
    int32_t slot_size = 24;
    int32_t hint_count = 0;
    int32_t hint_frame = -1;
    bool sorted_this_frame = false;
    int32_t sorted_frame = -1;
    // Item widget record to the entity id of the item it carries.
    std::unordered_map<const ImGuiWidget*, uint32_t> carried;
    // The open screen's wand boxes (GUI units), laid out before their rows are drawn: a card let go
    // inside one is put back, not thrown out of the inventory. Empty while the screen is closed.
    std::vector<InventoryBoxRect> wand_boxes;
};

InventoryGuiFrame& GetInventoryGuiFrame();
// Makes the entity the one being drawn: its inventories, its active item, the change of active item it
// asked for late in its last update (none for another player or an item gone), wands editable only in
// debug mode (the caller widens that).
void PrepareInventoryGuiFrame(ZEF::EntityManager& manager, ZEF::Entity* entity);
// The item entity an item widget carried when last drawn; null when none or gone.
ZEF::Entity* CarriedItem(const ImGuiWidget* widget);
// Asks for the item to become the active item of the player being drawn.
void RequestActiveItem(ZEF::Entity* item);
// The stable widget id of an item: the identity of its ItemComponent.
uint64_t ItemWidgetId(ZEF::EntityManager& manager, ZEF::Entity* item);
