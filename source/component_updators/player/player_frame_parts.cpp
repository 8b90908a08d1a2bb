/*
 * Lets a player eat or inhale the cells before its face, leads the camera and the reticle by the
 * aim, dims the player's light, stirs particles and takes coop markers. The longest path is
 * EatCellsAtFace: it picks edible cells from a small box, books them in the stomach and ingestion
 * counters, and turns some materials into healing or drug amounts. The camera eases values that
 * PlatformShooterPlayerComponent keeps from one call to the next, so its result depends on earlier
 * frames. The grid world, the material registry and the members of the game's hooks are looked up
 * at each use and tested for null first.
 */
#include "component_updators/player/player_frame_parts.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/player/controls_system.h"
#include "component_updators/player/platform_shooter_player_system.h"
#include "component_updators/player/player_functions.h"
#include "components/damage/damage_model_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_component.h"
#include "components/items/material_inventory_component.h"
#include "components/physics/velocity_component.h"
#include "components/player/controls_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/sprites/light_component.h"
#include "components/sprites/sprite_component.h"
#include "components/status/drug_effect_component.h"
#include "components/status/ingestion_component.h"
#include "components/status/status_effect_data_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/queries/inventory_queries.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The eating point lies this many pixels before the face.
constexpr float kEatingReach = 4.0f;

// The stir of a player's movement reaches this far (cells).
constexpr float kStirRadius = 6.0f;
// How fast the player's light follows the surroundings' brightness, alpha per second.
constexpr float kPlayerLightFadeRate = 0.5f;
// A coop respawn marker is taken within this box half-size of the player.
constexpr float kCoopMarkerReach = 64.0f;
constexpr int32_t kCoopGameMode = 1;

// [SECTION] Eating

struct EatingMaterials
{
    // The order matters: LookUpMaterials fills these by position, so a new material must go in at
    // the same place in both.
    int32_t alcohol, blood, blood_fungi, fungi, blood_worm, sand_herb_vapour;
};

// -1 for a material the data set does not have (which then never matches); it is asked every frame, so
// a missing one is not reported.
int32_t QuietType(const CellFactory& materials, const char* name)
{
    // The lookup by name comes first so that GetType is asked only for a name the registry has.
    return materials.FindCellData(name) ? materials.GetType(name) : -1;
}

EatingMaterials LookUpMaterials(const CellFactory& materials)
{
    return {QuietType(materials, "alcohol"),     QuietType(materials, "blood"),
            QuietType(materials, "blood_fungi"), QuietType(materials, "fungi"),
            QuietType(materials, "blood_worm"),  QuietType(materials, "sand_herb_vapour")};
}

// A material beyond the end of the flags counts as not flagged, so a short or empty table is fine
// and -1 never becomes an index.
bool Flagged(const std::vector<unsigned char>& flags, int32_t material)
{
    return material >= 0 && static_cast<size_t>(material) < flags.size() &&
           flags[static_cast<size_t>(material)];
}

void Count(std::vector<double>& counters, int32_t material, double amount)
{
    if (material < 0) {
        return;
    }
    // The counters grow on demand: material 5 on a vector of 3 makes it 6 long, with the new slots
    // at 0 before the amount is added.
    if (counters.size() <= static_cast<size_t>(material)) {
        counters.resize(static_cast<size_t>(material) + 1, 0.0);
    }
    counters[static_cast<size_t>(material)] += amount;
}

// The part of amount that still goes into the stomach. With a capacity of 100 and 99.5 inside, an
// amount of 1 overshoots by 0.5, so 0.5 is returned; at 100 it is 0. A negative max_capacity means
// no limit. The total runs over all materials, as they share one capacity.
double AmountThatFits(const MaterialInventoryComponent& stomach, double amount)
{
    if (stomach.max_capacity < 0.0) {
        return amount;
    }
    const std::vector<double>& counts = stomach.count_per_material_type;
    const double total = std::accumulate(counts.begin(), counts.end(), 0.0);
    return std::max(0.0, std::min(amount, amount - std::max(0.0, total + amount - stomach.max_capacity)));
}

