/*
 * Connects the item systems to the running game by storing functions and tunables in the shared
 * item context, and draws a plain hint line on a GUI of its own. InstallItemContext fills the
 * general part and passes the context on for the parts that concern the world, the save flags and
 * entity audio. The hint GUI is made at the first hint and kept in a function static.
 * ClearItemContext empties the context and releases that GUI, so it belongs at the end of the
 * GUI's life.
 */
#include "game/application/room_wiring/item_context_install.h"

#include "audio/audio_engine.h"
#include "audio/entity_audio.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/system_manager.h"
#include "components/player/controls_component.h"
#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/item_context.h"
#include "lua/lua_system.h"
#include "persistence/magic_numbers.h"
#include "persistence/persistent_flags.h"
#include "persistence/selkor_app_config.h"
#include "persistence/translations.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "ui/imgui_context.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace {

// The pick-up hints: centred lines below the middle of the screen, 4 GUI pixels apart.
constexpr int kHintLayer = 75;
constexpr uint64_t kHintFirstId = 0x1f00;
constexpr uint32_t kCentred = 0x8000;
constexpr float kHintLineHeight = 12.0f;
constexpr float kHintGap = 4.0f;
constexpr float kHintHeightFraction = 0.72f;
constexpr float kHintDepth = 10.0f;

// The hint GUI and its place in the current frame. The frame starts at -1 so that the first hint
// in frame 0 is still seen as opening a new frame; count is the number of lines already placed in
// it.
struct HintLines
{
    std::unique_ptr<ImGuiContext> gui;
    int32_t frame = -1;
    int32_t count = 0;
};

HintLines& Hints()
{
    static HintLines hints;
    return hints;
}

// Draws one line and tells whether the holder pressed interact in this very frame. Hints shown in
// the same frame stack downwards in order of their calls. A holder without controls still gets the
// line, but the answer is false.
bool ShowInteractionHint(ZEF::Entity* holder, const std::string& text, bool /*while_inventory_open*/,
                         const ItemHintColour& colour)
{
    HintLines& hints = Hints();
    const int32_t frame = GetGameGlobals().frame_number;
    if (!hints.gui) {
        hints.gui = std::make_unique<ImGuiContext>(kHintLayer, "Item hints");
    }
    // Only the first hint of a game frame starts the GUI frame and resets the count; doing so for
    // each hint would put them all on the same line.
    if (hints.frame != frame) {
        hints.gui->StartFrame(0);
        hints.frame = frame;
        hints.count = 0;
    }
    const GuiVec2 screen = hints.gui->GetVirtualScreenSize();
    // On a screen 200 units high the first line stands at 200 * 0.72 = 144, and the second at 144
    // + 12 + 4 = 160.
    const float y =
        screen.y * kHintHeightFraction + static_cast<float>(hints.count) * (kHintLineHeight + kHintGap);
    // Each line of a frame gets its own id, 0x1f00 for the first and 0x1f01 for the second, so the
    // texts are not taken for one another.
    hints.gui->Text(kHintFirstId + static_cast<uint64_t>(hints.count), screen.x * 0.5f, y, text, kCentred,
                    kHintDepth, 1.0f, ImGuiFontRef{},
                    kuvo::CColorFloat(colour.r, colour.g, colour.b, colour.a));
    ++hints.count;
    const auto* controls = GetGlobalEntityManager()->GetFirstComponent<ControlsComponent>(holder);
    // Equality with the frame number makes a press count once: a button held since an earlier
    // frame gives false.
    return controls && controls->mButtonFrameInteract == frame;
}

// "[A]" with a gamepad, else the interaction key's name in capitals.
std::string InteractKeyText()
{
    if (IsAnyGamepadConnected()) {
        return "[A]";
    }
    // Worked out once, at the first call with no gamepad connected, and then kept; the gamepad
    // test above is made on each call. A key named "e" gives "[E]".
    static const std::string keyboard = [] {
        auto* config = dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
        std::string name = config ? config->keyboard_controls.key_interact.primary_name : "e";
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        return "[" + name + "]";
    }();
    return keyboard;
}

