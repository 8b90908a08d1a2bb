#pragma once
// Bound member functions behind one interface: an object pointer and a member-function pointer,
// called with type-erased arguments and results (kuvo::CAnyValue) by code that does not know the
// object's class. The tweens read and write sprite properties through them, the world generator
// maps colours to spawn functions through them.
//
// A wrapper never owns its object: the object must outlive every call through it.

#include "utils/any/any_value.h"

#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>

namespace kuvo::impl {

// The common interface. Calls of an argument count that a wrapper does not implement return an
// empty value and call nothing.
class IGenericFunctionPtr
{
public:
    explicit IGenericFunctionPtr(int argumentCount) : mArgumentCount(argumentCount) {}
    // Deleting a wrapper never touches its object.
    virtual ~IGenericFunctionPtr() = default;

    virtual CAnyValue Call(const CAnyValue& /*a*/, const CAnyValue& /*b*/, const CAnyValue& /*c*/)
    {
        return {};
    }
    virtual CAnyValue Call(const CAnyValue& /*a*/, const CAnyValue& /*b*/) { return {}; }
    virtual CAnyValue Call(const CAnyValue& /*a*/) { return {}; }
    virtual CAnyValue Call() { return {}; }

    // The wrapper's own dynamic class.
    virtual const std::type_info& GetType() const = 0;
    virtual void* GetObject() const = 0;
    // Rebinds the wrapper to another object of its class; the base has no object to replace.
    virtual void SetObject(void* /*object*/) {}
    // Same dynamic class, same member function(s), same object.
    virtual bool Equals(const IGenericFunctionPtr& other) const = 0;
    // A new heap wrapper with the same functions and object; the caller owns it.
    virtual IGenericFunctionPtr* Clone() const = 0;

