// GraphicsOpenGL: vertex buffers, drawing from client memory in four layouts, blend modes, the current
// shader and the bound texture.

#include "utils/kuvo_assert.h"
#include "zoru/desktop/gl_object_tally.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/desktop/texture_opengl.h"

#include <cstddef>
#include <epoxy/gl.h>

namespace zoru {

namespace {

// Turns draw requests into OpenGL vertex-array calls, reading either from a vertex buffer or
// straight from the caller's memory. Each draw takes the same path: ApplyDrawParams sets blending
// and line state and returns the GL primitive, the client arrays are enabled and pointed at the
// data, glDrawArrays runs, then the arrays are disabled and ResetDrawParams turns blending off.
// The buffer functions leave GL_ARRAY_BUFFER unbound, because the overloads that draw from memory
// pass real addresses to the same pointer calls. Draws use whatever texture and shader BindTexture
// and SetCurrentShader last left in place.
GLenum ToGLPrimitive(int primitive_type)
{
    switch (primitive_type) {
    case PRIMITIVE_TYPE::POINTS:
        return GL_POINTS;
    case PRIMITIVE_TYPE::LINE_STRIP:
        return GL_LINE_STRIP;
    case PRIMITIVE_TYPE::LINE_LOOP:
        return GL_LINE_LOOP;
    case PRIMITIVE_TYPE::LINES:
        return GL_LINES;
    case PRIMITIVE_TYPE::TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case PRIMITIVE_TYPE::TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    case PRIMITIVE_TYPE::TRIANGLES:
        return GL_TRIANGLES;
    case PRIMITIVE_TYPE::QUADS:
        return GL_QUADS;
    default:
        KUVO_ASSERT(false && "Invalid enum value");
        return GL_TRIANGLES;
    }
}

bool IsLineType(int primitive_type)
{
    return primitive_type == PRIMITIVE_TYPE::LINE_STRIP || primitive_type == PRIMITIVE_TYPE::LINE_LOOP ||
           primitive_type == PRIMITIVE_TYPE::LINES;
}

// Sets the blend factors only. ApplyDrawParams enables blending and handles OPAQUE itself, so that
// value would end in the assertion here. With a source alpha of 0.25, NORMAL gives 0.25 * source +
// 0.75 * destination.
void ApplyBlendMode(int mode)
{
    switch (mode) {
    case BLEND_MODE::NORMAL:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        return;
    case BLEND_MODE::ADDITIVE:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        return;
    case BLEND_MODE::ADDITIVE_SEPARATE:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_SRC_ALPHA, GL_ONE);
        return;
    // Colour mixes as in NORMAL, but alpha accumulates: source and destination alphas of 0.5 give
    // 0.5 * 0.5 + 0.5 = 0.75, where NORMAL would give 0.5.
    case BLEND_MODE::NORMAL_ADD_ALPHA:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
        return;
    // Keeps the destination colour untouched and adds the unweighted source alpha to the
    // destination alpha.
    case BLEND_MODE::ALPHA_ONLY_ADDITIVE:
        glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ONE, GL_ONE);
        return;
    // Adds colour weighted by source alpha and leaves the destination alpha as it was.
    case BLEND_MODE::COLOR_ONLY_ADDITIVE:
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        return;
    // Source alpha doesn't scale the colour here, so a fully transparent source pixel still adds
    // its colour; only black adds nothing.
    case BLEND_MODE::PURE_ADDITIVE:
        glBlendFunc(GL_ONE, GL_ONE);
        return;
    default:
        KUVO_ASSERT(false && "Invalid enum value");
    }
}

// The result is stored in each VertexBuffer and multiplied by vertex counts to size its storage,
// so a new format needs a case here as well as in the buffer draw.
int VertexSize(VERTEX_FORMAT format)
{
    switch (format) {
    case VERTEX_FORMAT::POS_COLOR:
        return sizeof(Vertex_PosColor);
    case VERTEX_FORMAT::POS_TEX_COLOR:
        return sizeof(Vertex_PosTexColor);
    case VERTEX_FORMAT::POS_TEX4_COLOR:
        return sizeof(Vertex_PosTex4Color);
    case VERTEX_FORMAT::POS_TEX4_TEX2_COLOR:
        return sizeof(Vertex_PosTex4Tex2Color);
    }
    KUVO_ASSERT(false && "Invalid vertex format");
    return 0;
}

