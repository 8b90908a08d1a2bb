#pragma once
// The sizes of the post-processing render targets. The background and foreground follow the back
// buffer (or the virtual resolution when rendering at low resolution), the glow-particle and light
// targets the internal size, the three glow targets the virtual resolution plus the grid border.

#include "render/render_options.h"
#include "zoru/graphics_types.h"

#include <array>

namespace render {

enum class RenderTarget : int {
    kBackground = 0,
    kForeground,
    kGlowParticles,
    kLight,
    kGlowReprojection,
    kGlowA,
    kGlowB,
    kCount,
};

struct RenderTargetSize
{
    int width = 0;
    int height = 0;
    zoru::TEXTURE_FILTERING_MODE filter = zoru::TEXTURE_FILTERING_MODE::NEAREST;
};

using RenderTargetSizes = std::array<RenderTargetSize, static_cast<int>(RenderTarget::kCount)>;

// The back-buffer size the background and foreground are made at.
void PipelineTargetSize(const RenderOptions& options, int& out_width, int& out_height);
// Every target's size for the internal size (iw, ih), in RenderTarget order.
RenderTargetSizes ComputeRenderTargetSizes(const RenderOptions& options, int internal_width,
                                           int internal_height);

} // namespace render
