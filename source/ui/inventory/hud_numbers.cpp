/*
 * Stateless helpers that turn game values into display numbers and text. The caller keeps whatever
 * carries over between frames, such as the shown gold that StepMoneyCounter takes and returns.
 */
#include "ui/inventory/hud_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

int32_t HudHealthNumber(float hp, float multiplier)
{
    const auto shown = static_cast<int32_t>(hp * multiplier);
    // With a multiplier of 25, 0.01 hit points would cut to 0, yet 1 is shown.
    return hp > 0.0f ? std::max(1, shown) : shown;
}

int32_t StepMoneyCounter(int32_t shown, int32_t money)
{
    if (shown == money) {
        return shown;
    }
    // Worked in 64 bits, since the gap between two int32 values can overflow 32. A gap of 5 closes
    // in steps of 2, 1, 1 and 1.
    const int64_t gap = std::llabs(static_cast<int64_t>(money) - shown);
    const int64_t step = std::max<int64_t>(1, gap / 2);
    return money > shown ? static_cast<int32_t>(shown + step) : static_cast<int32_t>(shown - step);
}

float DamageFlashAlpha(int32_t frames_since)
{
    return std::clamp(1.0f - static_cast<float>(frames_since) / static_cast<float>(kDamageFlashFrames), 0.0f,
                      1.0f);
}

std::string FormatFixed(float value, int32_t decimals)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.*f", decimals, static_cast<double>(value));
    std::string result = text;
    if (decimals <= 1) {
        return result;
    }
    // With two decimals "1.00" becomes "1.0", while "1.50" is kept because not all its decimals
    // are zero.
    const size_t dot = result.find('.');
    if (dot != std::string::npos && result.find_first_not_of('0', dot + 1) == std::string::npos) {
        result.resize(dot + 2);
    }
    return result;
}

std::string FramesToSecondsText(float frames)
{
    return FormatFixed(frames / kFramesPerSecond, 2);
}

std::string FormatHpValue(float value, float multiplier)
{
    return std::to_string(static_cast<int32_t>(std::lround(value * multiplier)));
}

std::string FormatHpValueWithSign(float value, float multiplier)
{
    return FormatIntWithSign(static_cast<int32_t>(std::lround(value * multiplier)));
}

std::string FormatIntWithSign(int32_t value)
{
    return (value >= 0 ? "+" : "") + std::to_string(value);
}

std::string AddPlusSign(const std::string& text)
{
    return text.empty() || text[0] == '-' ? text : "+" + text;
}
