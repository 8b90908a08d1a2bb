/*
 * Tests input in two layers: first the keyboard, mouse and touch objects alone, driven by direct
 * Fire and OnFrameStart calls, then the same devices fed from SDL's event queue. The log classes
 * turn callbacks into short strings, so comparing a whole vector checks order, number and absence
 * of calls together. In the pump tests one HandleEvents call stands for one frame: it starts the
 * frame on the devices and then delivers what was pushed. Events must therefore be pushed before
 * the call and state read after it.
 */
#include "platform_test_support.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/iapplication.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"
#include "zoru/touch.h"
#include "zoru/gfx_test_support.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using zoru_test::ScopedPlatform;
using zoru_test::SmallConfig;

namespace {

// Keeps the key and leaves out the keycode, so an expected "down 4" names the first argument of
// the callback, which is a scancode, and not the keycode 97.
class KeyLog : public zoru::IKeyboardListener
{
public:
    void OnKeyDown(int key, int keycode) override { events.push_back("down " + std::to_string(key)); }
    void OnKeyUp(int key, int keycode) override { events.push_back("up " + std::to_string(key)); }
    std::vector<std::string> events;
};

// Positions are not logged; tests that care about them ask the mouse itself.
class MouseLog : public zoru::IMouseListener
{
public:
    void MouseMove(const zoru::MousePos& pos) override { events.push_back("move"); }
    void MouseButtonDown(const zoru::MousePos& pos, int button) override
    {
        events.push_back("down " + std::to_string(button));
    }
    void MouseButtonUp(const zoru::MousePos& pos, int button) override
    {
        events.push_back("up " + std::to_string(button));
    }
    std::vector<std::string> events;
};

// The number in each entry is the touch id, not a button.
class TouchLog : public zoru::ITouchListener
{
public:
    void TouchMove(const zoru::TouchPos& pos, int id) override
    {
        events.push_back("move " + std::to_string(id));
    }
    void TouchDown(const zoru::TouchPos& pos, int id) override
    {
        events.push_back("down " + std::to_string(id));
    }
    void TouchUp(const zoru::TouchPos& pos, int id) override { events.push_back("up " + std::to_string(id)); }
    std::vector<std::string> events;
};

using gfx_test::IdleApp;

} // namespace

// [SECTION] Keyboard

TEST(Keyboard, HeldKeyGivesOneKeyDownAndOneJustDownFrame)
{
    zoru::Keyboard keyboard;
    KeyLog log;
    keyboard.AddKeyboardListener(&log);
    keyboard.FireKeyDownEvent(4, 97);
    EXPECT_TRUE(keyboard.IsKeyJustDown(4));
    // Starting a frame clears the just-down mark but leaves the key held, so the repeat that
    // follows finds the key already down and must set no new mark.
    keyboard.OnFrameStart();
    keyboard.FireKeyDownEvent(4, 97); // the system's repeat
    EXPECT_TRUE(keyboard.IsKeyDown(4));
    EXPECT_FALSE(keyboard.IsKeyJustDown(4));
    // One entry for two fired events: the repeat does not reach listeners either.
    EXPECT_EQ(log.events, std::vector<std::string>{"down 4"});
}

TEST(Keyboard, PressAndReleaseInOneFrameReadsJustDownAndJustUpButNotDown)
{
    zoru::Keyboard keyboard;
    keyboard.FireKeyDownEvent(4, 97);
    keyboard.FireKeyUpEvent(4, 97);
    // The just-down and just-up marks are kept apart from the held state. The release ends the
    // hold but leaves the press mark standing until OnFrameStart, so code that polls once per
    // frame does not miss the key.
    EXPECT_TRUE(keyboard.IsKeyJustDown(4));
    EXPECT_TRUE(keyboard.IsKeyJustUp(4));
    EXPECT_FALSE(keyboard.IsKeyDown(4));
    keyboard.OnFrameStart();
    EXPECT_FALSE(keyboard.IsKeyJustDown(4));
    EXPECT_FALSE(keyboard.IsKeyJustUp(4));
}

