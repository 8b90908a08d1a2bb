#pragma once
// zoru::IGraphics: the engine's only way to the screen. zoru::GraphicsOpenGL (desktop/) is the one
// implementation, an OpenGL device over a single SDL window; the platform creates it, owns it and
// drives it once per frame: BeginRendering before the application draws, EndRendering after.
//
// Operations documented "base" have a real body here; every other body is an assertion, so a device
// must implement it. Textures, render textures, shaders and vertex buffers are created by the device
// and owned by the caller. Load and write errors are reported on standard output, GLSL logs on
// standard error; programming errors are assertions; nothing throws.

#include "utils/math/color.h"
#include "utils/math/vector2.h"
#include "zoru/graphics_settings.h"
#include "zoru/graphics_types.h"
#include "zoru/irender_texture.h"
#include "zoru/ishader.h"
#include "zoru/itexture.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace zoru {

using GraphicsVec2 = kuvo::math::CVector2<float>;
// A display mode: width, height.
using DisplayMode = std::pair<int, int>;

class IGraphics
{
public:
    virtual ~IGraphics() = default;

    // [SECTION] Window, display and frame
    // Opens the window and the OpenGL context; a failure is logged and ends the process.
    virtual bool Init(int window_width, int window_height, int internal_width, int internal_height,
                      int fullscreen, const std::string& caption);
    virtual void SetCaption(const std::string& caption);
    // A BMP file from disk; a missing file changes nothing.
    virtual void SetIcon(const std::string& bmp_file);
    // Projection for the internal (logical) resolution; the viewport stays.
    virtual void SetInternalSize(float width, float height);
    virtual void SetInternalRect(float left, float right, float bottom, float top);
    virtual GraphicsVec2 GetInternalSize();
    virtual void SetWindowSize(int width, int height);
    virtual GraphicsVec2 GetWindowSize();
    virtual void SetWindowPosition(int x, int y);
    virtual void SetWindowPositionCentered();
    virtual GraphicsVec2 GetWindowPosition();
    virtual kuvo::math::CVector2<int> GetDisplaySize();
    // Appends each width-height pair of the window's display once, in SDL's order; a mode without a
    // size is left out.
    virtual void GetDisplayModes(std::vector<DisplayMode>* out_modes);
    virtual void SetFullscreen(int mode);
    virtual int GetFullscreen();
    virtual void SetVsync(int mode);
    virtual int GetVsync();
    virtual bool IsVsyncActive();
    // The letterboxed drawing area, in window pixels.
    virtual GraphicsVec2 GetViewportSize();
    virtual std::string GetGLInfo();
    // Base: does nothing.
    virtual void SetGraphicsSettings(const GraphicsSettings& /*settings*/) {}
    virtual GraphicsSettings GetGraphicsSettings();

    // [SECTION] Textures
    virtual ITexture* CreateTexture(int width, int height, TEXTURE_FORMAT format);
    virtual ITexture* CloneTexture(ITexture* other);
    virtual void SetTextureData(ITexture* texture, const std::uint8_t* pixels, int x, int y, int w, int h);
    virtual void SetTextureData(ITexture* texture, const std::uint8_t* pixels);
    virtual ITexture* LoadTexture(const std::string& filename, bool store_raw_pixel_data);
    virtual ITexture* LoadTexture(const std::string& filename);
    virtual void DestroyTexture(ITexture* texture);
    virtual void SetTextureFilteringMode(ITexture* texture, TEXTURE_FILTERING_MODE mode);
    // mode: an OpenGL wrap constant.
    virtual void SetTextureWrappingMode(ITexture* texture, int mode);
    virtual ITexture3d* LoadTexture3d(const std::string& filename);
    virtual void DestroyTexture3d(ITexture3d* texture);

