/*
 * Keeps the progress of a sweep in the converter's mRadius and does a few rings on each update.
 * UpdateComponent picks the rings and hands them to the square or the circle function, which names
 * the cells; ConvertCell then applies the enabled effects to a cell. Creatures are handled
 * separately by ConvertEntities, through the damage entries. What stays the same during one update
 * travels in a Sweep.
 */
#include "component_updators/material_interaction/magic_convert_material_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/material_interaction/gold_conversion_queue.h"
#include "components/damage/damage.h"
#include "components/damage/damage_model_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/image_cache.h"

#include <algorithm>

namespace {

constexpr const char* kIceTexture = "data/shaders/tovik/ice_texture.png";

float Channel(uint32_t color, int32_t shift)
{
    return static_cast<float>((color >> shift) & 0xffu) / 255.0f;
}

// The inverse of Channel, dropping the fraction: 0.5 becomes 127. Values must lie in 0 to 1, since
// the mask wraps larger ones: 2.0 gives 510, stored as 254.
uint32_t Pack(float v, int32_t shift)
{
    return (static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xffu) << shift;
}

// What one frame of one converter works with.
struct Sweep
{
    MagicConvertMaterialComponent* converter;
    grid::GridWorld* world;
    const CachedImage* ice;
    int32_t frame;
};

// fraction says how much of the cell's own colour stays: 0 gives the full tint, 1 no tint. With
// 0.75, a channel of 0.2 and a tint of 0.6 give 0.3. Without a texture the cell is still stamped
// and kept active.
void FreezeCell(const Sweep& s, grid::ICell* cell, int32_t x, int32_t y, float fraction)
{
    const uint32_t color = cell->GetColor();
    if (s.ice) {
        const int32_t w = s.ice->GetWidth();
        const int32_t h = s.ice->GetHeight();
        // The texture tiles over the world. The remainder of a negative coordinate is negative in
        // C++, hence the second step: x = -3 with width 64 gives 61.
        const uint32_t tint = IceTintColor(s.ice->Get(((x % w) + w) % w, ((y % h) + h) % h), color);
        uint32_t frozen = 0;
        for (int32_t shift = 0; shift < 32; shift += 8) {
            const float c0 = Channel(color, shift);
            frozen |= Pack(c0 + (1.0f - fraction) * (Channel(tint, shift) - c0), shift);
        }
        cell->SetColor(frozen);
    }
    cell->SetFrameStamp(s.frame);
    cell->mKeepActive = 1;
}

void ReplaceCell(const Sweep& s, int32_t x, int32_t y, uint32_t old_color)
{
    grid::ICell* made = s.world->CreateCell(x, y, s.converter->to_material, true);
    if (!made) {
        return;
    }
    // The new cell keeps a trace of the old shading: a weak channel at bits 16 to 23 of the old
    // colour darkens it to three quarters, alpha excepted.
    const float m = Channel(old_color, 16) > 0.4f ? 1.0f : 0.75f;
    const uint32_t own = made->GetColor();
    made->SetColor(Pack(Channel(own, 0) * m, 0) | Pack(Channel(own, 8) * m, 8) |
                   Pack(Channel(own, 16) * m, 16) | (own & 0xff000000u));
    made->SetFrameStamp(s.frame);
    made->mKeepActive = 1;
}

// The order matters: stains go first so that ice tints the original colour, and the replacement
// comes last because the old cell must not be used after it. Empty places are skipped, so a sweep
// does not fill air.
void ConvertCell(const Sweep& s, int32_t x, int32_t y, float fraction)
{
    const MagicConvertMaterialComponent* c = s.converter;
    grid::ICell* cell = s.world->GetChunkMap()->GetCell(x, y);
    if (!cell) {
        return;
    }
    if (c->clean_stains) {
        cell->SetColor(cell->GetOriginalColor());
    }
    if (c->stain_frozen && (cell->IsSolid() || cell->IsSand())) {
        FreezeCell(s, cell, x, y, fraction);
    }
    const grid::CellData* material = cell->GetCellData();
    if (!material) {
        return;
    }
    if (c->extinguish_fire) {
        cell->Extinguish();
    }
    if (material->type_id == c->from_material || c->from_any_material) {
        ReplaceCell(s, x, y, cell->GetColor());
    }
}

// The first three edges stop one short of their far end; the last includes it and so supplies the
// corner (cx + r, cy + r). At r = 0 only the last loop runs, once, for the centre cell.
void ConvertSquareRing(const Sweep& s, int32_t cx, int32_t cy, int32_t r)
{
    for (int32_t x = cx - r; x < cx + r; ++x) {
        ConvertCell(s, x, cy - r, 1.0f);
    }
    for (int32_t x = cx - r; x < cx + r; ++x) {
        ConvertCell(s, x, cy + r, 1.0f);
    }
    for (int32_t y = cy - r; y < cy + r; ++y) {
        ConvertCell(s, cx - r, y, 1.0f);
    }
    for (int32_t y = cy - r; y <= cy + r; ++y) {
        ConvertCell(s, cx + r, y, 1.0f);
    }
}

// Midpoint circle: one eighth is stepped and mirrored into the other seven, with err choosing when
// x shrinks. The outline starts at r - 1, so r = 0 converts nothing and r = 3 visits (2, 0), (2,
// 1), (2, 2) and their mirrors.
void ConvertCircleRing(const Sweep& s, int32_t cx, int32_t cy, int32_t r)
{
    const float fraction = static_cast<float>(r) / static_cast<float>(s.converter->radius);
    int32_t x = r - 1;
    int32_t y = 0;
    int32_t dx = 1;
    int32_t dy = 1;
    int32_t err = 1 - 2 * r;
    while (x >= y) {
        const int32_t points[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
        // The second pass repeats the points one cell lower, which reaches cells that thin
        // successive circles would skip.
        for (int32_t extra = 0; extra <= 1; ++extra) {
            for (const auto& p : points) {
                ConvertCell(s, cx + p[0], cy + p[1] + extra, fraction);
            }
        }
        if (err <= 0) {
            y += 1;
            err += dy;
            dy += 2;
        }
        if (err > 0) {
            x -= 1;
            dx += 2;
            err += dx - 2 * r;
        }
    }
}

// The ice texture, or null (logged) when it cannot be used.
const CachedImage* IceTexture(std::shared_ptr<const CachedImage>& holder)
{
    // The caller's holder shares ownership of the image and must outlive the use of the raw
    // pointer returned.
    holder = LoadImageCached(kIceTexture);
    if (!holder || holder->GetWidth() <= 0 || holder->GetHeight() <= 0) {
        logger_error << "MagicConvertMaterialSystem - the ice texture " << kIceTexture << " is empty\n";
        return nullptr;
    }
    return holder.get();
}

} // namespace

uint32_t IceTintColor(uint32_t texel, uint32_t color)
{
    // For an opaque cell a black channel takes the texel's value and a full one becomes 0.5, so
    // dark cells show the texture most. Afterwards 15 percent of the colour (0, 0.5, 1) is mixed
    // in.
    const float a = Channel(color, 24);
    float v[3];
    for (int32_t i = 0; i < 3; ++i) {
        v[i] =
            std::clamp(a / 2.0f - (a - Channel(color, i * 8)) * (0.5f - Channel(texel, i * 8)), 0.0f, 1.0f);
    }
    const float r = v[0] + 0.15f * (0.0f - v[0]);
    const float g = v[1] + 0.15f * (0.5f - v[1]);
    const float b = v[2] + 0.15f * (1.0f - v[2]);
    const float alpha = std::clamp(a / 2.0f + 0.5f, 0.0f, 1.0f);
    return Pack(r, 0) | Pack(g, 8) | Pack(b, 16) | Pack(alpha, 24);
}

void MagicConvertMaterialSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    ConvertNextGoldBlock(GetPhysicsContext().grid_world);
}

