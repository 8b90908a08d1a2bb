/*
 * Feeds input records, loaded from a playback file or queued by SteerRecord, to the EventRecorder
 * base as if they were live input. LoadPlaybackFile fills the list, then each call of
 * DoPlaybacksForFrame plays the records of the current frame, followed by the steered ones, and
 * moves the frame on. The key, mouse and touch overrides share the flag mFiring: they pass events
 * to the base only while that call runs, and drop them at other times.
 */
#include "zoru/desktop/event_playback_impl.h"

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/desktop/playback_record.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <cstdio>

namespace zoru {

EventPlaybackImpl::EventPlaybackImpl(Keyboard* keyboard, Mouse* mouse, Touch* touch)
    : EventRecorder(keyboard, mouse, touch)
{
}

void EventPlaybackImpl::FireKeyDownEvent(int key, int keycode)
{
    if (mFiring) {
        // The base is named explicitly, as a plain call would be this override again and recurse
        // without end.
        EventRecorder::FireKeyDownEvent(key, keycode);
    }
}

void EventPlaybackImpl::FireKeyUpEvent(int key, int keycode)
{
    if (mFiring) {
        EventRecorder::FireKeyUpEvent(key, keycode);
    }
}

void EventPlaybackImpl::FireMouseMoveEvent(const InputPos& pos)
{
    if (mFiring) {
        EventRecorder::FireMouseMoveEvent(pos);
    }
}

void EventPlaybackImpl::FireMouseDownEvent(const InputPos& pos, int button)
{
    if (mFiring) {
        EventRecorder::FireMouseDownEvent(pos, button);
    }
}

void EventPlaybackImpl::FireMouseUpEvent(const InputPos& pos, int button)
{
    if (mFiring) {
        EventRecorder::FireMouseUpEvent(pos, button);
    }
}

void EventPlaybackImpl::FireTouchMoveEvent(const InputPos& pos, int id)
{
    if (mFiring) {
        EventRecorder::FireTouchMoveEvent(pos, id);
    }
}

void EventPlaybackImpl::FireTouchDownEvent(const InputPos& pos, int id)
{
    if (mFiring) {
        EventRecorder::FireTouchDownEvent(pos, id);
    }
}

void EventPlaybackImpl::FireTouchUpEvent(const InputPos& pos, int id)
{
    if (mFiring) {
        EventRecorder::FireTouchUpEvent(pos, id);
    }
}

void EventPlaybackImpl::DoPlaybacksForFrame()
{
    mFiring = true;
    // The loop stops at the first record of another frame, so it relies on the records standing in
    // frame order. With frames 5, 5, 7 and mFrame 5, two records are played and mPosition waits on
    // the third until mFrame is 7.
    while (mPosition < static_cast<int>(mPlaybacks.size()) && mPlaybacks[mPosition].frame == mFrame) {
        // A record without text plays nothing but must still be stepped over, or it would hold up
        // those behind it.
        if (!mPlaybacks[mPosition].text.empty()) {
            DoAnEventFromString(mPlaybacks[mPosition].text);
        }
        mPosition += 1;
    }
    std::vector<std::string> steered;
    // Taking the list out first keeps the loop valid if an event's handler steers more input: that
    // lands in the emptied mSteered and is played next frame.
    steered.swap(mSteered);
    for (const std::string& text : steered) {
        DoAnEventFromString(text);
    }
    mFiring = false;
    mFrame += 1;
}

// Queues one record for the next DoPlaybacksForFrame. The text is parsed here just to refuse what
// could not be played; the string itself is queued and parsed again when its turn comes.
bool EventPlaybackImpl::SteerRecord(const std::string& text)
{
    PlaybackRecord record;
    if (!ReadPlaybackRecord(text, record).empty()) {
        return false;
    }
    using Kind = PlaybackRecord::Kind;
    if (record.kind == Kind::NONE || record.kind == Kind::UNKNOWN || record.kind == Kind::RANDOM_SEED) {
        return false;
    }
    // DoPlaybacksForFrame empties the list, so its size counts the records waiting for one frame.
    if (mSteered.size() >= kMostSteeredRecordsPerFrame) {
        // A script looping on its input inside its time budget once queued millions of records.
        if (!mSteeringCapSaid) {
            mSteeringCapSaid = true;
            logger_error << "Steering - more than " << kMostSteeredRecordsPerFrame
                         << " input records for one frame: the rest are dropped (said once)\n";
        }
        return false;
    }
    mSteered.push_back(text);
    return true;
}

int EventPlaybackImpl::GetPlaybackFrameMs() const
{
    // The bounds keep the index `mFrame - 2` inside the list: with four records, mFrame 2 reads
    // record 0, mFrame 3 reads record 1, and 1 or 4 gives 0.
    if (mFrame > 1 && mFrame < static_cast<int>(mPlaybacks.size())) {
        return mPlaybacks[mFrame - 2].ms;
    }
    return 0;
}

bool EventPlaybackImpl::LoadPlaybackFile(const std::string& path)
{
    // Neither mFrame nor mPosition is set back here, so a second file would not start from its
    // beginning.
    KUVO_ASSERT(mPlaybacks.empty());
    std::string content;
    if (path.empty() || !IPlatform::Instance()->GetFileSystem()->ReadWholeFileAsString(path, content)) {
        std::printf("Error: couldn't read playback file: %s\n", path.c_str());
        return false;
    }
    // Read into locals, so a refused file leaves mPlaybacks and mRandomSeed as they were.
    std::vector<PlaybackEvent> playbacks;
    std::uint32_t seed = 0;
    const std::string problem = ReadPlaybackText(content, playbacks, seed);
    if (!problem.empty()) {
        std::printf("Error: playback file refused: %s - %s\n", path.c_str(), problem.c_str());
        return false;
    }
    std::printf("randomseed: %u\n", seed);
    mPlaybacks = std::move(playbacks);
    mRandomSeed = seed;
    return true;
}

// Plays one record by calling the Fire methods above, so mFiring must be set for key, mouse and
// touch events to get through. A record that cannot be read is reported and skipped, and the rest
// of the frame goes on.
void EventPlaybackImpl::DoAnEventFromString(const std::string& text)
{
    PlaybackRecord record;
    const std::string problem = ReadPlaybackRecord(text, record);
    if (!problem.empty()) {
        std::printf("Error: EventPlaybackImpl::DoAnEventFromString() - %s\n", problem.c_str());
        return;
    }
    using Kind = PlaybackRecord::Kind;
    switch (record.kind) {
    case Kind::WINDOW_FOCUS:
        return FireWindowFocusEvent(record.focus);
    case Kind::KEY_DOWN:
        return FireKeyDownEvent(record.key, record.keycode);
    case Kind::KEY_UP:
        return FireKeyUpEvent(record.key, record.keycode);
    case Kind::MOUSE_MOVE:
        return FireMouseMoveEvent(record.pos);
    case Kind::MOUSE_DOWN:
        return FireMouseDownEvent(record.pos, record.button);
    case Kind::MOUSE_UP:
        return FireMouseUpEvent(record.pos, record.button);
    // For the touch kinds `record.button` carries the touch id.
    case Kind::TOUCH_MOVE:
        return FireTouchMoveEvent(record.pos, record.button);
    case Kind::TOUCH_DOWN:
        return FireTouchDownEvent(record.pos, record.button);
    case Kind::TOUCH_UP:
        return FireTouchUpEvent(record.pos, record.button);
    case Kind::UNKNOWN:
    case Kind::RANDOM_SEED: // read once, when the file loads; not an event to play
        std::printf("Error: EventPlaybackImpl::DoAnEventFromString() - unknown event type: %s\n",
                    record.tag.c_str());
        return;
    case Kind::NONE:
        return;
    }
}

} // namespace zoru
