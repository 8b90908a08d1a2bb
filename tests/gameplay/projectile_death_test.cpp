// What a projectile does besides its damage: the hit effects it carries, the items its hit or its death
// make pickable, the spark of an electric shot and the picture a spear leaves stuck where it struck.

#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/explosions/explosion_factory.h"
#include "component_updators/world_props/vegetation_sprites.h"
#include "components/damage/damage.h"
#include "components/damage/physics_body_collision_damage_component.h"
#include "components/explosions/hit_effect_component.h"
#include "components/items/item_component.h"
#include "components/items/item_stash_component.h"
#include "components/items/material_inventory_component.h"
#include "components/sprites/sprite_component.h"
#include "components/sprites/torch_component.h"
#include "components/status/status_effect_data_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/entries/sprite_entries.h"
#include "gameplay_utils/services/last_sucked_material.h"
#include "gameplay_utils/services/live_bodies.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/cells/cell.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "projectile_fixture.h"
#include "quiet_blast.h"
#include "utils/random/random_stream.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <numeric>

namespace {

constexpr const char* kSpear = "data/entities/projectiles/spear.xml";
constexpr const char* kBlindness = "tests/gameplay/data/test_blindness.xml";
constexpr const char* kElectricSpark = "data/particles/explosion_016_electric.xml";

class ProjectileDeathTest : public ProjectileFixture
{
protected:
    // The sprite layers are global and point at mContainer, so they are reset before it is
    // deleted; otherwise a later test could reach a deleted container. In a test that never calls
    // Plants() the pointer is null and the delete does nothing.
    void TearDown() override
    {
        GetSpriteLayers() = SpriteLayers();
        delete mContainer;
        mContainer = nullptr;
        ProjectileFixture::TearDown();
    }
    // The world's sprite container with its plant layer, as the game lays it out.
    as::Sprite* Plants()
    {
        // mContainer holds one container for TearDown to delete, so a test calls this once at
        // most.
        mContainer = new as::Sprite();
        auto* plants = new as::Sprite();
        // The clean-up loops in the spark tests find the plant layer by this name and spare it
        // when they delete the other sprites.
        plants->SetName("background");
        mContainer->AddChild(plants);
        GetSpriteLayers().world = mContainer;
        mWorld->SetVegetationSprites(
            std::make_unique<VegetationSpriteHooks>([plants]() -> as::Sprite* { return plants; }));
        return plants;
    }
    // The component is added with its default values, and the tests set its fields afterwards
    // through the returned pointer. The pointer is not theirs to delete.
    template <typename C> C* Add(ZEF::Entity* entity)
    {
        auto* component = new C();
        mEntities->AddComponent(entity, component, true);
        return component;
    }
    HitEffectComponent* Effect(ZEF::Entity* carrier, HIT_EFFECT::Enum kind, int32_t value = 0,
                               const std::string& text = "")
    {
        auto* h = Add<HitEffectComponent>(carrier);
        h->effect_hit = kind;
        h->value = value;
        h->value_string = text;
        return h;
    }
    // A sprite of the file at the point among the container's own children.
    bool HasSpriteAt(as::Sprite* container, const std::string& file, float x, float y)
    {
        // The position is compared exactly, so a sprite that was rounded or shifted by a fraction
        // does not count. The cast skips children that are not sprites.
        for (as::DisplayObjectContainer* child : container->GetChildren()) {
            auto* sprite = dynamic_cast<as::Sprite*>(child);
            if (sprite && sprite->GetFilename() == file && sprite->GetX() == x && sprite->GetY() == y) {
                return true;
            }
        }
        return false;
    }

