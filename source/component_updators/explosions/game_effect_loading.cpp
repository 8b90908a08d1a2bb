/*
 * Finds, checks and loads the entity files that carry game effects, and hangs the loaded entity on
 * its target as a child. GetGameEffectLoadTo starts from a kind: it returns an effect already
 * there, hands some kinds to AttachGameEffectEntity and loads the rest itself.
 * AttachGameEffectEntity starts from a file: it reads the effects from the template, lets MayApply
 * test them against the target, and loads the real entity after that. The order matters, since the
 * checks already change the target by removing effects of the same group or dropping items. For a
 * polymorph the child goes to the new form and not to the target.
 */
#include "component_updators/explosions/game_effect_loading.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_framework/entityserializer/file_access.h"
#include "component_updators/explosions/game_effect_polymorph.h"
#include "components/damage/damage_model_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/sprites/sprite_stains_component.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/entries/item_entries.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/services/entity_gamepad.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr const char* kEffectFolder = "data/entities/misc/effect_";

float EffectRoll()
{
    return GetExplosionContext().random.RandomFloat(0.0f, 1.0f);
}

// The kinds whose standard file goes through the checks of an attach rather than a plain load.
bool AttachesThroughChecks(GAME_EFFECT::Enum kind)
{
    switch (kind) {
    case GAME_EFFECT::POLYMORPH:
    case GAME_EFFECT::POLYMORPH_RANDOM:
    case GAME_EFFECT::RADIOACTIVE:
    case GAME_EFFECT::WET:
    case GAME_EFFECT::OILED:
    case GAME_EFFECT::BLOODY:
    case GAME_EFFECT::MELEE_COUNTER:
    case GAME_EFFECT::INVISIBILITY:
        return true;
    default:
        return false;
    }
}

// The kinds with a file of their own name; the others are looked up by the kind's name in lower case.
bool HasFixedFile(GAME_EFFECT::Enum kind)
{
    return kind == GAME_EFFECT::ELECTROCUTION || kind == GAME_EFFECT::FROZEN || kind == GAME_EFFECT::ON_FIRE;
}

// The result points at components inside the template, which serve for reading kinds and groups
// before anything is created. Disabled effects are left out, as they are when the loaded entity is
// searched later.
std::vector<GameEffectComponent*> TemplateEffects(EntityTemplate& file)
{
    std::vector<GameEffectComponent*> effects;
    for (ZEF::Component* component : file.mComponents) {
        auto* effect = dynamic_cast<GameEffectComponent*>(component);
        if (effect && effect->mIsEnabled) {
            effects.push_back(effect);
        }
    }
    return effects;
}

// Whether the target resists the effect: each kind rolls against its own multiplier.
bool Resists(const DamageModelComponent* model, GAME_EFFECT::Enum kind)
{
    // Without a damage model there are no multipliers to roll against, so nothing is resisted.
    if (!model) {
        return false;
    }
    const ConfigDamagesByType& m = model->damage_multipliers;
    switch (kind) {
    case GAME_EFFECT::ELECTROCUTION:
        // The effect lands when the roll is below the multiplier: with 0.5 a roll of 0.3 lands and
        // 0.7 is resisted, and a multiplier of 0 resists every roll. The other kinds here follow
        // the same pattern.
        return !(EffectRoll() < m.electricity);
    case GAME_EFFECT::FROZEN:
        return !(EffectRoll() < m.ice);
    case GAME_EFFECT::ON_FIRE:
        // Fire has to pass the stricter of two limits: a fire multiplier of 1.0 with an ignition
        // probability of 0.2 catches on rolls below 0.2.
        return !(EffectRoll() < std::min(m.fire, model->fire_probability_of_ignition));
    case GAME_EFFECT::REGENERATION:
        return !(EffectRoll() < m.healing);
    case GAME_EFFECT::RADIOACTIVE:
        return !(EffectRoll() < m.radioactive);
    case GAME_EFFECT::POISON:
        return !(EffectRoll() < m.poison);
    default:
        return false;
    }
}

void RemoveSameGroup(ZEF::EntityManager& manager, ZEF::Entity* target, int32_t group)
{
    // Groups of 0 and below mean that the effect excludes nothing.
    if (group <= 0 || !target->mChildren) {
        return;
    }
    for (ZEF::Entity* child : *target->mChildren) {
        auto* other = manager.GetFirstComponent<GameEffectComponent>(child);
        if (other && other->exclusivity_group == group) {
            // One member is removed per call, and the return also leaves the child list right
            // after the kill instead of walking on through it.
            child->Kill();
            return;
        }
    }
}

