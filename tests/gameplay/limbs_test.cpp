// Limbs: the joint of a two-segment limb, the walking leg's footholds, the striking arm's choice of
// target and its jab, and the limb boss's path-finding set-up.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/limbs/ik_limb_attacker_system.h"
#include "component_updators/limbs/ik_limb_system.h"
#include "component_updators/limbs/ik_limb_walker_system.h"
#include "component_updators/limbs/limb_boss_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/creatures/herd_list.h"
#include "components/path_finding/path_finding_component.h"
#include "components/sprites/sprite_component.h"
#include "damage_fixture.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/path_finding/path_finding_node.h"
#include "utils/random/random.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Builds limbs, walking legs, striking arms and bosses from small helpers and calls each system's
// UpdateComponent directly on one entity and component, so a test decides which part moves in
// which frame. The helpers also call the systems' added-to-entity hooks by hand, after the
// component is attached.
class LimbFixture : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        GetDamageContext().entities = mEntities.get();
        // The boss test stands its boss at (40, 80) and expects a path node there, so the grid
        // needs this chunk before that update.
        mWorld->GetPathFindingGrid().InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
        mLimbs = std::make_unique<IKLimbSystem>(GetGlobalEventManager(), mEntities.get());
        mWalkers = std::make_unique<IKLimbWalkerSystem>(GetGlobalEventManager(), mEntities.get());
        mArms = std::make_unique<IKLimbAttackerSystem>(GetGlobalEventManager(), mEntities.get());
        mBosses = std::make_unique<LimbBossSystem>(GetGlobalEventManager(), mEntities.get());
        mLimbs->InitSelf();
        mWalkers->InitSelf();
        mArms->InitSelf();
        mBosses->InitSelf();
    }
    void TearDown() override
    {
        // Sprite components hold raw pointers to sprites owned by mSprites. The entities and their
        // deferred components must therefore go before mSprites is cleared.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mLimbs.reset();
        mWalkers.reset();
        mArms.reset();
        mBosses.reset();
        mSprites.clear();
        DamageFixture::TearDown();
    }
    // A limb entity at the root, a child of `body` when given; its sprites owned by the fixture.
    ZEF::Entity* Limb(Vec2f root, ZEF::Entity* body = nullptr, int32_t sprites = 0)
    {
        ZEF::Entity* e = mEntities->CreateEntity();
        e->SetPosition(root);
        if (body) {
            // The parent is joined before the hook below runs, because the hook starts the limb's
            // end at the parent's position. Joined later, the limb would not find its body at that
            // moment.
            body->AddChild(e);
        }
        auto* limb = new IKLimbComponent();
        mEntities->AddComponent(e, limb, false);
        mLimbs->OnComponentAddedToEntity(e, limb);
        for (int32_t i = 0; i < sprites; ++i) {
            auto* sprite = new SpriteComponent();
            // Each sprite is a heap object of its own, so the raw pointer given to the component
            // stays valid when the vector grows.
            mSprites.push_back(std::make_unique<as::Sprite>());
            sprite->mSprite = mSprites.back().get();
            // The width of 20 is what the joint test divides by when it works out the expected
            // scale of the upper piece.
            sprite->mSprite->texture_size = Vec2f(20.0f, 3.0f);
            mEntities->AddComponent(e, sprite, false);
        }
        return e;
    }
    IKLimbComponent* LimbOf(ZEF::Entity* e) { return mEntities->GetFirstComponent<IKLimbComponent>(e); }
    IKLimbWalkerComponent* Walker(ZEF::Entity* e)
    {
        // The entity need not have a limb. One test uses this to give a bare entity a walker and
        // look for the warning.
        auto* w = new IKLimbWalkerComponent();
        mEntities->AddComponent(e, w, false);
        mWalkers->OnComponentAddedToEntity(e, w);
        return w;
    }
    IKLimbAttackerComponent* Arm(ZEF::Entity* e)
    {
        auto* a = new IKLimbAttackerComponent();
        mEntities->AddComponent(e, a, false);
        mArms->OnComponentAddedToEntity(e, a);
        return a;
    }
    void Herd(ZEF::Entity* e, const std::string& name)
    {
        auto* genome = new GenomeDataComponent();
        // The name becomes an id at this point, so a test loads its relation table before it calls
        // this.
        genome->herd_id.value = Genome_GetHerdId(name);
        mEntities->AddComponent(e, genome, false);
    }

    std::vector<std::unique_ptr<as::Sprite>> mSprites;
    std::unique_ptr<IKLimbSystem> mLimbs;
    std::unique_ptr<IKLimbWalkerSystem> mWalkers;
    std::unique_ptr<IKLimbAttackerSystem> mArms;
    std::unique_ptr<LimbBossSystem> mBosses;
};

