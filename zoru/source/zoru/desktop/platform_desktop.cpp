/*
 * Runs an application on SDL: construction starts the clock and installs a file system, Init
 * builds the window and devices, StartMainLoop runs frames until mRunning is cleared, and Destroy
 * frees what Init made. HandleEvents polls SDL and hands keyboard, mouse and touch events to
 * mEventRecorder, so swapping that object switches between plain input, recording and playback.
 * The joysticks stand outside that path and are updated directly. The recorder is given the
 * keyboard, mouse and touch objects, so those have to exist before it. mRandomSeed moves on with
 * each seed drawn, while mStartSeed does not.
 */
#include "zoru/desktop/platform_desktop.h"

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/app_config.h"
#include "zoru/desktop/event_playback_impl.h"
#include "zoru/desktop/event_recorder_impl.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/desktop/joystick_impl.h"
#include "zoru/desktop/virtual_gamepads.h"
#include "zoru/desktop/mouse_impl.h"
#include "zoru/desktop/quit_signal.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/xml_file_io_vfs.h"
#include "zoru/iapplication.h"
#include "zoru/keyboard.h"
#include "zoru/touch.h"

#include <SDL2/SDL.h>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace zoru {

namespace {
constexpr int JOYSTICK_COUNT = 8;

// Mixes the wall clock with the time since the platform was built, so two starts within the same
// second usually get different seeds. With a clock of 1000 and a platform time of 0.5 s the result
// is 1000 + 500 = 1500.
std::uint32_t TimeBasedSeed(double platform_time)
{
    const auto t = static_cast<std::uint32_t>(std::time(nullptr));
    const double scaled = static_cast<double>(t) * platform_time;
    // The product goes through 64 bits because converting a double too big for 32 bits straight to
    // std::uint32_t is undefined; narrowing the integer afterwards just wraps.
    return t + static_cast<std::uint32_t>(static_cast<std::uint64_t>(scaled));
}

IGraphics* NullGraphics()
{
    static IGraphics graphics;
    return &graphics;
}
} // namespace

// [SECTION] Construction and set-up

PlatformDesktop::PlatformDesktop()
    : mFileSystem(std::make_unique<FileSystem>()), mClockStart(std::chrono::steady_clock::now())
{
    // Disk devices and the XML layer resolve their paths through the platform's file system.
    mPreviousFileSystem = GetPlatformFileSystem();
    // Both old hooks are read before ours go in; read afterwards, they would point back at this
    // platform.
    mPreviousXmlFileIO = &kuvo::GetXmlFileIO();
    SetPlatformFileSystem(mFileSystem.get());
    InstallXmlFileIO(*mFileSystem);
}

PlatformDesktop::~PlatformDesktop()
{
    // If a platform built later has installed its own file system, its hooks are left alone. The
    // restore runs in the destructor body, before the member mFileSystem is freed, so the global
    // pointer does not outlive its target.
    if (GetPlatformFileSystem() == mFileSystem.get()) {
        kuvo::SetXmlFileIO(mPreviousXmlFileIO);
        SetPlatformFileSystem(mPreviousFileSystem);
    }
}

void PlatformDesktop::Init(IApplication* application, const GraphicsSettings& settings, AppConfig* config)
{
    IPlatform::Init(application, settings, config);
    mRandomSeed = TimeBasedSeed(GetTime());
    mStartSeed = mRandomSeed;

    mApplication = application;
    mWidth = settings.window_width;
    mHeight = settings.window_height;
    mRunning = true;
    mFrameCount = 1;
    mFrameRate = -1;
    mJoysticksEnabled = config ? config->joysticks_enabled : true;

    // Before the window system starts, so that the signals stay ours.
    InstallQuitSignalHandler();
    auto* graphics = new GraphicsOpenGL();
    // Kept as an IGraphics, but HandleEvents casts it back to GraphicsOpenGL, so another kind of
    // device here would break the resize and mouse code.
    mGraphics = graphics;
    graphics->SetGraphicsSettings(settings);
    const int internal_w = config ? config->internal_size_w : mWidth;
    const int internal_h = config ? config->internal_size_h : mHeight;
    graphics->Init(mWidth, mHeight, internal_w, internal_h, settings.fullscreen, settings.caption);

    mMouse = new MouseImpl();
    mKeyboard = new Keyboard();
    mTouch = new Touch();

    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    // Rumble is optional: a system without force feedback still reads its controllers.
    SDL_InitSubSystem(SDL_INIT_HAPTIC);
    for (int i = 0; i < JOYSTICK_COUNT; ++i) {
        mJoysticks.push_back(new JoystickImpl(i));
    }

    CreatePassThroughRecorder();
}

