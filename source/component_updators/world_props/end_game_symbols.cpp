/*
 * Turns a position into an id and the id into a name, checking both indexes first, so that a wrong
 * position or id gives empty text instead of a read outside a list.
 */
#include "component_updators/world_props/end_game_symbols.h"

#include "utils/string/path_string.h"

namespace {

constexpr int kTutorialSymbolId = -2;

} // namespace

std::string GetSymbolNameAt(const EndGameSymbols& symbols, int position)
{
    if (position < 0 || position >= static_cast<int>(symbols.ids.size())) {
        return {};
    }
    const int id = symbols.ids[static_cast<std::size_t>(position)];
    if (id == kTutorialSymbolId) {
        return "tutorial";
    }
    if (id < 0 || id >= static_cast<int>(symbols.paths.size())) {
        return {};
    }
    return GetFileNameWithoutExtension(symbols.paths[static_cast<std::size_t>(id)]);
}
