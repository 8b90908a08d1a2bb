/*
 * Runs the per-frame side of a holder's inventory and decides what becomes of its items on death,
 * stash moves and unlocks. A frame equips, searches for a stash, counts the reload down and poses
 * the item; the active item is read after the stash search because that step can empty the hand.
 * On a non-player's death one BackpackCards is filled while the carried items are walked, and one
 * backpack is spawned from it afterwards.
 */
#include "component_updators/items/inventory2_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/item_placement.h"
#include "components/items/item_action_component.h"
#include "components/items/item_chest_component.h"
#include "components/items/item_component.h"
#include "components/items/item_stash_component.h"
#include "components/physics/velocity_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "utils/random/random.h"

#include <limits>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr const char* kStashTag = "stash";
constexpr const char* kPlayerTag = "player_unit";
// Half the side of the box in which a holder finds a stash, pixels.
constexpr float kStashReach = 16.0f;
// The uses each card of a death backpack keeps.
constexpr const char* kBackpackCardUses = "128";
// Frames a spawned backpack waits before it can be picked up.
constexpr int32_t kSpawnedPickUpDelay = 15;

// The throw of a dying holder's item: sideways up to 40 pixels either way, 50 to 80 up.
Vec2f RandomDropOffset()
{
    // Separate statements fix the order of the random draws; as constructor arguments their order
    // would be unspecified.
    const float a = RandomFloat(0.0f, 40.0f);
    const float s = RandomInRange(0, 1) == 1 ? 1.0f : -1.0f;
    const float b = RandomFloat(-80.0f, -50.0f);
    return Vec2f(s * a, b);
}

void ThrowFromDeadHolder(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item)
{
    // Detached first, so the item no longer hangs on the dying holder when the throw message is
    // sent.
    item->RemoveFromParent();
    Message_ThrowItem message;
    message.mPos = holder->GetPosition() + Vec2f(0.0f, -kItemDropHeight);
    message.mTarget = message.mPos + RandomDropOffset();
    manager.SendMessage(item, &message);
}

void SpawnBackpack(ZEF::EntityManager& manager, ZEF::Entity* holder, const std::string& actions,
                   const std::string& uses)
{
    const Vec2f position = holder->GetPosition() + Vec2f(0.0f, -kItemDropHeight);
    // Here the random offset serves as a velocity, not as a target point, and it is drawn even
    // when the load below fails.
    const Vec2f velocity = RandomDropOffset();
    ZEF::Entity* backpack = LoadEntity(kBackpackFile, &manager, position);
    if (!backpack) {
        return;
    }
    if (auto* moving = manager.GetFirstComponent<VelocityComponent>(backpack)) {
        moving->mVelocity = velocity;
    }
    if (auto* item = manager.GetFirstComponent<ItemComponent>(backpack)) {
        item->next_frame_pickable = ItemFrame() + kSpawnedPickUpDelay;
    }
    if (auto* chest = manager.GetFirstComponent<ItemChestComponent>(backpack)) {
        chest->actions = actions;
        chest->action_uses_remaining = uses;
    }
}

} // namespace

bool BackpackCards::Add(const ItemActionComponent& card)
{
    if (card.action_id.empty()) {
        return false;
    }
    // One comma serves both lists: empty ids are refused above, so both lists start and grow
    // together. Cards A and B give "A,B" and "128,128", whatever uses the cards had left.
    const char* comma = actions.empty() ? "" : ",";
    actions += comma + card.action_id;
    uses += comma + std::string(kBackpackCardUses);
    return true;
}

const char* DefaultWandAction(const std::string& item_name)
{
    if (item_name == "default_digger") {
        return "DIGGER";
    }
    if (item_name == "default_gun") {
        return "LIGHT_BULLET";
    }
    return nullptr;
}

void ListNonDefaultActions(ZEF::EntityManager& manager, ZEF::Entity* wand, const std::string& default_id,
                           BackpackCards& cards)
{
    if (!wand->mChildren) {
        return;
    }
    // Only the first three listings skip the default card: after them every card goes.
    int listed = 0;
    for (ZEF::Entity* child : *wand->mChildren) {
        const auto* card = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(child);
        // With default D and children D, A, B, C, D the first D is skipped, A, B and C raise
        // listed to 3, and the last D is listed.
        if (card && (card->action_id != default_id || listed > 2)) {
            cards.Add(*card);
            ++listed;
        }
    }
}

bool DropDeadHolderItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item,
                        BackpackCards& cards)
{
    // Tested first, so a loose card is only listed and never reaches the kill or throw below.
    if (const auto* card = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(item)) {
        cards.Add(*card);
        return true;
    }
    if (const auto* component = manager.GetFirstComponentIncludingDisabled<ItemComponent>(item)) {
        const char* default_action = DefaultWandAction(component->item_name);
        // The added cards are listed before the wand can be killed below.
        if (default_action && component->collect_nondefault_actions) {
            ListNonDefaultActions(manager, item, default_action, cards);
        }
        const bool empty = !item->mChildren || item->mChildren->empty();
        if (component->remove_on_death || (component->remove_on_death_if_empty && empty)) {
            item->Kill();
            return true;
        }
        // A default wand that was not killed stays on the holder; an item without an ItemComponent
        // skips this block and is thrown.
        if (default_action) {
            return true;
        }
    }
    ThrowFromDeadHolder(manager, holder, item);
    return true;
}

