#include "debug/profiler/simple_profiler_viewer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// The table's texts stand at their font's own size.
constexpr float kProfilerRowTextSize = kProfilerTableFontSize;
constexpr uint32_t kProfilerYellow = 0xFFFF00;
constexpr uint32_t kProfilerWhite = 0xFFFFFF;
constexpr const char* kProfilerColumnTitles[8] = {"NAME",       "LATEST",  "AVERAGE",   "MAXIMUM",
                                                  "TOTAL TIME", "FRAME %", "ROLL. AVG", "ROLL. STD"};

float ProfilerColumnX(size_t column)
{
    return column == 0 ? 10.0f : static_cast<float>(column - 1) * 80.0f + 260.0f;
}

OverlayColor ProfilerRowColor(uint32_t rgb)
{
    return {static_cast<float>(rgb >> 16 & 0xFF) / 255.0f, static_cast<float>(rgb >> 8 & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

} // namespace

std::string ProfilerFixedText(double value, int decimals)
{
    if (value == 0.0) {
        return "0";
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

void SetProfilerRowValues(SimpleProfilerRow& row, const std::string& name,
                          const SimpleProfilerGlobal::TProfilerData& record, bool highlighted, int frame_rate)
{
    const uint32_t own = record.mColor != 0 ? static_cast<uint32_t>(record.mColor) : kProfilerWhite;
    row.color = highlighted ? kProfilerYellow : own;
    const double share = frame_rate > 0 ? record.GetLast() / (1000.0 / frame_rate) * 100.0 : 0.0;
    double sum = 0.0;
    for (const double v : record.GetHistory()) {
        sum += v;
    }
    const double count = SimpleProfilerGlobal::TProfilerData::kHistorySize;
    row.running_average = sum / count;
    double squares = 0.0;
    for (const double v : record.GetHistory()) {
        squares += (v - row.running_average) * (v - row.running_average);
    }
    const float deviation = std::sqrt(static_cast<float>(squares / count));
    row.columns = {name,
                   ProfilerFixedText(record.GetLast(), 4),
                   ProfilerFixedText(record.GetAverage(), 4),
                   ProfilerFixedText(record.GetMaximum(), 4),
                   ProfilerFixedText(record.GetTotal(), 4),
                   ProfilerFixedText(share, 2),
                   ProfilerFixedText(row.running_average, 4),
                   ProfilerFixedText(deviation, 4)};
}

SimpleProfilerViewer::SimpleProfilerViewer(FrameProfiler& profiler, const OverlaySelection* selection,
                                           const OverlayInput& input)
    : mProfiler(profiler), mSelection(selection)
{
    for (size_t i = 0; i < mHeader.columns.size(); ++i) {
        mHeader.columns[i] = kProfilerColumnTitles[i];
    }
    Update(input);
    SortEntries();
}

SimpleProfilerRow& SimpleProfilerViewer::GetEntry(const std::string& name)
{
    auto found = mRows.find(name);
    if (found == mRows.end()) {
        found = mRows.emplace(name, SimpleProfilerRow{}).first;
        found->second.y = 20.0f * static_cast<float>(mRows.size());
    }
    return found->second;
}

void SimpleProfilerViewer::SortEntries()
{
    std::vector<SimpleProfilerRow*> rows;
    for (auto& [name, row] : mRows) {
        rows.push_back(&row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SimpleProfilerRow* a, const SimpleProfilerRow* b) {
        return a->running_average > b->running_average;
    });
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k]->y = 12.0f * static_cast<float>(k + 1);
    }
}

void SimpleProfilerViewer::UpdateRows(int frame_rate)
{
    for (const auto& [name, record] : mProfiler.GetStatistics()) {
        const bool highlighted = mSelection && mSelection->name == name;
        SetProfilerRowValues(GetEntry(name), name, *record, highlighted, frame_rate);
    }
}

void SimpleProfilerViewer::Update(const OverlayInput& input)
{
    UpdateRows(input.frame_rate);
    // Wheel-down wins when both went down.
    if (input.wheel_down || input.wheel < 0) {
        mScroll -= 14.0f;
    } else if (input.wheel_up || input.wheel > 0) {
        mScroll += 14.0f;
    }
}

void SimpleProfilerViewer::Draw(zoru::IGraphics* graphics, const OverlayInput& /*input*/)
{
    mText.Begin();
    const auto draw_row = [&](const SimpleProfilerRow& row) {
        for (size_t i = 0; i < row.columns.size(); ++i) {
            mText.Draw(graphics, row.columns[i], ProfilerColumnX(i), row.y + mScroll, kProfilerRowTextSize,
                       ProfilerRowColor(row.color));
        }
    };
    draw_row(mHeader);
    for (const auto& [name, row] : mRows) {
        draw_row(row);
    }
    const std::string build = std::string("Build ") + __DATE__ + " " + __TIME__;
    const float width = mText.Width(build, kProfilerRowTextSize);
    // A part of the table: it scrolls with the rows.
    mText.Draw(graphics, build, 1024.0f - (width + 10.0f), 748.0f + mScroll, kProfilerRowTextSize,
               {1, 0, 0, 1});
}
