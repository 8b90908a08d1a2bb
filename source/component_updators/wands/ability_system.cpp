/*
 * Turns a use message into a launch. Both message handlers work out a shooting position and a
 * target and call UseAbility, which applies the reload and cooldown gates and picks PlainUse,
 * FireFixedActionsGun or WandUse. The two wand paths go through StartShot, DrawActionsForShot and
 * FireGunShot in that order. These steps share one GunShotState instead of handing results to each
 * other, so a step called out of turn works on whatever the previous one left there.
 */
#include "component_updators/wands/ability_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/wands/gun_shot_state.h"
#include "component_updators/wands/shot_assembly.h"
#include "component_updators/wands/shot_feedback.h"
#include "component_updators/wands/wand_context.h"
#include "component_updators/wands/wand_limits.h"
#include "component_updators/wands/word_instructions.h"
#include "components/audio/audio_loop_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/player/character_data_component.h"
#include "components/player/platform_shooter_player_component.h"
#include "components/projectiles/shot_effect_component.h"
#include "components/status/status_effect_data_component.h"
#include "components/wands/gun_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/entries/item_entries.h"
#include "gameplay_utils/entries/projectile_entries.h"
#include "gameplay_utils/hooks/gun_script_host.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/queries/inventory_queries.h"
#include "gameplay_utils/services/entity_gamepad.h"
#include "gameplay_utils/services/projectile_math.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

using namespace projectile_math;

constexpr float kFastProjectileReach = 160.0f; // pixels beyond the target per shot
constexpr float kThrowReach = 160.0f;          // a throw's velocity, and its target's offset
constexpr float kItemRecoilCap = 2.0f;
constexpr float kCameraRecoil = 2.0f;
// The fixed-actions wand: its deck gains these two cards at every use, and its shots cost nothing.
constexpr float kFixedActionsGunMana = 666666688.0f;
constexpr const char* kFixedActions[] = {"HOMING_SHOOTER", "LIGHT_BULLET"};

bool IsPlayerHolder(ZEF::Entity* entity)
{
    return entity && entity->HasTag("player_unit");
}

void PlayForPlayer(ZEF::Entity* holder, const char* event)
{
    if (IsPlayerHolder(holder) && GetWandContext().play_sound) {
        GetWandContext().play_sound(kWandSoundBank, event, holder->GetPosition().x, holder->GetPosition().y);
    }
}

std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Disabled components count too: InitAbility switches off the enabled_in_world parts of the cards
// it adds, and such cards must still be found.
bool IsCard(ZEF::EntityManager& manager, ZEF::Entity* e)
{
    return manager.GetFirstComponentIncludingDisabled<ItemComponent>(e) &&
           manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(e);
}

} // namespace

// Both conditions must hold, and one set to NONE is passed over, so an effect with neither applies
// to every shooter.
bool ShotEffectApplies(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                       const StatusEffectDataComponent* status, const ShotEffectComponent& effect)
{
    // A shooter that keeps no stains is not held to the status condition.
    bool pass = true;
    if (status && effect.condition_status != STATUSEFFECT_TYPE::NONE) {
        pass = IsStainEffectActive(*status, static_cast<uint32_t>(effect.condition_status));
    }
    if (effect.condition_effect != GAME_EFFECT::NONE) {
        pass = pass && GetGameEffectComponent(&manager, shooter, effect.condition_effect) != nullptr;
    }
    return pass;
}

