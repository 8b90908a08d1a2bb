#pragma once
// Small routines of the game module: play-time text, the newest of several resolved files and the
// program's arguments as a list.

#include <string>
#include <vector>

// "h:mm:ss" of a frame count at 60 frames per second; the hours keep all their digits.
std::string FormatFramesAsTime(int frames);
// The byte-wise greatest of what the file system resolves each name to; empty for an empty list or
// when none resolves.
std::string GreatestResolvedName(const std::vector<std::string>& names);
// The arguments after the first (the program name), in order.
std::vector<std::string> CommandLineToList(int argc, const char* const* argv);
