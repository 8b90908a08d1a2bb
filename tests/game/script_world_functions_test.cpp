// The script functions that act on the loaded world: bodies from boxes and images, the static switch
// and forces, joints made and cut in an area, chunks of ground broken loose under a mask image, and
// pixel scenes handed to the world generator.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/material_interaction/gold_conversion_queue.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/particles/grid_particles.h"
#include "lua/lua_binding.h"
#include "lua/lua_manager.h"
#include "physics/bridge/physics_bridge.h"
#include "procedural_utils/pixel_scenes/pixel_scene.h"
#include "script_world_fixture.h"
#include "zoru/image_file.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>
#include <cmath>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

namespace {

// Calls script functions from short Lua snippets and checks their effect on the C++ side, in the
// entities, the cell world, the Box2D world and the log. SetUp makes one entity at (100, 100) and
// hands its id to Lua as the global e, so snippets can name it directly. A snippet stores its
// results in globals, which Global reads back as text. The interpreter is a member, so globals
// last through a test but not into the next one.
class ScriptWorldFunctions : public ScriptWorldFixture
{
protected:
    void SetUp() override
    {
        // The entity system has to be running before an entity can be made, so the base set-up
        // comes first.
        ScriptWorldFixture::SetUp();
        mEntity = GetGlobalEntityManager()->CreateEntity();
        mEntity->SetPosition({100.0f, 100.0f});
        // Lua numbers are doubles here, so the id is passed as one.
        Set("e", static_cast<double>(mEntity->mId));
    }
    void Set(const char* name, double value)
    {
        lua_pushnumber(mLua.GetState(), value);
        lua_setglobal(mLua.GetState(), name);
    }
    // True means only that the snippet compiled and raised no Lua error. A function that refuses
    // its arguments logs a line and lets the snippet go on, so refusals have to be checked through
    // Global and the log.
    bool Run(const std::string& code) { return luaL_dostring(mLua.GetState(), code.c_str()) == 0; }
    // Numbers arrive as text too, which is why callers pass ids through std::stoi. An unset global
    // and one holding nil both read as "nil". The text is copied before the pop, since Lua may
    // free a string that has left the stack.
    std::string Global(const char* name)
    {
        lua_getglobal(mLua.GetState(), name);
        std::string text = lua_isnil(mLua.GetState(), -1) ? "nil" : ReadStringOr(mLua.GetState(), -1, "");
        lua_pop(mLua.GetState(), 1);
        return text;
    }
    // Collects the bodies of the test's own entity only; a body created on another entity would
    // not be counted.
    std::vector<PhysicsBodyComponent*> Bodies()
    {
        std::vector<PhysicsBodyComponent*> out;
        auto it = GetGlobalEntityManager()->GetComponentIterator<PhysicsBodyComponent>(mEntity);
        while (PhysicsBodyComponent* body = it.Next()) {
            out.push_back(body);
        }
        return out;
    }
    // A mask image of the size, opaque only in the square given.
    static void WriteMask(const std::string& path, int side, int x0, int y0, int square)
    {
        CachedImage image(side, side);
        // With a square of 0 the loops draw nothing, which is how a mask without any opaque pixel
        // is made.
        for (int y = y0; y < y0 + square; ++y) {
            for (int x = x0; x < x0 + square; ++x) {
                // The column comes first, then the row.
                image[x][y] = 0xFFFFFFFFu;
            }
        }
        // A fatal assertion leaves only this helper, not the test that called it, and it needs the
        // void return type.
        ASSERT_TRUE(zoru::SaveImage(path, image));
    }
    // Gives -1 where there is no cell, so empty space can be told from a material.
    int32_t MaterialAt(int32_t x, int32_t y)
    {
        grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
        return cell ? cell->GetMaterial() : -1;
    }

    LuaManager mLua{"test"};
    ZEF::Entity* mEntity = nullptr;
};

} // namespace

