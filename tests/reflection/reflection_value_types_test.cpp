// One record with a member of every value type that exists so far, driven through the by-name
// operations from a table.

#include "components/common/config_damages_by_type.h"
#include "reflection/enum_tables.h"
#include "reflection/lens_value.h"
#include "reflection/reflected_record.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Gives a_pointer an address other than null to hold; only the address is compared, not the float.
float gPointee = 0.0f;

// Each row gives type, name, default, metadata and description. AllCases must list the same
// members in the same order, since the test compares both by index. The description repeats the
// name, so metadata handed out for the wrong member shows up. The map types stand in brackets
// because their comma would otherwise split the macro argument.
#define ALL_TYPES_MEMBERS(X)                                                                                 \
    X(short, a_short, 1, kuvo::meta::Range(0, 100), "a_short")                                               \
    X(int, an_int, 2, kuvo::meta::Range(-1000, 1000), "an_int")                                              \
    X(unsigned int, an_unsigned, 3u, kuvo::meta::Range(0, 10000), "an_unsigned")                             \
    X(float, a_float, 4.5f, kuvo::meta::Range(0.0f, 3.5f), "a_float")                                        \
    X(double, a_double, 5.25, kuvo::meta::Range(0.0, 10.0), "a_double")                                      \
    X(unsigned long long, an_uint64, 6ull, kuvo::meta::Plain(), "an_uint64")                                 \
    X(bool, a_bool, true, kuvo::meta::Plain(), "a_bool")                                                     \
    X(unsigned char, a_byte, 7, kuvo::meta::Plain(), "a_byte")                                               \
    X(std::string, a_text, "eight", kuvo::meta::FilePath("data/"), "a_text")                                 \
    X(float*, a_pointer, nullptr, kuvo::meta::NoSerialize(), "a_pointer")                                    \
    X(kuvo::math::CXForm<float>, an_xform, {}, kuvo::meta::Plain(), "an_xform")                              \
    X(types::aabb, a_box, {}, kuvo::meta::Plain(), "a_box")                                                  \
    X(kuvo::math::CVector2<int>, an_int_vector, {}, kuvo::meta::Plain(), "an_int_vector")                    \
    X(kuvo::math::CVector2<float>, a_vector, {}, kuvo::meta::Plain(), "a_vector")                            \
    X(kuvo::CColorFloat, a_colour, {}, kuvo::meta::Plain(), "a_colour")                                      \
    X(ValueRange, a_range, {}, kuvo::meta::Custom(nullptr), "a_range")                                       \
    X(ValueRangeInt, an_int_range, {}, kuvo::meta::Custom(nullptr), "an_int_range")                          \
    X(LensValue<int>, an_int_lens, {}, kuvo::meta::NoSerialize(), "an_int_lens")                             \
    X(LensValue<float>, a_lens, {}, kuvo::meta::NoSerialize(), "a_lens")                                     \
    X(GAME_EFFECT::Enum, an_effect, GAME_EFFECT::NONE, kuvo::meta::Plain(), "an_effect")                     \
    X(ConfigDamagesByType, a_record, {}, kuvo::meta::Object(), "a_record")                                   \
    X((std::map<std::string, int>), a_map, {}, kuvo::meta::Plain(), "a_map")                                 \
    X((std::map<std::string, std::string>), a_text_map, {}, kuvo::meta::Plain(), "a_text_map")               \
    X(std::vector<unsigned char>, bytes, {}, kuvo::meta::Plain(), "bytes")                                   \
    X(std::vector<int>, ints, {}, kuvo::meta::Plain(), "ints")                                               \
    X(std::vector<unsigned int>, unsigneds, {}, kuvo::meta::Plain(), "unsigneds")                            \
    X(std::vector<float>, floats, {}, kuvo::meta::Plain(), "floats")                                         \
    X(std::vector<double>, doubles, {}, kuvo::meta::Plain(), "doubles")                                      \
    X(std::vector<std::string>, texts, {}, kuvo::meta::Plain(), "texts")                                     \
    X(std::vector<kuvo::math::CVector2<float>>, points, {}, kuvo::meta::Plain(), "points")

// The macro builds the members and the by-name operations from the list above, so a new value type
// is added there and in AllCases.
class AllValueTypes : public kuvo::IConfigBase
{
    KUVO_REFLECTED_RECORD(AllValueTypes, ALL_TYPES_MEMBERS)
};

