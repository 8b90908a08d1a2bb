#pragma once
// zoru::JoystickImpl: a joystick slot read through SDL: as a game controller when SDL knows the
// device as one, else as a plain joystick; rumble through SDL's haptic interface.

#include "zoru/joystick.h"

#include <cstdint>

struct _SDL_GameController;
struct _SDL_Joystick;
struct _SDL_Haptic;

namespace zoru {

class JoystickImpl : public Joystick
{
public:
    // Opens the device at SDL index `id` when there is one.
    explicit JoystickImpl(int id);
    ~JoystickImpl() override;

    void Open();
    void Close();
    // Reads the device into the buttons, triggers and sticks; nothing when not connected.
    void Update();
    // Asserts a platform with a configuration; nothing without a haptic device or with a rumble
    // intensity of 0 or less.
    void Vibrate(const StickVector& motors, float seconds) override;

    // SDL's instance id of the open device; -1 when closed (SDL numbers devices from 0).
    std::int32_t GetInstanceId() const { return mInstanceId; }

    // Rumble strength: the motors' length clamped to 0..1, times the intensity.
    static float RumbleStrength(const StickVector& motors, float intensity);
    // An axis value scaled to -1..1 (32768 below zero, 32767 above).
    static float AxisToFloat(std::int16_t value);

private:
    void ReleaseDevice();
    void UpdateGameController();
    void UpdatePlainJoystick();

    _SDL_GameController* mGameController = nullptr;
    _SDL_Joystick* mSDLJoystick = nullptr;
    _SDL_Haptic* mHaptic = nullptr;
    std::int32_t mInstanceId = -1;
};

} // namespace zoru