TEST_F(ScriptWorldFunctions, BoxesAndImagesBecomeBodiesOfTheirCells)
{
    TakeLog();
    // Two good calls, then a box of width 0 and an entity that does not exist. The last two must
    // give nil without stopping the snippet.
    ASSERT_TRUE(Run("box = PhysicsAddBodyCreateBox(e, 'wood', 0, 0, 4, 3)\n"
                    "crate = PhysicsAddBodyImage(e, 'data/entities/props/crate.png')\n"
                    "flat = PhysicsAddBodyCreateBox(e, 'wood', 0, 0, 0, 3)\n"
                    "nobody = PhysicsAddBodyCreateBox(999999, 'wood', 0, 0, 4, 3)\n"));
    // Ids are handed out in the order of creation, without a gap between the two bodies.
    EXPECT_EQ(std::stoi(Global("crate")), std::stoi(Global("box")) + 1);
    EXPECT_EQ(Global("flat"), "nil");
    EXPECT_EQ(Global("nobody"), "nil");
    const std::vector<PhysicsBodyComponent*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    // The box of 4 x 3 holds 12 cells; it comes first because it was made first.
    EXPECT_EQ(GetPhysicsBridge(bodies[0]->mBody)->mCells.size(), 12u);
    const std::string log = TakeLog();
    EXPECT_NE(
        log.find("LUA - PhysicsAddBodyImage( entity_id, material, offset_x, offset_y, width, height, bool "
                 "centered = false ) - width and height <= 0: 0, 3\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("couldn't find entity with id: 999999\n"), std::string::npos) << log;
}

// A body past the cell cap is refused with one line before anything is made: a box of 1e9 x 1e9 cells
// ended on an assertion, one of 3000 x 3000 took 40 s and 1.67 GB. An image is held to the same cap.
TEST_F(ScriptWorldFunctions, BodiesPastTheCellCapAreRefused)
{
    struct Case
    {
        std::string call;
        std::string refusal; // empty: made
    };
    // The cap itself is still allowed: 256 x 256 = 65536 is made, while 257 x 256 = 65792 is
    // refused. For the first case the product is 1e18, far beyond 32 bits, so it also shows that
    // the count does not wrap round to a small number.
    const Case cases[] = {
        {"PhysicsAddBodyCreateBox(e, 'wood', 0, 0, 1e9, 1e9)",
         "a box of 1000000000 x 1000000000 cells is more than 65536 (PHYSICS_BODY_CELLS_MAX): refused\n"},
        {"PhysicsAddBodyCreateBox(e, 'wood', 0, 0, 3000, 3000)",
         "a box of 3000 x 3000 cells is more than 65536"},
        {"PhysicsAddBodyCreateBox(e, 'wood', 0, 0, 257, 256)", "a box of 257 x 256 cells is more than 65536"},
        {"PhysicsAddBodyCreateBox(e, 'wood', 0, 0, 256, 256)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Bodies stay on the entity from one case to the next, so the growth is checked and not
        // the total.
        const size_t before = Bodies().size();
        TakeLog();
        ASSERT_TRUE(Run("made = " + c.call));
        const std::string log = TakeLog();
        EXPECT_EQ(Bodies().size(), before + (c.refusal.empty() ? 1u : 0u));
        // Both sides must agree: nil exactly when a refusal is expected.
        EXPECT_EQ(Global("made") == "nil", !c.refusal.empty());
        if (!c.refusal.empty()) {
            EXPECT_NE(log.find(c.refusal), std::string::npos) << log;
        }
    }
    // The cap is a global that other tests share. It is lowered to 4 so that a small shipped image
    // exceeds it, and put back straight after the call.
    const int saved = PHYSICS_BODY_CELLS_MAX;
    PHYSICS_BODY_CELLS_MAX = 4;
    TakeLog();
    ASSERT_TRUE(Run("crate = PhysicsAddBodyImage(e, 'data/entities/props/crate.png')"));
    PHYSICS_BODY_CELLS_MAX = saved;
    EXPECT_EQ(Global("crate"), "nil");
    const std::string log = TakeLog();
    EXPECT_NE(log.find("the image data/entities/props/crate.png of "), std::string::npos) << log;
    EXPECT_NE(log.find("cells is more than 4 (PHYSICS_BODY_CELLS_MAX): refused\n"), std::string::npos) << log;
}

TEST_F(ScriptWorldFunctions, PinnedBodiesStayAndFreedOnesTakeTheForce)
{
    ASSERT_TRUE(Run("box = PhysicsAddBodyCreateBox(e, 'wood', 0, 0, 4, 4)\nPhysicsSetStatic(e, true)"));
    // The pointer stays in use below, because switching between static and dynamic changes the
    // type of the same body.
    b2Body* body = Bodies().at(0)->mBody;
    b2World* world = mBodies->GetPhysicsWorld().GetWorld();
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_TRUE(Bodies().at(0)->is_static);
    ASSERT_TRUE(Run("PhysicsApplyForce(e, 5000, 0)"));
    // One step of a sixtieth of a second, with 8 velocity and 3 position iterations. Box2D turns
    // force into velocity only during a step, so without it the check would pass for a free body
    // too.
    world->Step(1.0f / 60.0f, 8, 3);
    EXPECT_FLOAT_EQ(body->GetLinearVelocity().x, 0.0f);
    // The force is applied again after the release, since the one given to the pinned body had no
    // effect.
    ASSERT_TRUE(Run("PhysicsSetStatic(e, false)\nPhysicsApplyForce(e, 5000, 0)"));
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    world->Step(1.0f / 60.0f, 8, 3);
    EXPECT_GT(body->GetLinearVelocity().x, 0.0f);
    // A force through the centre of mass has no lever arm, so the body must not turn.
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.0f) << "pushed at the centre of mass";
}

TEST_F(ScriptWorldFunctions, JointsInTheAreaAreCutOnceEach)
{
    // The boxes are offset by 4 and are 6 wide, so they overlap by 2. A partner of -1 still gives
    // a joint, whereas an id that no body has gives none.
    ASSERT_TRUE(Run("a = PhysicsAddBodyCreateBox(e, 'wood', 0, 0, 6, 6)\n"
                    "b = PhysicsAddBodyCreateBox(e, 'wood', 4, 0, 6, 6)\n"
                    "joined = PhysicsAddJoint(e, a, b)\n"
                    "pinned = PhysicsAddJoint(e, a, -1)\n"
                    "missing = PhysicsAddJoint(e, a, 12345)\n"));
    // Both successful calls return 0, so the result tells success from failure (-1) but does not
    // number the joints.
    EXPECT_EQ(Global("joined"), "0");
    EXPECT_EQ(Global("pinned"), "0");
    EXPECT_EQ(Global("missing"), "-1");
    b2World* world = mBodies->GetPhysicsWorld().GetWorld();
    ASSERT_EQ(world->GetJointCount(), 2);
    ASSERT_TRUE(Run("PhysicsRemoveJoints(300, 300, 400, 400)"));
    EXPECT_EQ(world->GetJointCount(), 2) << "no body lies there";
    // The area surrounds both boxes, which lie near (100, 100). The joint between a and b belongs
    // to two bodies in the area and still has to be destroyed just once.
    ASSERT_TRUE(Run("PhysicsRemoveJoints(90, 90, 120, 120)"));
    EXPECT_EQ(world->GetJointCount(), 0);
}

TEST_F(ScriptWorldFunctions, AChunkBreaksLooseUnderTheMasksOpaquePixelsOnly)
{
    // Sand covers 100 to 219 on both axes, the same area as the first mask when it is laid at
    // (100, 100).
    Fill(100, 100, 120, 120, "sand");
    WriteMask("data/square_mask.png", 120, 50, 60, 10);
    WriteMask("data/clear_mask.png", 200, 0, 0, 0);
    TakeLog();
    // One usable mask, one without an opaque pixel and one file that does not exist. The last two
    // are reported in the log and must not stop the snippet.
    ASSERT_TRUE(Run("LooseChunk(100, 100, 'data/square_mask.png')\n"
                    "LooseChunk(0, 0, 'data/clear_mask.png')\n"
                    "LooseChunk(0, 0, 'data/no_mask.png')\n"));
    const int32_t sand = mMaterials.GetType("sand");
    // The square's top-left lies at the position plus (50, 60); far from it the sand rests.
    EXPECT_NE(MaterialAt(155, 165), sand);
    // This point lies under the first mask, but at its transparent pixel (20, 20), so the sand has
    // to stay.
    EXPECT_EQ(MaterialAt(120, 120), sand);
    // Outside the sand, where the clear mask was laid: the failed call must not have made a cell.
    EXPECT_EQ(MaterialAt(20, 20), -1);
    const std::string log = TakeLog();
    EXPECT_NE(log.find("image_aabb failed\n"), std::string::npos) << log;
    EXPECT_NE(log.find("couldn't load image file: data/no_mask.png"), std::string::npos) << log;
}

TEST_F(ScriptWorldFunctions, PixelScenesGoToTheWorldGeneratorWithTheirColourTable)
{
    std::vector<worldgen::PixelScene> scenes;
    // Takes the place of the service that the set-up installed, so the scenes are collected here
    // for inspection.
    GetScriptServices().add_pixel_scene = [&scenes](const worldgen::PixelScene& scene) {
        scenes.push_back(scene);
    };
    TakeLog();
    // The second call has no material file and is refused before the service is reached, so only
    // one scene arrives.
    ASSERT_TRUE(Run("LoadPixelScene('data/a.png', 'data/b.png', 10, 20, 'data/c.png', true, false, "
                    "{ ['00ff00'] = 'sand' })\n"
                    "LoadPixelScene('', '', 1, 2)\n"));
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0].material_filename, "data/a.png");
    EXPECT_EQ(scenes[0].pos_y, 20);
    EXPECT_TRUE(scenes[0].skip_biome_checks);
    EXPECT_EQ(scenes[0].mGridWorld, mWorld.get());
    ASSERT_EQ(scenes[0].ColorsToMaterial.size(), 1u);
    // The table's material name has already been turned into its type number by the time the scene
    // is handed over.
    EXPECT_EQ(scenes[0].ColorsToMaterial.begin()->second, mMaterials.GetType("sand"));
    EXPECT_NE(TakeLog().find("material_filename is empty, we require a material_filename\n"),
              std::string::npos);
}

