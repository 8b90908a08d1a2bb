#pragma once
// AnimalAISystem: the minds of the creatures that carry an AnimalAIComponent. A creature is always in
// one of 22 AI states; a state may be pushed over the current one for a number of frames (0: no limit)
// and, when its time is over, the interrupted state resumes with the frames it had left. Each state is
// an entry of a process-wide table: its update, its transition (told on push and on pop), three flags
// and the path-finding logic its creature searches with while it is current.
//
// Every frame, for each creature: an expired state pops, the preferred job is kept and a creature that
// strayed is sent home, the creature looks for prey and threats, and the current state runs. States
// steer only through the creature's controls, its path finder, animations, sounds, particles, damage
// records and projectiles; the platforming and path-finding systems move it.
//
// Main thread only, update order 100; the message handlers run when the messages are sent. Frames are
// the game's frame number, except jump spacing, which counts platform frames.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_world.h"
#include "components/creatures/ai_attack_component.h"
#include "components/creatures/animal_ai_component.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AnimalAISystem;
class ISpriteAnimator;
class PathFindingLogic;

// The tunable of that name: frames without attacks after a teleport (60 unless the tunables change it).
extern int TELEPORT_ATTACK_COOLDOWN_FRAMES;

namespace AnimalAIStateId {
enum Enum : int32_t {
    Idling = 0,
    RandomMove = 1,
    Wandering = 2,
    Eating = 3,
    RaisingHead = 4,
    PreparingJump = 5,
    MoveNearTarget = 6,
    Peeing = 7,
    Defecating = 8,
    Alert = 9,
    Landing = 10,
    TakingFireDamage = 11,
    EscapingPrey = 12,
    AttackingMelee = 13,
    AttackingMeleeDash = 14,
    AttackingRanged = 15,
    AttackingRangedMulti = 16,
    Escaping = 17,
    JobDefault = 18,
    JobGoto = 19,
    JobHelpOtherEntity = 20,
    GoNearHome = 21,
};
inline constexpr int32_t kCount = 22;
} // namespace AnimalAIStateId

// What a transition function is told: the state has just been popped, or is about to be pushed.
enum class AnimalAIStateExitKind : int32_t { POPPED = 0, PUSHED = 1 };

struct AiStateInfo
{
    std::string name;
    std::function<void(AnimalAISystem&, ZEF::Entity*, AnimalAIComponent*)> update;
    std::function<void(AnimalAISystem&, ZEF::Entity*, AnimalAIComponent*, AnimalAIStateExitKind)> transition;
    bool release_run_on_pop = true;
    bool is_job = false;
    bool senses_creatures = false;
    // Owned by the table for the life of the program.
    PathFindingLogic* logic = nullptr;
};

// What the game gives the animals: the running game's sprite animator (not owned; null: no animation
// plays) and, from the layers above this one, an entity's named sound (unset: silence).
struct AnimalAIHooks
{
    ISpriteAnimator* animator = nullptr;
    std::function<void(ZEF::Entity* entity, const std::string& event)> play_entity_sound;
    // Keeps the entity's audio loop of that tag playing at the intensity this frame.
    std::function<void(ZEF::Entity* entity, const std::string& tag, float intensity)> play_tagged_loop;
};
void SetAnimalAIHooks(AnimalAIHooks hooks);

