// The hit numbers the game shows: hits of one kind on one entity that keep coming count up one number,
// which reads the hit points they took (unrounded hits added, rounded once), and a hit too small for a
// number of its own only adds to a count that is up.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/sprites/sprite_component.h"
#include "game/application/room_wiring/damage_context_install.h"
#include "game/application/world/game_world.h"
#include "game_utils/font/text_sprite.h"
#include "gameplay_utils/damage_context.h"
#include "grid/cells/cell_factory.h"
#include "support/data_set_root.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

class DamageNumbers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitEntitySystem(false);
        mRoot = std::make_unique<DataSetRoot>();
        mCells = std::make_unique<CellFactory>();
        mCells->LoadMaterials("data/materials.xml");
        mWorld = std::make_unique<GameWorld>(mCells.get(), 1u, GetGlobalEntityManager());
        InstallDamageContext(*mWorld);
        // Untyped numbers, as the shipped data shows them: the text is the number alone.
        GetDamageContext().tunables.report_damage_type = false;
    }
    void TearDown() override
    {
        ClearDamageContext();
        SetAnimalAIHooks(AnimalAIHooks());
        GetGlobalEntityManager()->DestroyAllEntities();
        mWorld.reset();
        mCells.reset();
        mRoot.reset();
    }

    // A hit as the damage step hands it over; `id` is the damaged entity's.
    static DamageNumber Hit(int32_t id, int32_t number, float value)
    {
        DamageNumber hit;
        hit.entity_id = id;
        hit.number = number;
        hit.value = value;
        hit.text = number > 0 ? std::to_string(number) : std::string();
        hit.position = {100.0f, 50.0f};
        hit.anchor = {100.0f, 52.0f};
        return hit;
    }

    // The texts of the number entities on screen, as the component and the drawn text hold them.
    static std::vector<std::string> ShownTexts()
    {
        std::vector<std::string> texts;
        ZEF::EntityManager* entities = GetGlobalEntityManager();
        for (ZEF::Entity* entity : entities->GetEntities()) {
            auto* sprite = entity ? entities->GetFirstComponent<SpriteComponent>(entity) : nullptr;
            if (!sprite || !sprite->is_text_sprite) {
                continue;
            }
            texts.push_back(sprite->text);
            if (auto* text = dynamic_cast<as::TextSprite*>(sprite->mSprite)) {
                EXPECT_EQ(text->GetText(), sprite->text);
            }
        }
        return texts;
    }

    std::unique_ptr<DataSetRoot> mRoot;
    std::unique_ptr<CellFactory> mCells;
    std::unique_ptr<GameWorld> mWorld;
};

// Sixty drowning hits of half a hit point (each shown alone as 1) took 30, where adding up the numbers
// read 60. Sixty hits of a tenth, of which only the first was big enough for a number of its own, took 6;
// the numbers alone add up to 1.
TEST_F(DamageNumbers, ACountOfSmallHitsShowsTheHitPointsTheyTook)
{
    struct Case
    {
        int32_t id;
        float value;
        int32_t numbered_every; // hits of a number of their own; the others come with 0
        const char* shown;
    };
    for (const Case c : {Case{9101, 0.5f, 1, "30"}, Case{9102, 0.1f, 60, "6"}}) {
        const std::function<void(const DamageNumber&)> show = GetDamageContext().show_damage_number;
        ASSERT_TRUE(show);
        for (int i = 0; i < 60; ++i) {
            show(Hit(c.id, i % c.numbered_every == 0 ? 1 : 0, c.value));
        }
        EXPECT_EQ(ShownTexts(), std::vector<std::string>{c.shown}) << c.value;
        GetGlobalEntityManager()->DestroyAllEntities();
    }
}

// With no count up, a hit too small for its own number shows nothing, and starts no count: the next
// numbered hit shows its own number.
TEST_F(DamageNumbers, AHitTooSmallForANumberShowsNothingWithoutACount)
{
    const std::function<void(const DamageNumber&)> show = GetDamageContext().show_damage_number;
    ASSERT_TRUE(show);
    show(Hit(9201, 0, 0.1f));
    EXPECT_TRUE(ShownTexts().empty());
    show(Hit(9201, 1, 0.5f));
    EXPECT_EQ(ShownTexts(), std::vector<std::string>{"1"});
}

} // namespace
