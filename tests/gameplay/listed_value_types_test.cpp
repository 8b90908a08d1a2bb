// The list of reflected value types, group by group in its canonical order: every listed type can be
// handed out by name and carries the readable name the schema hashes. The names are composed here by
// the naming rules, apart from the code that names the types.

#include "component_framework/entity_value_type.h"
#include "components/common/config_damages_by_type.h"
#include "components/common/config_gun_action_info.h"
#include "components/common/lua_value_union.h"
#include "components/common/physics_value_types.h"
#include "components/creatures/ai_component.h"
#include "components/creatures/animal_ai_state.h"
#include "components/items/item_value_types.h"
#include "components/path_finding/path_finding_records.h"
#include "components/player/ninja_rope_segment_start.h"
#include "components/projectiles/projectile_triggers.h"
#include "components/sprites/animation_state.h"
#include "components/sprites/display_value_types.h"
#include "components/sprites/sprite_run_time_types.h"
#include "components/sprites/sprite_stains_component.h"
#include "components/sprites/sprite_value_types.h"
#include "components/sprites/virtual_texture_handle.h"
#include "components/status/character_stats_modifier.h"
#include "components/status/config_drug_fx.h"
#include "components/status/teleport_component_state.h"
#include "components/wands/config_gun.h"
#include "components/world_props/config_npc_party.h"
#include "components/world_props/config_pending_portal.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/config_damage_critical.h"
#include "grid/cells/config_explosion.h"
#include "grid/generation/biome_value_types.h"
#include "grid/generation/caves_setup.h"
#include "grid/path_finding/path_finding_node_handle.h"
#include "persistence/game_stats.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "physics/rigid_bodies/physics_value_types.h"
#include "reflection/enum_tables.h"
#include "reflection/lens_value.h"
#include "reflection/reflected_record.h"
#include "reflection/shared_value_types.h"
#include "utils/any/any_value.h"
#include "utils/any/math_value_types.h"
#include "utils/any/value_type_info.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

// Makes one row: the name the code gives the type, then the name expected. The lambda is called on
// the spot so that a static_assert can stand inside an initializer list; an unlisted type
// therefore stops the build before any name is compared. A type with a comma in it, such as a map,
// must come in its own parentheses, or the preprocessor would split it into two arguments;
// KUVO_IMPL_DEPAREN takes them off again. The lambda captures nothing, so NAME may use only
// literals, functions and names at namespace scope such as kText.
#define LISTED(TYPE, NAME)                                                                                   \
    []() {                                                                                                   \
        static_assert(kuvo::IsReflectable<KUVO_IMPL_DEPAREN(TYPE)>);                                         \
        return std::pair<std::string, std::string>(kuvo::ReadableTypeName<KUVO_IMPL_DEPAREN(TYPE)>(), NAME); \
    }()

// The full spelling of std::string, which also serves as the key, and at times the value, inside
// the composed map names. It ends in a bracket, so whatever closes right after it takes a blank.
const std::string kText =
    "class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> >";

// A closing bracket right after another one takes a blank before it.
std::string Close(const std::string& inside)
{
    // The text must not be empty, since back() is read without a check. "class std::allocator<int"
    // gets a plain bracket, while text that already ends in a bracket gets a blank and then the
    // bracket.
    return inside.back() == '>' ? inside + " >" : inside + ">";
}

std::string Vector(const std::string& element)
{
    // The allocator is closed first and then the vector around it. "int" gives "class
    // std::vector<int,class std::allocator<int> >": the inner bracket follows a letter, and the
    // outer one follows a bracket and so takes the blank. The element must bring its own "struct"
    // or "class" and, for a pointer, its " *".
    return Close("class std::vector<" + element + "," + Close("class std::allocator<" + element));
}

std::string Map(const std::string& value)
{
    // Each nested template is closed on its own, from the inside out: the pair, the allocator
    // around it, then the map. For "int" the name ends in " const ,int> > >". The blank between
    // "const" and the comma belongs to the spelling, and the comparator takes a blank before its
    // bracket because the key ends in one. The key is text in each listed map, so only the value
    // is a parameter.
    return Close("class std::map<" + kText + "," + value + "," + Close("struct std::less<" + kText) + "," +
                 Close("class std::allocator<" + Close("struct std::pair<" + kText + " const ," + value)));
}

void ExpectRows(const Rows& rows)
{
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows each wrong name in the
    // group. The first string comes from the code under test, the second from the rules above.
    for (const auto& [named, listed] : rows) {
        EXPECT_EQ(named, listed);
    }
}

