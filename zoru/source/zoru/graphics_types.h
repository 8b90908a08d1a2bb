#pragma once
// The small value types the graphics device's operations take: texture formats and filtering
// modes, vertex layouts, primitive types, blend modes and the draw-parameter record.

#include <cstdint>

namespace zoru {

// Bytes per pixel 4 (r, g, b, a) or 1.
enum class TEXTURE_FORMAT : int {
    RGBA = 0,
    LUMINANCE = 1,
};

// Every value other than LINEAR filters as NEAREST.
enum class TEXTURE_FILTERING_MODE : int {
    UNDEFINED = 0,
    LINEAR = 1,
    NEAREST = 2,
};

// Vertex layouts; positions and texture coordinates are floats, colours bytes r, g, b, a.
enum class VERTEX_FORMAT : int {
    POS_COLOR = 0,           // 12 bytes
    POS_TEX_COLOR = 1,       // 20 bytes
    POS_TEX4_COLOR = 2,      // 28 bytes
    POS_TEX4_TEX2_COLOR = 3, // 36 bytes
};

struct Vertex_PosColor
{
    float x, y;
    std::uint8_t r, g, b, a;
};

struct Vertex_PosTexColor
{
    float x, y;
    float s, t;
    std::uint8_t r, g, b, a;
};

struct Vertex_PosTex4Color
{
    float x, y;
    float s, t, r, q;
    std::uint8_t cr, cg, cb, ca;
};

struct Vertex_PosTex4Tex2Color
{
    float x, y;
    float s, t, r, q; // texture unit 0
    float s1, t1;     // texture unit 1
    std::uint8_t cr, cg, cb, ca;
};

static_assert(sizeof(Vertex_PosColor) == 12);
static_assert(sizeof(Vertex_PosTexColor) == 20);
static_assert(sizeof(Vertex_PosTex4Color) == 28);
static_assert(sizeof(Vertex_PosTex4Tex2Color) == 36);

// Primitive types by number, as they pass between subsystems.
namespace PRIMITIVE_TYPE {
constexpr int POINTS = 0;
constexpr int LINE_STRIP = 1;
constexpr int LINE_LOOP = 2;
constexpr int LINES = 3;
constexpr int TRIANGLE_STRIP = 4;
constexpr int TRIANGLE_FAN = 5;
constexpr int TRIANGLES = 6;
constexpr int QUADS = 7;
} // namespace PRIMITIVE_TYPE

// Blend modes by number, as they pass between subsystems: 0 alpha blending ... 6 pure addition; 7 writes
// the source as it is (no blending), for a pass whose every fragment is opaque: the same picture as
// alpha blending there, without reading the target.
namespace BLEND_MODE {
constexpr int NORMAL = 0;
constexpr int ADDITIVE = 1;
constexpr int ADDITIVE_SEPARATE = 2;
constexpr int NORMAL_ADD_ALPHA = 3;
constexpr int ALPHA_ONLY_ADDITIVE = 4;
constexpr int COLOR_ONLY_ADDITIVE = 5;
constexpr int PURE_ADDITIVE = 6;
constexpr int OPAQUE = 7;
} // namespace BLEND_MODE

// A vertex buffer kept on the graphics card; created, filled and deleted only by the device.
struct VertexBuffer
{
    unsigned int buffer = 0; // the OpenGL buffer name
    int num_vertices = 0;
    VERTEX_FORMAT format = VERTEX_FORMAT::POS_COLOR;
    int vertex_size = 12;
};

// How one draw call draws.
struct DrawParams
{
    int blend_mode = BLEND_MODE::NORMAL;
    int primitive_type = PRIMITIVE_TYPE::TRIANGLES;
    int flags = 0;           // bit 1 (value 2): smooth lines
    float line_width = 1.0f; // line types only
};

} // namespace zoru
