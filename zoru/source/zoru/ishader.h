#pragma once
// zoru::IShader: a GLSL program of one vertex and one fragment stage. Created empty by
// IGraphics::CreateShader and owned by the caller; deleting it releases its OpenGL objects (GPU).
// Compile it with IGraphics::InitShader / InitShaderFromString, make it current with
// IGraphics::SetCurrentShader and set its uniforms with IGraphics::SetShaderParameter.

namespace zoru {

class IShader
{
public:
    virtual ~IShader() = default;
};

} // namespace zoru
