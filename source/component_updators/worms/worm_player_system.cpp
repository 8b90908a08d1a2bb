#include "component_updators/worms/worm_player_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/worms/worm_body.h"
#include "components/creatures/worm_component.h"
#include "components/player/controls_component.h"

#include <algorithm>
#include <cmath>

using worms::Vec2f;

namespace {

// Turning, radians a second: in the ground, and this many times faster in the open.
constexpr float kTurnRate = 3.5f;
constexpr float kOpenTurnFactor = 5.0f;
// Target speed with the fly button (cells a frame), the floor without it, and its decay per second.
constexpr float kFlySpeed = 3.5f;
constexpr float kCrawlSpeed = 0.5f;
constexpr float kSpeedDecay = 100.0f;
// The target lies this many times the target speed ahead; the worm turns this share a frame.
constexpr float kLead = 2.0f;
constexpr float kTurnShare = 0.3f;

} // namespace

void WormPlayerSystem::UpdateComponent(ZEF::Entity* entity, WormPlayerComponent* player)
{
    WormComponent* worm = mEntityManager->GetFirstComponent<WormComponent>(entity);
    ControlsComponent* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    if (!worm || !controls) {
        return;
    }
    const float dt = mDeltaTime;
    const Vec2f pos = entity->GetPosition();
    float rate = kTurnRate;
    if (!worm->mOnGroundPrev) {
        player->mDirection = Vec2f(pos.x - player->mPrevPosition.x, pos.y - player->mPrevPosition.y);
        rate *= kOpenTurnFactor;
    }
    if (controls->mButtonDownLeft) {
        player->mDirection = worms::Rotated(player->mDirection, -rate * dt);
    }
    if (controls->mButtonDownRight) {
        player->mDirection = worms::Rotated(player->mDirection, rate * dt);
    }
    if (controls->mButtonDownFly) {
        worm->mTargetSpeed = kFlySpeed;
    } else {
        worm->mTargetSpeed -= dt * worm->mTargetSpeed * kSpeedDecay;
    }
    worm->mTargetSpeed = std::max(worm->mTargetSpeed, kCrawlSpeed);
    player->mDirection = worms::Normalised(player->mDirection);
    worm->mDirectionAdjustSpeed = kTurnShare;
    const float lead = worm->mTargetSpeed * kLead;
    worm->mTargetPosition = Vec2f(pos.x + player->mDirection.x * lead, pos.y + player->mDirection.y * lead);
    player->mPrevPosition = pos;
}
