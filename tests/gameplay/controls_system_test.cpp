// The controls system: keys, wheel, mouse aim and gamepad into the controls component.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/player/controls_system.h"
#include "components/creatures/animal_ai_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/items/inventory_gui_component.h"
#include "support/log_capture.h"
#include "zoru/joystick.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using ZEF::Entity;
using Vec2f = kuvo::math::CVector2<float>;

constexpr int kRightKey = 7; // D
constexpr int kUpKey = 26;   // W
constexpr int kButtonA = zoru::Joystick::JOY_BUTTON_A;
constexpr int kButtonB = zoru::Joystick::JOY_BUTTON_B;
constexpr int kDpadLeft = zoru::Joystick::JOY_DPAD_LEFT;

// Runs the real controls system against keyboard, mouse and joystick objects the fixture owns. A
// test sets device or binding state first, then calls Frame, then reads the ControlsComponent that
// Update filled in. The system and the context hold pointers to fixture members, so changes a test
// makes to mDevices, mKeys or mFrame take effect without another hand-over.
class ControlsSystemTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<ControlsSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
        mDevices.keyboard = &mKeyboard;
        mDevices.mouse = &mMouse;
        mSystem->mDevicesOverride = &mDevices;
        GetControlsContext() = ControlsContext();
        GetControlsContext().game_frame = &mFrame;
        // The lambda reads mKeys and mGamepad at the time of the call, so a test may rebind keys
        // between frames. It captures this, so the context must be reset before the fixture goes
        // away.
        GetControlsContext().bindings = [this](bool gamepad) { return gamepad ? mGamepad : mKeys; };
        mKeys.key_right = {kRightKey, 0};
        mKeys.key_up = {kUpKey, 0};
        mKeys.key_item_next = {-16, 0};
        mKeys.key_item_prev = {-8, 0};
        mGamepad.key_use_wand = {kButtonA, 0};
        mGamepad.key_drop_item = {kButtonB, 0};
        mGamepad.key_left = {kDpadLeft, 0};
    }
    void TearDown() override
    {
        // Entities go while the system and the manager still exist, and the system goes before the
        // manager whose raw pointer it was given. Resetting the context then drops the pointer to
        // mFrame and the callbacks that capture the fixture or a test's locals.
        mEntities->DestroyAllEntities();
        mSystem.reset();
        mEntities.reset();
        GetControlsContext() = ControlsContext();
        LogCapture::TearDown();
    }
    // Makes an entity with an enabled ControlsComponent and nothing that marks it as a player, so
    // it serves for creatures too. The buffer is handed to the system after the component is
    // added, because Update works on the buffer it was given.
    Entity* Player(float x = 0.0f, float y = 0.0f)
    {
        Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        mEntities->AddComponent(entity, new ControlsComponent(), true);
        mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<ControlsComponent>()));
        return entity;
    }
    ControlsComponent* Controls(Entity* entity)
    {
        return mEntities->GetFirstComponent<ControlsComponent>(entity);
    }
    void Frame()
    {
        // Raised before Update, so the first Frame of a test runs as 101, and after Frame returns
        // mFrame still holds the number that Update saw.
        mFrame += 1;
        mSystem->Update(1.0f / 60.0f);
        // The devices start their new frame only after Update. Events a test fires before Frame
        // are thus still there to be read, and taps and wheel notches are gone by the following
        // one.
        mKeyboard.OnFrameStart();
        mMouse.OnFrameStart();
    }

    int32_t mFrame = 100;
    zoru::Keyboard mKeyboard;
    zoru::Mouse mMouse;
    ControlsDevices mDevices;
    ControlBindingSet mKeys;
    ControlBindingSet mGamepad;
    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<ControlsSystem> mSystem;
};

