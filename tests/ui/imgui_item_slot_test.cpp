#include "gui_test_support.h"

namespace {

class ItemSlotTest : public gui_test::GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        icon = gui_test::SizedSprite(16.0f, 16.0f);
        GetGuiEnvironment().key_just_down = [this](int key) { return key == key_down; };
    }
    ImGuiWidgetResult Slot(ImGuiContext& gui, uint64_t id, float x, uint32_t flags = 0, int key = 0)
    {
        return gui.ItemSlot(id, x, 10.0f, 0.0f, 0.0f, icon.get(), "", flags, 0.0f, 0, {}, false, key, 0,
                            0xffffffffu);
    }
    const ImGuiDrawCommand& Drawn() const { return GetImGuiDrawQueue().back(); }

    std::unique_ptr<as::Sprite> icon;
    int key_down = 0;
};

TEST_F(ItemSlotTest, AKeyClicksItsSlotWithoutTheMouse)
{
    ImGuiContext gui(75, "Inventory gui");
    NextFrame(gui);
    EXPECT_FALSE(Slot(gui, 300, 10.0f, 0, 30).clicked);
    key_down = 30;
    NextFrame(gui);
    EXPECT_TRUE(Slot(gui, 300, 10.0f, 0, 30).clicked);
    EXPECT_EQ(gui.GetLastSlotClickFrame(), gui.Impl().frame);
}

TEST_F(ItemSlotTest, TheFirstSlotTakesTheFocusAndAHoveredOneGrows)
{
    ImGuiContext gui(75, "Inventory gui");
    MoveMouse(40.0f, 15.0f);
    NextFrame(gui);
    Slot(gui, 300, 10.0f);
    EXPECT_EQ(gui.Impl().focus_id, 300u);
    EXPECT_FLOAT_EQ(Drawn().scale.x, 1.0f);
    Slot(gui, 301, 35.0f);
    EXPECT_FLOAT_EQ(Drawn().scale.x, 1.1f);
    gui.Impl().drag_active = true;
    gui.Impl().hover_taken = false;
    Slot(gui, 301, 35.0f);
    EXPECT_FLOAT_EQ(Drawn().scale.x, 1.2f);
    gui.Impl().drag_active = false;
}

TEST_F(ItemSlotTest, AMovedSlotSlidesHalfTheWayPerCallUnlessItSnaps)
{
    ImGuiContext gui(75, "Inventory gui");
    NextFrame(gui);
    Slot(gui, 300, 0.0f);
    Slot(gui, 301, 0.0f, ImGuiFlags::kSlotSnaps);
    NextFrame(gui);
    EXPECT_FLOAT_EQ(Slot(gui, 300, 40.0f).x, 20.0f);
    EXPECT_FLOAT_EQ(Slot(gui, 301, 40.0f, ImGuiFlags::kSlotSnaps).x, 40.0f);
    NextFrame(gui);
    EXPECT_FLOAT_EQ(Slot(gui, 300, 40.0f).x, 30.0f);
}

TEST_F(ItemSlotTest, ADoubleClickOnASlotDoesNotReachLaterWidgets)
{
    ImGuiContext gui(75, "Inventory gui");
    MoveMouse(12.0f, 12.0f);
    NextFrame(gui);
    gui.Impl().double_clicked = true;
    EXPECT_TRUE(Slot(gui, 300, 10.0f).double_clicked);
    gui.Impl().hover_taken = false;
    EXPECT_FALSE(Label(gui, 400, 10.0f, 10.0f, "later", ImGuiFlags::kDoubleClickIsClick).double_clicked);
}

} // namespace
