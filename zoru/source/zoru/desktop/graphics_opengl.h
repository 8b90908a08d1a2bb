#pragma once
// zoru::GraphicsOpenGL: the graphics device over one SDL window with an OpenGL compatibility
// context (entry points through libepoxy). The internal resolution is letterboxed into the window:
// internal (0, 0) is the top-left corner of the viewport, y grows downwards, and the bars outside
// the viewport stay black.

#include "zoru/igraphics.h"

#include <list>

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

    void BeginRendering() override;
    void SetMultithreadLock(bool locked) override { multithread_lock = locked; }
    bool GetMultithreadLock() override { return multithread_lock; }
    void ApplyVsync(bool enabled) override;
    void SwapBuffers() override;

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
    // The device settings: only one device exists, so these are the program's.
    GraphicsSettings mSettings;
};

} // namespace zoru
