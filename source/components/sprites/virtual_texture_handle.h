#pragma once
// VirtualTextureHandle: a client's hold on one page of a virtual texture. The low 16 bits are the page
// (0xFFFF none), the high 16 bits the page's generation when it was handed out; all bits set is the
// start value of every client and holds no page.

#include "utils/any/value_type_info.h"

#include <cstdint>

struct VirtualTextureHandle
{
    uint32_t bits = 0xFFFFFFFFu;

    uint32_t Page() const { return bits & 0xFFFFu; }
    uint16_t Generation() const { return static_cast<uint16_t>(bits >> 16); }
    bool operator==(const VirtualTextureHandle&) const = default;
};
KUVO_VALUE_TYPE(VirtualTextureHandle, "struct VirtualTextureHandle");

// Every client's start value: no page.
inline constexpr VirtualTextureHandle kNoVirtualTexturePage{};