    as::Sprite* mContainer = nullptr;
};

// The effect under test is a critical boost of 10: it shows in the hit's record only when it applied.
TEST_F(ProjectileDeathTest, AHitEffectAppliesOnlyWhenItsStatusAndGameEffectConditionsHold)
{
    struct Case
    {
        const char* what;
        // False leaves the target without a StatusEffectDataComponent. A required status then
        // counts as met, unlike a component whose stain is too low.
        bool has_status_data;
        // The limit is inclusive: 0.15 meets the condition and 0.1 does not.
        float wet_stain;
        bool charmed;
        STATUSEFFECT_TYPE::Enum status;
        GAME_EFFECT::Enum effect;
        bool enabled;
        bool applies;
    };
    const auto kWet = STATUSEFFECT_TYPE::WET;
    const auto kCharm = GAME_EFFECT::CHARM;
    const auto kNoStatus = STATUSEFFECT_TYPE::NONE;
    const auto kNoEffect = GAME_EFFECT::NONE;
    // A condition left at NONE is met by any target, and when both are set both must hold. In
    // "both, only the stain" the target has a stain of 0.5 but no charm, so the boost stays at 0.
    for (const Case& c : {
             Case{"no conditions", true, 0.0f, false, kNoStatus, kNoEffect, true, true},
             Case{"no status data passes", false, 0.0f, false, kWet, kNoEffect, true, true},
             Case{"stain below the threshold", true, 0.1f, false, kWet, kNoEffect, true, false},
             Case{"stain at the threshold", true, 0.15f, false, kWet, kNoEffect, true, true},
             Case{"game effect missing", true, 0.0f, false, kNoStatus, kCharm, true, false},
             Case{"game effect present", true, 0.0f, true, kNoStatus, kCharm, true, true},
             Case{"both, only the stain", true, 0.5f, false, kWet, kCharm, true, false},
             Case{"both, only the effect", true, 0.0f, true, kWet, kCharm, true, false},
             Case{"both hold", true, 0.5f, true, kWet, kCharm, true, true},
             Case{"disabled still applies", true, 0.0f, false, kNoStatus, kNoEffect, false, true},
         }) {
        ZEF::Entity* target = Target({200.0f, 100.0f});
        if (c.has_status_data) {
            auto* status = Add<StatusEffectDataComponent>(target);
            // All slots are filled first, so that the index of the wet status on the next line
            // lies inside the vector.
            status->stain_effects.assign(kStatusEffectSlots, 0.0f);
            status->stain_effects[StatusEffectBitToId(kWet)] = c.wet_stain;
        }
        if (c.charmed) {
            GiveEffect(target, kCharm);
        }
        ZEF::Entity* spark = Spark({150.0f, 100.0f}, {100.0f, 0.0f});
        HitEffectComponent* h = Effect(spark, HIT_EFFECT::CRITICAL_HIT_BOOST, 10);
        h->condition_status = c.status;
        h->condition_effect = c.effect;
        // The last case switches the effect off and still expects the boost: the enabled state has
        // no say in whether a hit effect applies.
        h->SetEnabled(spark, c.enabled);
        // Each case starts from a new record, so a boost from the case before cannot carry over
        // into this one.
        Damage d = Hit(target);
        ApplyProjectileHitEffects(*mEntities, spark, target, d, Projectile(spark));
        EXPECT_EQ(d.damage_critical.chance, c.applies ? 10 : 0) << c.what;
        // Target and shot are killed and stepped away, because the next case puts its own at the
        // same points.
        target->Kill();
        spark->Kill();
        Step();
    }
}

TEST_F(ProjectileDeathTest, EachHitEffectKindChangesTheTargetTheHitOrTheProjectile)
{
    ZEF::Entity* target = Target({200.0f, 100.0f});
    ZEF::Entity* spark = Spark({150.0f, 100.0f}, {100.0f, 0.0f});
    ProjectileComponent* p = Projectile(spark);
    // Both damages start above zero, so that their fall to 0 at the end can be seen.
    p->damage = 2.0f;
    p->config_explosion.damage = 3.0f;
    // Effects below the projectile count as its own.
    ZEF::Entity* below = mEntities->CreateEntity();
    spark->AddChild(below);
    // The same file is loaded in two ways, and the place where its component ends up tells them
    // apart: LOAD_ENTITY puts it on the target itself, LOAD_CHILD_ENTITY on a new child of the
    // target.
    Effect(spark, HIT_EFFECT::LOAD_ENTITY, 0, kBlindness);
    Effect(below, HIT_EFFECT::LOAD_CHILD_ENTITY, 0, kBlindness);
    Effect(below, HIT_EFFECT::CONVERT_RAGDOLL_TO_MATERIAL, 0, "sand");
    Effect(below, HIT_EFFECT::DAMAGE_BOOST, 0);
    Damage d = Hit(target);
    // The hit's record is separate from the projectile's own damage, so the boost has to change
    // both, and each is checked.
    d.damage_by_type.fire = 4.0f;
    ApplyProjectileHitEffects(*mEntities, spark, target, d, p);

    auto* own = mEntities->GetFirstComponent<GameEffectComponent>(target);
    ASSERT_NE(own, nullptr) << "the file's components join the target itself";
    EXPECT_EQ(own->effect, GAME_EFFECT::BLINDNESS);
    // mChildren can be null, so it is tested before its size. Exactly one child also shows that
    // LOAD_ENTITY added none of its own.
    ASSERT_TRUE(target->mChildren && target->mChildren->size() == 1u);
    EXPECT_NE(mEntities->GetFirstComponent<GameEffectComponent>((*target->mChildren)[0]), nullptr);
    EXPECT_EQ(d.ragdoll_fx, RAGDOLL_FX::CONVERT_TO_MATERIAL);
    EXPECT_EQ(d.ragdoll_material, mMaterials.GetType("sand"));
    // A boost of 0 zeroes the hit and the projectile's damage from now on.
    EXPECT_EQ(d.damage_by_type.fire, 0.0f);
    EXPECT_EQ(p->damage, 0.0f);
    EXPECT_EQ(p->config_explosion.damage, 0.0f);
}

// A shot's own game effects go on its target at the hit, before the damage: a target without a damage
// model and one whose protection stops the damage get them as well, and a second shot takes the effect
// the target has again instead of adding one.
TEST_F(ProjectileDeathTest, AShotsGameEffectsLandWhateverItsDamageDoesOncePerEffect)
{
    // Stands in for a protection: it sets the damage in the message to 0 before the target takes
    // it, for one chosen entity, so the other targets are hurt as usual.
    struct Blocker : IMessageHandler<Message_DamageAboutToBeReceived>
    {
        void HandleMessage(ZEF::Entity* entity, Message_DamageAboutToBeReceived* message) override
        {
            if (entity == blocked) {
                message->damage = 0.0f;
            }
        }
        void HandleMessage(Message_DamageAboutToBeReceived* /*message*/) override {}
        ZEF::Entity* blocked = nullptr;
    } blocker;
    // Counts the direct children that carry a WET effect. An entity without children has a null
    // list, which ends the loop at once, and a child without a game effect adds nothing.
    const auto wet_effects = [this](ZEF::Entity* entity) {
        int count = 0;
        for (size_t i = 0; entity->mChildren && i < entity->mChildren->size(); ++i) {
            const auto* effect = mEntities->GetFirstComponent<GameEffectComponent>((*entity->mChildren)[i]);
            count += effect && effect->effect == GAME_EFFECT::WET ? 1 : 0;
        }
        return count;
    };
    ZEF::Entity* plain = Target({200.0f, 100.0f});
    ZEF::Entity* protected_one = Target({200.0f, 150.0f});
    blocker.blocked = protected_one;
    ZEF::Entity* without_model = mEntities->CreateEntity();
    without_model->SetPosition({200.0f, 200.0f});
    for (ZEF::Entity* target : {plain, protected_one, without_model}) {
        // The first shot adds a child with the effect and the second has to find it there, so the
        // count is 1 after both. It would be 2 if each shot added its own.
        for (int shot = 0; shot < 2; ++shot) {
            ZEF::Entity* spark = Spark(target->GetPosition(), {100.0f, 0.0f});
            ProjectileComponent* p = Projectile(spark);
            p->damage = 1.0f;
            p->damage_game_effect_entities = "data/entities/misc/effect_wet.xml";
            ProjectileDamageEntity(*mEntities, spark, p, target, target->GetPosition(), 1.0f);
            Step();
        }
        EXPECT_EQ(wet_effects(target), 1) << target->mId;
    }
    // The drop below 100 proves that these shots do hurt, so the full 100 of the protected target
    // comes from the blocker and not from a harmless shot.
    EXPECT_LT(Model(plain)->hp, 100.0f);
    EXPECT_EQ(Model(protected_one)->hp, 100.0f);
}

// The rule is the same for an item the shot hits and for the items around the point where it dies.
TEST_F(ProjectileDeathTest, AShotOfThePlayersHerdMakesItemsPickableButNoStashThatStillHoldsCards)
{
    struct Case
    {
        const char* what;
        // Herd 0 is the player's here: a shot of herd 1 leaves the plain item as it was.
        int32_t herd;
        bool stash;
        bool stash_full;
        bool torch;
        // A value of -1 means endless. An endless torch comes out with 1 use, a torch with 3 uses
        // keeps them, and the empty stash without a torch stays at -1.
        int32_t uses;
        bool pickable;
        int32_t uses_after;
    };
    for (const Case& c : {
             Case{"plain item", 0, false, false, false, 5, true, 5},
             Case{"another herd's shot", 1, false, false, false, 5, false, 5},
             Case{"stash with cards", 0, true, true, false, -1, false, -1},
             Case{"empty stash", 0, true, false, false, -1, true, -1},
             Case{"endless torch", 0, false, false, true, -1, true, 1},
             Case{"torch with uses", 0, false, false, true, 3, true, 3},
         }) {
        // Each case runs twice, once with the shot hitting the item and once with the shot dying
        // beside it, and both have to give the same result.
        for (const bool by_death : {false, true}) {
            ZEF::Entity* item = Target({200.0f, 100.0f});
            auto* component = Add<ItemComponent>(item);
            // Starts as false, so a true at the end can come from the shot alone.
            component->is_pickable = false;
            component->uses_remaining = c.uses;
            if (c.stash) {
                Add<ItemStashComponent>(item);
            }
            if (c.stash_full) {
                // Any child entity makes the stash count as holding cards; a bare one is enough
                // here.
                item->AddChild(mEntities->CreateEntity());
            }
            if (c.torch) {
                Add<TorchComponent>(item);
            }
            ZEF::Entity* spark = Spark({195.0f, 100.0f}, {100.0f, 0.0f});
            ProjectileComponent* p = Projectile(spark);
            p->mShooterHerdId = c.herd;
            // Otherwise the dying shot would leave a plant-matter cell next to the item.
            p->on_death_gfx_leave_sprite = false;
            if (by_death) {
                // The shot dies at x 195 and the item is at x 200, so the distance of 5 is inside
                // the radius of 6.
                p->on_death_item_pickable_radius = 6.0f;
                HandleProjectileImpact(*mEntities, spark, p);
            } else {
                ProjectileDamageEntity(*mEntities, spark, p, item, item->GetPosition(), 1.0f);
            }
            EXPECT_EQ(component->is_pickable, c.pickable) << c.what << (by_death ? " (death)" : " (hit)");
            EXPECT_EQ(component->uses_remaining, c.uses_after)
                << c.what << (by_death ? " (death)" : " (hit)");
            item->Kill();
            spark->Kill();
            Step();
        }
    }
}

TEST_F(ProjectileDeathTest, ADyingProjectileReachesOnlyTheItemsStrictlyWithinItsRadius)
{
    struct Case
    {
        float distance;
        bool pickable;
    };
    // An item at exactly 6 is out of reach, while one at 5.9 to the left, at x 94.1, is within it.
    for (const Case& c : {Case{4.0f, true}, Case{-5.9f, true}, Case{6.0f, false}, Case{9.0f, false}}) {
        ZEF::Entity* item = mEntities->CreateEntity();
        item->SetPosition({100.0f + c.distance, 100.0f});
        auto* component = Add<ItemComponent>(item);
        component->is_pickable = false;
        ZEF::Entity* spark = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
        // The herd has to be the player's, or no distance would make the item pickable and the
        // near cases would fail for the wrong reason.
        Projectile(spark)->mShooterHerdId = 0;
        Projectile(spark)->on_death_gfx_leave_sprite = false;
        Projectile(spark)->on_death_item_pickable_radius = 6.0f;
        HandleProjectileImpact(*mEntities, spark, Projectile(spark));
        EXPECT_EQ(component->is_pickable, c.pickable) << c.distance;
        item->Kill();
        Step();
    }
}

// A shot of the sucker's material gives back what a material sucker took last when it dies; before any
// was taken there is none to give.
TEST_F(ProjectileDeathTest, ASuckedMaterialShotLeavesTheLastSuckedMaterialWhereItDies)
{
    int32_t x0 = 70;
    // The second pass sets the material to 0, which means that nothing has been sucked up yet; the
    // shot then has to leave no cell.
    for (const int32_t sucked : {mMaterials.GetType("water"), 0}) {
        LastSuckedMaterial() = sucked;
        ZEF::Entity* shot = Spark({static_cast<float>(x0) + 10.5f, 80.5f}, {0.0f, 0.0f});
        ProjectileComponent* p = Projectile(shot);
        p->on_death_gfx_leave_sprite = false;
        p->on_death_emit_particle = true;
        // This name is no material of its own: at death it is replaced by the value in
        // LastSuckedMaterial().
        p->on_death_emit_particle_type = "_MATERIAL_SUCKER_";
        HandleProjectileImpact(*mEntities, shot, p);
        int32_t cells = 0;
        // The shot dies in cell (80, 80) on the first pass, and a window of 21 by 21 cells around
        // it is searched, so the grain may lie a little off the point.
        for (int32_t y = 70; y <= 90; ++y) {
            for (int32_t x = x0; x <= x0 + 20; ++x) {
                grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
                cells += cell && cell->GetMaterial() == mMaterials.GetType("water") ? 1 : 0;
            }
        }
        EXPECT_EQ(cells, sucked > 0 ? 1 : 0) << sucked;
        Step();
        // The second window covers x 110 to 130, clear of the first one at 70 to 90, so water left
        // by the first shot is not counted again.
        x0 += 40;
    }
    // The value is global and would otherwise reach later tests.
    LastSuckedMaterial() = 0;
}

// A collecting shot's blast puts the cells it removes into its shooter's store tagged "digger"; a shot
// that does not collect leaves the store as it was.
TEST_F(ProjectileDeathTest, ACollectingShotsBlastFillsTheShootersDiggerStore)
{
    // The factory is global too, so it is emptied before the test and again at its end.
    GetExplosionFactory().Clear();
    // The settings arrive as const, so a copy is exploded. digger_counts has to be handed on,
    // since the blast reports the removed cells through it.
    GetProjectileContext().explode = [](ZEF::Entity* entity, const ConfigExplosion& settings, const Vec2& at,
                                        std::vector<double>* digger_counts) {
        ConfigExplosion copy(settings);
        ExplodeAt(entity, copy, at, digger_counts);
    };
    ZEF::Entity* shooter = Mortal(10.0f, "", Vec2(20.5f, 20.5f));
    auto* store = new MaterialInventoryComponent();
    store->AddTag("digger");
    // The counts are indexed by material id, so there must be one slot for each type before the
    // blast adds to them.
    store->count_per_material_type.assign(static_cast<size_t>(mMaterials.GetTypeCount()), 0.0);
    mEntities->AddComponent(shooter, store, true);
    // A reference, so the checks below read the store as it is after each shot.
    const std::vector<double>& counts = store->count_per_material_type;
    const size_t soil = static_cast<size_t>(Material("soil"));
    // The shot that does not collect goes first: the store is not emptied between the two, so its
    // check for 0 would fail after the other.
    for (const bool collect : {false, true}) {
        const float x = collect ? 200.5f : 100.5f;
        // For x 200.5 this fills cells 198 to 202 across and 98 to 102 down, centred on the shot.
        // The far corners are about 3.5 away, well inside the blast radius of 6, and the two
        // patches lie 100 cells apart.
        Fill(static_cast<int32_t>(x) - 2, 98, 5, 5, "soil");
        ZEF::Entity* shot = Spark({x, 100.5f}, {0.0f, 0.0f});
        ProjectileComponent* p = Projectile(shot);
        p->on_death_gfx_leave_sprite = false;
        p->on_death_explode = true;
        p->collect_materials_to_shooter = collect;
        // The projectile knows its shooter by id and not by pointer, so the shooter is registered
        // to get one.
        p->mWhoShot = static_cast<unsigned int>(EntityRegistry::AddEntity(shooter));
        p->config_explosion = QuietBlast(6.0f);
        p->config_explosion.stains_enabled = false;
        HandleProjectileImpact(*mEntities, shot, p);
        if (!collect) {
            EXPECT_EQ(counts[soil], 0.0) << "a shot that does not collect";
        }
        Step();
    }
    EXPECT_GT(counts[soil], 0.0);
    // The sum over all materials equals the soil count, so nothing else was put into the store.
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0.0), counts[soil]);
    GetExplosionFactory().Clear();
}

