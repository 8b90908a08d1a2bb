// The particle quads: the emitters' shapes and colours and the frame's vertex arrays and ranges.
#include "grid/particles/particle_vertices.h"
#include "particle_test_world.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using grid::CellParticle;
using grid::ParticleVertices;
using grid::ParticleView;

ParticleView View()
{
    ParticleView view;
    view.width = 100.0f;
    view.height = 50.0f;
    return view;
}

ParticleVertices Room(int quads)
{
    ParticleVertices out;
    out.sharp.resize(static_cast<std::size_t>(4 * quads));
    out.glow.resize(static_cast<std::size_t>(4 * quads));
    return out;
}

CellParticle Particle(float x, float y)
{
    CellParticle p;
    p.mX = p.mPrevX = x;
    p.mY = p.mPrevY = y;
    p.mColor = {1.0f, 0.5f, 0.0f, 0.8f};
    p.mFlags = 0;
    p.mFlags2 = 0;
    p.mCellKind = 1;
    return p;
}

TEST(ParticleQuads, EdgesOfTheViewCountAsInside)
{
    ParticleVertices out = Room(4);
    grid::EmitSharpQuad(View(), Particle(100.0f, 50.0f), out);
    grid::EmitSharpQuad(View(), Particle(0.0f, 0.0f), out);
    EXPECT_EQ(out.sharp_count, 8);
    grid::EmitSharpQuad(View(), Particle(100.01f, 10.0f), out);
    grid::EmitGlowQuad(View(), Particle(-0.01f, 10.0f), out);
    EXPECT_EQ(out.sharp_count, 8);
    EXPECT_EQ(out.glow_count, 0);
}

TEST(ParticleQuads, GasAndFireParticlesAreTwoWideAndHalfAsOpaqueUnlessThin)
{
    struct Case
    {
        uint8_t kind;
        bool thin;
        float width;
        uint32_t alpha;
    };
    for (const Case& c : {Case{2, false, 2.0f, 102}, Case{4, false, 2.0f, 102}, Case{2, true, 1.0f, 204},
                          Case{1, false, 1.0f, 204}}) {
        ParticleVertices out = Room(1);
        CellParticle p = Particle(10.0f, 10.0f);
        p.mCellKind = c.kind;
        p.mFlags2 = c.thin ? grid::particle_flags2::kSingleWidth : 0;
        grid::EmitSharpQuad(View(), p, out);
        EXPECT_FLOAT_EQ(out.sharp[1].x - out.sharp[0].x, c.width) << int(c.kind);
        EXPECT_FLOAT_EQ(out.sharp[0].x, 10.0f - c.width);
        EXPECT_FLOAT_EQ(out.sharp[3].y - out.sharp[0].y, 1.0f);
        EXPECT_EQ(out.sharp[0].color >> 24, c.alpha) << int(c.kind);
        EXPECT_EQ(out.sharp[0].color & 0xFFFFFFu, 0x007FFFu); // in memory red, green, blue, alpha
    }
}

TEST(ParticleQuads, StillStreakIsOneLongAlongX)
{
    ParticleVertices out = Room(1);
    CellParticle p = Particle(10.0f, 10.0f);
    p.mFlags = grid::particle_flags::kStreak;
    grid::EmitSharpQuad(View(), p, out);
    EXPECT_FLOAT_EQ(out.sharp[1].x - out.sharp[0].x, 1.0f);
    EXPECT_FLOAT_EQ(out.sharp[1].y, out.sharp[0].y);
    EXPECT_FLOAT_EQ(out.sharp[3].y - out.sharp[0].y, 1.0f);
    // A moving streak is as long as its motion plus one, at most its trail length.
    p.mPrevX = 7.0f;
    grid::EmitSharpQuad(View(), p, out = Room(1));
    EXPECT_FLOAT_EQ(out.sharp[1].x - out.sharp[0].x, 4.0f);
    p.mPrevX = -40.0f;
    grid::EmitSharpQuad(View(), p, out = Room(1));
    EXPECT_FLOAT_EQ(out.sharp[1].x - out.sharp[0].x, p.mStreakLength);
}

