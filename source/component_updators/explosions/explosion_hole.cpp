// The hole of an explosion: inside the reach of its rays the powder and body cells lose the largest
// payment of their ray and go when their hit points are spent (as debris, gore, dirt or a created
// cell), liquids fly up; beyond the reach and in the ring out to the outer radius the cells are only
// darkened, and the plants on them sway. Pixel sprites over empty cells lose the pixels within their
// own rays' reach and darken beyond it; they show their changes once the whole hole is carved.

#include "component_updators/explosions/explosion_run.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/sprite_tweens.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/easing/easing.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr float kHoleDegrees = 57.29578f;
constexpr float kDebrisLifeMin = 5.0f; // seconds
constexpr float kDebrisLifeMax = 10.0f;
constexpr float kRealSparkStreak = 1.0f;      // a real spark draws no tail
constexpr float kCosmeticSparkStreak = 12.0f; // pixels

// One visited cell of the square around the explosion. CarveExplosionHole fills it and
// VisitHoleCell hands it on, so the steps that hit, stain or throw the cell work from the same
// distance, ray and velocity. dx and dy are whole cells from the truncated centre, x and y the
// same place in the world.
struct HoleCell
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    // Squared distance from the centre, 25 for an offset of 3 and 4. It is compared with squared
    // radii and with reach, so the tests need no square root.
    float d2 = 0.0f;
    int32_t ray = 0;
    // Squared like d2, so the two compare directly. On a ragged outline it has already been
    // shortened by the wave.
    float reach = 0.0f;
    float ragged = 0.0f; // the outline's wave, sin squared, where the outline is ragged (else 0)
    // The velocity given to what leaves the cell, roughly away from the centre. Debris, gore,
    // flung liquid and sprite puffs each scale or turn it in their own way.
    Vec2 fling;
};

// A factor from 1 - scale to 1 + scale, so 0.35 gives 0.65 to 1.35. Callers draw it separately for
// x and y, which bends the direction a little as well as changing the speed.
float HoleJitter(grid::GridRandomUtility& random, float scale)
{
    return 1.0f + random.RandomFloat(-scale, scale);
}

// A cell without a body, or whose body has no bridge, counts as no ragdoll and pays the full
// amount in HitHoleCell.
bool IsHoleRagdollCell(grid::ICell* cell)
{
    b2Body* body = cell->GetBody();
    const grid::PhysicsBridge* bridge = body ? GetPhysicsBridge(body) : nullptr;
    return bridge && bridge->mRagdoll != 0;
}

void EmitHoleDebris(ExplosionRun& run, const HoleCell& c, int32_t material, uint32_t color)
{
    grid::GridRandomUtility& random = GetExplosionContext().random;
    const float vx = c.fling.x * HoleJitter(random, 0.35f);
    const float vy = c.fling.y * HoleJitter(random, 0.35f);
    run.world->GetGridParticles()->CreateCosmeticParticle(
        material, static_cast<float>(c.x), static_cast<float>(c.y), vx, vy, color, kDebrisLifeMin,
        kDebrisLifeMax, false, false, false);
}

// Gore: the cell takes the colour of its collision material (or goes) and throws a few of its cells.
bool TryHoleGore(ExplosionRun& run, const HoleCell& c, grid::ICell* cell, int32_t hp)
{
    const grid::CellData* material = cell->GetCellData();
    ExplosionContext& context = GetExplosionContext();
    if (material->solid_on_collision_material.empty() ||
        context.random.RandomPercent() >= context.tunables.gore_probability) {
        return false;
    }
    CellFactory* factory = run.world->GetCellFactory();
    const int32_t gore = factory->GetType(material->solid_on_collision_material);
    grid::CellData* gore_data = gore >= 0 ? factory->GetCellData(gore) : nullptr;
    // After the release the cell must not be touched again. The particles below need only the
    // position in c and the gore material.
    if (context.random.RandomPercent() < context.tunables.gore_hole_probability) {
        run.world->ReleaseCell(cell, c.x, c.y);
    } else if (gore_data) {
        cell->SetHp(hp);
        cell->SetColor(gore_data->graphics.color);
    }
    // Without data for the gore material no particle is thrown, yet the result is still true: it
    // tells DestroyHoleCell that the cell has been dealt with and no other outcome may follow.
    for (int32_t i = 0; gore_data && i < run.config.gore_particle_count; ++i) {
        const float turn = context.random.RandomFloat(-0.6f, 0.6f);
        // Between 0.2125 and about 0.53 of the fling, turned by up to 0.6 radians (about 34
        // degrees) to either side, so gore flies slower than debris and in a cone.
        const float speed = 0.85f * 0.5f * context.random.RandomFloat(0.5f, 1.25f);
        const float vx = (c.fling.x * std::cos(turn) - c.fling.y * std::sin(turn)) * speed;
        const float vy = (c.fling.x * std::sin(turn) + c.fling.y * std::cos(turn)) * speed;
        const float px = static_cast<float>(c.x) + context.random.RandomFloat(-1.5f, 1.5f);
        const float py = static_cast<float>(c.y) + context.random.RandomFloat(-1.5f, 1.5f);
        run.world->GetGridParticles()->CreateParticle(gore, px, py, vx, vy, true, 0, false);
    }
    return true;
}

