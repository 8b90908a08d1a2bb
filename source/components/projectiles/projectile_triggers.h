#pragma once
// ProjectileTriggers: the projectiles a projectile launches when its timer runs out, when it hits the
// world and when it dies. Each trigger carries shot projectile records, which carry triggers of their
// own, so the tree nests to any depth; copies are deep.

#include "components/common/config_gun_action_info.h"
#include "utils/any/value_type_info.h"

#include <string>
#include <vector>

struct ShotProjectile;

struct ProjectileTrigger
{
    std::vector<ShotProjectile> projectiles;
    int frames = 0;
    bool active = false;
};

struct ProjectileTriggers
{
    std::vector<ProjectileTrigger> timer_triggers;
    std::vector<ProjectileTrigger> hit_world_triggers;
    std::vector<ProjectileTrigger> death_triggers;
};

// One projectile of a shot: its entity file, the action values the launch applies to it, and its
// triggers.
struct ShotProjectile
{
    std::string entity_file;
    ConfigGunActionInfo action_values;
    ProjectileTriggers triggers;
};

KUVO_VALUE_TYPE(ProjectileTriggers, "struct ProjectileTriggers");
