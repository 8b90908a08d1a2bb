/*
 * Turns a finished run's record into the stored session, best and total statistics.
 * BuildDeathStats copies the run into the session, recounts its items, then folds the session into
 * the highest values and the running totals, and formats the play times last. The totals
 * accumulate, so it must be called once per run: a second call would count the same run twice.
 */
#include "persistence/end_of_run_stats.h"

#include "utils/string/string_utils.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

// Both the ceiling for totals and the gold amount that KeepHighest treats as infinite.
constexpr int kMaxCount = std::numeric_limits<int>::max();

// Totals stop at the integer maximum rather than wrap to a negative count.
int SaturatingAdd(int a, int b)
{
    // Summed in 64 bits, because overflow of a signed int is undefined behaviour and could not be
    // clamped afterwards.
    const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), kMaxCount));
}

// The text must not be empty, since its first and last characters are read; the caller checks
// this. "rat" becomes "Rat's" and "boss" becomes "Boss'".
std::string Possessive(std::string killer)
{
    killer[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(killer[0])));
    return killer + (killer.back() == 's' ? "'" : "'s");
}

void RecountItems(GameStats& session, const impl::ConfigPlayerStats& player)
{
    // Reset first, because the session may still hold an earlier run's counts.
    session.items = 0;
    session.heart_containers = 0;
    for (const impl::ConfigItemStats& item : player.item_map) {
        // Nuggets count neither as items nor as heart containers.
        if (item.name == "Gold nugget") {
            continue;
        }
        if (item.name == "Extra max health") {
            ++session.heart_containers;
        } else {
            ++session.items;
        }
    }
}

void KeepHighest(GameStats& highest, const GameStats& session, const EndOfRunFlags& flags)
{
    // Compares only y but copies the whole position, so x and y stay from the same death.
    if (session.death_pos.y > highest.death_pos.y) {
        highest.death_pos = session.death_pos;
    }
    if (flags.completed) {
        // Zero stands for no completed run yet; without this step the minimum below would stay 0
        // forever. A first completion of 1800 s stores 1800, and a later one of 1500 s lowers it
        // to 1500.
        if (highest.playtime == 0.0) {
            highest.playtime = session.playtime;
        }
        highest.playtime = std::min(highest.playtime, session.playtime);
    }
    highest.places_visited = std::max(highest.places_visited, session.places_visited);
    highest.enemies_killed = std::max(highest.enemies_killed, session.enemies_killed);
    highest.heart_containers = std::max(highest.heart_containers, session.heart_containers);
    highest.hp = std::max(highest.hp, session.hp);
    if (flags.infinite_gold || session.gold == kMaxCount) {
        // The best finite amount is left as it was, so an infinite run does not overwrite it.
        highest.gold_infinite = true;
    } else {
        highest.gold = std::max(highest.gold, session.gold);
    }
    highest.items = std::max(highest.items, session.items);
}

void AddTotals(GameStats& total, const GameStats& session, const GameStats& run, const EndOfRunFlags& flags)
{
    if (run.dead) {
        total.death_count = SaturatingAdd(total.death_count, 1);
    }
    if (!flags.infinite_gold) {
        total.gold = SaturatingAdd(total.gold, session.gold);
    }
    total.places_visited = SaturatingAdd(total.places_visited, session.places_visited);
    total.enemies_killed = SaturatingAdd(total.enemies_killed, session.enemies_killed);
    total.heart_containers = SaturatingAdd(total.heart_containers, session.heart_containers);
    total.hp = SaturatingAdd(total.hp, session.hp);
    total.items = SaturatingAdd(total.items, session.items);
    total.playtime += session.playtime;
}

} // namespace

// With a translation that returns its input, "rat|bite" gives "Rat's bite", "NULL|fire" gives
// "fire", and either one with extra "ice" is prefixed by "ice and ". A text without "|" is not
// translated.
std::string ReadableCauseOfDeath(const std::string& killed_by, const std::string& extra,
                                 const TranslateText& translate)
{
    const std::string text = kuvo::StringReplace("_", " ", killed_by);
    const std::vector<std::string> pieces = kuvo::Split("|", text);
    std::string cause = text;
    const std::string first = pieces.empty() ? std::string() : kuvo::RemoveWhiteSpace(pieces[0]);
    if (pieces.size() >= 2 && first != "NULL") {
        const std::string killer = translate(first);
        const std::string how = translate(kuvo::RemoveWhiteSpace(pieces[1]));
        // An empty translation of the killer leaves only the manner of death, which also keeps
        // Possessive from receiving an empty string.
        cause = killer.empty() ? how : Possessive(killer) + " " + how;
    } else if (!pieces.empty()) {
        cause = kuvo::RemoveWhiteSpace(first == "NULL" && pieces.size() >= 2 ? pieces[1] : first);
    }
    return extra.empty() ? cause : extra + " and " + cause;
}

std::string FormatPlaytime(double seconds)
{
    // The cast drops the fraction: 3725.9 s becomes 3725, shown as 1:02:05. Hours are not padded
    // and may exceed two digits.
    const auto s = static_cast<int64_t>(seconds);
    char text[64];
    std::snprintf(text, sizeof(text), "%lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 - 60 * (s / 3600)), static_cast<long long>(s % 60));
    return text;
}

void BuildDeathStats(GlobalStats& global, const impl::ConfigPlayerStats& player, const EndOfRunFlags& flags,
                     const TranslateText& translate)
{
    const GameStats& run = player.stats;
    GameStats& session = global.session;
    global.DEBUG_IS_ON = flags.stats_disabled;
    session.dead = run.dead;
    session.world_seed = run.world_seed;
    session.killed_by_extra = run.killed_by_extra;
    session.killed_by = ReadableCauseOfDeath(run.killed_by, run.killed_by_extra, translate);
    session.death_pos = run.death_pos;
    session.playtime = run.playtime;
    session.playtime_str = run.playtime_str;
    session.places_visited = run.places_visited;
    session.enemies_killed = run.enemies_killed;
    // Must come before the two steps below, which read the session's item and heart container
    // counts.
    RecountItems(session, player);
    KeepHighest(global.highest, session, flags);
    AddTotals(global.global, session, run, flags);
    // Formatted only now, since the steps above may have changed both play times.
    global.highest.playtime_str = FormatPlaytime(global.highest.playtime);
    global.global.playtime_str = FormatPlaytime(global.global.playtime);
}
