#pragma once
// The damage fixture's cell world with the projectile system made by hand on it, a bare projectile file and
// helpers that make projectiles and targets.

#include "component_updators/projectiles/projectile_context.h"
#include "component_updators/projectiles/projectile_launch.h"
#include "component_updators/projectiles/projectile_system.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/hitbox_component.h"
#include "damage_fixture.h"

inline constexpr const char* kTestSpark = "tests/gameplay/data/test_spark.xml";

class ProjectileFixture : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        GetProjectileContext() = ProjectileContext();
        mProjectiles = std::make_unique<ProjectileSystem>(GetGlobalEventManager(), mEntities.get());
        mProjectiles->InitSelf();
    }
    void TearDown() override
    {
        DamageFixture::TearDown();
        mProjectiles.reset();
        GetProjectileContext() = ProjectileContext();
    }
    ZEF::Entity* Spark(Vec2 at, Vec2 velocity)
    {
        ZEF::Entity* entity = Load(kTestSpark, at.x, at.y);
        HandBuffer<ProjectileComponent>(*mProjectiles);
        Velocity(entity)->mVelocity = velocity;
        return entity;
    }
    ProjectileComponent* Projectile(ZEF::Entity* entity)
    {
        return mEntities->GetFirstComponentIncludingDisabled<ProjectileComponent>(entity);
    }
    VelocityComponent* Velocity(ZEF::Entity* entity)
    {
        return mEntities->GetFirstComponentIncludingDisabled<VelocityComponent>(entity);
    }
    // A mortal with a 10 x 10 hit box around its position and the projectiles' default tag.
    ZEF::Entity* Target(Vec2 at, float hp = 100.0f, float multiplier = 1.0f)
    {
        ZEF::Entity* entity = Mortal(hp, "hittable", at);
        auto* box = new HitboxComponent();
        box->damage_multiplier = multiplier;
        mEntities->AddComponent(entity, box, true);
        return entity;
    }
    // The live entities carrying a projectile component.
    int32_t ProjectileCount()
    {
        int32_t count = 0;
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            count += e && !e->IsKilled() && Projectile(e) ? 1 : 0;
        }
        return count;
    }
    // One update of the projectile system, destroying what it killed and running its deferred calls.
    void Step() { mProjectiles->Update(1.0f / 60.0f); }

    std::unique_ptr<ProjectileSystem> mProjectiles;
};