// The persistent flag folders the items read, opened at their first use (the save paths are set by then).
void InstallItemWorldContext(ItemContext& context)
{
    context.entity_audio_event = [](ZEF::Entity* entity, const std::string& event, float intensity) {
        AudioEventRequest request(event, true, false);
        request.intensity = intensity;
        request.set_intensity = true;
        PlayEntityAudioEvent(entity, request);
    };
    context.spray_loop = PlayAudioLoop;
    context.world_seed = []() { return GetWorldSeed(); };
    context.is_daily_run = []() { return GetDailyRunState().on; };
    // The has and add functions of a pair must name the same folder, or a flag just added would
    // not be found again. Orb flags live in a folder of their own.
    context.has_persistent_flag = [](const std::string& flag) {
        return GetPersistentFlagFolder("flags").HasFlag(flag);
    };
    context.add_persistent_flag = [](const std::string& flag) {
        GetPersistentFlagFolder("flags").AddFlag(flag);
    };
    context.has_orb_flag = [](const std::string& flag) {
        return GetPersistentFlagFolder("orbs_new").HasFlag(flag);
    };
    context.add_orb_flag = [](const std::string& flag) { GetPersistentFlagFolder("orbs_new").AddFlag(flag); };
    // Without a world no point counts as outside.
    context.is_outside_biome_map = [](float x, float y) {
        GameWorld* world = GetGameWorld();
        return world && world->GetTerrain().IsOutsideBiomeMap(x, y);
    };
    // Copied by value at install, so these do not follow a later change of the tunable by
    // themselves.
    context.tunables.design_itemchest_drops_actions = DESIGN_ITEMCHEST_DROPS_ACTIONS;
    context.tunables.drop_level_1 = DROP_LEVEL_1;
    context.tunables.drop_level_9 = DROP_LEVEL_9;
}

} // namespace

// Sets members one by one and clears none first, so entries it does not name, such as the screen
// view from InstallInventoryGui, survive a second call.
void InstallItemContext()
{
    ItemContext& context = GetItemContext();
    context.frame_number = []() { return GetGameGlobals().frame_number; };
    context.game_time = []() { return static_cast<double>(GetGameGlobals().game_time); };
    context.translate = [](const std::string& text) { return GetTranslations().Translate(text); };
    context.translate_key = [](const std::string& key) { return GetTranslations().TranslateKey(key); };
    context.translate_with_param = [](const std::string& key, const std::string& parameter) {
        return GetTranslations().TranslateWithParam(key, parameter);
    };
    context.play_event = [](const std::string& bank, const std::string& event, bool positional, float x,
                            float y) {
        // Without an audio engine the event is dropped silently. The position is used only for a
        // positional event; otherwise x and y are ignored.
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent(bank, event, positional ? AudioPlayParams(x, y) : AudioPlayParams());
        }
    };
    context.detach_held_sound = [](ZEF::Entity* holder) { EntityAudioAttach(holder, -1, false, false); };
    context.show_interaction_hint = ShowInteractionHint;
    context.interact_key_text = InteractKeyText;
    // Without a Lua system the script is simply not run, and the caller gets no sign of it.
    context.run_script_once = [](ZEF::Entity* entity, LuaComponent* script) {
        if (auto* scripts = ZEF::SystemManager::Get().GetSystem<LuaSystem>()) {
            scripts->Execute(entity, script, GetGlobalEntityManager());
        }
    };
    context.tunables.design_cards_must_be_identified = DESIGN_CARDS_MUST_BE_IDENTIFIED;
    context.tunables.design_card_symbol_unlocks = DESIGN_CARD_SYMBOL_UNLOCKS;
    context.tunables.throw_ui_timestep_coeff = THROW_UI_TIMESTEP_COEFF;
    context.tunables.item_switch_item_tween_time_frames = ITEM_SWITCH_ITEM_TWEEN_TIME_FRAMES;
    InstallItemWorldContext(context);
}

void ClearItemContext()
{
    // A fresh context also drops what InstallInventoryGui put there, such as the info box and the
    // inventory-open query, so both installs have to run again before the items are used.
    GetItemContext() = ItemContext();
    Hints().gui.reset();
}