void MagicConvertMaterialSystem::UpdateComponent(ZEF::Entity* entity,
                                                 MagicConvertMaterialComponent* converter)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const int32_t r0 = converter->mRadius;
    // Rings 0 to radius - 1 are swept. With radius 10 and 4 steps, the updates do rings 0-3, 4-7
    // and 8-9, and the third ends the sweep.
    const int32_t end = std::min(r0 + converter->steps_per_frame, converter->radius + 1);
    int32_t r = r0;
    const bool valid_target =
        world && world->GetCellFactory()->GetCellData(converter->to_material) != nullptr;
    if (!valid_target && world && mReportedTargets.insert(converter->to_material).second) {
        logger_error << "MagicConvertMaterialSystem - to_material " << converter->to_material
                     << " is no material, nothing is converted\n";
    }
    if (valid_target && r0 < converter->radius) {
        std::shared_ptr<const CachedImage> ice_holder;
        const Sweep sweep{converter, world, converter->stain_frozen ? IceTexture(ice_holder) : nullptr,
                          GetPhysicsContext().GetGameFrame()};
        const int32_t cx = static_cast<int32_t>(entity->GetPosition().x);
        const int32_t cy = static_cast<int32_t>(entity->GetPosition().y);
        for (; r < end && r < converter->radius; ++r) {
            if (converter->is_circle) {
                ConvertCircleRing(sweep, cx, cy, r);
            } else {
                ConvertSquareRing(sweep, cx, cy, r);
            }
        }
    } else if (r0 < converter->radius) {
        // An invalid target still advances the radius, so the sweep loops or kills its entity
        // after as many updates as a valid one.
        r = std::min(end, converter->radius);
    }
    if (converter->convert_entities && valid_target) {
        // r0 is the radius before this update's rings, so the first update of a sweep has a reach
        // of 0.
        ConvertEntities(entity, converter, r0);
    }
    if (r < converter->radius) {
        converter->mRadius = r;
    } else if (converter->loop) {
        converter->mRadius = 0;
    } else if (converter->kill_when_finished) {
        entity->Kill();
    }
}

void MagicConvertMaterialSystem::ConvertEntities(ZEF::Entity* entity,
                                                 const MagicConvertMaterialComponent* converter, int32_t r0)
{
    const kuvo::math::CVector2<float> p = entity->GetPosition();
    const float reach = static_cast<float>(r0);
    std::vector<ZEF::Entity*> found;
    mEntityManager->GetEntitiesWithComponentInBox<DamageModelComponent>({p.x - reach, p.y - reach},
                                                                        {p.x + reach, p.y + reach}, found);
    for (ZEF::Entity* target : found) {
        const kuvo::math::CVector2<float> t = target->GetPosition();
        const float dx = t.x - p.x;
        const float dy = t.y - p.y;
        // The box search also returns creatures in the corners, which a circle must leave out.
        if (converter->is_circle && dx * dx + dy * dy > static_cast<float>(r0 * r0)) {
            continue;
        }
        DamageModelComponent* model = mEntityManager->GetFirstComponent<DamageModelComponent>(target);
        if (!model) {
            continue;
        }
        Damage damage;
        damage.target = target;
        // A hundred times the current hp: 4 hp gives 400 projectile damage.
        damage.damage_by_type.projectile = model->hp * 100.0f;
        damage.position = p;
        damage.ragdoll_fx = RAGDOLL_FX::CONVERT_TO_MATERIAL;
        damage.ragdoll_material = converter->to_material;
        damage.blood_count_multiplier = 0.0f;
        DamageEntries().TakeDamage(damage);
    }
}
