#pragma once
// The text of a playback file: lines "<frame>, <ms> ms : <record>, <record>..." (the time may be left
// out: "<frame>: <record>"), frames rising, the records as desktop/playback_record.h reads them.
// Blank lines and lines starting with '#' are skipped.
//
// A text is refused whole when it holds no random seed, or is cut short or damaged: a once-per-frame
// text (not starting with a line end) whose last line has no line end, a line without exactly one ':'
// after its frame, a frame that is not a whole number up to a month of frames or is smaller than the
// frame before it, or a record of a known kind with a missing, extra or out-of-range field.

#include <cstdint>
#include <string>
#include <vector>

namespace zoru {

struct PlaybackEvent
{
    int frame = 0;
    int ms = 0;
    std::string text; // trimmed
};

// Empty when the text reads whole, with `playbacks` one entry per record in file order (a line of
// blanks gives one empty record) and `seed` the first "randomseed"; else what is wrong, naming the
// line or the record.
std::string ReadPlaybackText(const std::string& content, std::vector<PlaybackEvent>& playbacks,
                             std::uint32_t& seed);

} // namespace zoru
