/*
 * Turns a progress value into a float written through a bound setter or, for angles, optionally
 * straight into a variable. The factory functions clone the caller's getter and setter, read the
 * start value through the getter's clone and hand both clones to the new interpolator. Update then
 * eases t, blends start and end and writes the result until Kill sets the dead flag. Reset takes a
 * fresh start from the current value and keeps the same end.
 */
#include "utils/tween/interpolator.h"

#include "utils/math/angle.h"

#include <cmath>

namespace kuvo {

namespace {

constexpr float kPi = 3.1415927f;

float Ease(const easing::IEasingFunc* easing, float t)
{
    return easing ? (*easing)(t) : t;
}

// 0 when there is no getter or it returns nothing.
float ReadThrough(impl::IGenericFunctionPtr* getter)
{
    return getter ? AnyCast<float>(getter->Call()) : 0.0f;
}

// Compares addresses only. Null on either side counts as not bound, so a missing function never
// matches a null object.
bool IsBoundTo(const impl::IGenericFunctionPtr* function, const void* object)
{
    return function != nullptr && object != nullptr && function->GetObject() == object;
}

impl::IGenericFunctionPtr* CloneOf(const impl::IGenericFunctionPtr* function)
{
    return function ? function->Clone() : nullptr;
}

float NormalizeAngle(float angle)
{
    return math::CAngle(angle).Get();
}

} // namespace

// [SECTION] CInterpolatorGetterSetter<float>

CInterpolatorGetterSetter<float>::CInterpolatorGetterSetter(impl::IGenericFunctionPtr* getter,
                                                            impl::IGenericFunctionPtr* setter, float start,
                                                            float end, const easing::IEasingFunc* easing)
    : mGetter(getter), mSetter(setter), mStart(start), mEnd(end), mEasing(easing)
{
}

void CInterpolatorGetterSetter<float>::Update(float t)
{
    if (mDead) {
        return;
    }
    // With start 2, end 4 and no easing, t = 0.5 hands 3 to the setter.
    CallBoundFunction(mSetter.get(), (mEnd - mStart) * Ease(mEasing, t) + mStart);
}

void CInterpolatorGetterSetter<float>::Kill()
{
    mDead = true;
}

bool CInterpolatorGetterSetter<float>::IsDead() const
{
    return mDead;
}

void CInterpolatorGetterSetter<float>::Reset()
{
    // Only the start changes, so the next Update covers the way from the current value to the
    // unchanged end.
    mStart = ReadThrough(mGetter.get());
}

bool CInterpolatorGetterSetter<float>::UsesObject(const void* object) const
{
    return IsBoundTo(mGetter.get(), object) || IsBoundTo(mSetter.get(), object);
}

CInterpolatorGetterSetter<float>* MakeGetterSetterInterpolator(const impl::IGenericFunctionPtr* getter,
                                                               const impl::IGenericFunctionPtr* setter,
                                                               float end, const easing::IEasingFunc* easing)
{
    std::unique_ptr<impl::IGenericFunctionPtr> getterCopy(CloneOf(getter));
    std::unique_ptr<impl::IGenericFunctionPtr> setterCopy(CloneOf(setter));
    const float start = ReadThrough(getterCopy.get());
    auto* interpolator = new (std::nothrow)
        CInterpolatorGetterSetter<float>(getterCopy.get(), setterCopy.get(), start, end, easing);
    // Ownership passes only once the object exists. If the allocation failed, the constructor
    // never ran and the unique_ptrs still free the clones; without the releases, both sides would
    // delete them.
    if (interpolator != nullptr) {
        getterCopy.release();
        setterCopy.release();
    }
    return interpolator;
}

// [SECTION] CInterpolatorGetterSetterWithAngle<float>

CInterpolatorGetterSetterWithAngle<float>::CInterpolatorGetterSetterWithAngle(
    float* target, impl::IGenericFunctionPtr* getter, impl::IGenericFunctionPtr* setter, float start,
    float end, const easing::IEasingFunc* easing)
    : mGetter(getter), mSetter(setter), mTarget(target), mEasing(easing)
{
    SetAngles(start, end);
}

void CInterpolatorGetterSetterWithAngle<float>::SetAngles(float start, float end)
{
    mStart = NormalizeAngle(start);
    mEnd = NormalizeAngle(end);
    // From 0.1 to 6.2 the gap is 6.1, more than pi, so the end drops to about -0.083 and the sweep
    // covers 0.183 instead. From 6.2 to 0.1 the start drops to -0.083.
    if (std::fabs(mEnd - mStart) <= kPi) {
        return;
    }
    if (mStart < mEnd) {
        mEnd -= math::CAngle::kTwoPi;
    } else {
        mStart -= math::CAngle::kTwoPi;
    }
}

void CInterpolatorGetterSetterWithAngle<float>::Update(float t)
{
    if (mDead) {
        return;
    }
    // SetAngles may leave one of the angles below zero, so the blend is normalised again before it
    // is written.
    const float angle = NormalizeAngle(mStart + (mEnd - mStart) * Ease(mEasing, t));
    if (mTarget != nullptr) {
        *mTarget = angle;
        return;
    }
    CallBoundFunction(mSetter.get(), angle);
}

void CInterpolatorGetterSetterWithAngle<float>::Kill()
{
    mDead = true;
}

bool CInterpolatorGetterSetterWithAngle<float>::IsDead() const
{
    return mDead;
}

void CInterpolatorGetterSetterWithAngle<float>::Reset()
{
    // mEnd may still be shifted below zero by an earlier call; SetAngles normalises it first, so
    // repeated resets do not add up turns.
    SetAngles(ReadCurrent(), mEnd);
}

bool CInterpolatorGetterSetterWithAngle<float>::UsesObject(const void* object) const
{
    // Needed because mTarget is null in an interpolator made from a getter and a setter, and would
    // otherwise equal a null object.
    if (object == nullptr) {
        return false;
    }
    return IsBoundTo(mGetter.get(), object) || IsBoundTo(mSetter.get(), object) || object == mTarget;
}

float CInterpolatorGetterSetterWithAngle<float>::ReadCurrent() const
{
    return mTarget != nullptr ? *mTarget : ReadThrough(mGetter.get());
}

CInterpolatorGetterSetterWithAngle<float>*
MakeGetterSetterInterpolatorWithAngle(const impl::IGenericFunctionPtr* getter,
                                      const impl::IGenericFunctionPtr* setter, float end,
                                      const easing::IEasingFunc* easing)
{
    std::unique_ptr<impl::IGenericFunctionPtr> getterCopy(CloneOf(getter));
    std::unique_ptr<impl::IGenericFunctionPtr> setterCopy(CloneOf(setter));
    const float start = ReadThrough(getterCopy.get());
    auto* interpolator = new (std::nothrow) CInterpolatorGetterSetterWithAngle<float>(
        nullptr, getterCopy.get(), setterCopy.get(), start, end, easing);
    if (interpolator != nullptr) {
        getterCopy.release();
        setterCopy.release();
    }
    return interpolator;
}

} // namespace kuvo
