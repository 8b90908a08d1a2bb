/*
 * Keeps a ring of recent frame loads and draws it as vertical lines with a column of statistics
 * below. Update stores the load in a slot chosen by the frame number, and Draw walks backwards
 * from that slot, so Update has to run first in a frame. The ring is shared between instances,
 * while the slot index belongs to each one. Memory figures are read from the system again at each
 * draw.
 */
#include "debug/profiler/profiler_bars.h"

#include "zoru/igraphics.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr float kBarsWidth = 256.0f;
constexpr float kBarsHeight = 64.0f;

template <typename T> std::string BarsText(const std::string& label, T value)
{
    std::ostringstream out;
    out << label << value;
    return out.str();
}

} // namespace

// Reads a line such as "MemTotal: 16000 kB" as a key, colon included, and a number, then skips the
// rest. Reading stops at the first line with no number in second place. A key that was not found
// counts as 0, because the map's operator[] creates it.
MemoryStatus ParseMemoryStatus(const std::string& meminfo)
{
    std::map<std::string, uint64_t> values;
    std::istringstream in(meminfo);
    std::string key;
    uint64_t value = 0;
    while (in >> key >> value) {
        values[key] = value;
        in.ignore(256, '\n');
    }
    MemoryStatus status;
    const uint64_t total = values["MemTotal:"];
    status.physical_available_kb = values["MemAvailable:"];
    status.page_available_kb = values["SwapFree:"];
    const uint64_t limit = values["CommitLimit:"];
    const uint64_t committed = values["Committed_AS:"];
    // The values are unsigned, so a committed size above the limit would wrap to a huge number; it
    // gives 0 instead.
    status.virtual_available_kb = limit > committed ? limit - committed : 0;
    // Keeps out a division by zero and the same wrap in the subtraction; the load then stays 0. A
    // total of 16000 with 4000 available gives 12000 * 100 / 16000 = 75.
    if (total > 0 && status.physical_available_kb <= total) {
        status.load_percent = static_cast<uint32_t>((total - status.physical_available_kb) * 100 / total);
    }
    return status;
}

MemoryStatus QueryMemoryStatus()
{
    std::ifstream in("/proc/meminfo");
    std::stringstream text;
    // If the file cannot be opened, the text stays empty and the parser returns zeros.
    text << in.rdbuf();
    return ParseMemoryStatus(text.str());
}

OverlayColor MakeLoadColor(float t)
{
    const float c = std::clamp(t, 0.0f, 1.0f);
    return {c, 1.0f - c, 0.0f, 1.0f};
}

