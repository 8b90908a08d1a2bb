#pragma once
// The steering functions of a run that plays with gamepads and with more than one player (registered by
// scenario_steering.cpp, in the steering's own state only):
//   SteerGamepadConnect()               plugs in a gamepad made in software; its pad number, or nil
//   SteerGamepadButton(pad, name, down) presses or lets go of a button by SDL's controller names ("a",
//                                       "b", "x", "y", "start", "back", "leftshoulder", "dpleft" ...)
//   SteerGamepadAxis(pad, name, value)  moves a stick ("leftx", "lefty", "rightx", "righty": -1..1, up
//                                       and left negative) or a trigger ("lefttrigger": 0..1)
//   SteerGamepadDisconnect(pad)         unplugs it
//   SteerPlayers()                      the entity id in each player slot, from the first, 0 where none
//   SteerPlayerMarkers()                the arrows to players off the screen the camera step placed:
//                                       {slot = , x = , y = , rotation = } each, by slot
//   SteerCamera()                       the camera's rectangle: x, y, width, height
// The gamepad functions answer false for an unknown pad or name. A gamepad's presses reach the game in
// the frames after the call, as a plugged-in controller's do.

#include <vector>

class LuaManager;
namespace ZEF {
class Entity;
}

void RegisterCoopSteering(LuaManager& steering);
// The application's player slots for this frame's steering; null before the game has any.
void SetSteeringPlayers(const std::vector<ZEF::Entity*>* players);
