// The animal AI: the herd relation table and its reader, the state stack with its timers, the job and
// the way home, the choice of prey and threat, the melee blow, and the aim and multi-attack helpers.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "component_updators/path_finding/path_finding_logic.h"
#include "components/creatures/genome_data_component.h"
#include "components/creatures/herd_list.h"
#include "components/path_finding/path_finding_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/sprite_component.h"
#include "components/world_props/world_state_component.h"
#include "damage_fixture.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/services/path_services.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "grid/particles/grid_particles.h"
#include "grid/path_finding/path_finding_grid.h"
#include "support/test_paths.h"
#include "utils/random/random.h"

#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <typeinfo>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Relations: how the row herd regards the column herd.
constexpr const char* kHerdTable = "x,herd_a,herd_b,herd_c\n"
                                   "herd_a,100,0,50\n"
                                   "herd_b,0,100,150\n"
                                   "herd_c,20,100,100\n";

class HerdRelationsTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        InitEntitySystem(false);
        Genome_LoadFromText(kHerdTable, "relations.csv");
        TakeLog();
    }
    float Relation(const char* a, const char* b)
    {
        return Genome_GetHerdRelation(Genome_GetHerdId(a), Genome_GetHerdId(b));
    }
};

TEST_F(HerdRelationsTest, RelationsReadRowTowardsColumnAndTheWorldModifierShiftsAndClampsThem)
{
    EXPECT_FLOAT_EQ(Relation("herd_a", "herd_c"), 50.0f);
    EXPECT_FLOAT_EQ(Relation("herd_c", "herd_a"), 20.0f);
    // Without a world state the table's value stands, beyond 100 too.
    EXPECT_FLOAT_EQ(Relation("herd_b", "herd_c"), 150.0f);
    EXPECT_FLOAT_EQ(Genome_GetHerdRelation(-1, Genome_GetHerdId("herd_a")), 0.0f);

    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* world = entities->CreateEntity();
    entities->AddTag(world, "world_state");
    auto* state = new WorldStateComponent();
    state->global_genome_relations_modifier = -30.0f;
    entities->AddComponent(world, state, true);
    EXPECT_FLOAT_EQ(Relation("herd_c", "herd_a"), 0.0f);
    EXPECT_FLOAT_EQ(Relation("herd_a", "herd_c"), 20.0f);
    EXPECT_FLOAT_EQ(Relation("herd_b", "herd_c"), 100.0f);
    entities->DestroyEntity(world);
}

TEST_F(HerdRelationsTest, AHerdOutsideTheTableReadsZeroAndIsLoggedOnce)
{
    const int32_t stranger = Genome_GetHerdId("herd_stranger");
    EXPECT_EQ(TakeLog(), "Error! Genome herd_id( herd_stranger) didn't appear in genome_relations.csv\n");
    EXPECT_FLOAT_EQ(Genome_GetHerdRelation(stranger, Genome_GetHerdId("herd_a")), 0.0f);
    EXPECT_NE(TakeLog().find("herd id crash: "), std::string::npos);
    // The next load grows the table over it, with 0 where the file does not name it.
    Genome_LoadFromText(kHerdTable, "relations.csv");
    EXPECT_FLOAT_EQ(Genome_GetHerdRelationFromTable(stranger, Genome_GetHerdId("herd_a")), 0.0f);
    EXPECT_FLOAT_EQ(Relation("herd_a", "herd_c"), 50.0f);
    EXPECT_EQ(TakeLog(), "");
}

// A cell left empty in the last column or on the last line is taken silently and keeps its value; the
// rest of the table loads.
TEST_F(HerdRelationsTest, AnEmptyCellInTheLastColumnOrLineKeepsItsValue)
{
    Genome_LoadFromText("x,herd_a,herd_b,herd_c\nherd_a,7,8\nherd_b,1,2,3\nherd_c,4,5\n", "short.csv");
    EXPECT_EQ(TakeLog(), "");
    EXPECT_FLOAT_EQ(Relation("herd_a", "herd_b"), 8.0f);
    EXPECT_FLOAT_EQ(Relation("herd_a", "herd_c"), 50.0f); // empty: as it was
    EXPECT_FLOAT_EQ(Relation("herd_c", "herd_b"), 5.0f);
    EXPECT_FLOAT_EQ(Relation("herd_c", "herd_c"), 100.0f);
}

TEST_F(HerdRelationsTest, ARenamedRowIsReportedAndLeavesTheTableAsItWas)
{
    Genome_LoadFromText("x,herd_a,herd_b,herd_c\nherd_a,1,1,1\nherd_renamed,2,2,2\nherd_c,3,3,3\n",
                        "bad.csv");
    EXPECT_EQ(TakeLog(),
              "Error - bad.csv - line 2: herd 'herd_renamed' is not the column's 'herd_b': the herd "
              "table is refused whole\n");
    EXPECT_FLOAT_EQ(Relation("herd_a", "herd_c"), 50.0f);
}

