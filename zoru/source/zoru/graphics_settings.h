#pragma once
// GraphicsSettings: the window and texture options of the application configuration, which the
// graphics device keeps its own copy of.

#include <string>

struct GraphicsSettings
{
    int window_width = 1024;
    int window_height = 768;
    // 0 windowed, 1 full screen at desktop size, 2 real (exclusive) full screen.
    int fullscreen = 0;
    std::string caption = "zoru window";
    // A BMP file read straight from disk; empty leaves the window icon alone.
    std::string icon_bmp = "data/ui_gfx/icon.bmp";
    bool textures_resize_to_power_of_two = true;
    bool textures_fix_alpha_channel = true;
    // 0 off, 1 on, 2 adaptive (switched by the measured frame rate).
    int vsync = 0;
    // Index of the display the window opens on; clamped to the displays there are.
    int display_id = 0;
};
