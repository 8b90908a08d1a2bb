#pragma once
// zoru::IPlatform: the one object through which the engine reaches the operating system. It opens
// the window and the graphics device, owns the input devices, the input recorder and the file
// system, runs the fixed-rate frame loop, measures time and frame rate and hands out random seeds.
// Reach it from anywhere with IPlatform::Instance().
//
// The engine runner (zoru/run_zoru.h) drives it in this order: SetWorkingDir("."), Init, event
// recording or playback, SetPrintFramerate, SetFrameRate, SetInternalSize, the graphics settings,
// SetApplication, StartMainLoop.
//
// Operations a platform does not implement stop the program with an assertion.

#include "utils/kuvo_assert.h"

#include <cstdint>
#include <string>

struct GraphicsSettings;

namespace zoru {

struct AppConfig;
class FileSystem;
class IApplication;
class IGraphics;
class Joystick;
class Keyboard;
class Mouse;
class Touch;

class IPlatform
{
public:
    // The platform; asserts that there is one.
    static IPlatform* Instance();
    // Makes `platform` the instance and returns the previous one. The program's own platform is
    // the instance from load time on; tests install platforms of their own with this.
    static IPlatform* SetInstance(IPlatform* platform);

    virtual ~IPlatform() = default;

    // Stores the application and the configuration; an unset internal size takes the window size.
    virtual void Init(IApplication* application, const GraphicsSettings& settings, AppConfig* config);
    // Ends the frame loop after the current frame.
    virtual void Exit() {}
    virtual void StartMainLoop() = 0;
    virtual void Destroy() { mApplication = nullptr; }

    virtual void SetApplication(IApplication* application) { mApplication = application; }
    virtual IApplication* GetApplication() { return mApplication; }
    virtual IGraphics* GetGraphics() = 0;
    virtual void* GetAuxiliaryDevice() = 0;
    virtual FileSystem* GetFileSystem() = 0;
    virtual Mouse* GetMouse() = 0;
    virtual Touch* GetTouch();
    virtual Keyboard* GetKeyboard() { return nullptr; }
    virtual int GetJoystickCount();
    virtual Joystick* GetJoystick(int n);
    virtual bool GetJoysticksEnabled() { return true; }
    virtual void SetJoysticksEnabled(bool enabled);
    // While set, the event pump ignores real input.
    virtual void SetInputDisabled(bool disabled) { mInputDisabled = disabled; }
    virtual bool GetInputDisabled() { return mInputDisabled; }
    virtual std::string GetKeyName(int keycode) = 0;
    // Set by the game when it fades to black before ending the session.
    virtual bool QueryPlatformFlag() { return mPlatformFlag; }
    void SetPlatformFlag(bool flag) { mPlatformFlag = flag; }

    // Stores the internal (logical) resolution and hands it to the graphics device.
    virtual void SetInternalSize(float width, float height);
    virtual void SetFrameRate(int fps, bool fixed_time_step);
    // Frames counted in the last whole second; -1 during the first second.
    virtual int GetFrameRate();
    // 1 during the first frame.
    virtual int GetFrameNum();
    virtual void Sleep(double seconds);
    virtual void SetSleepingMode(int mode);
    // Seconds since the platform was constructed. Safe from any thread.
    virtual double GetTime();
    virtual float GetTimeFloat() { return static_cast<float>(GetTime()); }
    virtual void SetPrintFramerate(bool print) {}
    virtual double GetLastFrameExecutionTime() { return 0.0; }
    virtual double GetAverageFrameExecutionTime() { return 0.0; }

    virtual void SetEventRecording(bool record, bool flush_every_frame) {}
    virtual bool GetEventRecording() { return false; }
    virtual void DoEventPlayback(const std::string& file_name) {}
    virtual bool IsPlaybackFrameSlow() { return false; }
    // Whether the input is a playback's, replayed by frame number: what follows the input then follows
    // the frames, not the clock.
    virtual bool IsPlayingBack() { return false; }
    // Queues a steered input record for the next frame of a playback (EventRecorder::SteerRecord).
    virtual bool SteerInput(const std::string& record) { return false; }
    // Gamepads made in software for steered test runs (desktop: VirtualGamepads): the platform's
    // joysticks find one as they find a plugged-in controller. Attach returns the pad's number, or -1
    // where there are none; the rest are false for an unknown pad or control name.
    virtual std::int32_t AttachVirtualGamepad(const std::string& name) { return -1; }
    virtual bool DetachVirtualGamepad(std::int32_t pad) { return false; }
    virtual bool SetVirtualGamepadButton(std::int32_t pad, const std::string& button, bool down)
    {
        return false;
    }
    virtual bool SetVirtualGamepadAxis(std::int32_t pad, const std::string& axis, float value)
    {
        return false;
    }

    virtual void SetWorkingDir(const std::string& dir);
    virtual std::string GetWorkingDir();
    virtual std::string GetPlatformText();

    // Returns the running seed, then advances it (seed × 1103515245 + 12345, modulo 2^32).
    virtual std::uint32_t GetRandomSeed();
    virtual void SetStartSeed(std::uint32_t seed) {}
    virtual std::uint32_t GetStartSeed();
    virtual AppConfig* GetApplicationConfig() { return mAppConfig; }

    float GetInternalWidth() const
    {
        KUVO_ASSERT(mInternalWidth != 0);
        return mInternalWidth;
    }
    float GetInternalHeight() const
    {
        KUVO_ASSERT(mInternalHeight != 0);
        return mInternalHeight;
    }

protected:
    IApplication* mApplication = nullptr;
    AppConfig* mAppConfig = nullptr;
    float mInternalWidth = 0.0f;
    float mInternalHeight = 0.0f;
    bool mInputDisabled = false;
    bool mPlatformFlag = false;
};

} // namespace zoru
