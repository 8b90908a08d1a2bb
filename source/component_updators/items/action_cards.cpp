/*
 * Makes action cards as entities and carries them into the deck of the gun that fires them. A card
 * is loaded from its action's table entry, dressed with icons and given its uses; when a wand is
 * taken up, the holder's deck is rebuilt from the wand's child cards through the gun script host.
 * The deck holds item uids, not entities, and the uid lookup leads back from a deck entry to its
 * card. Item and action components are sought even when disabled, so cards that are put away still
 * count.
 */
#include "component_updators/items/action_cards.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_registry.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/sprites/sprite_component.h"
#include "components/wands/ability_component.h"
#include "components/wands/gun_component.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/sprite_tweens.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "gameplay_utils/hooks/gun_script_host.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "utils/easing/easing.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string text)
{
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void ShowIcon(SpriteComponent* sprite, const std::string& file)
{
    // The sprite made from the old file is let go before the component names the new one.
    SpriteEntries().ReleaseSprite(sprite);
    sprite->image_file = file;
}

// A card file draws the action's own icon where it is known (or unlocked) and the unknown icon where it
// is locked; with unlocks on, the known/unknown sprites follow the unlocks instead.
void DressCardSprites(ZEF::EntityManager& manager, ZEF::Entity* card, const ConfigGunActionInfo& info)
{
    const bool unlocks = GetItemContext().tunables.design_card_symbol_unlocks;
    auto sprites = manager.GetComponentIterator<SpriteComponent>(card);
    while (SpriteComponent* sprite = sprites.NextEnabled()) {
        if (sprite->HasTag("item_identified") || sprite->HasTag("item_unlocked")) {
            ShowIcon(sprite, info.action_sprite_filename);
        }
        // Icons are handed out before the tags change below. A sprite that only becomes
        // "item_locked" there therefore keeps the picture from its card file.
        if (sprite->HasTag("item_locked")) {
            ShowIcon(sprite, info.action_unidentified_sprite_filename);
        }
        if (!unlocks) {
            continue;
        }
        if (sprite->HasTag("item_identified")) {
            sprite->RemoveTag("item_identified");
            sprite->AddTag("item_unlocked");
        } else if (sprite->HasTag("item_unidentified")) {
            sprite->RemoveTag("item_unidentified");
            sprite->AddTag("item_locked");
        }
    }
}

} // namespace

// Shows the icon of a card that has just run out, rising and fading. Null when the card has uses
// left, has no icon, or there is no world layer to draw on. The sprite ends itself after
// kUsedUpIconSeconds, so callers shouldn't keep the pointer longer.
as::Sprite* ShowUsedUpActionIcon(ZEF::EntityManager& manager, ZEF::Entity* card)
{
    const auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(card);
    const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(card);
    if (!item || !action || item->uses_remaining != 0) {
        return nullptr;
    }
    const std::string icon = GetGunActionInfo(action->action_id).action_sprite_filename;
    as::Sprite* layer = GetSpriteLayers().world;
    if (icon.empty() || !layer) {
        return nullptr;
    }
    // A card in a wand has no place of its own in the world: the notice rises from the wand.
    if (card->mParent) {
        card->SetPosition(card->mParent->GetPosition());
    }
    ShadedSprite* sprite = CreateShadedSprite(icon, 0, 0);
    if (!sprite) {
        return nullptr;
    }
    const auto at = card->GetPosition();
    // Half the size as offset centres the icon on its point; y grows downwards, so subtracting the
    // height puts it above the card.
    sprite->centre_offset = sprite->GetSize() * 0.5f;
    sprite->SetPosition(at.x, at.y - kUsedUpIconStartHeight);
    layer->AddChild(sprite);
    TweenSpriteAlpha(sprite, 0.0f, kUsedUpIconSeconds, kuvo::easing::GetEasingByName("Linear::easeIn"), true);
    TweenSpritePosition(sprite, {at.x, at.y - kUsedUpIconEndHeight}, kUsedUpIconSeconds,
                        kuvo::easing::GetEasingByName("Quad::easeIn"), true);
    // Faded out it would stay in the world unseen for good.
    as::NewSpriteAutoKiller(sprite, kUsedUpIconSeconds);
    return sprite;
}

