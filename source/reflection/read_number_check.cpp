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

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the text is one decimal number with blanks around it: a sign, digits with at most one point,
// and, for a floating-point member only, an exponent. Hexadecimal forms, "inf" and "nan" are none: an
// integer member reads "0x10" and "1e3" as no number rather than as 16 and 1000.
bool IsDecimalNumberText(const std::string& text, bool integral)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (!integral && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const size_t exponent_begin = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        if (i == exponent_begin) {
            return false;
        }
    }
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return i == text.size();
}

// The whole text as a number; nothing for a text that is not one decimal number or is out of a double's
// reach.
std::optional<double> WholeNumber(const std::string& text, bool integral)
{
    if (!IsDecimalNumberText(text, integral)) {
        return std::nullopt;
    }
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE) {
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
    const std::optional<double> value = WholeNumber(text, integral);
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
