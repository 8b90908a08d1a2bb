// The replay clip editor's rules apart from its drawing: clip clicks, the default and fixed boxes, the
// numbers it shows and the export box.
#include "game/application/replay_edit/replay_edit_model.h"

namespace {

using replay_edit::ReplayEditModel;

TEST(ReplayEditModel, ClicksOutsideTheClipOrderAreIgnored)
{
    ReplayEditModel model(10, 640, 360);
    EXPECT_EQ(model.GetClipEnd(), 9u);
    model.ClickThumbnail(6, false, true); // end at 6
    model.ClickThumbnail(7, true, false); // after the end: ignored
    EXPECT_EQ(model.GetClipStart(), 0u);
    model.ClickThumbnail(3, true, false);
    model.ClickThumbnail(2, false, true); // before the start: ignored
    EXPECT_EQ(model.GetClipStart(), 3u);
    EXPECT_EQ(model.GetClipEnd(), 6u);
    // A one-frame clip.
    model.ClickThumbnail(6, true, false);
    EXPECT_EQ(model.GetOutputLine(), "Output: 1 frames - 0.0 s  - 640x360 px");
    // The preview loops through the clip on even frames, and stands while a thumbnail is hovered.
    model.ClickThumbnail(3, true, false);
    model.StepPreview(2, false);
    model.StepPreview(3, false);
    model.StepPreview(4, true);
    EXPECT_EQ(model.GetPreviewFrame(), 4u);
    model.StepPreview(6, false);
    model.StepPreview(8, false);
    model.StepPreview(10, false);
    EXPECT_EQ(model.GetPreviewFrame(), 3u);
}

TEST(ReplayEditModel, DefaultBoxOnlyWhenItFitsAndFixedBoxesLeaveTheFrame)
{
    EXPECT_EQ(ReplayEditModel(5, 640, 360).GetSizeOption(), -1); // 640 x 640 does not fit
    ReplayEditModel model(5, 1280, 720);
    EXPECT_EQ(model.GetSizeOption(), 6);
    model.SelectSize(1); // 320 x 180
    model.PlaceCentre({0.0f, 0.5f});
    model.UpdateBox();
    const render::GifBox box = model.GetExportBox();
    EXPECT_EQ((std::vector<int>{box.x1, box.y1, box.x2, box.y2}), (std::vector<int>{-160, 270, 160, 450}));
    model.SelectFull();
    model.UpdateBox();
    EXPECT_EQ(model.GetSizeOption(), -1);
    EXPECT_EQ(model.GetExportBox().x2, 1280);
    // Choosing a size again centres it where the last centre was.
    model.SelectSize(1);
    model.UpdateBox();
    EXPECT_EQ(model.GetExportBox().x1, -160);
}

TEST(ReplayEditModel, HalfScaleRoundsOddWidthsDownAndNumbersKeepOneDecimal)
{
    ReplayEditModel model(90, 641, 361);
    model.ToggleOutputScale();
    EXPECT_EQ(model.GetDivisor(), 2);
    EXPECT_EQ(model.GetOutputLine(), "Output: 90 frames - 3.0 s  - 321x181 px"); // shown rounded
    const render::GifBox box = model.GetExportBox();
    EXPECT_EQ((box.x2 - box.x1) / model.GetDivisor(), 320); // written rounded down
    EXPECT_EQ(replay_edit::FloatToFixedString(4.5, 1), "4.5");
    EXPECT_EQ(replay_edit::FloatToFixedString(3.0, 3), "3.0");
    EXPECT_EQ(replay_edit::FloatToFixedString(2.25, 0), "2");
    // Fewer frames than fit: every frame; more: a rounded step.
    EXPECT_EQ(model.GetStripStep(100), 1);
    EXPECT_EQ(model.GetStripStep(38), 2);
}

} // namespace
