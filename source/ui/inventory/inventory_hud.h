#pragma once
// The heads-up display of one player, drawn every frame through its inventory context: the quick
// inventory (wands, then throwables) at the top left with the name of what lies under the pointer, and
// at the top right the rows of air, health, flight fuel, the active wand's mana and reload, gold and
// orbs, each with its explanation under the pointer. It keeps no state but the gold counter's shown
// value in the component. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>

class ImGuiContext;
class InventoryGuiComponent;
namespace ZEF {
class Entity;
}

// Returns the lowest edge of the rows at the top right (0 when nothing is drawn), for what is placed
// under them.
float DrawHud(ZEF::Entity* player, InventoryGuiComponent& component, ImGuiContext& gui, int32_t quick_slots,
              kuvo::math::CVector2<int> selected);
