#include "zoru/desktop/event_playback_impl.h"

#include "utils/kuvo_assert.h"
#include "utils/string/string_cast.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace zoru {

namespace {
// Number of fields of each record kind the loader checks; unknown kinds are left to the replay,
// which reports them.
const std::map<std::string, size_t>& RecordFieldCounts()
{
    static const std::map<std::string, size_t> counts = {
        {"wf", 1}, {"kd", 2}, {"ku", 2}, {"mm", 2}, {"md", 3},
        {"mu", 3}, {"tm", 3}, {"td", 3}, {"tu", 3}, {"randomseed", 1},
    };
    return counts;
}

bool IsNumber(const std::string& text)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// Empty when the record is whole, else what is wrong with it.
std::string CheckRecord(const std::string& text)
{
    const std::vector<std::string> pieces = kuvo::Split(" ", text);
    if (pieces.empty()) {
        return std::string();
    }
    auto kind = RecordFieldCounts().find(pieces[0]);
    if (kind == RecordFieldCounts().end()) {
        return std::string();
    }
    if (pieces.size() != kind->second + 1) {
        return "record '" + text + "' has the wrong number of fields";
    }
    for (size_t i = 1; i < pieces.size(); ++i) {
        if (!IsNumber(pieces[i])) {
            return "record '" + text + "' holds a field that is not a number";
        }
    }
    return std::string();
}

// The lines of a text; the part after the last line end is a line too when not empty.
std::vector<std::string> SplitLines(const std::string& content)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        lines.push_back(content.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

template <typename T> T Piece(const std::vector<std::string>& pieces, size_t index)
{
    if (index >= pieces.size()) {
        std::printf(
            "Error: EventPlaybackImpl::DoAnEventFromString() trying to parse index: %d for an event that "
            "doesn't exist in the array\n",
            static_cast<int>(index));
        return T();
    }
    return StringToValue<T>(pieces[index]);
}

InputPos PiecePos(const std::vector<std::string>& pieces)
{
    const float x = Piece<float>(pieces, 1);
    const float y = Piece<float>(pieces, 2);
    return InputPos(x, y);
}
} // namespace

EventPlaybackImpl::EventPlaybackImpl(Keyboard* keyboard, Mouse* mouse, Touch* touch)
    : EventRecorder(keyboard, mouse, touch)
{
}

void EventPlaybackImpl::FireKeyDownEvent(int key, int keycode)
{
    if (mFiring) {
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
    while (mPosition < static_cast<int>(mPlaybacks.size()) && mPlaybacks[mPosition].frame == mFrame) {
        if (!mPlaybacks[mPosition].text.empty()) {
            DoAnEventFromString(mPlaybacks[mPosition].text);
        }
        mPosition += 1;
    }
    mFiring = false;
    mFrame += 1;
}

int EventPlaybackImpl::GetPlaybackFrameMs() const
{
    if (mFrame > 1 && mFrame < static_cast<int>(mPlaybacks.size())) {
        return mPlaybacks[mFrame - 2].ms;
    }
    return 0;
}

bool EventPlaybackImpl::LoadPlaybackFile(const std::string& path)
{
    KUVO_ASSERT(mPlaybacks.empty());
    std::string content;
    if (path.empty() || !IPlatform::Instance()->GetFileSystem()->ReadWholeFileAsString(path, content)) {
        std::printf("Error: couldn't read playback file: %s\n", path.c_str());
        return false;
    }

    std::vector<PlaybackEvent> playbacks;
    std::uint32_t seed = 0;
    std::string problem;
    // A file appended event by event starts with an empty line and has no final line end; one
    // written a frame at a time ends every line, so a missing last line end means it was cut short.
    const bool appended_form = content.empty() || content[0] == '\n' || content.rfind("\r\n", 0) == 0;
    if (!appended_form && content.back() != '\n') {
        problem = "its last line is cut short";
    }
    for (const std::string& line : SplitLines(content)) {
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        std::vector<std::string> pieces = kuvo::Split(":", line);
        if (pieces.size() < 2) {
            continue;
        }
        int ms = 0;
        if (pieces[0].find(',') != std::string::npos) {
            std::vector<std::string> parts = kuvo::Split(",", pieces[0]);
            if (!parts.empty()) {
                pieces[0] = parts[0];
            }
            if (parts.size() > 1) {
                parts = kuvo::Split(" ", parts[1]);
            }
            if (!parts.empty()) {
                ms = StringToValue<int>(parts[0]);
            }
        }
        if (!IsNumber(kuvo::RemoveWhiteSpace(pieces[0]))) {
            problem = "line '" + line + "' has no frame number";
        }
        const int frame = StringToValue<int>(pieces[0]);
        for (const std::string& record : kuvo::Split(",", pieces[1])) {
            PlaybackEvent event{frame, ms, TrimString(record)};
            if (problem.empty()) {
                problem = CheckRecord(event.text);
            }
            if (seed == 0 && event.text.rfind("randomseed", 0) == 0) {
                const std::vector<std::string> parts = kuvo::Split(" ", event.text);
                seed = parts.size() > 1 ? StringToValue<std::uint32_t>(parts[1]) : 0;
                std::printf("randomseed: %u\n", seed);
            }
            playbacks.push_back(event);
        }
    }
    if (problem.empty() && seed == 0) {
        problem = "it holds no random seed";
    }
    if (!problem.empty()) {
        std::printf("Error: playback file refused: %s - %s\n", path.c_str(), problem.c_str());
        return false;
    }
    mPlaybacks = std::move(playbacks);
    mRandomSeed = seed;
    return true;
}

void EventPlaybackImpl::DoAnEventFromString(const std::string& text)
{
    if (text.empty()) {
        return;
    }
    const std::vector<std::string> pieces = kuvo::Split(" ", text);
    if (pieces.empty()) {
        return;
    }
    const std::string& kind = pieces[0];
    if (kind == "wf") {
        FireWindowFocusEvent(Piece<bool>(pieces, 1));
    } else if (kind == "mm") {
        FireMouseMoveEvent(PiecePos(pieces));
    } else if (kind == "md") {
        const InputPos pos = PiecePos(pieces);
        FireMouseDownEvent(pos, Piece<int>(pieces, 3));
    } else if (kind == "mu") {
        const InputPos pos = PiecePos(pieces);
        FireMouseUpEvent(pos, Piece<int>(pieces, 3));
    } else if (kind == "kd") {
        const int key = Piece<int>(pieces, 1);
        FireKeyDownEvent(key, Piece<int>(pieces, 2));
    } else if (kind == "ku") {
        const int key = Piece<int>(pieces, 1);
        FireKeyUpEvent(key, Piece<int>(pieces, 2));
    } else if (kind == "tm") {
        const InputPos pos = PiecePos(pieces);
        FireTouchMoveEvent(pos, Piece<int>(pieces, 3));
    } else if (kind == "td") {
        const InputPos pos = PiecePos(pieces);
        FireTouchDownEvent(pos, Piece<int>(pieces, 3));
    } else if (kind == "tu") {
        const InputPos pos = PiecePos(pieces);
        FireTouchUpEvent(pos, Piece<int>(pieces, 3));
    } else {
        std::printf("Error: EventPlaybackImpl::DoAnEventFromString() - unknown event type: %s\n",
                    kind.c_str());
    }
}

} // namespace zoru
