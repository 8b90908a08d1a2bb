#pragma once
// CharacterStatsModifier: a character's stats modifier, three texts and ten numbers kept as run-time
// data; nothing gives its fields a meaning yet.

#include "utils/any/value_type_info.h"

#include <array>
#include <string>

struct CharacterStatsModifier
{
    std::array<std::string, 3> texts;
    std::array<int, 10> values{};
};

KUVO_VALUE_TYPE(CharacterStatsModifier, "struct CharacterStatsModifier");
