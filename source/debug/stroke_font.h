#pragma once
// The developer overlays' stroke font: one glyph per character 32..126, each a few pen strokes in a
// 24-unit design grid with y pointing up (baseline at 0, capitals 21 high). Glyphs are proportional: as
// wide as their strokes with 3 units either side ("A" 18, "i" 6), a space 12.

#include "utils/math/vector2.h"

#include <functional>
#include <string>

// Calls segment(from, to) for every stroke segment of the text laid out from position (its top) at size
// pixels per 24 units, y growing downwards; returns the advance of the whole text.
float WalkStrokeText(const std::string& text, const kuvo::math::CVector2<float>& position, float size,
                     const std::function<void(const kuvo::math::CVector2<float>&,
                                              const kuvo::math::CVector2<float>&)>& segment);

// The advance of one glyph in design units (0 outside 32..126).
float StrokeGlyphAdvance(int character);
