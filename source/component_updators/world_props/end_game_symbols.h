#pragma once
// The run's end-game symbols as the game globals keep them: the symbol ids in order, and the script
// files that ids at or above 0 stand for.

#include <string>
#include <vector>

struct EndGameSymbols
{
    std::vector<int> ids;
    std::vector<std::string> paths;
};

// The name of the symbol at the position: "tutorial" for id -2, the file name (no folder, no extension)
// of the path an id indexes, empty text for any other id or a position outside the list.
std::string GetSymbolNameAt(const EndGameSymbols& symbols, int position);
