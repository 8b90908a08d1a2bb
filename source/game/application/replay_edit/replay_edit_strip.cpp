#include "game/application/replay_edit/replay_edit_strip.h"

#include "game/application/replay_edit/replay_edit_model.h"
#include "ui/imgui_context.h"

namespace replay_edit {

bool ApplyThumbnailInput(ImGuiContext& gui, ReplayEditModel& model, unsigned int frame, uint64_t id,
                         const ImGuiWidgetResult& thumb)
{
    gui.Impl().GetWidget(id, {thumb.x, thumb.y}, {thumb.x + thumb.w, thumb.y + thumb.h}, 0.0f,
                         ImGuiFlags::kInteractiveImage, {}, nullptr);
    if (!thumb.hovered) {
        return false;
    }
    model.ClickThumbnail(frame, thumb.clicked, thumb.right_clicked);
    // The GUI takes B on a focused widget for a gamepad pick-up, which would eat the next A; a
    // thumbnail carries nothing, so B here is only its right click.
    ImGuiContextImpl& impl = gui.Impl();
    if (thumb.right_clicked && impl.gamepad_drag && !impl.drag_active) {
        impl.gamepad_drag = false;
        impl.start_drag_now = false;
    }
    return true;
}

} // namespace replay_edit
