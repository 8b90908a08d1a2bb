// Systems that take a message and do nothing with it still stand in its handler list: a delivery that
// arrives already handled reaches only the first handler of the list, so the list's members decide
// where such a delivery ends.

#include "component_framework/event_manager.h"
#include "component_framework/message_handler.h"
#include "component_updators/sprites/sprite_stains_system.h"
#include "component_updators/sprites/torch_system.h"
#include "component_updators/world_props/game_log_system.h"
#include "support/global_entity_test.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

class SilentListenersTest : public GlobalEntityTest
{
};

template <typename M, typename System> bool ListsSystem(const System& system)
{
    const auto& list = MessageHandlerList<M>();
    const auto* handler = static_cast<const IMessageHandler<M>*>(&system);
    return std::find(list.begin(), list.end(), handler) != list.end();
}

TEST_F(SilentListenersTest, TheTorchTheStainsAndTheGameLogStandInTheirMessagesLists)
{
    auto torch = std::make_unique<TorchSystem>(GetGlobalEventManager(), GetGlobalEntityManager());
    auto stains = std::make_unique<SpriteStainsSystem>(GetGlobalEventManager(), GetGlobalEntityManager());
    auto log = std::make_unique<GameLogSystem>(GetGlobalEventManager(), GetGlobalEntityManager());
    EXPECT_TRUE(ListsSystem<Message_ThrowableItemUsed>(*torch));
    EXPECT_TRUE(ListsSystem<Message_DamageReceived>(*stains));
    EXPECT_TRUE(ListsSystem<Message_ItemPickUp>(*log));
}

} // namespace
