/*
 * Turns key events and a per-frame step into screenshots, animated captures and videos. OnKeyDown
 * and OnKeyUp only change modes and corners or take a single shot; FrameStep then advances the
 * frame counter, feeds whichever capture is on, moves a dragged crop and takes the autoshots. The
 * two crop corners are shared by the drag, both cropped captures and the overlay. An animated
 * capture and a video never run together, since F4 stops the running one before it can start
 * another. Finished animations are handed to an external converter.
 */
#include "render/capture/screenshotter.h"

#include "render/capture/capture_files.h"
#include "utils/logger/logger.h"
#include "utils/string/path_string.h"
#include "zoru/fileio/path_functions.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/mouse.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <random>

namespace render {

namespace {

constexpr int kKeyF2 = 59;
constexpr int kKeyF3 = 60;
constexpr int kKeyF4 = 61;
constexpr const char* kScreenshotFolder = "??REC/screenshots/";
constexpr const char* kAnimFolder = "??REC/screenshots_animated/anim_";

// Autoshot moments are not part of the game: a generator of their own keeps the game's numbers as
// they were. It follows the run's seed, so that a playback takes its autoshots, and its closing one or
// none, at the same frames on every machine.
int DrawAutoshotFrame(std::minstd_rand& random, int low, int high)
{
    // Both ends are included in the range.
    return std::uniform_int_distribution<int>(low, high)(random);
}

zoru::Keyboard* PlatformKeyboard()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetKeyboard() : nullptr;
}

kuvo::math::CVector2<int> MouseOnScreen()
{
    zoru::Mouse* mouse = zoru::IPlatform::Instance()->GetMouse();
    if (!mouse) {
        return {0, 0};
    }
    const zoru::MousePos pos = mouse->GetMousePos();
    return {static_cast<int>(pos.x), static_cast<int>(pos.y)};
}

// Only forward slashes separate folders here; a path that ends in one gives an empty name.
std::string FileNamePart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// [SECTION] Files

bool SaveScreenshotLogged(const std::string& path, const CaptureRect* crop)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::IGraphics* graphics = platform->GetGraphics();
    logger << platform->GetFrameNum() << " Saving a screenshot to: " << path << " ... ";
    // Having no graphics device counts as a failed save and is logged as one.
    const bool saved = graphics && (crop ? graphics->SaveScreenshot(path, crop->x, crop->y, crop->w, crop->h)
                                         : graphics->SaveScreenshot(path));
    if (saved) {
        logger << "DONE\n";
    } else {
        logger << "FAILED\n";
        logger_error << "Error! the screenshot " << path << " was not written\n";
    }
    return saved;
}

bool CopyScreenshotToDestination(const std::string& screenshot_path, const std::string& destination, bool log_failure)
{
    if (destination.empty()) {
        return false;
    }
    // For a screenshot "a/shot_1.png", the destination "pics/" gives "pics/shot_1.png", while
    // "pics/last.png" is used as it stands and names the same file each time.
    const std::string target =
        destination.back() == '/' ? destination + FileNamePart(screenshot_path) : destination;
    return CopyRecordingFile(screenshot_path, target, log_failure);
}

bool IsPictureDestination(const std::string& destination)
{
    if (destination.empty()) {
        return false;
    }
    const bool folder = destination.back() == '/';
    // A name shorter than four characters gets an empty extension and is refused. The comparison
    // ignores case, so ".PNG" passes.
    std::string extension = destination.size() >= 4 ? destination.substr(destination.size() - 4) : "";
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!folder && extension != ".png") {
        return false;
    }
    std::error_code error;
    // weakly_canonical resolves links and ".." in the part that exists and accepts a tail that
    // does not, as a copy's target may not be there yet.
    const std::filesystem::path saves = std::filesystem::weakly_canonical(ResolveCapturePath("??SAV/"), error);
    const std::filesystem::path target = std::filesystem::weakly_canonical(ResolveCapturePath(destination), error);
    if (error) {
        return false;
    }
    // With saves at /g/sav, the target /g/pics/a.png becomes ../pics/a.png and is accepted, while
    // /g/sav/a.png becomes a.png and is refused. The save folder itself gives "." and is refused
    // too. An empty result means that no relative path exists, as between two drives.
    const std::filesystem::path relative = target.lexically_relative(saves);
    return relative.empty() || *relative.begin() == "..";
}