TEST_F(ControlsSystemTest, AHeldKeyKeepsItsPressFrameAndANewPressNotesTheNewFrame)
{
    Entity* player = Player();
    ControlsComponent* c = Controls(player);
    mKeyboard.SetKeyState(kRightKey, true);
    mKeyboard.SetKeyState(kUpKey, true);
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_TRUE(c->mButtonDownRight);
        // The press is noted in frame 101 and must stay 101 through frame 110, although the key is
        // down in each of them.
        EXPECT_EQ(c->mButtonFrameRight, 101);
    }
    EXPECT_TRUE(c->mButtonDownFly) << "fly follows up";
    EXPECT_EQ(c->mButtonFrameFly, 101);
    mKeyboard.SetKeyState(kRightKey, false);
    Frame();
    EXPECT_FALSE(c->mButtonDownRight);
    mKeyboard.SetKeyState(kRightKey, true);
    Frame();
    EXPECT_TRUE(c->mButtonDownRight);
    // Ten held frames end at 110, the release is seen in 111 and the new press in 112.
    EXPECT_EQ(c->mButtonFrameRight, 112);
    // The up key was never released and the entity stands at y 0, so the target lies 10 units
    // towards negative y.
    EXPECT_FLOAT_EQ(c->mFlyingTargetY, -10.0f);
}

// A tap shorter than a frame comes as a down and an up between two frames: it still presses the key
// for the frame after it, and taps in a row press again each time.
TEST_F(ControlsSystemTest, AKeyTappedBetweenTwoFramesIsPressedInTheNextFrame)
{
    constexpr int kInteractKey = 8; // E
    mKeys.key_interact = {kInteractKey, 0};
    ControlsComponent* c = Controls(Player());
    Frame();
    for (int tap = 0; tap < 3; ++tap) {
        mKeyboard.FireKeyDownEvent(kInteractKey, 'e');
        mKeyboard.FireKeyUpEvent(kInteractKey, 'e');
        Frame();
        EXPECT_TRUE(c->mButtonDownInteract) << "tap " << tap;
        EXPECT_EQ(c->mButtonFrameInteract, mFrame) << "tap " << tap;
        // A frame without events must show the key released, otherwise the next tap could not
        // count as a new press. The taps land in frames 102, 104 and 106.
        Frame();
        EXPECT_FALSE(c->mButtonDownInteract) << "tap " << tap;
    }
}

TEST_F(ControlsSystemTest, WheelNotchesCountItemSwitchesByTheWayTheWheelIsBound)
{
    Entity* player = Player();
    ControlsComponent* c = Controls(player);
    for (int notch = 0; notch < 3; ++notch) {
        // Three down events with no up between them must count as three, so notches are counted as
        // events and not read as a held button.
        mMouse.FireMouseDownEvent({0.0f, 0.0f}, zoru::Mouse::BUTTON_WHEEL_DOWN);
    }
    Frame();
    EXPECT_EQ(c->mButtonCountChangeItemR, 3);
    EXPECT_EQ(c->mButtonCountChangeItemL, 0);
    // The same wheel direction now has to count for the other side, which shows that the binding
    // and not the direction picks the counter.
    std::swap(mKeys.key_item_next, mKeys.key_item_prev);
    for (int notch = 0; notch < 3; ++notch) {
        mMouse.FireMouseDownEvent({0.0f, 0.0f}, zoru::Mouse::BUTTON_WHEEL_DOWN);
    }
    Frame();
    EXPECT_EQ(c->mButtonCountChangeItemL, 3);
    EXPECT_EQ(c->mButtonCountChangeItemR, 0);
    Frame();
    EXPECT_EQ(c->mButtonCountChangeItemL, 0) << "counts last one frame";
}

