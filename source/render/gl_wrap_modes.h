#pragma once
// The OpenGL wrap constants the renderer passes to IGraphics::SetTextureWrappingMode, named here so
// that the renderer needs no OpenGL header.

namespace render {

constexpr int kWrapRepeat = 0x2901;        // GL_REPEAT
constexpr int kWrapClampToBorder = 0x812D; // GL_CLAMP_TO_BORDER

} // namespace render
