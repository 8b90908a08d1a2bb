#pragma once
// The game's answer to the impacts of bodies built from cells: a crack entity grows into the body, an
// explosion goes to the explosion factory, and a body that falls apart turns into loose cells. The game
// installs one on the shared impact listener while a world is live. Main thread only.

#include "physics/contacts/solid_cell_collision_listener.h"

namespace grid {
class GridWorld;
}
namespace ZEF {
class EntityManager;
}

class GameImpactEffects : public grid::IImpactEffects
{
public:
    GameImpactEffects(grid::GridWorld& world, ZEF::EntityManager& entities)
        : mWorld(world), mEntities(entities)
    {
    }

    void SpawnCrack(const char* file, float x, float y, float dir_x, float dir_y) override;
    void Explode(const ConfigExplosion& settings, float x, float y) override;
    void ConvertBody(b2Body* body, int32_t material) override;

private:
    grid::GridWorld& mWorld;
    ZEF::EntityManager& mEntities;
};
