#pragma once
// lua::ValueUnion: one eight-byte cell of a script component's persistent values. Number functions use
// it as a double, integer functions its first four bytes, boolean functions its first byte; a new cell
// is eight zero bytes.

#include "utils/any/value_type_info.h"

namespace lua {

union ValueUnion {
    double number = 0.0;
    int integer;
    bool boolean;
};

} // namespace lua

KUVO_VALUE_TYPE(lua::ValueUnion, "union lua::ValueUnion");
