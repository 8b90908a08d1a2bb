// Route searches and the path-finding system over a painted grid: a request, the worker's run, the
// route in the mailbox and the walk along it; jumps near the camera only, goal snapping, budgets,
// unreachable goals, getting stuck and clearing the restrictions.

#include "component_updators/path_finding/path_finding_logic.h"
#include "components/creatures/animal_ai_component.h"
#include "gameplay_utils/contexts/debug_components_context.h"
#include "path_finding_fixture.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A search that accepts no end explores everything it may reach.
class NoEndLogic : public PathFindingLogic
{
public:
    bool IsAcceptableGoal(const grid::PathFindingNode*, const PathFindingJob&) const override
    {
        return false;
    }
};

using grid::PathFindingNode;

class PathFindingSearchTest : public PathFindingFixture
{
protected:
    // A floor, a wall three nodes high at x 240, the creature at x 200 and its goal beyond the wall.
    Creature WallScene(float camera_distance)
    {
        Floor();
        Paint(240, 228, 4, 12, kWall);
        SetCamera(200.0f + camera_distance, 236.0f);
        Creature w = Make(200.0f, 236.0f, &mLogic);
        w.c->can_fly = false;
        w.c->can_jump = true;
        w.c->input.has_goal = true;
        w.c->input.goal_x = 300;
        w.c->input.goal_y = 236;
        return w;
    }
    // Update, then the worker, until the system takes a result (at most `frames`).
    void UntilReceived(Creature& w, int32_t frames = 20)
    {
        Frame();
        for (int32_t i = 0; i < frames && w.c->waiting_for; ++i) {
            RunSearches();
            Frame();
        }
    }

    PathFindingLogic_Default mLogic;
};

TEST_F(PathFindingSearchTest, RouteOverAWallIsJumpedAndWalkedToArrival)
{
    Creature w = WallScene(0.0f);
    mSystem->mDebugDrawPath = true; // keeps the whole route as received
    Frame();
    EXPECT_EQ(w.c->mState, PathFindingComponentState::WAITING);
    EXPECT_TRUE(w.c->waiting_for);
    EXPECT_TRUE(w.c->input.can_jump);
    for (int32_t i = 0; i < 20 && w.c->waiting_for; ++i) {
        RunSearches();
        Frame();
    }
    ASSERT_FALSE(w.c->path.empty());
    EXPECT_EQ(mGrid.Resolve(w.c->path.front().node), mGrid.GetNodeAt(300, 236));
    EXPECT_EQ(mGrid.Resolve(w.c->debug_path.back().node), mGrid.GetNodeAt(200, 236));
    bool jump_starts = false;
    for (const PathFindingResultNode& entry : w.c->debug_path) {
        jump_starts = jump_starts || entry.jump_starts_here;
    }
    EXPECT_TRUE(jump_starts);
    // The drawn route goes to the debug interface's queue, each piece for one platform frame: the jump
    // as an arc of lines ending in an arrow, the other links as lines.
    std::vector<DebugEntryMark> marks;
    GetDebugComponentsContext().add_debug_entry = [&marks](const DebugEntryMark& m) { marks.push_back(m); };
    Frame();
    GetDebugComponentsContext() = DebugComponentsContext();
    ASSERT_FALSE(marks.empty());
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const int32_t expiry = (platform ? platform->GetFrameNum() : 0) + 1;
    int32_t arrows = 0;
    for (const DebugEntryMark& m : marks) {
        EXPECT_EQ(m.expiry_frame, expiry);
        EXPECT_TRUE(m.shape == 2 || m.shape == 3) << m.shape;
        arrows += m.shape == 2 ? 1 : 0;
        if (m.shape == 2) {
            EXPECT_EQ(m.colour[1], 0.5f) << "a jump's pieces are drawn pink";
        }
    }
    EXPECT_GE(arrows, 1);
    // Walked node by node: the creature is put on each next node in turn.
    for (int32_t i = 0; i < 200 && w.c->mState != PathFindingComponentState::ARRIVED; ++i) {
        const PathFindingNode* next = mGrid.Resolve(w.c->path_next_node.node);
        ASSERT_NE(next, nullptr);
        w.entity->SetPosition({static_cast<float>(grid::NodeX(next)), static_cast<float>(grid::NodeY(next))});
        Frame();
    }
    EXPECT_EQ(w.c->mState, PathFindingComponentState::ARRIVED);
    EXPECT_TRUE(w.c->path.empty());
}