// Searches the target itself first and then its direct children in order, looking at enabled
// effects. out receives the entity that holds the effect and is left alone when nothing is found.
GameEffectComponent* FindSameKind(ZEF::EntityManager& manager, ZEF::Entity* target, GAME_EFFECT::Enum kind,
                                  ZEF::Entity** out)
{
    auto on = [&](ZEF::Entity* e) -> GameEffectComponent* {
        auto it = manager.GetComponentIterator<GameEffectComponent>(e);
        for (GameEffectComponent* c = it.NextEnabled(); c; c = it.NextEnabled()) {
            if (c->effect == kind) {
                return c;
            }
        }
        return nullptr;
    };
    std::vector<ZEF::Entity*> candidates{target};
    if (target->mChildren) {
        candidates.insert(candidates.end(), target->mChildren->begin(), target->mChildren->end());
    }
    for (ZEF::Entity* e : candidates) {
        if (GameEffectComponent* c = on(e)) {
            if (out) {
                *out = e;
            }
            return c;
        }
    }
    return nullptr;
}

// Rolls the file's chances against the target and looks at the polymorph's restrictions. A group
// member is replaced even when a chance fails; a refused polymorph names the effect entity it met.
bool MayApply(ZEF::EntityManager& manager, ZEF::Entity* target,
              const std::vector<GameEffectComponent*>& effects, ZEF::Entity*& existing)
{
    const auto* model = manager.GetFirstComponent<DamageModelComponent>(target);
    // A failed check clears this flag but does not end the loop, so each effect of the file still
    // makes its roll and still replaces its group.
    bool apply = true;
    for (GameEffectComponent* g : effects) {
        if (Resists(model, g->effect)) {
            apply = false;
        }
        if (g->effect == GAME_EFFECT::POLYMORPH || g->effect == GAME_EFFECT::POLYMORPH_RANDOM) {
            if (!MayPolymorph(manager, target, g->effect, existing)) {
                apply = false;
            } else if (apply && !IsPlayerEntity(target)) {
                // Items must leave the target while it still exists, before PolymorphInto saves
                // and kills it. The player is excepted, and so is a target for which an earlier
                // check of this file failed.
                ItemEntries().DropAllItems(manager, target);
            }
        }
        if (g->effect == GAME_EFFECT::INVISIBILITY) {
            if (auto* stains = manager.GetFirstComponent<SpriteStainsComponent>(target)) {
                // The stain page is marked for a redraw here, even if a failed check then keeps
                // the effect from being attached.
                stains->mState = kStainsChanged;
            }
        }
        RemoveSameGroup(manager, target, g->exclusivity_group);
    }
    return apply;
}

} // namespace

std::string GameEffectFileOf(GAME_EFFECT::Enum kind)
{
    // Electrocution is the one kind whose file does not carry its own name.
    if (kind == GAME_EFFECT::ELECTROCUTION) {
        return std::string(kEffectFolder) + "electricity.xml";
    }
    std::string name = GAME_EFFECT::ToString(kind);
    // The unsigned char parameter matters, as tolower is undefined for negative character values.
    // A kind named WET ends up as "data/entities/misc/effect_wet.xml".
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return kEffectFolder + name + ".xml";
}