    // 0 for the no-argument wrappers, 1 for the one-argument ones.
    int GetArgumentCount() const { return mArgumentCount; }

protected:
    IGenericFunctionPtr(const IGenericFunctionPtr&) = default;
    IGenericFunctionPtr& operator=(const IGenericFunctionPtr&) = default;

private:
    int mArgumentCount;
};

// No arguments; the result is dropped. Holds a non-const and a const member function, either of
// which may be absent; a call runs the non-const one, then the const one.
template <typename T, typename R> class CObjectFunc0 : public IGenericFunctionPtr
{
public:
    using Function = R (T::*)();
    using ConstFunction = R (T::*)() const;

    CObjectFunc0(T* object, Function function, ConstFunction constFunction)
        : IGenericFunctionPtr(0), mFunction(function), mConstFunction(constFunction), mObject(object)
    {
    }
    CObjectFunc0(T* object, ConstFunction constFunction) : CObjectFunc0(object, nullptr, constFunction) {}

    using IGenericFunctionPtr::Call;
    CAnyValue Call() override
    {
        if (mObject == nullptr) {
            return {};
        }
        if (mFunction != nullptr) {
            (mObject->*mFunction)();
        }
        if (mConstFunction != nullptr) {
            (mObject->*mConstFunction)();
        }
        return {};
    }

    const std::type_info& GetType() const override { return typeid(*this); }
    void* GetObject() const override { return mObject; }
    void SetObject(void* object) override { mObject = static_cast<T*>(object); }

    bool Equals(const IGenericFunctionPtr& other) const override
    {
        if (other.GetType() != GetType()) {
            return false;
        }
        // Same dynamic class as this one, so it is a CObjectFunc0<T, R> or the same subclass.
        const auto& same = static_cast<const CObjectFunc0&>(other);
        return same.mFunction == mFunction && same.mConstFunction == mConstFunction &&
               same.mObject == mObject;
    }

    IGenericFunctionPtr* Clone() const override { return new CObjectFunc0(*this); }

protected:
    Function mFunction;
    ConstFunction mConstFunction;
    T* mObject;
};

// No arguments; returns the result of the non-const function if set, else of the const one, and
// an empty value when neither is set.
template <typename T, typename R> class CObjectFuncReturn0 : public CObjectFunc0<T, R>
{
    static_assert(!std::is_void_v<R>, "a function without result has nothing to return");

public:
    using CObjectFunc0<T, R>::CObjectFunc0;

    using IGenericFunctionPtr::Call;
    CAnyValue Call() override
    {
        // Locals rather than this->member in the calls: g++ 12's undefined-behaviour sanitizer
        // miscompiles a member-pointer call on this->member inside a returned value.
        T* object = this->mObject;
        const auto function = this->mFunction;
        const auto constFunction = this->mConstFunction;
        if (object == nullptr) {
            return {};
        }
        if (function != nullptr) {
            return CAnyValue((object->*function)());
        }
        if (constFunction != nullptr) {
            return CAnyValue((object->*constFunction)());
        }
        return {};
    }

    IGenericFunctionPtr* Clone() const override { return new CObjectFuncReturn0(*this); }
};

namespace detail {
// A const class binds a const member function: CObjectFunc1<const T, R, A> over R (T::*)(A) const.
template <typename T, typename R, typename A> struct MemberFunction1
{
    using Type = R (T::*)(A);
};
template <typename T, typename R, typename A> struct MemberFunction1<const T, R, A>
{
    using Type = R (T::*)(A) const;
};
} // namespace detail

// One argument, converted from the CAnyValue with AnyCast; the result is dropped.
template <typename T, typename R, typename A> class CObjectFunc1 : public IGenericFunctionPtr
{
public:
    using Function = typename detail::MemberFunction1<T, R, A>::Type;

    CObjectFunc1(T* object, Function function) : IGenericFunctionPtr(1), mFunction(function), mObject(object)
    {
    }

    using IGenericFunctionPtr::Call;
    CAnyValue Call(const CAnyValue& argument) override
    {
        if (mObject != nullptr && mFunction != nullptr) {
            Invoke(argument);
        }
        return {};
    }

    const std::type_info& GetType() const override { return typeid(*this); }
    void* GetObject() const override { return const_cast<std::remove_const_t<T>*>(mObject); }
    void SetObject(void* object) override { mObject = static_cast<T*>(object); }

    bool Equals(const IGenericFunctionPtr& other) const override
    {
        if (other.GetType() != GetType()) {
            return false;
        }
        // Same dynamic class as this one, so it is a CObjectFunc1<T, R, A> or the same subclass.
        const auto& same = static_cast<const CObjectFunc1&>(other);
        return same.mFunction == mFunction && same.mObject == mObject;
    }

    IGenericFunctionPtr* Clone() const override { return new CObjectFunc1(*this); }

protected:
    R Invoke(const CAnyValue& argument)
    {
        // A named local, so that parameters taken by reference bind to it.
        std::remove_cvref_t<A> value = AnyCast<std::remove_cvref_t<A>>(argument);
        return (mObject->*mFunction)(value);
    }

    Function mFunction;
    T* mObject;
};

// One argument; the result comes back as a CAnyValue of R.
template <typename T, typename R, typename A> class CObjectFuncReturn1 : public CObjectFunc1<T, R, A>
{
    static_assert(!std::is_void_v<R>, "a function without result has nothing to return");

public:
    using CObjectFunc1<T, R, A>::CObjectFunc1;

    using IGenericFunctionPtr::Call;
    CAnyValue Call(const CAnyValue& argument) override
    {
        if (this->mObject == nullptr || this->mFunction == nullptr) {
            return {};
        }
        return CAnyValue(this->Invoke(argument));
    }

    IGenericFunctionPtr* Clone() const override { return new CObjectFuncReturn1(*this); }
};

// Factories: allocate and fill a wrapper in one step. The caller owns the result; null when the
// allocation fails.
template <typename T, typename R> CObjectFunc0<T, R>* NewObjectFunc0(T* object, R (T::*function)())
{
    return new (std::nothrow) CObjectFunc0<T, R>(object, function, nullptr);
}

template <typename T, typename R>
CObjectFuncReturn0<T, R>* NewObjectFuncReturn0(T* object, R (T::*function)())
{
    return new (std::nothrow) CObjectFuncReturn0<T, R>(object, function, nullptr);
}

template <typename T, typename R, typename A>
CObjectFunc1<T, R, A>* NewObjectFunc1(T* object, R (T::*function)(A))
{
    return new (std::nothrow) CObjectFunc1<T, R, A>(object, function);
}

template <typename T, typename R, typename A>
CObjectFuncReturn1<T, R, A>* NewObjectFuncReturn1(T* object, R (T::*function)(A))
{
    return new (std::nothrow) CObjectFuncReturn1<T, R, A>(object, function);
}

template <typename T, typename R, typename A>
CObjectFuncReturn1<const T, R, A>* NewObjectFuncReturn1(const T* object, R (T::*function)(A) const)
{
    return new (std::nothrow) CObjectFuncReturn1<const T, R, A>(object, function);
}

} // namespace kuvo::impl

