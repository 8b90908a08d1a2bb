/*
 * Turns a run's input into text records and writes them to a playback file, frame after frame. A
 * Fire method first hands the event to the base class and then passes its record to Record, which
 * queues it in mEvents. From there two paths lead to disk: by default EndOfFrame writes the queue
 * as one line to the stream opened in the constructor, while with flushing FlushEvents appends to
 * the file right after the event. StartOfFrame must come before the frame's events, because the
 * milliseconds in a line are counted from it.
 */
#include "zoru/desktop/event_recorder_impl.h"

#include "zoru/desktop/playback_record.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/ifile_device.h"
#include "zoru/iplatform.h"

#include <ctime>
#include <random>
#include <set>
#include <sstream>

namespace zoru {

namespace {
// Write flags: a raw file from the start, and text appended.
constexpr std::uint32_t FLAGS_ONCE_PER_FRAME = write_flags::WRITE;
constexpr std::uint32_t FLAGS_FLUSH = write_flags::APPEND | write_flags::TEXT;

// Names handed out in this run: a file written from the start may not exist on disk until it is
// closed, so the disk alone cannot tell that a name is taken.
std::set<std::string>& UsedFilenames()
{
    static std::set<std::string> names;
    return names;
}

// Joins the tag and the fields with single spaces through a stream with default settings, so a
// fractional number keeps six significant digits: 1234.567 is written as 1234.57.
template <typename... Fields> std::string MakeRecord(const char* tag, const Fields&... fields)
{
    std::ostringstream text;
    text << tag;
    ((text << ' ' << fields), ...);
    return text.str();
}

int ElapsedMs(float now, float start)
{
    // The cast drops the fraction: a start of 2.0 and a now of 2.0625 make 62.5, which becomes 62.
    return static_cast<int>((now - start) * 1000.0f);
}

FileSystem* Files()
{
    return IPlatform::Instance()->GetFileSystem();
}

// Two recordings must never share a file: a name in use, on disk or earlier in this run, is
// drawn again.
std::string ChooseUnusedFilename()
{
    // Static, so it is seeded once per run and a second recorder continues the sequence instead of
    // starting a new one.
    static std::minstd_rand numbers(std::random_device{}());
    std::string name;
    for (int attempt = 0; attempt < 10000; ++attempt) {
        name = EventRecorderImpl::MakeFilename(static_cast<int>(numbers() % 10000));
        if (!UsedFilenames().count(name) && !Files()->DoesExist(name)) {
            break;
        }
    }
    UsedFilenames().insert(name);
    return name;
}
} // namespace

std::string EventRecorderImpl::MakeFilename(int number)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // Six two-digit parts and a dash make 13 characters, which fit the buffer. The stamp counts
    // whole seconds, so names made within the same second differ by their number alone.
    std::strftime(stamp, sizeof(stamp), "%y%m%d-%H%M%S", &local);
    return std::string("??REC/playbacks/") + stamp + "-playback" + "-" + std::to_string(number) +
           ".zoru_plbk";
}

EventRecorderImpl::EventRecorderImpl(Keyboard* keyboard, Mouse* mouse, Touch* touch, bool flush_every_frame)
    : EventRecorder(keyboard, mouse, touch), mFilename(ChooseUnusedFilename()),
      mFlushEveryFrame(flush_every_frame)
{
    // With flushing the stream stays unopened, because FlushEvents opens the file by name for
    // itself.
    if (!mFlushEveryFrame) {
        mStream = Files()->Write(mFilename, FLAGS_ONCE_PER_FRAME, LOCATION_WORKING_DIR);
    }
}

EventRecorderImpl::~EventRecorderImpl()
{
    Finish();
}

std::uint32_t EventRecorderImpl::GetRandomSeed()
{
    // Zero stands for no seed yet, so this must be read before the base call, which may choose
    // one. The record is queued without a flush; with flushing it goes out with the next event or
    // at the end of the frame.
    const bool is_new = mRandomSeed == 0;
    const std::uint32_t seed = EventRecorder::GetRandomSeed();
    if (is_new) {
        mEvents.push_back(MakeRecord("randomseed", seed));
    }
    return seed;
}

void EventRecorderImpl::Record(const std::string& text)
{
    mEvents.push_back(text);
    FlushEvents();
}