GameEffectComponent* GetGameEffectLoadTo(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                         GAME_EFFECT::Enum kind, bool always_load_new)
{
    if (!entity) {
        return nullptr;
    }
    GameEffectComponent* existing = GetGameEffectComponent(&manager, entity, kind);
    if (existing && !always_load_new) {
        return existing;
    }
    const std::string file = GameEffectFileOf(kind);
    if (AttachesThroughChecks(kind)) {
        // Reuse is off because the search for an existing effect is already done above; with
        // always_load_new a second effect of the kind is wanted. No caster is known here, hence id
        // 0 and herd -1.
        return AttachGameEffectEntity(manager, entity, file, 0, -1, nullptr, false);
    }
    // A missing damage model means no effect here, unlike in Resists, where it means no
    // resistance. Fire is not rolled on this path.
    if (kind == GAME_EFFECT::ELECTROCUTION || kind == GAME_EFFECT::FROZEN) {
        const auto* model = manager.GetFirstComponent<DamageModelComponent>(entity);
        if (!model || Resists(model, kind)) {
            return nullptr;
        }
    }
    if (!HasFixedFile(kind) && !ZEF::impl::EntityFiles().DoesExist(file)) {
        logger_error << "GameEffectSystem::GetGameEffectLoadTo() - couldn't find file for game_effect: "
                     << GAME_EFFECT::ToString(kind) << " at " << file << "\n";
        return nullptr;
    }
    if (HasFixedFile(kind) && IsPlayerEntity(entity)) {
        VibrateGamepad(&manager, entity, 1.0f, 0.2f);
    }
    ZEF::Entity* effect = LoadEntity(file, &manager, entity->GetPosition());
    GameEffectComponent* found = nullptr;
    if (effect) {
        entity->AddChild(effect);
        auto it = manager.GetComponentIterator<GameEffectComponent>(effect);
        // The first enabled component of the wanted kind is the result; the loop stops there even
        // if the file holds more.
        for (GameEffectComponent* c = it.NextEnabled(); c && !found; c = it.NextEnabled()) {
            found = c->effect == kind ? c : nullptr;
        }
    }
    if (!found) {
        logger_error << "GameEffectSystem - GetGameEffectLoadTo(...) couldn't find the proper game_effect: "
                     << static_cast<int>(kind) << " in child entity: " << file << "\n";
    }
    return found;
}

GameEffectComponent* AttachGameEffectEntity(ZEF::EntityManager& manager, ZEF::Entity* target,
                                            const std::string& file, uint32_t caster, int32_t caster_herd,
                                            ZEF::Entity** out, bool reuse)
{
    if (out) {
        *out = nullptr;
    }
    // The tests run from left to right, so a null target is caught before IsKilled is asked of it.
    // An empty name, a missing or killed target and a template that fails to load all end in null.
    EntityTemplate* loaded =
        file.empty() || !target || target->IsKilled() ? nullptr : LoadEntityTemplate(file);
    if (!loaded) {
        return nullptr;
    }
    const std::vector<GameEffectComponent*> effects = TemplateEffects(*loaded);
    for (GameEffectComponent* g : effects) {
        if (reuse) {
            // Comes before any roll, so a reused effect costs no resistance check and removes no
            // group member. For a file with several effects, the first kind found on the target
            // decides.
            if (GameEffectComponent* existing = FindSameKind(manager, target, g->effect, out)) {
                return existing;
            }
        }
    }
    ZEF::Entity* existing = nullptr;
    if (!MayApply(manager, target, effects, existing)) {
        // After a refused polymorph, out can name the entity that already carries the effect
        // although the result is null. Callers must not take a filled out for success.
        if (out) {
            *out = existing;
        }
        return nullptr;
    }
    ZEF::Entity* effect = LoadEntity(file, &manager, target->GetPosition());
    GameEffectComponent* last = nullptr;
    auto it = manager.GetComponentIterator<GameEffectComponent>(effect);
    for (GameEffectComponent* c = it.NextEnabled(); c; c = it.NextEnabled()) {
        // The last enabled effect of the file stands for the whole entity: it gets the caster,
        // decides whether this is a polymorph, and is returned. In a file with two effects that is
        // the second.
        last = c;
    }
    if (!last) {
        if (effect) {
            // An entity without an enabled effect has not been given a parent yet, so it is killed
            // here rather than left loose in the world.
            effect->Kill();
        }
        return nullptr;
    }
    last->mCaster = caster;
    last->mCasterHerdId = caster_herd;
    if (last->effect == GAME_EFFECT::BLINDNESS && IsPlayerEntity(target) && GetExplosionContext().log_line) {
        GetExplosionContext().log_line("$log_blindness");
    }
    ZEF::Entity* owner = target;
    if (last->effect == GAME_EFFECT::POLYMORPH || last->effect == GAME_EFFECT::POLYMORPH_RANDOM) {
        // PolymorphInto kills the target and returns its replacement, so the effect is parented
        // after it; on the old target it would hang on a dead entity. A null result means the
        // target was left as it was, and the unattached effect goes instead.
        owner = PolymorphInto(manager, target, *last);
        if (!owner) {
            effect->Kill();
            return nullptr;
        }
    }
    owner->AddChild(effect);
    if (out) {
        *out = effect;
    }
    return last;
}
