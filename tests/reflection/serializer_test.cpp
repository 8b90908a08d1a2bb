// The binary stream: golden bytes of every primitive and member form, the component header, record
// round trips, and a loader that fails (with a logged error for sizes) instead of trusting the stream.

#include "grid/cells/config_explosion.h"
#include "reflection/serializer.h"
#include "serial_test_records.h"
#include "support/log_capture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Takes ints so that values such as 0xff need no cast at the call. Bytes are appended one at a
// time, so a zero byte is kept as data and does not end the string.
std::string Bytes(std::initializer_list<int> bytes)
{
    std::string out;
    for (const int b : bytes) {
        out.push_back(static_cast<char>(b));
    }
    return out;
}

// The bytes SerializeMember writes for value through a saver.
template <typename T> std::string Saved(T value)
{
    // value is a copy because saving can write to the member it is given, as it does for a
    // transform; the caller's object stays as it was.
    network_utils::CSerialSaver saver;
    ComponentSerializer wrapper(&saver);
    SerializeMember(wrapper, value);
    return saver.mBuffer;
}

// value after SerializeMember read it from bytes; failed tells whether the loader failed.
template <typename T> T Loaded(const std::string& bytes, T value, bool* failed = nullptr)
{
    // The value passed in is what the member held before the load, so a test can see whether a
    // failed read left it alone, replaced it or merged into it.
    network_utils::CSerialLoader loader(bytes);
    ComponentSerializer wrapper(&loader);
    SerializeMember(wrapper, value);
    if (failed != nullptr) {
        *failed = loader.HasFailed();
    }
    return value;
}

// Golden bytes that must come out of the saver and read back to the same value.
template <typename T> void ExpectGolden(T value, const std::string& bytes)
{
    EXPECT_EQ(Saved(value), bytes);
    // Starts as true so that the last check passes only if Loaded really stored the loader's
    // state.
    bool failed = true;
    // Saving what was loaded gives the same bytes again only when every field came back.
    EXPECT_EQ(Saved(Loaded(bytes, T{}, &failed)), bytes);
    EXPECT_FALSE(failed);
}

TEST(BinarySerializer, PrimitivesAreBigEndianGoldenBytes)
{
    ExpectGolden(1, Bytes({0, 0, 0, 1}));
    // Negative ints are stored in two's complement: -2 is 2^32 - 2, or 0xfffffffe, with the
    // highest byte first.
    ExpectGolden(-2, Bytes({0xff, 0xff, 0xff, 0xfe}));
    ExpectGolden(4000000000u, Bytes({0xee, 0x6b, 0x28, 0x00}));
    ExpectGolden(1.0f, Bytes({0x3f, 0x80, 0, 0}));
    ExpectGolden(-0.5f, Bytes({0xbf, 0, 0, 0}));
    // A double takes eight bytes in its IEEE 754 layout, with the sign and exponent first.
    ExpectGolden(1.0, Bytes({0x3f, 0xf0, 0, 0, 0, 0, 0, 0}));
    ExpectGolden(true, Bytes({1}));
    ExpectGolden(false, Bytes({0}));
    // A string is a four-byte length followed by its characters, with no terminator, so the empty
    // string below is just four zero bytes.
    ExpectGolden(std::string("abc"), Bytes({0, 0, 0, 3, 'a', 'b', 'c'}));
    ExpectGolden(std::string(), Bytes({0, 0, 0, 0}));
    ExpectGolden(std::vector<int>{1, 2}, Bytes({0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2}));
    // An enum is stored as a four-byte int, so renumbering RAGDOLL_FX would change the meaning of
    // saved streams.
    ExpectGolden(RAGDOLL_FX::FROZEN, Bytes({0, 0, 0, 4}));
    // The count still takes four bytes, but each unsigned char takes only one, so 200 is stored as
    // is.
    ExpectGolden(std::vector<unsigned char>{7, 200}, Bytes({0, 0, 0, 2, 7, 200}));
}

