#include "game/application/menus/test_save_browser.h"

#include "game/application/game_state/game_globals.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/menus/test_save_names.h"
#include "persistence/magic_numbers.h"
#include "ui/imgui_context.h"
#include "ui/menus/menu_gui.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>
#include <vector>

namespace {

const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};
// Bit 0 of a widget's flags has no effect of its own; the browser's rows carry it all the same.
constexpr uint32_t kRowFlag = 1;
constexpr uint64_t kLabelId = 1;
constexpr uint64_t kFirstFilterId = 291;
constexpr uint64_t kNormalGameId = 299;
constexpr uint64_t kFirstEntryId = 1000;
// Filters past the eighth take ids of their own, clear of the start button's and the entries'.
constexpr size_t kFilterIdsBeforeStart = kNormalGameId - kFirstFilterId;
constexpr uint64_t kMoreFiltersId = uint64_t{1} << 32;
constexpr const char* kNoFilter = "#nofilter";

// The filters offered are the biomes the folder's saves are in (the third part of their names), in the
// order the listing first names them: a fixed list named biomes no save was in, and each showed none.
struct BrowserState
{
    std::vector<std::string> paths;
    std::vector<std::string> filters;
    bool reload = true;
    std::string filter;
};

BrowserState gBrowser;

std::vector<std::string> ListTestSaves()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    std::vector<std::string> listed = (files ? files : zoru::GetFileSystemSingleton())
                                          ->GetFiles(zoru::LOCATION_WORKING_DIR, kTestSavesFolder);
    listed.erase(
        std::remove_if(listed.begin(), listed.end(),
                       [](const std::string& path) { return !IsEntryOfFolder(kTestSavesFolder, path); }),
        listed.end());
    return listed;
}

std::vector<std::string> BiomeFilters(const std::vector<std::string>& paths)
{
    std::vector<std::string> filters{kNoFilter};
    for (const std::string& path : paths) {
        const std::string biome = TestSaveBiome(TestSaveName(path));
        if (!biome.empty() && std::find(filters.begin(), filters.end(), biome) == filters.end()) {
            filters.push_back(biome);
        }
    }
    return filters;
}

uint64_t FilterId(size_t index)
{
    return index < kFilterIdsBeforeStart ? kFirstFilterId + index : kMoreFiltersId + index;
}

bool RowButton(ImGuiContext& context, uint64_t id, const std::string& text)
{
    return context.Button(id, 0.0f, 0.0f, text, kRowFlag, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour).clicked;
}

void DrawFilterColumn(ImGuiContext& context)
{
    const GuiVec2 at = context.GetPositionFromPercent(0, 2, 2.0f, 2.0f);
    context.LayoutBegin(ImGuiLayoutKind::kVertical, at.x, at.y, 2.0f, 2.0f);
    context.Text(kLabelId, 0.0f, 0.0f, "Filter by biome:", ImGuiFlags::kHalfAlpha | kRowFlag, 0.0f, 1.0f,
                 ImGuiFontRef{}, kDefaultColour);
    context.LayoutAddVerticalSpacing();
    context.SetDefaultFocus(kFirstFilterId);
    for (size_t i = 0; i < gBrowser.filters.size(); ++i) {
        const std::string& filter = gBrowser.filters[i];
        if (RowButton(context, FilterId(i), filter)) {
            gBrowser.filter = filter == kNoFilter ? std::string() : filter;
        }
    }
    context.LayoutEnd();
}

void ChooseTestSave(const std::string& path)
{
    GameGlobals& globals = GetGameGlobals();
    PlayerFileOverride& chosen = globals.player_file_override;
    chosen.position = TestSaveSpawn(TestSaveName(path), chosen.position, DEBUG_TEST_SAVE_SPAWN_X);
    chosen.file = path;
    globals.load_test_save = false;
}

// The start button and the files the filter picks; 0 once one was chosen, else 1.
int DrawListColumn(ImGuiContext& context)
{
    int answer = 1;
    // Beside the filter column: under it, at 2 % from the left, the filters' lower rows covered the
    // start button.
    const GuiVec2 at = context.GetPositionFromPercent(0, 2, 20.0f, 20.0f);
    context.LayoutBegin(ImGuiLayoutKind::kVertical, at.x, at.y, 2.0f, 2.0f);
    if (RowButton(context, kNormalGameId, "Start or continue a normal game")) {
        GetGameGlobals().load_test_save = false;
        answer = 0;
    }
    context.LayoutAddVerticalSpacing();
    bool shown = false;
    for (size_t i = 0; i < gBrowser.paths.size(); ++i) {
        const std::string& path = gBrowser.paths[i];
        if (!gBrowser.filter.empty() && TestSaveBiome(TestSaveName(path)) != gBrowser.filter) {
            continue;
        }
        shown = true;
        if (RowButton(context, kFirstEntryId + i, TestSaveName(path))) {
            ChooseTestSave(path);
            answer = 0;
        }
    }
    if (!shown) {
        context.Text(kLabelId, 0.0f, 0.0f, "No saves with selected filter", ImGuiFlags::kHalfAlpha, 0.0f,
                     1.0f, ImGuiFontRef{}, kDefaultColour);
    }
    context.LayoutEnd();
    return answer;
}

} // namespace

int ShowTestSaveBrowser()
{
    UpdateMenuFade();
    ImGuiContext& context = GetMenuGui();
    if (gBrowser.reload) {
        gBrowser.paths = ListTestSaves();
        gBrowser.filters = BiomeFilters(gBrowser.paths);
        gBrowser.reload = false;
    }
    DrawFilterColumn(context);
    const int answer = DrawListColumn(context);
    if (answer == 0) {
        CloseMenus(false);
    }
    return answer;
}

void ResetTestSaveBrowser()
{
    gBrowser = BrowserState{};
}
