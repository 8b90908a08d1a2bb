/*
 * Keeps the menus' shared state in three globals: the lazily built GUI context, the stack of
 * screen callables and the back callback. A frame goes from GetMenuGui, which starts the context's
 * frame, to DrawTopMenuScreen, which hands that context to the last screen pushed; the screens
 * below it are not drawn. Screens call the return button and the yes/no dialog while they draw.
 * DestroyMenuGui drops the context alone, so the stack and the callback carry over to the next
 * one.
 */
#include "ui/menus/menu_gui.h"

#include "ui/gui_environment.h"
#include "ui/imgui_context.h"

#include <memory>

namespace {

constexpr int kMenuGuiPriority = 70;

std::unique_ptr<ImGuiContext> gMenuGui;
std::vector<MenuScreen> gScreens;
// Starts as a do-nothing lambda because calling an empty std::function throws
// std::bad_function_call.
std::function<void()> gBackCallback = [] {};

// Widget ids of the yes/no dialog.
constexpr uint64_t kDialogFadeId = 63;
constexpr uint64_t kDialogPopId = 65;
constexpr uint64_t kQuestionId = 67;
constexpr uint64_t kYesId = 69;
constexpr uint64_t kNoId = 71;

const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace

ImGuiContext& GetMenuGui()
{
    if (!gMenuGui) {
        gMenuGui = std::make_unique<ImGuiContext>(kMenuGuiPriority, "Menu gui");
    }
    gMenuGui->StartFrame(1);
    return *gMenuGui;
}

ImGuiContext* FindMenuGui()
{
    return gMenuGui.get();
}

void DestroyMenuGui()
{
    // Ends the life of the object behind references from GetMenuGui and pointers from FindMenuGui,
    // so neither may be kept across this call.
    gMenuGui.reset();
}

std::vector<MenuScreen>& GetMenuScreenStack()
{
    return gScreens;
}

void PushMenuScreen(MenuScreen screen)
{
    gScreens.push_back(std::move(screen));
}

void PopMenuScreens(int count)
{
    // A count of zero or less pops nothing.
    for (int i = 0; i < count && !gScreens.empty(); ++i) {
        gScreens.pop_back();
    }
}

bool DrawTopMenuScreen(ImGuiContext& context)
{
    if (gScreens.empty()) {
        return false;
    }
    // The copy also survives a push made by the screen, which may reallocate the vector. An empty
    // callable draws nothing, yet the result is still true.
    const MenuScreen top = gScreens.back();
    if (top) {
        top(context);
    }
    return true;
}

void SetMenuBackCallback(std::function<void()> callback)
{
    gBackCallback = callback ? std::move(callback) : [] {};
}

void RunMenuBackCallback()
{
    // The callback is taken out and the global reset before the call, so a callback that installs
    // a successor keeps it; resetting afterwards would wipe it. The reset is needed because a
    // moved-from std::function has an unspecified value.
    const std::function<void()> callback = std::move(gBackCallback);
    gBackCallback = [] {};
    callback();
}

bool MenuReturnButton(ImGuiContext& context, uint64_t id)
{
    context.LayoutPushGroup(false);
    const GuiVec2 at = context.GetPositionFromPercent(0, 3, 4.0f, 7.0f);
    const bool clicked = context
                             .Button(id, at.x, at.y, GuiTranslate("$menu_return"), 0, 0.0f, 1.0f,
                                     ImGuiFontRef{}, kDefaultColour)
                             .clicked;
    context.LayoutPopGroup();
    return clicked;
}

void ShowMenuYesNo(ImGuiContext& context, const std::string& question, const std::function<void()>& on_yes,
                   const std::function<void()>& on_no, bool default_yes)
{
    context.PushStyle();
    context.FadeIn(kDialogFadeId, 0.1f, 0.0f, false);
    context.PopInScale(kDialogPopId, 0.07f, false);
    context.BeginAutoBox();
    const GuiVec2 at = context.GetAnchoredPosition(2, 45.0f);
    context.LayoutBegin(ImGuiLayoutKind::kVertical, at.x, at.y, 2.0f, 2.0f);
    context.Text(kQuestionId, 0.0f, 0.0f, question, ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{},
                 kDefaultColour);
    context.LayoutAddVerticalSpacing();
    const bool yes =
        context
            .Button(kYesId, 0.0f, 0.0f, GuiTranslate("$menu_yes"),
                    ImGuiFlags::kCentreX | ImGuiFlags::kPlaceLeft, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour)
            .clicked;
    const bool no = context
                        .Button(kNoId, 0.0f, 0.0f, GuiTranslate("$menu_no"),
                                ImGuiFlags::kCentreX | ImGuiFlags::kPlaceRight, 0.0f, 1.0f, ImGuiFontRef{},
                                kDefaultColour)
                        .clicked;
    context.SetDefaultFocus(default_yes ? kYesId : kNoId);
    // The layout, the box and the style are closed in the reverse of the order they were opened.
    context.LayoutEnd();
    context.EndAutoBoxImage(100.0f, 5.0f, 0.0f, kMenuPanelFrame, kMenuPanelFrame);
    context.PopStyle();
    // After the drawing: an answer may pop this dialog's screen and destroy the callables' owner.
    if (yes && on_yes) {
        // Yes wins if both buttons report a click in the same frame.
        on_yes();
    } else if (no && on_no) {
        on_no();
    }
}

float ApproachValue(float value, float target, float step)
{
    // A step that lands within rounding of the target lands on it: nine steps of a twelfth of 0.75
    // reach 0.75, not a hair below it.
    constexpr float kRounding = 1e-6f;
    if (value < target) {
        // With value 0.7, target 0.75 and step 0.1 the sum 0.8 passes the target, so 0.75 is
        // returned. The step must be positive: a negative one moves away from the target.
        return value + step >= target - kRounding ? target : value + step;
    }
    if (value > target) {
        return value - step <= target + kRounding ? target : value - step;
    }
    return value;
}