TEST(BinarySerializer, WideIntegersAndSpecialFloatsKeepTheirBits)
{
    network_utils::CSerialSaver saver;
    std::int64_t minus_two = -2;
    std::uint64_t one = 1;
    float infinity = std::numeric_limits<float>::infinity();
    // A NaN with its lowest bit set: a conversion that normalised NaNs would lose that bit.
    float nan = std::bit_cast<float>(0x7fc00001u);
    // These go straight to the saver, because SerializeMember has no binary form for std::uint64_t
    // and would write nothing.
    saver.IO(minus_two);
    saver.IO(one);
    saver.IO(infinity);
    saver.IO(nan);
    EXPECT_EQ(saver.mBuffer, Bytes({0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xfe, 0,    0,    0, 0,
                                    0,    0,    0,    1,    0x7f, 0x80, 0,    0,    0x7f, 0xc0, 0, 1}));
    network_utils::CSerialLoader loader(saver.mBuffer);
    std::int64_t a = 0;
    std::uint64_t b = 0;
    float c = 0;
    float d = 0;
    loader.IO(a);
    loader.IO(b);
    loader.IO(c);
    loader.IO(d);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1u);
    EXPECT_EQ(c, infinity);
    // A NaN never equals itself, so the bit patterns are compared instead of the floats.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(d), 0x7fc00001u);
    EXPECT_FALSE(loader.HasFailed());
}

TEST(BinarySerializer, CompoundFormsGoldenBytes)
{
    ExpectGolden(kuvo::math::CVector2<int>(1, -1), Bytes({0, 0, 0, 1, 0xff, 0xff, 0xff, 0xff}));
    ExpectGolden(ValueRangeInt{1, 2}, Bytes({0, 0, 0, 1, 0, 0, 0, 2}));
    EXPECT_EQ(Saved(ValueRange{1.0f, -0.5f}), Bytes({0x3f, 0x80, 0, 0, 0xbf, 0, 0, 0}));
    EXPECT_EQ(Saved(types::aabb{1.0f, 1.0f, -0.5f, 1.0f}).size(), 16u);
    EXPECT_EQ(Saved(types::aabb{1.0f, 0, 0, 0}).substr(0, 4), Bytes({0x3f, 0x80, 0, 0}));
    EXPECT_EQ(Saved(kuvo::CColorFloat(1.0f, 0, 0, 0)).size(), 16u); // the flag byte is not written
    // Three different numbers show the order of the fields: value, modified value, then
    // modification frame.
    LensValue<int> lens;
    lens.value = 1;
    lens.mModifiedValue = 2;
    lens.mModificationFrame = 3;
    EXPECT_EQ(Saved(lens), Bytes({0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}));
    // Listed with b first, yet the bytes start with a, since std::map iterates in key order. Equal
    // maps therefore give equal bytes however they were filled.
    const std::map<std::string, std::string> map{{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(Saved(map),
              Bytes({0, 0, 0, 2, 0, 0, 0, 1, 'a', 0, 0, 0, 1, '1', 0, 0, 0, 1, 'b', 0, 0, 0, 1, '2'}));
    // Member types without a binary form write nothing.
    EXPECT_EQ(Saved(static_cast<short>(5)), "");
    EXPECT_EQ(Saved(std::uint64_t{5}), "");
    EXPECT_EQ(Saved(static_cast<int*>(nullptr)), "");
}

TEST(BinarySerializer, TransformWritesItsAngleAndBecomesAPureRotation)
{
    kuvo::math::CXForm<float> transform;
    transform.rotation.SetAngle(static_cast<float>(M_PI / 2));
    const std::string bytes = Saved(transform);
    // Five floats of four bytes each; the angle is the last, so it starts at byte 16.
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(bytes.substr(16), Bytes({0x3f, 0xc9, 0x0f, 0xdb}));

    // ex lies along the x axis, so its angle is 0. Saving replaces both axes by the rotation for
    // that angle, ex = (1, 0) and ey = (-0, 1), and drops the lengths 2 and 3 and the slant of ey.
    kuvo::math::CXForm<float> skewed;
    skewed.rotation.ex = kuvo::math::CVector2<float>(2.0f, 0.0f);
    skewed.rotation.ey = kuvo::math::CVector2<float>(1.0f, 3.0f);
    // Calls SerializeMember directly, because Saved would change only its own copy and the effect
    // on skewed could not be checked.
    network_utils::CSerialSaver saver;
    ComponentSerializer wrapper(&saver);
    SerializeMember(wrapper, skewed);
    EXPECT_EQ(skewed.rotation.ex.x, 1.0f);
    EXPECT_EQ(skewed.rotation.ey.y, 1.0f);
    EXPECT_EQ(skewed.rotation.ey.x, -0.0f);
}

// Angles near these (found by fuzzing) once read back some steps of a float off through the matrix.
TEST(BinarySerializer, ASavedAngleReadAndSavedAgainKeepsItsBits)
{
    int unstable = 0;
    // Also angles whose matrix walks away a step at each round trip, and angles read from far past a turn.
    for (const std::uint32_t start : {0xbdffffffu, 0x3f490fdbu, 0xc0490fdbu, 0x3c000000u, 0x40c90fdbu, 0x3ce3661fu,
                                      0x42c80000u, 0x49742400u}) {
        // Adding 1 to the bits steps to a neighbouring float, so each start covers 1000 adjacent
        // angles, from 500 steps below it to 499 above.
        for (std::uint32_t bits = start - 500; bits != start + 500; ++bits) {
            const std::string stored = Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0x3f, 0x80, 0, 0, 0x3f, 0x80, 0, 0}) +
                                       Saved(std::bit_cast<float>(bits));
            // The first pass may change the stored angle; the rule is that the second pass changes
            // nothing more. Otherwise an angle would drift a little with each load and save.
            const std::string once = Saved(Loaded(stored, kuvo::math::CXForm<float>()));
            const std::string twice = Saved(Loaded(once, kuvo::math::CXForm<float>()));
            unstable += once != twice ? 1 : 0;
        }
    }
    EXPECT_EQ(unstable, 0);
}

