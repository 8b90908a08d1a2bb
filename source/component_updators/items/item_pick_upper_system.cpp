/*
 * Moves items from the world into a picker's containers and throws them out again. Each frame
 * UpdateComponent gathers the items around a picker and offers them one by one to PickUpItem,
 * which filters them, lets message handlers refuse, tries a merge, chooses a container, prompts
 * the player where needed and ends in TakeItem. The flags passed along that loop keep a picker to
 * one prompt and one automatic item a frame. A kick from another entity leads to DropAllItems,
 * whose delay on each item keeps the next frames from collecting it straight away.
 */
#include "component_updators/items/item_pick_upper_system.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_items.h"
#include "component_framework/message_types_world.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_names.h"
#include "component_updators/items/item_pick_up_rules.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_queries.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/items/book_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/player/controls_component.h"
#include "components/status/wallet_component.h"
#include "components/status/wallet_valuable_component.h"
#include "components/wands/ability_component.h"
#include "components/wands/gun_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kPickUpReach = 15.0f;        // half the side of the box searched, pixels
constexpr int32_t kStackLimit = 9999;        // uses a stack holds at most
constexpr int32_t kConsumedRetryDelay = 30;  // frames
constexpr int32_t kDroppedPickUpDelay = 100; // frames
constexpr const char* kPickSoundBank = "data/audio/Desktop/event_cues.snd";
constexpr const char* kPickSoundEvent = "event_cues/pick_item_generic/create";
constexpr ItemHintColour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr ItemHintColour kFaint{1.0f, 1.0f, 1.0f, 0.25f};
constexpr ItemHintColour kRed{1.0f, 0.3f, 0.3f, 1.0f};

// The hint line; without a GUI to draw it, whether the interaction key went down this frame.
bool ShowHint(ZEF::EntityManager& manager, ZEF::Entity* picker, const std::string& text, bool while_open,
              const ItemHintColour& colour)
{
    const ItemContext& context = GetItemContext();
    // The callback both draws the line and reports the key, so a caller that ignores the result
    // shows a hint that cannot be acted on.
    if (context.show_interaction_hint) {
        return context.show_interaction_hint(picker, text, while_open, colour);
    }
    // On this path the text, while_open and the colour go unused.
    const auto* controls = manager.GetFirstComponent<ControlsComponent>(picker);
    return controls && controls->mButtonFrameInteract == ItemFrame();
}

std::string InteractKeyText()
{
    const ItemContext& context = GetItemContext();
    return context.interact_key_text ? context.interact_key_text() : "[E]";
}

// "$0" becomes the key, "$1" the item's name.
std::string KeyHint(const std::string& key, const std::string& name)
{
    std::string text = ItemTranslate(key);
    // With the key "[E]" and the name "Wand", "Press $0 to take $1" becomes "Press [E] to take
    // Wand". The search resumes after the inserted value; otherwise a name that itself holds "$1"
    // would be replaced without end. The 2 in the replace call is the length of either
    // placeholder.
    for (const auto& [place, value] : {std::pair{"$0", InteractKeyText()}, std::pair{"$1", name}}) {
        for (size_t at = text.find(place); at != std::string::npos;
             at = text.find(place, at + value.size())) {
            text.replace(at, 2, value);
        }
    }
    return text;
}

bool IsCandidate(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* item)
{
    const auto* component = manager.GetFirstComponent<ItemComponent>(item);
    // An item with a parent is already carried or attached to something, so it is passed over. The
    // frame test includes the stored frame itself: with next_frame_pickable at 600, the item first
    // qualifies in frame 601.
    if (item->IsKilled() || item->mParent || !component || ItemFrame() <= component->next_frame_pickable ||
        !component->is_pickable) {
        return false;
    }
    // The box search is coarse; the item's own radius decides. An offset of 12 and 9 is a distance
    // of 15, which a radius of 15 accepts and one of 14 refuses.
    const Vec2f d = item->GetPosition() - picker->GetPosition();
    return std::sqrt(d.x * d.x + d.y * d.y) <= component->item_pickup_radius;
}

