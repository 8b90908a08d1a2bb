// The animal AI's state table, its state stack, the job and home step and the small services the
// states share. It calls none of the files that use them: the per-creature frame that runs the states
// is animal_ai_frame.cpp.

#include "component_updators/creatures/animal_ai_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/controller_goomba_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/path_finding/path_finding_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/route_logics.h"
#include "gameplay_utils/services/creature_services.h"
#include "gameplay_utils/sprites/sprite_animation.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using AAS = AnimalAISystem;

// Frames a job state lives on past the current frame while it is still the job.
constexpr int32_t kJobKeepAliveFrames = 2;
// Frames of the trip home, and the share of the home range that starts it.
constexpr int32_t kGoHomeFrames = 240;
constexpr float kHomeShareWhileHunting = 0.95f;
constexpr float kHomeShareAfterHunt = 0.75f;
// Counted in game frames and compared strictly, so the nearer home limit applies from the 61st
// frame after an attack.
constexpr int32_t kFramesAfterAttackToRelax = 60;
// Frames of crouching before a jump, and the platform frames that must pass between two jumps.
constexpr int32_t kJumpPrepareFrames = 20;
constexpr int32_t kFramesBetweenJumps = 20;

// The entries are indexed directly by state id and the map leads from a name back to that id.
// Until built is set, GetStateInfo answers null for every id.
struct AnimalAIStateTableData
{
    std::array<AiStateInfo, AnimalAIStateId::kCount> entries;
    std::map<std::string, int32_t> names;
    bool built = false;
};

// One table serves the whole process, whichever system instance asks. As a function-local static
// it is constructed on first use, so it does not depend on the initialisation order of other
// globals.
AnimalAIStateTableData& AnimalStateTable()
{
    static AnimalAIStateTableData table;
    return table;
}

AnimalAIHooks& AnimalHooks()
{
    static AnimalAIHooks hooks;
    return hooks;
}

using AnimalStateUpdateFn = void (AAS::*)(ZEF::Entity*, AnimalAIComponent*);
using AnimalStateTransitionFn = void (AAS::*)(ZEF::Entity*, AnimalAIComponent*, AnimalAIStateExitKind);

// Fills one row. The id indexes a fixed array without a range check, so it must stay within 0 to
// kCount - 1. Running it again for the same id overwrites the row in place, so AiStateInfo
// pointers handed out earlier stay valid but show the new contents.
void AddAnimalState(AnimalAIStateTableData& table, RouteLogicKind logic, int32_t id, const char* name,
                    AnimalStateUpdateFn update, AnimalStateTransitionFn transition, bool release_run,
                    bool is_job, bool senses)
{
    table.names[name] = id;
    AiStateInfo& entry = table.entries[static_cast<size_t>(id)];
    entry.name = name;
    // The lambda holds just the member pointer and takes the system as an argument, so the
    // process-wide table is not tied to one AnimalAISystem instance.
    entry.update = [update](AAS& system, ZEF::Entity* e, AnimalAIComponent* c) { (system.*update)(e, c); };
    entry.transition = [transition](AAS& system, ZEF::Entity* e, AnimalAIComponent* c,
                                    AnimalAIStateExitKind k) { (system.*transition)(e, c, k); };
    entry.release_run_on_pop = release_run;
    entry.is_job = is_job;
    entry.senses_creatures = senses;
    entry.logic = RouteLogics().MakeRouteLogic(logic, 0.0f);
}

