/*
 * Builds the in-game interface under a given root sprite and fills the GUI's environment and hook
 * tables with callbacks into the game. The callbacks look up the world, the music and the audio
 * engine each time they run, so they carry on across a change of world. The plain settings in the
 * GuiEnvironment are copies, so RefreshGuiEnvironment has to run again before a changed value is
 * seen. RemoveGameGui takes down the hooks and the global pointers to the widgets, and EndGuiFrame
 * drops one frame's input, so it belongs after everything that reads that input.
 */
#include "game/application/room_wiring/game_gui.h"

#include "audio/audio_engine.h"
#include "audio/music_director.h"
#include "component_updators/world_props/building_ui_system.h"
#include "component_updators/world_props/game_log_system.h"
#include "debug/debug_lines.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/room_wiring/inventory_gui_install.h"
#include "game/application/room_wiring/item_context_install.h"
#include "game/application/room_wiring/lua_ui.h"
#include "game/application/view/floating_text.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/hooks/game_text_hooks.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/generation/biome.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/translations.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "render/shader_programs.h"
#include "ui/game_log.h"
#include "ui/game_mouse.h"
#include "ui/gui_environment.h"
#include "ui/imgui_draw_queue.h"
#include "ui/menus/input_listener.h"
#include "ui/mouse_over_utility.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kLogMargin = 5.0f;
// The building tool among the game mouse's listeners: after the scripted interface, before the controls.
constexpr int kBuildingUIMousePriority = 200;
constexpr float kMouseOverX = 850.0f;
constexpr float kMouseOverY = 500.0f;
constexpr const char* kUiBank = "data/audio/Desktop/ui.snd";
constexpr const char* kScriptedScreen = "data/scripts/ui/relic_note_frame.lua";

float InternalHeight()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetInternalHeight() : 0.0f;
}

// The scripted screen, told the screen's size in its own units before its script runs.
LuaUI* MakeScriptedScreen()
{
    auto* screen = new LuaUI();
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // Sizes are divided by the screen's own scale: an internal width of 640 at scale 2 is stored
    // as 320. The test below skips a scale of zero or less, which would make the division
    // meaningless, and the script then finds neither value stored.
    const float unit = screen->GetScaleX();
    if (platform && unit > 0.0f) {
        screen->StoreValue("screen_width", std::to_string(platform->GetInternalWidth() / unit));
        screen->StoreValue("screen_height", std::to_string(platform->GetInternalHeight() / unit));
    }
    return screen;
}

GuiVec2 ScreenToWorld(const GuiVec2& screen)
{
    GameWorld* world = GetGameWorld();
    // Without a world the screen position comes back unchanged.
    return world ? world->ScreenToWorld(screen) : screen;
}

// Keeps four answers apart: no value without a world, a default cell where there is no cell,
// UnknownMaterial for a cell that has no material data, and Material with the details filled in.
std::optional<MouseOverCell> CellAt(int32_t x, int32_t y)
{
    GameWorld* world = GetGameWorld();
    if (!world) {
        return std::nullopt;
    }
    GridChunkMap* map = world->GetGridWorld().GetChunkMap();
    // The map returns a pointer to a slot that itself holds a pointer, so both levels are tested;
    // a missing slot and an empty one give the same default cell.
    grid::ICell* const* slot = map ? map->GetWorldCell(x, y) : nullptr;
    MouseOverCell cell;
    if (!slot || !*slot) {
        return cell;
    }
    const grid::CellData* material = (*slot)->GetCellData();
    if (!material) {
        cell.state = MouseOverCell::State::UnknownMaterial;
        return cell;
    }
    cell.state = MouseOverCell::State::Material;
    cell.material_name = material->name;
    cell.hit_points = (*slot)->GetHp();
    cell.durability = material->durability;
    return cell;
}

