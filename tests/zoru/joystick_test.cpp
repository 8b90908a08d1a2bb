/*
 * Tests joystick state in two layers and the number conversions beside them. The JoystickState
 * tests call the setters of a bare joystick, which consults the enabled flag of the program-wide
 * platform. The JoystickController tests attach a virtual pad to SDL, move its controls through a
 * separate handle and let the platform's event pump carry the values to its joysticks. Both
 * fixtures record callbacks as strings in order, so one comparison also shows that nothing extra
 * was sent.
 */
#include "platform_test_support.h"
#include "zoru/desktop/joystick_impl.h"
#include "zoru/desktop/virtual_gamepads.h"
#include "zoru/gfx_test_support.h"
#include "zoru/iapplication.h"
#include "zoru/joystick.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using zoru_test::ScopedPlatform;
using zoru_test::SmallConfig;

namespace {

// The number after the word depends on the event: the joystick's id for connected and
// disconnected, the button's id for down and up.
class JoyLog : public zoru::IJoystickListener
{
public:
    void OnJoystickConnected(zoru::Joystick* joystick) override { Add("connected", joystick->GetId()); }
    void OnJoystickDisconnected(zoru::Joystick* joystick) override { Add("disconnected", joystick->GetId()); }
    void OnJoystickButtonDown(zoru::Joystick* joystick, int button) override { Add("down", button); }
    void OnJoystickButtonUp(zoru::Joystick* joystick, int button) override { Add("up", button); }
    std::vector<std::string> events;

private:
    void Add(const char* what, int value)
    {
        events.push_back(std::string(what) + " " + std::to_string(value));
    }
};

// Joysticks ask the platform whether they are enabled; the tests say so on the program's platform.
class JoystickState : public testing::Test
{
protected:
    void SetUp() override
    {
        mWasEnabled = zoru::IPlatform::Instance()->GetJoysticksEnabled();
        zoru::IPlatform::Instance()->SetJoysticksEnabled(true);
        joystick.AddJoystickListener(&log);
    }
    // The flag belongs to a platform that outlives this fixture, so the value found in SetUp is
    // put back for the tests that follow.
    void TearDown() override { zoru::IPlatform::Instance()->SetJoysticksEnabled(mWasEnabled); }

    zoru::Joystick joystick{0};
    JoyLog log;

private:
    bool mWasEnabled = false;
};

} // namespace

TEST_F(JoystickState, StickBeyondDeadZoneSetsDirectionStrictly)
{
    struct Case
    {
        float x, y;
        std::vector<int> pressed;
    };
    // The starting dead zone is 0.5 and the comparison is strict: -0.5 presses nothing, 0.51 does.
    // Negative y is up, and a diagonal such as 0.7, -0.9 presses two directions at once.
    const Case cases[] = {
        {-0.6f, 0.0f, {zoru::Joystick::JOY_LEFT_STICK_LEFT}},
        {-0.5f, 0.0f, {}},
        {0.7f, -0.9f, {zoru::Joystick::JOY_LEFT_STICK_RIGHT, zoru::Joystick::JOY_LEFT_STICK_UP}},
        {0.0f, 0.51f, {zoru::Joystick::JOY_LEFT_STICK_DOWN}},
    };
    for (const Case& c : cases) {
        // The same joystick serves all rows, so each row also checks that the directions of the
        // row before are released: the second must let go of the left set by the first.
        joystick.SetLeftStick(zoru::StickVector(c.x, c.y));
        // Relies on the four left-stick directions having consecutive ids, with left first and
        // down last.
        for (int button = zoru::Joystick::JOY_LEFT_STICK_LEFT; button <= zoru::Joystick::JOY_LEFT_STICK_DOWN;
             ++button) {
            const bool expected = std::find(c.pressed.begin(), c.pressed.end(), button) != c.pressed.end();
            EXPECT_EQ(joystick.IsButtonDown(button), expected) << c.x << ", " << c.y << " button " << button;
        }
    }
    joystick.SetStickDeadZone(0.2f);
    // 0.3 would lie inside the old dead zone of 0.5, so this press shows that the new 0.2 is in
    // use, and for the right stick too.
    joystick.SetRightStick(zoru::StickVector(0.3f, 0.0f));
    EXPECT_TRUE(joystick.IsButtonDown(zoru::Joystick::JOY_RIGHT_STICK_RIGHT));
    EXPECT_EQ(log.events.back(), "down 22");
}

