/*
 * Reads the world cells under a sprite's pixels and turns them into stains, dropped particles and
 * status amounts. SampleSpriteStains drives one pass: it reads the entity's movement and the
 * sprite's placement, then walks the reference frame pixel by pixel, counting coverage, perhaps
 * shaking the old stain off, and taking a new one from the cell. The per-material counts sit in
 * one vector shared between calls, so a pass clears it first and reads it out at the end, before
 * another component is sampled. Random numbers are drawn along the way, so the order of steps and
 * tests is part of the result.
 */
#include "component_updators/sprites/sprite_stains_sampling.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/sprites/sprite_stains_system.h"
#include "components/damage/damage_model_component.h"
#include "components/physics/velocity_component.h"
#include "components/status/status_effect_data_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/math/color.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A move of at least this many cells squared between two frames is a jump, not shaking.
constexpr int64_t kStainShakeJumpSquared = 10000;
// A material's share of the sprite's pixels must be above this to count for its status effects.
constexpr float kStainEffectMinShare = 0.02f;
// A dropped stain falls at this speed (cells per second), tilted by at most the angle (radians), and
// lives between the two times (seconds).
constexpr float kStainDropSpeed = 10.0f;
constexpr float kStainDropTilt = 0.05f;
constexpr float kStainDropLifeMin = 5.0f;
constexpr float kStainDropLifeMax = 10.0f;
// The bits of a material's liquid_stains.
constexpr int32_t kStainShadeLight = 1;
constexpr int32_t kStainColoured = 2;
constexpr int32_t kStainShadeDark = 4;

struct StainShake
{
    // Starts true with a chance of 0: an entity with neither a velocity nor a damage component
    // enters the drop test but has a zero chance.
    bool shaking = true;
    int32_t chance = 0;
    bool ignited = false;
};

// Pixels per material id under the sprite's outline, shared by every component of the system.
std::vector<uint32_t>& StainMaterialCounts()
{
    // Grows to the highest material id met and keeps that size between passes, which avoids a
    // fresh allocation for each sampled sprite.
    static std::vector<uint32_t> counts;
    return counts;
}

// Converts toward zero, giving 0 for values outside the range and for NaN, which fails both
// comparisons. The cast itself would be undefined for such values.
int32_t StainTrunc(float v)
{
    return (v > -2.0e9f && v < 2.0e9f) ? static_cast<int32_t>(v) : 0;
}

uint32_t StainChannel(float v)
{
    return static_cast<uint32_t>(std::clamp(StainTrunc(v * 255.0f), 0, 255));
}

uint32_t StainPackClamped(const kuvo::CColorFloat& c)
{
    // Red lands in the lowest byte and alpha in the highest, which is why the other code here
    // tests a colour's alpha with a shift by 24.
    return StainChannel(c.r) | StainChannel(c.g) << 8 | StainChannel(c.b) << 16 | StainChannel(c.a) << 24;
}

StainShake ReadShake(ZEF::EntityManager& manager, ZEF::Entity* entity, int32_t divisor)
{
    StainShake shake;
    if (const auto* velocity = manager.GetFirstComponent<VelocityComponent>(entity)) {
        // The difference is widened to 64 bits so that squaring a long jump cannot overflow.
        const int64_t dx = velocity->mPrevPosition.x - StainTrunc(entity->GetPosition().x);
        const int64_t dy = velocity->mPrevPosition.y - StainTrunc(entity->GetPosition().y);
        const int64_t d2 = dx * dx + dy * dy;
        // A move of (3, 4) gives 25 and counts as shaking; standing still gives 0, and a move of
        // (100, 0) gives 10000, which is already a jump.
        shake.shaking = d2 >= 1 && d2 < kStainShakeJumpSquared;
        shake.chance = shake.shaking ? 100 : 0;
    }
    if (const auto* damage = manager.GetFirstComponent<DamageModelComponent>(entity)) {
        shake.ignited = damage->mFireTriedIgniting;
        shake.shaking = shake.shaking || shake.ignited;
        // A damage component raises the chance to 100 even when nothing moves, but the drop test
        // also asks for shaking, so a still entity that is not ignited keeps its stains.
        shake.chance = 100;
    }
    // Integer division: with the player's divisor of 2, 100 becomes 50. The divisor must not be 0.
    shake.chance /= divisor;
    return shake;
}