void InstallGuiServices()
{
    GuiEnvironment& environment = GetGuiEnvironment();
    environment.translate = [](const std::string& text) { return GetTranslations().Translate(text); };
    environment.play_ui_sound = [](const std::string& event) {
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent(kUiBank, event, AudioPlayParams());
        }
    };
    environment.text_shader = []() { return render::GetRenderModeTableEntry(render::PROGRAM::IMGUI_TEXT); };
    environment.stroke_text_width = [](const std::string& text, float size) {
        // Only the returned width is wanted, so no graphics object is passed.
        return DrawStrokeText(nullptr, text, {0.0f, 0.0f}, size, {});
    };
    environment.draw_stroke_texts = [](zoru::IGraphics* graphics, const std::vector<GuiStrokeText>& texts) {
        if (!graphics) {
            return;
        }
        // All texts of one call are gathered into a single batch, which is drawn once and with one
        // line width for all of them.
        LineBatch batch;
        for (const GuiStrokeText& text : texts) {
            AddStrokeTextToBatch(batch, text.text, text.position, text.size, text.colour);
        }
        DrawLineBatch(batch, graphics, GetDebugLineWidth());
    };
}

// The game-log system's clock, biomes, words, music and sound cue.
void InstallGameLogSystemContext()
{
    GameLogSystemContext context;
    context.frame_number = []() { return GetGameGlobals().frame_number; };
    context.biome_at = [](float x, float y) { return GetGameGlobals().GetBiomeAt(x, y); };
    context.translate = [](const std::string& text) { return GetTranslations().Translate(text); };
    context.translate_with_param = [](const std::string& key, const std::string& parameter) {
        return GetTranslations().TranslateWithParam(key, parameter);
    };
    context.trigger_music_event = [](const std::string& event) {
        // Music exists only while a world's audio does, so an event that arrives outside that time
        // is dropped.
        if (GameMusic* music = GetGameMusic()) {
            music->TriggerMusicEvent(event, false, false, 0.0f, 0.0f);
        }
    };
    context.play_event = [](const std::string& bank, const std::string& event) {
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent(bank, event, AudioPlayParams());
        }
    };
    SetGameLogSystemContext(std::move(context));
}

} // namespace

// Returns null without a world, so callers must accept a missing biome.
const Biome* GameGlobals::GetBiomeAt(float x, float y) const
{
    GameWorld* world = GetGameWorld();
    return world ? world->GetTerrain().GetBiomeAt(static_cast<double>(x), static_cast<double>(y)) : nullptr;
}

void AddGameLogHeader(GameLog& log, uint32_t world_seed)
{
    log.AddLine(GetBuildCaption(), GameLogKind::kBlue);
    log.AddLine("Seed: " + std::to_string(world_seed), GameLogKind::kBlue);
    if (GetDailyRunState().saved_game_kept) {
        log.AddLine("Your saved game continues: start the Daily run from the pause menu", GameLogKind::kBlue);
    }
}

void InstallGameGui(as::Sprite* ui_root)
{
    // Returns before anything is installed, so a missing root leaves hooks and globals untouched.
    if (!ui_root) {
        return;
    }
    InstallGuiServices();
    InstallGameLogSystemContext();
    InstallItemContext();
    InstallInventoryGui();
    // The services and a first refresh come before any widget is created, so widget constructors
    // already find the callbacks, fonts and scales in place.
    RefreshGuiEnvironment();
    GameMouse::Get().Attach();
    GameGlobals& globals = GetGameGlobals();
    // Handed to the root sprite by AddChild. The pointer kept in the globals is only borrowed, and
    // RemoveGameGui sets it to null.
    auto* log = new GameLog();
    // Placed 5 units in from the left and 5 up from the bottom: an internal height of 360 gives y
    // = 355.
    log->SetPosition(kLogMargin, InternalHeight() - kLogMargin);
    ui_root->AddChild(log);
    globals.game_log = log;
    AddGameLogHeader(*log, GetWorldSeed());
    MouseOverWorld world;
    world.screen_to_world = ScreenToWorld;
    world.cell_at = CellAt;
    auto* mouse_over = new MouseOverUtility(std::move(world));
    mouse_over->SetPosition(kMouseOverX, kMouseOverY);
    ui_root->AddChild(mouse_over);
    globals.mouse_over = mouse_over;
    LuaUI* screen = MakeScriptedScreen();
    ui_root->AddChild(screen);
    // Runs the script last, when the screen is attached to the root and its size values have been
    // stored, so the script can rely on both.
    screen->DoFile(kScriptedScreen);
    GameTextHooks hooks;
    hooks.print = [](const std::string& text) { GetGameGlobals().GamePrint(text); };
    hooks.print_important = [](const std::string& title, const std::string& description) {
        GetGameGlobals().GamePrintImportant(title, description);
    };
    hooks.floating_text = [](float x, float y, const std::string& text) {
        WorldSpaceMessageParams params;
        params.text = text;
        SpawnTweenedSprite(x, y, params);
    };
    SetGameTextHooks(std::move(hooks));
    // The hook's shared_ptr<void> hides the listener's type from the caller but still remembers
    // how to destroy it, so dropping the last reference runs the GameMouseListener destructor.
    GetBuildingUIHooks().make_mouse_listener = []() -> std::shared_ptr<void> {
        return std::make_shared<GameMouseListener>(kBuildingUIMousePriority, "BuildingUISystem");
    };
}

