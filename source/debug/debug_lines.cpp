/*
 * Turns points and colours into coloured vertices and hands them to the graphics device at once or
 * through a batch. Immediate lines pass through DrawLineVertices, which takes on the device's
 * current blend mode, while filled boxes and batches set NORMAL themselves. Markers and stroke
 * text are broken down into those same line calls. A camera, where one is given, is applied on the
 * way to the vertices, so everything sent to the device is already in screen space. The shared
 * width and smoothing are read at the moment of drawing and do not affect batches.
 */
#include "debug/debug_lines.h"

#include "debug/stroke_font.h"
#include "zoru/igraphics.h"

#include <cmath>

namespace {

// Alpha at or below this draws no line.
constexpr float kDebugLineMinAlpha = 0.01f;
// Steps of 360 / 16 = 22.5 degrees.
constexpr int kDebugCirclePoints = 16;
constexpr float kDebugPi = 3.14159265358979f;

// A change reaches later draws only; lines already submitted keep the width they were sent with.
float gDebugLineWidth = 1.0f;
bool gDebugLineSmoothing = true;

// A null camera means that the point is already in screen pixels.
DebugVec2 DebugLinesToScreen(const DebugVec2& point, const DebugCamera* camera)
{
    return camera ? TransformPoint(*camera, point) : point;
}

// Undoes PackDebugColor byte by byte, so the channel order of the two has to change together.
zoru::Vertex_PosColor DebugLinesVertex(const DebugVec2& point, uint32_t packed)
{
    zoru::Vertex_PosColor vertex;
    vertex.x = point.x;
    vertex.y = point.y;
    vertex.r = static_cast<uint8_t>(packed & 0xFF);
    vertex.g = static_cast<uint8_t>((packed >> 8) & 0xFF);
    vertex.b = static_cast<uint8_t>((packed >> 16) & 0xFF);
    vertex.a = static_cast<uint8_t>((packed >> 24) & 0xFF);
    return vertex;
}

// Expects 0 to 1 and truncates, so 0.5 gives 127. The mask stops a larger value from spilling into
// the next channel but does not saturate it: 1.1 becomes 280 and then 24. Going through int keeps
// negative input defined, which a direct cast to unsigned would not.
uint32_t DebugLinesChannel(float value)
{
    return static_cast<uint32_t>(static_cast<int>(value * 255.0f)) & 0xFFu;
}

} // namespace

// Opaque red packs to 0xFF0000FF.
uint32_t PackDebugColor(const kuvo::CColorFloat& color)
{
    return DebugLinesChannel(color.r) | (DebugLinesChannel(color.g) << 8) |
           (DebugLinesChannel(color.b) << 16) | (DebugLinesChannel(color.a) << 24);
}

float GetDebugLineWidth()
{
    return gDebugLineWidth;
}

void SetDebugLineWidth(float width)
{
    gDebugLineWidth = width;
}

bool GetDebugLineSmoothing()
{
    return gDebugLineSmoothing;
}

void SetDebugLineSmoothing(bool smooth)
{
    gDebugLineSmoothing = smooth;
}

void DrawLineVertices(zoru::IGraphics* graphics, const zoru::Vertex_PosColor* vertices, int count,
                      bool smooth, float width, bool closed)
{
    // Also catches the empty list from DrawLines, whose data pointer may be null.
    if (!graphics || count <= 0) {
        return;
    }
    zoru::DrawParams params;
    params.blend_mode = graphics->GetBlendMode();
    params.primitive_type = closed ? zoru::PRIMITIVE_TYPE::LINE_LOOP : zoru::PRIMITIVE_TYPE::LINE_STRIP;
    params.flags = smooth ? 2 : 0;
    params.line_width = width;
    graphics->DrawVertices(vertices, count, params);
}

void DrawLines(zoru::IGraphics* graphics, const std::vector<DebugVec2>& points,
               const kuvo::CColorFloat& color, bool smooth, float width, bool closed)
{
    // One buffer for every call, so that an overlay drawing each frame allocates nothing.
    static std::vector<zoru::Vertex_PosColor> vertices;
    // Drops the points of the previous call but keeps the capacity, which is what makes reusing
    // the buffer worthwhile.
    vertices.clear();
    const uint32_t packed = PackDebugColor(color);
    for (const DebugVec2& point : points) {
        vertices.push_back(DebugLinesVertex(point, packed));
    }
    DrawLineVertices(graphics, vertices.data(), static_cast<int>(vertices.size()), smooth, width, closed);
}

