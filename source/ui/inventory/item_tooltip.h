#pragma once
// The information box of an item: its name in capitals, a big picture of it and what it is. A wand
// shows its settings (each green or red against a second wand, white when equal) and the icons of its
// always-cast cards and its deck; hovering a card icon draws that card's box beside it. A card shows
// its description and what it does; an unidentified card only says how to identify it; any other item
// its description. Drawn every frame for as long as it is to show; it fades and pops in. GUI units.
// Main thread only.

#include "ui/imgui_types.h"

#include <cstdint>

class ImGuiContext;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

struct ItemTooltipArgs
{
    GuiVec2 anchor{0.0f, 0.0f};
    ZEF::Entity* item = nullptr;
    // The box's centre x and top y from the anchor; both 0: the open layout places the box.
    GuiVec2 offset{0.0f, 0.0f};
    bool centre_on_layout = false;
    uint64_t* out_id = nullptr;
    uint32_t box_flags = 1; // 1 passive, 0x80 interactive (hover image and clicks)
    GuiVec2* out_position = nullptr;
    GuiVec2* out_size = nullptr;
    bool* out_hovered = nullptr;
    bool keep_on_screen = false;
    ZEF::Entity* compare_with = nullptr; // null: the item itself
    const GuiVec2* previous_anchor = nullptr;
    float smoothing = 0.0f;
    bool row_explanations = false;
};

// Card icons in a wand's box are the inventory's icons (24) at 0.7.
inline constexpr float kTooltipCardStep = 24.0f * 0.7f;
inline constexpr int32_t kTooltipCardsPerLine = 10;

// The width the deck's icons take and what they add to the head height.
struct TooltipDeckSize
{
    float card_width = 10.0f;
    float head_add = 5.0f;
};
TooltipDeckSize MeasureTooltipDeck(int32_t deck_cards, int32_t always_cast_cards);
// Where a box of the size goes near the anchor when it is kept on the screen: above the anchor when it
// would reach below the screen, and never past the left or right edge (5 units margin).
GuiVec2 KeepTooltipOnScreen(GuiVec2 position, const GuiVec2& size, const GuiVec2& anchor,
                            const GuiVec2& screen);

// Whether the box was clicked in this frame. Nothing is drawn while a widget is dragged.
bool DrawWandTooltip(ImGuiContext& gui, const ItemTooltipArgs& args);
// The box of an item the player stands over, at the anchor and offset, kept on the screen, through the
// player's own GUI context; nothing without one.
void DrawItemStandOverInfoBox(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* item,
                              const GuiVec2& anchor, const GuiVec2& offset);
