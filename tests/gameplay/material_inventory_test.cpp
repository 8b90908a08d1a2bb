// Material containers and flasks: the counts' file form and totals, leaks, bursts, the spray of a held
// flask and its colour.

#include "component_updators/items/material_inventory_system.h"
#include "component_updators/items/potion_system.h"
#include "components/items/material_inventory_component.h"
#include "components/items/potion_component.h"
#include "components/material_interaction/material_sucker_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "grid/particles/grid_particles.h"
#include "items_fixture.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_node.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Exercises MaterialInventorySystem and PotionSystem on real entities. A container holds one count
// per material, indexed by material id; damage and death are sent to it as messages, while
// spraying is driven by PotionFrame from the holder's controls. What leaves a container is checked
// twice, as the change in its counts and as live particles in the grid world.
class MaterialInventoryTest : public ItemsFixture
{
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        mContainers = std::make_unique<MaterialInventorySystem>(GetGlobalEventManager(), mEntities.get());
        mContainers->InitSelf();
        mPotions = std::make_unique<PotionSystem>(GetGlobalEventManager(), mEntities.get());
        mPotions->InitSelf();
    }
    void TearDown() override
    {
        // Both systems outlive the entities and the flushed components, and the base fixture,
        // whose entity manager they were given, goes last.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mContainers.reset();
        mPotions.reset();
        ItemsFixture::TearDown();
    }
    MaterialInventoryComponent* Container(ZEF::Entity* entity,
                                          std::vector<std::pair<std::string, double>> counts)
    {
        auto* inventory = Add<MaterialInventoryComponent>(entity);
        HandBuffer<MaterialInventoryComponent>(*mContainers);
        // Counts are written by index, so the list must already have grown to the number of
        // materials when the component was added. Materials not named keep what they had.
        for (const auto& [name, count] : counts) {
            inventory->count_per_material_type[static_cast<size_t>(Material(name))] = count;
        }
        return inventory;
    }
    // A flask in a player's hand: the player's aim is along +x.
    ZEF::Entity* HeldFlask(std::vector<std::pair<std::string, double>> counts, int barrel = 1000)
    {
        ZEF::Entity* player = Holder(true);
        ZEF::Entity* flask = Entity("flask", Vec2(100.0f, 100.0f));
        // Being under the player's quick inventory is what makes the flask held; the spray test
        // takes it out again with RemoveFromParent and the spraying stops.
        Quick(player)->AddChild(flask);
        mInventory = Container(flask, counts);
        Add<MaterialSuckerComponent>(flask)->barrel_size = barrel;
        mPotion = Add<PotionComponent>(flask);
        HandBuffer<PotionComponent>(*mPotions);
        // These are the player's own controls, so a test presses a button by writing to mControls
        // before the next PotionFrame.
        mControls = mEntities->GetFirstComponent<ControlsComponent>(player);
        mControls->mAimingVector = Vec2(10.0f, 0.0f);
        return flask;
    }
    // Thrown cells can be in any of the three particle lists, so all are summed. Dead particles
    // may still be in a list and are left out.
    size_t Flying(const std::string& material)
    {
        size_t n = 0;
        const int32_t id = Material(material);
        for (const auto* list :
             {&mWorld->GetGridParticles()->mParticles, &mWorld->GetGridParticles()->mFrontParticles,
              &mWorld->GetGridParticles()->mGlowParticles}) {
            for (const grid::CellParticle& p : *list) {
                n += (!p.IsDead() && p.mMaterial == id) ? 1 : 0;
            }
        }
        return n;
    }
    // The pointers lead into the particle lists themselves, so use them before a further frame or
    // throw changes those lists.
    std::vector<grid::CellParticle*> FlyingCells()
    {
        std::vector<grid::CellParticle*> cells;
        for (auto* list :
             {&mWorld->GetGridParticles()->mParticles, &mWorld->GetGridParticles()->mFrontParticles,
              &mWorld->GetGridParticles()->mGlowParticles}) {
            for (grid::CellParticle& p : *list) {
                if (!p.IsDead()) {
                    cells.push_back(&p);
                }
            }
        }
        return cells;
    }
    // Reads the container that mInventory points to at the moment. After a second container is
    // stored there, the first can't be read through this.
    double Count(const std::string& material)
    {
        return mInventory->count_per_material_type[static_cast<size_t>(Material(material))];
    }
    // The frame number moves before the update, so a press meant for the coming call has to be
    // stamped with mFrame + 1.
    void PotionFrame()
    {
        mFrame += 1;
        mPotions->Update(1.0f / 60.0f);
    }
    // Each leak adds an emitter of its own, so this number is the number of leaks.
    int Emitters(ZEF::Entity* entity)
    {
        int n = 0;
        auto it = mEntities->GetComponentIterator<ParticleEmitterComponent>(entity);
        while (it.Next()) {
            ++n;
        }
        return n;
    }

    std::unique_ptr<MaterialInventorySystem> mContainers;
    std::unique_ptr<PotionSystem> mPotions;
    // Not owned: these point into the flask and player set up last. A second HeldFlask redirects
    // all three.
    MaterialInventoryComponent* mInventory = nullptr;
    PotionComponent* mPotion = nullptr;
    ControlsComponent* mControls = nullptr;
};

