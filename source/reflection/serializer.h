#pragma once
// The binary stream of saves and streamed world areas: values most significant byte first, in the
// order the code visits them, with no names, tags or lengths of its own. One interface,
// network_utils::ISerializer, has one operation per primitive that writes the value on a
// CSerialSaver and overwrites it on a CSerialLoader, so writer and reader run the same code:
//
//     network_utils::CSerialSaver saver;
//     record.Serialize(&saver);                       // generated per class (reflected_record.h)
//     network_utils::CSerialLoader loader(saver.mBuffer);
//     copy.Serialize(&loader);
//     if (loader.HasFailed()) { ...truncated or damaged stream... }
//
// A loader never trusts a size it reads: a string length or an element count that the bytes left
// cannot hold fails the load with a logged error, before anything is allocated.

#include "reflection/lens_value.h"
#include "utils/math/aabb.h"
#include "utils/math/color.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"
#include "utils/math/xform.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace kuvo {
class IConfigBase;
}

namespace network_utils {

class ISerializer
{
public:
    virtual ~ISerializer() = default;

    virtual bool IsSaving() const = 0;
    virtual bool IsLoading() const { return !IsSaving(); }
    virtual bool HasFailed() const = 0;

    virtual void IO(std::string& value) = 0;
    virtual void IO(bool& value) = 0;
    virtual void IO(double& value) = 0;
    virtual void IO(float& value) = 0;
    virtual void IO(std::int64_t& value) = 0;
    virtual void IO(std::uint64_t& value) = 0;
    virtual void IO(int& value) = 0;
    virtual void IO(unsigned int& value) = 0;
    virtual void IO(char& value) = 0;

    // Whether `count` elements of at least `bytes_each` bytes can follow. A loader that cannot hold
    // them logs an error and fails; a saver always can. Containers ask before they resize.
    virtual bool CanHold(std::uint32_t count, std::uint32_t bytes_each) = 0;
};

class CSerialSaver : public virtual ISerializer
{
public:
    CSerialSaver() { mBuffer.reserve(1024); }

    bool IsSaving() const override { return true; }
    bool HasFailed() const override { return false; }

    void IO(std::string& value) override;
    void IO(bool& value) override;
    void IO(double& value) override;
    void IO(float& value) override;
    void IO(std::int64_t& value) override;
    void IO(std::uint64_t& value) override;
    void IO(int& value) override;
    void IO(unsigned int& value) override;
    void IO(char& value) override;
    bool CanHold(std::uint32_t /*count*/, std::uint32_t /*bytes_each*/) override { return true; }

    std::string mBuffer; // the bytes written so far
};

class CSerialLoader : public virtual ISerializer
{
public:
    // Takes its own copy of the bytes. More than 4 GiB cannot be addressed and fails at once.
    explicit CSerialLoader(const std::string& data);

    bool IsSaving() const override { return false; }
    bool HasFailed() const override { return mFailed; }

    void IO(std::string& value) override;
    void IO(bool& value) override;
    void IO(double& value) override;
    void IO(float& value) override;
    void IO(std::int64_t& value) override;
    void IO(std::uint64_t& value) override;
    void IO(int& value) override;
    void IO(unsigned int& value) override;
    void IO(char& value) override;
    bool CanHold(std::uint32_t count, std::uint32_t bytes_each) override;

    std::string mData;
    std::uint32_t mPosition = 0; // only grows
    std::uint32_t mSize = 0;
    bool mFailed = false; // set by the first read that does not fit; never cleared

private:
    // The next `width` bytes as one big-endian number, or false (and failed) when they are not there.
    bool ReadBits(std::uint32_t width, std::uint64_t& bits);
    std::uint32_t Remaining() const { return mSize - mPosition; }
};

} // namespace network_utils

// Wraps whatever serialiser a generated Serialize is given (not owned) and adds the 2D vectors.
class ComponentSerializer : public network_utils::ISerializer
{
public:
    explicit ComponentSerializer(network_utils::ISerializer* target) : mSerializer(target) {}

