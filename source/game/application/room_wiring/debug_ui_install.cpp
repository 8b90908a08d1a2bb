/*
 * Owns the single debug UI and connects it to the game through functions that look up the world,
 * mouse and raytracer when called, so worlds can come and go while it lives. EnsureDebugUI builds
 * it on first need and publishes a bare pointer in the game globals, while GetDebugUI only reports
 * what is there. InstallDebugUI registers the frame step and the text sinks; the step first brings
 * the debug settings to the raytracer and the text queue, then updates the UI. Drawing, keys and
 * layer shutdown do nothing until a UI exists.
 */
#include "game/application/room_wiring/debug_ui_install.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/debug/debug_component_systems.h"
#include "component_updators/world_props/vegetation_planting.h"
#include "debug/debug_settings.h"
#include "debug/layer/config_slider_factory.h"
#include "debug/layer/debug_keys.h"
#include "debug/layer/debug_ui.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/room_wiring/character_context.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/hooks/debug_text_queue.h"
#include "grid/core/coarse_map.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/worldgen_game_hooks.h"
#include "zoru/iplatform.h"
#include "zoru/mouse.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kKeyF1 = 58; // scancodes
constexpr int kKeyF5 = 62;
constexpr int kKeyF6 = 63;
constexpr int kKeyF8 = 65;

std::unique_ptr<DebugUI> gDebugUI;

float DebugDisplayScale()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // A scale of 1 stands in when there is no platform or the virtual width is not positive, which
    // also keeps the division below from dividing by zero.
    if (!platform || VIRTUAL_RESOLUTION_X <= 0) {
        return 1.0f;
    }
    return platform->GetInternalWidth() / static_cast<float>(VIRTUAL_RESOLUTION_X);
}

// World pixels to internal-resolution pixels, as the world layers place the camera.
DebugCamera DebugWorldCamera()
{
    DebugCamera camera;
    GameWorld* world = GetGameWorld();
    if (!world) {
        // Without a world the default camera is returned, so callers need no check of their own.
        return camera;
    }
    const float scale = DebugDisplayScale();
    const kuvo::math::CVector2<float> corner = world->GetCamera().DrawnCorner();
    camera.scale = DebugVec2(scale, scale);
    // The offset is scaled too, because the camera scales a point before moving it. With scale 2,
    // a zero offset and the corner at x 100, the position is -200, and world x 150 lands on 150 *
    // 2 - 200 = 100.
    camera.position = DebugVec2((VIRTUAL_RESOLUTION_OFFSET_X - corner.x) * scale,
                                (VIRTUAL_RESOLUTION_OFFSET_Y - corner.y) * scale);
    return camera;
}

DebugVec2 DebugScreenToWorld(const DebugVec2& screen)
{
    return kuvo::math::InverseTransformPoint(DebugWorldCamera(), screen);
}

zoru::Mouse* DebugPlatformMouse()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetMouse() : nullptr;
}

// The fog opening's target at a world position: open as far as the 64 x 64 block holds cells, shut where
// the path-finding grid has a node there that is not full.
float FogOpeningTarget(const DebugVec2& at)
{
    GameWorld* world = GetGameWorld();
    if (!world) {
        return 0.0f;
    }
    // Rounds down rather than towards zero, so that -0.5 belongs to cell -1; a plain cast would
    // put it in cell 0.
    const int32_t x = static_cast<int32_t>(std::floor(at.x));
    const int32_t y = static_cast<int32_t>(std::floor(at.y));
    const grid::CoarseMap::Record* record = world->GetGridWorld().GetCoarseMap().FindRecord(x, y);
    if (!record) {
        return 0.0f;
    }
    // A record holds 8 x 8 blocks, row by row. The shift by 6 divides by 64 and the mask keeps the
    // block's place within the record: x 130, y 70 gives column 2, row 1 and so index 10.
    const float count =
        static_cast<float>((*record)[static_cast<size_t>(((y >> 6) & 7) * 8 + ((x >> 6) & 7))]);
    const grid::PathFindingNode* node = world->GetGridWorld().GetPathFindingGrid().GetNodeAt(x, y);
    // A place without a node is not shut: the opening then depends on the cell count alone.
    if (node && (node->terrain_flags.load() & grid::kPathFull) == 0) {
        return 0.0f;
    }
    // The fourth root opens the fog quickly at small counts: a count of 256 gives the full 255,
    // while 16 gives 16 * 16 / 4096 = 0.0625, whose fourth root is 0.5, and so 127.5.
    return 255.0f * std::pow(16.0f * count / 4096.0f, 0.25f);
}