TEST_F(MaterialInventoryTest, CountsAreWrittenByNameAndReadBackToTheHighestMaterial)
{
    MaterialInventoryComponent written;
    // Only ids 2 and 4 hold anything, so two entries are written. Reading back sizes the list by
    // the highest id, 4 + 1 = 5 counts with zeros between, which is why the vectors compare equal.
    written.count_per_material_type = {0.0, 0.0, 12.5, 0.0, 3.0};
    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    kuvo::CXmlArchive writer(node, kuvo::CXmlArchive::kWrite);
    written.XmlSerialize(&writer);
    const kuvo::CXmlNode* list = writer.GetChild("count_per_material_type");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetChildCount(), 2);
    EXPECT_EQ(list->GetChild(0)->GetAttribute("material").ToString(), mMaterials.GetName(2));
    EXPECT_EQ(list->GetChild(1)->GetAttribute("material").ToString(), mMaterials.GetName(4));
    MaterialInventoryComponent read;
    kuvo::CXmlArchive reader(node, kuvo::CXmlArchive::kRead);
    read.XmlSerialize(&reader);
    EXPECT_EQ(read.count_per_material_type, written.count_per_material_type);
    // Both archives work on this one tree, so it is freed only after the reader is done.
    kuvo::CXmlNode::FreeNode(node);
}

TEST_F(MaterialInventoryTest, TotalsTruncateAndFullnessUsesTheCapacityOr300)
{
    struct Case
    {
        std::vector<double> counts;
        double capacity;
        int total;
        float fullness;
    };
    // The sum is truncated, not its parts: 0.5 + 0.6 = 1.1 gives 1, where truncating first would
    // give 0. Fullness divides that whole total, 1 / 300, and a capacity of -1 selects the 300. It
    // isn't clamped: 150 in a capacity of 100 is 1.5.
    for (const Case& c :
         {Case{{}, -1.0, 0, 0.0f}, Case{{0.5, 0.6}, -1.0, 1, 1.0f / 300.0f}, Case{{0.9}, -1.0, 0, 0.0f},
          Case{{150.0}, -1.0, 150, 0.5f}, Case{{150.0}, 100.0, 150, 1.5f}}) {
        MaterialInventoryComponent inventory;
        inventory.count_per_material_type = c.counts;
        inventory.max_capacity = c.capacity;
        EXPECT_EQ(inventory.GetTotal(), c.total);
        EXPECT_FLOAT_EQ(inventory.GetFullness(), c.fullness);
    }
}

