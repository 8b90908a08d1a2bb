#pragma once
// GunShotState: the one wand shot in progress, from its start through the gun script's calls to its firing.
// The script's C functions write it, the ability system reads it. A shot belongs to the wand that opened
// it: records and registrations that arrive while no shot is open (a script call outside a shot) are
// dropped, and a shot opened by another wand starts clean, so nothing of one shot reaches another.
// Main thread only.

#include "components/common/config_gun_action_info.h"
#include "components/wands/config_gun.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What one call of the gun script added to the shot.
enum class ShotRecordKind : int32_t {
    kBeginProjectile = 0,
    kEndProjectile = 1,
    kBeginTriggerHitWorld = 2,
    kBeginTriggerTimer = 3,
    kBeginTriggerDeath = 4,
    kEndTrigger = 5,
    kSetProjectileConfigs = 6,
    kWord = 7,
};

struct ShotScriptRecord
{
    ShotRecordKind kind = ShotRecordKind::kBeginProjectile;
    std::string entity_file;
    ConfigGunActionInfo config;
    int32_t frames = 0;
};

struct GunShotState
{
    int32_t reload_request = 0;
    bool shooter_is_player = false;
    bool not_enough_mana = false;
    bool action_used_up = false;
    bool mana_exhausted = false;
    int32_t card_count = 0;
    std::vector<std::pair<uint32_t, int32_t>> uses_changes;
    std::vector<ConfigGunActionInfo> registered_actions;
    std::vector<ShotScriptRecord> script_records;
    std::vector<std::string> word_instructions;
    // The wand (entity id) whose shot is open; 0 while none is.
    uint32_t open_shot_wand = 0;

    bool IsShotOpen() const { return open_shot_wand != 0; }
    // Opens the shot of the wand; a shot of another wand left open is dropped with its records.
    void OpenShot(uint32_t wand);
    // After the firing: nothing more belongs to the shot.
    void CloseShot();
    // Appends a record of the shot; nothing while no shot is open.
    void AddRecord(ShotScriptRecord record);
    void RegisterAction(const ConfigGunActionInfo& action);
};

GunShotState& GetGunShotState();
// The shot effects the gun script registered last.
ConfigGunShotEffects& GetGunShotEffects();