TEST_F(ProjectileDeathTest, AnElectricShotSparksWhereItDiesWhetherItExplodesOrNot)
{
    Plants();
    // The game's sprites keep the file they were made from.
    GetSpriteLayers().make_sprite = [](const std::string& file, int, int) -> as::Sprite* {
        auto* sprite = new as::Sprite();
        sprite->SetFilename(file);
        return sprite;
    };
    struct Case
    {
        float electricity;
        bool explode;
        bool spark;
    };
    // Without electricity there is no spark. With 0.5 there is one both with and without an
    // explosion.
    for (const Case& c : {Case{0.0f, false, false}, Case{0.5f, false, true}, Case{0.5f, true, true}}) {
        ZEF::Entity* shot = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
        ProjectileComponent* p = Projectile(shot);
        p->damage_by_type.electricity = c.electricity;
        p->on_death_explode = c.explode;
        p->on_death_gfx_leave_sprite = false;
        HandleProjectileImpact(*mEntities, shot, p);
        EXPECT_EQ(HasSpriteAt(mContainer, kElectricSpark, 100.0f, 100.0f), c.spark)
            << c.electricity << " " << c.explode;
        Step();
        // The loop runs over a copy of the child list, because RemoveChild changes the list
        // itself.
        for (as::DisplayObjectContainer* child :
             std::vector<as::DisplayObjectContainer*>(mContainer->GetChildren())) {
            // The plant layer has to stay, as the vegetation hooks still hold a pointer to it. The
            // sparks go, so that the next case does not find an old one at the same point.
            if (child != mContainer->GetChildByName("background", false)) {
                mContainer->RemoveChild(child);
                delete child;
            }
        }
    }
}

