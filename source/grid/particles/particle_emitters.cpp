// GridParticles: the cosmetic burst of a material's particle effect, the flash and streak creators, and
// the box test against the world window.

#include "grid/cells/cosmetic_particle_config.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/particles/iparticle_world.h"
#include "grid/particles/particle_helpers.h"
#include "utils/random/random.h"

using grid::CellParticle;
using namespace grid::particle_helpers;
namespace pf = grid::particle_flags;
namespace pf2 = grid::particle_flags2;

namespace {

// Streak particles live 5 to 15 seconds and sometimes carry a real cell.
constexpr float kStreakLifeMin = 5.0f;
constexpr float kStreakLifeSpread = 10.0f;
constexpr float kStreakCellChance = 0.08f;
// This is the cap that Trail in particle_vertices.cpp puts on the drawn length: a particle that
// moved 30 cells is drawn 12 long, and one that moved 4 is drawn 5 long.
constexpr float kDrawnStreakLength = 12.0f;

// The half cell moves the particle from a cell's corner to its middle: x = 10 gives 10.5.
// Position, previous position and start are made equal so that a new particle has no motion yet;
// otherwise its first streak would be drawn from a stale previous position.
void PlaceAt(CellParticle& p, float x, float y)
{
    p.mX = p.mPrevX = p.mStartX = x + 0.5f;
    p.mY = p.mPrevY = p.mStartY = y + 0.5f;
}

} // namespace

// Each of the count particles passes its own probability draw, so the count is an upper limit and
// a count of 0 or less emits nothing. The settings below the creation call overwrite what
// CreateCosmeticParticle left in the particle.
void GridParticles::EmitCosmeticParticles(float x, float y, const grid::CosmeticParticleConfig& config)
{
    const int count = RandomFromValueRangeInt(config.count);
    for (int i = 0; i < count; ++i) {
        if (ParticleDrawF() > config.probability) {
            continue;
        }
        const kuvo::math::CVector2<float> random = RandomPointInAABB(config.vel_random);
        CellParticle* p = CreateCosmeticParticle(config.m_material_id, x, y, config.vel.x + random.x,
                                                 config.vel.y + random.y, config.color, config.lifetime.min,
                                                 config.lifetime.max, config.cosmetic_force_create,
                                                 !config.render_back, true);
        // A refused particle costs only itself; the loop goes on with the next.
        if (!p) {
            continue;
        }
        p->mGravityX = config.gravity.x;
        p->mGravityY = config.gravity.y;
        SetParticleFlag(p->mFlags2, pf2::kOnGrid, config.render_on_grid);
        if (config.draw_as_long) {
            p->mFlags |= pf::kStreak;
            p->mStreakLength = kDrawnStreakLength;
        }
        p->mNoiseStrength = config.airflow_force;
        p->mNoiseScale = config.airflow_scale;
        p->mDrag = config.friction;
        SetParticleFlag(p->mFlags2, pf2::kSingleWidth, config.particle_single_width);
        // Alpha falls by 1 over the whole lifetime: a lifetime of 2 gives a rate of -0.5. The test
        // on the lifetime keeps the division away from zero.
        if (config.fade_based_on_lifetime && p->mLifetime > 0.0f) {
            p->mColorRate[3] = -1.0f / p->mLifetime;
        }
    }
}

// Returns null when the material has no data or the cell lies outside the world rectangle. A
// colour of 0 stands for none given and takes the material's own colour at that cell.
CellParticle* GridParticles::CreateFlashParticle(int32_t material, float x, float y, uint32_t color)
{
    grid::CellData* data = mCellFactory->GetCellData(material);
    if (!IsInsideWorldRect(TruncateToCell(x), TruncateToCell(y)) || !data) {
        return nullptr;
    }
    CellParticle* p = AllocateParticle(nullptr, false);
    PlaceAt(*p, x, y);
    p->SetColor(color != 0 ? color : grid::GetCellColorAt(data, TruncateToCell(x), TruncateToCell(y)));
    // The same life sets both the timer and the fade, so the flash is gone as its time ends: a
    // draw of 0.5 gives a life of 0.13 and an alpha rate of about -7.7.
    const float life = ParticleDrawF() * 0.12f + 0.07f;
    p->mGravityX = 0.0f;
    p->mGravityY = 0.0f;
    p->mColorRate[3] = -1.0f / life;
    p->mFlags2 |= pf2::kTimed;
    p->mLifetime = life;
    p->SetMaterial(material, data, mCellFactory);
    SetStainFlag(*p, data);
    return p;
}

// Unlike the flash, a streak may start outside the world rectangle; only missing material data
// gives null.
CellParticle* GridParticles::CreateStreakParticle(int32_t material, float x, float y, float vel_x,
                                                  float vel_y, uint32_t color)
{
    grid::CellData* data = mCellFactory->GetCellData(material);
    if (!data) {
        return nullptr;
    }
    CellParticle* p = AllocateParticle(nullptr, false);
    PlaceAt(*p, x, y);
    p->SetColor(color != 0 ? color : grid::GetCellColorAt(data, TruncateToCell(x), TruncateToCell(y)));
    p->mVelX = vel_x;
    p->mVelY = vel_y;
    p->mFlags2 |= pf2::kTimed;
    // The product is cut to a whole number before the test: a draw of 0.50 gives 50 and does not
    // bounce, 0.51 gives 51 and does.
    SetParticleFlag(p->mFlags, pf::kBounce, TruncateToCell(ParticleDrawF() * 101.0f) > 50);
    p->mFlags |= pf::kFadeAlpha | pf::kStreak;
    // With kOnGrid cleared, the drawing does not snap the streak to whole cells.
    p->mFlags2 = static_cast<uint8_t>((p->mFlags2 & ~pf2::kOnGrid) | pf2::kWraps);
    p->mLifetime = ParticleDrawF() * kStreakLifeSpread + kStreakLifeMin;
    p->SetMaterial(material, data, mCellFactory);
    SetStainFlag(*p, data);
    if (ParticleDrawF() < kStreakCellChance) {
        grid::ICell* cell =
            mCellFactory->NewCellOfType(mWorld, TruncateToCell(x), TruncateToCell(y), material);
        // Without a new cell the streak is still returned, carrying none.
        if (cell) {
            p->SetCell(cell);
        }
    }
    return p;
}

bool GridParticles::OverlapsWorldRect(const types::iaabb& box) const
{
    const int32_t x = GetWorldImageX();
    const int32_t y = GetWorldImageY();
    // The bounds are inclusive, hence the -1: an image at x = 100 that is 512 wide ends at 611, so
    // a box starting at 611 overlaps and one starting at 612 does not.
    return RectsOverlap(box.min_x, box.min_y, box.max_x, box.max_y, x, y, x + GetWorldImage().GetWidth() - 1,
                        y + GetWorldImage().GetHeight() - 1);
}

// Edges count as part of both rectangles: 0 to 5 and 5 to 9 overlap, 0 to 5 and 6 to 9 do not.
// Each minimum must not exceed its maximum.
bool RectsOverlap(int32_t a_min_x, int32_t a_min_y, int32_t a_max_x, int32_t a_max_y, int32_t b_min_x,
                  int32_t b_min_y, int32_t b_max_x, int32_t b_max_y)
{
    return a_max_x >= b_min_x && a_max_y >= b_min_y && b_max_x >= a_min_x && b_max_y >= a_min_y;
}