TEST_F(PathFindingSearchTest, AtTheJumpDistanceFromTheCameraNoJumpIsSearched)
{
    Creature w = WallScene(400.0f);
    UntilReceived(w);
    EXPECT_FALSE(w.c->input.can_jump);
    EXPECT_TRUE(w.c->path.empty());
    EXPECT_EQ(w.c->mState, PathFindingComponentState::WAITING);
}

TEST_F(PathFindingSearchTest, GoalInsideAWallMovesUpOntoIt)
{
    Floor();
    Paint(240, 228, 4, 12, kWall);
    Creature w = Make(200.0f, 236.0f, &mLogic);
    w.c->can_walk = false; // a flyer reaches the top of the wall
    w.c->input.has_goal = true;
    w.c->input.goal_x = 242;
    w.c->input.goal_y = 236;
    UntilReceived(w);
    ASSERT_FALSE(w.c->path.empty());
    EXPECT_EQ(mGrid.Resolve(w.c->path.front().node), mGrid.GetNodeAt(240, 224));
}

TEST_F(PathFindingSearchTest, UnreachableGoalGivesAnEmptyRouteNeverAPartOne)
{
    Floor();
    Paint(280, 200, 40, 4, kWall); // a sealed box around the goal
    Paint(280, 204, 4, 36, kWall);
    Paint(316, 204, 4, 36, kWall);
    Creature w = Make(200.0f, 236.0f, &mLogic);
    w.c->input.has_goal = true;
    w.c->input.goal_x = 300;
    w.c->input.goal_y = 236;
    w.c->mNextClearDontApproachListFrame = 1000000; // the empty result is taken, not asked again at once
    UntilReceived(w);
    EXPECT_FALSE(w.c->waiting_for);
    EXPECT_TRUE(w.c->path.empty());
}

TEST_F(PathFindingSearchTest, SearchOverTheBudgetResumesNextFrameAndPostsOnce)
{
    // A closed room of 40 x 40 nodes explored whole by a flyer that accepts no end.
    Paint(100, 96, 168, 4, kWall);
    Paint(100, 264, 168, 4, kWall);
    Paint(100, 100, 4, 164, kWall);
    Paint(264, 100, 4, 164, kWall);
    NoEndLogic never;
    PathFindingInput in;
    in.receiver_id = ThreadMessageMailbox<PathFindingResultMessage>::Get().RegisterReceiver();
    in.start_x = 180;
    in.start_y = 180;
    in.can_fly = true;
    in.cost_of_flying = 20.0f;
    in.search_depth_max = 100000;
    in.logic = &never;
    mSearches->QueueJob(in);
    RunSearches();
    EXPECT_EQ(mSearches->GetRunQueueSize(), 1u);
    EXPECT_TRUE(TakeMessages(in.receiver_id).empty());
    int32_t messages = 0;
    for (int32_t i = 0; i < 10; ++i) {
        RunSearches();
        messages += static_cast<int32_t>(TakeMessages(in.receiver_id).size());
    }
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(mSearches->GetRunQueueSize(), 0u);
    // Every node the search touched is clean again.
    EXPECT_FALSE(mGrid.GetNodeAt(180, 180)->HasSearch(grid::kPathOpen | grid::kPathClosed));
    ThreadMessageMailbox<PathFindingResultMessage>::Get().RemoveReceiver(in.receiver_id);
}