// A drop falls from the stained pixel whatever cell lies there, only inside the world, where it collides.
void DropStainParticle(int32_t material, int32_t wx, int32_t wy, uint32_t color)
{
    // Drawn before the world is checked, so the generator advances equally with or without a
    // world. A tilt of 0 gives the velocity (0, 10), and 0.05 gives about (-0.5, 9.99).
    const float a = RandomFloat(-kStainDropTilt, kStainDropTilt);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world || !world->GetGridParticles()) {
        return;
    }
    world->GetGridParticles()->CreateCosmeticParticle(
        material, static_cast<float>(wx), static_cast<float>(wy), -kStainDropSpeed * std::sin(a),
        kStainDropSpeed * std::cos(a), color, kStainDropLifeMin, kStainDropLifeMax, true, false, true);
}

// The pixel's colour and material from the cell at (wx, wy), by the material's liquid_stains bits.
void StainFromCell(int32_t wx, int32_t wy, uint32_t& color, uint16_t& material, SpriteStainsState& state)
{
    grid::ICell* cell = GetContextCell(wx, wy);
    const grid::CellData* data = cell ? cell->GetCellData() : nullptr;
    if (!data || data->liquid_stains <= 0) {
        return;
    }
    // The two bit tests below are not exclusive. For bits 3 (light and coloured) the coloured
    // branch runs and uses its random numbers, then the shade overwrites its colour.
    const int32_t bits = data->liquid_stains;
    const auto id = static_cast<uint16_t>(cell->GetMaterial());
    if (bits & kStainColoured) {
        kuvo::CColorFloat c(cell->GetStainColor());
        c.r *= RandomFloat(0.7f, 0.8f);
        c.g *= RandomFloat(0.7f, 0.8f);
        c.b *= RandomFloat(0.7f, 0.8f);
        c.a *= RandomFloat(0.75f, 1.0f);
        color = StainPackClamped(c);
        material = id;
    }
    if (bits & (kStainShadeDark | kStainShadeLight)) {
        const float s = RandomFloat(0.0f, 0.05f);
        // Dark differs from light in opacity, not in grey level: the alpha byte lies around 51 to
        // 102 for dark and 25 to 76 for light, while the grey stays at 12 or below.
        const float t = (bits & kStainShadeDark) ? RandomFloat(0.2f, 0.4f) : RandomFloat(0.1f, 0.3f);
        const uint32_t grey = static_cast<uint32_t>(StainTrunc(s * 255.0f)) & 0xFFu;
        const uint32_t alpha = static_cast<uint32_t>(StainTrunc(t * 255.0f)) & 0xFFu;
        color = grey | grey << 8 | grey << 16 | alpha << 24;
        material = id;
    }
    // Set for any cell with a positive liquid_stains, even if the pixel already held that
    // material, because the colour is drawn anew.
    state = kStainsChanged;
}

// The sprite's placement reduced to what the pixel loop needs: whole-cell position and pivot, a
// pure rotation, and the signs of the scale. The size of the scale is not kept, so one pixel steps
// one cell.
struct StainFrame
{
    int32_t x = 0;
    int32_t y = 0;
    float ox = 0.0f;
    float oy = 0.0f;
    float cos_a = 1.0f;
    float sin_a = 0.0f;
    bool mirror_x = false;
    bool mirror_y = false;
};

StainFrame ReadFrame(as::Sprite& sprite)
{
    StainFrame frame;
    frame.x = StainTrunc(sprite.xform.position.x);
    frame.y = StainTrunc(sprite.xform.position.y);
    frame.ox = static_cast<float>(StainTrunc(sprite.centre_offset.x));
    frame.oy = static_cast<float>(StainTrunc(sprite.centre_offset.y));
    // Going through the angle gives a cosine and sine of unit length, whatever the length of the
    // matrix column.
    const float angle = std::atan2(sprite.xform.rotation.ex.y, sprite.xform.rotation.ex.x);
    frame.cos_a = std::cos(angle);
    frame.sin_a = std::sin(angle);
    frame.mirror_x = sprite.xform.scale.x < 0.0f;
    frame.mirror_y = sprite.xform.scale.y < 0.0f;
    return frame;
}

void CountCoverage(uint16_t material, uint32_t& opaque)
{
    // Counted before the test for material 0, because bare pixels belong to the total that the
    // shares are measured against.
    ++opaque;
    if (material == 0) {
        return;
    }
    std::vector<uint32_t>& counts = StainMaterialCounts();
    if (counts.size() <= material) {
        counts.resize(static_cast<size_t>(material) + 1, 0);
    }
    ++counts[material];
}

