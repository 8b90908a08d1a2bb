/*
 * Turns shapes and labels into coloured vertices or text sprites and hands them to the graphics
 * device at once. Shape colours travel packed in 32 bits and are unpacked into each vertex; one
 * helper then unbinds the texture and draws, while the circle goes through the debug line drawing
 * instead. Labels come from a pool of text sprites that grows on demand: Begin rewinds it, and
 * each Draw after that takes the next sprite.
 */
#include "debug/profiler/overlay_drawing.h"

#include "debug/debug_lines.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "zoru/graphics_types.h"
#include "zoru/igraphics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCircleSegments = 16;

// Takes the channels apart in the order PackOverlayColor joins them, red in the lowest byte and
// alpha in the highest, so the two must change together: 0xFF0000FF gives r 255, g 0, b 0, a 255.
zoru::Vertex_PosColor OverlayVertex(float x, float y, uint32_t packed)
{
    zoru::Vertex_PosColor v{};
    v.x = x;
    v.y = y;
    v.r = static_cast<uint8_t>(packed & 0xFF);
    v.g = static_cast<uint8_t>(packed >> 8 & 0xFF);
    v.b = static_cast<uint8_t>(packed >> 16 & 0xFF);
    v.a = static_cast<uint8_t>(packed >> 24 & 0xFF);
    return v;
}

void DrawOverlayVertices(zoru::IGraphics* graphics, const std::vector<zoru::Vertex_PosColor>& vertices,
                         int type)
{
    if (!graphics || vertices.empty()) {
        return;
    }
    graphics->BindTexture(nullptr);
    zoru::DrawParams params;
    params.primitive_type = type;
    graphics->DrawVertices(vertices.data(), static_cast<int>(vertices.size()), params);
}

} // namespace

