/*
 * Draws two one-line banners from hooks in the frame's steps, and ends the lives of the remaining
 * players when the coop countdown runs out. The wording and the counting are functions of their
 * arguments alone, while the hooks fetch the countdowns and the frame number. The coop countdown
 * lives in the game's globals, where a negative value means that none is running.
 */
#include "game/application/session/session_banners.h"

#include "component_framework/entity.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/player_slots.h"
#include "game/application/session/demo_idle.h"
#include "ui/imgui_context.h"
#include "zoru/iplatform.h"

#include <cmath>
#include <memory>

namespace {

constexpr int kBannerLayer = 70;
// The text widget's option that the banners pass on as it stands.
constexpr uint32_t kBannerTextFlags = 0x10000;
constexpr int32_t kBlinkFrames = 30;
const kuvo::CColorFloat kBannerRed(1.0f, 0.25f, 0.25f, 1.0f);

int32_t SecondsLeft(int32_t countdown)
{
    // Counts 60 frames to the second: 61 frames show as 2, 60 as 1, and only 0 shows as 0.
    return static_cast<int32_t>(std::ceil(static_cast<double>(countdown) / 60.0));
}

ImGuiContext& BannerContext(std::unique_ptr<ImGuiContext>& context, const char* name)
{
    // The name matters only on the call that makes the context; the caller's static pointer keeps
    // it afterwards.
    if (!context) {
        context = std::make_unique<ImGuiContext>(kBannerLayer, name);
    }
    return *context;
}

// A line of the banner with its right edge `inset` of the screen from the right and the bottom.
void DrawBanner(ImGuiContext& context, const std::string& text, float inset)
{
    context.StartFrame(0);
    const GuiVec2 screen = context.GetVirtualScreenSize();
    context.Text(1, screen.x * (1.0f - inset), screen.y * (1.0f - inset), text, kBannerTextFlags, 0.0f, 1.0f,
                 ImGuiFontRef{}, kBannerRed);
}

bool AnyPlayerAlive(PlayerSlots& slots)
{
    for (ZEF::Entity* player : slots.GetPlayers()) {
        if (player && !player->IsKilled()) {
            return true;
        }
    }
    return false;
}

void CoopModeGui(PlayerSlots& slots)
{
    static std::unique_ptr<ImGuiContext> context;
    int32_t& countdown = GetGameGlobals().coop_respawn_countdown;
    // With nobody alive the countdown stands still as well as going undrawn, because the step
    // below is not reached.
    if (countdown < 0 || !AnyPlayerAlive(slots)) {
        return;
    }
    DrawBanner(BannerContext(context, "Coop mode gui"), CoopBannerText(countdown), 0.1f);
    // The countdown is already at -1 when the kills begin, so the next frame returns early and
    // does not kill again.
    if (!StepCoopCountdown(countdown)) {
        return;
    }
    for (ZEF::Entity* player : slots.GetPlayers()) {
        if (player && !player->IsKilled()) {
            player->Kill();
        }
    }
}

void DemoModeIdleReset()
{
    static std::unique_ptr<ImGuiContext> context;
    const std::string text =
        DemoWarningText(GetDemoIdleCountdown(), zoru::IPlatform::Instance()->GetFrameNum());
    if (!text.empty()) {
        DrawBanner(BannerContext(context, "Demo mode warning gui"), text, 0.05f);
    }
}

} // namespace

std::string CoopBannerText(int32_t countdown)
{
    return "PROCEED TO NEXT ALTAR IN " + std::to_string(SecondsLeft(countdown)) + "s TO RESURRECT THE DEAD.";
}

bool StepCoopCountdown(int32_t& countdown)
{
    // Tested before the decrement: a countdown of 2 gives false, false and then true on the third
    // call, which leaves -1.
    const bool ran_out = countdown == 0;
    countdown -= 1;
    return ran_out;
}

std::string DemoWarningText(int32_t countdown, int32_t platform_frame)
{
    // Frames 0 to 29 show the text, 30 to 59 are blank, and 60 shows it again.
    if ((platform_frame / kBlinkFrames) % 2 != 0) {
        return "";
    }
    return "DEMO MODE - Resetting in " + std::to_string(SecondsLeft(countdown)) +
           " s. Press any input to cancel.";
}

void InstallSessionBanners(PlayerSlots& slots)
{
    SetFrameStepHook(FrameStep::DemoMode, [](float) { DemoModeIdleReset(); });
    // The hook holds the slots by reference, so they must live as long as it is installed.
    SetFrameStepHook(FrameStep::CoopAndIntro, [&slots](float) { CoopModeGui(slots); });
}