TEST(Keyboard, KeysOutsideTheTableReadFalseAndAreIgnored)
{
    zoru::Keyboard keyboard;
    // These are the nearest indices outside the table on either side; the writes must be dropped
    // without an assertion, unlike an invalid mouse button.
    keyboard.SetKeyState(-1, true);
    keyboard.SetKeyState(512, true);
    for (int key : {-1, 512}) {
        EXPECT_FALSE(keyboard.IsKeyDown(key));
        EXPECT_FALSE(keyboard.IsKeyJustDown(key));
        EXPECT_FALSE(keyboard.IsKeyJustUp(key));
    }
}

TEST(Keyboard, ModifiersReadEitherSide)
{
    struct Case
    {
        int scancode;
        bool shift, ctrl, alt;
    };
    // SDL scancodes, left key then right key: 225 and 229 are shift, 224 and 228 ctrl, 226 and 230
    // alt. Every row also expects the other two modifiers to read false.
    const Case cases[] = {{225, true, false, false}, {229, true, false, false}, {224, false, true, false},
                          {228, false, true, false}, {226, false, false, true}, {230, false, false, true}};
    for (const Case& c : cases) {
        // A new keyboard for each row, because a modifier left down by the previous row would
        // spoil the false expectations.
        zoru::Keyboard keyboard;
        keyboard.SetKeyState(c.scancode, true);
        EXPECT_EQ(keyboard.IsShiftDown(), c.shift) << c.scancode;
        EXPECT_EQ(keyboard.IsCtrlDown(), c.ctrl) << c.scancode;
        EXPECT_EQ(keyboard.IsAltDown(), c.alt) << c.scancode;
    }
}

TEST(Keyboard, ListenerRemovingItselfDuringCallStopsSafely)
{
    zoru::Keyboard keyboard;
    class SelfRemover : public zoru::IKeyboardListener
    {
    public:
        explicit SelfRemover(zoru::Keyboard* keyboard) : mKeyboard(keyboard) {}
        // Runs while FireKeyDownEvent is calling its listeners, so the listener list shrinks in
        // the middle of that call.
        void OnKeyDown(int key, int keycode) override { mKeyboard->RemoveKeyboardListener(this); }
        void OnKeyUp(int key, int keycode) override {}

    private:
        zoru::Keyboard* mKeyboard;
    } remover(&keyboard);
    keyboard.AddKeyboardListener(&remover);
    keyboard.FireKeyDownEvent(4, 97);
    EXPECT_TRUE(keyboard.IsKeyDown(4));
}

TEST(Keyboard, RemovingAnAbsentListenerIsAnAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zoru::Keyboard keyboard;
    KeyLog log;
    // EXPECT_DEATH matches its pattern against the child's stderr, so StdoutToStderr() runs first,
    // in the same child. The outer parentheses keep the comma operator inside one macro argument,
    // and the pattern is a regular expression, hence the escaped brackets.
    EXPECT_DEATH((zoru_test::StdoutToStderr(), keyboard.RemoveKeyboardListener(&log)),
                 "i != mListeners.end\\(\\)");
}

// [SECTION] Mouse and touch objects

TEST(Mouse, TwoClicksInOneFrameCountTwo)
{
    zoru::Mouse mouse;
    const zoru::MousePos pos(1.0f, 2.0f);
    mouse.FireMouseDownEvent(pos, 1);
    mouse.FireMouseUpEvent(pos, 1);
    mouse.FireMouseDownEvent(pos, 1);
    mouse.FireMouseUpEvent(pos, 1);
    EXPECT_TRUE(mouse.IsButtonJustDown(1));
    // The counts add up within a frame where the flag only says yes or no: down, up, down, up
    // gives 2 and 2, with the button finally released.
    EXPECT_EQ(mouse.GetButtonJustDownCount(1), 2);
    EXPECT_EQ(mouse.GetButtonJustUpCount(1), 2);
    EXPECT_FALSE(mouse.IsButtonDown(1));
    mouse.OnFrameStart();
    EXPECT_EQ(mouse.GetButtonJustDownCount(1), 0);
}

