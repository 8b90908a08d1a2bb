#include "game/application/view/composition_frame.h"

#include "game/application/world/camera_state.h"
#include "zoru/iplatform.h"

render::PostFxFrame CompositionFrame(const CameraState& camera)
{
    render::PostFxFrame frame;
    frame.camera_pos = {camera.rect[0] - camera.shake.x, camera.rect[1] - camera.shake.y};
    frame.requested_camera_pos = camera.pos;
    frame.camera_center = camera.Center();
    for (int i = 0; i < 4; ++i) {
        frame.grid_camera_rect[i] = camera.rect[i];
    }
    frame.snapped_camera_pos = camera.drawn;
    frame.frame_number = zoru::IPlatform::Instance()->GetFrameNum();
    return frame;
}

float LowHealthFlashSeconds()
{
    return zoru::IPlatform::Instance()->GetTimeFloat();
}
