// The services the creature, player and path-finding systems call: movement locks, AI state stack and
// stuck check, fly and run buttons, visible stains, the platform check, the arc points, blocked
// directions and the text-table row lookup.

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/animal_ai_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/path_finding/path_finding_records.h"
#include "components/player/controls_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/services/creature_services.h"
#include "gameplay_utils/services/path_services.h"
#include "gameplay_utils/tables/text_table.h"
#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "support/global_entity_test.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using kuvo::math::CVector2;
using ZEF::Entity;

// The services read the global entity manager: every entity made here is destroyed after the test.
class GameplayServicesTest : public GlobalEntityTest
{
protected:
    // Makes an entity through the fixture's NewEntity and hangs it under parent when one is given;
    // without a parent it stays a root. Calls can be nested to build deeper trees.
    Entity* MakeEntity(Entity* parent = nullptr)
    {
        Entity* entity = NewEntity();
        if (parent) {
            parent->AddChild(entity);
        }
        return entity;
    }

    // Adds a component of type C and returns it, so a test can set its fields in the same
    // expression. Calling it again for the same entity adds a second component of that type, which
    // several tests below rely on.
    template <typename C> C* Add(Entity* entity, bool enabled = true)
    {
        return AddNewComponent<C>(entity, enabled);
    }
};

} // namespace

// [SECTION] Creatures and controls

TEST_F(GameplayServicesTest, ChildEffectsThatDisableMovementStopTheAnimal)
{
    // No entity at all counts as free to move, just like an animal without children.
    EXPECT_TRUE(CanAnimalMove(nullptr));
    Entity* animal = MakeEntity();
    EXPECT_TRUE(CanAnimalMove(animal)); // no children
    Entity* first = MakeEntity(animal);
    Add<GameEffectComponent>(first)->disable_movement = false;
    EXPECT_TRUE(CanAnimalMove(animal));
    Entity* second = MakeEntity(animal);
    // The component is added disabled although its flag is set, so this step separates the
    // component's enabled state from the flag itself.
    Add<GameEffectComponent>(second, false)->disable_movement = true;
    EXPECT_TRUE(CanAnimalMove(animal)); // a disabled effect locks nothing
    // The same child now carries a disabled and an enabled effect, and its sibling has one that
    // allows movement. A single enabled effect that forbids movement is enough, whatever the
    // others say.
    Add<GameEffectComponent>(second)->disable_movement = true;
    EXPECT_FALSE(CanAnimalMove(animal));
    // A grandchild's effect is not the animal's.
    Entity* holder = MakeEntity();
    // The inner call makes a child of holder, the outer one a child of that child, so the effect
    // sits two levels below holder.
    Add<GameEffectComponent>(MakeEntity(MakeEntity(holder)))->disable_movement = true;
    EXPECT_TRUE(CanAnimalMove(holder));
}

TEST_F(GameplayServicesTest, AIStateIsActiveOrQueuedAndTheStuckCheckRestartsAtThePosition)
{
    AnimalAIComponent ai;
    ai.ai_state = 3;
    // States 5 and 7 wait on the stack while 3 is the active one. The query has to look in both
    // places.
    ai.mAiStateStack = {AnimalAIState{5, 0, {}}, AnimalAIState{7, 0, {}}};
    // 3 matches the active state, 5 and 7 match stack entries, 4 and 0 match neither. The entity
    // passed is null, so the answers come from the component alone.
    for (const auto& [state, expected] : {std::pair{3, true}, {5, true}, {7, true}, {4, false}, {0, false}}) {
        EXPECT_EQ(IsAnimalAIStateActiveOrQueued(nullptr, ai, state), expected) << state;
    }

    Entity* animal = MakeEntity();
    animal->SetPosition({12.5f, -4.0f});
    // The old area is a wide box that already contains the position. Growing it to include the
    // entity would change nothing, so the expectations below hold only if both corners are
    // overwritten with the position.
    ai.mLastFramesMovementAreaMin = {-100.0f, -100.0f};
    ai.mLastFramesMovementAreaMax = {100.0f, 100.0f};
    ResetAnimalAIMovementArea(animal, ai, 100);
    EXPECT_EQ(ai.mLastFramesMovementAreaMin.x, 12.5f);
    EXPECT_EQ(ai.mLastFramesMovementAreaMin.y, -4.0f);
    EXPECT_EQ(ai.mLastFramesMovementAreaMax.x, 12.5f);
    EXPECT_EQ(ai.mLastFramesMovementAreaMax.y, -4.0f);
    // The reset was given frame 100, and the next give-up check lies 60 frames later: 100 + 60 =
    // 160.
    EXPECT_EQ(ai.mFrameNextGiveUp, 160);
}

