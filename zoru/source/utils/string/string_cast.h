#pragma once
// Number-to-text and text-to-number casts (decimal and hexadecimal) and the number formatters.
// Reading goes through a standard string stream: leading white space is skipped and reading
// stops at the first character that does not fit. Text that holds no value gives the fallback;
// so does a number out of the type's range, since the stream would hand back a clamped value.

#include <cstdint>
#include <sstream>
#include <string>

namespace kuvo {

// The value's text from a standard output string stream ("-" for negative numbers).
template <typename T> std::string CastToString(const T& value)
{
    std::ostringstream stream;
    stream << value;
    return stream.str();
}

// One value read from the start of text, or fallback when none can be read.
template <typename T> T CastFromString(const std::string& text, const T& fallback = T())
{
    std::istringstream stream(text);
    T value{};
    if (!(stream >> value)) {
        return fallback;
    }
    return value;
}

} // namespace kuvo

// One value read from the start of text, 0 when there is none. bool reads the digits 0 and 1.
template <typename T> T StringToValue(const std::string& text)
{
    return kuvo::CastFromString<T>(text, T());
}

// The text read as a hexadecimal number; 0 when it holds none or the number exceeds 32 bits.
std::uint32_t HexTextToUInt(const std::string& text);

// Exactly eight lower-case hexadecimal digits.
std::string UIntToHexText(std::uint32_t value);

// Colour texts put red first ("rrggbb") while colours keep red in the lowest byte, so reading and
// writing exchange the lowest and the third byte.
std::uint32_t HexTextToColor(const std::string& text);
// Lower-case hexadecimal without leading zeros ("0" for 0).
std::string ColorToHexText(std::uint32_t color);

// The same two under the names the serialisers use.
inline std::uint32_t HexStringToColor(const std::string& text)
{
    return HexTextToColor(text);
}
inline std::string ColorToHexString(std::uint32_t color)
{
    return ColorToHexText(color);
}

// Fixed-point text with decimals digits after the point; when they are all zeros only one is
// kept ("3.0", but "2.50").
std::string FormatString(double value, int decimals);

// Decimal text with "+" in front of values of 0 or more.
std::string FormatSignedInt(int value);

// FormatSignedInt under the name the GUI uses.
inline std::string FormatIntWithSign(int value)
{
    return FormatSignedInt(value);
}