// The worker's run ends by blanking the debug pixels while they are switched on, and leaves them alone
// while they are off.
TEST_F(PathFindingSearchTest, TheWorkersRunClearsTheDebugPixelsOnlyWhileTheyAreOn)
{
    Floor();
    mGrid.SetVirtualResolution(400, 300);
    auto painted = [&] {
        mGrid.PaintDebugPixels(0, 0);
        return std::count(mGrid.GetDebugPixels().begin(), mGrid.GetDebugPixels().end(), 0u) <
               static_cast<std::ptrdiff_t>(mGrid.GetDebugPixels().size());
    };
    for (int32_t enabled : {1, 0}) {
        mGrid.mDebugPixelsEnabled = enabled;
        ASSERT_TRUE(painted()) << enabled;
        const std::vector<uint32_t> before = mGrid.GetDebugPixels();
        RunSearches();
        const bool blank = std::all_of(mGrid.GetDebugPixels().begin(), mGrid.GetDebugPixels().end(),
                                       [](uint32_t p) { return p == 0u; });
        if (enabled > 0) {
            EXPECT_TRUE(blank);
        } else {
            EXPECT_EQ(mGrid.GetDebugPixels(), before);
        }
    }
}

TEST_F(PathFindingSearchTest, TheSameRequestGivesTheSameRouteEveryTime)
{
    Floor();
    Paint(240, 228, 4, 12, kWall);
    PathFindingInput in;
    in.receiver_id = ThreadMessageMailbox<PathFindingResultMessage>::Get().RegisterReceiver();
    in.start_x = 200;
    in.start_y = 236;
    in.goal_x = 300;
    in.goal_y = 236;
    in.has_goal = true;
    in.can_walk = true;
    in.can_jump = true;
    in.gravity = 600.0f;
    in.jump_speed = 200.0f;
    in.initial_jump_lob = 1.0f;
    in.initial_jump_max_distance_x = 100.0f;
    in.initial_jump_max_distance_y = 80.0f;
    in.search_depth_max = 20;
    in.search_distance_max = 1500;
    in.logic = &mLogic;
    mSearches->QueueJob(in);
    mSearches->QueueJob(in);
    std::deque<PathFindingResultMessage> messages;
    for (int32_t i = 0; i < 20 && messages.size() < 2; ++i) {
        RunSearches();
        for (PathFindingResultMessage& m : TakeMessages(in.receiver_id)) {
            messages.push_back(std::move(m));
        }
    }
    ASSERT_EQ(messages.size(), 2u);
    ASSERT_FALSE(messages[0].path.empty());
    ASSERT_EQ(messages[0].path.size(), messages[1].path.size());
    for (size_t i = 0; i < messages[0].path.size(); ++i) {
        EXPECT_EQ(messages[0].path[i].node.node_index, messages[1].path[i].node.node_index) << i;
        EXPECT_EQ(messages[0].path[i].jump_velocity_x, messages[1].path[i].jump_velocity_x) << i;
    }
    ThreadMessageMailbox<PathFindingResultMessage>::Get().RemoveReceiver(in.receiver_id);
}

TEST_F(PathFindingSearchTest, HeldStillTheCreatureDropsItsRouteOnFrame61AndAvoidsTheSide)
{
    Floor();
    Creature w = Make(200.0f, 236.0f, &mLogic);
    w.c->can_fly = false;
    w.c->input.has_goal = true;
    w.c->input.goal_x = 240;
    w.c->input.goal_y = 236;
    UntilReceived(w);
    ASSERT_GE(w.c->path.size(), 2u);
    // The start node is reached where the creature stands; the next one is to its right.
    int32_t frames = 0;
    while (!w.c->path_is_stuck && frames < 100) {
        Frame();
        frames += 1;
    }
    EXPECT_EQ(frames, 61);
    EXPECT_EQ(w.c->mState, PathFindingComponentState::IDLE);
    EXPECT_EQ(w.c->mTimesStuck, 1);
    const auto& restrictions = w.c->input.move_restrictions;
    ASSERT_EQ(restrictions.size(), 1u);
    const int64_t key = restrictions.begin()->first;
    EXPECT_EQ(restrictions.begin()->second, 1); // approached moving towards +x
    const int32_t nx = static_cast<int32_t>(key >> 32);
    EXPECT_EQ(nx, 204);

    // The next search does not enter that node from the left: along the floor there is no route.
    w.c->next_search_frame = 0;
    UntilReceived(w);
    EXPECT_TRUE(w.c->path.empty());
    EXPECT_FALSE(w.c->input.move_restrictions.empty());
}

