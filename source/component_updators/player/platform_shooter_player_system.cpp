/*
 * Runs the player entity's frame: button states stamped with frame numbers become messages to the
 * held item, animations, kicks and a crouch posture, and helpers then take care of camera, light
 * and reticle. A throw has two stages: the button only starts an animation, and the item leaves
 * the hand when the "throw_release" event comes back through OnMessage, aimed as the controls
 * stand at that moment. Two fields carry state between frames: mRequireTriggerPull blocks a fire
 * button that is merely still held, and mItemTemporarilyHidden counts down to the frame that shows
 * the held item again.
 */
#include "component_updators/player/platform_shooter_player_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_items.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/player/player_frame_parts.h"
#include "component_updators/player/player_functions.h"
#include "component_updators/player/player_kick.h"
#include "components/items/inventory2_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/item_entries.h"
#include "gameplay_utils/queries/inventory_queries.h"
#include "gameplay_utils/sprites/character_animation.h"

#include <cmath>

bool CAMERA_IS_FREE = false;
float CAMERA_MOUSE_INTERPOLATION_SPEED = 7.5f;
float CAMERA_GAMEPAD_INTERPOLATION_SPEED = 7.5f;
float CAMERA_GAMEPAD_MAX_DISTANCE = 75.0f;
float CAMERA_POSITION_INTERPOLATION_SPEED = 6.0f;
float CAMERA_DISTANCE_INTERPOLATION_SPEED = 7.5f;
float CAMERA_NO_MOVE_BUFFER_NEAR_PLAYER = 0.0f;
float CAMERA_NO_MOVE_BUFFER_NEAR_VIEWPORT_EDGE = 0.3f;
float CAMERA_RECOIL_ATTACK_SPEED = 10.0f;
float CAMERA_RECOIL_RELEASE_SPEED = 10.0f;
float CAMERA_RECOIL_AMOUNT = 1.0f;
float GAMEPLAY_BLOOD_DRINK_MULTIPLIER = 3.0f;
float GAMEPLAY_BLOOD_DRINK_MIN = 0.15f;
float GAMEPLAY_BLOOD_DRINK_MAX = 1.0f;
bool DESIGN_BLOOD_RESTORES_HP = false;

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Both containers are child entities of the player and are looked up by these exact names.
constexpr char kQuickInventory[] = "inventory_quick";
constexpr char kFullInventory[] = "inventory_full";
constexpr char kPlayerTag[] = "player_unit";
// Shakes from this strength on rumble the gamepad, for strength x this many seconds.
constexpr float kRumbleShakeStrength = 10.0f;
constexpr float kRumbleSecondsPerStrength = 0.005f;
// Frames the held item stays hidden after the sprite hides, and after it shows again.
constexpr int32_t kHiddenFrames = 20;
constexpr int32_t kShownAgainFrames = 2;
// How far a throw aims (pixels along the aim).
constexpr float kThrowReach = 180.0f;
// Frames in the air after which a crouch ends.
constexpr int32_t kCrouchAirFrames = 2;

// A zero vector stays zero instead of being divided by its length. For example, (3, 4) has length
// 5 and gives (0.6, 0.8).
Vec2f UnitAim(const Vec2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f(0.0f, 0.0f);
}

// Returns a copy of the pointer list, so a caller's walk stays valid if the entity's own list
// changes meanwhile. A null entity or one without a child list gives an empty vector.
std::vector<ZEF::Entity*> ChildrenOf(ZEF::Entity* entity)
{
    return entity && entity->mChildren ? *entity->mChildren : std::vector<ZEF::Entity*>();
}

// True only in the frame stamped as the press, so a button held for many frames acts once.
bool PressedNow(bool down, int32_t pressed_frame, int32_t frame)
{
    return down && pressed_frame == frame;
}

// Starts the animation and nothing more; the handler of "throw_release" sends the message that
// makes the item go.
void PlayThrow(ZEF::Entity* entity, bool crouching)
{
    PlayEntityAnimation(entity, crouching ? "throw_crouched" : "throw", 5, "throw", 5, "");
}

} // namespace