TEST_F(JoystickState, TriggerAboveThresholdSetsAnalogButtonAndTellsBothIds)
{
    joystick.SetAnalogButton(0, 0.7f);
    EXPECT_TRUE(joystick.IsButtonDown(zoru::Joystick::JOY_LEFT_TRIGGER));
    EXPECT_FLOAT_EQ(joystick.GetAnalogButton(0), 0.7f);
    // One change of the trigger gives two callbacks, id 47 first and then id 1; listeners must
    // expect both.
    EXPECT_EQ(log.events, (std::vector<std::string>{"down 47", "down 1"}));
    log.events.clear();
    joystick.SetAnalogButton(0, 0.7f); // unchanged: nothing
    EXPECT_TRUE(log.events.empty());
    joystick.SetAnalogButton(0, 0.2f);
    EXPECT_FALSE(joystick.IsButtonDown(zoru::Joystick::JOY_LEFT_TRIGGER));
    EXPECT_EQ(log.events, (std::vector<std::string>{"up 47", "down 1"}));
}

TEST_F(JoystickState, DisabledJoysticksUpdateValuesButSetNoDirectionsAndTellNobody)
{
    zoru::IPlatform::Instance()->SetJoysticksEnabled(false);
    joystick.SetLeftStick(zoru::StickVector(-1.0f, 0.0f));
    joystick.SetAnalogButton(1, 1.0f);
    // Being disabled does not block a button set directly: its state changes and only the callback
    // is left out. Stick and trigger values are stored as well, but press no buttons of their own.
    joystick.SetButtonState(zoru::Joystick::JOY_BUTTON_A, true);
    EXPECT_EQ(joystick.GetLeftStick().x, -1.0f);
    EXPECT_EQ(joystick.GetAnalogButton(1), 1.0f);
    EXPECT_TRUE(joystick.IsButtonDown(zoru::Joystick::JOY_BUTTON_A));
    // 56 is the highest id the joystick accepts; 57 already asserts.
    for (int button = 39; button <= 56; ++button) {
        EXPECT_FALSE(joystick.IsButtonDown(button)) << button;
    }
    EXPECT_TRUE(log.events.empty());
}

// Every add is an entry of its own: a listener added twice hears each event twice, until removed.
TEST_F(JoystickState, ListenerAddedTwiceHearsEachEventTwice)
{
    joystick.AddJoystickListener(&log);
    joystick.SetButtonState(zoru::Joystick::JOY_BUTTON_A, true);
    EXPECT_EQ(log.events, (std::vector<std::string>{"down 23", "down 23"}));
    log.events.clear();
    // One call removes both entries, which is why the release below is heard by nobody.
    joystick.RemoveJoystickListener(&log);
    joystick.SetButtonState(zoru::Joystick::JOY_BUTTON_A, false);
    EXPECT_TRUE(log.events.empty());
}

