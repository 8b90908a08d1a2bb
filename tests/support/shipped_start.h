#pragma once
// The data set's player start, read from "data/magic_numbers.xml" (relative to the working folder). The
// data sets no world seed (each new game draws its own), so the seeds a test checks are its own. The tunables
// the file sets are put back afterwards, so other tests keep the compiled-in values.

#include "persistence/magic_numbers.h"

#include <string>

struct ShippedStart
{
    float x = 0.0f;
    float y = 0.0f;
};

inline ShippedStart ReadShippedStart()
{
    const float old_x = DESIGN_PLAYER_START_POS_X;
    const float old_y = DESIGN_PLAYER_START_POS_Y;
    const std::string old_font = REPORT_DAMAGE_FONT;
    MagicNumbersImpl tunables;
    tunables.SetFile(0, "data/magic_numbers.xml");
    tunables.SetFile(1, "");
    tunables.SetFile(2, "");
    tunables.Load();
    const ShippedStart start{DESIGN_PLAYER_START_POS_X, DESIGN_PLAYER_START_POS_Y};
    DESIGN_PLAYER_START_POS_X = old_x;
    DESIGN_PLAYER_START_POS_Y = old_y;
    REPORT_DAMAGE_FONT = old_font;
    return start;
}