uint32_t PackOverlayColor(const OverlayColor& color)
{
    // The clamp comes before the conversion because turning an out-of-range float into an unsigned
    // integer is undefined, and a value above 255 would spill into the next channel. The fraction
    // is cut off: 0.5 gives 127.
    const auto byte = [](float c) { return static_cast<uint32_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
    return byte(color.r) | byte(color.g) << 8 | byte(color.b) << 16 | byte(color.a) << 24;
}

void DrawOverlayLine(zoru::IGraphics* graphics, float x0, float y0, float x1, float y1,
                     const OverlayColor& color)
{
    const uint32_t packed = PackOverlayColor(color);
    DrawOverlayVertices(graphics, {OverlayVertex(x0, y0, packed), OverlayVertex(x1, y1, packed)},
                        zoru::PRIMITIVE_TYPE::LINES);
}

void DrawOverlayFilledBox(zoru::IGraphics* graphics, float x0, float y0, float x1, float y1,
                          const OverlayColor& color)
{
    DrawOverlayQuads(graphics, {OverlayQuad{x0, y0, x1, y1, PackOverlayColor(color)}});
}

void DrawOverlayBox(zoru::IGraphics* graphics, float x0, float y0, float x1, float y1,
                    const OverlayColor& color)
{
    const uint32_t packed = PackOverlayColor(color);
    // Four edges as one strip need five vertices: the first corner comes again at the end, or the
    // left edge would be missing.
    DrawOverlayVertices(graphics,
                        {OverlayVertex(x0, y0, packed), OverlayVertex(x1, y0, packed),
                         OverlayVertex(x1, y1, packed), OverlayVertex(x0, y1, packed),
                         OverlayVertex(x0, y0, packed)},
                        zoru::PRIMITIVE_TYPE::LINE_STRIP);
}

void DrawCircleOutline(zoru::IGraphics* graphics, float x, float y, float radius, const OverlayColor& color,
                       const kuvo::math::CXForm<float>* transform)
{
    if (!graphics) {
        return;
    }
    const uint32_t packed = PackOverlayColor(color);
    std::vector<zoru::Vertex_PosColor> vertices;
    float angle = 0.0f;
    for (int i = 0; i < kCircleSegments; ++i) {
        DebugVec2 point(x + std::cos(angle) * radius, y + std::sin(angle) * radius);
        if (transform) {
            point = TransformPoint(*transform, point);
        }
        vertices.push_back(OverlayVertex(point.x, point.y, packed));
        // A sixteenth of a full turn in radians, so the step is tied to kCircleSegments: with a
        // smaller count alone the loop would leave an arc closed by a chord.
        angle += 0.3926991f;
    }
    vertices.push_back(vertices.front());
    graphics->BindTexture(nullptr);
    DrawLineVertices(graphics, vertices.data(), static_cast<int>(vertices.size()), GetDebugLineSmoothing(),
                     GetDebugLineWidth(), false);
}

void DrawOverlayQuads(zoru::IGraphics* graphics, const std::vector<OverlayQuad>& quads)
{
    std::vector<zoru::Vertex_PosColor> vertices;
    vertices.reserve(quads.size() * 6);
    for (const OverlayQuad& q : quads) {
        // Two triangles share the diagonal from (x0, y0) to (x1, y1), hence the six vertices
        // reserved for a quad.
        for (const auto& [x, y] : {std::pair{q.x0, q.y0}, std::pair{q.x1, q.y0}, std::pair{q.x1, q.y1},
                                   std::pair{q.x0, q.y0}, std::pair{q.x1, q.y1}, std::pair{q.x0, q.y1}}) {
            vertices.push_back(OverlayVertex(x, y, q.color));
        }
    }
    DrawOverlayVertices(graphics, vertices, zoru::PRIMITIVE_TYPE::TRIANGLES);
}

void DrawOverlayLines(zoru::IGraphics* graphics, const std::vector<OverlayLine>& lines)
{
    std::vector<zoru::Vertex_PosColor> vertices;
    vertices.reserve(lines.size() * 2);
    for (const OverlayLine& line : lines) {
        const uint32_t packed = PackOverlayColor(line.color);
        vertices.push_back(OverlayVertex(line.x0, line.y0, packed));
        vertices.push_back(OverlayVertex(line.x1, line.y1, packed));
    }
    DrawOverlayVertices(graphics, vertices, zoru::PRIMITIVE_TYPE::LINES);
}

OverlayTextDrawer::OverlayTextDrawer() : OverlayTextDrawer(kOverlayFontFile, kOverlayFontSize) {}

OverlayTextDrawer::OverlayTextDrawer(std::string font_file, float font_size)
    : mFontFile(std::move(font_file)), mFontSize(font_size)
{
}

// Defined here because unique_ptr needs the complete TextSprite to delete it, and the header only
// declares that type.
OverlayTextDrawer::~OverlayTextDrawer() = default;

as::TextSprite* OverlayTextDrawer::Next()
{
    // A sprite is loaded only when all those in the pool are taken this frame. A null from the
    // loader would keep its slot, so the callers test the result.
    if (mUsed == mSprites.size()) {
        mSprites.emplace_back(as::LoadTextSprite(mFontFile));
    }
    return mSprites[mUsed++].get();
}

void OverlayTextDrawer::Draw(zoru::IGraphics* graphics, const std::string& text, float x, float y, float size,
                             const OverlayColor& color)
{
    as::TextSprite* sprite = Next();
    if (!sprite || !graphics) {
        return;
    }
    sprite->SetText(text);
    // Size 12 with a 16 pixel font scales by 0.75. The font size is a divisor and must not be 0.
    const float scale = size / mFontSize;
    sprite->SetScale(scale, scale);
    sprite->SetPosition(x, y);
    sprite->color = {color.r, color.g, color.b, color.a};
    as::DrawSprite(sprite, graphics, 0);
}

float OverlayTextDrawer::Width(const std::string& text, float size)
{
    as::TextSprite* sprite = Next();
    if (!sprite) {
        return 0.0f;
    }
    // Measuring only borrows the sprite: the slot is given back, and the next Draw overwrites its
    // text. A text 100 wide at the font's own 16 pixels measures 75 at size 12.
    --mUsed;
    sprite->SetText(text);
    return sprite->text_width * size / mFontSize;
}