namespace kuvo {

// Owns one wrapper (or none) and deletes it with itself. Built from (object, member function) it
// picks the wrapper: with a result the returning kind, without one the plain kind.
class CFunctionPtr
{
public:
    CFunctionPtr() = default;
    // Takes ownership of the wrapper.
    explicit CFunctionPtr(impl::IGenericFunctionPtr* function) : mFunction(function) {}

    template <typename T, typename R> CFunctionPtr(T* object, R (T::*function)())
    {
        if constexpr (std::is_void_v<R>) {
            mFunction.reset(new impl::CObjectFunc0<T, R>(object, function, nullptr));
        } else {
            mFunction.reset(new impl::CObjectFuncReturn0<T, R>(object, function, nullptr));
        }
    }

    template <typename T, typename R> CFunctionPtr(T* object, R (T::*function)() const)
    {
        if constexpr (std::is_void_v<R>) {
            mFunction.reset(new impl::CObjectFunc0<T, R>(object, function));
        } else {
            mFunction.reset(new impl::CObjectFuncReturn0<T, R>(object, function));
        }
    }

    template <typename T, typename R, typename A> CFunctionPtr(T* object, R (T::*function)(A))
    {
        if constexpr (std::is_void_v<R>) {
            mFunction.reset(new impl::CObjectFunc1<T, R, A>(object, function));
        } else {
            mFunction.reset(new impl::CObjectFuncReturn1<T, R, A>(object, function));
        }
    }

    // A copy holds its own clone of the wrapper, so each holder deletes only its own.
    CFunctionPtr(const CFunctionPtr& other) : mFunction(other.mFunction ? other.mFunction->Clone() : nullptr)
    {
    }
    CFunctionPtr& operator=(const CFunctionPtr& other)
    {
        std::unique_ptr<impl::IGenericFunctionPtr> copy(other.mFunction ? other.mFunction->Clone() : nullptr);
        mFunction = std::move(copy);
        return *this;
    }
    CFunctionPtr(CFunctionPtr&&) noexcept = default;
    CFunctionPtr& operator=(CFunctionPtr&&) noexcept = default;

    // The held wrapper's calls; an empty holder returns an empty value.
    CAnyValue Call() const { return mFunction ? mFunction->Call() : CAnyValue(); }
    CAnyValue Call(const CAnyValue& a) const { return mFunction ? mFunction->Call(a) : CAnyValue(); }
    CAnyValue Call(const CAnyValue& a, const CAnyValue& b) const
    {
        return mFunction ? mFunction->Call(a, b) : CAnyValue();
    }
    CAnyValue Call(const CAnyValue& a, const CAnyValue& b, const CAnyValue& c) const
    {
        return mFunction ? mFunction->Call(a, b, c) : CAnyValue();
    }

    // The held wrapper, still owned by the holder; null when empty.
    impl::IGenericFunctionPtr* Get() const { return mFunction.get(); }

private:
    std::unique_ptr<impl::IGenericFunctionPtr> mFunction;
};

} // namespace kuvo

// Calls a bound one-argument function (a setter, typically) with x; returns the call's result,
// or an empty value when there is no function.
kuvo::CAnyValue CallBoundFunction(kuvo::impl::IGenericFunctionPtr* function, float x);
