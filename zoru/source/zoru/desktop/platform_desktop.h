#pragma once
// zoru::PlatformDesktop: the SDL platform. It holds the whole behaviour of zoru::IPlatform: the
// window and graphics device, the input devices and the event pump, input recording and playback,
// the file system and the fixed-rate frame loop.
//
// Frame loop: each frame runs SingleLoop (recorder frame start, event pump, the application's
// Update with the frame time, BeginRendering, the application's Draw, EndRendering, recorder frame
// end), then sleeps for the rest of the frame in whole milliseconds and busy-waits until the frame
// time has passed. Once a second it stores the frames counted and the mean work time and, when
// asked, prints them. The loop ends on Exit, a quit event, or the application reporting itself dead.
//
// zoru::PlatformLinux is the program's platform: it takes the working directory from the process.

#include "utils/math/vector2.h"
#include "zoru/iplatform.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kuvo {
class IXmlFileIO;
}

namespace zoru {

class EventRecorder;
class GraphicsOpenGL;
class MouseImpl;
class VirtualGamepads;

class PlatformDesktop : public IPlatform
{
public:
    // Starts the clock and creates the file system.
    PlatformDesktop();
    ~PlatformDesktop() override;

    // Seeds, opens the window and the graphics device, creates the input devices, eight joysticks
    // and a pass-through recorder.
    void Init(IApplication* application, const GraphicsSettings& settings, AppConfig* config) override;
    void Exit() override { mRunning = false; }
    void StartMainLoop() override;
    // Deletes the graphics device, the input devices, the joysticks and the recorder; the file
    // system stays.
    void Destroy() override;

    IGraphics* GetGraphics() override;
    void* GetAuxiliaryDevice() override { return mAuxiliaryDevice; }
    FileSystem* GetFileSystem() override { return mFileSystem.get(); }
    Mouse* GetMouse() override;
    Touch* GetTouch() override { return mTouch; }
    Keyboard* GetKeyboard() override { return mKeyboard; }
    int GetJoystickCount() override { return static_cast<int>(mJoysticks.size()); }
    Joystick* GetJoystick(int n) override;
    bool GetJoysticksEnabled() override { return mJoysticksEnabled; }
    void SetJoysticksEnabled(bool enabled) override { mJoysticksEnabled = enabled; }
    std::string GetKeyName(int keycode) override;

    // fps must be positive.
    void SetFrameRate(int fps, bool fixed_time_step) override;
    int GetFrameRate() override { return mFrameRate; }
    int GetFrameNum() override { return mFrameCount; }
    // Mode 0 returns at once, 1 yields, 2 (the default) delays the whole milliseconds of `seconds`.
    void Sleep(double seconds) override;
    void SetSleepingMode(int mode) override { mSleepingMode = mode; }
    double GetTime() override;
    void SetPrintFramerate(bool print) override { mPrintFramerate = print; }
    double GetLastFrameExecutionTime() override { return mLastFrameExecutionTime; }
    double GetAverageFrameExecutionTime() override { return mAverageFrameExecutionTime; }

    // Starts (or, with record false, stops) recording input into a new playback file.
    void SetEventRecording(bool record, bool flush_every_frame) override;
    bool GetEventRecording() override;
    // Replays a playback file instead of real input; the file's seed becomes the platform's. A file
    // that is refused leaves real input and the seeds as they were.
    void DoEventPlayback(const std::string& file_name) override;
    bool SteerInput(const std::string& record) override;
    std::int32_t AttachVirtualGamepad(const std::string& name) override;
    bool DetachVirtualGamepad(std::int32_t pad) override;
    bool SetVirtualGamepadButton(std::int32_t pad, const std::string& button, bool down) override;
    bool SetVirtualGamepadAxis(std::int32_t pad, const std::string& axis, float value) override;
    bool IsPlaybackFrameSlow() override;
    bool IsPlayingBack() override;

    void SetWorkingDir(const std::string& dir) override { mWorkingDir = dir; }
    std::string GetWorkingDir() override { return mWorkingDir; }
    std::string GetPlatformText() override;

    std::uint32_t GetRandomSeed() override;
    void SetStartSeed(std::uint32_t seed) override { mStartSeed = seed; }
    std::uint32_t GetStartSeed() override { return mStartSeed; }

    // While on, GetGraphics returns a device that draws nothing.
    void SetNullGraphics(bool on);

    // One frame of the loop, and the event pump it runs.
    void SingleLoop();
    void HandleEvents();

    // The last mouse position in internal coordinates, also while input is disabled.
    const kuvo::math::CVector2<float>& GetMousePosInternal() const { return mMousePos; }
    EventRecorder* GetEventRecorder() { return mEventRecorder; }

private:
    void CreatePassThroughRecorder();
    void ReplaceRecorder(EventRecorder* recorder);
    void HandleMouseButton(int sdl_button, bool down);
    void ReopenJoysticks();
    void CloseJoystickByInstance(int instance_id);

    IGraphics* mGraphics = nullptr;
    bool mFixedTimeStep = true;
    int mFrameCount = 0;
    int mFrameRate = 0;
    double mLastFrameExecutionTime = 0.0;
    double mAverageFrameExecutionTime = 0.0;
    double mOneFrameShouldLast = static_cast<double>(1.0f / 60.0f);
    double mFrameExecutionTimeSum = 0.0;
    int mWidth = 0;
    int mHeight = 0;
    EventRecorder* mEventRecorder = nullptr;
    MouseImpl* mMouse = nullptr;
    Keyboard* mKeyboard = nullptr;
    Touch* mTouch = nullptr;
    std::vector<Joystick*> mJoysticks;
    // Made by the first virtual gamepad a steered run asks for.
    std::unique_ptr<VirtualGamepads> mVirtualGamepads;
    void* mAuxiliaryDevice = nullptr;
    std::unique_ptr<FileSystem> mFileSystem;
    // What was installed before this platform's own file system and XML hook, put back when it goes
    // (a platform made for a while, beside the program's, must not leave the program without them).
    FileSystem* mPreviousFileSystem = nullptr;
    kuvo::IXmlFileIO* mPreviousXmlFileIO = nullptr;
    bool mRunning = false;
    kuvo::math::CVector2<float> mMousePos;
    int mSleepingMode = 2;
    bool mPrintFramerate = false;
    std::string mWorkingDir;
    std::uint32_t mRandomSeed = 1234567;
    std::uint32_t mStartSeed = 1234567;
    bool mJoysticksEnabled = false;

    std::chrono::steady_clock::time_point mClockStart;
    double mPreviousUpdateTime = 0.0;
    bool mNullGraphicsOn = false;
};

class PlatformLinux : public PlatformDesktop
{
public:
    ~PlatformLinux() override = default;
    // Ignored: the working directory is the process's.
    void SetWorkingDir(const std::string& dir) override {}
    // The process's current directory; empty when it cannot be read.
    std::string GetWorkingDir() override;
};

// A modal error message box (error icon, no parent window).
void ShowErrorMessageBox(const std::string& title, const std::string& text);
// "ASSERT FAILED": "File: <file> at line: <line>\n<expression> failed.".
void ShowAssertMessageBox(const std::string& file, int line, const std::string& expression);

} // namespace zoru