// The container an item goes into: the first direct child of that name, as everywhere else.
ZEF::Entity* FindContainer(ZEF::Entity* picker, const char* name)
{
    return ZEF::FindChildEntityByName(picker, name);
}

// Merges into the first carried item of the same item_name, looking through the quick container
// before the full one. True means that a stack was found, even if it was already at the limit and
// took nothing; the caller then stops handling the item for this frame.
bool TryStack(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* item, ItemComponent& component)
{
    for (const char* name : {kQuickInventoryName, kFullInventoryName}) {
        ZEF::Entity* container = FindContainer(picker, name);
        for (size_t i = 0; container && container->mChildren && i < container->mChildren->size(); ++i) {
            auto* stack =
                manager.GetFirstComponentIncludingDisabled<ItemComponent>((*container->mChildren)[i]);
            if (!stack || stack->item_name != component.item_name) {
                continue;
            }
            const int32_t a = stack->uses_remaining;
            const int32_t b = component.uses_remaining;
            // Subtracting from the limit tells how much still fits. With 9990 in the stack and 20
            // on the ground, 9 fit: the stack becomes 9999 and the item stays in the world with
            // 11. Only an item that merges whole is killed.
            if (kStackLimit - a < b) {
                stack->uses_remaining = kStackLimit;
                component.uses_remaining = a + b - kStackLimit;
            } else {
                stack->uses_remaining = a + b;
                item->Kill();
            }
            return true;
        }
    }
    return false;
}

// Returns the container to use, or null when neither has a free slot. Slots are counted by direct
// children alone; the limits by kind in CanPickUpItem play no part here.
ZEF::Entity* ChooseContainer(ZEF::Entity* picker, const Inventory2Component& inventory,
                             const ItemComponent& component)
{
    ZEF::Entity* quick = FindContainer(picker, kQuickInventoryName);
    ZEF::Entity* full = FindContainer(picker, kFullInventoryName);
    const int quick_capacity = inventory.quick_inventory_slots;
    const int full_capacity = inventory.full_inventory_slots_x * inventory.full_inventory_slots_y;
    struct Choice
    {
        ZEF::Entity* container;
        int capacity;
    };
    Choice first{quick, quick_capacity};
    Choice second{full, full_capacity};
    if (component.preferred_inventory == INVENTORY_KIND::FULL) {
        std::swap(first, second);
    }
    // When one container is missing, both choices become the other, so the loop below never offers
    // the missing one. The caller has already made sure that at least one exists.
    if (!quick) {
        first = second = Choice{full, full_capacity};
    } else if (!full) {
        first = second = Choice{quick, quick_capacity};
    }
    // With 10 quick slots taken by 10 children and a full grid of 8 by 2 holding 3, an item
    // preferring the quick container goes to the full one, as 10 < 10 fails and 3 < 16 holds.
    for (const Choice& choice : {first, second}) {
        if (CountChildEntities(choice.container) < choice.capacity) {
            return choice.container;
        }
    }
    return nullptr;
}

// The name for the pick-up message is the raw one from the component or action table, untranslated
// and without a use count, unlike GetItemDisplayName. Disabled abilities and actions are passed
// over here.
std::string PickUpName(ZEF::EntityManager& manager, ZEF::Entity* item, const ItemComponent& component)
{
    if (const auto* ability = manager.GetFirstComponent<AbilityComponent>(item)) {
        return ability->ui_name;
    }
    if (const auto* action = manager.GetFirstComponent<ItemActionComponent>(item)) {
        return GetGunActionInfo(UpperCaseText(action->action_id)).action_name;
    }
    return component.item_name;
}

