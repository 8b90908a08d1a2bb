/*
 * Swaps an entity for another form and later brings the old one back from a saved copy.
 * PolymorphInto loads the new form, stores the target as Base64 text in the effect's
 * mSerializedData, then kills the target; RestorePolymorphed reverses this, taking the effect
 * entity's parent as the form to replace. MayPolymorph is the check to make beforehand, and it
 * relies on the "polymorphed" tag that PolymorphInto puts on new forms. Both swaps create the
 * replacement before killing what it replaces, so a failed load or read leaves the present entity
 * standing.
 */
#include "component_updators/explosions/game_effect_polymorph.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_binary.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/explosions/polymorph_candidates.h"
#include "components/explosions/game_effect_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/entries/item_entries.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"

#include <array>

namespace {

constexpr const char* kRandomTarget = "[RANDOM]";
constexpr std::array<const char*, 2> kSheep = {"data/entities/animals/sheep_fly.xml",
                                               "data/entities/animals/sheep_bat.xml"};
constexpr float kSheepChance = 0.15f;
// Random polymorphs of the player: the gods speak up at these counts, and past the last one the form
// may stay for good.
constexpr int kGodsAngryCount = 70;
constexpr int kGodsVeryAngryCount = 85;
constexpr int32_t kPermanentChanceIn101 = 5;

bool HasEffectOfKind(ZEF::EntityManager& manager, ZEF::Entity* entity, GAME_EFFECT::Enum kind)
{
    auto it = manager.GetComponentIterator<GameEffectComponent>(entity);
    for (GameEffectComponent* c = it.NextEnabled(); c; c = it.NextEnabled()) {
        if (c->effect == kind) {
            return true;
        }
    }
    return false;
}

std::string ChooseForm(ZEF::Entity* target, const GameEffectComponent& effect)
{
    ExplosionContext& context = GetExplosionContext();
    // Either sign of a random polymorph is enough: the target text or the effect's kind. The
    // candidates depend on the target's own entity file and the world seed.
    if (effect.polymorph_target == kRandomTarget || effect.effect == GAME_EFFECT::POLYMORPH_RANDOM) {
        return GetPolymorphAnimalCandidates(GetEntityFileNameOfTypeId(target->mEntityTypeId),
                                            context.world_seed);
    }
    // Outside random polymorphs the player becomes a sheep every time, and others do with a chance
    // of 0.15. The roll stands before the player test, so a random number is drawn for the player
    // too; swapping the two would shift later random results.
    if (context.random.RandomFloat(0.0f, 1.0f) < kSheepChance || IsPlayerEntity(target)) {
        return kSheep[context.random.RandomFloat(0.0f, 1.0f) < 0.5f ? 0 : 1];
    }
    return effect.polymorph_target;
}

void CountPlayerPolymorph(ZEF::EntityManager& manager, GameEffectComponent& effect)
{
    ZEF::Entity* world = GetWorldStateEntity(&manager);
    auto* state = world ? manager.GetFirstComponent<WorldStateComponent>(world) : nullptr;
    // Without a world state there is nowhere to count, so the messages and the chance of a
    // permanent form fall away as well.
    if (!state) {
        return;
    }
    if (effect.effect != GAME_EFFECT::POLYMORPH_RANDOM) {
        ++state->player_polymorph_count;
        return;
    }
    ExplosionContext& context = GetExplosionContext();
    const int count = ++state->player_polymorph_random_count;
    // Compared for equality, so each message comes as the count reaches 70 or 85 and is not
    // repeated at 71 or 86.
    if (context.important_message && (count == kGodsAngryCount || count == kGodsVeryAngryCount)) {
        context.important_message(
            count == kGodsAngryCount ? "$logdesc_gods_are_angry" : "$logdesc_gods_are_very_angry", "");
    }
    // From the 86th random polymorph on, a roll from 0 to 100 makes the form permanent at 0 to 4,
    // which is 5 of 101 values or about 5 percent. It is stored as a frame count of -1.
    if (count > kGodsVeryAngryCount && ExplosionRandomRange(context.random, 0, 100) < kPermanentChanceIn101) {
        effect.frames = -1;
    }
}

} // namespace

// existing is written just when an effect of the same kind is found, so the caller has to set it
// to null first.
bool MayPolymorph(ZEF::EntityManager& manager, ZEF::Entity* target, GAME_EFFECT::Enum kind,
                  ZEF::Entity*& existing)
{
    // A refused target is still looked over, so that the caller learns of an effect it carries already.
    bool allowed =
        !(IsPlayerEntity(target) && !GetExplosionContext().game_effects.player_polymorph_enabled) &&
        !target->HasTag("polymorphable_NOT");
    std::vector<ZEF::Entity*> looked{target};
    if (target->mChildren) {
        looked.insert(looked.end(), target->mChildren->begin(), target->mChildren->end());
    }
    for (ZEF::Entity* entity : looked) {
        // A polymorphed target or child ends the search at once, and its own effect is not
        // reported through existing.
        if (entity->HasTag("polymorphed")) {
            return false;
        }
        if (HasEffectOfKind(manager, entity, kind)) {
            allowed = false;
            existing = entity;
        }
    }
    return allowed;
}

