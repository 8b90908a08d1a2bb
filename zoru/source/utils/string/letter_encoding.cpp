#include "utils/string/letter_encoding.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOP";
constexpr int kPrintableStep = 94;
constexpr char kPrintableCarry = '~';
constexpr int kPrintableOffset = 32;

} // namespace

// [SECTION] Letters "A" to "P", one per four bits

void EncodeLetters(const void* bytes, int n, char* out)
{
    const auto* in = static_cast<const unsigned char*>(bytes);
    for (int i = 0; i < n; ++i) {
        *out++ = kAlphabet[in[i] >> 4];
        *out++ = kAlphabet[in[i] & 0x0F];
    }
}

void DecodeLetters(const char* letters, int m, void* out)
{
    auto* bytes = static_cast<unsigned char*>(out);
    for (int i = 0; i < m / 2; ++i) {
        const int high = letters[2 * i] - 'A';
        const int low = letters[2 * i + 1] - 'A';
        bytes[i] = static_cast<unsigned char>((high << 4) | low);
    }
}

char* WriteLetters16(std::uint16_t value, char* out)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(value),
                                    static_cast<unsigned char>(value >> 8)};
    EncodeLetters(bytes, 2, out);
    return out + 4;
}

char* WriteLetters32(std::uint32_t value, char* out)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    EncodeLetters(bytes, 4, out);
    return out + 8;
}

const char* ReadLetters16(const char* in, std::uint16_t& out)
{
    unsigned char bytes[2];
    DecodeLetters(in, 4, bytes);
    out = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return in + 4;
}

const char* ReadLetters32(const char* in, std::uint32_t& out)
{
    unsigned char bytes[4];
    DecodeLetters(in, 8, bytes);
    out = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
          (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return in + 8;
}

// [SECTION] Printable packing of int lists

std::string EncodePrintableInts(const std::vector<int>& values)
{
    std::string text;
    for (int value : values) {
        for (; value >= kPrintableStep; value -= kPrintableStep) {
            text += kPrintableCarry;
        }
        text += static_cast<char>(value + kPrintableOffset);
    }
    return text;
}

std::vector<int> DecodePrintableInts(const std::string& text)
{
    std::vector<int> values(1, 0);
    for (const char c : text) {
        values.back() += static_cast<unsigned char>(c) - kPrintableOffset;
        if (c != kPrintableCarry) {
            values.push_back(0);
        }
    }
    return values;
}
