// The director's situation model: the music energy, the music-wanted and combat flags, and the fights
// that the damage and explosion messages report.

#include "audio/music_director.h"
#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/audio/music_energy_affector_component.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/queries/entity_queries.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

bool IsPlayer(const ZEF::Entity* entity)
{
    return entity && IsPlayerEntity(entity);
}

// A creature counts here when it has a genome component and a damage model with max_hp above 0.18,
// so smaller life neither starts nor holds music. A null entity gives false, which lets the damage
// handler pass its entity unchecked.
bool IsMusicEnemy(ZEF::EntityManager& entities, ZEF::Entity* entity)
{
    if (!entity || !entities.GetFirstComponent<GenomeDataComponent>(entity)) {
        return false;
    }
    const DamageModelComponent* damage = entities.GetFirstComponent<DamageModelComponent>(entity);
    return damage && damage->max_hp > 0.18f;
}

// Turns a stored id into a usable pointer. Id 0 means no entity, and a killed entity gives null
// just like an unknown one, so callers need one null test. A null manager is accepted too.
ZEF::Entity* LiveEntity(ZEF::EntityManager* entities, uint32_t id)
{
    ZEF::Entity* entity = entities && id != 0 ? entities->GetEntity(static_cast<int32_t>(id)) : nullptr;
    return entity && !entity->IsKilled() ? entity : nullptr;
}

float Distance(const ZEF::Entity* entity, float x, float y)
{
    const float dx = entity->GetPosition().x - x;
    const float dy = entity->GetPosition().y - y;
    return std::sqrt(dx * dx + dy * dy);
}

// The rect is x, y, width, height, not two corners, and the edges count as inside. With rect {0,
// 0, 400, 200} and grow 32, x passes from -32 to 432 and y from -32 to 232.
bool InRect(float x, float y, const float rect[4], float grow)
{
    return x >= rect[0] - grow && x <= rect[0] + rect[2] + grow && y >= rect[1] - grow &&
           y <= rect[1] + rect[3] + grow;
}

// Takes the minimum and maximum corners, unlike the camera rect. A component type without a buffer
// yields an empty list, so callers can loop over the result without a check.
template <typename C>
std::vector<ZEF::Entity*> EntitiesInBox(ZEF::EntityManager& entities, float x0, float y0, float x1, float y1)
{
    ZEF::ComponentBufferBase* buffer = entities.GetComponentBuffer(GetComponentTypeId<C>());
    return buffer ? buffer->CollectEntitiesInBox({x0, y0}, {x1, y1}) : std::vector<ZEF::Entity*>();
}

} // namespace

// [SECTION] Messages

void GameMusicImpl::HandleMessage(ZEF::Entity* entity, Message_DamageReceived* message)
{
    // The manager may be null here: LiveEntity then returns null, and the enemy branch tests the
    // pointer before it is dereferenced.
    ZEF::EntityManager* entities = mWorld->GetEntities();
    ZEF::Entity* attacker = LiveEntity(entities, message->entity_thats_responsible);
    const int32_t frame = mWorld->GetFrame();
    if (IsPlayer(entity)) {
        // Self-inflicted damage is left out. An attacker that is null, because the id was 0 or its
        // owner is already dead, still counts as a hit on the player.
        if (attacker != entity) {
            mPlayerDamagedFrame = frame;
            // Keeps the worst hit of the current spell. UpdateEnergy sets it back to 0 once 120
            // frames pass without a new hit.
            mMaxDamage = std::max(mMaxDamage, message->damage);
        }
    } else if (IsPlayer(attacker) && entities && IsMusicEnemy(*entities, entity)) {
        mEnemyDamagedFrame = frame;
    }
}

void GameMusicImpl::HandleMessage(ZEF::Entity* /*entity*/, Message_Explosion* message)
{
    if (mDisabled) {
        return;
    }
    const float x = message->position.x;
    const float y = message->position.y;
    float camera[4];
    mWorld->GetCameraRect(camera);
    // A blast must be in fog of at most 128, have a radius above 32, lie within 32 units of the
    // camera rect and beat the largest radius held so far. After a radius of 60, one of 50 changes
    // nothing and does not renew the frame stamp; UpdateEnergy reopens the gate by zeroing the
    // maximum.
    if (mWorld->SampleFog(x, y) > 128.0f || message->radius <= 32.0f ||
        message->radius <= mMaxExplosionRadius || !InRect(x, y, camera, 32.0f)) {
        return;
    }
    mMaxExplosionRadius = message->radius;
    mExplosionFrame = mWorld->GetFrame();
}