// Each call is a draw call of its own; use a LineBatch for many segments. At the alpha limit of
// 0.01 the packed alpha would be just 2 of 255.
void DrawLine(zoru::IGraphics* graphics, const DebugVec2& from, const DebugVec2& to,
              const kuvo::CColorFloat& color, const DebugCamera* camera)
{
    if (color.a <= kDebugLineMinAlpha || !graphics) {
        return;
    }
    const uint32_t packed = PackDebugColor(color);
    const zoru::Vertex_PosColor vertices[2] = {DebugLinesVertex(DebugLinesToScreen(from, camera), packed),
                                               DebugLinesVertex(DebugLinesToScreen(to, camera), packed)};
    DrawLineVertices(graphics, vertices, 2, gDebugLineSmoothing, gDebugLineWidth, false);
}

void DrawPolyline(zoru::IGraphics* graphics, const std::vector<DebugVec2>& points,
                  const kuvo::CColorFloat& color)
{
    DrawLines(graphics, points, color, gDebugLineSmoothing, gDebugLineWidth, false);
}

// Walks round the corners, each mapped by the camera, so a rotating camera turns the box too.
// Swapped min and max give the same outline.
void DrawBox(zoru::IGraphics* graphics, const DebugVec2& min, const DebugVec2& max,
             const kuvo::CColorFloat& color, const DebugCamera* camera)
{
    DrawLine(graphics, DebugVec2(min.x, min.y), DebugVec2(max.x, min.y), color, camera);
    DrawLine(graphics, DebugVec2(max.x, min.y), DebugVec2(max.x, max.y), color, camera);
    DrawLine(graphics, DebugVec2(max.x, max.y), DebugVec2(min.x, max.y), color, camera);
    DrawLine(graphics, DebugVec2(min.x, max.y), DebugVec2(min.x, min.y), color, camera);
}

void DrawFilledBox(zoru::IGraphics* graphics, const DebugVec2& min, const DebugVec2& max,
                   const kuvo::CColorFloat& color)
{
    if (!graphics) {
        return;
    }
    const uint32_t packed = PackDebugColor(color);
    // The order is a zigzag, not a walk round the box: vertices 0-1-2 and 1-2-3 form two triangles
    // sharing the diagonal from min to max. Perimeter order would not fill the rectangle.
    const zoru::Vertex_PosColor vertices[4] = {
        DebugLinesVertex(DebugVec2(min.x, max.y), packed), DebugLinesVertex(DebugVec2(min.x, min.y), packed),
        DebugLinesVertex(DebugVec2(max.x, max.y), packed), DebugLinesVertex(DebugVec2(max.x, min.y), packed)};
    zoru::DrawParams params;
    params.blend_mode = zoru::BLEND_MODE::NORMAL;
    params.primitive_type = zoru::PRIMITIVE_TYPE::TRIANGLE_STRIP;
    graphics->DrawVertices(vertices, 4, params);
}

// LINES reads vertices in pairs, so they must be added two at a time; a single extra one would
// shift every later segment.
void AddLine(LineBatch& batch, const DebugVec2& from, const DebugVec2& to, uint32_t packed_color)
{
    batch.vertices.push_back(DebugLinesVertex(from, packed_color));
    batch.vertices.push_back(DebugLinesVertex(to, packed_color));
}

void AddLine(LineBatch& batch, const DebugVec2& from, const DebugVec2& to, const kuvo::CColorFloat& color)
{
    AddLine(batch, from, to, PackDebugColor(color));
}

// The camera is applied now, so moving it later does not shift segments already in the batch.
void AddLine(LineBatch& batch, const DebugVec2& from, const DebugVec2& to, const kuvo::CColorFloat& color,
             const DebugCamera& camera)
{
    AddLine(batch, TransformPoint(camera, from), TransformPoint(camera, to), PackDebugColor(color));
}

