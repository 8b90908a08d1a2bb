#pragma once
// A game world of the shipped materials for a test, made once the entity system is set up: the data set
// as the files' root while it lives, its cell factory, and the world (seed 1) on the global entity
// manager, its coarse tree built as the load builds it. The world goes before its materials, and they
// before the root.

#include "component_framework/entity_manager.h"
#include "game/application/world/game_world.h"
#include "grid/cells/cell_factory.h"
#include "support/data_set_root.h"

#include <memory>

struct ShippedGameWorld
{
    ShippedGameWorld()
    {
        cells->LoadMaterials("data/materials.xml");
        world = std::make_unique<GameWorld>(cells.get(), 1u, GetGlobalEntityManager());
        world->BuildWorldTreeUnlessSaved();
    }

    std::unique_ptr<DataSetRoot> root = std::make_unique<DataSetRoot>();
    std::unique_ptr<CellFactory> cells = std::make_unique<CellFactory>();
    std::unique_ptr<GameWorld> world;
};