    // [SECTION] Render textures and shaders
    virtual IRenderTexture* CreateRenderTexture(int width, int height, TEXTURE_FILTERING_MODE filtering_mode);
    // A render texture whose pixels are stored as the screen's are, for a picture that is copied to the
    // screen. Drawing into it and sampling it give the same values as for any render texture.
    virtual IRenderTexture* CreateRenderTextureForScreen(int width, int height,
                                                         TEXTURE_FILTERING_MODE filtering_mode);
    virtual void DestroyRenderTexture(IRenderTexture* render_texture);
    virtual void BeginRenderingToTexture(IRenderTexture* render_texture, bool clear_color, bool clear_depth,
                                         float r, float g, float b, float a);
    virtual void EndRenderingToTexture(IRenderTexture* render_texture);
    virtual void ReadRenderTexturePixels(IRenderTexture* render_texture, std::uint8_t* out_pixels);
    virtual void BeginReadRenderTexturePixels(IRenderTexture* render_texture);
    virtual void EndReadRenderTexturePixels(IRenderTexture* render_texture, std::uint8_t* out_pixels);
    virtual void BlitRenderTexture(IRenderTexture* from, IRenderTexture* to,
                                   TEXTURE_FILTERING_MODE filtering_mode);
    virtual IShader* CreateShader();
    virtual void InitShader(IShader* shader, const std::string& vertex_file,
                            const std::string& fragment_file);
    virtual void InitShaderFromString(IShader* shader, const std::string& vertex_source,
                                      const std::string& fragment_source);
    virtual void ReleaseShader(IShader* shader);
    virtual void EnableShader(IShader* shader);
    virtual void DisableShader(IShader* shader);
    virtual bool HasShaderParameter(IShader* shader, const std::string& name);
    virtual void SetShaderParameter(IShader* shader, const std::string& name, ITexture3d* texture);
    virtual void SetShaderParameter(IShader* shader, const std::string& name, ITexture* texture,
                                    TEXTURE_FILTERING_MODE mode);
    virtual void SetShaderParameter(IShader* shader, const std::string& name, const float* values4);
    virtual void SetShaderParameter(IShader* shader, const std::string& name, float x, float y, float z,
                                    float w);
    virtual void SetShaderParameter(IShader* shader, const std::string& name, const GraphicsVec2& a,
                                    const GraphicsVec2& b);
    virtual void SetShaderParameter(IShader* shader, const std::string& name, float x, float y, float z);
    virtual void SetShaderParameter(IShader* shader, const std::string& name, const GraphicsVec2& value);
    virtual void SetShaderParameter(IShader* shader, const std::string& name, float value);
    virtual bool IsShaderCompiled(IShader* shader);

    // [SECTION] Vertex buffers
    // Base: returns null.
    virtual VertexBuffer* CreateVertexBuffer(VERTEX_FORMAT /*format*/) { return nullptr; }
    virtual void DestroyVertexBuffer(VertexBuffer* buffer);
    virtual void SetVertexBufferData(VertexBuffer* buffer, const void* vertices, int num_vertices);

    // [SECTION] Frame and render state
    // Clears the back buffer when clearing is on.
    virtual void BeginRendering();
    // Base.
    virtual void SetClearBackground(bool clear) { clear_background = clear; }
    virtual void SetClearColor(const GraphicsColor& color);
    virtual GraphicsColor GetClearColor();
    // Base: the filtering mode every new texture gets.
    virtual void SetDefaultTextureFilteringMode(TEXTURE_FILTERING_MODE mode);
    virtual TEXTURE_FILTERING_MODE GetDefaultTextureFilteringMode();
    // Base: every push is matched by a pop.
    virtual void PushBlendMode(int mode);
    virtual void PopBlendMode();
    virtual void SetCurrentShader(IShader* shader);
    int GetBlendMode() const { return blend_mode; }
    IShader* GetCurrentShader() const { return current_shader; }

    // [SECTION] Drawing
    virtual void DrawVertices(VertexBuffer* buffer, int start_vertice, int num_vertices,
                              const DrawParams& params);
    virtual void DrawVertices(const Vertex_PosTex4Tex2Color* vertices, int num_vertices,
                              const DrawParams& params);
    virtual void DrawVertices(const Vertex_PosTex4Color* vertices, int num_vertices,
                              const DrawParams& params);
    virtual void DrawVertices(const Vertex_PosTexColor* vertices, int num_vertices, const DrawParams& params);
    virtual void DrawVertices(const Vertex_PosColor* vertices, int num_vertices, const DrawParams& params);
    // Null unbinds.
    virtual void BindTexture(ITexture* texture);