TEST(BinarySerializer, ComponentHeaderGoldenBytes)
{
    EmptyTestComponent enabled;
    network_utils::CSerialSaver saver;
    enabled.Serialize(&saver);
    // A leading 1, the enabled flag, then the four-byte length of the tag text, which is 0 without
    // tags. Only the second byte differs for the disabled component below.
    EXPECT_EQ(saver.mBuffer, Bytes({1, 1, 0, 0, 0, 0}));

    EmptyTestComponent disabled;
    disabled.mIsEnabled = false;
    network_utils::CSerialSaver disabled_saver;
    disabled.Serialize(&disabled_saver);
    EXPECT_EQ(disabled_saver.mBuffer, Bytes({1, 0, 0, 0, 0, 0}));
}

TEST(BinarySerializer, ComponentRoundTripsHeaderTagsAndSavedMembers)
{
    SmallTestComponent source;
    source.mIsEnabled = false;
    source.mTags = TestTags().GetTag("serial_fire") | TestTags().GetTag("serial_wet");
    source.hp = 3;
    source.name = "orc";
    source.mTimer = 9.0f;
    network_utils::CSerialSaver saver;
    source.Serialize(&saver);
    const std::string tags = TagMaskToText(source.mTags, TestTags());
    EXPECT_EQ(tags, "serial_fire,serial_wet");
    // The tags travel as text, not as bits, so the stream does not depend on the order in which
    // the registry handed the bits out. The 22 is 11 characters for serial_fire, one comma and 10
    // for serial_wet. After the text come hp as 3, the length 3 and the name.
    EXPECT_EQ(saver.mBuffer, Bytes({1, 0, 0, 0, 0, 22}) + tags + Bytes({0, 0, 0, 3, 0, 0, 0, 3}) + "orc");

    SmallTestComponent copy;
    // A tag that is not in the stream, set beforehand to show what a load does with bits already
    // there.
    copy.mTags = TestTags().GetTag("serial_old");
    network_utils::CSerialLoader loader(saver.mBuffer);
    copy.Serialize(&loader);
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_FALSE(copy.mIsEnabled);
    EXPECT_EQ(copy.mTags, source.mTags | TestTags().GetTag("serial_old")); // ORed, not replaced
    EXPECT_EQ(copy.hp, 3);
    EXPECT_EQ(copy.name, "orc");
    // The source held 9, but mTimer is marked NoSerialize, so the copy keeps its default.
    EXPECT_EQ(copy.mTimer, 0.0f);
}

TEST(BinarySerializer, SerializeFieldTouchesOnlyTheNamedSavedMember)
{
    SmallTestComponent component;
    // 258 is 1 * 256 + 2, so the two low bytes differ and a swapped byte order would be noticed.
    component.hp = 258;
    network_utils::CSerialSaver saver;
    EXPECT_TRUE(component.SerializeField(&saver, "hp"));
    EXPECT_EQ(saver.mBuffer, Bytes({0, 0, 1, 2}));
    // A name in the wrong case, a member marked NoSerialize, a name that is not in the member list
    // and an empty name: each must return false and leave the stream empty, so that the caller can
    // tell that no bytes belong to that name.
    for (const char* name : {"Hp", "mTimer", "_enabled", ""}) {
        network_utils::CSerialSaver none;
        EXPECT_FALSE(component.SerializeField(&none, name)) << name;
        EXPECT_EQ(none.mBuffer, "") << name;
    }
}

