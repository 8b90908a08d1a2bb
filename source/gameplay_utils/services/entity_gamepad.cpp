/*
 * Gathers the platform's input devices and picks the gamepad for an entity: the first connected
 * one in platform order. The choice depends on the entity only through its controls component, so
 * two entities with enabled controls get the same gamepad. Rumble goes through that same choice.
 */
#include "gameplay_utils/services/entity_gamepad.h"

#include "component_framework/entity_manager_templates.h"
#include "components/player/controls_component.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

ControlsDevices GetPlatformControlsDevices()
{
    ControlsDevices devices;
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    devices.keyboard = platform->GetKeyboard();
    devices.mouse = platform->GetMouse();
    devices.joysticks_enabled = platform->GetJoysticksEnabled();
    // The list keeps the platform's order and may hold null or disconnected entries; whoever reads
    // it has to test for both, as GetEntityJoystick does.
    for (int i = 0; i < platform->GetJoystickCount(); ++i) {
        devices.joysticks.push_back(platform->GetJoystick(i));
    }
    return devices;
}

zoru::Joystick* GetEntityJoystick(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                  const ControlsDevices& devices)
{
    const auto* controls = manager->GetFirstComponent<ControlsComponent>(entity);
    // GetFirstComponent already skips disabled components; `enabled` is a separate field of the
    // controls themselves, and both must be on.
    if (!controls || !devices.joysticks_enabled || !controls->enabled) {
        return nullptr;
    }
    for (zoru::Joystick* joystick : devices.joysticks) {
        if (joystick && joystick->GetConnected()) {
            return joystick;
        }
    }
    return nullptr;
}

// Applies the same conditions as GetEntityJoystick without building a device list, so a change to
// the rule has to be made in both.
bool IsEntityUsingJoystick(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    // Asked by every character on the workers each frame: the platform's gamepads are read in place.
    const auto* controls = manager->GetFirstComponent<ControlsComponent>(entity);
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!controls || !controls->enabled || !platform->GetJoysticksEnabled()) {
        return false;
    }
    for (int i = 0; i < platform->GetJoystickCount(); ++i) {
        const zoru::Joystick* joystick = platform->GetJoystick(i);
        if (joystick && joystick->GetConnected()) {
            return true;
        }
    }
    return false;
}

void VibrateGamepad(ZEF::EntityManager* manager, ZEF::Entity* entity, float strength, float seconds)
{
    // Zero passes this test and is sent on to the gamepad as a strength of zero.
    if (strength < 0.0f) {
        return;
    }
    zoru::Joystick* joystick = GetEntityJoystick(manager, entity, GetPlatformControlsDevices());
    if (joystick) {
        joystick->Vibrate({strength, strength}, seconds);
    }
}

int32_t GetFirstConnectedJoystickIndex()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform || !platform->GetJoysticksEnabled()) {
        return -1;
    }
    // The result is the platform's own index, because skipped entries still count: with entry 0
    // disconnected and entry 1 connected it is 1.
    for (int i = 0; i < platform->GetJoystickCount(); ++i) {
        zoru::Joystick* joystick = platform->GetJoystick(i);
        if (joystick && joystick->GetConnected()) {
            return i;
        }
    }
    return -1;
}
