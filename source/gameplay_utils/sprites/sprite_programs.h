#pragma once
// ISpritePrograms: the shader programs that sprites draw through, by index, and the filter mode they
// take by default. The programs live in the renderer above this layer; the game installs its table
// here before anything draws. Main thread only.

namespace zoru {
class IShader;
}

class ISpritePrograms
{
public:
    virtual ~ISpritePrograms() = default;
    // Null when the program does not exist (yet).
    virtual zoru::IShader* GetProgram(int index) = 0;
    // 1 (linear) or 2 (nearest).
    virtual int GetDefaultFilterMode() = 0;
};

// Null uninstalls; sprites then draw without a program.
void SetSpritePrograms(ISpritePrograms* programs);
ISpritePrograms* GetSpritePrograms();
