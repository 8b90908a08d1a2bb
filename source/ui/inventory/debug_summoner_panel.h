#pragma once
// The debug spell panel: while the inventory screen is open in debug mode, a grid of every action's
// picture beside the boxes; a click adds a card of that action to the held item while it has room (with
// Shift held, as an always-cast card). Main thread only.

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

class ImGuiContext;
class InventoryGuiComponent;

void DebugSummonerPanel(ZEF::EntityManager& manager, ZEF::Entity* owner, const InventoryGuiComponent& component,
                        ImGuiContext& gui);