// [SECTION] The limb

TEST_F(LimbFixture, TheJointSitsWhereTheQuarterCirclesMeet)
{
    // An end position and the joint expected for it. The first joint fits two circles of radius
    // 10, a quarter of the length, centred a quarter and three quarters of the way along the limb,
    // at x 5 and 15: the square root of 100 - 25 is 8.660. The minus sign puts the joint on the
    // side of smaller y when the end lies to the right.
    struct Case
    {
        Vec2f end;
        Vec2f joint;
    };
    // Length 40 from the root (0, 0): within reach the joint stands 8.660 off the midpoint; at full
    // reach the circles touch; beyond it the limb is drawn straight through the midpoint.
    for (const Case& c : {Case{{20.0f, 0.0f}, {10.0f, -8.660254f}}, Case{{40.0f, 0.0f}, {20.0f, 0.0f}},
                          Case{{50.0f, 0.0f}, {25.0f, 0.0f}}, Case{{0.0f, 0.0f}, {0.0f, 0.0f}}}) {
        // Three sprites make the upper piece, the lower piece and the joint piece, in the order
        // they were added. The test reads them back in that order.
        ZEF::Entity* e = Limb(Vec2f(0.0f, 0.0f), nullptr, 3);
        IKLimbComponent* limb = LimbOf(e);
        limb->end_position = c.end;
        mLimbs->UpdateComponent(e, limb);
        std::vector<as::Sprite*> pieces;
        auto it = mEntities->GetComponentIterator<SpriteComponent>(e);
        while (SpriteComponent* s = it.NextEnabled()) {
            pieces.push_back(s->mSprite);
        }
        EXPECT_NEAR(pieces[1]->xform.position.x, c.joint.x, 1e-3f) << c.end.x;
        EXPECT_NEAR(pieces[1]->xform.position.y, c.joint.y, 1e-3f) << c.end.x;
        EXPECT_NEAR(pieces[2]->xform.position.x, c.joint.x, 1e-3f) << "the joint piece sits on the joint";
        // The upper piece is stretched from the root to the joint. In the first case that is the
        // square root of 100 + 75, about 13.23, plus the extra length, over the texture width of
        // 20. In the last case the distance is 0 and only the extra length is left.
        const float upper = std::hypot(c.joint.x, c.joint.y);
        EXPECT_NEAR(pieces[0]->xform.scale.x, (upper + limb->thigh_extra_lenght) / 20.0f, 1e-4f) << c.end.x;
        e->Kill();
    }
    Vec2f first;
    Vec2f second;
    // The result is the number of meeting points. Two equal circles share every point, yet the
    // answer is 0, which is also what a limb with its end on its root has to cope with.
    EXPECT_EQ(IntersectCircles(Vec2f(0.0f, 0.0f), 5.0f, Vec2f(0.0f, 0.0f), 5.0f, first, second), 0)
        << "the same circle has no meeting points";
}

TEST_F(LimbFixture, TheJointSideSlidesASixthOfTheGapAFrame)
{
    ZEF::Entity* e = Limb(Vec2f(0.0f, 0.0f), nullptr, 2);
    IKLimbComponent* limb = LimbOf(e);
    // The end lies to the left, which calls for the other joint side. The value goes from 0
    // towards 1 by a sixth of what is left: first 1/6, about 0.167, then 5/36 more, about 0.306.
    // Two sprites are enough, so the joint piece is optional.
    limb->end_position = Vec2f(-20.0f, 0.0f);
    mLimbs->UpdateComponent(e, limb);
    EXPECT_NEAR(limb->mJointSideInterpolation, 1.0f / 6.0f, 1e-5f);
    mLimbs->UpdateComponent(e, limb);
    EXPECT_NEAR(limb->mJointSideInterpolation, 1.0f / 6.0f + (5.0f / 6.0f) / 6.0f, 1e-5f);
}