// [SECTION] The energy step

void GameMusicImpl::SetEnergyParameter()
{
    mAudio->SetAudioEventParameter(mCurrent.handle, "energy", mEnergy);
}

// Stamps frames instead of returning a result; UpdateEnergy compares the stamps with the current
// frame, so an enemy keeps its effect for a while after it drops out of these tests.
void GameMusicImpl::ScanCreatures(int32_t frame, const float camera[4])
{
    ZEF::EntityManager* entities = mWorld->GetEntities();
    const std::vector<ZEF::Entity*>* mortals = entities ? entities->GetEntitiesWithTag("mortal") : nullptr;
    if (!mortals) {
        return;
    }
    const float cx = camera[0] + camera[2] * 0.5f;
    const float cy = camera[1] + camera[3] * 0.5f;
    // Both distance limits derive from half the virtual width. At a width of 400, half is 200:
    // creatures must be under 240 from the camera centre, and enemies under 180 from the player.
    const float half = mWorld->GetTunables().virtual_resolution_x * 0.5f;
    for (ZEF::Entity* creature : *mortals) {
        const float x = creature->GetPosition().x;
        const float y = creature->GetPosition().y;
        if (creature->IsKilled() || !InRect(x, y, camera, 0.0f) ||
            Distance(creature, cx, cy) >= half * 1.2f) {
            continue;
        }
        const AnimalAIComponent* ai = entities->GetFirstComponent<AnimalAIComponent>(creature);
        if (!ai) {
            continue;
        }
        const bool visible = mWorld->SampleFog(x, y) <= 230.0f;
        // Being near is not enough: the creature's greatest prey must be a living player. Fog
        // plays no part in the near stamp, while the stronger alert stamp also needs a flier in
        // fog of at most 230.
        if (IsMusicEnemy(*entities, creature) && IsPlayer(LiveEntity(entities, ai->mGreatestPrey)) &&
            Distance(creature, mPlayerPos[0], mPlayerPos[1]) < half * 0.9f) {
            mEnemyNearFrame = frame;
            if (ai->can_fly && visible) {
                mEnemyAlertFrame = frame;
            }
        }
    }
}

// Counts distinct shooters, not projectiles: three shots from one creature near the player give 1.
// The caller must have checked the entity manager, because it is dereferenced below without a
// test.
int32_t GameMusicImpl::CountShooters(int32_t frame, ZEF::Entity* player)
{
    mShooters.clear();
    ZEF::EntityManager* entities = mWorld->GetEntities();
    // The first two seconds of a track report no shooters, as does a step without a track or
    // player. The set is cleared before this return, so no ids remain from an earlier step.
    if (!player || mCurrent.handle == -1 || mWorld->GetPlatformTime() - mMusicStartTime < 2.0) {
        return 0;
    }
    const float px = player->GetPosition().x;
    const float py = player->GetPosition().y;
    for (ZEF::Entity* projectile :
         EntitiesInBox<ProjectileComponent>(*entities, px - 48, py - 48, px + 48, py + 48)) {
        const ProjectileComponent* component = entities->GetFirstComponent<ProjectileComponent>(projectile);
        const int32_t shooter = component ? static_cast<int32_t>(component->mWhoShot) : 0;
        // Projectiles without a known shooter and the player's own shots are ignored.
        if (shooter != 0 && shooter != player->mId) {
            mProjectileNearFrame = frame;
            mLastShooterId = shooter;
            mShooters.insert(shooter);
        }
    }
    return static_cast<int32_t>(mShooters.size());
}