TEST_F(ScriptWorldFunctions, AShotFliesFromTheShooterTowardsItsTarget)
{
    // Shooter and target share the same y, so the shot must fly towards positive x. The second
    // call names a projectile that does not exist and must be passed over in silence.
    ASSERT_TRUE(Run("shot = EntityLoad('data/entities/projectiles/deck/arc_bolt.xml', 100, 100)\n"
                    "GameShootProjectile(e, 100, 100, 200, 100, shot, false)\n"
                    "GameShootProjectile(e, 100, 100, 200, 100, 987654)\n"));
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* shot = entities->GetEntity(std::stoi(Global("shot")));
    ASSERT_NE(shot, nullptr);
    auto* projectile = entities->GetFirstComponent<ProjectileComponent>(shot);
    auto* velocity = entities->GetFirstComponent<VelocityComponent>(shot);
    ASSERT_NE(projectile, nullptr);
    ASSERT_NE(velocity, nullptr);
    // The projectile records the id of the shooter, here the test's own entity.
    EXPECT_EQ(projectile->mWhoShot, static_cast<unsigned int>(mEntity->mId));
    EXPECT_GT(velocity->mVelocity.x, 0.0f);
    EXPECT_EQ(TakeLog().find("987654"), std::string::npos) << "an unknown projectile is not reported";
}