// `hp` is the cell's spent hit points. A grid cell that the hole frees never needs them, and setting
// them would put thousands of entries beside the cells only to drop them again, so they are set where
// the cell lives on: a body's cell (its body lets it go later), a liquid flung as a particle, a cell
// left in place.
void DestroyHoleCell(ExplosionRun& run, const HoleCell& c, grid::ICell* cell, int32_t hp)
{
    const ConfigExplosion& config = run.config;
    ExplosionContext& context = GetExplosionContext();
    grid::CellData* material = cell->GetCellData();
    if (cell->IsSolid()) {
        cell->SetHp(hp);
    }
    // Sand is kept out of this branch and goes on to the debris and dirt outcomes below. Other
    // liquids are replaced or flung here, so they are not counted for the digger.
    if (cell->IsLiquid() && !cell->IsSand() && !config.hole_destroy_liquid) {
        if (run.create_material >= 0 && context.random.RandomPercent() < config.create_cell_probability) {
            run.world->CreateCell(c.x, c.y, run.create_material, true);
            return;
        }
        cell->SetHp(hp);
        const float vx = c.fling.x * 0.5f * HoleJitter(context.random, 0.35f);
        // The negated absolute value sends the liquid up even from cells below the centre, whose
        // own fling points down.
        const float vy = -std::fabs(c.fling.y) * 0.5f * HoleJitter(context.random, 0.35f);
        run.world->GetGridParticles()->ReleaseCellAsParticle(cell, c.x, c.y, vx, vy, true);
        return;
    }
    // With dynamic bodies spared, such a cell stays in place with its spent hit points; it throws
    // no debris and is not counted.
    if (!config.hole_destroy_physics_dynamic && material->solid_static_type == 0) {
        cell->SetHp(hp);
        return;
    }
    const int32_t index = cell->GetMaterial();
    // The caller sizes the counts, so a material outside the vector is skipped rather than written
    // past its end.
    if (run.digger_counts && index >= 0 && index < static_cast<int32_t>(run.digger_counts->size())) {
        (*run.digger_counts)[index] += 1.0;
    }
    // The debris takes the cell's colour, so it must be thrown before any of the outcomes below
    // recolours, replaces or releases the cell. They are tried in turn and the first that applies
    // ends the function: gore, created cell, dirt, plain release.
    EmitHoleDebris(run, c, index, cell->GetColor());
    if (TryHoleGore(run, c, cell, hp)) {
        return;
    }
    if (run.create_material >= 0 && context.random.RandomPercent() < config.create_cell_probability) {
        run.world->CreateCell(c.x, c.y, run.create_material, true);
        return;
    }
    if (cell->IsSand() && run.dirt_material >= 0 &&
        context.random.RandomPercent() < context.tunables.falling_dirt_probability) {
        // Read before CreateCell puts the dirt in this place, since the old cell can't be relied
        // on afterwards. The dirt then keeps the look of the sand it replaces.
        const uint32_t color = cell->GetColor();
        if (grid::ICell* dirt = run.world->CreateCell(c.x, c.y, run.dirt_material, true)) {
            dirt->SetColor(color);
        }
        return;
    }
    run.world->ReleaseCell(cell, c.x, c.y);
}

