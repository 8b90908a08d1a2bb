/*
 * Checks the name tables of the enumeration scopes: value to text, text to value, and the answers
 * for names and values that a table does not hold. The first test walks each scope's kNames table
 * with one macro; the others pin single names and numbers. A failed FromString writes a log line,
 * which the tests take before they go on, while ToString answers an unnamed value with empty text.
 */
#include "reflection/enum_tables.h"
#include "support/log_capture.h"
#include "utils/any/any_value.h"

#include <gtest/gtest.h>

namespace {

// Every named value of a scope survives both conversions.
#define EXPECT_SCOPE_ROUND_TRIPS(SCOPE)                                                                      \
    for (const kuvo::impl::EnumName& entry : SCOPE::kNames) {                                                \
        const auto value = static_cast<SCOPE::Enum>(entry.value);                                            \
        EXPECT_EQ(SCOPE::ToString(value), entry.name) << #SCOPE;                                             \
        EXPECT_EQ(SCOPE::FromString(entry.name), value) << #SCOPE;                                           \
    }

class EnumTable : public LogCapture
{
};

TEST_F(EnumTable, EveryNameConvertsBothWaysInEveryScope)
{
    EXPECT_SCOPE_ROUND_TRIPS(ARC_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(BUILDINGUI_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(ENDGAME_TIME);
    EXPECT_SCOPE_ROUND_TRIPS(EXPLOSION_TRIGGER_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(GAME_EFFECT);
    EXPECT_SCOPE_ROUND_TRIPS(HIT_EFFECT);
    EXPECT_SCOPE_ROUND_TRIPS(INVENTORY_KIND);
    EXPECT_SCOPE_ROUND_TRIPS(JOINT_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(LUA_VM_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(MOVETOSURFACE_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(PARTICLE_EMITTER_CUSTOM_STYLE);
    EXPECT_SCOPE_ROUND_TRIPS(PROJECTILE_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(RAGDOLL_FX);
    EXPECT_SCOPE_ROUND_TRIPS(STATUSEFFECT_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(VERLET_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(AUDIO_LAYER);
    EXPECT_SCOPE_ROUND_TRIPS(BIOME_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(EDGE_STYLE);
    EXPECT_SCOPE_ROUND_TRIPS(FOG_OF_WAR_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(GENERAL_NOISE);
    EXPECT_SCOPE_ROUND_TRIPS(MATERIALAUDIO_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(MATERIALBREAKAUDIO_TYPE);
    EXPECT_SCOPE_ROUND_TRIPS(NOISE_TYPE);
    // The round trips visit only entries that are present, so a dropped entry would go unnoticed;
    // this count catches it for GAME_EFFECT.
    EXPECT_EQ(std::size(GAME_EFFECT::kNames), 53u);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(EnumTable, UnknownNameLogsAndGivesZero)
{
    // Only the exact name matches: other case and a leading blank fail, and digits are not read as
    // a number, although 3 is the value of ON_FIRE.
    for (const std::string text : {"on_fire", " ON_FIRE", "3", ""}) {
        EXPECT_EQ(GAME_EFFECT::FromString(text), GAME_EFFECT::NONE);
        EXPECT_EQ(TakeLog(),
                  "Enum ( GAME_EFFECT)::FromString - couldnt cast string (" + text + ") to enum\n");
    }
    // JOINT_TYPE has no name for 0, so the result of a failed conversion differs from every named
    // joint and turns back into empty text.
    EXPECT_EQ(static_cast<int>(JOINT_TYPE::FromString("PRISMATIC_JOINT")), 0);
    EXPECT_EQ(JOINT_TYPE::ToString(static_cast<JOINT_TYPE::Enum>(0)), "");
}

TEST_F(EnumTable, NamelessValuesGiveEmptyText)
{
    // The values have gaps: 17 has no name although the scope names 53 others, so a value cannot
    // serve as an index into kNames.
    EXPECT_EQ(GAME_EFFECT::ToString(static_cast<GAME_EFFECT::Enum>(17)), "");
    EXPECT_EQ(GAME_EFFECT::ToString(static_cast<GAME_EFFECT::Enum>(81)), "");
    EXPECT_EQ(GAME_EFFECT::ToString(GAME_EFFECT::CUSTOM), "CUSTOM");
    EXPECT_EQ(STATUSEFFECT_TYPE::ToString(static_cast<STATUSEFFECT_TYPE::Enum>(3)), "");
}

TEST_F(EnumTable, SameNameDiffersByScope)
{
    // Each scope searches its own table. ON_FIRE is 3 in one and 16384 in the other, so a number
    // is only meaningful together with its scope.
    EXPECT_EQ(GAME_EFFECT::FromString("ON_FIRE"), 3);
    EXPECT_EQ(STATUSEFFECT_TYPE::FromString("ON_FIRE"), 16384);
    EXPECT_EQ(ARC_TYPE::FromString("LIGHTNING"), 1);
    EXPECT_EQ(PROJECTILE_TYPE::FromString("LIGHTNING"), 1);
    EXPECT_EQ(MATERIALAUDIO_TYPE::FromString("LAVA"), 6);
}

TEST(EnumTableTypeName, EnumerationsNameTheirScope)
{
    EXPECT_EQ(kuvo::ReadableTypeName<RAGDOLL_FX::Enum>(), "enum RAGDOLL_FX::Enum");
    // The value object has no text for an enumeration, even for a named value; the name comes from
    // the scope's own ToString.
    EXPECT_EQ(kuvo::CAnyValue(BIOME_TYPE::BIOME_BITMAP).ToString(), "");
}

} // namespace