void PlatformDesktop::CreatePassThroughRecorder()
{
    mEventRecorder = new EventRecorder(mKeyboard, mMouse, mTouch);
}

// Clears each pointer after its delete, so a second call finds nothing to free, and empties the
// joystick list, so that a later Init does not append to dead entries.
void PlatformDesktop::Destroy()
{
    // Unplugged while SDL still runs: the graphics device's end shuts SDL down.
    mVirtualGamepads.reset();
    delete mGraphics;
    mGraphics = nullptr;
    mAuxiliaryDevice = nullptr;
    delete mMouse;
    mMouse = nullptr;
    delete mKeyboard;
    mKeyboard = nullptr;
    delete mTouch;
    mTouch = nullptr;
    for (Joystick* joystick : mJoysticks) {
        delete joystick;
    }
    mJoysticks.clear();
    // A recording recorder finishes its file as it goes.
    delete mEventRecorder;
    mEventRecorder = nullptr;
    SetCurrentRecordingRecorder(nullptr);
}

// [SECTION] Frame loop

void PlatformDesktop::StartMainLoop()
{
    // Set before the application's Init runs, so an Exit called from there still counts: the loop
    // is skipped and the application's Exit follows. An Exit called earlier than this is
    // overridden.
    mRunning = true;
    if (mGraphics) {
        mGraphics->BeginRendering();
        mGraphics->EndRendering();
    }
    if (mApplication) {
        mApplication->Init();
    }
    double last_fps_time = 0.0;
    int frames = 0;
    double cpu_sum = 0.0;
    while (mRunning) {
        const double t0 = GetTime();
        SingleLoop();
        if ((mApplication && mApplication->IsDead()) || QuitSignalReceived()) {
            mRunning = false;
        }
        // Work is measured before any waiting. With a 16.67 ms frame and 5 ms of work, Sleep gets
        // 11.67 ms and in mode 2 delays 11 of them; the loop below spins through what is left.
        const double work = GetTime() - t0;
        if (mOneFrameShouldLast > work) {
            Sleep(mOneFrameShouldLast - work);
        }
        // Without this loop frames would end early by the fraction of a millisecond that Sleep
        // cuts off, or by the whole rest in modes 0 and 1.
        while (mOneFrameShouldLast > GetTime() - t0) {
            Sleep(0.0);
        }
        mFrameCount += 1;
        frames += 1;
        mLastFrameExecutionTime = work;
        cpu_sum += work / mOneFrameShouldLast;
        mFrameExecutionTimeSum += work;

        // The counter frames has just been raised, so mFrameRate is at least 1 inside this block
        // and the divisions by it are defined.
        if (GetTime() - last_fps_time >= 1.0) {
            mFrameRate = frames;
            frames = 0;
            last_fps_time = GetTime();
            mAverageFrameExecutionTime = mFrameExecutionTimeSum / mFrameRate;
            if (mPrintFramerate) {
                std::ostringstream line;
                line << "Fps: " << mFrameRate << " - " << std::fixed << std::setprecision(3)
                     << mAverageFrameExecutionTime * 1000.0 << " ms - (CPU): " << std::defaultfloat
                     << std::setprecision(6) << cpu_sum / mFrameRate * 100.0 << "%"
                     << "\n";
                std::cout << line.str() << std::flush;
            }
            mFrameExecutionTimeSum = 0.0;
            cpu_sum = 0.0;
        }
    }
    if (mApplication) {
        mApplication->Exit();
    }
}

