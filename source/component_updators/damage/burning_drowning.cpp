// A burning body keeps scattering flames over itself until its fire time runs out or liquid around it
// smothers the fire; lungs empty without air and fill again with it, and an empty pair drowns.

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/damage/damage_model_system.h"
#include "component_updators/damage/damage_step.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/character_data_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr int32_t kFireStrengthMax = 100;
// The fire strength given whenever the burning state flips, in either direction.
constexpr int32_t kFireStrengthOnChange = 50;
constexpr int32_t kSoakPerLiquidTry = 3;
constexpr const char* kBubbleFile = "data/entities/particles/gas_bubble.xml";

// Offsets from the entity position; the defaults, 5 wide and 14 high, serve bodies without a
// CharacterDataComponent.
struct FlameBox
{
    float min_x = -2.5f;
    float max_x = 2.5f;
    float min_y = -7.0f;
    float max_y = 7.0f;
};

FlameBox FlameBoxOf(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    FlameBox box;
    if (auto* data = manager->GetFirstComponent<CharacterDataComponent>(entity)) {
        const int32_t frame = DamageGameFrame();
        box.min_x = data->collision_aabb_min_x.Get(frame);
        box.max_x = data->collision_aabb_max_x.Get(frame);
        box.min_y = data->collision_aabb_min_y.Get(frame);
        box.max_y = data->collision_aabb_max_y.Get(frame);
    }
    return box;
}

// Shared by the fire and drowning damage, which can recur each frame; the zero multiplier asks for
// no blood.
Damage QuietRecord(ZEF::Entity* entity)
{
    Damage damage;
    damage.position = entity->GetPosition();
    damage.blood_count_multiplier = 0.0f;
    return damage;
}

// The flames of one frame; returns whether any try found or made a flame, and adds to soak.
bool ScatterFlames(ZEF::Entity* entity, const DamageModelComponent& c, const FlameBox& box, int32_t& soak)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const CellFactory* materials = grid::GetMaterialRegistry();
    if (!world || !materials) {
        return false;
    }
    const int32_t spark = materials->GetType("spark");
    grid::GridRandomUtility& random = GetDamageContext().random;
    bool hit = false;
    for (int32_t i = 0; i < c.fire_how_much_fire_generates; ++i) {
        const int32_t x =
            static_cast<int32_t>(entity->GetPosition().x + random.RandomFloat(box.min_x, box.max_x));
        const int32_t y =
            static_cast<int32_t>(entity->GetPosition().y + random.RandomFloat(box.min_y, box.max_y));
        grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
        // Empty places get a new spark cell. If the material is unknown its id is negative and
        // nothing is created, but flames already there still count.
        if (!cell && spark >= 0) {
            cell = world->CreateCell(x, y, spark, true);
        }
        if (cell && cell->IsOnFire()) {
            hit = true;
            // Any fire cell met here loses this flag, including flames that something else had
            // lit.
            if (cell->GetCellKind() == grid::kCellTypeFire) {
                static_cast<grid::CFireCell*>(cell)->mIgnitesDamageModels = 0;
            }
        } else if (cell && cell->GetCellKind() == grid::kCellTypeLiquid) {
            soak += kSoakPerLiquidTry;
        }
    }
    return hit;
}

// A stain doubles the burn-down to 2 frames per update, and oil takes it back to 1: with 60 frames
// left, a stained body burns for 30 updates, an oiled one for 60.
void BurnDown(ZEF::EntityManager* manager, ZEF::Entity* entity, DamageModelComponent& c)
{
    auto* status = manager->GetFirstComponent<StatusEffectDataComponent>(entity);
    int32_t decrement = 1;
    if (HasAnyStainStatusEffect(status)) {
        decrement = 2;
        if (IsStainEffectActive(status, kOiledStain)) {
            decrement -= 1;
        }
    }
    c.mFireFramesLeft -= decrement;
}

} // namespace

