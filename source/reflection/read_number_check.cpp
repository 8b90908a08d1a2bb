#include "reflection/read_number_check.h"

#include "utils/logger/logger.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace kuvo::reflect {

namespace {

thread_local std::string gReadSource;

std::string RangeText(double lowest, double highest)
{
    std::ostringstream out;
    out << "[" << lowest << ", " << highest << "]";
    return out.str();
}

// The whole text as a number (blanks around it allowed); nothing for an empty text, trailing text or
// one out of a double's reach.
std::optional<double> WholeNumber(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(begin, &end);
    if (end == begin || errno == ERANGE) {
        return std::nullopt;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    if (*end != '\0') {
        return std::nullopt;
    }
    return value;
}

} // namespace

ScopedReadSource::ScopedReadSource(std::string source) : mPrevious(std::move(gReadSource))
{
    gReadSource = std::move(source);
}

ScopedReadSource::~ScopedReadSource()
{
    gReadSource = std::move(mPrevious);
}

const std::string& CurrentReadSource()
{
    return gReadSource;
}

void LogRefusedReadValue(const std::string& member, const std::string& text, const std::string& why)
{
    const std::string& source = gReadSource.empty() ? std::string("?") : gReadSource;
    logger_warning << "Warning - " << source << " - " << member << "=\"" << text << "\" refused (" << why
                   << "): the member keeps its value\n";
}

std::optional<double> CheckedReadNumber(const std::string& text, const std::string& member, double lowest,
                                        double highest, bool integral)
{
    const std::optional<double> value = WholeNumber(text);
    if (!value) {
        LogRefusedReadValue(member, text, "not a number");
        return std::nullopt;
    }
    if (!std::isfinite(*value)) {
        LogRefusedReadValue(member, text, "not finite");
        return std::nullopt;
    }
    if (*value < lowest || *value > highest) {
        LogRefusedReadValue(member, text, "outside " + RangeText(lowest, highest));
        return std::nullopt;
    }
    return integral ? std::trunc(*value) : *value;
}

} // namespace kuvo::reflect
