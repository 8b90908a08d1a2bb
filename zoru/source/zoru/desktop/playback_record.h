#pragma once
// One record of a playback file ("kd 7 100", "kd D", "mm 120 80", "md 120 80 1", "md 120 80 left",
// "randomseed 4242"): reading it with every field checked, and writing the input records the way the
// recorder puts them (keys and buttons as numbers, which any reader of the format takes).
//
// Records: "wf 0|1" window focus; "kd|ku <key> [<keycode>]" key down / up, the key a scancode
// 0..511 or a key name, the keycode when left out the key's on a US layout; "mm x y" mouse move;
// "md|mu x y <button>" mouse button, the button 0..5 or a button name; "tm|td|tu x y <id>" touch;
// "randomseed <seed>" the run's seed. Positions are finite numbers, the other fields whole numbers.

#include "zoru/event_recorder.h"

#include <cstdint>
#include <string>

namespace zoru {

struct PlaybackRecord
{
    enum class Kind {
        NONE,    // an empty record
        UNKNOWN, // a kind this reader does not know; replaying it reports it
        WINDOW_FOCUS,
        KEY_DOWN,
        KEY_UP,
        MOUSE_MOVE,
        MOUSE_DOWN,
        MOUSE_UP,
        TOUCH_MOVE,
        TOUCH_DOWN,
        TOUCH_UP,
        RANDOM_SEED,
    };

    Kind kind = Kind::NONE;
    std::string tag; // the kind as written
    int key = 0;
    int keycode = 0;
    InputPos pos;
    int button = 0; // the mouse button, or the touch id
    bool focus = false;
    std::uint32_t seed = 0;
};

// Reads a trimmed record into `record`. Empty when it reads, else what is wrong, naming the record.
std::string ReadPlaybackRecord(const std::string& text, PlaybackRecord& record);

// "kd 7 100": the scancode and the keycode.
std::string WriteKeyRecord(const char* tag, int key, int keycode);
// "md 12.5 30 1": the button's number (1 left, 2 right, 3 middle, 4 wheel up, 5 wheel down).
std::string WriteButtonRecord(const char* tag, const InputPos& pos, int button);

} // namespace zoru
