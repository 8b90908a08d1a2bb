/*
 * Parses a numeric attribute strictly and words the log lines for settings refused on reading or
 * skipped on writing. PersistLimitedMember checks the range itself between the parse and the log
 * call, so nothing here compares a number with its limit or changes a member.
 */
#include "persistence/xml_attribute.h"

#include "reflection/read_number_check.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace persistence_impl {

bool ReadFiniteNumber(const kuvo::CXmlArchive& archive, const std::string& name, double& out_number)
{
    const std::string text = archive.GetNode()->GetAttribute(name).ToString();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    // No digits were consumed, as with an empty text or "abc".
    if (end == begin) {
        return false;
    }
    // strtod skips leading blanks but not trailing ones: "5 " passes, "5x" stops at the x and is
    // refused.
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) {
        ++end;
    }
    // strtod also accepts "inf" and "nan", and turns "1e999" into infinity.
    if (*end != '\0' || !std::isfinite(number)) {
        return false;
    }
    out_number = number;
    return true;
}

void LogRefusedSetting(const kuvo::CXmlArchive& archive, const std::string& name, const SettingLimit* limit,
                       const std::string& kept)
{
    const std::string text = archive.GetNode() ? archive.GetNode()->GetAttribute(name).ToString() : "";
    // A child record's archive (the key bindings) has no file name of its own: the file being read names it.
    std::string file = archive.GetFileName();
    if (file.empty()) {
        file = kuvo::reflect::CurrentReadSource();
    }
    if (file.empty()) {
        file = "(unnamed file)";
    }
    std::ostringstream line;
    line << "Error! " << file << ": " << name << "=\"" << text << "\" refused";
    line << " (must be a finite number";
    // Without a limit, finiteness is the whole requirement.
    if (limit != nullptr) {
        line << " in " << limit->min << " .. " << limit->max;
    }
    line << ")";
    line << "; keeps " << kept << "\n";
    logger_error << line.str();
}

void LogUnwrittenSetting(const std::string& name, const std::string& value)
{
    logger_warning << "Warning: the setting " + name + " = " + value +
                          " lies outside its limits and is not written\n";
}

} // namespace persistence_impl
