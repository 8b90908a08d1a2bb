/*
 * Turns the state of keyboard, mouse and gamepad into the button flags, press frames, switch
 * counts and aim of a ControlsComponent. PreUpdate must run first in a pass: it fills mDevices and
 * mMouse, which the later calls read without sampling again. UpdateComponent then polls either the
 * gamepad or the keyboard and mouse, tries the polymorph shot, and swaps left and right under
 * confusion as its last step. Both polling paths go through Press, which finds a new press by
 * comparing the input with the flag still in the component.
 */
#include "component_updators/player/controls_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "components/creatures/ai_attack_component.h"
#include "components/creatures/animal_ai_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

#include <algorithm>
#include <cmath>

// The mouse path divides by this length and the gamepad path multiplies the stick by it, so it
// must not be zero.
float CONTROLS_AIMING_VECTOR_FULL_LENGTH_PIXELS = 100.0f;
// The share of the remaining distance covered per update: 0 would freeze the aim, 1 would make it
// jump to the stick. It is not scaled by frame time.
float GAMEPAD_AIMING_VECTOR_SMOOTHING_COEFF = 0.75f;

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Only this creature shoots acid when a player is polymorphed into one.
constexpr char kAcidShot[] = "data/entities/projectiles/acidshot.xml";
constexpr char kAcidShooter[] = "data/entities/animals/acidshooter.xml";

// A stick shorter than this reads as centred.
constexpr float kStickDeadZone = 0.15f;
// Indirect gamepad aiming: cursor pixels per frame at full stick, and the cursor's limits.
constexpr float kIndirectAimSpeed = 5.0f;
constexpr float kIndirectAimLimitX = 40.0f;
constexpr float kIndirectAimLimitY = 30.0f;
// Flying aims this many pixels above the entity.
constexpr float kFlyingTargetAbove = 10.0f;
// Wheel binding codes.
constexpr int kWheelUp = -8;
constexpr int kWheelDown = -16;

// The edge rule: a press notes the frame, then the flag follows the input.
void Press(bool& down, int& frame, bool now_down, int32_t now)
{
    // The old flag must be compared before it is overwritten. An input held from frame 10 to 14
    // keeps the frame at 10, and the release at 15 clears only the flag.
    if (!down && now_down) {
        frame = now;
    }
    down = now_down;
}

void SwapLeftAndRight(ControlsComponent& c)
{
    std::swap(c.mButtonDownLeft, c.mButtonDownRight);
    std::swap(c.mButtonFrameLeft, c.mButtonFrameRight);
}

bool Binds(const ControlBinding& binding, int code)
{
    return binding.primary == code || binding.secondary == code;
}

bool IsInventoryOpen(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    const auto* gui = manager->GetFirstComponent<InventoryGuiComponent>(entity);
    return gui && gui->mActive;
}

MouseListenerState SampleMouse(const zoru::Mouse* mouse)
{
    MouseListenerState state;
    if (!mouse) {
        return state;
    }
    state.position = mouse->GetMousePos();
    for (int button = zoru::Mouse::BUTTON_LEFT; button <= zoru::Mouse::BUTTON_WHEEL_DOWN; ++button) {
        // Button numbers become single bits: button 1 gives 1, button 3 gives 4, button 5 gives
        // 16. A negative binding code is tested by negating it into the same mask.
        const uint32_t bit = 1u << (button - 1);
        state.held |= mouse->IsButtonDown(button) ? bit : 0u;
        state.pressed |= mouse->IsButtonJustDown(button) ? bit : 0u;
    }
    state.wheel = -mouse->GetWheelDelta();
    return state;
}

