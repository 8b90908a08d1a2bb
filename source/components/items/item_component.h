/*
 * Gathers the rules and state of an item across its whole life: how it is picked up, which
 * inventory and slot it prefers, how it is used up, how it is drawn and what happens to it when
 * its owner dies. Many rows are independent flags, but several override or limit one another, so a
 * change to one often has to be checked against its partner. Nearly all rows can be serialized,
 * including state such as mFramePickedUp; only mItemUid and mIsIdentified are marked NoSerialize.
 */
#pragma once
// ItemComponent: makes an entity an item that can be picked up, held, used and shown in inventories.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/enum_tables.h"
#include "utils/any/math_value_types.h"

// uses_remaining counts down only for a consumable item: starting at 3, the third use brings it to
// 0 and the item is destroyed. The default of -1 is not zero, so a new item does not begin at that
// limit. Stacking compares item_name, and items left with the default empty name all have equal
// names. play_spinning_animation is true by default but gives way when play_hover_animation is
// set. remove_on_death applies whatever the item holds, while remove_on_death_if_empty also
// requires it to be empty.
#define ITEM_COMPONENT_MEMBERS(X)                                                                            \
    X(std::string, item_name, "", kuvo::meta::Plain(), "the name of the item")                               \
    X(bool, is_stackable, false, kuvo::meta::Plain(),                                                        \
      "does this item stack on other items the same 'item_name' in the inventory?")                          \
    X(bool, is_consumable, false, kuvo::meta::Plain(),                                                       \
      "if 1, using this item will reduce 'uses_remaining'. When it reaches zero the item is destroyed")      \
    X(bool, auto_pickup, false, kuvo::meta::Plain(),                                                         \
      "if 1, item will be automatically picked up, no pickup hint is shown")                                 \
    X(bool, permanently_attached, false, kuvo::meta::Plain(),                                                \
      "if 1, this item can't be removed from a container once it is put inside one")                         \
    X(int, uses_remaining, -1, kuvo::meta::Plain(), "how many times can this item be used?")                 \
    X(bool, is_identified, true, kuvo::meta::Plain(), "is it known what this item does?")                    \
    X(bool, is_frozen, false, kuvo::meta::Plain(), "if 1, this item can't be modified or moved from a wand") \
    X(bool, collect_nondefault_actions, false, kuvo::meta::Plain(),                                          \
      "does player keep this item when respawning?")                                                         \
    X(bool, remove_on_death, false, kuvo::meta::Plain(),                                                     \
      "is this entity destroyed when it's in an inventory and the inventory owner dies?")                    \
    X(bool, remove_on_death_if_empty, false, kuvo::meta::Plain(),                                            \
      "is this entity destroyed when it's in an inventory, empty and the inventory owner dies?")             \
    X(bool, remove_default_child_actions_on_death, false, kuvo::meta::Plain(),                               \
      "if true, the default AbilityComponent.child_actions in this items will be removed when it dies")      \
    X(bool, play_hover_animation, false, kuvo::meta::Plain(),                                                \
      "if 1, the item will play a hovering animation")                                                       \
    X(bool, play_spinning_animation, true, kuvo::meta::Plain(),                                              \
      "if 1, the item will play a spinning animation, if player_hover_animation is 0")                       \
    X(bool, is_equipable_forced, false, kuvo::meta::Plain(),                                                 \
      "if 1, the default logic for determining if an item can be equiped in inventory is overridden and "    \
      "this can be always equipped")                                                                         \
    X(bool, play_pick_sound, true, kuvo::meta::Plain(), "if 1, plays a default sound when picked")           \
    X(kuvo::math::CVector2<float>, spawn_pos, (kuvo::math::CVector2<float>()),                               \
      kuvo::meta::Custom(XmlCustomVector2<float>), "the position where this item spawned")                   \
    X(int, max_child_items, 0, kuvo::meta::Plain(),                                                          \
      "number of items this can hold inside itself. TODO: get rid of all uses of "                           \
      "'ability->gun_config.deck_capacity' and replace them with this!")                                     \
    X(std::string, ui_sprite, "", kuvo::meta::FilePath("data/"),                                             \
      "sprite displayed for the item in various UIs. If not empty overrides sprites declared by Ability "    \
      "and ItemAction")                                                                                      \
    X(std::string, ui_description, "", kuvo::meta::Plain(), "item description displayed in various UIs")     \
    X(INVENTORY_KIND::Enum, preferred_inventory, INVENTORY_KIND::QUICK,                                      \
      kuvo::meta::Custom(XmlCustomEnum<INVENTORY_KIND::FromString>),                                         \
      "Which inventory do we go to when we're picked up, if it's not full.")                                 \
    X(bool, enable_orb_hacks, false, kuvo::meta::Plain(), "")                                                \
    X(kuvo::math::CVector2<int>, inventory_slot, (kuvo::math::CVector2<int>()),                              \
      kuvo::meta::Custom(XmlCustomVector2<int>), "our preferred slot (x,y) in the inventory")                \
    X(int, next_frame_pickable, 0, kuvo::meta::Plain(), "")                                                  \
    X(bool, is_pickable, true, kuvo::meta::Plain(),                                                          \
      "can this be picked up and placed on someone's inventory")                                             \
    X(bool, is_hittable_always, false, kuvo::meta::Plain(),                                                  \
      "to override the weirdness that is is_pickable, which affects if this is hittable or not. If true, "   \
      "will always be hittable regardless of is_pickable")                                                   \
    X(float, item_pickup_radius, 14.1f, kuvo::meta::Plain(),                                                 \
      "how many pixels away can this item be picked up from")                                                \
    X(float, camera_max_distance, 50.0f, kuvo::meta::Plain(),                                                \
      "how far can we move the camera from the player when this item is equipped")                           \
    X(bool, has_been_picked_by_player, false, kuvo::meta::Plain(), "")                                       \
    X(int, mFramePickedUp, 0, kuvo::meta::Plain(), "")                                                       \
    X(int, mItemUid, 0, kuvo::meta::NoSerialize(), "")                                                       \
    X(bool, mIsIdentified, true, kuvo::meta::NoSerialize(), "")

// Pickup depends on several rows at once: is_pickable permits it, next_frame_pickable holds a
// frame number, and item_pickup_radius gives the reach in pixels. Clearing is_pickable can also
// affect whether the item is hittable, so set is_hittable_always where hits must still land.
// is_identified and mIsIdentified are separate flags that both start true, and writing one does
// not change the other. A non-empty ui_sprite wins over the sprites declared by Ability and
// ItemAction.
class ItemComponent : public ZEF::Component
{
    // The list is passed by name without parentheses, so the preprocessor does not expand it here
    // and ZEF_COMPONENT can apply it with its own X. max_child_items coexists with the
    // deck_capacity in the ability's gun_config, so check uses of both before changing how much an
    // item can hold.
    ZEF_COMPONENT(ItemComponent, ITEM_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ItemComponent);
