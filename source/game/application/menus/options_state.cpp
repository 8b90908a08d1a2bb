/*
 * Holds the options page's single state, which callers change by reference.
 */
#include "game/application/menus/options_state.h"

namespace {

OptionsMenuState gState;

} // namespace

OptionsMenuState& GetOptionsMenuState()
{
    return gState;
}

void MarkOptionsFreshlyOpened()
{
    gState.freshly_opened = true;
}