TEST_F(LimbFixture, ALimbOnAChildStartsWithItsEndAtTheParent)
{
    ZEF::Entity* body = mEntities->CreateEntity();
    body->SetPosition(Vec2f(30.0f, 40.0f));
    ZEF::Entity* leg = Limb(Vec2f(35.0f, 45.0f), body);
    EXPECT_FLOAT_EQ(LimbOf(leg)->end_position.x, 30.0f);
    EXPECT_FLOAT_EQ(LimbOf(leg)->end_position.y, 40.0f);
}

// [SECTION] The walking leg

TEST_F(LimbFixture, TwoLegsOnFlatGroundKeepTheirSpreadButOnTheLastTry)
{
    // The rock fills x 0 to 511 and y 200 to 219, so a foot standing on it has a y of about 199.
    Fill(0, 200, 512, 20, "rock");
    struct Case
    {
        float spread;
        int32_t tries;
        bool planted;
    };
    // A spread of 6 is easily found. A spread of 1000 cannot be met on ground 512 cells wide, so
    // the foot is planted only because the last try drops the demand; with one try, the first is
    // already the last. With no tries nothing is searched and the leg stays loose.
    for (const Case& c :
         {Case{6.0f, 10, true}, Case{1000.0f, 10, true}, Case{1000.0f, 1, true}, Case{6.0f, 0, false}}) {
        // Seeding again inside the loop starts each case from the same random sequence, whatever
        // the case before it used up.
        SetFastRandSeed(7);
        ZEF::Entity* body = mEntities->CreateEntity();
        body->SetPosition(Vec2f(100.0f, 170.0f));
        ZEF::Entity* planted = Limb(Vec2f(100.0f, 170.0f), body);
        IKLimbWalkerComponent* a = Walker(planted);
        // The first leg is put down by hand: state 1 means planted, and mTarget is its foothold.
        // It is never updated here, so it stays a fixed neighbour for the searching leg to keep
        // away from.
        a->mTarget = Vec2f(100.0f, 199.0f);
        a->mState = 1;
        ZEF::Entity* searching = Limb(Vec2f(100.0f, 170.0f), body);
        IKLimbWalkerComponent* b = Walker(searching);
        b->ground_attachment_min_spread = c.spread;
        b->ground_attachment_max_tries = c.tries;
        // The old target is over 300 cells from the root and in the air, so it cannot serve as the
        // new foothold.
        b->mTarget = Vec2f(400.0f, 0.0f);
        b->mPrevCenterPosition = Vec2f(100.0f, 169.0f); // the body moves straight down
        mWalkers->UpdateComponent(searching, b);
        EXPECT_EQ(b->mState == 1, c.planted) << c.spread << " " << c.tries;
        // The distance is checked only for the spread of 6. With 1000 the accepted foothold is
        // nearer than asked.
        if (c.planted && c.spread < 100.0f) {
            EXPECT_GE(std::hypot(b->mTarget.x - a->mTarget.x, b->mTarget.y - a->mTarget.y), c.spread);
            EXPECT_NEAR(b->mTarget.y, 199.0f, 1.01f) << "the foot stands on the ground";
        }
        body->Kill();
        mEntities->DestroyAllEntities();
    }
}

