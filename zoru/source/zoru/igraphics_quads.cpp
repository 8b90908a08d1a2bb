// IGraphics: the non-virtual quad helpers of the post-processing passes and the textured rectangles.

#include "utils/kuvo_assert.h"
#include "zoru/igraphics.h"

#include <cmath>

namespace zoru {

namespace {

// Used for all four colour bytes of the DrawQuad helpers, which makes their vertices white as well
// as opaque.
constexpr std::uint8_t kOpaque = 255;

// Goes down the left column, then the right, so that a triangle strip covers the rectangle with
// the triangles 0-1-2 and 1-2-3. Position (10, 20) and size (100, 50) give (10, 20), (10, 70),
// (110, 20), (110, 70). Texture coordinate arrays have to follow the same order.
void Corners(const GraphicsVec2& position, const GraphicsVec2& size, GraphicsVec2 out[4])
{
    out[0] = GraphicsVec2(position.x, position.y);
    out[1] = GraphicsVec2(position.x, position.y + size.y);
    out[2] = GraphicsVec2(position.x + size.x, position.y);
    out[3] = GraphicsVec2(position.x + size.x, position.y + size.y);
}

// Sets just the blend mode and the primitive type; the other fields keep what DrawParams gives
// them on construction.
DrawParams StripParams(int blend_mode)
{
    DrawParams params;
    params.blend_mode = blend_mode;
    params.primitive_type = PRIMITIVE_TYPE::TRIANGLE_STRIP;
    return params;
}

// Same arithmetic as PackChannel in igraphics.cpp. Change both together, or DrawTexturedRect and
// DrawTexturedRectUV will turn one colour into different bytes.
std::uint8_t Channel(float value)
{
    return static_cast<std::uint8_t>(static_cast<int>(value * 255.0f) & 0xff);
}

} // namespace

void IGraphics::DrawQuad(const GraphicsVec2& position, const GraphicsVec2& size,
                         const GraphicsVec2* tex_coords)
{
    KUVO_ASSERT(tex_coords && "tex_coords");
    GraphicsVec2 corners[4];
    Corners(position, size, corners);
    Vertex_PosTexColor vertices[4];
    for (int i = 0; i < 4; ++i) {
        // The braces fill the members by position, so this depends on the declaration order in
        // Vertex_PosTexColor. The coordinates go through unscaled.
        vertices[i] = {corners[i].x, corners[i].y, tex_coords[i].x, tex_coords[i].y,
                       kOpaque,      kOpaque,      kOpaque,         kOpaque};
    }
    // No texture is bound here; whatever the caller has bound or given to the shader is what gets
    // sampled.
    DrawVertices(vertices, 4, StripParams(blend_mode));
}

void IGraphics::DrawQuadTwoCoordSets(const GraphicsVec2& position, const GraphicsVec2& size,
                                     const GraphicsVec2* tex_coords, const GraphicsVec2* tex_coords2)
{
    KUVO_ASSERT(tex_coords && "tex_coords");
    KUVO_ASSERT(tex_coords2 && "tex_coords2");
    GraphicsVec2 corners[4];
    Corners(position, size, corners);
    Vertex_PosTex4Color vertices[4];
    for (int i = 0; i < 4; ++i) {
        // The second set takes the last two texture components, directly before the colour bytes.
        vertices[i] = {corners[i].x,     corners[i].y, tex_coords[i].x, tex_coords[i].y, tex_coords2[i].x,
                       tex_coords2[i].y, kOpaque,      kOpaque,         kOpaque,         kOpaque};
    }
    DrawVertices(vertices, 4, StripParams(blend_mode));
}

void IGraphics::DrawQuadThreeCoordSets(const GraphicsVec2& position, const GraphicsVec2& size,
                                       const GraphicsVec2* tex_coords, const GraphicsVec2* tex_coords2,
                                       const GraphicsVec2* tex_coords3)
{
    KUVO_ASSERT(tex_coords && "tex_coords");
    KUVO_ASSERT(tex_coords2 && "tex_coords2");
    KUVO_ASSERT(tex_coords3 && "tex_coords3");
    GraphicsVec2 corners[4];
    Corners(position, size, corners);
    Vertex_PosTex4Tex2Color vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vertex_PosTex4Tex2Color& v = vertices[i];
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.s = tex_coords[i].x;
        v.t = tex_coords[i].y;
        // In this layout r and q are texture components holding the second set; the colour lives
        // in cr, cg, cb and ca.
        v.r = tex_coords2[i].x;
        v.q = tex_coords2[i].y;
        v.s1 = tex_coords3[i].x;
        v.t1 = tex_coords3[i].y;
        v.cr = v.cg = v.cb = v.ca = kOpaque;
    }
    DrawVertices(vertices, 4, StripParams(blend_mode));
}

void IGraphics::DrawTexturedRect(ITexture* texture, float x, float y, float width, float height,
                                 const GraphicsColor& color, float rotation)
{
    KUVO_ASSERT(texture && "itexture");
    if (color.a <= 0.0f) {
        return;
    }
    GraphicsVec2 corners[4];
    Corners(GraphicsVec2(x, y), GraphicsVec2(width, height), corners);
    // Without rotation the corners stay exactly as computed, free of rounding from the
    // trigonometry.
    if (rotation != 0.0f) {
        const float cx = x + width / 2.0f;
        const float cy = y + height / 2.0f;
        const float c = std::cos(rotation);
        const float s = std::sin(rotation);
        for (GraphicsVec2& p : corners) {
            // The offset is copied first because both new components need the old x and y. For a
            // 100 by 50 rectangle at (0, 0) and a quarter turn, corner (0, 0) has the offset (-50,
            // -25) and moves to (75, -25).
            const GraphicsVec2 d(p.x - cx, p.y - cy);
            p = GraphicsVec2(cx + c * d.x - s * d.y, cy + c * d.y + s * d.x);
        }
    }
    const float w = static_cast<float>(texture->GetWidth());
    const float h = static_cast<float>(texture->GetHeight());
    // A local array that DrawTexture is free to scale in place. Its entries match the corner
    // order, so the picture turns together with the rectangle.
    GraphicsVec2 coords[4] = {GraphicsVec2(0.0f, 0.0f), GraphicsVec2(0.0f, h), GraphicsVec2(w, 0.0f),
                              GraphicsVec2(w, h)};
    DrawTexture(texture, corners, coords, 4, color, PRIMITIVE_TYPE::TRIANGLE_STRIP);
}

// Divides the coordinates by the texture's width and height and leaves the caller's array
// unchanged: 32 on a texture 128 wide becomes 0.25. The external scale and the UV rectangle used
// by DrawTexture play no part, and an alpha of 0 is still submitted.
void IGraphics::DrawTexturedRectUV(ITexture* texture, const GraphicsVec2& position, const GraphicsVec2& size,
                                   const GraphicsVec2* tex_coords, const GraphicsColor& color)
{
    KUVO_ASSERT(texture && "itexture");
    KUVO_ASSERT(tex_coords && "tex_coords");
    GraphicsVec2 corners[4];
    Corners(position, size, corners);
    const float w = static_cast<float>(texture->GetWidth());
    const float h = static_cast<float>(texture->GetHeight());
    Vertex_PosTexColor vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {corners[i].x,     corners[i].y,     tex_coords[i].x / w, tex_coords[i].y / h,
                       Channel(color.r), Channel(color.g), Channel(color.b),    Channel(color.a)};
    }
    DrawTexturedVertices(this, texture, vertices, 4, blend_mode, PRIMITIVE_TYPE::TRIANGLE_STRIP);
}

} // namespace zoru
