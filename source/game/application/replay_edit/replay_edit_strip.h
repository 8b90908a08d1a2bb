#pragma once
// One thumbnail of the replay editor's strip as input: a mouse click or the gamepad's A on it picks
// the clip's first frame, a right click or B its last. A thumbnail is a plain sprite image, which the
// gamepad's focus cannot reach by itself, so each gets a navigation record of its rectangle.

#include <cstdint>
#include <string>

class ImGuiContext;
struct ImGuiWidgetResult;

namespace replay_edit {

class ReplayEditModel;

// Applies the clicks on the drawn thumbnail of `frame`; whether it is hovered (or focused).
bool ApplyThumbnailInput(ImGuiContext& gui, ReplayEditModel& model, unsigned int frame, uint64_t id,
                         const ImGuiWidgetResult& thumb);
// The marks under a drawn thumbnail, from the overlay image: one at opacity 0.3 under every thumbnail,
// and over it a second at full opacity under a thumbnail inside the clip.
void DrawThumbnailMarkers(ImGuiContext& gui, const ImGuiWidgetResult& thumb, bool in_clip,
                          const std::string& image);

} // namespace replay_edit