// Without a container (an item worth money) the item stays where it is for its pick-up's hearers.
void TakeItem(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* item, ItemComponent& component,
              ZEF::Entity* container)
{
    // Set before the messages go out, so their handlers already find the current frame here.
    component.mFramePickedUp = ItemFrame();
    const bool player = IsPlayerEntity(picker);
    if (component.play_pick_sound) {
        PlayItemEvent(kPickSoundBank, kPickSoundEvent, true, picker->GetPosition().x,
                      picker->GetPosition().y);
    }
    // The line goes before the pick-up is announced, with the name the item has up to then.
    if (player) {
        Message_GameLog log;
        log.message =
            ItemTranslateWithParam("$log_pickedup", ItemTranslate(GetItemDisplayName(manager, item)));
        manager.SendMessage(picker, &log);
    }
    Message_ItemPickUp picked;
    picked.item_name = PickUpName(manager, item, component);
    picked.entity_item = EntityRegistry::AddEntity(item);
    picked.entity_pickupper = EntityRegistry::AddEntity(picker);
    // The picker hears of the pick-up before the item does. Both are told while the item is still
    // outside the container, so a handler that needs its place in the world can read it.
    manager.SendMessage(picker, &picked);
    manager.SendMessage(item, &picked);
    // An item with enable_orb_hacks is announced like the others but stays out of the container,
    // even though one with room was found.
    if (container && !component.enable_orb_hacks) {
        container->AddChild(item);
        SetItemComponentsEnabled(manager, item, true);
        InitItemUidAndUses(manager, item);
        component.play_hover_animation = false;
        manager.RemoveTag(item, "player_projectile");
    }
    if (player) {
        // Written after the messages, so during them a handler can still tell a first pick-up by
        // the player from a later one.
        component.has_been_picked_by_player = true;
    }
}

// What a key press on the prompt asks for.
enum class PromptAnswer { kNothing, kTake, kWandChoice };

// The player's prompt for an item with a free container: the hint line (and the information box of a
// wand or book) for this frame, and what the interaction key asked for.
PromptAnswer Prompt(ZEF::EntityManager& manager, ZEF::Entity* picker, ItemPickUpperComponent& component,
                    ZEF::Entity* item, const std::string& name, bool has_cost)
{
    const ItemContext& context = GetItemContext();
    // While the inventory screen is open, the hint is drawn faintly and its result dropped, so the
    // key cannot take an item.
    if (context.inventory_screen_open && context.inventory_screen_open()) {
        ShowHint(manager, picker, ItemTranslateWithParam("$itempickup_cannotpick_closeinventory", name), true,
                 kFaint);
        return PromptAnswer::kNothing;
    }
    // This is the limit by kind, on top of the free slot the caller has found. An item may have a
    // slot and still be refused here, such as a fifth wand.
    const bool room = CanPickUpItem(manager, picker, item);
    const std::string key_text = has_cost ? "$itempickup_purchase" : "$itempickup_pick";
    if (IsWandEntity(manager, item)) {
        // A wand is always chosen on its own screen, which shows the wands it would join or replace.
        ShowItemStandOverInfoBox(manager, picker, component, item);
        const std::string swap = has_cost ? "$itempickup_purchase_swap" : "$itempickup_pick_swap";
        // Lack of room changes the wording for a wand but does not block it, because the choice
        // screen can replace a carried one.
        const bool asked = ShowHint(manager, picker, KeyHint(room ? key_text : swap, name), false, kWhite);
        return asked ? PromptAnswer::kWandChoice : PromptAnswer::kNothing;
    }
    if (manager.GetFirstComponentIncludingDisabled<BookComponent>(item)) {
        ShowItemStandOverInfoBox(manager, picker, component, item);
        // Without room a book can still be read on the ground: its box is shown, but no hint line.
        if (!room) {
            return PromptAnswer::kNothing;
        }
        return ShowHint(manager, picker, KeyHint("$itempickup_pick", name), false, kWhite)
                   ? PromptAnswer::kTake
                   : PromptAnswer::kNothing;
    }
    if (!room) {
        // The result is dropped on purpose of the refusal: pressing the key here does nothing.
        ShowHint(manager, picker, ItemTranslateWithParam("$itempickup_cannotpick", name), false, kWhite);
        return PromptAnswer::kNothing;
    }
    return ShowHint(manager, picker, KeyHint(key_text, name), false, kWhite) ? PromptAnswer::kTake
                                                                             : PromptAnswer::kNothing;
}

} // namespace

// [SECTION] The frame

