/*
 * Pairs field lists, written as X macros, with message classes whose ZEF_MESSAGE lines take them.
 * An X entry gives a field's type, name, starting value, reflection metadata and note, so these
 * facts stay together. A sender passes a pointer to one record, and MessageListener hands that
 * same pointer to one component after another, so what one receiver writes the next one reads.
 * Setting the handled flag ends the walk, and the components after that one hear nothing.
 */
#pragma once
// Messages of combat: damage about to be applied and received, death, kills, kicks, shots, teleports,
// camera shakes, explosions, and players dying and spawning.
//
// damage_type_bit_field holds bits of the damage kinds: 0x1 melee, 0x2 projectile, 0x4 explosion, 0x10 fire,
// 0x20 harmful material, 0x40 fall, 0x80 electricity, 0x100 drowning, 0x200 death without damage, 0x400
// drill, 0x800 slice, 0x1000 ice, 0x2000 healing, 0x4000 physics hit, 0x8000 radioactive, 0x10000 poison,
// 0x20000 water. Entity ids are unsigned, 0 for none; entity pointers are borrowed.

#include "component_framework/entity_value_type.h"
#include "component_framework/message.h"
#include "reflection/shared_value_types.h"

namespace ZEF {
class Entity;
}
// Only named here, because the message holds just a pointer; code that reads or changes the damage
// record needs the full definition of Damage.
struct Damage;

using MessageVector2 = kuvo::math::CVector2<float>;

// Sent to the responsible entity and its subtree; receivers may change the record before it is applied.
#define MESSAGE_DAMAGE_ABOUT_TO_BE_APPLIED_FIELDS(X)                                                         \
    X(Damage*, damage, nullptr, kuvo::meta::NoSerialize(), "")                                               \
    X(int, times_handled, 0, kuvo::meta::NoSerialize(), "")

// Receivers edit through the damage pointer, so a change lands in the record it points to and not
// in a copy. times_handled is a counter apart from the handled flag: raising it does not end the
// delivery, while setting mHandled does.
class Message_DamageAboutToBeApplied : public GenericMessage
{
    ZEF_MESSAGE(Message_DamageAboutToBeApplied, MESSAGE_DAMAGE_ABOUT_TO_BE_APPLIED_FIELDS)
};

