/*
 * Keeps one set of hooks in a function-local static made on first use. Each call tests its own
 * hook, so a set with only some of them filled in works too.
 */
#include "gameplay_utils/hooks/game_text_hooks.h"

namespace {

GameTextHooks& Hooks()
{
    static GameTextHooks hooks;
    return hooks;
}

} // namespace

void SetGameTextHooks(GameTextHooks hooks)
{
    Hooks() = std::move(hooks);
}

void PrintToGameLog(const std::string& text)
{
    if (Hooks().print) {
        Hooks().print(text);
    }
}

void PrintImportantToGameLog(const std::string& title, const std::string& description)
{
    if (Hooks().print_important) {
        Hooks().print_important(title, description);
    }
}

void ShowFloatingText(float x, float y, const std::string& text)
{
    if (Hooks().floating_text) {
        Hooks().floating_text(x, y, text);
    }
}
