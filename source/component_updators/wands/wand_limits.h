#pragma once
// The hard limits of a wand's numbers from outside data (entity files, saves, mods): a value outside
// them is refused with one log line naming the entity's file and the member, and the member goes back
// to its default. The child actions a wand brings are capped by WAND_CHILD_ACTIONS_MAX.

#include <string>

class AbilityComponent;

// The most child actions one wand adds when it is made (a tunable).
extern int WAND_CHILD_ACTIONS_MAX;

// Puts every number of the ability that is outside its limit back to its default (logged, naming
// `file`); true when all were within.
bool KeepWandNumbersWithinLimits(AbilityComponent& ability, const std::string& file);
