#pragma once
// zoru::GraphicsOpenGL: the graphics device over one SDL window with an OpenGL compatibility
// context (entry points through libepoxy). The internal resolution is letterboxed into the window:
// internal (0, 0) is the top-left corner of the viewport, y grows downwards, and the bars outside
// the viewport stay black.

#include "zoru/igraphics.h"

#include <list>
#include <mutex>
#include <vector>

struct SDL_Window;

namespace zoru {

class TextureOpenGL;

class GraphicsOpenGL : public IGraphics
{
public:
    GraphicsOpenGL();
    // Also closes the context and the window, so that a process may open a device again.
    ~GraphicsOpenGL() override;

    // Opens the window and the context; a failure is logged as "ERROR: ..." and ends the process
    // with exit code 1.
    bool Init(int window_width, int window_height, int internal_width, int internal_height, int fullscreen,
              const std::string& caption) override;
    void SetCaption(const std::string& caption) override;
    void SetIcon(const std::string& bmp_file) override;
    void SetInternalSize(float width, float height) override;
    void SetInternalRect(float left, float right, float bottom, float top) override;
    GraphicsVec2 GetInternalSize() override;
    void SetWindowSize(int width, int height) override;
    GraphicsVec2 GetWindowSize() override;
    void SetWindowPosition(int x, int y) override;
    void SetWindowPositionCentered() override;
    GraphicsVec2 GetWindowPosition() override;
    kuvo::math::CVector2<int> GetDisplaySize() override;
    void GetDisplayModes(std::vector<DisplayMode>* out_modes) override;
    void SetFullscreen(int mode) override;
    int GetFullscreen() override;
    void SetVsync(int mode) override;
    int GetVsync() override;
    bool IsVsyncActive() override;
    GraphicsVec2 GetViewportSize() override;
    std::string GetGLInfo() override;
    // Before Init only the stored values change; Init applies them.
    void SetGraphicsSettings(const GraphicsSettings& settings) override;
    GraphicsSettings GetGraphicsSettings() override;

    // [SECTION] Textures (graphics_opengl_textures.cpp)
    ITexture* CreateTexture(int width, int height, TEXTURE_FORMAT format) override;
    ITexture* CloneTexture(ITexture* other) override;
    void SetTextureData(ITexture* texture, const std::uint8_t* pixels, int x, int y, int w, int h) override;
    void SetTextureData(ITexture* texture, const std::uint8_t* pixels) override;
    // A 2-channel (grey and alpha) picture loads as RGBA.
    ITexture* LoadTexture(const std::string& filename, bool store_raw_pixel_data) override;
    ITexture* LoadTexture(const std::string& filename) override;
    // Also takes a texture that waits for its deferred upload off the pending list; gl_texture becomes 0.
    // While the multithread lock is on (the caller may hold no context) its OpenGL name is freed by the
    // next upload.
    void DestroyTexture(ITexture* texture) override;
    void SetTextureFilteringMode(ITexture* texture, TEXTURE_FILTERING_MODE mode) override;
    void SetTextureWrappingMode(ITexture* texture, int mode) override;
    ITexture3d* LoadTexture3d(const std::string& filename) override;
    void DestroyTexture3d(ITexture3d* texture) override;
    bool UploadPendingTextures() override;
    // Takes over `pixels` (C heap).
    ITexture* CreateTextureFromPixels(std::uint8_t* pixels, int width, int height, TEXTURE_FORMAT format,
                                      bool store_raw_pixel_data);
    // Pending-list upkeep for TextureOpenGL (its destructor and SwapContents).
    void ForgetPendingTexture(TextureOpenGL* texture);
    void SwapPendingTextures(TextureOpenGL* a, TextureOpenGL* b);
    std::size_t GetPendingTextureCount();

    // [SECTION] Render textures and shaders (graphics_opengl_targets.cpp)
    IRenderTexture* CreateRenderTextureForScreen(int width, int height,
                                                 TEXTURE_FILTERING_MODE filtering_mode) override;
    IRenderTexture* CreateRenderTexture(int width, int height,
                                        TEXTURE_FILTERING_MODE filtering_mode) override;
    void DestroyRenderTexture(IRenderTexture* render_texture) override;
    // Targets nest: EndRenderingToTexture gives back the target that was bound when this one began.
    void BeginRenderingToTexture(IRenderTexture* render_texture, bool clear_color, bool clear_depth, float r,
                                 float g, float b, float a) override;
    void EndRenderingToTexture(IRenderTexture* render_texture) override;
    void ReadRenderTexturePixels(IRenderTexture* render_texture, std::uint8_t* out_pixels) override;
    void BeginReadRenderTexturePixels(IRenderTexture* render_texture) override;
    void EndReadRenderTexturePixels(IRenderTexture* render_texture, std::uint8_t* out_pixels) override;
    void BlitRenderTexture(IRenderTexture* from, IRenderTexture* to,
                           TEXTURE_FILTERING_MODE filtering_mode) override;
    IShader* CreateShader() override;
    void InitShader(IShader* shader, const std::string& vertex_file,
                    const std::string& fragment_file) override;
    void InitShaderFromString(IShader* shader, const std::string& vertex_source,
                              const std::string& fragment_source) override;
    void ReleaseShader(IShader* shader) override;
    void EnableShader(IShader* shader) override;
    void DisableShader(IShader* shader) override;
    bool HasShaderParameter(IShader* shader, const std::string& name) override;
    void SetShaderParameter(IShader* shader, const std::string& name, ITexture3d* texture) override;
    void SetShaderParameter(IShader* shader, const std::string& name, ITexture* texture,
                            TEXTURE_FILTERING_MODE mode) override;
    void SetShaderParameter(IShader* shader, const std::string& name, const float* values4) override;
    void SetShaderParameter(IShader* shader, const std::string& name, float x, float y, float z,
                            float w) override;
    void SetShaderParameter(IShader* shader, const std::string& name, const GraphicsVec2& a,
                            const GraphicsVec2& b) override;
    void SetShaderParameter(IShader* shader, const std::string& name, float x, float y, float z) override;
    void SetShaderParameter(IShader* shader, const std::string& name, const GraphicsVec2& value) override;
    void SetShaderParameter(IShader* shader, const std::string& name, float value) override;
    bool IsShaderCompiled(IShader* shader) override;

