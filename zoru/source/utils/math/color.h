#pragma once
// Colour values: kuvo::CColorFloat (four floats in 0..1 and a flag), GraphicsColor (what the graphics
// device takes and returns), kuvo::ByteColor (four bytes) and the packings between them and 32-bit values.

#include <cstdint>

namespace kuvo {

class CColorFloat
{
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    // Cleared by every constructor and every arithmetic result; assignment leaves the target's as it is.
    bool flag = false;

    constexpr CColorFloat() = default;
    constexpr CColorFloat(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // From a packed value: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
    explicit CColorFloat(uint32_t packed);
    constexpr CColorFloat(const CColorFloat& other) : r(other.r), g(other.g), b(other.b), a(other.a) {}
    constexpr CColorFloat& operator=(const CColorFloat& other)
    {
        r = other.r;
        g = other.g;
        b = other.b;
        a = other.a;
        return *this;
    }
};

CColorFloat operator+(const CColorFloat& x, const CColorFloat& y);
CColorFloat operator-(const CColorFloat& x, const CColorFloat& y);
// All four channels scaled.
CColorFloat operator*(float factor, const CColorFloat& color);

struct ByteColor
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr ByteColor() = default;
    constexpr ByteColor(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // From a packed value: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31 (as CColorFloat's).
    constexpr explicit ByteColor(uint32_t packed)
        : r(static_cast<uint8_t>(packed & 0xFFu)), g(static_cast<uint8_t>((packed >> 8) & 0xFFu)),
          b(static_cast<uint8_t>((packed >> 16) & 0xFFu)), a(static_cast<uint8_t>(packed >> 24))
    {
    }
};

// (|Δr| + |Δg| + |Δb|) / 765: 0 for equal colours, 1 for black against white. Alpha is not compared.
float ColorDistance(const ByteColor& x, const ByteColor& y);

// Each byte, alpha included, becomes int(byte × factor) truncated toward zero, of which only the low 8 bits
// are kept (no clamping).
void ScaleByteColor(ByteColor& color, float factor);

// out's r, g and b are the complements of in's; out's alpha is 255.
void InvertByteColor(ByteColor& out, const ByteColor& in);

// From a packed 0xRRGGBB value; alpha 255.
ByteColor ByteColorFromRGB(uint32_t rgb);

// Three bytes read as a 24-bit big-endian value.
uint32_t ReadUInt24BigEndian(uint8_t b0, uint8_t b1, uint8_t b2);

// Exchanges bits 0-7 and 16-23 of a packed colour in place.
void SwapRedBlue(uint32_t& color);

} // namespace kuvo

// Packs red into bits 0-7, green 8-15, blue 16-23, alpha 24-31, each int(channel × 255). Not clamped: a
// channel outside 0..1 keeps the low 8 bits of its product.
uint32_t ColorFloatToRGBA32(const kuvo::CColorFloat& color);

// From a packed 0xRRGGBB value (red in bits 16-23, the reverse of the packed constructor); alpha 1, the top
// byte ignored.
kuvo::CColorFloat ColorFloatFromRGB(unsigned rgb);

// The colour argument of drawing calls: the component count, always 4, then r, g, b, a.
struct GraphicsColor
{
    int count = 4;
    float r;
    float g;
    float b;
    float a;

    constexpr GraphicsColor(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr GraphicsColor(const GraphicsColor& other) : r(other.r), g(other.g), b(other.b), a(other.a) {}
    // Copies the four channels only.
    constexpr GraphicsColor& operator=(const GraphicsColor& other)
    {
        r = other.r;
        g = other.g;
        b = other.b;
        a = other.a;
        return *this;
    }
};