// Runs before the cell has paid, because both the threshold and the scaled count read the hit
// points it had when the explosion reached it.
void EmitMaterialSparks(ExplosionRun& run, const HoleCell& c, grid::ICell* cell)
{
    const ConfigExplosion& config = run.config;
    ExplosionContext& context = GetExplosionContext();
    if (!config.material_sparks_enabled || run.spark_material < 0 ||
        cell->GetHp() < config.material_sparks_min_hp ||
        context.random.RandomPercent() > config.material_sparks_probability) {
        return;
    }
    const int32_t low = config.material_sparks_count_min;
    const int32_t high = config.material_sparks_count_max;
    int32_t count = ExplosionRandomRange(context.random, low, high);
    if (config.material_sparks_scale_with_hp) {
        const float scale =
            (static_cast<float>(cell->GetHp()) / 20.0f) * static_cast<float>(config.material_sparks_min_hp);
        count =
            static_cast<int32_t>(static_cast<float>(high - low) * scale * scale + static_cast<float>(low)) +
            ExplosionRandomRange(context.random, -1, 1);
        // The scaled count grows with the square of the hit points and the extra draw may take it
        // one below the minimum. Using the larger of low and high as the upper bound keeps the
        // bounds ordered, which std::clamp requires, even when the configured maximum is below the
        // minimum.
        count = std::clamp(count, low, std::max(low, high));
    }
    GridParticles* particles = run.world->GetGridParticles();
    const float length = std::sqrt(c.d2);
    for (int32_t i = 0; i < count; ++i) {
        if (config.material_sparks_real) {
            // A real spark starts one pixel nearer the centre, as the cell itself is still
            // occupied, and flies back towards the blast: at an offset of 10, 0 it leaves from 9,
            // 0 with velocity -40, 0. At the centre the direction is zero instead of a division by
            // zero.
            const float ux = length > 0.0f ? static_cast<float>(c.dx) / length : 0.0f;
            const float uy = length > 0.0f ? static_cast<float>(c.dy) / length : 0.0f;
            grid::CellParticle* spark = particles->CreateParticle(
                run.spark_material, static_cast<float>(c.x) - ux, static_cast<float>(c.y) - uy,
                -4.0f * static_cast<float>(c.dx), -4.0f * static_cast<float>(c.dy), true, 0, false);
            if (spark) {
                spark->mStreakLength = kRealSparkStreak;
            }
            continue;
        }
        // Cosmetic sparks fly outward instead, at four times the offset and turned by up to half a
        // radian, so cells farther out throw faster ones.
        const float turn = context.random.RandomFloat(-0.5f, 0.5f);
        const float vx =
            4.0f * (static_cast<float>(c.dx) * std::cos(turn) - static_cast<float>(c.dy) * std::sin(turn));
        const float vy =
            4.0f * (static_cast<float>(c.dx) * std::sin(turn) + static_cast<float>(c.dy) * std::cos(turn));
        // It starts on the cell that throws it, which is still there: the occupied-cell test would
        // refuse every one.
        grid::CellParticle* spark = particles->CreateCosmeticParticle(
            run.spark_material, static_cast<float>(c.x), static_cast<float>(c.y), vx, vy, 0, kDebrisLifeMin,
            kDebrisLifeMax, true, false, false);
        if (spark) {
            spark->mFlags |= grid::particle_flags::kStreak; // a streak along its flight
            spark->mStreakLength = kCosmeticSparkStreak;
        }
    }
}

// The hole proper: the cell pays its ray's largest payment and goes when its hit points are spent.
void HitHoleCell(ExplosionRun& run, const HoleCell& c, grid::ICell* cell)
{
    const ConfigExplosion& config = run.config;
    int32_t pay = run.rays.hits[c.ray].largest_payment;
    if (IsHoleRagdollCell(cell)) {
        pay = static_cast<int32_t>(static_cast<float>(pay) * config.cell_explosion_power_ragdoll_coeff);
    }
    // Comes before the durability test, so a cell too hard to be destroyed can still throw sparks.
    EmitMaterialSparks(run, c, cell);
    if (config.max_durability_to_destroy < cell->GetCellData()->durability) {
        return;
    }
    // With 50 hit points a payment of 30 leaves 20 and the cell stays; a payment of 80 gives -30
    // and DestroyHoleCell decides what becomes of it. Exactly 0 counts as spent.
    const int32_t hp = cell->GetHp() - pay;
    if (hp > 0) {
        cell->SetHp(hp);
        return;
    }
    DestroyHoleCell(run, c, cell, hp);
}