bool IsAutoshotCopyFolder(const std::string& folder, const std::string& screenshot)
{
    // "/home/a/" and "/home/b/x.png" share "/home/", so nothing is copied; "D:/pics/" and
    // "C:/game/x.png" differ at the first character, so the copy is made.
    return folder.compare(0, 6, screenshot, 0, 6) != 0;
}

std::vector<std::string> MakeGifConverterArguments(const std::vector<std::string>& frame_files,
                                                   const std::string& gif_file)
{
    // Each frame file is an argument of its own, so no wildcard has to be expanded, and the order
    // of frame_files is the order of the animation.
    std::vector<std::string> arguments = {"-delay", "1x30"};
    arguments.insert(arguments.end(), frame_files.begin(), frame_files.end());
    arguments.push_back(gif_file);
    return arguments;
}

// [SECTION] Construction

Screenshotter::Screenshotter(ICaptureHost& host, const std::string& paths_file) : mHost(host)
{
    mKeyboard = PlatformKeyboard();
    if (mKeyboard) {
        mKeyboard->AddKeyboardListener(this);
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // The crop starts as the whole internal picture, so F4 works before any F3 drag.
    mCropEnd = {static_cast<int>(platform->GetInternalWidth()),
                static_cast<int>(platform->GetInternalHeight())};
    std::minstd_rand random(host.GetRunSeed());
    // The order of the two draws is part of the result: swapping them would move both autoshots
    // for a given seed. The second falls on a multiple of 60 from 5400 to 7200, so it always comes
    // after the first, which is at 1040 at the latest.
    mSecondAutoshotFrame = DrawAutoshotFrame(random, 90, 120) * 60;
    mFirstAutoshotFrame = DrawAutoshotFrame(random, 150, 1040);
    ReadPathsFile(paths_file);
}

Screenshotter::~Screenshotter()
{
    if (mKeyboard) {
        mKeyboard->RemoveKeyboardListener(this);
    }
    // A run that ends before its first autoshot still leaves one picture. mAutoshotsEnabled is not
    // consulted here, and the file name's stamp is read from mHost, so both the host and the
    // platform are used this late.
    if (mFrameCount < mFirstAutoshotFrame && zoru::IPlatform::Instance()->GetGraphics()) {
        TakeScreenshot("autoshot_", true, nullptr);
    }
}

void Screenshotter::ReadPathsFile(const std::string& paths_file)
{
    mCopyDestinations = ReadNonEmptyLines(paths_file);
    if (mCopyDestinations.empty()) {
        return;
    }
    // The first line is a switch only when it is exactly "1" or "0". Otherwise it is already a
    // destination, and the copies are kept with autoshots off.
    if (mCopyDestinations.front() == "1") {
        mAutoshotsEnabled = true;
        mCopyDestinations.erase(mCopyDestinations.begin());
        for (const std::string& destination : mCopyDestinations) {
            logger << destination << "\n";
        }
    } else if (mCopyDestinations.front() == "0") {
        mCopyDestinations.clear();
    }
    // Refused entries are taken out once, at reading, so the copying code does not test
    // destinations again.
    const auto refused = std::remove_if(mCopyDestinations.begin(), mCopyDestinations.end(), [](const std::string& d) {
        if (IsPictureDestination(d)) {
            return false;
        }
        logger_error << "Screenshot copies - '" << d
                     << "' refused: a copy goes to a folder or a .png name outside the save folder\n";
        return true;
    });
    mCopyDestinations.erase(refused, mCopyDestinations.end());
}

// [SECTION] Screenshots

std::string Screenshotter::GetScreenshotTimeStamp()
{
    return FormatScreenshotTimeStamp(GetLocalCaptureTime(), mHost.GetWorldSeed(),
                                     mHost.GetMouseWorldPosition(), mHost.GetGameFrame());
}

// The path is returned even when the save failed; the failure shows only in the log.
std::string Screenshotter::TakeScreenshot(const std::string& prefix, bool in_folder, const CaptureRect* crop)
{
    const std::string folder = in_folder ? kScreenshotFolder : "";
    // The stamp repeats within a second while the game frame stands still (paused, loading).
    const std::string path = FirstFreeCapturePath(folder + prefix + GetScreenshotTimeStamp(), ".png");
    SaveScreenshotLogged(path, crop);
    return path;
}

// [SECTION] Keys

void Screenshotter::OnKeyDown(int key, int /*keycode*/)
{
    const CaptureOptions options = mHost.GetOptions();
    if (key == kKeyF2) {
        const std::string path = TakeScreenshot("shot_", true, nullptr);
        for (const std::string& destination : mCopyDestinations) {
            // The insert runs only after a failed copy, and its second member is true only for a
            // destination not yet in the set, so each one is reported once. The copy is told not
            // to log, since the message is written here.
            if (!CopyScreenshotToDestination(path, destination, false) &&
                mFailedDestinations.insert(destination).second) {
                mFailedDestinations.insert(destination);
                logger_error << "Screenshot copies - could not copy to '" << destination
                             << "'; later failures there are not said again\n";
            }
        }
    } else if (key == kKeyF3 && options.DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED) {
        StartCropDrag();
    } else if (key == kKeyF4 && options.DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED &&
               !(mKeyboard && mKeyboard->IsAltDown())) {
        ToggleCapture();
    }
}

void Screenshotter::OnKeyUp(int key, int /*keycode*/)
{
    // The option is not checked on release, so a drag still ends if the option was switched off
    // while the key was down.
    if (key == kKeyF3) {
        EndCropDrag();
    }
}

void Screenshotter::StartCropDrag()
{
    mCropDragging = true;
    mCropStart = MouseOnScreen();
    // The old end has to be saved before the next line overwrites it, because EndCropDrag restores
    // it after a tap. With an old end of (800, 600), a tap at (100, 50) gives the corners (100,
    // 50) and (800, 600).
    mPreviousCropEnd = mCropEnd;
    mCropEnd = mCropStart;
}

void Screenshotter::EndCropDrag()
{
    mCropDragging = false;
    // A tap moves only the first corner.
    if (mCropEnd.x == mCropStart.x && mCropEnd.y == mCropStart.y) {
        mCropEnd = mPreviousCropEnd;
    }
    // During a drag the end may lie left of or above the start. Storing the corners back from the
    // rectangle leaves the start as its origin and the end as origin plus size.
    const CaptureRect rect = MakeRectFromCorners(mCropStart, mCropEnd);
    mCropStart = {rect.x, rect.y};
    mCropEnd = {rect.x + rect.w, rect.y + rect.h};
}

void Screenshotter::MoveCropCorners(const CaptureOptions& options)
{
    const kuvo::math::CVector2<int> mouse = MouseOnScreen();
    if (mKeyboard && mKeyboard->IsShiftDown()) {
        // Both corners follow the mouse, so the box keeps the GIF size and the point where the
        // drag began is lost.
        mCropStart = {mouse.x - options.DEBUG_GIF_WIDTH, mouse.y - options.DEBUG_GIF_HEIGHT};
        mCropEnd = mouse;
    } else if (mKeyboard && mKeyboard->IsAltDown() && options.DEBUG_GIF_WIDTH != 0) {
        mCropEnd.x = mouse.x;
        // The mouse sets only the width. With a GIF size of 400 x 300, a start at (100, 100) and
        // the mouse at x 300, the height is 200 * 300 / 400 = 150 and the end is (300, 250). The
        // absolute value makes the box always extend downwards. A GIF width of 0 would divide by
        // zero, so that case takes the free drag below.
        const double height = std::abs(mCropEnd.x - mCropStart.x) *
                              static_cast<double>(options.DEBUG_GIF_HEIGHT) / options.DEBUG_GIF_WIDTH;
        mCropEnd.y = mCropStart.y + static_cast<int>(std::lround(height));
    } else {
        mCropEnd = mouse;
    }
}

// [SECTION] Captures

void Screenshotter::ToggleCapture()
{
    const CaptureOptions options = mHost.GetOptions();
    zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics();
    // A running capture is stopped whatever modifier is held; Shift and Ctrl matter only when
    // nothing is running.
    if (mAnimCaptureOn) {
        StopAnimCapture();
    } else if (mVideoMode != 0) {
        mVideoMode = 0;
        // Starting a video unfreezes the AI, so in trailer mode the stop freezes it again.
        if (mHost.IsTrailerMode()) {
            mHost.SetFreezeAI(true);
        }
    } else if (mKeyboard && mKeyboard->IsShiftDown()) {
        mVideoMode = 1;
    } else if (mKeyboard && mKeyboard->IsCtrlDown()) {
        mVideoMode = 2;
    } else {
        StartAnimCapture();
    }
    if (mVideoMode == 0 && graphics) {
        graphics->SetCaption(options.build_caption);
    }
    // This branch is also taken when an animated capture starts or stops, so Finish is called with
    // no video running as well.
    if (mVideoMode == 0) {
        // The last frame read still reaches the video before the pipe closes.
        mVideo.Finish(graphics, options.DEBUG_SCREENSHOTTER_SAVE_PPNG);
        return;
    }
    mHost.SetFreezeAI(false);
    // With no prefix the video lands beside the working folder, where its encoder is run from.
    const std::string folder =
        options.DEBUG_SCREENSHOTS_VIDEO_PATH_PREFIX + "screenshots_video/video_" + GetScreenshotTimeStamp();
    // The folder holds only the separate frame files; the video itself goes beside it as folder +
    // ".mp4".
    if (options.DEBUG_SCREENSHOTTER_SAVE_PPNG) {
        CreateDirectoryTree(folder);
    }
    // The current count is the video's start frame, which FrameStep subtracts to show the recorded
    // length in the caption.
    mVideo.Start(graphics, options.DEBUG_SCREENSHOTTER_FFMPEG_PATH, folder + ".mp4", mFrameCount);
    mVideoFramePrefix = folder + "/frame_";
}

void Screenshotter::StartAnimCapture()
{
    mAnimCaptureOn = true;
    // A folder of its own: the GIF is made of every frame in it and named after it.
    const std::string folder = FirstFreeCapturePath(kAnimFolder + GetScreenshotTimeStamp(), "");
    CreateDirectoryTree(ResolveCapturePath(folder));
    // The prefix keeps its unresolved root for saving the frames; StopAnimCapture resolves it when
    // it needs the disk folder.
    mAnimFramePrefix = folder + "/frame_";
}

void Screenshotter::StopAnimCapture()
{
    mAnimCaptureOn = false;
    // The prefix "<root>/anim_X/frame_" splits into the folder to list and the start "frame_" that
    // a frame's name must have.
    const std::string disk_prefix = ResolveCapturePath(mAnimFramePrefix);
    const std::string folder = GetDirectoryPart(disk_prefix);
    std::vector<std::string> frames;
    zoru::ListDiskFolder(folder, folder, frames, false);
    const std::string name_start = FileNamePart(disk_prefix);
    frames.erase(std::remove_if(frames.begin(), frames.end(),
                                [&](const std::string& file) {
                                    const std::string name = FileNamePart(file);
                                    // rfind at position 0 tests for the prefix. The size test has
                                    // to precede the compare, because size() - 4 would wrap round
                                    // for a shorter name.
                                    return name.rfind(name_start, 0) != 0 || name.size() < 4 ||
                                           name.compare(name.size() - 4, 4, ".png") != 0;
                                }),
                 frames.end());
    const std::vector<std::string> arguments = MakeGifConverterArguments(frames, folder + ".gif");
    logger << "-delay 1x30 " << folder << "/" << name_start << "*.png " << folder << ".gif\n";
    // Without frames the converter is not started, since it would have no input.
    if (frames.empty()) {
        logger << "No frames were captured: no gif is made\n";
        return;
    }
    // The method does not look at how the converter ends, so the log says nothing about whether
    // the GIF was made.
    StartDetachedProcess(mHost.GetOptions().gif_converter, arguments);
}

// [SECTION] Frame step

void Screenshotter::FrameStep(float /*dt*/)
{
    const CaptureOptions options = mHost.GetOptions();
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::IGraphics* graphics = platform->GetGraphics();
    // Counting first makes the first step frame 1. The file names and the autoshot tests below use
    // this new value.
    mFrameCount += 1;
    zoru::Mouse* mouse = platform->GetMouse();
    if (mCaptureOnClick && mouse && mouse->IsButtonJustDown(zoru::Mouse::BUTTON_LEFT)) {
        mClickFrame = platform->GetFrameNum();
    }
    // The crop is taken before a drag moves the corners further down, so each captured frame uses
    // the corners left by the previous step.
    const CaptureRect crop = MakeRectFromCorners(mCropStart, mCropEnd);
    if (mVideoMode != 0) {
        const std::string name = mVideoFramePrefix + FrameNumber8(mFrameCount) + ".ppng";
        CaptureRect window_crop = crop;
        if (graphics) {
            const zoru::GraphicsVec2 viewport = graphics->GetViewportSize();
            const zoru::GraphicsVec2 internal = graphics->GetInternalSize();
            // Video frames are cropped in viewport pixels while the corners are in internal ones.
            // With an internal width of 1024 and a viewport of 2048, an x of 100 becomes 200.
            // Fractions are cut off, and without graphics the rectangle stays unscaled.
            window_crop = {static_cast<int>(crop.x * viewport.x / internal.x),
                           static_cast<int>(crop.y * viewport.y / internal.y),
                           static_cast<int>(crop.w * viewport.x / internal.x),
                           static_cast<int>(crop.h * viewport.y / internal.y)};
        }
        mVideo.WriteFrame(graphics, name, mVideoMode == 2 ? &window_crop : nullptr,
                          options.DEBUG_SCREENSHOTTER_SAVE_PPNG);
        if (graphics) {
            // The prefix shows for 60 platform frames and is gone for the next 60, so the caption
            // blinks.
            const std::string caption =
                (platform->GetFrameNum() % 120 > 59 ? "" : "Recording - ") + options.build_caption;
            graphics->SetCaption(caption + " - " + std::to_string(mFrameCount - mVideo.GetStartFrame()));
        }
    } else if (mVideo.HasPendingFrame()) {
        mVideo.WriteFrame(graphics, "", nullptr, options.DEBUG_SCREENSHOTTER_SAVE_PPNG);
    }
    // By default every second frame is saved, which at 60 frames a second suits the converter's
    // delay of 1/30 s. Saving every frame does not change that delay.
    if (mAnimCaptureOn && (mCaptureOnClick || mFrameCount % 2 == 0 || options.DEBUG_GIF_RECORD_60FPS)) {
        SaveScreenshotLogged(mAnimFramePrefix + FrameNumber8(mFrameCount) + ".png", &crop);
    }
    if (mCropDragging) {
        MoveCropCorners(options);
    }
    StepAutoshots(options);
}

void Screenshotter::StepAutoshots(const CaptureOptions& options)
{
    if (!mAutoshotsEnabled || !options.DEBUG_SCREENSHOTTER_ENABLED) {
        return;
    }
    // The counter rises by one each step, so equality fires once. If autoshots are off on exactly
    // that frame, the shot is skipped and not made up later.
    if (mFrameCount == mFirstAutoshotFrame) {
        TakeScreenshot("autoshot_", true, nullptr);
        return;
    }
    if (mFrameCount != mSecondAutoshotFrame) {
        return;
    }
    const std::string path = TakeScreenshot("autoshot_", true, nullptr);
    if (mCopyDestinations.empty() || mCopyDestinations.front().empty()) {
        return;
    }
    if (IsAutoshotCopyFolder(ResolveCapturePath(mCopyDestinations.front()), ResolveCapturePath(path))) {
        logger << "Copying the screenshot ... ";
        // On failure nothing more is logged here; CopyScreenshotToDestination runs with its
        // default log_failure of true.
        if (CopyScreenshotToDestination(path, mCopyDestinations.front())) {
            logger << "DONE\n";
        }
    }
}

// [SECTION] Overlay

void Screenshotter::DrawOverlay(ICaptureOverlayPen& pen) const
{
    const kuvo::CColorFloat red(1.0f, 0.0f, 0.0f, 1.0f);
    const float x1 = static_cast<float>(mCropStart.x);
    const float y1 = static_cast<float>(mCropStart.y);
    const float x2 = static_cast<float>(mCropEnd.x);
    const float y2 = static_cast<float>(mCropEnd.y);
    if (mCropDragging) {
        pen.DrawBox(x1, y1, x2, y2, red);
        // The corners are not put in order during a drag, so a size can be negative: from (300,
        // 200) to (100, 250) the text is "-200, 50".
        const std::string size =
            std::to_string(mCropEnd.x - mCropStart.x) + ", " + std::to_string(mCropEnd.y - mCropStart.y);
        pen.DrawText(size, x2 - 80.0f, y2 + 10.0f, 12.0f, red);
    }
    // A negative count's remainder is negative too, and so counts as shown.
    if ((mAnimCaptureOn || mVideoMode == 2) && mFrameCount % 32 < 16) {
        pen.DrawBox(x1 - 4.0f, y1 - 4.0f, x2 + 4.0f, y2 + 4.0f, red);
    }
    if (!mShowFrameInfo) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Mouse* mouse = platform->GetMouse();
    const zoru::MousePos at = mouse ? mouse->GetMousePos() : zoru::MousePos{};
    // The cast prints a negative count as its unsigned value, -1 as 4294967295.
    const std::string frames = std::to_string(static_cast<unsigned int>(mFrameCount)) + " / " +
                               std::to_string(platform->GetFrameNum());
    pen.DrawText(frames, at.x + 8.0f, at.y - 16.0f, 12.0f, red);
}

} // namespace render