class AnimalAISystem : public ZEF::ComponentUpdator<AnimalAIComponent, AnimalAISystem, 0>,
                       public MessageListener<AnimalAIComponent, Message_DamageReceived>,
                       public MessageListener<AnimalAIComponent, Message_CollisionWithCell>,
                       public MessageListener<AnimalAIComponent, Message_NamedEvent>,
                       public MessageListener<AnimalAIComponent, Message_Teleported>
{
public:
    AnimalAISystem(ZEF::EventManager* events, ZEF::EntityManager* entities);

    // Builds the state table (once per process: the table and its logics outlive every world, since
    // path finders and their search jobs point at the logics).
    void InitSelf() override;
    void InitStateTable();
    void OnComponentAddedToEntity(ZEF::Entity* entity, AnimalAIComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, AnimalAIComponent* component);

    // [SECTION] The state stack
    void PushState(ZEF::Entity* entity, AnimalAIComponent* c, int32_t state, int32_t duration);
    void PopState(ZEF::Entity* entity, AnimalAIComponent* c);
    bool ClearJob(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateJobAndHome(ZEF::Entity* entity, AnimalAIComponent* c);
    bool KeepJobStateAlive(ZEF::Entity* entity, AnimalAIComponent* c, int32_t state);
    void ApplyPathFindingLogic(ZEF::Entity* entity, AnimalAIComponent* c, PathFindingLogic* logic);
    // The table entry of the id (0..21), or null.
    static const AiStateInfo* GetStateInfo(int32_t state);
    // The id of the state name; -1 for a name that is no state.
    static int32_t GetStateIdByName(const std::string& name);

    // [SECTION] Controls and small services
    // On every enabled controls component: left = direction < 0, right = direction > 0, up = jump (its
    // frame stamped when jumping).
    void SetControls(ZEF::Entity* entity, int32_t direction, bool jump);
    void SetAutoTurnAround(ZEF::Entity* entity, bool on);
    void SetRun(ZEF::Entity* entity, bool run);
    void SetFly(ZEF::Entity* entity, bool fly, float target_y);
    // -1 left held, +1 right held, 0 neither (of the first enabled controls component).
    int32_t GetMoveDirection(ZEF::Entity* entity);
    bool JumpToPosition(ZEF::Entity* entity, AnimalAIComponent* c, const kuvo::math::CVector2<float>& target);
    bool JumpWithVelocity(ZEF::Entity* entity, AnimalAIComponent* c,
                          const kuvo::math::CVector2<float>& velocity);
    int32_t GetHerdId(ZEF::Entity* entity);
    bool IsPredator(ZEF::Entity* entity);
    // The animator of the hooks, or null.
    ISpriteAnimator* GetSpriteAnimator() const;
    int32_t PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority);
    void StopAnimation(ZEF::Entity* entity, const std::string& name);
    void PlaySound(ZEF::Entity* entity, const std::string& event);
    void PlayTaggedLoop(ZEF::Entity* entity, const std::string& tag, float intensity);
    void ResetMovementArea(ZEF::Entity* entity, AnimalAIComponent* c);
    int32_t Frame() const;

    // [SECTION] Sensing (animal_ai_detection.cpp)
    void DetectCreatures(ZEF::Entity* entity, AnimalAIComponent* c);

    // [SECTION] Messages (animal_ai_messages.cpp)
    void OnMessage(ZEF::Entity* entity, AnimalAIComponent* c, Message_DamageReceived* message) override;
    void OnMessage(ZEF::Entity* entity, AnimalAIComponent* c, Message_CollisionWithCell* message) override;
    void OnMessage(ZEF::Entity* entity, AnimalAIComponent* c, Message_NamedEvent* message) override;
    void OnMessage(ZEF::Entity* entity, AnimalAIComponent* c, Message_Teleported* message) override;

    // [SECTION] Idle, wandering and bodily states (animal_ai_bodily_states.cpp)
    void UpdateIdling(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateRandomMove(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateWandering(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateEating(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateRaisingHead(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdatePeeing(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateDefecating(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateAlert(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateLanding(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateTakingFireDamage(ZEF::Entity* entity, AnimalAIComponent* c);
    void DefaultStateTransition(ZEF::Entity* entity, AnimalAIComponent* c, AnimalAIStateExitKind kind);

    // [SECTION] Jumps (animal_ai_jump.cpp)
    void UpdatePreparingJump(ZEF::Entity* entity, AnimalAIComponent* c);
    void PreparingJumpTransition(ZEF::Entity* entity, AnimalAIComponent* c, AnimalAIStateExitKind kind);

    // [SECTION] Melee and dash (animal_ai_melee.cpp)
    void UpdateAttackingMelee(ZEF::Entity* entity, AnimalAIComponent* c);
    void AttackingMeleeTransition(ZEF::Entity* entity, AnimalAIComponent* c, AnimalAIStateExitKind kind);
    void UpdateAttackingMeleeDash(ZEF::Entity* entity, AnimalAIComponent* c);
    void AttackingMeleeDashTransition(ZEF::Entity* entity, AnimalAIComponent* c, AnimalAIStateExitKind kind);
    void DoMeleeHit(ZEF::Entity* entity, AnimalAIComponent* c, float damage, float reach);

    // [SECTION] Ranged attacks (animal_ai_ranged.cpp)
    void UpdateAttackingRanged(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateAttackingRangedMulti(ZEF::Entity* entity, AnimalAIComponent* c);
    void AttackingRangedTransition(ZEF::Entity* entity, AnimalAIComponent* c, AnimalAIStateExitKind kind);
    void DoRangedAttack(ZEF::Entity* entity, AnimalAIComponent* c, AIAttackComponent& attack);
    // Shows the "laser_sight" sprite as a flickering beam from just ahead of the muzzle to the target or
    // the first solid cell before it; with wobble its end sways up and down.
    void DrawLaserSight(ZEF::Entity* entity, const kuvo::math::CVector2<float>& muzzle,
                        const kuvo::math::CVector2<float>& target, bool wobble);
    // Turns the attack's aim angle (and the "gun" sprite) towards the target at the attack's speed;
    // whether it already pointed close enough to fire.
    bool TurnGun(ZEF::Entity* entity, AIAttackComponent& attack,
                 const kuvo::math::CVector2<float>& to_target);

    // [SECTION] Paths and the movement states that aim the path finder (animal_ai_paths.cpp)
    void FollowPath(ZEF::Entity* entity, AnimalAIComponent* c, int32_t direction);
    void DoPathCleanupExplosion(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateJobGoto(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateMoveNearTarget(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateGoNearHome(ZEF::Entity* entity, AnimalAIComponent* c);
    // Whether the path finder's next node resolves and its route is not empty.
    bool IsPathUsable(ZEF::Entity* entity);
    // Whether the path finder's next node resolves to a node of the liquid class.
    bool IsNextNodeLiquid(ZEF::Entity* entity);

    // [SECTION] The attack decision (animal_ai_attack_choice.cpp)
    void TryStartAttack(ZEF::Entity* entity, AnimalAIComponent* c, bool follow, bool allow_ranged,
                        bool allow_melee, bool allow_dash);

    // [SECTION] Fleeing states (animal_ai_escapes.cpp)
    void UpdateEscapingPrey(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateEscaping(ZEF::Entity* entity, AnimalAIComponent* c);

    // [SECTION] Jobs (animal_ai_jobs.cpp)
    void UpdateJobDefault(ZEF::Entity* entity, AnimalAIComponent* c);
    void UpdateJobHelpOtherEntity(ZEF::Entity* entity, AnimalAIComponent* c);

    // [SECTION] Carried items (animal_ai_items.cpp)
    // Fires the last-carried ranged weapon at a living prey (quick inventory before the full one), or
    // throws away a used-up one; true when an item took the frame.
    bool TryUseItems(ZEF::Entity* entity, AnimalAIComponent* c);

private:
    // The found entities of both detection queries, reused so that a detection allocates nothing.
    std::vector<ZEF::Entity*> mFoundEntities;
};

// The state ids by name, as the table registers them.
const std::map<std::string, int32_t>& GetAnimalAIStateNames();
// ai_state as the table can serve it: a value outside 0..21 from a file or a script becomes Idling.
int32_t CurrentAnimalState(AnimalAIComponent* c);

// The squared gap between the two entities' hit boxes; the largest float when either has none.
float HitboxGapSquared(ZEF::EntityManager* manager, ZEF::Entity* a, ZEF::Entity* b);
// A random point of the entity's first enabled hit box; its position without one.
kuvo::math::CVector2<float> RandomPointInHitbox(ZEF::EntityManager* manager, ZEF::Entity* entity);
// The n-th enabled AIAttackComponent of the entity (from 0; disabled ones are not counted), so that the
// attack decision and the attack state agree on the number.
AIAttackComponent* NthEnabledAttackComponent(ZEF::EntityManager* entities, ZEF::Entity* entity, int32_t n);
// Whether the path-finding grid has no blocking node on the line: with solid_any any node holding a
// solid cell blocks, else only a node nearly full of solid cells (more than 14 of its 16). Without a
// grid (no world) nothing blocks.
bool IsAnimalLineOfSightClear(const kuvo::math::CVector2<float>& from, const kuvo::math::CVector2<float>& to,
                              bool solid_any);
// An angle wrapped into [0, 2π) (fmod, so that any finite angle ends at once; not finite gives 0), and
// the signed shortest turn from a to b.
float WrapAngle(float angle);
float AngleDifference(float a, float b);

class AIAttackSystem : public ZEF::ComponentUpdator<AIAttackComponent, AIAttackSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};
