#pragma once
// The run-time objects that sprite components point at, named for the reflection: the render-list
// entry a sprite owns and the shared image animation of a particle emitter. Their classes belong to
// the sprite systems; a component holds them only by pointer, so their names are all it needs.

#include "utils/any/value_type_info.h"

class SpriteRenderList;
class ParticleEmitter_Animation;

KUVO_POINTEE_TYPE(SpriteRenderList, "class SpriteRenderList");
KUVO_POINTEE_TYPE(ParticleEmitter_Animation, "struct ParticleEmitter_Animation");
