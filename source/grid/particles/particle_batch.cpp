// GridParticles::PrepareVertices: the order of the lists in the two vertex arrays and their ranges,
// the quads of the fire sparks (a sharp and a glow quad each, a faded one too: drawn additively at
// alpha 0 it adds nothing), and the job group that fills the arrays.

#include "grid/particles/grid_particles.h"

#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <cmath>

using grid::CellParticle;
using grid::ParticleVertices;
using grid::ParticleView;

namespace {

// Cells the view reaches beyond the camera on every side.
constexpr float kViewMargin = 5.0f;
constexpr float kSparkGlowHalfSize = 12.0f;

uint32_t SparkColor(const GridSpark& spark, float share)
{
    const float left =
        spark.life > 0 ? static_cast<float>(spark.remaining) / static_cast<float>(spark.life) : 0.0f;
    const float alpha = std::max(left, 0.0f) * share * 255.0f;
    return (static_cast<uint32_t>(alpha) << 24) | (spark.color & 0x00FFFFFFu);
}

template <typename Emit>
grid::VertexRange EmitList(const std::vector<CellParticle>& list, int32_t& count, Emit emit)
{
    grid::VertexRange range;
    range.first = count;
    for (const CellParticle& p : list) {
        emit(p);
    }
    range.end = count;
    return range;
}

grid::SharpVertex Sharp(const ParticleView& view, float x, float y, uint32_t color)
{
    const kuvo::math::CVector2<float> s = ::TransformPoint(view.map, {x, y});
    return {s.x, s.y, color};
}

grid::VertexRange EmitSparksSharp(const std::vector<GridSpark>& sparks, const ParticleView& view,
                                  ParticleVertices& out)
{
    grid::VertexRange range{out.sharp_count, out.sharp_count};
    for (const GridSpark& spark : sparks) {
        const uint32_t color = SparkColor(spark, RENDER_FIRE_SHARP_ALPHA);
        const float x0 = static_cast<float>(static_cast<int32_t>(spark.x + 0.5f));
        const float y0 = static_cast<float>(static_cast<int32_t>(spark.y + 0.5f));
        const float w = static_cast<float>(spark.width);
        const float h = static_cast<float>(spark.height);
        grid::SharpVertex* v = &out.sharp[static_cast<std::size_t>(out.sharp_count)];
        v[0] = Sharp(view, x0, y0, color);
        v[1] = Sharp(view, x0 + w, y0, color);
        v[2] = Sharp(view, x0 + w, y0 + h, color);
        v[3] = Sharp(view, x0, y0 + h, color);
        out.sharp_count += 4;
    }
    range.end = out.sharp_count;
    return range;
}

grid::VertexRange EmitSparksGlow(const std::vector<GridSpark>& sparks, const ParticleView& view,
                                 ParticleVertices& out)
{
    grid::VertexRange range{out.glow_count, out.glow_count};
    for (const GridSpark& spark : sparks) {
        const uint32_t color = SparkColor(spark, RENDER_FIRE_GLOW_ALPHA);
        const float x0 = static_cast<float>(static_cast<int32_t>(spark.x + 0.5f)) - kSparkGlowHalfSize;
        const float y0 = static_cast<float>(static_cast<int32_t>(spark.y + 0.5f)) - kSparkGlowHalfSize;
        const float size = 2.0f * kSparkGlowHalfSize;
        const float corners[4][4] = {{x0, y0, 0.0f, 0.0f},
                                     {x0 + size, y0, 1.0f, 0.0f},
                                     {x0 + size, y0 + size, 1.0f, 1.0f},
                                     {x0, y0 + size, 0.0f, 1.0f}};
        grid::GlowVertex* v = &out.glow[static_cast<std::size_t>(out.glow_count)];
        for (int i = 0; i < 4; ++i) {
            const grid::SharpVertex s = Sharp(view, corners[i][0], corners[i][1], color);
            v[i] = {s.x, s.y, corners[i][2], corners[i][3], color};
        }
        out.glow_count += 4;
    }
    range.end = out.glow_count;
    return range;
}

// The sharp array: the three lists in order, then the sparks.
void FillSharp(const GridParticles& particles, const ParticleView& view, ParticleVertices& out)
{
    const auto sharp = [&](const CellParticle& p) { grid::EmitSharpQuad(view, p, out); };
    out.sharp_lists[0] = EmitList(particles.mParticles, out.sharp_count, sharp);
    out.sharp_lists[1] = EmitList(particles.mFrontParticles, out.sharp_count, sharp);
    out.sharp_lists[2] = EmitList(particles.mGlowParticles, out.sharp_count, sharp);
    out.sharp_fire = EmitSparksSharp(particles.mSparks, view, out);
}

// The glow array: the glow list, then the sparks.
void FillGlow(const GridParticles& particles, const ParticleView& view, ParticleVertices& out)
{
    out.glow_third_list = EmitList(particles.mGlowParticles, out.glow_count,
                                   [&](const CellParticle& p) { grid::EmitGlowQuad(view, p, out); });
    out.glow_fire = EmitSparksGlow(particles.mSparks, view, out);
}

} // namespace

void GridParticles::PrepareVertices(const ParticleView& camera)
{
    WaitForVertices();
    ParticleView view = camera;
    view.x -= kViewMargin;
    view.y -= kViewMargin;
    view.width += 2.0f * kViewMargin;
    view.height += 2.0f * kViewMargin;
    ParticleVertices& out = mVertices;
    out.sharp_count = 0;
    out.glow_count = 0;
    const std::size_t sparks = mSparks.size();
    out.sharp.resize(4 * (sparks + mParticles.size() + mFrontParticles.size() + mGlowParticles.size()));
    out.glow.resize(4 * (mGlowParticles.size() + sparks));
    if (mJobPool == nullptr) {
        FillSharp(*this, view, out);
        FillGlow(*this, view, out);
        return;
    }
    // The two arrays, their counters and their ranges are apart, so their jobs run side by side.
    mVertexJobs = mJobPool->CreateGroup();
    mJobPool->AddChildJob(mVertexJobs, [this, view] { FillSharp(*this, view, mVertices); });
    mJobPool->AddChildJob(mVertexJobs, [this, view] { FillGlow(*this, view, mVertices); });
}

void GridParticles::WaitForVertices()
{
    if (mVertexJobs == nullptr) {
        return;
    }
    // On a worker of the same pool, waiting by yields alone could wait for itself.
    if (mJobPool->IsWorkerThread()) {
        mJobPool->Wait(mVertexJobs);
    } else {
        mJobPool->WaitForWorkers(mVertexJobs);
    }
    mVertexJobs = nullptr;
}