namespace {

// Effects may sit on the holder or anywhere below it, but their conditions are tested against the
// holder. Disabled effects are skipped, and each one that applies hands its modifier to the script
// host.
void ShotEffectPass(ZEF::EntityManager& manager, ZEF::Entity* holder, GunComponent& gun, IGunScriptHost& host)
{
    const auto* status = manager.GetFirstComponent<StatusEffectDataComponent>(holder);
    ZEF::ForEachEntityInHierarchy(holder, [&](ZEF::Entity* e) {
        auto it = manager.GetComponentIterator<ShotEffectComponent>(e);
        while (ShotEffectComponent* effect = it.NextEnabled()) {
            if (ShotEffectApplies(manager, holder, status, *effect)) {
                host.AddExtraModifier(gun, effect->extra_modifier);
            }
        }
    });
}

// The path without a gun script: spends a use, launches entity_count times and then starts the
// timers. An entity without an enabled ItemComponent has no use count to run out.
void PlainUse(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* entity,
              AbilityComponent* ability, const Vec2& position, Vec2 target)
{
    ZEF::Entity* last = nullptr;
    bool can_shoot = true;
    if (auto* item = manager.GetFirstComponent<ItemComponent>(entity)) {
        // Zero uses blocks the launch; a negative count passes and is left as it is by the next
        // line. So 3 becomes 2, while -1 stays -1.
        can_shoot = item->uses_remaining != 0;
        item->uses_remaining -= item->uses_remaining > 0 ? 1 : 0;
    }
    const bool throws = ability->throw_as_item && !ability->simulate_throw_as_item;
    for (int32_t i = 0; can_shoot && i < ability->entity_count; ++i) {
        if (throws) {
            const Vec2 u = Unit(target - position);
            last = ThrowItem(manager, holder, entity, position, Vec2(u.x * kThrowReach, u.y * kThrowReach),
                             *ability);
            continue;
        }
        if (ability->fast_projectile) {
            const Vec2 u = Unit(target - position);
            // The target itself is moved, so the reach adds up over the loop: from (0, 0) towards
            // (100, 0), the first projectile aims at x 260 and the second at x 420.
            target = target + Vec2(u.x * kFastProjectileReach, u.y * kFastProjectileReach);
        }
        last = ProjectileEntries().ShootProjectileFromFile(manager, holder, position, target.x, target.y,
                                                           ability->entity_file, nullptr, i, true);
    }
    // The reload starts even if nothing was launched, but the cooldown needs an entity from the
    // final pass of the loop.
    ability->mReloadFramesLeft = ability->reload_time_frames;
    if (last) {
        ability->mNextFrameUsable = DamageGameFrame() + ability->cooldown_frames;
    }
    ItemEntries().ShowUsedUpActionIcon(manager, entity);
}

// The player's shot: its projectiles count in the run's statistics, and a record that names a sound loop
// keeps the wand's loop of that tag playing.
void NotePlayersShot(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand,
                     const std::vector<ShotProjectile>& shot)
{
    if (!manager.GetFirstComponent<PlatformShooterPlayerComponent>(holder)) {
        return;
    }
    const WandContext& context = GetWandContext();
    // Only the top-level projectiles are visited; those carried inside triggers are neither
    // counted nor feed a loop.
    for (const ShotProjectile& record : shot) {
        // Action ids are upper case: the diggers and the chainsaw are skipped whatever the case.
        const std::string id = LowerCase(record.action_values.action_id);
        if (context.count_projectile_shot && record.action_values.action_type == 0 && id != "digger" &&
            id != "powerdigger" && id != "chainsaw") {
            context.count_projectile_shot();
        }
        const std::string& tag = record.action_values.sound_loop_tag;
        AudioLoopComponent* loop = tag.empty() ? nullptr : manager.GetFirstComponentWithTag<AudioLoopComponent>(wand, tag);
        if (loop && context.feed_audio_loop) {
            context.feed_audio_loop(wand, loop, 1.0f);
        }
    }
}

// Pushes the holder against the aim. Unit drops the aim's length, so the knockback alone sets the
// strength: a holder at rest, aiming along (50, 0) with knockback 20, gets velocity (-20, 0).
void Recoil(ZEF::EntityManager& manager, ZEF::Entity* holder, const Vec2& aim)
{
    const float knockback = GetGunShotEffects().recoil_knockback;
    auto* data = manager.GetFirstComponent<CharacterDataComponent>(holder);
    if (knockback > 0.0f && data) {
        const Vec2 u = Unit(aim);
        data->mVelocity = Vec2(data->mVelocity.x - u.x * knockback, data->mVelocity.y - u.y * knockback);
    }
}

// The conditions are independent, so one shot can play several sounds. StartShot resets the flags
// and counts the cards, and FireGunShot sets mana_exhausted before calling here.
void ShotSounds(ZEF::Entity* holder, const GunShotState& state)
{
    if (state.action_used_up) {
        PlayForPlayer(holder, "magic_wand/action_consumed");
    }
    if (state.not_enough_mana) {
        PlayForPlayer(holder, "magic_wand/out_of_mana");
    }
    if (state.card_count == 0) {
        PlayForPlayer(holder, "magic_wand/casting_empty_wand");
    }
    if (state.mana_exhausted) {
        PlayForPlayer(holder, "magic_wand/out_of_mana");
    }
}

// A wand with max_charged_actions above zero spreads its draws over several uses and starts the
// shot on the first of them; any other wand starts, draws and fires in one call. wait and reload
// stay 0 unless FireGunShot fills them.
void WandUse(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* entity, GunComponent& gun,
             AbilityComponent* ability, const Vec2& position, const Vec2& target, bool charge)
{
    const int32_t frame = DamageGameFrame();
    int32_t wait = 0;
    int32_t reload = 0;
    if (ability->max_charged_actions > 0) {
        if (charge && ability->mChargeCount < ability->max_charged_actions) {
            if (frame >= ability->mNextChargeFrame) {
                if (ability->mChargeCount == 0) {
                    StartShot(manager, holder, entity, gun, ability->mana);
                }
                ability->mChargeCount += 1;
                DrawActionsForShot(manager, gun, false);
                // The pause grows with each draw. With 3 actions and charge_wait_frames 10, draws
                // at frames 100 and 110 set the next to 110 and 130; after the draw at 130 the
                // count is 3 and the next use fires.
                ability->mNextChargeFrame = frame + ability->charge_wait_frames * ability->mChargeCount;
            }
        } else {
            ability->mChargeCount = 0;
            FireGunShot(manager, holder, entity, gun, position, target - position, wait, reload,
                        ability->mana);
        }
    } else if (charge) {
        StartShot(manager, holder, entity, gun, ability->mana);
        DrawActionsForShot(manager, gun, true);
        FireGunShot(manager, holder, entity, gun, position, target - position, wait, reload, ability->mana);
    }
    // While charging, wait is 0 and the wand can be used again at once. A wait of 12 set at frame
    // 100 blocks it until frame 112, the first that UseAbility lets through.
    ability->mNextFrameUsable = frame + wait;
    if (reload > 0) {
        ability->reload_time_frames = reload;
        ability->mReloadFramesLeft = reload;
    }
}

} // namespace

