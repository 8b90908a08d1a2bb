// libFuzzer entry for the translation table's CSV reader: the bytes are cut into lines as the file
// reader cuts them (up to the first empty line); the first half of the lines is read as the main file
// and the rest as the developers' file. Every key must lead to a row that a lookup can answer, and a
// lookup with a parameter holding "$0" must end. Built and run by scripts/fuzz-persistence.sh, not by
// the normal build.

#include "persistence/translations.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.empty()) {
            break;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Logger::SetFileName("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(text);
    for (const std::string& line : lines) {
        Check(SplitTranslationCsvLine(line).size() <= line.size() + 1);
    }
    const size_t half = lines.size() / 2;
    TranslationTable table;
    table.ReadCsvLines(std::vector<std::string>(lines.begin(), lines.begin() + half), true);
    table.ReadCsvLines(std::vector<std::string>(lines.begin() + half, lines.end()), false);
    for (const FontsConfig& language : table.GetLanguages()) {
        Check(language.texts.size() <= lines.size());
        table.SelectLanguage(language.id);
        for (const std::string& line : lines) {
            const std::vector<std::string> fields = SplitTranslationCsvLine(line);
            const std::string key = "$" + (fields.empty() ? std::string() : fields[0]);
            table.TranslateWithParam(key, "$0$0");
        }
    }
    return 0;
}
