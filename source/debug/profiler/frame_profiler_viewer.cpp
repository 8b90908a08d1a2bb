/*
 * Draws a captured profiler frame as a zoomable timeline of coloured bars and can write the
 * longest frame seen to a text file. Update handles the keys and the spike dump; Draw settles zoom
 * and origin first, then draws markers, bars, guide lines and the hovered bar's label. Entry times
 * are in seconds, and a time lands at mOrigin + seconds * F pixels. DrawBars also sets mSeparatorY
 * and mGuideLength, so it must run before the guides. ChooseFrame decides whether the live or the
 * frozen frame is shown.
 */
#include "debug/profiler/frame_profiler_viewer.h"

#include "debug/debug_lines.h"
#include "persistence/magic_numbers.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Draw cubes the zoom into the scale: 0.75 gives 0.421875, so at the widest view 33.3 ms span 432
// pixels.
constexpr float kMinZoom = 0.75f;
constexpr float kSixtyHzFrameMs = 16.66659927368164f;
constexpr float kBarRowHeight = 16.0f;
constexpr float kTimelineTop = 20.0f;
constexpr float kScreenHeight = 768.0f;
constexpr const char* kSpikeFile = "profiler_data_spike.txt";

constexpr std::array<std::array<float, 3>, 14> kProfilerPalette = {{
    {1, 0, 0},
    {0, 1, 0},
    {0, 0, 1},
    {1, 1, 0},
    {0, 1, 1},
    {1, 0, 1},
    {0, 1, 1},
    {1, 1, 1},
    {0.5f, 1, 0},
    {1, 0.5f, 0},
    {0, 0.5f, 1},
    {0, 1, 0.5f},
    {1, 0, 0.5f},
    {0.5f, 0, 1},
}};

std::string FixedSix(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.6f", value);
    return text;
}

const OverlayColor kWhite{1, 1, 1, 1};
const kuvo::CColorFloat kStrokeWhite(1.0f, 1.0f, 1.0f, 1.0f);
// Stroke text: the markers' size and line, and the hovered bar's label size.
constexpr float kMarkerTextSize = 5.0f;
constexpr float kMarkerTextY = 7.5f;
constexpr float kLabelTextSize = 10.0f;

} // namespace

// The index wraps around the palette, so 15 gives entry 1, green. Entries 4 and 6 are the same
// colour.
OverlayColor ProfilerBarPaletteColor(int index)
{
    const auto& c = kProfilerPalette[static_cast<size_t>(index) % kProfilerPalette.size()];
    return {c[0], c[1], c[2], 1.0f};
}

// Bars are coloured by one letter of their name. A "class " prefix is skipped, or all such names
// would share the key of 'c': "class Foo" gives 'F', 70, and 70 % 14 picks entry 0. "class X" has
// just 7 characters, fails the length test and is keyed by 'c'. The unsigned char casts keep the
// key from 0 to 255, so it can serve as an index.
int ProfilerBarColorKey(const char* name)
{
    if (!name || name[0] == '\0') {
        return 0;
    }
    const size_t length = std::strlen(name);
    if (length > 7 && std::strncmp(name, "class", 5) == 0) {
        return static_cast<unsigned char>(name[6]);
    }
    return static_cast<unsigned char>(name[0]);
}

// Gives the latest end over all rows in seconds, 0 for an empty frame. The name is written just
// when some entry ends after 0, so the caller must initialise it; on a tie the first entry found
// keeps its place.
float ProfilerFrameEnd(const ProfilerFrame& frame, const char** name)
{
    float end = 0.0f;
    for (const std::vector<ProfilerEntry>& row : frame) {
        for (const ProfilerEntry& entry : row) {
            if (static_cast<float>(entry.end) > end) {
                end = static_cast<float>(entry.end);
                if (name) {
                    *name = entry.name;
                }
            }
        }
    }
    return end;
}

// A marker's fraction is its share of the 33.333 ms that Draw's width spans: 0.25 is 8.333 ms. The
// finer markers appear as the zoom target grows, since their labels would overlap in a narrow
// view; at the minimum zoom the last two remain.
std::vector<ProfilerMarker> ProfilerTimeMarkers(float zoom_target)
{
    std::vector<ProfilerMarker> markers;
    if (zoom_target > 1.25f) {
        markers.push_back({0.0625f, "2.0833 ms [480 fps]", false});
    }
    if (zoom_target > 1.5f) {
        markers.push_back({0.125f, "4.166 ms [240 fps]", false});
    }
    if (zoom_target > kMinZoom) {
        markers.push_back({0.25f, "8.333 ms [120 fps]", false});
    }
    markers.push_back({0.5f, "16.666 ms [60 fps]", false});
    markers.push_back({1.0f, "33.333 ms [30 fps]", true});
    return markers;
}

