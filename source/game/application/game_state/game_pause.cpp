/*
 * Changes bits of the shared mask and hands the resulting state to the targets through OnChanged.
 * Nothing is cached here, as OnChanged reads the mask anew each time. With a null mask the bits go
 * nowhere, yet the targets are still told that nothing is paused.
 */
#include "game/application/game_state/game_pause.h"

void GamePause::SetFlag(int32_t bits)
{
    if (mMask != nullptr) {
        *mMask |= bits;
    }
    OnChanged();
}

void GamePause::ClearFlag(int32_t bits)
{
    if (mMask != nullptr) {
        *mMask &= ~bits;
    }
    OnChanged();
}

void GamePause::ToggleFlag(int32_t bits)
{
    if (HasFlags(bits)) {
        ClearFlag(bits);
    } else {
        SetFlag(bits);
    }
    OnChanged();
}

void GamePause::OnChanged()
{
    const bool paused = IsPaused();
    mTargets.SetReticlesVisible(!paused && mTargets.IsAnyGamepadConnected());
    if (mTargets.HasAudio()) {
        const bool menu_paused = HasFlags(PAUSE_REASON::MENU);
        // Compared before SetAudioPaused receives the new flag; comparing afterwards could miss
        // the change and its cue.
        const bool cue = menu_paused != mTargets.IsAudioMenuPaused();
        mTargets.SetAudioPaused(paused, menu_paused);
        if (cue) {
            mTargets.PlayInterfaceCue(menu_paused ? "ui/game_paused" : "ui/game_resume");
        }
    }
    if (!mTargets.HasRecorder()) {
        return;
    }
    if (paused) {
        mTargets.SetRecordingPaused(true);
    } else if (!mTargets.IsGameOver()) {
        // After the game is over the recorder stays as the game-over screen left it.
        mTargets.SetRecordingPaused(false);
    }
}