TEST_F(MaterialInventoryTest, AddedCountsGrowToTheMaterialListAndALongerSavedListIsRefused)
{
    ZEF::Entity* flask = Entity();
    auto* inventory = new MaterialInventoryComponent();
    // Three entries more than there are materials, so the list can't belong to this material list.
    inventory->count_per_material_type.assign(static_cast<size_t>(mMaterials.GetTypeCount()) + 3, 1.0);
    mEntities->AddComponent(flask, inventory, true);
    HandBuffer<MaterialInventoryComponent>(*mContainers);
    mContainers->OnComponentAddedToEntity(flask, inventory);
    // The list is refused as a whole: it ends at the right size but empty, and the entries that
    // would have fitted are not kept.
    EXPECT_EQ(inventory->count_per_material_type.size(), static_cast<size_t>(mMaterials.GetTypeCount()));
    EXPECT_EQ(inventory->GetTotal(), 0);
    EXPECT_NE(TakeLog().find("refused"), std::string::npos);
}

TEST_F(MaterialInventoryTest, OnlyAHitAboveTheMinimumLeaksAndEveryLeakAddsAnEmitter)
{
    ZEF::Entity* flask = Entity();
    MaterialInventoryComponent* inventory = Container(flask, {{"water", 50.0}});
    // Makes the chance of a leak certain, so the damage and the fatal flag alone decide below.
    inventory->leak_on_damage_percent = 1.0f;
    Message_DamageReceived hit;
    hit.position = Vec2(400.0f, 100.0f); // 300 pixels off, no hit box: the leak starts at the centre
    // The comparison is strict: damage equal to the minimum does not leak.
    hit.damage = inventory->min_damage_to_leak;
    mEntities->SendMessage(flask, &hit);
    EXPECT_EQ(Emitters(flask), 0) << "exactly the minimum";
    hit.damage = 1.0f;
    hit.is_fatal = true;
    mEntities->SendMessage(flask, &hit);
    EXPECT_EQ(Emitters(flask), 0) << "a fatal hit";
    hit.is_fatal = false;
    mEntities->SendMessage(flask, &hit);
    ASSERT_EQ(Emitters(flask), 1);
    const auto* leak = mEntities->GetFirstComponent<ParticleEmitterComponent>(flask);
    EXPECT_TRUE(leak->use_material_inventory);
    EXPECT_EQ(leak->offset.x, 0.0f);
    EXPECT_EQ(leak->offset.y, 0.0f);
    EXPECT_EQ(leak->x_vel_max, 0.0f);
    // The emitter records the container's total when the leak starts, here the 50 units of water.
    EXPECT_EQ(leak->mMaterialInventoryMax, 50);
    // A container that has lost part of its content still leaks on a further hit, and the earlier
    // emitter stays beside the new one.
    inventory->count_per_material_type[static_cast<size_t>(Material("water"))] = 20.0;
    mEntities->SendMessage(flask, &hit);
    EXPECT_EQ(Emitters(flask), 2);
}

TEST_F(MaterialInventoryTest, ABurstThrowsEveryWholeUnitAndACreatureHitTakesHalf)
{
    ZEF::Entity* flask = Entity();
    // The fraction matters: 10.7 units make 10 cells, the 0.7 is not thrown, and the count itself
    // is left as it was.
    mInventory = Container(flask, {{"water", 10.7}});
    mInventory->on_death_spill = true;
    Message_Death death;
    mEntities->SendMessage(flask, &death);
    EXPECT_EQ(Flying("water"), 10u);
    for (const grid::CellParticle* cell : FlyingCells()) {
        EXPECT_EQ(cell->mNoiseStrength, 1.0f) << "the burst's cells drift in the air";
        EXPECT_FLOAT_EQ(cell->mNoiseScale, 0.0833f);
        EXPECT_EQ(cell->mDensity, 0.0f);
    }
    EXPECT_DOUBLE_EQ(Count("water"), 10.7) << "the burst keeps the counts";
    // A repeated death message must not burst the container again.
    mEntities->SendMessage(flask, &death);
    EXPECT_EQ(Flying("water"), 10u) << "the death is handled once";

    ZEF::Entity* second = Entity();
    ZEF::Entity* creature = Entity("creature");
    mInventory = Container(second, {{"water", 10.7}});
    mInventory->on_death_spill = true;
    // Naming the creature that was hit halves the content first: 10.7 / 2 = 5.35 stays in the
    // container and 5 whole cells are thrown. The first burst's 10 are still in the air, hence 15
    // in all.
    death.physicsbody_died_when_hitting_this = static_cast<unsigned int>(creature->mId);
    mEntities->SendMessage(second, &death);
    EXPECT_DOUBLE_EQ(Count("water"), 5.35);
    EXPECT_EQ(Flying("water"), 15u);
}