std::vector<std::string> ProfilerSpikeLines(const ProfilerFrame& frame)
{
    std::vector<std::string> lines;
    std::ostringstream head;
    head << ProfilerFrameEnd(frame, nullptr) * 1000.0f << " ms";
    lines.push_back(head.str());
    std::vector<ProfilerEntry> all;
    for (const std::vector<ProfilerEntry>& row : frame) {
        all.insert(all.end(), row.begin(), row.end());
    }
    // Longest entries first; the stable sort leaves entries of equal length in row order.
    std::stable_sort(all.begin(), all.end(), [](const ProfilerEntry& a, const ProfilerEntry& b) {
        return a.end - a.start > b.end - b.start;
    });
    for (const ProfilerEntry& entry : all) {
        // An entry of 0.001 s is 1 ms and gives "6.000024 % # - name - 1.000000 ms ", the share
        // being that of a 60 Hz frame.
        const double ms = (entry.end - entry.start) * 1000.0;
        lines.push_back(FixedSix(ms / kSixtyHzFrameMs * 100.0) + " % # - " + (entry.name ? entry.name : "") +
                        " - " + FixedSix(ms) + " ms ");
    }
    return lines;
}

// The profiler is held by reference and must outlive the viewer; the selection may be null.
FrameProfilerViewer::FrameProfilerViewer(FrameProfiler& profiler, OverlaySelection* selection)
    : mProfiler(profiler), mSelection(selection)
{
}

void FrameProfilerViewer::Update(float /*dt*/)
{
    const OverlayInput& input = mInput;
    if (input.ctrl && input.alt && input.space_pressed) {
        // From 0.75 the presses give 1.75, 2.75 and so on to 5.75; the next reaches 6.75 and wraps
        // to 0, which Draw raises to kMinZoom again.
        mZoomTarget += 1.0f;
        if (mZoomTarget >= 6.0f) {
            mZoomTarget = 0.0f;
        }
    }
    if (input.f12_pressed) {
        mVisible = !mVisible;
    }
    if (DEBUG_PROFILER_CAPTURE_TOVIK_STYLE) {
        DumpSpike();
    }
}

// Runs on each Update while its switch is on. The file is rewritten just when a frame ends later
// than the longest so far, so it holds the worst one; the viewer is then made visible.
void FrameProfilerViewer::DumpSpike()
{
    mProfiler.mCaptureRequested = true;
    const float end = ProfilerFrameEnd(mProfiler.GetSnapshot(), nullptr);
    if (end <= mLargestSpike) {
        return;
    }
    mVisible = true;
    mLargestSpike = end;
    mFrozenFrame = mProfiler.GetSnapshot();
    zoru::FileSystem files;
    // Written as bytes, so that each line ends with a carriage return and a line feed.
    zoru::WriteStream out = files.Write(kSpikeFile, zoru::write_flags::WRITE, zoru::LOCATION_WORKING_DIR);
    for (const std::string& line : ProfilerSpikeLines(mFrozenFrame)) {
        out.WriteLine(line);
    }
    out.Close();
}

// While frozen, the snapshot is copied once and that copy is returned from then on, so later
// captures cannot change the picture. Live, the result refers to the profiler's own snapshot, and
// the copy flag is cleared so that the next freeze takes a new copy.
const ProfilerFrame& FrameProfilerViewer::ChooseFrame()
{
    if (mFrozen) {
        if (!mFrozenCopyTaken) {
            mProfiler.mCaptureRequested = true;
            mFrozenFrame = mProfiler.GetSnapshot();
            mFrozenCopyTaken = true;
        }
        return mFrozenFrame;
    }
    mProfiler.mCaptureRequested = true;
    mFrozenCopyTaken = false;
    return mProfiler.GetSnapshot();
}

void FrameProfilerViewer::DrawMarkers(zoru::IGraphics* graphics, float width)
{
    DrawOverlayLine(graphics, mOrigin + 1.0f, 0.0f, mOrigin + 1.0f, 20.0f, kWhite);
    DrawStrokeText(graphics, "FRAME START", DebugVec2(mOrigin + 11.0f, kMarkerTextY), kMarkerTextSize,
                   kStrokeWhite);
    for (const ProfilerMarker& marker : ProfilerTimeMarkers(mZoomTarget)) {
        // At scale 0.421875 with the origin at 256 the width is 432: the 60 fps line stands at 472
        // and the red 30 fps line at 687, one pixel to the left of its time.
        const float x = mOrigin + width * marker.fraction - (marker.red ? 1.0f : 0.0f);
        DrawOverlayLine(graphics, x, 0.0f, x, 20.0f,
                        marker.red ? OverlayColor{1, 0, 0, 1} : OverlayColor{0, 1, 0, 1});
        DrawStrokeText(graphics, marker.label, DebugVec2(x - 80.0f, kMarkerTextY), kMarkerTextSize,
                       kStrokeWhite);
    }
}