TEST_F(PathFindingSearchTest, AfterSixDropsAnEmptyResultClearsTheRestrictionsAndAsksAgainAtOnce)
{
    Floor();
    Paint(280, 200, 40, 4, kWall);
    Paint(280, 204, 4, 36, kWall);
    Paint(316, 204, 4, 36, kWall);
    Creature w = Make(200.0f, 236.0f, &mLogic);
    w.c->input.has_goal = true;
    w.c->input.goal_x = 300;
    w.c->input.goal_y = 236;
    w.c->input.move_restrictions[1] = 3;
    w.c->mTimesStuck = 6;
    w.c->mNextClearDontApproachListFrame = 1000000;
    Frame();
    RunSearches();
    Frame();
    EXPECT_TRUE(w.c->input.move_restrictions.empty());
    EXPECT_EQ(w.c->mTimesStuck, 0);
    EXPECT_TRUE(w.c->waiting_for); // queued again in the same frame
}

TEST_F(PathFindingSearchTest, ACopiedReceiverWhoseQueueIsGoneRegistersAgain)
{
    Floor();
    Creature w = Make(200.0f, 236.0f, &mLogic);
    Frame();
    const int32_t first = w.c->job_result_receiver.mReceiverId;
    ASSERT_NE(first, 0);
    w.c->job_result_receiver.Unregister();
    w.c->waiting_for = false;
    w.c->next_search_frame = 0;
    Frame();
    EXPECT_NE(w.c->job_result_receiver.mReceiverId, first);
    EXPECT_TRUE(w.c->job_result_receiver.IsRegistered());
}

TEST_F(PathFindingSearchTest, NodeCostsFollowGroundAirAndWalls)
{
    Floor();
    PathFindingJob job;
    job.input.cost_of_flying = 1.0f;
    // In open air above open air (clearance 5 below): 1; the ground base is 1000.
    EXPECT_FLOAT_EQ(mSearches->NodeCost(mGrid.GetNodeAt(200, 100), job), 1.0f);
    EXPECT_FLOAT_EQ(mSearches->NodeCost(mGrid.GetNodeAt(200, 236), job), 1000.0f);
    // Just above the ground's neighbour ring: the node below has clearance 0.
    EXPECT_FLOAT_EQ(mSearches->NodeCost(mGrid.GetNodeAt(200, 232), job), 36.0f);
    // Inside the floor: solid, with solid nodes left and right.
    EXPECT_FLOAT_EQ(mSearches->NodeCost(mGrid.GetNodeAt(200, 240), job), 7000.0f);
    EXPECT_TRUE(mSearches->CanStandAt(mGrid.GetNodeAt(200, 236), true));
    EXPECT_FALSE(mSearches->CanStandAt(mGrid.GetNodeAt(200, 232), true));
}

TEST_F(PathFindingSearchTest, MoveRestrictionsRefuseOnlyTheMarkedDirections)
{
    PathFindingJob job;
    const PathFindingNode* to = mGrid.GetNodeAt(100, 100);
    job.input.move_restrictions[(int64_t{100} << 32) + 100] = 1 | 2;
    PathFindingLogic base;
    EXPECT_FALSE(base.CanMoveBetweenNodes(to, mGrid.GetNodeAt(96, 100), job));
    EXPECT_FALSE(base.CanMoveBetweenNodes(to, mGrid.GetNodeAt(104, 100), job));
    EXPECT_TRUE(base.CanMoveBetweenNodes(to, mGrid.GetNodeAt(100, 96), job));
    EXPECT_TRUE(base.CanMoveBetweenNodes(to, mGrid.GetNodeAt(100, 104), job));
    PathFindingLogic_RandomMove random;
    EXPECT_FALSE(random.AllowsFalling());
    EXPECT_FALSE(random.MoveQuery());
    EXPECT_TRUE(base.MoveQuery());
    PathFindingLogic_None none;
    EXPECT_FALSE(none.IsActive());
}

