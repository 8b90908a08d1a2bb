/*
 * Gives items a price that is checked, paid and removed through messages. The allowed-to-pick-up
 * message is answered from the picker's wallet without changing it; the later pick-up message
 * takes the money. Both the purchase and the loss of a stealable item's place in a shop end in
 * QueueRemoveShopCost, which defers the removal so that components are not taken away while a
 * system is still going through them.
 */
#include "component_updators/items/item_cost_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/update_loop.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_action_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/sprite_component.h"
#include "components/status/wallet_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "utils/string/string_cast.h"

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr const char* kShopTag = "shop";
constexpr const char* kPriceTag = "shop_cost";
constexpr int32_t kActionsShownFrames = 60;
constexpr const char* kShopSoundBank = "data/audio/Desktop/event_cues.snd";
constexpr const char* kShopSoundEvent = "event_cues/shop_item/create";

// Hands back the picker separately from the wallet, so that a caller can tell a picker that no
// longer exists from one that has no wallet.
WalletComponent* PickerWallet(ZEF::EntityManager& manager, unsigned int picker_id, ZEF::Entity** picker)
{
    *picker = EntityRegistry::GetEntity(picker_id);
    return *picker ? manager.GetFirstComponent<WalletComponent>(*picker) : nullptr;
}

// Without a shop entity in the world the answer is false, and a stealable item then loses its
// price.
bool InsideAnyShop(ZEF::EntityManager& manager, const Vec2f& at)
{
    std::vector<ZEF::Entity*>* shops = manager.GetEntitiesWithTag(kShopTag);
    bool inside = false;
    for (size_t i = 0; shops && i < shops->size(); ++i) {
        inside = IsPointInEntityHitbox(manager, at, (*shops)[i]) || inside;
    }
    return inside;
}

} // namespace

bool IsPointInEntityHitbox(ZEF::EntityManager& manager, const Vec2f& point, ZEF::Entity* entity)
{
    const Vec2f at = entity->GetPosition();
    const Vec2f scale = entity->GetTransform().scale;
    auto it = manager.GetComponentIterator<HitboxComponent>(entity);
    while (HitboxComponent* box = it.NextEnabled()) {
        // With the entity at x 100, an offset of 10, a scale of 2 and limits of -5 and 5, the box
        // covers 115 up to but not including 125. A negative scale mirrors the offset but leaves
        // the limits as they are.
        const float x = at.x + box->offset.x * scale.x;
        const float y = at.y + box->offset.y * scale.y;
        if (point.x >= x + box->aabb_min_x && point.x < x + box->aabb_max_x &&
            point.y >= y + box->aabb_min_y && point.y < y + box->aabb_max_y) {
            return true;
        }
    }
    return false;
}

// The call keeps the entity's id and not its pointer, because the item may be gone when it runs.
// The manager is held by reference and has to outlive the call. Queuing an item twice does no
// harm: the second call finds no tagged component left.
void QueueRemoveShopCost(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    const uint32_t id = EntityRegistry::AddEntity(item);
    AddDeferredCall([&manager, id]() {
        ZEF::Entity* entity = EntityRegistry::GetEntity(id);
        if (!entity) {
            return;
        }
        for (ZEF::Component* component : manager.GetAllComponents(entity)) {
            if (component->HasTag(kPriceTag)) {
                manager.RemoveComponent(entity, component);
            }
        }
    });
}

void ItemCostSystem::UpdateComponent(ZEF::Entity* entity, ItemCostComponent* component)
{
    if (component->stealable && !InsideAnyShop(*mEntityManager, entity->GetPosition())) {
        QueueRemoveShopCost(*mEntityManager, entity);
    }
}

void ItemCostSystem::OnComponentAddedToEntity(ZEF::Entity* entity, ItemCostComponent* component)
{
    // The label is filled in at this moment, so the sprite must already be on the entity, and a
    // later change of cost does not reach the text by itself.
    if (auto* label = mEntityManager->GetFirstComponentWithTag<SpriteComponent>(entity, kPriceTag)) {
        label->text = kuvo::CastToString<int>(component->cost);
    }
}

void ItemCostSystem::OnMessage(ZEF::Entity* /*entity*/, ItemCostComponent* component,
                               Message_ItemAllowedToPickUp* message)
{
    // Refusal is the starting answer, so a picker that is gone or has no wallet is turned down
    // without the reason of too little money.
    message->result_can_pick_up = false;
    message->result_item_has_cost = true;
    ZEF::Entity* picker = nullptr;
    const WalletComponent* wallet = PickerWallet(*mEntityManager, message->entity_pickupper, &picker);
    if (!wallet) {
        return;
    }
    // The exact price is enough: 100 in the wallet buys an item that costs 100 and leaves 0.
    if (wallet->money >= component->cost) {
        message->result_can_pick_up = true;
    } else {
        message->result_reason_not_enough_money = true;
    }
}

// Expects that the allowed-to-pick-up answer came first, as the price is subtracted here without
// comparing it to the balance. A picker without a wallet pays nothing, yet the price parts still
// go.
void ItemCostSystem::OnMessage(ZEF::Entity* entity, ItemCostComponent* component, Message_ItemPickUp* message)
{
    ZEF::Entity* picker = nullptr;
    WalletComponent* wallet = PickerWallet(*mEntityManager, message->entity_pickupper, &picker);
    if (!picker) {
        return;
    }
    if (wallet) {
        wallet->money -= component->cost;
        wallet->money_spent += component->cost;
    }
    QueueRemoveShopCost(*mEntityManager, entity);
    if (mEntityManager->GetFirstComponent<ItemActionComponent>(entity)) {
        if (auto* gui = mEntityManager->GetFirstComponent<InventoryGuiComponent>(picker)) {
            // This is a frame number and not a duration: bought in frame 500, the actions stay
            // marked as visible until 560.
            gui->mLastFrameActionsVisible = ItemFrame() + kActionsShownFrames;
            gui->mLastPurchasedAction = entity;
        }
    }
    PlayItemEvent(kShopSoundBank, kShopSoundEvent, false, 0.0f, 0.0f);
}
