#pragma once
// The wand-action designers' tool mode ("-gun_actions"): up to four jobs in one run over the table of all
// gun actions, which the action-collection script builds:
//
//   -generate_stats <prefix>      per spawn level 0 to 8, how often the picker draws each action
//                                 (a million draws, written to <prefix><level>.csv)
//   -generate_icons <any>         a 16 x 16 placeholder icon for every action whose icon file is missing
//   -update_todo <file.md>        those actions listed before the first "- [" line of the to-do file
//   -e <file> [-normalize 1]      the spawn table: per action, its probability at levels 0 to 19
//   -csv <t> -lua <in> -out <out> the script rewritten with the levels and probabilities of the table
//
// Messages go to the general logger. Without a job the usage is logged.

#include "components/common/config_gun_action_info.h"

#include <string>
#include <vector>

// The value after the first argument that equals the name (blanks trimmed); an argument that is empty
// or begins with "-" is no value, and a later match is tried. The fallback when none has one.
std::string GunToolOptionValue(const std::string& name, const std::vector<std::string>& args,
                               const std::string& fallback);

// 0 when every job asked for ran; 1 when one failed (each failure is logged).
int GunActionsTool(const std::vector<std::string>& args);

// [SECTION] Export

// The header line: "ID" in 24 columns, then the levels 0 to 19 in 6 columns each, every cell ended by ";".
std::string GunActionsCsvHeader();
// Per level, the sum of every action's probability there (a level and probability list of different
// lengths is logged; its missing probabilities count 0).
std::vector<float> SumSpawnProbabilitiesByLevel(const std::vector<ConfigGunActionInfo>& actions);
// The whole spawn table. Levels must ascend: one that does not stops the action's later levels.
std::string GunActionsCsvText(const std::vector<ConfigGunActionInfo>& actions, bool normalise);
bool ExportGunActionsCSV(const std::string& path, bool normalise);

// [SECTION] Icons and to-do list

struct MissingActionIcon
{
    std::string action_name;
    std::string sprite_file;
};
std::vector<MissingActionIcon> GetMissingActionIcons(const std::vector<ConfigGunActionInfo>& actions);
// The to-do text with one entry per icon before the first line that begins "- ["; false (text
// untouched) when no line does.
bool InsertMissingIconTodos(const std::vector<std::string>& lines,
                            const std::vector<MissingActionIcon>& icons, std::string& out);
// Logs the missing icon and writes its placeholder: the first two characters of the action's name in
// white; false (logged) for a path outside "data/" or a file that cannot be written.
bool WritePlaceholderIcon(const MissingActionIcon& icon);
// Icons go only under "data/" and never up out of it; a refused or unwritable icon is logged and makes
// the result false.
bool GenerateMissingActionIcons(bool make_icons, bool update_todo, const std::string& todo_path);

// [SECTION] Spawn statistics

// The action a place's card of the level would be: the generator seeded by the position and by the
// offset plus the world seed; "" when nothing is chosen (an empty level, a level beyond the table).
std::string PickRandomActionId(float x, float y, int level, int seed_offset);
// A million draws of the picker at the level from random places, counted per action id (the empty id
// for a failed draw) and written as "id;share;" lines in id order.
bool WriteGunActionSpawnStats(const std::string& path, int level);