void StartShot(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand, GunComponent& gun,
               float mana)
{
    GunShotState& state = GetGunShotState();
    state.not_enough_mana = false;
    state.action_used_up = false;
    state.mana_exhausted = false;
    state.card_count = 0;
    // A request that no firing has taken yet stops the shot from starting, and DrawActionsForShot
    // refuses on the same test; FireGunShot sets it back to zero. The flags above are cleared
    // first, so old ones are not heard again.
    if (state.reload_request > 0) {
        return;
    }
    state.shooter_is_player = IsPlayerHolder(holder);
    state.word_instructions.clear();
    IGunScriptHost* host = GetGunScriptHost();
    if (!host) {
        return;
    }
    ShotEffectPass(manager, holder, gun, *host);
    state.registered_actions.clear();
    host->StartShot(gun, mana);
    if (!wand->mChildren) {
        return;
    }
    for (ZEF::Entity* card : *wand->mChildren) {
        if (!IsCard(manager, card)) {
            continue;
        }
        state.card_count += 1;
        if (manager.GetFirstComponentIncludingDisabled<ItemComponent>(card)->permanently_attached) {
            host->PlayPermanentCard(
                gun, manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(card)->action_id);
        }
    }
}

// Draws through the host, then writes the new use counts back to the card entities. The registered
// actions are emptied first, so entries of an earlier draw do not remain.
void DrawActionsForShot(ZEF::EntityManager& manager, GunComponent& gun, bool fire_at_once)
{
    GunShotState& state = GetGunShotState();
    IGunScriptHost* host = GetGunScriptHost();
    if (state.reload_request > 0 || !host) {
        return;
    }
    state.registered_actions.clear();
    host->DrawActions(gun, fire_at_once);
    // Uids whose entity or item is not found are skipped. The list is emptied afterwards, so no
    // count is applied again on a later draw.
    for (const auto& [uid, uses] : state.uses_changes) {
        ZEF::Entity* card = ItemEntries().GetEntityByItemUid(uid);
        if (auto* item = card ? manager.GetFirstComponentIncludingDisabled<ItemComponent>(card) : nullptr) {
            item->uses_remaining = uses;
            ItemEntries().ShowUsedUpActionIcon(manager, card);
        }
    }
    state.uses_changes.clear();
}