// Each eaten cell is one dose of every status effect its material carries.
void DoseStatusEffects(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t material)
{
    auto* status = manager->GetFirstComponent<StatusEffectDataComponent>(entity);
    const CellFactory* materials = grid::GetMaterialRegistry();
    // Doses need the ingestion tunable switched on, a StatusEffectDataComponent and a material id
    // within the registry; otherwise the cell is still eaten, just without status effects.
    if (!GetStatusContext().tunables.material_ingestion_status_fx || !status || !materials || material < 0 ||
        material >= materials->GetTypeCount()) {
        return;
    }
    if (const grid::CellData* data = materials->GetCellData(material)) {
        AddMaterialDoses(*status, *data);
    }
}

void Ingest(ZEF::EntityManager* manager, ZEF::Entity* entity, IngestionComponent* ingestion, int32_t material)
{
    // Doses come before the ingestible test, so an edible liquid that is not flagged ingestible
    // still gives its status effects though it never reaches the stomach or the counters.
    DoseStatusEffects(manager, entity, material);
    if (!ingestion || !Flagged(ingestion->ingestible_materials, material)) {
        return;
    }
    if (auto* stomach = manager->GetFirstComponentWithTag<MaterialInventoryComponent>(entity, "ingestion")) {
        // A full stomach takes only what fits, while ingested_materials below still counts the
        // whole cell: the two can drift apart.
        Count(stomach->count_per_material_type, material, AmountThatFits(*stomach, 1.0));
    }
    Count(ingestion->ingested_materials, material, 1.0);
}

// Inhaling only counts the material. The cell stays in the world, so the same one can be inhaled
// again on a later frame.
void Inhale(IngestionComponent* ingestion, int32_t material)
{
    if (ingestion && Flagged(ingestion->inhalable_materials, material)) {
        Count(ingestion->inhaled_materials, material, 1.0);
    }
}

void AddCapped(float& amount, float add)
{
    // Drug amounts run up to 1: 0.95 plus 0.1 gives 1, not 1.05.
    amount = std::min(amount + add, 1.0f);
}

// Whether the material had an effect (even one whose component the entity lacks).
bool ApplyEatenEffect(ZEF::EntityManager* manager, ZEF::Entity* entity,
                      const PlatformShooterPlayerComponent& player, const EatingMaterials& m,
                      int32_t material, DrugEffectComponent* drugs)
{
    if (material == m.blood) {
        // Without the design switch, blood heals only an entity with the HEALING_BLOOD effect. The
        // false return then tells the caller that nothing happened, so there is no rumble.
        if (!DESIGN_BLOOD_RESTORES_HP &&
            !GetGameEffectComponent(manager, entity, GAME_EFFECT::HEALING_BLOOD)) {
            return false;
        }
        if (auto* model = manager->GetFirstComponent<DamageModelComponent>(entity)) {
            // The cap is needed because BloodHealing returns at least its minimum share, even at
            // full health.
            model->hp = std::min(model->hp + BloodHealing(*model, player.blood_healing_speed), model->max_hp);
        }
    } else if (material == m.alcohol) {
        if (drugs) {
            AddCapped(drugs->alcohol_amount, player.alcohol_drunken_speed);
        }
    } else if (material == m.fungi || material == m.blood_fungi) {
        if (drugs) {
            AddCapped(drugs->hallucinogen_amount, player.blood_fungi_drunken_speed);
        }
    } else if (material == m.blood_worm) {
        if (drugs) {
            AddCapped(drugs->nightvision_amount, player.blood_worm_drunken_speed);
        }
    } else {
        // Other materials have no effect here; they may still have given status doses or filled
        // the stomach in Ingest.
        return false;
    }
    return true;
}

// A bite throws up to eight crumbs of the material (one bite in four), drawn as short streaks.
void ThrowCrumbs(grid::GridWorld& world, int32_t material, const Vec2f& at)
{
    const int32_t most = RandomInRange(0, 3) == 0 ? 8 : 0;
    // With most at 0 the count is 0 too, so three bites in four throw nothing; in the fourth, the
    // count is itself drawn from 0 to 8.
    const int32_t count = RandomInRange(0, most);
    Vec2f v(0.0f, -50.0f);
    for (int32_t i = 0; i < count; ++i) {
        const float a = RandomFloat(-0.3f, 0.6f);
        // The turn is applied to the already turned v, so the angles add up from crumb to crumb.
        // The first starts from straight up (0, -50), and as the range -0.3 to 0.6 leans to the
        // positive side, the spray tends to wander one way.
        v = Vec2f(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a));
        const Vec2f velocity = v * RandomFloat(0.2f, 1.2f);
        const Vec2f p(at.x + RandomFloat(-1.5f, 1.5f), at.y + RandomFloat(-5.0f, 1.5f));
        grid::CellParticle* crumb = world.GetGridParticles()->CreateCosmeticParticle(
            material, p.x, p.y, velocity.x, velocity.y, 0, 5.0f, 10.0f, true, false, true);
        // The particle system may hand back no particle, so the streak is set only on one that
        // exists.
        if (crumb) {
            crumb->mFlags |= grid::particle_flags::kStreak;
            crumb->mStreakLength = 12.0f;
        }
    }
}