// The literal ids must match AnimalAIStateId, and each name is what preferred_job is looked up by.
// The three flags at the end of a row are, in order, release_run_on_pop, is_job and
// senses_creatures.
void BuildAnimalStateTable(AnimalAIStateTableData& t)
{
    constexpr RouteLogicKind kNoRoute = RouteLogicKind::kNone;
    const AnimalStateTransitionFn plain = &AAS::DefaultStateTransition;
    AddAnimalState(t, kNoRoute, 0, "Idling", &AAS::UpdateIdling, plain, true, false, true);
    AddAnimalState(t, RouteLogicKind::kRandomMove, 1, "RandomMove", &AAS::UpdateRandomMove, plain, true,
                   false, true);
    AddAnimalState(t, kNoRoute, 2, "Wandering", &AAS::UpdateWandering, plain, true, false, true);
    AddAnimalState(t, kNoRoute, 3, "Eating", &AAS::UpdateEating, plain, true, false, true);
    AddAnimalState(t, kNoRoute, 4, "RaisingHead", &AAS::UpdateRaisingHead, plain, true, false, false);
    AddAnimalState(t, kNoRoute, 5, "PreparingJump", &AAS::UpdatePreparingJump, &AAS::PreparingJumpTransition,
                   true, false, false);
    AddAnimalState(t, RouteLogicKind::kMoveNearTarget, 6, "MoveNearTarget", &AAS::UpdateMoveNearTarget, plain,
                   true, true, true);
    AddAnimalState(t, kNoRoute, 7, "Peeing", &AAS::UpdatePeeing, plain, true, false, true);
    AddAnimalState(t, kNoRoute, 8, "Defecating", &AAS::UpdateDefecating, plain, true, false, true);
    AddAnimalState(t, kNoRoute, 9, "Alert", &AAS::UpdateAlert, plain, true, false, false);
    AddAnimalState(t, kNoRoute, 10, "Landing", &AAS::UpdateLanding, plain, true, false, false);
    AddAnimalState(t, RouteLogicKind::kBurning, 11, "TakingFireDamage", &AAS::UpdateTakingFireDamage, plain,
                   true, false, false);
    // EscapingPrey, Escaping and GoNearHome are the rows that do not release run on pop, so a
    // creature leaving one of them carries its run control into the state that resumes.
    AddAnimalState(t, RouteLogicKind::kEscapingPrey, 12, "EscapingPrey", &AAS::UpdateEscapingPrey, plain,
                   false, false, true);
    AddAnimalState(t, kNoRoute, 13, "AttackingMelee", &AAS::UpdateAttackingMelee,
                   &AAS::AttackingMeleeTransition, true, false, false);
    AddAnimalState(t, kNoRoute, 14, "AttackingMeleeDash", &AAS::UpdateAttackingMeleeDash,
                   &AAS::AttackingMeleeDashTransition, true, false, false);
    AddAnimalState(t, kNoRoute, 15, "AttackingRanged", &AAS::UpdateAttackingRanged,
                   &AAS::AttackingRangedTransition, true, false, false);
    AddAnimalState(t, kNoRoute, 16, "AttackingRangedMulti", &AAS::UpdateAttackingRangedMulti,
                   &AAS::AttackingRangedTransition, true, false, false);
    AddAnimalState(t, RouteLogicKind::kEscaping, 17, "Escaping", &AAS::UpdateEscaping, plain, false, true,
                   true);
    AddAnimalState(t, RouteLogicKind::kDefault, 18, "JobDefault", &AAS::UpdateJobDefault, plain, true, true,
                   true);
    AddAnimalState(t, RouteLogicKind::kGoto, 19, "JobGoto", &AAS::UpdateJobGoto, plain, true, true, false);
    AddAnimalState(t, RouteLogicKind::kGoto, 20, "JobHelpOtherEntity", &AAS::UpdateJobHelpOtherEntity, plain,
                   true, true, true);
    AddAnimalState(t, RouteLogicKind::kMoveNearTarget, 21, "GoNearHome", &AAS::UpdateGoNearHome, plain, false,
                   false, true);
    t.built = true;
}

int32_t AnimalPlatformFrame()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetFrameNum() : 0;
}

} // namespace

void SetAnimalAIHooks(AnimalAIHooks hooks)
{
    // Replaces the whole set: a member left unset in the argument clears the one installed before.
    AnimalHooks() = std::move(hooks);
}

const std::map<std::string, int32_t>& GetAnimalAIStateNames()
{
    return AnimalStateTable().names;
}

// Repairs the component itself rather than just the returned value, so later direct reads of
// ai_state see Idling too.
int32_t CurrentAnimalState(AnimalAIComponent* c)
{
    if (c->ai_state < 0 || c->ai_state >= AnimalAIStateId::kCount) {
        c->ai_state = AnimalAIStateId::Idling;
    }
    return c->ai_state;
}

AnimalAISystem::AnimalAISystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ComponentUpdator(events, entities)
{
}

void AnimalAISystem::InitSelf()
{
    ComponentUpdator::InitSelf();
    InitStateTable();
}

// Every set-up rebuilds the entries with new logic objects; the ones they replace stay with the route
// logics' owner, since path finders and their searches may still point at them.
void AnimalAISystem::InitStateTable()
{
    BuildAnimalStateTable(AnimalStateTable());
}

const AiStateInfo* AnimalAISystem::GetStateInfo(int32_t state)
{
    const AnimalAIStateTableData& table = AnimalStateTable();
    if (!table.built || state < 0 || state >= AnimalAIStateId::kCount) {
        return nullptr;
    }
    return &table.entries[static_cast<size_t>(state)];
}

// Uses find rather than the index operator, which would insert an unknown name into the shared map
// with id 0, the id of Idling.
int32_t AnimalAISystem::GetStateIdByName(const std::string& name)
{
    const auto found = AnimalStateTable().names.find(name);
    return found == AnimalStateTable().names.end() ? -1 : found->second;
}

