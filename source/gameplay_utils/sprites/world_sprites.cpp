/*
 * Draws, updates and builds the decoration sprites. Programs and the default filter are looked up
 * in the installed table at draw time, so a table installed later takes effect at the next draw. A
 * plant's update asks its watch about the cell and turns the growth into a frame, a second
 * rectangle and a blend, which its draw then lays over each other.
 */
#include "gameplay_utils/sprites/world_sprites.h"

#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_side_values.h"
#include "utils/random/random.h"
#include "utils/random/random_macros.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/texture_cache.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Not owned: whoever installs the table must uninstall it with null before deleting it, because
// later draws would still read it.
ISpritePrograms* gPrograms = nullptr;

// The tiled backgrounds draw through the plain sprite program, the vegetation's cross-fade through the
// cell program.
constexpr int kPlainSpriteProgram = 0;
constexpr int kVegetationProgram = 1;
// A growing plant holds each frame for 5 units of growth and fades into the next over 1.
constexpr int kGrowthUnits = 6;
constexpr float kGrowthHold = 5.0f;
constexpr int kWrapRepeat = 0x2901; // GL_REPEAT

int DefaultFilter()
{
    return gPrograms != nullptr ? gPrograms->GetDefaultFilterMode() : 2;
}

zoru::IShader* Program(int index)
{
    return gPrograms != nullptr ? gPrograms->GetProgram(index) : nullptr;
}

} // namespace

void SetSpritePrograms(ISpritePrograms* programs)
{
    gPrograms = programs;
}

ISpritePrograms* GetSpritePrograms()
{
    return gPrograms;
}

void ShadedSprite::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    // While keep is set, the shader and filter stay as the render list left them just before this
    // call; setting them here would replace the program the list has bound.
    if (keep == 0) {
        shader = Program(program);
        texture_filter_mode = filter != 0 ? filter : DefaultFilter();
    }
    as::Sprite::Draw(graphics, pass_through, state);
}

void SpriteRect::DrawRect(const RectF& rect, zoru::IGraphics* graphics, int /*pass_through*/,
                          RenderState& state)
{
    shader = Program(kPlainSpriteProgram);
    texture_filter_mode = DefaultFilter();
    DrawRectQuad(rect, graphics, state, true);
}

void VegetationSprite::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    // A zero scale on either axis leaves no area, so the plant and its children are both skipped.
    if (!visible || xform.scale.x == 0.0f || xform.scale.y == 0.0f) {
        return;
    }
    const RectF rect = source_rect ? *source_rect : RectF{0.0f, 0.0f, texture_size.x, texture_size.y};
    shader = Program(kVegetationProgram);
    texture_filter_mode = DefaultFilter();
    if (blend > 0.0f) {
        // The sprite's own alpha is changed for the two draws and put back after them; otherwise
        // the plant would fade further with each draw. At alpha 0.8 and blend 0.25 the current
        // frame is drawn at 0.6 and the next one at 0.2.
        const float alpha = color[3];
        color[3] = alpha * (1.0f - blend);
        DrawRect(rect, graphics, pass_through, state);
        color[3] = alpha * blend;
        DrawRect(second_rect, graphics, pass_through, state);
        color[3] = alpha;
    } else {
        DrawRect(rect, graphics, pass_through, state);
    }
    DrawChildren(graphics, pass_through, state);
}

// Without this the cell would keep a pointer to a deleted sprite. A cell that no longer holds this
// sprite comes back as null and is left alone.
VegetationSprite::~VegetationSprite()
{
    // Only powder cells hold sprites.
    if (grid::ICell* holder = GetHoldingCell()) {
        static_cast<grid::CLiquidCell*>(holder)->SetAttachedSprite(nullptr);
    }
}

grid::ICell* VegetationSprite::GetHoldingCell() const
{
    return grid::IsSideAttachedSprite(mHoldingCell, this) ? mHoldingCell : nullptr;
}

void VegetationSprite::Update(float dt)
{
    as::Sprite::Update(dt);
    if (!mWatch) {
        return;
    }
    // Starts negative so that a watch with no growth to report can leave it untouched, and the
    // plant keeps the frame it shows.
    float progress = -1.0f;
    if (!mWatch(progress)) {
        // Dropping the watch keeps a further update, before the parent deletes the sprite, from
        // asking it again.
        mWatch = nullptr;
        dead = true;
        return;
    }
    if (mGrowing && progress >= 0.0f) {
        ShowGrowth(progress);
    }
}

