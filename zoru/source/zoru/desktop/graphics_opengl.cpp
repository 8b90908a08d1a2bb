/*
 * Opens an SDL window with an OpenGL context and fits the internal picture into it without
 * changing its aspect ratio. Init creates both and then runs ApplyWindowSettings, which later
 * calls to SetWindowSize and SetFullscreen also go through; it picks the window size and hands it
 * to ApplyViewport. That method stores the viewport fields, which ConvertToInternalPos uses to map
 * window positions back. gl_loaded guards the projection calls, and mSettings holds the requested
 * state, which the full screen and vsync setters compare against to skip a request that changes
 * nothing.
 */
#include "zoru/desktop/graphics_opengl.h"

#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "zoru/desktop/gl_object_tally.h"
#include "zoru/desktop/texture_opengl.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"
#include "zoru/iplatform.h"
#include "zoru/texture_cache.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cstdlib>
#include <epoxy/gl.h>
#include <fstream>
#include <iterator>

namespace zoru {

namespace {
std::string GLText(GLenum name)
{
    // glGetString returns null when there is no current context or the name is not accepted, and a
    // std::string must not be built from null.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? std::string(text) : std::string();
}
} // namespace

GlObjectTally& GlObjects()
{
    static GlObjectTally tally;
    return tally;
}

GraphicsOpenGL::GraphicsOpenGL() = default;

GraphicsOpenGL::~GraphicsOpenGL()
{
    // The cache goes first, while the context still exists, and before the tally is logged, so
    // that what it frees is already counted.
    impl::ReleaseTextureCacheOf(this);
    // Textures still waiting for an upload outlive the device; they must not reach back into it.
    for (TextureOpenGL* texture : pending_textures) {
        texture->pending_in = nullptr;
    }
    // Objects still alive here were made and never freed (or are freed with the context).
    const GlObjectTally& tally = GlObjects();
    logger << "GraphicsOpenGL - objects made/deleted: textures " << tally.textures_made << "/"
           << tally.textures_deleted << ", framebuffers " << tally.framebuffers_made << "/"
           << tally.framebuffers_deleted << ", buffers " << tally.buffers_made << "/" << tally.buffers_deleted
           << "\n";
    // The context is deleted before the window it was created for.
    if (mGLContext) {
        SDL_GL_DeleteContext(mGLContext);
    }
    if (mSDLWindow) {
        SDL_DestroyWindow(mSDLWindow);
    }
}

void GraphicsOpenGL::FailInit(const char* message)
{
    // The SDL error text follows the message directly, so callers end theirs with spaces. It has
    // to be read before SDL_Quit shuts the library down.
    logger_error << "ERROR: " << message << SDL_GetError() << "\n";
    SDL_Quit();
    // A start that could not open its window must not look like a clean run to whoever started it.
    std::exit(EXIT_FAILURE);
}

int GraphicsOpenGL::ChooseDisplay(int display_id, int display_count)
{
    // std::clamp needs a lower bound no greater than the upper one, which a count of 0 would
    // break. With two displays, an id of 5 gives 1 and an id of -1 gives 0.
    if (display_count < 1) {
        return 0;
    }
    return std::clamp(display_id, 0, display_count - 1);
}

bool GraphicsOpenGL::Init(int window_width_, int window_height_, int internal_width, int internal_height,
                          int fullscreen, const std::string& caption)
{
    mSettings.fullscreen = fullscreen;
    window_width = window_width_;
    window_height = window_height_;
    desktop_width = 0;
    desktop_height = 0;
    gl_loaded = false;

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) {
        FailInit("Video initialization failed:  ");
    }