TEST(Mouse, WheelNotchIsAButtonHeldForExactlyOneFrame)
{
    zoru::Mouse mouse;
    // Only a down event is fired. Button 4 is let go by the next OnFrameStart, not by an up event,
    // and wheel up counts as -1 in the delta.
    mouse.FireMouseDownEvent(zoru::MousePos(), zoru::Mouse::BUTTON_WHEEL_UP);
    EXPECT_TRUE(mouse.IsButtonDown(4));
    EXPECT_TRUE(mouse.IsButtonJustDown(4));
    EXPECT_EQ(mouse.GetWheelDelta(), -1);
    mouse.OnFrameStart();
    EXPECT_FALSE(mouse.IsButtonDown(4));
    EXPECT_EQ(mouse.GetWheelDelta(), 0);
}

TEST(Mouse, ButtonOutsideTheSixIsAnAssertion)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    zoru::Mouse mouse;
    // Valid buttons are 0 to 5. Each bound has its own assertion text, so 6 and -1 match different
    // patterns.
    EXPECT_DEATH((zoru_test::StdoutToStderr(), mouse.IsButtonDown(6)),
                 "button < \\(int\\)mMouseButtonsDown.size\\(\\)");
    EXPECT_DEATH((zoru_test::StdoutToStderr(), mouse.IsButtonJustDown(-1)), "button >= 0");
}

TEST(Mouse, TouchRemembersIdsAndCallsListenersAddedTwiceTwice)
{
    zoru::Touch touch;
    TouchLog log;
    testing::internal::CaptureStdout();
    touch.AddTouchListener(&log);
    touch.AddTouchListener(&log);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Added touch listener\nAdded touch listener\n");
    touch.FireTouchDownEvent(zoru::TouchPos(), 3);
    EXPECT_TRUE(touch.IsTouchDown(3));
    EXPECT_FALSE(touch.IsTouchDown(7));
    touch.FireTouchUpEvent(zoru::TouchPos(), 3);
    EXPECT_FALSE(touch.IsTouchDown(3));
    // Both entries for the one listener hear the down before either hears the up. The extra
    // parentheses stop the macro from splitting the braced list at its commas.
    EXPECT_EQ(log.events, (std::vector<std::string>{"down 3", "down 3", "up 3", "up 3"}));
}

// [SECTION] The event pump

namespace {

class PlatformEventPump : public testing::Test
{
protected:
    void SetUp() override
    {
        config = SmallConfig();
        platform->Init(&app, config.graphics_settings, &config);
        // SDL_FlushEvents drops only what is already queued, so pending system events, such as
        // those from opening the window, are pumped in first. Otherwise they could turn up in a
        // test's first HandleEvents.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        platform->GetMouse()->AddMouseListener(&mouse_log);
        platform->GetKeyboard()->AddKeyboardListener(&key_log);
        platform->GetTouch()->AddTouchListener(&touch_log);
    }

    // The repeat flag stays zero, so a repeated key looks to the pump like a second plain
    // key-down. SDL_PushEvent copies the event, which is why a local one will do.
    static void PushKey(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        SDL_PushEvent(&event);
    }
    static void PushMotion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        SDL_PushEvent(&event);
    }
    // The event's own x and y stay zero, which lets a test tell whether a position came from the
    // button event or from the last motion.
    static void PushButton(Uint32 type, Uint8 button)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        SDL_PushEvent(&event);
    }
    static void PushWheel(int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = y;
        SDL_PushEvent(&event);
    }

    MouseLog mouse_log; // the listeners outlive the platform's devices
    KeyLog key_log;
    TouchLog touch_log;
    ScopedPlatform<> platform;
    zoru::AppConfig config;
    IdleApp app;
};

} // namespace

TEST_F(PlatformEventPump, MouseWheelAndKeysReachDevicesForOneFrame)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a); // repeat
    PushWheel(1);
    platform->HandleEvents();
    zoru::Keyboard* keyboard = platform->GetKeyboard();
    zoru::Mouse* mouse = platform->GetMouse();
    EXPECT_TRUE(keyboard->IsKeyJustDown(SDL_SCANCODE_A));
    EXPECT_EQ(key_log.events, std::vector<std::string>{"down 4"});
    EXPECT_TRUE(mouse->IsButtonDown(4));
    EXPECT_EQ(mouse->GetWheelDelta(), -1);

    PushKey(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
    // The key-up is delivered after the new frame has begun: the old just-down mark and the wheel
    // button are gone, yet just-up, set in this same call, can be read.
    platform->HandleEvents();
    EXPECT_FALSE(keyboard->IsKeyJustDown(SDL_SCANCODE_A));
    EXPECT_TRUE(keyboard->IsKeyJustUp(SDL_SCANCODE_A));
    EXPECT_FALSE(mouse->IsButtonDown(4));
    EXPECT_EQ(mouse_log.events, std::vector<std::string>{"down 4"}); // no matching release
}

