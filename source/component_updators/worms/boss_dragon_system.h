#pragma once
// BossDragonSystem: the deep dragon, a long chain of sprite parts that flies through air and rock alike
// (only unloaded parts of the world stop it). It hunts the closest "player_unit" that is not of its herd
// by a script of twenty timed phases, 1,730 frames a cycle: circling its target at a swinging radius,
// charging it, diving below it, rising far above it, spitting two embers a frame and, once a cycle, a
// spray of ten rays a frame. It bites every "mortal" creature its head touches, gives each part that is
// not emissive a hit box (and fires only once it has hit boxes), opens and shuts its mouth, and throws
// debris with a shake where its head enters or leaves the ground. Without a target it flies to random
// points around where it last saw one. Main thread, update order 100.

#include "component_framework/component_updator.h"
#include "components/creatures/boss_dragon_component.h"

#include <vector>

class SpriteComponent;

// One entry of the phase script: its kind of goal and attack, its length, and its mouth command.
struct BossDragonPhase
{
    int32_t type = 0;
    int32_t frames = 0;
    int32_t mouth = 0; // 0 none, 1 open, 2 shut
};
inline constexpr int32_t kBossDragonPhaseCount = 20;
const BossDragonPhase& GetBossDragonPhase(int32_t index);

class BossDragonSystem : public ZEF::ComponentUpdator<BossDragonComponent, BossDragonSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;

    void UpdateComponent(ZEF::Entity* entity, BossDragonComponent* boss);
    // A new random goal (any cell) around the last place a target was seen alive; the target is dropped.
    // After 20 missed tries the old goal stays.
    static void PickRandomTarget(ZEF::Entity* entity, BossDragonComponent& boss);

private:
    ZEF::Entity* CheckTarget(ZEF::Entity* entity, BossDragonComponent& boss, ZEF::Entity* target,
                             int32_t frame);
    void Attack(ZEF::Entity* entity, const BossDragonComponent& boss, int32_t type);

    // The body parts of the dragon in hand, kept so that a frame allocates nothing for them.
    std::vector<SpriteComponent*> mParts;
};