// The expected name is not always the C++ spelling of the type: unsigned long long is named
// "unsigned __int64". For class types the leading "struct" or "class" is part of the name, so
// CVector2 with "struct" in front would be a mismatch.
TEST(ListedValueTypes, NumbersTextAndMathValues)
{
    ExpectRows({
        LISTED(short, "short"),
        LISTED(int, "int"),
        LISTED(unsigned int, "unsigned int"),
        LISTED(float, "float"),
        LISTED(double, "double"),
        LISTED(unsigned long long, "unsigned __int64"),
        LISTED(bool, "bool"),
        LISTED(unsigned char, "unsigned char"),
        LISTED(std::string, kText),
        LISTED(kuvo::math::CXForm<float>, "struct kuvo::math::CXForm<float>"),
        LISTED(types::aabb, "struct types::aabb"),
        LISTED(b2Vec2, "struct b2Vec2"),
        LISTED(kuvo::math::CVector2<int>, "class kuvo::math::CVector2<int>"),
        LISTED(kuvo::math::CVector2<float>, "class kuvo::math::CVector2<float>"),
        LISTED(kuvo::CColorFloat, "class kuvo::CColorFloat"),
        LISTED(ValueRange, "struct ValueRange"),
        LISTED(ValueRangeInt, "struct ValueRangeInt"),
        LISTED(LensValue<int>, "struct LensValue<int>"),
        LISTED(LensValue<float>, "struct LensValue<float>"),
    });
}

// A pointer's name is that of its pointee, then a blank and a star. This holds for the pointer to
// a vector too, which ends in "> > *" after the vector's own brackets. BitmapNoise is named
// without the namespace it has here, and BiomeBitmap is spelled out as the array template behind
// it, with "const" after the type and before the star.
TEST(ListedValueTypes, Pointers)
{
    ExpectRows({
        LISTED(float*, "float *"),
        LISTED(AIData*, "struct AIData *"),
        LISTED(Damage*, "struct Damage *"),
        LISTED(ImGuiContext*, "struct ImGuiContext *"),
        LISTED(ParticleEmitter_Animation*, "struct ParticleEmitter_Animation *"),
        LISTED(SpriteStains*, "struct SpriteStains *"),
        LISTED(std::vector<b2Body*>*, Vector("class b2Body *") + " *"),
        LISTED(ZEF::Entity*, "class ZEF::Entity *"),
        LISTED(grid::ICell*, "class grid::ICell *"),
        LISTED(InvenentoryUpdateListener*, "class InvenentoryUpdateListener *"),
        LISTED(LuaManager*, "class LuaManager *"),
        LISTED(PathFindingLogic*, "class PathFindingLogic *"),
        LISTED(grid::PhysicsBridge*, "class grid::PhysicsBridge *"),
        LISTED(PixelSprite*, "class PixelSprite *"),
        LISTED(as::Sprite*, "class as::Sprite *"),
        LISTED(SpriteRenderList*, "class SpriteRenderList *"),
        LISTED(VerletSprite*, "class VerletSprite *"),
        LISTED(b2Body*, "class b2Body *"),
        LISTED(b2Joint*, "class b2Joint *"),
        LISTED(b2WeldJoint*, "class b2WeldJoint *"),
        LISTED(grid::CellData*, "struct grid::CellData *"),
        LISTED(BiomeMaterials*, "class BiomeMaterials *"),
        LISTED(worldgen::BitmapNoise*, "class BitmapNoise *"),
        LISTED(CavesSetup*, "class CavesSetup *"),
        LISTED(const BiomeBitmap*,
               "class kuvo::CArray2D<unsigned int,class kuvo::CSafeArray<unsigned int,int> > const *"),
    });
}