void FrameProfilerViewer::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    const OverlayInput& input = mInput;
    if (!mVisible) {
        return;
    }
    if (mFirstDraw) {
        mAnchorScreenX = 256.0f;
        mAnchorTime = 0.0f;
        mFirstDraw = false;
    }
    const float step = mZoomStep;
    mZoomTarget = std::max(mZoomTarget + step * 0.25f, kMinZoom);
    const auto dt = static_cast<float>(input.last_frame_time);
    // Moves the zoom by dt * 30 of the remaining distance: half of it in a frame of 1/60 s.
    mZoom += dt * (mZoomTarget - mZoom) * 30.0f;
    if (step != 0.0f) {
        mAnchorScreenX = input.mouse_x;
        // The anchor is the time under the mouse in pixels at scale 1, so it must be taken from
        // the previous draw's origin and scale, before both are replaced below. With the mouse at
        // 656, origin 256 and scale 1 it is 400; at scale 2 the origin becomes 656 - 800 = -144,
        // and that time is still under the mouse.
        mAnchorTime = std::clamp((input.mouse_x - mOrigin) / mScale, 0.0f, 1536.0f);
        // The exact comparison works because std::max above returns kMinZoom itself at the limit.
        // Zooming fully out drops the mouse anchor and brings the timeline's start back to 256.
        mResetMode = mZoomTarget == kMinZoom;
        if (mResetMode) {
            mAnchorScreenX = 256.0f;
            mAnchorTime = 0.0f;
        }
        mZoomStep = 0.0f;
    }
    mScale = mZoom * mZoom * mZoom;
    const float target_origin = mAnchorScreenX - mAnchorTime * mScale;
    // In reset mode the origin glides to its target; otherwise it is set at once, since a lagging
    // origin would let the anchored time slide away from the mouse while the scale changes.
    mOrigin = mResetMode ? mOrigin + dt * (target_origin - mOrigin) * 30.0f : target_origin;
    const float width = 1024.0f * mScale;
    as::Sprite::Draw(graphics, pass_through, state);

    DrawOverlayFilledBox(graphics, 0.0f, 0.0f, input.internal_width, input.internal_height, {0, 0, 0, 0.3f});
    DrawMarkers(graphics, width);

    const ProfilerFrame* frame = &ChooseFrame();
    const char* end_name = nullptr;
    const float frame_end = ProfilerFrameEnd(*frame, &end_name);
    // With this switch on, a live frame ending later than 1/60 s freezes the view on itself. The
    // copy flag is set along with it, or ChooseFrame would overwrite this frame with a later
    // snapshot on the next draw.
    if (DEBUG_PROFILER_CAPTURE_RUZO_STYLE && frame_end > 0.016666668f && !mFrozen) {
        if (end_name) {
            logger << "Profiler: " << end_name << " ended at " << frame_end << "\n";
        }
        mFrozenFrame = *frame;
        mFrozen = true;
        mFrozenCopyTaken = true;
        frame = &mFrozenFrame;
    }
    const HoveredBar hovered = DrawBars(graphics, input, *frame, width * 30.000029f);
    // Pixels per second: the width covers 1/30 s, so an entry ending at 1/60 s reaches half of it.
    const float F = width * 30.000029f;
    const OverlayColor guide{1, 1, 1, 0.75f};
    DrawOverlayLine(graphics, mOrigin, mSeparatorY, mOrigin + mGuideLength, mSeparatorY, guide);
    DrawOverlayLine(graphics, mOrigin, 0.0f, mOrigin, mSeparatorY + kScreenHeight, guide);
    // Each draw takes in 5 % of the new end, so the white line follows slowly while the guide
    // drawn next jumps with each frame.
    mSmoothedFrameEnd = mSmoothedFrameEnd * 0.95f + frame_end * 0.05f;
    DrawOverlayLine(graphics, frame_end * F + mOrigin, 0.0f, frame_end * F + mOrigin, kScreenHeight, guide);
    DrawOverlayLine(graphics, mSmoothedFrameEnd * F + mOrigin, 0.0f, mSmoothedFrameEnd * F + mOrigin,
                    kScreenHeight, kWhite);
    // Over the guides, so that no line crosses the label.
    DrawHovered(graphics, input, hovered);
}