ZEF::Entity* PolymorphInto(ZEF::EntityManager& manager, ZEF::Entity* target, GameEffectComponent& effect)
{
    // The new form comes first: a form that cannot be loaded leaves the target as it was rather than
    // take it out of the world for nothing.
    const kuvo::math::CVector2<float> position = target->GetPosition();
    const std::string form = ChooseForm(target, effect);
    ZEF::Entity* next = form.empty() ? nullptr : LoadEntity(form, &manager, position);
    if (!next) {
        logger_error << "Polymorph - couldn't load the new form: " << form << "\n";
        return nullptr;
    }
    network_utils::CSerialSaver saver;
    // The copy is taken before the death tag and the kill, so the restored entity carries neither.
    // Base64 lets the raw bytes live in a text field.
    SerializeEntity(target, &manager, saver);
    effect.mSerializedData = EncodeBase64(saver.mBuffer);
    const bool player = IsPlayerEntity(target);
    ExplosionContext& context = GetExplosionContext();
    if (player && context.log_line) {
        context.log_line("$log_polymorph");
    }
    // The tag goes on before the kill, so that whatever reacts to the death can tell it from a
    // real one.
    manager.AddTag(target, "HAX_polymorph_death");
    target->Kill();
    if (player) {
        CountPlayerPolymorph(manager, effect);
        next->mSerialize = true;
        if (context.polymorph_player) {
            context.polymorph_player(target, next);
        }
    }
    // The mark makes MayPolymorph refuse this form, so a polymorph is not stacked on another while
    // those checks are used.
    manager.AddTag(next, "polymorphed");
    return next;
}

void RestorePolymorphed(ZEF::EntityManager& manager, ZEF::Entity* effect_entity, GameEffectComponent& effect)
{
    ZEF::Entity* form = effect_entity->mParent;
    // Empty data means there is nothing to bring back: no copy was stored, or an earlier call has
    // used it up.
    if (effect.mSerializedData.empty() || !form) {
        return;
    }
    std::string bytes;
    DecodeBase64(effect.mSerializedData, bytes);
    // Cleared before the entity is rebuilt, so a second call cannot create it twice.
    effect.mSerializedData.clear();
    network_utils::CSerialLoader loader(bytes);
    ZEF::Entity* restored = manager.CreateEntity();
    DeserializeEntity(restored, &manager, loader, form->GetPosition());
    if (loader.HasFailed()) {
        // Half an entity is no entity: the form stays rather than leave nothing in its place.
        logger_error << "Polymorph - the former entity could not be read back; the form stays\n";
        restored->Kill();
        return;
    }
    if (effect.effect == GAME_EFFECT::POLYMORPH || effect.effect == GAME_EFFECT::POLYMORPH_RANDOM) {
        // The form's items are dropped while it is still there; the kill below would otherwise
        // come first.
        ItemEntries().DropAllItems(manager, form);
    }
    if (IsPlayerEntity(restored) && GetExplosionContext().replace_player) {
        // The player is handed over while both entities are at hand, before the form is killed.
        GetExplosionContext().replace_player(form, restored);
    }
    form->Kill();
}

// Returns an empty text on success and a message on failure, in which case out keeps its old
// value. Characters outside the alphabet are not reported; they count as zero bits.
std::string DecodeBase64(const std::string& text, std::string& out)
{
    if (text.size() % 4 != 0) {
        return "Input data size is not a multiple of 4";
    }
    auto value = [](char ch) -> uint32_t {
        if (ch >= 'A' && ch <= 'Z') {
            return static_cast<uint32_t>(ch - 'A');
        }
        if (ch >= 'a' && ch <= 'z') {
            return static_cast<uint32_t>(ch - 'a' + 26);
        }
        if (ch >= '0' && ch <= '9') {
            return static_cast<uint32_t>(ch - '0' + 52);
        }
        return ch == '+' ? 62u : ch == '/' ? 63u : 0u; // "=" and strays read as 0 bits
    };
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    // Four characters of 6 bits make 24 bits, or three bytes. "TWFu" gives the values 19, 22, 5
    // and 46, together 0x4D616E, which is "Man".
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            group = (group << 6) | value(text[i + k]);
        }
        bytes += static_cast<char>((group >> 16) & 0xffu);
        bytes += static_cast<char>((group >> 8) & 0xffu);
        bytes += static_cast<char>(group & 0xffu);
    }
    // Each "=" among the last two characters stands for one byte too many: "TQ==" decodes to three
    // bytes, loses two and leaves "M". The bound on k keeps an empty text from being read before
    // its start.
    size_t padding = 0;
    for (size_t k = 1; k <= 2 && k <= text.size(); ++k) {
        padding += text[text.size() - k] == '=' ? 1 : 0;
    }
    bytes.resize(bytes.size() - padding);
    out = std::move(bytes);
    return "";
}
