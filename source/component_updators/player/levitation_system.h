#pragma once
// LevitationSystem: an entity with a LevitationComponent (typically a projectile) catches every entity
// and rigid body within `radius` of it (a square) for effect_lifetime_frames frames. After the frame's
// components, every caught entity and body is pushed: along the aim of the player who shot the
// levitating projectile, times the force, or, for any other shooter, in a slow hover up and sideways
// that stops where the open space narrows. Caught characters lose their movement input while caught,
// and gravity is cancelled for them and for caught dynamic bodies. A catch ends at its expiry, or when
// the caught thing or the shooter is gone (a levitating entity without a projectile has no shooter:
// its catches end at once). Update order 51, main thread.

#include "component_framework/component_updator.h"
#include "components/player/levitation_component.h"

#include <cstdint>
#include <set>
#include <vector>

struct LevitationCatch
{
    uint32_t body = 0;   // the body's number (b2BodyReference); 0 in entity records
    int32_t entity = 0;  // the caught entity's id; unused in body records
    int32_t shooter = 0; // 0: none
    float force = 0.0f;
    int32_t expiry = 0; // the last game frame of the catch
};

class LevitationSystem : public ZEF::ComponentUpdator<LevitationComponent, LevitationSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 51; }
    void UpdateComponent(ZEF::Entity* entity, LevitationComponent* component);
    void PostUpdate() override;

    // The push (pixels per second) for a thing caught at (x, y) for the shooter.
    kuvo::math::CVector2<float> GetLevitationPush(ZEF::Entity* shooter, float x, float y, float force) const;

    std::vector<LevitationCatch> mEntityCatches;
    std::vector<LevitationCatch> mBodyCatches;

private:
    void PushEntities(int32_t now);
    void PushBodies(int32_t now);

    std::set<int32_t> mCaughtEntities;
    std::set<uint32_t> mCaughtBodies;
};
