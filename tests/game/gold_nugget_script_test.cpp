// The shipped gold nugget pays itself: on its pick-up its own script puts its worth into the picker's
// wallet, held at the largest amount a wallet keeps, and kills the nugget. A picker without a wallet gets
// nothing and the nugget stays.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_types_items.h"
#include "components/status/wallet_component.h"
#include "components/status/wallet_valuable_component.h"
#include "script_world_fixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

class GoldNuggetScript : public ScriptWorldFixture
{
protected:
    ZEF::Entity* Nugget()
    {
        return LoadEntity("data/entities/items/goldnugget.xml", GetGlobalEntityManager(), {100.0f, 100.0f});
    }
    void PickUp(ZEF::Entity* nugget, ZEF::Entity* picker)
    {
        Message_ItemPickUp picked;
        picked.item_name = "Gold nugget";
        picked.entity_item = EntityRegistry::AddEntity(nugget);
        picked.entity_pickupper = EntityRegistry::AddEntity(picker);
        GetGlobalEntityManager()->SendMessage(picker, &picked);
        GetGlobalEntityManager()->SendMessage(nugget, &picked);
    }
};

TEST_F(GoldNuggetScript, ItsWorthGoesIntoThePickersWalletAndTheNuggetIsGone)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    ZEF::Entity* player = manager->CreateEntity();
    auto* wallet = new WalletComponent();
    wallet->money = 5;
    manager->AddComponent(player, wallet, true);

    const int32_t most = std::numeric_limits<int32_t>::max();
    const struct
    {
        int32_t before;
        int32_t after;
    } cases[] = {{5, 15}, {most - 3, most}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        wallet->money = c.before;
        ZEF::Entity* nugget = Nugget();
        ASSERT_NE(nugget, nullptr);
        PickUp(nugget, player);
        EXPECT_EQ(wallet->money, c.after);
        EXPECT_NE(nugget->mKillState, 0);
    }

    // A worth edited below nothing pays nothing (once the wallet went to -1500).
    wallet->money = 40;
    ZEF::Entity* debt = Nugget();
    manager->GetFirstComponent<WalletValuableComponent>(debt)->money_value = -1500;
    PickUp(debt, player);
    EXPECT_EQ(wallet->money, 40);
    EXPECT_NE(debt->mKillState, 0);

    ZEF::Entity* walletless = manager->CreateEntity();
    ZEF::Entity* kept = Nugget();
    PickUp(kept, walletless);
    EXPECT_EQ(kept->mKillState, 0);
}

} // namespace