// A creature that dies carrying material leaves it in a bag thrown up from above its middle, which can be
// picked up 15 frames later; the creature keeps none.
TEST_F(MaterialInventoryTest, ADeadCarrierLeavesItsMaterialInABag)
{
    ZEF::Entity* creature = Entity("creature");
    auto* box = Add<HitboxComponent>(creature);
    box->aabb_min_x = -3.0f;
    box->aabb_max_x = 3.0f;
    box->aabb_min_y = -12.0f;
    box->aabb_max_y = 0.0f;
    // With the scale set below, the bag should appear at (104, 76). For x, 100 + 2 * 2. For y, the
    // box's middle is -6, the offset is -4 * 1.5 = -6, and the bag starts 12 higher: 100 - 6 - 6 -
    // 12. The scale acts on the offset, not on the box.
    box->offset = Vec2(2.0f, -4.0f);
    creature->SetScale({2.0f, 1.5f});
    MaterialInventoryComponent* carried = Container(creature, {{"water", 50.0}});
    carried->drop_as_item = true;
    Message_Death death;
    mEntities->SendMessage(creature, &death);
    // The search includes disabled components, so this shows the inventory was taken from the
    // creature and not merely switched off.
    EXPECT_EQ(mEntities->GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(creature), nullptr);
    ZEF::Entity* bag = nullptr;
    for (ZEF::Entity* e : mEntities->GetEntities()) {
        // Killed entities can still be in the manager's list, so they are skipped before their
        // components are read.
        const auto* item = e->IsKilled() ? nullptr : mEntities->GetFirstComponent<ItemComponent>(e);
        bag = item && item->item_name == "$item_material_bag" ? e : bag;
    }
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->GetPosition().x, 100.0f + 2.0f * 2.0f) << "the offset counts, times the scale";
    EXPECT_EQ(bag->GetPosition().y, 100.0f - 6.0f - 4.0f * 1.5f - 12.0f) << "12 above the hit box's middle";
    const auto* inside = mEntities->GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(bag);
    ASSERT_NE(inside, nullptr);
    EXPECT_DOUBLE_EQ(inside->count_per_material_type[static_cast<size_t>(Material("water"))], 50.0);
    EXPECT_TRUE(inside->is_death_handled) << "the bag does not drop a bag of its own";
    EXPECT_EQ(mEntities->GetFirstComponent<ItemComponent>(bag)->next_frame_pickable, mFrame + 15);
    const Vec2 v = mEntities->GetFirstComponent<VelocityComponent>(bag)->mVelocity;
    // The throw is random within bounds, so ranges are checked: up to 40 sideways, and 50 to 80
    // upward, which is negative y.
    EXPECT_LE(std::abs(v.x), 40.0f);
    EXPECT_GE(v.y, -80.0f);
    EXPECT_LE(v.y, -50.0f);
}

