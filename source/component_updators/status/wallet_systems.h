#pragma once
// WalletSystem: the money of an entity. Others change it (shops take prices, gold is picked up); the
// system's own work is the infinite-gold race: while the world state says infinite gold is happening,
// each gain throws the money 5 % of the way to the 32-bit maximum, and once there it is pinned for good.
// WalletValuableSystem: the system of the worth of an entity (a gold nugget); it has no work and hears no
// message. The worth is paid by the valuable's own script when it is picked up. Main thread only.

#include "component_framework/component_updator.h"
#include "components/status/wallet_component.h"
#include "components/status/wallet_valuable_component.h"

class WalletSystem : public ZEF::ComponentUpdator<WalletComponent, WalletSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, WalletComponent* component);
};

class WalletValuableSystem : public ZEF::ComponentUpdator<WalletValuableComponent, WalletValuableSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};

// One update of the wallet while infinite gold is happening or not.
void StepWallet(WalletComponent& wallet, bool infinite_gold);
// Whether the world state's infinite-gold flag is set.
bool IsInfiniteGoldHappening(ZEF::EntityManager* manager);