// With both item bindings on the wheel, the wheel notches of the frame are the item-switch counts.
void ApplyWheelCounts(ControlsComponent& c, const ControlBindingSet& set, int wheel)
{
    // With next on wheel down, previous on wheel up and the wheel at -3, R becomes 3 and L becomes
    // 0, so several notches in one frame stay several steps.
    if (Binds(set.key_item_next, kWheelDown) && Binds(set.key_item_prev, kWheelUp)) {
        c.mButtonCountChangeItemL = wheel > 0 ? wheel : 0;
        c.mButtonCountChangeItemR = wheel < 0 ? -wheel : 0;
    } else if (Binds(set.key_item_next, kWheelUp) && Binds(set.key_item_prev, kWheelDown)) {
        c.mButtonCountChangeItemL = wheel < 0 ? -wheel : 0;
        c.mButtonCountChangeItemR = wheel > 0 ? wheel : 0;
    }
}

void PressItemChange(bool& down, int& frame, int& count, bool now_down, int32_t now)
{
    // The edge has to be read before Press overwrites the flag. Holding the button gives 1 in the
    // first frame and then 0, since UpdateComponent zeroes the counts.
    if (!down && now_down) {
        count = 1;
    }
    Press(down, frame, now_down, now);
}

void AimWithGamepadStick(ControlsComponent& c, Vec2f s)
{
    // Indirect mode moves a cursor that keeps its place when the stick is centred. At x = 38 a
    // full stick to the right gives 43, clamped to 40. The early return leaves
    // mAimingVectorNormalized untouched.
    if (c.gamepad_indirect_aiming_enabled) {
        c.mGamepadIndirectAiming.x = std::clamp(c.mGamepadIndirectAiming.x + kIndirectAimSpeed * s.x,
                                                -kIndirectAimLimitX, kIndirectAimLimitX);
        c.mGamepadIndirectAiming.y = std::clamp(c.mGamepadIndirectAiming.y + kIndirectAimSpeed * s.y,
                                                -kIndirectAimLimitY, kIndirectAimLimitY);
        c.mAimingVector = c.mGamepadIndirectAiming;
        return;
    }
    const float length = CONTROLS_AIMING_VECTOR_FULL_LENGTH_PIXELS;
    const float k = GAMEPAD_AIMING_VECTOR_SMOOTHING_COEFF;
    // The last real direction is remembered, so releasing the stick does not collapse
    // mAimingVector to zero.
    if (s.x * s.x + s.y * s.y > 0.0f) {
        c.mAimingVectorNonZeroLatest = s;
    }
    const Vec2f full(c.mAimingVectorNonZeroLatest.x * length, c.mAimingVectorNonZeroLatest.y * length);
    // With a coefficient of 0.75 and the stick held at (1, 0), x goes from 0 to 75 and then to
    // 93.75.
    c.mAimingVector = Vec2f(c.mAimingVector.x + (full.x - c.mAimingVector.x) * k,
                            c.mAimingVector.y + (full.y - c.mAimingVector.y) * k);
    // This one follows the present stick and not the remembered one, so it fades after a release:
    // 0.8 becomes 0.2, then 0.05.
    c.mAimingVectorNormalized = Vec2f(c.mAimingVectorNormalized.x + (s.x - c.mAimingVectorNormalized.x) * k,
                                      c.mAimingVectorNormalized.y + (s.y - c.mAimingVectorNormalized.y) * k);
}

} // namespace

kuvo::math::CVector2<float> HitboxCenter(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    const Vec2f p = entity->GetPosition();
    const auto* hitbox = manager->GetFirstComponent<HitboxComponent>(entity);
    if (!hitbox) {
        return p;
    }
    const Vec2f scale = entity->GetTransform().scale;
    return Vec2f(p.x + hitbox->offset.x * scale.x + (hitbox->aabb_min_x + hitbox->aabb_max_x) / 2.0f,
                 p.y + hitbox->offset.y * scale.y + (hitbox->aabb_min_y + hitbox->aabb_max_y) / 2.0f);
}

ControlsContext& GetControlsContext()
{
    static ControlsContext context;
    return context;
}

void ControlsSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    mDevices = mDevicesOverride ? *mDevicesOverride : GetPlatformControlsDevices();
    const ControlsContext& context = GetControlsContext();
    // One sample serves the whole pass, so all components polled in it see the same clicks and
    // notches.
    mMouse = context.mouse ? context.mouse() : SampleMouse(mDevices.mouse);
}

