#pragma once
// Stamps text into a 32-bit pixel grid with a built-in 8 x 8 bitmap font (character codes 0 to 127;
// other bytes and the control codes draw nothing). Used for labelled placeholder images, such as the
// icons the wand-action tool makes for actions that have none yet.

#include "utils/safearray/array2d.h"

#include <cstdint>
#include <string>

namespace grid {

// The eight row bytes of a character, top row first; bit k of a row is column k from the left.
const uint8_t* Glyph8x8(unsigned char code);
// Writes value into every cell of the grid that a set bit of the glyph covers; cells outside the grid
// and clear bits leave the grid as it is.
void DrawChar8x8(kuvo::CArray2D<uint32_t>& image, int x, int y, unsigned char code, uint32_t value);
// Each byte of the text 8 pixels to the right of the one before, from (x, y).
void DrawText8x8(kuvo::CArray2D<uint32_t>& image, int x, int y, const std::string& text, uint32_t value);

} // namespace grid
