/*
 * Turns the flat list of script records into projectiles with nested triggers. BuildLevel calls
 * itself at each begin record and returns at the next end on its level, and the shared index
 * carries the reading place between the calls.
 */
#include "component_updators/wands/shot_assembly.h"

#include "utils/logger/logger.h"

namespace {

std::vector<ProjectileTrigger>* TriggerList(ShotProjectile* owner, ShotRecordKind kind)
{
    if (!owner) {
        return nullptr;
    }
    switch (kind) {
    case ShotRecordKind::kBeginTriggerHitWorld:
        return &owner->triggers.hit_world_triggers;
    case ShotRecordKind::kBeginTriggerTimer:
        return &owner->triggers.timer_triggers;
    default:
        return &owner->triggers.death_triggers;
    }
}

void BuildLevel(const std::vector<ShotScriptRecord>& records, size_t& index, ShotProjectile* owner,
                std::vector<ShotProjectile>& list, std::vector<std::string>* words)
{
    while (index < records.size()) {
        const ShotScriptRecord& record = records[index++];
        switch (record.kind) {
        case ShotRecordKind::kBeginProjectile: {
            ShotProjectile projectile;
            projectile.entity_file = record.entity_file;
            BuildLevel(records, index, &projectile, list, words);
            // Added only once its end record is read, because its triggers must be gathered before
            // the copy is made. The inner call shares list, so a config record inside the
            // projectile reaches those already finished, not this one.
            list.push_back(projectile);
            break;
        }
        case ShotRecordKind::kBeginTriggerHitWorld:
        case ShotRecordKind::kBeginTriggerTimer:
        case ShotRecordKind::kBeginTriggerDeath: {
            ProjectileTrigger trigger;
            trigger.frames = record.kind == ShotRecordKind::kBeginTriggerTimer ? record.frames : 0;
            trigger.active = true;
            BuildLevel(records, index, nullptr, trigger.projectiles, words);
            // A trigger outside any projectile has nothing to ride on and is dropped with its projectiles.
            std::vector<ProjectileTrigger>* triggers = TriggerList(owner, record.kind);
            if (triggers && !trigger.projectiles.empty()) {
                triggers->push_back(trigger);
            }
            break;
        }
        case ShotRecordKind::kSetProjectileConfigs:
            // Reaches each projectile finished so far in this list, but none inside a trigger,
            // which has its own list. For begin a, end, config, begin b, end, only a gets the
            // values.
            for (ShotProjectile& projectile : list) {
                projectile.action_values.CopyFrom(record.config);
            }
            break;
        case ShotRecordKind::kWord:
            logger << record.entity_file << "\n";
            if (words) {
                words->push_back(record.entity_file);
            }
            break;
        case ShotRecordKind::kEndProjectile:
        case ShotRecordKind::kEndTrigger:
            return;
        }
    }
}

} // namespace

void BuildShotProjectiles(const std::vector<ShotScriptRecord>& records, size_t& index, ShotProjectile* owner,
                          std::vector<ShotProjectile>& list)
{
    BuildLevel(records, index, owner, list, nullptr);
}

std::vector<ShotProjectile> AssembleShot(const std::vector<ShotScriptRecord>& records,
                                         std::vector<std::string>& words)
{
    std::vector<ShotProjectile> list;
    size_t index = 0;
    // An end record without a begin makes BuildLevel return early, and the loop resumes after it.
    // Each call consumes at least one record, so the loop ends.
    while (index < records.size()) {
        BuildLevel(records, index, nullptr, list, &words);
    }
    return list;
}
