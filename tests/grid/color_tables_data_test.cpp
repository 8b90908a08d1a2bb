#include "grid/cells/color_tables.h"
#include "grid/core/image_map.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// By the name the game uses: the tables are read through the file system, from the data set's root.
std::string RepoColorTable(const std::string& name)
{
    return "data/materials_gfx/" + name;
}

int Brightness(uint32_t color)
{
    return static_cast<int>((color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF));
}

using ColorTableData = LogCapture;

// Our tables load through the game's own readers (a fresh table each, so the process-wide ones stay
// untouched), and every fire row cools from bright to dark along its length.
TEST_F(ColorTableData, OurTablesLoadWithoutAnyReportAndFadeAlongTheirRows)
{
    const DataSetRoot root;
    for (const char* name : {"colors_fire.png", "colors_fire_glow.png"}) {
        grid::ColorTable table;
        const std::string file = RepoColorTable(name);
        grid::SampleColorTable(0.0f, table, file, 0);
        ASSERT_GT(table.GetWidth(), 1) << name;
        ASSERT_GT(table.GetHeight(), 0) << name;
        for (int32_t row = 0; row < table.GetHeight(); ++row) {
            const uint32_t hot = grid::SampleColorTable(0.0f, table, file, row);
            const uint32_t middle = grid::SampleColorTable(0.5f, table, file, row);
            const uint32_t cold = grid::SampleColorTable(1.0f, table, file, row);
            EXPECT_GT(Brightness(hot), Brightness(middle)) << name << " row " << row;
            EXPECT_GT(Brightness(middle), Brightness(cold)) << name << " row " << row;
            EXPECT_EQ(hot >> 24, 0xFFu) << name << " row " << row;
            EXPECT_EQ(cold >> 24, 0xFFu) << name << " row " << row;
        }
    }
    const grid::IntMap lava = grid::GenerateMapFromImage(RepoColorTable("colors_lava.bmp"));
    ASSERT_GT(lava.GetSize(), 0);
    for (int32_t i = 0; i < lava.GetWidth() * lava.GetHeight(); ++i) {
        const uint32_t color = static_cast<uint32_t>(lava.GetData()[i]);
        // Red (lowest byte) leads, blue trails: glowing rock, never black.
        EXPECT_GT(color & 0xFF, (color >> 8) & 0xFF) << i;
        EXPECT_GE((color >> 8) & 0xFF, (color >> 16) & 0xFF) << i;
    }
    const std::string log = TakeLog();
    EXPECT_TRUE(log.empty()) << log;
}

} // namespace
