/*
 * Records the rectangle of a hovered widget and draws a framed title and text to the right of it.
 */
#include "ui/gui_tooltip.h"

#include "ui/imgui_context.h"

namespace {

constexpr uint64_t kTooltipTextId = 1;
constexpr float kTooltipDepth = -10100.0f;
constexpr float kFrameDepth = -10099.0f;
constexpr float kMargin = 3.0f;
constexpr float kGap = 8.0f;

} // namespace

// A result that is not hovered changes nothing, so one record can take several widgets in turn;
// the last hovered one gives the rectangle.
void AccumulateTooltipHover(TooltipHover& hover, const ImGuiWidgetResult& result)
{
    if (!result.hovered) {
        return;
    }
    hover.hovered = true;
    hover.x = result.x;
    hover.y = result.y;
    hover.w = result.w;
    hover.h = result.h;
}

void DrawTooltip(ImGuiContext& context, const TooltipHover& hover, const std::string& title,
                 const std::string& text, const std::string& frame_image)
{
    if (!hover.hovered) {
        return;
    }
    context.LayoutPushGroup(true);
    context.BeginAutoBox();
    context.LayoutBegin(ImGuiLayoutKind::kVertical, hover.x + hover.w + kGap, hover.y, 2.0f, 2.0f);
    context.Text(kTooltipTextId, 0.0f, 0.0f, title, 0, kTooltipDepth, 1.0f, ImGuiFontRef{},
                 hover.text_colour);
    if (!text.empty()) {
        context.Text(kTooltipTextId, 0.0f, 0.0f, text, 0, kTooltipDepth, 1.0f, ImGuiFontRef{},
                     hover.text_colour);
    }
    context.LayoutEnd();
    // The box closes after the texts it has to enclose. Its depth of -10099, larger than their
    // -10100, still puts the frame under them.
    context.EndAutoBox(kFrameDepth, kMargin, 0.0f, frame_image);
    context.LayoutPopGroup();
}
