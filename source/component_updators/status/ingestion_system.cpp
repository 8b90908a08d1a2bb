/*
 * Reports what an entity has eaten and breathed, and applies the effects of eating an item. The
 * component's count lists are indexed by material id, sized when it is added, and emptied by
 * UpdateComponent in one frame out of 60. Eating an item takes a separate path: the message
 * handler first tries to munch it as a card and then doses the eater from its contents, without
 * touching the count lists.
 */
#include "component_updators/status/ingestion_system.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/items/material_inventory_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"

namespace {

constexpr uint32_t kReportPeriod = 60; // frames
constexpr const char* kCardMunchingEffect = "data/entities/misc/effect_card_munching.xml";

// Sends one message per material with a positive count. The count is cut to a whole number and the
// rest is lost: 2.7 is reported as 2, and 0.4 as a message with count 0. The slot is cleared
// before the message goes out, so anything a listener adds to it meanwhile stays for a later
// report.
template <typename M>
void Report(ZEF::EntityManager& manager, ZEF::Entity* entity, std::vector<double>& counts)
{
    for (size_t m = 0; m < counts.size(); ++m) {
        const double v = counts[m];
        counts[m] = 0.0;
        if (v > 0.0) {
            M message;
            message.material = static_cast<int>(m);
            message.count = static_cast<int>(v);
            manager.SendMessage(entity, &message);
        }
    }
}

// Only an item with both an action and an item component is a card here, and it must be neither
// permanently attached nor frozen. Disabled components are looked up as well, since a card may
// have them switched off. Success is reported in the message only on this path; DoseFromContents
// leaves that flag alone.
void MunchCard(ZEF::EntityManager& manager, ZEF::Entity* eater, ZEF::Entity* item,
               Message_ItemAboutToBeEaten& message)
{
    const auto* card = manager.GetFirstComponentIncludingDisabled<ItemComponent>(item);
    if (!GetStatusContext().tunables.items_can_be_eaten ||
        !manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(item) || !card ||
        card->permanently_attached || card->is_frozen) {
        return;
    }
    ExplosionEntries().AttachGameEffectEntity(manager, eater, kCardMunchingEffect, eater->mId, 0, nullptr,
                                              false);
    message.eating_succeeded = true;
}

// The dose does not depend on the amount: a count of 1 and one of 500 each call AddMaterialDoses
// once. If the eater has no status data, the function returns early and the contents stay as they
// are.
void DoseFromContents(ZEF::EntityManager& manager, ZEF::Entity* eater, ZEF::Entity* item)
{
    auto* status = manager.GetFirstComponent<StatusEffectDataComponent>(eater);
    auto* contents = manager.GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(item);
    const CellFactory* materials = grid::GetMaterialRegistry();
    if (!status || !contents || !materials) {
        return;
    }
    std::vector<double>& counts = contents->count_per_material_type;
    for (size_t m = 0; m < counts.size(); ++m) {
        if (counts[m] <= 0.0) {
            continue;
        }
        const auto id = static_cast<int32_t>(m);
        // An id beyond the registry gives no dose, which guards the lookup when the list is longer
        // than the material table; its count is still cleared.
        if (const grid::CellData* data =
                id < materials->GetTypeCount() ? materials->GetCellData(id) : nullptr) {
            AddMaterialDoses(*status, *data);
        }
        counts[m] = 0.0;
    }
}

} // namespace

// Adding the id spreads the reports over the period: entity 7 reports in frames 54, 114 and so on,
// entity 8 one frame earlier. The unsigned sum may wrap, which only shifts the phase.
bool IsIngestionReportFrame(uint32_t frame, uint32_t entity_id)
{
    return (frame + entity_id) % kReportPeriod == 1;
}

void IngestionSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, IngestionComponent* component)
{
    const CellFactory* materials = grid::GetMaterialRegistry();
    // Without a registry the size is 0: the count lists keep their length, but the debug mode
    // below would then empty both material lists.
    const size_t n = materials ? static_cast<size_t>(materials->GetTypeCount()) : 0;
    if (component->ingested_materials.size() < n) {
        component->ingested_materials.resize(n, 0.0);
    }
    if (component->inhaled_materials.size() < n) {
        component->inhaled_materials.resize(n, 0.0);
    }
    if (component->DEBUG_allmaterials) {
        component->ingestible_materials.assign(n, 1);
        component->inhalable_materials.assign(n, 1);
    }
}

void IngestionSystem::UpdateComponent(ZEF::Entity* entity, IngestionComponent* component)
{
    const auto frame = static_cast<uint32_t>(GetPhysicsContext().GetGameFrame());
    if (!IsIngestionReportFrame(frame, static_cast<uint32_t>(entity->mId))) {
        return;
    }
    Report<Message_IngestedMaterial>(*mEntityManager, entity, component->ingested_materials);
    Report<Message_InhaledMaterial>(*mEntityManager, entity, component->inhaled_materials);
}

void IngestionSystem::OnMessage(ZEF::Entity* entity, IngestionComponent* /*component*/,
                                Message_ItemAboutToBeEaten* message)
{
    if (!message->item) {
        return;
    }
    // Both steps run for any item and each decides for itself, so a card that also holds materials
    // is munched and emptied.
    MunchCard(*mEntityManager, entity, message->item, *message);
    DoseFromContents(*mEntityManager, entity, message->item);
}
