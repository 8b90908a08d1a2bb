#pragma once
// Game effects live in child entities of the entity they act on; these find them.

#include "reflection/enum_tables.h"

class GameEffectComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The first enabled GameEffectComponent of that effect among the entity's live (not killed) children,
// or null.
GameEffectComponent* GetGameEffectComponent(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                            GAME_EFFECT::Enum effect);
