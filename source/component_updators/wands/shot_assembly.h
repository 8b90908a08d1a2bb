#pragma once
// The shot assembly: the flat records of a gun script's shot become a tree of shot projectile records,
// each with its entity file, action values and triggers, nested to any depth.

#include "component_updators/wands/gun_shot_state.h"
#include "components/projectiles/projectile_triggers.h"

#include <cstddef>
#include <vector>

// Reads records from `index` on, appending projectiles to `list` and triggers to `owner` (may be null),
// until the end of the current level or of the records.
void BuildShotProjectiles(const std::vector<ShotScriptRecord>& records, size_t& index, ShotProjectile* owner,
                          std::vector<ShotProjectile>& list);
// The whole assembly: every pass over the records until they are used up.
std::vector<ShotProjectile> AssembleShot(const std::vector<ShotScriptRecord>& records,
                                         std::vector<std::string>& words);