// While a buffer is bound to GL_ARRAY_BUFFER, the gl*Pointer calls read their pointer argument as
// a byte offset into it. This makes such an offset; the result must not be dereferenced.
const void* Offset(std::size_t bytes)
{
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

// [SECTION] Draw parameters

unsigned int GraphicsOpenGL::ApplyDrawParams(const DrawParams& params)
{
    const GLenum mode = ToGLPrimitive(params.primitive_type);
    if (IsLineType(params.primitive_type)) {
        glLineWidth(params.line_width);
    }
    // OPAQUE has no factors to set: with blending off, the source simply replaces the destination.
    if (params.blend_mode == BLEND_MODE::OPAQUE) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        ApplyBlendMode(params.blend_mode);
    }
    // Only the bit with value 2 counts: flags of 3 turn smoothing on, flags of 5 don't.
    if (params.flags & 2) {
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    }
    return mode;
}

// Must get the same params as the matching ApplyDrawParams, since the flags decide whether
// smoothing is turned off again. Line width and blend factors stay set; the next draw that depends
// on them sets its own.
void GraphicsOpenGL::ResetDrawParams(const DrawParams& params)
{
    glDisable(GL_BLEND);
    if (params.flags & 2) {
        glDisable(GL_LINE_SMOOTH);
    }
}

// [SECTION] Vertex buffers

VertexBuffer* GraphicsOpenGL::CreateVertexBuffer(VERTEX_FORMAT format)
{
    // The caller owns the result and gives it back through DestroyVertexBuffer. With zero vertices
    // recorded, a draw of one or more fails the range assertion until SetVertexBufferData has run.
    auto* buffer = new VertexBuffer();
    buffer->num_vertices = 0;
    buffer->format = format;
    buffer->vertex_size = VertexSize(format);
    glGenBuffers(1, &buffer->buffer);
    ++GlObjects().buffers_made;
    glBindBuffer(GL_ARRAY_BUFFER, buffer->buffer);
    glBufferData(GL_ARRAY_BUFFER, 0, nullptr, GL_DYNAMIC_DRAW);
    // Left bound, the buffer would make later draws from client memory treat their addresses as
    // offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

void GraphicsOpenGL::DestroyVertexBuffer(VertexBuffer* buffer)
{
    KUVO_ASSERT(buffer);
    glDeleteBuffers(1, &buffer->buffer);
    ++GlObjects().buffers_deleted;
    delete buffer;
}

void GraphicsOpenGL::SetVertexBufferData(VertexBuffer* buffer, const void* vertices, int num_vertices)
{
    KUVO_ASSERT(buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->buffer);
    // Reallocating at the old size with no data lets the driver detach storage that earlier draws
    // may still be reading, instead of waiting for them. It needs the old count, so num_vertices
    // is updated only at the end. Widening to GLsizeiptr keeps the product out of int.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer->num_vertices) * buffer->vertex_size,
                 nullptr, GL_DYNAMIC_DRAW);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(num_vertices) * buffer->vertex_size, vertices,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    buffer->num_vertices = num_vertices;
}

void GraphicsOpenGL::DrawVertices(VertexBuffer* buffer, int start_vertice, int num_vertices,
                                  const DrawParams& params)
{
    KUVO_ASSERT(buffer);
    // The range is checked against the last upload: with 100 vertices stored, start 90 and count
    // 10 pass, while count 11 fails.
    KUVO_ASSERT(start_vertice + num_vertices <= buffer->num_vertices);
    const GLenum mode = ApplyDrawParams(params);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->buffer);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    switch (buffer->format) {
    case VERTEX_FORMAT::POS_COLOR:
        // Two floats of position take bytes 0 to 7 and four colour bytes take 8 to 11, giving a
        // stride of 12. Start vertex 3 therefore reads from byte 36. These literals must agree
        // with Vertex_PosColor, whose size set the buffer's storage.
        glVertexPointer(2, GL_FLOAT, 12, Offset(0));
        glColorPointer(4, GL_UNSIGNED_BYTE, 12, Offset(8));
        glDrawArrays(mode, start_vertice, num_vertices);
        break;
    case VERTEX_FORMAT::POS_TEX_COLOR:
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        // Here the texture coordinate sits between position and colour: 8 + 8 + 4 = 20 bytes per
        // vertex, which must match Vertex_PosTexColor.
        glVertexPointer(2, GL_FLOAT, 20, Offset(0));
        glTexCoordPointer(2, GL_FLOAT, 20, Offset(8));
        glColorPointer(4, GL_UNSIGNED_BYTE, 20, Offset(16));
        glDrawArrays(mode, start_vertice, num_vertices);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        break;
    case VERTEX_FORMAT::POS_TEX4_COLOR:
    case VERTEX_FORMAT::POS_TEX4_TEX2_COLOR:
        KUVO_ASSERT(false && "Not implemented");
        break;
    default:
        KUVO_ASSERT(false && "Invalid enum value");
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    ResetDrawParams(params);
}

