#pragma once
// Interpolators: each writes one value as a function of a progress t in [0, 1], the start value at
// t = 0 and the end value at t = 1, shaped by an optional easing curve (not owned; null is linear).
// Tweens own them, feed them t every step and call Reset when they restart.
//
// - CInterpolator<T> (int, float) writes straight into a variable.
// - CInterpolatorGetterSetter<float> reads and writes through bound member functions of an object,
//   such as a sprite's GetX and SetX; it owns its copies of the two functions.
// - CInterpolatorGetterSetterWithAngle<float> does the same for angles in radians, takes the short
//   way round the circle and writes values in [0, 2 pi).
//
// None of them owns the object it writes to: the object must outlive the interpolator, or the
// interpolator must be removed first (GTween::RemoveInterpolatorsOf).

#include "utils/easing/easing.h"
#include "utils/functionptr/function_ptr.h"

#include <memory>
#include <new>
#include <string>
#include <type_traits>

namespace kuvo {

class IInterpolator
{
public:
    IInterpolator() = default;
    IInterpolator(const IInterpolator&) = delete;
    IInterpolator& operator=(const IInterpolator&) = delete;
    virtual ~IInterpolator() = default;

    // Writes the value for progress t.
    virtual void Update(float t) = 0;
    // Stops writing for good.
    virtual void Kill() = 0;
    virtual bool IsDead() const = 0;
    // Reads the target's current value as the new start value.
    virtual void Reset() = 0;

    // The name under which a tween keeps the interpolator; empty at construction.
    virtual void SetName(const std::string& name) { mName = name; }
    virtual std::string GetName() const { return mName; }

    // Whether the interpolator reads or writes that object. Null is never used.
    virtual bool UsesObject(const void* /*object*/) const { return false; }

private:
    std::string mName;
};

// [SECTION] Straight into a variable

template <typename T> class CInterpolator final : public IInterpolator
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>, "int and float interpolators only");

public:
    CInterpolator(T* target, T start, T end, const easing::IEasingFunc* easing)
        : mTarget(target), mStart(start), mEnd(end), mEasing(easing)
    {
    }

    // Nothing once killed. An int value moves by the difference times t, truncated toward zero.
    void Update(float t) override
    {
        if (mDead || mTarget == nullptr) {
            return;
        }
        const float eased = mEasing ? (*mEasing)(t) : t;
        if constexpr (std::is_same_v<T, int>) {
            *mTarget = mStart + static_cast<int>(static_cast<float>(mEnd - mStart) * eased);
        } else {
            *mTarget = mStart + (mEnd - mStart) * eased;
        }
    }

    // Also drops the target, so nothing reaches it afterwards.
    void Kill() override
    {
        mDead = true;
        mTarget = nullptr;
    }

    bool IsDead() const override { return mDead; }

    void Reset() override
    {
        if (mTarget != nullptr) {
            mStart = *mTarget;
        }
    }

    bool UsesObject(const void* object) const override { return object != nullptr && object == mTarget; }

private:
    bool mDead = false;
    T* mTarget;
    T mStart;
    T mEnd;
    const easing::IEasingFunc* mEasing;
};

// A new interpolator from the target's current value to end; the caller owns it. Null when the
// allocation fails. A null target gives an interpolator that writes nothing.
template <typename T> CInterpolator<T>* NewInterpolator(T* target, T end, const easing::IEasingFunc* easing)
{
    const T start = target != nullptr ? *target : T{};
    return new (std::nothrow) CInterpolator<T>(target, start, end, easing);
}

// [SECTION] Through a getter and a setter

template <typename T> class CInterpolatorGetterSetter;

template <> class CInterpolatorGetterSetter<float> final : public IInterpolator
{
public:
    // Takes ownership of getter and setter (either may be null: nothing is read or written then).
    // The getter's call must return a float, the setter must take one.
    CInterpolatorGetterSetter(impl::IGenericFunctionPtr* getter, impl::IGenericFunctionPtr* setter,
                              float start, float end, const easing::IEasingFunc* easing);

    // Nothing once killed; the eased value is not clamped, so an overshooting curve carries the
    // value past the end.
    void Update(float t) override;
    // Stops writing; the bound functions stay.
    void Kill() override;
    bool IsDead() const override;
    void Reset() override;
    // Whether the getter or the setter is bound to that object.
    bool UsesObject(const void* object) const override;

private:
    bool mDead = false;
    std::unique_ptr<impl::IGenericFunctionPtr> mGetter;
    std::unique_ptr<impl::IGenericFunctionPtr> mSetter;
    float mStart;
    float mEnd;
    const easing::IEasingFunc* mEasing;
};

// A new interpolator over clones of getter and setter (the caller keeps and deletes its own), from
// the getter's current value to end. The caller owns it; null when the allocation fails.
CInterpolatorGetterSetter<float>* MakeGetterSetterInterpolator(const impl::IGenericFunctionPtr* getter,
                                                               const impl::IGenericFunctionPtr* setter,
                                                               float end, const easing::IEasingFunc* easing);

// [SECTION] Angles

template <typename T> class CInterpolatorGetterSetterWithAngle;

template <> class CInterpolatorGetterSetterWithAngle<float> final : public IInterpolator
{
public:
    // Takes ownership of getter and setter. With a direct target the value is read from and written
    // to it, and getter and setter go unused; made from a getter and setter, target is null.
    CInterpolatorGetterSetterWithAngle(float* target, impl::IGenericFunctionPtr* getter,
                                       impl::IGenericFunctionPtr* setter, float start, float end,
                                       const easing::IEasingFunc* easing);

    // Brings both angles into [0, 2 pi) and moves the larger one down by 2 pi when they are more
    // than pi apart, so the interpolation runs the short way.
    void SetAngles(float start, float end);

    // Writes start + (end - start) * eased t, brought into [0, 2 pi). Nothing once killed.
    void Update(float t) override;
    void Kill() override;
    bool IsDead() const override;
    // Re-reads the start angle and normalises both angles again.
    void Reset() override;
    // Whether the getter or the setter is bound to that object, or it is the direct target.
    bool UsesObject(const void* object) const override;

private:
    float ReadCurrent() const;

    bool mDead = false;
    std::unique_ptr<impl::IGenericFunctionPtr> mGetter;
    std::unique_ptr<impl::IGenericFunctionPtr> mSetter;
    float* mTarget;
    float mStart = 0.0f;
    float mEnd = 0.0f;
    const easing::IEasingFunc* mEasing;
};

// A new angle interpolator over clones of getter and setter, from the getter's current angle to
// end (radians). The caller owns it; null when the allocation fails.
CInterpolatorGetterSetterWithAngle<float>*
MakeGetterSetterInterpolatorWithAngle(const impl::IGenericFunctionPtr* getter,
                                      const impl::IGenericFunctionPtr* setter, float end,
                                      const easing::IEasingFunc* easing);

} // namespace kuvo