bool ControlsSystem::IsKeyCodeDown(int code) const
{
    if (code == 0) {
        return false;
    }
    if (code > 0) {
        // A press of this frame counts even if the key is already up again, so a short tap is not
        // lost. Without a keyboard, positive codes read as up.
        return mDevices.keyboard &&
               (mDevices.keyboard->IsKeyDown(code) || mDevices.keyboard->IsKeyJustDown(code));
    }
    const uint32_t bit = static_cast<uint32_t>(-code);
    return (mMouse.held & bit) != 0 || (mMouse.pressed & bit) != 0;
}

bool ControlsSystem::IsBindingDown(const ControlBinding& binding) const
{
    return IsKeyCodeDown(binding.primary) || IsKeyCodeDown(binding.secondary);
}

// Zero marks an empty slot, so it is ruled out before the joystick is asked and is not taken for a
// button number.
bool ControlsSystem::IsGamepadBindingDown(const zoru::Joystick& joystick, const ControlBinding& binding) const
{
    // Joystick::IsButtonDown reads codes outside its buttons as not down.
    return (binding.primary != 0 && joystick.IsButtonDown(binding.primary)) ||
           (binding.secondary != 0 && joystick.IsButtonDown(binding.secondary));
}

void ControlsSystem::UpdateComponent(ZEF::Entity* entity, ControlsComponent* controls)
{
    ControlsComponent& c = *controls;
    const bool confused = GetGameEffectComponent(mEntityManager, entity, GAME_EFFECT::CONFUSION) != nullptr;
    if (!c.enabled) {
        // A component that is not polled still gets the swap, applied to the flags its own
        // steering left there.
        if (confused) {
            SwapLeftAndRight(c);
        }
        return;
    }
    const ControlsContext& context = GetControlsContext();
    const int32_t now = context.game_frame ? *context.game_frame : 0;
    c.mMousePosition = context.screen_to_world ? context.screen_to_world(mMouse.position) : mMouse.position;
    // The counts belong to one frame, and a held button does not write them again. Without this
    // reset a single press would go on switching items.
    c.mButtonCountChangeItemR = 0;
    c.mButtonCountChangeItemL = 0;
    // Y grows downwards, so above means a smaller y: an entity at y 200 gets the target 190.
    c.mFlyingTargetY = entity->GetPosition().y - kFlyingTargetAbove;
    zoru::Joystick* joystick = GetEntityJoystick(mEntityManager, entity, mDevices);
    const ControlBindingSet set =
        context.bindings ? context.bindings(joystick != nullptr) : ControlBindingSet{};
    if (joystick) {
        PollGamepad(entity, c, *joystick, set, now);
    } else {
        PollKeyboardAndMouse(entity, c, set, now);
    }
    // Renewed on each frame the button is held, while mButtonFrameFire keeps the frame of the
    // press.
    if (c.mButtonDownFire) {
        c.mButtonLastFrameFire = now;
    }
    // Must follow the polling, because it looks for a fire press stamped with the current frame.
    FirePolymorphAttack(entity, c, now);
    if (confused) {
        SwapLeftAndRight(c);
    }
}

