#pragma once
// SimpleProfilerViewer: every profile scope name as a table row: its latest, average, maximum and total
// time in milliseconds, the latest value's share of the frame, and the average and standard deviation
// of its last 30 values (slots not yet written count as 0). The selected scope's row is yellow, a row
// of a scope that carries a colour has that colour; the wheel scrolls the table.
//
// The table is a sprite tree: the viewer holds the header row, one row per name and the build text as
// its children, each row its eight column texts; the sprite drawing of the tree draws it, and the wheel
// moves the viewer sprite.

#include "debug/profiler/profiler_overlay.h"
#include "game_utils/actionscript/sprite.h"
#include "zoru/frame_profiler.h"

#include <array>
#include <map>
#include <string>

namespace as {
class TextSprite;
}

// The table's font: the overlays' condensed face rendered at 18 pixels (tools/make_font).
inline constexpr const char* kProfilerTableFont = "data/fonts/generated/dejavu_sans_condensed_18.xml";

// A value in fixed notation with that many decimals; exactly 0 is "0".
std::string ProfilerFixedText(double value, int decimals);

// A row's texts, colour and running average.
struct SimpleProfilerRow
{
    double running_average = 0.0;
    uint32_t color = 0xFFFFFF; // 0xRRGGBB
    std::array<std::string, 8> columns;
};

// The row's texts and colour for the record; frame_rate <= 0 gives a share of 0.
void SetProfilerRowValues(SimpleProfilerRow& row, const std::string& name,
                          const SimpleProfilerGlobal::TProfilerData& record, bool highlighted,
                          int frame_rate);

// Red, green and blue of the sprite from the bytes of 0xRRGGBB; alpha stays.
void SetTextColorRGB(as::TextSprite* text, uint32_t rgb);

// One table row: its eight column texts are its children, in the table's font at (10, 0) and from
// (260, 0) on 80 apart.
class SimpleProfilerViewerEntry : public as::Sprite
{
public:
    SimpleProfilerViewerEntry();

    void SetTitles();
    void SetValues(const std::string& name, const SimpleProfilerGlobal::TProfilerData& record,
                   bool highlighted, int frame_rate);

    const SimpleProfilerRow& GetValues() const { return mValues; }
    as::TextSprite* GetColumn(size_t index) const { return mColumns[index]; }

private:
    void Show();

    SimpleProfilerRow mValues;
    std::array<as::TextSprite*, 8> mColumns{}; // children
};

class SimpleProfilerViewer : public as::Sprite
{
public:
    // Runs a first update with the input of the frame it is made in (its wheel scrolls already), then
    // sorts the rows.
    SimpleProfilerViewer(FrameProfiler& profiler, const OverlaySelection* selection,
                         const OverlayInput& input);

    // The children's update, the rows of the profiler's statistics, then the wheel: the table moves
    // 14 up on a wheel-down step, else 14 down on a wheel-up one.
    void Update(float dt) override;

    // The row of the name, made on first use 20 units per name below the top.
    SimpleProfilerViewerEntry& GetEntry(const std::string& name);
    // Places the rows 12 units apart by running average, largest first.
    void SortEntries();

    // The frame's input, written by the host before each update.
    OverlayInput mInput;
    // The rows by name; the viewer's children (the map does not own them).
    std::map<std::string, SimpleProfilerViewerEntry*> mRows;
    SimpleProfilerViewerEntry* mHeader = nullptr; // child
    as::TextSprite* mBuildText = nullptr;         // child

private:
    FrameProfiler& mProfiler;
    const OverlaySelection* mSelection;
};
