/*
 * Builds each statistics record from one macro list, so a member's type, name, default, storage
 * form and description stand on a single line. A list is handed to KUVO_DECLARED_REFLECTED_RECORD
 * inside its class, and game_stats.cpp defines the matching operations once. The records nest:
 * GlobalStats holds three GameStats, ConfigPlayerStats two of them and a vector of
 * ConfigItemStats. A type therefore has to be complete, with its KUVO_LISTED_AS line given, before
 * the list of the record that holds it is used.
 */
#pragma once
// The statistics records. GameStats holds the values of one run; GlobalStats the all-time statistics
// of the statistics file (the last run, the highest and the total of each run value, and counted
// causes); impl::ConfigStats the deaths and kills of one tracked kind of entity; impl::ConfigPlayerStats
// one session; impl::ConfigItemStats one picked-up item. Every operation comes from the member lists.

#include "reflection/reflected_record.h"
#include "utils/math/vector2.h"

#include <map>
#include <string>
#include <vector>

// The five columns are type, name, default, storage form and description; a new run value needs
// one more line here and nothing in the class. Most defaults are zero or empty, but hp starts at
// 100, so a fresh record is not all zeros. death_pos names a custom function because a vector is
// not stored as a plain value. killed_by holds the stored cause in the session's own record, while
// the copy folded into GlobalStats holds the readable sentence.
#define GAME_STATS_MEMBERS(X)                                                                                \
    X(bool, dead, false, kuvo::meta::Plain(), "is player dead?")                                             \
    X(int, death_count, 0, kuvo::meta::Plain(), "for global")                                                \
    X(unsigned int, world_seed, 0u, kuvo::meta::Plain(), "writes the world seed that is in use")             \
    X(std::string, killed_by, "", kuvo::meta::Plain(), "")                                                   \
    X(std::string, killed_by_extra, "", kuvo::meta::Plain(), "")                                             \
    X(kuvo::math::CVector2<float>, death_pos, {}, kuvo::meta::Custom(XmlCustomVector2<float>), "")           \
    X(double, playtime, 0.0, kuvo::meta::Plain(),                                                            \
      "session playtime in seconds, this does not include time in menus")                                    \
    X(std::string, playtime_str, "", kuvo::meta::Plain(), "session playtime as a string")                    \
    X(int, places_visited, 0, kuvo::meta::Plain(), "places visited")                                         \
    X(int, enemies_killed, 0, kuvo::meta::Plain(), "")                                                       \
    X(int, heart_containers, 0, kuvo::meta::Plain(), "")                                                     \
    X(int, hp, 100, kuvo::meta::Plain(), "max hp")                                                           \
    X(int, gold, 0, kuvo::meta::Plain(), "")                                                                 \
    X(int, gold_all, 0, kuvo::meta::Plain(), "all gold, not just what's currently in players inventory")     \
    X(bool, gold_infinite, false, kuvo::meta::Plain(),                                                       \
      "will be set to true if all of the money is unlocked ")                                                \
    X(int, items, 0, kuvo::meta::Plain(), "wands,potions,actions")                                           \
    X(int, projectiles_shot, 0, kuvo::meta::Plain(), "player, how many projectiles shot?")                   \
    X(int, kicks, 0, kuvo::meta::Plain(), "player, kick count")

// One type serves for a single run, for the best values and for the totals, so a member added for
// the run also appears in GlobalStats' highest and global records and in the session's
// biome_baseline.
class GameStats : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(GameStats, GAME_STATS_MEMBERS)
};
// Stands outside the class and ahead of GLOBAL_STATS_MEMBERS, the first list with GameStats as a
// member type. It marks the record as a listed value, whereas ConfigItemStats below is marked as a
// listed element.
KUVO_LISTED_AS(GameStats, ::kuvo::kListedValue);

// The map type is wrapped in parentheses because the preprocessor would split it at its comma and
// pass X six arguments instead of five. The two DEBUG members are marked NoSerialize and so stay
// out of the statistics file. KEY_VALUE_STATS is the map behind IncrementStatCounter and
// GetStatCounter, so its keys are whatever names the callers pass.
#define GLOBAL_STATS_MEMBERS(X)                                                                              \
    X(int, STATS_VERSION, 3, kuvo::meta::Plain(), "used to help with stats parsing")                         \
    X(int, DEBUG_HOW_MANY_TIMES_DONE, 0, kuvo::meta::NoSerialize(), "debug tracker")                         \
    X(bool, DEBUG_IS_ON, false, kuvo::meta::NoSerialize(), "is debug on")                                    \
    X(bool, session_dead, false, kuvo::meta::Plain(), "is player dead?")                                     \
    X((std::map<std::string, int>), KEY_VALUE_STATS, {}, kuvo::meta::Custom(XmlCustomMap<int>),              \
      "tracks causes and counts")                                                                            \
    X(GameStats, session, GameStats(), kuvo::meta::Object(), "the current run stats")                        \
    X(GameStats, highest, GameStats(), kuvo::meta::Object(), "stores the highest values of each")            \
    X(GameStats, global, GameStats(), kuvo::meta::Object(), "stores the total value of each")