// A container that ends when empty dies, with the death's message, on some frame once nothing is left;
// one with anything left never does.
TEST_F(MaterialInventoryTest, AnEmptyContainerThatEndsWhenEmptyRunsDry)
{
    // Declaring the object is enough to receive the messages; nothing here registers it by hand.
    // Text and damage type are joined into one string so that a single comparison covers both.
    struct Deaths : IMessageHandler<Message_Death>
    {
        void HandleMessage(ZEF::Entity* /*entity*/, Message_Death* message) override
        {
            messages.push_back(message->damage_message + ":" +
                               std::to_string(message->damage_type_bit_field));
        }
        void HandleMessage(Message_Death* /*message*/) override {}
        std::vector<std::string> messages;
    } deaths;
    ZEF::Entity* full = Entity("full");
    Container(full, {{"water", 1.0}})->kill_when_empty = true;
    ZEF::Entity* empty = Entity("empty");
    Container(empty, {})->kill_when_empty = true;
    ZEF::Entity* kept = Entity("kept");
    Container(kept, {});
    // The check for emptiness does not come on every frame, so up to 200 are allowed, ending as
    // soon as the empty container dies. The other two are updated in the same frames, which gives
    // them equal chances to die wrongly.
    for (int frame = 0; frame < 200 && !empty->IsKilled(); ++frame) {
        for (ZEF::Entity* e : {full, empty, kept}) {
            mContainers->UpdateComponent(e, mEntities->GetFirstComponent<MaterialInventoryComponent>(e));
        }
    }
    EXPECT_TRUE(empty->IsKilled());
    EXPECT_FALSE(full->IsKilled());
    EXPECT_FALSE(kept->IsKilled());
    // Comparing the whole list also shows that exactly one death was sent.
    EXPECT_EQ(deaths.messages, std::vector<std::string>{"run out of material:512"});
}

TEST_F(MaterialInventoryTest, TenFramesOfSprayTakeOneOfEachMaterialAFrameAtTheLeastSpeed)
{
    ZEF::Entity* flask = HeldFlask({{"water", 100.0}, {"acid", 50.0}, {"oil", 0.9}});
    mPotion->spray_velocity_coeff = 2.0f;
    mControls->mButtonDownFire2 = true;
    // Each frame takes one unit of each material that has at least one: ten frames bring water
    // from 100 to 90 and acid from 50 to 40, while oil at 0.9 never qualifies.
    for (int i = 0; i < 10; ++i) {
        PotionFrame();
    }
    EXPECT_DOUBLE_EQ(Count("water"), 90.0);
    EXPECT_DOUBLE_EQ(Count("acid"), 40.0);
    EXPECT_DOUBLE_EQ(Count("oil"), 0.9) << "less than one unit is never sprayed";
    for (grid::CellParticle* cell : FlyingCells()) {
        // The least speed factor 0.5 times the coefficient, in hundreds of cells a second.
        EXPECT_NEAR(std::sqrt(cell->mVelX * cell->mVelX + cell->mVelY * cell->mVelY), 0.5f * 2.0f * 100.0f,
                    1e-2f);
    }
    // Releasing the button stops the spray at once, with nothing more taken in the next frame.
    mControls->mButtonDownFire2 = false;
    PotionFrame();
    EXPECT_DOUBLE_EQ(Count("water"), 90.0);
    // The button is pressed again on the same controls, so the missing parent is the sole reason
    // nothing is sprayed.
    flask->RemoveFromParent();
    mControls->mButtonDownFire2 = true;
    PotionFrame();
    EXPECT_DOUBLE_EQ(Count("water"), 90.0) << "a flask lying in the world never sprays";
}

TEST_F(MaterialInventoryTest, ABunchThrowsOnThePressFrameOnlyAndABarrelOfNoSizeNothing)
{
    HeldFlask({{"water", 3.0}, {"acid", 2.5}});
    mPotion->throw_bunch = true;
    mPotion->throw_how_many = 5;
    mControls->mButtonDownFire2 = true;
    // PotionFrame raises mFrame before updating, so the first call falls on the press frame. In
    // the second the button is still down but the frame no longer matches, and nothing more is
    // thrown.
    mControls->mButtonFrameFire2 = mFrame + 1;
    PotionFrame();
    PotionFrame();
    // Up to five cells of each material may go, but water has three and stops at 0.
    EXPECT_EQ(Flying("water"), 3u);
    EXPECT_DOUBLE_EQ(Count("water"), 0.0);
    EXPECT_EQ(Flying("acid"), 3u) << "the fraction is thrown as one more cell";
    // A cell is thrown while anything is left, and each costs a whole unit: 2.5, 1.5, 0.5, then
    // -0.5. That makes three cells and a count below zero.
    EXPECT_DOUBLE_EQ(Count("acid"), -0.5);

    // A new flask with a barrel size of 0. The helper has moved mInventory and mControls to it, so
    // the press and the count below concern this flask alone.
    HeldFlask({{"water", 100.0}}, 0);
    mControls->mButtonDownFire2 = true;
    PotionFrame();
    EXPECT_DOUBLE_EQ(Count("water"), 100.0);
}