// Lays out the bars, collects them as quads for one draw call and finds the one under the mouse.
// Row 0 is stacked by call depth, the other rows are one bar high. The returned entry points into
// the frame, which must stay unchanged until DrawHovered has used it.
FrameProfilerViewer::HoveredBar FrameProfilerViewer::DrawBars(zoru::IGraphics* graphics,
                                                              const OverlayInput& input,
                                                              const ProfilerFrame& frame, float F)
{
    std::vector<OverlayQuad> quads;
    float row_top = kTimelineTop;
    // Starts above any real width: where bars overlap, the narrowest one under the mouse wins, so
    // a short bar inside a long one can still be picked.
    float hovered_width = 1e8f;
    const ProfilerEntry* hovered = nullptr;
    size_t hovered_index = 0;
    float hx0 = 0, hy0 = 0, hx1 = 0, hy1 = 0;
    mSeparatorY = 0.0f;
    mGuideLength = 0.0f;
    for (size_t i = 0; i < frame.size(); ++i) {
        // One flag per colour key, fresh for each row: bars with the same key alternate between
        // darkened and full colour, beginning with darkened, so that neighbours of one name can be
        // told apart.
        std::array<bool, 256> toggles{};
        int row_depth = 1;
        for (size_t j = 0; j < frame[i].size(); ++j) {
            const ProfilerEntry& entry = frame[i][j];
            // Depth counts from 1: depth 1 sits at the row's top, depth 3 lies 32 pixels lower.
            const float offset = i == 0 ? (static_cast<float>(entry.depth) - 1.0f) * kBarRowHeight : 0.0f;
            const float x0 = static_cast<float>(entry.start) * F + mOrigin;
            const float x1 = static_cast<float>(entry.end) * F + mOrigin;
            const float y0 = row_top + offset;
            const float y1 = y0 + 15.0f;
            row_depth = std::max<int>(row_depth, entry.depth);
            const int key = ProfilerBarColorKey(entry.name);
            OverlayColor color = ProfilerBarPaletteColor(key % 14);
            bool& toggle = toggles[static_cast<size_t>(key % 255)];
            toggle = !toggle;
            if (toggle) {
                color = {color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1.0f};
            }
            // Set after the darkening, which resets alpha to 1.
            color.a = 0x72 / 255.0f;
            quads.push_back({x0, y0, x1, y1, PackOverlayColor(color)});
            // The x edges are cut to whole pixels, so a bar from 10.6 to 10.9 can still be hit
            // with the mouse at 10.
            if (x1 - x0 < hovered_width && input.mouse_x >= static_cast<float>(static_cast<int>(x0)) &&
                input.mouse_x <= static_cast<float>(static_cast<int>(x1)) && input.mouse_y > y0 &&
                input.mouse_y < y1) {
                hovered_width = x1 - x0;
                hovered = &entry;
                hovered_index = j;
                hx0 = x0, hy0 = y0, hx1 = x1, hy1 = y1;
            }
        }
        if (i == 0) {
            // With a depth of 3 the separator is at 20 + 48 + 5 = 73, and the next row starts
            // there.
            mSeparatorY = static_cast<float>(row_depth) * kBarRowHeight + 5.0f + row_top;
            row_top = mSeparatorY;
            mGuideLength = mSmoothedFrameEnd * F;
        } else {
            row_top += 20.0f;
        }
    }
    DrawOverlayQuads(graphics, quads);
    return {hovered, hovered_index, hx0, hy0, hx1, hy1};
}

void FrameProfilerViewer::DrawHovered(zoru::IGraphics* graphics, const OverlayInput& input,
                                      const HoveredBar& bar)
{
    const ProfilerEntry* hovered = bar.entry;
    if (!hovered) {
        return;
    }
    const std::string name = hovered->name ? hovered->name : "";
    // Without a hovered bar this is not reached, so the selection keeps the last name. A nameless
    // bar stores an empty name, though its label reads "Unknown".
    if (mSelection) {
        mSelection->name = name;
    }
    DrawOverlayFilledBox(graphics, bar.x0, 0.0f, bar.x1, kScreenHeight, {1, 1, 1, 0.2f});
    DrawOverlayBox(graphics, bar.x0, bar.y0, bar.x1, bar.y1, kWhite);
    const size_t hovered_index = bar.index;
    const double duration = hovered->end - hovered->start;
    const std::string label = "#" + std::to_string(hovered_index) + " - " +
                              (name.empty() ? "Unknown" : name) + " - " + FixedSix(duration * 1000.0) +
                              " ms  - " + FixedSix(duration * 1000.0 / kSixtyHzFrameMs * 100.0) +
                              " %  - end " + FixedSix(hovered->end * 1000.0);
    // The label's strip begins 40 pixels below the mouse, which leaves the hovered bar in view.
    DrawOverlayFilledBox(graphics, 0.0f, input.mouse_y + 40.0f, 1024.0f, input.mouse_y + 60.0f,
                         {0, 0, 0, 0.8f});
    DrawStrokeText(graphics, label, DebugVec2(4.0f, input.mouse_y + 44.0f), kLabelTextSize, kStrokeWhite);
}
