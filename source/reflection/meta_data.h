#pragma once
// Member metadata: a member's description, slider range, file-path prefix and kind (plain, never
// saved, nested reflected object, custom handlers). Records store none of it: the generated code
// rebuilds it through the builders below each time it visits a member.
//
// Each builder returns one object of its own that its next call overwrites, so use or copy the result
// at once. The objects are per thread: records are loaded on worker threads, and a builder shared
// between threads would hand one thread the other's half-written metadata.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace kuvo {
class CXmlArchive;
class IConfigBase;
} // namespace kuvo

// One member seen as memory: mPtr to read and write it, or mConstPtr to only read it, and its size.
struct VoidPtr
{
    VoidPtr() = default;
    template <typename T> explicit VoidPtr(T* member) : mPtr(member), mSize(sizeof(T)) {}
    template <typename T> explicit VoidPtr(const T* member) : mConstPtr(member), mSize(sizeof(T)) {}

    void* mPtr = nullptr;
    const void* mConstPtr = nullptr;
    std::uint32_t mSize = 0;
};

// Reads or writes one member in XML in place of the member's own form.
using MetaCustomHandler = void (*)(kuvo::CXmlArchive* archive, const VoidPtr& member,
                                   const std::string& name);
// Copies one member: destination first (mPtr set), then source (mConstPtr set).
using MetaCopyHandler = void (*)(const VoidPtr* destination, const VoidPtr* source);

struct IMetaComment;

struct IMetaData
{
    enum RangeKind : std::int32_t { kNoRange = 0, kDescriptionOnly = 1, kNumericRange = 2, kFilePath = 3 };
    enum MetaType : std::int32_t { kPlain = 0, kNotSerialized = 1, kObject = 2, kCustom = 3 };

    IMetaData() = default;
    IMetaData(const IMetaData&) = default;
    IMetaData& operator=(const IMetaData&) = default;
    virtual ~IMetaData() = default;

    // Whether saves, XML and the saved-name list take the member.
    virtual bool IsSerialized() const { return true; }
    // Whether GetMetaObject may hand the member out.
    virtual bool IsObjectOrCustom() const { return false; }

    // Kind, type and range back to their defaults and no handler; the texts stay.
    void Reset();

    // Builders.
    static const IMetaData& Plain(bool flag = false);
    template <typename T>
    requires std::is_arithmetic_v<T>
    static const IMetaData& Range(T min, T max)
    {
        thread_local IMetaData range;
        range.Reset();
        range.mRangeKind = kNumericRange;
        range.mRangeMin = static_cast<double>(min);
        range.mRangeMax = static_cast<double>(max);
        return range;
    }
    static const IMetaData& FilePath(const std::string& prefix, const std::string& extra = "");
    // The first operand's range kind, range and path texts with the comment's description.
    static const IMetaData& WithComment(const IMetaData& metadata, const IMetaComment& comment);

    std::int32_t mRangeKind = kNoRange;
    std::int32_t mMetaType = kPlain;
    double mRangeMin = 0.0;
    double mRangeMax = 1.0;
    std::string mPathPrefix;
    std::string mPathExtra;
    std::string mDescription;
    MetaCustomHandler mCustomHandler = nullptr;

protected:
    // Everything but the meta type and the handlers from source, the description from comment.
    void TakeRangeAndComment(const IMetaData& source, const IMetaData& comment);
};

struct IMetaComment : IMetaData
{
    static const IMetaComment& Make(const std::string& description);
};

struct IMetaDataNoSerialize : IMetaData
{
    bool IsSerialized() const override { return false; }

    static const IMetaDataNoSerialize& Get();
    static const IMetaDataNoSerialize& Make(const IMetaData& metadata, const IMetaComment& comment);
};

struct IMetaObject : IMetaData
{
    bool IsObjectOrCustom() const override { return true; }

    static const IMetaObject& Get();
    static const IMetaObject& Make(const IMetaData& metadata, const IMetaComment& comment);
};

struct IMetaCustom : IMetaData
{
    bool IsObjectOrCustom() const override { return true; }

    static const IMetaCustom& MakeCallback(MetaCustomHandler handler, MetaCopyHandler copy = nullptr);
    // Both handlers, range and paths of custom, the description of comment.
    static const IMetaCustom& Make(const IMetaCustom& custom, const IMetaComment& comment);
    // Both handlers and the path texts of custom, the range of the other; no description.
    static const IMetaCustom& MakeFrom(const IMetaCustom& custom, const IMetaData& range);
    static const IMetaCustom& MakeFrom(const IMetaData& range, const IMetaCustom& custom);

    MetaCopyHandler mCopyHandler = nullptr;
};

// Short forms for member lists (see reflected_record.h).
namespace kuvo::meta {

inline const IMetaData& Plain()
{
    return IMetaData::Plain();
}
template <typename T> const IMetaData& Range(T min, T max)
{
    return IMetaData::Range<T>(min, max);
}
inline const IMetaData& FilePath(const std::string& prefix)
{
    return IMetaData::FilePath(prefix, "");
}
inline const IMetaDataNoSerialize& NoSerialize()
{
    return IMetaDataNoSerialize::Get();
}
inline const IMetaObject& Object()
{
    return IMetaObject::Get();
}
inline const IMetaCustom& Custom(MetaCustomHandler handler, MetaCopyHandler copy = nullptr)
{
    return IMetaCustom::MakeCallback(handler, copy);
}

// A member's metadata with its description, keeping the metadata's kind: an empty description
// leaves the metadata as it is.
const IMetaData& Describe(const IMetaData& metadata, const char* description);
const IMetaDataNoSerialize& Describe(const IMetaDataNoSerialize& metadata, const char* description);
const IMetaObject& Describe(const IMetaObject& metadata, const char* description);
const IMetaCustom& Describe(const IMetaCustom& metadata, const char* description);

} // namespace kuvo::meta

// [SECTION] Per-member decisions

namespace kuvo::impl {
template <typename T> inline constexpr bool kIsPointerVector = false;
template <typename E> inline constexpr bool kIsPointerVector<std::vector<E*>> = true;
} // namespace kuvo::impl

namespace kuvo::impl {
// ShouldSerialize by the member's type alone.
template <typename T, typename M> bool ShouldSerializeType(const M& metadata)
{
    constexpr bool kRuntimeOnly = std::is_pointer_v<T> || kIsPointerVector<T>;
    if constexpr (std::is_base_of_v<IMetaCustom, M>) {
        if constexpr (kRuntimeOnly) {
            return metadata.mCustomHandler != nullptr;
        } else {
            return metadata.mCustomHandler != nullptr || metadata.IsSerialized();
        }
    } else if constexpr (kRuntimeOnly) {
        return false;
    } else {
        return metadata.IsSerialized();
    }
}
} // namespace kuvo::impl

// Whether the member takes part in saves, XML and the saved-name list. Pointers (and vectors of
// them) are saved only through a custom handler.
template <typename T, typename M> bool ShouldSerialize(const T& /*member*/, const M& metadata)
{
    return kuvo::impl::ShouldSerializeType<T>(metadata);
}

// The member as a nested reflected record when it is one and is declared an object, else null.
template <typename T, typename M> kuvo::IConfigBase* GetMemberMetaObject(T& member, const M& /*metadata*/)
{
    if constexpr (std::is_base_of_v<kuvo::IConfigBase, T> && std::is_base_of_v<IMetaObject, M>) {
        return &member;
    } else {
        return nullptr;
    }
}
