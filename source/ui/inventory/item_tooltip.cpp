/*
 * Draws the information box of an item: title, description or property rows, picture, and for a
 * wand its cards. DrawWandTooltip first has MeasureContent gather the content and compute the box
 * size, then settles the position, and only then draws, so the vertical steps of the drawing code
 * have to agree with the measured heights. Helpers pass the running y downwards and report a card
 * under the pointer through HoveredCard. That card's own box is drawn by a recursive call after
 * the outer box is closed, with gTooltipDepth lowered for the time of that call. The item manager
 * comes from the shared inventory frame, which must be set.
 */
#include "ui/inventory/item_tooltip.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/item_names.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_queries.h"
#include "components/items/book_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/wands/ability_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "ui/gui_tooltip.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_moves.h"
#include "ui/inventory/item_tooltip_rows.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kBoxImage = "data/ui_gfx/decorations/9piece0_gray.png";
constexpr const char* kBoxHoverImage = "data/ui_gfx/decorations/9piece0.png";
constexpr const char* kIconFolder = "data/ui_gfx/inventory/icon_";
constexpr const char* kAlwaysCastIcon = "data/ui_gfx/inventory/icon_gun_permanent_actions.png";
constexpr const char* kUnidentifiedText = "Use this item to identify it";
constexpr float kPictureScale = 2.0f;
// Minus a quarter turn in radians, which stands the wand's picture upright.
constexpr float kWandPictureTurn = -1.5707964f;
constexpr float kTextMargin = 5.0f;   // between the box's edges and its texts and picture
constexpr float kValueColumn = 70.0f; // from the label column to the values
constexpr float kPictureGap = 5.0f;   // between the widest value and a wand's picture
constexpr float kCardScale = 0.7f;
constexpr float kMinTextWidth = 96.0f;
// A description wider than this breaks into lines, so a long text (a book's) stays in its box.
constexpr float kDescriptionWidth = 200.0f;
constexpr float kLineSpacing = 2.0f;

// Smaller values lie in front. A box takes its background at this depth plus 1 and its contents at
// this depth: -999 and -1000 for the outer box, -1009 and -1010 for a card's box nested in it.
float gTooltipDepth = -1000.0f;

enum class Kind { Unidentified, Wand, Card, Plain };

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

GuiVec2 PictureSize(const std::string& file)
{
    // An empty name or an image that cannot be had gives a size of zero, so the box is measured as
    // if there were no picture. The scale is the one the picture is drawn with, which keeps
    // measure and drawing equal.
    as::Sprite* sprite = file.empty() ? nullptr : GetGuiImage(file);
    const GuiVec2 size = sprite ? sprite->GetTextureSize() : GuiVec2{0.0f, 0.0f};
    return {size.x * kPictureScale, size.y * kPictureScale};
}

// Being unidentified outranks the rest, so such a wand shows neither rows nor cards, and a wand
// outranks a card. Membership of the global set counts here whatever card_symbol_unlocks says,
// whereas GetItemUiSprite heeds that setting. An item without an ItemComponent is not treated as
// unidentified.
Kind Classify(ZEF::EntityManager& manager, ZEF::Entity* item)
{
    const auto* own = manager.GetFirstComponentIncludingDisabled<ItemComponent>(item);
    if (own && !IsItemIdentified(*own) && !IsActionItemInGlobalSet(manager, item)) {
        return Kind::Unidentified;
    }
    if (AbilityFlagOfEntity(manager, item)) {
        return Kind::Wand;
    }
    return manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(item) ? Kind::Card : Kind::Plain;
}

// A card's text comes from the action table, even if its item component has one of its own. An
// item with no text repeats its title in lower case, so the description is empty only if the title
// or the text found is.
std::string Description(ZEF::EntityManager& manager, ZEF::Entity* item, const std::string& title)
{
    if (const auto* action = manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(item)) {
        return GuiTranslate(GetGunActionInfo(Upper(action->action_id)).action_description);
    }
    const auto* own = manager.GetFirstComponentIncludingDisabled<ItemComponent>(item);
    if (own && !own->ui_description.empty()) {
        return GuiTranslate(own->ui_description);
    }
    return Lower(title);
}