TEST(ParticleQuads, GlowFadesOnlyBelowAFadeFactorOfOne)
{
    for (float lifetime : {1.0f, 3.0f, 0.5f}) {
        ParticleVertices out = Room(1);
        CellParticle p = Particle(10.0f, 10.0f);
        p.mColor.a = 1.0f;
        p.mFlags = grid::particle_flags::kFadeAlpha;
        p.mLifetime = lifetime;
        grid::EmitGlowQuad(View(), p, out);
        const uint32_t expected = static_cast<uint32_t>((lifetime < 1.0f ? lifetime : 1.0f) * 0.03f * 255.0f);
        EXPECT_EQ(out.glow[0].color >> 24, expected) << lifetime;
        EXPECT_FLOAT_EQ(out.glow[2].x - out.glow[0].x, 24.0f);
        EXPECT_FLOAT_EQ(out.glow[2].u, 1.0f);
    }
}

// Every cell particle gets its glow quad, also one whose alpha cuts to 0 (drawn additively, it adds
// nothing, but the vertex ranges stay one quad per particle).
TEST(ParticleQuads, EveryParticleGetsItsGlowQuadWhateverItsAlpha)
{
    struct Case
    {
        float alpha;
        bool streak;
        uint32_t alpha_byte;
    };
    // 0.03 x 255 per unit of alpha for a round glow, 0.2 x 255 for a streak's.
    for (const Case& c : {Case{0.13f, false, 0u}, Case{0.14f, false, 1u}, Case{0.0f, false, 0u},
                          Case{0.019f, true, 0u}, Case{0.02f, true, 1u}}) {
        ParticleVertices out = Room(1);
        CellParticle p = Particle(10.0f, 10.0f);
        p.mColor.a = c.alpha;
        p.mFlags = c.streak ? grid::particle_flags::kStreak : 0;
        grid::EmitGlowQuad(View(), p, out);
        EXPECT_EQ(out.glow_count, 4) << c.alpha << (c.streak ? " streak" : "");
        EXPECT_EQ(out.glow[0].color >> 24, c.alpha_byte) << c.alpha;
        grid::EmitSharpQuad(View(), p, out);
        EXPECT_EQ(out.sharp_count, 4);
    }
}

class ParticleBatch : public ParticleWorldTest
{
};

TEST_F(ParticleBatch, NoParticlesGiveEmptyArraysAndRanges)
{
    Particles().PrepareVertices(View());
    const ParticleVertices& out = Particles().GetVertices();
    EXPECT_TRUE(out.sharp.empty());
    EXPECT_TRUE(out.glow.empty());
    EXPECT_EQ(out.sharp_fire.first, out.sharp_fire.end);
    EXPECT_EQ(out.glow_third_list.first, out.glow_third_list.end);
}

TEST_F(ParticleBatch, RangesDescribeTheWrittenVerticesListByList)
{
    GridParticles& particles = Particles();
    particles.mParticles.push_back(Particle(10.0f, 10.0f));
    particles.mParticles.push_back(Particle(500.0f, 10.0f)); // outside: leaves room unused
    particles.mGlowParticles.push_back(Particle(20.0f, 20.0f));
    GridSpark full;
    full.x = 30.4f;
    full.y = 40.6f;
    full.life = 20;
    full.remaining = 20;
    full.color = 0xFF123456u;
    full.width = 2;
    full.height = 3;
    GridSpark out_of_life = full;
    out_of_life.remaining = 0;
    particles.mSparks = {full, out_of_life};
    ParticleView view = View();
    view.map.position.x = 100.0f;
    view.map.scale.x = 2.0f;
    particles.PrepareVertices(view);
    const ParticleVertices& out = particles.GetVertices();
    EXPECT_EQ(out.sharp.size(), 4u * 5u);
    EXPECT_EQ(out.glow.size(), 4u * 3u);
    EXPECT_EQ(out.sharp_lists[0].first, 0);
    EXPECT_EQ(out.sharp_lists[0].end, 4);
    EXPECT_EQ(out.sharp_lists[1].end, 4);
    EXPECT_EQ(out.sharp_lists[2].end, 8);
    EXPECT_EQ(out.glow_third_list.end, 4);
    EXPECT_EQ(out.sharp_fire.first, 8);
    EXPECT_EQ(out.sharp_fire.end, 16);
    // The spark at the end of its life has both its quads, at alpha 0.
    EXPECT_EQ(out.glow_fire.first, 4);
    EXPECT_EQ(out.glow_fire.end, 12);
    EXPECT_EQ(out.glow[8].color, 0x123456u);
    EXPECT_EQ(out.sharp_count, 16);
    const grid::SharpVertex& corner = out.sharp[8];
    EXPECT_FLOAT_EQ(corner.x, 100.0f + 2.0f * 30.0f);
    EXPECT_FLOAT_EQ(corner.y, 41.0f);
    EXPECT_FLOAT_EQ(out.sharp[9].x - corner.x, 2.0f * 2.0f);
    EXPECT_EQ(corner.color, (127u << 24) | 0x123456u);
    EXPECT_EQ(out.sharp[12].color >> 24, 0u);
    EXPECT_FLOAT_EQ(out.glow[4].x, 100.0f + 2.0f * (30.0f - 12.0f));
}

