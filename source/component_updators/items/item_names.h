#pragma once
// The name under which an item is shown to the player (pick-up hints, the game log's pick-up and equip
// lines, the inventory screen): translated, each word capitalised and the use count appended. A flask is
// named after the material it holds most of, with its fullness; a wand by the wand text; a card by its
// action; an unidentified item that is not unlocked by the unidentified text. Main thread only.

#include <string>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

std::string GetItemDisplayName(ZEF::EntityManager& manager, ZEF::Entity* entity);
// The text in capitals, as action ids are looked up.
std::string UpperCaseText(std::string text);
// Upper-cases every character that begins the text or follows a space.
std::string CapitaliseWords(std::string text);
// Whether the text holds a "$" or a "0" outside double-quoted stretches.
bool HasParameterOutsideQuotes(const std::string& text);