void PlatformDesktop::SingleLoop()
{
    if (mEventRecorder) {
        mEventRecorder->StartOfFrame(GetTimeFloat());
    }
    HandleEvents();
    KUVO_ASSERT(GetApplication());
    KUVO_ASSERT(mGraphics);
    // With a fixed step the application is told the nominal frame time even when the last frame
    // took longer, so its own time then runs slower than the clock.
    double dt = mOneFrameShouldLast;
    if (!mFixedTimeStep) {
        dt = GetTime() - mPreviousUpdateTime;
        mPreviousUpdateTime = GetTime();
    }
    mApplication->Update(static_cast<float>(dt));
    mGraphics->BeginRendering();
    // The real device is passed on even while SetNullGraphics is on; that switch changes only what
    // GetGraphics returns.
    mApplication->Draw(mGraphics);
    mGraphics->EndRendering();
    // The member is read again because the application may have swapped the recorder during
    // Update, which deletes the object that saw the frame start.
    if (mEventRecorder) {
        mEventRecorder->EndOfFrame(GetTimeFloat());
    }
}

void PlatformDesktop::SetFrameRate(int fps, bool fixed_time_step)
{
    KUVO_ASSERT(fps > 0);
    mFixedTimeStep = fixed_time_step;
    mOneFrameShouldLast = 1.0 / fps;
}

void PlatformDesktop::Sleep(double seconds)
{
    if (mSleepingMode == 1) {
        SDL_Delay(0);
    } else if (mSleepingMode == 2) {
        SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
    }
}

double PlatformDesktop::GetTime()
{
    const auto elapsed = std::chrono::steady_clock::now() - mClockStart;
    return std::chrono::duration<double>(elapsed).count();
}

// [SECTION] Event pump

