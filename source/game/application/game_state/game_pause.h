#pragma once
// GamePause: the game's pause state, a mask of pause reasons (the game counts as paused while the mask,
// read as a signed number, is above 0). Each screen sets and clears its own reason; every change is
// applied at once to the aiming reticles of the player units, the audio engine (with a cue when the
// pause menu's reason changes) and the replay recorder.
//
// The mask is the game globals' pause state; where the changes go is an IPauseTargets, so that the
// rule can be run against fakes. Main thread only.

#include <cstdint>
#include <functional>
#include <string>

namespace PAUSE_REASON {
constexpr int32_t NEW_WAND_CHOICE = 2;
constexpr int32_t MENU = 4; // the pause menu; the only reason with sound cues
constexpr int32_t OPTIONS = 8;
constexpr int32_t REPLAY_EDITOR = 16;
} // namespace PAUSE_REASON

class IPauseTargets
{
public:
    virtual ~IPauseTargets() = default;
    virtual bool IsAnyGamepadConnected() = 0;
    virtual void SetReticlesVisible(bool visible) = 0;
    // False, changing nothing, when no audio engine runs.
    virtual bool HasAudio() = 0;
    // The menu-paused flag the audio engine holds now.
    virtual bool IsAudioMenuPaused() = 0;
    virtual void SetAudioPaused(bool game_paused, bool menu_paused) = 0;
    virtual void PlayInterfaceCue(const std::string& event) = 0;
    // False when no game world with a post-processing renderer exists.
    virtual bool HasRecorder() = 0;
    virtual void SetRecordingPaused(bool paused) = 0;
    virtual bool IsGameOver() = 0;
};

class GamePause
{
public:
    // A null mask (before the game globals are set up) reads as not paused and takes no changes.
    GamePause(int32_t* mask, IPauseTargets& targets) : mMask(mask), mTargets(targets) {}

    bool IsPaused() const { return mMask != nullptr && *mMask > 0; }
    bool HasFlags(int32_t bits) const { return mMask != nullptr && (*mMask & bits) == bits; }
    void SetFlag(int32_t bits);
    void ClearFlag(int32_t bits);
    // Clears the bits when all are set, else sets them; then applies the state once more.
    void ToggleFlag(int32_t bits);
    void OnChanged();

private:
    int32_t* mMask;
    IPauseTargets& mTargets;
};

// The game's pause state over the game globals' mask and the game's own targets (the running world's,
// game_pause_targets.cpp).
GamePause GetGamePause();
// Whether the run has ended, as the pause's targets ask it; the application installs it. Unset: never.
void SetGameOverQuery(std::function<bool()> query);
