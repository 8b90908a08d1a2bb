// Entities, the entity table, destruction order, hierarchy, tags and queries.

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/tag_manager.h"
#include "entity_fixture.h"
#include "entity_probe_components.h"

#include <cmath>
#include <limits>

using ZEF::Entity;
using Vec = kuvo::math::CVector2<float>;

class EntityManagerTest : public EntityFixture
{
};

TEST_F(EntityManagerTest, IdsGrowAndFreedSlotsAreReusedLastFreedFirst)
{
    std::vector<Entity*> entities;
    for (int i = 0; i < 10; ++i) {
        entities.push_back(mManager->CreateEntity());
    }
    // Ids start at 1 and table slots at 0, and the two drift apart as soon as slots are reused.
    EXPECT_EQ(entities[0]->mId, 1);
    EXPECT_EQ(entities[0]->mTableIndex, 0);
    EXPECT_EQ(entities[9]->mId, 10);
    EXPECT_EQ(entities[9]->mTableIndex, 9);
    EXPECT_EQ(mManager->GetEntity(10), entities[9]);
    EXPECT_EQ(mManager->GetEntity(0), nullptr);
    EXPECT_EQ(mManager->GetEntity(11), nullptr);

    mManager->DestroyEntity(entities[3]);
    mManager->DestroyEntity(entities[7]);
    Entity* first = mManager->CreateEntity();
    Entity* second = mManager->CreateEntity();
    // Slot 3 was freed first and slot 7 last, so 7 is handed out first. Ids are not reused: they
    // go on at 11 and 12.
    EXPECT_EQ(first->mTableIndex, 7);
    EXPECT_EQ(second->mTableIndex, 3);
    EXPECT_EQ(first->mId, 11);
    EXPECT_EQ(second->mId, 12);
    // Id 11 now sits in slot 7, so a lookup cannot work out the slot from the id alone.
    EXPECT_EQ(mManager->GetEntity(11), first);
    EXPECT_EQ(mManager->GetEntity(12), second);
    // Id 4 belonged to the entity destroyed in slot 3. The slot is taken again, but the old id
    // must not lead to its new owner.
    EXPECT_EQ(mManager->GetEntity(4), nullptr);
}

TEST_F(EntityManagerTest, DestructionSendsSixThenRemovalsInTypeIdOrderThenTwo)
{
    Entity* entity = mManager->CreateEntity();
    // Beta is added first on purpose, so that removal in type id order differs from removal in
    // order of addition.
    auto* beta = Add<ProbeBetaComponent>(entity);
    auto* alpha = Add<ProbeAlphaComponent>(entity);
    // Alpha sorts before Beta, so it has the lower type id and goes first.
    EXPECT_LT(alpha->GetTypeId(), beta->GetTypeId());
    mManager->DestroyEntity(entity);

    ASSERT_EQ(mListener.Types(), (std::vector<int32_t>{6, 4, 4, 2}));
    // During event 6 the entity can still be found by id; by the first removal event it is already
    // out of the table, so handlers of type 4 must use the pointer in the event and not an id
    // lookup.
    EXPECT_TRUE(mListener.mEvents[0].entityInTable);
    // Only addresses are compared here; nothing is read through these pointers after the
    // destruction.
    EXPECT_EQ(mListener.mEvents[1].component, alpha);
    EXPECT_EQ(mListener.mEvents[2].component, beta);
    EXPECT_FALSE(mListener.mEvents[1].entityInTable);
}

TEST_F(EntityManagerTest, EntityMadeByARemovalHookDoesNotInheritTheDyingSlot)
{
    Entity* dying = mManager->CreateEntity();
    Add<ProbeAlphaComponent>(dying);
    // A second component means one removal is still to come when the hook runs for the first. If
    // the new entity got the dying slot, that pending removal could hit the new entity's
    // component.
    Add<ProbeAlphaComponent>(dying);
    const int32_t dying_slot = dying->mTableIndex;
    Entity* spawned = nullptr;
    mListener.mOnEvent = [&](const ZEF::EntityEvent& event) {
        // The check on spawned limits the hook to one new entity, though it runs for both
        // removals.
        if (event.type == ZEF::kEventComponentAboutToBeRemoved && !spawned) {
            spawned = mManager->CreateEntity();
            Add<ProbeAlphaComponent>(spawned);
        }
    };
    mManager->DestroyEntity(dying);
    // The hook holds references to locals of this test, and the manager still sends events when
    // the fixture is torn down, so it has to be cleared first.
    mListener.mOnEvent = nullptr;

    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned->mTableIndex, dying_slot);
    EXPECT_NE(mManager->GetFirstComponent<ProbeAlphaComponent>(spawned), nullptr);
    // The slot is withheld only while the destruction runs; the next entity created gets it.
    EXPECT_EQ(mManager->CreateEntity()->mTableIndex, dying_slot);
}

