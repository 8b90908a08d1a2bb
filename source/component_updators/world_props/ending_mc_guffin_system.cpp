/*
 * Each update passes through a row of gates: a spot near the item, a holder to show the hint to,
 * and the key press that the hint callback reports. The first gate that fails leaves the component
 * in place, so the item is tried again on a later update. Passing them all ends in the component's
 * removal, which keeps one use from being followed by another.
 */
#include "component_updators/world_props/ending_mc_guffin_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "components/scripting/lua_component.h"
#include "gameplay_utils/contexts/item_context.h"

namespace {

constexpr const char* kUseHintKey = "$hint_endingmcguffin_use";

// An item with no parent, or whose parent has no parent of its own, has no holder and gives null.
ZEF::Entity* HolderOf(ZEF::Entity* item)
{
    ZEF::Entity* container = item->mParent;
    return container ? container->mParent : nullptr;
}

bool IsSpotInReach(ZEF::EntityManager& manager, const kuvo::math::CVector2<float>& at)
{
    const kuvo::math::CVector2<float> min(at.x - kEndingSpotReach, at.y - kEndingSpotReach);
    const kuvo::math::CVector2<float> max(at.x + kEndingSpotReach, at.y + kEndingSpotReach);
    // Both queries run every frame, as the hint may come from either kind of spot.
    ZEF::Entity* underground = manager.GetClosestWithTagInBox(at, kEndingSpotUnderground, min, max, nullptr);
    ZEF::Entity* mountain = manager.GetClosestWithTagInBox(at, kEndingSpotMountain, min, max, nullptr);
    return underground != nullptr || mountain != nullptr;
}

// The hint line with the interact key's label; whether the holder pressed that key this frame.
bool ShowUseHint(ZEF::Entity* holder)
{
    const ItemContext& context = GetItemContext();
    if (!context.show_interaction_hint) {
        return false;
    }
    const std::string key = context.interact_key_text ? context.interact_key_text() : "[E]";
    const std::string text =
        context.translate_with_param ? context.translate_with_param(kUseHintKey, key) : kUseHintKey;
    return context.show_interaction_hint(holder, text, false, ItemHintColour{});
}

} // namespace

void EndingMcGuffinSystem::UpdateComponent(ZEF::Entity* entity, EndingMcGuffinComponent* relic)
{
    ZEF::EntityManager& manager = *mEntityManager;
    ZEF::Entity* holder = HolderOf(entity);
    if (!IsSpotInReach(manager, entity->GetPosition()) || !holder) {
        return;
    }
    if (!ShowUseHint(holder)) {
        return;
    }
    // A missing script or callback skips only the run: the component is still removed below, so
    // the press is used up either way.
    LuaComponent* script = manager.GetFirstComponent<LuaComponent>(entity);
    const ItemContext& context = GetItemContext();
    if (script && context.run_script_once) {
        context.run_script_once(entity, script);
    }
    manager.RemoveComponent(entity, relic);
}
