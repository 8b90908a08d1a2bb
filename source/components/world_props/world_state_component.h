/*
 * Gathers the values that belong to the run as a whole into one registered component, with no
 * methods written here. Related rows are meant to be read together: rain and fog each have a
 * present value beside a target, while the cloud and sky rows hold targets alone. Pending portals
 * and parties are vectors of config structs held by value, so the component owns them and needs
 * their full definitions from the two config headers. No row is marked NoSerialize, so even
 * short-lived values such as active_symbols_last_frame carry ordinary metadata.
 */
#pragma once
// WorldStateComponent: the state of the whole run: time of day, weather, symbols, endgame, portals, script
// globals and run flags.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/world_props/config_npc_party.h"
#include "components/world_props/config_pending_portal.h"
#include "reflection/enum_tables.h"
#include "utils/any/math_value_types.h"

#include <map>

// Each row but the last has to end in a backslash, or the macro stops there. A // comment inside
// the list would swallow the rows after it, because lines are joined before comments are removed.
// The preprocessor also splits arguments at commas inside angle brackets and braces, but not
// inside parentheses. That is why the std::map type is wrapped in parentheses: without them its
// row would have six arguments instead of five. A default such as {1, 2} would need the same
// wrapping, while the empty {} does not.
#define WORLD_STATE_COMPONENT_MEMBERS(X)                                                                     \
    X(bool, is_initialized, false, kuvo::meta::Plain(), "")                                                  \
    X(float, time, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                                  \
    X(float, time_total, 0.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                                         \
    X(int, day_count, 0, kuvo::meta::Range(0.0f, 3.5f), "")                                                  \
    X(float, rain, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                                  \
    X(float, rain_target, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                           \
    X(std::string, rain_material, "water", kuvo::meta::Plain(), "")                                          \
    X(float, fog, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                                   \
    X(float, fog_target, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                            \
    X(bool, intro_weather, false, kuvo::meta::Plain(),                                                       \
      "if set, will set the weather to be nice all the time")                                                \
    X(float, wind, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                                  \
    X(float, wind_speed, 2.0f, kuvo::meta::Range(-50.0f, 50.0f), "")                                         \
    X(float, wind_speed_sin_t, 10.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                     \
    X(float, wind_speed_sin, 3.0f, kuvo::meta::Range(-50.0f, 50.0f), "")                                     \
    X(float, clouds_01_target, 0.0f, kuvo::meta::Range(-27.0f, 100.0f), "")                                  \
    X(float, clouds_02_target, 0.0f, kuvo::meta::Range(-100.0f, 185.0f), "")                                 \
    X(float, gradient_sky_alpha_target, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                             \
    X(float, sky_sunset_alpha_target, 1.0f, kuvo::meta::Range(0.0f, 1.0f), "")                               \
    X(int, lightning_count, 0, kuvo::meta::Range(0, 100),                                                    \
      "this gets decreased to 0, this is the frame count of how many times do we do our awesome lightning "  \
      "effect")                                                                                              \
    X(kuvo::math::CVector2<float>, player_spawn_location, (kuvo::math::CVector2<float>()),                   \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(std::vector<int>, active_symbols, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>), "")           \
    X(std::vector<int>, active_symbols_last_frame, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>),    \
      "")                                                                                                    \
    X(std::vector<int>, created_symbols, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>), "")          \
    X(std::vector<std::string>, symbol_spells, {}, kuvo::meta::Custom(XmlCustomStringVector), "")            \
    X(std::vector<std::string>, symbol_spells_oneoff, {}, kuvo::meta::Custom(XmlCustomStringVector), "")     \
    X(std::vector<std::string>, symbol_spells_oneoff_curse, {}, kuvo::meta::Custom(XmlCustomStringVector),   \
      "")                                                                                                    \
    X(int, endgame_location, 0, kuvo::meta::Range(0, 2), "")                                                 \
    X(ENDGAME_TIME::Enum, endgame_time, ENDGAME_TIME::MIDNIGHT,                                              \
      kuvo::meta::Custom(XmlCustomEnum<ENDGAME_TIME::FromString>), "")                                       \
    X(std::vector<int>, endgame_symbols, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>), "")          \
    X(std::vector<int>, normal_symbols, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>), "")           \
    X(int, tutorial_symbol, 0, kuvo::meta::Range(0, 51), "")                                                 \
    X(int, next_normal_symbol_index, 0, kuvo::meta::Range(0, 51), "")                                        \
    X(int, next_endgame_symbol_index, 0, kuvo::meta::Range(0, 51), "")                                       \
    X(int, endgame_stage, 0, kuvo::meta::Range(0, 1), "")                                                    \
    X((std::map<std::string, std::string>), lua_globals, {}, kuvo::meta::Custom(XmlCustomMap<std::string>),  \
      "")                                                                                                    \
    X(std::vector<ConfigPendingPortal>, pending_portals, {},                                                 \
      kuvo::meta::Custom(XmlCustomTypedVector<ConfigPendingPortal>), "")                                     \
    X(unsigned int, next_portal_id, 1, kuvo::meta::Range(0u, 1u), "")                                        \
    X(std::vector<int>, apparitions_per_level, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>), "")    \
    X(std::vector<ConfigNpcParty>, npc_parties, {},                                                          \
      kuvo::meta::Custom(XmlCustomTypedVector<ConfigNpcParty>), "")                                          \
    X(std::string, session_stat_file, "", kuvo::meta::Plain(),                                               \
      "if empty, we'll create one. This tracks the play time, death, kills... etch")                         \
    X(std::vector<int>, orbs_found_thisrun, {}, kuvo::meta::Custom(XmlCustomPrimitiveVector<int>), "")       \
    X(std::vector<std::string>, flags, {}, kuvo::meta::Custom(XmlCustomStringVector), "")                    \
    X(int, player_polymorph_count, 0, kuvo::meta::Range(0, 1), "how many times player has been polymorphed") \
    X(int, player_polymorph_random_count, 0, kuvo::meta::Range(0, 1),                                        \
      "how many times player has been random polymorphed")                                                   \
    X(float, global_genome_relations_modifier, 0.0f, kuvo::meta::Range(0.0f, 1.0f),                          \
      "Genome_GetHerdRelation adds this value to the results. 100 = good relations, 0 is bad ")              \
    X(LensValue<int>, gore_multiplier, (LensValue<int>{1}), kuvo::meta::Custom(XmlCustomLensValue<int>), "") \
    X(LensValue<int>, trick_kill_gold_multiplier, (LensValue<int>{2}),                                       \
      kuvo::meta::Custom(XmlCustomLensValue<int>), "")                                                       \
    X(LensValue<float>, damage_flash_multiplier, (LensValue<float>{1.0f}),                                   \
      kuvo::meta::Custom(XmlCustomLensValue<float>), "")                                                     \
    X(bool, EVERYTHING_TO_GOLD, false, kuvo::meta::Plain(),                                                  \
      "if true everything will be gold + used to track if the wallet should go to infinite")                 \
    X(bool, INFINITE_GOLD_HAPPENING, false, kuvo::meta::Plain(), "the secret ending with infinite gold")     \
    X(int, DEBUG_LOADED_FROM_AUTOSAVE, 0, kuvo::meta::Range(0, 1),                                           \
      "how many times have loaded from autosaves")                                                           \
    X(int, DEBUG_LOADED_FROM_OLD_VERSION, 0, kuvo::meta::Range(0, 1),                                        \
      "how many times have we loaded from an old version of the game")

// Some fields have a neutral value that matters when they are reset. A multiplier of 1 leaves an
// amount as it is, which is where gore and damage flash start, while trick kill gold starts at 2
// and so doubles. The genome modifier is added, so its neutral value is 0: with 25, a relation of
// 40 would read 65. flags is a plain vector that accepts duplicates and has to be searched from
// the start, whereas lua_globals keeps one text value per key, so a number in it has to be written
// as text.
class WorldStateComponent : public ZEF::Component
{
    // The metadata of a new row has to suit its type. Plain and Range serve single numbers, flags
    // and strings, but everything else here goes through Custom with a matching handler: one for
    // vectors of int, one for vectors of strings, one for vectors of structs, and others for the
    // map, the enum, the vector pair and LensValue. The enum handler is given FromString as a
    // template argument, so a different enum needs its own FromString there.
    ZEF_COMPONENT(WorldStateComponent, WORLD_STATE_COMPONENT_MEMBERS)
};
// Needs the finished class above it, and has to name that same class.
ZEF_REGISTER_COMPONENT(WorldStateComponent);
