/*
 * Applies cursor visibility and a custom picture through SDL, and owns the SDL cursor it creates
 * until it is replaced or the object is destroyed.
 */
#include "zoru/desktop/mouse_impl.h"

#include <SDL2/SDL.h>

namespace zoru {

MouseImpl::~MouseImpl()
{
    if (mCursor) {
        SDL_FreeCursor(mCursor);
    }
}

void MouseImpl::SetCursorVisibility(bool visible)
{
    Mouse::SetCursorVisibility(visible);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void MouseImpl::SetCursor(const std::uint32_t* pixels, int width, int height, int hot_x, int hot_y)
{
    if (mCursor) {
        SDL_FreeCursor(mCursor);
        // Cleared so that a failure below cannot leave a freed cursor for the destructor to free
        // again.
        mCursor = nullptr;
    }
    // Bytes R, G, B, A in memory whatever the machine's byte order.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        return;
    }
    mCursor = SDL_CreateColorCursor(surface, hot_x, hot_y);
    if (mCursor) {
        SDL_SetCursor(mCursor);
    }
    // The cursor keeps its own copy, and the surface only borrowed the caller's pixels.
    SDL_FreeSurface(surface);
}

} // namespace zoru
