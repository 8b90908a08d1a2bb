#pragma once
// render::CellSpriteHost: what the cell world's texture sprite asks of the renderer (its shaders, the
// texture filter mode, the antialiasing option and the return to the foreground target), answered
// from a PostFx. Lives as long as the sprite that uses it; the renderer must outlive both.

#include "grid/world/grid_cell_sprite.h"
#include "render/post_fx.h"

namespace render {

class CellSpriteHost final : public grid::ICellSpriteHost
{
public:
    explicit CellSpriteHost(PostFx& post_fx) : mPostFx(post_fx) {}

    bool UseAntialiasingPass() override
    {
        const RenderOptions& options = mPostFx.GetOptions();
        return options.rendering_pixel_art_antialiasing && !options.rendering_low_resolution;
    }
    zoru::IShader* GetShader(int index) override { return mPostFx.GetShaders().Get(index); }
    int GetTextureFilterMode() override { return static_cast<int>(mPostFx.GetShaders().GetFilterMode()); }
    void ResumeForeground() override { mPostFx.BeginForeground(false); }

private:
    PostFx& mPostFx;
};

} // namespace render
