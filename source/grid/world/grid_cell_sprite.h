#pragma once
// grid::GridCellSprite: the sprite through which the world's cell colour texture reaches the screen,
// drawn with the cell shader of the rendering set-up. With pixel-art antialiasing (and not at low
// resolution) the texture first goes through a colour-expanding pass into a render texture of the
// sprite's own, which is then drawn instead, so that the filtered edges of cells never pull in black.
//
// The shader table and the post-processing renderer live above the cell world; the sprite reaches them
// through ICellSpriteHost. The render texture is made by the constructor on the graphics device and
// released by the destructor (GPU). Main thread only.

#include "game_utils/actionscript/render_state.h"
#include "game_utils/actionscript/sprite.h"

namespace zoru {
class IRenderTexture;
class IShader;
} // namespace zoru

namespace grid {

class ICellSpriteHost
{
public:
    // The shader programs the sprite uses.
    static constexpr int kCellShader = 2;
    static constexpr int kExpandColorsShader = 10;

    virtual ~ICellSpriteHost() = default;
    // Pixel-art antialiasing is on and low resolution off.
    virtual bool UseAntialiasingPass() = 0;
    // A program of the shader table; null while none is loaded.
    virtual zoru::IShader* GetShader(int index) = 0;
    // 1 (linear) or 2 (nearest).
    virtual int GetTextureFilterMode() = 0;
    // Binds the renderer's foreground target again after the sprite's own pass (unless a debug switch
    // says not to).
    virtual void ResumeForeground() = 0;
};

class GridCellSprite : public as::Sprite
{
public:
    // The sprite's size is the texture's; the render texture is made with the same size.
    GridCellSprite(zoru::IGraphics* graphics, zoru::ITexture* cell_texture, ICellSpriteHost* host);
    ~GridCellSprite() override;

    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;

    zoru::IRenderTexture* GetAntialiasTarget() const { return mAntialiasTarget; }
    // The texture's rows above this one hold no cell (alpha 0 throughout), which blends nothing: the
    // quad starts there. 0 draws the whole texture.
    void SetFirstShownRow(int row) { mFirstShownRow = row; }

private:
    zoru::ITexture* DrawAntialiasPass(zoru::IGraphics* graphics);

    zoru::ITexture* mCellTexture = nullptr;
    zoru::IGraphics* mGraphics = nullptr;
    ICellSpriteHost* mHost = nullptr;
    zoru::IRenderTexture* mAntialiasTarget = nullptr;
    int mFirstShownRow = 0;
};

} // namespace grid