void PlatformDesktop::HandleEvents()
{
    mMouse->OnFrameStart();
    mKeyboard->OnFrameStart();
    KUVO_ASSERT(mEventRecorder);
    // Playback does not replace the polling below: quit, focus and resize events still have to be
    // fetched from SDL while a file is being replayed.
    mEventRecorder->DoPlaybacksForFrame();
    for (Joystick* joystick : mJoysticks) {
        auto* impl = static_cast<JoystickImpl*>(joystick);
        if (mInputDisabled) {
            impl->ClearJustDown();
        } else {
            impl->Update();
        }
    }

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            mRunning = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                mEventRecorder->FireWindowFocusEvent(true);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                mEventRecorder->FireWindowFocusEvent(false);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && mGraphics) {
                static_cast<GraphicsOpenGL*>(mGraphics)->OnWindowResized(event.window.data1,
                                                                         event.window.data2);
            }
            break;
        case SDL_KEYDOWN:
            if (!mInputDisabled) {
                mEventRecorder->FireKeyDownEvent(event.key.keysym.scancode, event.key.keysym.sym);
            }
            break;
        case SDL_KEYUP:
            if (!mInputDisabled) {
                mEventRecorder->FireKeyUpEvent(event.key.keysym.scancode, event.key.keysym.sym);
            }
            break;
        case SDL_MOUSEMOTION:
            // Updated even while input is disabled, because button and wheel events are fired at
            // this position; otherwise the first click after input returns could land at an old
            // spot.
            mMousePos =
                static_cast<GraphicsOpenGL*>(mGraphics)->ConvertToInternalPos(event.motion.x, event.motion.y);
            if (!mInputDisabled) {
                mEventRecorder->FireMouseMoveEvent(mMousePos);
                if (mTouch->IsTouchDown(0)) {
                    mEventRecorder->FireTouchMoveEvent(mMousePos, 0);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!mInputDisabled) {
                HandleMouseButton(event.button.button, true);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (!mInputDisabled) {
                HandleMouseButton(event.button.button, false);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (!mInputDisabled && event.wheel.y != 0) {
                // The wheel becomes one press with no release, whatever the size of the turn: y =
                // 3 fires a single BUTTON_WHEEL_UP.
                mEventRecorder->FireMouseDownEvent(mMousePos, event.wheel.y > 0 ? Mouse::BUTTON_WHEEL_UP
                                                                                : Mouse::BUTTON_WHEEL_DOWN);
            }
            break;
        case SDL_JOYDEVICEADDED:
        case SDL_CONTROLLERDEVICEADDED:
            ReopenJoysticks();
            break;
        case SDL_JOYDEVICEREMOVED:
            CloseJoystickByInstance(event.jdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseJoystickByInstance(event.cdevice.which);
            break;
        default:
            break;
        }
    }
}

void PlatformDesktop::HandleMouseButton(int sdl_button, bool down)
{
    int button = 0;
    if (sdl_button == SDL_BUTTON_LEFT) {
        button = Mouse::BUTTON_LEFT;
    } else if (sdl_button == SDL_BUTTON_RIGHT) {
        button = Mouse::BUTTON_RIGHT;
    } else if (sdl_button == SDL_BUTTON_MIDDLE) {
        button = Mouse::BUTTON_MIDDLE;
    } else {
        return;
    }
    if (down) {
        mEventRecorder->FireMouseDownEvent(mMousePos, button);
    } else {
        mEventRecorder->FireMouseUpEvent(mMousePos, button);
    }
    // The left button doubles as touch 0, fired after the mouse event, so code that reads only
    // touches also works with a mouse; right and middle stop here.
    if (button != Mouse::BUTTON_LEFT) {
        return;
    }
    if (down) {
        mEventRecorder->FireTouchDownEvent(mMousePos, 0);
    } else {
        mEventRecorder->FireTouchUpEvent(mMousePos, 0);
    }
}

void PlatformDesktop::ReopenJoysticks()
{
    // All slots are closed before the first is opened. Going slot by slot could let one take a
    // device that a later slot still holds.
    for (int i = 0; i < GetJoystickCount(); ++i) {
        KUVO_ASSERT(GetJoystick(i));
        static_cast<JoystickImpl*>(GetJoystick(i))->Close();
    }
    for (int i = 0; i < GetJoystickCount(); ++i) {
        KUVO_ASSERT(GetJoystick(i));
        static_cast<JoystickImpl*>(GetJoystick(i))->Open();
    }
}

void PlatformDesktop::CloseJoystickByInstance(int instance_id)
{
    // Matches by SDL's instance id, which stays with a device while it is connected, unlike its
    // index. An id that no slot holds changes nothing.
    for (Joystick* joystick : mJoysticks) {
        auto* impl = static_cast<JoystickImpl*>(joystick);
        if (impl->GetInstanceId() == instance_id) {
            impl->Close();
            return;
        }
    }
}

// [SECTION] Devices

IGraphics* PlatformDesktop::GetGraphics()
{
    return mNullGraphicsOn ? NullGraphics() : mGraphics;
}

void PlatformDesktop::SetNullGraphics(bool on)
{
    mNullGraphicsOn = on;
}

Mouse* PlatformDesktop::GetMouse()
{
    return mMouse;
}

Joystick* PlatformDesktop::GetJoystick(int n)
{
    KUVO_ASSERT(n >= 0 && n < (int)mJoysticks.size());
    KUVO_ASSERT(mJoysticks[n]);
    return mJoysticks[n];
}

std::string PlatformDesktop::GetKeyName(int keycode)
{
    return SDL_GetKeyName(keycode);
}

std::string PlatformDesktop::GetPlatformText()
{
    KUVO_ASSERT(false);
    return std::string();
}

// [SECTION] Recording, playback and seeds

void PlatformDesktop::ReplaceRecorder(EventRecorder* recorder)
{
    // The platform owns its recorder, so a pointer taken earlier from GetEventRecorder is dead
    // after this. A recorder registered with SetCurrentRecordingRecorder has to be unregistered
    // before it is replaced.
    delete mEventRecorder;
    mEventRecorder = recorder;
}

void PlatformDesktop::SetEventRecording(bool record, bool flush_every_frame)
{
    const bool recording = mEventRecorder && mEventRecorder->IsRecording();
    if (record) {
        if (recording) {
            return;
        }
        ReplaceRecorder(new EventRecorderImpl(mKeyboard, mMouse, mTouch, flush_every_frame));
        SetCurrentRecordingRecorder(mEventRecorder);
        // The platform takes over the recorder's seed, so that the seeds drawn from now on can be
        // repeated in a playback.
        mRandomSeed = mEventRecorder->GetRandomSeed();
        mStartSeed = mRandomSeed;
        return;
    }
    if (!recording) {
        return;
    }
    SetCurrentRecordingRecorder(nullptr);
    ReplaceRecorder(new EventRecorder(mKeyboard, mMouse, mTouch));
}

bool PlatformDesktop::GetEventRecording()
{
    return mEventRecorder && mEventRecorder->IsRecording();
}

bool PlatformDesktop::SteerInput(const std::string& record)
{
    return mEventRecorder != nullptr && mEventRecorder->SteerRecord(record);
}

std::int32_t PlatformDesktop::AttachVirtualGamepad(const std::string& name)
{
    if (!mVirtualGamepads) {
        mVirtualGamepads = std::make_unique<VirtualGamepads>();
    }
    return mVirtualGamepads->Attach(name);
}

bool PlatformDesktop::DetachVirtualGamepad(std::int32_t pad)
{
    // Before the first Attach there is no VirtualGamepads object; this method and the two setters
    // below then return false without making one.
    return mVirtualGamepads && mVirtualGamepads->Detach(pad);
}

bool PlatformDesktop::SetVirtualGamepadButton(std::int32_t pad, const std::string& button, bool down)
{
    return mVirtualGamepads && mVirtualGamepads->SetButton(pad, button, down);
}

bool PlatformDesktop::SetVirtualGamepadAxis(std::int32_t pad, const std::string& axis, float value)
{
    return mVirtualGamepads && mVirtualGamepads->SetAxis(pad, axis, value);
}

void PlatformDesktop::DoEventPlayback(const std::string& file_name)
{
    SetCurrentRecordingRecorder(nullptr);
    auto* playback = new EventPlaybackImpl(mKeyboard, mMouse, mTouch);
    const bool loaded = playback->LoadPlaybackFile(file_name);
    if (!loaded) {
        // A run without the recorded seed would not repeat the recorded one, and a seed of 0 would
        // stop the random generators; the run goes on with real input instead.
        delete playback;
        logger_error << "Playback of " << file_name << " refused; running on real input\n";
        ReplaceRecorder(new EventRecorder(mKeyboard, mMouse, mTouch));
        return;
    }
    ReplaceRecorder(playback);
    mRandomSeed = playback->GetRandomSeed();
    mStartSeed = mRandomSeed;
}

bool PlatformDesktop::IsPlayingBack()
{
    return mEventRecorder && mEventRecorder->IsPlayingBack();
}

bool PlatformDesktop::IsPlaybackFrameSlow()
{
    // The limit is exclusive: a frame of 20 ms is not slow, one of 21 ms is.
    return mEventRecorder && mEventRecorder->IsPlayingBack() && mEventRecorder->GetPlaybackFrameMs() > 20;
}

std::uint32_t PlatformDesktop::GetRandomSeed()
{
    // Returns the present value, then steps it with a linear congruential formula that wraps at 32
    // bits. A seed of 1 is returned as 1, and the next call returns 1103527590. Equal starting
    // values give equal sequences, which playback depends on.
    const std::uint32_t seed = mRandomSeed;
    mRandomSeed = mRandomSeed * 1103515245u + 12345u;
    return seed;
}

// [SECTION] Linux platform and message boxes

std::string PlatformLinux::GetWorkingDir()
{
    std::error_code error;
    const std::string dir = std::filesystem::current_path(error).string();
    // A path of more than 259 bytes gives an empty string too, so callers cannot tell it from a
    // failed read.
    if (error || dir.size() > 259) {
        return std::string();
    }
    return dir;
}

void ShowErrorMessageBox(const std::string& title, const std::string& text)
{
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

void ShowAssertMessageBox(const std::string& file, int line, const std::string& expression)
{
    const std::string text =
        "File: " + file + " at line: " + std::to_string(line) + "\n" + expression + " failed.";
    ShowErrorMessageBox("ASSERT FAILED", text);
}

namespace impl {
IPlatform* GetProgramPlatform()
{
    // Built on the first call, which also installs its file system, and destroyed at program exit.
    // Callers share it and must not delete it.
    static PlatformLinux platform;
    return &platform;
}
} // namespace impl

} // namespace zoru
