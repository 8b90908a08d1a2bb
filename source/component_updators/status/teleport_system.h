#pragma once
// TeleportSystem: a teleport (a pad, a portal) collects the root entities tagged "teleportable" that
// stand in its hit box, holds the camera on its target until the target area has streamed in (six ready
// frames), moves them there in one frame, and shows particles at both ends, plays a start and an end
// sound, writes a log line and fades a white flash over the screen (about 23 frames after the move). A
// collected player is protected from all harm for 120 frames. The teleport keeps entity ids, not
// pointers, so an entity that dies mid-trip is only skipped. Main thread only.

#include "component_framework/component_updator.h"
#include "components/status/teleport_component.h"

#include <vector>

class TeleportSystem : public ZEF::ComponentUpdator<TeleportComponent, TeleportSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    // While a flash is fading the system runs on, so that a teleport that dies mid-trip does not leave
    // the screen white.
    bool UpdateWhenEmpty() override { return mFlashAmount > 0.0f; }
    void PreUpdate() override;
    void UpdateComponent(ZEF::Entity* entity, TeleportComponent* component);

    // Advances the flash by one step and writes the overlay's alpha.
    void UpdateFlash();
    float GetFlashAmount() const { return mFlashAmount; }

private:
    void StepReady(ZEF::Entity* entity, TeleportComponent& c);
    void StepTeleporting(ZEF::Entity* entity, TeleportComponent& c);
    void Move(ZEF::Entity* entity, TeleportComponent& c, const kuvo::math::CVector2<float>& target);
    void StepTeleported(TeleportComponent& c);

    float mFlashAmount = 0.0f;
    std::vector<ZEF::Entity*> mFound;
};

// Where the teleport sends its entities: each axis absolute or an offset from the teleport.
kuvo::math::CVector2<float> TeleportTarget(const ZEF::Entity& teleport, const TeleportComponent& c);