TEST_F(EntityManagerTest, ComponentsComeGroupedByTypeIdInAdditionOrder)
{
    Entity* entity = mManager->CreateEntity();
    auto* beta = Add<ProbeBetaComponent>(entity);
    auto* alpha1 = Add<ProbeAlphaComponent>(entity);
    auto* alpha2 = Add<ProbeAlphaComponent>(entity, true);
    // Both Alphas come before the Beta that was added first: type id decides between groups, order
    // of addition within one.
    EXPECT_EQ(mManager->GetAllComponents(entity), (std::vector<ZEF::Component*>{alpha1, alpha2, beta}));
    // Of the three additions only the last asked to notify, so there is a single event.
    ASSERT_EQ(mListener.Types(), (std::vector<int32_t>{3}));
    EXPECT_EQ(mListener.mEvents[0].component, alpha2);
    EXPECT_EQ(mListener.mEvents[0].typeId, alpha2->GetTypeId());
}

TEST_F(EntityManagerTest, EnablingByTagTouchesOnlyTaggedComponentsAndSendsOnChange)
{
    ZEF::EventManager* global = GetGlobalEventManager();
    EntityEventRecorder recorder;
    // Changes to the enabled state are announced through the global event manager and not the
    // fixture's own, so the fixture's listener would not do here.
    global->AddListener(&recorder, 5);
    Entity* entity = mManager->CreateEntity();
    auto* tagged = Add<ProbeAlphaComponent>(entity);
    auto* plain = Add<ProbeBetaComponent>(entity);
    tagged->AddTag("enable_test_tag");

    mManager->SetComponentsWithTagEnabled(entity, "no_component_has_this", false);
    EXPECT_TRUE(recorder.mEvents.empty());
    mManager->SetComponentsWithTagEnabled(entity, "enable_test_tag", false);
    // The component is already disabled, so this repeat sends nothing and the count below stays at
    // 1.
    mManager->SetComponentsWithTagEnabled(entity, "enable_test_tag", false);
    EXPECT_FALSE(tagged->mIsEnabled);
    EXPECT_TRUE(plain->mIsEnabled);
    ASSERT_EQ(recorder.mEvents.size(), 1u);
    EXPECT_EQ(recorder.mEvents[0].component, tagged);
    EXPECT_EQ(recorder.mEvents[0].entity, entity);
    global->RemoveListener(&recorder, 5);
}

TEST_F(EntityManagerTest, KillMarksTheSubtreeAndTheRegistryForgetsKilled)
{
    Entity* root = mManager->CreateEntity();
    Entity* a = root->AddChild(mManager->CreateEntity());
    Entity* b = root->AddChild(mManager->CreateEntity());
    Entity* c = a->AddChild(mManager->CreateEntity());
    const uint32_t id = EntityRegistry::AddEntity(b);
    EXPECT_EQ(EntityRegistry::GetEntity(id), b);

    // Killing goes down the tree only: the parent and the sibling stay alive.
    b->Kill();
    EXPECT_EQ(root->mKillState, 0);
    EXPECT_EQ(a->mKillState, 0);
    EXPECT_EQ(EntityRegistry::GetEntity(id), nullptr);
    // The registry refuses a killed entity and answers 0, so 0 cannot be taken for a valid
    // registry id.
    EXPECT_EQ(EntityRegistry::AddEntity(b), 0u);
    // Killing marks the entity but does not destroy it; the manager still finds it by id.
    EXPECT_EQ(mManager->GetEntity(b->mId), b);

    // By now b is already killed, and reaching it again through the root leaves its state at 1.
    root->Kill();
    for (Entity* entity : {root, a, b, c}) {
        EXPECT_EQ(entity->mKillState, 1);
    }
}

