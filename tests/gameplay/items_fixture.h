/*
 * Runs the item code without the game's own loop. SetUp installs an item context whose callbacks
 * read mFrame and fill mSounds, then creates three systems on the entity manager of the base
 * fixture. Components made through Add are given to those systems at once, and the builders for
 * holders, wands and cards rest on it. Time moves only when a test moves it: Wait skips frames
 * without running anything, while ItemFrame advances one frame and runs the passes. Derived
 * fixtures must call the base SetUp first and the base TearDown last.
 */
#pragma once
// The item systems made by hand on a small cell world: the item, inventory and pick-up systems, the game's
// frame a member, and what the items say and play collected. Holders, wands, cards and plain items are
// built in code, tagged for where they run.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_pick_upper_system.h"
#include "component_updators/items/item_placement.h"
#include "component_updators/items/item_registry.h"
#include "component_updators/items/item_system.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "components/items/item_pick_upper_component.h"
#include "components/player/controls_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "physics_systems_fixture.h"

#include <memory>
#include <string>
#include <vector>

// Collects log lines so that a test can compare them. Only messages sent with an entity are kept;
// the form without one is ignored and leaves no trace in lines.
struct GameLogProbe : IMessageHandler<Message_GameLog>
{
    void HandleMessage(ZEF::Entity* /*entity*/, Message_GameLog* message) override
    {
        lines.push_back(message->message);
    }
    void HandleMessage(Message_GameLog* /*message*/) override {}
    std::vector<std::string> lines;
};

