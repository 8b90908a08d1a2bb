#pragma once
// FrameProfilerViewer: the last captured frame of the frame profiler as a timeline over the screen: one
// row of bars per thread, each bar a profile scope placed by its start and end, the main thread's nested
// scopes stacked by depth. The wheel zooms around the mouse, Ctrl + Alt + Space steps the zoom, F12
// hides and shows it; the hovered bar names its scope, duration and share of a 60 Hz frame (and selects
// the scope for the scope table). With the tunable DEBUG_PROFILER_CAPTURE_RUZO_STYLE it freezes on the
// first frame whose work ends after 1/60 s; with DEBUG_PROFILER_CAPTURE_TOVIK_STYLE every new worst
// frame is written to "profiler_data_spike.txt".
//
// The viewer is a sprite: its update and draw are the sprite's, and its draw runs the sprite's own
// before the timeline.

#include "debug/profiler/overlay_drawing.h"
#include "debug/profiler/profiler_overlay.h"
#include "game_utils/actionscript/sprite.h"
#include "zoru/frame_profiler.h"

#include <string>
#include <vector>

using ProfilerFrame = std::vector<std::vector<ProfilerEntry>>;

// The 14 bar colours.
OverlayColor ProfilerBarPaletteColor(int index);
// The palette key of a scope name: its first character, or the type name's first one after "class ".
int ProfilerBarColorKey(const char* name);
// The largest entry end of the frame (0 when it has none) and that entry's name.
float ProfilerFrameEnd(const ProfilerFrame& frame, const char** name);
// The time markers shown at the zoom target: (fraction of 33.333 ms, label, red).
struct ProfilerMarker
{
    float fraction;
    const char* label;
    bool red;
};
std::vector<ProfilerMarker> ProfilerTimeMarkers(float zoom_target);
// The spike file's lines: the frame end in ms, then every scope by duration, longest first.
std::vector<std::string> ProfilerSpikeLines(const ProfilerFrame& frame);

class FrameProfilerViewer : public as::Sprite
{
public:
    FrameProfilerViewer(FrameProfiler& profiler, OverlaySelection* selection);

    // The zoom key, F12 and the spike dump, from the frame's input; dt is not used.
    void Update(float dt) override;
    // Nothing while hidden; else the zoom, the sprite's own draw, then the timeline.
    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;
    // Writes the snapshot to the spike file when its frame is the worst seen so far.
    void DumpSpike();

    // The frame's input, written by the host before each update and read by the draw.
    OverlayInput mInput;

    bool mVisible = true;
    bool mFrozen = false;
    float mZoomTarget = 1.0f;
    // +1 for a wheel step up, -1 down, written by the owning debug layer's mouse handler and held until
    // a draw consumes it.
    float mZoomStep = 0.0f;
    float mLargestSpike = 0.0f;
    ProfilerFrame mFrozenFrame;
    // Set once the frozen frame holds its copy; until then the next draw takes the snapshot.
    bool mFrozenCopyTaken = false;

private:
    const ProfilerFrame& ChooseFrame();
    void DrawMarkers(zoru::IGraphics* graphics, float width);
    // The bar under the mouse (none: null) and its rectangle.
    struct HoveredBar
    {
        const ProfilerEntry* entry = nullptr;
        size_t index = 0;
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    };
    HoveredBar DrawBars(zoru::IGraphics* graphics, const OverlayInput& input, const ProfilerFrame& frame,
                        float F);
    // The hovered bar's highlight, outline and label, drawn last.
    void DrawHovered(zoru::IGraphics* graphics, const OverlayInput& input, const HoveredBar& bar);

    FrameProfiler& mProfiler;
    OverlaySelection* mSelection;
    bool mFirstDraw = true;
    float mZoom = 1.0f;
    float mAnchorScreenX = 0.0f;
    float mAnchorTime = 0.0f;
    float mOrigin = 0.0f;
    float mScale = 1.0f;
    bool mResetMode = false;
    float mSmoothedFrameEnd = 0.0f;
    float mSeparatorY = 0.0f;
    float mGuideLength = 0.0f;
};
