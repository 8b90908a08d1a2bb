// The one place that moves the camera: the requested centre, the shake offset, the rounding of low-
// resolution rendering, the streaming around the new rectangle and the cell world's draw window.

#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// A camera move longer than this (cells, either axis) counts as a jump.
constexpr float kCameraJumpDistance = 256.0f;
// The shake vector's scale at the virtual resolution, halved.
constexpr float kShakeScale = 0.2163f * 0.5f;
// The cell world's window starts this many cells left of the drawn rectangle.
constexpr int32_t kGridWindowLeftMargin = 2;

const SelkorAppConfig* Config()
{
    return dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
}

float InternalWidth()
{
    zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics();
    return graphics ? graphics->GetInternalSize().x : static_cast<float>(VIRTUAL_RESOLUTION_X);
}

// Half away from zero, as the low-resolution camera snaps.
float RoundHalfAway(float v)
{
    return v >= 0.0f ? std::floor(v + 0.5f) : std::floor(v - 0.5f);
}

Vec2 RoundHalfAway(const Vec2& v)
{
    return {RoundHalfAway(v.x), RoundHalfAway(v.y)};
}

// The screen shake's offset in cells, from the shake vector and the developer offset.
Vec2 ShakeOffset(const Vec2& vector)
{
    const SelkorAppConfig* config = Config();
    const float intensity = config ? config->screenshake_intensity : 0.0f;
    const float scale = InternalWidth() / static_cast<float>(VIRTUAL_RESOLUTION_X) * kShakeScale * intensity;
    return {(vector.x + DEBUG_CAMERA_SHAKE_OFFSET) * scale, (vector.y + DEBUG_CAMERA_SHAKE_OFFSET) * scale};
}

} // namespace

bool CameraState::MoveTo(const Vec2& centre, bool force, const Vec2& shake, bool round)
{
    if (!force && jumped) {
        return false;
    }
    pos = centre;
    this->shake = shake;
    const Vec2 shaken = centre - shake;
    drawn = round ? RoundHalfAway(shaken) : shaken;
    const Vec2 old_centre = Center();
    const Vec2 new_centre = round ? RoundHalfAway(centre) : centre;
    const float x = new_centre.x - rect[2] * 0.5f;
    const float y = new_centre.y - rect[3] * 0.5f;
    if (x == rect[0] && y == rect[1]) {
        return false;
    }
    if (force || std::fabs(old_centre.x - new_centre.x) > kCameraJumpDistance ||
        std::fabs(old_centre.y - new_centre.y) > kCameraJumpDistance) {
        jumped = true;
    }
    const bool moved_cell = static_cast<int32_t>(x) != static_cast<int32_t>(rect[0]) ||
                            static_cast<int32_t>(y) != static_cast<int32_t>(rect[1]);
    rect[0] = x;
    rect[1] = y;
    return moved_cell;
}

Vec2 CameraState::ScreenToWorld(const Vec2& screen, float internal_width) const
{
    if (VIRTUAL_RESOLUTION_X <= 0 || internal_width <= 0.0f) {
        return screen;
    }
    const float scale = internal_width / static_cast<float>(VIRTUAL_RESOLUTION_X);
    const Vec2 corner = DrawnCorner();
    return {screen.x / scale + corner.x - VIRTUAL_RESOLUTION_OFFSET_X,
            screen.y / scale + corner.y - VIRTUAL_RESOLUTION_OFFSET_Y};
}

void GameWorld::SetCameraPos(const Vec2& centre, bool force)
{
    if (!force && mCamera.jumped) {
        return;
    }
    const bool low_resolution = Config() && Config()->rendering_low_resolution;
    const bool moved_cell = mCamera.MoveTo(centre, force, ShakeOffset(mShake.vector), low_resolution);
    if (!mGridWorld) {
        return;
    }
    if (moved_cell) {
        const grid::IntRect rect{static_cast<int32_t>(mCamera.rect[0]), static_cast<int32_t>(mCamera.rect[1]),
                                 static_cast<int32_t>(mCamera.rect[2]),
                                 static_cast<int32_t>(mCamera.rect[3])};
        mGridWorld->StreamAroundCamera(rect, false, 0.0f);
    }
    MoveGridWindow();
}

// Only a window that moved by whole cells redraws the world texture in full.
void GameWorld::MoveGridWindow()
{
    const Vec2 corner = mCamera.DrawnCorner();
    const grid::IntRect window{static_cast<int32_t>(corner.x) - kGridWindowLeftMargin,
                               static_cast<int32_t>(corner.y), static_cast<int32_t>(mCamera.rect[2]),
                               static_cast<int32_t>(mCamera.rect[3])};
    const grid::IntRect& current = mGridWorld->GetWorldRect();
    if (window.x != current.x || window.y != current.y || window.w != current.w || window.h != current.h) {
        mGridWorld->SetWorldRect(window);
    }
    // The simulated window is the active area that the gameplay checks and the chunk map overlay read.
    PhysicsContext& physics = GetPhysicsContext();
    if (physics.grid_world == mGridWorld.get()) {
        physics.has_active_area = true;
        physics.active_min = {static_cast<float>(window.x), static_cast<float>(window.y)};
        physics.active_max = {static_cast<float>(window.x + window.w),
                              static_cast<float>(window.y + window.h)};
    }
}
