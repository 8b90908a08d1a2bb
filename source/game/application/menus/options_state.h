#pragma once
// What the options page keeps between its frames: the snapshot of the configuration at the opening, the
// display choice still to apply, the confirmation's countdown and the page's darkening. Main thread only.

#include "persistence/selkor_app_config.h"

#include <cstdint>
#include <utility>

struct OptionsMenuState
{
    bool freshly_opened = false;
    SelkorAppConfig snapshot;
    int32_t opening_window_mode = 0; // 0 windowed, 1 fullscreen, 2 real fullscreen
    int32_t pending_window_mode = 0;
    int32_t opening_resolution = 0; // index into the display-mode list
    int32_t pending_resolution = 0;
    // The back buffer at the opening, which a revert restores even when the list lacks it.
    std::pair<int, int> opening_size{0, 0};
    int32_t countdown = -1; // frames left in the display confirmation; -1 none
    float dim_alpha = 0.75f;
    bool replay_settings_changed = false;
    // A brightness, contrast or gamma slider is being adjusted this frame (hovered, held or changed):
    // the picture shows undimmed.
    bool adjusting_picture = false;
    // The pointer has been off the picture sliders since the page freshly opened, so resting on one
    // counts as adjusting it.
    bool picture_hover_armed = false;
};

OptionsMenuState& GetOptionsMenuState();
// The next DrawOptionsMenu re-reads the display state and takes a new snapshot.
void MarkOptionsFreshlyOpened();