// A removed listener's place goes to the last one, so the others are heard in that new order; a copy
// moved into a place already looked at is removed too.
TEST_F(JoystickState, RemovedListenerIsReplacedByTheLastOne)
{
    // All three listeners write to one shared vector, so it shows the order between them, which a
    // log for each could not.
    struct Named : zoru::IJoystickListener
    {
        Named(std::string n, std::vector<std::string>& o) : name(std::move(n)), order(o) {}
        void OnJoystickConnected(zoru::Joystick*) override {}
        void OnJoystickDisconnected(zoru::Joystick*) override {}
        void OnJoystickButtonDown(zoru::Joystick*, int) override { order.push_back(name); }
        void OnJoystickButtonUp(zoru::Joystick*, int) override {}
        std::string name;
        std::vector<std::string>& order;
    };
    // Takes the fixture's log out so that the list starts empty and holds just the entries added
    // below.
    joystick.RemoveJoystickListener(&log);
    std::vector<std::string> order;
    Named a("a", order);
    Named b("b", order);
    Named c("c", order);
    for (Named* listener : {&a, &b, &c, &b, &a, &a}) {
        joystick.AddJoystickListener(listener);
    }
    // From a b c b a a, the first place is filled by the last a, then by the next a, then by b,
    // leaving b b c. Each replacement has to be examined again before moving on, or an a would
    // survive.
    joystick.RemoveJoystickListener(&a);
    joystick.SetButtonState(zoru::Joystick::JOY_BUTTON_A, true);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "b", "c"}));

    // Releases the button so that setting it again is a new press. Named ignores releases, so this
    // adds nothing to the order.
    joystick.SetButtonState(zoru::Joystick::JOY_BUTTON_A, false);
    order.clear();
    joystick.RemoveJoystickListener(&b);
    joystick.AddJoystickListener(&a);
    joystick.AddJoystickListener(&b);
    // Removing b from b b c left c; with a and b added the list is c a b. Taking out c moves the
    // last entry, b, to the front, giving b a and not a b.
    joystick.RemoveJoystickListener(&c);
    joystick.SetButtonState(zoru::Joystick::JOY_BUTTON_A, true);
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST_F(JoystickState, ButtonOutsideTheSetIsAnAssertion)
{
    // In this style the child process runs the test again from its start, SetUp included, so the
    // joystick there is enabled and set up the same way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((zoru_test::StdoutToStderr(), joystick.SetButtonState(57, true)),
                 "button < \\(int\\)mButtonsDown.size\\(\\)");
    EXPECT_DEATH((zoru_test::StdoutToStderr(), joystick.SetAnalogButton(10, 1.0f)), "Assert failed");
}

TEST(JoystickAxes, AxisValuesScaleToUnitRangeOnBothSides)
{
    // A signed 16-bit axis reaches one step further down than up, so each side is divided by its
    // own limit: -16384 / 32768 = -0.5 and 32767 / 32767 = 1. A single divisor would miss exactly
    // 1 or -1 at one end.
    EXPECT_EQ(zoru::JoystickImpl::AxisToFloat(-32768), -1.0f);
    EXPECT_EQ(zoru::JoystickImpl::AxisToFloat(32767), 1.0f);
    EXPECT_EQ(zoru::JoystickImpl::AxisToFloat(0), 0.0f);
    EXPECT_FLOAT_EQ(zoru::JoystickImpl::AxisToFloat(-16384), -0.5f);
}

// [SECTION] A virtual game controller driven through SDL

namespace {

using gfx_test::IdleApp;

class JoystickController : public testing::Test
{
protected:
    void SetUp() override
    {
        config = SmallConfig();
        platform->Init(&app, config.graphics_settings, &config);
        // The log goes on every joystick the platform has, not just the one expected to connect,
        // so a callback from a wrong one would show up as well.
        for (int i = 0; i < platform->GetJoystickCount(); ++i) {
            platform->GetJoystick(i)->AddJoystickListener(&log);
        }
        device_index = zoru::AttachVirtualController("Test pad");
        // A failed assertion here skips the test body, but TearDown still runs; its checks on
        // handle and device_index cover a set-up that stopped halfway.
        ASSERT_GE(device_index, 0) << SDL_GetError();
        // A handle of the test's own to move the virtual controls.
        handle = SDL_JoystickOpen(device_index);
        ASSERT_NE(handle, nullptr) << SDL_GetError();
        platform->HandleEvents(); // sees the device arrive and reopens every joystick
    }
    // Runs before the members are destroyed, so the platform still exists. The test's handle is
    // closed before its device is detached.
    void TearDown() override
    {
        if (handle) {
            SDL_JoystickClose(handle);
        }
        if (device_index >= 0 && SDL_JoystickIsVirtual(device_index)) {
            SDL_JoystickDetachVirtual(device_index);
        }
    }

    // Moves the controls, lets SDL take them in, then runs the platform's event pump.
    void Pump()
    {
        // Values given to the SDL_JoystickSetVirtual calls take effect at SDL's next joystick
        // update, so this must come before the pump reads the pad.
        SDL_JoystickUpdate();
        platform->HandleEvents();
    }

    JoyLog log; // outlives the platform's joysticks
    ScopedPlatform<> platform;
    zoru::AppConfig config;
    IdleApp app;
    int device_index = -1;
    SDL_Joystick* handle = nullptr;
};

} // namespace