// [SECTION] The frame

void PlatformShooterPlayerSystem::UpdateComponent(ZEF::Entity* entity,
                                                  PlatformShooterPlayerComponent* component)
{
    auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    auto* inventory = mEntityManager->GetFirstComponent<Inventory2Component>(entity);
    auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
    auto* data = mEntityManager->GetFirstComponent<CharacterDataComponent>(entity);
    // Leaving here also pauses the hidden-item countdown below, since it is only stepped in frames
    // that get past this check.
    if (!controls || !inventory || !platforming || !data) {
        return;
    }
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    // The first test keeps the counter from going below zero, and the decrement hits zero once, so
    // the item is shown again exactly once per countdown.
    if (component->mItemTemporarilyHidden > 0 && --component->mItemTemporarilyHidden == 0) {
        SetHeldItemInHand(mEntityManager, entity, true);
    }
    // This comes before the item changes below, so fire acts on the item that was in hand when the
    // frame began.
    if (ZEF::Entity* held = GetActiveItem(*inventory)) {
        UseHeldItem(entity, *component, *controls, held, frame);
    }
    if (PressedNow(controls->mButtonDownChangeItemR, controls->mButtonFrameChangeItemR, frame)) {
        // Several presses can be counted in one frame: a count of 3 moves three items on.
        for (int i = 0; i < controls->mButtonCountChangeItemR; ++i) {
            CycleQuickInventoryItem(entity, 1);
        }
    }
    if (PressedNow(controls->mButtonDownChangeItemL, controls->mButtonFrameChangeItemL, frame)) {
        for (int i = 0; i < controls->mButtonCountChangeItemL; ++i) {
            CycleQuickInventoryItem(entity, -1);
        }
    }
    if (PressedNow(controls->mButtonDownHolsterItem, controls->mButtonFrameHolsterItem, frame)) {
        ItemEntries().SetActiveItem(*mEntityManager, entity, nullptr, true, true);
    }
    // The animation plays even with an empty hand; the release handler then finds no item and does
    // nothing.
    if (PressedNow(controls->mButtonDownAction, controls->mButtonFrameAction, frame)) {
        PlayThrow(entity, platforming->mShouldCrouch);
    }
    StartKick(mEntityManager, entity, *controls, platforming->mShouldCrouch, frame);
    ExecuteKick(mEntityManager, entity, *controls, frame);
    // The posture has to be settled first, because its result tells EatCellsAtFace whether the
    // player eats this frame.
    const bool eating = UpdateCrouchAndEating(entity, *component, *controls, *data, frame);
    EatCellsAtFace(mEntityManager, entity, *component, eating);
    std::vector<ZEF::Entity*>* players = mEntityManager->GetEntitiesWithTag(kPlayerTag);
    // Without a list of tagged players the camera is told there is one.
    UpdatePlayerCamera(mEntityManager, entity, *component, *controls,
                       players ? static_cast<int32_t>(players->size()) : 1, mDeltaTime);
    DimPlayerLight(mEntityManager, entity, mDeltaTime);
    StirGridParticles(mEntityManager, entity);
    UpdateAimingReticle(mEntityManager, entity, *component, *controls);
    ConsumeCoopRespawnMarker(mEntityManager, entity);
    ++mPlayerUpdates;
}

