#pragma once
// zoru::EventPlaybackImpl: the playback recorder. It blocks real keyboard, mouse and touch input and
// instead replays, frame by frame, the records of a playback file written by the recording recorder
// (desktop/event_recorder_impl.h). Window focus changes and joysticks keep working.
//
// A file is refused as a whole, with a message, when it cannot be read, holds no random seed, or is
// cut short: a once-per-frame file whose last line has no line end, or a record of a known kind
// that lacks a field or holds a field that is not a number. A refused file loads nothing.

#include "zoru/event_recorder.h"

#include <string>
#include <vector>

namespace zoru {

struct PlaybackEvent
{
    int frame = 0;
    int ms = 0;
    std::string text; // trimmed
};

class EventPlaybackImpl : public EventRecorder
{
public:
    EventPlaybackImpl(Keyboard* keyboard, Mouse* mouse, Touch* touch);

    bool IsPlayingBack() const override { return true; }
    // The seed read from the file; 0 when none was loaded.
    std::uint32_t GetRandomSeed() override { return mRandomSeed; }

    // Input reaches the devices only while a frame is being replayed.
    void FireKeyDownEvent(int key, int keycode) override;
    void FireKeyUpEvent(int key, int keycode) override;
    void FireMouseMoveEvent(const InputPos& pos) override;
    void FireMouseDownEvent(const InputPos& pos, int button) override;
    void FireMouseUpEvent(const InputPos& pos, int button) override;
    void FireTouchMoveEvent(const InputPos& pos, int id) override;
    void FireTouchDownEvent(const InputPos& pos, int id) override;
    void FireTouchUpEvent(const InputPos& pos, int id) override;

    // Replays the records of the frame now starting, in file order.
    void DoPlaybacksForFrame() override;
    int GetPlaybackFrameMs() const override;

    // Loads the file through the platform's file system; false, with a message, when it is
    // refused. Loading twice is an assertion.
    bool LoadPlaybackFile(const std::string& path);
    // Replays one record such as "kd 4 97".
    void DoAnEventFromString(const std::string& text);

    const std::vector<PlaybackEvent>& GetPlaybacks() const { return mPlaybacks; }

private:
    bool mFiring = false;
    int mFrame = 0;
    std::vector<PlaybackEvent> mPlaybacks;
    int mPosition = 0;
};

} // namespace zoru
