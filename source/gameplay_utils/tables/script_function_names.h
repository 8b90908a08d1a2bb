#pragma once
// Names of the functions a script file defines, read from its text without running it: every line that
// begins with "function " and holds a "(" gives the text between the two.

#include <string>
#include <vector>

// In file order; empty for a file that cannot be read.
std::vector<std::string> ReadScriptFunctionNames(const std::string& path);
std::vector<std::string> ScriptFunctionNamesOfText(const std::string& text);