TEST_F(GameplayServicesTest, FlyAndRunButtonsReachEveryEnabledControls)
{
    Entity* player = MakeEntity();
    ControlsComponent* first = Add<ControlsComponent>(player);
    ControlsComponent* second = Add<ControlsComponent>(player);
    // Added last and disabled: it sits on the same player through all the calls below and must
    // still hold its initial values at the end.
    ControlsComponent* disabled = Add<ControlsComponent>(player, false);

    // The first call presses at frame 10 and the second arrives at frame 20 with the button still
    // down. The target height follows the newest call (50), while the press frame records the
    // change from up to down and stays 10.
    SetControlsFlying(player, true, 40.0f, 10);
    SetControlsFlying(player, true, 50.0f, 20); // held: the press frame stays
    for (const ControlsComponent* controls : {first, second}) {
        EXPECT_TRUE(controls->mButtonDownFly);
        EXPECT_EQ(controls->mButtonFrameFly, 10);
        EXPECT_EQ(controls->mFlyingTargetY, 50.0f);
    }
    // Releasing clears the button but keeps the old press frame. The next call finds the button
    // up, so it counts as a new press and moves the frame from 10 to 40.
    SetControlsFlying(player, false, 0.0f, 30);
    EXPECT_FALSE(first->mButtonDownFly);
    EXPECT_EQ(first->mButtonFrameFly, 10);
    SetControlsFlying(player, true, 0.0f, 40);
    EXPECT_EQ(first->mButtonFrameFly, 40);

    SetControlsRunning(player, true);
    EXPECT_TRUE(first->mButtonDownRun);
    EXPECT_TRUE(second->mButtonDownRun);
    SetControlsRunning(player, false);
    EXPECT_FALSE(second->mButtonDownRun);

    EXPECT_FALSE(disabled->mButtonDownFly);
    EXPECT_EQ(disabled->mButtonFrameFly, 0);
    // A null player must be accepted. There is nothing to compare, so the test passes here by
    // returning.
    SetControlsFlying(nullptr, true, 0.0f, 1);
}

// The limit is inclusive: 0.15 shows and 0.149 does not. An empty list and lists shorter than 16
// entries are valid input and are simply searched as far as they go.
TEST(GameplayServices, StainsShowFromPointFifteenExceptInvisibility)
{
    const struct
    {
        std::vector<float> stains;
        bool visible;
    } cases[] = {
        {{}, false},
        {{0.15f}, true},
        {{0.0f, 0.149f}, false},
        {std::vector<float>(15, 0.0f), false},
        {[] {
             // Sixteen entries with a full stain at the invisibility index and zero elsewhere. The
             // index must stay below 16 for this write to be valid, and the strong stain there
             // must not make the result true.
             std::vector<float> only_invisible(16, 0.0f);
             only_invisible[kInvisibilityStainIndex] = 1.0f;
             return only_invisible;
         }(),
         false},
        {[] {
             // A stain in the last of sixteen entries must be found, so the search has to run to
             // the end of the list and not stop at the invisibility index.
             std::vector<float> last(16, 0.0f);
             last[15] = 0.2f;
             return last;
         }(),
         true},
    };
    for (const auto& c : cases) {
        StatusEffectDataComponent status;
        status.stain_effects = c.stains;
        EXPECT_EQ(HasVisibleStains(status), c.visible) << c.stains.size();
    }
}

// [SECTION] Movement and path finding