TEST(BinarySerializer, ExplosionRecordRoundTripsEverySavedMember)
{
    ConfigExplosion source;
    source.explosion_radius = 33.5f;
    source.explosion_sprite = "data/x.xml";
    source.damage_critical.chance = 60;
    source.light_g = 1;
    source.physics_explosion_power = ValueRange{0.25f, 4.0f};
    source.delay = ValueRangeInt{3, 8};
    source.is_digger = true;
    source.who_is_responsible = 77; // never saved
    network_utils::CSerialSaver saver;
    source.Serialize(&saver);

    ConfigExplosion copy;
    network_utils::CSerialLoader loader(saver.mBuffer);
    copy.Serialize(&loader);
    EXPECT_FALSE(loader.HasFailed());
    // The load must use up exactly what the save wrote; bytes left over would mean that the two
    // directions disagree about some member.
    EXPECT_EQ(loader.mPosition, loader.mSize);
    for (const std::string& name : copy.GetSerializedMemberNames()) {
        EXPECT_EQ(copy.GetValue(name).ToString(), source.GetValue(name).ToString()) << name;
    }
    // Members are also compared by value, since the loop above sees only their text and would miss
    // a difference that ToString does not show.
    EXPECT_EQ(copy.damage_critical.chance, 60);
    EXPECT_EQ(copy.physics_explosion_power.max, 4.0f);
    EXPECT_EQ(copy.delay.min, 3);
    EXPECT_EQ(copy.who_is_responsible, 0u);
}

class BinarySerializerLoader : public LogCapture
{
};

// An int needs four bytes and only three are there. The read takes none of them: the value and the
// position stay as they were. The single byte asked for next would fit, but a failed loader stays
// failed, so later members cannot be filled from the wrong place.
TEST_F(BinarySerializerLoader, ShortReadFailsAndEveryLaterReadIsIgnored)
{
    network_utils::CSerialLoader loader(Bytes({1, 2, 3}));
    int value = 5;
    loader.IO(value);
    EXPECT_TRUE(loader.HasFailed());
    EXPECT_EQ(value, 5);
    char byte = 'x';
    loader.IO(byte);
    EXPECT_EQ(byte, 'x');
    EXPECT_EQ(loader.mPosition, 0u);
}

TEST_F(BinarySerializerLoader, StoredByteTwoReadsAsTrue)
{
    // The starting values are the opposite of the expected ones, so a read that left the bool
    // untouched would not pass.
    EXPECT_TRUE(Loaded(Bytes({2}), false));
    EXPECT_FALSE(Loaded(Bytes({0}), true));
}

TEST_F(BinarySerializerLoader, SizesBeyondTheBytesLeftFailWithALoggedError)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Read as signed ints, the last two lengths would be -1 and -5 and would slip past a signed
    // test against the bytes left. In 32 bits, the position 4 plus 4294967295 wraps to 3, so the
    // length has to be compared with what is left, not added to the position first.
    const Case cases[] = {
        {"string length 10, 6 left", Bytes({0, 0, 0, 10, 'a', 'b', 'c', 'd', 'e', 'f'})},
        {"string length 4294967295", Bytes({0xff, 0xff, 0xff, 0xff, 'a'})},
        {"string length 4294967291", Bytes({0xff, 0xff, 0xff, 0xfb})},
    };
    for (const Case& c : cases) {
        bool failed = false;
        // The string must come back unchanged, so the length is checked before the target is
        // touched.
        EXPECT_EQ(Loaded(c.bytes, std::string("keep"), &failed), "keep") << c.what;
        EXPECT_TRUE(failed) << c.what;
        EXPECT_NE(TakeLog().find("Error! Serial loader - string of"), std::string::npos) << c.what;
    }
    bool failed = false;
    const std::vector<int> kept{9};
    // A count of 2^32 - 1 ints would be 16 GiB: refused before any resize.
    EXPECT_EQ(Loaded(Bytes({0xff, 0xff, 0xff, 0xff, 0, 0, 0, 1}), kept, &failed), kept);
    EXPECT_TRUE(failed);
    EXPECT_NE(TakeLog().find("Error! Serial loader - count of 4294967295"), std::string::npos);
    // Two ints announced, one there: also refused up front.
    EXPECT_EQ(Loaded(Bytes({0, 0, 0, 2, 0, 0, 0, 1}), kept, &failed), kept);
    EXPECT_TRUE(failed);
    const std::map<std::string, std::string> map{{"k", "v"}};
    // Announces 268435456 pairs with four bytes left. The map is refused like the vectors and
    // keeps its old pair.
    EXPECT_EQ(Loaded(Bytes({0x10, 0, 0, 0, 0, 0, 0, 0}), map, &failed), map);
    EXPECT_TRUE(failed);
    EXPECT_NE(TakeLog().find("count of"), std::string::npos);
}

