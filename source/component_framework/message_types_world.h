/*
 * Turns world events into small records, one class per event, with the fields taken from X-macro
 * lists. Where two events carry the same data they share a list, and the class alone tells them
 * apart, because the message type selects the handler list. Listeners receive a pointer to the
 * sender's record, which lives only for the synchronous send, so a receiver copies whatever it
 * needs later. Entities and bodies are only forward-declared, and a handler that looks inside one
 * must include its definition.
 */
#pragma once
// Messages of the simulated world, each sent to one entity: trigger catches and timers, contact with
// cells, electricity, game-log lines, material area checks, named events of animations and game rules,
// rigid-body collisions, changes and destruction, pressure plates and new biomes. No receiver writes a
// field back. Pointer fields are borrowed and, for destroyed bodies, only compared, never followed.

#include "component_framework/entity_value_type.h"
#include "component_framework/message.h"
#include "reflection/shared_value_types.h"

namespace ZEF {
class Entity;
}
namespace grid {
// Declared inside grid to match its real scope; a declaration at global scope would introduce a
// different type.
class PhysicsBridge;
}
// Box2D's body class, named here so that this header does not pull in the physics library.
class b2Body;

using MessageVector2 = kuvo::math::CVector2<float>;

// Names the entity that touched the trigger. The trigger itself is not in the record, since a
// receiver gets its own entity as an argument of OnMessage.
#define MESSAGE_COLLISION_TRIGGER_HIT_FIELDS(X)                                                              \
    X(ZEF::Entity*, colliding_entity, nullptr, kuvo::meta::NoSerialize(), "")

class Message_CollisionTriggerHit : public GenericMessage
{
    ZEF_MESSAGE(Message_CollisionTriggerHit, MESSAGE_COLLISION_TRIGGER_HIT_FIELDS)
};

// An empty list for messages whose arrival is the whole news. It still takes X, so that it can be
// passed to ZEF_MESSAGE in the same way as a real list.
#define MESSAGE_NO_FIELDS(X)

class Message_CollisionTriggerTimerFinished : public GenericMessage
{
    ZEF_MESSAGE(Message_CollisionTriggerTimerFinished, MESSAGE_NO_FIELDS)
};

// One record describes one cell type with its count; contact with two types does not fit in a
// single message.
#define MESSAGE_COLLISION_WITH_CELL_FIELDS(X)                                                                \
    X(int, cell_type, 0, kuvo::meta::NoSerialize(), "")                                                      \
    X(int, cell_count, 0, kuvo::meta::NoSerialize(), "")

class Message_CollisionWithCell : public GenericMessage
{
    ZEF_MESSAGE(Message_CollisionWithCell, MESSAGE_COLLISION_WITH_CELL_FIELDS)
};

// Holds the state after the switch. A record left at its default reads as switched off, so a
// sender must write true when power arrives.
#define MESSAGE_ELECTRICITY_RECEIVER_SWITCHED_FIELDS(X)                                                      \
    X(bool, is_electrified, false, kuvo::meta::NoSerialize(), "")

class Message_ElectricityReceiverSwitched : public GenericMessage
{
    ZEF_MESSAGE(Message_ElectricityReceiverSwitched, MESSAGE_ELECTRICITY_RECEIVER_SWITCHED_FIELDS)
};

#define MESSAGE_GAME_LOG_FIELDS(X)                                                                           \
    X(std::string, message, "",                                                                              \
      IMetaComment::Make(                                                                                    \
          "This message is displayed in the Game Log (if the entity has a GameLogComponent)"),               \
      "")

class Message_GameLog : public GenericMessage
{
    ZEF_MESSAGE(Message_GameLog, MESSAGE_GAME_LOG_FIELDS)
};

// World coordinates in whole units. The default (0, 0) is also a possible position, so it cannot
// serve as a sign that none was given.
#define MESSAGE_MATERIAL_AREA_CHECKER_FIELDS(X)                                                              \
    X(int, pos_x, 0, IMetaComment::Make("world pos x"), "")                                                  \
    X(int, pos_y, 0, IMetaComment::Make("world pos y"), "")

// Failure and success are two types over one list, and the record has no result field. A component
// that needs both outcomes must listen for both types.
class Message_MaterialAreaCheckerFailed : public GenericMessage
{
    ZEF_MESSAGE(Message_MaterialAreaCheckerFailed, MESSAGE_MATERIAL_AREA_CHECKER_FIELDS)
};

class Message_MaterialAreaCheckerSuccess : public GenericMessage
{
    ZEF_MESSAGE(Message_MaterialAreaCheckerSuccess, MESSAGE_MATERIAL_AREA_CHECKER_FIELDS)
};

// Events by name: those of sprite animations, and "land", "joint_break" and "game_effect_end".
#define MESSAGE_NAMED_EVENT_FIELDS(X)                                                                        \
    X(std::string, name, "", kuvo::meta::NoSerialize(), "")                                                  \
    X(bool, check_physics_material, false, kuvo::meta::NoSerialize(), "")

