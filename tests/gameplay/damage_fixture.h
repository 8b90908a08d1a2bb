/*
 * Gives the damage and creature tests a small cell world in which time moves only when a test
 * changes the frame member. The set-up empties the shared damage context, ties the clock to that
 * member, hooks up the sound list and then builds the damage system. Helpers make entities with
 * hit points, give them game effects as children and run the contact gather. The probes keep the
 * messages sent during a test, so amounts and order can be compared. The tear-down empties the
 * context again, since its hooks point into the fixture.
 */
#pragma once
// A cell world with the damage model system made by hand on it, the game's frame clock a member, the
// sounds played collected, and probes of the damage and death messages.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/damage/damage_model_system.h"
#include "components/damage/damage_model_component.h"
#include "components/explosions/game_effect_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "physics_systems_fixture.h"

#include <memory>
#include <string>
#include <vector>

// A probe only has to be alive to receive: tests declare one and read it afterwards. The three
// lists grow together, so one index means the same message in all of them.
struct ReceivedProbe : IMessageHandler<Message_DamageReceived>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_DamageReceived* message) override
    {
        descriptions.push_back(message->damage_message);
        amounts.push_back(message->damage);
        bits.push_back(message->damage_type_bit_field);
    }
    std::vector<std::string> descriptions;
    std::vector<float> amounts;
    std::vector<int> bits;
};

struct DeathProbe : IMessageHandler<Message_Death>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_Death* message) override
    {
        messages.push_back(message->damage_message);
    }
    std::vector<std::string> messages;
};

class DamageFixture : public PhysicsSystemsFixture
{
protected:
    using Vec2 = kuvo::math::CVector2<float>;

    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        // Hooks and settings left by another test are dropped before this test's own are put in,
        // so the order matters.
        GetDamageContext() = DamageContext();
        // The address is handed over, not the value: code that reads the clock sees each change a
        // test makes to the member.
        GetPhysicsContext().game_frame = &mFrame;
        GetDamageContext().play_entity_event = [this](ZEF::Entity*, const std::string& name) {
            mSounds.push_back(name);
        };
        mSystem = std::make_unique<DamageModelSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        // The base is taken down while the damage system still exists, and the context is emptied
        // last, because its sound hook holds this fixture.
        PhysicsSystemsFixture::TearDown();
        mSystem.reset();
        GetDamageContext() = DamageContext();
    }
    ZEF::Entity* Mortal(float hp, const std::string& tags = "", Vec2 at = Vec2(100.5f, 100.5f))
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition(at);
        if (!tags.empty()) {
            mEntities->AddTag(entity, tags);
        }
        auto* model = new DamageModelComponent();
        model->hp = hp;
        // The maximum equals the starting hit points, so healing cannot lift the entity above the
        // number the test gave.
        model->max_hp = hp;
        mEntities->AddComponent(entity, model, true);
        HandBuffer<DamageModelComponent>(*mSystem);
        return entity;
    }
    DamageModelComponent* Model(ZEF::Entity* entity)
    {
        return mEntities->GetFirstComponent<DamageModelComponent>(entity);
    }
    // The effect sits on a child entity of its own, which is where the damage code looks for an
    // entity's effects.
    GameEffectComponent* GiveEffect(ZEF::Entity* entity, GAME_EFFECT::Enum kind)
    {
        ZEF::Entity* child = mEntities->CreateEntity();
        entity->AddChild(child);
        auto* effect = new GameEffectComponent();
        effect->effect = kind;
        mEntities->AddComponent(child, effect, true);
        return effect;
    }
    Damage Hit(ZEF::Entity* target)
    {
        Damage damage;
        damage.target = target;
        return damage;
    }
    void Gather(ZEF::Entity* entity)
    {
        DamageModelSystem::UpdateMaterialsGather(entity, Model(entity), mFrame);
        // An entity at rest is not gathered again for 20 frames; steps of 30 make sure that the
        // next call really looks.
        mFrame += 30;
    }

    int32_t mFrame = 100;
    std::vector<std::string> mSounds;
    std::unique_ptr<DamageModelSystem> mSystem;
};
