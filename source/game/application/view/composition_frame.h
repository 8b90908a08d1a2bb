#pragma once
// The camera values and clocks the world frame hands the post-processing composition.

#include "render/post_fx.h"

struct CameraState;

// P is the rectangle's corner moved by the shake, S the drawn centre (the request less the shake,
// snapped at low resolution); the glow ping-pong follows the platform's frames, which go on while paused.
render::PostFxFrame CompositionFrame(const CameraState& camera);

// The low-health warning flashes on the platform's clock, which runs on while the game stands.
float LowHealthFlashSeconds();