TEST_F(HerdRelationsTest, ADamagedTableIsRefusedWholeWithItsLineAndTheTableStaysAsItWas)
{
    constexpr char kNulInAName[] = "x,herd_a,he\0rd\nherd_a,1,1\nhe\0rd,1,1\n";
    const struct
    {
        std::string text;
        const char* fault;
    } damaged[] = {
        {"", "no herds"},
        {"x,herd_a,herd_b\nherd_a,1,2\n", "line 2: herd '' is not the column's 'herd_b'"},
        {"x,herd_a,herd_b\nherd_a\nherd_b,3,4\n", "line 1: relation '' toward herd_a"},
        {"x,herd_a,herd_a\nherd_a,1,1\nherd_a,1,1\n", "line 2: herd name 'herd_a' is empty, not printable"},
        {"x,herd_a,herd_b\nherd_a,nan,1\nherd_b,1,1\n", "line 1: relation 'nan' toward herd_a"},
        {"x,herd_a,herd_b\nherd_a,1,inf\nherd_b,1,1\n", "line 1: relation 'inf' toward herd_b"},
        {"x,herd_a,herd_b\nherd_a,1,1\nherd_b,-1e30,1\n", "line 2: relation '-1e30' toward herd_a"},
        {"x,herd_a,herd_b\nherd_a,1,1\nherd_b,abc,1\n", "line 2: relation 'abc' toward herd_a"},
        {"x,herd_a,herd_b\nherd_a,1,12x\nherd_b,1,1\n", "line 1: relation '12x' toward herd_b"},
        {std::string(kNulInAName, sizeof(kNulInAName) - 1), "line 2: herd name 'he"},
        {"\x9a\x01\xff,\x02\n\x03", "line 1: herd name"},
    };
    for (const auto& table : damaged) {
        SCOPED_TRACE(table.fault);
        TakeLog();
        Genome_LoadFromText(table.text, "bad.csv");
        const std::string log = TakeLog();
        EXPECT_NE(log.find(std::string("Error - bad.csv - ") + table.fault), std::string::npos) << log;
        EXPECT_NE(log.find("the herd table is refused whole\n"), std::string::npos) << log;
        EXPECT_FLOAT_EQ(Relation("herd_a", "herd_c"), 50.0f);
    }
}

TEST(GenomeShippedTable, TheBuiltInCopyIsTheShippedFile)
{
    std::ifstream in(std::string(TOLVEK_DATA_DIR) + "/genome_relations.csv", std::ios::binary);
    std::stringstream shipped;
    shipped << in.rdbuf();
    EXPECT_EQ(shipped.str(), Genome_ShippedTableText());
}

TEST(GenomeText, PiecesAreTrimmedEmptyOnesDroppedAndExtraCellsReported)
{
    const GenomeTextTable table = ParseGenomeData(" x , p ,q\r\np,,5\nq,7, 8 , 9\n", "t.csv");
    ASSERT_EQ(table.size, 3);
    EXPECT_EQ(table.At(1, 0), "p");
    EXPECT_EQ(table.At(1, 1), "5"); // the two commas in a row give no piece: 5 moves one left
    EXPECT_EQ(table.At(2, 1), "");
    EXPECT_EQ(table.At(2, 2), "8");
}

// An animal AI on the damage fixture's world: the system by hand, the game frame the fixture's.
class AnimalAITest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        Genome_LoadFromText("x,ai_hunters,ai_quarry,ai_friends\n"
                            "ai_hunters,100,50,90\n"
                            "ai_quarry,0,100,0\n"
                            "ai_friends,90,0,100\n",
                            "animals.csv");
        SeedEngineRandom(2024);
        mAI = std::make_unique<AnimalAISystem>(GetGlobalEventManager(), mEntities.get());
        mAI->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mAI.reset();
        DamageFixture::TearDown();
    }
    AnimalAIComponent* Animal(ZEF::Entity* entity, const std::string& herd, float rank, bool predator)
    {
        Genome(entity, herd, rank, predator);
        auto* ai = new AnimalAIComponent();
        ai->can_fly = false;
        // A look-around turns to the own herd by chance; these tests look at other herds.
        ai->mNextFrameCanCallFriend = 1 << 30;
        mEntities->AddComponent(entity, ai, true);
        mAI->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<AnimalAIComponent>()));
        mAI->OnComponentAddedToEntity(entity, ai);
        return ai;
    }
    void Genome(ZEF::Entity* entity, const std::string& herd, float rank, bool predator)
    {
        auto* genome = new GenomeDataComponent();
        genome->herd_id.value = Genome_GetHerdId(herd);
        genome->food_chain_rank = rank;
        genome->is_predator = predator;
        mEntities->AddComponent(entity, genome, true);
    }
    ZEF::Entity* Creature(Vec2f at, const std::string& herd, float rank, bool predator)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition(at);
        mEntities->AddTag(entity, "mortal");
        Genome(entity, herd, rank, predator);
        return entity;
    }
    void Update(ZEF::Entity* entity, AnimalAIComponent* ai)
    {
        mAI->UpdateComponent(entity, ai);
        ++mFrame;
    }

    std::unique_ptr<AnimalAISystem> mAI;
};

TEST_F(AnimalAITest, APushedStatePopsAtTheFirstUpdateAfterItsTimeAndResumesWhatItInterrupted)
{
    ZEF::Entity* animal = mEntities->CreateEntity();
    AnimalAIComponent* ai = Animal(animal, "ai_hunters", 10.0f, true);
    ai->sense_creatures = false;
    mFrame = 1000;
    mAI->PushState(animal, ai, AnimalAIStateId::Alert, 24);
    EXPECT_EQ(ai->ai_state_timer, 1024);
    for (mFrame = 1000; mFrame <= 1024; ++mFrame) {
        mAI->UpdateComponent(animal, ai);
        ASSERT_EQ(ai->ai_state, AnimalAIStateId::Alert) << "frame " << mFrame;
    }
    mAI->UpdateComponent(animal, ai); // frame 1025
    EXPECT_EQ(ai->ai_state, AnimalAIStateId::Idling);
    EXPECT_EQ(ai->mAiStatePrev, AnimalAIStateId::Alert);
    // Idling had no time limit: it resumes with the frames it spent interrupted and pops at once.
    EXPECT_EQ(ai->ai_state_timer, 25);
    ++mFrame;
    mAI->UpdateComponent(animal, ai);
    EXPECT_EQ(ai->ai_state_timer, 0);
    EXPECT_TRUE(ai->mAiStateStack.empty());
    // Pushing the current state changes nothing.
    mAI->PushState(animal, ai, AnimalAIStateId::Idling, 50);
    EXPECT_EQ(ai->ai_state_timer, 0);
    EXPECT_TRUE(ai->mAiStateStack.empty());
}