// One bite in three is heard (the world's liquid sound gathers the points).
void AddEatingSound(const Vec2f& at)
{
    const PlayerGameHooks& hooks = GetPlayerGameHooks();
    if (RandomInRange(1, 3) == 1 && hooks.eating_point) {
        hooks.eating_point(at.x, at.y);
    }
}

// Four ways to be edible: flagged ingestible, flagged inhalable, a liquid that is not liquid_sand,
// or one of the two named materials. The flags need an IngestionComponent, the others do not, so
// an entity without one can still drink.
bool IsEdible(grid::ICell* cell, IngestionComponent* ingestion, const EatingMaterials& m)
{
    const int32_t material = cell->GetMaterial();
    const grid::CellData* data = cell->GetCellData();
    return (ingestion && (Flagged(ingestion->ingestible_materials, material) ||
                          Flagged(ingestion->inhalable_materials, material))) ||
           (cell->IsLiquid() && data && !data->liquid_sand) || material == m.fungi ||
           material == m.sand_herb_vapour;
}

// [SECTION] Camera

float Clamp01(float v)
{
    return std::max(0.0f, std::min(v, 1.0f));
}

// The unit vector of v. A zero vector stays zero instead of being divided by its length, so an
// idle aim gives neither recoil direction nor reticle distance.
Vec2f AimDirection(const Vec2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f(0.0f, 0.0f);
}

float HeldItemCameraDistance(ZEF::EntityManager* manager, ZEF::Entity* entity, float fallback)
{
    const auto* inventory = manager->GetFirstComponent<Inventory2Component>(entity);
    ZEF::Entity* held = inventory ? GetActiveItem(*inventory) : nullptr;
    // Disabled components are searched too, so a held item whose ItemComponent is switched off
    // still sets the camera distance.
    const auto* item = held ? manager->GetFirstComponentIncludingDisabled<ItemComponent>(held) : nullptr;
    return item ? item->camera_max_distance : fallback;
}

bool InventoryOpen(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    const auto* gui = manager->GetFirstComponent<InventoryGuiComponent>(entity);
    return gui && gui->mActive;
}

