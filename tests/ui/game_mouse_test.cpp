/*
 * Drives the shared mouse dispatcher with hand-made events and checks who hears them. Listeners
 * join the dispatcher's list on construction and leave it on destruction, so each test's listeners
 * live only in its own scope. Smaller priority numbers are asked first, and a listener that
 * returns true keeps the event from those behind it.
 */
#include "gui_test_support.h"

#include <algorithm>

namespace {

class RecordingListener : public GameMouseListener
{
public:
    RecordingListener(int priority, bool consumes)
        : GameMouseListener(priority, "recording"), mConsumes(consumes)
    {
    }
    bool OnMouseDown(const zoru::MousePos&, uint32_t bit) override
    {
        // Recorded before answering, so a consuming listener still shows what it was offered.
        downs.push_back(bit);
        return mConsumes;
    }
    bool OnMouseUp(const zoru::MousePos&, uint32_t bit) override
    {
        ups.push_back(bit);
        return mConsumes;
    }
    std::vector<uint32_t> downs;
    std::vector<uint32_t> ups;

private:
    bool mConsumes;
};

using GameMouseTest = gui_test::GuiFixture;

TEST_F(GameMouseTest, APressOnAGuiButtonNeverReachesTheControls)
{
    // Priority 400 comes after the context's 75, so the controls hear only what the interface lets
    // through.
    RecordingListener controls(400, false);
    ImGuiContext gui(75, "Inventory gui");
    NextFrame(gui);
    Label(gui, 7, 10.0f, 10.0f, "take");
    Press(12.0f, 12.0f);
    EXPECT_TRUE(controls.downs.empty());
    EXPECT_EQ(controls.mHeld, 0u);
    // A release is offered afresh; the context consumes it because it consumed the press.
    Release(12.0f, 12.0f);
    EXPECT_TRUE(controls.ups.empty());

    // Not clickable: the press falls through.
    NextFrame(gui);
    Label(gui, 7, 10.0f, 10.0f, "take", ImGuiFlags::kNotClickable);
    Press(12.0f, 12.0f);
    EXPECT_EQ(controls.downs, std::vector<uint32_t>{1u});
    Release(12.0f, 12.0f);
}

TEST_F(GameMouseTest, AWheelStepIsAPressAndAReleaseWithOneWheelCountClearedAtFrameEnd)
{
    RecordingListener first(70, true);
    RecordingListener second(90, false);
    // One call delivers both halves: bit 8 goes down and up at once, so it is never left in mHeld.
    GameMouse::Get().MouseButtonDown({5.0f, 5.0f}, zoru::Mouse::BUTTON_WHEEL_UP);
    EXPECT_EQ(first.downs, std::vector<uint32_t>{8u});
    EXPECT_EQ(first.ups, std::vector<uint32_t>{8u});
    EXPECT_EQ(first.mWheel, 1);
    EXPECT_EQ(first.mHeld & 8u, 0u);
    EXPECT_EQ(first.mPressed & first.mReleased & 8u, 8u);
    EXPECT_TRUE(second.downs.empty());
    EXPECT_EQ(second.mWheel, 0);
    GameMouse::Get().ClearFrameState();
    EXPECT_EQ(first.mWheel, 0);
    EXPECT_EQ(first.mPressed | first.mReleased, 0u);
}

TEST_F(GameMouseTest, ButtonsOutsideOneToFiveGiveBitZeroAndChangeNoState)
{
    EXPECT_EQ(MouseButtonToCode(1), -1);
    // The code is the negated bit: button 5 gives -(1 << 4) = -16.
    EXPECT_EQ(MouseButtonToCode(5), -16);
    EXPECT_EQ(MouseButtonToCode(0), 0);
    EXPECT_EQ(MouseButtonToCode(6), 0);
    RecordingListener listener(100, false);
    GameMouse::Get().MouseButtonDown({0.0f, 0.0f}, 6);
    // The listener is still called, but with bit 0, which leaves its masks unchanged.
    EXPECT_EQ(listener.downs, std::vector<uint32_t>{0u});
    EXPECT_EQ(listener.mHeld | listener.mPressed, 0u);
}

TEST_F(GameMouseTest, RegistrationKeepsOneEntryAndPriorityOrderAfterRemovals)
{
    RecordingListener a(300, false);
    RecordingListener b(10, false);
    auto c = std::make_unique<RecordingListener>(200, false);
    RecordingListener d(250, false);
    // The constructor has already registered a, so this second add must not duplicate it.
    GameMouse::Get().AddListener(&a);
    c.reset();
    // After reset() the pointer is null, and removing null reports false. That c has left is shown
    // by the count of 3 below: 10, 250, 300.
    EXPECT_FALSE(GameMouse::Get().RemoveListener(c.get()));
    std::vector<int> priorities;
    for (GameMouseListener* listener : GameMouse::Get().GetListeners()) {
        priorities.push_back(listener->GetPriority());
    }
    EXPECT_TRUE(std::is_sorted(priorities.begin(), priorities.end()));
    EXPECT_EQ(std::count(GameMouse::Get().GetListeners().begin(), GameMouse::Get().GetListeners().end(), &a),
              1);
    EXPECT_EQ(priorities.size(), 3u);
}

} // namespace
