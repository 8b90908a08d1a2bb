#pragma once
// Ready-made tweens on a sprite's alpha, rotation, scale and position, built from the sprite's bound
// getters and setters. Each returns the new tween (registered in the program-wide list; with
// autoDelete it deletes itself when done). A sprite deleted while tweened is forgotten by its tweens.
//
//     TweenSpriteAlpha(sprite, 0.0f, 0.3f, kuvo::easing::GetEasingByName("Quad::easeOut"), true);

#include "game_utils/tween/tween.h"
#include "utils/math/vector2.h"

namespace as {
class Sprite;
}

// "alpha".
GTween* TweenSpriteAlpha(as::Sprite* sprite, float alpha, float duration,
                         const kuvo::easing::IEasingFunc* easing, bool autoDelete);
// "rotation", in radians, the short way round.
GTween* TweenSpriteRotation(as::Sprite* sprite, float rotation, float duration,
                            const kuvo::easing::IEasingFunc* easing, bool autoDelete);
// "scale_x" and "scale_y".
GTween* TweenSpriteScale(as::Sprite* sprite, const kuvo::math::CVector2<float>& scale, float duration,
                         const kuvo::easing::IEasingFunc* easing, bool autoDelete);
// "x" and "y".
GTween* TweenSpritePosition(as::Sprite* sprite, const kuvo::math::CVector2<float>& position, float duration,
                            const kuvo::easing::IEasingFunc* easing, bool autoDelete);