// The plant on a powder cell beyond the hole sways away from the blast and settles back.
void ShakeHoleVegetation(const HoleCell& c, grid::ICell* cell)
{
    // This test is what makes the cast to CLiquidCell below valid; other kinds of cell carry no
    // plant here.
    if (cell->GetCellKind() != grid::kCellTypeLiquid) {
        return;
    }
    as::Sprite* plant = static_cast<grid::CLiquidCell*>(cell)->GetAttachedSprite();
    if (!plant) {
        return;
    }
    // Looked up by name on the first call only and then shared by all plants.
    static const kuvo::easing::IEasingFunc* easing =
        kuvo::easing::GetEasingByName("TovikHacks::dimishingShakeBack");
    grid::GridRandomUtility& random = GetExplosionContext().random;
    // Earlier tweens go first and the rotation returns to zero, so a plant hit again while swaying
    // starts upright and is not turned by two tweens at once.
    ForgetTweensOf(plant);
    plant->SetRotation(0.0f);
    // The sign follows the side of the centre the plant stands on; a plant straight above or below
    // it (dx of 0) takes the positive side.
    const float angle = random.RandomFloat(0.2f, 0.4f) * (c.dx < 0 ? -1.0f : 1.0f);
    TweenSpriteRotation(plant, angle, random.RandomFloat(0.65f, 1.2f), easing, true);
}

void StainHoleCell(ExplosionRun& run, const HoleCell& c, grid::ICell* cell)
{
    if (!cell->IsSand() && !cell->GetBody()) {
        return;
    }
    // Swaying is decided before the outer radius is tested, so plants in the corners of the
    // visited square move too, although nothing there is stained.
    if (run.config.shake_vegetation) {
        ShakeHoleVegetation(c, cell);
    }
    if (!run.config.stains_enabled || run.outer_radius * run.outer_radius < c.d2 ||
        !cell->GetCellData()->stainable) {
        return;
    }
    const float s = ExplosionStainFactor(run, c.ray, c.d2, c.reach);
    if (s > 0.0f) {
        grid::DarkenCell(cell, s);
        cell->mNeedsRedraw = true;
    }
}

// The sprite pixels over an empty cell: cleared (as a puff of their material) inside the sprite rays'
// reach, which never passes the cells' own, else darkened.
void CarveHoleSpritePixels(ExplosionRun& run, const HoleCell& c)
{
    const std::vector<PixelSprite*>* sprites = run.sprite_rays.grid.SpritesAt(c.x, c.y);
    if (!sprites) {
        return;
    }
    grid::GridRandomUtility& random = GetExplosionContext().random;
    float reach = run.sprite_rays.NearestReach(c.ray);
    // The same wave that shortened the cells' reach, applied to the sprite rays' own reach, so
    // both outlines are ragged in the same places. The minimum below then holds the sprite hole to
    // the cells' hole.
    reach -= c.ragged * std::min(0.35f * reach, 100.0f);
    reach = std::min(reach, c.reach);
    const float fraction = run.sprite_rays.hits[static_cast<size_t>(c.ray)].fraction;
    // The fraction sets the chance of growing the reach by one pixel: 0.2 gives 60 percent,
    // anything above a third makes it certain. The reach is squared, so the pixel is added to its
    // root: 100 becomes 11 * 11 = 121.
    if (reach > 1.0f && 3.0f * fraction > random.RandomFloat(0.0f, 1.0f)) {
        const float grown = std::sqrt(reach) + 1.0f;
        reach = grown * grown;
    }
    const bool inside = reach > c.d2;
    for (PixelSprite* sprite : *sprites) {
        uint32_t* pixel = PixelSpritePixelOverCell(*sprite, c.x, c.y);
        if (!pixel) {
            continue;
        }
        // Kept before the pixel is cleared, because the puff that replaces it is drawn in this
        // colour.
        const uint32_t color = *pixel;
        if (inside) {
            sprite->SetPixel(pixel, 0);
            const float vx = c.fling.x * HoleJitter(random, 0.35f) * 0.1f;
            const float vy = c.fling.y * HoleJitter(random, 0.35f) * 0.1f;
            run.world->GetGridParticles()->CreateCosmeticParticle(
                sprite->mMaterial, static_cast<float>(c.x), static_cast<float>(c.y), vx, vy, color,
                kDebrisLifeMin, kDebrisLifeMax, true, false, true);
        } else if (run.config.stains_enabled) {
            const float s = ExplosionStainFactor(run, c.ray, c.d2, reach);
            if (s > 0.0f) {
                sprite->SetPixel(pixel, grid::DarkenColor(color, s));
            }
        }
    }
}