// With 4 frames c runs from 0 to 23. Growth 0.5 gives c = 11.5, so frame 1 with 5.5 units into it:
// past the hold of 5, frame 2 fades in at blend 0.5. Growth 1 gives c = 23, frame 3 with exactly 5
// units, so the last frame ends on its hold with nothing to fade into.
void VegetationSprite::ShowGrowth(float progress)
{
    const as::RectAnimation* animation = current_rect_animation;
    if (animation == nullptr || animation->frame_count < 2) {
        return;
    }
    const int n = animation->frame_count;
    const float p = std::clamp(progress, 0.0f, 1.0f);
    const float c = static_cast<float>(kGrowthUnits * n - 1) * p;
    const int f = std::min(static_cast<int>(std::floor(c / kGrowthUnits)), n - 1);
    animation->SetFrame(this, f, true);
    const float into = c - static_cast<float>(kGrowthUnits * f);
    // The blend must be reset here, or a fade from an earlier call would go on drawing the old
    // second rectangle.
    if (into <= kGrowthHold || f + 1 >= n) {
        blend = 0.0f;
        return;
    }
    second_rect = animation->GetFrameRect(f + 1);
    blend = into - kGrowthHold;
}

ParticleEffects::~ParticleEffects()
{
    ClearParticles();
}

void ParticleEffects::Update(float dt)
{
    as::Sprite::Update(dt);
    mParticles.Update(dt);
}

ShadedSprite* ParticleEffects::CreateSmokeSprite()
{
    const std::string file = "data/particles/smoke_0" + std::to_string(RandomInRange(2, 3)) + ".xml";
    ShadedSprite* sprite = CreateShadedSprite(file, 0, 0);
    if (sprite == nullptr) {
        return nullptr;
    }
    AddChild(sprite);
    // An offset of (0, 0) counts as not given by the file, and half the size replaces it: a 32 x
    // 16 puff gets (16, 8). Any other offset is kept.
    if (sprite->centre_offset.x == 0.0f && sprite->centre_offset.y == 0.0f) {
        sprite->centre_offset = sprite->GetSize() * 0.5f;
    }
    sprite->forget_tweens_on_delete = false;
    return sprite;
}

ShadedSprite* CreateShadedSprite(const std::string& file_name, int program, int filter)
{
    auto* sprite = new ShadedSprite(program, filter);
    as::LoadSpriteTo(ExpandRandomRangeMacros(file_name), sprite);
    sprite->SetFilename(file_name);
    return sprite;
}

ShadedSprite* CreateLoadedShadedSprite(const std::string& file_name, int program, int filter)
{
    // The unique_ptr deletes the sprite when loading fails; on success release hands it to the
    // caller, who then owns it.
    auto sprite = std::make_unique<ShadedSprite>(program, filter);
    if (!as::LoadSpriteTo(ExpandRandomRangeMacros(file_name), sprite.get())) {
        return nullptr;
    }
    sprite->SetFilename(file_name);
    return sprite.release();
}

VegetationSprite* CreateVegetationSprite(const std::string& file_name)
{
    auto* sprite = new VegetationSprite();
    as::LoadSpriteTo(ExpandRandomRangeMacros(file_name), sprite);
    sprite->SetFilename(file_name);
    return sprite;
}

void AddBackgroundRect(as::Sprite& container, int x, int y, int width, float top, float bottom,
                       const std::string& file_name)
{
    // The name marks the piece as present: "a.png" at x 512 and y 1024 becomes "a.png512.1024",
    // and a second call with the same values stops at the check below.
    const std::string name = file_name + std::to_string(x) + "." + std::to_string(y);
    if (container.GetChildByName(name, false) != nullptr) {
        return;
    }
    auto* sprite = new SpriteRect();
    if (zoru::ITexture* texture = zoru::FindImageTexture(file_name)) {
        zoru::IPlatform::Instance()->GetGraphics()->SetTextureWrappingMode(texture, kWrapRepeat);
        sprite->texture = texture;
        sprite->texture_size =
            as::Vec2(static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight()));
        // The source rectangle starts at the world x, so neighbouring pieces carry on one pattern.
        // On a texture 300 wide, a piece at x = 512 starts at column 212, just where a piece
        // covering 0 to 512 left off. Vertically the same holds for top and bottom.
        sprite->SetRect(static_cast<float>(x), top, static_cast<float>(width), bottom - top);
        sprite->SetName(name);
        sprite->SetPosition(static_cast<float>(x), top);
    }
    container.AddChildAt(sprite, 0);
}