// A description's lines, each with its height, and the size they take together (measured as one text
// with that many lines is).
struct DescriptionLines
{
    std::vector<std::string> lines;
    std::vector<float> heights;
    GuiVec2 size{0.0f, 0.0f};
};

DescriptionLines WrapDescription(ImGuiContext& gui, const std::string& description)
{
    DescriptionLines text;
    text.lines = gui.WrapText(description, kDescriptionWidth, ImGuiFontRef{});
    for (const std::string& line : text.lines) {
        const GuiVec2 one = gui.GetTextDimensions(line, 1.0f, ImGuiFontRef{}, kLineSpacing);
        text.heights.push_back(one.y);
        text.size.x = std::max(text.size.x, one.x);
        // With several lines the spacing is added after the last one too: two lines of height 10
        // measure 24, a single one measures 10.
        text.size.y += one.y + (text.lines.size() > 1 ? kLineSpacing : 0.0f);
    }
    return text;
}

// The lines one below the other from y; returns how much lower than one line the text ends.
float DrawDescription(ImGuiContext& gui, const DescriptionLines& text, float x, float y, float depth)
{
    // The last line's height is left out, because the caller adds a fixed step for it: two lines
    // of height 10 return 12, one line returns 0.
    float below = 0.0f;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        gui.Text(1, x, y + below, text.lines[i], 1, depth, 1.0f, ImGuiFontRef{}, gui.GetTheme().text_colour);
        if (i + 1 < text.lines.size()) {
            below += text.heights[i] + kLineSpacing;
        }
    }
    return below;
}

struct Cards
{
    std::vector<ZEF::Entity*> always;
    std::vector<ZEF::Entity*> deck;
};

Cards WandCards(ZEF::EntityManager& manager, ZEF::Entity* wand)
{
    Cards cards;
    if (!wand->mChildren) {
        return cards;
    }
    // The order of the children is kept, and it is the order in which the icons appear. Children
    // without an ItemComponent are passed over.
    for (ZEF::Entity* child : *wand->mChildren) {
        const auto* own = manager.GetFirstComponentIncludingDisabled<ItemComponent>(child);
        if (own) {
            (own->permanently_attached ? cards.always : cards.deck).push_back(child);
        }
    }
    return cards;
}

// One frame's card icon under the pointer, whose own box is drawn at the end.
struct HoveredCard
{
    ZEF::Entity* card = nullptr;
    GuiVec2 at{0.0f, 0.0f};
};

void DrawCardIcon(ImGuiContext& gui, ZEF::Entity* card, float x, float y, float depth, bool explain,
                  HoveredCard& hovered)
{
    ZEF::EntityManager& manager = *GetInventoryGuiFrame().manager;
    TooltipHover anchor;
    // The card's address serves as the widget id, so two cards in one box do not share an id and a
    // card keeps its own from frame to frame.
    AccumulateTooltipHover(anchor,
                           gui.ImageFile(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(card)), x, y,
                                         GetItemUiSprite(manager, card), 0.8f, depth, kCardScale, 1, 0.0f));
    // Only noted here, since the nested box must wait until the outer one has closed its style and
    // layout group. If several icons report a hover, the last one drawn wins.
    if (explain && anchor.hovered) {
        hovered = {card, {x, y}};
    }
}