void InstallTestDriverHost(DebugDriverHost& drivers)
{
    drivers.keyboard = []() -> zoru::Keyboard* {
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        return platform ? platform->GetKeyboard() : nullptr;
    };
    drivers.second_frame_counter = [] { return GetGameGlobals().second_frame_counter; };
    drivers.platform_frame = [] {
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        return platform ? platform->GetFrameNum() : 0;
    };
    drivers.camera_centre = [] {
        GameWorld* world = GetGameWorld();
        return world ? world->GetCameraCenter() : DebugVec2(0.0f, 0.0f);
    };
    drivers.fog_target = FogOpeningTarget;
    drivers.load_entity = [](const std::string& file, const DebugVec2& at) {
        LoadEntity(file, GetGlobalEntityManager(), at);
    };
}

DebugUI& EnsureDebugUI()
{
    if (!gDebugUI) {
        InstallConfigSlidersFactory();
        DebugUIHost host;
        // The entity and event managers are stored as pointers when the UI is built, unlike the
        // world, which is looked up on each call. A UI built before the entity manager exists
        // keeps null for both.
        ZEF::EntityManager* entities = GetGlobalEntityManager();
        host.entities = entities;
        host.events = entities ? entities->GetEventManager() : nullptr;
        host.screen_to_world = DebugScreenToWorld;
        host.camera = DebugWorldCamera;
        host.display_scale = DebugDisplayScale;
        host.frame_number = [] { return GetGameGlobals().frame_number; };
        host.is_cursor_visible = [] {
            zoru::Mouse* mouse = DebugPlatformMouse();
            // Without a mouse the cursor counts as visible.
            return !mouse || mouse->IsCursorVisible();
        };
        host.set_cursor_visible = [](bool visible) {
            if (zoru::Mouse* mouse = DebugPlatformMouse()) {
                mouse->SetCursorVisibility(visible);
            }
        };
        host.raytracer = GetCellRaytracer;
        host.world_sim_byte = [](const DebugVec2& at) -> uint8_t* {
            GameWorld* world = GetGameWorld();
            return world ? world->GetWorldSim().GetCellAt({at.x, at.y}) : nullptr;
        };
        host.terrain = []() -> const ProceduralTerrain* {
            GameWorld* world = GetGameWorld();
            return world ? &world->GetTerrain() : nullptr;
        };
        host.wang_offset = [] {
            GameWorld* world = GetGameWorld();
            return world ? DebugVec2(static_cast<float>(world->GetTerrain().GetWangOffsetX()),
                                     static_cast<float>(world->GetTerrain().GetWangOffsetY()))
                         : DebugVec2(0.0f, 0.0f);
        };
        InstallTestDriverHost(host.drivers);
        host.overlay_width = VIRTUAL_RESOLUTION_X;
        host.overlay_height = VIRTUAL_RESOLUTION_Y;
        gDebugUI = std::make_unique<DebugUI>(std::move(host));
        // The globals hold a second, non-owning pointer to the UI, so DestroyDebugUI has to clear
        // it along with the owner.
        GetGameGlobals().debug_ui = gDebugUI.get();
    }
    return *gDebugUI;
}

void ToggleViewSettings()
{
    DebugLayer* layer = EnsureDebugUI().GetDebugLayer();
    // Closes the panel only when no entity is being inspected. If one is, the same key drops the
    // entity and shows the settings instead of closing.
    if (layer->GetPanel() && !layer->GetInspectedEntity()) {
        layer->SetPanel(nullptr);
        return;
    }
    layer->Inspect(nullptr);
    layer->OpenConfigPanel(GetDebugSettingsToviks());
}

// The entity view of debug mode also shows what the raytracer draws: the hit boxes and the boxes and lines
// of the cell queries.
void SyncRaytracerDebugDrawing()
{
    // Runs on every step, since a raytracer lives only as long as its world and a new one has to
    // be given the current setting.
    if (CellRaytracer* raytracer = GetCellRaytracer()) {
        const DebugSettingsToviksDontTouchAndDontMoveToHeader& settings = *GetDebugSettingsToviks();
        raytracer->SetDebugDrawing(settings.mDebugEnabled && settings.mDrawEntities);
    }
}

// The systems' queued texts (the characters' stuck counters, every frame) are for the developer: they
// are queued, and shown, only while debug mode is on.
void SyncQueuedDebugTexts()
{
    const bool on = GetDebugSettingsToviks()->mDebugEnabled;
    // The sink is touched only when debug mode and the sink disagree, so it is not installed again
    // on each frame.
    if (on == HasDebugTextSink()) {
        return;
    }
    if (!on) {
        SetDebugTextSink(nullptr);
        return;
    }
    SetDebugTextSink([](const DebugText& text) {
        // The sink may outlive the UI, so it asks for the UI with each text and drops the text
        // when there is none.
        if (DebugUI* ui = GetDebugUI()) {
            ui->AddDebugText(text.position, text.text, kuvo::CColorFloat(text.r, text.g, text.b, text.a), 0,
                             text.frames, 5.0f);
        }
    });
}

} // namespace