void WriteStainEffects(ZEF::EntityManager& manager, ZEF::Entity* entity, uint32_t opaque)
{
    auto* status = manager.GetFirstComponent<StatusEffectDataComponent>(entity);
    if (!status) {
        return;
    }
    std::vector<float>& effects = status->stain_effects;
    effects.resize(std::max<size_t>(effects.size(), kStatusEffectSlots), 0.0f);
    // Cleared before the early return below, so an entity with no opaque pixels loses its old
    // amounts instead of keeping them.
    std::fill_n(effects.begin(), kStatusEffectSlots, 0.0f);
    const CellFactory* materials = grid::GetMaterialRegistry();
    const std::vector<uint32_t>& counts = StainMaterialCounts();
    if (!materials || opaque == 0) {
        return;
    }
    for (size_t k = 0; k < counts.size(); ++k) {
        const float share = static_cast<float>(counts[k]) / static_cast<float>(opaque);
        const grid::CellData* data = materials->GetCellData(static_cast<int32_t>(k));
        // With 100 opaque pixels, 2 stained ones give 0.02 and are ignored, while 3 give 0.03 and
        // count.
        if (share <= kStainEffectMinShare || !data) {
            continue;
        }
        for (int32_t e = 1; e <= kStatusEffectCount; ++e) {
            if (MaterialCarriesStatusEffect(*data, StatusEffectIdToBit(e))) {
                // Shares add up when several materials carry the same effect: 0.1 of one and 0.25
                // of another give 0.35.
                effects[static_cast<size_t>(e)] += share;
            }
        }
    }
}

} // namespace

// Needs component.mData to be set and a divisor above 0. Coverage is counted before a pixel is
// changed, so the effect amounts describe the stains as they stood when the pass began.
void SampleSpriteStains(ZEF::EntityManager& manager, ZEF::Entity* entity, SpriteStainsComponent& component,
                        as::Sprite& sprite, int32_t divisor)
{
    SpriteStains& stains = *component.mData;
    const int32_t w = stains.stain_colors.GetWidth();
    const int32_t h = stains.stain_colors.GetHeight();
    const StainShake shake = ReadShake(manager, entity, divisor);
    std::fill(StainMaterialCounts().begin(), StainMaterialCounts().end(), 0u);
    uint32_t opaque = 0;
    const StainFrame frame = ReadFrame(sprite);
    // Two draws kept for the order of the generator's numbers.
    RandomInRange(0, w);
    RandomInRange(0, h);
    const CellFactory* materials = grid::GetMaterialRegistry();
    const int32_t multiplier =
        component.stain_shaken_drop_chance_multiplier.Get(GetPhysicsContext().GetGameFrame());
    const kuvo::CArray2D<uint32_t>* uv = stains.uv_map_image.get();
    for (int32_t i = 0; i < h; ++i) {
        for (int32_t j = 0; j < w; ++j) {
            const float lx = static_cast<float>(j) - frame.ox;
            const float ly = static_cast<float>(i) - frame.oy;
            // At angle 0 with the sprite at (100, 50) and pivot (4, 8), pixel j = 6, i = 2 has the
            // offset (2, -6) and reads cell (102, 44).
            const int32_t wx = StainTrunc(static_cast<float>(frame.x) + lx * frame.cos_a - ly * frame.sin_a);
            const int32_t wy = StainTrunc(static_cast<float>(frame.y) + lx * frame.sin_a + ly * frame.cos_a);
            // Mirroring changes where the stain is stored, not which cell is read: with w = 10,
            // column 0 of a flipped sprite is stored in column 9. The record thus stays in the
            // unflipped reference frame.
            const int32_t u = frame.mirror_x ? w - 1 - j : j;
            const int32_t v = frame.mirror_y ? h - 1 - i : i;
            uint32_t& color = stains.stain_colors[u][v];
            uint16_t& material = stains.stain_materials[u][v];
            // Pixels outside a smaller UV map count as transparent.
            const bool inside = uv && (uv->Get(u, v) >> 24) > 0;
            // Without a UV map no pixel is inside, so nothing is counted and nothing drops.
            if (inside) {
                CountCoverage(material, opaque);
            }
            const grid::CellData* data =
                materials && material != 0 ? materials->GetCellData(material) : nullptr;
            // The chance is tested before the pixel's own conditions, so transparent and unstained
            // pixels take part in the random sequence too. Reordering these operands would change
            // later results.
            if (shake.shaking && RandomChance(shake.chance) && inside && (color >> 24) > 0 && data) {
                bool drop = RandomChance(multiplier * data->liquid_sprite_stain_shaken_drop_chance / divisor);
                // Fire gives a second chance after the shaking draw has failed.
                if (!drop && shake.ignited) {
                    drop = RandomChance(data->liquid_sprite_stain_ignited_drop_chance / divisor);
                }
                if (drop) {
                    DropStainParticle(material, wx, wy, color);
                    color = 0;
                    material = 0;
                    component.mState = kStainsChanged;
                }
            }
            // Runs after the drop, so a pixel that has just lost its stain can take a new one from
            // its cell in the same pass.
            StainFromCell(wx, wy, color, material, component.mState);
        }
    }
    WriteStainEffects(manager, entity, opaque);
}
