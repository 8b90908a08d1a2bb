#pragma once
// The one draw queue every GUI context appends to, the vertex list of widgets that build their own
// geometry, and the GUI image cache. Widget calls only queue; the game's draw flushes the queue once per
// frame after the world, sorted by depth, largest first, so that a smaller depth lands on top.
// Main thread only.

#include "ui/imgui_types.h"

#include <memory>
#include <string>
#include <vector>

namespace zoru {
class IGraphics;
}

std::vector<ImGuiDrawCommand>& GetImGuiDrawQueue();
std::vector<ImGuiVertex>& GetImGuiVertexList();

// Draws (or, with draw false, only discards) the queued commands and empties the queue and the vertex
// list; then bounds each font's cached texts. With null graphics the queue is sorted but not drawn.
void ImGuiDrawQueueFlush(zoru::IGraphics* graphics, bool draw);

// The next flush, after drawing, releases every font whose file name holds ".bin" (the generated smooth
// sizes): its cached texts, the font and its texture. Asked after a language or display change.
void ImGuiRequestFontRelease();

// The cached sprite of an image file, loaded on first use; owned by the cache (CPU and GPU memory live
// until the cache is emptied).
as::Sprite* GetGuiImage(const std::string& file);
// Puts a sprite into the cache under a name (for images made in memory).
void SetGuiImage(const std::string& file, std::unique_ptr<as::Sprite> sprite);
// Deletes every cached image, to be loaded again on next use, and forgets which files were loaded.
void ClearGuiImages();
// The next flush, after drawing, deletes every cached image loaded from a file.
void RequestGuiImageReload();

constexpr const char* kGuiDefaultImage = "data/ui_gfx/inventory/inventory_colors.png";