namespace {

// A solid cell of no material that reports a chosen platform type.
std::unique_ptr<grid::CSolidCell> PlatformProbeCell(int32_t platform_type)
{
    // The cell is built with a null material, so its platform type cannot come from one and is set
    // directly on the next line.
    auto cell = std::make_unique<grid::CSolidCell>(nullptr, grid::SolidCellAnchor{}, 0, 0, nullptr, 0u);
    cell->mPlatformType = platform_type;
    return cell;
}

// One chunk at the origin (cells 0 to 511); every other chunk is missing.
class PlatformWorld
{
public:
    // The call is made for its effect, not its result: it brings chunk (0, 0) into being before
    // the first Put writes a cell there.
    PlatformWorld() { mCells.GetChunk(0, 0); }
    // The world keeps ownership of the probe in mProbes and hands the map a raw pointer. Growth of
    // the vector moves the unique pointers but not the cells, so pointers already in the map stay
    // valid.
    void Put(int32_t x, int32_t y, int32_t platform_type)
    {
        mProbes.push_back(PlatformProbeCell(platform_type));
        mCells.SetCell(x, y, mProbes.back().get());
    }
    bool Check(CVector2<float> from, CVector2<float> to) const
    {
        return HasPlatformCellPairInRect(mCells, from, to);
    }

private:
    GridChunkMap mCells;
    std::vector<std::unique_ptr<grid::CSolidCell>> mProbes;
};

} // namespace

TEST(GameplayServices, PlatformPairNeedsTwoNeighbouringPlatformCells)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> platforms;
        // Placed with type 0, so that a cell that exists but is no platform can be told from an
        // empty place.
        std::vector<std::pair<int32_t, int32_t>> others; // platform type 0
        CVector2<float> from;
        CVector2<float> to;
        bool expected;
    };
    // The rectangle includes its far edge, and only one cell of the pair has to lie inside. With
    // corners 10 and 20, cell 20 is inside and its neighbour 21 counts although it is outside; 21
    // and 22 together give nothing. In the swapped case 20.9 and 10.2 become 20 and 10, so the
    // corners are put in order and their fractions dropped.
    const Case cases[] = {
        {"empty", {}, {}, {10, 10}, {20, 20}, false},
        {"single platform cell", {{15, 15}}, {}, {10, 10}, {20, 20}, false},
        {"pair side by side", {{15, 15}, {16, 15}}, {}, {10, 10}, {20, 20}, true},
        {"pair one above the other", {{15, 15}, {15, 16}}, {}, {10, 10}, {20, 20}, true},
        {"diagonal is no pair", {{15, 15}, {16, 16}}, {}, {10, 10}, {20, 20}, false},
        {"neighbour of another type", {{15, 15}}, {{16, 15}}, {10, 10}, {20, 20}, false},
        {"neighbour just outside", {{20, 15}, {21, 15}}, {}, {10, 10}, {20, 20}, true},
        {"both outside", {{21, 15}, {22, 15}}, {}, {10, 10}, {20, 20}, false},
        {"corners swapped, truncated", {{20, 20}, {20, 21}}, {}, {20.9f, 20.9f}, {10.2f, 10.2f}, true},
        {"missing chunk is empty", {{0, 5}}, {}, {-40, 0}, {0, 10}, false},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the cells of one case out of the next.
        PlatformWorld world;
        for (const auto& [x, y] : c.platforms) {
            world.Put(x, y, 1);
        }
        for (const auto& [x, y] : c.others) {
            world.Put(x, y, 0);
        }
        EXPECT_EQ(world.Check(c.from, c.to), c.expected) << c.what;
    }
}

