#pragma once
// The script host's value types as the components that hold them see them. The host itself
// (lua/lua_manager.h) sits above the components, so its readable name is given here, beside the value
// cell, for every component that keeps a LuaManager pointer and for the host alike.
//
// lua::ValueUnion: one eight-byte cell of a script component's persistent values. Number functions use
// it as a double, integer functions its first four bytes, boolean functions its first byte; a new cell
// is eight zero bytes.

#include "utils/any/value_type_info.h"

class LuaManager;

namespace lua {

union ValueUnion {
    double number = 0.0;
    int integer;
    bool boolean;
};

} // namespace lua

// Named as the struct the schema knows it as; the union is how it is laid out here.
KUVO_TYPE_NAME(lua::ValueUnion, "struct lua::ValueUnion");
KUVO_LISTED_AS(lua::ValueUnion, ::kuvo::kListedMapValue);
KUVO_POINTEE_TYPE(LuaManager, "class LuaManager");
