#pragma once
// The OpenGL GLSL program behind zoru::IShader.

#include "zoru/ishader.h"

#include <map>
#include <string>

namespace zoru {

class ShaderOpenGL : public IShader
{
public:
    ShaderOpenGL() = default;
    ShaderOpenGL(const ShaderOpenGL&) = delete;
    ShaderOpenGL& operator=(const ShaderOpenGL&) = delete;
    // Deletes the program and its stages (GPU).
    ~ShaderOpenGL() override;

    // Deletes the program and the stages and forgets the cached uniform locations.
    void Release();

    bool compiled = false;
    unsigned int program = 0;
    unsigned int vertex_shader = 0;
    unsigned int fragment_shader = 0;
    // Shader textures take units 2, 3, ...; units 0 and 1 belong to the fixed-function drawing.
    int next_texture_unit = 2;
    // Looked up once per name; -1 (no such uniform) is cached too.
    std::map<std::string, int> uniform_locations;
};

} // namespace zoru
