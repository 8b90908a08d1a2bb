/*
 * Translates game messages into calls on the run statistics store and keeps almost nothing itself.
 * When a component is added it gets the name of its record, which the death and kill handlers
 * later pass to the store; for a player this also starts the run. PreUpdate sets the disabled flag
 * once a frame, and the handlers test it together with the store pointer, which may be null. Facts
 * about the run are recorded only for components marked as the player, while deaths and kills are
 * counted for the others too.
 */
#include "component_updators/status/game_stats_system.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "components/damage/damage_model_component.h"
#include "components/status/wallet_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/irun_statistics.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "utils/logger/logger.h"
#include "utils/string/path_string.h"

namespace {

// Read from the context at each use and not kept, so a store that is set or removed later is
// noticed. Null means there is nowhere to count.
IRunStatistics* Store()
{
    return GetStatusContext().statistics;
}

// The killer's name for the run: the responsible kind's file, else the responsible entity's, as the
// "$animal_" key of that name.
std::string KillerName(const Message_Death& message, ZEF::Entity* responsible)
{
    // The kind named in the message comes first, so a killer can be named even when its entity can
    // no longer be found. A file "rat.xml" gives "$animal_rat"; an empty name or "NULL" stays
    // without the prefix, as it names no creature.
    std::string name = GetFileNameWithoutExtension(GetEntityFileNameOfTypeId(message.entity_type_id));
    if (name == "NULL") {
        name = GetEntityFileBaseName(responsible);
    }
    if (!name.empty() && name != "NULL") {
        name = "$animal_" + name;
    }
    return name;
}

const WorldStateComponent* WorldState(ZEF::EntityManager& manager)
{
    ZEF::Entity* entity = GetWorldStateEntity(&manager);
    return entity ? manager.GetFirstComponent<WorldStateComponent>(entity) : nullptr;
}

} // namespace

std::string GetEntityFileBaseName(const ZEF::Entity* entity)
{
    if (!entity) {
        return "NULL";
    }
    return GetFileNameWithoutExtension(GetEntityFileNameOfTypeId(entity->mEntityTypeId));
}

void GameStatsSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    // A missing store counts as statistics switched off.
    SetStatsDisabled(!(Store() && Store()->AreStatsEnabled()));
}

void GameStatsSystem::OnComponentAddedToEntity(ZEF::Entity* entity, GameStatsComponent* component)
{
    const std::string base = GetEntityFileBaseName(entity);
    component->name = base;
    // Entities made from the same file get the same record name, so their counts belong to one
    // kind. A player keeps this name too if the world state gives no session file.
    component->stats_filename = "??STA/stats_" + base + ".xml";
    if (!component->is_player) {
        return;
    }
    const WorldStateComponent* state = WorldState(*mEntityManager);
    if (!state || state->session_stat_file.empty()) {
        // The session's files are named by the world state; without one this run is not counted.
        logger_error << "GameStatsSystem - no world state for the player's session statistics\n";
        return;
    }
    // Both names share the session's stem: "s" gives "s_kills.xml" for the player's kill record
    // and "s_stats.xml" for the run. The first is set even without a store; the run starts only
    // with one.
    component->stats_filename = state->session_stat_file + "_kills.xml";
    if (Store()) {
        Store()->StartRun(state->session_stat_file + "_stats.xml");
    }
}

void GameStatsSystem::OnMessage(ZEF::Entity* /*entity*/, GameStatsComponent* component,
                                Message_Death* message)
{
    IRunStatistics* store = Store();
    if (AreStatsDisabled() || !store) {
        return;
    }
    // Id 0 means nobody is responsible, and the name then becomes "NULL".
    ZEF::Entity* responsible =
        message->entity_thats_responsible
            ? mEntityManager->GetEntity(static_cast<int32_t>(message->entity_thats_responsible))
            : nullptr;
    // The key joins untranslated names, such as "rat | bite", so it does not depend on the
    // language. The text for the player's killer below is translated, part by part.
    store->CountDeath(component->stats_filename,
                      GetEntityFileBaseName(responsible) + " | " + message->damage_message);
    if (component->is_player) {
        store->SetKilledBy(store->Translate(KillerName(*message, responsible)) + " | " +
                           store->Translate(message->damage_message));
    }
}

void GameStatsSystem::OnMessage(ZEF::Entity* /*entity*/, GameStatsComponent* component,
                                Message_KilledSomeone* message)
{
    IRunStatistics* store = Store();
    if (!store) {
        return;
    }
    // These two store calls come before the test of the disabled flag, so they run for a kill even
    // while statistics are off. The counts further down do not.
    store->TouchKindRecord(component->stats_filename);
    const std::string victim =
        GetEntityFileBaseName(mEntityManager->GetEntity(static_cast<int32_t>(message->entity_killed)));
    store->IncrementKeyValue(victim);
    if (AreStatsDisabled()) {
        return;
    }
    store->CountKill(component->stats_filename, victim);
    if (component->is_player) {
        logger << "Player killed someone!\n";
        store->CountEnemyKilled();
    }
}

void GameStatsSystem::OnMessage(ZEF::Entity* entity, GameStatsComponent* component,
                                Message_ItemPickUp* message)
{
    IRunStatistics* store = Store();
    // This test comes before the id is remembered: an item picked up while statistics are off is
    // not marked and can still count at a later pickup.
    if (AreStatsDisabled() || !store || !component->is_player ||
        !mEntityManager->GetEntity(static_cast<int32_t>(message->entity_item))) {
        return;
    }
    // The insert fails for an id already in the set, so dropping an item and taking it up again
    // counts once. The set is kept for the life of the system.
    if (!mCountedItems.insert(message->entity_item).second) {
        return;
    }
    store->AddPickedUpItem(entity->GetPosition(), message->item_name);
}

void GameStatsSystem::OnMessage(ZEF::Entity* /*entity*/, GameStatsComponent* component,
                                Message_VisitedNewBiome* message)
{
    if (!AreStatsDisabled() && Store() && component->is_player) {
        Store()->VisitBiome(message->biome_id_name);
    }
}

void GameStatsSystem::OnMessage(ZEF::Entity* entity, GameStatsComponent* component,
                                Message_PlayerDied* message)
{
    IRunStatistics* store = Store();
    if (AreStatsDisabled() || !store || !component->is_player) {
        return;
    }
    // Fields are filled only from what is found; has_wallet and has_hp let the store tell an empty
    // purse or zero health from a missing component. The position comes from the entity in the
    // message, money and health from the entity that received it.
    PlayerDeathFacts facts;
    facts.extra_death_msg = component->extra_death_msg;
    if (message->entity) {
        facts.death_pos = message->entity->GetPosition();
    }
    if (entity) {
        if (const auto* wallet = mEntityManager->GetFirstComponent<WalletComponent>(entity)) {
            facts.has_wallet = true;
            facts.money = wallet->money;
            facts.money_spent = wallet->money_spent;
        }
        if (const auto* model = mEntityManager->GetFirstComponent<DamageModelComponent>(entity)) {
            facts.has_hp = true;
            // The cast drops the fraction after scaling to the units of the GUI.
            facts.hp = static_cast<int>(model->max_hp * GUI_HP_MULTIPLIER);
        }
    }
    store->PlayerDied(facts);
}
