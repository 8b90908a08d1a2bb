#pragma once
// SimpleProfilerViewer: every profile scope name as a table row: its latest, average, maximum and total
// time in milliseconds, the latest value's share of the frame, and the average and standard deviation
// of its last 30 values (slots not yet written count as 0). The selected scope's row is yellow, a row
// of a scope that carries a colour has that colour; the wheel scrolls the table.

#include "debug/profiler/overlay_drawing.h"
#include "debug/profiler/profiler_overlay.h"
#include "zoru/frame_profiler.h"

#include <array>
#include <map>
#include <string>

// The table's font: the overlays' condensed face rendered at 18 pixels (tools/make_font).
inline constexpr const char* kProfilerTableFont = "data/fonts/generated/dejavu_sans_condensed_18.xml";
inline constexpr float kProfilerTableFontSize = 18.0f;

// A value in fixed notation with that many decimals; exactly 0 is "0".
std::string ProfilerFixedText(double value, int decimals);

struct SimpleProfilerRow
{
    float y = 0.0f;
    double running_average = 0.0;
    uint32_t color = 0xFFFFFF; // 0xRRGGBB
    std::array<std::string, 8> columns;
};

// The row's texts and colour for the record; frame_rate <= 0 gives a share of 0.
void SetProfilerRowValues(SimpleProfilerRow& row, const std::string& name,
                          const SimpleProfilerGlobal::TProfilerData& record, bool highlighted,
                          int frame_rate);

class SimpleProfilerViewer : public IProfilerOverlay
{
public:
    // Runs a first update with the input of the frame it is made in (its wheel scrolls already), then
    // sorts the rows.
    SimpleProfilerViewer(FrameProfiler& profiler, const OverlaySelection* selection,
                         const OverlayInput& input);

    void Update(const OverlayInput& input) override;
    void Draw(zoru::IGraphics* graphics, const OverlayInput& input) override;

    // The row of the name, made on first use 20 units per name below the top.
    SimpleProfilerRow& GetEntry(const std::string& name);
    // Places the rows 12 units apart by running average, largest first.
    void SortEntries();

    std::map<std::string, SimpleProfilerRow> mRows;
    SimpleProfilerRow mHeader;
    float mScroll = 0.0f;

private:
    void UpdateRows(int frame_rate);

    FrameProfiler& mProfiler;
    const OverlaySelection* mSelection;
    OverlayTextDrawer mText{kProfilerTableFont, kProfilerTableFontSize};
};