void ControlsSystem::PollKeyboardAndMouse(ZEF::Entity* entity, ControlsComponent& c,
                                          const ControlBindingSet& set, int32_t now)
{
    Press(c.mButtonDownFire, c.mButtonFrameFire, IsBindingDown(set.key_use_wand), now);
    Press(c.mButtonDownFire2, c.mButtonFrameFire2, IsBindingDown(set.key_spray_flask), now);
    Press(c.mButtonDownLeft, c.mButtonFrameLeft, IsBindingDown(set.key_left), now);
    Press(c.mButtonDownRight, c.mButtonFrameRight, IsBindingDown(set.key_right), now);
    Press(c.mButtonDownUp, c.mButtonFrameUp, IsBindingDown(set.key_up), now);
    Press(c.mButtonDownDown, c.mButtonFrameDown, IsBindingDown(set.key_down), now);
    // Fly copies the up flag, so this has to come after the line that updates it.
    Press(c.mButtonDownFly, c.mButtonFrameFly, c.mButtonDownUp, now);
    Press(c.mButtonDownKick, c.mButtonFrameKick, IsBindingDown(set.key_kick), now);
    Press(c.mButtonDownInteract, c.mButtonFrameInteract, IsBindingDown(set.key_interact), now);
    PressItemChange(c.mButtonDownChangeItemR, c.mButtonFrameChangeItemR, c.mButtonCountChangeItemR,
                    IsBindingDown(set.key_item_next), now);
    PressItemChange(c.mButtonDownChangeItemL, c.mButtonFrameChangeItemL, c.mButtonCountChangeItemL,
                    IsBindingDown(set.key_item_prev), now);
    Press(c.mButtonDownInventory, c.mButtonFrameInventory, IsBindingDown(set.key_inventory), now);
    // Comes after both item presses because it may overwrite the counts they set.
    ApplyWheelCounts(c, set, mMouse.wheel);

    const Vec2f center = HitboxCenter(mEntityManager, entity);
    c.mMousePositionRaw = mMouse.position;
    c.mMouseDelta = Vec2f(c.mMousePositionRaw.x - c.mMousePositionRawPrev.x,
                          c.mMousePositionRaw.y - c.mMousePositionRawPrev.y);
    c.mMousePositionRawPrev = c.mMousePositionRaw;
    // Uses the position that UpdateComponent has already sent through the camera transform, if one
    // is set. This vector keeps its full length; only the normalized one is capped.
    c.mAimingVector = Vec2f(c.mMousePosition.x - center.x, c.mMousePosition.y - center.y);
    const float full = CONTROLS_AIMING_VECTOR_FULL_LENGTH_PIXELS;
    Vec2f v = c.mAimingVector;
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // An offset of (300, 400) is 500 long, is cut to (60, 80) and ends as (0.6, 0.8), while (30,
    // 40) simply gives (0.3, 0.4). A zero offset never reaches the division by length.
    if (length > full) {
        v = Vec2f(v.x / length * full, v.y / length * full);
    }
    c.mAimingVectorNormalized = Vec2f(v.x / full, v.y / full);
}

void ControlsSystem::PollGamepad(ZEF::Entity* entity, ControlsComponent& c, zoru::Joystick& joystick,
                                 const ControlBindingSet& set, int32_t now)
{
    const bool inventory = IsInventoryOpen(mEntityManager, entity);
    Vec2f s = joystick.GetRightStick();
    // An open inventory counts as a centred stick. The length of the whole vector is tested, so
    // (0.1, 0.1), about 0.14 long, is centred too.
    if (std::sqrt(s.x * s.x + s.y * s.y) < kStickDeadZone || inventory) {
        s = Vec2f(0.0f, 0.0f);
    }
    AimWithGamepadStick(c, s);
    c.mGamepadAimingVectorRaw = s;
    joystick.SetStickDeadZone(set.gamepad_analog_sticks_threshold);
    joystick.SetAnalogButtonThreshold(set.gamepad_analog_buttons_threshold);
    auto down = [&](const ControlBinding& binding) { return IsGamepadBindingDown(joystick, binding); };
    Press(c.mButtonDownFire, c.mButtonFrameFire, down(set.key_use_wand), now);
    // An open inventory makes this input read as up, which releases a held flag. A button still
    // down when the inventory closes counts as a new press with a new frame.
    Press(c.mButtonDownKick, c.mButtonFrameKick, !inventory && down(set.key_kick), now);
    Press(c.mButtonDownFire2, c.mButtonFrameFire2, down(set.key_spray_flask), now);
    Press(c.mButtonDownInteract, c.mButtonFrameInteract, !inventory && down(set.key_interact), now);
    PressItemChange(c.mButtonDownChangeItemR, c.mButtonFrameChangeItemR, c.mButtonCountChangeItemR,
                    down(set.key_item_next), now);
    PressItemChange(c.mButtonDownChangeItemL, c.mButtonFrameChangeItemL, c.mButtonCountChangeItemL,
                    down(set.key_item_prev), now);
    Press(c.mButtonDownInventory, c.mButtonFrameInventory, down(set.key_inventory), now);
    Press(c.mButtonDownDropItem, c.mButtonFrameDropItem, inventory && down(set.key_drop_item), now);
    Press(c.mButtonDownLeft, c.mButtonFrameLeft, !inventory && down(set.key_left), now);
    Press(c.mButtonDownRight, c.mButtonFrameRight, !inventory && down(set.key_right), now);
    Press(c.mButtonDownDown, c.mButtonFrameDown, !inventory && down(set.key_down), now);
    Press(c.mButtonDownUp, c.mButtonFrameUp, !inventory && down(set.key_up), now);
    Press(c.mButtonDownFly, c.mButtonFrameFly, c.mButtonDownUp, now);
}