TEST_F(MaterialInventoryTest, TheColourIsThatOfTheLargestContentAndWhiteWhenEmpty)
{
    MaterialInventoryComponent inventory;
    EXPECT_EQ(GetPotionColor(&inventory), 0xffffffffu);
    inventory.count_per_material_type.assign(static_cast<size_t>(mMaterials.GetTypeCount()), 0.0);
    inventory.count_per_material_type[static_cast<size_t>(Material("water"))] = 5.0;
    inventory.count_per_material_type[static_cast<size_t>(Material("acid"))] = 5.0;
    // On equal counts the lower material id wins, so the expected colour is found with min and
    // does not depend on the order of the material list.
    const grid::CellData* first = mMaterials.GetCellData(std::min(Material("water"), Material("acid")));
    // The material's own alpha is overridden, so the flask's colour is always opaque.
    EXPECT_EQ(GetPotionColor(&inventory), first->graphics.color | 0xff000000u) << "the first of a tie";
    // Material 0 is now the largest, 9 against 5 and 5. The result is white; the search does not
    // fall back to the next largest content.
    inventory.count_per_material_type[0] = 9.0;
    EXPECT_EQ(GetPotionColor(&inventory), 0xffffffffu) << "material 0 stands for none";
}

// The shipped flask lying in the world: its glass body is drawn in its contents' colour, and only its
// first sprite takes the tint.
TEST_F(MaterialInventoryTest, AFlasksGlassIsLitInItsContentsColourAndOnlyItsFirstSpriteIsTinted)
{
    ZEF::Entity* flask = Load("data/entities/items/potion_water.xml", 200.0f, 200.0f);
    ASSERT_NE(flask, nullptr);
    HandBuffer<PotionComponent>(*mPotions);
    // The physics body is made during a frame, so one has to pass before mBody can be checked.
    Frame();
    auto* body = mEntities->GetFirstComponent<PhysicsBodyComponent>(flask);
    ASSERT_TRUE(body && body->mBody) << "the flask lies in the world as a body";
    as::Sprite first;
    as::Sprite second;
    // The flask's own sprite component was there first, and the one added next comes second; the
    // tint depends on that order. Disabled ones are included so that the flask's own is found in
    // either state.
    SpriteComponent* own = mEntities->GetFirstComponentIncludingDisabled<SpriteComponent>(flask);
    SpriteComponent* more = Add<SpriteComponent>(flask);
    own->mSprite = &first;
    more->mSprite = &second;
    PotionFrame();
    // The same rule as GetPotionColor: the content's colour with full alpha, expected both on the
    // body and on the first sprite.
    const uint32_t water = mMaterials.GetCellData(Material("water"))->graphics.color | 0xff000000u;
    EXPECT_EQ(GetPhysicsBridge(body->mBody)->mDrawColor, water);
    EXPECT_TRUE(mEntities->GetFirstComponent<PotionComponent>(flask)->body_colored);
    // Sprite channels are floats from 0 to 1, so the lowest byte divided by 255 is red at index 0,
    // and bits 16 to 23 are blue at index 2.
    EXPECT_FLOAT_EQ(first.color[0], static_cast<float>(water & 0xffu) / 255.0f);
    EXPECT_FLOAT_EQ(first.color[2], static_cast<float>((water >> 16) & 0xffu) / 255.0f);
    EXPECT_EQ(second.color, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}))
        << "a second sprite keeps its colour";
    EXPECT_TRUE(mMaterials.GetCellData(Material("potion_glass"))->graphics.normal_mapped)
        << "only a lit material is drawn in the body's colour";
    // The two sprites live on this function's stack, while the components are destroyed later in
    // TearDown, so the pointers are taken back before the sprites go out of scope.
    own->mSprite = nullptr;
    more->mSprite = nullptr;
}

} // namespace
