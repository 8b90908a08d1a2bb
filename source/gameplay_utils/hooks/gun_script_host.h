#pragma once
// IGunScriptHost: the calls of the ability system into a gun holder's script state. The script host (one
// layer up) implements it and installs itself; without a host a wand shot draws nothing. Every call runs
// its script function protected and logs a failure; HandleReload gives nothing after one.

#include <cstdint>
#include <optional>
#include <string>

class AbilityComponent;
class GunComponent;

class IGunScriptHost
{
public:
    virtual ~IGunScriptHost() = default;
    virtual void AddExtraModifier(GunComponent& gun, const std::string& modifier) = 0;
    virtual void StartShot(GunComponent& gun, float mana) = 0;
    virtual void PlayPermanentCard(GunComponent& gun, const std::string& action_id) = 0;
    virtual void DrawActions(GunComponent& gun, bool fire_at_once) = 0;
    // The wand's mana after the shot; nothing when the script failed.
    virtual std::optional<float> HandleReload(GunComponent& gun) = 0;
    virtual void ClearDeck(GunComponent& gun, bool holder_is_player) = 0;
    virtual void SetGun(GunComponent& gun, const AbilityComponent& ability) = 0;
    virtual void AddCardToDeck(GunComponent& gun, const std::string& action_id, uint32_t item_uid,
                               int32_t uses_remaining, bool identified) = 0;
    // The card's new use count, after it recharged.
    virtual void ChangeActionUsesRemaining(GunComponent& gun, uint32_t item_uid, int32_t uses_remaining) = 0;
    // The integer result of the script's global function called with the deck capacity; nothing when the
    // call failed.
    virtual std::optional<int32_t> CallSlotDurabilityFunction(GunComponent& gun, const std::string& function,
                                                              int32_t deck_capacity) = 0;
};

void SetGunScriptHost(IGunScriptHost* host);
IGunScriptHost* GetGunScriptHost();
