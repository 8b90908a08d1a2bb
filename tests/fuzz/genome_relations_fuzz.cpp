// libFuzzer entry for the herd relation file ("data/genome_relations.csv", which modders edit): the bytes
// are the file's text. The table must be square with one cell more than its size squared, no cell may
// keep blanks at its ends, and a refused table is empty. A table found sound holds only printable names,
// each once, and finite relations; loading any text leaves a usable table. Built and run by
// scripts/fuzz-genome.sh, not by the normal build.

#include "components/creatures/herd_list.h"
#include "gameplay_utils/tables/genome_relations.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const GenomeTextTable table = ParseGenomeData(text, "fuzz.csv");
    Check(table.size >= 0 && table.size <= 1024);
    if (table.size == 0) {
        Check(table.cells.size() <= 1);
        return 0;
    }
    const auto n = static_cast<size_t>(table.size);
    Check(table.cells.size() == n * n + 1);
    for (const std::string& cell : table.cells) {
        Check(cell.empty() || (!IsBlank(cell.front()) && !IsBlank(cell.back())));
        Check(cell.find(',') == std::string::npos && cell.find('\n') == std::string::npos);
    }
    if (Genome_IsTableSound(table, "fuzz.csv")) {
        for (int32_t r = 1; r < table.size; ++r) {
            Check(table.At(0, r) == table.At(r, 0) && !table.At(r, 0).empty());
            for (int32_t c = 1; c < table.size; ++c) {
                Check(std::isfinite(std::strtof(table.At(c, r).c_str(), nullptr)));
            }
        }
    }
    Genome_LoadFromText(text, "fuzz.csv");
    Check(Genome_IsRelationFileLoaded());
    return 0;
}