TEST_F(ScriptWorldFunctions, ParticlesNeedAKnownMaterialAndACount)
{
    TakeLog();
    // A reference to the list itself, so it stays valid when the list grows; the particles are
    // looked up by index afresh after each call.
    std::vector<grid::CellParticle>& flying = mWorld->GetGridParticles()->mParticles;
    ASSERT_TRUE(Run("GameCreateParticle('water', 100, 100, 3, 0, 0, false)"));
    // With velocity limits of 0 there is no spread, so the velocities below are exactly 0.
    ASSERT_EQ(flying.size(), 3u);
    EXPECT_EQ(flying[2].mVelX, 0.0f);
    EXPECT_EQ(flying[2].mVelY, 0.0f);
    EXPECT_FALSE(flying[2].mFlags & grid::particle_flags::kStreak);
    ASSERT_TRUE(Run("GameCreateParticle('water', 100, 100, 2, 4, 4, true)"));
    // New particles are added at the end: 3 + 2 = 5, and index 4 is the last of the visual ones.
    ASSERT_EQ(flying.size(), 5u);
    EXPECT_TRUE(flying[4].mFlags & grid::particle_flags::kStreak) << "a visual particle is drawn as a streak";
    EXPECT_EQ(flying[4].mStreakLength, 12.0f);
    // The velocity is random, so only its limit of 4 can be checked.
    EXPECT_LE(std::abs(flying[4].mVelX), 4.0f);
    // A count of 0, an unknown material and too few arguments: none of them raises a Lua error,
    // and the last two are named in the log.
    ASSERT_TRUE(Run("GameCreateParticle('water', 100, 100, 0, 10, 10, false)\n"
                    "GameCreateParticle('no_such_material', 100, 100, 5, 1, 1, false)\n"
                    "GameCreateParticle('water', 100, 100)\n"));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("no_such_material"), std::string::npos) << log;
    EXPECT_NE(log.find("requires 7 params, only 3 given"), std::string::npos) << log;
}