void PlatformShooterPlayerSystem::UseHeldItem(ZEF::Entity* entity, PlatformShooterPlayerComponent& component,
                                              ControlsComponent& controls, ZEF::Entity* item, int32_t frame)
{
    // A click on the open inventory screen is the screen's: it never uses the held item, and a button
    // still held when the screen closes must be pressed anew.
    const auto* screen = mEntityManager->GetFirstComponent<InventoryGuiComponent>(entity);
    if (screen && screen->mActive) {
        component.mRequireTriggerPull = true;
        return;
    }
    // Only the stamp is compared, so a press let go within the same frame still counts as one.
    const bool pressed = controls.mButtonFrameFire == frame;
    // A fresh press overrides mRequireTriggerPull, while a held button works only when the flag is
    // clear.
    const bool wanted = (!component.mRequireTriggerPull && controls.mButtonDownFire) || pressed;
    // Disabled abilities are included, so an item whose ability is switched off is still
    // recognised as one to throw.
    const auto* ability = mEntityManager->GetFirstComponentIncludingDisabled<AbilityComponent>(item);
    if (ability && ability->throw_as_item) {
        if (wanted) {
            auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
            PlayThrow(entity, platforming && platforming->mShouldCrouch);
        }
        return;
    }
    if (wanted) {
        // Must be cleared before the send: SendUseItem sets the flag again when the item is used
        // up, and clearing it afterwards would let the held button fire the next item.
        component.mRequireTriggerPull = false;
        SendUseItem(entity, component, controls, item, true, pressed);
    }
    // The active item is fetched anew because the send above may have moved the hand to another
    // one.
    const auto* inventory = mEntityManager->GetFirstComponent<Inventory2Component>(entity);
    ZEF::Entity* held = inventory ? GetActiveItem(*inventory) : nullptr;
    // The frame after the last one with fire held sends a single message with mCharge false. With
    // fire held through frame 99, it goes out in frame 100, to whatever item is in hand by then.
    if (!controls.mButtonDownFire && controls.mButtonLastFrameFire == frame - 1 && held) {
        SendUseItem(entity, component, controls, held, false, false);
    }
}

void PlatformShooterPlayerSystem::SendUseItem(ZEF::Entity* entity, PlatformShooterPlayerComponent& component,
                                              ControlsComponent& controls, ZEF::Entity* item, bool charge,
                                              bool started)
{
    const Vec2f aim = UnitAim(controls.mAimingVector);
    Message_UseItem message;
    message.mCharge = charge;
    message.mStartedUsingThisFrame = started;
    message.mIgnoreReload = false;
    // The use starts one unit above the item and two along the aim, while the target keeps the
    // full length of the aiming vector. An item at (50, 50) aimed with (100, 0) gives mPos (52,
    // 49) and mTarget (152, 49).
    message.mPos = item->GetPosition() + Vec2f(0.0f, -1.0f) + aim * 2.0f;
    message.mTarget = message.mPos + controls.mAimingVector;
    mEntityManager->SendMessage(item, &message);
    // An item used up moves the hand to the previous one, which fires only on a fresh press.
    const auto* inventory = mEntityManager->GetFirstComponent<Inventory2Component>(entity);
    // An id that is set but yields no item means the item is gone; an id of 0 is an empty hand and
    // must not trigger a change.
    if (inventory && inventory->mActiveItem != 0 && !GetActiveItem(*inventory)) {
        CycleQuickInventoryItem(entity, -1);
        component.mRequireTriggerPull = true;
    }
}

