#pragma once
// PlatformShooterPlayerSystem: the player character's own frame, after the controls (50), platforming
// (88) and collision (89): using the held item on fire (Message_UseItem to the item, which its ability
// answers) and throwing it, changing and holstering items, the kick, crouching and, after the down
// button was held eating_delay_frames, eating the cells at the face (inhaling them otherwise), the
// camera that leads the aim (mDesiredCameraPos, which the game's camera follows), the aiming reticle,
// the stir of the grid particles by the player's movement and, in coop, respawn markers walked into. It also
// answers camera shakes (rumble), damage (the game's damage flash) and the animation events "throw_release",
// "sprite_invisible" and "sprite_visible". Update order 90, main thread.
//
// Without the ControlsComponent, Inventory2Component, CharacterPlatformingComponent or
// CharacterDataComponent of the entity a frame does nothing.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_world.h"
#include "component_updators/player/player_game_hooks.h"
#include "components/player/platform_shooter_player_component.h"

#include <functional>

class ControlsComponent;
class CharacterDataComponent;

// The tunables the player's frame reads.
extern bool CAMERA_IS_FREE;
extern float CAMERA_MOUSE_INTERPOLATION_SPEED;
extern float CAMERA_GAMEPAD_INTERPOLATION_SPEED;
extern float CAMERA_GAMEPAD_MAX_DISTANCE;
extern float CAMERA_POSITION_INTERPOLATION_SPEED;
extern float CAMERA_DISTANCE_INTERPOLATION_SPEED;
extern float CAMERA_NO_MOVE_BUFFER_NEAR_PLAYER;
extern float CAMERA_NO_MOVE_BUFFER_NEAR_VIEWPORT_EDGE;
extern float CAMERA_RECOIL_ATTACK_SPEED;
extern float CAMERA_RECOIL_RELEASE_SPEED;
extern float CAMERA_RECOIL_AMOUNT;
extern float GAMEPLAY_BLOOD_DRINK_MULTIPLIER;
extern float GAMEPLAY_BLOOD_DRINK_MIN;
extern float GAMEPLAY_BLOOD_DRINK_MAX;
extern bool DESIGN_BLOOD_RESTORES_HP;

class PlatformShooterPlayerSystem
    : public ZEF::ComponentUpdator<PlatformShooterPlayerComponent, PlatformShooterPlayerSystem, 0>,
      public MessageListener<PlatformShooterPlayerComponent, Message_CameraShake>,
      public MessageListener<PlatformShooterPlayerComponent, Message_DamageReceived>,
      public MessageListener<PlatformShooterPlayerComponent, Message_NamedEvent>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 90; }
    void UpdateComponent(ZEF::Entity* entity, PlatformShooterPlayerComponent* component);
    void OnComponentAddedToEntity(ZEF::Entity* entity, PlatformShooterPlayerComponent* component) override;

    // A shake of strength 10 or more rumbles the gamepad.
    void OnMessage(ZEF::Entity* entity, PlatformShooterPlayerComponent* component,
                   Message_CameraShake* message) override;
    void OnMessage(ZEF::Entity* entity, PlatformShooterPlayerComponent* component,
                   Message_DamageReceived* message) override;
    void OnMessage(ZEF::Entity* entity, PlatformShooterPlayerComponent* component,
                   Message_NamedEvent* message) override;

    // The frame's crouch and eating posture; true while eating.
    bool UpdateCrouchAndEating(ZEF::Entity* entity, PlatformShooterPlayerComponent& component,
                               const ControlsComponent& controls, const CharacterDataComponent& data,
                               int32_t frame);
    // Moves the held item to the next (+1) or previous (-1) item of "inventory_quick" that has an
    // ability, wrapping around.
    void CycleQuickInventoryItem(ZEF::Entity* entity, int direction);

    // Frames in which a player's frame ran whole.
    int32_t mPlayerUpdates = 0;

private:
    void UseHeldItem(ZEF::Entity* entity, PlatformShooterPlayerComponent& component,
                     ControlsComponent& controls, ZEF::Entity* item, int32_t frame);
    void SendUseItem(ZEF::Entity* entity, PlatformShooterPlayerComponent& component,
                     ControlsComponent& controls, ZEF::Entity* item, bool charge, bool started);
};

// The item in the entity's inventories whose ability (enabled or not) has the ui_name, "inventory_full"
// winning over "inventory_quick"; null without an enabled Inventory2Component.
ZEF::Entity* FindInventoryItemByAbilityName(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                            const std::string& name);