float DrawCards(ImGuiContext& gui, const Cards& cards, float x0, float y0, float depth, bool explain,
                HoveredCard& hovered)
{
    const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
    if (!cards.always.empty()) {
        const GuiVec2 label = gui.GetTextDimensions("$inventory_alwayscasts", 1.0f, ImGuiFontRef{}, 2.0f);
        TooltipHover anchor;
        AccumulateTooltipHover(anchor, gui.ImageFile(67, x0, y0 - 1.0f + label.y / 2.0f, kAlwaysCastIcon,
                                                     1.0f, depth, 1.0f, 1, 0.0f));
        AccumulateTooltipHover(anchor, gui.Text(69, x0 + 12.0f, y0 + label.y / 2.0f, "$inventory_alwayscasts",
                                                1, depth, 1.0f, ImGuiFontRef{}, colour));
        if (explain) {
            DrawTooltip(gui, anchor, "$inventory_alwayscasts_description", "", kBoxImage);
        }
        float cx = x0 + 12.0f + label.x + 5.0f;
        for (ZEF::Entity* card : cards.always) {
            DrawCardIcon(gui, card, cx, y0, depth, explain, hovered);
            cx += kTooltipCardStep;
        }
        // The always-cast cards stay on one line however many there are, and the deck starts one
        // card step below. MeasureTooltipDeck adds the same step to the height.
        y0 += kTooltipCardStep;
    }
    float cx = x0;
    float cy = y0;
    // Card i lands in column i % kTooltipCardsPerLine and line i / kTooltipCardsPerLine. The break
    // comes after the last card of a line, so a deck that fills its lines exactly leaves cy one
    // line below the last cards.
    for (size_t i = 0; i < cards.deck.size(); ++i) {
        DrawCardIcon(gui, cards.deck[i], cx, cy, depth, explain, hovered);
        cx += kTooltipCardStep;
        if ((i + 1) % kTooltipCardsPerLine == 0) {
            cx = x0;
            cy += kTooltipCardStep;
        }
    }
    return cy;
}

float WidestValue(ImGuiContext& gui, const std::vector<TooltipRow>& rows)
{
    float widest = 0.0f;
    for (const TooltipRow& row : rows) {
        // Measured after translation, because DrawRows draws the translated value.
        widest =
            std::max(widest, gui.GetTextDimensions(GuiTranslate(row.value), 1.0f, ImGuiFontRef{}, 2.0f).x);
    }
    return widest;
}

float DrawRows(ImGuiContext& gui, const std::vector<TooltipRow>& rows, float x0, float y0, float depth,
               bool wand, bool explain, float label_column)
{
    for (const TooltipRow& row : rows) {
        y0 += row.before;
        TooltipHover anchor;
        // A row uses the ids first_id, first_id + 2 and first_id + 4, so the ids given to rows
        // must leave that room. The three widgets feed one anchor, from which the row's
        // explanation is drawn.
        AccumulateTooltipHover(anchor,
                               gui.ImageFile(row.first_id, x0, y0 - 1.0f, kIconFolder + row.icon + ".png",
                                             1.0f, depth, 1.0f, 1, 0.0f));
        AccumulateTooltipHover(anchor, gui.Text(row.first_id + 2, x0 + 12.0f, y0 - 3.0f, row.label, 1, depth,
                                                1.0f, ImGuiFontRef{}, gui.GetTheme().text_colour));
        AccumulateTooltipHover(anchor,
                               gui.Text(row.first_id + 4, x0 + label_column + kValueColumn, y0 - 3.0f,
                                        GuiTranslate(row.value), wand ? 4u : 1u, depth, 1.0f, ImGuiFontRef{},
                                        wand ? row.colour : gui.GetTheme().text_colour));
        y0 += row.advance;
        // Moves the explanation below the row so that it does not cover the text it explains.
        anchor.y += 16.0f;
        if (explain && !row.explanation.empty()) {
            DrawTooltip(gui, anchor, row.explanation, "", kBoxImage);
        }
    }
    return y0;
}