void ItemPickUpperSystem::UpdateComponent(ZEF::Entity* entity, ItemPickUpperComponent* component)
{
    const Vec2f at = entity->GetPosition();
    // The list is a member so that its memory is reused; clearing it keeps the items of an earlier
    // search from being offered to this picker.
    mNearby.clear();
    mEntityManager->GetEntitiesWithComponentInBox<ItemComponent>(
        at - Vec2f(kPickUpReach, kPickUpReach), at + Vec2f(kPickUpReach, kPickUpReach), mNearby);
    // Starts at zero for each picker and frame, and is shared by all the items below. The loop
    // goes on after a prompt, since an automatic item or a stackable one may still follow.
    int32_t flags = 0;
    for (ZEF::Entity* item : mNearby) {
        PickUpItem(*mEntityManager, entity, *component, item, flags, false);
    }
}

void ItemPickUpperSystem::OnMessage(ZEF::Entity* entity, ItemPickUpperComponent* /*component*/,
                                    Message_Kick* message)
{
    // A picker's own kick is ignored, so kicking something does not empty its inventory.
    if (message->who_kicked != entity) {
        DropAllItems(*mEntityManager, entity);
    }
}

// [SECTION] One item

bool PickUpItem(ZEF::EntityManager& manager, ZEF::Entity* picker, ItemPickUpperComponent& component,
                ZEF::Entity* item, int32_t& flags, bool forced)
{
    // The cheap tests on state and distance come first, so that no message is sent and no
    // inventory is created for an item that is out of reach.
    if (!IsCandidate(manager, picker, item)) {
        return false;
    }
    auto* item_component = manager.GetFirstComponent<ItemComponent>(item);
    // Something worth money (a gold nugget) goes into the picker's wallet: it needs one, and no room.
    const bool valuable = manager.GetFirstComponent<WalletValuableComponent>(item) != nullptr;
    if (valuable && !manager.GetFirstComponent<WalletComponent>(picker)) {
        return false;
    }
    if (component.is_in_npc) {
        // Must come before the inventory and container checks further down, which would turn away
        // a creature that has none yet.
        EnsureNpcInventory(manager, picker);
        const ItemAIKnowledgeComponent* knowledge = GetOrUpdateItemAIKnowledge(manager, item, true);
        // A consumed item is set aside rather than examined every frame: refused in frame 200, it
        // is looked at again in frame 231. Without any knowledge the pick-up goes on.
        if (knowledge && knowledge->is_consumed) {
            item_component->next_frame_pickable = ItemFrame() + kConsumedRetryDelay;
            return false;
        }
    }
    Message_ItemAllowedToPickUp allowed;
    allowed.item_name = item_component->item_name;
    allowed.entity_item = EntityRegistry::AddEntity(item);
    allowed.entity_pickupper = EntityRegistry::AddEntity(picker);
    // Picker and item get the same message object in turn, and its results are read after both
    // sends, so either may refuse or name a cost.
    manager.SendMessage(picker, &allowed);
    manager.SendMessage(item, &allowed);
    const bool player = IsPlayerEntity(picker);
    if (!allowed.result_can_pick_up) {
        // Lack of money is the one refusal explained to the player. It uses up the frame's prompt,
        // so a second item nearby cannot draw its own hint over it.
        if (allowed.result_reason_not_enough_money && player && !(flags & kPickUpPromptShown)) {
            if (IsWandEntity(manager, item)) {
                ShowItemStandOverInfoBox(manager, picker, component, item);
            }
            ShowHint(manager, picker,
                     ItemTranslateWithParam("$itempickup_notenoughgold", GetItemDisplayName(manager, item)),
                     false, kRed);
            flags |= kPickUpPromptShown;
        }
        return true;
    }
    ZEF::Entity* container = nullptr;
    // For an item worth money container stays null, which tells TakeItem to leave it in the world.
    if (!valuable) {
        auto* inventory = manager.GetFirstComponent<Inventory2Component>(picker);
        if (!inventory || !picker->mChildren ||
            (!FindContainer(picker, kQuickInventoryName) && !FindContainer(picker, kFullInventoryName))) {
            return false;
        }
        // A priced item is paid for on its pick-up, which a merge into a stack would skip.
        if (item_component->is_stackable && !item_component->item_name.empty() &&
            !allowed.result_item_has_cost && TryStack(manager, picker, item, *item_component)) {
            return true;
        }
        container = ChooseContainer(picker, *inventory, *item_component);
        // Within PickUpItem, CanPickUpItem is asked only through Prompt. Automatic, forced and
        // creature pick-ups therefore rest on this slot test alone.
        if (!container) {
            return false;
        }
    }
    const std::string name = GetItemDisplayName(manager, item);
    const bool automatic = item_component->auto_pickup;
    // Creatures come this way for every item, but the flag is set and tested for automatic ones
    // only, so a creature can take several other items in one frame while slots last. A second
    // automatic item waits for a later frame and still reports true.
    if (automatic || !player) {
        if (automatic && (flags & kPickUpAutomaticTaken)) {
            return true;
        }
        flags |= automatic ? kPickUpAutomaticTaken : 0;
    } else if (!forced) {
        // The first item to reach this point gets the prompt, which ties the key press to one item
        // when several lie together.
        if (flags & kPickUpPromptShown) {
            return true;
        }
        const PromptAnswer answer =
            Prompt(manager, picker, component, item, name, allowed.result_item_has_cost);
        flags |= kPickUpPromptShown;
        // The wand stays on the ground for now, as this answer is not kTake and the function
        // returns below. A later call with forced set passes over the prompt.
        if (answer == PromptAnswer::kWandChoice) {
            OpenWandPickMenu(picker, item);
        }
        if (answer != PromptAnswer::kTake) {
            return true;
        }
    }
    TakeItem(manager, picker, item, *item_component, container);
    return true;
}

