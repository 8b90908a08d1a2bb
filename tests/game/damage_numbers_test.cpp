// The hit numbers the game shows: each hit handed over rises as a number of its own, in its colour, also
// when hits of one kind on one entity keep coming.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/sprites/sprite_component.h"
#include "game/application/room_wiring/damage_context_install.h"
#include "game/application/world/game_world.h"
#include "game_utils/font/text_sprite.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "shipped_game_world.h"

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
        mGame = std::make_unique<ShippedGameWorld>();
        mWorld = mGame->world.get();
        InstallDamageContext(*mWorld);
        // Untyped numbers, as the shipped data shows them: the text is the number alone.
        GetDamageContext().tunables.report_damage_type = false;
    }
    void TearDown() override
    {
        ClearDamageContext();
        SetAnimalAIHooks(AnimalAIHooks());
        GetGlobalEntityManager()->DestroyAllEntities();
        mWorld = nullptr;
        mGame.reset();
    }

    // A hit's number as the damage step hands it over.
    static DamageNumber Hit(int32_t number, float x)
    {
        DamageNumber hit;
        hit.text = std::to_string(number);
        hit.position = {x, 50.0f};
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

    std::unique_ptr<ShippedGameWorld> mGame;
    GameWorld* mWorld = nullptr;
};

// Sixty drowning hits on one entity, each shown as 1, are sixty numbers on screen, each where its hit
// put it: none merges into another.
TEST_F(DamageNumbers, EveryHitRisesAsANumberOfItsOwn)
{
    const std::function<void(const DamageNumber&)> show = GetDamageContext().show_damage_number;
    ASSERT_TRUE(show);
    for (int i = 0; i < 60; ++i) {
        show(Hit(1, 100.0f + static_cast<float>(i % 5)));
    }
    EXPECT_EQ(ShownTexts(), std::vector<std::string>(60, "1"));
}

} // namespace
