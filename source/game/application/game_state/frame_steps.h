#pragma once
// The steps of the game application's frame, in the order DeathMatch::Update runs them. Steps whose
// subsystems live in later layers (the world, the camera, path finding, streaming, the intro, the
// menus) run through hooks those layers install; a step without a hook does nothing.

#include <functional>

enum class FrameStep {
    StoreCallbacks,
    CursorVisibility,
    TestSaveChooser,
    ReleaseNotes,
    AutosavePrompt,
    OldSavegamePrompt,
    StartAfterScreens,
    AudioFadeIn,
    StartLogoRelease,
    PathFindingWait,
    DemoMode,
    CoopAndIntro,
    // While paused (from platform frame 1 on) only these five run, then the frame ends.
    PausedDebugUI,
    PausedMenu,
    PausedTunables,
    PausedStreaming,
    PausedSessionEnd,
    GameOverScreen,
    PathFindingStart,
    WaitForChunks,
    PlacePlayers,
    StartLogoFade,
    Tweens,
    Camera,
    DebugUI,
    GlobalsUpdate,
    GameWorldUpdate,
    UIRootUpdate,
    // The rigid-body step that the world update queued ends here, before the systems read and move bodies.
    RigidBodyWait,
    SystemsUpdate,
    Streaming,
    Spawning,
    GridParticleVertices,
    GridEndOfFrame,
    SessionEndOfFrame,
    Count
};

const char* FrameStepName(FrameStep step);

// Installs (or, with an empty function, removes) the body of a step that a later layer provides.
void SetFrameStepHook(FrameStep step, std::function<void(float dt)> hook);
// Runs the step's hook when there is one.
void RunFrameStepHook(FrameStep step, float dt);