// The camera's lead over the player for this frame, in pixels. It moves the smoothed aim, camera
// distance and recoil forward by one step each time, so a second call in the same frame would
// speed them up.
Vec2f AimOffset(ZEF::EntityManager* manager, ZEF::Entity* entity, PlatformShooterPlayerComponent& player,
                ControlsComponent& controls, float dt)
{
    const float distance = HeldItemCameraDistance(manager, entity, player.camera_max_distance_from_character);
    player.mCameraDistanceLerped +=
        (distance - player.mCameraDistanceLerped) * dt * CAMERA_DISTANCE_INTERPOLATION_SPEED;
    const bool pad = IsEntityUsingJoystick(manager, entity);
    // mHasGamepadControlsPrev is written only at the end, so here it still holds the last call's
    // device, and the reticle's visibility is refreshed just when the device changes.
    if (pad != player.mHasGamepadControlsPrev) {
        UpdateAimingReticleVisibility(manager, entity);
    }
    Vec2f offset;
    if (pad) {
        const Vec2f target = controls.mGamepadAimingVectorRaw * CAMERA_GAMEPAD_MAX_DISTANCE;
        player.mSmoothedAimingVector +=
            (target - player.mSmoothedAimingVector) * (dt * CAMERA_GAMEPAD_INTERPOLATION_SPEED);
        // In gamepad mode the smoothed vector already holds pixels, as the target was scaled by
        // CAMERA_GAMEPAD_MAX_DISTANCE; mCameraDistanceLerped is not applied.
        offset = player.mSmoothedAimingVector;
    } else {
        // The two modes keep different units in mSmoothedAimingVector: pixels for the gamepad, -1
        // to 1 for the mouse. Without this reset, a leftover of 40 pixels would be multiplied by
        // the camera distance below and throw the camera far off.
        if (player.mHasGamepadControlsPrev) {
            player.mSmoothedAimingVector = Vec2f(0.0f, 0.0f);
        }
        // A speed of 0 holds the lead where it is while the inventory is open, so moving the
        // pointer over the slots does not move the view.
        const float speed = InventoryOpen(manager, entity) ? 0.0f : CAMERA_MOUSE_INTERPOLATION_SPEED;
        const PlayerGameHooks& hooks = GetPlayerGameHooks();
        // Without a screen size MouseAimLead gives 0 on both axes, and the lead eases back to the
        // player.
        const Vec2f size = hooks.screen_size ? hooks.screen_size() : Vec2f(0.0f, 0.0f);
        const Vec2f target(MouseAimLead(controls.mMousePositionRaw.x, size.x),
                           MouseAimLead(controls.mMousePositionRaw.y, size.y));
        player.mSmoothedAimingVector += (target - player.mSmoothedAimingVector) * dt * speed;
        offset = player.mSmoothedAimingVector * player.mCameraDistanceLerped;
    }
    // The recoil climbs towards its target only while below it. After that both fall at the
    // release speed and stop at 0.
    if (player.mCameraRecoilTarget > player.mCameraRecoil) {
        player.mCameraRecoil +=
            (player.mCameraRecoilTarget - player.mCameraRecoil) * CAMERA_RECOIL_ATTACK_SPEED;
    }
    // Subtracting along the aim pushes the view back, away from where the player points. An aim of
    // zero length leaves the offset as it was.
    offset = offset - AimDirection(controls.mAimingVector) * (player.mCameraRecoil * CAMERA_RECOIL_AMOUNT);
    player.mCameraRecoilTarget =
        std::max(0.0f, player.mCameraRecoilTarget - CAMERA_RECOIL_RELEASE_SPEED * dt);
    player.mCameraRecoil = std::max(0.0f, player.mCameraRecoil - CAMERA_RECOIL_RELEASE_SPEED * dt);
    player.mHasGamepadControlsPrev = pad;
    return offset;
}

} // namespace

float BloodHealing(const DamageModelComponent& model, float healing_speed)
{
    if (model.max_hp <= 0.0f) {
        return 0.0f;
    }
    const float share = (model.max_hp - model.hp) / model.max_hp * GAMEPLAY_BLOOD_DRINK_MULTIPLIER;
    // The minimum is applied last, so a player with hardly any damage still gets healing_speed x
    // GAMEPLAY_BLOOD_DRINK_MIN. At 1 of 4 hit points the missing share is 0.75 before the
    // multiplier. Keeping within max_hp is left to ApplyEatenEffect.
    return healing_speed * std::max(std::min(share, GAMEPLAY_BLOOD_DRINK_MAX), GAMEPLAY_BLOOD_DRINK_MIN);
}

