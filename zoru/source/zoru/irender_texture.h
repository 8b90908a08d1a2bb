#pragma once
// zoru::IRenderTexture: an off-screen drawing target. Created by IGraphics::CreateRenderTexture, owned by
// the caller and released with IGraphics::DestroyRenderTexture (GPU and CPU). Drawing between
// IGraphics::BeginRenderingToTexture and EndRenderingToTexture goes into it; its texture draws like any
// other.

namespace zoru {

class ITexture;

class IRenderTexture
{
public:
    virtual ~IRenderTexture() = default;
    // The colour attachment; lives as long as the render texture.
    virtual ITexture* GetTexture() = 0;
};

} // namespace zoru