// The quads follow the world container as it places its sprites: scaled, then turned, then moved.
TEST_F(ParticleBatch, TheContainersTurnScaleAndPlaceMapTheQuads)
{
    GridParticles& particles = Particles();
    particles.mParticles.push_back(Particle(10.0f, 10.0f)); // one cell: (9, 9) to (10, 10)
    ParticleView view = View();
    view.map.rotation.SetAngle(3.14159265f / 2.0f); // a quarter turn: (x, y) becomes (-y, x)
    view.map.scale = {2.0f, 3.0f};
    view.map.position = {100.0f, 50.0f};
    particles.PrepareVertices(view);
    const ParticleVertices& out = particles.GetVertices();
    ASSERT_EQ(out.sharp_lists[0].end, 4);
    const float expected[4][2] = {{73.0f, 68.0f}, {73.0f, 70.0f}, {70.0f, 70.0f}, {70.0f, 68.0f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out.sharp[static_cast<std::size_t>(i)].x, expected[i][0], 1e-4f) << i;
        EXPECT_NEAR(out.sharp[static_cast<std::size_t>(i)].y, expected[i][1], 1e-4f) << i;
    }
}

// With a pool the arrays are filled by a job group of it; whatever reads the quads or adds a particle
// waits for that group first, so a particle made meanwhile is in the next frame's quads, not these.
class PooledParticleBatch : public ParticleWorldTest
{
protected:
    PooledParticleBatch() : ParticleWorldTest(1) {}
};

TEST_F(PooledParticleBatch, TheJobGroupFillsTheArraysAndReadersAndNewParticlesWaitForIt)
{
    GridParticles& particles = Particles();
    particles.mParticles.push_back(Particle(10.0f, 10.0f));
    particles.mGlowParticles.push_back(Particle(20.0f, 20.0f));
    // The pool's one worker is held until the quads have been asked for.
    std::atomic<bool> started{false};
    std::atomic<bool> open{false};
    mPool->AddJob([&] {
        started = true;
        while (!open) {
            std::this_thread::yield();
        }
    });
    while (!started) {
        std::this_thread::yield();
    }
    const int64_t queued = mPool->GetJobsQueued();
    particles.PrepareVertices(View());
    EXPECT_TRUE(particles.AreVerticesPending());
    EXPECT_EQ(mPool->GetJobsQueued() - queued, 2) << "one job per array";
    open = true;
    ASSERT_NE(particles.AllocateParticle(nullptr, false), nullptr);
    EXPECT_FALSE(particles.AreVerticesPending());
    const ParticleVertices& out = particles.GetVertices();
    EXPECT_EQ(particles.mParticles.size(), 2u);
    EXPECT_EQ(out.sharp_lists[0].end - out.sharp_lists[0].first, 4);
    EXPECT_EQ(out.sharp_lists[2].end - out.sharp_lists[2].first, 4);
    EXPECT_EQ(out.glow_third_list.end - out.glow_third_list.first, 4);
    EXPECT_FLOAT_EQ(out.sharp[0].x, 9.0f);
}

} // namespace