// Most of these enumerations are called Enum inside a named scope, and the scope is part of the
// readable name. SpriteStainsState stands directly under its own name and so has no "::Enum" at
// its end.
TEST(ListedValueTypes, Enumerations)
{
    ExpectRows({
        LISTED(ARC_TYPE::Enum, "enum ARC_TYPE::Enum"),
        LISTED(BUILDINGUI_TYPE::Enum, "enum BUILDINGUI_TYPE::Enum"),
        LISTED(ENDGAME_TIME::Enum, "enum ENDGAME_TIME::Enum"),
        LISTED(EXPLOSION_TRIGGER_TYPE::Enum, "enum EXPLOSION_TRIGGER_TYPE::Enum"),
        LISTED(GAME_EFFECT::Enum, "enum GAME_EFFECT::Enum"),
        LISTED(HIT_EFFECT::Enum, "enum HIT_EFFECT::Enum"),
        LISTED(INVENTORY_KIND::Enum, "enum INVENTORY_KIND::Enum"),
        LISTED(JOINT_TYPE::Enum, "enum JOINT_TYPE::Enum"),
        LISTED(LUA_VM_TYPE::Enum, "enum LUA_VM_TYPE::Enum"),
        LISTED(MOVETOSURFACE_TYPE::Enum, "enum MOVETOSURFACE_TYPE::Enum"),
        LISTED(PARTICLE_EMITTER_CUSTOM_STYLE::Enum, "enum PARTICLE_EMITTER_CUSTOM_STYLE::Enum"),
        LISTED(PROJECTILE_TYPE::Enum, "enum PROJECTILE_TYPE::Enum"),
        LISTED(PathFindingComponentState::Enum, "enum PathFindingComponentState::Enum"),
        LISTED(RAGDOLL_FX::Enum, "enum RAGDOLL_FX::Enum"),
        LISTED(STATUSEFFECT_TYPE::Enum, "enum STATUSEFFECT_TYPE::Enum"),
        LISTED(TeleportComponentState::Enum, "enum TeleportComponentState::Enum"),
        LISTED(VERLET_TYPE::Enum, "enum VERLET_TYPE::Enum"),
        LISTED(SpriteStainsState, "enum SpriteStainsState"),
        LISTED(AUDIO_LAYER::Enum, "enum AUDIO_LAYER::Enum"),
        LISTED(BIOME_TYPE::Enum, "enum BIOME_TYPE::Enum"),
        LISTED(FOG_OF_WAR_TYPE::Enum, "enum FOG_OF_WAR_TYPE::Enum"),
        LISTED(GENERAL_NOISE::Enum, "enum GENERAL_NOISE::Enum"),
        LISTED(NOISE_TYPE::Enum, "enum NOISE_TYPE::Enum"),
    });
}

// These types are listed as plain values. The argument of ThreadMessageReceiver carries its own
// "struct" inside the brackets, and since it ends in a letter the closing bracket takes no blank.
TEST(ListedValueTypes, Records)
{
    ExpectRows({
        LISTED(FloatArrayInline, "struct FloatArrayInline"),
        LISTED(UintArrayInline, "struct UintArrayInline"),
        LISTED(Vec2ArrayInline, "struct Vec2ArrayInline"),
        LISTED(VerletLinkArrayInline, "struct VerletLinkArrayInline"),
        LISTED(PathFindingNodeHandle, "struct PathFindingNodeHandle"),
        LISTED(PathFindingResultNode, "struct PathFindingResultNode"),
        LISTED(VirtualTextureHandle, "struct VirtualTextureHandle"),
        LISTED(ThreadMessageReceiver<PathFindingResultMessage>,
               "class ThreadMessageReceiver<struct PathFindingResultMessage>"),
        LISTED(CharacterStatsModifier, "struct CharacterStatsModifier"),
        LISTED(ProjectileTriggers, "struct ProjectileTriggers"),
        LISTED(RtsUnitGoal, "struct RtsUnitGoal"),
        LISTED(PathFindingInput, "class PathFindingInput"),
        LISTED(ConfigDamageCritical, "class ConfigDamageCritical"),
        LISTED(ConfigDamagesByType, "class ConfigDamagesByType"),
        LISTED(ConfigDrugFx, "class ConfigDrugFx"),
        LISTED(ConfigExplosion, "class ConfigExplosion"),
        LISTED(ConfigGun, "class ConfigGun"),
        LISTED(ConfigGunActionInfo, "class ConfigGunActionInfo"),
        LISTED(GameStats, "class GameStats"),
    });
}

// The maps stand in extra parentheses because of the comma between key and value; the vector of
// CVector2<float> has no comma and needs none. InventoryItem appears as a pointer element, while
// the other records are held by value, and the element's name must show which. With text as the
// value, the pair closes right after a bracket and takes a blank there too.
TEST(ListedValueTypes, Containers)
{
    ExpectRows({
        LISTED((std::map<std::string, int>), Map("int")),
        LISTED((std::map<std::string, lua::ValueUnion>), Map("struct lua::ValueUnion")),
        LISTED((std::map<std::string, std::string>), Map(kText)),
        LISTED(std::vector<unsigned char>, Vector("unsigned char")),
        LISTED(std::vector<int>, Vector("int")),
        LISTED(std::vector<unsigned int>, Vector("unsigned int")),
        LISTED(std::vector<float>, Vector("float")),
        LISTED(std::vector<double>, Vector("double")),
        LISTED(std::vector<InventoryItem*>, Vector("struct InventoryItem *")),
        LISTED(std::vector<AnimalAIState>, Vector("struct AnimalAIState")),
        LISTED(std::vector<AnimationState>, Vector("struct AnimationState")),
        LISTED(std::vector<NinjaRopeSegmentStart>, Vector("struct NinjaRopeSegmentStart")),
        LISTED(std::vector<PathFindingJumpParams>, Vector("struct PathFindingJumpParams")),
        LISTED(std::vector<PathFindingResultNode>, Vector("struct PathFindingResultNode")),
        LISTED(std::vector<std::string>, Vector(kText)),
        LISTED(std::vector<impl::ConfigItemStats>, Vector("class impl::ConfigItemStats")),
        LISTED(std::vector<ConfigNpcParty>, Vector("class ConfigNpcParty")),
        LISTED(std::vector<ConfigPendingPortal>, Vector("class ConfigPendingPortal")),
        LISTED(std::vector<kuvo::math::CVector2<float>>, Vector("class kuvo::math::CVector2<float>")),
        LISTED(std::vector<CaveStructure>, Vector("class CaveStructure")),
    });
}

