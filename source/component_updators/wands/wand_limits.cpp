/*
 * Checks a wand's numbers one by one against fixed ranges and repairs those that fail. One
 * template does the test, the log line and the reset for whole and fractional members alike. The
 * caller's component is changed in place, and the result only tells whether anything had to be
 * reset.
 */
#include "component_updators/wands/wand_limits.h"

#include "components/wands/ability_component.h"
#include "utils/logger/logger.h"

#include <cmath>

int WAND_CHILD_ACTIONS_MAX = 256;

namespace {

// Mana, its charge per second and the frame counts stay within what a float counts exactly and a
// frame counter reaches in a long session.
constexpr double kLargestMana = 1.0e6;
constexpr double kLongestFrames = 1.0e6;

template <typename T>
bool KeepWithin(T& value, double lowest, double highest, T fallback, const char* member,
                const std::string& file)
{
    const double number = static_cast<double>(value);
    // NaN and the infinities are refused by the finite test. Both ends of the range are allowed,
    // so a mana_max of 0 passes while -5 is logged and replaced.
    if (std::isfinite(number) && number >= lowest && number <= highest) {
        return true;
    }
    logger_warning << "Warning - " << file << " - AbilityComponent " << member << "=" << value
                   << " refused (outside [" << lowest << ", " << highest << "]): kept " << fallback << "\n";
    value = fallback;
    return false;
}

} // namespace

bool KeepWandNumbersWithinLimits(AbilityComponent& ability, const std::string& file)
{
    // The fallbacks come from a freshly built component, so they follow the class's own defaults.
    const AbilityComponent defaults;
    bool within = true;
    // The &= form runs every check even after one has failed. A chain of && would stop at the
    // first bad number and leave the later ones unrepaired.
    within &= KeepWithin(ability.mana, -kLargestMana, kLargestMana, defaults.mana, "mana", file);
    within &= KeepWithin(ability.mana_max, 0.0, kLargestMana, defaults.mana_max, "mana_max", file);
    within &= KeepWithin(ability.mana_charge_speed, -kLargestMana, kLargestMana, defaults.mana_charge_speed,
                         "mana_charge_speed", file);
    within &= KeepWithin(ability.reload_time_frames, 0.0, kLongestFrames, defaults.reload_time_frames,
                         "reload_time_frames", file);
    within &= KeepWithin(ability.gun_config.reload_time, 0.0, kLongestFrames, defaults.gun_config.reload_time,
                         "gun_config.reload_time", file);
    within &= KeepWithin(ability.gun_config.actions_per_round, 0.0, 1000.0,
                         defaults.gun_config.actions_per_round, "gun_config.actions_per_round", file);
    within &= KeepWithin(ability.gun_config.deck_capacity, 0.0, 1000.0, defaults.gun_config.deck_capacity,
                         "gun_config.deck_capacity", file);
    within &= KeepWithin(ability.gunaction_config.fire_rate_wait, 0.0, kLongestFrames,
                         defaults.gunaction_config.fire_rate_wait, "gunaction_config.fire_rate_wait", file);
    return within;
}