    const int display_count = SDL_GetNumVideoDisplays();
    const int display = ChooseDisplay(mSettings.display_id, display_count);
    // Without a display to ask, the window's own size stands in for the desktop, so a full screen
    // mode still has a size to use.
    if (display_count < 1) {
        desktop_width = window_width;
        desktop_height = window_height;
    } else {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(display, &mode) == 0) {
            desktop_width = mode.w;
            desktop_height = mode.h;
        }
    }

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    // This is a marker that tells SDL to centre on the chosen display, not a pixel position, so y
    // can use the same value. A window as tall as the desktop or taller is put at y 0 instead,
    // which keeps its top edge from being pushed above the screen.
    const int x = SDL_WINDOWPOS_CENTERED_DISPLAY(display);
    const int y = desktop_height > window_height ? x : 0;
    mSDLWindow = SDL_CreateWindow(caption.c_str(), x, y, window_width, window_height, SDL_WINDOW_OPENGL);
    if (!mSDLWindow) {
        FailInit("Window creation failed:  ");
    }
    mGLContext = SDL_GL_CreateContext(mSDLWindow);
    if (!mGLContext) {
        FailInit("GL context creation failed:  ");
    }
    // The swap interval belongs to the current context, and SDL_GL_CreateContext has just made the
    // new one current.
    SDL_GL_SetSwapInterval(mSettings.vsync != 0 ? 1 : 0);
    LoadGLFunctions();

    // ApplyViewport reads the internal size back from the platform, so it must be set before
    // ApplyWindowSettings. LoadGLFunctions must also have run by then, or the projection would be
    // skipped.
    IPlatform::Instance()->SetInternalSize(static_cast<float>(internal_width),
                                           static_cast<float>(internal_height));
    ApplyWindowSettings();
    return true;
}

void GraphicsOpenGL::LoadGLFunctions()
{
    if (gl_loaded) {
        return;
    }
    // libepoxy resolves entry points on first use; what it needs is a current context. Without one
    // (settings given before Init) there is nothing to load yet and nothing to report.
    if (!SDL_GL_GetCurrentContext()) {
        return;
    }
    // The version is read as major times ten plus minor, such as 46 for OpenGL 4.6; a result of 0
    // leaves gl_loaded false, and a later call tries again.
    gl_loaded = epoxy_gl_version() > 0;
    if (!gl_loaded) {
        logger_error << "FGL init error: "
                     << "no OpenGL version could be read from the context"
                     << "\n";
    }
}

// Fits the largest rectangle of the internal aspect ratio into the window and centres it. For 640
// x 480 in a 1920 x 1080 window, the width becomes 1440 and x 240; in a 1000 x 1000 window, the
// height becomes 750 and y 125. Both heights must be above zero, since they are divisors.
GraphicsOpenGL::Viewport GraphicsOpenGL::ComputeViewport(int w, int h, float internal_width,
                                                         float internal_height)
{
    Viewport viewport{0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)};
    const float aspect = internal_width / internal_height;
    const float wf = static_cast<float>(w);
    const float hf = static_cast<float>(h);
    if (wf / hf > aspect) {
        viewport.width = hf * aspect;
        viewport.x = (wf - hf * aspect) * 0.5f;
    } else {
        viewport.height = wf / aspect;
        viewport.y = (hf - wf / aspect) * 0.5f;
    }
    return viewport;
}