#undef LISTED

// Nothing is a value type by having a name: an unlisted record or enumeration, and a listed type in a
// shape the list does not give it, are refused as members and as held values.
TEST(ListedValueTypes, RecordsEnumerationsAndShapesOutsideTheListAreRefused)
{
    using kuvo::IsReflectable;
    // A generated record names itself, and an enumeration with a name table too.
    static_assert(!IsReflectable<ConfigGunShotEffects> && !IsReflectable<CavesSetup>);
    // These three have the same nested Enum form as the listed enumerations, so the form alone
    // does not let a type in.
    static_assert(!IsReflectable<EDGE_STYLE::Enum> && !IsReflectable<MATERIALAUDIO_TYPE::Enum> &&
                  !IsReflectable<MATERIALBREAKAUDIO_TYPE::Enum>);
    // Listed records, pointees and elements in the other shapes.
    static_assert(!IsReflectable<ConfigGun*> && !IsReflectable<const ConfigGun*> &&
                  !IsReflectable<std::vector<ConfigGun>> && !IsReflectable<std::map<std::string, ConfigGun>>);
    // ConfigExplosion is listed as a value only. Being listed once does not extend to a pointer to
    // it or a vector of it.
    static_assert(!IsReflectable<ConfigExplosion*> && !IsReflectable<std::vector<ConfigExplosion>>);
    // An entity is listed only as a plain pointer. The object itself, a pointer to a const entity
    // and a vector of entity pointers are each a different type and are refused.
    static_assert(!IsReflectable<ZEF::Entity> && !IsReflectable<const ZEF::Entity*> &&
                  !IsReflectable<std::vector<ZEF::Entity*>>);
    // The list has b2Body* and a pointer to a vector of b2Body*. The same vector held by value is
    // refused, and so is a pointer to a body pointer.
    static_assert(!IsReflectable<std::vector<b2Body*>> && !IsReflectable<b2Body**>);
    // This is the reverse of most pointees: the list has the vector of InventoryItem pointers, but
    // neither the single pointer nor a vector of the items themselves.
    static_assert(!IsReflectable<InventoryItem*> && !IsReflectable<std::vector<InventoryItem>>);
    // Here only the vector holding the parameters by value is listed, so both the lone record and
    // a vector of pointers to it are refused.
    static_assert(!IsReflectable<std::vector<PathFindingJumpParams*>> &&
                  !IsReflectable<PathFindingJumpParams>);
    // The union is listed only as the value of a map keyed by text, so it cannot stand alone or in
    // a vector.
    static_assert(!IsReflectable<lua::ValueUnion> && !IsReflectable<std::vector<lua::ValueUnion>>);
    // Dropping the const is enough to make the bitmap pointer a different, unlisted type. Maps
    // from text are listed for int, text and the union, not for float.
    static_assert(!IsReflectable<BiomeBitmap*> && !IsReflectable<std::map<std::string, float>>);
    static_assert(!IsReflectable<grid::CosmeticParticleConfig*> && !IsReflectable<grid::CellGraphics>);

    // Asks at compile time whether a held value could be made from each type. is_constructible
    // looks only at the constructor's declaration, so the refusal has to be a constraint there; a
    // constructor that failed inside its body would still count as constructible and break these
    // asserts.
    static_assert(!std::is_constructible_v<kuvo::CAnyValue, ConfigGun*> &&
                  !std::is_constructible_v<kuvo::CAnyValue, std::vector<ConfigGun>> &&
                  !std::is_constructible_v<kuvo::CAnyValue, ConfigGunShotEffects> &&
                  !std::is_constructible_v<kuvo::CAnyValue, std::vector<b2Body*>>);
    // Naming and listing are separate: a refused record still gets a readable name. That is why
    // LISTED asserts IsReflectable as well as comparing the names, since a matching name alone
    // would not show that the type is listed.
    EXPECT_EQ(kuvo::ReadableTypeName<ConfigGunShotEffects>(), "class ConfigGunShotEffects")
        << "the record still spells its name";
}

} // namespace
