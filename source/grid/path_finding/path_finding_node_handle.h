#pragma once
// PathFindingNodeHandle: what requesters keep in place of a pointer to a path-finding node: the chunk
// table index and the node index within that chunk (-1 when there is no node).

#include "utils/any/value_type_info.h"

#include <cstdint>

struct PathFindingNodeHandle
{
    std::int32_t chunk_index = 0;
    std::int16_t node_index = -1;
};

KUVO_VALUE_TYPE(PathFindingNodeHandle, "struct PathFindingNodeHandle");
