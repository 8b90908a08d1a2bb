#pragma once
// ItemContext: what the item systems need of the layers above them: the game's clock, its words, its
// sounds, the tunables they read and the on-screen hint line of a pick-up. The game fills it at start; a
// test fills what it looks at. Unset functions give frame 0, time 0, texts unchanged and no sound; the
// hint line then draws nothing and reports the interaction key as the controls saw it. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

class AudioLoopComponent;
class LuaComponent;
namespace ZEF {
class Entity;
}

struct ItemTunables
{
    bool design_cards_must_be_identified = true;
    bool design_card_symbol_unlocks = true;
    float throw_ui_timestep_coeff = 10.0f;
    float item_switch_item_tween_time_frames = 4.0f;
    bool design_itemchest_drops_actions = true;
    float drop_level_1 = 1.0f;
    float drop_level_9 = 1.0f;
    // Where an item's information box stands from the item's point on the screen, GUI pixels.
    float info_box_offset_x = 75.0f;
    float info_box_offset_y = -100.0f;
};

// What the screen shows of the world: the camera's centre, the virtual resolution in world pixels and
// the platform's internal size.
struct ItemScreenView
{
    float camera_x = 0.0f;
    float camera_y = 0.0f;
    float virtual_width = 427.0f;
    float virtual_height = 242.0f;
    float internal_width = 1280.0f;
    float internal_height = 720.0f;
};

// A colour of a hint line, each channel 0..1.
struct ItemHintColour
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

struct ItemContext
{
    std::function<int32_t()> frame_number;
    // The game's time in seconds.
    std::function<double()> game_time;
    // A text beginning with "$" looked up as a key; any other text as it is.
    std::function<std::string(const std::string& text)> translate;
    // The text looked up as a key whatever it begins with (its first character dropped); "" when unknown.
    std::function<std::string(const std::string& key)> translate_key;
    // The key's text with its "$0" replaced by the parameter.
    std::function<std::string(const std::string& key, const std::string& parameter)> translate_with_param;
    // An event of a sound bank, at a world point when positional, else as an interface sound.
    std::function<void(const std::string& bank, const std::string& event, bool positional, float x, float y)>
        play_event;
    // The holder's attached sound lets go of it (the item it held leaves the hand).
    std::function<void(ZEF::Entity* holder)> detach_held_sound;
    // Draws one hint line for the holder this frame; whether the holder's interaction key went down this
    // frame. Unset: nothing is drawn and the controls answer.
    std::function<bool(ZEF::Entity* holder, const std::string& text, bool while_inventory_open,
                       const ItemHintColour& colour)>
        show_interaction_hint;
    // Whether the inventory screen was drawn this frame.
    std::function<bool()> inventory_screen_open;
    // Offers the wand to the picker on the wand choice screen.
    std::function<void(ZEF::Entity* picker, ZEF::Entity* wand)> open_new_wand_pick_menu;
    // The screen as it is now. Unset: the defaults of ItemScreenView.
    std::function<ItemScreenView()> screen_view;
    // Draws the item's information box this frame through the picker's GUI context, at the GUI point
    // and the box's offset from it. Unset: nothing is drawn.
    std::function<void(ZEF::Entity* picker, ZEF::Entity* item, float x, float y, float dx, float dy)>
        draw_item_info_box;
    // The key that picks an item up, as the hint names it ("[E]").
    std::function<std::string()> interact_key_text;
    // A container's sound event on its audio components, the value as its "intensity"; the material
    // below the entity ends the name ("_" and the material).
    std::function<void(ZEF::Entity* entity, const std::string& event, float intensity)> entity_audio_event;
    // Keeps the loop of a spray playing at the loudness for this frame.
    std::function<void(ZEF::Entity* entity, AudioLoopComponent* loop, float loudness)> spray_loop;
    // The world's seed, for loot that follows from a place.
    std::function<uint32_t()> world_seed;
    std::function<bool()> is_daily_run;
    // A persistent flag of the "flags" folder.
    std::function<bool(const std::string& flag)> has_persistent_flag;
    // Sets a persistent flag of the "flags" folder (written at once). Unset: nothing is kept.
    std::function<void(const std::string& flag)> add_persistent_flag;
    // The orb flags of the "orbs_new" folder: whether one is held, and adding one (written at once).
    std::function<bool(const std::string& flag)> has_orb_flag;
    std::function<void(const std::string& flag)> add_orb_flag;
    // Runs the entity's script component once, as the script system would. Unset: nothing runs.
    std::function<void(ZEF::Entity* entity, LuaComponent* script)> run_script_once;
    // Whether a world point lies outside the biome map; false without one.
    std::function<bool(float x, float y)> is_outside_biome_map;
    ItemTunables tunables;
};

ItemContext& GetItemContext();

// The context's answers, with the neutral values of the header when a function is unset.
int32_t ItemFrame();
double ItemGameTime();
std::string ItemTranslate(const std::string& text);
std::string ItemTranslateKey(const std::string& key);
std::string ItemTranslateWithParam(const std::string& key, const std::string& parameter);
void PlayItemEvent(const std::string& bank, const std::string& event, bool positional, float x, float y);
uint32_t ItemWorldSeed();
bool ItemIsDailyRun();
