/*
 * Steers virtual gamepads through the platform and checks what its joystick slots report. A test
 * attaches a pad, sets its buttons and axes by the id it got back, pumps SDL and the platform's
 * events, and then reads the joystick by slot number. Ids and slots are separate numberings, so
 * one must not be used for the other. The last test checks the conversion to raw axis values on
 * its own, without a platform.
 */
#include "platform_test_support.h"
#include "zoru/desktop/virtual_gamepads.h"
#include "zoru/gfx_test_support.h"
#include "zoru/joystick.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using zoru_test::ScopedPlatform;
using zoru_test::SmallConfig;

namespace {

// A platform of the test's own with its eight joystick slots, none plugged in.
class VirtualGamepad : public testing::Test
{
protected:
    void SetUp() override
    {
        // Filled before Init, which takes the config's address; as a member it outlives the test
        // body.
        config = SmallConfig();
        platform->Init(&app, config.graphics_settings, &config);
    }
    // SDL takes the controls in, then the platform's event pump reads them.
    void Pump()
    {
        SDL_JoystickUpdate();
        platform->HandleEvents();
    }

    ScopedPlatform<> platform;
    zoru::AppConfig config;
    gfx_test::IdleApp app;
};

} // namespace

TEST_F(VirtualGamepad, PadsArriveInTheSlotsOfPluggedInControllersAndLeaveThem)
{
    // Both pads get the same name, so only their ids tell them apart. A negative id means that
    // attaching failed.
    const std::int32_t first = platform->AttachVirtualGamepad("Steered pad");
    const std::int32_t second = platform->AttachVirtualGamepad("Steered pad");
    ASSERT_GE(first, 0) << SDL_GetError();
    ASSERT_GE(second, 0) << SDL_GetError();
    EXPECT_NE(first, second);
    Pump();
    for (int slot : {0, 1}) {
        const zoru::Joystick* joystick = platform->GetJoystick(slot);
        EXPECT_TRUE(joystick->GetConnected()) << slot;
        EXPECT_TRUE(joystick->IsGameController()) << slot;
        EXPECT_EQ(joystick->GetName(), "Steered pad");
    }
    EXPECT_FALSE(platform->GetJoystick(2)->GetConnected());

    EXPECT_TRUE(platform->DetachVirtualGamepad(second));
    EXPECT_FALSE(platform->DetachVirtualGamepad(second));
    Pump();
    EXPECT_TRUE(platform->GetJoystick(0)->GetConnected());
    EXPECT_FALSE(platform->GetJoystick(1)->GetConnected());
}

TEST_F(VirtualGamepad, ButtonsSticksAndTriggersReachThePlatformsJoystick)
{
    const std::int32_t pad = platform->AttachVirtualGamepad("Steered pad");
    ASSERT_GE(pad, 0) << SDL_GetError();
    Pump();
    zoru::Joystick* joystick = platform->GetJoystick(0);
    ASSERT_TRUE(joystick->GetConnected());
    // Just plugged in: a trigger left alone is released, not half pressed.
    Pump();
    // A raw value of 0 is the middle of a trigger's range and would read as half pressed; released
    // is -32768.
    EXPECT_EQ(joystick->GetAnalogButton(0), 0.0f);
    EXPECT_FALSE(joystick->IsButtonDown(zoru::Joystick::JOY_RIGHT_TRIGGER));

    EXPECT_TRUE(platform->SetVirtualGamepadButton(pad, "a", true));
    EXPECT_TRUE(platform->SetVirtualGamepadAxis(pad, "leftx", -0.6f));
    EXPECT_TRUE(platform->SetVirtualGamepadAxis(pad, "lefty", -3.0f)); // clamped to -1
    EXPECT_TRUE(platform->SetVirtualGamepadAxis(pad, "righttrigger", 1.0f));
    Pump();
    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_BUTTON_A));
    // The value passes through a 16-bit integer, so -0.6 comes back slightly rounded. The -1 below
    // is an end of the range and comes back exactly.
    EXPECT_NEAR(joystick->GetLeftStick().x, -0.6f, 1e-4f);
    EXPECT_EQ(joystick->GetLeftStick().y, -1.0f);
    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_LEFT_STICK_UP));
    EXPECT_EQ(joystick->GetAnalogButton(1), 1.0f);

    EXPECT_TRUE(platform->SetVirtualGamepadButton(pad, "a", false));
    Pump();
    EXPECT_FALSE(joystick->IsButtonDown(zoru::Joystick::JOY_BUTTON_A));
}

TEST_F(VirtualGamepad, UnknownPadsAndControlNamesAreRefused)
{
    EXPECT_FALSE(platform->SetVirtualGamepadButton(0, "a", true)); // nothing attached yet
    const std::int32_t pad = platform->AttachVirtualGamepad("Steered pad");
    ASSERT_GE(pad, 0) << SDL_GetError();
    EXPECT_FALSE(platform->SetVirtualGamepadButton(pad, "jump", true));
    EXPECT_FALSE(platform->SetVirtualGamepadAxis(pad, "wheel", 0.5f));
    // NaN needs a refusal of its own, since comparisons with it are false and clamping would not
    // reliably catch it.
    EXPECT_FALSE(platform->SetVirtualGamepadAxis(pad, "leftx", NAN));
    EXPECT_FALSE(platform->SetVirtualGamepadAxis(pad + 100, "leftx", 0.5f));
}

TEST(VirtualGamepadAxes, RawValuesCoverTheWholeRange)
{
    using zoru::VirtualGamepads;
    // The 16-bit range has one more step below zero than above, so -1 and 1 give -32768 and 32767.
    EXPECT_EQ(VirtualGamepads::RawAxis(false, -1.0f), -32768);
    EXPECT_EQ(VirtualGamepads::RawAxis(false, 0.0f), 0);
    EXPECT_EQ(VirtualGamepads::RawAxis(false, 1.0f), 32767);
    EXPECT_EQ(VirtualGamepads::RawAxis(false, 2.0f), 32767);
    // Triggers run from 0 to 1 over the same raw range, and anything below 0 counts as released.
    EXPECT_EQ(VirtualGamepads::RawAxis(true, 0.0f), -32768);
    EXPECT_EQ(VirtualGamepads::RawAxis(true, -1.0f), -32768);
    EXPECT_EQ(VirtualGamepads::RawAxis(true, 1.0f), 32767);
}
