#pragma once
// The data set's player start and world seed, read from "data/magic_numbers.xml" (relative to the
// working folder). The tunables the file sets are put back afterwards, so other tests keep the
// compiled-in values.

#include "persistence/magic_numbers.h"

#include <string>

struct ShippedStart
{
    float x = 0.0f;
    float y = 0.0f;
    unsigned seed = 0;
};

inline ShippedStart ReadShippedStart()
{
    const float old_x = DESIGN_PLAYER_START_POS_X;
    const float old_y = DESIGN_PLAYER_START_POS_Y;
    const unsigned old_seed = WORLD_SEED;
    const std::string old_font = REPORT_DAMAGE_FONT;
    MagicNumbersImpl tunables;
    tunables.SetFile(0, "data/magic_numbers.xml");
    tunables.SetFile(1, "");
    tunables.SetFile(2, "");
    tunables.Load();
    const ShippedStart start{DESIGN_PLAYER_START_POS_X, DESIGN_PLAYER_START_POS_Y, WORLD_SEED};
    DESIGN_PLAYER_START_POS_X = old_x;
    DESIGN_PLAYER_START_POS_Y = old_y;
    WORLD_SEED = old_seed;
    REPORT_DAMAGE_FONT = old_font;
    return start;
}