// The spark's random draws step the dying shot's stream whether a sprite is made or not, so a run
// without graphics plays on as one with them.
TEST_F(ProjectileDeathTest, AnElectricShotsDeathDrawsTheSameNumbersWithOrWithoutASprite)
{
    Plants();
    // Kills one electric shot under the given graphics set-up and returns the state its random
    // stream ends in. Equal states mean that the same numbers were drawn.
    const auto draws_after_death = [this](bool world_sprites, bool sprite_made) {
        GetSpriteLayers().world = world_sprites ? mContainer : nullptr;
        GetSpriteLayers().make_sprite = [sprite_made](const std::string&, int, int) -> as::Sprite* {
            return sprite_made ? new as::Sprite() : nullptr;
        };
        ZEF::Entity* shot = Spark({100.0f, 100.0f}, {0.0f, 0.0f});
        ProjectileComponent* p = Projectile(shot);
        p->damage_by_type.electricity = 0.5f;
        p->on_death_gfx_leave_sprite = false;
        // The same seed and name on each run give the same starting state, so a difference at the
        // end can come only from the draws.
        kuvo::RandomStream stream = kuvo::MakeRandomStream(7, "spark");
        {
            // The stream is in force for the impact alone. The Step that follows is outside the
            // scope, so its draws cannot blur the comparison.
            kuvo::ScopedRandomStream scope(&stream);
            HandleProjectileImpact(*mEntities, shot, p);
        }
        Step();
        GetSpriteLayers().world = mContainer;
        for (as::DisplayObjectContainer* child :
             std::vector<as::DisplayObjectContainer*>(mContainer->GetChildren())) {
            if (child != mContainer->GetChildByName("background", false)) {
                mContainer->RemoveChild(child);
                delete child;
            }
        }
        // The stream keeps two states, and both are returned so that a draw from either one shows.
        return std::make_pair(stream.fast, stream.park_miller);
    };
    const auto with_sprite = draws_after_death(true, true);
    // Compares with a fresh stream first: if the death drew nothing, the two checks below would
    // pass without proving anything.
    EXPECT_NE(with_sprite, std::make_pair(kuvo::MakeRandomStream(7, "spark").fast,
                                          kuvo::MakeRandomStream(7, "spark").park_miller));
    EXPECT_EQ(draws_after_death(false, true), with_sprite) << "no world container";
    EXPECT_EQ(draws_after_death(true, false), with_sprite) << "no sprite made";
}

