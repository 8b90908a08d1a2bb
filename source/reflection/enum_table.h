#pragma once
// Enumerations with name tables. One declaration gives the scope, its `Enum` type, both conversions
// and the enumeration's readable type name; a row of its own lists it as a value type
// (KUVO_LISTED_AS, value_type_info.h):
//
//     #define ARC_TYPE_VALUES(X) X(MATERIAL, 0) X(LIGHTNING, 1)
//     KUVO_ENUM_TABLE(ARC_TYPE, ARC_TYPE_VALUES)      // at global scope
//
// ARC_TYPE::ToString(value) gives the value's name ("" for a value without one);
// ARC_TYPE::FromString(text) gives the value of the exactly equal name, or logs
// "Enum ( ARC_TYPE)::FromString - couldnt cast string (<text>) to enum" and gives 0.
// The underlying type is int, so every int (one read from a save outside the table, too) is a value
// of the type; such a value simply has no name.

#include "utils/any/value_type_info.h"

#include <cstddef>
#include <iterator>
#include <string>

namespace kuvo::impl {

struct EnumName
{
    int value;
    const char* name;
};

std::string EnumToString(const EnumName* names, std::size_t count, int value);
int EnumFromString(const EnumName* names, std::size_t count, const char* scope, const std::string& text);

} // namespace kuvo::impl

#define KUVO_IMPL_ENUMERATOR(NAME, VALUE) NAME = VALUE,
#define KUVO_IMPL_ENUM_NAME(NAME, VALUE) ::kuvo::impl::EnumName{VALUE, #NAME},

#define KUVO_ENUM_TABLE(SCOPE, VALUES)                                                                       \
    namespace SCOPE {                                                                                        \
    enum Enum : int { VALUES(KUVO_IMPL_ENUMERATOR) };                                                        \
    inline constexpr ::kuvo::impl::EnumName kNames[] = {VALUES(KUVO_IMPL_ENUM_NAME)};                        \
    inline std::string ToString(Enum value)                                                                  \
    {                                                                                                        \
        return ::kuvo::impl::EnumToString(kNames, std::size(kNames), value);                                 \
    }                                                                                                        \
    inline Enum FromString(const std::string& text)                                                          \
    {                                                                                                        \
        return static_cast<Enum>(::kuvo::impl::EnumFromString(kNames, std::size(kNames), #SCOPE, text));     \
    }                                                                                                        \
    }                                                                                                        \
    KUVO_TYPE_NAME(SCOPE::Enum, "enum " #SCOPE "::Enum")
