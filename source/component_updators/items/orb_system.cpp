/*
 * An orb's number is the key to everything here: it is looked up in the run's list and in the
 * lasting flags, and the results decide which tagged components are enabled. UpdateOrbState may
 * change that number, so it has to run before the number is used for other lookups. A pick-up
 * records the number first, then refreshes the look, and leaves removal of the ItemComponent to a
 * deferred call.
 */
#include "component_updators/items/orb_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/update_loop.h"
#include "components/items/item_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/queries/entity_queries.h"

#include <algorithm>
#include <string>

namespace {

// Both offsets lift a number from 0 to 99 past this limit, which keeps the renumbering from
// happening twice.
constexpr int kFirstOutsideNumber = 100; // numbers from here on are not renumbered
constexpr int kWestOffset = 128;
constexpr int kEastOffset = 256;

WorldStateComponent* WorldState(ZEF::EntityManager& manager)
{
    ZEF::Entity* entity = GetWorldStateEntity(&manager);
    return entity ? manager.GetFirstComponent<WorldStateComponent>(entity) : nullptr;
}

std::string FlagName(int orb_id)
{
    return std::to_string(static_cast<unsigned int>(orb_id));
}

bool HasOrbFlag(int orb_id)
{
    const ItemContext& context = GetItemContext();
    return context.has_orb_flag && context.has_orb_flag(FlagName(orb_id));
}

void RemoveItemPart(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    if (auto* item = manager.GetFirstComponent<ItemComponent>(entity)) {
        manager.RemoveComponent(entity, item);
    }
}

} // namespace

bool IsOrbFoundThisRun(ZEF::EntityManager& manager, int orb_id)
{
    const WorldStateComponent* state = WorldState(manager);
    return state && std::find(state->orbs_found_thisrun.begin(), state->orbs_found_thisrun.end(), orb_id) !=
                        state->orbs_found_thisrun.end();
}

void UpdateOrbState(ZEF::EntityManager& manager, ZEF::Entity* entity, OrbComponent& orb)
{
    const float x = entity->GetPosition().x;
    const ItemContext& context = GetItemContext();
    const bool outside =
        context.is_outside_biome_map && context.is_outside_biome_map(x, entity->GetPosition().y);
    if (outside && orb.orb_id < kFirstOutsideNumber) {
        // Orb 3 becomes 131 in the west and 259 in the east; x = 0 counts as east.
        orb.orb_id += x < 0.0f ? kWestOffset : kEastOffset;
    }
    const bool found = IsOrbFoundThisRun(manager, orb.orb_id);
    const bool known = outside || HasOrbFlag(orb.orb_id) || ItemIsDailyRun();
    // The three conditions exclude each other, so one look is on at a time, and being found this
    // run outranks being known.
    manager.SetComponentsWithTagEnabled(entity, "orb_discovered", !found && known);
    manager.SetComponentsWithTagEnabled(entity, "orb_undiscovered", !found && !known);
    manager.SetComponentsWithTagEnabled(entity, "orb_picked", found);
}

void OrbSystem::OnComponentAddedToEntity(ZEF::Entity* entity, OrbComponent* orb)
{
    UpdateOrbState(*mEntityManager, entity, *orb);
    // Read after UpdateOrbState, so that an orb outside the map is looked up by its new number.
    if (IsOrbFoundThisRun(*mEntityManager, orb->orb_id)) {
        RemoveItemPart(*mEntityManager, entity);
    }
}

void OrbSystem::OnMessage(ZEF::Entity* entity, OrbComponent* orb, Message_ItemPickUp* /*message*/)
{
    // A repeated pick-up must not add the number to the list again.
    if (IsOrbFoundThisRun(*mEntityManager, orb->orb_id)) {
        return;
    }
    const ItemContext& context = GetItemContext();
    if (!ItemIsDailyRun() && context.add_orb_flag) {
        context.add_orb_flag(FlagName(orb->orb_id));
    }
    if (WorldStateComponent* state = WorldState(*mEntityManager)) {
        state->orbs_found_thisrun.push_back(orb->orb_id);
    }
    // Needs the number in the list already, otherwise the picked look would not be chosen.
    UpdateOrbState(*mEntityManager, entity, *orb);
    ZEF::EntityManager* manager = mEntityManager;
    // The deferred call holds an id, not a pointer, because the entity may be gone by the time it
    // runs; the lookup then yields null and nothing is removed.
    const uint32_t id = EntityRegistry::AddEntity(entity);
    AddDeferredCall([manager, id]() {
        if (ZEF::Entity* orb_entity = EntityRegistry::GetEntity(id)) {
            RemoveItemPart(*manager, orb_entity);
        }
    });
}