// Callers set wait to 0 beforehand, since it is written only when the wand has an ability and the
// shot a projectile. mana may be the ability's own field, and whatever it held is overwritten.
void FireGunShot(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand, GunComponent& gun,
                 Vec2 position, Vec2 aim, int32_t& wait, int32_t& reload, float& mana)
{
    GunShotState& state = GetGunShotState();
    IGunScriptHost* host = GetGunScriptHost();
    // Comes before reload_request is read, so a request raised during this call counts for this
    // shot.
    const std::optional<float> reported = host ? host->HandleReload(gun) : std::nullopt;
    // No host or no reported value gives 0, which also marks the mana as exhausted.
    mana = reported.value_or(0.0f);
    state.mana_exhausted = mana <= 0.0f;
    reload = state.reload_request;
    state.reload_request = 0;
    // AssembleShot also fills word_instructions, so RunBaabInstructions has to follow it. The
    // records are cleared next, or they would be fired again.
    const std::vector<ShotProjectile> shot = AssembleShot(state.script_records, state.word_instructions);
    state.script_records.clear();
    RunBaabInstructions(manager, state.word_instructions, holder->GetPosition().x, holder->GetPosition().y);
    NotePlayersShot(manager, holder, wand, shot);
    auto* ability = manager.GetFirstComponentIncludingDisabled<AbilityComponent>(wand);
    if (ability && !shot.empty()) {
        // The last projectile sets the delay: with waits of 5 and 12, the result is 12.
        wait = shot.back().action_values.fire_rate_wait;
        float light[3] = {0.0f, 0.0f, 0.0f};
        ProjectileEntries().ShootProjectileEntity(manager, holder, position, position.x + aim.x,
                                                  position.y + aim.y, shot, nullptr, light);
        FlashWandSprites(manager, wand, light, DamageGameFrame());
    }
    Recoil(manager, holder, aim);
    if (ability) {
        ability->mItemRecoil = std::clamp(ability->item_recoil_max, 0.0f, kItemRecoilCap);
    }
    auto* shooter = manager.GetFirstComponent<PlatformShooterPlayerComponent>(holder);
    if (shooter && !shot.empty()) {
        shooter->mCameraRecoilTarget = kCameraRecoil;
    }
    ShotSounds(holder, state);
    if (!shot.empty()) {
        const ShotVibrationTunables& rumble = GetWandContext().shot_vibration;
        VibrateGamepad(&manager, holder, ShotVibrationStrength(rumble, GetGunShotEffects().recoil_knockback),
                       rumble.time_coeff);
    }
}

// Passes a local mana to FireGunShot, so the value written back never reaches the ability.
void FireFixedActionsGun(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand,
                         GunComponent& gun, Vec2 position, Vec2 target)
{
    float mana = kFixedActionsGunMana;
    ItemEntries().InitItemActionEntity(manager, holder, wand);
    for (const char* action_id : kFixedActions) {
        ItemEntries().AddCardToHolderDeck(manager, holder, action_id);
    }
    StartShot(manager, holder, wand, gun, mana);
    DrawActionsForShot(manager, gun, true);
    // What the shot reports is dropped: the wand keeps no cooldown, reload or mana of its own.
    int32_t wait = 0;
    int32_t reload = 0;
    FireGunShot(manager, holder, wand, gun, position, target - position, wait, reload, mana);
}

// The reload is tested before the cooldown, and only the reload gives a notice. The gun is checked
// after the PlainUse branch, which works without one.
void UseAbility(ZEF::EntityManager& manager, ZEF::Entity* entity, AbilityComponent* ability, Vec2 position,
                Vec2 target, bool charge, bool started_this_frame)
{
    GunComponent* gun = nullptr;
    ZEF::Entity* holder = FindGunHolder(manager, entity, &gun);
    if (ability->mReloadFramesLeft > 0 && !ability->never_reload) {
        // Only the frame on which the use began gives the notice, or a held use would repeat it
        // every frame.
        if (started_this_frame && IsPlayerHolder(holder)) {
            if (GetWandContext().show_in_world_text) {
                GetWandContext().show_in_world_text(entity, "$log_recharging", 1.0f, 0.8f, 0.0f);
            }
            PlayForPlayer(holder, "magic_wand/recharging");
        }
        return;
    }
    if (DamageGameFrame() < ability->mNextFrameUsable) {
        return;
    }
    // A target on the shooting position gives no direction, so it is moved one unit to the right:
    // (40, 20) becomes (41, 20).
    if (target.x == position.x && target.y == position.y) {
        target.x = position.x + 1.0f;
    }
    if (!holder) {
        return;
    }
    if (!ability->use_gun_script) {
        PlainUse(manager, holder, entity, ability, position, target);
        return;
    }
    if (!gun) {
        return;
    }
    if (ability->is_toviks_gun) {
        FireFixedActionsGun(manager, holder, entity, *gun, position, target);
        return;
    }
    WandUse(manager, holder, entity, *gun, ability, position, target, charge);
}

