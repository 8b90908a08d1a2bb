/*
 * Turns pointer moves into a line of text about the cell under the pointer. MouseMove converts the
 * screen position to a world cell and passes it to SetHoverCell, which remembers it, queries the
 * world and lets BuildText write the child text sprite. Refresh repeats the query for the
 * remembered cell without a move.
 */
#include "ui/mouse_over_utility.h"

#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "ui/gui_environment.h"
#include "zoru/iplatform.h"

#include <cmath>
#include <sstream>

namespace {

constexpr float kPointerOffset = 10.0f;

zoru::Mouse* PlatformMouse()
{
    // No platform gives null, which lets the constructor and destructor run without a mouse.
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetMouse() : nullptr;
}

} // namespace

MouseOverUtility::MouseOverUtility(MouseOverWorld world) : mWorld(std::move(world))
{
    if (zoru::Mouse* mouse = PlatformMouse()) {
        mouse->AddMouseListener(this);
    }
    mTextSprite = as::LoadTextSprite(kFont);
    mTextSprite->color = {1.0f, 1.0f, 1.0f, 1.0f};
    mTextSprite->SetAlign(0);
    mTextSprite->SetTextBox(0.0f, 0.0f, 200.0f, 512.0f);
    mTextSprite->SetText("");
    mTextSprite->SetAlpha(0.75f);
    AddChild(mTextSprite);
}

MouseOverUtility::~MouseOverUtility()
{
    // The listener was registered as a raw this pointer, so it has to be withdrawn before the
    // object goes.
    if (zoru::Mouse* mouse = PlatformMouse()) {
        mouse->RemoveMouseListener(this);
    }
}

void MouseOverUtility::MouseMove(const zoru::MousePos& position)
{
    // Without a conversion neither the cell, the text nor the position changes.
    if (!mWorld.screen_to_world) {
        return;
    }
    const GuiVec2 world = mWorld.screen_to_world({position.x, position.y});
    SetHoverCell(static_cast<int32_t>(world.x), static_cast<int32_t>(world.y));
    // The text is this sprite's child at its origin: moving the text itself would add this sprite's own
    // place to the pointer's.
    SetPosition(position.x + kPointerOffset, position.y + kPointerOffset);
}

void MouseOverUtility::Refresh()
{
    SetHoverCell(mCellX, mCellY);
}

void MouseOverUtility::SetHoverCell(int32_t x, int32_t y)
{
    // Stored before the world is asked, so Refresh can try this cell again if there is no world
    // yet.
    mCellX = x;
    mCellY = y;
    if (!mWorld.cell_at) {
        return;
    }
    const std::optional<MouseOverCell> cell = mWorld.cell_at(x, y);
    if (!cell) {
        return;
    }
    switch (cell->state) {
    case MouseOverCell::State::Empty:
        BuildText("air", nullptr);
        break;
    case MouseOverCell::State::Material:
        BuildText(cell->material_name, &*cell);
        break;
    // Leaves the previous text standing, as a missing cell world does above.
    case MouseOverCell::State::UnknownMaterial:
        break;
    }
}

void MouseOverUtility::BuildText(const std::string& name, const MouseOverCell* cell)
{
    const GuiEnvironment& environment = GetGuiEnvironment();
    // A disabled GUI overrides both switches.
    if (!(environment.show_mouse_material || environment.debug_enabled) || environment.gui_disabled) {
        if (!mTextSprite->GetText().empty()) {
            mTextSprite->SetText("");
        }
        return;
    }
    std::ostringstream text;
    if (cell && cell->state == MouseOverCell::State::Material) {
        text << cell->material_name << ": hp(" << cell->hit_points << "), durability( " << cell->durability
             << ")";
    } else {
        // Air at cell 12, 5 reads "air - 12, 5"; the coordinates come from the remembered cell,
        // not from the arguments.
        text << name << " - " << mCellX << ", " << mCellY;
    }
    mTextSprite->SetText(text.str());
}

std::string MouseOverUtility::GetText() const
{
    return mTextSprite->GetText();
}