// Deletes no sprites; it only cuts the links to them. The callbacks set by InstallGuiServices stay
// in the GuiEnvironment.
void RemoveGameGui()
{
    SetGameTextHooks({});
    GetBuildingUIHooks() = {};
    SetGameLogSystemContext({});
    ClearItemContext();
    // Code that prints to the log or asks for the mouse-over goes through these globals, so they
    // must not outlive the widgets.
    GetGameGlobals().game_log = nullptr;
    GetGameGlobals().mouse_over = nullptr;
}

// Copies the frame clock, the pause state, the debug switches and the UI tunables into the
// environment, so the GUI sees them as they were at the latest call.
void RefreshGuiEnvironment()
{
    GuiEnvironment& environment = GetGuiEnvironment();
    const GameGlobals& globals = GetGameGlobals();
    environment.game_frame = globals.frame_number;
    environment.game_time = globals.game_time;
    environment.paused = IsSimulationPaused();
    const DebugSettings* debug = GetDebugSettings();
    environment.gui_disabled = debug->mGuiDisabled;
    environment.gui_half_size = debug->mGuiHalfSize;
    environment.debug_enabled = GetDebugSettingsToviks()->mDebugEnabled;
    environment.ui_scale_in_speed = UI_SCALE_IN_SPEED;
    environment.ui_wobble_speed = UI_WOBBLE_SPEED;
    environment.ui_wobble_amount_degrees = UI_WOBBLE_AMOUNT_DEGREES;
    environment.double_click_max_span_seconds = DOUBLE_CLICK_MAX_SPAN_SECONDS;
    environment.snap_to_nearest_integer_scale = UI_SNAP_TO_NEAREST_INTEGER_SCALE;
    environment.game_log_enabled = GAME_LOG_ENABLED;
    environment.debug_log_level = DEBUG_LOG_LEVEL;
    environment.debug_log_solid_background = DEBUG_LOG_SOLID_BACKGROUND;
    environment.pixel_font_game_log = UI_PIXEL_FONT_GAME_LOG;
    environment.important_message_pos_y = UI_IMPORTANT_MESSAGE_POS_Y;
    environment.important_message_title_scale = UI_IMPORTANT_MESSAGE_TITLE_SCALE;
    environment.show_mouse_material = DEBUG_SHOW_MOUSE_MATERIAL;
    environment.text_work_mode = DEBUG_TEXT_ENABLE_WORK_MODE;
    RefreshInventoryGuiSettings();
    const FontsConfig& language = GetTranslations().GetCurrentLanguage();
    // A language without a default font changes none of the five font fields. They keep the values
    // of an earlier refresh as a set, so fonts of two languages are not mixed.
    if (!language.font_default.empty()) {
        environment.font_default = language.font_default;
        environment.font_important_message_title = language.font_important_message_title;
        environment.font_game_log = language.font_game_log;
        environment.fonts_pixel_font = language.fonts_pixel_font;
        environment.fonts_utf8 = language.fonts_utf8;
    }
}

void EndGuiFrame()
{
    GameMouse::Get().ClearFrameState();
    ClearInputListenerEvents();
}

void DrawGameGui(zoru::IGraphics* graphics, bool draw)
{
    // The queue is flushed even when draw is false, and the flag is passed along with it.
    ImGuiDrawQueueFlush(graphics, draw);
}
