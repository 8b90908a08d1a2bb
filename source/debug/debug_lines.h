#pragma once
// Untextured coloured geometry for developer overlays: single lines, polylines, box outlines, filled
// boxes, stroke-font text and batches of segments drawn with one call, plus the world markers (arrow,
// cross, circle). Points are in screen pixels of the internal resolution unless a camera transform is
// given, which maps world points to the screen first. Main thread only (the vertex buffer of DrawLines
// is shared between calls).

#include "utils/math/color.h"
#include "utils/math/vector2.h"
#include "utils/math/xform.h"
#include "zoru/graphics_types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zoru {
class IGraphics;
}

using DebugVec2 = kuvo::math::CVector2<float>;
using DebugCamera = kuvo::math::CXForm<float>;

// Red in bits 0-7, green 8-15, blue 16-23, alpha 24-31; each channel truncated from channel × 255.
uint32_t PackDebugColor(const kuvo::CColorFloat& color);

// The line width and smoothing that DrawLine, DrawPolyline and stroke text use (1.0 and on at start).
float GetDebugLineWidth();
void SetDebugLineWidth(float width);
bool GetDebugLineSmoothing();
void SetDebugLineSmoothing(bool smooth);

// A line strip (a loop when closed) through the points in one colour; an empty list draws nothing.
void DrawLines(zoru::IGraphics* graphics, const std::vector<DebugVec2>& points,
               const kuvo::CColorFloat& color, bool smooth, float width, bool closed);
void DrawLineVertices(zoru::IGraphics* graphics, const zoru::Vertex_PosColor* vertices, int count,
                      bool smooth, float width, bool closed);

// Nothing when the colour's alpha is at most 0.01 (overlays fade their lines out to that).
void DrawLine(zoru::IGraphics* graphics, const DebugVec2& from, const DebugVec2& to,
              const kuvo::CColorFloat& color, const DebugCamera* camera = nullptr);
void DrawPolyline(zoru::IGraphics* graphics, const std::vector<DebugVec2>& points,
                  const kuvo::CColorFloat& color);
void DrawBox(zoru::IGraphics* graphics, const DebugVec2& min, const DebugVec2& max,
             const kuvo::CColorFloat& color, const DebugCamera* camera = nullptr);
void DrawFilledBox(zoru::IGraphics* graphics, const DebugVec2& min, const DebugVec2& max,
                   const kuvo::CColorFloat& color);

// Segments collected first and drawn as separate smooth lines in one call.
struct LineBatch
{
    std::vector<zoru::Vertex_PosColor> vertices;
};
void AddLine(LineBatch& batch, const DebugVec2& from, const DebugVec2& to, uint32_t packed_color);
void AddLine(LineBatch& batch, const DebugVec2& from, const DebugVec2& to, const kuvo::CColorFloat& color);
void AddLine(LineBatch& batch, const DebugVec2& from, const DebugVec2& to, const kuvo::CColorFloat& color,
             const DebugCamera& camera);
void DrawLineBatch(const LineBatch& batch, zoru::IGraphics* graphics, float width);

// Stroke text with its top at position, size pixels per 24 design units (a capital spans 3/24 to 24/24
// of the size below the position). Returns the width; with no graphics device only measures.
// Characters outside 32..126 neither draw nor advance.
float DrawStrokeText(zoru::IGraphics* graphics, const std::string& text, const DebugVec2& position,
                     float size, const kuvo::CColorFloat& color, const DebugCamera* camera = nullptr);
float AddStrokeTextToBatch(LineBatch& batch, const std::string& text, const DebugVec2& position, float size,
                           const kuvo::CColorFloat& color);

// World markers. The arrow's head strokes go from the tip to tip + R·(−h, −h) and tip + R·(−h, h), R the
// rotation of the shaft's direction (+x for a zero-length arrow). The cross is two diagonals of half-size
// h; the circle a closed 16-point loop.
void DebugDrawLine(zoru::IGraphics* graphics, const DebugVec2& from, const DebugVec2& to,
                   const kuvo::CColorFloat& color, const DebugCamera* camera = nullptr);
void DebugDrawArrow(zoru::IGraphics* graphics, const DebugVec2& from, const DebugVec2& to, float head,
                    const kuvo::CColorFloat& color, const DebugCamera* camera = nullptr);
void DebugDrawCross(zoru::IGraphics* graphics, const DebugVec2& centre, float half_size,
                    const kuvo::CColorFloat& color, const DebugCamera* camera = nullptr);
void DebugDrawCircle(zoru::IGraphics* graphics, const DebugVec2& centre, float radius,
                     const kuvo::CColorFloat& color, const DebugCamera* camera = nullptr);

// The two head strokes' far ends of an arrow (what DebugDrawArrow draws to), for callers and tests.
void DebugArrowHead(const DebugVec2& from, const DebugVec2& to, float head, DebugVec2* out_left,
                    DebugVec2* out_right);
