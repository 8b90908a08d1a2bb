// The player's controls hear the mouse behind the interfaces: a click or wheel notch an interface takes
// neither fires nor switches items, one it lets through does.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/player/controls_system.h"
#include "game/application/room_wiring/controls_mouse_install.h"
#include "support/log_capture.h"
#include "ui/game_mouse.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// An interface that takes every left click and wheel notch on its left half of the screen.
class PanelListener : public GameMouseListener
{
public:
    PanelListener() : GameMouseListener(70, "Panel") {}
    // Returning true takes the event. The edge is strict: x = 50 is on the panel, x = 100 and the
    // 150 used below are not.
    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override
    {
        return position.x < 100.0f && (bit == 1u || bit == 8u || bit == 16u);
    }
};

// Runs a real ControlsSystem on one entity, with the global mouse as its input. The tests send
// mouse events first and then call Frame, since the component's fields are checked after the
// system's update.
class ControlsMouseTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<ControlsSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
        mSystem->mDevicesOverride = &mDevices; // no platform devices
        GetControlsContext() = ControlsContext();
        // The context holds a pointer to the counter, so each increment in Frame is seen without
        // setting it again. The context must therefore be cleared before the fixture goes away.
        GetControlsContext().game_frame = &mFrame;
        GetControlsContext().bindings = [](bool) {
            ControlBindingSet set;
            // Negative codes stand for mouse buttons: they are the negated bits that PanelListener
            // tests, 1 for the left button and 8 and 16 for the wheel.
            set.key_use_wand = {-1, 0};
            set.key_item_next = {-16, 0};
            set.key_item_prev = {-8, 0};
            return set;
        };
        InstallControlsMouse();
        mPlayer = mEntities->CreateEntity();
        mControls = new ControlsComponent();
        mEntities->AddComponent(mPlayer, mControls, true);
        mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<ControlsComponent>()));
    }
    void TearDown() override
    {
        ClearControlsMouse();
        mEntities->DestroyAllEntities();
        // The system was given a raw pointer to the entity manager, so it goes first.
        mSystem.reset();
        mEntities.reset();
        GetControlsContext() = ControlsContext();
        LogCapture::TearDown();
    }
    // The controls' pass, then the frame's end clears what the listeners heard.
    void Frame()
    {
        // Advanced before the update, so a press handled in this pass is stamped with the value
        // that mFrame still has when the test compares it.
        mFrame += 1;
        mSystem->Update(1.0f / 60.0f);
        GameMouse::Get().ClearFrameState();
    }

    int32_t mFrame = 100;
    ControlsDevices mDevices;
    PanelListener mPanel;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<ControlsSystem> mSystem;
    ZEF::Entity* mPlayer = nullptr;
    ControlsComponent* mControls = nullptr;
};

// The same click and the same notch are sent twice, first over the panel and then beside it. The
// second half proves that the bindings work, so the silence in the first half is the panel's
// doing.
TEST_F(ControlsMouseTest, AClickOrWheelTheInterfaceTookDoesNotReachTheControls)
{
    const zoru::MousePos on_panel(50.0f, 20.0f);
    const zoru::MousePos in_world(150.0f, 20.0f);
    GameMouse& mouse = GameMouse::Get();

    mouse.MouseMove(on_panel);
    mouse.MouseButtonDown(on_panel, zoru::Mouse::BUTTON_LEFT);
    Frame();
    EXPECT_FALSE(mControls->mButtonDownFire) << "the panel took the click";
    // Ends the press before the next part, so that the later click in the world is a new one.
    mouse.MouseButtonUp(on_panel, zoru::Mouse::BUTTON_LEFT);
    mouse.MouseButtonDown(on_panel, zoru::Mouse::BUTTON_WHEEL_DOWN);
    Frame();
    EXPECT_EQ(mControls->mButtonCountChangeItemR, 0) << "the panel took the notch";

    mouse.MouseMove(in_world);
    mouse.MouseButtonDown(in_world, zoru::Mouse::BUTTON_LEFT);
    Frame();
    EXPECT_TRUE(mControls->mButtonDownFire);
    // This is the third Frame, so both are 103.
    EXPECT_EQ(mControls->mButtonFrameFire, mFrame);
    EXPECT_FLOAT_EQ(mControls->mMousePositionRaw.x, 150.0f) << "the controls follow the moves they hear";
    // No event is sent before this pass; the button must stay down until its release, although the
    // frame's mouse state was cleared.
    Frame();
    EXPECT_TRUE(mControls->mButtonDownFire) << "held across frames";
    mouse.MouseButtonUp(in_world, zoru::Mouse::BUTTON_LEFT);
    mouse.MouseButtonDown(in_world, zoru::Mouse::BUTTON_WHEEL_DOWN);
    Frame();
    EXPECT_FALSE(mControls->mButtonDownFire);
    // A wheel notch arrives as a button press and counts as one item step.
    EXPECT_EQ(mControls->mButtonCountChangeItemR, 1);
}

} // namespace