// A second system (a new game in the same run) builds the table again: the same states with new logic
// objects, each entry its own, while the ones handed out before stay valid.
TEST_F(AnimalAITest, EverySetUpRebuildsTheTableWithItsOwnLogicObjects)
{
    std::array<PathFindingLogic*, AnimalAIStateId::kCount> before{};
    for (int32_t id = 0; id < AnimalAIStateId::kCount; ++id) {
        before[static_cast<size_t>(id)] = AnimalAISystem::GetStateInfo(id)->logic;
    }
    AnimalAISystem second(GetGlobalEventManager(), mEntities.get());
    second.InitSelf();
    std::set<PathFindingLogic*> seen;
    for (int32_t id = 0; id < AnimalAIStateId::kCount; ++id) {
        const AiStateInfo* entry = AnimalAISystem::GetStateInfo(id);
        ASSERT_NE(entry->logic, nullptr) << id;
        EXPECT_NE(entry->logic, before[static_cast<size_t>(id)]) << id;
        EXPECT_TRUE(seen.insert(entry->logic).second) << id;
        EXPECT_EQ(AnimalAISystem::GetStateIdByName(entry->name), id);
        // The replaced object is still alive: a path finder may still hold it.
        EXPECT_EQ(typeid(*entry->logic), typeid(*before[static_cast<size_t>(id)])) << id;
    }
    EXPECT_EQ(AnimalAISystem::GetStateInfo(AnimalAIStateId::JobGoto)->name, "JobGoto");
}