// The hunters' spear sticks in the ground: its picture leaves the entity, which goes, and stays at the
// point, held by the plant-matter cell made there, until that cell goes.
TEST_F(ProjectileDeathTest, ASpearLeavesItsPictureStuckWhereItStruckUntilItsCellGoes)
{
    as::Sprite* plants = Plants();
    // The floor covers y 81 to 84, so the spear at y 80.5 dies in the cell right above it and the
    // grain made there has something to rest on.
    Fill(100, 81, 40, 4, "concrete_static");
    ZEF::Entity* spear = Load(kSpear, 120.5f, 80.5f);
    HandBuffer<ProjectileComponent>(*mProjectiles);
    auto* picture = mEntities->GetFirstComponent<SpriteComponent>(spear);
    SpriteEntries().CreateSprite(spear, picture);
    // Kept aside because the impact clears the component's pointer, and the checks below need to
    // recognise the same sprite under its new parent.
    as::Sprite* sprite = picture->mSprite;
    ASSERT_NE(sprite, nullptr);

    HandleProjectileImpact(*mEntities, spear, Projectile(spear));
    // The component has let go of the sprite, so the end of the spear's entity does not take the
    // picture with it.
    EXPECT_EQ(picture->mSprite, nullptr);
    grid::ICell* cell = mWorld->GetChunkMap()->GetCell(120, 80);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetMaterial(), mMaterials.GetType("plant_material"));
    auto* powder = static_cast<grid::CLiquidCell*>(cell);
    // The spear's sprite is not attached to the cell itself: a VegetationSprite in the plant layer
    // is, and it has the sprite as its child.
    auto* holder = dynamic_cast<VegetationSprite*>(powder->GetAttachedSprite());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetParent(), plants);
    // The holder stands at the exact point of the strike, 120.5, and not at the cell's whole
    // number 120.
    EXPECT_EQ(holder->GetX(), 120.5f);
    EXPECT_EQ(holder->GetY(), 80.5f);
    ASSERT_EQ(holder->GetChildren().size(), 1u);
    EXPECT_EQ(holder->GetChildren()[0], sprite);

    Step(); // the spear's entity is destroyed; its picture stays
    Frames(20);
    // The holder checks its cell when the plant layer is updated, so this has to run before its
    // state says anything.
    plants->Update(1.0f / 60.0f);
    EXPECT_EQ(plants->GetChildren().size(), 1u);
    EXPECT_EQ(holder->GetChildren()[0], sprite);
    EXPECT_FALSE(holder->dead);

    // Sand takes the place of the plant-matter cell. The holder's pointer is checked without
    // another update, so it has to be cleared as the cell goes; left set, it would point at a cell
    // that no longer exists.
    mWorld->CreateCell(120, 80, mMaterials.GetType("sand"), true);
    EXPECT_EQ(holder->GetHoldingCell(), nullptr) << "the picture lets go of a cell that is gone";
}

