#pragma once
// The material a sucker's projectile sampling recorded last (every sucker writes the same one), which a
// material shot fires; 0 at start. Main thread only.

#include <cstdint>

int32_t& LastSuckedMaterial();