void InitAbility(ZEF::EntityManager& manager, ZEF::Entity* entity, AbilityComponent* ability)
{
    if (ability->mIsInitialized) {
        return;
    }
    if (!ability->add_these_child_actions.empty()) {
        // New cards are numbered on from the loose ones already there. With two loose cards and
        // one permanent, count is 2 and the new cards get slots 2 and 3.
        int32_t count = 0;
        for (int32_t i = 0; entity->mChildren && i < static_cast<int32_t>(entity->mChildren->size()); ++i) {
            ZEF::Entity* child = (*entity->mChildren)[i];
            auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(child);
            count += IsCard(manager, child) && !item->permanently_attached ? 1 : 0;
        }
        std::vector<std::string> ids = kuvo::Split(",", ability->add_these_child_actions);
        if (static_cast<int64_t>(ids.size()) > WAND_CHILD_ACTIONS_MAX) {
            logger_warning << "Warning - " << GetEntityFilename(entity) << " - add_these_child_actions lists "
                           << ids.size() << " actions, more than " << WAND_CHILD_ACTIONS_MAX
                           << " (WAND_CHILD_ACTIONS_MAX): the first ones kept\n";
            // The max keeps a negative limit from turning into a huge size_t.
            ids.resize(static_cast<size_t>(std::max(WAND_CHILD_ACTIONS_MAX, 0)));
        }
        for (const std::string& id : ids) {
            ZEF::Entity* card = ItemEntries().LoadItemActionEntity(manager, id, Vec2(0.0f, 0.0f));
            if (!card) {
                continue;
            }
            entity->AddChild(card);
            manager.SetComponentsWithTagEnabled(card, "enabled_in_world", false);
            if (auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(card)) {
                item->inventory_slot.y = count;
            }
            ++count;
        }
        ability->add_these_child_actions.clear();
    }
    ability->mana = ability->mana_max;
    ability->mIsInitialized = true;
}

// The limits are applied first, so InitAbility reads mana_max and the card list as they leave
// them.
void AbilitySystem::OnComponentAddedToEntity(ZEF::Entity* entity, AbilityComponent* component)
{
    KeepWandNumbersWithinLimits(*component, GetEntityFilename(entity));
    InitAbility(*mEntityManager, entity, component);
}

void AbilitySystem::OnMessage(ZEF::Entity* entity, AbilityComponent* component, Message_UseItem* message)
{
    if (message->mIgnoreReload) {
        // Clears the reload alone; the cooldown in mNextFrameUsable still applies.
        component->mReloadFramesLeft = 0;
    }
    Vec2 position;
    GetEntityHotspotPosition(position, entity, "shoot_pos", mEntityManager);
    // Keeps the message's aim direction and length but starts it at the hotspot: mPos (10, 10),
    // mTarget (110, 10) and hotspot (15, 8) give the target (115, 8).
    const Vec2 target(position.x + message->mTarget.x - message->mPos.x,
                      position.y + message->mTarget.y - message->mPos.y);
    UseAbility(*mEntityManager, entity, component, position, target, message->mCharge,
               message->mStartedUsingThisFrame);
}

// An ability other than the one named ignores the message. mAimTarget is used as it stands,
// without the shift made for Message_UseItem. With both flags false, a charging wand fires instead
// of drawing, and no recharging notice is shown.
void AbilitySystem::OnMessage(ZEF::Entity* entity, AbilityComponent* component, Message_UseAbility* message)
{
    if (message->mAbility != component) {
        return;
    }
    Vec2 position = message->mOrigin;
    if (!message->mHasOrigin) {
        GetEntityHotspotPosition(position, entity, "shoot_pos", mEntityManager);
    }
    UseAbility(*mEntityManager, entity, component, position, message->mAimTarget, false, false);
}