// A spear that ends in the air (in a creature) leaves a grain that falls; the picture goes with it.
TEST_F(ProjectileDeathTest, ASpearsPictureGoesWhenItsGrainFallsFromWhereItStruck)
{
    // No floor is laid in this test, so nothing holds the grain up at y 80.
    as::Sprite* plants = Plants();
    ZEF::Entity* spear = Load(kSpear, 120.5f, 80.5f);
    HandBuffer<ProjectileComponent>(*mProjectiles);
    auto* picture = mEntities->GetFirstComponent<SpriteComponent>(spear);
    SpriteEntries().CreateSprite(spear, picture);
    HandleProjectileImpact(*mEntities, spear, Projectile(spear));
    ASSERT_EQ(plants->GetChildren().size(), 1u);
    auto* holder = static_cast<VegetationSprite*>(plants->GetChildren()[0]);
    // The first update comes before the grain has moved and must leave the holder alive, which
    // shows that the later change is due to the fall.
    plants->Update(1.0f / 60.0f);
    EXPECT_FALSE(holder->dead);
    Frames(10);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(120, 80), nullptr) << "the grain fell";
    plants->Update(1.0f / 60.0f);
    // The update marks the holder as dead but does not delete it at once, so it can still be read
    // here.
    EXPECT_TRUE(holder->dead);
}

