// Wand alchemy: the pool test (its size, its four-way connection, its seed square) and the effects on a
// wand and its cards, among them the shipped wand ghost that a free wand becomes.

#include "component_updators/items/item_alchemy_system.h"
#include "component_updators/items/wand_alchemy.h"
#include "components/items/item_alchemy_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "items_fixture.h"
#include "reflection/xml_archive.h"
#include "support/data_set_root.h"
#include "support/test_paths.h"
#include "utils/xml/xml_node.h"

#include <gtest/gtest.h>

namespace {

class ItemAlchemyTest : public ItemsFixture
{
protected:
    // Counts the cells of one material in a rectangle whose right and bottom edges are exclusive.
    // Empty places are null and count as nothing, so a consumed pool gives 0.
    int Cells(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::string& name)
    {
        int n = 0;
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                grid::ICell* cell = GetContextCell(x, y);
                n += cell && cell->GetMaterial() == Material(name) ? 1 : 0;
            }
        }
        return n;
    }
    // A wand holding cards with the uses given, slots 0, 1, 2 ... along x.
    ZEF::Entity* WandWithCards(std::vector<int> uses)
    {
        ZEF::Entity* wand = Wand();
        for (size_t i = 0; i < uses.size(); ++i) {
            ZEF::Entity* card = Card("LIGHT_BULLET");
            Item(card)->uses_remaining = uses[i];
            // Slots start at x = 3, so three cards get 3, 4 and 5. Renumbered cards end up at x =
            // 0, which lets a test tell a kept slot from a new one.
            Item(card)->inventory_slot = kuvo::math::CVector2<int>(static_cast<int>(i) + 3, 0);
            wand->AddChild(card);
        }
        return wand;
    }
};

TEST_F(ItemAlchemyTest, NinetyNineConnectedCellsDoNothingAndAHundredReact)
{
    // 9 by 11 is 99 cells, one short of the 100 asked for. The refused attempt must leave them all
    // in place, because the next attempt counts the same pool again.
    Fill(100, 100, 9, 11, "concrete_static");
    const int32_t concrete = Material("concrete_static");
    EXPECT_FALSE(ConsumeMaterialBlob(concrete, 100, 0x40000, 104, 104, 10));
    EXPECT_EQ(Cells(100, 100, 9, 11, "concrete_static"), 99);
    // This cell lies directly below the pool's lowest row, so it shares an edge with it and brings
    // the connected count to 100.
    Fill(100, 111, 1, 1, "concrete_static");
    EXPECT_TRUE(ConsumeMaterialBlob(concrete, 100, 0x40000, 104, 104, 10));
    EXPECT_EQ(Cells(100, 100, 9, 12, "concrete_static"), 0);
}

TEST_F(ItemAlchemyTest, PoolsTouchingOnlyDiagonallyAreTwoUnlessTheSeedSquareCoversBoth)
{
    const int32_t concrete = Material("concrete_static");
    Fill(100, 100, 8, 8, "concrete_static"); // 64 cells
    Fill(108, 108, 8, 8, "concrete_static"); // 64 more, meeting at one corner
    // With a seed square of size 0 the search starts from one cell and reaches the first block.
    // Cells (107, 107) and (108, 108) share just a corner, so the count stops at 64.
    EXPECT_FALSE(ConsumeMaterialBlob(concrete, 100, 0x40000, 100, 100, 0));
    EXPECT_EQ(Cells(100, 100, 16, 16, "concrete_static"), 128);
    // The seed square now touches both blocks, and their cells are counted together: 64 + 64 =
    // 128, enough to react and to remove both.
    EXPECT_TRUE(ConsumeMaterialBlob(concrete, 100, 0x40000, 107, 107, 10));
    EXPECT_EQ(Cells(100, 100, 16, 16, "concrete_static"), 0);
}

TEST_F(ItemAlchemyTest, AReactionThatTookPlaceClearsItsMemberAlsoInTheFileForm)
{
    ZEF::Entity* wand = WandWithCards({-1, -1, -1});
    ItemAlchemyComponent alchemy;
    alchemy.material_make_always_cast = Material("concrete_static");
    // 10 by 10 cells are exactly the 100 that a reaction needs.
    Fill(100, 100, 10, 10, "concrete_static");
    // The member is passed by reference. It serves as the material to look for and is set to 0
    // once the effect has succeeded, so the reaction does not happen twice.
    TryAlchemyReaction(*mEntities, 100, 100, wand, AlchemyMakeAlwaysCast, alchemy.material_make_always_cast);
    EXPECT_EQ(alchemy.material_make_always_cast, 0);
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    kuvo::CXmlArchive writer(node, kuvo::CXmlArchive::kWrite);
    alchemy.XmlSerialize(&writer);
    // The file form stores a material by name, so the cleared member is written as the name of
    // material 0 and not as a number.
    EXPECT_EQ(node->GetAttribute("material_make_always_cast").ToString(), mMaterials.GetName(0));
    kuvo::CXmlNode::FreeNode(node);

    ZEF::Entity* bare = Wand();
    alchemy.material_make_always_cast = Material("concrete_static");
    Fill(200, 200, 10, 10, "concrete_static");
    // The pool is consumed before the effect is tried. The effect then fails for want of a card,
    // so the material is gone while the member stays set and can react with another pool.
    TryAlchemyReaction(*mEntities, 200, 200, bare, AlchemyMakeAlwaysCast, alchemy.material_make_always_cast);
    EXPECT_EQ(Cells(200, 200, 10, 10, "concrete_static"), 0) << "the pool goes first";
    EXPECT_EQ(alchemy.material_make_always_cast, Material("concrete_static"))
        << "a wand without cards keeps it";
}

