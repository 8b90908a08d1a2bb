/*
 * Resolves a holder's active items from their stored ids, walks its two item containers, and
 * climbs the parent chain to find a gun.
 */
#include "gameplay_utils/queries/inventory_queries.h"

#include "component_framework/entity_manager_templates.h"
#include "components/items/inventory2_component.h"
#include "components/wands/gun_component.h"

#include <vector>

ZEF::Entity* GetActiveItem(const Inventory2Component& inventory)
{
    return EntityRegistry::GetEntity(inventory.mActiveItem);
}

ZEF::Entity* GetActualActiveItem(const Inventory2Component& inventory)
{
    return EntityRegistry::GetEntity(inventory.mActualActiveItem);
}

void ForEachInventoryItem(ZEF::Entity* holder, const std::function<bool(ZEF::Entity*)>& visit, bool reverse)
{
    for (const char* name : {kQuickInventoryName, kFullInventoryName}) {
        ZEF::Entity* container = ZEF::FindChildEntityByName(holder, name);
        if (!container || !container->mChildren) {
            continue;
        }
        std::vector<ZEF::Entity*>& children = *container->mChildren;
        if (!reverse) {
            // The size is read again on each pass, so children appended by a visit are reached
            // too. Removing the current child here would skip its successor, which moves into the
            // freed index.
            for (size_t i = 0; i < children.size(); ++i) {
                if (!visit(children[i])) {
                    break;
                }
            }
            continue;
        }
        for (size_t i = children.size(); i > 0; --i) {
            // A visit may remove several children: if five shrink to two during the first visit, i
            // becomes 4, and this check prevents reading past the end.
            if (i > children.size()) {
                break;
            }
            if (!visit(children[i - 1])) {
                break;
            }
        }
    }
}

ZEF::Entity* FindGunHolder(ZEF::EntityManager& manager, ZEF::Entity* from, GunComponent** gun)
{
    // The search starts with the entity itself, so a gun passed as `from` finds itself.
    for (ZEF::Entity* e = from; e; e = e->mParent) {
        if (auto* found = manager.GetFirstComponent<GunComponent>(e)) {
            *gun = found;
            return e;
        }
    }
    *gun = nullptr;
    return nullptr;
}