// One type carries all event names, so a listener hears each named event of its entity and must
// compare name itself, returning without setting the handled flag for names it does not know.
// Setting the flag for a foreign name would hide the event from the components after it.
class Message_NamedEvent : public GenericMessage
{
    ZEF_MESSAGE(Message_NamedEvent, MESSAGE_NAMED_EVENT_FIELDS)
};

// is_in_grid starts true, so a sender must clear it for a body that is not inside the ground, or
// receivers that skip such bodies will ignore the hit. entity_we_hit stays 0 when the body struck
// something that is not an entity.
#define MESSAGE_PHYSICS_BODY_COLLISION_FIELDS(X)                                                             \
    X(b2Body*, body, nullptr, kuvo::meta::NoSerialize(), "the physics body")                                 \
    X(grid::PhysicsBridge*, bridge, nullptr, kuvo::meta::NoSerialize(), "the physics body")                  \
    X(MessageVector2, collision_velocity, (MessageVector2(0.0f, 0.0f)), kuvo::meta::NoSerialize(),           \
      "how hard did we hit")                                                                                 \
    X(bool, is_in_grid, true, kuvo::meta::NoSerialize(),                                                     \
      "we probably dont want to process collisions for physics bodies that are inside the 'ground'")         \
    X(unsigned int, entity_we_hit, 0u, kuvo::meta::NoSerialize(), "entity id, if we hit an entity")

class Message_PhysicsBodyCollision : public GenericMessage
{
    ZEF_MESSAGE(Message_PhysicsBodyCollision, MESSAGE_PHYSICS_BODY_COLLISION_FIELDS)
};

#define MESSAGE_PHYSICS_BODY_DESTROYED_FIELDS(X)                                                             \
    X(b2Body*, body, nullptr, kuvo::meta::NoSerialize(), "the physics body")                                 \
    X(bool, cleaned_up, false, kuvo::meta::NoSerialize(),                                                    \
      "true, if gridworld cleaned up the body for being inside the ground")

// The body may already be gone when this arrives. A receiver compares the pointer with the one it
// stored and then drops its own copy, because a later body could be given the same address.
class Message_PhysicsBodyDestroyed : public GenericMessage
{
    ZEF_MESSAGE(Message_PhysicsBodyDestroyed, MESSAGE_PHYSICS_BODY_DESTROYED_FIELDS)
};

// The three counts allow two different measures. With 200 pixels originally, 150 before and 120
// now, this change took 150 - 120 = 30 pixels, while the body has lost 200 - 120 = 80 in all.
// Check pixel_count_orig for 0 before dividing by it, since that is its default.
#define MESSAGE_PHYSICS_BODY_MODIFIED_FIELDS(X)                                                              \
    X(b2Body*, body, nullptr, kuvo::meta::NoSerialize(), "the physics body")                                 \
    X(grid::PhysicsBridge*, bridge, nullptr, kuvo::meta::NoSerialize(), "the physics body")                  \
    X(int, pixel_count_orig, 0, IMetaComment::Make("how many pixels we had originally"), "")                 \
    X(int, pixel_count_ex, 0, IMetaComment::Make("how many pixels we used to have"), "")                     \
    X(int, pixel_count, 0, IMetaComment::Make("how many pixels we have now"), "")

class Message_PhysicsBodyModified : public GenericMessage
{
    ZEF_MESSAGE(Message_PhysicsBodyModified, MESSAGE_PHYSICS_BODY_MODIFIED_FIELDS)
};

// The new state is a plain int and the previous one is not sent, so a receiver that cares about
// the transition must remember the last value.
#define MESSAGE_PRESSURE_PLATE_CHANGE_FIELDS(X) X(int, new_state, 0, kuvo::meta::NoSerialize(), "")

class Message_PressurePlateChange : public GenericMessage
{
    ZEF_MESSAGE(Message_PressurePlateChange, MESSAGE_PRESSURE_PLATE_CHANGE_FIELDS)
};

// translated_biome_name depends on the language and suits display; use biome_id_name for
// comparisons.
#define MESSAGE_VISITED_NEW_BIOME_FIELDS(X)                                                                  \
    X(std::string, translated_biome_name, "", kuvo::meta::Plain(), "")                                       \
    X(std::string, biome_id_name, "", kuvo::meta::Plain(), "")

class Message_VisitedNewBiome : public GenericMessage
{
    ZEF_MESSAGE(Message_VisitedNewBiome, MESSAGE_VISITED_NEW_BIOME_FIELDS)
};

// Nothing sends it; its one route reads only the handled flag.
class Message_CollisionWithHitbox : public GenericMessage
{
    ZEF_MESSAGE(Message_CollisionWithHitbox, MESSAGE_NO_FIELDS)
};