TEST_F(BinarySerializerLoader, ContainersFollowTheStoredCount)
{
    // A stored count of 0 is a valid value, not a missing one: it empties the vector.
    EXPECT_TRUE(Loaded(Bytes({0, 0, 0, 0}), std::vector<int>{1, 2, 3}).empty());
    // Nine bytes follow the count, enough for two four-byte lengths, so the count is accepted and
    // the old "x" is gone. The first string is empty; the second announces seven characters with
    // one byte left, and the stream fails there.
    bool failed = false;
    // A count that fits but whose elements run short: resized, the unread element default-valued.
    EXPECT_EQ(Loaded(Bytes({0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 7, 0}), std::vector<std::string>{"x"}, &failed),
              (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(failed);
    // A map is merged, not replaced: the stored a overwrites the old one, while z, which is not in
    // the stream, stays. A vector, in contrast, takes on exactly the stored count.
    const std::map<std::string, std::string> loaded =
        Loaded(Bytes({0, 0, 0, 1, 0, 0, 0, 1, 'a', 0, 0, 0, 1, '9'}),
               std::map<std::string, std::string>{{"a", "1"}, {"z", "26"}});
    EXPECT_EQ(loaded, (std::map<std::string, std::string>{{"a", "9"}, {"z", "26"}}));
}

TEST_F(BinarySerializerLoader, EveryTruncationOfARecordReportsFailure)
{
    EveryKindRecord source;
    FillEveryKind(source);
    network_utils::CSerialSaver saver;
    source.Serialize(&saver);
    // Tries each prefix from empty to one byte short. Cuts fall inside lengths, numbers and text
    // alike, and none may pass as a complete record.
    for (std::size_t length = 0; length < saver.mBuffer.size(); ++length) {
        EveryKindRecord copy;
        network_utils::CSerialLoader loader(saver.mBuffer.substr(0, length));
        copy.Serialize(&loader);
        ASSERT_TRUE(loader.HasFailed()) << length;
    }
    EveryKindRecord whole;
    // Surplus bytes are no error: the loader reads what the record asks for and leaves the rest,
    // so a caller that cares must compare the position with the size.
    network_utils::CSerialLoader loader(saver.mBuffer + "extra");
    whole.Serialize(&loader);
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_EQ(whole.entries.size(), 2u);
    EXPECT_EQ(whole.entries[0].label, "first");
    EXPECT_EQ(whole.points[1].y, 0.5f);
    EXPECT_EQ(whole.deaths, (std::map<std::string, int>{})); // string->int maps have no binary form
    EXPECT_EQ(whole.names, source.names);
    EXPECT_EQ(whole.extra, nullptr); // pointers have no binary form
}

TEST_F(BinarySerializerLoader, ComponentSerializerFollowsTheWrappedLoader)
{
    // An empty stream has not failed yet; only a read that finds too few bytes sets the state, and
    // the wrapper reports it from the loader it was given.
    network_utils::CSerialLoader loader(Bytes({}));
    ComponentSerializer wrapper(&loader);
    EXPECT_TRUE(wrapper.IsLoading());
    EXPECT_FALSE(wrapper.HasFailed());
    int value = 0;
    wrapper.IO(value);
    EXPECT_TRUE(wrapper.HasFailed());
    network_utils::CSerialSaver saver;
    EXPECT_FALSE(ComponentSerializer(&saver).HasFailed());
    EXPECT_TRUE(ComponentSerializer(&saver).IsSaving());
}

} // namespace