    bool IsSaving() const override { return mSerializer->IsSaving(); }
    bool HasFailed() const override { return mSerializer->HasFailed(); }

    void IO(std::string& value) override { mSerializer->IO(value); }
    void IO(bool& value) override { mSerializer->IO(value); }
    void IO(double& value) override { mSerializer->IO(value); }
    void IO(float& value) override { mSerializer->IO(value); }
    void IO(std::int64_t& value) override { mSerializer->IO(value); }
    void IO(std::uint64_t& value) override { mSerializer->IO(value); }
    void IO(int& value) override { mSerializer->IO(value); }
    void IO(unsigned int& value) override { mSerializer->IO(value); }
    void IO(char& value) override { mSerializer->IO(value); }
    bool CanHold(std::uint32_t count, std::uint32_t bytes_each) override
    {
        return mSerializer->CanHold(count, bytes_each);
    }

    virtual void IO(kuvo::math::CVector2<int>& value)
    {
        mSerializer->IO(value.x);
        mSerializer->IO(value.y);
    }
    virtual void IO(kuvo::math::CVector2<float>& value)
    {
        mSerializer->IO(value.x);
        mSerializer->IO(value.y);
    }

    network_utils::ISerializer* mSerializer;
};

// [SECTION] Member forms

namespace network_utils::impl {

template <typename T> inline constexpr bool kIsVector = false;
template <typename E> inline constexpr bool kIsVector<std::vector<E>> = true;

// Fixed-capacity inline arrays of unsigned ints: the element count as an int, then the elements.
template <typename T> inline constexpr bool kIsUintArray = false;
template <std::size_t N> inline constexpr bool kIsUintArray<std::array<unsigned int, N>> = true;

template <typename T>
inline constexpr bool kIsSavedPrimitive =
    std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, float> ||
    std::is_same_v<T, double> || std::is_same_v<T, bool> || std::is_same_v<T, std::string>;

template <typename T>
concept NestedRecord = requires(T& record, ISerializer* serializer)
{
    requires std::is_base_of_v<kuvo::IConfigBase, T>;
    record.Serialize(serializer);
};

// The fewest bytes one element can take in the stream; used to refuse counts the stream cannot hold.
// A record counts as one byte: a record without saved members has no place in a vector.
template <typename T> constexpr std::uint32_t MinEncodedSize()
{
    if constexpr (std::is_same_v<T, double>) {
        return 8;
    } else if constexpr (std::is_same_v<T, kuvo::math::CVector2<float>>) {
        return 8;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int> ||
                         std::is_same_v<T, float> || std::is_same_v<T, std::string>) {
        return 4;
    } else {
        return 1;
    }
}

void SerializeTransform(ComponentSerializer& serializer, kuvo::math::CXForm<float>& transform);

} // namespace network_utils::impl

