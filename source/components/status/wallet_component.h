/*
 * Pairs the current balance with a running total of what was spent, and keeps the previous frame's
 * balance to compare with.
 */
#pragma once
// WalletComponent: the money an entity carries and has spent.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// mHasReachedInf is a latch and is serialised like the balance, so it still holds after a load.
#define WALLET_COMPONENT_MEMBERS(X)                                                                          \
    X(int, money, 0, kuvo::meta::Range(0, 10000), "")                                                        \
    X(int, money_spent, 0, kuvo::meta::Plain(), "tracks how much money the player has spent")                \
    X(int, mMoneyPrevFrame, 0, kuvo::meta::Plain(), "HAX to give player towards infinite moneys")            \
    X(bool, mHasReachedInf, false, kuvo::meta::Plain(), "once it hits this value... keep it there")

class WalletComponent : public ZEF::Component
{
    ZEF_COMPONENT(WalletComponent, WALLET_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(WalletComponent);
