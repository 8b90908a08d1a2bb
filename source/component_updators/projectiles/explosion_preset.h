#pragma once
// The explosion settings that a gun action's explosion radius stands for, and the ragdoll effect of a
// gun action's number.

#include "reflection/enum_tables.h"

class ConfigExplosion;

// Writes the preset of the radius (sprite, damage, sparks, ray energy, shake, cells) into the record.
void GetExplosionParticleFile(float radius, ConfigExplosion& explosion);
// 1 to 9 give the effect of that number, anything else NONE.
RAGDOLL_FX::Enum ToRagdollFx(int32_t value);