bool PickUpItem(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* item, int32_t& flags,
                bool forced)
{
    auto* component = manager.GetFirstComponent<ItemPickUpperComponent>(picker);
    // The flags remain the caller's, so passing the same variable for several items keeps the
    // limits of one frame.
    return component && PickUpItem(manager, picker, *component, item, flags, forced);
}

// [SECTION] The information box and the wand choice

void ShowItemStandOverInfoBox(ZEF::EntityManager& manager, ZEF::Entity* picker,
                              ItemPickUpperComponent& component, ZEF::Entity* item)
{
    const auto* gui = manager.GetFirstComponent<InventoryGuiComponent>(picker);
    // An active inventory screen, or a picker without the GUI component, gets no box and keeps the
    // position stored earlier.
    if (!gui || gui->mActive) {
        return;
    }
    const ItemContext& context = GetItemContext();
    const ItemScreenView view = context.screen_view ? context.screen_view() : ItemScreenView();
    // Both sizes are divisors below, so a view without a positive size ends here.
    if (view.virtual_width <= 0.0f || view.virtual_height <= 0.0f) {
        return;
    }
    const Vec2f at = item->GetPosition();
    // Turns a world position into a screen one: the distance from the left edge of the view,
    // scaled to half the internal width. With an internal width of 800, a virtual width of 400 and
    // the camera at 1000, the edge is at 800; an item at 1100 gives 400 * 300 / 400 = 300.
    const float sx = view.internal_width * 0.5f * (at.x - (view.camera_x - view.virtual_width * 0.5f)) /
                     view.virtual_width;
    const float sy = view.internal_height * 0.5f * (at.y - (view.camera_y - view.virtual_height * 0.5f)) /
                     view.virtual_height;
    const float bx = sx + context.tunables.info_box_offset_x;
    const float by = sy + context.tunables.info_box_offset_y;
    // A book's page is tall and stands lower; a wand's box stands just below the point.
    const bool book = manager.GetFirstComponentIncludingDisabled<BookComponent>(item) != nullptr;
    const float dx = book ? 1.0f : 8.0f;
    const float dy = book ? 128.0f : 32.0f;
    // Stored whether or not a drawing callback is set. The callback gets the point and the offset
    // separately, while the sum of the two is kept here.
    component.mLatestItemOverlapInfoBoxPosition = Vec2f(bx + dx, by + dy);
    if (context.draw_item_info_box) {
        context.draw_item_info_box(picker, item, bx, by, dx, dy);
    }
}

