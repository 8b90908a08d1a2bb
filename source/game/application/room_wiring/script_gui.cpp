/*
 * Adapts the script GUI interface to ImGuiContext. A script holds a context as an untyped pointer
 * from Create and passes it back with each call; it is cast back and the call forwarded with fixed
 * styling. A context lives until Destroy.
 */
#include "game/application/room_wiring/script_gui.h"

#include "lua/script_gui.h"
#include "ui/imgui_context.h"

namespace {

// Scripts' contexts take part in the game mouse's order under this priority.
constexpr int kScriptGuiPriority = 90;
// The centring flag of a text widget: each line centred on x.
constexpr uint32_t kCentredText = 0x8000;
// Option bit 0 of a frame: gamepad navigation on.
constexpr int kGamepadNavigation = 1;
const kuvo::CColorFloat kWhite(1.0f, 1.0f, 1.0f, 1.0f);

class GameScriptGui : public IScriptGui
{
public:
    void* Create() override { return new ImGuiContext(kScriptGuiPriority, "LuaImGui"); }
    // The cast is needed: deleting through a void pointer would not run the destructor.
    void Destroy(void* gui) override { delete Context(gui); }
    void StartFrame(void* gui) override { Context(gui)->StartFrame(kGamepadNavigation); }
    void Text(void* gui, float x, float y, const std::string& text, bool centred) override
    {
        Context(gui)->Text(1, x, y, text, centred ? kCentredText : 0, 0.0f, 1.0f, ImGuiFontRef{}, kWhite);
    }
    bool Button(void* gui, float x, float y, const std::string& text, int id) override
    {
        // Reports the click alone from the button's result. The script picks the id, which should
        // differ between buttons of one context.
        return Context(gui)
            ->Button(static_cast<uint64_t>(id), x, y, text, 0, 0.0f, 1.0f, ImGuiFontRef{}, kWhite)
            .clicked;
    }
    void LayoutBegin(void* gui, bool horizontal, int x_percent, int y_percent) override
    {
        ImGuiContext* context = Context(gui);
        const GuiVec2 size = context->GetVirtualScreenSize();
        const float spacing = horizontal ? 2.0f : 0.0f;
        // Percentages become virtual screen units: 50 on a screen 640 wide gives 320. Only
        // horizontal layouts get spacing.
        context->LayoutBegin(horizontal ? 1 : 2, size.x * static_cast<float>(x_percent) / 100.0f,
                             size.y * static_cast<float>(y_percent) / 100.0f, spacing, spacing);
    }
    void LayoutAddSpacing(void* gui, bool horizontal) override
    {
        if (horizontal) {
            Context(gui)->LayoutAddHorizontalSpacing();
        } else {
            Context(gui)->LayoutAddVerticalSpacing();
        }
    }
    void LayoutEnd(void* gui) override { Context(gui)->LayoutEnd(); }

private:
    // Unchecked, so gui must be a pointer that Create returned and Destroy has not yet taken.
    static ImGuiContext* Context(void* gui) { return static_cast<ImGuiContext*>(gui); }
};

} // namespace

IScriptGui* GetGameScriptGui()
{
    static GameScriptGui gui;
    return &gui;
}
