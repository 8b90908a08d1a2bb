/*
 * Keeps the shot state and the shot effects as function-local statics, created on first use, so
 * all callers share the same objects.
 */
#include "component_updators/wands/gun_shot_state.h"

void GunShotState::AddRecord(ShotScriptRecord record)
{
    script_records.push_back(std::move(record));
}

void GunShotState::RegisterAction(const ConfigGunActionInfo& action)
{
    registered_actions.push_back(action);
}

GunShotState& GetGunShotState()
{
    static GunShotState state;
    return state;
}

ConfigGunShotEffects& GetGunShotEffects()
{
    static ConfigGunShotEffects effects;
    return effects;
}
