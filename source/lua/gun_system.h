#pragma once
// GunSystem: gives every gun holder (an entity with a GunComponent) a script state of its own with the gun
// functions and the gun script, and is the ability system's way into those states. Every call looks its
// script function up by name and runs it protected; a failure logs "Lua error in GunSystem: " (or the
// call's longer prefix) with the script's message and goes on as if the call returned nothing. The
// system also installs the collector of the gun action table. Main thread only.

#include "component_framework/component_updator.h"
#include "components/wands/gun_component.h"
#include "gameplay_utils/hooks/gun_script_host.h"

#include <functional>

struct lua_State;

inline constexpr const char* kGunScriptFile = "data/scripts/gun/gun.lua";

class GunSystem : public ZEF::ComponentUpdator<GunComponent, GunSystem, 0>, public IGunScriptHost
{
public:
    GunSystem(ZEF::EventManager* events, ZEF::EntityManager* entities);
    ~GunSystem() override;

    void OnComponentAddedToEntity(ZEF::Entity* entity, GunComponent* component) override;

    void AddExtraModifier(GunComponent& gun, const std::string& modifier) override;
    void StartShot(GunComponent& gun, float mana) override;
    void PlayPermanentCard(GunComponent& gun, const std::string& action_id) override;
    void DrawActions(GunComponent& gun, bool fire_at_once) override;
    std::optional<float> HandleReload(GunComponent& gun) override;
    void ClearDeck(GunComponent& gun, bool holder_is_player) override;
    void SetGun(GunComponent& gun, const AbilityComponent& ability) override;
    void AddCardToDeck(GunComponent& gun, const std::string& action_id, uint32_t item_uid,
                       int32_t uses_remaining, bool identified) override;
    void ChangeActionUsesRemaining(GunComponent& gun, uint32_t item_uid, int32_t uses_remaining) override;
    std::optional<int32_t> CallSlotDurabilityFunction(GunComponent& gun, const std::string& function,
                                                      int32_t deck_capacity) override;
};

// Makes the gun action table collect its actions with the action-collection script. The game calls it at
// world load (which also keeps the system in the program).
void InstallGunActionCollector();

// Calls the global `function` of the state with the arguments `push` leaves, protected; false (logged with
// the prefix) when it failed. With results > 0 the results stay on the stack for the caller to pop.
bool CallGunFunction(lua_State* state, const char* function, const std::function<int(lua_State*)>& push,
                     int results, const char* prefix);
