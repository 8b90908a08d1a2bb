#pragma once
// The OpenGL off-screen target behind zoru::IRenderTexture: a framebuffer object with one colour texture,
// and a pixel-pack buffer for reading it back without waiting.

#include "zoru/desktop/texture_opengl.h"
#include "zoru/irender_texture.h"

namespace zoru {

class RenderTextureOpenGL : public IRenderTexture
{
public:
    RenderTextureOpenGL() = default;
    RenderTextureOpenGL(const RenderTextureOpenGL&) = delete;
    RenderTextureOpenGL& operator=(const RenderTextureOpenGL&) = delete;
    // Deletes the texture, the framebuffer and the pixel-pack buffer (GPU).
    ~RenderTextureOpenGL() override;

    ITexture* GetTexture() override { return &texture; }

    unsigned int framebuffer = 0;
    unsigned int pixel_pack_buffer = 0;
    TextureOpenGL texture;
};

} // namespace zoru
