#pragma once
// The general reader of separator-separated text tables (the wang-script table, the profiler's history
// file, ...). The first line fixes the width: its number of fields, empty ones included; every line is
// one row, the first one too (no header handling). Cells are trimmed of blanks, tabs and line ends.

#include <cstdint>
#include <string>
#include <vector>

struct NamedListRecord
{
    NamedListRecord() = default;
    // A copy (or a moved-to table) takes the sizes and the cells only: its cursor starts at 0, it owns
    // itself and its text is empty.
    NamedListRecord(const NamedListRecord& other);
    NamedListRecord(NamedListRecord&& other) noexcept;
    NamedListRecord& operator=(const NamedListRecord& other);
    NamedListRecord& operator=(NamedListRecord&& other) noexcept;

    int32_t width = 0;
    int32_t height = 0;
    int32_t size = 0;
    // The row accessor's cursor and the table it walks: always this one.
    int32_t current_column = 0;
    NamedListRecord* owner = this;
    std::string text;
    // width x height + 1 cells, row by row; the cell of row r, column c is r * width + c.
    std::vector<std::string> cells;

    // The cell, or an empty text outside the table.
    const std::string& Cell(int32_t column, int32_t row) const;
};

// An empty path, or a file that cannot be opened (logged "Unable to open csv-file: "), gives an empty
// table. A field beyond the first line's width is dropped with "LoadCSV - too many lines" (once per
// field); a shorter line leaves its other cells empty.
NamedListRecord LoadCSV(const std::string& path, char separator);
// The same over a text already read (the fuzz target's entry).
NamedListRecord ParseCSV(const std::string& text, char separator);
