#pragma once
// The start-up screens still to show before the first game starts: the release notes, the autosave
// notice and the old-savegame prompt. While one is up, escape does nothing. Main thread only.

struct StartupScreens
{
    bool release_notes = false;
    bool old_savegame_prompt = false;
    bool autosave_prompt = false;
    // The old-savegame prompts answered so far, which the world loader reads.
    int answered_old_savegame_prompts = 0;
};

StartupScreens& GetStartupScreens();
// Any of the three screens is still to come.
bool IsAnyStartupScreenPending();

// The answered old-savegame prompts, which the world loader reads.
int GetAnsweredOldSavegamePrompts();
// Start-up screens that the next frames show; set by the start-up (and by tests).
void SetStartupScreensPending(bool release_notes, bool old_savegame_prompt);
// The autosave notice at the next frames (set by the start-up when the last session was cut short).
void SetAutosaveNoticePending(bool pending);
