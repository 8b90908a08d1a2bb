/*
 * Draws one page of three icon grids, for perks, wand actions and creatures, under a completion
 * line for orbs and endings. DrawProgressScreen is called for each frame and fills gData when the
 * page opens; the columns then read flags and kill counts through it, count the found entries for
 * the heading and draw an icon for each. Hovering an action also makes a card entity, which gData
 * remembers by id. LeaveProgressScreen, registered as the menu's back callback, kills those cards
 * and empties gData, so the next opening loads afresh.
 */
#include "game/application/menus/progress_screen.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_updators/items/action_cards.h"
#include "game/application/menus/menu_back.h"
#include "game/application/menus/menu_flow.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "lua/lua_perks.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistent_flags.h"
#include "persistence/translations.h"
#include "ui/gui_tooltip.h"
#include "ui/imgui_context.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/menus/menu_gui.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};
constexpr const char* kAnimalIcons = "data/ui_gfx/animal_icons/";
constexpr const char* kBox = "data/ui_gfx/inventory_large/inventory_box.png";
constexpr float kCell = 18.0f; // GUI units between grid cells
constexpr int kGridRows = 14;
constexpr uint64_t kFirstFrameId = 201;
constexpr uint64_t kReturnId = 227;

struct AnimalEntry
{
    std::string image;
    std::string name;
    int kills = 0;
};

// Made at the screen's first frame of an opening, dropped when it is left.
struct ProgressData
{
    PersistentFlagManager* flags = nullptr; // the story flags every user shares
    std::unique_ptr<PersistentFlagManager> orbs;
    std::vector<AnimalEntry> animals;
    // The card drawn in the tooltip of each action hovered so far, by entity id; the cards are made
    // with all their components off, so that the world never sees them.
    std::map<std::string, uint32_t> action_cards;
};

ProgressData gData;

std::string FileStem(const std::string& path)
{
    // The folder goes first, so a dot in a folder name cannot cut the result:
    // "data/ui_gfx/animal_icons/bat.png" gives "bat". A name without a dot stays whole, because
    // npos as the length takes everything.
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find_last_of('.'));
}

bool IsImageFile(const std::string& path)
{
    // The length test keeps size() - 4 from wrapping below zero and refuses a bare ".png". The
    // match is case-sensitive.
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

// The kill counts are copied here once, so the page shows them as they stood when it opened.
void LoadProgress()
{
    gData.flags = &GetPersistentFlagFolder("flags");
    gData.orbs = std::make_unique<PersistentFlagManager>("orbs_new");
    // Without this, a second load into data still held would list each creature twice.
    gData.animals.clear();
    zoru::FileSystem* files = zoru::IPlatform::Instance()->GetFileSystem();
    std::vector<std::string> icons =
        files ? files->GetFiles(zoru::LOCATION_WORKING_DIR, kAnimalIcons) : std::vector<std::string>();
    // Sorting fixes the order of the icons and of the widget ids made from their index, whatever
    // order the listing comes in.
    std::sort(icons.begin(), icons.end());
    for (const std::string& icon : icons) {
        if (IsImageFile(icon)) {
            const std::string name = FileStem(icon);
            gData.animals.push_back({icon, name, GetStatCounter(name)});
        }
    }
}

bool HasFlag(const std::string& name)
{
    // Flags are looked up in lower case, so the prefix "PERK_PICKED_" is asked for as
    // "perk_picked_". Before the first load the answer is false.
    return gData.flags && gData.flags->HasFlag(kuvo::StringLower(name));
}

// A column: its heading, the box grid and the icons of the found entries in reading order.
struct GridColumn
{
    uint64_t heading_id;
    std::string heading_key;
    int columns;
    int found;
    int total;
};

// Draws the heading and the empty boxes and returns the grid's top left corner, which GridSlot
// needs. The caller opens the column's vertical layout before this and closes it after its icons.
GuiVec2 BeginGridColumn(ImGuiContext& context, const GridColumn& column)
{
    const TranslationTable& t = GetTranslations();
    context.Text(column.heading_id, 0.0f, 0.0f,
                 t.TranslateWithParam(column.heading_key, ProgressPercentText(column.found, column.total)), 0,
                 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
    // The grid takes its room in the column; its cells and icons are drawn outside the layout.
    GuiVec2 grid{0.0f, 0.0f};
    context.PlaceWidget(grid, kCell * column.columns, kCell * kGridRows, 0);
    context.LayoutPushGroup(false);
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < column.columns; ++col) {
            context.ImageFile(1, grid.x + col * kCell, grid.y + row * kCell, kBox, 1.0f, 5.0f, 1.0f, 0, 0.0f);
        }
    }
    context.LayoutPopGroup();
    return grid;
}

