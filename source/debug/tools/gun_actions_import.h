#pragma once
// The gun-actions tool's import: an edited spawn table (";"-separated, the layout the export writes)
// written back into the gun-actions script. Every line of the script passes through unchanged except
// the "spawn_level =" and "spawn_probability =" lines of each action, which get the levels (column
// number - 1 of the row's non-empty cells) and the probabilities of the row of the action named by the
// "id =" line before them, as a Lua string with the id as a trailing comment.

#include "procedural_utils/biome/csv_table.h"

#include <string>
#include <vector>

// The table of the text: cells trimmed, the first line fixing the width, at most max_lines lines;
// every cell beyond either is dropped with "LoadGunActionsCSV - too many lines".
NamedListRecord ParseGunActionsCSV(const std::string& text, int32_t max_lines);

// Appends the action's levels and probabilities to the two comma-separated lists and returns its row;
// -1 (logged "ERROR - WriteGunActionsLua() - Couldn't find action_id: ") when the table has no row
// for it.
int32_t WriteGunActionsLua(const std::string& action_id, const NamedListRecord& table, std::string& levels,
                           std::string& probabilities);

// The text as a Lua string literal's contents: quotes, backslashes and control bytes escaped, so that a
// cell of the table can only ever be text in the script.
std::string EscapeLuaStringText(const std::string& text);

// The script's lines rewritten over the table.
std::string RewriteGunActionsScript(const std::vector<std::string>& script_lines,
                                    const NamedListRecord& table);

// Reads the table and the script, writes the result; false (logged) when the script cannot be read or
// the output cannot be written.
bool ImportGunActionsCSV(const std::string& table_path, const std::string& script_path,
                         const std::string& out_path);