TEST_F(LimbFixture, ThePlantedFootHoldsAndTheEndFollowsItAQuarterAFrame)
{
    Fill(0, 200, 512, 20, "rock");
    ZEF::Entity* leg = Limb(Vec2f(100.0f, 170.0f));
    IKLimbWalkerComponent* w = Walker(leg);
    // The foothold is about 31 cells from the root at (100, 170), within the limb's length of 40,
    // so the foot can hold.
    w->mTarget = Vec2f(110.0f, 199.5f);
    w->mState = 1;
    w->mPrevCenterPosition = leg->GetPosition();
    IKLimbComponent* limb = LimbOf(leg);
    limb->end_position = Vec2f(100.0f, 170.0f);
    mWalkers->UpdateComponent(leg, w);
    EXPECT_EQ(w->mState, 1);
    // The expectation reads mTarget after the update, so a small shift of the foothold does not
    // matter. With the target still at (110, 199.5), the end moves from (100, 170) to (102.5,
    // 177.375).
    EXPECT_NEAR(limb->end_position.x, 100.0f + (w->mTarget.x - 100.0f) * 0.25f, 1e-4f);
    EXPECT_NEAR(limb->end_position.y, 170.0f + (w->mTarget.y - 170.0f) * 0.25f, 1e-4f);

    // The hip has moved far away: the hold is lost.
    leg->SetPosition(Vec2f(300.0f, 100.0f));
    // The root is now more than 200 cells from the foothold, far beyond the limb's length, and the
    // leg returns to state 0 in this one update.
    mWalkers->UpdateComponent(leg, w);
    EXPECT_EQ(w->mState, 0);
}

TEST_F(LimbFixture, ALegWithoutALimbWarnsAndDoesNothing)
{
    ZEF::Entity* e = mEntities->CreateEntity();
    IKLimbWalkerComponent* w = Walker(e);
    w->mState = 1;
    // Takes away what was logged so far, so that the warning found below comes from this update.
    TakeLog();
    mWalkers->UpdateComponent(e, w);
    EXPECT_NE(TakeLog().find("IKLimbWalkerComponent requires an IKLimbComponent in the same entity"),
              std::string::npos);
    EXPECT_EQ(w->mState, 1);
}

// [SECTION] The striking arm

TEST_F(LimbFixture, TheArmRestsLeftOfItsRootAndSparesFriends)
{
    // Each row gives how one herd regards the others. The search below is given a limit of 85:
    // stilts regard pets at 90, which is still enough to be spared, and prey at 0, which is not.
    Genome_LoadFromText("x,stilts,kin,pets,prey\n"
                        "stilts,100,100,90,0\n"
                        "kin,100,100,100,100\n"
                        "pets,100,100,100,100\n"
                        "prey,0,0,0,100\n",
                        "relations.csv");
    ZEF::Entity* body = mEntities->CreateEntity();
    body->SetPosition(Vec2f(100.0f, 100.0f));
    Herd(body, "stilts");
    ZEF::Entity* arm = Limb(Vec2f(100.0f, 100.0f), body);
    IKLimbAttackerComponent* a = Arm(arm);
    mArms->UpdateComponent(arm, a);
    EXPECT_FLOAT_EQ(a->mTarget.x, 97.0f) << "no hostile about: the arm hangs 3 cells to the left";
    EXPECT_EQ(a->mState, 0);

    struct Case
    {
        const char* herd;
        bool attacked;
    };
    for (const Case& c : {Case{"stilts", false}, Case{"kin", false}, Case{"pets", false}, Case{"prey", true},
                          Case{nullptr, true}}) {
        // The target stands 20 cells from the arm, well within the search radius of 54, so only
        // the herd decides whether it is chosen. A target without a genome has no relation to
        // spare it and is attacked.
        ZEF::Entity* other = Mortal(1.0f, "mortal", Vec2f(120.0f, 100.0f));
        if (c.herd) {
            Herd(other, c.herd);
        }
        // The body is passed as the searcher because the herd is on the body; the arm entity has
        // no genome of its own.
        EXPECT_EQ(FindAttackTarget(*mEntities, 54.0f, body, arm->GetPosition(), "mortal", 85.0f) == other,
                  c.attacked)
            << (c.herd ? c.herd : "no genome");
        // Removed at once, so the next case has a single candidate and cannot find the one before
        // it.
        mEntities->DestroyEntity(other);
    }
}

