/*
 * Supplies the base bodies of the graphics interface: assertion stubs for the work a device has to
 * provide, and real code for the clear colour, default filtering, blend mode stack, textured
 * draws, texture release and the end of a frame. The real code reaches the device through virtual
 * calls. DrawTexture turns pixel coordinates into UVs and hands its vertices to
 * DrawTexturedVertices, which binds, draws and unbinds. EndRendering needs the platform and its
 * application config; it averages frame rates in a ring shared by all devices of the process, then
 * drops the current shader and swaps.
 */
#include "zoru/igraphics.h"

#include "utils/kuvo_assert.h"
#include "zoru/app_config.h"
#include "zoru/iplatform.h"

#include <array>

namespace zoru {

// The condition is constant false, so reaching such a body fails the assertion. The return
// statements behind it satisfy the signature and give a neutral result if execution goes on.
#define ZORU_NOT_IMPLEMENTED() KUVO_ASSERT(false)
// A string literal in a condition counts as true, so the && stays false and merely carries the
// text into the asserted expression.
#define ZORU_IMPLEMENTATION_NEEDED() KUVO_ASSERT(false && "IMPLEMENTATION NEEDED")

// [SECTION] Window, display and frame

bool IGraphics::Init(int window_width, int window_height, int internal_width, int internal_height,
                     int fullscreen, const std::string& caption)
{
    ZORU_NOT_IMPLEMENTED();
    return false;
}

void IGraphics::SetCaption(const std::string& caption)
{
    ZORU_NOT_IMPLEMENTED();
}
void IGraphics::SetIcon(const std::string& bmp_file)
{
    ZORU_NOT_IMPLEMENTED();
}
void IGraphics::SetInternalSize(float width, float height)
{
    ZORU_NOT_IMPLEMENTED();
}
void IGraphics::SetInternalRect(float left, float right, float bottom, float top)
{
    ZORU_NOT_IMPLEMENTED();
}

GraphicsVec2 IGraphics::GetInternalSize()
{
    ZORU_NOT_IMPLEMENTED();
    return GraphicsVec2();
}

void IGraphics::SetWindowSize(int width, int height)
{
    ZORU_NOT_IMPLEMENTED();
}

GraphicsVec2 IGraphics::GetWindowSize()
{
    ZORU_NOT_IMPLEMENTED();
    return GraphicsVec2();
}

void IGraphics::SetWindowPosition(int x, int y)
{
    ZORU_NOT_IMPLEMENTED();
}
void IGraphics::SetWindowPositionCentered()
{
    ZORU_NOT_IMPLEMENTED();
}

GraphicsVec2 IGraphics::GetWindowPosition()
{
    ZORU_NOT_IMPLEMENTED();
    return GraphicsVec2();
}

kuvo::math::CVector2<int> IGraphics::GetDisplaySize()
{
    ZORU_NOT_IMPLEMENTED();
    return kuvo::math::CVector2<int>();
}

void IGraphics::GetDisplayModes(std::vector<DisplayMode>* out_modes)
{
    ZORU_NOT_IMPLEMENTED();
}
void IGraphics::SetFullscreen(int mode)
{
    ZORU_NOT_IMPLEMENTED();
}

int IGraphics::GetFullscreen()
{
    ZORU_NOT_IMPLEMENTED();
    return 0;
}

void IGraphics::SetVsync(int mode)
{
    ZORU_NOT_IMPLEMENTED();
}

int IGraphics::GetVsync()
{
    ZORU_NOT_IMPLEMENTED();
    return 0;
}

// EndRendering asks this once per frame while the configured vsync is 2, and calls ApplyVsync only
// when the answer differs from what the frame rate calls for. A device that supports that mode has
// to override both.
bool IGraphics::IsVsyncActive()
{
    ZORU_NOT_IMPLEMENTED();
    return false;
}

GraphicsVec2 IGraphics::GetViewportSize()
{
    ZORU_NOT_IMPLEMENTED();
    return GraphicsVec2();
}

std::string IGraphics::GetGLInfo()
{
    ZORU_NOT_IMPLEMENTED();
    return std::string();
}

GraphicsSettings IGraphics::GetGraphicsSettings()
{
    ZORU_NOT_IMPLEMENTED();
    return GraphicsSettings();
}

// [SECTION] Textures

ITexture* IGraphics::CreateTexture(int width, int height, TEXTURE_FORMAT format)
{
    ZORU_NOT_IMPLEMENTED();
    return nullptr;
}

ITexture* IGraphics::CloneTexture(ITexture* other)
{
    ZORU_NOT_IMPLEMENTED();
    return nullptr;
}

void IGraphics::SetTextureData(ITexture* texture, const std::uint8_t* pixels, int x, int y, int w, int h)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::SetTextureData(ITexture* texture, const std::uint8_t* pixels)
{
    ZORU_NOT_IMPLEMENTED();
}

ITexture* IGraphics::LoadTexture(const std::string& filename, bool store_raw_pixel_data)
{
    ZORU_NOT_IMPLEMENTED();
    return nullptr;
}

ITexture* IGraphics::LoadTexture(const std::string& filename)
{
    ZORU_NOT_IMPLEMENTED();
    return nullptr;
}

// ReleaseTexture calls this first and then still uses and deletes the object, so an override may
// free the GPU side but must leave the ITexture itself allocated.
void IGraphics::DestroyTexture(ITexture* texture)
{
    ZORU_NOT_IMPLEMENTED();
}
void IGraphics::SetTextureFilteringMode(ITexture* texture, TEXTURE_FILTERING_MODE mode)
{
    ZORU_NOT_IMPLEMENTED();
}
void IGraphics::SetTextureWrappingMode(ITexture* texture, int mode)
{
    ZORU_NOT_IMPLEMENTED();
}

ITexture3d* IGraphics::LoadTexture3d(const std::string& filename)
{
    ZORU_NOT_IMPLEMENTED();
    return nullptr;
}

void IGraphics::DestroyTexture3d(ITexture3d* texture)
{
    ZORU_NOT_IMPLEMENTED();
}

// [SECTION] Render textures and shaders

IRenderTexture* IGraphics::CreateRenderTexture(int width, int height, TEXTURE_FILTERING_MODE filtering_mode)
{
    ZORU_NOT_IMPLEMENTED();
    return nullptr;
}

void IGraphics::DestroyRenderTexture(IRenderTexture* render_texture)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::BeginRenderingToTexture(IRenderTexture* render_texture, bool clear_color, bool clear_depth,
                                        float r, float g, float b, float a)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::EndRenderingToTexture(IRenderTexture* render_texture)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::ReadRenderTexturePixels(IRenderTexture* render_texture, std::uint8_t* out_pixels)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::BeginReadRenderTexturePixels(IRenderTexture* render_texture)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::EndReadRenderTexturePixels(IRenderTexture* render_texture, std::uint8_t* out_pixels)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::BlitRenderTexture(IRenderTexture* from, IRenderTexture* to,
                                  TEXTURE_FILTERING_MODE filtering_mode)
{
    ZORU_NOT_IMPLEMENTED();
}

// Forwards to the virtual CreateRenderTexture, so a device that overrides only that one gets its
// own render texture here too. Overriding this one matters only where the screen's pixel storage
// differs.
IRenderTexture* IGraphics::CreateRenderTextureForScreen(int width, int height,
                                                        TEXTURE_FILTERING_MODE filtering_mode)
{
    return CreateRenderTexture(width, height, filtering_mode);
}

IShader* IGraphics::CreateShader()
{
    ZORU_NOT_IMPLEMENTED();
    return nullptr;
}

void IGraphics::InitShader(IShader* shader, const std::string& vertex_file, const std::string& fragment_file)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::InitShaderFromString(IShader* shader, const std::string& vertex_source,
                                     const std::string& fragment_source)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::ReleaseShader(IShader* shader)
{
    ZORU_NOT_IMPLEMENTED();
}
void IGraphics::EnableShader(IShader* shader)
{
    ZORU_NOT_IMPLEMENTED();
}
// EndRendering passes the current shader here before it clears the pointer, so an override still
// sees it through GetCurrentShader.
void IGraphics::DisableShader(IShader* shader)
{
    ZORU_NOT_IMPLEMENTED();
}

bool IGraphics::HasShaderParameter(IShader* shader, const std::string& name)
{
    ZORU_NOT_IMPLEMENTED();
    return false;
}

// The overloads are told apart by argument type and count alone. A bare nullptr as the third
// argument fits both this one and the const float* one and does not compile; cast it to the type
// that is meant.
void IGraphics::SetShaderParameter(IShader* shader, const std::string& name, ITexture3d* texture)
{
    ZORU_NOT_IMPLEMENTED();
}

// An override of one SetShaderParameter in a derived class hides the other overloads for calls
// made through that class, unless it overrides them too or has a using-declaration. Calls through
// IGraphics see them all.
void IGraphics::SetShaderParameter(IShader* shader, const std::string& name, ITexture* texture,
                                   TEXTURE_FILTERING_MODE mode)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::SetShaderParameter(IShader* shader, const std::string& name, const float* values4)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::SetShaderParameter(IShader* shader, const std::string& name, float x, float y, float z,
                                   float w)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::SetShaderParameter(IShader* shader, const std::string& name, const GraphicsVec2& a,
                                   const GraphicsVec2& b)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::SetShaderParameter(IShader* shader, const std::string& name, float x, float y, float z)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::SetShaderParameter(IShader* shader, const std::string& name, const GraphicsVec2& value)
{
    ZORU_NOT_IMPLEMENTED();
}

void IGraphics::SetShaderParameter(IShader* shader, const std::string& name, float value)
{
    ZORU_NOT_IMPLEMENTED();
}

bool IGraphics::IsShaderCompiled(IShader* shader)
{
    ZORU_NOT_IMPLEMENTED();
    return false;
}

// [SECTION] Vertex buffers

void IGraphics::DestroyVertexBuffer(VertexBuffer* buffer)
{
    ZORU_IMPLEMENTATION_NEEDED();
}

void IGraphics::SetVertexBufferData(VertexBuffer* buffer, const void* vertices, int num_vertices)
{
    ZORU_IMPLEMENTATION_NEEDED();
}

// [SECTION] Frame and render state

void IGraphics::BeginRendering()
{
    ZORU_NOT_IMPLEMENTED();
}

// Only stores the four components in r, g, b, a order, the order in which GetClearColor reads them
// back; no device call is made here.
void IGraphics::SetClearColor(const GraphicsColor& color)
{
    clear_color[0] = color.r;
    clear_color[1] = color.g;
    clear_color[2] = color.b;
    clear_color[3] = color.a;
}

GraphicsColor IGraphics::GetClearColor()
{
    return GraphicsColor(clear_color[0], clear_color[1], clear_color[2], clear_color[3]);
}

// Writes the member and touches no texture, so textures that already exist keep their mode.
void IGraphics::SetDefaultTextureFilteringMode(TEXTURE_FILTERING_MODE mode)
{
    texture_filtering_mode = mode;
}

TEXTURE_FILTERING_MODE IGraphics::GetDefaultTextureFilteringMode()
{
    return texture_filtering_mode;
}

// blend_mode holds the mode in force and the stack holds the ones it replaced. Starting from
// NORMAL, pushing A and then B leaves B in force and NORMAL, A on the stack; one pop brings A
// back.
void IGraphics::PushBlendMode(int mode)
{
    blend_mode_stack.push_back(blend_mode);
    blend_mode = mode;
}

void IGraphics::PopBlendMode()
{
    // back() and pop_back() on an empty deque are undefined, so a pop needs an earlier push that
    // has not been popped yet.
    KUVO_ASSERT(!blend_mode_stack.empty());
    blend_mode = blend_mode_stack.back();
    blend_mode_stack.pop_back();
}

void IGraphics::SetCurrentShader(IShader* shader)
{
    ZORU_NOT_IMPLEMENTED();
}

// [SECTION] Drawing

void IGraphics::DrawVertices(VertexBuffer* buffer, int start_vertice, int num_vertices,
                             const DrawParams& params)
{
    ZORU_IMPLEMENTATION_NEEDED();
}

// The element type of the array selects the overload and with it the vertex layout, so the quad
// helpers choose a format simply by the type of their local array.
void IGraphics::DrawVertices(const Vertex_PosTex4Tex2Color* vertices, int num_vertices,
                             const DrawParams& params)
{
    ZORU_IMPLEMENTATION_NEEDED();
}

void IGraphics::DrawVertices(const Vertex_PosTex4Color* vertices, int num_vertices, const DrawParams& params)
{
    ZORU_IMPLEMENTATION_NEEDED();
}

void IGraphics::DrawVertices(const Vertex_PosTexColor* vertices, int num_vertices, const DrawParams& params)
{
    ZORU_IMPLEMENTATION_NEEDED();
}

void IGraphics::DrawVertices(const Vertex_PosColor* vertices, int num_vertices, const DrawParams& params)
{
    ZORU_IMPLEMENTATION_NEEDED();
}

// DrawTexturedVertices passes null here after each draw, so an override has to accept null as well
// as a texture.
void IGraphics::BindTexture(ITexture* texture)
{
    ZORU_IMPLEMENTATION_NEEDED();
}

// [SECTION] Images and screenshots

bool IGraphics::SaveScreenshot(const std::string& filename, int x, int y, int w, int h)
{
    ZORU_IMPLEMENTATION_NEEDED();
    return false;
}

bool IGraphics::SaveScreenshot(const std::string& filename)
{
    ZORU_IMPLEMENTATION_NEEDED();
    return false;
}

int IGraphics::ReadScreenPixels(std::uint8_t* out_pixels, int max_size)
{
    ZORU_IMPLEMENTATION_NEEDED();
    return 0;
}

std::uint8_t* IGraphics::ImageLoad(const char* filename, int* out_width, int* out_height, int* out_channels,
                                   int requested_channels)
{
    ZORU_IMPLEMENTATION_NEEDED();
    return nullptr;
}

int IGraphics::ImageSave(const char* filename, int width, int height, int channels,
                         const std::uint8_t* pixels, int stride)
{
    ZORU_IMPLEMENTATION_NEEDED();
    return 0;
}

// [SECTION] Threads and swapping

void IGraphics::ApplyVsync(bool enabled)
{
    ZORU_NOT_IMPLEMENTED();
}
// EndRendering calls this as its last step in every frame, whatever the vsync mode.
void IGraphics::SwapBuffers()
{
    ZORU_NOT_IMPLEMENTED();
}

// [SECTION] Non-virtual helpers

namespace {
// Scales 0..1 to a byte and truncates: 0.5 gives 127.5, stored as 127, and 1.0 gives 255. Values
// above 1 are not clamped; the mask keeps the low eight bits, so 2.0 gives 510 and is stored as
// 254.
std::uint8_t PackChannel(float value)
{
    return static_cast<std::uint8_t>(static_cast<int>(value * 255.0f) & 0xff);
}
} // namespace

// tex_coords is an in-out array: its entries are scaled in place, so a caller that passes the same
// array again has to refill it first. The early return leaves it untouched.
void IGraphics::DrawTexture(ITexture* texture, const GraphicsVec2* positions, GraphicsVec2* tex_coords,
                            int num_vertices, const GraphicsColor& color, int primitive_type)
{
    KUVO_ASSERT(num_vertices <= 8);
    KUVO_ASSERT(num_vertices <= 4);
    // The null test has to come before the scale calls below, which dereference the texture.
    if (!texture || color.a <= 0.0f) {
        return;
    }
    const float scale_x = texture->GetExternalScaleX();
    const float scale_y = texture->GetExternalScaleY();
    for (int i = 0; i < num_vertices; ++i) {
        tex_coords[i].x *= scale_x;
        tex_coords[i].y *= scale_y;
    }
    kuvo::math::CVector2<float> uv_min;
    kuvo::math::CVector2<float> uv_max;
    texture->GetUVCoords(&uv_min, &uv_max);
    // UV units per data pixel along each axis. With an external scale of 0.5, a data width of 128
    // and a UV range of 0 to 1, a coordinate of 200 becomes 100 and then 100 / 128 = 0.78125.
    const float su = (uv_max.x - uv_min.x) / static_cast<float>(texture->GetDataWidth());
    const float sv = (uv_max.y - uv_min.y) / static_cast<float>(texture->GetDataHeight());

    // The fixed array on the stack is what limits a call to four vertices; raising the limit means
    // enlarging it too.
    Vertex_PosTexColor vertices[4];
    for (int i = 0; i < num_vertices; ++i) {
        Vertex_PosTexColor& vertex = vertices[i];
        vertex.x = positions[i].x;
        vertex.y = positions[i].y;
        // Adding uv_min after scaling moves the result into the texture's own UV rectangle, so
        // coordinate 0 lands on its lower edge rather than on UV 0.
        vertex.s = tex_coords[i].x * su + uv_min.x;
        vertex.t = tex_coords[i].y * sv + uv_min.y;
        vertex.r = PackChannel(color.r);
        vertex.g = PackChannel(color.g);
        vertex.b = PackChannel(color.b);
        vertex.a = PackChannel(color.a);
    }
    DrawTexturedVertices(this, texture, vertices, num_vertices, blend_mode, primitive_type);
}

// Being static, it sees no device state: the blend_mode here is the parameter, and callers pass
// their own current mode.
void IGraphics::DrawTexturedVertices(IGraphics* graphics, ITexture* texture,
                                     const Vertex_PosTexColor* vertices, int count, int blend_mode,
                                     int primitive_type)
{
    KUVO_ASSERT(graphics);
    KUVO_ASSERT(texture);
    DrawParams params;
    params.blend_mode = blend_mode;
    params.primitive_type = primitive_type;
    params.flags = 0;
    graphics->BindTexture(texture);
    graphics->DrawVertices(vertices, count, params);
    // Unbinding leaves no texture behind for a later draw that binds none itself.
    graphics->BindTexture(nullptr);
}

void IGraphics::ReleaseTexture(ITexture* texture)
{
    if (!texture) {
        return;
    }
    // The order matters: the device needs the live object to find its GPU side, the pixel data is
    // freed through the object, and the delete comes last. The caller's pointer dangles
    // afterwards.
    DestroyTexture(texture);
    texture->DeleteRawPixelData();
    delete texture;
}

void ReleaseTextureOn(IGraphics* device, ITexture* texture)
{
    // With a device, null is handled inside ReleaseTexture; without one, the else branch needs its
    // own test.
    if (device) {
        device->ReleaseTexture(texture);
    } else if (texture) {
        texture->DeleteRawPixelData();
        delete texture;
    }
}

namespace {
// The measured frame rates of the last 32 frames; entries not yet written count as 0.
std::array<float, 32> gFrameRateRing{};
// The slot the next frame writes, from 0 to 31. Once the ring is full it is also the oldest
// sample, which the write replaces.
int gFrameRateRingIndex = 0;
} // namespace

void impl::ResetAdaptiveVsyncHistory()
{
    // The average sums all 32 slots, so rewinding the index alone would leave old rates in it.
    gFrameRateRing.fill(0.0f);
    gFrameRateRingIndex = 0;
}

void IGraphics::EndRendering()
{
    IPlatform* platform = IPlatform::Instance();
    AppConfig* app_config = platform->GetApplicationConfig();
    // Checked in every frame, not just in adaptive mode, because the vsync setting is read from
    // this config each time; a changed setting takes effect at the next EndRendering.
    KUVO_ASSERT(app_config);
    if (app_config->graphics_settings.vsync == 2) {
        const float target = static_cast<float>(app_config->framerate);
        // Two thresholds keep the sync from flickering. For a target of 60 it goes off at an
        // average of 54 or less and on at 59 or more; between them the current state stays. The
        // gap exists only for targets above 10, where both formulas give 9.
        const float high = target - 1.0f;
        const float low = target * 0.9f;
        gFrameRateRing[gFrameRateRingIndex] = static_cast<float>(platform->GetFrameRate());
        gFrameRateRingIndex = (gFrameRateRingIndex + 1) % static_cast<int>(gFrameRateRing.size());
        float sum = 0.0f;
        for (float rate : gFrameRateRing) {
            sum += rate;
        }
        // 0.03125 is 1 / 32 and has to change with the ring's size, while the index wrap follows
        // size() by itself. Unwritten slots pull the average down: at a steady 60 it is 1.875
        // after one frame, 58.125 after 31 and 60 after 32.
        const float average = sum * 0.03125f;
        IGraphics* graphics = platform->GetGraphics();
        const bool active = graphics->IsVsyncActive();
        // Testing the active state as well means ApplyVsync runs on a change of state, not in each
        // frame that stays beyond a threshold.
        if (low >= average && active) {
            graphics->ApplyVsync(false);
        } else if (average >= high && !active) {
            graphics->ApplyVsync(true);
        }
    }
    // Clearing the pointer makes the next frame start without a shader and keeps this one from
    // being disabled a second time.
    if (current_shader) {
        DisableShader(current_shader);
        current_shader = nullptr;
    }
    SwapBuffers();
}

} // namespace zoru
