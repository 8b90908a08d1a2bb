// The replay editor's strip under a gamepad: the focus steps along the thumbnails, A picks the clip's
// first frame and B its last, as a left and a right click do.
#include "../ui/gui_test_support.h"
#include "game/application/replay_edit/replay_edit_model.h"
#include "game/application/replay_edit/replay_edit_strip.h"

#include <vector>

namespace {

using replay_edit::ReplayEditModel;

class ReplayEditStripTest : public gui_test::GuiFixture
{
protected:
    static constexpr uint64_t kFirstId = 1000;

    // One frame of a strip of five thumbnails in a row; the hovered frame or -1.
    int Frame(ImGuiContext& gui, ReplayEditModel& model)
    {
        NextFrame(gui);
        int hovered = -1;
        for (unsigned int i = 0; i < 5; ++i) {
            const ImGuiWidgetResult thumb = gui.ImageSprite(kFirstId + i, 10.0f + 20.0f * i, 10.0f, 16.0f,
                                                            9.0f, nullptr, 1.0f, 0.0f, 1.0f, 0, 0.0f);
            if (replay_edit::ApplyThumbnailInput(gui, model, i, kFirstId + i, thumb)) {
                hovered = static_cast<int>(i);
            }
        }
        return hovered;
    }
    void Step(ImGuiContext& gui, ReplayEditModel& model, bool GuiGamepad::*button)
    {
        input.gamepads[0].*button = true;
        Frame(gui, model);
        input.gamepads[0].*button = false;
        Frame(gui, model);
    }
    void Press(ImGuiContext& gui, ReplayEditModel& model, bool GuiGamepad::*button)
    {
        input.gamepads[0].*button = true;
        Frame(gui, model);
    }
};

TEST_F(ReplayEditStripTest, GamepadAAndBPickTheClipOnTheFocusedThumbnail)
{
    ImGuiContext gui(70, "Replay edit gui");
    ReplayEditModel model(5, 640, 360);
    input.gamepads[0].connected = true;
    Frame(gui, model);
    gui.SetDefaultFocus(kFirstId);
    Step(gui, model, &GuiGamepad::dpad_right);
    EXPECT_EQ(Frame(gui, model), 1);
    Press(gui, model, &GuiGamepad::a_just_down);
    EXPECT_EQ(model.GetClipStart(), 1u);
    Step(gui, model, &GuiGamepad::dpad_right);
    Step(gui, model, &GuiGamepad::dpad_right);
    Press(gui, model, &GuiGamepad::b_just_down);
    EXPECT_EQ(model.GetClipEnd(), 3u);
    EXPECT_EQ(model.GetPreviewFrame(), 1u);
    // After B the next A still picks (B leaves nothing held).
    Step(gui, model, &GuiGamepad::dpad_left);
    Press(gui, model, &GuiGamepad::a_just_down);
    EXPECT_EQ(model.GetClipStart(), 2u);
    EXPECT_EQ(model.GetClipEnd(), 3u);
}

TEST_F(ReplayEditStripTest, MouseClicksPickTheClipOnTheHoveredThumbnail)
{
    ImGuiContext gui(70, "Replay edit gui");
    ReplayEditModel model(5, 640, 360);
    Frame(gui, model);
    MoveMouse(75.0f, 12.0f); // over the fourth
    EXPECT_EQ(Frame(gui, model), 3);
    GuiFixture::Press(75.0f, 12.0f, 2);
    Frame(gui, model);
    EXPECT_EQ(model.GetClipEnd(), 3u);
    GuiFixture::Press(35.0f, 12.0f);
    Frame(gui, model);
    Release(35.0f, 12.0f);
    Frame(gui, model);
    EXPECT_EQ(model.GetClipStart(), 1u);
}

} // namespace

namespace {

// Every thumbnail has its faint mark; one inside the clip has a second, full one over it.
TEST_F(ReplayEditStripTest, EveryThumbnailIsMarkedAndOneInsideTheClipTwice)
{
    ImGuiContext gui(70, "Replay edit gui");
    NextFrame(gui);
    ImGuiWidgetResult thumb;
    thumb.x = 10.0f;
    thumb.y = 10.0f;
    thumb.w = 16.0f;
    thumb.h = 9.0f;
    for (const bool in_clip : {false, true}) {
        GetImGuiDrawQueue().clear();
        replay_edit::DrawThumbnailMarkers(gui, thumb, in_clip, "data/ui_gfx/replay_edit/crop_box_colors.png");
        std::vector<float> opacities;
        for (const ImGuiDrawCommand& command : GetImGuiDrawQueue()) {
            opacities.push_back(command.colour.a);
        }
        const std::vector<float> expected =
            in_clip ? std::vector<float>{0.3f, 1.0f} : std::vector<float>{0.3f};
        EXPECT_EQ(opacities, expected) << (in_clip ? "inside" : "outside");
    }
    GetImGuiDrawQueue().clear();
}

} // namespace
