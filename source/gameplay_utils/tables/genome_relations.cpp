/*
 * Turns comma-separated text into a square matrix of floats indexed by herd id and answers
 * relation queries from it. Loading parses the text, checks the whole table, registers its herd
 * names, sizes the matrix and only then writes cells, so a refused table leaves earlier values
 * alone. Queries read one cell and may add the world state's modifier. The matrix is a single
 * static shared by loading and lookups, and ids from the herd list serve directly as its row and
 * column indices.
 */
#include "gameplay_utils/tables/genome_relations.h"

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/herd_list.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace {

// More herds than this in one file is not a relation table (n herds take n² cells): it is refused.
constexpr size_t kMaxHerdsInFile = 1024;
// Relation of herds at peace; the modifier keeps results at or below it.
constexpr float kHerdsOnGoodTerms = 100.0f;
constexpr float kLargestRelation = 1000.0f;

struct HerdRelationValues
{
    int32_t width = 0;
    // The single starting element goes with width 0, where no id lies inside the table yet.
    std::vector<float> values{0.0f};
};

HerdRelationValues& HerdRelationTable()
{
    static HerdRelationValues table;
    return table;
}

zoru::FileSystem* GenomeFileSystem()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files != nullptr ? files : zoru::GetFileSystemSingleton();
}

// A relation cell: the whole cell one finite number within kLargestRelation either way. Relations past
// 100 are meant (they outweigh the world's modifier); far beyond it a number is a damaged cell.
std::optional<float> GenomeRelationValue(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    // An empty cell leaves end at begin, "50x" stops at the x, and "nan" or an overflowing "1e99"
    // parses but is not finite; each of these gives no value.
    if (end == begin || *end != '\0' || !std::isfinite(value) || std::fabs(value) > kLargestRelation) {
        return std::nullopt;
    }
    return value;
}

float GenomeCellToFloat(const std::string& text)
{
    return GenomeRelationValue(text).value_or(0.0f);
}

void SizeHerdRelationTable(int32_t herds)
{
    HerdRelationValues& table = HerdRelationTable();
    const size_t count = static_cast<size_t>(herds) * static_cast<size_t>(herds);
    table.width = herds;
    // With the herd count unchanged the old values stay, which is what lets an empty edge cell
    // keep its relation on a reload. Going from 4 herds to 5 changes the size from 17 to 26
    // elements and zeroes everything, since the row stride changes and old cells would sit at
    // wrong positions.
    if (count + 1 != table.values.size()) {
        table.values.assign(count + 1, 0.0f);
    }
}

void FillHerdRelations(const GenomeTextTable& text, const std::string& filename)
{
    const int32_t n = text.size;
    for (int32_t r = 1; r < n; ++r) {
        for (int32_t c = 1; c < n; ++c) {
            const std::string& cell = text.At(c, r);
            if (!cell.empty()) {
                // The line's herd is the one that regards, the column's herd the one regarded. In
                // the shipped table the critters line has 50 under player, so critters regard the
                // player at 50, while the player line gives critters 100.
                Genome_SetHerdRelation(text.At(c, 0), text.At(0, r), GenomeCellToFloat(cell));
            } else if (c != n - 1 && r != n - 1) {
                logger_error << "Error! - Genome_LoadFromAFile(" << filename << ") - there is no value at ("
                             << c << ", " << r << ")"
                             << "\n";
            }
        }
    }
}

} // namespace

bool Genome_GetWorldRelationModifier(float& modifier)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* world = GetWorldStateEntity(entities);
    // Looked up on each call, so a changed modifier takes effect at the next query without
    // reloading the table.
    auto* state = world ? entities->GetFirstComponent<WorldStateComponent>(world) : nullptr;
    if (!state) {
        return false;
    }
    modifier = state->global_genome_relations_modifier;
    return true;
}