TEST_F(LimbFixture, AStrikeEndsAtTheFirstTouchOrAfterTwentyFrames)
{
    for (bool touching : {true, false}) {
        ZEF::Entity* body = mEntities->CreateEntity();
        body->SetPosition(Vec2f(100.0f, 100.0f));
        ZEF::Entity* arm = Limb(Vec2f(100.0f, 100.0f), body);
        IKLimbAttackerComponent* a = Arm(arm);
        // A target right at the arm's end is touched by the first jab; one 30 cells off never is.
        ZEF::Entity* target = Mortal(10.0f, "mortal", Vec2f(touching ? 100.0f : 130.0f, 100.0f));
        a->mTargetEntity = EntityRegistry::AddEntity(target);
        // State 2 is the strike. It is entered by hand with its timer at 0, so the loop counts the
        // strike's frames from the first.
        a->mState = 2;
        a->mStateTimer = 0.0f;
        // For the miss, the end starts 70 cells from the target and the limb is only 1 long, so no
        // jab can reach it and the strike runs its full 20 frames.
        LimbOf(arm)->end_position = touching ? Vec2f(100.0f, 100.0f) : Vec2f(60.0f, 100.0f);
        LimbOf(arm)->length = touching ? 40.0f : 1.0f;
        int32_t frames = 0;
        // The bound of 100 frames ends the loop even if the arm never leaves state 2; the count of
        // 20 would then fail instead of the test hanging.
        while (a->mState == 2 && frames < 100) {
            mArms->UpdateComponent(arm, a);
            ++frames;
        }
        EXPECT_EQ(frames, touching ? 1 : 20) << touching;
        EXPECT_EQ(Model(target)->hp < 10.0f, touching);
        mEntities->DestroyAllEntities();
    }
}

// [SECTION] The limb boss

TEST_F(LimbFixture, TheBossSetsUpItsPathFinderForEachState)
{
    ZEF::Entity* e = mEntities->CreateEntity();
    auto* boss = new LimbBossComponent();
    mEntities->AddComponent(e, boss, false);
    // The boss has no PathFindingComponent yet. mStatePrev stays at -1, so the state still counts
    // as new once a finder is there.
    mBosses->UpdateComponent(e, boss);
    EXPECT_EQ(boss->mStatePrev, -1) << "without a path finder nothing changes";

    auto* finder = new PathFindingComponent();
    mEntities->AddComponent(e, finder, false);
    boss->state = 4;
    // The goal cell is the position cut towards zero: 10.7 gives 10 and -3.2 gives -3, where
    // rounding down would give -4. The target keeps the fractions.
    boss->mMoveToPositionX = 10.7f;
    boss->mMoveToPositionY = -3.2f;
    mBosses->UpdateComponent(e, boss);
    EXPECT_EQ(finder->input.goal_x, 10);
    EXPECT_EQ(finder->input.goal_y, -3);
    EXPECT_FLOAT_EQ(finder->input.target_x, 10.7f);
    EXPECT_FLOAT_EQ(finder->input.target_y, -3.2f);
    EXPECT_TRUE(finder->input.has_goal);
    EXPECT_TRUE(finder->mEnabled);
    EXPECT_EQ(finder->search_depth_max_no_goal, 180);
    EXPECT_EQ(boss->mStatePrev, 4);

    PathFindingLogic* go_to = finder->mLogic;
    boss->state = 3;
    // Three leftover nodes stand for an old route. Entering state 3 has to empty the path, switch
    // the finder off and swap its logic.
    finder->path.resize(3);
    e->SetPosition(Vec2f(40.0f, 80.0f));
    mBosses->UpdateComponent(e, boss);
    EXPECT_FALSE(finder->mEnabled);
    EXPECT_TRUE(finder->path.empty());
    EXPECT_GE(finder->path_next_node.node.node_index, 0) << "the route stops at the boss's own node";
    EXPECT_NE(finder->mLogic, go_to);

    PathFindingLogic* hunt = finder->mLogic;
    // No logic belongs to state 6, so the pointer stays as state 3 left it. The rest is still set:
    // the finder is switched on again, and the goal from state 4 is no longer there.
    boss->state = 6;
    mBosses->UpdateComponent(e, boss);
    EXPECT_EQ(finder->mLogic, hunt) << "an unknown state leaves the logic";
    EXPECT_TRUE(finder->mEnabled);
    EXPECT_FALSE(finder->input.has_goal);
}

} // namespace