class ItemsFixture : public PhysicsSystemsFixture
{
protected:
    using Vec2 = kuvo::math::CVector2<float>;

    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        // Starts from a fresh context, so tunables changed by an earlier test do not carry over.
        // It has to come before the callbacks are set, or it would wipe them.
        GetItemContext() = ItemContext();
        GetItemContext().frame_number = [this]() { return mFrame; };
        // Only the event name is recorded, so tests can compare sounds as plain strings in the
        // order they were played.
        GetItemContext().play_event = [this](const std::string&, const std::string& event, bool, float,
                                             float) { mSounds.push_back(event); };
        // Joins key and parameter visibly instead of translating, which is why tests expect texts
        // such as "$log_equipped:$item_wand".
        GetItemContext().translate_with_param = [](const std::string& key, const std::string& parameter) {
            return key + ":" + parameter;
        };
        ClearUnlockedActions();
        mItems = std::make_unique<ItemSystem>(GetGlobalEventManager(), mEntities.get());
        mItems->InitSelf();
        mInventories = std::make_unique<Inventory2System>(GetGlobalEventManager(), mEntities.get());
        mInventories->InitSelf();
        mPickers = std::make_unique<ItemPickUpperSystem>(GetGlobalEventManager(), mEntities.get());
        mPickers->InitSelf();
    }
    void TearDown() override
    {
        // Entities and their deferred components go while the systems still exist; the systems are
        // released after that.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mItems.reset();
        mInventories.reset();
        mPickers.reset();
        // The callbacks hold a pointer to this fixture, so they must not stay in the shared
        // context once the test is over.
        GetItemContext() = ItemContext();
        ClearUnlockedActions();
        PhysicsSystemsFixture::TearDown();
    }

    // Creates a component, tags it and adds it to the entity. The tags are one comma list without
    // spaces: "a,b" adds "a" and then "b". A trailing comma would add an empty tag as well. They
    // are set before the component is added, so it arrives already tagged, and the systems receive
    // it before this returns.
    template <typename C> C* Add(ZEF::Entity* entity, const std::string& tags = "")
    {
        auto* component = new C();
        for (size_t start = 0; !tags.empty() && start <= tags.size();) {
            const size_t end = std::min(tags.find(',', start), tags.size());
            component->AddTag(tags.substr(start, end - start));
            start = end + 1;
        }
        mEntities->AddComponent(entity, component, true);
        HandAll();
        return component;
    }
    // Only these three kinds are handed over. A test that brings another system has to call
    // HandBuffer for its components itself.
    void HandAll()
    {
        HandBuffer<ItemComponent>(*mItems);
        HandBuffer<Inventory2Component>(*mInventories);
        HandBuffer<ItemPickUpperComponent>(*mPickers);
    }
    ZEF::Entity* Entity(const std::string& name = "", Vec2 at = Vec2(100.0f, 100.0f))
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        // Without a name the entity keeps the one it was created with.
        entity->mName = name.empty() ? entity->mName : name;
        entity->SetPosition(at);
        return entity;
    }
    // A holder with both containers; the player when tagged "player_unit".
    ZEF::Entity* Holder(bool player, Vec2 at = Vec2(100.0f, 100.0f))
    {
        ZEF::Entity* holder = Entity("holder", at);
        if (player) {
            mEntities->AddTag(holder, "player_unit");
        }
        Add<Inventory2Component>(holder);
        Add<ItemPickUpperComponent>(holder);
        Add<ControlsComponent>(holder);
        // The containers are ordinary child entities recognised by name. Quick and Full look for
        // exactly these two names, so other code finds them the same way.
        holder->AddChild(Entity(kQuickInventoryName));
        holder->AddChild(Entity(kFullInventoryName));
        return holder;
    }
    ZEF::Entity* Quick(ZEF::Entity* holder)
    {
        return ZEF::FindChildEntityByName(holder, kQuickInventoryName);
    }
    ZEF::Entity* Full(ZEF::Entity* holder) { return ZEF::FindChildEntityByName(holder, kFullInventoryName); }
    // A wand: its item part runs in the world, its ability in the hand.
    ZEF::Entity* Wand(Vec2 at = Vec2(100.0f, 100.0f))
    {
        ZEF::Entity* wand = Entity("wand", at);
        mEntities->AddTag(wand, "wand");
        // The two parts are meant to be on in different places, so at a given moment one of them
        // may be disabled. Tests therefore look them up with the calls that include disabled
        // components.
        Add<ItemComponent>(wand, "enabled_in_world");
        Add<AbilityComponent>(wand, "enabled_in_hand")->use_gun_script = true;
        return wand;
    }
    ZEF::Entity* Card(const std::string& action_id, Vec2 at = Vec2(100.0f, 100.0f))
    {
        ZEF::Entity* card = Entity("card", at);
        Add<ItemComponent>(card, "enabled_in_world");
        // The action part is tagged for all three places, unlike the item part, which is tagged
        // for the world alone.
        Add<ItemActionComponent>(card, "enabled_in_world,enabled_in_hand,enabled_in_inventory")->action_id =
            action_id;
        return card;
    }
    ZEF::Entity* Plain(Vec2 at = Vec2(100.0f, 100.0f))
    {
        ZEF::Entity* item = Entity("plain", at);
        Add<ItemComponent>(item, "enabled_in_world");
        return item;
    }
    ItemComponent* Item(ZEF::Entity* entity)
    {
        // The item part is tagged for the world only, so a lookup of enabled components could miss
        // it while the item is carried.
        return mEntities->GetFirstComponentIncludingDisabled<ItemComponent>(entity);
    }
    Inventory2Component* Inventory(ZEF::Entity* holder)
    {
        return mEntities->GetFirstComponent<Inventory2Component>(holder);
    }
    // Items lie in the world only after their pick-up delay.
    void Wait(int32_t frames) { mFrame += frames; }
    // The frame's item passes in their update order.
    void ItemFrame()
    {
        // The frame advances first, so that a press recorded for the next frame is current when
        // the passes run. Deferred deletes are flushed last, once no pass needs the components any
        // more.
        mFrame += 1;
        mInventories->Update(1.0f / 60.0f);
        mPickers->Update(1.0f / 60.0f);
        mItems->Update(1.0f / 60.0f);
        ZEF::FlushDeferredComponentDeletes();
    }

    // The frame number the item code sees, through the context callback.
    int32_t mFrame = 1000;
    std::vector<std::string> mSounds;
    std::unique_ptr<ItemSystem> mItems;
    std::unique_ptr<Inventory2System> mInventories;
    std::unique_ptr<ItemPickUpperSystem> mPickers;
};
