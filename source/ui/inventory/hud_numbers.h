#pragma once
// The numbers the HUD and the item boxes show, as pure functions of what they show: hit points in shown
// units, the gold counter's run towards the wallet, the fade of a hit's damage part, frames as seconds.

#include <cstdint>
#include <string>

// Frames a hit's damage part of the health bar takes to fade away.
inline constexpr int32_t kDamageFlashFrames = 30;
// Frames of game time in a second.
inline constexpr float kFramesPerSecond = 60.0f;

// Internal hit points times the multiplier, cut toward zero, but at least 1 while any are left.
int32_t HudHealthNumber(float hp, float multiplier);
// One step of the shown gold towards the wallet: half the gap (cut), at least 1, never past the wallet.
int32_t StepMoneyCounter(int32_t shown, int32_t money);
// Alpha of the damage part frames_since after the hit: 1 at the hit, 0 from 30 frames on.
float DamageFlashAlpha(int32_t frames_since);
// Fixed notation with the decimals; when all of them are 0 the text stops after the first one.
std::string FormatFixed(float value, int32_t decimals);
// Frames as seconds with two decimals ("1.0" for 60, "0.17" for 10, "-0.13" for -8).
std::string FramesToSecondsText(float frames);
// Internal hit points in shown units, nearest integer, halves away from zero; the second form puts "+"
// before results of 0 and above.
std::string FormatHpValue(float value, float multiplier);
std::string FormatHpValueWithSign(float value, float multiplier);
// The integer with "+" before values of 0 and above.
std::string FormatIntWithSign(int32_t value);
// "+" before a non-empty text that does not begin with "-".
std::string AddPlusSign(const std::string& text);
