#pragma once
// EntityAutoKiller: a tween without interpolators that kills one entity when it ends. Made on the heap
// and left to the tween list, which steps it with the frame time and deletes it once its duration has
// passed; the deletion kills the entity when it is still alive. The entity is kept by its id, so an
// entity that died meanwhile is left alone. Main thread only.

#include "game_utils/tween/tween.h"

#include <cstdint>

namespace ZEF {
class Entity;
}

class EntityAutoKiller : public GTween
{
public:
    // An entity already killed is stored as none.
    EntityAutoKiller(float seconds, ZEF::Entity* entity);
    ~EntityAutoKiller() override;

private:
    uint32_t mEntityId = 0;
};
