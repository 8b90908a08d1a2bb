/*
 * Gives each item event a record type built from an X-macro field list, with materials eaten and
 * breathed in sharing one list. Some records only report what happened, while others carry fields
 * that receivers fill in as their answer, which the sender reads from the same object after
 * delivery. The starting values therefore matter: they are the answer when no receiver speaks up.
 * MessageVector2 is declared again here as in the other message headers, which is legal in one
 * translation unit as long as every declaration names the same type.
 */
#pragma once
// Messages of items, inventories and ingestion: pick-up questions and their answers, eating, moving,
// throwing and using items, unlocking actions, and materials eaten or breathed in. Several senders deliver
// one record to two entities in turn; the second delivery sees what the first one's receivers wrote.

#include "component_framework/entity_value_type.h"
#include "component_framework/message.h"

namespace ZEF {
class Entity;
}
// Named at global scope and left incomplete, which is enough for the pointer in
// Message_UseAbility.
class AbilityComponent;

using MessageVector2 = kuvo::math::CVector2<float>;

// Holds one material with its count, so a mixture of two materials cannot be described by a single
// record.
#define MESSAGE_MATERIAL_AMOUNT_FIELDS(X)                                                                    \
    X(int, material, 0, kuvo::meta::NoSerialize(), "")                                                       \
    X(int, count, 0, kuvo::meta::NoSerialize(), "")

// Kept apart from Message_InhaledMaterial although the fields match: the type picks the handler
// list, so a listener hears eating without hearing breathing.
class Message_IngestedMaterial : public GenericMessage
{
    ZEF_MESSAGE(Message_IngestedMaterial, MESSAGE_MATERIAL_AMOUNT_FIELDS)
};

class Message_InhaledMaterial : public GenericMessage
{
    ZEF_MESSAGE(Message_InhaledMaterial, MESSAGE_MATERIAL_AMOUNT_FIELDS)
};

// eating_succeeded starts false, so an item that no receiver claims to have eaten is kept. A
// receiver that sets it must not hold on to the item pointer, because the item is destroyed right
// after the delivery.
#define MESSAGE_ITEM_ABOUT_TO_BE_EATEN_FIELDS(X)                                                             \
    X(ZEF::Entity*, item, nullptr, kuvo::meta::NoSerialize(),                                                \
      "Item entity. NOTE: 'item' will be destroyed just after this message is handled, if "                  \
      "'eating_succeeded' "                                                                                  \
      "is set to 'true'")                                                                                    \
    X(bool, eating_succeeded, false, kuvo::meta::NoSerialize(), "")

class Message_ItemAboutToBeEaten : public GenericMessage
{
    ZEF_MESSAGE(Message_ItemAboutToBeEaten, MESSAGE_ITEM_ABOUT_TO_BE_EATEN_FIELDS)
};

// Asked of the picker, then of the item; the record starts with result_can_pick_up true.
#define MESSAGE_ITEM_ALLOWED_TO_PICK_UP_FIELDS(X)                                                            \
    X(std::string, item_name, "", kuvo::meta::Plain(), "")                                                   \
    X(unsigned int, entity_item, 0u, IMetaComment::Make("entity id to the item being picked up"), "")        \
    X(unsigned int, entity_pickupper, 0u, IMetaComment::Make("entity id to the pick upper"), "")             \
    X(bool, result_can_pick_up, true,                                                                        \
      IMetaComment::Make("if for some reason we're not allowed to pick this up, set this to false in the "   \
                         "message handler"),                                                                 \
      "")                                                                                                    \
    X(bool, result_reason_not_enough_money, false,                                                           \
      IMetaComment::Make("true, when message is handled, and we cant pick up because of lacking funds"), "") \
    X(bool, result_item_has_cost, false,                                                                     \
      IMetaComment::Make("true, when message is handled, and the item has a cost"), "")

// A receiver refuses by writing false and should otherwise leave the result alone. If the picker's
// component writes false and the item's components write nothing, the answer stays false; a
// component that wrote true to agree would undo the earlier refusal. The money and cost flags are
// separate fields and do not change result_can_pick_up by themselves.
class Message_ItemAllowedToPickUp : public GenericMessage
{
    ZEF_MESSAGE(Message_ItemAllowedToPickUp, MESSAGE_ITEM_ALLOWED_TO_PICK_UP_FIELDS)
};

// Repeats the first three fields of the allowed-to-pick-up list without the result fields, so a
// receiver has no field here for refusing the item.
#define MESSAGE_ITEM_PICK_UP_FIELDS(X)                                                                       \
    X(std::string, item_name, "", kuvo::meta::Plain(), "")                                                   \
    X(unsigned int, entity_item, 0u, IMetaComment::Make("entity id to the item being picked up"), "")        \
    X(unsigned int, entity_pickupper, 0u, IMetaComment::Make("entity id to the pick upper"), "")

