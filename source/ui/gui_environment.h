#pragma once
// What the GUI reads of the layers beside and above it (the game's clock and pause, tunables, debug
// switches, the current language, translations, sounds) and of the platform (frame counter, time, mouse
// buttons, gamepads, window sizes). The game refreshes the values every frame and installs the
// functions at start; the defaults are the tunables' own defaults, so the GUI works alone in tests.
// Main thread only.

#include "utils/math/color.h"
#include "utils/math/vector2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zoru {
class IGraphics;
class IShader;
} // namespace zoru

// One gamepad as the navigation reads it.
struct GuiGamepad
{
    bool connected = false;
    bool dpad_left = false;
    bool dpad_right = false;
    bool dpad_up = false;
    bool dpad_down = false;
    bool a_just_down = false;
    bool b_just_down = false;
    kuvo::math::CVector2<float> left_stick{0.0f, 0.0f};
    kuvo::math::CVector2<float> right_stick{0.0f, 0.0f};
};

// The platform's state as one frame step of a context reads it.
struct GuiPlatformInput
{
    int32_t frame = 0;                             // the platform's frame counter
    double time = 0.0;                             // seconds (a playback's: its frames of 1/60 s)
    double last_frame_time = 0.0;                  // seconds the last frame took (a playback's: 1/60)
    kuvo::math::CVector2<float> mouse{0.0f, 0.0f}; // internal coordinates
    bool left_just_down = false;
    bool left_just_up = false;
    bool right_just_down = false;
    float window_width = 1280.0f;
    kuvo::math::CVector2<float> internal_size{1280.0f, 720.0f};
    std::array<GuiGamepad, 4> gamepads{};
};

// A text in the developers' stroke font: its top-left corner in device pixels, its size in pixels per
// 24 design units.
struct GuiStrokeText
{
    std::string text;
    kuvo::math::CVector2<float> position{0.0f, 0.0f};
    float size = 12.0f;
    kuvo::CColorFloat colour{1.0f, 1.0f, 1.0f, 1.0f};
};

struct GuiEnvironment
{
    // [SECTION] Game
    int32_t game_frame = 0; // the game globals' frame number
    float game_time = 0.0f; // seconds of game time
    bool paused = false;    // any pause bit, or the simulation paused by the tunable
    bool debug_enabled = false;

    // [SECTION] Debug settings
    bool gui_disabled = false;
    bool gui_half_size = false;

    // [SECTION] Tunables
    float ui_scale_in_speed = 0.1f;
    float ui_wobble_speed = 10.0f;
    float ui_wobble_amount_degrees = 10.0f;
    float double_click_max_span_seconds = 0.35f;
    bool snap_to_nearest_integer_scale = true;
    bool game_log_enabled = true;
    int32_t debug_log_level = -1;
    bool debug_log_solid_background = true;
    bool pixel_font_game_log = true;
    int32_t important_message_pos_y = 65; // per cent of the screen height from the top
    float important_message_title_scale = 2.0f;
    bool show_mouse_material = false;
    bool text_work_mode = false;

    // [SECTION] Current language
    std::string font_default = "data/fonts/font_pixel.xml";
    std::string font_important_message_title = "data/fonts/font_pixel.xml";
    std::string font_game_log; // empty: font_default
    bool fonts_pixel_font = true;
    bool fonts_utf8 = false;

    // [SECTION] Services; unset: text unchanged, silence, a platform read of the running program.
    std::function<std::string(const std::string&)> translate;
    std::function<void(const std::string& event)> play_ui_sound;
    std::function<GuiPlatformInput()> read_input;
    // Whether the keyboard key (a scancode) went down this frame; unset: the platform's keyboard.
    std::function<bool(int key)> key_just_down;
    // The shader of texts in smooth (not pixel) fonts; unset or null: none.
    std::function<zoru::IShader*()> text_shader;
    // The developers' stroke font: a text's width at a size, and a list of texts drawn at once; unset:
    // width 0, nothing drawn.
    std::function<float(const std::string& text, float size)> stroke_text_width;
    std::function<void(zoru::IGraphics*, const std::vector<GuiStrokeText>&)> draw_stroke_texts;
};

GuiEnvironment& GetGuiEnvironment();

// The translation of a "$" key through the installed service; any other text as it is.
std::string GuiTranslate(const std::string& text);
void PlayGuiSound(const std::string& event);
// The installed reader, else the running platform's state (frame 0 and no input without a platform).
GuiPlatformInput ReadGuiInput();
// Whether a platform with a graphics device runs: the window the GUI draws into is known.
bool IsGuiWindowOpen();
bool GuiKeyJustDown(int key);