void ControlsSystem::FirePolymorphAttack(ZEF::Entity* entity, ControlsComponent& c, int32_t now)
{
    // Only the first frame of a press passes, so holding fire shoots once. A shot at frame 100
    // with 20 frames between refuses a press at 119 and accepts one at 120.
    if (!c.polymorph_hax || !c.mButtonDownFire || c.mButtonFrameFire != now ||
        c.polymorph_next_attack_frame > now) {
        return;
    }
    const auto* ai = mEntityManager->GetFirstComponentIncludingDisabled<AnimalAIComponent>(entity);
    if (!ai) {
        return;
    }
    std::string file = ai->attack_ranged_entity_file;
    int frames = ai->attack_ranged_frames_between;
    Vec2f offset(ai->attack_ranged_offset_x, ai->attack_ranged_offset_y);
    ZEF::ComponentIterator<AIAttackComponent> attacks =
        mEntityManager->GetComponentIterator<AIAttackComponent>(entity);
    while (const AIAttackComponent* attack = attacks.NextEnabled()) {
        // Each enabled attack rolls for itself and the last one to succeed wins. If none does, the
        // values from AnimalAIComponent stay.
        if (RandomInRange(0, 100) <= attack->use_probability) {
            file = attack->attack_ranged_entity_file;
            frames = attack->frames_between;
            offset = Vec2f(attack->attack_ranged_offset_x, attack->attack_ranged_offset_y);
        }
    }
    const kuvo::math::CXForm<float>& transform = entity->GetTransform();
    const Vec2f scaled(offset.x * transform.scale.x, offset.y * transform.scale.y);
    // The offset is scaled before it is turned, so a creature mirrored by a negative x scale
    // shoots from its mirrored side.
    const Vec2f turned = kuvo::math::MulMatrixVector(transform.rotation, scaled);
    const Vec2f position(transform.position.x + turned.x, transform.position.y + turned.y);
    const float aim_length =
        std::sqrt(c.mAimingVector.x * c.mAimingVector.x + c.mAimingVector.y * c.mAimingVector.y);
    const Vec2f unit = aim_length > 0.0f
                           ? Vec2f(c.mAimingVector.x / aim_length, c.mAimingVector.y / aim_length)
                           : Vec2f(0.0f, 0.0f);
    // Two pixels along the aim and one up: from (50, 50) aiming right this is (52, 49). A zero aim
    // gives the point straight above.
    const Vec2f target(position.x + 2.0f * unit.x, position.y - 1.0f + 2.0f * unit.y);
    if (file == kAcidShot && GetEntityFileNameOfTypeId(entity->mEntityTypeId) != kAcidShooter) {
        file.clear();
    }
    const ControlsContext& context = GetControlsContext();
    // Leaving here keeps polymorph_next_attack_frame as it was, so an attempt that shoots nothing
    // starts no waiting time.
    if (file.empty() || !context.shoot_projectile) {
        return;
    }
    context.shoot_projectile(entity, position, target, file);
    c.polymorph_next_attack_frame = now + frames;
}