// Sent per damage kind to the damaged entity and its subtree; the damage path goes on with damage as left.
#define MESSAGE_DAMAGE_ABOUT_TO_BE_RECEIVED_FIELDS(X)                                                        \
    X(float, damage, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                                \
    X(int, damage_type_bit_field, 0, kuvo::meta::Plain(), "")                                                \
    X(MessageVector2, position, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(),                     \
      "where we are hit in world coordinates, might be 0,0 if none is given")                                \
    X(unsigned int, entity_thats_responsible, 0u, kuvo::meta::NoSerialize(), "")                             \
    X(unsigned int, entity_type_id, 0u, kuvo::meta::NoSerialize(),                                           \
      "please provide entity->GetTypeID() for stats.")                                                       \
    X(bool, damage_causes_gore_fx, false, kuvo::meta::NoSerialize(), "")                                     \
    X(int, gore_material_type, 0, kuvo::meta::NoSerialize(), "")

// Receivers scale or replace damage in place, and their changes add up in delivery order. With
// damage 1.0 and two components that each halve it, the first leaves 0.5, the second reads 0.5 and
// leaves 0.25. A receiver that sets the handled flag also keeps later ones from making their
// change.
class Message_DamageAboutToBeReceived : public GenericMessage
{
    ZEF_MESSAGE(Message_DamageAboutToBeReceived, MESSAGE_DAMAGE_ABOUT_TO_BE_RECEIVED_FIELDS)
};

// Shares many fields with the about-to-be-received list but is a macro of its own, so a field
// added to one does not appear in the other. Of the two, only this one carries damage_message and
// is_fatal.
#define MESSAGE_DAMAGE_RECEIVED_FIELDS(X)                                                                    \
    X(float, damage, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                                \
    X(int, damage_type_bit_field, 0, kuvo::meta::Plain(), "")                                                \
    X(std::string, damage_message, "", kuvo::meta::Plain(), "")                                              \
    X(bool, is_fatal, false, IMetaComment::Make("true, if this kills them"), "")                             \
    X(MessageVector2, position, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(),                     \
      "where we are hit in world coordinates, might be 0,0 if none is given")                                \
    X(unsigned int, entity_thats_responsible, 0u, kuvo::meta::NoSerialize(), "")                             \
    X(unsigned int, entity_type_id, 0u, kuvo::meta::NoSerialize(),                                           \
      "please provide entity->GetTypeID() for stats.")                                                       \
    X(bool, damage_causes_gore_fx, false, kuvo::meta::NoSerialize(), "")                                     \
    X(int, gore_material_type, 0, kuvo::meta::NoSerialize(), "")

// is_fatal starts false, so a sender has to set it for the hit that kills.
class Message_DamageReceived : public GenericMessage
{
    ZEF_MESSAGE(Message_DamageReceived, MESSAGE_DAMAGE_RECEIVED_FIELDS)
};

// drop_items starts true, unlike the other flags of these combat messages, so a death that must
// not drop items has to clear it explicitly.
#define MESSAGE_DEATH_FIELDS(X)                                                                              \
    X(int, damage_type_bit_field, 0, kuvo::meta::Plain(), "")                                                \
    X(std::string, damage_message, "", kuvo::meta::Plain(), "")                                              \
    X(unsigned int, entity_thats_responsible, 0u, kuvo::meta::NoSerialize(), "")                             \
    X(unsigned int, entity_type_id, 0u, kuvo::meta::NoSerialize(),                                           \
      "please provide entity->GetTypeID() for stats.")                                                       \
    X(bool, drop_items, true, kuvo::meta::Plain(), "")                                                       \
    X(unsigned int, physicsbody_died_when_hitting_this, 0u, kuvo::meta::NoSerialize(), "")

class Message_Death : public GenericMessage
{
    ZEF_MESSAGE(Message_Death, MESSAGE_DEATH_FIELDS)
};

// One object serves a whole kick, delivered to every target in turn.
#define MESSAGE_KICK_FIELDS(X) X(ZEF::Entity*, who_kicked, nullptr, kuvo::meta::NoSerialize(), "")

// Since the record is reused, a handled flag set by one target is still set for the next unless it
// is cleared. A listener looks at the flag only after calling OnMessage, so with a stale flag it
// still calls its first component and then stops.
class Message_Kick : public GenericMessage
{
    ZEF_MESSAGE(Message_Kick, MESSAGE_KICK_FIELDS)
};

// The victim travels as an id and not as a pointer, so a receiver has to look the entity up and
// allow for its being gone.
#define MESSAGE_KILLED_SOMEONE_FIELDS(X)                                                                     \
    X(unsigned int, entity_killed, 0u, kuvo::meta::NoSerialize(), "who did you kill")

class Message_KilledSomeone : public GenericMessage
{
    ZEF_MESSAGE(Message_KilledSomeone, MESSAGE_KILLED_SOMEONE_FIELDS)
};

#define MESSAGE_SHOT_FIELDS(X)                                                                               \
    X(ZEF::Entity*, projectile_entity, nullptr, kuvo::meta::NoSerialize(), "")                               \
    X(int, times_handled, 0, kuvo::meta::NoSerialize(), "")

// projectile_entity is borrowed: use it during the call and do not store it, as the message does
// not keep the projectile alive.
class Message_Shot : public GenericMessage
{
    ZEF_MESSAGE(Message_Shot, MESSAGE_SHOT_FIELDS)
};

// Both ends are given so that a receiver can work out the shift as to minus from: from (10, 20) to
// (110, 50) gives (100, 30).
#define MESSAGE_TELEPORTED_FIELDS(X)                                                                         \
    X(MessageVector2, from, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "Start position")       \
    X(MessageVector2, to, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "Target position")

class Message_Teleported : public GenericMessage
{
    ZEF_MESSAGE(Message_Teleported, MESSAGE_TELEPORTED_FIELDS)
};

#define MESSAGE_CAMERA_SHAKE_FIELDS(X)                                                                       \
    X(MessageVector2, position, (MessageVector2(0.0f, 0.0f)), kuvo::meta::Plain(), "")                       \
    X(float, strength, 0.0f, kuvo::meta::Plain(), "")

class Message_CameraShake : public GenericMessage
{
    ZEF_MESSAGE(Message_CameraShake, MESSAGE_CAMERA_SHAKE_FIELDS)
};

// The range on radius is metadata for reflection; a listener passes the record on without checking
// the value against it.
#define MESSAGE_EXPLOSION_FIELDS(X)                                                                          \
    X(MessageVector2, position, (MessageVector2(0.0f, 0.0f)), kuvo::meta::Plain(), "")                       \
    X(float, radius, 0.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class Message_Explosion : public GenericMessage
{
    ZEF_MESSAGE(Message_Explosion, MESSAGE_EXPLOSION_FIELDS)
};

// An id of -1 and a null entity mean no player has been filled in. Both player messages use this
// list, so a change here alters the two together.
#define MESSAGE_PLAYER_FIELDS(X)                                                                             \
    X(int, id, -1, kuvo::meta::NoSerialize(), "Player ID")                                                   \
    X(ZEF::Entity*, entity, nullptr, kuvo::meta::NoSerialize(), "Player entity")

// Has the same fields as Message_PlayerSpawned but is a distinct type with its own handler list,
// so a listener for one does not hear the other.
class Message_PlayerDied : public GenericMessage
{
    ZEF_MESSAGE(Message_PlayerDied, MESSAGE_PLAYER_FIELDS)
};

// Broadcast when a player is created anew; no handler exists for it.
class Message_PlayerSpawned : public GenericMessage
{
    ZEF_MESSAGE(Message_PlayerSpawned, MESSAGE_PLAYER_FIELDS)
};