TEST_F(JoystickController, ControllerButtonsTriggersAndSticksReachTheJoystick)
{
    zoru::Joystick* joystick = platform->GetJoystick(0);
    ASSERT_TRUE(joystick->GetConnected());
    EXPECT_TRUE(joystick->IsGameController());
    EXPECT_EQ(joystick->GetName(), "Test pad");
    EXPECT_FALSE(platform->GetJoystick(1)->GetConnected());

    SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    // SDL maps the whole axis range onto a trigger's 0..32767: this reads 22937, 0.7.
    SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 2 * 22937 - 32768);
    // -19661 / 32768 is about -0.60001, beyond the dead zone of 0.5, so the left direction is
    // pressed too. The checks allow 1e-4 for such rounding.
    SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTX, -19661); // -0.6
    SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    Pump();

    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_BUTTON_A));
    EXPECT_TRUE(joystick->IsButtonJustDown(zoru::Joystick::JOY_BUTTON_A));
    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_DPAD_LEFT));
    EXPECT_NEAR(joystick->GetAnalogButton(0), 0.7f, 1e-4f);
    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_LEFT_TRIGGER));
    EXPECT_NEAR(joystick->GetLeftStick().x, -0.6f, 1e-4f);
    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_LEFT_STICK_LEFT));
    // An axis at its limit converts to exactly 1, so no tolerance is needed. Positive y is down.
    EXPECT_EQ(joystick->GetRightStick().y, 1.0f);
    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_RIGHT_STICK_DOWN));

    // Held: no longer just down in the next frame.
    Pump();
    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_BUTTON_A));
    EXPECT_FALSE(joystick->IsButtonJustDown(zoru::Joystick::JOY_BUTTON_A));

    SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_A, 0);
    Pump();
    EXPECT_FALSE(joystick->IsButtonDown(zoru::Joystick::JOY_BUTTON_A));
}

TEST_F(JoystickController, InputDisabledOnlyClearsJustPressed)
{
    zoru::Joystick* joystick = platform->GetJoystick(0);
    SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_B, 1);
    Pump();
    // Must hold first: had the mark never been set, finding it cleared after the disabled pump
    // would prove nothing.
    ASSERT_TRUE(joystick->IsButtonJustDown(zoru::Joystick::JOY_BUTTON_B));
    platform->SetInputDisabled(true);
    // The pad really is released here, but a disabled pump does not read it, so the joystick goes
    // on showing B as held.
    SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_B, 0);
    Pump();
    EXPECT_FALSE(joystick->IsButtonJustDown(zoru::Joystick::JOY_BUTTON_B));
    EXPECT_TRUE(joystick->IsButtonDown(zoru::Joystick::JOY_BUTTON_B)); // not read while disabled
}

TEST_F(JoystickController, UnpluggingDisconnectsOnlyThatJoystick)
{
    ASSERT_TRUE(platform->GetJoystick(0)->GetConnected());
    // Drops the entries made while the pad was connected in SetUp, leaving only what unplugging
    // causes.
    log.events.clear();
    SDL_JoystickClose(handle);
    handle = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_index), 0) << SDL_GetError();
    // Together with the null handle this tells TearDown that there is nothing left to close or
    // detach.
    device_index = -1;
    platform->HandleEvents();
    EXPECT_FALSE(platform->GetJoystick(0)->GetConnected());
    EXPECT_EQ(log.events, std::vector<std::string>{"disconnected 0"});
}

TEST(JoystickAxes, RumbleStrengthIsMotorLengthClampedTimesIntensity)
{
    EXPECT_FLOAT_EQ(zoru::JoystickImpl::RumbleStrength(zoru::StickVector(0.6f, 0.8f), 1.0f), 1.0f);
    // The length of (1, 1) is about 1.41, clamped to 1 before the intensity is applied: 1 * 0.5 =
    // 0.5. Clamping after the multiplication would give about 0.71. The other two rows have
    // lengths 1 and 0.5 and need no clamp.
    EXPECT_FLOAT_EQ(zoru::JoystickImpl::RumbleStrength(zoru::StickVector(1.0f, 1.0f), 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(zoru::JoystickImpl::RumbleStrength(zoru::StickVector(0.3f, 0.4f), 1.0f), 0.5f);
}