int32_t AnimalAISystem::Frame() const
{
    return GetPhysicsContext().GetGameFrame();
}

// Each creature rolls its own aggression within its configured range. Home is wherever the entity
// stands at this moment, so it has to be placed before the component is added.
void AnimalAISystem::OnComponentAddedToEntity(ZEF::Entity* entity, AnimalAIComponent* c)
{
    c->mAggression =
        LensValue<float>{RandomFloatBetween(c->aggressiveness_min, c->aggressiveness_max), 0.0f, -1};
    c->mHomePosition = entity->GetPosition();
}

// Ignores an unknown id and a push of the state that is already current, so a repeated push
// neither restarts nor extends it. Example: at frame 1000 a state timed to end at 1100 is
// interrupted for 60 frames. It is saved with 100 frames left, the new state ends at 1060, and a
// pop on that frame lets the old one run until 1160.
void AnimalAISystem::PushState(ZEF::Entity* entity, AnimalAIComponent* c, int32_t state, int32_t duration)
{
    const AiStateInfo* info = GetStateInfo(state);
    if (!info || state == c->ai_state) {
        return;
    }
    // It is the new state's transition that is told, not the interrupted one's. It runs before the
    // switch, so ai_state still names the state being interrupted.
    info->transition(*this, entity, c, AnimalAIStateExitKind::PUSHED);
    const int32_t frame = Frame();
    AnimalAIState interrupted;
    interrupted.state = c->ai_state;
    interrupted.frames_left = c->ai_state_timer - frame;
    c->mAiStateStack.push_back(interrupted);
    c->ai_state = state;
    c->mAiStateLastSwitchFrame = frame;
    // A timer of 0 means no limit, so a duration of 0 is stored as 0 and not as the current frame,
    // which would be a limit already reached.
    c->ai_state_timer = duration == 0 ? 0 : frame + duration;
}

// Ends the current state and resumes the top of the stack. With an empty stack the creature falls
// back to Idling without a limit, and that branch returns before the transition call and the
// switch-frame stamp.
void AnimalAISystem::PopState(ZEF::Entity* entity, AnimalAIComponent* c)
{
    // Turned back on at every pop, so a state that switched automatic turning off need not restore
    // it.
    SetAutoTurnAround(entity, true);
    const int32_t old = CurrentAnimalState(c);
    const AiStateInfo* info = GetStateInfo(old);
    if (info && info->release_run_on_pop) {
        SetRun(entity, false);
    }
    c->mAiStatePrev = old;
    if (c->mAiStateStack.empty()) {
        c->ai_state = AnimalAIStateId::Idling;
        c->ai_state_timer = 0;
        return;
    }
    const int32_t frame = Frame();
    // A copy, because the stack entry is removed before the transition runs. The transition
    // therefore sees a finished switch: ai_state is the resumed state, mAiStatePrev the one that
    // ended, and anything it pushes lands on a consistent stack.
    const AnimalAIState resumed = c->mAiStateStack.back();
    c->mAiStateLastSwitchFrame = frame;
    c->ai_state = resumed.state;
    c->ai_state_timer = frame + resumed.frames_left;
    c->mAiStateStack.pop_back();
    if (info) {
        info->transition(*this, entity, c, AnimalAIStateExitKind::POPPED);
    }
}

// Drops the job wherever it sits. A job on the stack unwinds the whole stack, including states
// above and below it; if only the current state is a job, one pop resumes what it interrupted.
// Example: with Idling and JobGoto stacked under PreparingJump, two pops pass through JobGoto and
// end in Idling. Returns false, with the recorded job untouched, when there was no job at all.
bool AnimalAISystem::ClearJob(ZEF::Entity* entity, AnimalAIComponent* c)
{
    // Taken before the loop because each PopState shrinks the stack.
    const size_t n = c->mAiStateStack.size();
    bool found = false;
    for (const AnimalAIState& entry : c->mAiStateStack) {
        const AiStateInfo* info = GetStateInfo(entry.state);
        found = found || (info && info->is_job);
    }
    if (found) {
        for (size_t i = 0; i < n; ++i) {
            PopState(entity, c);
        }
    }
    // After unwinding, the state from the bottom of the stack is current and may itself be a job;
    // popping it on an empty stack gives Idling.
    const AiStateInfo* current = GetStateInfo(c->ai_state);
    if (current && current->is_job) {
        PopState(entity, c);
    } else if (!found) {
        return false;
    }
    // Needed besides the release in PopState, since Escaping is a job whose row leaves run held.
    SetRun(entity, false);
    c->mCurrentJob = RtsUnitGoal();
    return true;
}

