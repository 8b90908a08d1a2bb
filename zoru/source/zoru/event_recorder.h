#pragma once
// zoru::EventRecorder: the recorder between the event pump and the keyboard, mouse and touch
// objects. This base class only forwards (the pass-through recorder); the recording recorder
// (desktop/event_recorder_impl.h) also writes every frame's events and the run's random seed into a
// playback file, and the playback recorder (desktop/event_playback_impl.h) replays such a file
// instead of real input.

#include "utils/math/vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zoru {

class Joystick;
class Keyboard;
class Mouse;
class Touch;

using InputPos = kuvo::math::CVector2<float>;

class EventRecorder
{
public:
    // The devices are not owned; a null device makes its events do nothing.
    EventRecorder(Keyboard* keyboard, Mouse* mouse, Touch* touch);
    virtual ~EventRecorder() = default;

    virtual bool IsRecording() const { return false; }
    virtual bool IsPlayingBack() const { return false; }
    // Chosen from the clock on first call, then kept.
    virtual std::uint32_t GetRandomSeed();

    // Reaches the application directly; also during playback.
    virtual void FireWindowFocusEvent(bool focus);
    virtual void FireKeyDownEvent(int key, int keycode);
    virtual void FireKeyUpEvent(int key, int keycode);
    virtual void FireMouseMoveEvent(const InputPos& pos);
    virtual void FireMouseDownEvent(const InputPos& pos, int button);
    virtual void FireMouseUpEvent(const InputPos& pos, int button);
    virtual void FireTouchMoveEvent(const InputPos& pos, int id);
    virtual void FireTouchDownEvent(const InputPos& pos, int id);
    virtual void FireTouchUpEvent(const InputPos& pos, int id);
    // Reaches the attached joystick, if any; never recorded.
    virtual void FireJoystickButtonDownEvent(int button);
    virtual void FireJoystickButtonUpEvent(int button);

    virtual void SetFilename(const std::string& filename) {}
    // Frame brackets, with the platform's time in seconds.
    virtual void StartOfFrame(float time) {}
    virtual void EndOfFrame(float time) {}
    // Replays the records of the frame now starting (playback only).
    virtual void DoPlaybacksForFrame() {}
    virtual int GetPlaybackFrameMs() const { return 0; }
    // Queues an input record ("kd W", "mm 200 120") that a steering script decided on while the
    // playback runs; it is replayed at the start of the next frame, after that frame's own records.
    // False for a record that does not read or is no input, without a playback, and past the most
    // records one frame takes.
    static constexpr std::size_t kMostSteeredRecordsPerFrame = 256;
    virtual bool SteerRecord(const std::string& text) { return false; }
    // Writes what is pending and closes the file (recording only).
    virtual void Finish() {}

protected:
    Keyboard* mKeyboard = nullptr;
    Mouse* mMouse = nullptr;
    Touch* mTouch = nullptr;
    Joystick* mJoystick = nullptr;
    std::uint32_t mRandomSeed = 0;
};

// The recording recorder in use, or null; set by the platform.
void SetCurrentRecordingRecorder(EventRecorder* recorder);
EventRecorder* GetCurrentRecordingRecorder();
// Finishes the current recording, so that its file is complete (for example before the program
// ends abnormally). Nothing without a recording.
void FinishRecording();

} // namespace zoru
