#pragma once
// The table of the built-in game functions that every script state receives: names, minimum argument
// counts and signature texts, in registration order.

#include <array>
#include <cstddef>

struct BuiltinRow
{
    const char* name;
    int minimum; // -1: the function makes no count check
    const char* signature;
};

inline constexpr std::size_t kBuiltinCount = 175;
extern const std::array<BuiltinRow, kBuiltinCount> kBuiltinRows;
