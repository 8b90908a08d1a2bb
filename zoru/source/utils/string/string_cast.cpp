#include "utils/string/string_cast.h"

#include <cstdio>
#include <iomanip>

namespace {

std::uint32_t SwapRedBlue(std::uint32_t value)
{
    return ((value << 16) & 0xFF0000u) | ((value >> 16) & 0xFFu) | (value & 0xFF00FF00u);
}

} // namespace

std::uint32_t HexTextToUInt(const std::string& text)
{
    std::istringstream stream(text);
    std::uint32_t value = 0;
    if (!(stream >> std::hex >> value)) {
        return 0;
    }
    return value;
}

std::string UIntToHexText(std::uint32_t value)
{
    char digits[9];
    std::snprintf(digits, sizeof(digits), "%08x", static_cast<unsigned int>(value));
    return digits;
}

std::uint32_t HexTextToColor(const std::string& text)
{
    return SwapRedBlue(HexTextToUInt(text));
}

std::string ColorToHexText(std::uint32_t color)
{
    std::ostringstream stream;
    stream << std::hex << SwapRedBlue(color);
    return stream.str();
}

std::string FormatString(double value, int decimals)
{
    std::ostringstream stream;
    stream << std::fixed << std::setprecision(decimals) << value;
    std::string text = stream.str();
    const std::size_t point = text.find('.');
    if (decimals <= 0 || point == std::string::npos) {
        return text;
    }
    if (text.find_first_not_of('0', point + 1) == std::string::npos) {
        text.resize(point + 2);
    }
    return text;
}

std::string FormatSignedInt(int value)
{
    const std::string digits = kuvo::CastToString(value);
    return value >= 0 ? "+" + digits : digits;
}