// Holds its three GameStats and the counter map by value, so copying it, as GetGlobalStatsRecord
// does, gives a snapshot that later changes to the live record do not reach.
class GlobalStats : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(GlobalStats, GLOBAL_STATS_MEMBERS)
};

namespace impl {

// The totals and the maps are separate members and the list derives neither from the other:
// death_map and kill_map split counts by name, while deaths and kills are plain numbers. Both map
// types need the parentheses around their comma.
#define CONFIG_STATS_MEMBERS(X)                                                                              \
    X(int, deaths, 0, kuvo::meta::Plain(), "total deaths (by whom ever)")                                    \
    X(int, player_kills, 0, kuvo::meta::Plain(), "how many times has killed player")                         \
    X(int, player_projectile_count, 0, kuvo::meta::Plain(), "how many times has projectiles been fired")     \
    X((std::map<std::string, int>), death_map, {}, kuvo::meta::Custom(XmlCustomMap<int>),                    \
      "tracks causes and counts")                                                                            \
    X(int, kills, 0, kuvo::meta::Plain(), "how many kills to we have all together")                          \
    X((std::map<std::string, int>), kill_map, {}, kuvo::meta::Custom(XmlCustomMap<int>),                     \
      "tracks who we've killed and how many times")

// GetKillStats keeps one of these for each file path, and FlushStatsFiles writes it back under the
// root "Stats".
class ConfigStats : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigStats, CONFIG_STATS_MEMBERS)
};

// Both members start empty: the position at the vector's own default and the name as an empty
// string.
#define CONFIG_ITEM_STATS_MEMBERS(X)                                                                         \
    X(kuvo::math::CVector2<float>, pos, {}, kuvo::meta::Custom(XmlCustomVector2<float>), "")                 \
    X(std::string, name, "", kuvo::meta::Plain(), "")

class ConfigItemStats : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigItemStats, CONFIG_ITEM_STATS_MEMBERS)
};

} // namespace impl

// Namespace impl is closed above and reopened below so that these two macros expand at global
// scope, which is why they spell out impl:: in the type. They also have to precede
// CONFIG_PLAYER_STATS_MEMBERS, which stores a vector of this type.
KUVO_TYPE_NAME(impl::ConfigItemStats, "class impl::ConfigItemStats");
KUVO_LISTED_AS(impl::ConfigItemStats, ::kuvo::kListedElement);

namespace impl {

// BUILD_NAME's default is a literal, so it stays the same until this line is edited. item_map is a
// vector despite its name: it keeps the order of its entries and can hold the same item name more
// than once. biomes_visited is a real map, with one entry per biome name.
#define CONFIG_PLAYER_STATS_MEMBERS(X)                                                                       \
    X(std::string, BUILD_NAME, "Tolvek-Early-Access-Build-Oct  1 2019-15:20:17", kuvo::meta::Plain(),        \
      "build name from the macro")                                                                           \
    X(GameStats, stats, GameStats(), kuvo::meta::Object(), "stores sessions stats")                          \
    X(GameStats, biome_baseline, GameStats(), kuvo::meta::Object(),                                          \
      "stores biome baseline for sessions stats")                                                            \
    X(std::vector<impl::ConfigItemStats>, item_map, {},                                                      \
      kuvo::meta::Custom(XmlCustomTypedVector<impl::ConfigItemStats>),                                       \
      "just a map of all the items picked up")                                                               \
    X((std::map<std::string, int>), biomes_visited, {}, kuvo::meta::Custom(XmlCustomMap<int>),               \
      "tracks biomes visited, second value is how many times, but that bugs out with save/load")

// Its stats member supplies the run values that the shorter RecordDailyRun overload copies through
// GetPlayerStatsRecord.
class ConfigPlayerStats : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(ConfigPlayerStats, CONFIG_PLAYER_STATS_MEMBERS)
};

} // namespace impl