DebugVec2 GetDebugMouseWorld()
{
    zoru::Mouse* mouse = DebugPlatformMouse();
    // Without a mouse the screen's origin is converted instead, so the result is a valid position
    // in either case.
    return DebugScreenToWorld(mouse ? mouse->GetMousePos() : DebugVec2(0.0f, 0.0f));
}

void AddDebugMark(const DebugVec2& position, const std::string& text, float r, float g, float b)
{
    EnsureDebugUI().AddDebugText(position, text, kuvo::CColorFloat(r, g, b, 1.0f), 0, -1, 5.0f);
}

void InstallDebugUI()
{
    DebugComponentsContext& components = GetDebugComponentsContext();
    components.mouse_world = GetDebugMouseWorld;
    components.raytracer = GetCellRaytracer;
    components.add_debug_entry = [](const DebugEntryMark& mark) {
        if (DebugUI* ui = GetDebugUI()) {
            DebugTextEntry entry;
            entry.position = mark.from;
            entry.extent = mark.to;
            entry.color = kuvo::CColorFloat(mark.colour[0], mark.colour[1], mark.colour[2], mark.colour[3]);
            entry.shape = mark.shape;
            entry.expiry_frame = mark.expiry_frame;
            ui->AddDebugEntry(entry);
        }
    };
    // Both settings are brought up to date before the update, so a switch of debug mode counts in
    // the same step.
    auto step = [](float dt) {
        SyncRaytracerDebugDrawing();
        SyncQueuedDebugTexts();
        EnsureDebugUI().Update(dt);
    };
    SetFrameStepHook(FrameStep::DebugUI, step);
    // The same step serves the paused frames, which keeps the debug UI usable while the game is
    // paused.
    SetFrameStepHook(FrameStep::PausedDebugUI, step);
    // The generator's debug texts show through the debug interface, for as long as each asks.
    SetWorldDebugTextSink([](const worldgen::DebugText& text) {
        // Unlike AddDebugMark, the sink does not build a UI; a text that arrives while there is
        // none is lost.
        DebugUI* ui = GetDebugUI();
        if (!ui) {
            return;
        }
        const DebugVec2 at(static_cast<float>(text.x), static_cast<float>(text.y));
        const kuvo::CColorFloat color(text.r, text.g, text.b, text.a);
        if (text.box) {
            ui->AddDebugBox(at, DebugVec2(static_cast<float>(text.box_x), static_cast<float>(text.box_y)),
                            text.text, color, text.frames);
        } else {
            ui->AddDebugText(at, text.text, color, 0, text.frames, 5.0f);
        }
    });
    // The trees' debug texts stay until the debug interface is cleared.
    GetVegetationGameHooks().debug_text = [](const VegetationDebugText& text) {
        if (DebugUI* ui = GetDebugUI()) {
            ui->AddDebugText(DebugVec2(static_cast<float>(text.x), static_cast<float>(text.y)), text.text,
                             kuvo::CColorFloat(text.r, text.g, text.b, text.a), 0, -1, 5.0f);
        }
    };
}

DebugUI* GetDebugUI()
{
    return gDebugUI.get();
}

void StepDebugCaptureTool(float dt)
{
    if (DebugLayer* layer = EnsureDebugUI().GetDebugLayer()) {
        layer->StepCaptureTool(dt);
    }
}

void CreateDebugUI()
{
    EnsureDebugUI();
}

void DestroyDebugUI()
{
    // The shared pointer is cleared before the object goes, so the globals do not point to a
    // destroyed UI. A later EnsureDebugUI builds a new one.
    GetGameGlobals().debug_ui = nullptr;
    gDebugUI.reset();
}

void ShutdownDebugLayer()
{
    if (gDebugUI) {
        // Only the layer is shut down here; the UI object itself stays until DestroyDebugUI.
        gDebugUI->GetDebugLayer()->Shutdown();
    }
}

void DrawDebugUI(zoru::IGraphics* graphics)
{
    if (gDebugUI) {
        gDebugUI->Draw(graphics);
    }
}

bool HandleDebugKey(int scancode)
{
    // With the keys disabled or no UI made yet, even the developer keys are reported as not
    // handled, and no UI is built for them.
    if (!DEBUG_KEYS_ENABLED || !gDebugUI) {
        return false;
    }
    switch (scancode) {
    case kKeyF5:
        // The new state is the opposite of the current setting, so the key stays right when debug
        // mode was switched by other means.
        SetDebugKeysEnabled(!GetDebugSettingsToviks()->mDebugEnabled);
        return true;
    case kKeyF1:
        ToggleDebugKeysHelp();
        return true;
    case kKeyF8:
        gDebugUI->ToggleMaterialPanel();
        return true;
    case kKeyF6:
        ToggleViewSettings();
        return true;
    default:
        return false;
    }
}