// What a box shows and how large it is, worked out before anything is drawn.
struct TooltipContent
{
    Kind kind = Kind::Plain;
    std::string picture;
    std::string title;
    DescriptionLines lines;
    GuiVec2 pic{0.0f, 0.0f};
    std::vector<TooltipRow> rows;
    Cards cards;
    float label_column = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

TooltipContent MeasureContent(ImGuiContext& gui, ZEF::EntityManager& manager, ZEF::Entity* item,
                              ZEF::Entity* compare_with)
{
    TooltipContent c;
    c.kind = Classify(manager, item);
    c.picture = GetItemUiSprite(manager, item);
    c.title = Upper(GetItemDisplayName(manager, item));
    c.lines = WrapDescription(gui, Description(manager, item, c.title));
    const GuiVec2 text = c.lines.size;
    const bool wand = c.kind == Kind::Wand;
    // A wand's picture lies turned by a quarter turn: its width is the picture's height.
    const GuiVec2 unturned = PictureSize(c.picture);
    // A wand texture of 20 by 8 is doubled to 40 by 16 and, once turned, takes 16 in width and 40
    // in height.
    c.pic = wand ? GuiVec2{unturned.y, unturned.x} : unturned;
    const InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const GuiVec2 title_size = gui.GetTextDimensions(c.title, 1.0f, ImGuiFontRef{}, 2.0f);
    // These heights mirror the steps of y0 in DrawWandTooltip: 8 below a wand's title, or 16 below
    // another title and then the description. Change both together, or the rows run out of the box
    // or leave a gap.
    float head = wand ? 8.0f : 16.0f + text.y;
    float card_width = 10.0f;
    if (wand) {
        // With nothing to compare against, the wand is compared with itself, so WandRows receives
        // a real entity either way.
        c.rows = WandRows(manager, item, compare_with ? compare_with : item);
        c.cards = WandCards(manager, item);
        const TooltipDeckSize deck = MeasureTooltipDeck(static_cast<int32_t>(c.cards.deck.size()),
                                                        static_cast<int32_t>(c.cards.always.size()));
        head += deck.head_add;
        card_width = deck.card_width;
    } else if (c.kind == Kind::Card) {
        c.rows = CardRows(manager, item);
    }
    // A wand's description is not drawn, so it takes no width.
    const float m = std::max({wand ? 0.0f : text.x, title_size.x, kMinTextWidth});
    c.label_column = wand ? settings.wand_info_offset2 : settings.action_info_offset2;
    // A picture 32 wide beside text 150 wide needs 32 + 10 + 150 + 10 = 202 plus the label column;
    // a wider line of deck cards overrides that.
    c.w = std::max(c.pic.x + 10.0f + m + 10.0f + c.label_column, card_width);
    // The values stand left of the wand's picture: a value that would reach it (a wide spread or delay)
    // widens the box instead of lying under the picture.
    if (wand) {
        // With a label column of 20, a widest value of 30 and a picture 40 wide, this asks for 5 +
        // 20 + 70 + 30 + 5 + 40 + 5 = 175. The values then end at 125 and the picture starts at
        // 130.
        c.w = std::max(c.w, kTextMargin + c.label_column + kValueColumn + WidestValue(gui, c.rows) +
                                kPictureGap + c.pic.x + kTextMargin);
    }
    // The taller of the two columns decides: 26 of text and rows beside a picture 32 high give 42.
    c.h = std::max(RowsHeight(c.rows) + head, c.pic.y) + 10.0f;
    return c;
}

} // namespace

TooltipDeckSize MeasureTooltipDeck(int32_t deck_cards, int32_t always_cast_cards)
{
    TooltipDeckSize size;
    int32_t lines = 0;
    // Width grows only during the first line, while a new line is counted at every multiple of
    // kTooltipCardsPerLine. One card more than fits on a line therefore gives two lines but the
    // width of one full line.
    for (int32_t i = 0; i < deck_cards; ++i) {
        if (i < kTooltipCardsPerLine) {
            size.card_width += kTooltipCardStep;
        }
        if (i % kTooltipCardsPerLine == 0) {
            ++lines;
        }
    }
    size.head_add = 0.0f;
    // Two lines of deck cards add two card steps and 5; always-cast cards add one more step
    // whatever their number, and no width.
    if (deck_cards > 0) {
        size.head_add += static_cast<float>(lines) * kTooltipCardStep + 5.0f;
    }
    if (always_cast_cards > 0) {
        size.head_add += kTooltipCardStep;
    }
    if (deck_cards == 0 && always_cast_cards == 0) {
        size.head_add = 5.0f;
    }
    return size;
}

