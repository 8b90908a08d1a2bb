/*
 * Computes an arrow's pose from the camera rectangle (x, y, width, height) and the player's
 * position alone, keeping no state.
 */
#include "game/application/session/player_marker.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

} // namespace

PlayerMarkerPose PlayerMarkerPoseFor(const float camera_rect[4], const Vec2& player)
{
    const float left = camera_rect[0] + 2.0f;
    const float top = camera_rect[1] + 34.0f;
    const float right = camera_rect[0] + camera_rect[2] - 2.0f;
    const float bottom = camera_rect[1] + camera_rect[3] - 34.0f;
    // With the camera at 0, 0, 400, 200 the band runs from 2 to 398 and 34 to 166; a player at
    // 500, 100 gives position 391, 100 and rotation 0. The std::max keeps the upper bound from
    // falling below the lower in a tiny rectangle, which std::clamp does not allow.
    PlayerMarkerPose pose;
    pose.shown = player.x < left || player.x > right || player.y < top || player.y > bottom;
    // The arrow keeps 7 pixels inside the edge band so that it shows whole.
    pose.position = Vec2(std::clamp(player.x, left + 7.0f, std::max(left + 7.0f, right - 7.0f)),
                         std::clamp(player.y, top + 7.0f, std::max(top + 7.0f, bottom - 7.0f)));
    const Vec2 centre(camera_rect[0] + camera_rect[2] * 0.5f, camera_rect[1] + camera_rect[3] * 0.5f);
    const Vec2 from_centre = player - centre;
    pose.rotation =
        from_centre.x == 0.0f && from_centre.y == 0.0f ? 0.0f : std::atan2(from_centre.y, from_centre.x);
    return pose;
}

std::string PlayerMarkerName(size_t slot)
{
    return "player_marker_" + std::to_string(slot);
}