int32_t EatCellsAtFace(ZEF::EntityManager* manager, ZEF::Entity* entity,
                       PlatformShooterPlayerComponent& player, bool eating)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    CellFactory* materials = grid::GetMaterialRegistry();
    if (!world || !materials) {
        return 0;
    }
    // The ids are looked up by name once per call and then compared as numbers for each cell.
    const EatingMaterials m = LookUpMaterials(*materials);
    // scale.x carries the facing, so the eating point changes sides when the entity is mirrored:
    // at x 100 it is 104 with a scale of 1 and 96 with -1.
    const Vec2f point(entity->GetPosition().x + entity->GetTransform().scale.x * kEatingReach,
                      entity->GetPosition().y);
    auto* drugs = manager->GetFirstComponent<DrugEffectComponent>(entity);
    auto* ingestion = manager->GetFirstComponent<IngestionComponent>(entity);
    GridChunkMap* chunks = world->GetChunkMap();
    int32_t eaten = 0;
    for (int32_t dx = player.eating_area_min.x; dx <= player.eating_area_max.x; ++dx) {
        for (int32_t dy = player.eating_area_min.y; dy <= player.eating_area_max.y; ++dy) {
            // The draw stands first in the condition, so each position uses one random number even
            // after the limit is reached. The limit lets a cell through while eaten equals the
            // setting: with 2, a third cell can still be eaten. Inhaled cells do not count towards
            // it.
            if (RandomInRange(0, 100) > player.eating_probability || eaten > player.eating_cells_per_frame) {
                continue;
            }
            const int32_t x = static_cast<int32_t>(point.x) + dx;
            const int32_t y = static_cast<int32_t>(point.y) + dy;
            // The chunk is tested first, since the box may reach into a part of the world that has
            // no chunk.
            grid::ICell* cell = chunks->HasChunk(x, y) ? chunks->GetCell(x, y) : nullptr;
            if (!cell || !IsEdible(cell, ingestion, m)) {
                continue;
            }
            // Read before CreateCell replaces the cell; the crumbs and effects below need the old
            // material, and the cell pointer must not be used after that.
            const int32_t material = cell->GetMaterial();
            // Eating takes both a crouch and the caller's flag. In any other case the edible cell
            // is inhaled and stays in place.
            if (player.mCrouching && eating) {
                Ingest(manager, entity, ingestion, material);
                world->CreateCell(x, y, 0, true);
                ++eaten;
                const Vec2f at(point.x + static_cast<float>(dx), point.y + static_cast<float>(dy));
                ThrowCrumbs(*world, material, at);
                AddEatingSound(at);
                if (ApplyEatenEffect(manager, entity, player, m, material, drugs) &&
                    RandomInRange(0, 5) == 0 && IsPlayerEntity(entity)) {
                    VibrateGamepad(manager, entity, 1.0f, 0.005f);
                }
            } else {
                Inhale(ingestion, material);
            }
            // Outside the eat or inhale choice on purpose of effect: the vapour raises
            // stoned_amount in both cases, once per cell drawn.
            if (drugs && material == m.sand_herb_vapour) {
                AddCapped(drugs->stoned_amount, player.stoned_speed);
            }
        }
    }
    return eaten;
}

float MouseAimLead(float position, float size)
{
    // The part of the half screen between the two buffers, over which the lead grows from 0 to 1.
    const float span = 1.0f - CAMERA_NO_MOVE_BUFFER_NEAR_PLAYER - CAMERA_NO_MOVE_BUFFER_NEAR_VIEWPORT_EDGE;
    if (size <= 0.0f || span <= 0.0f) {
        return 0.0f;
    }
    // Places the pointer at -1 to 1 from the screen's middle. With buffers of 0.2 and 0.1 on a 400
    // wide screen, position 310 gives 0.55 and a lead of (0.55 - 0.2) / 0.7 = 0.5; position 90
    // gives -0.5, and positions 160 to 240 give 0.
    const float m = (position - size * 0.5f) / size * 2.0f;
    const float a = Clamp01((std::fabs(m) - CAMERA_NO_MOVE_BUFFER_NEAR_PLAYER) / span);
    return m < 0.0f ? -a : a;
}

void UpdatePlayerCamera(ZEF::EntityManager* manager, ZEF::Entity* entity,
                        PlatformShooterPlayerComponent& player, ControlsComponent& controls, int32_t players,
                        float dt)
{
    if (CAMERA_IS_FREE || !player.center_camera_on_this_entity) {
        return;
    }
    // Worked out before the snap and lock tests, so the aim and the recoil keep moving in frames
    // where the camera target is left alone.
    const Vec2f offset =
        player.move_camera_with_aim ? AimOffset(manager, entity, player, controls, dt) : Vec2f();
    const Vec2f position = entity->GetPosition();
    const PlayerGameHooks& hooks = GetPlayerGameHooks();
    // A snap puts the smoothed position on the player and holds it there for the next two calls as
    // well, through mWarpDelay. Without that the easing would glide across the whole distance of a
    // teleport. It stands before the lock test, so a snap works with a locked camera too.
    if (hooks.camera_snap && *hooks.camera_snap) {
        player.mSmoothedCameraPosition = position;
        player.mWarpDelay = 2;
        return;
    }
    if (player.mWarpDelay > 0) {
        player.mSmoothedCameraPosition = position;
        player.mWarpDelay -= 1;
        return;
    }
    if (hooks.camera_locked && hooks.camera_locked()) {
        return;
    }
    player.mSmoothedCameraPosition +=
        (position - player.mSmoothedCameraPosition) * (dt * CAMERA_POSITION_INTERPOLATION_SPEED);
    // With several players the smoothed position still follows this one, so it is up to date when
    // the player is alone again.
    if (players <= 1) {
        const Vec2f debug_offset = hooks.camera_target_offset ? hooks.camera_target_offset() : Vec2f();
        player.mDesiredCameraPos = player.mSmoothedCameraPosition + offset + debug_offset;
    }
}

