#pragma once
// ItemAlchemySystem: a wand with an ItemAlchemyComponent reacts to pools of its materials. Each frame it
// samples one cell within 5 cells of the wand; when that cell's material is one of its six and at least
// 100 connected cells of it lie around (four-way connected, seeded from the 21 x 21 square around the
// sample), the whole pool is consumed (mostly to nothing, a quarter to smoke) and the member's effect is
// applied; an effect that takes place clears its member, so each happens once. Main thread only.

#include "component_framework/component_updator.h"
#include "components/items/item_alchemy_component.h"

#include <cstdint>
#include <functional>

class ItemAlchemySystem : public ZEF::ComponentUpdator<ItemAlchemyComponent, ItemAlchemySystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, ItemAlchemyComponent* component);
};

using AlchemyEffect = std::function<bool(ZEF::EntityManager&, ZEF::Entity*)>;

// The pool test and its consumption: whether at least min_size connected cells of the material were found
// from the seed square around (x, y); when so, every found cell is replaced. At most visit_limit cells are
// recorded.
bool ConsumeMaterialBlob(int32_t material, int32_t min_size, int32_t visit_limit, int32_t x, int32_t y,
                         int32_t seed_radius);
// One reaction: the pool consumed, then the effect; a member whose effect took place becomes 0.
void TryAlchemyReaction(ZEF::EntityManager& manager, int32_t x, int32_t y, ZEF::Entity* item,
                        const AlchemyEffect& effect, int& member);