GenomeTextTable ParseGenomeData(const std::string& text, const std::string& filename)
{
    GenomeTextTable table;
    const std::vector<std::string> lines = kuvo::Split("\n", text, true);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Carriage returns go first so that a CRLF file yields the same last cell as an LF one.
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        const std::vector<std::string> pieces = kuvo::Split(",", line);
        // Tested before the cells are allocated: 1025 pieces would already ask for more than a
        // million strings.
        if (i == 0 && pieces.size() > kMaxHerdsInFile) {
            logger_error << "LoadGenomeData - " << filename << " names " << pieces.size()
                         << " herds, more than " << kMaxHerdsInFile << ": refused"
                         << "\n";
            return {};
        }
        if (i == 0) {
            table.size = static_cast<int32_t>(pieces.size());
            table.cells.assign(static_cast<size_t>(table.size) * static_cast<size_t>(table.size) + 1, "");
        }
        for (size_t j = 0; j < pieces.size(); ++j) {
            const auto n = static_cast<size_t>(table.size);
            // A line with too few pieces leaves its remaining cells empty, for the soundness check
            // to judge. Pieces beyond the square are logged one by one and dropped, and do not by
            // themselves make the table unsound.
            if (j < n && i < n) {
                table.cells[j + i * n] = kuvo::RemoveWhiteSpace(pieces[j]);
            } else {
                logger_error << "LoadGenomeData - too many lines"
                             << "\n";
            }
        }
    }
    return table;
}

GenomeTextTable LoadGenomeData(const std::string& filename)
{
    if (filename.empty()) {
        return {};
    }
    zoru::ReadStream stream = GenomeFileSystem()->Read(filename);
    if (!stream.IsOpen()) {
        logger_error << "Unable to open txt-file: " << filename << "\n";
        return {};
    }
    std::string text;
    stream.ReadWholeToString(text);
    return ParseGenomeData(text, filename);
}

void Genome_SetHerdRelation(const std::string& column_herd, const std::string& row_herd, float value)
{
    HerdRelationValues& table = HerdRelationTable();
    const int32_t column = Genome_GetHerdId(column_herd);
    const int32_t row = Genome_GetHerdId(row_herd);
    // Both ids must be below table.width, as the index is not checked here. Loading meets this by
    // registering every name before it sizes the matrix; a caller adding a herd afterwards must
    // resize first.
    table.values[static_cast<size_t>(column + row * table.width)] = value;
}

namespace {

// The table the game ships with, taken when the file is damaged before any table was loaded.
constexpr const char kShippedHerdRelations[] = "herd,player,critters,cavefolk,fish\n"
                                               "player,100,100,0,100\n"
                                               "critters,50,100,0,100\n"
                                               "cavefolk,0,0,100,50\n"
                                               "fish,100,100,100,100\n";

bool IsHerdName(const std::string& name)
{
    // Bytes above 127 fail on either kind of char: as negative values they miss the first test, as
    // positive ones the second. Spaces and control characters fail the first test too.
    return !name.empty() &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127 && c != '"'; });
}

// Why the table cannot be taken ("" when it can), naming the line of the first fault.
std::string GenomeTableFault(const GenomeTextTable& text)
{
    // The size counts the corner cell, so 2 is the smallest table with one herd.
    if (text.size < 2) {
        return "no herds";
    }
    std::set<std::string> names;
    for (int32_t r = 1; r < text.size; ++r) {
        const std::string& name = text.At(r, 0);
        const std::string where = "line " + std::to_string(r) + ": ";
        if (!IsHerdName(name) || !names.insert(name).second) {
            return where + "herd name '" + name + "' is empty, not printable or named twice";
        }
        // Requiring the same name at the same position also rules out a repeated or missing row
        // label, without a second set.
        if (text.At(0, r) != name) {
            return where + "herd '" + text.At(0, r) + "' is not the column's '" + name + "'";
        }
        for (int32_t c = 1; c < text.size; ++c) {
            // The last column and the last line may leave a cell empty: it keeps its value.
            if (text.At(c, r).empty() && (c == text.size - 1 || r == text.size - 1)) {
                continue;
            }
            const std::optional<float> value = GenomeRelationValue(text.At(c, r));
            if (!value) {
                return where + "relation '" + text.At(c, r) + "' toward " + text.At(c, 0) +
                       " is not a number from -1000 to 1000";
            }
        }
    }
    return "";
}