TEST_F(ScriptWorldFunctions, AMaterialImageGivesEachCellTheMaterialOfItsColour)
{
    const int32_t rock = mMaterials.GetType("rock");
    // The material image is half as wide as the body on purpose. Columns 2 and 3 of the body have
    // no pixel in it and keep the default, wood; an image stretched to fit would turn column 1 to
    // rock as well.
    CachedImage body(4, 2);
    CachedImage materials(2, 2);
    body.Fill(0xFFFFFFFFu);
    // The left column is rock's colour, the right one no material's: those cells stay wood.
    const uint32_t colour = mMaterials.GetWangColors()[static_cast<size_t>(rock)];
    // The colour table is indexed by material type; the alpha bits are set to make the pixel
    // opaque.
    materials[0][0] = materials[0][1] = 0xFF000000u | colour;
    materials[1][0] = materials[1][1] = 0xFF010203u;
    ASSERT_TRUE(zoru::SaveImage("data/body.png", body));
    ASSERT_TRUE(zoru::SaveImage("data/body_materials.png", materials));
    TakeLog();
    // The second call is refused as a whole when its material image cannot be loaded; it does not
    // fall back to plain wood.
    ASSERT_TRUE(Run(
        "made = PhysicsAddBodyImage(e, 'data/body.png', 'wood', 0, 0, false, false, "
        "'data/body_materials.png')\n"
        "refused = PhysicsAddBodyImage(e, 'data/body.png', 'wood', 0, 0, false, false, 'data/none.png')"));
    EXPECT_NE(Global("made"), "nil");
    EXPECT_EQ(Global("refused"), "nil");
    EXPECT_NE(TakeLog().find(" - couldn't load image file: data/none.png\n"), std::string::npos);
    const std::vector<PhysicsBodyComponent*> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    // One letter for each pixel of the 4 x 2 body, row by row. A pixel that became no cell would
    // stay '?'.
    std::string layout(8, '?');
    for (grid::CSolidCell* cell : GetPhysicsBridge(bodies[0]->mBody)->mCells) {
        // The anchor is the cell's pixel in the body image: column 0 of row 1 gives 0 + 1 x 4 = 4,
        // the second 'r' of the expected text.
        const int32_t at = cell->mAnchor.imageX + cell->mAnchor.imageY * 4;
        layout[static_cast<size_t>(at)] = cell->GetMaterial() == rock ? 'r' : 'w';
    }
    EXPECT_EQ(layout, "rwwwrwww");
}

// Everything to gold: the loaded world's areas are queued, and the materials themselves turn, so that a
// cell made after the call is gold as well; a second call does nothing more.
TEST_F(ScriptWorldFunctions, EverythingTurnsToGoldAndSoDoesWhatIsMadeAfter)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* world = entities->CreateEntity();
    // The tag marks the entity that holds the world's state, where the call sets its flag.
    entities->AddTag(world, "world_state");
    auto* state = new WorldStateComponent();
    entities->AddComponent(world, state, true);
    const int32_t water = mMaterials.GetType("water");
    const int32_t gold = mMaterials.GetType("gold");
    // Water must not be gold beforehand, or the check after the call would prove nothing.
    ASSERT_NE(mMaterials.GetCellData(water)->type_id, gold);
    // The queue is shared by the whole process, so it is emptied before the count and again at the
    // end.
    GetGoldConversionQueue().clear();
    ASSERT_TRUE(Run("ConvertEverythingToGold()"));
    EXPECT_TRUE(state->EVERYTHING_TO_GOLD);
    // 512 / 128 = 4 areas along each side, and 4 x 4 = 16.
    EXPECT_EQ(GetGoldConversionQueue().size(), 16u); // the one loaded chunk, in 128-cell areas
    EXPECT_EQ(mMaterials.GetCellData(water)->type_id, gold);
    // Only the type changes; the name stays, so the entry is still recognisable as water.
    EXPECT_EQ(mMaterials.GetCellData(water)->name, "water");
    ASSERT_TRUE(Run("ConvertEverythingToGold()"));
    // Queuing the chunk again would have given 32.
    EXPECT_EQ(GetGoldConversionQueue().size(), 16u);
    GetGoldConversionQueue().clear();
}
