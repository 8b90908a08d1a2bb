#pragma once
// zoru::MouseImpl: the mouse with the system cursor behind it (SDL).

#include "zoru/mouse.h"

struct SDL_Cursor;

namespace zoru {

class MouseImpl : public Mouse
{
public:
    ~MouseImpl() override;
    void SetCursorVisibility(bool visible) override;
    // Replaces the installed colour cursor.
    void SetCursor(const std::uint32_t* pixels, int width, int height, int hot_x, int hot_y) override;

private:
    SDL_Cursor* mCursor = nullptr;
};

} // namespace zoru
