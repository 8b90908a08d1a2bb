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
    std::vector<std::string> rows; // a row of `width` characters per cell row, '#' set
};

// A glyph drawn as rows separated by '/' ('#' set), its first row at `top` in a cell of cell_height rows.
DrawnGlyph GlyphFromRows(int code, int top, const char* rows, int cell_height);

// Every glyph of the set, in code order.
std::vector<DrawnGlyph> DrawnGlyphs();

constexpr int kDrawnCellHeight = 11;

// The compact set of the game log, whose lines stand 7.5 GUI units apart: cells of 7 rows, capitals and
// digits on rows 0 to 4 with the baseline under row 4, small letters from row 2, descenders on rows 5 and
// 6. The Latin-1 letters are their base letters (no room for accents).
std::vector<DrawnGlyph> SmallGlyphs();

constexpr int kSmallCellHeight = 7;
