#include "procedural_utils/biome/csv_table.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// A table keeps a cursor, a text and a pointer to itself for its row accessor; a copy or a moved-to
// table takes only the sizes and the cells, and points at itself, never at the table it came from.
TEST(CsvTable, CopiesAndMovesTakeTheCellsAndOwnThemselves)
{
    NamedListRecord table = ParseCSV("a,,c\nd,e,f\n", ',');
    EXPECT_EQ(table.owner, &table);
    EXPECT_EQ(table.current_column, 0);
    EXPECT_TRUE(table.text.empty());
    table.current_column = 2;
    table.text = "row";

    const NamedListRecord copy(table);
    NamedListRecord assigned;
    assigned = table;
    NamedListRecord moved_from = table;
    const NamedListRecord moved(std::move(moved_from));
    NamedListRecord move_assigned;
    move_assigned = NamedListRecord(table);
    for (const NamedListRecord* other :
         std::vector<const NamedListRecord*>{&copy, &assigned, &moved, &move_assigned}) {
        EXPECT_EQ(other->owner, other);
        EXPECT_EQ(other->current_column, 0);
        EXPECT_TRUE(other->text.empty());
        EXPECT_EQ(other->width, 3);
        EXPECT_EQ(other->height, 2);
        EXPECT_EQ(other->size, 6);
        EXPECT_EQ(other->cells, table.cells);
        EXPECT_EQ(other->Cell(1, 0), "");
        EXPECT_EQ(other->Cell(1, 1), "e");
    }
    EXPECT_EQ(table.owner, &table);
    EXPECT_EQ(table.text, "row");
}

} // namespace