ImGuiWidgetResult GridSlot(ImGuiContext& context, const GuiVec2& origin, int columns, int index, uint64_t id,
                           const std::string& image)
{
    // Index 21 in 9 columns is column 3, row 2, so the icon stands at 3 * 18 + 1 = 55 and 2 * 18 +
    // 1 = 37 from the origin. The integer division must come before the cast to give whole rows.
    const float x = origin.x + (index % columns) * kCell + 1.0f;
    const float y = origin.y + static_cast<float>(index / columns) * kCell + 1.0f;
    context.LayoutPushGroup(false);
    // Untinted: a colour of 0 would draw the icon black.
    const ImGuiWidgetResult slot =
        context.ItemSlotFile(id, x, y, image, "", nullptr, 0, 0.0f, 0, nullptr, false, 0, 0, 0xffffffffu);
    context.LayoutPopGroup();
    return slot;
}

void ShowTooltip(ImGuiContext& context, const ImGuiWidgetResult& slot, const std::string& title,
                 const std::string& text)
{
    TooltipHover hover;
    AccumulateTooltipHover(hover, slot);
    DrawTooltip(context, hover, title, text, kMenuPanelFrame);
}

void DrawPerksColumn(ImGuiContext& context, const GuiVec2& at)
{
    const std::vector<PerkRecord>& perks = GetPerkList();
    const int picked = static_cast<int>(std::count_if(
        perks.begin(), perks.end(), [](const PerkRecord& p) { return HasFlag("PERK_PICKED_" + p.id); }));
    context.LayoutBegin(ImGuiLayoutKind::kVertical, at.x, at.y, 4.0f, 4.0f);
    const GuiVec2 grid =
        BeginGridColumn(context, {203, "$progress_perks", 9, picked, static_cast<int>(perks.size())});
    int shown = 0;
    for (size_t i = 0; i < perks.size(); ++i) {
        if (!HasFlag("PERK_PICKED_" + perks[i].id)) {
            continue;
        }
        // The position counts found perks only, so the icons close up without gaps, while the id
        // follows the place in the full list and does not shift when another perk is found. With
        // perks 0 and 3 found, they take places 0 and 1 and ids 1207 and 1210.
        const ImGuiWidgetResult slot = GridSlot(context, grid, 9, shown++, 1207 + i, perks[i].icon_file);
        ShowTooltip(context, slot, perks[i].title, perks[i].description);
    }
    context.LayoutEnd();
}

// Returns the action's card, making it at the first hover. The stored id is looked up again on
// each call, so a card that is gone is loaded anew and its entry replaced. A failed load gives
// null and stores nothing, so the next hover tries again.
ZEF::Entity* ActionCard(ZEF::EntityManager& manager, const std::string& action_id)
{
    const auto cached = gData.action_cards.find(action_id);
    if (cached != gData.action_cards.end()) {
        if (ZEF::Entity* card = EntityRegistry::GetEntity(cached->second)) {
            return card;
        }
    }
    ZEF::Entity* card = LoadItemActionEntity(manager, action_id, {0.0f, 0.0f});
    if (!card) {
        return nullptr;
    }
    manager.SetAllComponentsEnabled(card, false);
    gData.action_cards[action_id] = EntityRegistry::AddEntity(card);
    return card;
}

// The card's box as the inventory shows it, beside the hovered slot.
void ShowActionCardTooltip(const ImGuiWidgetResult& slot, ImGuiContext& context, const std::string& action_id)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    // Leaving here for slots not hovered keeps the page from loading a card entity for every known
    // action.
    if (!slot.hovered || !manager) {
        return;
    }
    InventoryGuiFrame& frame = GetInventoryGuiFrame();
    if (!frame.manager) {
        frame.manager = manager;
    }
    ItemTooltipArgs tooltip;
    tooltip.anchor = {slot.x, slot.y};
    tooltip.item = ActionCard(*manager, action_id);
    tooltip.offset = {8.0f, 32.0f};
    tooltip.box_flags = 1;
    tooltip.keep_on_screen = true;
    if (tooltip.item) {
        DrawWandTooltip(context, tooltip);
    }
}

void DrawActionsColumn(ImGuiContext& context)
{
    const std::vector<ConfigGunActionInfo>& actions = GetCachedGunActionInfos();
    const int known =
        static_cast<int>(std::count_if(actions.begin(), actions.end(), [](const ConfigGunActionInfo& a) {
            return HasFlag("action_" + a.action_id);
        }));
    context.LayoutBegin(ImGuiLayoutKind::kVertical, 0.0f, 0.0f, 4.0f, 4.0f);
    const GuiVec2 grid =
        BeginGridColumn(context, {209, "$progress_actions", 12, known, static_cast<int>(actions.size())});
    int shown = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!HasFlag("action_" + actions[i].action_id)) {
            continue;
        }
        const ImGuiWidgetResult slot =
            GridSlot(context, grid, 12, shown++, 2213 + i, actions[i].action_sprite_filename);
        ShowActionCardTooltip(slot, context, actions[i].action_id);
    }
    context.LayoutEnd();
}

