#pragma once
// The hand-drawn pixel glyph set of the game's pixel font: printable ASCII and the Latin-1 letters and
// signs, each a small bitmap in a cell of 11 rows (rows 0 and 1 hold capital accents, capitals and
// digits stand on rows 2 to 8 with the baseline under row 8, descenders use rows 9 and 10).

#include <string>
#include <vector>

struct DrawnGlyph
{
    int code = 0;
    int width = 0;                 // pixels; the advance is one more
    std::vector<std::string> rows; // 11 rows of `width` characters, '#' set
};

// Every glyph of the set, in code order.
std::vector<DrawnGlyph> DrawnGlyphs();

constexpr int kDrawnCellHeight = 11;