TEST_F(ProjectileDeathTest, WithoutAPictureOrWithoutPlantSpritesTheDeathLeavesOnlyTheCell)
{
    Plants();
    ZEF::Entity* bare = Spark({60.5f, 60.5f}, {0.0f, 0.0f});
    // The flag is on but the shot has no SpriteComponent: the cell is made all the same, with
    // nothing attached to it.
    Projectile(bare)->on_death_gfx_leave_sprite = true;
    HandleProjectileImpact(*mEntities, bare, Projectile(bare));
    auto* cell = static_cast<grid::CLiquidCell*>(mWorld->GetChunkMap()->GetCell(60, 60));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetAttachedSprite(), nullptr);

    // A world whose cells cannot tell a sprite they went keeps the picture with its entity.
    mWorld->SetVegetationSprites(nullptr);
    ZEF::Entity* spear = Load(kSpear, 70.5f, 60.5f);
    HandBuffer<ProjectileComponent>(*mProjectiles);
    auto* picture = mEntities->GetFirstComponent<SpriteComponent>(spear);
    SpriteEntries().CreateSprite(spear, picture);
    HandleProjectileImpact(*mEntities, spear, Projectile(spear));
    // The picture stays with its component, since without the hooks no holder could learn that the
    // cell had gone. The cell is still made.
    EXPECT_NE(picture->mSprite, nullptr);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(70, 60)->GetMaterial(), mMaterials.GetType("plant_material"));
}

} // namespace