    // [SECTION] Vertex buffers and drawing (graphics_opengl_drawing.cpp)
    VertexBuffer* CreateVertexBuffer(VERTEX_FORMAT format) override;
    void DestroyVertexBuffer(VertexBuffer* buffer) override;
    void SetVertexBufferData(VertexBuffer* buffer, const void* vertices, int num_vertices) override;
    void SetCurrentShader(IShader* shader) override;
    void DrawVertices(VertexBuffer* buffer, int start_vertice, int num_vertices,
                      const DrawParams& params) override;
    void DrawVertices(const Vertex_PosTex4Tex2Color* vertices, int num_vertices,
                      const DrawParams& params) override;
    void DrawVertices(const Vertex_PosTex4Color* vertices, int num_vertices,
                      const DrawParams& params) override;
    void DrawVertices(const Vertex_PosTexColor* vertices, int num_vertices,
                      const DrawParams& params) override;
    void DrawVertices(const Vertex_PosColor* vertices, int num_vertices, const DrawParams& params) override;
    void BindTexture(ITexture* texture) override;

    // [SECTION] Images and screenshots (graphics_opengl_images.cpp)
    bool SaveScreenshot(const std::string& filename, int x, int y, int w, int h) override;
    bool SaveScreenshot(const std::string& filename) override;
    int ReadScreenPixels(std::uint8_t* out_pixels, int max_size) override;
    std::uint8_t* ImageLoad(const char* filename, int* out_width, int* out_height, int* out_channels,
                            int requested_channels) override;
    // 0 when no PNG was made or it could not be written, else 1.
    int ImageSave(const char* filename, int width, int height, int channels, const std::uint8_t* pixels,
                  int stride) override;

    void BeginRendering() override;
    void SetMultithreadLock(bool locked) override { multithread_lock = locked; }
    bool GetMultithreadLock() override { return multithread_lock; }
    void ApplyVsync(bool enabled) override;
    void SwapBuffers() override;

    // The window was resized from outside (by the window manager) to w × h: the letterboxed view
    // follows it, so the frame fills the new window and the mouse maps onto it.
    void OnWindowResized(int w, int h);

    // A window position in internal coordinates, clamped to the viewport.
    GraphicsVec2 ConvertToInternalPos(int x, int y);

    // The letterboxed viewport (x, y, width, height) for a window of w × h and an internal size.
    struct Viewport
    {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };
    static Viewport ComputeViewport(int w, int h, float internal_width, float internal_height);
    // The display a window opens on: display_id clamped to 0..display_count - 1.
    static int ChooseDisplay(int display_id, int display_count);

private:
    [[noreturn]] void FailInit(const char* message);
    void LoadGLFunctions();
    void ApplyWindowSettings();
    // The letterboxed viewport and projection for a window of w × h.
    void ApplyViewport(int w, int h);
    unsigned int CurrentRenderTarget() const;
    // channel_order: the OpenGL pixel format the storage is chosen for (GL_RGBA or GL_BGRA).
    IRenderTexture* MakeRenderTexture(int width, int height, TEXTURE_FILTERING_MODE filtering_mode,
                                      unsigned int channel_order);
    // The OpenGL mode of the primitive type, after line width, blending and smoothing are set.
    unsigned int ApplyDrawParams(const DrawParams& params);
    void ResetDrawParams(const DrawParams& params);
    unsigned int CompileShaderFromSource(IShader* shader, const char* source, int length, bool is_vertex);
    unsigned int CompileShaderFromFile(IShader* shader, const std::string& file, bool is_vertex);
    void LinkShaderProgram(IShader* shader);
    int GetUniformLocation(IShader* shader, const std::string& name);

    SDL_Window* mSDLWindow = nullptr;
    void* mGLContext = nullptr;
    int window_width = 640;
    int window_height = 480;
    float viewport_x = 0.0f;
    float viewport_y = 0.0f;
    float viewport_width = 0.0f;
    float viewport_height = 0.0f;
    int desktop_width = 640;
    int desktop_height = 480;
    bool gl_loaded = false;
    bool vsync_active = false;
    bool multithread_lock = false;
    std::list<TextureOpenGL*> pending_textures;
    // The names of textures destroyed while the lock was on, freed by the upload.
    std::vector<unsigned int> pending_deletions;
    // Guards both lists: loading jobs append while the main thread may upload or destroy.
    std::mutex pending_mutex;
    // The framebuffers of the render targets begun and not yet ended, innermost last.
    std::vector<unsigned int> render_target_stack;
    // Reused by every screenshot: the viewport's pixels, 3 bytes each.
    std::vector<std::uint8_t> capture_buffer;
    // The device settings: only one device exists, so these are the program's.
    GraphicsSettings mSettings;
};

} // namespace zoru