// Leaves the batch filled, so it can be drawn again; the caller clears it before collecting new
// segments.
void DrawLineBatch(const LineBatch& batch, zoru::IGraphics* graphics, float width)
{
    if (batch.vertices.empty() || !graphics) {
        return;
    }
    zoru::DrawParams params;
    params.blend_mode = zoru::BLEND_MODE::NORMAL;
    params.primitive_type = zoru::PRIMITIVE_TYPE::LINES;
    params.flags = 2;
    params.line_width = width;
    graphics->DrawVertices(batch.vertices.data(), static_cast<int>(batch.vertices.size()), params);
}

// The text is laid out before the camera is applied, so a zooming camera scales the strokes but
// not the returned width.
float DrawStrokeText(zoru::IGraphics* graphics, const std::string& text, const DebugVec2& position,
                     float size, const kuvo::CColorFloat& color, const DebugCamera* camera)
{
    return WalkStrokeText(text, position, size, [&](const DebugVec2& from, const DebugVec2& to) {
        DrawLine(graphics, from, to, color, camera);
    });
}

float AddStrokeTextToBatch(LineBatch& batch, const std::string& text, const DebugVec2& position, float size,
                           const kuvo::CColorFloat& color)
{
    // Packed once here rather than for each stroke.
    const uint32_t packed = PackDebugColor(color);
    return WalkStrokeText(text, position, size, [&](const DebugVec2& from, const DebugVec2& to) {
        AddLine(batch, from, to, packed);
    });
}

void DebugDrawLine(zoru::IGraphics* graphics, const DebugVec2& from, const DebugVec2& to,
                   const kuvo::CColorFloat& color, const DebugCamera* camera)
{
    DrawLine(graphics, from, to, color, camera);
}

// From (0, 0) to (10, 0) with head 2 the ends are (8, -2) and (8, 2). Both output pointers are
// written unconditionally and must not be null.
void DebugArrowHead(const DebugVec2& from, const DebugVec2& to, float head, DebugVec2* out_left,
                    DebugVec2* out_right)
{
    const DebugVec2 shaft = to - from;
    // The direction of a zero vector is undefined, so it is fixed at 0 instead of being left to
    // atan2.
    const float angle = (shaft.x == 0.0f && shaft.y == 0.0f) ? 0.0f : std::atan2(shaft.y, shaft.x);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    auto rotate = [&](float x, float y) { return DebugVec2(c * x - s * y, s * x + c * y); };
    *out_left = to + rotate(-head, -head);
    *out_right = to + rotate(-head, head);
}

void DebugDrawArrow(zoru::IGraphics* graphics, const DebugVec2& from, const DebugVec2& to, float head,
                    const kuvo::CColorFloat& color, const DebugCamera* camera)
{
    DebugVec2 left;
    DebugVec2 right;
    // Computed before the camera is applied, so the head scales with the shaft.
    DebugArrowHead(from, to, head, &left, &right);
    DrawLine(graphics, from, to, color, camera);
    DrawLine(graphics, to, left, color, camera);
    DrawLine(graphics, to, right, color, camera);
}

void DebugDrawCross(zoru::IGraphics* graphics, const DebugVec2& centre, float half_size,
                    const kuvo::CColorFloat& color, const DebugCamera* camera)
{
    const float h = half_size;
    DrawLine(graphics, centre - DebugVec2(h, h), centre + DebugVec2(h, h), color, camera);
    DrawLine(graphics, centre + DebugVec2(-h, h), centre + DebugVec2(h, -h), color, camera);
}

void DebugDrawCircle(zoru::IGraphics* graphics, const DebugVec2& centre, float radius,
                     const kuvo::CColorFloat& color, const DebugCamera* camera)
{
    std::vector<DebugVec2> points;
    points.reserve(kDebugCirclePoints + 1);
    // Runs one step past the last point, and the modulo makes that point exactly equal to the
    // first. The open strip then closes without a rounding gap.
    for (int i = 0; i <= kDebugCirclePoints; ++i) {
        const float a = static_cast<float>(i % kDebugCirclePoints) * 2.0f * kDebugPi / kDebugCirclePoints;
        // Mapped here because DrawLines takes screen points.
        points.push_back(DebugLinesToScreen(centre + DebugVec2(std::cos(a), std::sin(a)) * radius, camera));
    }
    DrawLines(graphics, points, color, gDebugLineSmoothing, gDebugLineWidth, false);
}
