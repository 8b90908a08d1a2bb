#pragma once
// What world generation asks of the game world, which lies above it: the camera rectangle, background
// images behind the world, the removal of entities under a scene placed anew and the developers' debug
// texts in the world. The game fills the
// hooks it has; an empty hook records the request (backgrounds) or does nothing, so tools and tests
// run without a game. Main thread only.

#include "grid/core/igrid_world.h"
#include "grid/generation/vegetation_rule.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameWorld;
namespace grid {
class GridWorld;
}

namespace worldgen {

// A background image at a world position, as handed to the game world.
struct BackgroundRequest
{
    std::string file;
    int32_t x = 0;
    float y = 0.0f;
    bool special = false; // a placed scene's own background ("special_background")

    bool operator==(const BackgroundRequest&) const = default;
};

// A developer's text at a world position, shown for `frames` frames after this one: 0 this frame only,
// -1 until the debug interface is cleared; with a box it labels the box from (x, y) to (box_x, box_y).
struct DebugText
{
    int32_t x = 0;
    int32_t y = 0;
    std::string text;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    int32_t frames = 0;
    bool box = false;
    int32_t box_x = 0;
    int32_t box_y = 0;
};

// An image tree that chunk finishing tried while the trees are debugged, placed or not.
struct TreeDebugMark
{
    GameWorld* game_world = nullptr;
    grid::GridWorld* world = nullptr;
    const VegetationRule* rule = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    bool placed = false;
};

struct WorldgenGameHooks
{
    // The camera rectangle in world cells; false when there is none (nothing is then on screen).
    std::function<bool(grid::IntRect& out)> camera_rect;
    // A background image behind the world; a list's image is not added twice for one file and
    // position. Empty: the request is recorded in `backgrounds`.
    std::function<void(const BackgroundRequest& request)> add_background;
    // Kills the root entities saved with the world, other than players, inside the box.
    std::function<void(int32_t x0, int32_t y0, int32_t x1, int32_t y1)> kill_entities_in_box;

    // Shows a debug text; empty: nothing is shown.
    std::function<void(const DebugText& text)> debug_text;
    // The game's frame number, for debug texts; empty: 0.
    std::function<int32_t()> frame_number;
    // Marks a tried tree from its rule's record alone, whatever the biome under it; empty: nothing.
    std::function<void(const TreeDebugMark& mark)> debug_tree;

    std::vector<BackgroundRequest> backgrounds;

    void ShowDebugText(const DebugText& text) const
    {
        if (debug_text) {
            debug_text(text);
        }
    }

    int32_t GetFrameNumber() const { return frame_number ? frame_number() : 0; }
    void MarkTreeWhileDebugging(const TreeDebugMark& mark) const
    {
        if (debug_tree) {
            debug_tree(mark);
        }
    }

    bool GetCameraRect(grid::IntRect& out) const { return camera_rect && camera_rect(out); }
    void AddBackground(const BackgroundRequest& request)
    {
        if (add_background) {
            add_background(request);
        } else {
            backgrounds.push_back(request);
        }
    }
};

} // namespace worldgen
