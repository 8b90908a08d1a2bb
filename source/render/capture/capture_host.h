#pragma once
// ICaptureHost: what the capture tools ask of the game. The renderer sits below the tunables, the game
// globals and the camera, so the game answers through this interface; CaptureOptions holds the
// tunables the tools read, copied in on every call.

#include "utils/math/vector2.h"

#include <cstdint>
#include <string>

namespace render {

struct CaptureOptions
{
    bool DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED = true;
    bool DEBUG_SCREENSHOTTER_ENABLED = true;
    bool DEBUG_GIF_RECORD_60FPS = false;
    int DEBUG_GIF_WIDTH = 640;
    int DEBUG_GIF_HEIGHT = 360;
    std::string DEBUG_SCREENSHOTS_VIDEO_PATH_PREFIX;
    bool DEBUG_SCREENSHOTTER_SAVE_PPNG = true;
    std::string DEBUG_SCREENSHOTTER_FFMPEG_PATH;
    // The program that turns an animated capture's frames into a GIF (searched on PATH).
    std::string gif_converter = "convert";
    // The window caption outside of video capture.
    std::string build_caption;
};

class ICaptureHost
{
public:
    virtual ~ICaptureHost() = default;
    virtual CaptureOptions GetOptions() = 0;
    virtual std::uint32_t GetWorldSeed() = 0;
    // The run's random seed (a playback's own): what the tools' own random choices follow.
    virtual std::uint32_t GetRunSeed() = 0;
    // The game's frame number (it stands still while the game is paused).
    virtual std::int32_t GetGameFrame() = 0;
    // The mouse in world coordinates.
    virtual kuvo::math::CVector2<float> GetMouseWorldPosition() = 0;
    // The debug settings' AI freeze and trailer mode, which video capture switches.
    virtual void SetFreezeAI(bool freeze) = 0;
    virtual bool IsTrailerMode() = 0;
};

} // namespace render
