// Lightning from the sky for scripts: a strike over a world column of a zoomed, shifted view comes down
// that column, and wrong calls are reported without a strike.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_updators/component_registrations.h"
#include "component_updators/explosions/explosion_factory.h"
#include "components/electricity/lightning_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "lua_test_fixture.h"
#include "support/data_set_materials.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// Builds the scene a strike needs: one chunk with ten rows of sand from y 200 to 209, a mapping
// from screen to world, and an entity with a LightningComponent whose id the scripts pass in.
// Explosions go to a runner that only notes their place in mBlasts, so a strike is judged by where
// it ends.
class LuaLightningTest : public LuaTest
{
protected:
    void SetUp() override
    {
        LuaTest::SetUp();
        RegisterGameComponents();
        InitEntitySystem(false);
        CellFactory& materials = DataSetMaterials();
        grid::SetMaterialRegistry(&materials);
        mWorld = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &materials);
        mWorld->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        for (int32_t y = 200; y < 210; ++y) {
            for (int32_t x = 0; x < 512; ++x) {
                mWorld->CreateCell(x, y, materials.GetType("sand"), true);
            }
        }
        PhysicsContext& context = GetPhysicsContext();
        context = PhysicsContext();
        context.grid_world = mWorld.get();
        // Two screen pixels to a cell; the view's top row at y 100, its left edge at x 150.
        context.screen_to_world = [](const Vec2& s) {
            // Screen (301, 200) gives world (300.5, 200): 301 * 0.5 + 150 and 200 * 0.5 + 100.
            return Vec2{s.x * 0.5f + 150.0f, s.y * 0.5f + 100.0f};
        };
        // The runner holds a pointer to this fixture, so TearDown has to take it out of the global
        // factory again.
        GetExplosionFactory().SetRunner(
            [this](const ConfigExplosion&, const Vec2& at, std::vector<double>*) { mBlasts.push_back(at); });
        ZEF::EntityManager* entities = GetGlobalEntityManager();
        ZEF::Entity* storm = entities->CreateEntity();
        entities->AddComponent(storm, new LightningComponent(), true);
        mStorm = std::to_string(EntityRegistry::AddEntity(storm));
        TakeLog();
    }
    void TearDown() override
    {
        GetExplosionFactory().SetRunner(nullptr);
        GetExplosionFactory().Clear();
        GetGlobalEntityManager()->DestroyAllEntities();
        // The context holds a bare pointer to the world and is cleared before the world is freed.
        GetPhysicsContext() = PhysicsContext();
        mWorld.reset();
        grid::SetMaterialRegistry(nullptr);
        LuaTest::TearDown();
    }

    LuaManager mLua{"test"};
    std::unique_ptr<grid::GridWorld> mWorld;
    std::vector<Vec2> mBlasts;
    std::string mStorm;
};

} // namespace

TEST_F(LuaLightningTest, AStrikeComesDownTheGivenWorldColumn)
{
    // The ray blasts exactly once and keeps the fraction of the column it was given. The cast
    // below drops the fraction of y, so any point within row 200, the top row of sand, passes.
    ASSERT_TRUE(Run(mLua, "GameStrikeLightningFromSky(" + mStorm + ", 300.5, 'death_ray')"));
    ASSERT_EQ(mBlasts.size(), 1u);
    EXPECT_FLOAT_EQ(mBlasts[0].x, 300.5f) << "the ray falls straight down the column";
    EXPECT_EQ(static_cast<int32_t>(mBlasts[0].y), 200);

    // These kinds may stray sideways and may blast more than once, so x has 100 cells of room and
    // the count only a lower bound. The row of the first blast must still be exact. A nil kind is
    // accepted as well.
    for (const char* kind : {"'bolt'", "nil", "'branched'"}) {
        mBlasts.clear();
        ASSERT_TRUE(Run(mLua, "GameStrikeLightningFromSky(" + mStorm + ", 300, " + kind + ")"));
        ASSERT_GE(mBlasts.size(), 1u) << kind;
        EXPECT_NEAR(mBlasts[0].x, 300.0f, 100.0f) << kind;
        EXPECT_EQ(static_cast<int32_t>(mBlasts[0].y), 200) << kind << ": the bolt strikes the ground's top";
    }
    // The script reports checked in these tests carry "LUA" in their text, so this shows that all
    // four strikes went through without one.
    EXPECT_EQ(TakeLog().find("LUA"), std::string::npos);
}

TEST_F(LuaLightningTest, WrongCallsAreReportedAndStrikeNothing)
{
    struct Case
    {
        std::string call;
        std::string report;
    };
    // One case for each check: the argument count, the entity, the kind, and the number itself,
    // since 1/0 is infinity in Lua.
    const Case cases[] = {
        {"GameStrikeLightningFromSky(" + mStorm + ")", "requires 2 params, only 1 given"},
        {"GameStrikeLightningFromSky(987654, 300)", "no LightningComponent on entity: 987654"},
        {"GameStrikeLightningFromSky(" + mStorm + ", 300, 'hail')", "unknown kind: hail"},
        {"GameStrikeLightningFromSky(" + mStorm + ", 1/0)", "param 2 is refused"},
    };
    for (const Case& c : cases) {
        // A refused call returns to the script normally, so Run is true and the refusal shows only
        // in the log and in the missing blast.
        EXPECT_TRUE(Run(mLua, c.call)) << c.call;
        EXPECT_NE(TakeLog().find(c.report), std::string::npos) << c.call;
    }
    EXPECT_TRUE(mBlasts.empty());
}
