// GraphicsOpenGL: render textures (framebuffer objects that can be read back) and GLSL programs.

#include "utils/kuvo_assert.h"
#include "zoru/desktop/gl_object_tally.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/desktop/render_texture_opengl.h"
#include "zoru/desktop/shader_opengl.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>
#include <vector>

namespace zoru {

namespace {

// Manages offscreen render targets and shader programs, converting the interface pointers to their
// OpenGL classes on entry. Render targets nest through render_target_stack: beginning one pushes
// its framebuffer, ending it pops, and functions that bind a framebuffer for their own work finish
// by binding CurrentRenderTarget again. A shader is compiled one stage at a time, linked, then
// enabled before its parameters are set, because glUniform calls act on the program in use.
// Uniform locations are cached per shader and dropped on release, and textures passed as
// parameters take units from a counter that enabling or disabling the shader resets.
RenderTextureOpenGL* AsRenderTexture(IRenderTexture* itexture)
{
    KUVO_ASSERT(dynamic_cast<RenderTextureOpenGL*>(itexture));
    return static_cast<RenderTextureOpenGL*>(itexture);
}

ShaderOpenGL* AsShader(IShader* ishader)
{
    KUVO_ASSERT(dynamic_cast<ShaderOpenGL*>(ishader));
    return static_cast<ShaderOpenGL*>(ishader);
}

// Four bytes for each RGBA pixel, so 640 by 480 gives 1228800. Widening the first factor keeps the
// product out of int.
std::size_t PixelBytes(TextureOpenGL& texture)
{
    return static_cast<std::size_t>(texture.GetDataWidth()) * texture.GetDataHeight() * 4;
}

} // namespace

// [SECTION] Objects

RenderTextureOpenGL::~RenderTextureOpenGL()
{
    // Deleting a bound framebuffer makes OpenGL fall back to the window's; names already deleted are ignored.
    glDeleteTextures(1, &texture.gl_texture);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteBuffers(1, &pixel_pack_buffer);
    // These match the counts added in MakeRenderTexture, one for each object; an object added
    // there needs its count here too.
    ++GlObjects().textures_deleted;
    ++GlObjects().framebuffers_deleted;
    ++GlObjects().buffers_deleted;
}

ShaderOpenGL::~ShaderOpenGL()
{
    Release();
}

// Each name is set to zero once deleted, so a second call does nothing. That lets the destructor
// run after an explicit ReleaseShader.
void ShaderOpenGL::Release()
{
    compiled = false;
    if (program != 0) {
        glDeleteProgram(program);
        program = 0;
    }
    if (vertex_shader != 0) {
        glDeleteShader(vertex_shader);
        vertex_shader = 0;
    }
    if (fragment_shader != 0) {
        glDeleteShader(fragment_shader);
        fragment_shader = 0;
    }
    // Locations belong to one linked program; kept, they could send values to the wrong uniforms
    // after a relink.
    uniform_locations.clear();
}

// [SECTION] Render textures

unsigned int GraphicsOpenGL::CurrentRenderTarget() const
{
    // Zero is the window's framebuffer, so an empty stack means drawing goes to the window.
    return render_target_stack.empty() ? 0 : render_target_stack.back();
}

IRenderTexture* GraphicsOpenGL::CreateRenderTexture(int width, int height,
                                                    TEXTURE_FILTERING_MODE filtering_mode)
{
    return MakeRenderTexture(width, height, filtering_mode, GL_RGBA);
}

IRenderTexture* GraphicsOpenGL::CreateRenderTextureForScreen(int width, int height,
                                                             TEXTURE_FILTERING_MODE filtering_mode)
{
    // The driver stores the pixels in the order it is handed them, which for the screen is blue first.
    return MakeRenderTexture(width, height, filtering_mode, GL_BGRA);
}

IRenderTexture* GraphicsOpenGL::MakeRenderTexture(int width, int height,
                                                  TEXTURE_FILTERING_MODE filtering_mode,
                                                  unsigned int channel_order)
{
    auto* result = new RenderTextureOpenGL();
    KUVO_ASSERT(result);
    TextureOpenGL& texture = result->texture;
    texture.width = width;
    texture.height = height;
    texture.uv_x0 = 0.0f;
    texture.uv_y0 = 0.0f;
    // The image fills the whole texture, so both upper coordinates come to 1.0.
    texture.uv_x1 = static_cast<float>(width) / static_cast<float>(width);
    texture.uv_y1 = static_cast<float>(height) / static_cast<float>(height);

    glGenTextures(1, &texture.gl_texture);
    ++GlObjects().textures_made;
    glBindTexture(GL_TEXTURE_2D, texture.gl_texture);
    SetTextureFilteringMode(&texture, filtering_mode);
    // Bound again so that the wrap modes and the storage below apply to this texture, whatever
    // binding the filtering call leaves behind.
    glBindTexture(GL_TEXTURE_2D, texture.gl_texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Null data reserves storage without filling it, so the contents are undefined until the first
    // clear or draw. The storage must exist before the completeness check below, which fails for a
    // texture without an image.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, channel_order, GL_UNSIGNED_BYTE, nullptr);

    glGenFramebuffers(1, &result->framebuffer);
    ++GlObjects().framebuffers_made;
    glBindFramebuffer(GL_FRAMEBUFFER, result->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.gl_texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    KUVO_ASSERT(status == GL_FRAMEBUFFER_COMPLETE);
    // Puts the active target back, so a render texture can be created between a begin and end pair
    // without redirecting the drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentRenderTarget());

    glGenBuffers(1, &result->pixel_pack_buffer);
    ++GlObjects().buffers_made;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, result->pixel_pack_buffer);
    // Sized for one full RGBA image, which BeginReadRenderTexturePixels writes here without
    // passing through client memory.
    glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(width) * height * 4, nullptr, GL_STATIC_COPY);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return result;
}

void GraphicsOpenGL::DestroyRenderTexture(IRenderTexture* irender_texture)
{
    RenderTextureOpenGL* target = AsRenderTexture(irender_texture);
    delete target;
    // The target must have been ended first: a name still on the stack would be bound here after
    // its framebuffer was deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentRenderTarget());
}

void GraphicsOpenGL::BeginRenderingToTexture(IRenderTexture* irender_texture, bool clear_color,
                                             bool clear_depth, float r, float g, float b, float a)
{
    RenderTextureOpenGL* target = AsRenderTexture(irender_texture);
    render_target_stack.push_back(target->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    // Saves the caller's viewport, which EndRenderingToTexture restores. OpenGL's attribute stack
    // is limited in depth, so each begin needs its end.
    glPushAttrib(GL_VIEWPORT_BIT);
    glViewport(0, 0, target->texture.GetWidth(), target->texture.GetHeight());
    // With neither flag set, the target keeps its earlier contents and new drawing goes on top.
    if (!clear_color && !clear_depth) {
        return;
    }
    glClearColor(r, g, b, a);
    glClear((clear_color ? GL_COLOR_BUFFER_BIT : 0) | (clear_depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void GraphicsOpenGL::EndRenderingToTexture(IRenderTexture* irender_texture)
{
    RenderTextureOpenGL* target = AsRenderTexture(irender_texture);
    // Targets must end in reverse order. Begin A, begin B leaves [A, B]; ending B returns drawing
    // to A, and ending A returns it to the window.
    KUVO_ASSERT(!render_target_stack.empty() && render_target_stack.back() == target->framebuffer);
    render_target_stack.pop_back();
    glPopAttrib();
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentRenderTarget());
}

void GraphicsOpenGL::ReadRenderTexturePixels(IRenderTexture* irender_texture, std::uint8_t* out_pixels)
{
    RenderTextureOpenGL* target = AsRenderTexture(irender_texture);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    // RGBA rows are a multiple of 4 bytes, so this alignment adds no padding: 3 pixels take
    // exactly 12 bytes. It is set here because ReadScreenPixels leaves the value at 1.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, target->texture.GetDataWidth(), target->texture.GetDataHeight(), GL_RGBA,
                 GL_UNSIGNED_BYTE, out_pixels);
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentRenderTarget());
}

// First half of a two-step read. It queues the copy into the pixel pack buffer and normally
// returns without waiting for the GPU; EndReadRenderTexturePixels fetches the result later. A
// second begin before that overwrites the first image, as each target has a single buffer.
void GraphicsOpenGL::BeginReadRenderTexturePixels(IRenderTexture* irender_texture)
{
    RenderTextureOpenGL* target = AsRenderTexture(irender_texture);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, target->pixel_pack_buffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // With a pack buffer bound, the last argument is an offset into it, so null means its first
    // byte.
    glReadPixels(0, 0, target->texture.GetDataWidth(), target->texture.GetDataHeight(), GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentRenderTarget());
    // Unbinding matters: ReadRenderTexturePixels and ReadScreenPixels pass real addresses, which
    // would otherwise be taken as offsets.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void GraphicsOpenGL::EndReadRenderTexturePixels(IRenderTexture* irender_texture, std::uint8_t* out_pixels)
{
    RenderTextureOpenGL* target = AsRenderTexture(irender_texture);
    const std::size_t size = PixelBytes(target->texture);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, target->pixel_pack_buffer);
    // Mapping waits until the queued copy is done, so the more work is left between the two
    // halves, the shorter the stall.
    const void* mapped =
        glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    // If mapping fails, out_pixels is left as the caller had it and no error is reported.
    if (mapped) {
        std::memcpy(out_pixels, mapped, size);
        glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void GraphicsOpenGL::BlitRenderTexture(IRenderTexture* ifrom, IRenderTexture* ito,
                                       TEXTURE_FILTERING_MODE filtering_mode)
{
    KUVO_ASSERT(dynamic_cast<RenderTextureOpenGL*>(ifrom));
    KUVO_ASSERT(dynamic_cast<RenderTextureOpenGL*>(ito));
    auto* from = static_cast<RenderTextureOpenGL*>(ifrom);
    auto* to = static_cast<RenderTextureOpenGL*>(ito);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->framebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Copies colour only and scales when sizes differ: 1920 by 1080 into 960 by 540 halves the
    // image using the chosen filter.
    glBlitFramebuffer(0, 0, from->texture.GetWidth(), from->texture.GetHeight(), 0, 0, to->texture.GetWidth(),
                      to->texture.GetHeight(), GL_COLOR_BUFFER_BIT,
                      static_cast<GLenum>(ToGLFilter(filtering_mode)));
    // GL_FRAMEBUFFER sets the read and draw bindings together, undoing both of the separate binds
    // above.
    glBindFramebuffer(GL_FRAMEBUFFER, CurrentRenderTarget());
}

// [SECTION] Shaders

IShader* GraphicsOpenGL::CreateShader()
{
    return new ShaderOpenGL();
}

// Returns the shader name without storing it, so the caller must keep it in vertex_shader or
// fragment_shader for linking and for Release to delete. The name comes back even when compilation
// fails. The explicit length means that source needs no terminating zero, which suits file
// contents.
unsigned int GraphicsOpenGL::CompileShaderFromSource(IShader* ishader, const char* source, int length,
                                                     bool is_vertex)
{
    KUVO_ASSERT(ishader);
    ShaderOpenGL* shader = AsShader(ishader);
    const GLuint name = glCreateShader(is_vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const GLint source_length = length;
    glShaderSource(name, 1, &source, &source_length);
    glCompileShader(name);
    GLint status = 0;
    glGetShaderiv(name, GL_COMPILE_STATUS, &status);
    shader->compiled = status == GL_TRUE;
    if (!shader->compiled) {
        GLint log_length = 0;
        glGetShaderiv(name, GL_INFO_LOG_LENGTH, &log_length);
        // One extra zero byte keeps the text terminated even when the driver reports a log length
        // of 0.
        std::vector<char> log(static_cast<std::size_t>(log_length) + 1, '\0');
        glGetShaderInfoLog(name, log_length, nullptr, log.data());
        std::fprintf(stderr, "GLSL compile failure:\n%s\n", log.data());
    }
    return name;
}

unsigned int GraphicsOpenGL::CompileShaderFromFile(IShader* ishader, const std::string& file, bool is_vertex)
{
    KUVO_ASSERT(ishader);
    ShaderOpenGL* shader = AsShader(ishader);
    char* bytes = nullptr;
    std::uint32_t length = 0;
    if (GetImageFileSystem()->ReadWholeFile(file, bytes, length) == 0 || !bytes) {
        // The buffer is released with free on every path; free accepts null, so a read that
        // allocated nothing needs no special case.
        std::free(bytes);
        shader->compiled = false;
        return 0;
    }
    // The bytes can be freed straight after this call, because glShaderSource copies the text.
    const unsigned int name = CompileShaderFromSource(shader, bytes, static_cast<int>(length), is_vertex);
    std::free(bytes);
    return name;
}

void GraphicsOpenGL::LinkShaderProgram(IShader* ishader)
{
    KUVO_ASSERT(ishader);
    ShaderOpenGL* shader = AsShader(ishader);
    shader->program = glCreateProgram();
    // A stage whose name is 0, such as one whose file couldn't be read, is left out of the
    // program.
    if (shader->vertex_shader != 0) {
        glAttachShader(shader->program, shader->vertex_shader);
    }
    if (shader->fragment_shader != 0) {
        glAttachShader(shader->program, shader->fragment_shader);
    }
    glLinkProgram(shader->program);
    GLint status = 0;
    glGetProgramiv(shader->program, GL_LINK_STATUS, &status);
    if (status != 0) {
        return;
    }
    GLint log_length = 0;
    glGetProgramiv(shader->program, GL_INFO_LOG_LENGTH, &log_length);
    std::vector<char> log(static_cast<std::size_t>(log_length) + 1, '\0');
    glGetProgramInfoLog(shader->program, log_length, nullptr, log.data());
    std::fprintf(stderr, "GLSL link failure: %s\n", log.data());
    // Comes after the log is read, since it deletes the program that holds the log. It also
    // deletes both stages and clears compiled, so IsShaderCompiled returns false after a failed
    // link.
    ReleaseShader(shader);
}

void GraphicsOpenGL::InitShader(IShader* ishader, const std::string& vertex_file,
                                const std::string& fragment_file)
{
    ShaderOpenGL* shader = AsShader(ishader);
    // Frees the names from an earlier setup before they are overwritten, and empties the location
    // cache, so one shader object can be loaded again.
    ReleaseShader(shader);
    shader->vertex_shader = CompileShaderFromFile(shader, vertex_file, true);
    shader->fragment_shader = CompileShaderFromFile(shader, fragment_file, false);
    LinkShaderProgram(shader);
}

void GraphicsOpenGL::InitShaderFromString(IShader* ishader, const std::string& vertex_source,
                                          const std::string& fragment_source)
{
    ShaderOpenGL* shader = AsShader(ishader);
    ReleaseShader(shader);
    shader->vertex_shader =
        CompileShaderFromSource(shader, vertex_source.c_str(), static_cast<int>(vertex_source.size()), true);
    shader->fragment_shader = CompileShaderFromSource(shader, fragment_source.c_str(),
                                                      static_cast<int>(fragment_source.size()), false);
    if (shader->vertex_shader != 0 && shader->fragment_shader != 0) {
        LinkShaderProgram(shader);
    } else {
        ReleaseShader(shader);
    }
}

void GraphicsOpenGL::ReleaseShader(IShader* ishader)
{
    AsShader(ishader)->Release();
}

void GraphicsOpenGL::EnableShader(IShader* ishader)
{
    ShaderOpenGL* shader = AsShader(ishader);
    // Textures set as parameters start at unit 2, leaving unit 0 to BindTexture and unit 1 to the
    // second coordinate set used when drawing. The first takes unit 2, the next unit 3.
    shader->next_texture_unit = 2;
    glUseProgram(shader->program);
}

void GraphicsOpenGL::DisableShader(IShader* ishader)
{
    ShaderOpenGL* shader = AsShader(ishader);
    shader->next_texture_unit = 2;
    glUseProgram(0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_3D);
}

int GraphicsOpenGL::GetUniformLocation(IShader* ishader, const std::string& name)
{
    KUVO_ASSERT(ishader);
    ShaderOpenGL* shader = AsShader(ishader);
    // Misses are cached too: a name the program lacks is stored as -1, so OpenGL is asked only
    // once for each name until Release. The glUniform calls ignore location -1, so setting an
    // absent parameter has no effect.
    const auto found = shader->uniform_locations.find(name);
    if (found != shader->uniform_locations.end()) {
        return found->second;
    }
    const int location = glGetUniformLocation(shader->program, name.c_str());
    shader->uniform_locations.emplace(name, location);
    return location;
}

bool GraphicsOpenGL::HasShaderParameter(IShader* shader, const std::string& name)
{
    // A uniform that is declared but doesn't affect the output may be dropped by the GLSL
    // compiler, and then counts as absent.
    return GetUniformLocation(shader, name) >= 0;
}

bool GraphicsOpenGL::IsShaderCompiled(IShader* shader)
{
    return AsShader(shader)->compiled;
}

void GraphicsOpenGL::SetShaderParameter(IShader* ishader, const std::string& name, ITexture3d* itexture)
{
    ShaderOpenGL* shader = AsShader(ishader);
    KUVO_ASSERT(itexture);
    KUVO_ASSERT(dynamic_cast<const Texture3dOpenGL*>(itexture));
    const auto* texture = static_cast<const Texture3dOpenGL*>(itexture);
    const int location = GetUniformLocation(shader, name);
    glEnable(GL_TEXTURE_3D);
    // The sampler uniform receives the unit's number, not the texture's name; the bind below then
    // puts the texture on that unit. The shader must already be enabled.
    glUniform1i(location, shader->next_texture_unit);
    glActiveTexture(GL_TEXTURE0 + shader->next_texture_unit);
    // Each call uses up a unit, even when the same name is set twice, until the shader is next
    // enabled or disabled.
    ++shader->next_texture_unit;
    glBindTexture(GL_TEXTURE_3D, texture->gl_texture);
    // BindTexture works on the active unit, so unit 0 has to be selected again for ordinary
    // drawing.
    glActiveTexture(GL_TEXTURE0);
}

void GraphicsOpenGL::SetShaderParameter(IShader* ishader, const std::string& name, ITexture* itexture,
                                        TEXTURE_FILTERING_MODE mode)
{
    ShaderOpenGL* shader = AsShader(ishader);
    KUVO_ASSERT(itexture);
    KUVO_ASSERT(dynamic_cast<const TextureOpenGL*>(itexture));
    auto* texture = static_cast<TextureOpenGL*>(itexture);
    // Filtering is stored in the texture object, so this mode also applies to later draws that use
    // the texture elsewhere.
    SetTextureFilteringMode(texture, mode);
    const int location = GetUniformLocation(shader, name);
    glEnable(GL_TEXTURE_2D);
    glUniform1i(location, shader->next_texture_unit);
    glActiveTexture(GL_TEXTURE0 + shader->next_texture_unit);
    ++shader->next_texture_unit;
    glBindTexture(GL_TEXTURE_2D, texture->gl_texture);
    glActiveTexture(GL_TEXTURE0);
}

void GraphicsOpenGL::SetShaderParameter(IShader* shader, const std::string& name, const float* values4)
{
    // The 1 is the number of vec4 values, so values4 must point to at least four floats.
    glUniform4fv(GetUniformLocation(shader, name), 1, values4);
}

void GraphicsOpenGL::SetShaderParameter(IShader* shader, const std::string& name, float x, float y, float z,
                                        float w)
{
    glUniform4f(GetUniformLocation(shader, name), x, y, z, w);
}

void GraphicsOpenGL::SetShaderParameter(IShader* shader, const std::string& name, const GraphicsVec2& a,
                                        const GraphicsVec2& b)
{
    // Packs two pairs into one vec4: a = (1, 2) and b = (3, 4) arrive as (1, 2, 3, 4).
    glUniform4f(GetUniformLocation(shader, name), a.x, a.y, b.x, b.y);
}

void GraphicsOpenGL::SetShaderParameter(IShader* shader, const std::string& name, float x, float y, float z)
{
    // The uniform must be declared as a vec3. OpenGL rejects a mismatched size with an error and
    // keeps the old value; the same holds for the other float overloads.
    glUniform3f(GetUniformLocation(shader, name), x, y, z);
}

void GraphicsOpenGL::SetShaderParameter(IShader* shader, const std::string& name, const GraphicsVec2& value)
{
    glUniform2f(GetUniformLocation(shader, name), value.x, value.y);
}

void GraphicsOpenGL::SetShaderParameter(IShader* shader, const std::string& name, float value)
{
    glUniform1f(GetUniformLocation(shader, name), value);
}

} // namespace zoru
