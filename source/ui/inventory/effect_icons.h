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

// below: the lowest edge of the HUD's status rows over it; the column starts under them when they
// reach past its own top (a flying, wand-carrying player's rows do).
void DrawEffectIconColumn(ZEF::EntityManager& manager, ZEF::Entity* player,
                          const InventoryGuiComponent& component, ImGuiContext& gui, float below = 0.0f);
