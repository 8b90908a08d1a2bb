#pragma once
// ControlsSystem: the one place where input devices meet the entities. Once a frame, for every enabled
// ControlsComponent whose `enabled` is set, it reads the keyboard and mouse, or the gamepad that drives
// the entity, through the user's bindings, and writes held flags, press frames, item-switch counts, the
// aim and the mouse positions. Components with `enabled` false (creatures steered by their AI) are not
// polled; for them, and after polling for the others, a CONFUSION game effect swaps left and right.
// Update order 50, main thread only.
//
// A binding code: 0 unbound; positive a keyboard scancode (or a gamepad button number); -1 left, -2
// right, -4 middle mouse button, -8 wheel up, -16 wheel down (the negated bit of the mouse masks).

#include "component_framework/component_updator.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/services/entity_gamepad.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zoru {
class Joystick;
class Keyboard;
class Mouse;
} // namespace zoru

// Where the entity aims from: the middle of its first hit box, or its position without one.
kuvo::math::CVector2<float> HitboxCenter(ZEF::EntityManager* manager, ZEF::Entity* entity);

// The tunables that the controls read every frame.
extern float CONTROLS_AIMING_VECTOR_FULL_LENGTH_PIXELS;
extern float GAMEPAD_AIMING_VECTOR_SMOOTHING_COEFF;

struct ControlBinding
{
    int primary = 0;
    int secondary = 0;
};

// The twelve bindings the controls read, and the gamepad thresholds.
struct ControlBindingSet
{
    ControlBinding key_up, key_down, key_left, key_right, key_use_wand, key_spray_flask, key_kick,
        key_inventory, key_interact, key_drop_item, key_item_next, key_item_prev;
    float gamepad_analog_sticks_threshold = 0.5f;
    float gamepad_analog_buttons_threshold = 0.25f;
};

// The mouse as the controls' listener sees it: position on the screen, held and pressed-this-frame
// masks (bit 1 left, 2 right, 4 middle, 8 wheel up, 16 wheel down) and wheel notches (+ up, - down).
struct MouseListenerState
{
    kuvo::math::CVector2<float> position;
    uint32_t held = 0;
    uint32_t pressed = 0;
    int wheel = 0;
};

// What the game hands the controls: the user's bindings (gamepad set or keyboard set; unset: nothing
// is bound) and the camera's screen-to-world transform (unset: mouse positions stay on the screen).
struct ControlsContext
{
    std::function<ControlBindingSet(bool gamepad)> bindings;
    std::function<kuvo::math::CVector2<float>(const kuvo::math::CVector2<float>&)> screen_to_world;
    // The mouse as the controls' own listener among the game's mouse listeners hears it, so that a click
    // or a wheel notch an interface in front took never reaches them. Unset (tools, tests): the
    // platform mouse as it stands.
    std::function<MouseListenerState()> mouse;
    // The game's frame number; null reads 0.
    const int32_t* game_frame = nullptr;
    // Shoots the projectile entity file from `position` towards `target` for `shooter`; installed by the
    // projectile layer. Unset: a polymorphed player's fire shoots nothing.
    std::function<void(ZEF::Entity* shooter, const kuvo::math::CVector2<float>& position,
                       const kuvo::math::CVector2<float>& target, const std::string& file)>
        shoot_projectile;
};
ControlsContext& GetControlsContext();

class ControlsSystem : public ZEF::ComponentUpdator<ControlsComponent, ControlsSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 50; }
    // Samples the devices once for the pass.
    void PreUpdate() override;
    void UpdateComponent(ZEF::Entity* entity, ControlsComponent* controls);

    bool IsBindingDown(const ControlBinding& binding) const;
    bool IsKeyCodeDown(int code) const;
    bool IsGamepadBindingDown(const zoru::Joystick& joystick, const ControlBinding& binding) const;

    // Tests replace the platform's devices here; null: the platform's.
    ControlsDevices* mDevicesOverride = nullptr;

private:
    void PollKeyboardAndMouse(ZEF::Entity* entity, ControlsComponent& c, const ControlBindingSet& set,
                              int32_t now);
    void PollGamepad(ZEF::Entity* entity, ControlsComponent& c, zoru::Joystick& joystick,
                     const ControlBindingSet& set, int32_t now);
    // A player polymorphed into a creature fires the creature's ranged attack on a fire press.
    void FirePolymorphAttack(ZEF::Entity* entity, ControlsComponent& c, int32_t now);

    ControlsDevices mDevices;
    MouseListenerState mMouse;
};
