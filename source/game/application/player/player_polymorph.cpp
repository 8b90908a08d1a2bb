// A polymorphed player: the new form takes the player's slot, statistics and a short protection, and a
// creature form gets the player's controls and light instead of its own brain. The return hands the slot
// back to the restored player.

#include "game/application/player/player_polymorph.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/explosions/game_effect_loading.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/worm_ai_component.h"
#include "components/creatures/worm_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/controls_component.h"
#include "components/status/game_stats_component.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/player_slots.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "persistence/magic_numbers.h"
#include "persistence/translations.h"
#include "utils/logger/logger.h"

namespace {

// Frames of protection the new form (and the restored player) starts with.
constexpr int32_t kProtectionFrames = 10;

// The cast is unchecked, so the name in type must belong to C or to a class derived from it. The
// result is null when the registry creates nothing; callers that need no fields pass
// ZEF::Component and ignore it.
template <typename C> C* AddByName(ZEF::EntityManager& manager, ZEF::Entity* entity, const char* type)
{
    auto* component = static_cast<C*>(CreateComponentByName(type));
    if (component) {
        manager.AddComponent(entity, component, true);
    }
    return component;
}

// The load may give null, and the form then goes without protection.
void Protect(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    if (GameEffectComponent* shield =
            GetGameEffectLoadTo(manager, entity, GAME_EFFECT::PROTECTION_ALL, true)) {
        // Written after the load, so this length replaces whatever the effect came with.
        shield->frames = kProtectionFrames;
        shield->report_block_msg = false;
    }
}

// Reads the old entity's component, so it has to run while that entity still exists.
void CarryStatistics(ZEF::EntityManager& manager, ZEF::Entity* old_entity, ZEF::Entity* new_entity)
{
    auto* stats = manager.GetFirstComponent<GameStatsComponent>(new_entity);
    if (!stats) {
        // Added before the old statistics are looked at, so the new form ends up with the
        // component even when there is nothing to copy.
        stats = AddByName<GameStatsComponent>(manager, new_entity, "GameStatsComponent");
    }
    const auto* old_stats = manager.GetFirstComponent<GameStatsComponent>(old_entity);
    if (!stats || !old_stats) {
        return;
    }
    // Tags and the enabled state go along with the fields, so a lookup by either finds the new
    // component as it found the old.
    stats->CopyTags(old_stats);
    stats->SetEnabledRaw(old_stats->IsEnabled());
    stats->name = old_stats->name;
    stats->stats_filename = old_stats->stats_filename;
    stats->is_player = old_stats->is_player;
    // The one field that is not copied: a form whose name translates to "Sheep" gets "polymorphed
    // to Sheep".
    stats->extra_death_msg = "polymorphed to " + GetTranslations().Translate(new_entity->mName);
    logger << "debug me now: " << (stats->is_player ? 1 : 0) << " - " << stats->stats_filename << "\n";
}

// A creature form is steered by the player: controls, the player's light, and its own brain off.
void HandCreatureToPlayer(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    auto* controls = manager.GetFirstComponent<ControlsComponent>(entity);
    auto* animal = manager.GetFirstComponent<AnimalAIComponent>(entity);
    auto* worm_ai = manager.GetFirstComponent<WormAIComponent>(entity);
    // A worm needs both its body and its brain component; with only one of them the form is
    // treated by its animal brain, if it has one.
    const bool worm = manager.GetFirstComponent<WormComponent>(entity) && worm_ai;
    // A form with neither brain is left as it is and gets no controls here. It keeps the
    // protection that TakeOverPolymorphForm gave it before.
    if (!worm && !animal) {
        return;
    }
    if (!controls) {
        controls = AddByName<ControlsComponent>(manager, entity, "ControlsComponent");
    }
    // Applies to controls the form already had as well as to those just added. The run button
    // starts out held down.
    if (controls) {
        controls->polymorph_hax = true;
        controls->enabled = true;
        controls->mButtonDownRun = true;
    }
    AddByName<ZEF::Component>(manager, entity, "FogOfWarRadiusComponent");
    if (worm) {
        AddByName<ZEF::Component>(manager, entity, "WormPlayerComponent");
        // The brain is switched off, not removed, so the component stays on the entity. The return
        // also leaves a worm's teleport tags untouched.
        worm_ai->SetEnabled(entity, false);
        return;
    }
    animal->SetEnabled(entity, false);
    // The two tags contradict each other, so they are changed as a pair.
    manager.AddTag(entity, "teleportable");
    manager.RemoveTag(entity, "teleportable_NOT");
}

} // namespace

// The new entity must not be null, while a null old one merely skips the statistics.
void TakeOverPolymorphForm(ZEF::EntityManager& manager, ZEF::Entity* old_entity, ZEF::Entity* new_entity)
{
    if (old_entity) {
        CarryStatistics(manager, old_entity, new_entity);
    }
    Protect(manager, new_entity);
    HandCreatureToPlayer(manager, new_entity);
}

// Slots are matched by pointer and the loop does not stop at the first match. A null new entity
// empties the slot.
void PlayerSlots::PolymorphEntity(ZEF::Entity* old_entity, ZEF::Entity* new_entity)
{
    for (ZEF::Entity*& slot : mPlayers) {
        if (slot != old_entity) {
            continue;
        }
        slot = new_entity;
        // The slot has changed hands by now, whatever this setting says; it governs only the
        // statistics, the protection and the controls.
        if (DESIGN_POLYMORPH_CONTROLS_ENABLED && new_entity && mEntityManager) {
            TakeOverPolymorphForm(*mEntityManager, old_entity, new_entity);
        }
    }
}

// The way back needs less: the restored player gets the slot and the protection, with no
// statistics or controls handed over, and the polymorph controls setting is not asked.
void PlayerSlots::ReplacePlayerEntity(ZEF::Entity* old_entity, ZEF::Entity* new_entity)
{
    for (ZEF::Entity*& slot : mPlayers) {
        if (slot == old_entity) {
            slot = new_entity;
            if (new_entity && mEntityManager) {
                Protect(*mEntityManager, new_entity);
            }
        }
    }
}

// The lambdas hold slots by reference, so it must outlive their use through the context. A second
// call overwrites the first one's hooks and seed.
void InstallPolymorphHooks(PlayerSlots& slots, uint32_t world_seed)
{
    ExplosionContext& context = GetExplosionContext();
    context.world_seed = world_seed;
    context.game_effects.player_polymorph_enabled = DESIGN_POLYMORPH_PLAYER_POLYMORPH_ENABLED;
    context.polymorph_player = [&slots](ZEF::Entity* old_entity, ZEF::Entity* new_entity) {
        slots.PolymorphEntity(old_entity, new_entity);
    };
    context.replace_player = [&slots](ZEF::Entity* old_entity, ZEF::Entity* new_entity) {
        slots.ReplacePlayerEntity(old_entity, new_entity);
    };
    // Both message hooks receive translation keys and translate them here, so the explosion code
    // can pass keys without reaching for the translations itself.
    context.log_line = [](const std::string& key) {
        GetGameGlobals().GamePrint(GetTranslations().Translate(key));
    };
    context.important_message = [](const std::string& title, const std::string& description) {
        GetGameGlobals().GamePrintImportant(GetTranslations().Translate(title),
                                            GetTranslations().Translate(description));
    };
}
