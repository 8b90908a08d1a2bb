#pragma once
// WalletValuableComponent: marks an entity as worth an amount of money.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#define WALLET_VALUABLE_COMPONENT_MEMBERS(X) X(int, money_value, 10, kuvo::meta::Range(0, 100), "")

class WalletValuableComponent : public ZEF::Component
{
    ZEF_COMPONENT(WalletValuableComponent, WALLET_VALUABLE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(WalletValuableComponent);