// [SECTION] Drawing from memory

void GraphicsOpenGL::DrawVertices(const Vertex_PosTex4Tex2Color* vertices, int num_vertices,
                                  const DrawParams& params)
{
    KUVO_ASSERT(vertices);
    const GLenum mode = ApplyDrawParams(params);
    // The pointers below address the first vertex's members and the stride steps to the next one,
    // so the struct's layout can change without touching offsets. glDrawArrays reads the client
    // memory before it returns, so the caller may reuse the array afterwards.
    constexpr GLsizei stride = sizeof(Vertex_PosTex4Tex2Color);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, &vertices->x);
    glTexCoordPointer(4, GL_FLOAT, stride, &vertices->s);
    // Texture coordinate arrays belong to the selected client unit, so unit 1 needs its own enable
    // and pointer. The position and colour arrays don't depend on this selection.
    glClientActiveTexture(GL_TEXTURE1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices->s1);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &vertices->cr);
    glDrawArrays(mode, 0, num_vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    // Unit 1 is still selected, so its array goes off first. Then unit 0 is selected again, both
    // to disable its array and because the other overloads expect it.
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glClientActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ResetDrawParams(params);
}

void GraphicsOpenGL::DrawVertices(const Vertex_PosTex4Color* vertices, int num_vertices,
                                  const DrawParams& params)
{
    KUVO_ASSERT(vertices);
    const GLenum mode = ApplyDrawParams(params);
    constexpr GLsizei stride = sizeof(Vertex_PosTex4Color);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, &vertices->x);
    // All four floats go to unit 0 as a single coordinate, unlike the overload above, which also
    // feeds unit 1.
    glTexCoordPointer(4, GL_FLOAT, stride, &vertices->s);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &vertices->cr);
    glDrawArrays(mode, 0, num_vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ResetDrawParams(params);
}

void GraphicsOpenGL::DrawVertices(const Vertex_PosTexColor* vertices, int num_vertices,
                                  const DrawParams& params)
{
    const GLenum mode = ApplyDrawParams(params);
    constexpr GLsizei stride = sizeof(Vertex_PosTexColor);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, &vertices->x);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices->s);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &vertices->r);
    glDrawArrays(mode, 0, num_vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ResetDrawParams(params);
}

void GraphicsOpenGL::DrawVertices(const Vertex_PosColor* vertices, int num_vertices, const DrawParams& params)
{
    KUVO_ASSERT(vertices);
    const GLenum mode = ApplyDrawParams(params);
    constexpr GLsizei stride = sizeof(Vertex_PosColor);
    // No texture coordinate array is enabled, so a texture that is still active would be sampled
    // with OpenGL's current coordinate for the whole draw.
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, stride, &vertices->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, &vertices->r);
    glDrawArrays(mode, 0, num_vertices);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    ResetDrawParams(params);
}

// [SECTION] Render state

void GraphicsOpenGL::BindTexture(ITexture* itexture)
{
    // Null only unbinds; GL_TEXTURE_2D keeps whatever enable state it had.
    if (!itexture) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    KUVO_ASSERT(dynamic_cast<TextureOpenGL*>(itexture));
    glBindTexture(GL_TEXTURE_2D, static_cast<TextureOpenGL*>(itexture)->gl_texture);
    // DisableShader turns this target off, so binding a texture turns it on again.
    glEnable(GL_TEXTURE_2D);
}

void GraphicsOpenGL::SetCurrentShader(IShader* shader)
{
    // Setting the same shader again does nothing, so its texture unit counter isn't reset either.
    if (shader == current_shader) {
        return;
    }
    // The old shader is disabled before the new one is enabled, since DisableShader ends with no
    // program in use and would undo the new selection. Passing null stops after this step.
    if (current_shader) {
        DisableShader(current_shader);
    }
    current_shader = shader;
    if (shader) {
        EnableShader(shader);
    }
}

} // namespace zoru