// Starts a preferred job once, when its id differs from the recorded one, then checks the distance
// from home. An unknown name gives -1: PushState ignores it, but -1 is recorded, so the same name
// is not tried again on each call.
void AnimalAISystem::UpdateJobAndHome(ZEF::Entity* entity, AnimalAIComponent* c)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    const int32_t frame = Frame();
    if (!c->preferred_job.empty()) {
        const int32_t id = GetStateIdByName(c->preferred_job);
        if (id != c->mCurrentJob.state) {
            // One frame is enough to start with: a job state stays current by having
            // KeepJobStateAlive renew its timer, and runs out once it is no longer the job.
            PushState(entity, c, id, 1);
            c->mCurrentJob.name = c->preferred_job;
            c->mCurrentJob.state = id;
            if (finder) {
                // The old route and its restrictions belonged to the previous goal, so they are
                // dropped and a new search is allowed from this frame on.
                finder->next_search_frame = frame;
                finder->path.clear();
                finder->input.move_restrictions.clear();
                finder->mState = PathFindingComponentState::IDLE;
            }
        }
    }
    // Written as a negated comparison so that NaN, like zero and negative distances, turns the
    // home limit off. A creature whose job is already GoNearHome needs no extra trip.
    if (!(c->max_distance_to_move_from_home > 0.0f) || c->mCurrentJob.state == AnimalAIStateId::GoNearHome) {
        return;
    }
    const Vec2f at = entity->GetPosition();
    const float dx = at.x - c->mHomePosition.x;
    const float dy = at.y - c->mHomePosition.y;
    const bool relaxed = c->ai_state == AnimalAIStateId::JobDefault &&
                         frame - c->mLastFrameAttackWasDone > kFramesAfterAttackToRelax;
    // With a range of 200 a creature may stray 190 while busy but just 150 once relaxed. One
    // standing 170 away is thus left alone during a fight and sent home when it has calmed down in
    // JobDefault.
    const float reach =
        c->max_distance_to_move_from_home * (relaxed ? kHomeShareAfterHunt : kHomeShareWhileHunting);
    // Comparing squares avoids a square root; a creature exactly at the limit stays.
    if (dx * dx + dy * dy <= reach * reach) {
        return;
    }
    // While GoNearHome is current this push does nothing, so the 240 frames are not restarted,
    // though the target below is still set again.
    PushState(entity, c, AnimalAIStateId::GoNearHome, kGoHomeFrames);
    if (finder) {
        finder->input.target_x = c->mHomePosition.x;
        finder->input.target_y = c->mHomePosition.y;
        // The table must be built by this point, as the entry is used without a null check.
        finder->mLogic = GetStateInfo(AnimalAIStateId::MoveNearTarget)->logic;
    }
}

// Renews the timer of whatever state is current, so it is meant to be called with the running
// state's own id. At frame 500 it moves the end to 502. When the job has changed it returns false
// and leaves the timer to run out.
bool AnimalAISystem::KeepJobStateAlive(ZEF::Entity* /*entity*/, AnimalAIComponent* c, int32_t state)
{
    if (state != c->mCurrentJob.state) {
        return false;
    }
    c->ai_state_timer = Frame() + kJobKeepAliveFrames;
    return true;
}

// A null logic leaves the path finder exactly as it was, including the logic of an earlier state.
void AnimalAISystem::ApplyPathFindingLogic(ZEF::Entity* entity, AnimalAIComponent* c, PathFindingLogic* logic)
{
    auto* finder = logic ? mEntityManager->GetFirstComponent<PathFindingComponent>(entity) : nullptr;
    if (!finder) {
        return;
    }
    finder->mLogic = logic;
    finder->mEnabled = c->mHasStartedAttacking;
    // The search depth follows whether prey is known, so it can change between calls even while
    // the logic stays the same.
    finder->search_depth_max_no_goal =
        c->mHasFoundPrey ? c->pathfinding_max_depth_has_target : c->pathfinding_max_depth_no_target;
}

// [SECTION] Controls and small services

void AnimalAISystem::SetControls(ZEF::Entity* entity, int32_t direction, bool jump)
{
    // Each call overwrites left, right and up together. A caller that wants to jump without losing
    // its heading has to pass the direction again, and a direction of 0 releases both sides.
    const int32_t frame = Frame();
    ZEF::ComponentIterator<ControlsComponent> it =
        mEntityManager->GetComponentIterator<ControlsComponent>(entity);
    while (ControlsComponent* controls = it.NextEnabled()) {
        controls->mButtonDownLeft = direction < 0;
        controls->mButtonDownRight = direction > 0;
        controls->mButtonDownUp = jump;
        if (jump) {
            controls->mButtonFrameUp = frame;
        }
    }
}