TEST_F(ItemAlchemyTest, AlwaysCastKeepsTheChosenSlotAndRenumbersTheOthers)
{
    ZEF::Entity* wand = WandWithCards({-1, -1, -1});
    // The test does not assume which card is chosen; the loop recognises it by its
    // permanently_attached flag.
    ASSERT_TRUE(AlchemyMakeAlwaysCast(*mEntities, wand));
    int attached = 0;
    int renumbered = 0;
    for (ZEF::Entity* card : *wand->mChildren) {
        EXPECT_TRUE(Item(card)->is_frozen);
        if (Item(card)->permanently_attached) {
            ++attached;
            EXPECT_GE(Item(card)->inventory_slot.x, 3) << "the chosen card keeps its slot";
        } else {
            // The other cards are numbered 0, 1 in y, in the order of the wand's children, with no
            // gap where the chosen card stood.
            EXPECT_EQ(Item(card)->inventory_slot.y, renumbered++);
            EXPECT_EQ(Item(card)->inventory_slot.x, 0);
        }
    }
    EXPECT_EQ(attached, 1);
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(wand)->gun_config.deck_capacity,
              3);
}

TEST_F(ItemAlchemyTest, IncreaseUsesDoublesALimitedCardAndNeedsOne)
{
    // A count of -1 means unlimited uses. With no limited card the effect reports failure before
    // it touches the wand, which is why the wand is not frozen.
    ZEF::Entity* unlimited = WandWithCards({-1, -1});
    EXPECT_FALSE(AlchemyIncreaseUsesRemaining(*mEntities, unlimited));
    EXPECT_FALSE(Item(unlimited)->is_frozen) << "nothing changes";
    // Of the two cards just the limited one may change, from 15 to 30.
    ZEF::Entity* wand = WandWithCards({-1, 15});
    ASSERT_TRUE(AlchemyIncreaseUsesRemaining(*mEntities, wand));
    int doubled = 0;
    for (ZEF::Entity* card : *wand->mChildren) {
        doubled += Item(card)->uses_remaining == 30 ? 1 : 0;
    }
    EXPECT_EQ(doubled, 1);
    // A wand without cards separates the two effects: always-cast needs a card to choose, while
    // removing the shuffle changes the wand's own gun_config and succeeds.
    ZEF::Entity* empty = Wand();
    EXPECT_FALSE(AlchemyMakeAlwaysCast(*mEntities, empty));
    auto* ability = mEntities->GetFirstComponentIncludingDisabled<AbilityComponent>(empty);
    ability->gun_config.shuffle_deck_when_empty = true;
    EXPECT_TRUE(AlchemyRemoveShuffle(*mEntities, empty));
    EXPECT_FALSE(ability->gun_config.shuffle_deck_when_empty);
    EXPECT_TRUE(Item(empty)->is_frozen);
}

// Only a wand lying free comes alive: the ghost of our data is made at its place and takes it into its
// quick inventory. A carried wand is left alone and no ghost is made.
TEST_F(ItemAlchemyTest, AWandGhostTakesOnlyAWandLyingFree)
{
    // Set up before any ghost is made, since the ghost comes from the shipped data.
    DataSetRoot root;
    // Counts ghosts by their tag. The entity list can contain null entries, so each one is tested
    // before its tag is read.
    const auto ghosts = [this]() {
        int n = 0;
        for (ZEF::Entity* e : mEntities->GetEntities()) {
            n += e && e->HasTag("wand_ghost") ? 1 : 0;
        }
        return n;
    };
    ZEF::Entity* holder = Holder(false);
    ZEF::Entity* carried = Wand();
    // Hanging the wand under the holder's quick inventory is what makes it carried. After the
    // refusal it must still have that parent.
    Quick(holder)->AddChild(carried);
    EXPECT_FALSE(AlchemyAnimateWand(*mEntities, carried));
    EXPECT_EQ(ghosts(), 0);
    EXPECT_EQ(carried->mParent, Quick(holder));

    ZEF::Entity* free = WandWithCards({-1}); // creatures pass over a wand without cards
    free->SetPosition(Vec2(40.0f, 60.0f));
    Wait(10); // a new item is not pickable at once
    ASSERT_TRUE(AlchemyAnimateWand(*mEntities, free));
    ASSERT_EQ(ghosts(), 1);
    // Ownership is checked from the wand upwards: its parent is the quick inventory and that one's
    // parent is the ghost. Each link is asserted non-null before it is followed.
    ZEF::Entity* quick = free->mParent;
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->mName, "inventory_quick");
    ZEF::Entity* ghost = quick->mParent;
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->HasTag("wand_ghost"));
    EXPECT_FLOAT_EQ(ghost->GetPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(ghost->GetPosition().y, 60.0f);
}

} // namespace
