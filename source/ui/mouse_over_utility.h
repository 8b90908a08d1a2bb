#pragma once
// MouseOverUtility: a developer aid, a line of text next to the pointer naming the cell under it ("air -
// x, y", or the material with the cell's hit points and the material's durability). Shown only while
// the tunable DEBUG_SHOW_MOUSE_MATERIAL or the debug keys are on, and the GUI is not disabled. It hears
// every pointer move from the platform mouse, whatever the game mouse's listeners consume.
// Main thread only.

#include "game_utils/actionscript/sprite.h"
#include "ui/imgui_types.h"
#include "zoru/mouse.h"

#include <functional>
#include <optional>
#include <string>

namespace as {
class TextSprite;
}

// What lies in one cell of the world.
struct MouseOverCell
{
    enum class State { Empty, Material, UnknownMaterial };
    State state = State::Empty;
    std::string material_name;
    int32_t hit_points = 0;
    int32_t durability = 0;
};

// The game world as the utility reads it; unset functions mean there is no world.
struct MouseOverWorld
{
    std::function<GuiVec2(const GuiVec2& screen)> screen_to_world;
    std::function<std::optional<MouseOverCell>(int32_t x, int32_t y)> cell_at; // nullopt: no cell world
};

class MouseOverUtility : public zoru::IMouseListener, public as::Sprite
{
public:
    static constexpr const char* kFont = "data/fonts/terminal_font.xml";

    explicit MouseOverUtility(MouseOverWorld world);
    ~MouseOverUtility() override;

    void MouseMove(const zoru::MousePos& position) override;
    // Once per frame: the text again for the remembered cell, so that a still pointer sees the world change.
    void Refresh();
    void SetHoverCell(int32_t x, int32_t y);
    // The text for the name and, when given, the cell with a material.
    void BuildText(const std::string& name, const MouseOverCell* cell);
    std::string GetText() const;

private:
    MouseOverWorld mWorld;
    int32_t mCellX = 0;
    int32_t mCellY = 0;
    as::TextSprite* mTextSprite = nullptr; // a child of this sprite
};
