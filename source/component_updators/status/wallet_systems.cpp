/*
 * Compares the money at each update with the amount stored by the last one and, during infinite
 * gold, turns a gain into a leap towards the 32-bit maximum.
 */
#include "component_updators/status/wallet_systems.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/queries/entity_queries.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMaxMoney = std::numeric_limits<int32_t>::max();
// A step that lands this close to the maximum pins the wallet there.
constexpr double kPinFrom = 2147483135.0;
constexpr double kRaceShare = 0.05;

} // namespace

bool IsInfiniteGoldHappening(ZEF::EntityManager* manager)
{
    ZEF::Entity* world_state = manager ? GetWorldStateEntity(manager) : nullptr;
    const auto* state = world_state ? manager->GetFirstComponent<WorldStateComponent>(world_state) : nullptr;
    return state && state->INFINITE_GOLD_HAPPENING;
}

void StepWallet(WalletComponent& wallet, bool infinite_gold)
{
    if (infinite_gold && wallet.money > wallet.mMoneyPrevFrame) {
        // Doubles keep the added 1 from overflowing at the maximum. A gain from 100 to 200 gives
        // 2147483446 * 0.05 + 201, cut to 107374373.
        const double above = static_cast<double>(wallet.money) + 1.0;
        const double x = (static_cast<double>(kMaxMoney) - above) * kRaceShare + above;
        if (x >= kPinFrom) {
            wallet.money = kMaxMoney;
            wallet.mHasReachedInf = true;
        } else {
            wallet.money = static_cast<int32_t>(x);
        }
    }
    // This holds after infinite gold has ended too, so anything spent is back at the next update.
    if (wallet.mHasReachedInf) {
        wallet.money = kMaxMoney;
    }
    // Stored after the leap, so that the leap itself does not count as a gain next time.
    wallet.mMoneyPrevFrame = wallet.money;
}

void WalletSystem::UpdateComponent(ZEF::Entity* /*entity*/, WalletComponent* component)
{
    StepWallet(*component, IsInfiniteGoldHappening(mEntityManager));
}
