/*
 * Adapts render::Screenshotter to the game from both sides: GameCaptureHost answers its questions
 * from live game state, and GameCaptureTool hands it the frames and acts as its pen. A draw passes
 * the tool itself to the Screenshotter, whose calls come back through DrawBox and DrawText onto
 * the graphics of that draw. Installing only registers a maker; a tool is built when that maker is
 * called.
 */
#include "game/application/session/capture_tools.h"

#include "debug/debug_lines.h"
#include "debug/debug_settings.h"
#include "debug/layer/debug_capture_tool.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/world/game_world.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "render/capture/capture_host.h"
#include "render/capture/screenshotter.h"
#include "zoru/iplatform.h"
#include "zoru/mouse.h"

#include <memory>

namespace {

class GameCaptureHost final : public render::ICaptureHost
{
public:
    render::CaptureOptions GetOptions() override
    {
        // The tunables are read at each call, so the options show their values at that moment.
        render::CaptureOptions options;
        options.DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED = DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED;
        options.DEBUG_SCREENSHOTTER_ENABLED = DEBUG_SCREENSHOTTER_ENABLED;
        options.DEBUG_GIF_RECORD_60FPS = DEBUG_GIF_RECORD_60FPS;
        options.DEBUG_GIF_WIDTH = DEBUG_GIF_WIDTH;
        options.DEBUG_GIF_HEIGHT = DEBUG_GIF_HEIGHT;
        options.DEBUG_SCREENSHOTS_VIDEO_PATH_PREFIX = DEBUG_SCREENSHOTS_VIDEO_PATH_PREFIX;
        options.DEBUG_SCREENSHOTTER_SAVE_PPNG = DEBUG_SCREENSHOTTER_SAVE_PPNG;
        options.DEBUG_SCREENSHOTTER_FFMPEG_PATH = DEBUG_SCREENSHOTTER_FFMPEG_PATH;
        options.build_caption = GetBuildCaption();
        return options;
    }
    std::uint32_t GetWorldSeed() override { return ::GetWorldSeed(); }
    std::uint32_t GetRunSeed() override { return zoru::IPlatform::Instance()->GetStartSeed(); }
    std::int32_t GetGameFrame() override { return GetGameGlobals().frame_number; }
    // Maps the mouse from internal screen pixels into the camera rectangle (x, y, width, height).
    // With a rectangle at x 100, 400 wide, and an internal width of 800, a mouse at 200 gives 100
    // + 200 * 0.5 = 200.
    kuvo::math::CVector2<float> GetMouseWorldPosition() override
    {
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        zoru::Mouse* mouse = platform->GetMouse();
        const zoru::MousePos pos = mouse ? mouse->GetMousePos() : zoru::MousePos{};
        GameWorld* world = GetGameWorld();
        // With no world there is no camera to map through, so the screen position is returned
        // unscaled.
        if (!world) {
            return {pos.x, pos.y};
        }
        // The camera rectangle spans the internal resolution.
        const CameraState& camera = world->GetCamera();
        const float scale_x = camera.rect[2] / platform->GetInternalWidth();
        const float scale_y = camera.rect[3] / platform->GetInternalHeight();
        return {camera.rect[0] + pos.x * scale_x, camera.rect[1] + pos.y * scale_y};
    }
    void SetFreezeAI(bool freeze) override { GetDebugSettings()->mFreezeAI = freeze; }
    bool IsTrailerMode() override { return GetDebugSettings()->mTrailerMode; }
};

GameCaptureHost gCaptureHost;

// The tool, and its box, frame and texts drawn with the debug lines.
class GameCaptureTool final : public IDebugCaptureTool, public render::ICaptureOverlayPen
{
public:
    void FrameStep(float dt) override { mTool.FrameStep(dt); }
    void DrawOverlay(zoru::IGraphics* graphics) override
    {
        // The pen calls carry no graphics pointer, so it must be stored before the Screenshotter
        // draws.
        mGraphics = graphics;
        if (graphics) {
            mTool.DrawOverlay(*this);
        }
    }
    void DrawBox(float x0, float y0, float x1, float y1, const kuvo::CColorFloat& color) override
    {
        ::DrawBox(mGraphics, {x0, y0}, {x1, y1}, color);
    }
    void DrawText(const std::string& text, float x, float y, float size,
                  const kuvo::CColorFloat& color) override
    {
        DrawStrokeText(mGraphics, text, {x, y}, size, color);
    }

private:
    render::Screenshotter mTool{gCaptureHost};
    // Borrowed from the latest DrawOverlay call, and null when that call had no graphics.
    zoru::IGraphics* mGraphics = nullptr;
};

} // namespace

void InstallCaptureTools()
{
    SetDebugCaptureToolMaker([] { return std::make_unique<GameCaptureTool>(); });
}