// [SECTION] The frame

void Inventory2System::UpdateComponent(ZEF::Entity* entity, Inventory2Component* component)
{
    EquipItem(*mEntityManager, entity, *component, true);
    UpdateActiveStash(entity, component);
    ZEF::Entity* active = GetActiveItem(*component);
    if (active) {
        auto* ability = mEntityManager->GetFirstComponentIncludingDisabled<AbilityComponent>(active);
        if (ability && ability->mReloadFramesLeft > 0) {
            ability->mReloadFramesLeft -= 1;
        }
    }
    UpdateHeldItem(*mEntityManager, entity, *component, active, mDeltaTime);
}

void Inventory2System::UpdateActiveStash(ZEF::Entity* entity, Inventory2Component* component)
{
    ZEF::Entity* previous = EntityRegistry::GetEntity(component->mActiveStash);
    const Vec2f at = entity->GetPosition();
    mStashes.clear();
    // The box is 32 by 32 pixels, centred on the holder.
    mEntityManager->GetEntitiesWithTagInBox(kStashTag, at - Vec2f(kStashReach, kStashReach),
                                            at + Vec2f(kStashReach, kStashReach), mStashes);
    const int32_t frame = ItemFrame();
    ZEF::Entity* found = nullptr;
    float best = std::numeric_limits<float>::max();
    for (ZEF::Entity* candidate : mStashes) {
        const auto* stash = mEntityManager->GetFirstComponent<ItemStashComponent>(candidate);
        const auto* item = mEntityManager->GetFirstComponent<ItemComponent>(candidate);
        // A stash that is still pickable, or whose mNextFrameOpenable lies ahead, is passed over;
        // one due exactly this frame counts.
        if (!stash || !item || stash->mNextFrameOpenable > frame || item->is_pickable) {
            continue;
        }
        const Vec2f d = candidate->GetPosition() - at;
        const float distance = d.x * d.x + d.y * d.y;
        // Squared distances sort like real ones, so no root is needed; on a tie the earlier
        // candidate stays.
        if (distance < best) {
            best = distance;
            found = candidate;
        }
    }
    component->mActiveStash = found ? EntityRegistry::AddEntity(found) : 0u;
    if (found) {
        // The loop accepted only candidates with this component, so the pointer is not null. The
        // frame is renewed on each update that finds the stash.
        mEntityManager->GetFirstComponent<ItemStashComponent>(found)->mFrameOpened = frame;
    }
    ZEF::Entity* active = GetActiveItem(*component);
    // When the stash changes and the active item is still a child of the old one, the hand is
    // emptied, as the item stays behind. Holstering keeps EquipItem from filling the hand with a
    // quick item on the next frame.
    if (found != previous && active && active->mParent == previous) {
        SetActiveItem(*mEntityManager, entity, nullptr, true, true);
    }
}

// [SECTION] Messages

void Inventory2System::OnMessage(ZEF::Entity* entity, Inventory2Component* /*component*/,
                                 Message_Death* /*message*/)
{
    // A player's direct children are killed and the handler ends, so nothing is thrown and no
    // backpack appears.
    if (entity->HasTag(kPlayerTag)) {
        if (entity->mChildren) {
            for (ZEF::Entity* child : *entity->mChildren) {
                child->Kill();
            }
        }
        return;
    }
    BackpackCards cards;
    ForEachInventoryItem(
        entity, [&](ZEF::Entity* item) { return DropDeadHolderItem(*mEntityManager, entity, item, cards); },
        true);
    // The whole walk shares cards, so several wands still give one backpack, and a holder without
    // listed cards gives none.
    if (!cards.actions.empty()) {
        SpawnBackpack(*mEntityManager, entity, cards.actions, cards.uses);
    }
}

void Inventory2System::OnMessage(ZEF::Entity* /*entity*/, Inventory2Component* /*component*/,
                                 Message_MoveItem* message)
{
    if (!message->entity_inventory_owner || !message->entity_container || !message->moved_item) {
        return;
    }
    // Moves into a container without a stash component leave the hand alone. The owner comes from
    // the message, not from the receiving entity.
    if (mEntityManager->GetFirstComponent<ItemStashComponent>(message->entity_container)) {
        PlaceItemAtShootPos(*mEntityManager, message->entity_inventory_owner, message->moved_item);
    }
}

void Inventory2System::OnMessage(ZEF::Entity* entity, Inventory2Component* /*component*/,
                                 Message_ItemUnlock* /*message*/)
{
    // The callback returns true each time, so the walk is not cut short after the first item.
    ForEachInventoryItem(
        entity,
        [&](ZEF::Entity* item) {
            SetItemComponentsEnabled(*mEntityManager, item, true);
            return true;
        },
        true);
}
