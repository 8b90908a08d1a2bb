/*
 * Extends the physics fixture so a test can lay terrain, stand characters on it and run the
 * collision system against both. SetUp builds one ray caster over the world's chunk map, and the
 * systems from MakeCollisionSystem borrow its raw pointer, so none of them may run after TearDown.
 * Ground writes cells straight into the world, while Character attaches components through
 * mEntities, where Data and Collision look them up again by entity.
 */
#pragma once
// A cell world for character tests: settled sand is the ground characters stand on (platform type 1),
// and characters are entities with their data, collision and velocity components and a box 5 wide and
// 10 high whose feet are at the entity position.

#include "component_updators/player/character_collision_system.h"
#include "components/physics/velocity_component.h"
#include "components/player/character_collision_component.h"
#include "components/player/character_data_component.h"
#include "grid/cells/cell.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics_systems_fixture.h"

#include <memory>

class CharacterFixture : public PhysicsSystemsFixture
{
protected:
    using Vec2f = kuvo::math::CVector2<float>;

    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        mRaytracer = std::make_unique<CellRaytracer>(mWorld->GetChunkMap());
    }
    void TearDown() override
    {
        // Goes before the base tear-down, in reverse of SetUp, because the ray caster was built on
        // the world's chunk map.
        mRaytracer.reset();
        PhysicsSystemsFixture::TearDown();
    }

    // Settled sand over [x0, x0 + w) x [y0, y0 + h).
    void Ground(int32_t x0, int32_t y0, int32_t w, int32_t h)
    {
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                // The cast is unchecked, so the material named here has to be one whose cells are
                // CLiquidCell objects.
                auto* cell =
                    static_cast<grid::CLiquidCell*>(mWorld->CreateCell(x, y, Material("sand"), true));
                cell->mState = grid::kLiquidResting;
                cell->mStatic = true;
            }
        }
    }
    static void SetBox(CharacterDataComponent& data, float min_x, float max_x, float min_y, float max_y)
    {
        data.collision_aabb_min_x = LensValue<float>{min_x, min_x, -1};
        data.collision_aabb_max_x = LensValue<float>{max_x, max_x, -1};
        data.collision_aabb_min_y = LensValue<float>{min_y, min_y, -1};
        data.collision_aabb_max_y = LensValue<float>{max_y, max_y, -1};
    }
    ZEF::Entity* Character(float x, float y, int32_t platforming_type = 2)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        auto* data = new CharacterDataComponent();
        data->platforming_type = platforming_type;
        // Offsets are relative to the entity and y grows downward: at (50, 99) the box spans x 48
        // to 52 and y 89 to 99, just above ground laid from row 100.
        SetBox(*data, -2.0f, 2.0f, -10.0f, 0.0f);
        mEntities->AddComponent(entity, data, true);
        mEntities->AddComponent(entity, new CharacterCollisionComponent(), true);
        mEntities->AddComponent(entity, new VelocityComponent(), true);
        return entity;
    }
    CharacterDataComponent* Data(ZEF::Entity* entity)
    {
        return mEntities->GetFirstComponent<CharacterDataComponent>(entity);
    }
    CharacterCollisionComponent* Collision(ZEF::Entity* entity)
    {
        return mEntities->GetFirstComponent<CharacterCollisionComponent>(entity);
    }
    std::unique_ptr<CharacterCollisionSystem> MakeCollisionSystem()
    {
        auto system = std::make_unique<CharacterCollisionSystem>(GetGlobalEventManager(), mEntities.get());
        system->InitSelf();
        system->mRaytracer = mRaytracer.get();
        HandBuffer<CharacterCollisionComponent>(*system);
        return system;
    }

    std::unique_ptr<CellRaytracer> mRaytracer;
};