std::vector<std::pair<float, std::string>> ProfilerStatisticsLines(const MemoryStatus& memory,
                                                                   const DebugStatsSnapshot& s,
                                                                   const OverlayInput& input, int vsync)
{
    char fps[96];
    std::snprintf(fps, sizeof(fps), "FPS: %d - %.3f ms", input.frame_rate, input.average_frame_time * 1000.0);
    // The first value of an entry is its y: 15 pixels from line to line, more between groups, and
    // 76 at the start to clear the 64 pixel bars.
    return {
        {76, BarsText("memory use %: ", static_cast<float>(memory.load_percent) / 100.0f)},
        {91, BarsText("phys mem available: ", memory.physical_available_kb)},
        {106, BarsText("page mem available: ", memory.page_available_kb)},
        {121, BarsText("virtual mem available: ", memory.virtual_available_kb)},
        {151,
         BarsText("world tree mem used: ", static_cast<double>(s.world_tree_alloc_used) / 1024.0 / 1024.0)},
        {166, BarsText("world tree mem (all): ",
                       static_cast<double>(s.world_tree_alloc_reserved) / 1024.0 / 1024.0)},
        {196, "box2d_wait: " + BarsText("", s.box2d_wait) + " ms"},
        {211, BarsText("box2d_bodies: ", s.box2d_body_count)},
        {226, BarsText("box2d_contact: ", s.box2d_contact_count)},
        {241, BarsText("box2d_grid_world_bodies: ", s.box2d_grid_world_bodies)},
        {256, BarsText("entity_max_y: ", s.entity_max_y)},
        {271, BarsText("grid_chunks: ", s.grid_chunk_count)},
        {286, BarsText("grid_actives: ", s.grid_active_count)},
        {301, BarsText("grid_particles: ", s.grid_particles_count)},
        {316, BarsText("entities: ", s.entity_count)},
        {331, BarsText("components: ", s.component_count)},
        {361, "pathfinding_wait: " + BarsText("", s.pathfinding_wait) + " ms"},
        {376, BarsText("pathfinding_jobs_pending: ", s.pathfinding_jobs_pending)},
        {391, BarsText("pathfinding_alloc_used: ",
                       static_cast<double>(s.pathfinding_alloc_used) / 1024.0 / 1024.0)},
        {421, BarsText("sprite_total: ", s.sprite_total)},
        {436, BarsText("sprite_total_in_rendering: ", s.sprite_total_in_rendering)},
        {451, BarsText("sprite_rendered: ", s.sprite_rendered)},
        {481, BarsText("lua_alloc_size: ", s.lua_alloc_size / 1024)},
        {496, BarsText("lua_alloc_count: ", s.lua_alloc_count)},
        {526, BarsText("jobs pending: ", s.thread_pool_jobs)},
        {541, BarsText("jobs new this frame: ", s.thread_pool_jobs_this_frame)},
        {571, s.text},
        {601, BarsText("particles: ", input.particle_count)},
        {646, BarsText("frame num: ", input.frame_number)},
        {676, fps},
        {691, BarsText("VSYNC ", vsync != 0 ? 1 : 0)},
    };
}

ProfilerBars::ProfilerBars()
{
    // Only the first instance fills the shared ring, so a later one does not wipe the samples.
    // Update and Draw index all kHistorySize slots and rely on this.
    if (History().empty()) {
        History().assign(kHistorySize, 0.0f);
    }
}

std::vector<float>& ProfilerBars::History()
{
    static std::vector<float> history;
    return history;
}

// The load is the last frame's work times the frame rate: 0.008 s at 60 frames a second is 0.48 of
// the budget. It is stored unclamped.
void ProfilerBars::Update(const OverlayInput& input)
{
    // Until a whole second has been counted there is no budget to measure against.
    const double ratio = input.frame_rate > 0 ? input.last_frame_time * input.frame_rate : 0.0;
    // The added size and second modulo keep a negative frame number in range: -1 gives 239.
    mHistoryIndex = ((input.frame_number % kHistorySize) + kHistorySize) % kHistorySize;
    History()[static_cast<size_t>(mHistoryIndex)] = static_cast<float>(ratio);
    TurnDebugStatsFrame(input.frame_number);
}

void ProfilerBars::Draw(zoru::IGraphics* graphics, const OverlayInput& input)
{
    mText.Begin();
    const float left = input.internal_width - kBarsWidth;
    const std::vector<float>& history = History();
    std::vector<OverlayLine> lines;
    for (int i = 0; i < kHistorySize; ++i) {
        // Step i goes back i frames from the newest, wrapping at the start of the ring: from slot
        // 5, i = 10 lands on slot 235.
        const float v =
            history[static_cast<size_t>(((mHistoryIndex - i) % kHistorySize + kHistorySize) % kHistorySize)];
        const float x = left + static_cast<float>(kHistorySize - 1 - i);
        // A load of 0.5 rises from y 64 to y 32. One above 1 ends at a negative y, past the top of
        // the screen, with its colour held at full red.
        lines.push_back({x, kBarsHeight, x, (1.0f - v) * kBarsHeight, MakeLoadColor(v)});
    }
    DrawOverlayLines(graphics, lines);
    const int vsync = graphics ? graphics->GetVsync() : 0;
    for (const auto& [y, text] :
         ProfilerStatisticsLines(QueryMemoryStatus(), GetDebugStatsSnapshot(), input, vsync)) {
        mText.Draw(graphics, text, left, y, 12.0f, {1, 1, 1, 1});
    }
}