// Folds the affectors into the caller's energy and rise by maximum, so the order of entities does
// not matter and a weak affector cannot lower what another one set.
void GameMusicImpl::ApplyAffectors(const float camera[4], float& energy, float& rise)
{
    ZEF::EntityManager* entities = mWorld->GetEntities();
    const float grow = 1024.0f;
    for (ZEF::Entity* entity : EntitiesInBox<MusicEnergyAffectorComponent>(
             *entities, camera[0] - grow, camera[1] - grow, camera[0] + camera[2] + grow,
             camera[1] + camera[3] + grow)) {
        const MusicEnergyAffectorComponent* affector =
            entities->GetFirstComponent<MusicEnergyAffectorComponent>(entity);
        const float x = entity->GetPosition().x;
        const float y = entity->GetPosition().y;
        if (!affector || mWorld->SampleFog(x, y) > static_cast<float>(affector->fog_of_war_threshold)) {
            continue;
        }
        // With a fade range, the target shrinks linearly with distance from the player: target
        // 0.8, range 200 and distance 50 give 0.8 * 150 / 200 = 0.6. For a positive target the
        // value is negative past the range, and the maximum below discards it. Without a range,
        // the affector works at full value while within 32 units of the camera rect.
        float value = affector->energy_target;
        if (affector->fade_range > 0.0f) {
            value = affector->energy_target *
                    (affector->fade_range - Distance(entity, mPlayerPos[0], mPlayerPos[1])) /
                    affector->fade_range;
        } else if (!InRect(x, y, camera, 32.0f)) {
            continue;
        }
        energy = std::max(energy, value);
        mMusicWanted = mMusicWanted || affector->trigger_danger_music;
        rise = std::max(rise, affector->energy_lerp_up_speed_multiplier);
    }
}

// Has to run after ApplyAffectors, since a marker replaces the energy instead of taking the
// maximum. A 0.5 marker thus pulls an affector's 0.9 down to 0.5.
void GameMusicImpl::ApplyMarkers(const float camera[4], float& energy, float& rise)
{
    ZEF::EntityManager* entities = mWorld->GetEntities();
    const kuvo::math::CVector2<float> min(camera[0] - 512.0f, camera[1] - 512.0f);
    const kuvo::math::CVector2<float> max(camera[0] + camera[2] + 512.0f, camera[1] + camera[3] + 512.0f);
    // The order is the priority: the first tag found in the box ends the search. The -1 entry is a
    // sentinel, so that marker asks for music but leaves energy and rise as they were.
    const std::pair<const char*, float> markers[] = {
        {"music_energy_100", 1.0f}, {"music_energy_050", 0.5f}, {"music_energy_000", -1.0f}};
    for (const auto& [tag, value] : markers) {
        std::vector<ZEF::Entity*> found;
        entities->GetEntitiesWithTagInBox(tag, min, max, found);
        if (found.empty()) {
            continue;
        }
        mMusicWanted = true;
        if (value >= 0.0f) {
            energy = value;
            rise = std::max(rise, 2.0f);
        }
        return;
    }
}

