#pragma once
// VegetationSpriteHooks: the cell world's vegetation sprites as the game makes them. A grown sprite is a
// VegetationSprite of the material's sprite file, placed at its cell and hung into the plant layer (the
// child "background" of the world's sprite container), its growth animation following the cell's age;
// a moved one stands where its cell went; a released one lets go of its cell, fades out, tips over and is
// removed two seconds later. Main thread only
// (the cell world replays what its update areas queue).

#include "grid/world/ivegetation_sprites.h"

#include <functional>

namespace as {
class Sprite;
}

class VegetationSpriteHooks final : public grid::IVegetationSprites
{
public:
    // The plant layer of the moment; null while the world has none (no sprite grows then).
    using PlantLayer = std::function<as::Sprite*()>;
    explicit VegetationSpriteHooks(PlantLayer plant_layer) : mPlantLayer(std::move(plant_layer)) {}

    as::Sprite* GrowSprite(grid::ICell* cell, const std::string& file, int32_t x, int32_t y) override;
    void ReleaseSprite(as::Sprite* sprite) override;
    void MoveSprite(as::Sprite* sprite, int32_t x, int32_t y) override;

private:
    PlantLayer mPlantLayer;
};

// A vegetation sprite lets go of its cell; any sprite then fades out in 0.25 s, turns over by about
// 1.45 to 1.75 radians to either side and is deleted after 2 s (through the tweens). The turn is drawn
// from the fades' own random stream.
void ReleaseVegetationSprite(as::Sprite* sprite);
