#pragma once
// ProfilerBars: the load of the last 240 frames at the top right of the screen, 256 pixels wide: one
// vertical line per frame, as tall as the share of the frame budget its work took (64 pixels for the
// whole budget) and coloured from green (idle) to red (full), newest at the right; under it the
// system's memory figures, the engine counters, the frame rate and the vertical-sync setting.

#include "debug/profiler/debug_stats.h"
#include "debug/profiler/overlay_drawing.h"
#include "debug/profiler/profiler_overlay.h"

#include <cstdint>
#include <string>
#include <vector>

// The system's memory figures in kilobytes and the load in percent (from /proc/meminfo).
struct MemoryStatus
{
    uint32_t load_percent = 0;
    uint64_t physical_available_kb = 0;
    uint64_t page_available_kb = 0;
    uint64_t virtual_available_kb = 0;
};
MemoryStatus ParseMemoryStatus(const std::string& meminfo);
MemoryStatus QueryMemoryStatus();

// Red t, green 1 - t (t clamped to 0..1 for the colour), blue 0.
OverlayColor MakeLoadColor(float t);
// The panel's lines under the bars: (y, text).
std::vector<std::pair<float, std::string>> ProfilerStatisticsLines(const MemoryStatus& memory,
                                                                   const DebugStatsSnapshot& snapshot,
                                                                   const OverlayInput& input, int vsync);

class ProfilerBars : public IProfilerOverlay
{
public:
    static constexpr int kHistorySize = 240;

    ProfilerBars();
    void Update(const OverlayInput& input) override;
    void Draw(zoru::IGraphics* graphics, const OverlayInput& input) override;

    // The load history, shared by every ProfilerBars.
    static std::vector<float>& History();
    int mHistoryIndex = 0;

private:
    OverlayTextDrawer mText;
};
