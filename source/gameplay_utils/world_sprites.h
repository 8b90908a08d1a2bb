#pragma once
// The world's decoration sprites, drawn through the display list:
// - ShadedSprite: a sprite drawn through a chosen shader program and filter (unless it is held in the
//   render list, whose entry then decides its program);
// - SpriteRect: a region of a repeating texture (the tiled background images of generated chunks);
// - VegetationSprite: a plant grown from a cell, cross-fading between two frames of its sheet;
// - ParticleEffects: the particle layer, owning the sprite particles that play on it.
//
// Their programs come from the installed sprite programs. Main thread only.

#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/sprite_programs.h"

#include <string>
#include <vector>

class CParticle;

class ShadedSprite : public as::Sprite
{
public:
    ShadedSprite(int program_index, int filter_mode) : program(program_index), filter(filter_mode) {}

    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;

    int program = 0;
    int filter = 0; // 0: the default filter mode
    // Set while the sprite is held in the render list, whose entry then decides its program.
    int keep = 0;
};

// Drawn as any sprite: its texture's wrap mode repeats, so a source rectangle reaching past the texture
// tiles it.
class SpriteRect : public as::Sprite
{
};

class VegetationSprite : public as::Sprite
{
public:
    // Draws through shader program 1 with the default filter: the source rectangle at alpha x (1 - f)
    // and the second rectangle at alpha x f when the blend fraction f is above 0, else once.
    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;

    int word = 0;
    float blend = 0.0f;
    RectF second_rect;
};

class ParticleEffects : public as::Sprite
{
public:
    ~ParticleEffects() override;

    // The layer owns the particle from now on.
    void AddParticle(CParticle* particle) { mParticles.push_back(particle); }
    // Deletes every owned particle once and empties the list.
    void ClearParticles();
    const std::vector<CParticle*>& GetParticles() const { return mParticles; }
    // A smoke puff as a child of the layer, centred; null when its sprite file cannot be loaded.
    ShadedSprite* CreateSmokeSprite();

private:
    std::vector<CParticle*> mParticles;
};

// A shaded sprite of the file after its random-range macros ("$[0-3]") are expanded; it keeps the
// unexpanded name as its file name.
ShadedSprite* CreateShadedSprite(const std::string& file_name, int program, int filter);
VegetationSprite* CreateVegetationSprite(const std::string& file_name);

// A tiled background image over a generated chunk: a SpriteRect named file name + x + "." + y showing
// the rows top to bottom of the image's columns x to x + width, placed at (x, top) in front of the
// container's other children. A name already in the container adds nothing; an image that does not load
// still adds an empty, unnamed sprite.
void AddBackgroundRect(as::Sprite& container, int x, int y, int width, float top, float bottom,
                       const std::string& file_name);