bool PlatformShooterPlayerSystem::UpdateCrouchAndEating(ZEF::Entity* entity,
                                                        PlatformShooterPlayerComponent& component,
                                                        const ControlsComponent& controls,
                                                        const CharacterDataComponent& data, int32_t frame)
{
    // The pointer is used unchecked, so callers must make sure the entity has this component, as
    // UpdateComponent does.
    const auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
    // Down counts only by itself: moving sideways or firing withdraws the wish, and with it the
    // eating.
    const bool wish = controls.mButtonDownDown && !controls.mButtonDownLeft && !controls.mButtonDownRight &&
                      !controls.mButtonDownFire;
    // mShouldCrouch alone can hold the crouch, but eating below also asks for the wish, so a
    // crouch without the down button never eats.
    const bool crouch = platforming->mShouldCrouch || wish;
    // mCrouching makes this run once per crouch; otherwise the animation would be started again
    // each frame. A crouch can begin only on the ground.
    if (crouch && data.is_on_ground && !component.mCrouching) {
        PlayEntityAnimation(entity, "lower_head", 2, "stand", 0, "stand_crouched", 0, "crouch");
        component.mCrouching = true;
    }
    bool eating = false;
    // The comparison is strict: with a delay of 30 and down pressed in frame 100, eating starts in
    // frame 131.
    if (component.mCrouching && wish && frame - controls.mButtonFrameDown > component.eating_delay_frames) {
        StopCharacterAnimation(entity, "crouch");
        PlayEntityAnimation(entity, "eat", 2, "", 2, "");
        eating = true;
    }
    if (!wish) {
        StopCharacterAnimation(entity, "eat");
    }
    // The small allowance keeps the crouch through short losses of ground: air counts of 1 and 2
    // are tolerated, and 3 ends it.
    if (!crouch || (!data.is_on_ground && platforming->mFramesInAirCounter > kCrouchAirFrames)) {
        for (const char* name : {"lower_head", "crouch", "stand_crouch", "eat"}) {
            StopCharacterAnimation(entity, name);
        }
        // The stops above run in every frame without a crouch, but the head is raised only in the
        // one that ends it.
        if (component.mCrouching) {
            PlayEntityAnimation(entity, "raise_head", 1, "", 1, "");
        }
        component.mCrouching = false;
    }
    return eating;
}

void PlatformShooterPlayerSystem::CycleQuickInventoryItem(ZEF::Entity* entity, int direction)
{
    auto* inventory = mEntityManager->GetFirstComponent<Inventory2Component>(entity);
    if (!inventory) {
        return;
    }
    // The step follows the slots the player sees, not the order the items arrived in.
    ItemEntries().SortQuickInventory(*mEntityManager, entity);
    const std::vector<ZEF::Entity*> items = ChildrenOf(ZEF::FindChildEntityByName(entity, kQuickInventory));
    // An item needs an ability, enabled or not, to be stepped onto; others are passed over.
    const auto selectable = [&](ZEF::Entity* item) {
        return mEntityManager->GetFirstComponentIncludingDisabled<AbilityComponent>(item) != nullptr;
    };
    // A held item used up this frame is killed but still in the list: the step starts from its place.
    ZEF::Entity* chosen = mEntityManager->GetEntity(static_cast<int32_t>(inventory->mActiveItem));
    if (!chosen) {
        // With nothing in hand only the first slot is considered; if it has no ability, the hand
        // stays empty.
        if (items.empty() || !selectable(items.front())) {
            return;
        }
        chosen = items.front();
    } else {
        const auto found = std::find(items.begin(), items.end(), chosen);
        const auto count = static_cast<int>(items.size());
        const int start = static_cast<int>(found - items.begin());
        const int step = direction == -1 ? -1 : 1;
        // Starting at 1 and stopping before count visits each other slot once. If none qualifies,
        // or the held item is not in this inventory, chosen stays as it was and is set active
        // again.
        for (int i = 1; found != items.end() && i < count; ++i) {
            // The remainder of a negative number is negative in C++, hence the added count. With 4
            // items, start 0 and step -1, -1 % 4 is -1, and (-1 + 4) % 4 gives slot 3.
            ZEF::Entity* candidate = items[static_cast<size_t>(((start + step * i) % count + count) % count)];
            if (selectable(candidate)) {
                chosen = candidate;
                break;
            }
        }
    }
    if (auto* gui = mEntityManager->GetFirstComponent<InventoryGuiComponent>(entity)) {
        gui->mLastFrameInteracted = GetPhysicsContext().GetGameFrame();
    }
    ItemEntries().SetActiveItem(*mEntityManager, entity, chosen, true, true);
}

// [SECTION] Hook and messages

void PlatformShooterPlayerSystem::OnComponentAddedToEntity(ZEF::Entity* entity,
                                                           PlatformShooterPlayerComponent* component)
{
    // Starts the smoothing at the entity, so the camera does not have to travel there from some
    // other point.
    component->mSmoothedCameraPosition = entity->GetPosition();
    if (IsPlayerEntity(entity)) {
        component->mHasGamepadControlsPrev = IsEntityUsingJoystick(mEntityManager, entity);
    }
}

