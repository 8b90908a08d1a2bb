#pragma once
// AbilitySystem: where every use of an ability or wand enters the game. A use message on a held item
// becomes a plain ability's projectiles, or a wand's shot: its holder's gun script starts the shot, draws
// the cards, spends the mana and asks for reloads; the records it leaves are assembled and fired. Charging
// wands draw while the use is held and fire on release or when full. The first time an ability joins its
// entity it gets its mana and the cards of add_these_child_actions. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/wands/ability_component.h"

class GunComponent;
class ShotEffectComponent;
class StatusEffectDataComponent;

inline constexpr const char* kWandSoundBank = "data/audio/Desktop/items.snd";

class AbilitySystem : public ZEF::ComponentUpdator<AbilityComponent, AbilitySystem, 0>,
                      public MessageListener<AbilityComponent, Message_UseItem>,
                      public MessageListener<AbilityComponent, Message_UseAbility>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, AbilityComponent* component) override;
    void OnMessage(ZEF::Entity* entity, AbilityComponent* component, Message_UseItem* message) override;
    void OnMessage(ZEF::Entity* entity, AbilityComponent* component, Message_UseAbility* message) override;
};

// One use of the ability at the shooting position towards the target.
void UseAbility(ZEF::EntityManager& manager, ZEF::Entity* entity, AbilityComponent* ability,
                kuvo::math::CVector2<float> position, kuvo::math::CVector2<float> target, bool charge,
                bool started_this_frame);
// One throw of the item the ability sits on: its last use throws the item itself, any other a copy of
// base_item_file; the thrown entity hears Message_ThrowableItemUsed. The thrown entity, or null.
ZEF::Entity* ThrowItem(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* entity,
                       kuvo::math::CVector2<float> position, kuvo::math::CVector2<float> velocity,
                       const AbilityComponent& ability);
// The one-time set-up of an ability: its cards and its mana.
void InitAbility(ZEF::EntityManager& manager, ZEF::Entity* entity, AbilityComponent* ability);
// Starts a wand's shot (shot effects, the script's start, permanent cards) and draws its actions.
void StartShot(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand, GunComponent& gun,
               float mana);
void DrawActionsForShot(ZEF::EntityManager& manager, GunComponent& gun, bool fire_at_once);
// Fires what the script drew: mana, reload, assembly, launch, recoil, sounds.
void FireGunShot(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand, GunComponent& gun,
                 kuvo::math::CVector2<float> position, kuvo::math::CVector2<float> aim, int32_t& wait,
                 int32_t& reload, float& mana);
// The use of a fixed-actions wand: its deck plus a seeker and a bolt, fired for free; the wand's timing
// and mana stay as they are.
void FireFixedActionsGun(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* wand,
                         GunComponent& gun, kuvo::math::CVector2<float> position,
                         kuvo::math::CVector2<float> target);
// Whether a shot effect's conditions hold for the shooter (status: the shooter's stains, may be null).
bool ShotEffectApplies(ZEF::EntityManager& manager, ZEF::Entity* shooter,
                       const StatusEffectDataComponent* status, const ShotEffectComponent& effect);
