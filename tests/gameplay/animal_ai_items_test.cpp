// Creatures and their weapons: an animal firing the ranged weapon it carries (and throwing away a used-up
// one), and the ranged attack's laser sight and turning gun.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/creatures/item_ai_knowledge_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "items_fixture.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

template <typename M> struct MessageProbe : IMessageHandler<M>
{
    void HandleMessage(ZEF::Entity* entity, M* message) override { sent.push_back({entity, *message}); }
    struct Sent
    {
        ZEF::Entity* to;
        M message;
    };
    std::vector<Sent> sent;
};

// A platform whose frame counter the test sets (the knowledge refresh follows it).
class FramePlatform final : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int /*keycode*/) override { return {}; }
    int GetFrameNum() override { return frame; }
    double GetTime() override { return 0.0; }
    int frame = 1;
};

class AnimalItemsTest : public ItemsFixture
{
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        GetPhysicsContext().game_frame = &mFrame;
        SeedEngineRandom(77);
        mAI = std::make_unique<AnimalAISystem>(GetGlobalEventManager(), mEntities.get());
        mAI->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        mAI.reset();
        zoru::IPlatform::SetInstance(mPrevious);
        ItemsFixture::TearDown();
    }
    ZEF::Entity* Prey(Vec2f at)
    {
        ZEF::Entity* prey = Entity("prey", at);
        auto* box = new HitboxComponent();
        box->aabb_min_x = -4.0f;
        box->aabb_max_x = 4.0f;
        box->aabb_min_y = -10.0f;
        box->aabb_max_y = 0.0f;
        mEntities->AddComponent(prey, box, true);
        return prey;
    }
    ZEF::Entity* RangedWand()
    {
        ZEF::Entity* wand = Wand();
        wand->AddChild(Card("LIGHT_BULLET"));
        return wand;
    }

    FramePlatform mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
    std::unique_ptr<AnimalAISystem> mAI;
    MessageProbe<Message_UseItem> mUses;
    MessageProbe<Message_ThrowItem> mThrows;
};

TEST_F(AnimalItemsTest, TheLastCarriedRangedWeaponIsTakenInHandAndFiredAtALivingPrey)
{
    ZEF::Entity* animal = Holder(false, Vec2(100.0f, 100.0f));
    AnimalAIComponent ai;
    ZEF::Entity* prey = Prey(Vec2f(160.0f, 80.0f));
    ai.mGreatestPrey = EntityRegistry::AddEntity(prey);
    // Nothing that shoots: nothing is used and the job goes on.
    Quick(animal)->AddChild(Plain());
    EXPECT_FALSE(mAI->TryUseItems(animal, &ai));

    ZEF::Entity* in_full = RangedWand();
    ZEF::Entity* first_quick = RangedWand();
    ZEF::Entity* last_quick = RangedWand();
    Full(animal)->AddChild(in_full);
    Quick(animal)->AddChild(first_quick);
    Quick(animal)->AddChild(last_quick);
    Quick(animal)->AddChild(Plain()); // seen first, but it is no weapon
    last_quick->SetPosition(Vec2(300.0f, 300.0f));
    animal->SetScaleX(-1.0f);
    ASSERT_TRUE(mAI->TryUseItems(animal, &ai));
    EXPECT_EQ(GetActiveItem(*Inventory(animal)), last_quick);
    EXPECT_FLOAT_EQ(animal->GetTransform().scale.x, 1.0f) << "turned to face the prey";
    ASSERT_EQ(mUses.sent.size(), 1u);
    const auto& [to, use] = mUses.sent[0];
    EXPECT_EQ(to, last_quick);
    EXPECT_TRUE(use.mCharge);
    // Everything is measured from where the item is once it is in the animal's hand.
    const Vec2f held = last_quick->GetPosition();
    EXPECT_NEAR(held.x, 100.0f, 4.0f);
    EXPECT_NEAR(held.y, 100.0f, 12.0f);
    const Vec2f aim(160.0f, 75.0f);
    const Vec2f d = aim - held;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const Vec2f unit(d.x / length, d.y / length);
    const Vec2f& vector = mEntities->GetFirstComponent<ControlsComponent>(animal)->mAimingVector;
    EXPECT_NEAR(vector.x, unit.x, 1e-5f);
    EXPECT_NEAR(vector.y, unit.y, 1e-5f);
    EXPECT_NEAR(use.mPos.x, held.x + 2.0f * unit.x, 1e-4f);
    EXPECT_NEAR(use.mPos.y, held.y + 2.0f * unit.y - 1.0f, 1e-4f);
    EXPECT_NEAR(use.mTarget.x - use.mPos.x, d.x, 1e-4f);
    EXPECT_NEAR(use.mTarget.y - use.mPos.y, d.y, 1e-4f);

    // A dead prey is no target: the weapons stay unused.
    prey->mKillState = 1;
    EXPECT_FALSE(mAI->TryUseItems(animal, &ai));
    EXPECT_EQ(mUses.sent.size(), 1u);
}

TEST_F(AnimalItemsTest, AUsedUpWeaponIsThrownUpAndAsideOnlyAfterItsGraceAndWaitedForMeanwhile)
{
    ZEF::Entity* animal = Holder(false, Vec2(100.0f, 100.0f));
    AnimalAIComponent ai;
    ai.mGreatestPrey = EntityRegistry::AddEntity(Prey(Vec2f(160.0f, 100.0f)));
    ZEF::Entity* spent = Plain();
    Quick(animal)->AddChild(spent);
    // What a creature believes of the item until its knowledge is next learned again.
    auto* knowledge = new ItemAIKnowledgeComponent();
    knowledge->is_ranged_weapon = true;
    knowledge->is_consumed = true;
    mEntities->AddComponent(spent, knowledge, true);
    Item(spent)->mFramePickedUp = mFrame - 60;
    spent->SetPosition(Vec2(100.0f, 90.0f));

    EXPECT_TRUE(mAI->TryUseItems(animal, &ai));
    EXPECT_TRUE(mThrows.sent.empty());
    ++mFrame;
    EXPECT_TRUE(mAI->TryUseItems(animal, &ai));
    ASSERT_EQ(mThrows.sent.size(), 1u);
    const Message_ThrowItem& thrown = mThrows.sent[0].message;
    EXPECT_EQ(mThrows.sent[0].to, spent);
    EXPECT_FLOAT_EQ(thrown.mPos.x, 100.0f);
    EXPECT_FLOAT_EQ(thrown.mPos.y, 90.0f);
    EXPECT_FLOAT_EQ(std::fabs(thrown.mTarget.x - thrown.mPos.x), 80.0f);
    EXPECT_FLOAT_EQ(thrown.mTarget.y - thrown.mPos.y, -80.0f);
    EXPECT_TRUE(mUses.sent.empty());

    // Once a second the knowledge is learned from the item itself: without cards it is no weapon.
    mPlatform.frame = 120;
    EXPECT_FALSE(mAI->TryUseItems(animal, &ai));
}

} // namespace
