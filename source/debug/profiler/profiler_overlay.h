#pragma once
// The developer overlays (the frame profiler's timeline, the load bars, the scope table, the script
// function menu) and what they read of the platform each frame. An overlay is updated once per frame
// and drawn over everything else in internal-resolution pixels; the host decides which are open.

#include <string>

namespace zoru {
class IGraphics;
}

// One frame's input as the overlays see it; filled from the platform by the host (tests fill it).
struct OverlayInput
{
    float mouse_x = 0.0f;
    float mouse_y = 0.0f;
    // Wheel notches this frame: positive up, negative down; and which wheel buttons went down (both
    // may in one frame).
    int wheel = 0;
    bool wheel_up = false;
    bool wheel_down = false;
    bool ctrl = false;
    bool alt = false;
    bool space_pressed = false;
    bool f12_pressed = false;
    // Frames counted in the last second (0 or less in the first second) and seconds of the last and
    // the average frame's work.
    int frame_rate = 0;
    double last_frame_time = 0.0;
    double average_frame_time = 0.0;
    int frame_number = 0;
    // The sprite particles of the world's particle layer.
    int particle_count = 0;
    float internal_width = 1024.0f;
    float internal_height = 768.0f;
};

class IProfilerOverlay
{
public:
    virtual ~IProfilerOverlay() = default;
    virtual void Update(const OverlayInput& input) = 0;
    virtual void Draw(zoru::IGraphics* graphics, const OverlayInput& input) = 0;
};

// The keys (scancodes) that open the profiler's viewers.
inline constexpr int kFrameViewerKey = 69;  // F12
inline constexpr int kBarsKey = 66;         // F9
inline constexpr int kSimpleViewerKey = 67; // F10

// The viewer keys that went down this frame.
struct ViewerKeys
{
    bool frame_viewer = false;
    bool bars = false;
    bool simple_viewer = false;
};

// The scope name the frame viewer's hovered bar selects and the scope table highlights.
struct OverlaySelection
{
    std::string name;
};
