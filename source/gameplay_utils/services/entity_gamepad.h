#pragma once
// The gamepads as the gameplay systems see them: the devices the controls read, the gamepad that drives
// an entity, and its rumble. They keep no state; the platform's devices are read in place.

#include <cstdint>
#include <vector>

namespace zoru {
class Joystick;
class Keyboard;
class Mouse;
} // namespace zoru
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The input devices the controls read; by default the platform's.
struct ControlsDevices
{
    zoru::Keyboard* keyboard = nullptr;
    zoru::Mouse* mouse = nullptr;
    std::vector<zoru::Joystick*> joysticks;
    bool joysticks_enabled = true;
};
ControlsDevices GetPlatformControlsDevices();

// The gamepad that drives the entity: the first connected one, when the entity has enabled controls
// with `enabled` set and gamepads are switched on; else null.
zoru::Joystick* GetEntityJoystick(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                  const ControlsDevices& devices);
bool IsEntityUsingJoystick(ZEF::EntityManager* manager, ZEF::Entity* entity);

// Rumbles the gamepad that drives the entity with (strength, strength) for `seconds`; nothing for a
// negative strength or an entity without a gamepad.
void VibrateGamepad(ZEF::EntityManager* manager, ZEF::Entity* entity, float strength, float seconds);
// The index of the first connected gamepad; -1 when gamepads are off or none is connected.
int32_t GetFirstConnectedJoystickIndex();
