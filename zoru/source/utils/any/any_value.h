#pragma once
// kuvo::CAnyValue: a type-erased value that carries a member, an XML attribute or a bound
// function's argument by name. A copy shares the held value rather than duplicating it; the
// held value is immutable, so sharing it is safe and every value is freed exactly once.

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
    // The value as text: numbers and bools in their plain form, strings as they are, other types "".
    virtual std::string ToText() const = 0;
};

namespace impl {
template <typename T>
std::string ValueToText(const T& value)
{
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "1" : "0";
    } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char> &&
                         !std::is_same_v<T, unsigned char> && !std::is_same_v<T, signed char>) {
        std::ostringstream out;
        out << value;
        return out.str();
    } else {
        return {};
    }
}
} // namespace impl

template <typename T>
class CContainer final : public CContainerBase
{
public:
    explicit CContainer(const T& value) : mValue(value) {}
    const std::type_info& GetTypeInfo() const override { return typeid(T); }
    std::string ToText() const override { return impl::ValueToText(mValue); }
    const T& Get() const { return mValue; }

private:
    T mValue;
};

class CAnyValue
{
public:
    CAnyValue() = default;

    template <typename T, typename = std::enable_if_t<!std::is_same_v<std::decay_t<T>, CAnyValue>>>
    CAnyValue(const T& value) // NOLINT(google-explicit-constructor): values convert freely, by design
        : mHeldCopy(MakeHolder(value))
    {
    }

    bool IsEmpty() const { return mHeldCopy == nullptr; }

    // The value as text; "" when nothing is held.
    std::string ToString() const { return mHeldCopy ? mHeldCopy->ToText() : std::string(); }

    // The type of the held value, or void when nothing is held.
    const std::type_info& GetType() const { return mHeldCopy ? mHeldCopy->GetTypeInfo() : typeid(void); }

    // The held value when it is exactly a T, else null.
    template <typename T>
    const T* TryGet() const
    {
        if (!mHeldCopy || mHeldCopy->GetTypeInfo() != typeid(T)) {
            return nullptr;
        }
        return &static_cast<const CContainer<T>&>(*mHeldCopy).Get();
    }

private:
    template <typename T>
    static std::shared_ptr<const CContainerBase> MakeHolder(const T& value)
    {
        if constexpr (std::is_array_v<T>) {
            return std::make_shared<CContainer<std::string>>(std::string(value));
        } else if constexpr (std::is_convertible_v<const T&, const char*>) {
            const char* text = value;
            return std::make_shared<CContainer<std::string>>(std::string(text ? text : ""));
        } else {
            return std::make_shared<CContainer<T>>(value);
        }
    }

    std::shared_ptr<const CContainerBase> mHeldCopy;
};

// The value as a T: the held value when it is a T, else its text read back as a T.
// A text that does not read as a T gives T's value-initialised form (0, false, "").
template <typename T>
T AnyCast(const CAnyValue& value)
{
    if (const T* held = value.TryGet<T>()) {
        return *held;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return value.ToString();
    } else {
        // Read into a temporary: a failed extraction stores 0 or a clamped value on g++.
        std::istringstream in(value.ToString());
        T parsed{};
        if (!(in >> parsed)) {
            return T{};
        }
        return parsed;
    }
}

} // namespace kuvo
