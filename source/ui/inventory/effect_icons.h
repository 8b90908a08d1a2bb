#pragma once
// The effect-icon column at the right edge of the screen, drawn every frame whether the inventory is
// open or not: an icon for each status effect whose stain is active on the player, with how strong it
// is, then the icons the player and its children carry (their UI icon components). Hovering an icon, or
// the open inventory, shows its name; hovering shows its description. Main thread only.

#include <string>

class ImGuiContext;
class InventoryGuiComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The name line of a row: the translated name, and " <percent>%" (rounded up) when a value is shown.
// value -1: none.
std::string EffectIconLabel(const std::string& translated_name, float value);

// The column stands at the right edge from the settings' full_stats_pos_y down; the shipped tunable puts
// it under the fullest status column.
void DrawEffectIconColumn(ZEF::EntityManager& manager, ZEF::Entity* player,
                          const InventoryGuiComponent& component, ImGuiContext& gui);