void UpdateAimingReticle(ZEF::EntityManager* manager, ZEF::Entity* entity,
                         const PlatformShooterPlayerComponent& player, const ControlsComponent& controls)
{
    auto* reticle = manager->GetFirstComponentWithTag<SpriteComponent>(entity, "aiming_reticle");
    if (!reticle) {
        return;
    }
    // Hides through alpha, while UpdateAimingReticleVisibility switches the visible flags. The two
    // are independent, and the reticle shows only when both allow it.
    if (!player.center_camera_on_this_entity || InventoryOpen(manager, entity)) {
        reticle->alpha = 0.0f;
        return;
    }
    Vec2f d = AimDirection(controls.mAimingVector);
    if (!controls.gamepad_indirect_aiming_enabled) {
        d = d * player.aiming_reticle_distance_from_character;
    }
    const Vec2f size = reticle->mSprite ? Vec2f(reticle->mSprite->GetSize().x, reticle->mSprite->GetSize().y)
                                        : Vec2f(0.0f, 0.0f);
    // The offsets count against the direction of the aim: a 10 pixel wide sprite aimed straight
    // right at a distance of 30 gets 5 - 30 = -25. Half the size centres the sprite on the aimed
    // point; a sprite not loaded yet counts as size 0.
    reticle->offset_x = size.x * 0.5f - d.x;
    // Measured from the middle of the hit box, where the aim starts.
    const float y0 = entity->GetPosition().y - HitboxCenter(manager, entity).y;
    reticle->offset_y = size.y * 0.5f + y0 - d.y;
    reticle->alpha = 1.0f;
}

float PlayerLightTarget(float sky_light)
{
    // The root makes the light drop quickly in faint daylight: a sky light of 0.25 already halves
    // it, and 1 puts it out. Negative input is raised to 0, as it has no real root.
    return 1.0f - std::sqrt(std::max(sky_light, 0.0f));
}

void DimPlayerLight(ZEF::EntityManager* manager, ZEF::Entity* entity, float dt)
{
    const auto& sky_light_at = GetPlayerGameHooks().sky_light_at;
    LightComponent* light = manager->GetFirstComponent<LightComponent>(entity);
    if (!light || !sky_light_at) {
        return;
    }
    const float target = PlayerLightTarget(sky_light_at(HitboxCenter(manager, entity)));
    const float step = dt * kPlayerLightFadeRate;
    // The step is cut off at the target, so the alpha settles there instead of swinging around it.
    // At 0.5 per second, going from 0 to 1 takes two seconds.
    light->mAlpha = light->mAlpha < target ? std::min(light->mAlpha + step, target)
                                           : std::max(light->mAlpha - step, target);
    light->update_properties = true;
}

void StirGridParticles(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    const auto* velocity = manager->GetFirstComponent<VelocityComponent>(entity);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!velocity || !world || !world->GetGridParticles()) {
        return;
    }
    const Vec2f at = HitboxCenter(manager, entity);
    world->GetGridParticles()->AddDisturbance(
        {at.x, at.y, kStirRadius, velocity->mVelocity.x * 3.0f, velocity->mVelocity.y * 3.0f});
}

void ConsumeCoopRespawnMarker(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    const PlayerGameHooks& hooks = GetPlayerGameHooks();
    if (!hooks.game_mode || *hooks.game_mode != kCoopGameMode) {
        return;
    }
    const Vec2f p = entity->GetPosition();
    const Vec2f reach(kCoopMarkerReach, kCoopMarkerReach);
    // The reach is a square, not a circle: a marker 60 pixels off on both axes is taken, though it
    // is about 85 away. One marker at most is used per call.
    ZEF::Entity* marker = manager->GetClosestWithTagInBox(p, "coop_respawn", p - reach, p + reach, nullptr);
    if (!marker) {
        return;
    }
    // The marker is killed whether or not the game has set a respawn request, so it is used up
    // either way.
    marker->Kill();
    if (hooks.request_coop_respawn) {
        hooks.request_coop_respawn();
    }
}
