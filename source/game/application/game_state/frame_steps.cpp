/*
 * Keeps one function slot per frame step in a process-wide table indexed by the step's enum value,
 * which later layers fill and the frame runs step by step, beside a parallel table of printable
 * names.
 */
#include "game/application/game_state/frame_steps.h"

#include <array>

namespace {

constexpr size_t kStepCount = static_cast<size_t>(FrameStep::Count);

// Must follow the order of FrameStep, since a name is found by index: one left out shifts the
// later names and leaves the last entry null.
constexpr std::array<const char*, kStepCount> kNames = {
    "StoreCallbacks",    "CursorVisibility", "TestSaveChooser",
    "ReleaseNotes",      "AutosavePrompt",   "OldSavegamePrompt",
    "StartAfterScreens", "AudioFadeIn",      "StartLogoRelease",
    "PathFindingWait",   "DemoMode",         "CoopAndIntro",
    "PausedDebugUI",     "PausedMenu",       "PausedTunables",
    "PausedStreaming",   "PausedSessionEnd", "GameOverScreen",
    "PathFindingStart",  "WaitForChunks",    "PlacePlayers",
    "StartLogoFade",     "Tweens",           "Camera",
    "DebugUI",           "GlobalsUpdate",    "GameWorldUpdate",
    "UIRootUpdate",      "RigidBodyWait",    "SystemsUpdate",
    "Streaming",         "Spawning",         "GridParticleVertices",
    "GridEndOfFrame",    "SessionEndOfFrame"};

std::array<std::function<void(float)>, kStepCount>& Hooks()
{
    static std::array<std::function<void(float)>, kStepCount> hooks;
    return hooks;
}

} // namespace

const char* FrameStepName(FrameStep step)
{
    const size_t index = static_cast<size_t>(step);
    return index < kStepCount ? kNames[index] : "";
}

void SetFrameStepHook(FrameStep step, std::function<void(float dt)> hook)
{
    Hooks()[static_cast<size_t>(step)] = std::move(hook);
}

void RunFrameStepHook(FrameStep step, float dt)
{
    // Called in place, not copied, so a hook must not replace its own step while it runs.
    const std::function<void(float)>& hook = Hooks()[static_cast<size_t>(step)];
    if (hook) {
        hook(dt);
    }
}