// The queries no search asks: the base's answers, the attempt hints, and the goal nodes and prey of the
// attacking and going-to logics.
TEST_F(PathFindingSearchTest, TheLogicsAnswerTheQueriesOutsideTheSearch)
{
    PathFindingLogic base;
    PathFindingLogic_None none;
    PathFindingLogic_Attacking attacking;
    PathFindingLogic_Goto go_to;
    PathFindingLogic_RandomMove random;
    impl::PathFindingLogic_LimbBoss_Hunt hunt;
    PathFindingComponent component;
    const PathFindingNode* some = mGrid.GetNodeAt(100, 100);
    const struct
    {
        const char* name;
        PathFindingLogic* logic;
        int32_t kind;
        bool finishes;
        int32_t count_hint;
    } logics[] = {{"base", &base, 0, false, 1000},         {"none", &none, 0, false, 1000},
                  {"attacking", &attacking, 2, true, 3},   {"goto", &go_to, 2, true, 10},
                  {"random move", &random, 1, true, 1000}, {"limb boss", &hunt, 1, true, 1000},
                  {"default", &mLogic, 1, true, 1000}};
    for (const auto& l : logics) {
        EXPECT_EQ(l.logic->mKind, l.kind) << l.name;
        EXPECT_EQ(l.logic->CanFinishRoute(some, component), l.finishes) << l.name;
        EXPECT_EQ(l.logic->GetCountHint(), l.count_hint) << l.name;
        EXPECT_TRUE(l.logic->NodeCheck(some, some)) << l.name;
        EXPECT_FALSE(l.logic->FlagQuery()) << l.name;
    }
    // The logic never searched with keeps the base's goal test.
    PathFindingJob job;
    EXPECT_TRUE(base.IsAcceptableGoal(some, job));
    EXPECT_TRUE(none.IsAcceptableGoal(some, job));
    PathFindingNode* found = nullptr;
    EXPECT_FALSE(base.FindGoalNode(100.0f, 236.0f, found));

    Floor();
    Paint(400, 160, 16, 80, kWall); // a pillar 80 pixels high on the floor
    EXPECT_TRUE(go_to.FindGoalNode(100.0f, 236.0f, found));
    EXPECT_EQ(found, mGrid.GetNodeAt(100, 236)) << "a free node is its own goal";
    EXPECT_TRUE(go_to.FindGoalNode(100.0f, 244.0f, found));
    EXPECT_EQ(found, mGrid.GetNodeAt(100, 236)) << "in the floor: the free node above";
    EXPECT_FALSE(go_to.FindGoalNode(404.0f, 230.0f, found)) << "deeper in the pillar than 32 pixels";

    EXPECT_FALSE(attacking.FindGoalNode(100.0f, 236.0f, found)) << "no marker around";
    mGrid.GetNodeAt(92, 236)->herd_id.store(3);
    mGrid.GetNodeAt(104, 236)->herd_id.store(4);
    mGrid.GetNodeAt(132, 236)->herd_id.store(5);
    EXPECT_TRUE(attacking.FindGoalNode(100.0f, 236.0f, found));
    EXPECT_EQ(found, mGrid.GetNodeAt(104, 236)) << "the nearest marked node";

    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* animal = entities->CreateEntity();
    auto* ai = new AnimalAIComponent();
    entities->AddComponent(animal, ai, true);
    ZEF::Entity* far_predator = entities->CreateEntity();
    far_predator->SetPosition({160.0f, 236.0f});
    entities->AddTag(far_predator, "predator");
    attacking.AcquirePrey(animal, mGrid.GetNodeAt(100, 236));
    EXPECT_EQ(ai->mGreatestPrey, 0u) << "the predator is beyond 16 pixels";
    ZEF::Entity* predator = entities->CreateEntity();
    predator->SetPosition({110.0f, 230.0f});
    entities->AddTag(predator, "predator");
    attacking.AcquirePrey(animal, mGrid.GetNodeAt(100, 236));
    EXPECT_EQ(EntityRegistry::GetEntity(ai->mGreatestPrey), predator);
    entities->DestroyEntity(animal);
    entities->DestroyEntity(far_predator);
    entities->DestroyEntity(predator);
}

} // namespace