void GraphicsOpenGL::ApplyWindowSettings()
{
    int w = window_width;
    int h = window_height;
    Uint32 flag = 0;
    // Mode 1 covers the desktop without changing the display mode, mode 2 asks for a real mode
    // change, and other values mean a window. window_width and window_height are left alone, so
    // leaving full screen brings the earlier size back.
    if (mSettings.fullscreen == 1) {
        w = desktop_width;
        h = desktop_height;
        flag = SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else if (mSettings.fullscreen == 2) {
        w = desktop_width;
        h = desktop_height;
        flag = SDL_WINDOW_FULLSCREEN;
    }
    // Before Init there is no window, so a setter that gets here has only stored its value.
    if (!mSDLWindow) {
        return;
    }
    SDL_SetWindowSize(mSDLWindow, w, h);
    SDL_SetWindowFullscreen(mSDLWindow, flag);
    ApplyViewport(w, h);
}

void GraphicsOpenGL::OnWindowResized(int w, int h)
{
    // A height of 0 would be a divisor in ComputeViewport.
    if (w <= 0 || h <= 0) {
        return;
    }
    // A window the window manager resized keeps that size as its own; a full screen keeps the size it
    // asked for in the settings.
    if (mSettings.fullscreen != 1 && mSettings.fullscreen != 2) {
        window_width = w;
        window_height = h;
        mSettings.window_width = w;
        mSettings.window_height = h;
    }
    ApplyViewport(w, h);
}

void GraphicsOpenGL::ApplyViewport(int w, int h)
{
    IPlatform* platform = IPlatform::Instance();
    const float iw = platform->GetInternalWidth();
    const float ih = platform->GetInternalHeight();
    const Viewport viewport = ComputeViewport(w, h, iw, ih);
    // Stored before the gl_loaded check, so mouse positions can be mapped even when no OpenGL call
    // may be made.
    viewport_x = viewport.x;
    viewport_y = viewport.y;
    viewport_width = viewport.width;
    viewport_height = viewport.height;
    if (!gl_loaded) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // OpenGL counts y from the bottom of the window, but the bars above and below are equal, so
    // the same offset serves. The casts drop fractions: 171.5 becomes 171.
    glViewport(static_cast<GLint>(viewport_x), static_cast<GLint>(viewport_y),
               static_cast<GLsizei>(viewport_width), static_cast<GLsizei>(viewport_height));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // A clear is not limited to the viewport, so this also paints the bars black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The scale turns the picture over after the projection: y 0 maps to -1 in glOrtho and is
    // flipped to +1, the top edge. SetInternalSize gets the same result by swapping the bottom and
    // top arguments.
    glScalef(1.0f, -1.0f, 1.0f);
    glOrtho(0.0, iw, 0.0, ih, -1.0, 1.0);
}

void GraphicsOpenGL::SetCaption(const std::string& caption)
{
    KUVO_ASSERT(mSDLWindow);
    SDL_SetWindowTitle(mSDLWindow, caption.c_str());
}

void GraphicsOpenGL::SetIcon(const std::string& bmp_file)
{
    KUVO_ASSERT(mSDLWindow);
    // Straight from the disk (relative to the working directory), not through the roots, mods or the
    // archive; within the size cap, like every other picture.
    std::ifstream file(bmp_file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and ends here, leaving the icon as it was.
    if (bytes.empty() || !IsImageWithinSizeCap(bytes.data(), bytes.size(), bmp_file)) {
        return;
    }
    // SDL reads straight from the memory of bytes, which must therefore stay alive during the
    // load; the final 1 makes SDL close the reader itself, on failure too.
    SDL_Surface* surface =
        SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!surface) {
        return;
    }
    SDL_SetWindowIcon(mSDLWindow, surface);
    SDL_FreeSurface(surface);
}

// Replaces the projection alone: the viewport and the internal size kept by the platform stay as
// they are, so GetInternalSize and mouse mapping do not follow this call.
void GraphicsOpenGL::SetInternalSize(float width, float height)
{
    if (!gl_loaded) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
}

void GraphicsOpenGL::SetInternalRect(float left, float right, float bottom, float top)
{
    if (!gl_loaded) {
        return;
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A bottom larger than top makes y grow downwards, as in SetInternalSize.
    glOrtho(left, right, bottom, top, -1.0, 1.0);
}

GraphicsVec2 GraphicsOpenGL::GetInternalSize()
{
    IPlatform* platform = IPlatform::Instance();
    return GraphicsVec2(platform->GetInternalWidth(), platform->GetInternalHeight());
}

void GraphicsOpenGL::SetWindowSize(int width, int height)
{
    if (width == window_width && height == window_height) {
        return;
    }
    // In full screen the new size is kept for later, since ApplyWindowSettings uses the desktop
    // size until the mode is left.
    window_width = width;
    window_height = height;
    mSettings.window_width = width;
    mSettings.window_height = height;
    ApplyWindowSettings();
}

GraphicsVec2 GraphicsOpenGL::GetWindowSize()
{
    int w = 0;
    int h = 0;
    // Asks SDL rather than returning window_width and window_height, which in full screen hold the
    // size for windowed use.
    SDL_GetWindowSize(mSDLWindow, &w, &h);
    return GraphicsVec2(static_cast<float>(w), static_cast<float>(h));
}

void GraphicsOpenGL::SetWindowPosition(int x, int y)
{
    KUVO_ASSERT(mSDLWindow);
    SDL_SetWindowPosition(mSDLWindow, x, y);
}

void GraphicsOpenGL::SetWindowPositionCentered()
{
    KUVO_ASSERT(mSDLWindow);
    SDL_SetWindowPosition(mSDLWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

GraphicsVec2 GraphicsOpenGL::GetWindowPosition()
{
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(mSDLWindow, &x, &y);
    return GraphicsVec2(static_cast<float>(x), static_cast<float>(y));
}

kuvo::math::CVector2<int> GraphicsOpenGL::GetDisplaySize()
{
    // Zeroed first, so a failed query gives 0 x 0 instead of random values.
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(mSDLWindow), &mode);
    return kuvo::math::CVector2<int>(mode.w, mode.h);
}

void GraphicsOpenGL::GetDisplayModes(std::vector<DisplayMode>* out_modes)
{
    KUVO_ASSERT(out_modes);
    KUVO_ASSERT(out_modes->empty());
    KUVO_ASSERT(mSDLWindow);
    const int display = SDL_GetWindowDisplayIndex(mSDLWindow);
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        // A headless driver lists one mode without a size: the options would offer "0 x 0".
        if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
            continue;
        }
        const DisplayMode size(mode.w, mode.h);
        // SDL lists a size once per refresh rate and pixel format. Only the first of equal sizes
        // is kept, in SDL's order.
        if (std::find(out_modes->begin(), out_modes->end(), size) == out_modes->end()) {
            out_modes->push_back(size);
        }
    }
}

void GraphicsOpenGL::SetFullscreen(int mode)
{
    if (mode == mSettings.fullscreen) {
        return;
    }
    mSettings.fullscreen = mode;
    ApplyWindowSettings();
}

int GraphicsOpenGL::GetFullscreen()
{
    return mSettings.fullscreen;
}

void GraphicsOpenGL::SetVsync(int mode)
{
    if (mode == mSettings.vsync) {
        return;
    }
    mSettings.vsync = mode;
    // A mode of 1 or more turns vsync on; 0 or less turns it off.
    ApplyVsync(mode > 0);
}

int GraphicsOpenGL::GetVsync()
{
    return mSettings.vsync;
}

bool GraphicsOpenGL::IsVsyncActive()
{
    return vsync_active;
}

// Leaves mSettings.vsync alone, so a caller can switch vsync for a while and GetVsync still gives
// the chosen setting. vsync_active holds the last state asked for here.
void GraphicsOpenGL::ApplyVsync(bool enabled)
{
    if (mSDLWindow) {
        SDL_GL_SetSwapInterval(enabled ? 1 : 0);
    }
    vsync_active = enabled;
}

GraphicsVec2 GraphicsOpenGL::GetViewportSize()
{
    return GraphicsVec2(viewport_width, viewport_height);
}

std::string GraphicsOpenGL::GetGLInfo()
{
    // Reading the extensions as one string works in a compatibility context; a core context
    // refuses it, and GLText would then give an empty text.
    return "GL Vendor: " + GLText(GL_VENDOR) + "\n" + "GL Renderer: " + GLText(GL_RENDERER) + "\n" +
           "GL Version: " + GLText(GL_VERSION) + "\n" + "GL Extensions: " + GLText(GL_EXTENSIONS) + "\n";
}

void GraphicsOpenGL::SetGraphicsSettings(const GraphicsSettings& settings)
{
    LoadGLFunctions();
    // SetFullscreen and SetVsync compare with the old mSettings, so the whole struct is assigned
    // after them. Assigned first, the new values would look unchanged and nothing would be
    // applied.
    SetFullscreen(settings.fullscreen);
    SetVsync(settings.vsync);
    mSettings = settings;
}

GraphicsSettings GraphicsOpenGL::GetGraphicsSettings()
{
    return mSettings;
}

void GraphicsOpenGL::BeginRendering()
{
    // With clearing off, the buffer keeps whatever it held, so the frame has to cover it by
    // drawing.
    if (!clear_background) {
        return;
    }
    glClearColor(clear_color[0], clear_color[1], clear_color[2], clear_color[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GraphicsOpenGL::SwapBuffers()
{
    SDL_GL_SwapWindow(mSDLWindow);
}

GraphicsVec2 GraphicsOpenGL::ConvertToInternalPos(int x, int y)
{
    float px = static_cast<float>(x) - viewport_x;
    float py = static_cast<float>(y) - viewport_y;
    // A point in a bar moves to the nearest viewport edge. The inner max keeps the upper bound
    // from falling below 0 for a viewport narrower than one pixel, which std::clamp does not
    // allow.
    px = std::clamp(px, 0.0f, std::max(0.0f, viewport_width - 1.0f));
    py = std::clamp(py, 0.0f, std::max(0.0f, viewport_height - 1.0f));
    IPlatform* platform = IPlatform::Instance();
    // With 640 x 480 shown at 1440 x 1080 and x offset 240, window point (960, 540) becomes (720,
    // 540) and then (320, 240). ApplyViewport must have set a viewport size above zero first,
    // since it is the divisor.
    return GraphicsVec2(px * platform->GetInternalWidth() / viewport_width,
                        py * platform->GetInternalHeight() / viewport_height);
}

} // namespace zoru