void LoadHerdRelationTextTable(const GenomeTextTable& text, const std::string& filename)
{
    // Asking for an id registers a name not yet known, so this has to come before the count is
    // taken. The count also covers herds from earlier loads: a file with 4 herds may fill part of
    // a 6 × 6 matrix, and the cells of the other herds keep their values or, after a size change,
    // read 0.
    for (int32_t c = 1; c < text.size; ++c) {
        Genome_GetHerdId(text.At(c, 0));
    }
    for (int32_t r = 1; r < text.size; ++r) {
        Genome_GetHerdId(text.At(0, r));
    }
    SizeHerdRelationTable(Genome_GetHerdCount());
    FillHerdRelations(text, filename);
    Genome_SetRelationFileLoaded();
}

} // namespace

bool Genome_IsTableSound(const GenomeTextTable& text, const std::string& filename)
{
    const std::string fault = GenomeTableFault(text);
    if (!fault.empty()) {
        logger_error << "Error - " << filename << " - " << fault << ": the herd table is refused whole\n";
    }
    return fault.empty();
}

void Genome_LoadFromText(const std::string& text, const std::string& filename)
{
    const GenomeTextTable table = ParseGenomeData(text, filename);
    if (Genome_IsTableSound(table, filename)) {
        LoadHerdRelationTextTable(table, filename);
        return;
    }
    // Loading the shipped table also sets the loaded flag, so the fallback is used at most until
    // some table is in place; a later damaged file then changes nothing.
    if (!Genome_IsRelationFileLoaded()) {
        logger_error << "Error - " << filename << " - the herds keep the relations the game ships with\n";
        LoadHerdRelationTextTable(ParseGenomeData(kShippedHerdRelations, "the shipped herd table"),
                                  "the shipped herd table");
    }
}

void Genome_LoadFromAFile(const std::string& filename)
{
    zoru::ReadStream stream = GenomeFileSystem()->Read(filename);
    std::string text;
    if (!filename.empty() && stream.IsOpen()) {
        stream.ReadWholeToString(text);
    } else {
        logger_error << "Unable to open txt-file: " << filename << "\n";
    }
    // A failed read arrives here with empty text, which holds no herds and is refused like a
    // damaged file, so the shipped table can still step in.
    Genome_LoadFromText(text, filename);
}

const char* Genome_ShippedTableText()
{
    return kShippedHerdRelations;
}

float Genome_GetHerdRelationFromTable(int32_t herd_a, int32_t herd_b)
{
    if (herd_a < 0 || herd_b < 0) {
        return 0.0f;
    }
    const HerdRelationValues& table = HerdRelationTable();
    // One width bounds both ids because the matrix is square. Before the first load it is 0, so
    // any lookup that gets this far is logged and reads 0.
    if (herd_a >= table.width || herd_b >= table.width) {
        logger_error << "herd id crash: " << herd_a << " - " << Genome_GetHerdName(herd_a) << " - "
                     << " " << herd_b << " - " << Genome_GetHerdName(herd_b) << " - "
                     << " width: " << table.width << ", height: " << table.width << "\n";
        return 0.0f;
    }
    return table.values[static_cast<size_t>(herd_b + herd_a * table.width)];
}

float Genome_GetHerdRelation(int32_t herd_a, int32_t herd_b)
{
    // Negative ids leave before the modifier is added; otherwise a modifier of 20 would turn "no
    // herd" into a relation of 20.
    if (herd_a < 0 || herd_b < 0) {
        return 0.0f;
    }
    const float v = Genome_GetHerdRelationFromTable(herd_a, herd_b);
    float modifier = 0.0f;
    if (!Genome_GetWorldRelationModifier(modifier)) {
        // This value is not clamped, so without a world state a caller can receive 500 or -200 if
        // the file says so.
        return v;
    }
    const float s = v + modifier;
    // A table value of 500 with modifier -450 gives 50, 50 with 70 is cut to 100, and 0 with -30
    // becomes 0. The negated comparison also sends NaN to 100.
    if (!(s < kHerdsOnGoodTerms)) {
        return kHerdsOnGoodTerms;
    }
    return s > 0.0f ? s : 0.0f;
}
