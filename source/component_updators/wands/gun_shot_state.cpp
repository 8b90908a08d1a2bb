#include "component_updators/wands/gun_shot_state.h"

void GunShotState::OpenShot(uint32_t wand)
{
    if (open_shot_wand != wand) {
        script_records.clear();
        uses_changes.clear();
    }
    open_shot_wand = wand;
}

void GunShotState::CloseShot()
{
    script_records.clear();
    registered_actions.clear();
    open_shot_wand = 0;
}

void GunShotState::AddRecord(ShotScriptRecord record)
{
    if (IsShotOpen()) {
        script_records.push_back(std::move(record));
    }
}

void GunShotState::RegisterAction(const ConfigGunActionInfo& action)
{
    if (IsShotOpen()) {
        registered_actions.push_back(action);
    }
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
