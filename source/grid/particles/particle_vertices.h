#pragma once
// The quads of the flying particles: each frame GridParticles::PrepareVertices turns the three cell
// particle lists and the fire sparks into a sharp array of coloured quads and a glow array of textured
// quads, and notes each list's vertex range so that the drawing issues one call per list. The
// emitters append one particle's four vertices (screen coordinates), or nothing when the particle lies
// outside the view or its glow quad would add nothing.
//
// Packed colours here are alpha, blue, green, red from the highest byte down: in memory red, green,
// blue, alpha, the order in which the graphics device reads a vertex colour, as the cells' own packed
// colours (and so the sparks') have them. The arrays are sized once per frame before they are filled,
// so filling never grows them; the sharp and the glow array each have their own writer.

#include "utils/math/xform.h"

#include <cstdint>
#include <vector>

namespace grid {

struct CellParticle;

struct SharpVertex
{
    float x = 0.0f;
    float y = 0.0f;
    uint32_t color = 0;
};

struct GlowVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint32_t color = 0;
};
static_assert(sizeof(SharpVertex) == 12);
static_assert(sizeof(GlowVertex) == 20);

// First vertex and end vertex of one list's quads.
struct VertexRange
{
    int32_t first = 0;
    int32_t end = 0;
};

// The visible world rectangle (edges count as inside) and the map of world points to the screen: the
// world container's transform (scaled, then turned by its rotation, then moved), as it places the
// sprites drawn in it.
struct ParticleView
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    kuvo::math::CXForm<float> map;

    bool Contains(float px, float py) const
    {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

struct ParticleVertices
{
    std::vector<SharpVertex> sharp;
    std::vector<GlowVertex> glow;
    int32_t sharp_count = 0;
    int32_t glow_count = 0;
    VertexRange sharp_lists[3];
    VertexRange sharp_fire;
    VertexRange glow_third_list;
    VertexRange glow_fire;
};

// (a << 24) | (b << 16) | (g << 8) | r of channels in 0..1, each cut to its byte.
uint32_t PackParticleColor(float r, float g, float b, float a);

// The sharp quad of a particle (the stretched one for a particle drawn as a streak).
void EmitSharpQuad(const ParticleView& view, const CellParticle& particle, ParticleVertices& out);
// The 24 x 24 glow quad (the stretched one for a streak); nothing when its alpha is 0.
void EmitGlowQuad(const ParticleView& view, const CellParticle& particle, ParticleVertices& out);

} // namespace grid
