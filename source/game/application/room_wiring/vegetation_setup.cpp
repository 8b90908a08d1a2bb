/*
 * Hands the cell world a set of vegetation hooks whose layer lookup gives null as long as the
 * world has no rendering, so the install may come before the rendering is made.
 */
#include "game/application/room_wiring/vegetation_setup.h"

#include "component_updators/world_props/vegetation_sprites.h"
#include "game/application/world/game_world.h"
#include "game/application/world/iworld_rendering.h"
#include "game/application/world/world_sprite_layers.h"
#include "grid/world/grid_world.h"

#include <memory>

void InstallVegetationSprites(GameWorld& world)
{
    auto plant_layer = [&world]() -> as::Sprite* {
        IWorldRendering* rendering = world.GetRendering();
        return rendering != nullptr ? rendering->GetSprites().GetBackgroundLayer() : nullptr;
    };
    world.GetGridWorld().SetVegetationSprites(std::make_unique<VegetationSpriteHooks>(plant_layer));
}
