#pragma once
// zoru::EventPlaybackImpl: the playback recorder. It blocks real keyboard, mouse and touch input and
// instead replays, frame by frame, the records of a playback file written by the recording recorder
// (desktop/event_recorder_impl.h). Window focus changes and joysticks keep working.
//
// A file is refused as a whole, with a message naming the line or the record, when it cannot be read,
// holds no random seed, or is cut short or damaged: a once-per-frame file whose last line has no line
// end, a line without exactly one ':' after its frame, a frame that is not a whole number up to a
// month of frames or is smaller than the frame before it, or a record of a known kind with a missing,
// extra or out-of-range field (desktop/playback_file.h). A refused file loads nothing.

#include "zoru/desktop/playback_file.h"
#include "zoru/event_recorder.h"

#include <string>
#include <vector>

namespace zoru {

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

    // Replays the records of the frame now starting, in file order, then the steered ones in the order
    // they were queued.
    void DoPlaybacksForFrame() override;
    bool SteerRecord(const std::string& text) override;
    int GetPlaybackFrameMs() const override;

    // Loads the file through the platform's file system; false, with a message, when it is
    // refused. Loading twice is an assertion.
    bool LoadPlaybackFile(const std::string& path);
    // Replays one record such as "kd D" or "kd 7 100"; a damaged one is reported and does nothing.
    void DoAnEventFromString(const std::string& text);

    const std::vector<PlaybackEvent>& GetPlaybacks() const { return mPlaybacks; }

private:
    bool mFiring = false;
    int mFrame = 0;
    std::vector<PlaybackEvent> mPlaybacks;
    int mPosition = 0;
    std::vector<std::string> mSteered;
    bool mSteeringCapSaid = false;
};

} // namespace zoru
