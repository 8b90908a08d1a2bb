#pragma once
// Where the arrow to a player off the screen goes: shown when the player lies outside the camera
// rectangle less 2 pixels at the sides and 34 at the top and bottom; placed at the player clamped 7
// pixels inside that band and turned from the camera centre towards the player (0 at the centre).

#include "utils/math/vector2.h"

#include <cstddef>
#include <string>

struct PlayerMarkerPose
{
    bool shown = false;
    kuvo::math::CVector2<float> position;
    float rotation = 0.0f;
};
PlayerMarkerPose PlayerMarkerPoseFor(const float camera_rect[4], const kuvo::math::CVector2<float>& player);
// The name of the slot's arrow among the sprites of the world's overlay layer.
std::string PlayerMarkerName(size_t slot);
