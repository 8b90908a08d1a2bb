/*
 * Turns the options and the internal size into a size and a filter for each render target, without
 * creating anything. The pipeline size is found first because background and foreground share it,
 * and the table is filled by enum value, so an entry's place follows RenderTarget.
 */
#include "render/render_targets.h"

namespace render {

void PipelineTargetSize(const RenderOptions& options, int& out_width, int& out_height)
{
    out_width = options.backbuffer_width;
    out_height = options.backbuffer_height;
    if (!options.rendering_low_resolution) {
        return;
    }
    // The defaults give 427 - 1 = 426.
    out_width = static_cast<int>(static_cast<float>(options.VIRTUAL_RESOLUTION_X) +
                                 options.VIRTUAL_RESOLUTION_OFFSET_X);
    // Height loses one more than its offset: 242 - 1 - 1 = 240 by default.
    out_height = static_cast<int>(static_cast<float>(options.VIRTUAL_RESOLUTION_Y) +
                                  options.VIRTUAL_RESOLUTION_OFFSET_Y - 1.0f);
}

RenderTargetSizes ComputeRenderTargetSizes(const RenderOptions& options, int internal_width,
                                           int internal_height)
{
    using zoru::TEXTURE_FILTERING_MODE;
    int bw = 0;
    int bh = 0;
    PipelineTargetSize(options, bw, bh);
    // The border widens both sides, 427 + 2 * 2 = 431 by default, while the height gets none.
    const int glow_width = options.VIRTUAL_RESOLUTION_X + 2 * options.GRID_RENDER_BORDER;
    const int glow_height = options.VIRTUAL_RESOLUTION_Y;
    RenderTargetSizes sizes;
    sizes[static_cast<int>(RenderTarget::kBackground)] = {bw, bh, TEXTURE_FILTERING_MODE::NEAREST};
    sizes[static_cast<int>(RenderTarget::kForeground)] = {bw, bh, TEXTURE_FILTERING_MODE::NEAREST};
    sizes[static_cast<int>(RenderTarget::kGlowParticles)] = {internal_width, internal_height,
                                                             TEXTURE_FILTERING_MODE::LINEAR};
    // Integer division rounds down: 427 becomes 106.
    sizes[static_cast<int>(RenderTarget::kLight)] = {internal_width / 4, internal_height / 4,
                                                     TEXTURE_FILTERING_MODE::LINEAR};
    for (RenderTarget glow : {RenderTarget::kGlowReprojection, RenderTarget::kGlowA, RenderTarget::kGlowB}) {
        sizes[static_cast<int>(glow)] = {glow_width, glow_height, TEXTURE_FILTERING_MODE::LINEAR};
    }
    return sizes;
}

} // namespace render
