/*
 * Reads a comma-separated square table of herd names and relations into one flat array indexed by
 * herd id, and answers relation queries from it. Loading looks up the names first, checks that
 * rows and columns agree, sizes the array by the herd count and only then fills it. Queries read
 * the array, add the world state's modifier when there is one and clamp the sum. The array is a
 * single shared static, also reached through the installed hooks.
 */
#include "component_updators/creatures/genome_relations.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/path_finding/path_finding_logic.h"
#include "components/creatures/herd_list.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/entity_queries.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <sstream>

namespace {

// More herds than this in one file is not a relation table (n herds take n² cells): it is refused.
constexpr size_t kMaxHerdsInFile = 1024;
// Relation of herds at peace; the modifier keeps results at or below it.
constexpr float kHerdsOnGoodTerms = 100.0f;

// A width by width square stored row after row, plus one spare element, so `values` is never
// empty. Before the first load the width is 0 and lookups of any id end in the range check.
struct HerdRelationValues
{
    int32_t width = 0;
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

// A stream read of a float from 0: leading blanks skipped, text after the number ignored.
float GenomeCellToFloat(const std::string& text)
{
    std::istringstream stream(text);
    float value = 0.0f;
    stream >> value;
    return stream.fail() ? 0.0f : value;
}

// Three herds give 3 * 3 + 1 = 10 elements. The values are cleared only when that count changes; a
// reload with the same number of herds keeps the old relations until the file overwrites them.
void SizeHerdRelationTable(int32_t herds)
{
    HerdRelationValues& table = HerdRelationTable();
    const size_t count = static_cast<size_t>(herds) * static_cast<size_t>(herds);
    table.width = herds;
    if (count + 1 != table.values.size()) {
        table.values.assign(count + 1, 0.0f);
    }
}

// The names of line 0 and of column 0 must agree; false (logged, exit asked) at the first that does not.
bool GenomeRowNamesMatch(const GenomeTextTable& text, const std::string& filename)
{
    // Index 0 is the corner cell, which names no herd, so the comparison starts at 1.
    for (int32_t r = 1; r < text.size; ++r) {
        if (text.At(0, r) != text.At(r, 0)) {
            logger_error << "Error! - Genome_LoadFromAFile(" << filename
                         << ") - the herd_ids don't match: " << text.At(r, 0) << " != " << text.At(0, r)
                         << " fix this!"
                         << "\n";
            if (zoru::IPlatform* platform = zoru::IPlatform::Instance()) {
                platform->Exit();
            }
            return false;
        }
        Genome_GetHerdId(text.At(0, r));
    }
    return true;
}

// Both ids must already fit the table, so this runs after SizeHerdRelationTable. An empty cell
// writes nothing and leaves the stored value; it is logged unless it lies in the last row or the
// last column.
void FillHerdRelations(const GenomeTextTable& text, const std::string& filename)
{
    const int32_t n = text.size;
    for (int32_t r = 1; r < n; ++r) {
        for (int32_t c = 1; c < n; ++c) {
            const std::string& cell = text.At(c, r);
            if (!cell.empty()) {
                Genome_SetHerdRelation(text.At(c, 0), text.At(0, r), GenomeCellToFloat(cell));
            } else if (c != n - 1 && r != n - 1) {
                logger_error << "Error! - Genome_LoadFromAFile(" << filename << ") - there is no value at ("
                             << c << ", " << r << ")"
                             << "\n";
            }
        }
    }
}

float HerdTableRelationHook(int32_t own_herd, int32_t other_herd)
{
    return Genome_GetHerdRelationFromTable(own_herd, other_herd);
}

// Returns false and leaves `modifier` untouched when there is no world entity or it has no
// WorldStateComponent.
bool HerdWorldModifierHook(float& modifier)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* world = GetWorldStateEntity(entities);
    auto* state = world ? entities->GetFirstComponent<WorldStateComponent>(world) : nullptr;
    if (!state) {
        return false;
    }
    modifier = state->global_genome_relations_modifier;
    return true;
}

} // namespace

