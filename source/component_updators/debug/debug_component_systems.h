#pragma once
// The systems of the developers' components: DebugLogMessagesSystem prints "Message: <type>" on the error
// logger for each of 29 message kinds that reach its entity (enabled or not, never handling it);
// DebugSpatialVisualizerSystem outlines its box among the raytracer's debug lines, fading it one alpha
// step a frame, and kills its entity once the alpha is 0; DebugFollowMouseSystem puts its entity at the
// mouse in the world. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_items.h"
#include "component_framework/message_types_world.h"
#include "components/world_props/debug_follow_mouse_component.h"
#include "components/world_props/debug_log_messages_component.h"
#include "components/world_props/debug_spatial_visualizer_component.h"
#include "gameplay_utils/contexts/debug_components_context.h"
#include "utils/logger/logger.h"
#include "utils/math/vector2.h"

// One message kind's route of DebugLogMessagesSystem.
template <typename M> class DebugLogMessageRoute : public MessageListener<DebugLogMessagesComponent, M>
{
public:
    void OnMessage(ZEF::Entity* /*entity*/, DebugLogMessagesComponent* /*component*/, M* message) override
    {
        // One piece, so that the error logger drops a repeat of the line before.
        logger_error << ("Message: " + message->GetName() + "\n");
    }
};

class DebugLogMessagesSystem
    : public ZEF::ComponentUpdator<DebugLogMessagesComponent, DebugLogMessagesSystem, 0>,
      public DebugLogMessageRoute<Message_CameraShake>,
      public DebugLogMessageRoute<Message_CanWePickUp>,
      public DebugLogMessageRoute<Message_CollisionWithCell>,
      public DebugLogMessageRoute<Message_CollisionWithHitbox>,
      public DebugLogMessageRoute<Message_DamageAboutToBeApplied>,
      public DebugLogMessageRoute<Message_DamageAboutToBeReceived>,
      public DebugLogMessageRoute<Message_DamageReceived>,
      public DebugLogMessageRoute<Message_Death>,
      public DebugLogMessageRoute<Message_KilledSomeone>,
      public DebugLogMessageRoute<Message_Explosion>,
      public DebugLogMessageRoute<Message_GameLog>,
      public DebugLogMessageRoute<Message_InventoryChanged>,
      public DebugLogMessageRoute<Message_InventoryItemRemoved>,
      public DebugLogMessageRoute<Message_InventoryItemConsumed>,
      public DebugLogMessageRoute<Message_ItemAboutToBeEaten>,
      public DebugLogMessageRoute<Message_ItemAllowedToPickUp>,
      public DebugLogMessageRoute<Message_ItemPickUp>,
      public DebugLogMessageRoute<Message_MoveItem>,
      public DebugLogMessageRoute<Message_VisitedNewBiome>,
      public DebugLogMessageRoute<Message_ItemUnlock>,
      public DebugLogMessageRoute<Message_PhysicsBodyModified>,
      public DebugLogMessageRoute<Message_PhysicsBodyCollision>,
      public DebugLogMessageRoute<Message_PhysicsBodyDestroyed>,
      public DebugLogMessageRoute<Message_Shot>,
      public DebugLogMessageRoute<Message_CollisionTriggerHit>,
      public DebugLogMessageRoute<Message_CollisionTriggerTimerFinished>,
      public DebugLogMessageRoute<Message_ThrowableItemUsed>,
      public DebugLogMessageRoute<Message_ThrowItem>,
      public DebugLogMessageRoute<Message_UseAbility>
{
public:
    using ComponentUpdator::ComponentUpdator;
};

class DebugSpatialVisualizerSystem
    : public ZEF::ComponentUpdator<DebugSpatialVisualizerComponent, DebugSpatialVisualizerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, DebugSpatialVisualizerComponent* component);
};

class DebugFollowMouseSystem
    : public ZEF::ComponentUpdator<DebugFollowMouseComponent, DebugFollowMouseSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, DebugFollowMouseComponent* component);
};

// The visualizer's colour one frame later: alpha lowered by 0.1 × dt (not below 0), every channel
// packed back truncated, red in the lowest byte; out_faded_out tells whether the alpha reached 0.
uint32_t FadeDebugBoxColor(uint32_t color, float dt, bool* out_faded_out = nullptr);
