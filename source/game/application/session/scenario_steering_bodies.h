#pragma once
// The steering functions that follow a body made of cells by its own number, so that a run never takes
// another body for the one it watches (registered by scenario_steering.cpp, in the steering's own state
// only):
//   SteerBodyAt(x, y)           the number of the body whose cell lies at the world cell (x, y), or nil
//   SteerBody(number[, x, y, w, h])
//                               nil when no body of the world has that number any more (released,
//                               saved away with its chunk, turned into loose cells); else a table:
//                               cells (how many it has), min_x, min_y, max_x, max_y (the box of their
//                               world cells, ends included) and x, y (the mean of its cells' centres:
//                               a body held static has no centre of mass), none of these without cells;
//                               speed (pixels a second), static, waiting (it waits for its chunk to
//                               load) and, with a rectangle, inside (its cells in the rectangle)

class LuaManager;

void RegisterBodySteering(LuaManager& steering);