void VisitHoleCell(ExplosionRun& run, HoleCell& c)
{
    const ConfigExplosion& config = run.config;
    GridChunkMap* cells = run.world->GetChunkMap();
    // Places whose chunk does not exist are skipped before any cell is read or created there.
    if (!cells->HasChunk(c.x, c.y)) {
        return;
    }
    grid::ICell* cell = cells->GetCell(c.x, c.y);
    const bool inside = c.reach >= c.d2;
    if (!cell) {
        if (run.outer_radius * run.outer_radius < c.d2) {
            return;
        }
        if (run.create_material > 0 &&
            GetExplosionContext().random.RandomPercent() < config.create_cell_probability && inside) {
            run.world->CreateCell(c.x, c.y, run.create_material, true);
        }
        CarveHoleSpritePixels(run, c);
        return;
    }
    if (!cell->GetCellData()) {
        return;
    }
    // With this option off, body cells whose platform type is not 1 are left wholly alone: not
    // hit, not stained, no sparks.
    if (!config.destroy_non_platform_solid_enabled && cell->GetBody() && cell->GetPlatformType() != 1) {
        return;
    }
    // Both limits must hold: a ray may have a reach past the radius, and rock may have stopped it
    // well short. A cell that fails either one is only stained.
    if (run.radius * run.radius > c.d2 && inside) {
        HitHoleCell(run, c, cell);
        return;
    }
    StainHoleCell(run, c, cell);
}

} // namespace

// Needs the rays cast beforehand and does not change them. It walks the whole square of the outer
// radius; the corners are weeded out later by comparing d2 with that radius.
void CarveExplosionHole(ExplosionRun& run)
{
    ExplosionContext& context = GetExplosionContext();
    const float phase = context.random.RandomFloat(0.0f, 360.0f);
    const bool ragged = run.radius > 60.0f && context.tunables.randomize_large_rays;
    const float R = run.outer_radius;
    // Announces the changed area with a margin of one pixel on each side, before any cell in it is
    // altered.
    run.world->AddUpdateAABB(run.centre.x - R - 1.0f, run.centre.y - R - 1.0f, run.centre.x + R + 1.0f,
                             run.centre.y + R + 1.0f);
    // Truncated, so an outer radius of 20.7 visits offsets -20 to 20, which is 41 by 41 cells.
    const int32_t n = static_cast<int32_t>(R);
    const int32_t cx = static_cast<int32_t>(run.centre.x);
    const int32_t cy = static_cast<int32_t>(run.centre.y);
    for (int32_t dy = -n; dy <= n; ++dy) {
        for (int32_t dx = -n; dx <= n; ++dx) {
            HoleCell c;
            c.x = cx + dx;
            c.y = cy + dy;
            c.dx = dx;
            c.dy = dy;
            c.d2 = static_cast<float>(dx * dx + dy * dy);
            c.ray = RayOfDirection(static_cast<float>(dx), static_cast<float>(dy));
            c.reach = run.rays.hits[c.ray].reach;
            if (ragged) {
                const float angle = std::atan2(static_cast<float>(dy), static_cast<float>(dx));
                const float wave = std::sin(angle * kHoleDegrees * 360.0f + phase);
                c.ragged = wave * wave;
                // The wave takes away at most 35 percent of the squared reach and never more than
                // 100: a reach of 200 can lose 70, one of 10000 only 100. Large holes therefore
                // keep nearly their full size.
                c.reach -= c.ragged * std::min(0.35f * c.reach, 100.0f);
            }
            const float length = std::sqrt(c.d2);
            const float ux = length > 0.0f ? static_cast<float>(dx) / length : 0.0f;
            const float uy = length > 0.0f ? static_cast<float>(dy) / length : 0.0f;
            // The jitter is added to the unit direction before the speed is applied. At the
            // centre, where that direction is zero, it is the only motion: at most 20 per axis.
            const float jx = context.random.RandomFloat(-0.1f, 0.1f);
            const float jy = context.random.RandomFloat(-0.1f, 0.1f);
            const float speed = context.random.RandomFloat(100.0f, 200.0f);
            c.fling = {(ux + jx) * speed, (uy + jy) * speed};
            VisitHoleCell(run, c);
        }
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::IGraphics* graphics = platform ? platform->GetGraphics() : nullptr;
    // SetPixel ran many times per sprite during the loop, so the changes are applied here once for
    // each sprite.
    for (PixelSprite* sprite : run.sprite_rays.sprites) {
        sprite->ApplyChanges(graphics);
    }
}