GenomeTextTable ParseGenomeData(const std::string& text, const std::string& filename)
{
    GenomeTextTable table;
    const std::vector<std::string> lines = kuvo::Split("\n", text, true);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        // Files with Windows line ends keep a carriage return after the split on newlines; it goes
        // before the cells are cut.
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        const std::vector<std::string> pieces = kuvo::Split(",", line);
        // Refused before the cells are allocated, because their number grows with the square of
        // this count.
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

// The row herd selects the row and the column herd the place in it: with width 3, row id 2 and
// column id 1 the index is 1 + 2 * 3 = 7. The table must have been sized for both ids beforehand.
void Genome_SetHerdRelation(const std::string& column_herd, const std::string& row_herd, float value)
{
    HerdRelationValues& table = HerdRelationTable();
    const int32_t column = Genome_GetHerdId(column_herd);
    const int32_t row = Genome_GetHerdId(row_herd);
    table.values[static_cast<size_t>(column + row * table.width)] = value;
}

namespace {

void LoadHerdRelationTextTable(const GenomeTextTable& text, const std::string& filename)
{
    // The returned ids are not needed here; the names are looked up so that they are known before
    // Genome_GetHerdCount sizes the table.
    for (int32_t c = 1; c < text.size; ++c) {
        Genome_GetHerdId(text.At(c, 0));
    }
    // On a mismatch the relation values stay as they were and the file is not marked as loaded.
    if (!GenomeRowNamesMatch(text, filename)) {
        return;
    }
    SizeHerdRelationTable(Genome_GetHerdCount());
    FillHerdRelations(text, filename);
    Genome_SetRelationFileLoaded();
}

} // namespace

void Genome_LoadFromAFile(const std::string& filename)
{
    LoadHerdRelationTextTable(LoadGenomeData(filename), filename);
}

void Genome_LoadFromText(const std::string& text, const std::string& filename)
{
    LoadHerdRelationTextTable(ParseGenomeData(text, filename), filename);
}

// `herd_a` is the row and `herd_b` the column, so swapping the arguments reads the mirrored cell,
// which may differ. Negative ids give 0 silently; ids at or past the width are logged and also
// give 0.
float Genome_GetHerdRelationFromTable(int32_t herd_a, int32_t herd_b)
{
    if (herd_a < 0 || herd_b < 0) {
        return 0.0f;
    }
    const HerdRelationValues& table = HerdRelationTable();
    if (herd_a >= table.width || herd_b >= table.width) {
        logger_error << "herd id crash: " << herd_a << " - " << Genome_GetHerdName(herd_a) << " - "
                     << " " << herd_b << " - " << Genome_GetHerdName(herd_b) << " - "
                     << " width: " << table.width << ", height: " << table.width << "\n";
        return 0.0f;
    }
    return table.values[static_cast<size_t>(herd_b + herd_a * table.width)];
}

// With a world state the result is held to 0..100: 90 with a modifier of 25 gives 100, and 20 with
// -30 gives 0. Without one the table value is returned as it is, unclamped.
float Genome_GetHerdRelation(int32_t herd_a, int32_t herd_b)
{
    if (herd_a < 0 || herd_b < 0) {
        return 0.0f;
    }
    const float v = Genome_GetHerdRelationFromTable(herd_a, herd_b);
    float modifier = 0.0f;
    if (!HerdWorldModifierHook(modifier)) {
        return v;
    }
    const float s = v + modifier;
    // Written as a negated less-than so that a NaN sum also ends up as 100.
    if (!(s < kHerdsOnGoodTerms)) {
        return kHerdsOnGoodTerms;
    }
    return s > 0.0f ? s : 0.0f;
}

void InstallHerdRelationHooks()
{
    HerdRelationHooks hooks;
    hooks.table = &HerdTableRelationHook;
    hooks.world_modifier = &HerdWorldModifierHook;
    SetHerdRelationHooks(hooks);
}
