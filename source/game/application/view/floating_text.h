#pragma once
// Floating texts: a short text at a world position that rises 35 units, starts to fade after 0.3125 s
// and is gone 1.35 s after it was made. They live in the world's message layer (the layer over the
// world's sprites, which follows the camera) and are drawn at the same size on screen whatever the
// camera's zoom. Main thread only.

#include "utils/math/color.h"

#include <string>

namespace as {
class Sprite;
class TextSprite;
} // namespace as

struct WorldSpaceMessageParams
{
    std::string text; // a "$" key is translated when shown
    std::string font; // the language's world-space message font
    bool pixel_font;  // the language's pixel-font switch
    float scale = 2.0f;
    kuvo::CColorFloat colour{1.0f, 1.0f, 1.0f, 1.0f};

    WorldSpaceMessageParams();
};

constexpr float kFloatingTextRise = 35.0f;        // world units
constexpr float kFloatingTextFadeDelay = 0.3125f; // seconds
constexpr float kFloatingTextFade = 0.9375f;      // seconds
constexpr float kFloatingTextRiseTime = 1.25f;    // seconds
constexpr float kFloatingTextLifetime = 1.35f;    // seconds

// The text sprite, owned by the layer (and deleted by its tween at the end); null when the GUI is
// disabled or there is no layer.
as::TextSprite* SpawnTweenedSprite(float x, float y, const WorldSpaceMessageParams& params,
                                   as::Sprite* layer);
// The same into the running game's message layer.
as::TextSprite* SpawnTweenedSprite(float x, float y, const WorldSpaceMessageParams& params);
