#pragma once
// GunShotState: the one wand shot in progress, from its start through the gun script's calls to its firing.
// The script's C functions write it, the ability system reads it. Records that a script makes between two
// shots (a deck rebuild, a modder's call) wait for the next firing, which assembles them with its own;
// the registered actions live until the next shot start or draw empties them. Main thread only.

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

    // Appends a record for the next firing.
    void AddRecord(ShotScriptRecord record);
    void RegisterAction(const ConfigGunActionInfo& action);
};

GunShotState& GetGunShotState();
// The shot effects the gun script registered last.
ConfigGunShotEffects& GetGunShotEffects();
