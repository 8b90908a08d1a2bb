#pragma once
// What the program's options are, for the newcomer at the shell: "--help" prints one line for each
// option and command-line mode, and an option the program does not know is named on standard error (the
// game then starts as if it had not been given).

#include <ostream>
#include <string>
#include <vector>

// The usage: a first line, then each option with its value and what it does, one a line.
void WriteCommandLineUsage(std::ostream& out);
// The arguments that look like options (a leading "-" or "/") but are none the program reads; the value
// after an option that takes one is not counted, whatever it looks like ("-x -30").
std::vector<std::string> UnknownCommandLineOptions(const std::vector<std::string>& args);
// The options whose value must follow them (a file, a name) given without one: at the end, or before
// another option.
std::vector<std::string> OptionsMissingTheirValue(const std::vector<std::string>& args);
// An argument as a terminal may show it: control bytes (which could retitle or clear a terminal) and
// bytes past ASCII written as \xNN.
std::string PrintableArgument(const std::string& arg);
