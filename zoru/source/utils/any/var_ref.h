#pragma once
// kuvo::CVarRefBase: a read-only view of one value as text, with a name and the value's readable type
// name. kuvo::CVarRefConst<T> shows the seven types that have a text form (short, int, unsigned int,
// float, double, bool, std::string); kuvo::CVarRefDummy<T> serves every other type with empty text.
// A var-ref never owns, frees or writes the value it points at.

#include "utils/any/value_type_info.h"
#include "utils/string/string_cast.h"

#include <string>
#include <type_traits>

namespace kuvo {

class CVarRefBase
{
public:
    virtual ~CVarRefBase() = default;
    // Accepts any text and changes nothing: var-refs are read-only.
    virtual void SetFromText(const std::string& text) = 0;
    virtual std::string ToText() const = 0;
    virtual std::string Name() const = 0;
    virtual std::string TypeName() const = 0;
    virtual bool IsConst() const = 0;
};

// The value types that have a text form and can be read back from text.
template <typename T>
inline constexpr bool kHasTextForm =
    std::is_same_v<T, short> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
    std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::string>;

namespace impl {

template <typename T> class CVarRefFields : public CVarRefBase
{
public:
    CVarRefFields(const std::string& name, const T* data)
        : mData(data), mName(name), mTypeName(ReadableTypeName<T>()), mIsConst(true)
    {
    }
    CVarRefFields(const CVarRefFields&) = delete;
    CVarRefFields& operator=(const CVarRefFields&) = delete;

    void SetFromText(const std::string& /*text*/) override {}
    std::string Name() const override { return mName; }
    std::string TypeName() const override { return mTypeName; }
    bool IsConst() const override { return mIsConst; }

protected:
    const T* mData;
    std::string mName;
    std::string mTypeName;
    bool mIsConst;
};

} // namespace impl

template <typename T> class CVarRefConst final : public impl::CVarRefFields<T>
{
    static_assert(kHasTextForm<T>, "only the seven text types have a text form");

public:
    using impl::CVarRefFields<T>::CVarRefFields;
    std::string ToText() const override { return CastToString(*this->mData); }
};

template <typename T> class CVarRefDummy final : public impl::CVarRefFields<T>
{
public:
    using impl::CVarRefFields<T>::CVarRefFields;
    std::string ToText() const override { return {}; }
};

template <typename T> using VarRefFor = std::conditional_t<kHasTextForm<T>, CVarRefConst<T>, CVarRefDummy<T>>;

// A new var-ref of the kind T gets; the caller owns it and deletes it through CVarRefBase.
template <typename T> CVarRefBase* CreateVarRef(const std::string& name, const T* data)
{
    return new VarRefFor<T>(name, data);
}

// The same creation as an object; whoever takes mVarRef owns it.
template <typename T> struct CVarRefCreator
{
    CVarRefCreator(const std::string& name, const T* data) : mVarRef(CreateVarRef(name, data)) {}
    CVarRefBase* mVarRef = nullptr;
};

} // namespace kuvo
