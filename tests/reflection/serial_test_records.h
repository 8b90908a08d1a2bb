/*
 * Gives the tests reflected types whose saved form can be spelled out in advance. Each X-macro
 * list names its members with a type, a default and a metadata tag, and a KUVO_REFLECTED macro
 * turns the list into the class, so a member is added or moved in the list alone. Components write
 * the header of their base before their own members and resolve tag names through one shared
 * registry, while plain records have no header. FillEveryKind gives the widest record values that
 * can be told from the defaults after a round trip.
 */
#pragma once
// Records for the serialiser tests: a component on a stand-in of the entity framework's component
// base (enabled flag, tag mask, the header in the binary stream and the base part in XML), a tag
// registry, and a record with one member of every kind the XML and binary forms know.

#include "grid/cells/config_damage_critical.h"
#include "reflection/enum_tables.h"
#include "reflection/reflected_record.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Hands out tag bits in the order of first request, so the bit of a name depends on the names
// asked for before it. The mask has 64 bits, so an index must stay below 64 for the shift in
// GetTag to be defined.
class TestTagRegistry final : public IComponentTagRegistry
{
public:
    std::vector<std::string> GetTagNames() const override { return mNames; }
    std::uint64_t GetTag(const std::string& name) override
    {
        // An empty name gets no bit and is not stored, so ORing the result into a mask changes
        // nothing.
        if (name.empty()) {
            return 0;
        }
        auto found = std::find(mNames.begin(), mNames.end(), name);
        if (found == mNames.end()) {
            mNames.push_back(name);
            // push_back may move the storage and invalidate found, so the iterator is taken again
            // from the new end.
            found = mNames.end() - 1;
        }
        // The index is the bit number: the third name has index 2 and gets 1 << 2 = 4.
        return std::uint64_t{1} << (found - mNames.begin());
    }

    std::vector<std::string> mNames;
};

inline TestTagRegistry& TestTags()
{
    // The registry keeps its names from one test to the next, so the bits depend on which tests
    // ran before. Compare masks with the results of GetTag, not with fixed numbers.
    static TestTagRegistry registry;
    return registry;
}

class TestComponentBase : public kuvo::IConfigBase
{
public:
    using ComponentBase = TestComponentBase;

    virtual void RegisterMemberNames() {}
    virtual void CopyFrom(const ComponentBase* /*other*/) {}
    // One method serves both directions, as the serializer decides whether it saves or loads. A
    // load replaces the enabled flag but ORs the stored tags into mTags.
    virtual void Serialize(network_utils::ISerializer* serializer)
    {
        SerializeComponentHeader(serializer, mIsEnabled, mTags, TestTags());
    }
    virtual bool SerializeField(network_utils::ISerializer* /*serializer*/, const std::string& /*name*/)
    {
        // The base has no field to offer by name, and false tells the caller that nothing was read
        // or written.
        return false;
    }
    void XmlSerialize(kuvo::CXmlArchive* archive) override
    {
        XmlSerializeComponentBase(archive, mIsEnabled, mTags, TestTags());
    }

    // Replaces the whole mask, unlike a binary load, which keeps the bits already set.
    void CopyTags(const ComponentBase* other) { mTags = other->mTags; }
    void SetEnabledRaw(bool enabled) { mIsEnabled = enabled; }

    bool mIsEnabled = true;
    std::uint64_t mTags = 0;
};

// The one member is marked NoSerialize, so a saved component of this type is its header alone: six
// bytes when it has no tags.
#define EMPTY_TEST_COMPONENT_MEMBERS(X) X(int, mCounter, 0, kuvo::meta::NoSerialize(), "")

class EmptyTestComponent : public TestComponentBase
{
    KUVO_REFLECTED_COMPONENT(EmptyTestComponent, EMPTY_TEST_COMPONENT_MEMBERS)
};

// hp and name are saved in list order without their names, so swapping them changes the bytes the
// tests spell out. mTimer is there to stay out of the stream.
#define SMALL_TEST_COMPONENT_MEMBERS(X)                                                                      \
    X(int, hp, 10, kuvo::meta::Plain(), "")                                                                  \
    X(std::string, name, "", kuvo::meta::Plain(), "")                                                        \
    X(float, mTimer, 0.0f, kuvo::meta::NoSerialize(), "")

class SmallTestComponent : public TestComponentBase
{
    KUVO_REFLECTED_COMPONENT(SmallTestComponent, SMALL_TEST_COMPONENT_MEMBERS)
};

#define TEST_ENTRY_MEMBERS(X)                                                                                \
    X(int, amount, 1, kuvo::meta::Plain(), "")                                                               \
    X(std::string, label, "", kuvo::meta::Plain(), "")

class TestEntry : public kuvo::IConfigBase
{
    KUVO_REFLECTED_RECORD(TestEntry, TEST_ENTRY_MEMBERS)
};
// The fixture stands in for the listed element and pointee records, in the shapes the serialisers take.
KUVO_LISTED_AS(TestEntry, ::kuvo::kListedElement | ::kuvo::kListedPointee);