TEST_F(ControlsSystemTest, MouseAimIsTheOffsetFromTheEntityAndItsNormalFormStopsAtFullLength)
{
    Entity* player = Player(10.0f, 20.0f);
    ControlsComponent* c = Controls(player);
    const struct
    {
        float dx;
        float normalized_x;
    } cases[] = {{250.0f, 1.0f}, {50.0f, 0.5f}};
    // Full length is reached at 100 units: an offset of 50 gives 0.5, while 250 would give 2.5 and
    // is held at 1. The entity stands away from the origin, so using the raw mouse position would
    // fail.
    for (const auto& aim : cases) {
        mMouse.FireMouseMoveEvent({10.0f + aim.dx, 20.0f});
        Frame();
        EXPECT_FLOAT_EQ(c->mAimingVector.x, aim.dx);
        EXPECT_FLOAT_EQ(c->mAimingVector.y, 0.0f);
        EXPECT_FLOAT_EQ(c->mAimingVectorNormalized.x, aim.normalized_x);
    }
    // The mouse went from x 260 in the first case to x 60 in the second.
    EXPECT_FLOAT_EQ(c->mMouseDelta.x, -200.0f);
}

TEST_F(ControlsSystemTest, AConfusedCreatureKeepsWhatItsAIWroteButWithLeftAndRightSwapped)
{
    Entity* creature = Player();
    ControlsComponent* c = Controls(creature);
    // A disabled component is not filled from the devices, so the values set below stand in for
    // what an AI wrote. The press frame 7 has to move to the left button together with the down
    // flag.
    c->enabled = false;
    c->mButtonDownRight = true;
    c->mButtonFrameRight = 7;
    c->mButtonDownFire = true;
    Entity* effect = mEntities->CreateEntity();
    auto* confusion = new GameEffectComponent();
    confusion->effect = GAME_EFFECT::CONFUSION;
    mEntities->AddComponent(effect, confusion, true);
    // The confusion effect sits on a child entity, not on the creature itself.
    creature->AddChild(effect);
    // This held key must have no influence. Fire is the proof: no device presses it, so polling
    // would have cleared the flag.
    mKeyboard.SetKeyState(kRightKey, true);
    Frame();
    EXPECT_TRUE(c->mButtonDownLeft);
    EXPECT_FALSE(c->mButtonDownRight);
    EXPECT_EQ(c->mButtonFrameLeft, 7);
    EXPECT_TRUE(c->mButtonDownFire) << "not polled";
}

TEST_F(ControlsSystemTest, APolymorphedPlayerFiresTheCreaturesAttackOnlyOnAPressOutsideItsInterval)
{
    mKeys.key_use_wand = {-1, 0};
    Entity* player = Player(10.0f, 20.0f);
    ControlsComponent* c = Controls(player);
    c->polymorph_hax = true;
    auto* ai = new AnimalAIComponent();
    ai->attack_ranged_entity_file = "data/entities/projectiles/spear.xml";
    ai->attack_ranged_frames_between = 30;
    mEntities->AddComponent(player, ai, true);
    std::vector<std::string> shots;
    // Records the file of each shot in place of spawning a projectile. It holds a reference to the
    // local shots, so it is valid only while this test body runs.
    GetControlsContext().shoot_projectile = [&shots](Entity*, const Vec2f&, const Vec2f&,
                                                     const std::string& file) { shots.push_back(file); };
    // Each change of the button gets a frame of its own, so the system sees a release before the
    // next press.
    auto fire = [this](bool down) {
        if (down) {
            mMouse.FireMouseDownEvent({0.0f, 0.0f}, zoru::Mouse::BUTTON_LEFT);
        } else {
            mMouse.FireMouseUpEvent({0.0f, 0.0f}, zoru::Mouse::BUTTON_LEFT);
        }
        Frame();
    };
    fire(true);
    EXPECT_EQ(shots.size(), 1u);
    // The shot falls in frame 101, so the next one is allowed from about 131. The second press
    // comes in 103 and is refused.
    EXPECT_EQ(c->polymorph_next_attack_frame, mFrame + 30);
    fire(false);
    fire(true);
    EXPECT_EQ(shots.size(), 1u) << "a second press within the interval";
    // Runs on to frame 133 with the button still down, so the interval can no longer be what holds
    // back a shot.
    while (mFrame < c->polymorph_next_attack_frame + 2) {
        Frame();
    }
    EXPECT_EQ(shots.size(), 1u) << "holding fire past the interval is no press";
    ai->attack_ranged_entity_file = "data/entities/projectiles/acidshot.xml";
    fire(false);
    fire(true);
    EXPECT_EQ(shots.size(), 1u) << "only the acid shooter itself shoots acid";
    ai->attack_ranged_entity_file = "data/entities/projectiles/spear.xml";
    fire(false);
    fire(true);
    // The refused acid press in frame 135 must not start a new interval, or this press two frames
    // later would be refused as well.
    EXPECT_EQ(shots.size(), 2u);
}