TEST_F(EntityManagerTest, HierarchyWalksRemovalsAndOrphans)
{
    Entity* root = mManager->CreateEntity();
    Entity* a = root->AddChild(mManager->CreateEntity());
    Entity* b = root->AddChild(mManager->CreateEntity());
    Entity* c = a->AddChild(mManager->CreateEntity());
    a->mName = "twin";
    b->mName = "twin";
    c->mName = "grandchild";

    std::vector<Entity*> visited;
    ZEF::ForEachEntityInHierarchy(root, [&](Entity* entity) { visited.push_back(entity); });
    // The walk visits a parent before its children and finishes one branch before the next, so c
    // comes ahead of b.
    EXPECT_EQ(visited, (std::vector<Entity*>{root, a, c, b}));
    // The search covers direct children only and returns the first match: a wins over its twin b,
    // and the grandchild is not found. A null parent gives null.
    EXPECT_EQ(ZEF::FindChildEntityByName(root, "twin"), a);
    EXPECT_EQ(ZEF::FindChildEntityByName(root, "grandchild"), nullptr);
    EXPECT_EQ(ZEF::FindChildEntityByName(nullptr, "twin"), nullptr);

    Entity* d = root->AddChild(mManager->CreateEntity());
    // Adding a child again to the parent it already has must not list it twice.
    root->AddChild(d);
    EXPECT_EQ(root->GetChildCount(), 3);
    mManager->DestroyEntity(a);
    // The last child moves into the gap, so {a, b, d} becomes {d, b}; code must not rely on
    // sibling order after a removal. The destroyed entity's own child c lives on without a parent.
    EXPECT_EQ(*root->mChildren, (std::vector<Entity*>{d, b}));
    EXPECT_EQ(c->mParent, nullptr);

    d->RemoveFromParent();
    b->RemoveFromParent();
    EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_F(EntityManagerTest, ChildCannotGoUnderItsOwnDescendant)
{
    Entity* root = mManager->CreateEntity();
    Entity* child = root->AddChild(mManager->CreateEntity());
    Entity* grandchild = child->AddChild(mManager->CreateEntity());

    // Both calls would close a loop in the hierarchy, and walks over it would then never end. They
    // are ignored and leave the existing links as they were.
    grandchild->AddChild(root);
    child->AddChild(child);
    EXPECT_EQ(root->mParent, nullptr);
    EXPECT_EQ(child->mParent, root);
    EXPECT_EQ(grandchild->GetChildCount(), 0);
    EXPECT_EQ(child->GetChildCount(), 1);
}

// [SECTION] Tags

TEST(TagManager, GivesBitsInOrderOfFirstUseUpToSixtyFour)
{
    TagManager tags("TestTagManager");
    EXPECT_EQ(tags.GetTag(""), 0u);
    EXPECT_EQ(tags.GetTag("a"), 1u);
    EXPECT_EQ(tags.GetTag("b"), 2u);
    EXPECT_EQ(tags.GetTag("c"), 4u);
    EXPECT_EQ(tags.GetTag("a"), 1u);
    // Looking a name up does not register it, unlike GetTag, which gives a new name the next free
    // bit.
    EXPECT_EQ(tags.FindTag("unknown"), 0u);
    EXPECT_EQ(tags.GetTagIndex("unknown"), -1);
    EXPECT_EQ(tags.MaskToString(1u | 4u), "a,c");
    EXPECT_EQ(tags.MaskToString(0), "");
    // The mask 7 holds all three bits, so the answer is false because "A" is not "a": names are
    // case-sensitive.
    EXPECT_FALSE(tags.HasTag(7, "A"));
    EXPECT_EQ(tags.GetTagNames().size(), 3u);

    // Three names are in use, so t3 to t63 fill the remaining 61 bits and t63 gets the highest
    // one.
    for (int i = 3; i < 64; ++i) {
        tags.GetTag("t" + std::to_string(i));
    }
    EXPECT_EQ(tags.FindTag("t63"), uint64_t{1} << 63);
    // A 64-bit mask has no room for another tag. The name still receives index 64, but its mask is
    // 0, so an index of 0 or more does not prove that a tag is usable.
    EXPECT_EQ(tags.GetTag("sixty_fifth"), 0u);
    EXPECT_EQ(tags.GetTagIndex("sixty_fifth"), 64);
    EXPECT_EQ(tags.FindTag("sixty_fifth"), 0u);
}

TEST_F(EntityManagerTest, TaggingListsOnceAndUntaggingSwapsTheLastIn)
{
    Entity* a = mManager->CreateEntity();
    Entity* b = mManager->CreateEntity();
    Entity* c = mManager->CreateEntity();
    // Entity a comes twice to show that tagging it again does not list it again.
    for (Entity* entity : {a, b, c, a}) {
        mManager->AddTag(entity, "list_test_tag");
    }
    std::vector<Entity*>* list = mManager->GetEntitiesWithTag("list_test_tag");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(*list, (std::vector<Entity*>{a, b, c}));
    EXPECT_TRUE(a->HasTag("list_test_tag"));

    mManager->RemoveTag(a, "list_test_tag");
    // The last entry fills the gap: {a, b, c} becomes {c, b}.
    EXPECT_EQ(*list, (std::vector<Entity*>{c, b}));
    EXPECT_FALSE(a->HasTag("list_test_tag"));

    // The count is noted first, since the later check is that removing or testing an unknown tag
    // does not register its name.
    const std::size_t known = GetEntityTagManager()->GetTagNames().size();
    mManager->RemoveTag(b, "never_used_tag_name");
    EXPECT_FALSE(b->HasTag("never_used_tag_name_either"));
    EXPECT_EQ(GetEntityTagManager()->GetTagNames().size(), known);
    EXPECT_EQ(mManager->GetEntitiesWithTag("never_used_tag_name"), nullptr);

    mManager->DestroyEntity(c);
    // Destroying an entity takes it off its tag lists, and the list itself stays at the same
    // address.
    EXPECT_EQ(mManager->GetEntitiesWithTag("list_test_tag"), list);
    EXPECT_EQ(*list, (std::vector<Entity*>{b}));
}

// [SECTION] Queries

TEST_F(EntityManagerTest, BoxesIncludeMinimumEdgesOnly)
{
    Entity* on_min = mManager->CreateEntity();
    Entity* on_max_x = mManager->CreateEntity();
    Entity* on_max_y = mManager->CreateEntity();
    Entity* not_a_number = mManager->CreateEntity();
    Entity* killed = mManager->CreateEntity();
    on_min->SetPosition(Vec(0, 0));
    on_max_x->SetPosition(Vec(10, 5));
    on_max_y->SetPosition(Vec(5, 10));
    not_a_number->SetPosition(Vec(std::numeric_limits<float>::quiet_NaN(), 5));
    killed->SetPosition(Vec(5, 5));
    killed->Kill();
    for (Entity* entity : {on_min, on_max_x, on_max_y, not_a_number, killed}) {
        mManager->AddTag(entity, "box_test_tag");
    }

    // The null entry put in beforehand shows that results are appended; callers who want only new
    // results must clear the vector themselves.
    std::vector<Entity*> found{nullptr};
    mManager->GetEntitiesInBox(Vec(0, 0), Vec(10, 10), found);
    // An entity at (0, 0) is inside, while x = 10 or y = 10 is outside, so boxes laid side by side
    // do not report an entity twice. The NaN position and the killed entity are left out too.
    EXPECT_EQ(found, (std::vector<Entity*>{nullptr, on_min}));
    found.clear();
    mManager->GetEntitiesWithTagInBox("box_test_tag", Vec(0, 0), Vec(10, 10), found);
    EXPECT_EQ(found, (std::vector<Entity*>{on_min}));
    mManager->GetEntitiesWithTagInBox("box_unknown_tag", Vec(0, 0), Vec(10, 10), found);
    // The vector still holds the one entity from the previous query, as an unknown tag adds
    // nothing.
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(EntityManagerTest, ClosestPrefersTheEarlierOfEqualsAndSkipsKilledAndExcluded)
{
    EXPECT_EQ(mManager->GetClosestEntity(Vec(0, 0)), nullptr);
    Entity* left = mManager->CreateEntity();
    Entity* right = mManager->CreateEntity();
    Entity* near_killed = mManager->CreateEntity();
    left->SetPosition(Vec(-2, 0));
    right->SetPosition(Vec(2, 0));
    // At distance 1 this one would beat both others at distance 2 if killed entities were not
    // skipped.
    near_killed->SetPosition(Vec(0, 1));
    near_killed->Kill();
    // Tagging right before left reverses the order of creation, so the tie falls differently: the
    // search over all entities gives left, the search by tag gives right.
    mManager->AddTag(right, "closest_test_tag");
    mManager->AddTag(left, "closest_test_tag");
    mManager->AddTag(near_killed, "closest_test_tag");

    EXPECT_EQ(mManager->GetClosestEntity(Vec(0, 0)), left);
    EXPECT_EQ(mManager->GetClosestWithTag(Vec(0, 0), "closest_test_tag", nullptr), right);
    EXPECT_EQ(mManager->GetClosestWithTag(Vec(0, 0), "closest_test_tag", right), left);
    EXPECT_EQ(mManager->GetClosestWithTagToEntity(right, "closest_test_tag"), left);
    // The box cuts off right at x = 2, so left wins although right stands earlier in the tag list.
    EXPECT_EQ(
        mManager->GetClosestWithTagInBox(Vec(0, 0), "closest_test_tag", Vec(-3, -1), Vec(0, 1), nullptr),
        left);
    EXPECT_EQ(mManager->GetClosestWithTag(Vec(0, 0), "closest_unknown_tag", nullptr), nullptr);

    Entity* lonely = mManager->CreateEntity();
    mManager->AddTag(lonely, "lonely_test_tag");
    // The entity asked about is excluded from its own search, so being the only one with the tag
    // gives null.
    EXPECT_EQ(mManager->GetClosestWithTagToEntity(lonely, "lonely_test_tag"), nullptr);
}