// A tap shorter than a frame: its down and its up reach the same pump, and the frame still reads it.
TEST_F(PlatformEventPump, AKeyTappedWithinOneFrameReadsJustDownUntilTheNextPump)
{
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_E, SDLK_e);
    PushKey(SDL_KEYUP, SDL_SCANCODE_E, SDLK_e);
    platform->HandleEvents();
    zoru::Keyboard* keyboard = platform->GetKeyboard();
    EXPECT_TRUE(keyboard->IsKeyJustDown(SDL_SCANCODE_E));
    EXPECT_FALSE(keyboard->IsKeyDown(SDL_SCANCODE_E));
    EXPECT_EQ(key_log.events, (std::vector<std::string>{"down 8", "up 8"}));
    // Nothing was pushed, but the call still starts a new frame and so clears the mark.
    platform->HandleEvents();
    EXPECT_FALSE(keyboard->IsKeyJustDown(SDL_SCANCODE_E));
}

TEST_F(PlatformEventPump, ButtonsUseLastMotionPositionAndLeftDoublesAsTouchZero)
{
    PushMotion(10, 20);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushMotion(30, 40);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    // SDL numbers the right button 3 and X1 4. The right button arrives here as 2, and 4 is the
    // wheel-up button, so an X1 passed on unchanged would read as a wheel notch.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1); // dropped
    platform->HandleEvents();

    EXPECT_EQ(mouse_log.events, (std::vector<std::string>{"move", "down 1", "move", "up 1", "down 2"}));
    // The first motion comes before the left button is down and gives no touch move; the second
    // falls within the press and does. The right button adds no touch.
    EXPECT_EQ(touch_log.events, (std::vector<std::string>{"down 0", "move 0", "up 0"}));
    const zoru::MousePos pos = platform->GetMouse()->GetMousePos();
    EXPECT_EQ(pos.x, 30.0f);
    EXPECT_EQ(pos.y, 40.0f);
    EXPECT_EQ(platform->GetMouse()->GetLastMoveFrame(), platform->GetFrameNum());
}

TEST_F(PlatformEventPump, DisabledInputStillTracksPointerButReachesNoDevice)
{
    platform->SetInputDisabled(true);
    PushMotion(12, 13);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b);
    platform->HandleEvents();

    EXPECT_EQ(platform->GetMousePosInternal().x, 12.0f);
    EXPECT_EQ(platform->GetMousePosInternal().y, 13.0f);
    // The platform's own pointer position followed the motion to 12, while the mouse device keeps
    // its initial 0.
    EXPECT_EQ(platform->GetMouse()->GetMousePos().x, 0.0f);
    EXPECT_TRUE(mouse_log.events.empty());
    EXPECT_TRUE(key_log.events.empty());
    EXPECT_TRUE(touch_log.events.empty());
    EXPECT_FALSE(platform->GetKeyboard()->IsKeyDown(SDL_SCANCODE_B));
}

TEST_F(PlatformEventPump, MotionIsConvertedIntoTheLetterboxedInternalArea)
{
    // A window twice as wide as the internal aspect: bars of 32 pixels left and right.
    platform->GetGraphics()->SetWindowSize(128, 48);
    // The internal area is 64 by 48 and is drawn at scale 1, so x inside it is the window x minus
    // 32. Here 5 - 32 = -27 is clamped to 0; below, 48 gives 16, and 500 is clamped to the last
    // pixel, 63 across and 47 down.
    PushMotion(5, 10);
    platform->HandleEvents();
    EXPECT_EQ(platform->GetMousePosInternal().x, 0.0f);
    PushMotion(48, 10);
    platform->HandleEvents();
    EXPECT_EQ(platform->GetMousePosInternal().x, 16.0f);
    PushMotion(500, 500);
    platform->HandleEvents();
    EXPECT_EQ(platform->GetMousePosInternal().x, 63.0f);
    EXPECT_EQ(platform->GetMousePosInternal().y, 47.0f);
}