// A jump: the animal crouches for the 20 frames of PreparingJump without launching, and the state's end
// hands the controls the take-off velocity: one that carries it, under its own gravity, through the
// stored target, or the stored velocity itself. An animal without a path finder does not jump.
TEST_F(AnimalAITest, AnAnimalCrouchesForItsJumpAndTakesOffTowardsItsTargetAtTheEnd)
{
    const struct
    {
        bool has_velocity;
        bool path_finder;
    } cases[] = {{false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        ZEF::Entity* animal = mEntities->CreateEntity();
        animal->SetPosition(Vec2f(100.0f, 100.0f));
        AnimalAIComponent* ai = Animal(animal, "ai_hunters", 10.0f, true);
        ai->sense_creatures = false;
        if (c.path_finder) {
            auto* finder = new PathFindingComponent();
            finder->jump_speed = 160.0f;
            mEntities->AddComponent(animal, finder, true);
        }
        auto* platforming = new CharacterPlatformingComponent();
        platforming->pixel_gravity = 350.0f;
        mEntities->AddComponent(animal, platforming, true);
        auto* controls = new ControlsComponent();
        mEntities->AddComponent(animal, controls, true);
        ai->mNextJumpHasVelocity = c.has_velocity;
        ai->mNextJumpTarget = c.has_velocity ? Vec2f(30.0f, -90.0f) : Vec2f(140.0f, 90.0f);
        ai->mNextJumpLob = 1.0f;
        mFrame = 2000;
        mAI->PushState(animal, ai, AnimalAIStateId::PreparingJump, 20);
        for (; mFrame <= 2020; ++mFrame) {
            mAI->UpdateComponent(animal, ai);
            ASSERT_EQ(ai->ai_state, AnimalAIStateId::PreparingJump) << "frame " << mFrame;
            ASSERT_EQ(controls->mJumpVelocity.x, 0.0f) << "crouching, frame " << mFrame;
            ASSERT_EQ(controls->mJumpVelocity.y, 0.0f) << "crouching, frame " << mFrame;
        }
        mAI->UpdateComponent(animal, ai);
        ASSERT_NE(ai->ai_state, AnimalAIStateId::PreparingJump);
        const Vec2f v = controls->mJumpVelocity;
        if (!c.path_finder) {
            EXPECT_EQ(v.x, 0.0f) << "no path finder, no jump";
            EXPECT_EQ(v.y, 0.0f);
        } else if (c.has_velocity) {
            EXPECT_EQ(v.x, 30.0f);
            EXPECT_EQ(v.y, -90.0f);
        } else {
            // Thrown from (100, 100) under a gravity of 350 pixels a second squared, downwards: where it
            // has come 40 pixels east it is 10 pixels above where it started.
            ASSERT_GT(v.x, 0.0f);
            const float t = 40.0f / v.x;
            EXPECT_NEAR(v.y * t + 0.5f * 350.0f * t * t, -10.0f, 0.5f) << v.x << " " << v.y;
        }
        mEntities->DestroyEntity(animal);
    }
}

// Following a path: the animal walks towards the side its next node lies on, stands once it is within
// reach of a node straight above or below the one it came from, and jumps at a jump node once only.
TEST_F(AnimalAITest, AnAnimalWalksTowardsItsNextNodeStopsUnderItAndJumpsAtAJumpNodeOnce)
{
    grid::PathFindingGrid path_grid;
    path_grid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
    SetLivePathFindingGrid(&path_grid);
    ZEF::Entity* animal = mEntities->CreateEntity();
    animal->SetPosition(Vec2f(100.0f, 236.0f));
    AnimalAIComponent* ai = Animal(animal, "ai_hunters", 10.0f, true);
    auto* finder = new PathFindingComponent();
    finder->distance_to_reach_node_x = 4;
    mEntities->AddComponent(animal, finder, true);
    auto* body = new CharacterDataComponent();
    body->is_on_ground = true;
    mEntities->AddComponent(animal, body, true);
    mEntities->AddComponent(animal, new CharacterPlatformingComponent(), true);
    auto* controls = new ControlsComponent();
    mEntities->AddComponent(animal, controls, true);
    const auto node_at = [&](int32_t x, int32_t y) {
        PathFindingNodeHandle handle;
        path_grid.GetNodeIndexAt(x, y, handle);
        return handle;
    };
    const struct
    {
        const char* what;
        Vec2f to_next;
        bool previous_below; // the node before lies in the next node's column
        int32_t walking;     // -1 left, 0 standing, 1 right
    } cases[] = {{"a node to the east", {40.0f, -4.0f}, false, 1},
                 {"a node to the west", {-40.0f, 0.0f}, false, -1},
                 {"a node above, within reach", {2.0f, -20.0f}, true, 0},
                 {"a node above, out of reach", {6.0f, -20.0f}, true, 1}};
    for (const auto& c : cases) {
        const Vec2f at = animal->GetPosition();
        finder->path.assign(1, PathFindingResultNode{});
        finder->path_next_node = PathFindingResultNode{};
        finder->path_next_node.node =
            node_at(static_cast<int32_t>(at.x + c.to_next.x), static_cast<int32_t>(at.y + c.to_next.y));
        finder->path_previous_node =
            c.previous_below ? node_at(static_cast<int32_t>(at.x + c.to_next.x), static_cast<int32_t>(at.y))
                             : PathFindingNodeHandle{0, -1};
        finder->path_next_node_vector_to = c.to_next;
        finder->mState = PathFindingComponentState::FOLLOWING;
        mAI->UpdateJobGoto(animal, ai);
        EXPECT_EQ(controls->mButtonDownRight, c.walking > 0) << c.what;
        EXPECT_EQ(controls->mButtonDownLeft, c.walking < 0) << c.what;
    }
    // A jump node: the jump is asked for with the node's velocity, and not again from the same node.
    finder->path_next_node.is_jump = true;
    finder->path_next_node.jump_velocity_x = 50.0f;
    finder->path_next_node.jump_velocity_y = -120.0f;
    // Long after any jump before (jumps are at least 21 platform frames apart).
    constexpr int32_t kLongAgo = -1000;
    ai->mLastFrameJumped = kLongAgo;
    mAI->UpdateJobGoto(animal, ai);
    EXPECT_EQ(ai->ai_state, AnimalAIStateId::PreparingJump);
    EXPECT_TRUE(ai->mNextJumpHasVelocity);
    EXPECT_EQ(ai->mNextJumpTarget.x, 50.0f);
    EXPECT_EQ(ai->mNextJumpTarget.y, -120.0f);
    EXPECT_NE(ai->mLastFrameJumped, kLongAgo);
    ai->mLastFrameJumped = kLongAgo;
    mAI->UpdateJobGoto(animal, ai);
    EXPECT_EQ(ai->mLastFrameJumped, kLongAgo) << "one jump a node";
    SetLivePathFindingGrid(nullptr);
}

TEST_F(AnimalAITest, ThePreferredJobRunsAsAJobStateAndAStrayGoesHome)
{
    ZEF::Entity* animal = mEntities->CreateEntity();
    AnimalAIComponent* ai = Animal(animal, "ai_hunters", 10.0f, true);
    ai->sense_creatures = false;
    ai->preferred_job = "JobDefault";
    Update(animal, ai);
    EXPECT_EQ(ai->mCurrentJob.state, AnimalAIStateId::JobDefault);
    EXPECT_EQ(ai->mCurrentJob.name, "JobDefault");
    EXPECT_EQ(ai->mCurrentJob.extra_value, 0);
    EXPECT_EQ(ai->mCurrentJob.extra_value_2, 0);
    // The job ran in the same update (its timer renewed to 2 frames ahead) and, with no prey yet, sent
    // the animal roaming over it.
    EXPECT_EQ(ai->ai_state, AnimalAIStateId::RandomMove);
    ASSERT_EQ(ai->mAiStateStack.size(), 2u);
    EXPECT_EQ(ai->mAiStateStack.back().state, AnimalAIStateId::JobDefault);
    EXPECT_EQ(ai->mAiStateStack.back().frames_left, 2);

    struct HomeCase
    {
        float distance;
        bool goes_home;
    };
    for (const HomeCase& home : {HomeCase{96.0f, true}, HomeCase{94.0f, false}}) {
        ZEF::Entity* idler = mEntities->CreateEntity();
        AnimalAIComponent* c = Animal(idler, "ai_hunters", 10.0f, true);
        c->sense_creatures = false;
        c->max_distance_to_move_from_home = 100.0f;
        idler->SetPosition(c->mHomePosition + Vec2f(home.distance, 0.0f));
        Update(idler, c);
        EXPECT_EQ(c->ai_state == AnimalAIStateId::GoNearHome, home.goes_home) << home.distance;
        if (home.goes_home) {
            EXPECT_EQ(c->ai_state_timer, mFrame - 1 + 240);
        }
    }
}

// A flyer left without a route stops walking and keeps its fly button and its flying height, on
// either fly model.
TEST_F(AnimalAITest, AFlyerWithoutARouteStopsWalkingAndKeepsItsFlyButtonOnEitherModel)
{
    for (const bool player_model : {true, false}) {
        SCOPED_TRACE(player_model);
        ZEF::Entity* flyer = mEntities->CreateEntity();
        flyer->SetPosition(Vec2f(10.0f, -40.0f));
        AnimalAIComponent* ai = Animal(flyer, "ai_hunters", 10.0f, true);
        ai->can_fly = true;
        mEntities->AddComponent(flyer, new PathFindingComponent(), true);
        auto* platforming = new CharacterPlatformingComponent();
        platforming->fly_model_player = player_model;
        mEntities->AddComponent(flyer, platforming, true);
        auto* controls = new ControlsComponent();
        controls->mButtonDownFly = true;
        controls->mButtonDownRight = true;
        controls->mFlyingTargetY = -90.0f;
        mEntities->AddComponent(flyer, controls, true);
        mAI->UpdateJobGoto(flyer, ai);
        EXPECT_FALSE(controls->mButtonDownRight);
        EXPECT_TRUE(controls->mButtonDownFly);
        EXPECT_FLOAT_EQ(controls->mFlyingTargetY, -90.0f);
    }
}

TEST_F(AnimalAITest, TheLookAroundBoxHoldsItsLowCornerButNotItsHighOne)
{
    ZEF::Entity* animal = Creature(Vec2f(200.0f, 200.0f), "ai_hunters", 10.0f, true);
    AnimalAIComponent* ai = Animal(animal, "ai_hunters", 10.0f, true);
    ai->mAggression = LensValue<float>{90.0f, 0.0f, -1};
    const Vec2f range(ai->creature_detection_range_x, ai->creature_detection_range_y);
    ZEF::Entity* low = Creature(animal->GetPosition() - range, "ai_quarry", 50.0f, false);
    mAI->DetectCreatures(animal, ai);
    EXPECT_EQ(EntityRegistry::GetEntity(ai->mGreatestPrey), low);
    low->SetPosition(animal->GetPosition() + range);
    ai->mCreatureDetectionNextCheck = 0;
    mAI->DetectCreatures(animal, ai);
    EXPECT_EQ(ai->mGreatestPrey, 0u);
}

TEST_F(AnimalAITest, PreyNeedsAggressionAboveTheRelationAndTheNearerOfTwoPredatorsIsTheThreat)
{
    ZEF::Entity* animal = Creature(Vec2f(200.0f, 200.0f), "ai_hunters", 10.0f, true);
    AnimalAIComponent* ai = Animal(animal, "ai_hunters", 10.0f, true);
    ai->mAggression = LensValue<float>{90.0f, 0.0f, -1};
    // Herd relation 50: an equal rank is prey, never a threat. Relation 90: nothing is chosen.
    ZEF::Entity* equal = Creature(Vec2f(210.0f, 200.0f), "ai_quarry", 10.0f, true);
    mAI->DetectCreatures(animal, ai);
    EXPECT_EQ(EntityRegistry::GetEntity(ai->mGreatestPrey), equal);
    EXPECT_EQ(ai->mGreatestThreat, 0u);
    equal->Kill();
    ZEF::Entity* friendly = Creature(Vec2f(210.0f, 200.0f), "ai_friends", 10.0f, true);
    ai->mCreatureDetectionNextCheck = 0;
    mAI->DetectCreatures(animal, ai);
    EXPECT_EQ(ai->mGreatestPrey, 0u);
    friendly->Kill();

    // A rank-20 animal sees A (rank 5, d² 100) and then B (rank 10, d² 50): B is nearer, so B is the
    // threat, and an animal that hunts nothing has its threat as its prey.
    ZEF::Entity* watcher = Creature(Vec2f(500.0f, 200.0f), "ai_hunters", 20.0f, false);
    AnimalAIComponent* w = Animal(watcher, "ai_hunters", 20.0f, false);
    w->mAggression = LensValue<float>{90.0f, 0.0f, -1};
    Creature(Vec2f(510.0f, 200.0f), "ai_quarry", 5.0f, true);
    ZEF::Entity* b = Creature(Vec2f(505.0f, 205.0f), "ai_quarry", 10.0f, true);
    mAI->DetectCreatures(watcher, w);
    EXPECT_EQ(EntityRegistry::GetEntity(w->mGreatestThreat), b);
    EXPECT_EQ(w->mGreatestPrey, w->mGreatestThreat);
}

TEST_F(AnimalAITest, ABruteBesideAGrazerClubsItOnTheActionFrameAndPausesBetweenBlows)
{
    const auto with_box = [this](ZEF::Entity* entity) {
        auto* box = new HitboxComponent();
        box->aabb_min_x = -4.0f;
        box->aabb_max_x = 4.0f;
        box->aabb_min_y = -8.0f;
        box->aabb_max_y = 0.0f;
        mEntities->AddComponent(entity, box, true);
    };
    ZEF::Entity* grazer = Mortal(10.0f, "mortal", Vec2f(115.0f, 100.0f));
    Genome(grazer, "ai_quarry", 50.0f, false);
    with_box(grazer);
    ZEF::Entity* brute = Mortal(10.0f, "mortal", Vec2f(100.0f, 100.0f));
    with_box(brute);
    AnimalAIComponent* ai = Animal(brute, "ai_hunters", 20.0f, true);
    ai->preferred_job = "JobDefault";
    ai->attack_melee_max_distance = 16;
    ai->mAggression = LensValue<float>{90.0f, 0.0f, -1};
    // The sprite shows the attack animation, one frame further each game frame, while a blow is on.
    std::vector<as::RectAnimation> animations(1);
    animations[0].name = "attack";
    animations[0].frame_count = 4;
    as::Sprite sprite;
    sprite.SetRectAnimations(&animations);
    auto* look = new SpriteComponent();
    look->mSprite = &sprite;
    mEntities->AddComponent(brute, look, true);

    std::vector<int32_t> blow_frames;
    float hp = Model(grazer)->hp;
    for (int32_t i = 0; i < 240; ++i) {
        if (ai->mMeleeAttacking) {
            if (sprite.GetRectAnimationName() != "attack") {
                sprite.SetRectAnimation(&animations[0]);
            } else {
                sprite.current_frame = std::min(sprite.current_frame + 1, 3);
            }
        } else {
            sprite.SetRectAnimation(nullptr);
        }
        const int32_t frame = mFrame;
        Update(brute, ai);
        const float lost = hp - Model(grazer)->hp;
        if (lost > 0.0f) {
            EXPECT_GE(lost, 0.4f - 1e-5f);
            EXPECT_LE(lost, 0.6f + 1e-5f);
            // The first lands on the action frame; a later one may wait there for the pause between blows.
            EXPECT_GE(sprite.current_frame, 2);
            if (blow_frames.empty()) {
                EXPECT_EQ(sprite.current_frame, 2);
            }
            blow_frames.push_back(frame);
            hp = Model(grazer)->hp;
        }
    }
    ASSERT_FALSE(blow_frames.empty());
    EXPECT_LT(blow_frames.front(), 120);
    for (size_t i = 1; i < blow_frames.size(); ++i) {
        EXPECT_GE(blow_frames[i] - blow_frames[i - 1], 10);
    }
}

// Crumbs fly from the very grass cells being eaten, and the pee from inside the animal's own spot: the
// particles are made on taken cells too, and they meet the ground they fly into.
TEST_F(AnimalAITest, AGrazersCrumbsAndPeeAreMadeOnTakenCellsAndCollide)
{
    Fill(90, 230, 21, 10, "grass");
    ZEF::Entity* animal = mEntities->CreateEntity();
    animal->SetPosition(Vec2f(100.0f, 236.0f));
    AnimalAIComponent* ai = Animal(animal, "ai_quarry", 1.0f, false);
    ai->food_material = Material("grass");
    ai->food_particle_effect_material = Material("grass");
    ai->eating_area_radius_x = 2;
    ai->eating_area_radius_y = 2;
    ai->mouth_offset_x = 0;
    ai->mouth_offset_y = 0;
    ai->butt_offset_x = 0;
    ai->butt_offset_y = 0;
    std::vector<as::RectAnimation> animations(1);
    animations[0].name = "eat";
    animations[0].frame_count = 4;
    as::Sprite sprite;
    sprite.SetRectAnimations(&animations);
    sprite.SetRectAnimation(&animations[0]);
    sprite.current_frame = 2;
    auto* look = new SpriteComponent();
    look->mSprite = &sprite;
    look->rect_animation = "eat";
    mEntities->AddComponent(animal, look, true);

    const std::vector<grid::CellParticle>& made = mWorld->GetGridParticles()->mParticles;
    for (int32_t i = 0; i < 12 && made.empty(); ++i) {
        mAI->UpdateEating(animal, ai);
    }
    ASSERT_FALSE(made.empty()) << "crumbs over the grass being eaten";
    const size_t crumbs = made.size();
    ai->ai_state_timer = mFrame + 600;
    mAI->UpdatePeeing(animal, ai);
    ASSERT_EQ(made.size(), crumbs + 1) << "a drop of urine from the spot the animal stands in";
    EXPECT_EQ(made.back().mMaterial, Material("urine"));
    for (const grid::CellParticle& p : made) {
        EXPECT_TRUE(p.mFlags2 & grid::particle_flags2::kCollides);
    }
}

// A grazer near food stops to eat now and then, but not while the next step of its route is a swim.
TEST_F(AnimalAITest, AGrazerEatsOnlyWhereItsNextStepIsNotInLiquid)
{
    grid::PathFindingGrid path_grid;
    path_grid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
    SetLivePathFindingGrid(&path_grid);
    ZEF::Entity* animal = mEntities->CreateEntity();
    animal->SetPosition(Vec2f(100.0f, 236.0f));
    AnimalAIComponent* ai = Animal(animal, "ai_quarry", 1.0f, false);
    ai->needs_food = true;
    ai->mHasStartedAttacking = true;
    auto* finder = new PathFindingComponent();
    mEntities->AddComponent(animal, finder, true);
    path_grid.GetNodeIndexAt(100, 240, finder->path_next_node.node);
    // The next node is over open air (nothing under it), then in a pool.
    for (const bool liquid : {false, true}) {
        path_grid.Resolve(finder->path_next_node.node)->terrain_flags.store(liquid ? grid::kPathLiquid : 0);
        int32_t meals = 0;
        for (int32_t i = 0; i < 30; ++i) {
            ai->mNearbyFoodCount = 3;
            mAI->UpdateJobDefault(animal, ai);
            meals += ai->mNearbyFoodCount == 0 ? 1 : 0;
        }
        if (liquid) {
            EXPECT_EQ(meals, 0) << "on its way through liquid it never stops to eat";
        } else {
            EXPECT_GT(meals, 0) << "beside food it eats at times, over open air too";
        }
    }
    SetLivePathFindingGrid(nullptr);
}

// Up and down are pressed towards a liquid node only, and an animal off the ground walks only towards
// one; over open air it keeps its hands off.
TEST_F(AnimalAITest, AnAnimalPressesUpOrDownAndWalksInMidAirOnlyTowardsALiquidNode)
{
    grid::PathFindingGrid path_grid;
    path_grid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
    SetLivePathFindingGrid(&path_grid);
    ZEF::Entity* animal = mEntities->CreateEntity();
    animal->SetPosition(Vec2f(100.0f, 200.0f));
    AnimalAIComponent* ai = Animal(animal, "ai_hunters", 10.0f, true);
    auto* finder = new PathFindingComponent();
    mEntities->AddComponent(animal, finder, true);
    auto* body = new CharacterDataComponent();
    mEntities->AddComponent(animal, body, true);
    mEntities->AddComponent(animal, new CharacterPlatformingComponent(), true);
    auto* controls = new ControlsComponent();
    mEntities->AddComponent(animal, controls, true);
    const struct
    {
        const char* what;
        bool liquid;
        float to_y;
        bool down, up, right;
    } cases[] = {{"a pool node below", true, 20.0f, true, false, true},
                 {"a pool node above", true, -20.0f, false, true, true},
                 {"a pool node level", true, 3.0f, false, false, true},
                 {"an open-air node below", false, 20.0f, false, false, false},
                 {"an open-air node above", false, -20.0f, false, false, false}};
    for (const auto& c : cases) {
        finder->path.assign(1, PathFindingResultNode{});
        finder->path_next_node = PathFindingResultNode{};
        path_grid.GetNodeIndexAt(120, static_cast<int32_t>(200.0f + c.to_y), finder->path_next_node.node);
        path_grid.Resolve(finder->path_next_node.node)->terrain_flags.store(c.liquid ? grid::kPathLiquid : 0);
        finder->path_next_node_vector_to = Vec2f(20.0f, c.to_y);
        controls->mButtonDownRight = controls->mButtonDownLeft = false;
        mAI->FollowPath(animal, ai, 0);
        EXPECT_EQ(controls->mButtonDownDown, c.down) << c.what;
        EXPECT_EQ(controls->mButtonDownUp, c.up) << c.what;
        EXPECT_EQ(controls->mButtonDownRight, c.right) << c.what;
    }
    SetLivePathFindingGrid(nullptr);
}

// With no attack to make the decision draws no hesitation: the random numbers after it are those of a
// decision taken right after a state change, which never hesitates.
TEST_F(AnimalAITest, NoHesitationIsDrawnWhenNoAttackQualifies)
{
    ZEF::Entity* prey = Creature(Vec2f(400.0f, 100.0f), "ai_quarry", 1.0f, false);
    ZEF::Entity* hunter = Creature(Vec2f(100.0f, 100.0f), "ai_hunters", 20.0f, true);
    AnimalAIComponent* ai = Animal(hunter, "ai_hunters", 20.0f, true);
    ai->attack_melee_enabled = false;
    ai->attack_dash_enabled = false;
    ai->attack_ranged_enabled = false;
    ai->mGreatestPrey = EntityRegistry::AddEntity(prey);
    ai->mHasNoticedPlayer = true;
    const auto next_draw_after_decision = [&](int32_t frames_since_switch) {
        SeedEngineRandom(77);
        ai->mAiStateLastSwitchFrame = mFrame - frames_since_switch;
        mAI->TryStartAttack(hunter, ai, false, true, true, true);
        return RandomInRange(0, 1 << 30);
    };
    EXPECT_EQ(next_draw_after_decision(100), next_draw_after_decision(0));
}

// A healer does not shoot at a prey in full health, but goes on following it as after any attack that
// did not happen.
TEST_F(AnimalAITest, AHealerHoldsItsFireAtTheHealthyButKeepsFollowingThem)
{
    ZEF::Entity* prey = Mortal(10.0f, "mortal", Vec2f(160.0f, 100.0f));
    Genome(prey, "ai_quarry", 50.0f, false);
    ZEF::Entity* healer = Creature(Vec2f(100.0f, 100.0f), "ai_hunters", 20.0f, true);
    AnimalAIComponent* ai = Animal(healer, "ai_hunters", 20.0f, true);
    ai->attack_melee_enabled = false;
    ai->attack_ranged_enabled = true;
    ai->attack_ranged_entity_file = "tests/gameplay/data/test_healing_shot.xml";
    auto* finder = new PathFindingComponent();
    finder->can_fly = false;
    mEntities->AddComponent(healer, finder, true);
    ai->mGreatestPrey = EntityRegistry::AddEntity(prey);
    ai->mHasNoticedPlayer = true;
    for (int32_t i = 0; i < 20; ++i) {
        ai->mAiStateLastSwitchFrame = mFrame - 100;
        finder->input.target_x = 0.0f;
        mAI->TryStartAttack(healer, ai, true, true, true, true);
        ASSERT_NE(ai->ai_state, AnimalAIStateId::AttackingRanged) << "try " << i;
        EXPECT_EQ(finder->input.target_x, 160.0f) << "try " << i;
        ++mFrame;
    }
}

TEST_F(AnimalAITest, TheMultiAttackNumberCountsOnlyEnabledAttacksInTheChoiceAndInTheState)
{
    ZEF::Entity* prey = Creature(Vec2f(160.0f, 100.0f), "ai_quarry", 50.0f, false);
    ZEF::Entity* animal = Creature(Vec2f(100.0f, 100.0f), "ai_hunters", 20.0f, true);
    AnimalAIComponent* ai = Animal(animal, "ai_hunters", 20.0f, true);
    auto* off = new AIAttackComponent();
    off->SetEnabledRaw(false);
    mEntities->AddComponent(animal, off, true);
    auto* on = new AIAttackComponent();
    on->attack_ranged_entity_file = "";
    mEntities->AddComponent(animal, on, true);
    ai->mGreatestPrey = EntityRegistry::AddEntity(prey);
    ai->mAiStateLastSwitchFrame = mFrame;
    mAI->TryStartAttack(animal, ai, false, true, true, true);
    EXPECT_EQ(ai->ai_state, AnimalAIStateId::AttackingRangedMulti);
    EXPECT_EQ(ai->mSelectedMultiAttack, 0);
    EXPECT_EQ(NthEnabledAttackComponent(mEntities.get(), animal, ai->mSelectedMultiAttack), on);
    EXPECT_EQ(NthEnabledAttackComponent(mEntities.get(), animal, 1), nullptr);
}

TEST_F(AnimalAITest, TheGunTurnsAtItsPaceWhileTheLaserPaintsThePreyAndFiresOncePointing)
{
    ZEF::Entity* animal = Creature(Vec2f(100.0f, 100.0f), "ai_hunters", 20.0f, true);
    AnimalAIComponent* ai = Animal(animal, "ai_hunters", 20.0f, true);
    // Without a hit box the prey is aimed at its position, and the muzzle sits at the animal's.
    ZEF::Entity* prey = Creature(Vec2f(160.0f, 40.0f), "ai_quarry", 10.0f, false);
    ai->mGreatestPrey = EntityRegistry::AddEntity(prey);
    ai->attack_ranged_entity_file = "";
    ai->attack_ranged_frames_between = 12;
    ai->attack_ranged_use_laser_sight = true;
    ai->attack_ranged_aim_rotation_enabled = true;
    ai->attack_ranged_aim_rotation_speed = 0.2f;
    ai->attack_ranged_aim_rotation_shooting_ok_angle_deg = 10.0f;
    as::Sprite beam;
    beam.texture_size = {8.0f, 1.0f};
    as::Sprite barrel;
    auto* laser = new SpriteComponent();
    laser->AddTag("laser_sight");
    laser->visible = false;
    laser->mSprite = &beam;
    mEntities->AddComponent(animal, laser, true);
    auto* gun = new SpriteComponent();
    gun->AddTag("gun");
    gun->mSprite = &barrel;
    mEntities->AddComponent(animal, gun, true);
    int32_t whines = 0;
    AnimalAIHooks hooks;
    hooks.play_tagged_loop = [&whines](ZEF::Entity*, const std::string& tag, float intensity) {
        whines += tag == "turret_rotate_sound" && intensity == 1.0f ? 1 : 0;
    };
    SetAnimalAIHooks(hooks);

    const float goal = std::atan2(-60.0f, 60.0f);
    std::vector<int32_t> shots;
    for (int32_t i = 0; i < 40; ++i) {
        const float before = ai->mRangedAttackCurrentAimAngle;
        const int32_t next_before = ai->mRangedAttackNextFrame;
        const int32_t whines_before = whines;
        mAI->UpdateAttackingRanged(animal, ai);
        const float after = ai->mRangedAttackCurrentAimAngle;
        EXPECT_LE(std::fabs(after - before), 0.2f + 1e-5f) << "frame " << mFrame;
        EXPECT_NEAR(AngleDifference(barrel.GetRotation(), after), 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(gun->special_scale_y, std::cos(after) > 0.0f ? 1.0f : -1.0f);
        const float left = std::fabs(AngleDifference(before, goal));
        if (ai->mRangedAttackNextFrame != next_before) {
            shots.push_back(i);
            EXPECT_LT(left, 5.0f * 0.017453292f);
            EXPECT_FALSE(laser->visible) << "the beam goes out with the shot";
        } else if (mFrame >= next_before) {
            EXPECT_GE(left, 5.0f * 0.017453292f) << "pointing, yet no shot at frame " << mFrame;
            EXPECT_EQ(whines, whines_before + 1) << "no whine while turning at frame " << mFrame;
            // The beam: from 5 pixels out of the muzzle to the prey, its end swaying with the game time.
            ASSERT_TRUE(laser->visible);
            const Vec2f start = Vec2f(100.0f, 100.0f) + Vec2f(60.0f, -60.0f) * (5.0f / std::sqrt(7200.0f));
            const Vec2f end(160.0f, 40.0f + 5.0f * std::sin(5.0f * static_cast<float>(mFrame) / 60.0f));
            EXPECT_NEAR(beam.GetX(), (start.x + end.x) * 0.5f, 1e-3f);
            EXPECT_NEAR(beam.GetY(), (start.y + end.y) * 0.5f, 1e-3f);
            const Vec2f span = end - start;
            EXPECT_NEAR(beam.GetScaleX(), std::sqrt(span.x * span.x + span.y * span.y) / 8.0f, 1e-3f);
            EXPECT_NEAR(beam.GetRotation(), std::atan2(span.y, span.x), 1e-4f);
        }
        ++mFrame;
    }
    SetAnimalAIHooks(AnimalAIHooks());
    // It turned for a few frames before the first shot, and then shot at its pace.
    ASSERT_GE(shots.size(), 1u);
    EXPECT_GT(shots.front(), 1);
    EXPECT_GE(shots.size(), 2u);
    EXPECT_GT(whines, 0);
}

TEST(AnimalAim, AnglesWrapAtOnceWhateverTheirSize)
{
    const float two_pi = 6.2831855f;
    for (float angle : {0.0f, 7.0f, -1.0f, 134217728.0f, -134217728.0f, 1e30f}) {
        const float wrapped = WrapAngle(angle);
        EXPECT_GE(wrapped, 0.0f) << angle;
        EXPECT_LT(wrapped, two_pi) << angle;
    }
    EXPECT_FLOAT_EQ(WrapAngle(std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_FLOAT_EQ(WrapAngle(std::nanf("")), 0.0f);
    EXPECT_NEAR(AngleDifference(0.1f, two_pi - 0.1f), -0.2f, 1e-5f);
    EXPECT_NEAR(AngleDifference(two_pi - 0.1f, 0.1f), 0.2f, 1e-5f);
    EXPECT_NEAR(AngleDifference(1.0f, 2.0f), 1.0f, 1e-5f);
}

} // namespace