GuiVec2 KeepTooltipOnScreen(GuiVec2 position, const GuiVec2& size, const GuiVec2& anchor,
                            const GuiVec2& screen)
{
    // A box that would cross the bottom margin flips above the anchor instead of sliding up. On a
    // screen 240 high, a box 50 high at y 200 would end at 255 with the margin, so with the anchor
    // at 190 it moves to 135. The top edge is not limited.
    if (position.y + size.y + 5.0f > screen.y) {
        position.y = anchor.y - size.y - 5.0f;
    }
    position.x = std::min(position.x, screen.x - size.x - 5.0f);
    // Applied after the right-hand limit, so a box wider than the screen keeps its left edge,
    // where the text begins, at the margin.
    position.x = std::max(position.x, 5.0f);
    return position;
}

bool DrawWandTooltip(ImGuiContext& gui, const ItemTooltipArgs& args)
{
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    // Nothing is drawn during a drag or without a manager or item. The out pointers are then left
    // untouched, so callers must set their targets beforehand.
    if (gui.IsDragActive() || !frame.manager || !args.item) {
        return false;
    }
    ZEF::EntityManager& manager = *frame.manager;
    ZEF::Entity* item = args.item;
    // Explanations and card boxes both need a pointer, so a connected gamepad turns them off
    // together.
    const bool explain = args.row_explanations && !gui.Impl().gamepad_connected;
    const float depth = gTooltipDepth;
    const TooltipContent content = MeasureContent(gui, manager, item, args.compare_with);
    const Kind kind = content.kind;
    const std::string& picture = content.picture;
    const std::string& title = content.title;
    const DescriptionLines& lines = content.lines;
    const bool wand = kind == Kind::Wand;
    const GuiVec2 pic = content.pic;
    const std::vector<TooltipRow>& rows = content.rows;
    const Cards& cards = content.cards;
    const float label_column = content.label_column;
    const float w = content.w;
    float h = content.h;

    GuiVec2 position{args.anchor.x + args.offset.x - w / 2.0f, args.anchor.y + args.offset.y};
    // An offset of exactly zero on both axes hands the placement to the layout, and the anchor is
    // then ignored here. Any other offset centres the box horizontally on the anchor plus that
    // offset.
    if (args.offset.x == 0.0f && args.offset.y == 0.0f) {
        position = {0.0f, 0.0f};
        gui.PlaceWidget(position, w, h, ImGuiFlags::kFollowLayout);
        if (args.centre_on_layout) {
            position.x -= w / 2.0f;
        }
    }
    // Moves from the place belonging to the previous anchor towards the new one by the given
    // share: from x 100 to 140 with a smoothing of 0.25 gives 110. A value of 1 jumps at once and
    // 0 stays at the old place.
    if (args.previous_anchor) {
        const GuiVec2 s{args.previous_anchor->x + args.offset.x - w / 2.0f,
                        args.previous_anchor->y + args.offset.y};
        position = {s.x + (position.x - s.x) * args.smoothing, s.y + (position.y - s.y) * args.smoothing};
    }
    const auto* own = manager.GetFirstComponent<ItemComponent>(item);
    if (own && manager.GetFirstComponentIncludingDisabled<BookComponent>(item)) {
        // A book's box is raised according to its text: a description 100 high lifts it by 70 + 40
        // = 110. This comes before the screen test, which may still move the box.
        position.y += -0.7f * WrapDescription(gui, own->ui_description).size.y - 40.0f;
    }
    if (args.keep_on_screen) {
        position = KeepTooltipOnScreen(position, {w, h}, args.anchor, gui.GetVirtualScreenSize());
    }
    // Done after the placement, so the screen test works with 5 more than the height drawn, while
    // out_size reports the reduced height.
    if (kind != Kind::Card) {
        h -= 5.0f;
    }

    // The group and the style opened here are closed after the cards below; a return added between
    // would leave both open for whatever is drawn next.
    gui.LayoutPushGroup(false);
    gui.PushStyle();
    gui.FadeIn(3, 0.1f, 0.15f, false);
    gui.PopInScale(5, 0.07f, false);
    const auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(item);
    // The ability's address gives such an item's box an id of its own; items without an ability
    // share the id 1.
    const uint64_t box_id = ability ? static_cast<uint64_t>(reinterpret_cast<uintptr_t>(ability)) : 1;
    // One step deeper than the contents, so the background lies behind the text and icons.
    const ImGuiWidgetResult box = gui.Image(box_id, position.x, position.y, w, h, kBoxImage, 1.0f,
                                            depth + 1.0f, args.box_flags, kBoxHoverImage);
    if (args.out_id) {
        *args.out_id = box_id;
    }
    if (args.out_hovered) {
        *args.out_hovered = box.hovered;
    }
    if (args.out_position) {
        *args.out_position = position;
    }
    if (args.out_size) {
        *args.out_size = {w, h};
    }
    const float x0 = position.x + 5.0f;
    float y0 = position.y + 5.0f;
    const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
    gui.Text(7, x0, y0, title, 1, depth, 1.0f, ImGuiFontRef{}, colour);
    // A wand has no description, so its rows begin 8 below the title; other kinds leave 16 before
    // the description or the identify hint.
    y0 += wand ? 8.0f : 16.0f;
    if (kind == Kind::Unidentified) {
        gui.Text(1, x0, y0, kUnidentifiedText, 1, depth, 1.0f, ImGuiFontRef{}, colour);
        y0 += 8.0f;
    } else if (!wand) {
        // The rows follow the description's last line.
        y0 += 8.0f + DrawDescription(gui, lines, x0, y0, depth);
    }
    // The free height is at least 5, because MeasureContent made the box 10 higher than the
    // picture and at most 5 was taken off since. With a height of 60 and a picture 40 high, a
    // wand's picture starts 15 down and another item's 10.
    const GuiVec2 picture_at = wand ? GuiVec2{position.x + w - pic.x - 5.0f, position.y + (h - pic.y) * 0.75f}
                                    : GuiVec2{position.x + w - pic.x - 5.0f, position.y + (h - pic.y) * 0.5f};
    // A picture turns about its top-left corner: the turned wand rises from its lower-left corner.
    gui.ImageFile(11, picture_at.x, wand ? picture_at.y + pic.y : picture_at.y, picture, 1.0f, depth,
                  kPictureScale, 1, wand ? kWandPictureTurn : 0.0f);
    HoveredCard hovered;
    if (kind != Kind::Unidentified) {
        y0 = DrawRows(gui, rows, x0, y0, depth, wand, explain, label_column);
        if (wand) {
            DrawCards(gui, cards, x0, y0, depth, explain, hovered);
        }
    }
    gui.PopStyle();
    gui.LayoutPopGroup();
    // Drawn after both pops, so the card's box does not inherit the outer box's style or layout
    // group.
    if (hovered.card) {
        gTooltipDepth -= 10.0f;
        ItemTooltipArgs nested;
        nested.anchor = hovered.at;
        nested.item = hovered.card;
        nested.offset = {8.0f, 32.0f};
        nested.keep_on_screen = true;
        // A card's box draws no card icons of its own, so its hovered card stays null and the
        // recursion ends there. The global depth is restored afterwards, or the following boxes
        // would creep forward with each hover.
        DrawWandTooltip(gui, nested);
        gTooltipDepth = depth;
    }
    return box.clicked;
}

void DrawItemStandOverInfoBox(ZEF::EntityManager& manager, ZEF::Entity* picker, ZEF::Entity* item,
                              const GuiVec2& anchor, const GuiVec2& offset)
{
    // The context comes from the picker's enabled inventory component, so a picker without one
    // gets no box. The manager passed in serves for this lookup alone; DrawWandTooltip takes its
    // own from the frame and draws nothing if that is null.
    const auto* component = picker ? manager.GetFirstComponent<InventoryGuiComponent>(picker) : nullptr;
    if (!component || !component->imgui || !item) {
        return;
    }
    ItemTooltipArgs args;
    args.anchor = anchor;
    args.offset = offset;
    args.item = item;
    args.keep_on_screen = true;
    DrawWandTooltip(*component->imgui, args);
}