// Compares the representation and not the meaning: 0.0 and -0.0 count as different, and padding
// bytes would count too. It fits values that were copied unchanged.
bool SameBytes(const void* a, const void* b, std::size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

// One row: the member, a value to set, the text it then shows, its type name, size and metadata.
struct ValueCase
{
    std::string name;
    kuvo::CAnyValue input;
    // Empty where the value object has no text form for the type.
    std::string text;
    std::string type_name;
    std::size_t size;
    // Hides the type of the row, so that rows of different types fit in one vector. It answers
    // false when the value holds another type.
    std::function<bool(const kuvo::CAnyValue&)> holds_input;
    // The defaults are the range that metadata shows when a member has no numeric range.
    double range_min = 0.0;
    double range_max = 1.0;
};

// Builds one row. Callers name T explicitly, because it could not be deduced correctly: a plain 11
// would give int where the member is a short, and a braced list gives no type at all. The expected
// type name is derived from T, while the size is passed in, so a changed layout is noticed.
template <typename T>
ValueCase Case(const std::string& name, const T& value, const std::string& text, std::size_t size,
               std::function<bool(const T&, const T&)> equal, double range_min = 0.0, double range_max = 1.0)
{
    return {name,
            kuvo::CAnyValue(value),
            text,
            kuvo::ReadableTypeName<T>(),
            size,
            [value, equal](const kuvo::CAnyValue& held) {
                // TryGet gives null when another type is held, so the pointer is tested before it
                // is read. The lambda owns a copy of the value and stays usable after Case has
                // returned.
                const T* got = held.TryGet<T>();
                return got && equal(*got, value);
            },
            range_min,
            range_max};
}

// Exact comparison is right for floats too, since the values are stored and copied without
// conversion.
template <typename T> bool Equal(const T& a, const T& b)
{
    return a == b;
}
template <typename T> bool PairEqual(const T& a, const T& b)
{
    return a.min == b.min && a.max == b.max;
}
// Compares the modification and its frame as well as the owner's value, so a copy that carried
// only the value would fail.
template <typename T> bool LensEqual(const T& a, const T& b)
{
    return a.value == b.value && a.mModifiedValue == b.mModifiedValue &&
           a.mModificationFrame == b.mModificationFrame;
}

// Lists one row for each member of ALL_TYPES_MEMBERS, in the same order.
std::vector<ValueCase> AllCases()
{
    using kuvo::math::CVector2;
    LensValue<int> int_lens;
    int_lens.value = 3;
    // Leaves the owner's 3 beside a modified 4 for frame 10, while the float lens below has no
    // modification; both states have to survive a copy.
    int_lens.Set(4, 10);
    LensValue<float> lens;
    lens.value = 1.5f;
    ConfigDamagesByType record;
    // Changes one amount and leaves the others at their defaults, so the row can check a changed
    // and an unchanged member.
    record.ice = 9.0f;
    kuvo::math::CXForm<float> xform;
    xform.position = CVector2<float>(1, 2);
    // Serves several types without a comparison of their own here; the size comes from the object
    // compared.
    const auto xform_equal = [](const auto& a, const auto& b) { return SameBytes(&a, &b, sizeof(a)); };
    // Compares the four channels and not the bytes, so any other content of the object would not
    // count.
    const auto colour_equal = [](const kuvo::CColorFloat& a, const kuvo::CColorFloat& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    // Some values test limits: 4000000000 does not fit a signed int and lies above its range of
    // 10000, and 1 shifted by 40 needs more than 32 bits. 1234.5678 shows as 1234.57, with six
    // significant digits. The 24 for vectors is three 8-byte pointers, so it depends on a 64-bit
    // library with that layout; strings and maps use sizeof instead.
    return {
        Case<short>("a_short", 11, "11", 2, Equal<short>, 0, 100),
        Case<int>("an_int", -12, "-12", 4, Equal<int>, -1000, 1000),
        Case<unsigned int>("an_unsigned", 4000000000u, "4000000000", 4, Equal<unsigned int>, 0, 10000),
        Case<float>("a_float", 0.25f, "0.25", 4, Equal<float>, 0.0, 3.5),
        Case<double>("a_double", 1234.5678, "1234.57", 8, Equal<double>, 0.0, 10.0),
        Case<unsigned long long>("an_uint64", 1ull << 40, "", 8, Equal<unsigned long long>),
        Case<bool>("a_bool", false, "0", 1, Equal<bool>),
        Case<unsigned char>("a_byte", 200, "", 1, Equal<unsigned char>),
        Case<std::string>("a_text", std::string("two words"), "two words", sizeof(std::string),
                          Equal<std::string>),
        Case<float*>("a_pointer", &gPointee, "", sizeof(float*), Equal<float*>),
        Case<kuvo::math::CXForm<float>>("an_xform", xform, "", 32, xform_equal),
        Case<types::aabb>("a_box", types::aabb{1, 2, 3, 4}, "", 16, xform_equal),
        Case<CVector2<int>>("an_int_vector", CVector2<int>(5, -6), "", 8, xform_equal),
        Case<CVector2<float>>("a_vector", CVector2<float>(0.5f, 7), "", 8, xform_equal),
        Case<kuvo::CColorFloat>("a_colour", kuvo::CColorFloat(0.1f, 0.2f, 0.3f, 0.4f), "",
                                sizeof(kuvo::CColorFloat), colour_equal),
        Case<ValueRange>("a_range", ValueRange{0.0f, 0.2f}, "", 8, PairEqual<ValueRange>),
        Case<ValueRangeInt>("an_int_range", ValueRangeInt{-1, 3}, "", 8, PairEqual<ValueRangeInt>),
        Case<LensValue<int>>("an_int_lens", int_lens, "", 12, LensEqual<LensValue<int>>),
        Case<LensValue<float>>("a_lens", lens, "", 12, LensEqual<LensValue<float>>),
        Case<GAME_EFFECT::Enum>("an_effect", GAME_EFFECT::ON_FIRE, "", 4, Equal<GAME_EFFECT::Enum>),
        Case<ConfigDamagesByType>("a_record", record, "", sizeof(ConfigDamagesByType),
                                  [](const ConfigDamagesByType& a, const ConfigDamagesByType& b) {
                                      // ice was set to 9 and melee was left alone, so this checks
                                      // one changed and one default amount.
                                      return a.ice == b.ice && a.melee == b.melee;
                                  }),
        Case<std::map<std::string, int>>("a_map", {{"a", 1}, {"b", 2}}, "",
                                         sizeof(std::map<std::string, int>),
                                         Equal<std::map<std::string, int>>),
        Case<std::map<std::string, std::string>>("a_text_map", {{"k", "v"}}, "",
                                                 sizeof(std::map<std::string, std::string>),
                                                 Equal<std::map<std::string, std::string>>),
        Case<std::vector<unsigned char>>("bytes", {1, 2}, "", 24, Equal<std::vector<unsigned char>>),
        Case<std::vector<int>>("ints", {-1, 2}, "", 24, Equal<std::vector<int>>),
        Case<std::vector<unsigned int>>("unsigneds", {3u}, "", 24, Equal<std::vector<unsigned int>>),
        Case<std::vector<float>>("floats", {0.5f}, "", 24, Equal<std::vector<float>>),
        Case<std::vector<double>>("doubles", {0.25}, "", 24, Equal<std::vector<double>>),
        Case<std::vector<std::string>>("texts", {"x", "y z"}, "", 24, Equal<std::vector<std::string>>),
        Case<std::vector<CVector2<float>>>("points", {CVector2<float>(1, 2)}, "", 24,
                                           [](const auto& a, const auto& b) {
                                               // The sizes are compared first, so that the byte
                                               // comparison cannot run past the shorter vector. 8
                                               // is the size of one point of two floats.
                                               return a.size() == b.size() &&
                                                      SameBytes(a.data(), b.data(), 8 * a.size());
                                           }),
    };
}

TEST(ReflectionValueTypes, EveryTypeSetsGetsCopiesAndDescribesByName)
{
    const std::vector<ValueCase> cases = AllCases();
    AllValueTypes record;
    // Stops the test here if the lists differ in length, because the loop uses one index for both.
    ASSERT_EQ(record.GetMemberNames().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const ValueCase& row = cases[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(record.GetMemberNames()[i], row.name); // declaration order
        // The stored value is read back right after: a_short, for example, goes from its default 1
        // to 11, so a SetValue that did nothing would fail.
        record.SetValue(row.name, row.input);
        const kuvo::CAnyValue got = record.GetValue(row.name);
        EXPECT_TRUE(row.holds_input(got));
        EXPECT_EQ(got.ToString(), row.text);
        EXPECT_EQ(got.GetTypeName(), row.type_name);
        EXPECT_EQ(record.GetVoidPtr(row.name).mSize, row.size);

        const IMetaData metadata = record.GetMetaData(row.name);
        EXPECT_EQ(metadata.mDescription, row.name); // each member is described by its own name
        // Members without a numeric range have to show 0 to 1 here, which is what the defaults of
        // ValueCase expect.
        EXPECT_EQ(metadata.mRangeMin, row.range_min);
        EXPECT_EQ(metadata.mRangeMax, row.range_max);
    }
    // Both copies are made after all members were set, so the copy constructor and the assignment
    // each have to carry every type, including the pointer and the lenses that are not saved.
    const AllValueTypes copy(record);
    // Constructed with its defaults first, so that the next line is an assignment and not a second
    // copy construction.
    AllValueTypes assigned;
    assigned = record;
    for (const ValueCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The copy is const, while GetValue is called here on a non-const object, hence the cast;
        // the call only reads.
        EXPECT_TRUE(row.holds_input(const_cast<AllValueTypes&>(copy).GetValue(row.name)));
        EXPECT_TRUE(row.holds_input(assigned.GetValue(row.name)));
    }
}

TEST(ReflectionValueTypes, TextTypesSetFromText)
{
    AllValueTypes record;
    // The texts are chosen to come back exactly as written. 4000000000 needs the full unsigned
    // range, and the leading blank shows that a string member takes the whole text and not just
    // its first word.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"a_short", "-300"},  {"an_int", "42"}, {"an_unsigned", "4000000000"}, {"a_float", "0.5"},
        {"a_double", "2.25"}, {"a_bool", "1"},  {"a_text", " blank first"},
    };
    for (const auto& [name, text] : rows) {
        record.SetValue(name, kuvo::CAnyValue(text));
        EXPECT_EQ(record.GetValue(name).ToString(), text) << name;
    }
    // Text that is no number of the type fails to read: the member gets the neutral 0.
    record.SetValue("a_short", kuvo::CAnyValue(std::string("40000")));
    // 40000 is above 32767, the largest short. The result is 0, not the largest value and not the
    // -300 stored before.
    EXPECT_EQ(record.a_short, 0);
    record.SetValue("an_int", kuvo::CAnyValue(std::string("2147483648")));
    // One more than the largest int, 2147483647, so this too fails to read and replaces the 42.
    EXPECT_EQ(record.an_int, 0);
    record.SetValue("an_unsigned", kuvo::CAnyValue(std::string("-1")));
    // A minus sign is accepted for an unsigned member, and the value wraps around: -1 becomes 2 to
    // the power of 32 minus 1, not the neutral 0.
    EXPECT_EQ(record.an_unsigned, 4294967295u);
    record.SetValue("an_int", kuvo::CAnyValue(2.5f));
    // A number of another type is converted and not refused: 2.5 loses its fraction and becomes 2.
    EXPECT_EQ(record.an_int, 2);
    // a_float holds 0.5 from the rows above. Asked for as an int it gives 0, the same as a member
    // that does not exist, so a 0 alone does not tell a caller which case it was.
    EXPECT_EQ(record.GetValueAs<int>("a_float"), 0);
    EXPECT_EQ(record.GetValueAs<int>("no_such_member"), 0);
}

TEST(ReflectionValueTypes, MetadataKindsDecideWhatIsSaved)
{
    AllValueTypes record;
    const std::vector<std::string>& saved = record.GetSerializedMemberNames();
    // The three members marked NoSerialize. a_range has custom metadata with a null handler and is
    // saved all the same, because it is no pointer.
    const std::vector<std::string> unsaved = {"a_pointer", "an_int_lens", "a_lens"};
    // The count and the searches below work together: exactly these three names are missing, and
    // no other.
    EXPECT_EQ(saved.size(), record.GetMemberNames().size() - unsaved.size());
    for (const std::string& name : unsaved) {
        EXPECT_EQ(std::find(saved.begin(), saved.end(), name), saved.end()) << name;
    }
    EXPECT_EQ(record.GetMetaData("a_text").mRangeKind, IMetaData::kFilePath);
    EXPECT_EQ(record.GetMetaData("a_text").mPathPrefix, "data/");
    EXPECT_EQ(record.GetMetaData("a_range").mMetaType, IMetaData::kCustom);
    // Gives the address of the nested record inside this object, not a copy of it.
    EXPECT_EQ(record.GetMetaObject("a_record"), &record.a_record);
    EXPECT_EQ(record.GetMetaObject("a_range"), nullptr); // custom, but no record
}

// The reflection layer's templates name only the listed arguments, and the records and enumerations of
// the list are reflectable.
TEST(ReflectionValueTypes, LensValuesRecordsAndEnumerationsOfTheListAreReflectable)
{
    // Checked while compiling, so a mistake in the list breaks the build and not the test run.
    // LensValue is reflectable for int and float only as far as these lines go; double and bool
    // have to be refused.
    static_assert(kuvo::IsReflectable<LensValue<int>> && kuvo::IsReflectable<LensValue<float>>);
    static_assert(!kuvo::IsReflectable<LensValue<double>> && !kuvo::IsReflectable<LensValue<bool>>);
    static_assert(kuvo::IsReflectable<ConfigDamagesByType> && kuvo::IsReflectable<GAME_EFFECT::Enum>);
    EXPECT_EQ(kuvo::ReadableTypeName<LensValue<int>>(), "struct LensValue<int>");
}

} // namespace
