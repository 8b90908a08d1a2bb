#pragma once
// InventoryGuiSystem: the in-game interface of each player with an InventoryGuiComponent (update order
// 80). Every frame, through the player's own GUI context "Inventory gui", it opens and closes the
// inventory screen (the inventory control; Escape only closes; a first visit to an untouched workshop
// opens it by itself), decides whether wands may be edited (debug mode, a workshop, the edit-anywhere
// effect), draws the screen's wand boxes and card storage, the HUD, fades the interface out 60 frames
// after the last interaction unless it is always shown, darkens the world behind the open screen and
// plays the open and close sounds. Closing the screen rebuilds the held wand from its cards.
// ShowInteractionHint writes one hint line for a player; the item pick-up and the props use it.
// Main thread only.

#include "component_framework/component_updator.h"
#include "components/items/inventory_gui_component.h"
#include "utils/math/color.h"

#include <string>

class InventoryGuiSystem : public ZEF::ComponentUpdator<InventoryGuiComponent, InventoryGuiSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 80; }
    void OnComponentAddedToEntity(ZEF::Entity* entity, InventoryGuiComponent* component) override;
    void PreUpdate() override;
    void UpdateComponent(ZEF::Entity* entity, InventoryGuiComponent* component);

private:
    void UpdateWorkshops(ZEF::Entity* entity, InventoryGuiComponent& component);
    void Toggle(ZEF::Entity* entity, InventoryGuiComponent& component);
    void DrawScreen(ZEF::Entity* entity, InventoryGuiComponent& component,
                    kuvo::math::CVector2<int>& selected);
};

// Frames the interface stays fully shown after the last interaction.
inline constexpr int32_t kInventoryGuiVisibleFrames = 60;
// The GUI context's place among the mouse listeners (after the menus, before the player's controls).
inline constexpr int kInventoryGuiPriority = 75;

// One hint line for the player this frame, above the bottom of the screen (the first at 11 % of the
// height, each next one 4 % higher); hidden behind the open screen unless forced. Whether the player's
// interaction control went down this frame. False for an entity without the component.
bool ShowInteractionHint(ZEF::EntityManager& manager, ZEF::Entity* entity, const std::string& text,
                         bool force, const kuvo::CColorFloat& colour);
// Whether the entity's inventory screen is open.
bool IsInventoryScreenOpen(ZEF::EntityManager& manager, ZEF::Entity* entity);
// Links the system into the program (its registration lives beside it).
void RegisterInventoryGuiSystem();
