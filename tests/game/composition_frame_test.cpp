/*
 * Places a camera with MoveTo, turns it into a post-effects frame with CompositionFrame and checks
 * the positions, the glow's rectangle and the frame number in it. Each test first creates a
 * ClockPlatform, which makes itself the global platform, because the frame number and the flash
 * time are read from there. The camera cases are worked out by hand from a fixed view size.
 */
#include "game/application/game_state/game_globals.h"
#include "game/application/view/composition_frame.h"
#include "game/application/world/camera_state.h"
#include "zoru/iplatform.h"

#include <gtest/gtest.h>

namespace {

// A platform whose clock and frame count the test sets.
class ClockPlatform final : public zoru::IPlatform
{
public:
    // The platform replaced here is put back by the destructor, so objects of this type must end
    // in the reverse order of their creation.
    ClockPlatform() { mPrevious = zoru::IPlatform::SetInstance(this); }
    ~ClockPlatform() override { zoru::IPlatform::SetInstance(mPrevious); }
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int) override { return ""; }
    int GetFrameNum() override { return frame; }
    double GetTime() override { return time; }

    int frame = 0;
    double time = 0.0;

private:
    zoru::IPlatform* mPrevious = nullptr;
};

// A view of 427 x 242 cells, so the corner lies 213.5 and 121 from the centre.
CameraState Camera()
{
    CameraState camera;
    camera.rect[2] = 427.0f;
    camera.rect[3] = 242.0f;
    return camera;
}

} // namespace

// The shake is subtracted. In the second case x is 100.25 - 3 - 213.5 = -116.25 for the corner and
// 100.25 - 3 = 97.25 for the snapped centre. In the rounded case 100.4 becomes 100 and the corner
// 100 - 213.5 - 0.5 = -114, while the snapped centre is 100.4 - 0.5 = 99.9, rounded to 100.
TEST(CompositionFrame, TheCornerMovesByTheShakeAndTheSnappedPositionIsTheDrawnCentre)
{
    ClockPlatform platform;
    struct Case
    {
        kuvo::math::CVector2<float> centre, shake;
        bool round;
        kuvo::math::CVector2<float> p, s;
    };
    const Case cases[] = {
        {{100.25f, 50.0f}, {0.0f, 0.0f}, false, {-113.25f, -71.0f}, {100.25f, 50.0f}},
        {{100.25f, 50.0f}, {3.0f, -2.0f}, false, {-116.25f, -69.0f}, {97.25f, 52.0f}},
        // Low resolution: the rectangle sits on the rounded centre, S is the rounded shaken centre.
        {{100.4f, 50.6f}, {0.5f, 0.0f}, true, {-114.0f, -70.0f}, {100.0f, 51.0f}},
    };
    for (const Case& c : cases) {
        CameraState camera = Camera();
        camera.MoveTo(c.centre, true, c.shake, c.round);
        const render::PostFxFrame frame = CompositionFrame(camera);
        EXPECT_FLOAT_EQ(frame.camera_pos.x, c.p.x) << c.centre.x;
        EXPECT_FLOAT_EQ(frame.camera_pos.y, c.p.y) << c.centre.x;
        EXPECT_FLOAT_EQ(frame.snapped_camera_pos.x, c.s.x) << c.centre.x;
        EXPECT_FLOAT_EQ(frame.snapped_camera_pos.y, c.s.y) << c.centre.x;
        // The requested position keeps neither shake nor rounding.
        EXPECT_FLOAT_EQ(frame.requested_camera_pos.x, c.centre.x);
    }
}

TEST(CompositionFrame, TheGlowHistoryFollowsTheCellWorldsWholeCellRectangle)
{
    ClockPlatform platform;
    CameraState camera = Camera();
    camera.MoveTo({300.5f, 50.0f}, true);
    float previous = CompositionFrame(camera).grid_camera_rect[0];
    // A camera drifting a quarter cell a frame moves the glow's rectangle by nothing three frames
    // and by one whole cell the fourth.
    const float steps[] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f};
    // The left edge starts at 300.5 - 213.5 = 87 and runs through 87.25, 87.5, 87.75, 88 and
    // 88.25. Rounding down gives the one step at i = 3; rounding to nearest would step earlier.
    for (int i = 0; i < 5; ++i) {
        camera.MoveTo({300.75f + 0.25f * static_cast<float>(i), 50.0f}, true);
        const render::PostFxFrame frame = CompositionFrame(camera);
        EXPECT_FLOAT_EQ(frame.grid_camera_rect[0] - previous, steps[i]) << i;
        EXPECT_FLOAT_EQ(frame.grid_camera_rect[2], 427.0f);
        EXPECT_FLOAT_EQ(frame.grid_camera_rect[3], 242.0f);
        previous = frame.grid_camera_rect[0];
    }
}

TEST(CompositionFrame, GlowParityAndTheLowHealthFlashRunOnThePlatformWhileTheGameStands)
{
    ClockPlatform platform;
    // Values unlike the platform's, so a result taken from the game's own clock would fail.
    GetGameGlobals().frame_number = 7;
    GetGameGlobals().game_time = 3.0f;
    for (int frame : {40, 41}) {
        platform.frame = frame;
        platform.time = frame * 0.5;
        EXPECT_EQ(CompositionFrame(Camera()).frame_number, frame);
        EXPECT_FLOAT_EQ(LowHealthFlashSeconds(), frame * 0.5f);
    }
    GetGameGlobals().frame_number = 0;
    GetGameGlobals().game_time = 0.0f;
}
