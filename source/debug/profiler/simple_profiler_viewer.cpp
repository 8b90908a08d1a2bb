/*
 * Turns the profiler's statistics into a scrolling table of text sprites. Each Update walks the
 * records under the statistics lock, lets GetEntry find or make the row of a name, and hands the
 * record to SetValues, which formats it through SetProfilerRowValues and pushes texts and colour
 * into the column sprites. Sorting is separate: the constructor does it once after its first
 * Update, so a row made later stays where GetEntry put it until SortEntries runs again.
 */
#include "debug/profiler/simple_profiler_viewer.h"

#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr uint32_t kProfilerYellow = 0xFFFF00;
constexpr uint32_t kProfilerWhite = 0xFFFFFF;
constexpr const char* kProfilerColumnTitles[8] = {"NAME",       "LATEST",  "AVERAGE",   "MAXIMUM",
                                                  "TOTAL TIME", "FRAME %", "ROLL. AVG", "ROLL. STD"};

float ProfilerColumnX(size_t column)
{
    // Column 0 is handled apart because column - 1 would wrap around in size_t. Column 1 lands at
    // 260, column 7 at 6 * 80 + 260 = 740.
    return column == 0 ? 10.0f : static_cast<float>(column - 1) * 80.0f + 260.0f;
}

// A text of the table's font, at its own size, added to the parent.
as::TextSprite* AddTableText(as::Sprite* parent, float x, float y)
{
    as::TextSprite* text = as::LoadTextSprite(kProfilerTableFont);
    text->SetPosition(x, y);
    parent->AddChild(text);
    return text;
}

} // namespace

void SetTextColorRGB(as::TextSprite* text, uint32_t rgb)
{
    // The shift binds tighter than the mask, so 0xFFFF00 gives 0xFF, 0xFF and 0, that is 1, 1 and
    // 0.
    text->color[0] = static_cast<float>(rgb >> 16 & 0xFF) / 255.0f;
    text->color[1] = static_cast<float>(rgb >> 8 & 0xFF) / 255.0f;
    text->color[2] = static_cast<float>(rgb & 0xFF) / 255.0f;
}

std::string ProfilerFixedText(double value, int decimals)
{
    // Only an exact zero is shortened; 0.00001 with four decimals still reads "0.0000".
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
    // A stored colour of 0 means the scope has none, so it is drawn white, and the highlight
    // overrides either.
    const uint32_t own = record.mColor != 0 ? static_cast<uint32_t>(record.mColor) : kProfilerWhite;
    row.color = highlighted ? kProfilerYellow : own;
    // At 50 frames per second a frame lasts 20 ms, so a latest value of 5 ms is a share of 25. The
    // guard keeps a zero rate out of the division.
    const double share = frame_rate > 0 ? record.GetLast() / (1000.0 / frame_rate) * 100.0 : 0.0;
    double sum = 0.0;
    for (const double v : record.GetHistory()) {
        sum += v;
    }
    // The divisor is the full history size, not the number of values written, so a new scope's
    // average climbs as its slots fill. The deviation below divides by the same count and needs
    // the finished average, hence the second pass.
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

SimpleProfilerViewerEntry::SimpleProfilerViewerEntry()
{
    for (size_t i = 0; i < mColumns.size(); ++i) {
        mColumns[i] = AddTableText(this, ProfilerColumnX(i), 0.0f);
    }
}

void SimpleProfilerViewerEntry::SetTitles()
{
    for (size_t i = 0; i < mValues.columns.size(); ++i) {
        mValues.columns[i] = kProfilerColumnTitles[i];
    }
    Show();
}

void SimpleProfilerViewerEntry::SetValues(const std::string& name,
                                          const SimpleProfilerGlobal::TProfilerData& record, bool highlighted,
                                          int frame_rate)
{
    SetProfilerRowValues(mValues, name, record, highlighted, frame_rate);
    Show();
}

void SimpleProfilerViewerEntry::Show()
{
    for (size_t i = 0; i < mColumns.size(); ++i) {
        SetTextColorRGB(mColumns[i], mValues.color);
        mColumns[i]->SetText(mValues.columns[i]);
    }
}

SimpleProfilerViewer::SimpleProfilerViewer(FrameProfiler& profiler, const OverlaySelection* selection,
                                           const OverlayInput& input)
    : mInput(input), mProfiler(profiler), mSelection(selection)
{
    mHeader = new SimpleProfilerViewerEntry();
    mHeader->SetTitles();
    AddChild(mHeader);
    mBuildText = AddTableText(this, 0.0f, 0.0f);
    SetTextColorRGB(mBuildText, 0xFF0000);
    mBuildText->SetText(std::string("Build ") + __DATE__ + " " + __TIME__);
    // The width is read after the text is set, because it places the right edge 10 units short of
    // 1024: a width of 200 gives x = 814.
    mBuildText->SetPosition(1024.0f - (mBuildText->text_width + 10.0f), 748.0f);
    // The rows come into being in this first update, so it has to precede the sort.
    Update(0.0f);
    SortEntries();
}

SimpleProfilerViewerEntry& SimpleProfilerViewer::GetEntry(const std::string& name)
{
    auto found = mRows.find(name);
    if (found == mRows.end()) {
        auto* row = new SimpleProfilerViewerEntry();
        found = mRows.emplace(name, row).first;
        // The map already counts the new row here, so the first one is placed at 20 and the
        // header's line stays free.
        row->SetPosition(0.0f, 20.0f * static_cast<float>(mRows.size()));
        AddChild(row);
    }
    return *found->second;
}

void SimpleProfilerViewer::SortEntries()
{
    std::vector<SimpleProfilerViewerEntry*> rows;
    for (auto& [name, row] : mRows) {
        rows.push_back(row);
    }
    // The rows were collected in name order and the sort is stable, so equal averages stay
    // alphabetical.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SimpleProfilerViewerEntry* a, const SimpleProfilerViewerEntry* b) {
                         return a->GetValues().running_average > b->GetValues().running_average;
                     });
    for (size_t k = 0; k < rows.size(); ++k) {
        rows[k]->SetPosition(0.0f, 12.0f * static_cast<float>(k + 1));
    }
}

void SimpleProfilerViewer::Update(float dt)
{
    as::Sprite::Update(dt);
    // Held until the function returns, so it covers the whole walk over the records.
    const std::unique_lock<std::mutex> statistics = mProfiler.LockStatistics();
    for (const auto& [name, record] : mProfiler.GetStatistics()) {
        // Without a selection no row is highlighted.
        const bool highlighted = mSelection && mSelection->name == name;
        GetEntry(name).SetValues(name, *record, highlighted, mInput.frame_rate);
    }
    // Wheel-down wins when both went down.
    if (mInput.wheel_down || mInput.wheel < 0) {
        SetY(GetY() - 14.0f);
    } else if (mInput.wheel_up || mInput.wheel > 0) {
        SetY(GetY() + 14.0f);
    }
}
