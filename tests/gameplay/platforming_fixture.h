#pragma once
// Characters that walk: the character fixture with controls and platforming, and both passes run in
// the game's order (platforming, then the character and the player collision) on a frame counter of
// the test's own.

#include "character_fixture.h"
#include "component_updators/player/character_platforming_system.h"
#include "component_updators/player/player_collision_system.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"

#include <memory>

class PlatformingFixture : public CharacterFixture
{
protected:
    void SetUp() override
    {
        CharacterFixture::SetUp();
        GetPhysicsContext().game_frame = &mFrame;
        mPlatforming = std::make_unique<CharacterPlatformingSystem>(GetGlobalEventManager(), mEntities.get());
        mPlatforming->InitSelf();
        mPlatforming->mPlatformFrame = [this]() { return mFrame; };
        mCollision = MakeCollisionSystem();
        mPlayerCollision = std::make_unique<PlayerCollisionSystem>(GetGlobalEventManager(), mEntities.get());
        mPlayerCollision->InitSelf();
        mPlayerCollision->mRaytracer = mRaytracer.get();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mPlatforming.reset();
        mCollision.reset();
        mPlayerCollision.reset();
        CharacterFixture::TearDown();
    }

    // A character of the platforming record's defaults; controls not polled (the test holds the keys).
    ZEF::Entity* Walker(float x, float y)
    {
        ZEF::Entity* entity = Character(x, y, 2);
        auto* controls = new ControlsComponent();
        controls->enabled = false;
        mEntities->AddComponent(entity, controls, true);
        auto* platforming = new CharacterPlatformingComponent();
        platforming->mouse_look = false;
        mEntities->AddComponent(entity, platforming, true);
        HandBuffers();
        return entity;
    }
    void HandBuffers()
    {
        HandBuffer<CharacterPlatformingComponent>(*mPlatforming);
        HandBuffer<CharacterCollisionComponent>(*mCollision);
        HandBuffer<PlayerCollisionComponent>(*mPlayerCollision);
    }
    ControlsComponent* Controls(ZEF::Entity* entity)
    {
        return mEntities->GetFirstComponent<ControlsComponent>(entity);
    }
    CharacterPlatformingComponent* Platforming(ZEF::Entity* entity)
    {
        return mEntities->GetFirstComponent<CharacterPlatformingComponent>(entity);
    }
    // Presses (noting `frame`, unless held already) or releases a control the way the controls system does.
    static void Hold(bool& down, int& press_frame, bool held, int32_t frame)
    {
        if (held && !down) {
            press_frame = frame;
        }
        down = held;
    }
    void Frame()
    {
        mFrame += 1;
        mPlatforming->Update(1.0f / 60.0f);
        mCollision->Update(1.0f / 60.0f);
        mPlayerCollision->Update(1.0f / 60.0f);
    }

    int32_t mFrame = 0;
    std::unique_ptr<CharacterPlatformingSystem> mPlatforming;
    std::unique_ptr<CharacterCollisionSystem> mCollision;
    std::unique_ptr<PlayerCollisionSystem> mPlayerCollision;
};
