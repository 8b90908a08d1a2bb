/*
 * Converts between enumeration values and names by walking a caller-supplied table from its first
 * row, so the earliest matching row wins.
 */
#include "reflection/enum_table.h"

#include "utils/logger/logger.h"

namespace kuvo::impl {

std::string EnumToString(const EnumName* names, std::size_t count, int value)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (names[i].value == value) {
            return names[i].name;
        }
    }
    return {};
}

int EnumFromString(const EnumName* names, std::size_t count, const char* scope, const std::string& text)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (text == names[i].name) {
            return names[i].value;
        }
    }
    // Reached only without a match; the 0 returned next may itself be a named value.
    logger_error << "Enum ( " << scope << ")::FromString - couldnt cast string (" << text << ") to enum\n";
    return 0;
}

} // namespace kuvo::impl
