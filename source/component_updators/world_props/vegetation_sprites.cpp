#include "component_updators/world_props/vegetation_sprites.h"

#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/sprite_tweens.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "utils/easing/easing.h"
#include "utils/random/random.h"
#include "utils/random/random_stream.h"

namespace {

constexpr const char* kGrowthAnimation = "vegetation_growth";
constexpr float kFadeSeconds = 0.25f;
constexpr float kRemoveAfterSeconds = 2.0f;

// The holding cell's age over its material's full-growth frames; none once the cell is forgotten or
// when the material does not grow. The sprite stays either way: the cell's release removes it.
bool GrowthOfHoldingCell(const VegetationSprite& sprite, float& progress)
{
    grid::ICell* cell = sprite.GetHoldingCell();
    const grid::CellData* material = cell != nullptr ? cell->GetCellData() : nullptr;
    if (material != nullptr && material->vegetation_full_lifetime_growth > 0) {
        progress = static_cast<float>(cell->GetAge()) /
                   static_cast<float>(material->vegetation_full_lifetime_growth);
    }
    return true;
}

} // namespace

as::Sprite* VegetationSpriteHooks::GrowSprite(grid::ICell* cell, const std::string& file, int32_t x,
                                              int32_t y)
{
    as::Sprite* layer = mPlantLayer ? mPlantLayer() : nullptr;
    if (layer == nullptr) {
        return nullptr;
    }
    VegetationSprite* sprite = CreateVegetationSprite(file);
    sprite->SetHoldingCell(cell);
    if (sprite->GetRectAnimationName() == kGrowthAnimation) {
        sprite->Attach([sprite](float& progress) { return GrowthOfHoldingCell(*sprite, progress); }, true);
    }
    sprite->SetPosition(static_cast<float>(x), static_cast<float>(y));
    layer->AddChild(sprite);
    return sprite;
}

void VegetationSpriteHooks::ReleaseSprite(as::Sprite* sprite)
{
    ReleaseVegetationSprite(sprite);
}

void VegetationSpriteHooks::MoveSprite(as::Sprite* sprite, int32_t x, int32_t y)
{
    sprite->SetPosition(static_cast<float>(x), static_cast<float>(y));
}

void ReleaseVegetationSprite(as::Sprite* sprite)
{
    if (sprite == nullptr) {
        return;
    }
    if (auto* plant = dynamic_cast<VegetationSprite*>(sprite)) {
        plant->LetGoOfCell();
    }
    // The plants' fades draw from a stream of their own: how many plants go, and where from (the cell
    // world's replay, a system digging), moves no one else's draws.
    static kuvo::RandomStream* const fades = kuvo::RandomStreamNamed("vegetation sprite fades");
    kuvo::ScopedRandomStream stream(fades);
    using namespace kuvo::easing;
    TweenSpriteAlpha(sprite, 0.0f, kFadeSeconds, Shared<Linear::EaseNone>(), true);
    const float side = RandomInRange(0, 1) == 0 ? -1.0f : 1.0f;
    const float angle = side * RandomFloat(1.45f, 1.75f);
    TweenSpriteRotation(sprite, angle, RandomFloat(0.2f, 0.35f), Shared<Quart::EaseIn>(), true);
    as::NewSpriteAutoKiller(sprite, kRemoveAfterSeconds);
}
