/*
 * Turns bitmaps written as text into glyphs of one fixed cell height. GlyphFromRows does the
 * parsing, and DrawnGlyphs runs it over the tables of ASCII characters and Latin-1 signs, filling
 * a map keyed by code. Only then does it build the accented letters, because Compose works on a
 * finished base glyph taken from that map and adds two rows of accent pixels to a copy. The map
 * also puts the result in code order, whatever the order of the tables. The tables are constant
 * and nothing is kept between calls, so each call builds the whole set anew.
 */
#include "drawn_glyphs.h"

#include <algorithm>
#include <map>

namespace {

// A glyph as drawn: its first row in the cell and its rows separated by '/'; '#' is set.
struct Drawing
{
    // The key under which DrawnGlyphs stores the glyph; of two drawings with the same code only
    // the later one would survive.
    int code;
    // Counted from 0 at the top of the cell. The comma has kCap + 5 = 7, so its three rows land on
    // rows 7, 8 and 9, the last one below the baseline.
    int top;
    // The widest row sets the glyph's width; shorter rows are filled with clear pixels on the
    // right. Rows that would fall below the cell are dropped without an error, so top plus the
    // number of rows should stay within kDrawnCellHeight.
    const char* rows;
};

// The two rows left free above it are exactly what an accent needs: Compose places accents at the
// letter's top minus 2, which is row 0 for a capital.
constexpr int kCap = 2; // the cell row of a capital's top
// Five rows from here end on row 8, the same last row as a seven-row capital from kCap, so both
// stand on one baseline. Accents over small letters take rows 2 and 3.
constexpr int kX = 4;   // the cell row of a small letter's top

// clang-format off
constexpr Drawing kAscii[] = {
    {' ', kCap, "..."},
    {'!', kCap, "#/#/#/#/#/./#"},
    {'"', kCap, "#.#/#.#"},
    {'#', kCap + 1, ".#.#./#####/.#.#./#####/.#.#."},
    {'$', kCap, "..#../.####/#.#../.###./..#.#/####./..#.."},
    {'%', kCap, "##.../##..#/...#./..#../.#.../#..##/...##"},
    {'&', kCap, ".##../#..#./#.#../.#.../#.#.#/#..#./.##.#"},
    {'\'', kCap, "#/#"},
    {'(', kCap, "..#/.#./#../#../#../.#./..#"},
    {')', kCap, "#../.#./..#/..#/..#/.#./#.."},
    {'*', kCap + 1, "..#../#.#.#/.###./#.#.#/..#.."},
    {'+', kCap + 1, "..#../..#../#####/..#../..#.."},
    {',', kCap + 5, ".#/.#/#."},
    {'-', kCap + 3, "####"},
    {'.', kCap + 6, "#"},
    {'/', kCap, "....#/...#./...#./..#../.#.../.#.../#...."},
    {'0', kCap, ".###./#...#/#..##/#.#.#/##..#/#...#/.###."},
    {'1', kCap, ".#./##./.#./.#./.#./.#./###"},
    {'2', kCap, ".###./#...#/....#/...#./..#../.#.../#####"},
    {'3', kCap, "####./....#/....#/.###./....#/....#/####."},
    {'4', kCap, "...#./..##./.#.#./#..#./#####/...#./...#."},
    {'5', kCap, "#####/#..../####./....#/....#/#...#/.###."},
    {'6', kCap, ".###./#..../#..../####./#...#/#...#/.###."},
    {'7', kCap, "#####/....#/...#./..#../.#.../.#.../.#..."},
    {'8', kCap, ".###./#...#/#...#/.###./#...#/#...#/.###."},
    {'9', kCap, ".###./#...#/#...#/.####/....#/....#/.###."},
    {':', kCap + 2, "#/./././#"},
    {';', kCap + 2, ".#/../../.#/.#/#."},
    {'<', kCap, "...#/..#./.#../#.../.#../..#./...#"},
    {'=', kCap + 2, "#####/...../#####"},
    {'>', kCap, "#.../.#../..#./...#/..#./.#../#..."},
    {'?', kCap, ".###./#...#/....#/...#./..#../...../..#.."},
    {'@', kCap, ".###./#...#/#.###/#.#.#/#.###/#..../.###."},
    {'A', kCap, ".###./#...#/#...#/#####/#...#/#...#/#...#"},
    {'B', kCap, "####./#...#/#...#/####./#...#/#...#/####."},
    {'C', kCap, ".###./#...#/#..../#..../#..../#...#/.###."},
    {'D', kCap, "####./#...#/#...#/#...#/#...#/#...#/####."},
    {'E', kCap, "#####/#..../#..../####./#..../#..../#####"},
    {'F', kCap, "#####/#..../#..../####./#..../#..../#...."},
    {'G', kCap, ".###./#...#/#..../#.###/#...#/#...#/.####"},
    {'H', kCap, "#...#/#...#/#...#/#####/#...#/#...#/#...#"},
    {'I', kCap, "###/.#./.#./.#./.#./.#./###"},
    {'J', kCap, "..###/...#./...#./...#./...#./#..#./.##.."},
    {'K', kCap, "#...#/#..#./#.#../##.../#.#../#..#./#...#"},
    {'L', kCap, "#..../#..../#..../#..../#..../#..../#####"},
    {'M', kCap, "#...#/##.##/#.#.#/#.#.#/#...#/#...#/#...#"},
    {'N', kCap, "#...#/##..#/##..#/#.#.#/#..##/#..##/#...#"},
    {'O', kCap, ".###./#...#/#...#/#...#/#...#/#...#/.###."},
    {'P', kCap, "####./#...#/#...#/####./#..../#..../#...."},
    {'Q', kCap, ".###./#...#/#...#/#...#/#.#.#/#..#./.##.#"},
    {'R', kCap, "####./#...#/#...#/####./#.#../#..#./#...#"},
    {'S', kCap, ".###./#...#/#..../.###./....#/#...#/.###."},
    {'T', kCap, "#####/..#../..#../..#../..#../..#../..#.."},
    {'U', kCap, "#...#/#...#/#...#/#...#/#...#/#...#/.###."},
    {'V', kCap, "#...#/#...#/#...#/#...#/#...#/.#.#./..#.."},
    {'W', kCap, "#...#/#...#/#...#/#.#.#/#.#.#/##.##/#...#"},
    {'X', kCap, "#...#/#...#/.#.#./..#../.#.#./#...#/#...#"},
    {'Y', kCap, "#...#/#...#/.#.#./..#../..#../..#../..#.."},
    {'Z', kCap, "#####/....#/...#./..#../.#.../#..../#####"},
    {'[', kCap, "###/#../#../#../#../#../###"},
    {'\\', kCap, "#..../.#.../.#.../..#../...#./...#./....#"},
    {']', kCap, "###/..#/..#/..#/..#/..#/###"},
    {'^', kCap, "..#../.#.#./#...#"},
    {'_', kCap + 7, "#####"},
    {'`', kCap, "#./.#"},
    {'a', kX, ".###./....#/.####/#...#/.####"},
    {'b', kCap, "#..../#..../####./#...#/#...#/#...#/####."},
    {'c', kX, ".####/#..../#..../#..../.####"},
    {'d', kCap, "....#/....#/.####/#...#/#...#/#...#/.####"},
    {'e', kX, ".###./#...#/#####/#..../.####"},
    {'f', kCap, ".##/#../###/#../#../#../#.."},
    {'g', kX, ".####/#...#/#...#/#...#/.####/....#/.###."},
    {'h', kCap, "#..../#..../####./#...#/#...#/#...#/#...#"},
    {'i', kCap, "#/./#/#/#/#/#"},
    {'j', kCap, "..#/.../..#/..#/..#/..#/..#/..#/##."},
    {'k', kCap, "#.../#.../#..#/#.#./##../#.#./#..#"},
    {'l', kCap, "#./#./#./#./#./#./.#"},
    {'m', kX, "####./#.#.#/#.#.#/#.#.#/#.#.#"},
    {'n', kX, "####./#...#/#...#/#...#/#...#"},
    {'o', kX, ".###./#...#/#...#/#...#/.###."},
    {'p', kX, "####./#...#/#...#/#...#/####./#..../#...."},
    {'q', kX, ".####/#...#/#...#/#...#/.####/....#/....#"},
    {'r', kX, "#.##/##../#.../#.../#..."},
    {'s', kX, ".####/#..../.###./....#/####."},
    {'t', kCap + 1, ".#../###./.#../.#../.#../..##"},
    {'u', kX, "#...#/#...#/#...#/#...#/.####"},
    {'v', kX, "#...#/#...#/#...#/.#.#./..#.."},
    {'w', kX, "#...#/#...#/#.#.#/#.#.#/.#.#."},
    {'x', kX, "#...#/.#.#./..#../.#.#./#...#"},
    {'y', kX, "#...#/#...#/#...#/#...#/.####/....#/.###."},
    {'z', kX, "#####/...#./..#../.#.../#####"},
    {'{', kCap, "..##/.#../.#../#.../.#../.#../..##"},
    {'|', kCap, "#/#/#/#/#/#/#/#"},
    {'}', kCap, "##../..#./..#./...#/..#./..#./##.."},
    {'~', kCap + 2, ".##.#/#.##."},
};

// The Latin-1 signs and the letters that are not an accent over an ASCII letter.
constexpr Drawing kLatinSigns[] = {
    {0xA0, kCap, "..."},
    {0xA1, kCap + 2, "#/./#/#/#/#/#"},
    {0xA2, kCap + 1, "..#../.####/#.#../#.#../#.#../.####/..#.."},
    {0xA3, kCap, "..##./.#..#/.#.../###../.#.../.#.../#####"},
    {0xA4, kCap + 1, "#...#/.###./.#.#./.###./#...#"},
    {0xA5, kCap, "#...#/.#.#./..#../#####/..#../#####/..#.."},
    {0xA6, kCap, "#/#/#/./#/#/#"},
    {0xA7, kCap, ".###./#..../.###./#...#/.###./....#/.###."},
    {0xA8, kCap, "#.#"},
    {0xA9, kCap, ".###./#...#/#.###/#.#../#.###/#...#/.###."},
    {0xAA, kCap, ".##/#.#/.##/.../###"},
    {0xAB, kX, "..#.#/.#.#./#.#../.#.#./..#.#"},
    {0xAC, kCap + 3, "#####/....#"},
    {0xAD, kCap + 3, "####"},
    {0xAE, kCap, ".###./#...#/#.#.#/#.##./#.#.#/#...#/.###."},
    {0xAF, kCap, "#####"},
    {0xB0, kCap, ".#./#.#/.#."},
    {0xB1, kCap + 1, "..#../..#../#####/..#../..#../#####"},
    {0xB2, kCap, "##./..#/.#./###"},
    {0xB3, kCap, "###/..#/.##/..#/###"},
    {0xB4, kCap, ".#/#."},
    {0xB5, kX, "#...#/#...#/#...#/#..##/###.#/#..../#...."},
    {0xB6, kCap, ".####/###.#/###.#/.##.#/..#.#/..#.#/..#.#"},
    {0xB7, kCap + 3, "#"},
    {0xB8, kCap + 7, ".#/#."},
    {0xB9, kCap, ".#./##./.#./###"},
    {0xBA, kCap, ".#./#.#/.#./.../###"},
    {0xBB, kX, "#.#../.#.#./..#.#/.#.#./#.#.."},
    {0xBC, kCap, "#...#/#..#./#.#../..#.#/.#.##/#..##/....#"},
    {0xBD, kCap, "#...#/#..#./#.#../..##./.#..#/#..#./...##"},
    {0xBE, kCap, "##..#/.#.#./##.../..#.#/.#.##/#..##/....#"},
    {0xBF, kCap + 2, "..#../...../..#../.#.../#..../#...#/.###."},
    {0xC6, kCap, ".####/#.#../#.#../####./#.#../#.#../#.###"},
    {0xD0, kCap, "####./.#..#/.#..#/###.#/.#..#/.#..#/####."},
    {0xD7, kCap + 1, "#...#/.#.#./..#../.#.#./#...#"},
    {0xD8, kCap, ".###./#..##/#.#.#/#.#.#/#.#.#/##..#/.###."},
    {0xDE, kCap, "#..../####./#...#/#...#/####./#..../#...."},
    {0xDF, kCap, ".##../#..#./#..#./#.##./#...#/#...#/#.##."},
    {0xE6, kX, "####./..#.#/#####/#.#../.####"},
    {0xF0, kCap, "..##./.##../...#./.####/#...#/#...#/.###."},
    {0xF7, kCap + 1, "..#../...../#####/...../..#.."},
    {0xF8, kX, ".###./#..##/#.#.#/##..#/.###."},
    {0xFE, kCap, "#..../#..../####./#...#/#...#/#...#/####./#..../#...."},
};

// The small dotless i under the accents of i.
constexpr Drawing kDotlessI = {0x131, kX, ".#./.#./.#./.#./.#."};
// clang-format on

enum class Accent {
    Grave,
    Acute,
    Circumflex,
    Tilde,
    Diaeresis,
    Ring,
    // The one accent that Compose places at a fixed row below the letter instead of measuring from
    // the letter's top.
    Cedilla,
};

// The two rows of an accent, centred over the letter.
std::vector<std::string> AccentRows(Accent accent)
{
    // Both strings of a case must have the same length, since Compose takes the width from the
    // first and indexes the second with it.
    switch (accent) {
    case Accent::Grave:
        return {"#..", ".#."};
    case Accent::Acute:
        return {"..#", ".#."};
    case Accent::Circumflex:
        return {".#.", "#.#"};
    case Accent::Tilde:
        // Four pixels wide where the others are three, which changes how Compose centres it.
        return {".#.#", "#.#."};
    case Accent::Diaeresis:
        // The clear second row keeps the dots one pixel away from the letter.
        return {"#.#", "..."};
    case Accent::Ring:
        return {".#.", "#.#"};
    case Accent::Cedilla:
        return {".#.", "##."};
    }
    // Reached only by a value without a case. Compose reads the first row unconditionally, so a
    // new accent must get its own two rows above.
    return {};
}

// A letter of Latin-1: an ASCII base letter (or the dotless i) with an accent.
struct Composed
{
    int code;
    // Either the code of a glyph already stored from the tables above or kI; any other value makes
    // the lookup in DrawnGlyphs throw.
    int base;
    Accent accent;
};

// Must equal the code of kDotlessI. It only selects that drawing as a base; the dotless i itself
// is never put in the map and so is not part of the returned set.
constexpr int kI = 0x131;

// Together with kLatinSigns this covers 0xA0 to 0xFF, with no code in both tables. A code added to
// both would end up as the composed letter, because these are stored last.
constexpr Composed kComposed[] = {
    {0xC0, 'A', Accent::Grave},      {0xC1, 'A', Accent::Acute},      {0xC2, 'A', Accent::Circumflex},
    {0xC3, 'A', Accent::Tilde},      {0xC4, 'A', Accent::Diaeresis},  {0xC5, 'A', Accent::Ring},
    {0xC7, 'C', Accent::Cedilla},    {0xC8, 'E', Accent::Grave},      {0xC9, 'E', Accent::Acute},
    {0xCA, 'E', Accent::Circumflex}, {0xCB, 'E', Accent::Diaeresis},  {0xCC, 'I', Accent::Grave},
    {0xCD, 'I', Accent::Acute},      {0xCE, 'I', Accent::Circumflex}, {0xCF, 'I', Accent::Diaeresis},
    {0xD1, 'N', Accent::Tilde},      {0xD2, 'O', Accent::Grave},      {0xD3, 'O', Accent::Acute},
    {0xD4, 'O', Accent::Circumflex}, {0xD5, 'O', Accent::Tilde},      {0xD6, 'O', Accent::Diaeresis},
    {0xD9, 'U', Accent::Grave},      {0xDA, 'U', Accent::Acute},      {0xDB, 'U', Accent::Circumflex},
    {0xDC, 'U', Accent::Diaeresis},  {0xDD, 'Y', Accent::Acute},      {0xE0, 'a', Accent::Grave},
    {0xE1, 'a', Accent::Acute},      {0xE2, 'a', Accent::Circumflex}, {0xE3, 'a', Accent::Tilde},
    {0xE4, 'a', Accent::Diaeresis},  {0xE5, 'a', Accent::Ring},       {0xE7, 'c', Accent::Cedilla},
    {0xE8, 'e', Accent::Grave},      {0xE9, 'e', Accent::Acute},      {0xEA, 'e', Accent::Circumflex},
    {0xEB, 'e', Accent::Diaeresis},  {0xEC, kI, Accent::Grave},       {0xED, kI, Accent::Acute},
    {0xEE, kI, Accent::Circumflex},  {0xEF, kI, Accent::Diaeresis},   {0xF1, 'n', Accent::Tilde},
    {0xF2, 'o', Accent::Grave},      {0xF3, 'o', Accent::Acute},      {0xF4, 'o', Accent::Circumflex},
    {0xF5, 'o', Accent::Tilde},      {0xF6, 'o', Accent::Diaeresis},  {0xF9, 'u', Accent::Grave},
    {0xFA, 'u', Accent::Acute},      {0xFB, 'u', Accent::Circumflex}, {0xFC, 'u', Accent::Diaeresis},
    {0xFD, 'y', Accent::Acute},      {0xFF, 'y', Accent::Diaeresis},
};

// Fixes the cell height for the whole set, which lets Compose index rows up to kDrawnCellHeight in
// any glyph made here.
DrawnGlyph FromDrawing(const Drawing& drawing)
{
    return GlyphFromRows(drawing.code, drawing.top, drawing.rows, kDrawnCellHeight);
}

// Sets the accent's pixels over (or, for the cedilla, under) the base letter.
DrawnGlyph Compose(const DrawnGlyph& base, const Composed& composed)
{
    // Works on a copy, as the same base serves several accents. The width stays that of the base,
    // so an accent never makes a letter wider.
    DrawnGlyph glyph = base;
    glyph.code = composed.code;
    int top = 0;
    // Finds the first row with a set pixel, 2 for 'A' and 4 for 'a'. The plain 'i' would give 2
    // because of its dot, and the accent would land above the dot; hence the dotless base. The
    // height test comes first so that a blank glyph ends the loop instead of reading past the last
    // row.
    while (top < kDrawnCellHeight &&
           glyph.rows[static_cast<std::size_t>(top)].find('#') == std::string::npos) {
        ++top;
    }
    const std::vector<std::string> accent = AccentRows(composed.accent);
    // The cedilla takes rows 9 and 10, directly under the baseline. Other accents take the two
    // rows above the letter: 0 and 1 for 'A', 2 and 3 for 'a'.
    const int first = composed.accent == Accent::Cedilla ? kCap + 7 : top - 2;
    const int width = static_cast<int>(accent[0].size());
    // The added 1 puts an odd spare pixel on the left. A three-pixel accent on a five-pixel letter
    // starts at (5 - 3 + 1) / 2 = 1 and is centred; the four-pixel tilde also starts at 1 and
    // covers columns 1 to 4. The lower limit of 0 keeps an accent wider than its letter from
    // starting at a negative column.
    const int left = std::max(0, (glyph.width - width + 1) / 2);
    for (int r = 0; r < 2; ++r) {
        const int row = first + r;
        // A letter whose top is above row 2 would give a negative row here; that part of the
        // accent is cut off.
        if (row < 0 || row >= kDrawnCellHeight) {
            continue;
        }
        // Stops at the letter's right edge, so that every row keeps exactly width characters.
        for (int x = 0; x < width && left + x < glyph.width; ++x) {
            // Only set pixels are copied; clear ones leave the letter's own pixels as they are.
            if (accent[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] == '#') {
                glyph.rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(left + x)] = '#';
            }
        }
    }
    return glyph;
}

} // namespace

