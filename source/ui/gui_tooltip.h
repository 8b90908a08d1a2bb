#pragma once
// A tooltip beside a hovered widget: the caller resets a TooltipHover, feeds it the results of the
// widgets the tooltip belongs to, then draws it, which shows the text only while one of them was
// hovered. Main thread only.

#include "ui/imgui_types.h"

#include <string>

class ImGuiContext;

struct TooltipHover
{
    bool hovered = false;
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f; // the last hovered widget's rectangle
    kuvo::CColorFloat text_colour{1.0f, 1.0f, 1.0f, 1.0f};
};

// ORs the widget's mouse-inside flag into the record and, when it is set, takes its rectangle.
void AccumulateTooltipHover(TooltipHover& hover, const ImGuiWidgetResult& result);

// While the record is hovered: the title (and a second text below it when not empty) in a nine-piece
// frame, right of the widget, in front of the other GUI drawing. Both texts are translated.
void DrawTooltip(ImGuiContext& context, const TooltipHover& hover, const std::string& title,
                 const std::string& text, const std::string& frame_image);