void DrawEnemiesColumn(ImGuiContext& context)
{
    // The total is the number of pictures found, so a creature without a picture counts neither as
    // killed nor as missing.
    const std::vector<AnimalEntry>& animals = gData.animals;
    const int killed = static_cast<int>(
        std::count_if(animals.begin(), animals.end(), [](const AnimalEntry& a) { return a.kills > 0; }));
    context.LayoutBegin(ImGuiLayoutKind::kVertical, 0.0f, 0.0f, 4.0f, 4.0f);
    const GuiVec2 grid =
        BeginGridColumn(context, {217, "$progress_enemies", 9, killed, static_cast<int>(animals.size())});
    int shown = 0;
    const TranslationTable& t = GetTranslations();
    for (size_t i = 0; i < animals.size(); ++i) {
        if (animals[i].kills <= 0) {
            continue;
        }
        const ImGuiWidgetResult slot = GridSlot(context, grid, 9, shown++, 3221 + i, animals[i].image);
        ShowTooltip(context, slot, t.TranslateKey("$animal_" + animals[i].name),
                    t.TranslateWithParam("$progress_kills", std::to_string(animals[i].kills)));
    }
    context.LayoutEnd();
}

void DrawCompletionLine(ImGuiContext& context)
{
    int completed = 0;
    // Each orb is a flag named by its number, from "0" up to NUM_ORBS_TOTAL - 1; each ending adds
    // one more. Five orbs and one ending make 6.
    for (int i = 0; i < NUM_ORBS_TOTAL; ++i) {
        completed += gData.orbs && gData.orbs->HasFlag(std::to_string(i)) ? 1 : 0;
    }
    const bool ending0 = HasFlag("progress_ending0");
    const bool ending1 = HasFlag("progress_ending1");
    completed += (ending0 ? 1 : 0) + (ending1 ? 1 : 0);
    const TranslationTable& t = GetTranslations();
    std::string ending;
    if (ending0 || ending1) {
        ending = t.TranslateKey(ending0 && ending1 ? "$progress_ending01"
                                : ending0          ? "$progress_ending0"
                                                   : "$progress_ending1");
    }
    // The order of the arguments matters: the ending's text comes first and the count second. The
    // text is empty until an ending is reached.
    const std::string line =
        t.ReplaceArgPlaceholders("$progress_completed", {ending, std::to_string(completed)});
    const GuiVec2 at = context.GetPositionFromPercent(0, 2, 50.0f, 2.0f);
    context.Text(225, at.x, at.y, line, ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
}

void LeaveProgressScreen()
{
    // The ids are the page's only hold on the cards, so they must be killed before gData is
    // emptied. A card already gone is passed over.
    for (const auto& [action, id] : gData.action_cards) {
        if (ZEF::Entity* card = EntityRegistry::GetEntity(id)) {
            card->Kill();
        }
    }
    gData = ProgressData{};
}

} // namespace

std::string ProgressPercentText(int count, int total)
{
    const double percent = total > 0 ? 100.0 * count / total : 0.0;
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f%%", percent);
    return text;
}

void DrawProgressScreen(ImGuiContext& context)
{
    bool created = false;
    context.GetWidgetRecord(kFirstFrameId, &created);
    // Either sign is enough: a new record means the page was just opened, null flags mean that no
    // data is loaded, as after LeaveProgressScreen.
    if (created || !gData.flags) {
        LoadProgress();
    }
    const GuiVec2 origin = context.GetPositionFromPercent(0, 2, 1.0f, 4.0f);
    // 12 units lower: the completion line at 2 % stands 8 units high and would touch the headings.
    context.LayoutBegin(ImGuiLayoutKind::kHorizontal, origin.x, origin.y + 12.0f, 4.0f, 4.0f);
    DrawPerksColumn(context, {0.0f, 0.0f});
    DrawActionsColumn(context);
    DrawEnemiesColumn(context);
    context.LayoutEnd();
    DrawCompletionLine(context);
    // Registered before the button is handled, so the clean-up is in place when MenuBack is
    // called. Nothing placed after that call may count on gData.
    SetMenuBackCallback(LeaveProgressScreen);
    context.SetDefaultFocus(kReturnId);
    if (MenuReturnButton(context, kReturnId)) {
        MenuBack();
    }
}
