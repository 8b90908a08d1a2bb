/*
 * Creates a tween for each call and attaches interpolators that reach the sprite through its bound
 * getters and setters, so changes go through the sprite's own methods. NewTween sets duration and
 * easing, and AddFloat binds one float property under a name. The values then move when
 * UpdateAllTweens steps the tween.
 */
#include "game_utils/tween/sprite_tweens.h"

#include "game_utils/actionscript/sprite.h"

#include <memory>

namespace {

GTween* NewTween(float duration, const kuvo::easing::IEasingFunc* easing, bool autoDelete)
{
    auto* tween = new GTween(duration, autoDelete);
    // Only the pointer is stored, so the easing object must outlive the tween.
    tween->SetEasing(easing);
    return tween;
}

// The tween keeps clones of the bound functions; the temporaries go here.
void AddFloat(GTween* tween, as::Sprite* sprite, float (as::Sprite::*getter)(),
              void (as::Sprite::*setter)(float), float end, const char* name)
{
    const std::unique_ptr<kuvo::impl::IGenericFunctionPtr> get(
        kuvo::impl::NewObjectFuncReturn0(sprite, getter));
    const std::unique_ptr<kuvo::impl::IGenericFunctionPtr> set(kuvo::impl::NewObjectFunc1(sprite, setter));
    tween->AddGetterSetterInterpolator(get.get(), set.get(), end, name);
}

} // namespace

GTween* TweenSpriteAlpha(as::Sprite* sprite, float alpha, float duration,
                         const kuvo::easing::IEasingFunc* easing, bool autoDelete)
{
    GTween* tween = NewTween(duration, easing, autoDelete);
    AddFloat(tween, sprite, &as::Sprite::GetAlpha, &as::Sprite::SetAlpha, alpha, "alpha");
    return tween;
}

GTween* TweenSpriteRotation(as::Sprite* sprite, float rotation, float duration,
                            const kuvo::easing::IEasingFunc* easing, bool autoDelete)
{
    GTween* tween = NewTween(duration, easing, autoDelete);
    // Bound by hand because AddFloat makes a plain float interpolator, while a rotation needs the
    // one that treats its value as an angle.
    const std::unique_ptr<kuvo::impl::IGenericFunctionPtr> get(
        kuvo::impl::NewObjectFuncReturn0(sprite, &as::Sprite::GetRotation));
    const std::unique_ptr<kuvo::impl::IGenericFunctionPtr> set(
        kuvo::impl::NewObjectFunc1(sprite, &as::Sprite::SetRotation));
    kuvo::IInterpolator* interpolator =
        kuvo::MakeGetterSetterInterpolatorWithAngle(get.get(), set.get(), rotation, nullptr);
    // The name has to be set before AddInterpolator, which uses it to replace an earlier
    // interpolator. A null result is ignored there, and the tween then runs its duration without
    // changing anything.
    if (interpolator != nullptr) {
        interpolator->SetName("rotation");
    }
    tween->AddInterpolator(interpolator);
    return tween;
}

GTween* TweenSpriteScale(as::Sprite* sprite, const kuvo::math::CVector2<float>& scale, float duration,
                         const kuvo::easing::IEasingFunc* easing, bool autoDelete)
{
    GTween* tween = NewTween(duration, easing, autoDelete);
    AddFloat(tween, sprite, &as::Sprite::GetScaleX, &as::Sprite::SetScaleX, scale.x, "scale_x");
    // The two names must differ: adding a second interpolator under the same name would remove the
    // first.
    AddFloat(tween, sprite, &as::Sprite::GetScaleY, &as::Sprite::SetScaleY, scale.y, "scale_y");
    return tween;
}

GTween* TweenSpritePosition(as::Sprite* sprite, const kuvo::math::CVector2<float>& position, float duration,
                            const kuvo::easing::IEasingFunc* easing, bool autoDelete)
{
    GTween* tween = NewTween(duration, easing, autoDelete);
    // Both axes sit in one tween, so they get the same eased progress in the same step and end
    // together.
    AddFloat(tween, sprite, &as::Sprite::GetX, &as::Sprite::SetX, position.x, "x");
    AddFloat(tween, sprite, &as::Sprite::GetY, &as::Sprite::SetY, position.y, "y");
    return tween;
}
