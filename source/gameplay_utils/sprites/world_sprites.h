#pragma once
// The world's decoration sprites, drawn through the display list:
// - ShadedSprite: a sprite drawn through a chosen shader program and filter (unless it is held in the
//   render list, whose entry then decides its program);
// - SpriteRect: a region of a repeating texture (the tiled background images of generated chunks);
// - VegetationSprite: a plant grown from a cell, cross-fading between two frames of its sheet;
// - ParticleEffects: the particle layer, owning the game's sprite particles wherever their sprites show.
//
// Their programs come from the installed sprite programs. Main thread only.

#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/sprites/sprite_programs.h"

#include <functional>
#include <string>
#include <vector>

namespace grid {
class ICell;
}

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

// Its texture's wrap mode repeats, so a source rectangle reaching past the texture tiles it. Drawn
// through the plain sprite program (texels keep hard edges at a non-whole scale) with the game's filter
// mode, whatever the sprite's own. A tile is an axis-aligned rectangle on screen: from its first
// transformed corner to the third, so a turn in its transform does not turn it.
class SpriteRect : public as::Sprite
{
public:
    void DrawRect(const RectF& rect, zoru::IGraphics* graphics, int pass_through,
                  RenderState& state) override;
};

class VegetationSprite : public as::Sprite
{
public:
    // Watches what the plant stands on: false once that is gone. `progress` (0 to 1) is the plant's
    // growth, left negative when there is none to show.
    using CellWatch = std::function<bool(float& progress)>;

    // A sprite that a cell holds as its attached sprite clears that hold when it goes first.
    ~VegetationSprite() override;

    // Draws through shader program 1 with the default filter: the source rectangle at alpha x (1 - f)
    // and the second rectangle at alpha x f when the blend fraction f is above 0, else once.
    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;
    // The sprite update, then the watch: a plant whose cell went without letting go of it (no release
    // reached the sprite) is marked dead (its parent deletes it); a growing one shows its growth.
    void Update(float dt) override;
    void Attach(CellWatch watch, bool growing)
    {
        mWatch = std::move(watch);
        mGrowing = growing;
    }
    bool IsGrowing() const { return mGrowing; }
    // The current rect animation at growth p (clamped to 0..1): with n frames c = (6n - 1) x p; frame
    // floor(c / 6) is held for 5 units of c and cross-faded into the next over 1.
    void ShowGrowth(float progress);
    // The cell that holds the sprite as its attached sprite (not owned); the cell's release makes the
    // sprite forget it. GetHoldingCell gives it only while that cell still holds this sprite: a cell
    // that let go or went without reaching the sprite (from a world with no vegetation sprites
    // installed, or during an update area's pass, whose queue reaches the sprite later) is not read.
    void SetHoldingCell(grid::ICell* cell) { mHoldingCell = cell; }
    // The cell let go of the sprite and told it: the sprite forgets the cell and stops watching, so
    // that it lasts through its fade however its watch would have judged the cell's leaving.
    void LetGoOfCell()
    {
        mHoldingCell = nullptr;
        mWatch = nullptr;
    }
    grid::ICell* GetHoldingCell() const;

    int word = 0;
    float blend = 0.0f;
    RectF second_rect;

private:
    CellWatch mWatch;
    bool mGrowing = false;
    grid::ICell* mHoldingCell = nullptr;
};

class ParticleEffects : public as::Sprite
{
public:
    // The particles go before the sprite's children.
    ~ParticleEffects() override;

    // The layer owns the particle from now on.
    void AddParticle(CParticle* particle) { mParticles.AddParticle(particle); }
    // Deletes every owned particle once and empties the list; the other children stay.
    void ClearParticles() { mParticles.Clear(); }
    // Clearing the layer clears its particles (whose sprites go with them) only.
    void RemoveAllEventListeners() override { ClearParticles(); }
    const std::vector<CParticle*>& GetParticles() const { return mParticles.GetParticles(); }
    CParticleList& GetParticleList() { return mParticles; }
    // The sprite update, then one step of every particle (finished ones are deleted).
    void Update(float dt) override;
    // A smoke puff as a child of the layer, centred; null when its sprite file cannot be loaded.
    ShadedSprite* CreateSmokeSprite();

private:
    CParticleList mParticles;
};

// A shaded sprite of the file after its random-range macros ("$[0-3]") are expanded; it keeps the
// unexpanded name as its file name.
ShadedSprite* CreateShadedSprite(const std::string& file_name, int program, int filter);
// As CreateShadedSprite, but null (nothing made) when the file is missing or its image does not load.
ShadedSprite* CreateLoadedShadedSprite(const std::string& file_name, int program, int filter);
VegetationSprite* CreateVegetationSprite(const std::string& file_name);

// A tiled background image over a generated chunk: a SpriteRect named file name + x + "." + y showing
// the rows top to bottom of the image's columns x to x + width, placed at (x, top) in front of the
// container's other children. A name already in the container adds nothing; an image that does not load
// still adds an empty, unnamed sprite.
void AddBackgroundRect(as::Sprite& container, int x, int y, int width, float top, float bottom,
                       const std::string& file_name);
