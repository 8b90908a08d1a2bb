#pragma once
// zoru::EventRecorderImpl: the recording recorder. It forwards every input event like the
// pass-through recorder and writes it, frame by frame, into a playback file under
// "??REC/playbacks/", together with the run's random seed.
//
// File: one line per frame, "<frame>, <ms> ms : <record>, <record>..." with records such as
// "kd D" (key down, by name; the keycode follows only when the layout gave another than the US one,
// and keys without a name are written "kd <scancode> <keycode>"), "mm 123.5 67.25" (mouse move),
// "md x y left" (mouse button by name), "wf 1" (window focus) and "randomseed <seed>" in frame 0.
//
// Once per frame (the default) the file stays open and each frame adds one line; with flushing every
// event is appended to the file at once, so the file begins with an empty line and has no final
// line end.

#include "zoru/event_recorder.h"
#include "zoru/fileio/file_stream.h"

#include <string>
#include <vector>

namespace zoru {

class EventRecorderImpl : public EventRecorder
{
public:
    // Chooses a file name that no earlier recording uses and, once per frame, opens the file.
    EventRecorderImpl(Keyboard* keyboard, Mouse* mouse, Touch* touch, bool flush_every_frame);
    // Finishes the recording.
    ~EventRecorderImpl() override;

    bool IsRecording() const override { return true; }
    // Queues the "randomseed" record the first time a seed is chosen.
    std::uint32_t GetRandomSeed() override;

    void FireWindowFocusEvent(bool focus) override;
    void FireKeyDownEvent(int key, int keycode) override;
    void FireKeyUpEvent(int key, int keycode) override;
    void FireMouseMoveEvent(const InputPos& pos) override;
    void FireMouseDownEvent(const InputPos& pos, int button) override;
    void FireMouseUpEvent(const InputPos& pos, int button) override;
    void FireTouchMoveEvent(const InputPos& pos, int id) override;
    void FireTouchDownEvent(const InputPos& pos, int id) override;
    void FireTouchUpEvent(const InputPos& pos, int id) override;

    void SetFilename(const std::string& filename) override { mFilename = filename; }
    void StartOfFrame(float time) override { mFrameStartTime = time; }
    void EndOfFrame(float time) override;
    // Writes the frame in progress and closes the file.
    void Finish() override;

    const std::string& GetFilename() const { return mFilename; }

    // "??REC/playbacks/<yymmdd-HHMMSS>-playback-<n>.zoru_plbk" for the local time now.
    static std::string MakeFilename(int number);

private:
    void Record(const std::string& text);
    void FlushEvents();
    std::string JoinEvents() const;

    std::vector<std::string> mEvents;
    std::string mFilename;
    WriteStream mStream;
    bool mFlushEveryFrame = false;
    int mFrameCount = 0;
    float mFrameStartTime = 0.0f;
    bool mNewLinePending = true;
};

} // namespace zoru