void EventRecorderImpl::FireWindowFocusEvent(bool focus)
{
    // Forwarding comes first, here and in the other Fire methods. If handling the event asks for
    // the first seed, the "randomseed" record therefore stands ahead of this one.
    EventRecorder::FireWindowFocusEvent(focus);
    Record(MakeRecord("wf", focus ? 1 : 0));
}

void EventRecorderImpl::FireKeyDownEvent(int key, int keycode)
{
    EventRecorder::FireKeyDownEvent(key, keycode);
    Record(WriteKeyRecord("kd", key, keycode));
}

void EventRecorderImpl::FireKeyUpEvent(int key, int keycode)
{
    EventRecorder::FireKeyUpEvent(key, keycode);
    Record(WriteKeyRecord("ku", key, keycode));
}

void EventRecorderImpl::FireMouseMoveEvent(const InputPos& pos)
{
    EventRecorder::FireMouseMoveEvent(pos);
    Record(MakeRecord("mm", pos.x, pos.y));
}

void EventRecorderImpl::FireMouseDownEvent(const InputPos& pos, int button)
{
    EventRecorder::FireMouseDownEvent(pos, button);
    Record(WriteButtonRecord("md", pos, button));
}

void EventRecorderImpl::FireMouseUpEvent(const InputPos& pos, int button)
{
    EventRecorder::FireMouseUpEvent(pos, button);
    Record(WriteButtonRecord("mu", pos, button));
}

void EventRecorderImpl::FireTouchMoveEvent(const InputPos& pos, int id)
{
    EventRecorder::FireTouchMoveEvent(pos, id);
    Record(MakeRecord("tm", pos.x, pos.y, id));
}

void EventRecorderImpl::FireTouchDownEvent(const InputPos& pos, int id)
{
    EventRecorder::FireTouchDownEvent(pos, id);
    Record(MakeRecord("td", pos.x, pos.y, id));
}

void EventRecorderImpl::FireTouchUpEvent(const InputPos& pos, int id)
{
    EventRecorder::FireTouchUpEvent(pos, id);
    Record(MakeRecord("tu", pos.x, pos.y, id));
}

std::string EventRecorderImpl::JoinEvents() const
{
    std::string text;
    for (size_t i = 0; i < mEvents.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += mEvents[i];
    }
    return text;
}

void EventRecorderImpl::FlushEvents()
{
    if (!mFlushEveryFrame) {
        return;
    }
    WriteStream file = Files()->Write(mFilename, FLAGS_FLUSH, LOCATION_WORKING_DIR);
    std::string text;
    // The first write of a frame starts a new line and later ones continue it. In frame 3, 16 ms
    // in, "kd D" is written as a line break and "3, 16 ms : kd D"; a following "ku D" adds ", ku
    // D".
    if (mNewLinePending) {
        const float now = IPlatform::Instance()->GetTimeFloat();
        text = "\n" + std::to_string(mFrameCount) + ", " + std::to_string(ElapsedMs(now, mFrameStartTime)) +
               " ms : ";
        mNewLinePending = false;
    } else {
        text = ", ";
    }
    // With an empty queue the prepared text is dropped, so a frame without records leaves no line
    // and the call from EndOfFrame adds no stray comma.
    if (!mEvents.empty()) {
        text += JoinEvents();
        file.Write(text);
        mEvents.clear();
    }
    file.Close();
}

void EventRecorderImpl::EndOfFrame(float time)
{
    if (mFlushEveryFrame) {
        // The flush must precede the count, so that a record still queued, such as the seed, is
        // written under the frame it belongs to.
        FlushEvents();
        mFrameCount += 1;
        mNewLinePending = true;
        return;
    }
    // A frame without records still gets its line, so the frame numbers in this mode run without
    // gaps.
    mStream.Write(std::to_string(mFrameCount) + ", " + std::to_string(ElapsedMs(time, mFrameStartTime)) +
                  " ms : " + JoinEvents() + "\n");
    mEvents.clear();
    mFrameCount += 1;
}

void EventRecorderImpl::Finish()
{
    EndOfFrame(IPlatform::Instance()->GetTimeFloat());
    mStream.Close();
}

} // namespace zoru