// Rebuilds the flags and the raw energy from zero on each call, then moves mEnergy one step
// towards the result. Anything that must outlast a frame lives in the stamps and maxima.
void GameMusicImpl::UpdateEnergy()
{
    const int32_t frame = mWorld->GetFrame();
    const MusicTunables& tunables = mWorld->GetTunables();
    float camera[4];
    mWorld->GetCameraRect(camera);
    float energy = 0.0f;
    float rise = 1.0f;
    mCombat = false;
    mMusicWanted = false;
    ZEF::EntityManager* entities = mWorld->GetEntities();
    const std::vector<ZEF::Entity*>* players =
        entities ? entities->GetEntitiesWithTag("player_unit") : nullptr;
    ZEF::Entity* player = players && !players->empty() ? players->front() : nullptr;
    // Without a player the last known position stays, and the affector distances and the biome
    // lookup in UpdateMusicState go on using it.
    if (player) {
        mPlayerPos[0] = player->GetPosition().x;
        mPlayerPos[1] = player->GetPosition().y;
    }
    int32_t shooters = 0;
    if (entities) {
        ScanCreatures(frame, camera);
        shooters = CountShooters(frame, player);
    }
    // CountShooters must run first, because it refreshes both the stamp and the last shooter
    // tested here. Once that shooter is dead, or no foreign projectile came near for 240 frames,
    // the count drops to 0; until then it holds its peak.
    if (frame - mProjectileNearFrame > 240 || !LiveEntity(entities, static_cast<uint32_t>(mLastShooterId))) {
        mShooterCount = 0;
        shooters = 0;
    }
    mShooterCount = std::max(mShooterCount, shooters);
    if (entities) {
        ApplyAffectors(camera, energy, rise);
        ApplyMarkers(camera, energy, rise);
    }
    // Counts consecutive steps with a recent alert. The 31st one starts stamping mLongAlertFrame,
    // and a gap of 10 frames starts the count over.
    mAlertFrames = frame - mEnemyAlertFrame < 10 ? mAlertFrames + 1 : 0;
    if (mAlertFrames > 30) {
        mLongAlertFrame = frame;
    }
    const bool hunted = frame - mEnemyNearFrame < 120;
    const bool hurt = frame - mPlayerDamagedFrame < 120;
    const bool near_now = frame - mEnemyNearFrame < 10;
    const bool alert_now = frame - mEnemyAlertFrame < 10;
    const bool hit_enemy = frame - mEnemyDamagedFrame < 60;
    const bool long_alert = frame - mLongAlertFrame < 60 || hit_enemy;
    // Shots and explosions raise the energy only while an enemy was near or the player was hurt in
    // the last 120 frames.
    const bool in_fight = hunted || hurt;
    const bool shot_at = in_fight && mShooterCount > 0;
    const bool explosion = in_fight && frame - mExplosionFrame < 180;
    if (frame - mEnemyAlertFrame < 120) {
        energy = std::max(energy, 0.5f);
        rise = std::max(rise, 2.0f);
    }
    if (shot_at) {
        // One shooter gives 0.5, two or more give the full 1.0.
        energy = std::max(energy, std::min(mShooterCount * 0.5f, 1.0f));
        rise = std::max(rise, 2.0f);
    }
    if (explosion) {
        // A radius of 40 or more gives full energy and 36 gives 0.9. The rise of 8 makes the climb
        // much steeper than the 2 used for other threats.
        energy = std::max(energy, std::min(mMaxExplosionRadius / 40.0f, 1.0f));
        rise = std::max(rise, 8.0f);
    } else {
        mMaxExplosionRadius = 0.0f;
    }
    if (hurt && mMaxDamage > 0.4f) {
        // Any damage that passes the 0.4 gate ends up at 1.0: 0.5 * 3 is 1.5, cut to 1.0.
        energy = std::max(energy, std::max(std::min(mMaxDamage * 3.0f, 1.0f), 0.5f));
        rise = std::max(rise, 2.0f);
    } else if (!hurt) {
        mMaxDamage = 0.0f;
    }
    // The cooldown that Faded sets holds back the weaker reasons, a hit enemy or one nearby. A
    // flying alert, player damage or incoming shots ask for music regardless of it.
    mMusicWanted = mMusicWanted ||
                   ((hit_enemy || near_now) && mWorld->GetGameTime() >= mLowEnergyTriggerAllowedTime) ||
                   alert_now || hurt || shot_at;
    mCombat = long_alert || hurt || hunted || shot_at;
    // Clearing combat as well as energy matters: StepPlaying wants combat off before it calls a
    // track calm, so this is how quietness gets a running track to fade.
    if (frame < mQuietnessEndFrame || frame < mNoMusicUntilFrame) {
        energy = 0.0f;
        mCombat = false;
    }
    if (mCurrent.handle == -1) {
        energy = 0.0f;
    }
    const float target = std::clamp(mEnergyCoeff * energy, 0.0f, 1.0f);
    // The target, not the current energy, picks the action or normal speed, and rise speeds up
    // climbing alone. Speeds are per second at 60 steps: 0.6 moves mEnergy by 0.01 per call, and
    // the clamp stops it at the target.
    float speed = target > 0.5f ? tunables.action_fade_down : tunables.normal_fade_down;
    if (target > mEnergy) {
        speed = (target > 0.5f ? tunables.action_fade_up : tunables.normal_fade_up) * rise;
    }
    mEnergy = mEnergy < target ? std::min(mEnergy + speed / 60.0f, target)
                               : std::max(mEnergy - speed / 60.0f, target);
    mLastRiseMultiplier = rise;
    mLastTarget = target;
    mLastRawEnergy = energy;
    if ((tunables.debug || tunables.debug_fades) && mWorld->GetPlatformFrame() % 90 == 0) {
        const AudioPlayParams* track = mAudio->GetEventInstance(mCurrent.handle);
        static const char* const kStates[] = {"WAITING", "PLAYING", "FADING_OUT"};
        std::ostringstream line;
        line << "Music - energy: " << static_cast<int32_t>(mEnergy * 100)
             << "  target: " << static_cast<int32_t>(target * 100)
             << " - volume: " << static_cast<int32_t>(track ? track->volume * 100 : 0) << " - "
             << kStates[std::clamp(mState, 0, 2)] << " - " << mMusicName
             << " - Music on (s): " << mMusicOnFrames / 60
             << " - Quietness left (s): " << std::max(mQuietnessEndFrame - frame, 0) / 60;
        mWorld->AddScreenLog(line.str());
    }
}
