// libFuzzer target for the playback file reader (scripts/fuzz-playback.sh builds and runs it; the
// normal build replays its corpus). The input is the file's text.
//
// Besides the sanitizers' own checks, an accepted file is held to what the replay relies on: a seed,
// frames that never fall, and every record reading again into values the keyboard and the mouse take
// (keys 0..511, buttons 0..5, finite positions). A refused file leaves no records behind.

#include "zoru/desktop/playback_file.h"
#include "zoru/desktop/playback_record.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void CheckRecord(const zoru::PlaybackRecord& record)
{
    using Kind = zoru::PlaybackRecord::Kind;
    Require(std::isfinite(record.pos.x) && std::isfinite(record.pos.y));
    if (record.kind == Kind::KEY_DOWN || record.kind == Kind::KEY_UP) {
        Require(record.key >= 0 && record.key < zoru::Keyboard::KEY_COUNT);
    }
    if (record.kind == Kind::MOUSE_DOWN || record.kind == Kind::MOUSE_UP) {
        Require(record.button >= 0 && record.button < zoru::Mouse::BUTTON_COUNT);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::vector<zoru::PlaybackEvent> playbacks;
    std::uint32_t seed = 0;
    if (!zoru::ReadPlaybackText(content, playbacks, seed).empty()) {
        Require(playbacks.empty());
        return 0;
    }
    Require(seed != 0);
    int frame = 0;
    for (const zoru::PlaybackEvent& event : playbacks) {
        Require(event.frame >= frame);
        frame = event.frame;
        zoru::PlaybackRecord record;
        Require(zoru::ReadPlaybackRecord(event.text, record).empty());
        CheckRecord(record);
    }
    return 0;
}