// One member through the ComponentSerializer of a generated Serialize or SerializeField; loading
// overwrites it. Types without a binary form (pointers, handles, short ints, 64-bit masks...) are
// neither written nor read.
template <typename T> void SerializeMember(ComponentSerializer& serializer, T& member)
{
    using namespace network_utils::impl;
    if constexpr (kIsSavedPrimitive<T>) {
        serializer.IO(member);
    } else if constexpr (std::is_enum_v<T>) {
        int value = static_cast<int>(member);
        serializer.IO(value);
        member = static_cast<T>(value);
    } else if constexpr (std::is_same_v<T, unsigned char>) {
        char value = static_cast<char>(member);
        serializer.IO(value);
        member = static_cast<unsigned char>(value);
    } else if constexpr (std::is_same_v<T, kuvo::math::CVector2<int>> ||
                         std::is_same_v<T, kuvo::math::CVector2<float>>) {
        serializer.IO(member);
    } else if constexpr (std::is_same_v<T, types::aabb>) {
        kuvo::math::CVector2<float> low(member.min_x, member.min_y);
        kuvo::math::CVector2<float> high(member.max_x, member.max_y);
        serializer.IO(low);
        serializer.IO(high);
        member = types::aabb{low.x, low.y, high.x, high.y};
    } else if constexpr (std::is_same_v<T, ValueRange> || std::is_same_v<T, ValueRangeInt>) {
        serializer.IO(member.min);
        serializer.IO(member.max);
    } else if constexpr (std::is_same_v<T, LensValue<int>> || std::is_same_v<T, LensValue<float>>) {
        serializer.IO(member.value);
        serializer.IO(member.mModifiedValue);
        serializer.IO(member.mModificationFrame);
    } else if constexpr (std::is_same_v<T, kuvo::CColorFloat>) {
        serializer.IO(member.r);
        serializer.IO(member.g);
        serializer.IO(member.b);
        serializer.IO(member.a);
    } else if constexpr (std::is_same_v<T, kuvo::math::CXForm<float>>) {
        SerializeTransform(serializer, member);
    } else if constexpr (kIsUintArray<T>) {
        int count = static_cast<int>(member.size());
        serializer.IO(count);
        if (serializer.HasFailed() || count < 0 ||
            !serializer.CanHold(static_cast<std::uint32_t>(count), sizeof(unsigned int))) {
            return;
        }
        // Every stored element is read, so the members after the array stay in step; an array saved
        // with another count is not taken at all.
        const bool whole = count == static_cast<int>(member.size());
        for (int i = 0; i < count && !serializer.HasFailed(); ++i) {
            unsigned int element = whole ? member[static_cast<size_t>(i)] : 0;
            serializer.IO(element);
            if (whole) {
                member[static_cast<size_t>(i)] = element;
            }
        }
    } else if constexpr (kIsVector<T>) {
        using E = typename T::value_type;
        auto count = static_cast<unsigned int>(member.size());
        serializer.IO(count);
        if (serializer.HasFailed() || !serializer.CanHold(count, MinEncodedSize<E>())) {
            return;
        }
        if (serializer.IsLoading()) {
            member.resize(count);
        }
        for (E& element : member) {
            SerializeMember(serializer, element);
        }
    } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
        auto count = static_cast<unsigned int>(member.size());
        serializer.IO(count);
        if (serializer.HasFailed() || !serializer.CanHold(count, 8)) {
            return;
        }
        if (serializer.IsSaving()) {
            for (auto& [key, value] : member) {
                std::string written_key = key;
                serializer.IO(written_key);
                serializer.IO(value);
            }
            return;
        }
        for (unsigned int i = 0; i < count && !serializer.HasFailed(); ++i) {
            std::string key;
            std::string value;
            serializer.IO(key);
            serializer.IO(value);
            if (!serializer.HasFailed()) {
                member[key] = value;
            }
        }
    } else if constexpr (NestedRecord<T>) {
        member.Serialize(&serializer);
    }
}

// [SECTION] Component header

// The component tag registry as the component header needs it: the names by bit index, and the mask
// of a name (registering a new name; 0 for an empty one).
class IComponentTagRegistry
{
public:
    virtual ~IComponentTagRegistry() = default;
    virtual std::vector<std::string> GetTagNames() const = 0;
    virtual std::uint64_t GetTag(const std::string& name) = 0;
};

// The names of the set bits that have a name, in ascending bit order, joined by ",".
std::string TagMaskToText(std::uint64_t mask, const IComponentTagRegistry& registry);
// The OR of the masks of the pieces of text split at ","; with trim, blanks around each piece go.
std::uint64_t TagTextToMask(const std::string& text, IComponentTagRegistry& registry, bool trim);

// The header that opens every component in the stream: a byte 1 (ignored when read), the enabled flag
// and the tag names as one string. Loading ORs the tags read into `tags`.
void SerializeComponentHeader(network_utils::ISerializer* serializer, bool& enabled, std::uint64_t& tags,
                              IComponentTagRegistry& registry);
