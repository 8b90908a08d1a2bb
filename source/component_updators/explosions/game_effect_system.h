#pragma once
// GameEffectSystem (update order 51, after the controls): game effects are child entities of the entity
// they act on, each with a GameEffectComponent. Every frame an effect counts its frames down (a
// negative count lasts until the effect entity is killed otherwise), acts on its owner for the frame
// through the owner's lens values (speeds, herd, collision box, world multipliers), which lapse two
// frames after the effect is gone, and at the end tells its entity "game_effect_end" and kills it; a
// polymorph gives its stored self back on its last frame, and its form goes with the effect. The
// message handlers let effects strengthen the owner's attacks, block or change the damage it takes and
// change the projectiles it fires. Main thread only.
//
// A player moved by a teleporting effect gets a white flash that fades out over a fifth of a second.
// A blinded player's screen darkens, lightening for a moment every few seconds; the darkness lasts
// only the frames an effect renews it.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "components/explosions/game_effect_component.h"

class GameEffectSystem : public ZEF::ComponentUpdator<GameEffectComponent, GameEffectSystem, 0>,
                         public MessageListener<GameEffectComponent, Message_DamageAboutToBeApplied>,
                         public MessageListener<GameEffectComponent, Message_DamageAboutToBeReceived>,
                         public MessageListener<GameEffectComponent, Message_Kick>,
                         public MessageListener<GameEffectComponent, Message_Shot>
{
public:
    // Listens for entities about to be destroyed, so that an owner does not stay tinted.
    GameEffectSystem(ZEF::EventManager* events, ZEF::EntityManager* entities);
    ~GameEffectSystem() override;

    int32_t GetUpdateOrder() const override { return 51; }
    void PreUpdate() override;
    void PostUpdate() override;
    bool UpdateWhenEmpty() override { return mTeleportFlash > 0.0f || mDarknessShown; }
    void UpdateComponent(ZEF::Entity* entity, GameEffectComponent* component);
    void OnEntityDestroying(ZEF::Entity* entity) override;
    float GetTeleportFlash() const { return mTeleportFlash; }
    float GetBlindness() const { return mBlindness; }

    void OnMessage(ZEF::Entity* entity, GameEffectComponent* component,
                   Message_DamageAboutToBeApplied* message) override;
    void OnMessage(ZEF::Entity* entity, GameEffectComponent* component,
                   Message_DamageAboutToBeReceived* message) override;
    void OnMessage(ZEF::Entity* entity, GameEffectComponent* component, Message_Kick* message) override;
    void OnMessage(ZEF::Entity* entity, GameEffectComponent* component, Message_Shot* message) override;

private:
    // Teleports the owner; a moved player gets the flash.
    void Teleport(ZEF::Entity* owner, GameEffectComponent& c);

    float mTeleportFlash = 0.0f;
    float mBlindness = 0.0f;     // the strongest blindness of this frame, 0 to 1
    bool mDarknessShown = false; // the overlay was written dark and must be cleared once it lapses
};

// [SECTION] The frame's work (game_effect_ticks.cpp)
// The tick of the effect's kind on its owner for frame `now` (`platform_frame` spreads the periodic
// work over owners); kinds without a tick do nothing.
void TickGameEffect(ZEF::EntityManager& manager, ZEF::Entity* effect_entity, GameEffectComponent& c,
                    ZEF::Entity* owner, int32_t now, int32_t platform_frame);
// The TELEPATHY tick (game_effect_telepathy.cpp): eyes over the creatures a player cannot see yet.
void TickTelepathy(ZEF::EntityManager& manager, ZEF::Entity* owner);
// The FARTS tick: the effect's "fart" emitter puffs in noisy bursts.
void TickFarts(ZEF::EntityManager& manager, ZEF::Entity* effect_entity, GameEffectComponent& c, int32_t now);
// The INVISIBILITY tick (game_effect_invisibility.cpp).
void TickInvisibility(ZEF::EntityManager& manager, GameEffectComponent& c, ZEF::Entity* owner, int32_t now);
// The cooldown frames after an invisible owner attacks or is hit: the tunable for a player, a fifth of
// it otherwise.
int32_t InvisibilityCooldownFrames(const ZEF::Entity* effect_entity);