namespace {

// Records each body collision message together with the entity it was sent to. Declaring one is
// enough to start listening.
struct BodyCollisionProbe : IMessageHandler<Message_PhysicsBodyCollision>
{
    void HandleMessage(ZEF::Entity* entity, Message_PhysicsBodyCollision* message) override
    {
        receivers.push_back(entity);
        // Stored as a copy, because the test reads it after the call that sent it has returned.
        messages.push_back(*message);
    }
    std::vector<ZEF::Entity*> receivers;
    std::vector<Message_PhysicsBodyCollision> messages;
};

// A projectile that is a rigid body dealing collision damage hurts through its collision handlers: the hit
// is a collision message to itself, and no damage record reaches the target.
TEST_F(ProjectileDeathTest, ARigidBodyProjectilesHitIsACollisionWithWhatItHit)
{
    // A mask of 3 by 2 with all six pixels set, which gives the rock a solid shape.
    grid::IntMap mask(3, 2);
    for (int32_t i = 0; i < 6; ++i) {
        mask.GetData()[i] = 1;
    }
    b2Body* rock = mBodies->CreatePhysicsBody(150, 99, mask, Material("wood"), false, nullptr);
    rock->SetLinearVelocity(b2Vec2(2.0f, 0.0f));
    ZEF::Entity* target = Target({200.0f, 100.0f});
    ZEF::Entity* shot = Spark({150.0f, 100.0f}, {100.0f, 0.0f});
    Projectile(shot)->damage = 1.0f;
    // The same shot is used for two hits, so it must outlive the first.
    Projectile(shot)->on_collision_die = false;
    auto* body = new PhysicsBodyComponent();
    // The rock belongs to mBodies and the component merely refers to it, by pointer and by id.
    body->mBody = rock;
    body->mBodyId = GetBodyId(rock);
    body->is_external = true;
    mEntities->AddComponent(shot, body, true);
    BodyCollisionProbe probe;
    // The first hit comes before the shot has a collision damage component: having a body is not
    // enough to change how it hurts.
    ProjectileDamageEntity(*mEntities, shot, Projectile(shot), target, {195.0f, 100.0f}, 1.0f);
    EXPECT_TRUE(probe.messages.empty()) << "a body that deals no collision damage hits as any projectile";
    EXPECT_LT(Model(target)->hp, 100.0f);

    // Back to full health, so that exactly 100 after the second hit proves that no damage arrived.
    Model(target)->hp = 100.0f;
    // This component is all that differs between the two hits, so it alone turns the damage into a
    // collision message.
    Add<PhysicsBodyCollisionDamageComponent>(shot);
    // The call still reports a hit, although the target loses no health.
    EXPECT_TRUE(ProjectileDamageEntity(*mEntities, shot, Projectile(shot), target, {195.0f, 100.0f}, 1.0f));
    ASSERT_EQ(probe.messages.size(), 1u);
    EXPECT_EQ(probe.receivers[0], shot);
    EXPECT_EQ(probe.messages[0].body, rock);
    EXPECT_EQ(probe.messages[0].entity_we_hit, static_cast<uint32_t>(target->mId));
    // The message carries the rock's own speed of 2, converted from Box2D units to world units.
    EXPECT_NEAR(probe.messages[0].collision_velocity.x, Box2DToWorldScale(2.0f), 1e-3f);
    EXPECT_EQ(Model(target)->hp, 100.0f);
    EXPECT_FALSE(shot->IsKilled()) << "its collision handlers decide what becomes of it";
}

} // namespace