TEST(GameplayServices, ArcPointsStepInXAndFallWithTheTimeTaken)
{
    // The value -1 marks slots that have not been written, so the test can see exactly how far the
    // function fills the array.
    CVector2<float> out[3] = {{-1, -1}, {-1, -1}, {-1, -1}};
    // Zero and negative counts must leave the output alone, and the step width must not be
    // computed by dividing by them.
    for (int32_t count : {0, -2}) {
        InterpolateLinePoints({10, -20}, 10, {0, 0}, {20, 99}, count, out);
        EXPECT_EQ(out[0].x, -1.0f) << count;
    }

    // Two points over 20 units of x make steps of 10, which at speed 10 take one unit of time
    // each. Height is start + speed * t + half of gravity * t * t: 5 - 20 + 5 = -10 at t = 1 and 5
    // - 40 + 20 = -15 at t = 2. The end point's y of 99 plays no part.
    InterpolateLinePoints({10, -20}, 10, {0, 5}, {20, 99}, 2, out);
    EXPECT_FLOAT_EQ(out[0].x, 10.0f);
    EXPECT_FLOAT_EQ(out[0].y, 5.0f - 20.0f + 5.0f); // t = 1
    EXPECT_FLOAT_EQ(out[1].x, 20.0f);
    EXPECT_FLOAT_EQ(out[1].y, 5.0f - 40.0f + 20.0f); // t = 2
    // With a count of 2 the third slot keeps its marker.
    EXPECT_EQ(out[2].x, -1.0f);

    // No horizontal speed: no time passes.
    InterpolateLinePoints({0, -20}, 10, {4, 5}, {-2, 0}, 3, out);
    // The x steps still run from 4 towards -2, giving 2, 0 and -2. Time cannot be derived from a
    // horizontal speed of zero, so it is taken as zero and the height stays at the start's 5.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(out[k].x, 4.0f - 2.0f * (k + 1)) << k;
        EXPECT_EQ(out[k].y, 5.0f) << k;
    }
}

TEST(GameplayServices, BlockedDirectionsAreOredPerNodeUnderSignExtendedKeys)
{
    // The key is x times 2^32 plus y, with both sign-extended to 64 bits. Adding matters: (0, -1)
    // gives -1 and (-1, -1) gives -4294967297, whereas combining the sign-extended halves with a
    // bitwise or would give -1 for both and merge two nodes.
    EXPECT_EQ(BlockedDirectionKey(0, -1), -1);
    EXPECT_EQ(BlockedDirectionKey(-1, -1), -(int64_t{1} << 32) - 1);
    EXPECT_EQ(BlockedDirectionKey(1, 2), (int64_t{1} << 32) + 2);

    PathFindingInput state;
    MarkBlockedDirection(state, 0, -1, 1);
    // The second mark on the same node joins the first: 1 | 8 = 9. That is why three calls leave
    // two entries.
    MarkBlockedDirection(state, 0, -1, 8);
    MarkBlockedDirection(state, -1, -1, 2);
    ASSERT_EQ(state.move_restrictions.size(), 2u);
    EXPECT_EQ(state.move_restrictions.at(-1), 9);
    EXPECT_EQ(state.move_restrictions.at(-(int64_t{1} << 32) - 1), 2);
    ClearBlockedDirections(state);
    EXPECT_TRUE(state.move_restrictions.empty());
}

// [SECTION] Text tables

TEST(GameplayServices, TextTableRowIsTheFirstDataRowWhoseFirstCellIsTheKey)
{
    // The cells lie row by row in one flat list, so with width 2 the first cell of row r is at
    // index 2 * r. BOMB starts rows 1 and 3, and the lower row wins. The BOMB in the second column
    // of row 2 is no match.
    const std::vector<std::string> table = {"id",    "name", // titles
                                            "BOMB",  "b",    //
                                            "LIGHT", "BOMB", //
                                            "BOMB",  "again"};
    const struct
    {
        // The list may hold fewer cells than width times height. For one cell with width 1 and
        // height 2, row 1 would start past the end, and the answer must be -1 without reading
        // there.
        std::vector<std::string> cells;
        // The size decides how the same cells are read: id and BOMB as 2 by 1 are a lone title
        // row, as 1 by 2 they are a title and a data row. A width of 0 finds nothing.
        int32_t width;
        int32_t height;
        const char* key;
        int32_t row;
    } cases[] = {
        {table, 2, 4, "BOMB", 1},
        {table, 2, 4, "LIGHT", 2},
        {table, 2, 4, "id", -1},   // the title row is not searched
        {table, 2, 4, "b", -1},    // only the first column
        {table, 2, 4, "BOM", -1},  // same length and bytes
        {table, 2, 4, "bomb", -1}, //
        {{"id", "BOMB"}, 2, 1, "BOMB", -1},
        {{"id", "BOMB"}, 1, 2, "BOMB", 1},
        {{"id"}, 1, 2, "id", -1}, // cells short of the table's size
        {table, 0, 4, "BOMB", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindTextTableRow(c.cells, c.width, c.height, c.key), c.row) << c.key << " " << c.height;
    }
}
