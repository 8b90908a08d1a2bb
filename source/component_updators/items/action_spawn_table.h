#pragma once
// The action spawn table: for every spawn level the gun actions that may appear there, each with its
// weight, built once per program run from the gun action records (an action gated by a persistent flag is
// left out until the flag is held, except in a daily run). Chests and scripts draw cards from it with a
// generator of their own, so a place in a world always yields the same cards. Main thread only.

#include "utils/random/random.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ActionSpawnEntry
{
    std::string action_id;
    int32_t max_uses = -1;
    int32_t action_type = 0;
    int32_t level = 0;
    float weight = 0.0f;
    std::string custom_xml_file;
};

struct ActionSpawnTable
{
    // Rows per level, in the order they were added; at least levels 0 to 9 once built.
    std::vector<std::vector<ActionSpawnEntry>> levels;
    // The sum of each level's weights, up to the highest level an action names.
    std::vector<float> totals;
};

// Spawn levels above this are refused when the table is built (logged): a level is an index and a size.
inline constexpr int32_t kMaxActionSpawnLevel = 1000;

// The largest spawn weight a row takes, either way: a level's total stays finite over any number of
// actions.
inline constexpr float kMaxActionSpawnWeight = 1.0e6f;
// A spawn probability's text as a row's weight; nothing for one that is no number or lies outside
// [-kMaxActionSpawnWeight, kMaxActionSpawnWeight] (a sum past the largest float broke the draws). A
// negative weight lowers its level's total: the draw passes it without choosing it.
std::optional<float> ReadActionSpawnWeight(const std::string& text);

ActionSpawnTable& GetActionSpawnTable();
// Fills the table from the gun action records when it is empty; nothing otherwise.
void BuildActionSpawnTable();
// Empties the table (tests, and a new set of actions).
void ClearActionSpawnTable();
// A weighted draw over the rows of the level (one value from the generator unless the level is beyond
// the table); false when no row was chosen (logged for an empty level).
bool SpawnActionItem(int32_t level, kuvo::RandomGenerator& generator, ActionSpawnEntry& out);
// The same over the rows of one action type; always one value. A level beyond the table is logged and
// the last level is used.
bool SpawnActionItemOfType(int32_t level, kuvo::RandomGenerator& generator, int32_t action_type,
                           ActionSpawnEntry& out);
// SpawnActionItem, and when a row was chosen a card of it queued at (x, y) with its max uses.
void SpawnActionItemAt(float x, float y, int32_t level, kuvo::RandomGenerator& generator);
