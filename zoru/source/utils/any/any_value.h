#pragma once
// kuvo::CAnyValue: a type-erased value that carries a member, an XML attribute or a bound function's
// argument by name. It holds a heap copy of the value (a kuvo::CContainer<T>) and a read-only text view
// over that copy (a kuvo::CVarRefBase). A copy shares both rather than duplicating them: the held
// value is immutable, so sharing is safe, and shared ownership frees it exactly once whatever order
// the copies die in. (Ownership that moved from copy to copy, with a registry of the any-values that
// gave theirs away, could free a value twice; sharing needs no such registry.)
//
// Only the listed value types (value_type_info.h) can be held, so a value of any other type does not
// compile; only short, int, unsigned int, float, double, bool and std::string have a text form, every
// other type shows as "".

#include "utils/any/math_value_types.h"
#include "utils/any/value_type_info.h"
#include "utils/any/var_ref.h"

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace kuvo {

// The heap copy of a value, seen through its type.
class CContainerBase
{
public:
    virtual ~CContainerBase() = default;
    virtual const std::type_info& GetTypeInfo() const = 0;
};

template <typename T> class CContainer final : public CContainerBase
{
public:
    explicit CContainer(const T& value) : mValue(value) {}
    CContainer(const CContainer&) = delete;
    CContainer& operator=(const CContainer&) = delete;

    const std::type_info& GetTypeInfo() const override { return typeid(T); }

    const T mValue;
};

namespace impl {
// Text literals and C strings are held as std::string.
template <typename T>
using HeldType =
    std::conditional_t<std::is_array_v<T> || std::is_convertible_v<const T&, const char*>, std::string, T>;
} // namespace impl

// A type an any-value may hold beyond the listed value types. Only the bound-function self-test opts in,
// for its fixture record and a pointer to it (function_ptr_selftest.h).
template <typename T> inline constexpr bool kHeldBeyondTheList = false;

template <typename T>
concept IsHoldable = IsReflectable<T> || kHeldBeyondTheList<T>;

class CAnyValue
{
public:
    // Empty: no value, no text, type void.
    CAnyValue() = default;

    template <typename T>
    requires IsHoldable<impl::HeldType<T>>
    CAnyValue(const T& value) // NOLINT(google-explicit-constructor): values convert freely, by design
    {
        using Held = impl::HeldType<T>;
        auto holder = std::make_shared<const CContainer<Held>>(ToHeld<Held>(value));
        mTextView.reset(CreateVarRef<Held>("", &holder->mValue));
        mHeldCopy = std::move(holder);
    }

    bool IsEmpty() const { return mHeldCopy == nullptr; }

    // The value as text; "" when nothing is held or the type has no text form.
    std::string ToString() const { return mTextView ? mTextView->ToText() : std::string(); }

    // The exact type of the held value, or void when nothing is held.
    const std::type_info& GetType() const { return mHeldCopy ? mHeldCopy->GetTypeInfo() : typeid(void); }

    // The readable name of the held type (what the component schema hashes); "void" when empty.
    std::string GetTypeName() const { return mTextView ? mTextView->TypeName() : std::string("void"); }

    // The held value when its type is exactly T, else null. Valid while any copy of this value lives.
    template <typename T> const T* TryGet() const
    {
        if (!mHeldCopy || mHeldCopy->GetTypeInfo() != typeid(T)) {
            return nullptr;
        }
        return &static_cast<const CContainer<T>&>(*mHeldCopy).mValue;
    }

    // Reads the text form into target for the seven text types; other types keep what they hold.
    // A text that does not read as a T (no number, out of range, a bool other than 0 or 1) leaves
    // target unchanged: g++ streams would store 0 or a clamped value, so the read goes to a temporary.
    template <typename T> void ParseAs(T& target) const
    {
        if constexpr (std::is_same_v<T, std::string>) {
            target = ToString();
        } else if constexpr (kHasTextForm<T>) {
            std::istringstream in(ToString());
            T parsed{};
            if (in >> parsed) {
                target = parsed;
            }
        }
    }

private:
    template <typename Held, typename T> static Held ToHeld(const T& value)
    {
        if constexpr (std::is_same_v<Held, T>) {
            return value;
        } else {
            const char* text = value;
            return Held(text ? text : "");
        }
    }

    std::shared_ptr<const CContainerBase> mHeldCopy;
    std::shared_ptr<const CVarRefBase> mTextView; // points into *mHeldCopy
};

// The value as a T: a copy of the held value when it is exactly a T, else its text read back as a T.
// When nothing can be read, numbers give 0, pointers null, enumerations their 0 and class types their
// default; nothing is reported.
template <typename T> T AnyCast(const CAnyValue& value)
{
    if (const T* held = value.TryGet<T>()) {
        return *held;
    }
    T result{};
    value.ParseAs(result);
    return result;
}

} // namespace kuvo
