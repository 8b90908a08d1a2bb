#pragma once
// The texts gameplay code and scripts show the player, as they reach the game above them: an ordinary
// (white) line of the on-screen game log, an important message with a title and a description, and a
// floating text that rises from a world position. The game installs the hooks when it makes its GUI;
// unset, the texts are dropped. Log lines may be printed from any thread (the log locks itself);
// floating texts only on the main thread.

#include <functional>
#include <string>

struct GameTextHooks
{
    std::function<void(const std::string& text)> print;
    std::function<void(const std::string& title, const std::string& description)> print_important;
    std::function<void(float x, float y, const std::string& text)> floating_text;
};

void SetGameTextHooks(GameTextHooks hooks);
void PrintToGameLog(const std::string& text);
void PrintImportantToGameLog(const std::string& title, const std::string& description);
void ShowFloatingText(float x, float y, const std::string& text);