// Adds two joysticks, of which only the second is connected, so a lookup that simply took the
// first entry would fail. The base set-up runs first and the list is filled afterwards, which
// works because the system reads mDevices through a pointer.
class ControlsGamepadTest : public ControlsSystemTest
{
protected:
    void SetUp() override
    {
        ControlsSystemTest::SetUp();
        mPad.SetConnected(true);
        mDevices.joysticks = {&mIdle, &mPad};
    }
    zoru::Joystick mIdle{0};
    zoru::Joystick mPad{1};
};

TEST_F(ControlsGamepadTest, TheFirstConnectedGamepadDrivesEveryEntityUnlessSwitchedOff)
{
    Entity* player = Player();
    EXPECT_EQ(GetEntityJoystick(mEntities.get(), player, mDevices), &mPad);
    mDevices.joysticks_enabled = false;
    EXPECT_EQ(GetEntityJoystick(mEntities.get(), player, mDevices), nullptr);
    mDevices.joysticks_enabled = true;
    // Joysticks are switched on again beforehand, so the null result can come only from the
    // disabled component.
    Controls(player)->enabled = false;
    EXPECT_EQ(GetEntityJoystick(mEntities.get(), player, mDevices), nullptr);
}

TEST_F(ControlsGamepadTest, WithTheInventoryOpenOnlyFireTheItemKeysAndDropWork)
{
    Entity* player = Player();
    auto* inventory = new InventoryGuiComponent();
    mEntities->AddComponent(player, inventory, true);
    ControlsComponent* c = Controls(player);
    mPad.SetButtonState(kButtonA, true);
    mPad.SetButtonState(kButtonB, true);
    mPad.SetButtonState(kDpadLeft, true);
    Frame();
    EXPECT_TRUE(c->mButtonDownFire);
    EXPECT_FALSE(c->mButtonDownDropItem) << "drop works only in the inventory";
    EXPECT_TRUE(c->mButtonDownLeft);
    // The three buttons stay held and only this flag changes, so the differences in the next frame
    // come from the inventory alone.
    inventory->mActive = true;
    Frame();
    EXPECT_TRUE(c->mButtonDownFire);
    EXPECT_TRUE(c->mButtonDownDropItem);
    EXPECT_FALSE(c->mButtonDownLeft) << "released, not frozen";
}

TEST_F(ControlsGamepadTest, TheStickAimsWithinItsDeadZoneAndIndirectAimingStopsAtItsLimit)
{
    Entity* player = Player();
    ControlsComponent* c = Controls(player);
    mPad.SetRightStick({0.0f, 1.0f});
    Frame();
    // A copy, since the next frames overwrite the component's vector.
    const Vec2f after_one = c->mAimingVector;
    // Full length is 100 and the aim starts at zero, so one frame covers 75 of it.
    EXPECT_NEAR(after_one.y, 75.0f, 1e-3f) << "three quarters of the way to full length";
    mPad.SetRightStick({0.1f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(c->mGamepadAimingVectorRaw.x, 0.0f) << "inside the dead zone";
    EXPECT_GT(c->mAimingVector.y, after_one.y) << "keeps closing in on the last direction";
    c->gamepad_indirect_aiming_enabled = true;
    mPad.SetRightStick({1.0f, 0.0f});
    // Enough frames of full deflection to run into the limit of 40, at which both the indirect
    // offset and the resulting aim must stop.
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_FLOAT_EQ(c->mGamepadIndirectAiming.x, 40.0f);
    EXPECT_FLOAT_EQ(c->mAimingVector.x, 40.0f);
}

} // namespace