void OpenWandPickMenu(ZEF::Entity* picker, ZEF::Entity* wand)
{
    const ItemContext& context = GetItemContext();
    // Without a callback the request is dropped and the wand stays where it is.
    if (context.open_new_wand_pick_menu) {
        context.open_new_wand_pick_menu(picker, wand);
    }
}

// [SECTION] Holders

bool DropAllItems(ZEF::EntityManager& manager, ZEF::Entity* holder)
{
    for (const char* name : {kQuickInventoryName, kFullInventoryName}) {
        ZEF::Entity* container = ZEF::FindChildEntityByName(holder, name);
        if (!container || !container->mChildren) {
            continue;
        }
        // Copied because RemoveFromParent takes items out of the very list that would otherwise be
        // walked.
        const std::vector<ZEF::Entity*> items = *container->mChildren;
        for (ZEF::Entity* item : items) {
            if (auto* component = manager.GetFirstComponent<ItemComponent>(item)) {
                // Keeps a picker standing on the spot from collecting the item again at once.
                // Dropped in frame 500, it holds 600 and qualifies from 601.
                component->next_frame_pickable = ItemFrame() + kDroppedPickUpDelay;
            }
            PlaceItemAtShootPos(manager, holder, item);
            item->RemoveFromParent();
            // Each item gets its own random target, which scatters the pile. With s at 25,
            // direction at -1 and h at -60, the target lies 25 to the left of mPos and 60 less in
            // y.
            const float s = RandomFloat(0.0f, 40.0f);
            const float direction = RandomInRange(0, 1) == 1 ? 1.0f : -1.0f;
            const float h = RandomFloat(-80.0f, -50.0f);
            Message_ThrowItem thrown;
            thrown.mPos = Vec2f(holder->GetPosition().x, holder->GetPosition().y - kItemDropHeight);
            thrown.mTarget = Vec2f(thrown.mPos.x + direction * s, thrown.mPos.y + h);
            manager.SendMessage(item, &thrown);
        }
    }
    return true;
}

// Each part is looked for before it is made, so calling this for every item near a creature adds a
// part only while it is missing. No full container is created.
void EnsureNpcInventory(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    if (!manager.GetFirstComponent<GunComponent>(entity)) {
        if (ZEF::Component* gun = CreateComponentByName("GunComponent")) {
            manager.AddComponent(entity, gun, true);
        }
    }
    if (!manager.GetFirstComponent<Inventory2Component>(entity)) {
        if (ZEF::Component* created = CreateComponentByName("Inventory2Component")) {
            // Set before the component is added, so it joins the entity with its one slot already
            // in place. The cast relies on the name above creating exactly this type.
            static_cast<Inventory2Component*>(created)->quick_inventory_slots = 1;
            manager.AddComponent(entity, created, true);
        }
    }
    if (!ZEF::FindChildEntityByName(entity, kQuickInventoryName)) {
        ZEF::Entity* quick = manager.CreateEntity();
        quick->mName = kQuickInventoryName;
        entity->AddChild(quick);
    }
}

void ForEachInventoryList(ZEF::Entity* entity, const std::function<void(std::vector<ZEF::Entity*>&)>& visit)
{
    if (!entity || !entity->mChildren) {
        return;
    }
    // Goes through every child with a matching name, where FindContainer stops at the first. The
    // lists are handed over by reference, so visit may reorder them, but it must not change the
    // direct children of entity, which are being walked.
    for (ZEF::Entity* child : *entity->mChildren) {
        if ((child->mName == kQuickInventoryName || child->mName == kFullInventoryName) && child->mChildren) {
            visit(*child->mChildren);
        }
    }
}

void SortInventoryItems(ZEF::EntityManager& manager, ZEF::Entity* holder)
{
    if (!holder || !holder->mChildren) {
        return;
    }
    // Children with other names keep their order, and a holder without children is left alone.
    for (ZEF::Entity* child : *holder->mChildren) {
        if (child->mName == kQuickInventoryName || child->mName == kFullInventoryName) {
            SortChildrenBySlot(manager, child);
        }
    }
}
