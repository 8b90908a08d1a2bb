#pragma once
// Screenshotter: the developer capture tool, a keyboard listener over three function keys.
//   F2        a screenshot "??REC/screenshots/shot_<stamp>.png", then a copy to every destination of
//             "screenshot_paths.txt" (a destination ending in "/" is a folder, any other a file name);
//   F3 held   drags the crop rectangle (Shift: a box of the GIF size ending at the mouse; Alt: the
//             GIF aspect ratio), with DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED;
//   F4        starts or stops an animated capture (numbered PNG frames of the crop rectangle, turned
//             into a GIF by the external converter at the stop); with Shift a whole-frame video
//             capture, with Ctrl a cropped one (video_capture.h). Ignored while Alt is held.
// A paths file whose first line is "1" also switches on two automatic screenshots ("autoshot_") at
// frames drawn from the run's seed (ICaptureHost::GetRunSeed), the second copied to the first
// destination (IsAutoshotCopyFolder); a first line "0" drops the copies. A destination must be a folder
// or a ".png" name outside the save folder (IsPictureDestination); others are refused when read. FrameStep runs once per frame
// and does the per-frame work of all of it; DrawOverlay shows the crop box and the capture over the
// frame. Main thread only; the host must outlive the tool.

#include "render/capture/capture_host.h"
#include "render/capture/capture_names.h"
#include "render/capture/video_capture.h"
#include "utils/math/color.h"
#include "zoru/keyboard.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace render {

// A copy's destination: a folder ("…/") or a name ending ".png", neither inside the save folder (its
// saves, and the autosave set linked to them). Paths are resolved through the file system.
bool IsPictureDestination(const std::string& destination);

// What the tool's overlay draws with, in window pixels: a box outline between two corners, and a line
// of text with its top-left corner at a point, size pixels high. The game lends its debug lines.
class ICaptureOverlayPen
{
public:
    virtual ~ICaptureOverlayPen() = default;
    virtual void DrawBox(float x0, float y0, float x1, float y1, const kuvo::CColorFloat& color) = 0;
    virtual void DrawText(const std::string& text, float x, float y, float size,
                          const kuvo::CColorFloat& color) = 0;
};

class Screenshotter : public zoru::IKeyboardListener
{
public:
    // Registers with the platform keyboard when there is one and reads the paths file (a path on disk).
    explicit Screenshotter(ICaptureHost& host, const std::string& paths_file = "screenshot_paths.txt");
    // Before the first autoshot's frame, takes one "autoshot_" screenshot: the graphics device must
    // still be there.
    ~Screenshotter() override;
    Screenshotter(const Screenshotter&) = delete;
    Screenshotter& operator=(const Screenshotter&) = delete;

    void OnKeyDown(int key, int keycode) override;
    void OnKeyUp(int key, int keycode) override;
    void FrameStep(float dt);
    // Over the frame: the crop box with its size while F3 drags it; a frame 4 pixels outside it that
    // blinks (16 frames on, 16 off) while frames are captured (animated, or the cropped video); and,
    // when asked, the tool's and the platform's frame numbers by the mouse.
    void DrawOverlay(ICaptureOverlayPen& pen) const;

    // Builds the path (in "??REC/screenshots/" when in_folder) and saves; returns the path. A name that
    // an earlier file has already (the same second, game frame and mouse) is numbered "_2", "_3", ...
    std::string TakeScreenshot(const std::string& prefix, bool in_folder, const CaptureRect* crop);

    // [SECTION] State, for the overlay and tests
    int GetFrameCount() const { return mFrameCount; }
    bool AreAutoshotsEnabled() const { return mAutoshotsEnabled; }
    const std::vector<std::string>& GetCopyDestinations() const { return mCopyDestinations; }
    bool IsAnimCaptureOn() const { return mAnimCaptureOn; }
    const std::string& GetAnimFramePrefix() const { return mAnimFramePrefix; }
    int GetVideoMode() const { return mVideoMode; }
    bool IsCropDragging() const { return mCropDragging; }
    CaptureRect GetCropRect() const { return MakeRectFromCorners(mCropStart, mCropEnd); }
    const VideoCapture& GetVideo() const { return mVideo; }
    // With capture on click an animated capture saves every frame, and each left click's platform frame
    // is kept.
    void SetCaptureOnClick(bool on) { mCaptureOnClick = on; }
    int GetClickFrame() const { return mClickFrame; }
    void SetShowFrameInfo(bool on) { mShowFrameInfo = on; }

private:
    void ReadPathsFile(const std::string& paths_file);
    void StartCropDrag();
    void EndCropDrag();
    void MoveCropCorners(const CaptureOptions& options);
    void ToggleCapture();
    void StopAnimCapture();
    void StartAnimCapture();
    void StepAutoshots(const CaptureOptions& options);
    std::string GetScreenshotTimeStamp();

    ICaptureHost& mHost;
    zoru::Keyboard* mKeyboard = nullptr;
    int mVideoMode = 0; // 0 none, 1 whole frame, 2 cropped
    VideoCapture mVideo;
    std::string mVideoFramePrefix;
    int mFrameCount = 0;
    int mSecondAutoshotFrame = 0;
    int mFirstAutoshotFrame = 0;
    bool mAutoshotsEnabled = false;
    bool mCropDragging = false;
    kuvo::math::CVector2<int> mCropStart{0, 0};
    kuvo::math::CVector2<int> mCropEnd{1024, 768};
    kuvo::math::CVector2<int> mPreviousCropEnd{0, 0};
    bool mAnimCaptureOn = false;
    std::string mAnimFramePrefix;
    std::vector<std::string> mCopyDestinations;
    std::set<std::string> mFailedDestinations; // said once each

    bool mCaptureOnClick = false;
    int mClickFrame = 0;
    bool mShowFrameInfo = false;
};

// Logs the platform frame, "Saving a screenshot to: " and the path, saves the back buffer (cropped
// when a rectangle is given) and logs "DONE" only when the file was written.
bool SaveScreenshotLogged(const std::string& path, const CaptureRect* crop);
// An empty destination is skipped; one ending in "/" receives the file under its own name. True when
// the copy was made.
bool CopyScreenshotToDestination(const std::string& screenshot_path, const std::string& destination,
                                 bool log_failure = true);
// Whether the second autoshot goes to the first destination: only when the two full paths differ in
// their first six characters, so that a folder that begins like the screenshots' own place (the same
// disk or root) is not copied into.
bool IsAutoshotCopyFolder(const std::string& folder, const std::string& screenshot);
// The converter's arguments for the frames "<prefix>*.png" of an animated capture: frame delay 1/30 s,
// every frame in name order, into "<folder>.gif" beside the folder. Paths are disk paths.
std::vector<std::string> MakeGifConverterArguments(const std::vector<std::string>& frame_files,
                                                   const std::string& gif_file);

} // namespace render