// Works in two passes, since the width is known only after all rows have been split: first the
// rows are collected, then they are laid into a blank cell.
DrawnGlyph GlyphFromRows(int code, int top, const char* rows, int cell_height)
{
    std::vector<std::string> lines;
    std::string line;
    // The loop has no end condition because the terminator must still pass through the body: it
    // closes the last row, which has no '/' after it. "#/#" thus gives two rows.
    for (const char* c = rows;; ++c) {
        if (*c == '/' || *c == '\0') {
            lines.push_back(line);
            line.clear();
            if (*c == '\0') {
                break;
            }
            continue;
        }
        line += *c;
    }
    DrawnGlyph glyph;
    glyph.code = code;
    for (const std::string& l : lines) {
        glyph.width = std::max(glyph.width, static_cast<int>(l.size()));
    }
    // Starts from a fully clear cell, so rows above and below the drawing exist too and callers
    // can index any row of the cell and any column of the width.
    glyph.rows.assign(static_cast<std::size_t>(cell_height),
                      std::string(static_cast<std::size_t>(glyph.width), '.'));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // A negative top wraps around in the unsigned sum: with top -1 the first row gets a huge
        // index and is skipped by the test below, while the second wraps back to row 0.
        const std::size_t row = static_cast<std::size_t>(top) + i;
        if (row < glyph.rows.size()) {
            // Replaces as many characters as it inserts, which keeps the row at the full width
            // even when the drawn row is shorter.
            glyph.rows[row].replace(0, lines[i].size(), lines[i]);
        }
    }
    return glyph;
}

std::vector<DrawnGlyph> DrawnGlyphs()
{
    // Ordered by key, which gives the code order promised in the header without a sort.
    std::map<int, DrawnGlyph> glyphs;
    for (const Drawing& d : kAscii) {
        glyphs[d.code] = FromDrawing(d);
    }
    for (const Drawing& d : kLatinSigns) {
        glyphs[d.code] = FromDrawing(d);
    }
    const DrawnGlyph dotless_i = FromDrawing(kDotlessI);
    for (const Composed& c : kComposed) {
        // Needs the ASCII loop to have run, as at() throws std::out_of_range for a base that is
        // not stored yet.
        glyphs[c.code] = Compose(c.base == kI ? dotless_i : glyphs.at(c.base), c);
    }
    std::vector<DrawnGlyph> out;
    for (auto& [code, glyph] : glyphs) {
        out.push_back(glyph);
    }
    return out;
}
