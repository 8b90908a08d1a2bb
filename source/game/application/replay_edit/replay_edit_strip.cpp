#include "game/application/replay_edit/replay_edit_strip.h"

#include "game/application/replay_edit/replay_edit_model.h"
#include "ui/imgui_context.h"

namespace replay_edit {

namespace {

// The marks' opacities, their height in GUI units and their draw depth.
constexpr float kMarkerOpacity = 0.3f;
constexpr float kClipMarkerOpacity = 1.0f;
constexpr float kMarkerHeight = 2.0f;
constexpr float kMarkerDepth = 0.4f;

} // namespace

void DrawThumbnailMarkers(ImGuiContext& gui, const ImGuiWidgetResult& thumb, bool in_clip,
                          const std::string& image)
{
    const float y = thumb.y + thumb.h + 1.0f;
    gui.Impl().DrawRect(thumb.x, y, thumb.w, kMarkerHeight, image, kMarkerOpacity, kMarkerDepth);
    if (in_clip) {
        gui.Impl().DrawRect(thumb.x, y, thumb.w, kMarkerHeight, image, kClipMarkerOpacity, kMarkerDepth);
    }
}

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