    // [SECTION] Images and screenshots
    // The back buffer as a PNG file (the crop in internal pixels); false, logged, when it was not written.
    virtual bool SaveScreenshot(const std::string& filename, int x, int y, int w, int h);
    virtual bool SaveScreenshot(const std::string& filename);
    // The byte size of a capture of the viewport; copies it into out_pixels when not null.
    virtual int ReadScreenPixels(std::uint8_t* out_pixels, int max_size);
    // Pixels from the C heap, owned by the caller; null when the file cannot be decoded.
    virtual std::uint8_t* ImageLoad(const char* filename, int* out_width, int* out_height, int* out_channels,
                                    int requested_channels);
    // 0 when no PNG was made, else 1.
    virtual int ImageSave(const char* filename, int width, int height, int channels,
                          const std::uint8_t* pixels, int stride);

    // [SECTION] Threads and swapping
    // Base: does nothing / false / true.
    virtual void SetMultithreadLock(bool /*locked*/) {}
    virtual bool GetMultithreadLock() { return false; }
    virtual bool UploadPendingTextures() { return true; }
    virtual void ApplyVsync(bool enabled);
    virtual void SwapBuffers();

    // [SECTION] Non-virtual helpers
    // Draws up to 4 vertices of a texture with the device's current blend mode. Texture coordinates are in
    // pixels of the texture's external size ((0, 0) to (GetWidth(), GetHeight()) covers its UV rectangle);
    // they are scaled in place by the external scale. A null texture or an alpha <= 0 draws nothing.
    void DrawTexture(ITexture* texture, const GraphicsVec2* positions, GraphicsVec2* tex_coords,
                     int num_vertices, const GraphicsColor& color, int primitive_type);
    // Binds the texture, draws 20-byte vertices with the blend mode and primitive type (flags 0), unbinds.
    static void DrawTexturedVertices(IGraphics* graphics, ITexture* texture,
                                     const Vertex_PosTexColor* vertices, int count, int blend_mode,
                                     int primitive_type);
    // One opaque-white quad as a triangle strip with the current shader and blend mode; vertices in the
    // order (x, y), (x, y + h), (x + w, y), (x + w, y + h), each set holding one (u, v) per vertex. Set 1
    // (and set 2 in the last two components) goes to texture unit 0, set 3 to texture unit 1.
    void DrawQuad(const GraphicsVec2& position, const GraphicsVec2& size, const GraphicsVec2* tex_coords);
    void DrawQuadTwoCoordSets(const GraphicsVec2& position, const GraphicsVec2& size,
                              const GraphicsVec2* tex_coords, const GraphicsVec2* tex_coords2);
    void DrawQuadThreeCoordSets(const GraphicsVec2& position, const GraphicsVec2& size,
                                const GraphicsVec2* tex_coords, const GraphicsVec2* tex_coords2,
                                const GraphicsVec2* tex_coords3);
    // The whole texture into the rectangle, rotated by `rotation` radians about its centre; an alpha <= 0
    // draws nothing.
    void DrawTexturedRect(ITexture* texture, float x, float y, float width, float height,
                          const GraphicsColor& color, float rotation);
    // The texture's texel coordinates (four, in the quad's vertex order) into the rectangle.
    void DrawTexturedRectUV(ITexture* texture, const GraphicsVec2& position, const GraphicsVec2& size,
                            const GraphicsVec2* tex_coords, const GraphicsColor& color);
    // DestroyTexture (GPU), DeleteRawPixelData (CPU) and delete: the whole release of a texture the caller
    // owns. Null does nothing. Not for clones that share their source's pixels.
    void ReleaseTexture(ITexture* texture);

    // Once per frame after the application's drawing: adaptive vertical sync, the current shader
    // switched off, the buffer swap.
    void EndRendering();

protected:
    bool clear_background = true;
    float clear_color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int blend_mode = BLEND_MODE::NORMAL;
    std::deque<int> blend_mode_stack;
    TEXTURE_FILTERING_MODE texture_filtering_mode = TEXTURE_FILTERING_MODE::LINEAR;
    IShader* current_shader = nullptr;
};

// The release of a texture that may outlive its device (held by a system that is destroyed at exit,
// after the platform): on the device while there is one, else the kept pixels and the object, since the
// device's end took the GPU side with its context. Null does nothing.
void ReleaseTextureOn(IGraphics* device, ITexture* texture);

namespace impl {
// Forgets the frame rates that adaptive vertical sync averages, as at program start. For tests.
void ResetAdaptiveVsyncHistory();
} // namespace impl

} // namespace zoru
