/*
 * Draws three small menu panels one frame at a time: the controls picture, the update notice and
 * the release notes. Both text panels work alike: they open a layout and an auto box, add their
 * texts, then close the box with a frame image. The release notes have two callers: the pause
 * menu, where a return button pops the screen, and the start of the game, where an OK click or a
 * key ends them and closes the menus.
 */
#include "game/application/menus/menu_panels.h"

#include "game/application/game_state/screen_hooks.h"
#include "game/application/menus/menu_flow.h"
#include "persistence/update_check.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/menus/menu_gui.h"
#include "utils/logger/logger.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"

#include <algorithm>

namespace {

const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};
constexpr int kSpaceScancode = 44;
constexpr int kReturnScancode = 40;
constexpr int kEscapeScancode = 41;
constexpr uint64_t kOkId = 77;

// Without a platform or a keyboard no key counts as pressed, so callers need no null checks of
// their own.
bool KeyJustDown(int key)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Keyboard* keyboard = platform ? platform->GetKeyboard() : nullptr;
    return keyboard && keyboard->IsKeyJustDown(key);
}

} // namespace

bool OkKeyJustDown()
{
    return KeyJustDown(kSpaceScancode) || KeyJustDown(kReturnScancode);
}

void DrawControlsHelp(ImGuiContext& context)
{
    const char* image = IsAnyGamepadConnected() ? "data/ui_gfx/pause_menu/help_gamepad360.png"
                                                : "data/ui_gfx/pause_menu/help_keyboardmouse.png";
    context.ImageFile(233, 0.0f, 0.0f, image, 1.0f, 0.0f, 1.0f, ImGuiFlags::kCentreX, 0.0f);
}

void DrawUpdateNotice(ImGuiContext& context)
{
    if (!GetUpdateCheck().IsUpdateAvailable()) {
        return;
    }
    const GuiVec2 at = context.GetPositionFromPercent(0, 2, 2.0f, 4.0f);
    context.LayoutPushGroup(true);
    context.LayoutBegin(ImGuiLayoutKind::kVertical, at.x, at.y, 2.0f, 2.0f);
    context.PushStyle();
    context.FadeIn(73, 0.1f, 0.0f, false);
    context.PopInScale(75, 0.07f, false);
    context.BeginAutoBox();
    context.Text(1, 0.0f, 0.0f, "$menuupdatenotification_title", 1, -10100.0f, 1.0f, ImGuiFontRef{},
                 kDefaultColour);
    context.Text(1, 0.0f, 0.0f, "$menuupdatenotification_description_generic", 1, -10100.0f, 1.0f,
                 ImGuiFontRef{}, kDefaultColour);
    // The frame comes last because the box is sized by the two texts before it. Its depth of
    // -10099 lies one above their -10100, the same order as 100 over 0 in DrawReleaseNotes.
    const ImGuiWidgetResult box = context.EndAutoBoxImage(-10099.0f, 5.0f, 0.0f, kMenuPanelFrame,
                                                          "data/ui_gfx/decorations/menu_panel.png");
    // The whole box acts as the button; a release anywhere over it opens the page.
    if (box.hovered && context.Impl().released) {
        logger << "Opening release notes in default web browser\n";
        OpenReleaseNotesPage();
    }
    context.PopStyle();
    context.LayoutEnd();
    context.LayoutPopGroup();
}

bool DrawReleaseNotes(ImGuiContext& context, bool modal)
{
    const std::string notes = GetUpdateCheck().GetReleaseNotes();
    // A lone space counts as no notes, just like an empty text.
    const bool available = !notes.empty() && notes != " ";
    const std::string warning = "$menureleasenotes_eawarning";
    const GuiVec2 notes_size =
        available ? context.GetTextDimensions(notes, 1.0f, ImGuiFontRef{}, 2.0f) : GuiVec2{0, 0};
    const GuiVec2 warning_size = context.GetTextDimensions(warning, 1.0f, ImGuiFontRef{}, 2.0f);
    // The block is centred by the larger extent of the two texts. With notes of 300 by 120 and a
    // warning of 200 by 10, it starts 150 left of and 60 above the anchor. Without notes their
    // size is zero and the warning alone decides.
    const float w = std::max(notes_size.x, warning_size.x);
    const float h = std::max(notes_size.y, warning_size.y);
    const GuiVec2 centre = context.GetAnchoredPosition(2, 45.0f);
    context.LayoutBegin(ImGuiLayoutKind::kVertical, centre.x - w * 0.5f, centre.y - h * 0.5f, 4.0f, 0.0f);
    context.SetDefaultFocus(kOkId);
    // Read here but used only in the modal case; from the menu, the return button below does the
    // leaving.
    const bool key_closes = OkKeyJustDown() || KeyJustDown(kEscapeScancode);
    context.BeginAutoBox();
    context.Text(79, 0.0f, 0.0f, warning, 0, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
    context.LayoutAddVerticalSpacing();
    context.LayoutAddVerticalSpacing();
    if (available) {
        context.Text(81, 0.0f, 0.0f, notes, 0, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
    } else {
        context.Text(83, 0.0f, 0.0f, "$menureleasenotes_notavailable", 0, 0.0f, 1.0f, ImGuiFontRef{},
                     kDefaultColour);
    }
    bool open = true;
    if (modal) {
        context.LayoutAddVerticalOffset(4.0f);
        const bool ok = context
                            .Button(kOkId, 0.0f, 0.0f, GuiTranslate("$menu_ok"), ImGuiFlags::kSilent, 0.0f,
                                    1.0f, ImGuiFontRef{}, kDefaultColour)
                            .clicked;
        open = !(ok || key_closes);
    }
    context.LayoutEnd();
    context.EndAutoBoxImage(100.0f, 5.0f, 0.0f, kMenuPanelFrame, kMenuPanelFrame);
    // The return button can share its id with the OK button, and so the default focus set above,
    // because a frame draws only one of the two.
    if (!modal && MenuReturnButton(context, kOkId)) {
        PopMenuScreens(1);
    }
    return open;
}

void ShowReleaseNotesFromMenu(ImGuiContext& context)
{
    DrawReleaseNotes(context, false);
}

int ShowReleaseNotesAtStart()
{
    if (DrawReleaseNotes(GetMenuGui(), true)) {
        return 1;
    }
    // The context is dropped only now, after DrawReleaseNotes has finished with it; false leaves
    // the pause-menu reason as it is.
    CloseMenus(false);
    return 0;
}