class Message_ItemPickUp : public GenericMessage
{
    ZEF_MESSAGE(Message_ItemPickUp, MESSAGE_ITEM_PICK_UP_FIELDS)
};

// Broadcast the first time a gun action is unlocked.
#define MESSAGE_ITEM_UNLOCK_FIELDS(X) X(std::string, action_id, "", kuvo::meta::Plain(), "")

// Carries only the action's id as text, and being a broadcast it names no entity; receivers must
// compare action_id themselves.
class Message_ItemUnlock : public GenericMessage
{
    ZEF_MESSAGE(Message_ItemUnlock, MESSAGE_ITEM_UNLOCK_FIELDS)
};

// All three are borrowed pointers that start null, so a receiver should check the ones it needs
// before following them.
#define MESSAGE_MOVE_ITEM_FIELDS(X)                                                                          \
    X(ZEF::Entity*, entity_inventory_owner, nullptr, kuvo::meta::Plain(), "")                                \
    X(ZEF::Entity*, entity_container, nullptr, kuvo::meta::Plain(), "")                                      \
    X(ZEF::Entity*, moved_item, nullptr, kuvo::meta::Plain(), "")

class Message_MoveItem : public GenericMessage
{
    ZEF_MESSAGE(Message_MoveItem, MESSAGE_MOVE_ITEM_FIELDS)
};

// velocity and use_velocity are separate fields, and the flag starts false. A sender that fills in
// velocity must set the flag too, since a zero vector alone cannot tell a throw without velocity
// from one where none was given.
#define MESSAGE_THROW_ITEM_FIELDS(X)                                                                         \
    X(unsigned int, mWhoThrew, 0u, kuvo::meta::NoSerialize(), "")                                            \
    X(MessageVector2, mPos, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "")                     \
    X(MessageVector2, mTarget, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "")                  \
    X(MessageVector2, velocity, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "")                 \
    X(bool, use_velocity, false, kuvo::meta::NoSerialize(), "")

// mWhoThrew is an entity id, where 0 means that no thrower is named, so look it up and expect to
// find nothing.
class Message_ThrowItem : public GenericMessage
{
    ZEF_MESSAGE(Message_ThrowItem, MESSAGE_THROW_ITEM_FIELDS)
};

// Positions only: unlike Message_ThrowItem, the record does not say who used the item.
#define MESSAGE_THROWABLE_ITEM_USED_FIELDS(X)                                                                \
    X(MessageVector2, mPos, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "")                     \
    X(MessageVector2, mTarget, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "")

class Message_ThrowableItemUsed : public GenericMessage
{
    ZEF_MESSAGE(Message_ThrowableItemUsed, MESSAGE_THROWABLE_ITEM_USED_FIELDS)
};

// The three flags start false, so a sender sets just those that apply. mPos and mTarget are two
// points; a direction is their difference, and it has no length when both are the same point, as
// they are by default.
#define MESSAGE_USE_ITEM_FIELDS(X)                                                                           \
    X(bool, mIgnoreReload, false, kuvo::meta::NoSerialize(), "")                                             \
    X(bool, mCharge, false, kuvo::meta::NoSerialize(), "")                                                   \
    X(bool, mStartedUsingThisFrame, false, kuvo::meta::NoSerialize(), "")                                    \
    X(MessageVector2, mPos, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "")                     \
    X(MessageVector2, mTarget, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "")

class Message_UseItem : public GenericMessage
{
    ZEF_MESSAGE(Message_UseItem, MESSAGE_USE_ITEM_FIELDS)
};

// A request to use one particular ability; nothing sends it yet, so it has no reflection.
class Message_UseAbility : public IMessage
{
public:
    // Written by hand because this class derives from IMessage directly instead of using
    // ZEF_MESSAGE; renaming the class means changing this text as well.
    std::string GetName() const override { return "Message_UseAbility"; }

    // Borrowed, and null until a sender names the ability.
    AbilityComponent* mAbility = nullptr;
    MessageVector2 mAimTarget;
    // Tells whether mOrigin was filled in. It starts false, so a sender that supplies an origin
    // must set both.
    bool mHasOrigin = false;
    MessageVector2 mOrigin;
};

// Types with a handler list that nothing sends and nothing reads but their name.
ZEF_NAMED_MESSAGE(Message_CanWePickUp);
// A named message has no field list, so it could tell a receiver that something changed but not
// what.
ZEF_NAMED_MESSAGE(Message_InventoryChanged);
ZEF_NAMED_MESSAGE(Message_InventoryItemConsumed);
ZEF_NAMED_MESSAGE(Message_InventoryItemRemoved);
