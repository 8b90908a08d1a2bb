#include "game/application/view/composition_frame.h"

#include "game/application/world/camera_state.h"
#include "zoru/iplatform.h"

#include <cstdint>

render::PostFxFrame CompositionFrame(const CameraState& camera)
{
    render::PostFxFrame frame;
    frame.camera_pos = {camera.rect[0] - camera.shake.x, camera.rect[1] - camera.shake.y};
    frame.requested_camera_pos = camera.pos;
    frame.camera_center = camera.Center();
    // The cell world is handed the rectangle in whole cells; the glow it lights moves by whole cells,
    // so its history is reprojected by that rectangle's steps and never by fractions of a texel.
    for (int i = 0; i < 4; ++i) {
        frame.grid_camera_rect[i] = static_cast<float>(static_cast<int32_t>(camera.rect[i]));
    }
    frame.snapped_camera_pos = camera.drawn;
    frame.frame_number = zoru::IPlatform::Instance()->GetFrameNum();
    return frame;
}

float LowHealthFlashSeconds()
{
    return zoru::IPlatform::Instance()->GetTimeFloat();
}
