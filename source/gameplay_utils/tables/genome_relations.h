#pragma once
// Herd relations: a square table of how a member of one herd regards a member of another (100 good,
// 0 bad), read from "data/genome_relations.csv". Line 0 holds a corner cell and the herd names; each
// later line a herd name (the same names in the same order) and its relations toward the column herds.
// Cells are separated by "," (empty pieces dropped), without quoting; blanks around a cell do not count.
//
// The table is process-wide and outlives worlds; only the next load rebuilds it. No locks: the loader
// runs when a world loads, readers (also path searches on workers) only read.

#include <cstdint>
#include <string>
#include <vector>

// The file split into an n × n table of trimmed cells, row by row (cell (column, line) at
// column + line × n); n is the piece count of line 0. An unreadable file, or one whose line 0 names more
// than 1024 herds, gives n = 0, logged.
struct GenomeTextTable
{
    int32_t size = 0;
    std::vector<std::string> cells;

    const std::string& At(int32_t column, int32_t line) const
    {
        return cells[static_cast<size_t>(column + line * size)];
    }
};
GenomeTextTable LoadGenomeData(const std::string& filename);
// The same from text already read; `filename` only names it in messages.
GenomeTextTable ParseGenomeData(const std::string& text, const std::string& filename);

// Whether the table may be taken: at least one herd, every herd named once in printable characters,
// the same names down column 0 as along line 0, and every relation one number from -1000 to 1000. A table
// that may not is logged on one line naming the file, the line and the fault.
bool Genome_IsTableSound(const GenomeTextTable& text, const std::string& filename);
// Registers the file's herds and rebuilds the table for every herd registered so far. A table that is
// not sound (or a file that cannot be read) is refused whole: the table stays as it was, and when none
// was loaded yet the herds take the table the game ships with (Genome_ShippedTableText).
void Genome_LoadFromAFile(const std::string& filename);
void Genome_LoadFromText(const std::string& text, const std::string& filename);
const char* Genome_ShippedTableText();
// Stores the value in the row of row_herd, the column of column_herd (ids by name).
void Genome_SetHerdRelation(const std::string& column_herd, const std::string& row_herd, float value);

// How herd_a regards herd_b as the file gives it: 0 when either is negative; an id outside the table
// is logged and reads 0 (no relation is known for it, and callers expect 0..100).
float Genome_GetHerdRelationFromTable(int32_t herd_a, int32_t herd_b);
// The world state's relation modifier into modifier; false (modifier untouched) without a world state.
bool Genome_GetWorldRelationModifier(float& modifier);
// The same plus the world state's relation modifier, kept within 0..100; without a world state the
// table's value unchanged.
float Genome_GetHerdRelation(int32_t herd_a, int32_t herd_b);