// The std::map types stand in parentheses because the preprocessor would otherwise split them at
// their comma into two macro arguments. deaths and extra have an XML form but add nothing to the
// binary stream.
#define EVERY_KIND_MEMBERS(X)                                                                                \
    X(int, count, 0, kuvo::meta::Plain(), "")                                                                \
    X(unsigned int, mask, 0, kuvo::meta::Plain(), "")                                                        \
    X(float, speed, 0.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                                \
    X(double, weight, 0.0, kuvo::meta::Plain(), "")                                                          \
    X(bool, flag, false, kuvo::meta::Plain(), "")                                                            \
    X(std::string, text, "", kuvo::meta::FilePath("data/"), "")                                              \
    X(ConfigDamageCritical, critical, ConfigDamageCritical(), kuvo::meta::Object(), "")                      \
    X(LensValue<int>, lens, {}, kuvo::meta::Custom(XmlCustomLensValue<int>), "")                             \
    X(RAGDOLL_FX::Enum, ragdoll, RAGDOLL_FX::NONE,                                                           \
      kuvo::meta::Custom(XmlCustomEnum<RAGDOLL_FX::FromString>), "")                                         \
    X(kuvo::math::CVector2<int>, cell, {}, kuvo::meta::Custom(XmlCustomVector2<int>), "")                    \
    X(kuvo::math::CVector2<float>, offset, {}, kuvo::meta::Custom(XmlCustomVector2<float>), "")              \
    X(kuvo::math::CVector2<float>, position, {}, kuvo::meta::Plain(), "")                                    \
    X(ValueRange, spread, {}, kuvo::meta::Custom(XmlCustomValueRange), "")                                   \
    X(ValueRangeInt, delay, {}, kuvo::meta::Custom(XmlCustomValueRangeInt), "")                              \
    X(types::aabb, box, {}, kuvo::meta::Custom(XmlCustomAabb), "")                                           \
    X(std::vector<int>, ints, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>), "")                     \
    X(std::vector<float>, floats, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<float>), "")               \
    X(std::vector<unsigned int>, uints, {}, kuvo::meta::Custom(XmlCustomTypedVector<unsigned int>), "")      \
    X(std::vector<std::string>, strings, {}, kuvo::meta::Custom(XmlCustomStringVector), "")                  \
    X(std::vector<TestEntry>, entries, {}, kuvo::meta::Custom(XmlCustomTypedVector<TestEntry>), "")          \
    X(std::vector<kuvo::math::CVector2<float>>, points, {},                                                  \
      kuvo::meta::Custom(XmlCustomTypedVector<kuvo::math::CVector2<float>>), "")                             \
    X((std::map<std::string, int>), deaths, {}, kuvo::meta::Custom(XmlCustomMap<int>), "")                   \
    X((std::map<std::string, std::string>), names, {}, kuvo::meta::Custom(XmlCustomMap<std::string>), "")    \
    X(TestEntry*, extra, nullptr, kuvo::meta::Custom(XmlCustomRecordPointer<TestEntry>), "")                 \
    X(int, mRuntime, 0, kuvo::meta::NoSerialize(), "")

class EveryKindRecord : public kuvo::IConfigBase
{
    KUVO_REFLECTED_RECORD(EveryKindRecord, EVERY_KIND_MEMBERS)

public:
    // The record owns extra, so whatever is stored there must come from new. Deleting the default
    // nullptr does nothing.
    ~EveryKindRecord() override { delete extra; }
};

// A record with a member of every kind set to something other than its default.
inline void FillEveryKind(EveryKindRecord& record)
{
    record.count = -42;
    // Above 2147483647, the largest int, so a form that goes through a signed int would show up.
    record.mask = 4000000000u;
    record.speed = 2.5f;
    record.weight = 0.125;
    record.flag = true;
    // Quotes, ampersand and angle brackets have a meaning in XML and must be escaped to come back
    // unchanged.
    record.text = "a \"quoted\" & <text>";
    record.critical.chance = 25;
    record.critical.damage_multiplier = 2.5f;
    record.lens.value = 7;
    record.ragdoll = RAGDOLL_FX::DISINTEGRATED;
    record.cell = kuvo::math::CVector2<int>(-3, 4);
    record.offset = kuvo::math::CVector2<float>(1.5f, -2.25f);
    record.position = kuvo::math::CVector2<float>(10.5f, 20.0f);
    record.spread = ValueRange{0.5f, 1.5f};
    record.delay = ValueRangeInt{2, 9};
    record.box = types::aabb{-1.0f, -2.0f, 3.0f, 4.0f};
    record.ints = {1, -2, 3};
    record.floats = {0.5f, -1.25f};
    record.uints = {7u, 4000000000u};
    record.strings = {"one", "two words"};
    // Both entries start from their defaults; the second keeps its empty label, so an empty string
    // inside a list is covered too.
    record.entries.resize(2);
    record.entries[0].amount = 5;
    record.entries[0].label = "first";
    record.entries[1].amount = 6;
    record.points = {kuvo::math::CVector2<float>(1.0f, 2.0f), kuvo::math::CVector2<float>(-3.0f, 0.5f)};
    record.deaths = {{"fire", 3}, {"acid", 1}};
    record.names = {{"a", "alpha"}, {"b", ""}};
    // The old pointer is overwritten without a delete, so extra must still be nullptr here: fill a
    // fresh record, and only once.
    record.extra = new TestEntry();
    record.extra->amount = 99;
    // Marked NoSerialize, so a loaded copy should still hold the default 0.
    record.mRuntime = 5;
}