void AnimalAISystem::SetAutoTurnAround(ZEF::Entity* entity, bool on)
{
    if (auto* goomba = mEntityManager->GetFirstComponent<ControllerGoombaAIComponent>(entity)) {
        goomba->auto_turn_around_enabled = on;
    }
}

void AnimalAISystem::SetRun(ZEF::Entity* entity, bool run)
{
    SetControlsRunning(entity, run);
}

void AnimalAISystem::SetFly(ZEF::Entity* entity, bool fly, float target_y)
{
    SetControlsFlying(entity, fly, target_y, Frame());
}

int32_t AnimalAISystem::GetMoveDirection(ZEF::Entity* entity)
{
    auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    if (!controls) {
        return 0;
    }
    // Left wins if both buttons are down.
    return controls->mButtonDownLeft ? -1 : (controls->mButtonDownRight ? 1 : 0);
}

// Returns false, changing nothing, when the last jump is too recent or there is no path finder.
// After a jump at platform frame 300, requests are refused up to 320 and accepted from 321.
bool AnimalAISystem::JumpToPosition(ZEF::Entity* entity, AnimalAIComponent* c, const Vec2f& target)
{
    const int32_t platform_frame = AnimalPlatformFrame();
    if (platform_frame - c->mLastFrameJumped <= kFramesBetweenJumps) {
        return false;
    }
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    if (!finder) {
        return false;
    }
    // The jump fields are filled before the push because PushState calls PreparingJumpTransition
    // at once, before it returns.
    c->mNextJumpLob = finder->initial_jump_lob;
    c->mNextJumpTarget = target;
    c->mLastFrameJumped = platform_frame;
    c->mNextJumpHasVelocity = false;
    PushState(entity, c, AnimalAIStateId::PreparingJump, kJumpPrepareFrames);
    return true;
}

// Shares the spacing and the crouch with JumpToPosition, but the path finder is just required to
// exist and the stored lob is left as it was.
bool AnimalAISystem::JumpWithVelocity(ZEF::Entity* entity, AnimalAIComponent* c, const Vec2f& velocity)
{
    const int32_t platform_frame = AnimalPlatformFrame();
    if (platform_frame - c->mLastFrameJumped <= kFramesBetweenJumps) {
        return false;
    }
    if (!mEntityManager->GetFirstComponent<PathFindingComponent>(entity)) {
        return false;
    }
    // The same field carries a target point or a velocity; mNextJumpHasVelocity tells which, so
    // the two must be set together.
    c->mNextJumpTarget = velocity;
    c->mLastFrameJumped = platform_frame;
    c->mNextJumpHasVelocity = true;
    PushState(entity, c, AnimalAIStateId::PreparingJump, kJumpPrepareFrames);
    return true;
}

// An entity without genome data counts as herd 0.
int32_t AnimalAISystem::GetHerdId(ZEF::Entity* entity)
{
    auto* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(entity);
    return genome ? genome->herd_id.Get(Frame()) : 0;
}

ISpriteAnimator* AnimalAISystem::GetSpriteAnimator() const
{
    return AnimalHooks().animator;
}

// Without an animator the result is kNoAnimator, so a caller can tell that nothing was started.
int32_t AnimalAISystem::PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority)
{
    ISpriteAnimator* animator = GetSpriteAnimator();
    return animator ? animator->PlayAnimation(entity, name, priority) : ISpriteAnimator::kNoAnimator;
}

void AnimalAISystem::StopAnimation(ZEF::Entity* entity, const std::string& name)
{
    if (ISpriteAnimator* animator = GetSpriteAnimator()) {
        animator->StopAnimation(entity, name);
    }
}

void AnimalAISystem::PlaySound(ZEF::Entity* entity, const std::string& event)
{
    // Calling an empty std::function throws, hence the test; an unset hook simply means silence.
    if (AnimalHooks().play_entity_sound) {
        AnimalHooks().play_entity_sound(entity, event);
    }
}

void AnimalAISystem::PlayTaggedLoop(ZEF::Entity* entity, const std::string& tag, float intensity)
{
    if (AnimalHooks().play_tagged_loop) {
        AnimalHooks().play_tagged_loop(entity, tag, intensity);
    }
}

void AnimalAISystem::ResetMovementArea(ZEF::Entity* entity, AnimalAIComponent* c)
{
    ResetAnimalAIMovementArea(entity, *c, Frame());
}