// Fire lives by two counters: mFireFramesLeft, the time left, and mFireProbability, a strength
// that flames raise and liquid lowers. Either one reaching 0 ends it. The flags are brought into
// line first, then the fire burns down, scatters flames, deals damage and checks for its end.
void DamageModelSystem::UpdateFireDamage(ZEF::Entity* entity, DamageModelComponent* c)
{
    ZEF::EntityManager* manager = mEntityManager;
    const FlameBox box = FlameBoxOf(manager, entity);
    GameEffectComponent* effect = GetGameEffectComponent(manager, entity, GAME_EFFECT::ON_FIRE);
    // An on-fire effect placed on the entity from elsewhere starts the fire and lends it its frame
    // count.
    if (!c->is_on_fire && effect) {
        c->mFireFramesLeft = effect->frames;
        c->is_on_fire = true;
    }
    // mIsOnFire holds the state last seen here, so the strength is reset once per change, not in
    // every burning frame.
    if (c->is_on_fire != c->mIsOnFire) {
        c->mIsOnFire = c->is_on_fire;
        c->mFireProbability = kFireStrengthOnChange;
    }
    if (!c->is_on_fire) {
        return;
    }
    // A burning body always carries the on-fire effect (its smoke, a player's faster run); the effect's
    // frames follow the fire's before this frame burns down.
    if (GameEffectComponent* on_fire = GetOrLoadGameEffect(entity, GAME_EFFECT::ON_FIRE)) {
        on_fire->frames = c->mFireFramesLeft;
    }
    BurnDown(manager, entity, *c);
    int32_t soak = 0;
    const bool hit = ScatterFlames(entity, *c, box, soak);
    if (hit) {
        // One point per frame, however many flames were found.
        c->mFireProbability = std::min(c->mFireProbability + 1, kFireStrengthMax);
    }
    // With 10 tries, one in liquid gives a soak of 3, which is not above 5 and is ignored; two
    // give 6 and the strength drops by 6. If all 10 land in liquid it loses 30 a frame, so a fresh
    // fire of 50 is out in two.
    if (soak > c->fire_how_much_fire_generates / 2) {
        c->mFireProbability -= soak;
    }
    if (c->fire_damage_amount != 0.0f && hit) {
        const DamageTunables& tunables = GetDamageContext().tunables;
        float amount = 0.08f * mDeltaTime;
        if (tunables.design_fire_damage_based_on_max_hp) {
            // The bound sets a least damage for bodies with little health. With `max_hp` 4 and a
            // lower bound the rate is 4 * 0.02 = 0.08, doubled to 0.16 for anything but a player.
            amount = std::max(c->max_hp, tunables.damage_fire_damage_max_hp_min_bound) * 0.02f * mDeltaTime;
            if (!IsPlayerEntity(entity)) {
                amount *= 2.0f;
            }
        }
        TakeDamage_Impl(entity, c, amount, "$damage_fire", damage_bits::kFire, QuietRecord(entity));
    }
    if (c->mFireProbability <= 0 || c->mFireFramesLeft <= 0) {
        c->mFireProbability = 0;
        c->mFireFramesLeft = 0;
        c->is_on_fire = false;
        // Looked up again because `effect` from the top is null when the effect was loaded during
        // this update. Its frames are cleared too, since an effect still present next time would
        // copy its old count back into the fire.
        if (GameEffectComponent* on_fire = GetGameEffectComponent(manager, entity, GAME_EFFECT::ON_FIRE)) {
            on_fire->frames = 0;
        }
    }
}

// Air in the lungs falls by the frame time without air and rises again with it. The tint and the
// damage come after both branches, so they also apply while the lungs are still refilling.
void DamageModelSystem::UpdateDrowning(ZEF::Entity* entity, DamageModelComponent* c)
{
    if (!c->air_needed || GetGameEffectComponent(mEntityManager, entity, GAME_EFFECT::BREATH_UNDERWATER)) {
        return;
    }
    DamageContext& context = GetDamageContext();
    const bool player = IsPlayerEntity(entity);
    const float dt = mDeltaTime;
    if (c->mAirDoWeHave) {
        c->mAirFramesNotInWater += 1;
        if (c->air_in_lungs < c->air_in_lungs_max) {
            // Refilling is slow for the first 20 frames with air and five times faster after that;
            // any airless frame restarts the count.
            c->air_in_lungs += dt * (c->mAirFramesNotInWater > 20 ? 5.0f : 1.0f);
            c->air_in_lungs = std::min(c->air_in_lungs, c->air_in_lungs_max);
        }
    } else {
        c->mAirFramesNotInWater = 0;
        c->air_in_lungs -= dt;
        const float max = c->air_in_lungs_max;
        if (c->air_in_lungs > 0.2f * max && c->air_in_lungs < 0.5f * max) {
            // Emptier lungs draw from a smaller range, so bubbles come more often: 45% air gives n
            // = 13, 25% gives 7. With a maximum of 0 the band above is empty and this division is
            // not reached.
            const int32_t n = static_cast<int32_t>(c->air_in_lungs / max * 30.0f);
            if (context.random.RandomRange(0, n) == 0) {
                float bubble_y = entity->GetPosition().y;
                if (auto* hitbox = mEntityManager->GetFirstComponent<HitboxComponent>(entity)) {
                    bubble_y += hitbox->aabb_min_y;
                }
                const float bubble_x = entity->GetPosition().x + context.random.RandomFloat(-2.0f, 2.0f);
                LoadEntity(kBubbleFile, mEntityManager, Vec2(bubble_x, bubble_y));
            }
        }
        if (player && max > 0.0f && context.play_tagged_loop) {
            // Rises from 0 with full lungs to 1 with empty ones; the check on `max` guards the
            // division.
            const float intensity = 1.0f - c->air_in_lungs / max;
            context.play_tagged_loop(entity, c->mAirAreWeInWater ? "sound_underwater" : "sound_suffocating",
                                     intensity);
        }
        if (player && max > 0.0f && c->mAirAreWeInWater && context.mark_under_water) {
            context.mark_under_water();
        }
    }
    if (player && c->air_in_lungs_max > 0.0f && c->air_in_lungs < 0.75f * c->air_in_lungs_max &&
        context.set_drowning_tint) {
        // Starts at 0 when the lungs are three quarters full. With a maximum of 4 and 1.5 left, t
        // = 1 - 1.5 / 3 = 0.5 and the tint is 0.3.
        const float t = 1.0f - c->air_in_lungs / (0.75f * c->air_in_lungs_max);
        context.set_drowning_tint(t * 0.6f);
    }
    // The limit is a fixed amount of air, not a share of the maximum. The floor at 0 stops a debt
    // from building up, so refilling starts to count as soon as there is air.
    if (c->air_in_lungs <= 0.2f) {
        c->air_in_lungs = std::max(c->air_in_lungs, 0.0f);
        TakeDamage_Impl(entity, c, c->air_lack_of_damage * dt, "$damage_drowning", damage_bits::kDrowning,
                        QuietRecord(entity));
    }
}