void PlatformShooterPlayerSystem::OnMessage(ZEF::Entity* entity,
                                            PlatformShooterPlayerComponent* /*component*/,
                                            Message_CameraShake* message)
{
    if (message->strength >= kRumbleShakeStrength) {
        // Strength 10 rumbles for 0.05 seconds, strength 40 for 0.2.
        VibrateGamepad(mEntityManager, entity, 1.0f, message->strength * kRumbleSecondsPerStrength);
    }
}

void PlatformShooterPlayerSystem::OnMessage(ZEF::Entity* /*entity*/,
                                            PlatformShooterPlayerComponent* /*component*/,
                                            Message_DamageReceived* message)
{
    // The hook is optional and is called only when one has been set.
    if (GetPlayerGameHooks().on_player_damaged) {
        GetPlayerGameHooks().on_player_damaged(*message);
    }
}

void PlatformShooterPlayerSystem::OnMessage(ZEF::Entity* entity, PlatformShooterPlayerComponent* component,
                                            Message_NamedEvent* message)
{
    if (message->name == "sprite_invisible") {
        // The countdown starts whatever is held, though only a "Torch" is hidden below. It also
        // serves as a limit: without a "sprite_visible" event the item still comes back after 20
        // updates.
        component->mItemTemporarilyHidden = kHiddenFrames;
        const auto* inventory = mEntityManager->GetFirstComponent<Inventory2Component>(entity);
        const ZEF::Entity* held = inventory ? GetActiveItem(*inventory) : nullptr;
        if (held && held->mName == "Torch") {
            SetHeldItemInHand(mEntityManager, entity, false);
        }
        return;
    }
    if (message->name == "sprite_visible") {
        // Replaces what is left of the longer countdown, so the item shows on the second update
        // from here.
        component->mItemTemporarilyHidden = kShownAgainFrames;
        return;
    }
    if (message->name != "throw_release") {
        return;
    }
    auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    const auto* inventory = mEntityManager->GetFirstComponent<Inventory2Component>(entity);
    // The item is looked up at release, so changing items during the animation throws the new one.
    ZEF::Entity* item = inventory ? GetActiveItem(*inventory) : nullptr;
    if (!controls || !item) {
        return;
    }
    // An item with an ability (a flask thrown as an item among them) is used: its ability decides what
    // leaves the hand and how fast.
    if (mEntityManager->GetFirstComponent<AbilityComponent>(item)) {
        Message_UseItem use;
        use.mCharge = true;
        use.mPos = item->GetPosition() + Vec2f(0.0f, -1.0f) + UnitAim(controls->mAimingVector) * 2.0f;
        use.mTarget = use.mPos + controls->mAimingVectorNormalized * kThrowReach;
        mEntityManager->SendMessage(item, &use);
        return;
    }
    Message_ThrowItem thrown;
    // Registered, so that the thrown body knows its thrower by id.
    thrown.mWhoThrew = EntityRegistry::AddEntity(entity);
    thrown.mPos = item->GetPosition();
    thrown.mTarget = item->GetPosition() + controls->mAimingVectorNormalized * kThrowReach;
    mEntityManager->SendMessage(item, &thrown);
}

ZEF::Entity* FindInventoryItemByAbilityName(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                            const std::string& name)
{
    if (!manager->GetFirstComponent<Inventory2Component>(entity)) {
        return nullptr;
    }
    ZEF::Entity* found = nullptr;
    for (const char* container : {kQuickInventory, kFullInventory}) {
        const std::vector<ZEF::Entity*> items = ChildrenOf(ZEF::FindChildEntityByName(entity, container));
        // Walking backwards makes the last of several items with the same name win within a
        // container. The break leaves only this inner loop, so a match in the second container
        // replaces one from the first.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            const auto* ability = manager->GetFirstComponentIncludingDisabled<AbilityComponent>(*it);
            if (ability && ability->ui_name == name) {
                found = *it;
                break;
            }
        }
    }
    return found;
}
