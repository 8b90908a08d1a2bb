/*
 * Holds the process's one record of pending screens, which the setters fill and which callers of
 * GetStartupScreens can change directly.
 */
#include "game/application/session/startup_screens.h"

namespace {

StartupScreens gScreens;

} // namespace

StartupScreens& GetStartupScreens()
{
    return gScreens;
}

bool IsAnyStartupScreenPending()
{
    return gScreens.release_notes || gScreens.old_savegame_prompt || gScreens.autosave_prompt;
}

int GetAnsweredOldSavegamePrompts()
{
    return gScreens.answered_old_savegame_prompts;
}

void SetAutosaveNoticePending(bool pending)
{
    gScreens.autosave_prompt = pending;
}

// Leaves the autosave notice as it is; that flag has its own setter.
void SetStartupScreensPending(bool release_notes, bool old_savegame_prompt)
{
    gScreens.release_notes = release_notes;
    gScreens.old_savegame_prompt = old_savegame_prompt;
}
