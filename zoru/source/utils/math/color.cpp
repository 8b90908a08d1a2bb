/*
 * Converts colours between float channels, bytes and packed 32-bit values, with a little channel
 * arithmetic. Two packings meet here: CColorFloat's constructor and ColorFloatToRGBA32 hold red in
 * the low byte, while ByteColorFromRGB and ColorFloatFromRGB read it from bits 16-23. The
 * functions keep no state and do not clamp, so sums and products of float colours may leave 0..1.
 */
#include "utils/math/color.h"

#include <cstdlib>

namespace kuvo {

CColorFloat::CColorFloat(uint32_t packed)
    : r(static_cast<float>((packed & 0xFF) / 255.0)), g(static_cast<float>(((packed >> 8) & 0xFF) / 255.0)),
      b(static_cast<float>(((packed >> 16) & 0xFF) / 255.0)), a(static_cast<float>((packed >> 24) / 255.0))
{
}

CColorFloat operator+(const CColorFloat& x, const CColorFloat& y)
{
    return CColorFloat(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a);
}

CColorFloat operator-(const CColorFloat& x, const CColorFloat& y)
{
    return CColorFloat(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a);
}

CColorFloat operator*(float factor, const CColorFloat& color)
{
    return CColorFloat(factor * color.r, factor * color.g, factor * color.b, factor * color.a);
}

float ColorDistance(const ByteColor& x, const ByteColor& y)
{
    // Bytes widen to int, so a difference can be negative before abs; 765 is 3 × 255.
    const int sum = std::abs(x.r - y.r) + std::abs(x.g - y.g) + std::abs(x.b - y.b);
    return static_cast<float>(sum) / 765.0f;
}

void ScaleByteColor(ByteColor& color, float factor)
{
    const auto scale = [factor](uint8_t channel) {
        // 200 × 1.5 gives 300, of which 44 is kept.
        return static_cast<uint8_t>(static_cast<int>(static_cast<float>(channel) * factor) & 0xFF);
    };
    color.r = scale(color.r);
    color.g = scale(color.g);
    color.b = scale(color.b);
    color.a = scale(color.a);
}

void InvertByteColor(ByteColor& out, const ByteColor& in)
{
    // The complement is taken on an int, so the cast keeps its low byte: 10 becomes 245.
    out.r = static_cast<uint8_t>(~in.r);
    out.g = static_cast<uint8_t>(~in.g);
    out.b = static_cast<uint8_t>(~in.b);
    out.a = 255;
}

ByteColor ByteColorFromRGB(uint32_t rgb)
{
    return ByteColor{static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
                     static_cast<uint8_t>(rgb & 0xFF), 255};
}

uint32_t ReadUInt24BigEndian(uint8_t b0, uint8_t b1, uint8_t b2)
{
    return (static_cast<uint32_t>(b0) << 16) | (static_cast<uint32_t>(b1) << 8) | b2;
}

void SwapRedBlue(uint32_t& color)
{
    // Green and alpha stay put: 0x11223344 becomes 0x11443322.
    color = (color & 0xFF00FF00u) | ((color & 0xFFu) << 16) | ((color >> 16) & 0xFFu);
}

} // namespace kuvo

uint32_t ColorFloatToRGBA32(const kuvo::CColorFloat& color)
{
    // Through int first, since converting a negative float straight to unsigned is undefined; 0.5
    // gives 127.
    const auto channel = [](float value) { return static_cast<uint32_t>(static_cast<int>(value * 255.0f)); };
    // Alpha needs no mask, as the shift by 24 pushes out its higher bits.
    return (channel(color.r) & 0xFF) | (channel(color.g) & 0xFF) << 8 | (channel(color.b) & 0xFF) << 16 |
           channel(color.a) << 24;
}

kuvo::CColorFloat ColorFloatFromRGB(unsigned rgb)
{
    return kuvo::CColorFloat(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                             static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                             static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f);
}
