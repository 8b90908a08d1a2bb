/*
 * Turns separator-separated text into a NamedListRecord and defines how such a table is copied and
 * moved. LoadCSV reads a whole file and hands the text to ParseCSV, which sizes the table from the
 * first line and then stores the fields row by row; Cell reads them back with the same index
 * formula. A caller sees a failed open as a width of 0.
 */
#include "procedural_utils/biome/csv_table.h"

#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

// The cursor and owner are left to their default initialisers, so the new table points at itself
// and not at the source.
NamedListRecord::NamedListRecord(const NamedListRecord& other)
    : width(other.width), height(other.height), size(other.size), cells(other.cells)
{
}

NamedListRecord::NamedListRecord(NamedListRecord&& other) noexcept
    : width(other.width), height(other.height), size(other.size), cells(std::move(other.cells))
{
}

NamedListRecord& NamedListRecord::operator=(const NamedListRecord& other)
{
    // The copy is complete before this table changes, so an exception while copying cells leaves
    // it as it was.
    NamedListRecord copy(other);
    return *this = std::move(copy);
}

NamedListRecord& NamedListRecord::operator=(NamedListRecord&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    width = other.width;
    height = other.height;
    size = other.size;
    cells = std::move(other.cells);
    current_column = 0;
    owner = this;
    text.clear();
    return *this;
}

const std::string& NamedListRecord::Cell(int32_t column, int32_t row) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string empty;
    if (column < 0 || row < 0 || column >= width || row >= height) {
        return empty;
    }
    return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

NamedListRecord ParseCSV(const std::string& text, char separator)
{
    NamedListRecord table;
    std::vector<std::string> lines = kuvo::Split("\n", text, true);
    // A text that ends in a line break splits into one extra empty piece, which would otherwise
    // count as a row.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    const std::string separator_text(1, separator);
    for (size_t r = 0; r < lines.size(); ++r) {
        const std::vector<std::string> fields = kuvo::Split(separator_text, lines[r], true);
        if (r == 0) {
            table.width = static_cast<int32_t>(fields.size());
            table.height = static_cast<int32_t>(lines.size());
            table.size = table.width * table.height;
            // Three fields and two lines give size 6 and 7 cells; row 1, column 2 is then cell 5.
            table.cells.assign(static_cast<size_t>(table.size) + 1, "");
        }
        for (size_t c = 0; c < fields.size(); ++c) {
            if (c < static_cast<size_t>(table.width)) {
                table.cells[r * static_cast<size_t>(table.width) + c] = kuvo::RemoveWhiteSpace(fields[c]);
            } else {
                logger << "LoadCSV - too many lines\n";
            }
        }
    }
    return table;
}

NamedListRecord LoadCSV(const std::string& path, char separator)
{
    if (path.empty()) {
        return {};
    }
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    zoru::ReadStream stream = (files ? files : zoru::GetFileSystemSingleton())->Read(path);
    if (!stream.IsOpen()) {
        logger << "Unable to open csv-file: " << path << "\n";
        return {};
    }
    std::string text;
    stream.ReadWholeToString(text);
    return ParseCSV(text, separator);
}