// Null for a refused id or a file that doesn't load; callers must be ready for both.
ZEF::Entity* LoadItemActionEntity(ZEF::EntityManager& manager, const std::string& action_id,
                                  const kuvo::math::CVector2<float>& position)
{
    // Comes first, so that an odd id reaches neither the action table nor the loader.
    if (!IsPlainActionId(action_id)) {
        logger_error << "Action id refused, not a plain name: " << action_id << "\n";
        return nullptr;
    }
    // Lookup and card both use the upper-case form, so "bomb" and "BOMB" give the same card.
    const std::string id = Upper(action_id);
    const ConfigGunActionInfo info = GetGunActionInfo(id);
    const std::string file = info.custom_xml_file.empty() ? kDefaultActionCardFile : info.custom_xml_file;
    // An action that needs a flag to appear is on record once one of its cards has been made; a daily
    // run leaves the player's progress alone.
    if (!info.action_spawn_requires_flag.empty() && !ItemIsDailyRun()) {
        if (const auto& add = GetItemContext().add_persistent_flag) {
            add(info.action_spawn_requires_flag);
        }
    }
    ZEF::Entity* card = LoadEntity(file, &manager, position);
    if (!card) {
        return nullptr;
    }
    DressCardSprites(manager, card, info);
    if (auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(card)) {
        // Must be set before the identified check below, which reads the id back from the card.
        action->action_id = id;
    }
    if (auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(card)) {
        item->is_identified = IsCardActionIdentified(manager, card);
        item->play_spinning_animation = false;
        // A count of -1 means none was set: it takes the action's maximum, for example 3. A count
        // given in the card file stays, and a permanently attached card keeps its -1.
        if (item->uses_remaining == -1 && !item->permanently_attached) {
            item->uses_remaining = info.action_max_uses;
        }
    }
    InitItemUidAndUses(manager, card);
    PrepareSpawnedItem(manager, card);
    return card;
}

bool IsCardActionIdentified(ZEF::EntityManager& manager, ZEF::Entity* card)
{
    const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(card);
    // With card symbol unlocks on this is false for every card: the locked and unlocked sprites
    // tell the player then.
    return action && manager.GetFirstComponentIncludingDisabled<ItemComponent>(card) &&
           IsActionUnlocked(action->action_id) && !GetItemContext().tunables.design_card_symbol_unlocks;
}

void IdentifyCarriedCards(ZEF::EntityManager& manager, ZEF::Entity* holder)
{
    // Goes through the whole hierarchy, so cards inside carried wands are reached as well as loose
    // ones.
    ZEF::ForEachEntityInHierarchy(holder, [&](ZEF::Entity* entity) {
        auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(entity);
        const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(entity);
        if (item && action) {
            UnlockActionItem(manager, action->action_id);
            item->is_identified = true;
        }
    });
}

ZEF::Entity* GetEntityByItemUid(uint32_t uid)
{
    return GetItemByUid(static_cast<int32_t>(uid));
}

void AddCardToHolderDeck(ZEF::EntityManager& manager, ZEF::Entity* holder, const std::string& action_id)
{
    IGunScriptHost* host = GetGunScriptHost();
    auto* gun = holder ? manager.GetFirstComponent<GunComponent>(holder) : nullptr;
    if (host && gun) {
        // This card has no entity behind it: it goes in with uid 0, no set number of uses, and
        // already identified.
        host->AddCardToDeck(*gun, action_id, 0, -1, true);
    }
}

// Rebuilds the holder's deck from the wand. The old deck is cleared and the wand's settings go in
// before the first card is added. Nothing happens unless there is a script host, a gun on the
// holder and an ability on the wand.
void InitItemActionEntity(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand)
{
    IGunScriptHost* host = GetGunScriptHost();
    auto* gun = holder ? manager.GetFirstComponent<GunComponent>(holder) : nullptr;
    auto* ability = wand ? manager.GetFirstComponentIncludingDisabled<AbilityComponent>(wand) : nullptr;
    if (!host || !gun || !ability) {
        return;
    }
    // The cards are added in child order further down, so sorting by slot here is what gives the
    // deck its order.
    SortChildrenBySlot(manager, wand);
    host->ClearDeck(
        *gun, manager.GetFirstComponentIncludingDisabled<PlatformShooterPlayerComponent>(holder) != nullptr);
    host->SetGun(*gun, *ability);
    // A negative durability has not been worked out yet. If the script function returns no value
    // it stays at -1, and the next call asks again.
    if (ability->current_slot_durability < 0) {
        ability->current_slot_durability =
            host->CallSlotDurabilityFunction(*gun, ability->slot_consumption_function,
                                             ability->gun_config.deck_capacity)
                .value_or(-1);
    }
    if (!wand->mChildren) {
        return;
    }
    for (ZEF::Entity* card : *wand->mChildren) {
        auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(card);
        auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(card);
        if (!item || !action) {
            continue;
        }
        // Has to run before the card is added, as the deck entry is made with the item's uid.
        InitItemUidAndUses(manager, card);
        // Permanently attached cards get their uid but never enter the deck here.
        if (item->permanently_attached) {
            continue;
        }
        // Fills in a count that was never set; an action missing from the table leaves it at -1.
        if (item->uses_remaining == -1 && HasGunActionInfo(action->action_id)) {
            item->uses_remaining = GetGunActionInfo(action->action_id).action_max_uses;
        }
        // With card symbol unlocks on every card counts as identified; otherwise the item decides.
        const bool identified =
            GetItemContext().tunables.design_card_symbol_unlocks || IsItemIdentified(*item);
        host->AddCardToDeck(*gun, action->action_id, static_cast<uint32_t>(item->mItemUid),
                            item->uses_remaining, identified);
    }
}
