/*
 * Tests the parts the menus are built on: naming a bound key or button, recording presses for a
 * new binding, the stack of screens, the one-shot back callback and the stepping of a value
 * towards a target. The platform instance, the game mouse, the screen stack and the back callback
 * are reached through global access and outlive a single test. A test that changes one of them
 * therefore has to restore or empty it, above all where it holds a pointer or reference to a
 * local.
 */
#include "ui/game_mouse.h"
#include "ui/imgui_context.h"
#include "ui/menus/input_listener.h"
#include "ui/menus/key_binding_name.h"
#include "ui/menus/menu_gui.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"

#include <gtest/gtest.h>

namespace {

// A platform that names a few keys; the menus ask it nothing else here.
class KeyNamePlatform : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int keycode) override { return keycode == 'k' ? "K" : ""; }
};

// The later listener: counts the presses the input listener left to it.
class CountingListener : public GameMouseListener
{
public:
    CountingListener() : GameMouseListener(400, "counting") {}
    bool OnMouseDown(const zoru::MousePos&, uint32_t) override
    {
        presses += 1;
        return true;
    }
    int presses = 0;
};

TEST(KeyBindingName, NamesMouseButtonsByTableAndKeysByThePlatform)
{
    KeyNamePlatform platform;
    // The platform is a local, so the previous instance must be put back before the test returns.
    // The checks in between are non-fatal, which lets a failed case still reach that line.
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    struct Case
    {
        int code;
        int keycode;
        const char* name;
    };
    // A negative code is a mouse button as a negated single bit, from -1 to -16. -3 combines two
    // bits and -32 lies past the last named one, so both are unknown. Other codes are keys, named
    // from the keycode and not from the code.
    for (const Case c :
         {Case{-1, 0, "Mouse left"}, Case{-2, 0, "Mouse right"}, Case{-4, 0, "Mouse middle"},
          Case{-8, 0, "Mouse wheel up"}, Case{-16, 0, "Mouse wheel down"}, Case{-3, 0, "Unknown"},
          Case{-32, 0, "Unknown"}, Case{14, 'k', "K"}, Case{200, 0, "Unknown"}}) {
        EXPECT_EQ(KeyBindingName(c.code, c.keycode), c.name) << c.code;
    }
    zoru::IPlatform::SetInstance(previous);
}

TEST(InputListener, RecordsPressesInArrivalOrderWithoutConsumingThem)
{
    zoru::Keyboard keyboard;
    CountingListener later;
    {
        // The inner scope destroys the listener while the keyboard it points to is still alive, so
        // the key press after it can check that it was unhooked.
        ListenToAllMouseAndKeyboardInputs listener(&keyboard);
        keyboard.FireKeyDownEvent(4, 'a');
        GameMouse::Get().MouseButtonDown({10.0f, 10.0f}, 1);
        GameMouse::Get().MouseButtonUp({10.0f, 10.0f}, 1);
        keyboard.FireKeyUpEvent(4, 'a');
        // Only presses are recorded, not the two releases. Mouse button n is stored as -(1 << (n -
        // 1)), so button 1 becomes -1 and button 5 below becomes -16.
        const std::vector<InputListenerEvent> expected = {{4, 'a', false}, {-1, 0, true}};
        EXPECT_EQ(listener.GetEvents(), expected);
        EXPECT_EQ(later.presses, 1);

        listener.Clear();
        GameMouse::Get().MouseButtonDown({10.0f, 10.0f}, 5);
        const std::vector<InputListenerEvent> wheel = {{-16, 0, true}};
        EXPECT_EQ(listener.GetEvents(), wheel);
    }
    // Gone with its listener: the keyboard calls nobody.
    keyboard.FireKeyDownEvent(5, 'b');
}

TEST(MenuScreenStack, AScreenMayPopItselfWhileItDraws)
{
    // Empties the stack of screens left by earlier tests, or the second draw could find one;
    // asking for more than it holds is allowed.
    PopMenuScreens(100);
    int drawn = 0;
    PushMenuScreen([&drawn](ImGuiContext&) {
        drawn += 1;
        // This destroys the stack's own entry while its callable is still running, so the drawing
        // code must keep the callable alive until it returns.
        PopMenuScreens(1);
    });
    ImGuiContext context(70, "test");
    EXPECT_TRUE(DrawTopMenuScreen(context));
    EXPECT_FALSE(DrawTopMenuScreen(context));
    EXPECT_EQ(drawn, 1);
}

TEST(MenuBackCallback, RunsOnceThenHoldsTheEmptyCallable)
{
    int runs = 0;
    SetMenuBackCallback([&runs] { runs += 1; });
    RunMenuBackCallback();
    RunMenuBackCallback();
    // An empty callable must be accepted and running it must do nothing; it also leaves no
    // reference to the local counter behind.
    SetMenuBackCallback(nullptr);
    RunMenuBackCallback();
    EXPECT_EQ(runs, 1);
}

TEST(ApproachValue, StepsTowardsTheTargetAndStopsOnIt)
{
    EXPECT_FLOAT_EQ(ApproachValue(0.75f, 0.0f, 0.25f), 0.5f);
    // A full step would overshoot to -0.15, and in the next case to 0.95, so the result is held at
    // the target from either side.
    EXPECT_FLOAT_EQ(ApproachValue(0.1f, 0.0f, 0.25f), 0.0f);
    EXPECT_FLOAT_EQ(ApproachValue(0.7f, 0.75f, 0.25f), 0.75f);
    EXPECT_FLOAT_EQ(ApproachValue(0.75f, 0.75f, 0.25f), 0.75f);
}

} // namespace
