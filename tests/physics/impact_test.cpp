// Impact reactions of cell bodies, impact sounds and the collision sound table.
#include "grid/cells/cell_data.h"
#include "grid/cells/collision_event_table.h"
#include "grid/cells/config_explosion.h"
#include "grid/cells/material_xml.h"
#include "grid/grid_test_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/contacts/impact_audio.h"
#include "physics/contacts/solid_cell_collision_listener.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/physics_world.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "utils/random/random.h"
#include "zoru/fileio/disk_file_device.h"

#include <box2d/b2_polygon_shape.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace {

// weakly_canonical folds the three parent steps away and accepts a path whose last parts do not
// exist, so a missing file shows up at the reader and not here.
std::string RepoFile(const std::string& relative)
{
    return std::filesystem::weakly_canonical(std::string(TOLVEK_TEST_DATA) + "/../../../" + relative)
        .string();
}

// A reacting body of the material, and a record of its new contact at `point` moving at `velocity`.
class ImpactScene
{
public:
    // No gravity, so a body has just the velocity a test gives it. The converts map Box2D's
    // -50..50 onto 0..1000 pixels: one unit is ten pixels and Box2D's origin lies at pixel (500,
    // 500).
    ImpactScene() : world({0.0f, 0.0f})
    {
        reaction.SetEffects(&effects);
        SetBox2DWorldSize(1000.0f, 1000.0f);
        SetBox2DConverts({-50.0, -50.0}, {50.0, 50.0});
    }
    // The scene holds a single bridge. A second call points it at the new material, and bodies
    // made earlier share that bridge, so two bodies of one scene must be of the same material.
    b2Body* Body(grid::CellData* material, b2Vec2 velocity)
    {
        bridge.mMaterial = material;
        bridge.mCollisionListener = &reaction;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.linearVelocity = velocity;
        b2Body* body = world.CreateBody(def, &bridge);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        world.CreateFixture(body, &box, 1.0f);
        return body;
    }
    // Fills in a contact by hand, so no physics step is needed. The body is side A and side B is
    // static. The velocity at the point is passed separately from the body's own, and the tests
    // keep the two equal. The point (1, 2) lies at pixel (510, 520).
    grid::PhysicsContactRecord Record(b2Body* body, Box2DPoint velocity, bool new_point = true)
    {
        grid::PhysicsContactRecord record;
        record.fixture_a = body->GetFixtureList();
        record.b_static = true;
        record.new_point = new_point;
        record.velocity_a = velocity;
        record.point = {1.0, 2.0};
        return record;
    }

    PhysicsWorld world;
    grid::PhysicsBridge bridge;
    grid::RecordingImpactEffects effects;
    grid::CSolidCellCollisionListener reaction;
};

} // namespace

TEST(ImpactReactions, CracksNeverAtFiveAlwaysAtTwentyPointingBackIntoTheBody)
{
    SetFastRandSeed(3);
    ImpactScene scene;
    grid::CellData glass;
    glass.crackability = 10;
    b2Body* body = scene.Body(&glass, {0.0f, 20.0f});
    // Fifty tries at each speed, because a crack is a matter of chance between the two: at 5 none
    // may come, at 20 each of the fifty impacts must give one.
    for (int i = 0; i < 50; ++i) {
        scene.reaction.OnCollision(scene.Record(body, {0.0, 5.0}));
    }
    EXPECT_TRUE(scene.effects.cracks.empty());
    scene.reaction.OnCollision(scene.Record(body, {0.0, 20.0}, false)); // a persisting contact
    EXPECT_TRUE(scene.effects.cracks.empty());
    for (int i = 0; i < 50; ++i) {
        scene.reaction.OnCollision(scene.Record(body, {0.0, 20.0}));
    }
    ASSERT_EQ(scene.effects.cracks.size(), 50u);
    const auto& crack = scene.effects.cracks[0];
    // The contact's pixel is (510, 520). The motion is (0, 20), straight down in pixel space, so
    // one pixel back along it gives y = 519.
    EXPECT_FLOAT_EQ(crack.x, 510.0f);
    EXPECT_FLOAT_EQ(crack.y, 519.0f); // one pixel back along the motion
    EXPECT_FLOAT_EQ(crack.dir_x, 0.0f);
    // The direction is the reverse of the motion, with a length of 5 and not the impact's 20.
    EXPECT_FLOAT_EQ(crack.dir_y, -5.0f);
}

// Each body's reaction to an impact draws from a stream of the frame and the place: whether a crack
// grows where a body hits stays the same when another body, far away, also hits in those frames.
TEST(ImpactReactions, ACrackAtOnePlaceIsTheSameWhateverADistantImpactDrew)
{
    // Seeded once for both passes below. The second pass does not seed again, so equal results
    // also show that the state the first pass left in the shared generator has no part in them.
    SetFastRandSeed(3);
    ImpactScene scene;
    grid::CellData glass;
    glass.crackability = 10;
    b2Body* body = scene.Body(&glass, {0.0f, 7.0f});
    b2Body* distant = scene.Body(&glass, {0.0f, 7.0f});
    const auto cracked_frames = [&](bool with_distant) {
        std::vector<int32_t> frames;
        for (int32_t frame = 0; frame < 60; ++frame) {
            // The distant impact comes first in its frame. Were the draws taken from one common
            // stream, it would shift those of the near impact that follows.
            if (with_distant) {
                grid::PhysicsContactRecord far = scene.Record(distant, {0.0, 7.0});
                // Pixel (900, 200), far from the near impact's (510, 520).
                far.point = {40.0, -30.0};
                far.frame = frame;
                scene.reaction.OnCollision(far);
            }
            // Cleared after the distant impact, so that a crack it made is not counted as one of
            // the near body's.
            scene.effects.cracks.clear();
            grid::PhysicsContactRecord near = scene.Record(body, {0.0, 7.0});
            near.frame = frame;
            scene.reaction.OnCollision(near);
            if (!scene.effects.cracks.empty()) {
                frames.push_back(frame);
            }
        }
        return frames;
    };
    const std::vector<int32_t> alone = cracked_frames(false);
    EXPECT_EQ(cracked_frames(true), alone);
    // At 7 units per second about seven impacts in ten crack: the draw decides.
    EXPECT_GT(alone.size(), 25u);
    // Seven in ten of 60 frames is about 42. The wide bounds just rule out a draw that hardly ever
    // or nearly always succeeds, in which case the comparison above would prove little.
    EXPECT_LT(alone.size(), 58u);
}

TEST(ImpactReactions, ExplosionRadiusClampsAndTheMaterialsRecordStaysAsLoaded)
{
    ImpactScene scene;
    grid::CellData tnt;
    tnt.name = "test_tnt";
    tnt.solid_on_collision_explode = true;
    ConfigExplosion record;
    record.cell_explosion_power = 1000.0f;
    record.cell_explosion_radius_max = 12.0f;
    // The material points at the record, so the changes made to it further down take effect at the
    // next impact without a new body.
    tnt.explosion = &record;
    b2Body* body = scene.Body(&tnt, {0.0f, 30.0f});
    scene.reaction.OnCollision(scene.Record(body, {0.0, 30.0}));
    ASSERT_EQ(scene.effects.explosions.size(), 1u);
    // The power of 1000 would give a radius beyond the maximum, so it is cut to 12.
    EXPECT_FLOAT_EQ(scene.effects.explosions[0].radius, 12.0f);
    EXPECT_FALSE(scene.effects.explosions[0].never_cache);
    // The explosion handed out has its own radius and never_cache, while the record that the
    // material's other cells share still holds true and 20.
    EXPECT_TRUE(record.never_cache);
    EXPECT_FLOAT_EQ(record.explosion_radius, 20.0f);

    // Below the minimum: the minimum radius with the configured probability, else nothing.
    record.cell_explosion_power = 0.0001f;
    record.cell_explosion_radius_min = 5.0f;
    // With a probability of 0 the weak impact adds nothing, and the count stays at the one
    // explosion from before.
    record.cell_explosion_probability = 0.0f;
    scene.reaction.OnCollision(scene.Record(body, {0.0, 30.0}));
    EXPECT_EQ(scene.effects.explosions.size(), 1u);
    // Just above 1, so that no draw can turn the explosion down. The radius is then the minimum of
    // 5, not the tiny one that the power gives.
    record.cell_explosion_probability = 1.01f;
    scene.reaction.OnCollision(scene.Record(body, {0.0, 30.0}));
    ASSERT_EQ(scene.effects.explosions.size(), 2u);
    EXPECT_FLOAT_EQ(scene.effects.explosions[1].radius, 5.0f);
}

class ImpactReactionsLog : public LogCapture
{
};

TEST_F(ImpactReactionsLog, AnExplodingMaterialWithoutExplosionSettingsExplodesNothing)
{
    ImpactScene scene;
    // Drops whatever the scene's set-up logged, so that the comparison at the end sees the
    // impact's own line alone.
    TakeLog();
    grid::CellData dud;
    dud.name = "dud";
    dud.solid_on_collision_explode = true;
    b2Body* body = scene.Body(&dud, {0.0f, 30.0f});
    scene.reaction.OnCollision(scene.Record(body, {0.0, 30.0}));
    EXPECT_TRUE(scene.effects.explosions.empty());
    EXPECT_EQ(TakeLog(), "solid_on_collision_explode set without an ExplosionConfig: dud\n");
}

TEST(ImpactReactions, ASplashOf85CellsThrowsThreeToSixParticlesUpwards)
{
    ImpactScene scene;
    grid::CellData jelly;
    jelly.solid_on_collision_material_id = 3;
    jelly.solid_on_collision_splash_power = 1.0f;
    // SpawnImpactSplash is called directly with the bridge, so no body is made. The bridge needs
    // its material, size and bounds set by hand, and the bounds span the whole 1000 x 1000 world
    // around the splash at (500, 500).
    scene.bridge.mMaterial = &jelly;
    scene.bridge.mWidth = 40;
    scene.bridge.mHeight = 40;
    scene.bridge.mAABBMin = {0.0f, 0.0f};
    scene.bridge.mAABBMax = {1000.0f, 1000.0f};
    // The number of particles is drawn at random, so the range is checked over 39 seeds.
    for (int seed = 1; seed < 40; ++seed) {
        SetFastRandSeed(seed);
        // (0, 2) units per second at the point: splash velocity (0, 10), strength (0, 3.375).
        const int32_t count =
            scene.reaction.SpawnImpactSplash({500.0f, 500.0f}, {0.0f, 10.0f}, 85, &scene.bridge);
        EXPECT_GE(count, 3);
        EXPECT_LE(count, 6);
    }
    // At half the speed the same 85 cells throw nothing at all.
    EXPECT_EQ(scene.reaction.SpawnImpactSplash({500.0f, 500.0f}, {0.0f, 5.0f}, 85, &scene.bridge), 0);
}

// One impact may set off several reactions: the crack does not use it up, and the conversion still
// follows for the same body.
TEST(ImpactReactions, CrackThenConvertInOneCallAndNothingForOtherListeners)
{
    SetFastRandSeed(5);
    ImpactScene scene;
    grid::CellData brittle;
    brittle.crackability = 1;
    brittle.solid_on_collision_convert = true;
    brittle.solid_on_collision_material_id = 7;
    b2Body* body = scene.Body(&brittle, {0.0f, 20.0f});
    scene.reaction.OnCollision(scene.Record(body, {0.0, 20.0}));
    EXPECT_EQ(scene.effects.cracks.size(), 1u);
    ASSERT_EQ(scene.effects.conversions.size(), 1u);
    EXPECT_EQ(scene.effects.conversions[0].body, body);
    EXPECT_EQ(scene.effects.conversions[0].material, 7);

    // The reaction is called as before, but the bridge now names another listener. It must then
    // leave the body alone, so the count of conversions stays at one.
    grid::PhysicsCollisionListener someone_else;
    scene.bridge.mCollisionListener = &someone_else;
    scene.reaction.OnCollision(scene.Record(body, {0.0, 20.0}));
    EXPECT_EQ(scene.effects.conversions.size(), 1u);
    EXPECT_TRUE(grid::MaterialReactsToImpacts(&brittle));
    // Default material data has none of the impact settings, so such a material does not react.
    grid::CellData quiet;
    EXPECT_FALSE(grid::MaterialReactsToImpacts(&quiet));
}

TEST(CollisionEventTable, LooksUpColumnThenRowWithRowZeroForTheGroupItself)
{
    CollisionEventTable table;
    // The header's first field is blank and takes index 0, so rock is 1, wood is 2 and the group
    // count is 3. Blanks around a field are trimmed: " collision/wood" is found as
    // "collision/wood".
    table.LoadText(" , rock , wood\nrock, collision/rock, collision/rock_wood\nwood, , collision/wood\n");
    EXPECT_EQ(table.GetGroupCount(), 3);
    ASSERT_NE(table.GetCollisionEvent(2, 0), nullptr);
    // Row 0 stands for the column's own row, so (2, 0) reads the same field as (2, 2). Next, (2,
    // 1) is column wood in row rock.
    EXPECT_EQ(*table.GetCollisionEvent(2, 0), "collision/wood");
    EXPECT_EQ(*table.GetCollisionEvent(2, 1), "collision/rock_wood");
    EXPECT_EQ(table.GetCollisionEvent(1, 2), nullptr); // an empty cell
    // Column 0, a column past the last and a negative row all give null, so callers may ask with
    // any index but must check the result before using it.
    EXPECT_EQ(table.GetCollisionEvent(0, 2), nullptr);
    EXPECT_EQ(table.GetCollisionEvent(3, 1), nullptr);
    EXPECT_EQ(table.GetCollisionEvent(1, -1), nullptr);
}

class CollisionEventTableLog : public LogCapture
{
};

TEST_F(CollisionEventTableLog, ExcessFieldsAreLoggedAndDroppedAndAnEmptyLineEndsTheTable)
{
    CollisionEventTable table;
    // The header has two columns, so "extra" has no place and is dropped with a message, while "x"
    // before it is kept. The empty line then stops the reading ahead of "b,late".
    table.LoadText(",a\na,x,extra\n\nb,late\n");
    EXPECT_EQ(TakeLog(), "LoadCollisionEvents - too many lines\n");
    EXPECT_EQ(*table.GetCollisionEvent(1, 1), "x");
    CollisionEventTable missing;
    missing.LoadFile("data/audio/no_such_relations.csv");
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(TakeLog(), "Unable to open txt-file: data/audio/no_such_relations.csv\n");
}

// A mod's folder, searched before the game's own, holds its own relations file: the table is read
// through the file system, and the material groups are named by that one table.
TEST_F(CollisionEventTableLog, TheModsRelationsFileIsReadAndNamesTheMaterialGroups)
{
    ScratchWorkingFolder folder("relations_from_a_mod");
    std::filesystem::create_directories(folder.Root() / "mod/data/audio");
    std::ofstream(folder.Root() / "mod/data/audio/material_relations.csv")
        << ",moss,slate\nmoss,m,ms\nslate,sm,s\n";
    zoru::DiskFileDevice mod((folder.Root() / "mod").string());
    std::vector<zoru::IFileDevice*> devices = folder.Files().GetDevices();
    // Devices are asked in order, so the mod's must stand at the front for its file to be found
    // before one of the same name in the game's folder.
    devices.insert(devices.begin(), &mod);
    folder.Files().SetDevices(devices);

    // The relations table is one object shared by the whole program. It is copied here, emptied
    // for the load under test and put back at the end, so that other tests find it as it was.
    const CollisionEventTable before = GetMaterialRelations();
    GetMaterialRelations() = CollisionEventTable();
    // The result is the name's place in the header ",moss,slate": the blank is 0, moss 1 and slate
    // 2. Row 0 of column 2 is then slate's own field, "s".
    EXPECT_EQ(grid::LoadMaterialAudioRelations("slate"), 2);
    EXPECT_EQ(grid::GetAudioMaterialName(1), "moss");
    EXPECT_EQ(*GetMaterialRelations().GetCollisionEvent(2, 0), "s");
    EXPECT_EQ(TakeLog(), "");
    GetMaterialRelations() = before;
}

TEST(CollisionEventTable, OurRelationsFileNamesTheMaterialsGroups)
{
    std::ifstream file(RepoFile(kMaterialRelationsFile));
    std::stringstream text;
    text << file.rdbuf();
    CollisionEventTable table;
    table.LoadText(text.str());
    ASSERT_TRUE(table.IsLoaded());
    // Starts at 1 because index 0 is the blank corner. Each group of the file must have an event
    // for itself, since a group without one makes no sound.
    for (int group = 1; group < table.GetGroupCount(); ++group) {
        EXPECT_NE(table.GetCollisionEvent(group, 0), nullptr) << group;
    }
}

namespace {

class ImpactSounds : public ::testing::Test
{
protected:
    ImpactSounds()
    {
        // The groups are rock 1, liquid 2, wood 3, metal 4 and stone 5, the numbers the tests pass
        // to Side. Each has just its own event, apart from liquid, which has none.
        events.LoadText(",rock,liquid,wood,metal,stone\n"
                        "rock,collision/rock,,,,\nliquid,,,,,\nwood,,,collision/wood,,\n"
                        "metal,,,,collision/metal,\nstone,,,,,collision/stone\n");
        // The table must be filled before this: given an empty one, ImpactAudio would read the
        // relations file from the working folder instead. No ray tracer is passed, so these tests
        // do without a wall lookup.
        audio = ImpactAudio(&events, nullptr, &output);
    }
    static CollisionAudioSide Side(int group, float speed, float size)
    {
        CollisionAudioSide side;
        side.audio_material = group;
        side.speed = speed;
        side.size = size;
        return side;
    }
    static CollisionAudioInfo Impact(CollisionAudioSide a, CollisionAudioSide b, float x)
    {
        CollisionAudioInfo info;
        info.side1 = a;
        info.side2 = b;
        info.x = x;
        info.y = 50.0f;
        info.rate_limited = true;
        return info;
    }

    CollisionEventTable events;
    RecordingImpactAudioOutput output;
    // Declared after the table and the output it points to, so that it is destroyed before them.
    // The constructor's body replaces this empty one.
    ImpactAudio audio{nullptr, nullptr, nullptr};
};

} // namespace

TEST_F(ImpactSounds, ARestingBlockSharesTheCratesSpeedWithAtMostSizePointTwo)
{
    // The crate moves faster and sounds first, although it is side 2. Its size of 40 is played as
    // 2.0, a twentieth. The block at rest takes over the crate's speed, hence its intensity of 1,
    // but its size of 100 is capped at 0.2.
    audio.PlayCollisionAudio(Impact(Side(5, 0.0f, 100.0f), Side(3, 100.0f, 40.0f), 50.0f));
    ASSERT_EQ(output.played.size(), 2u);
    EXPECT_EQ(output.played[0].event, "collision/wood");
    EXPECT_EQ(output.played[0].bank, "data/audio/Desktop/materials.snd");
    EXPECT_FLOAT_EQ(output.played[0].intensity, 1.0f);
    EXPECT_FLOAT_EQ(output.played[0].size, 2.0f);
    EXPECT_EQ(output.played[1].event, "collision/stone");
    EXPECT_FLOAT_EQ(output.played[1].intensity, 1.0f);
    EXPECT_FLOAT_EQ(output.played[1].size, 0.2f);

    // Both of wood: the block is held back by the crate's cooldown at the same place.
    output.game_time = 10.0;
    output.played.clear();
    audio.PlayCollisionAudio(Impact(Side(3, 0.0f, 100.0f), Side(3, 100.0f, 40.0f), 50.0f));
    EXPECT_EQ(output.played.size(), 1u);
}

TEST_F(ImpactSounds, OneGroupSoundsOncePerCooldownNearOnePlace)
{
    // The second hit comes 10 pixels away after 0.2 s, 100 pixels away after 0.2 s, then 10 pixels
    // away after 0.4 s. Only the first of these is both near and early enough to be silenced.
    const struct
    {
        float second_x;
        double second_time;
        size_t sounds;
    } cases[] = {{60.0f, 0.2, 1}, {150.0f, 0.2, 2}, {60.0f, 0.4, 2}};
    for (const auto& c : cases) {
        // A new object for each case, so that no cooldown is carried over from the case before.
        ImpactAudio fresh(&events, nullptr, &output);
        output.played.clear();
        output.game_time = 1.0;
        fresh.PlayCollisionSound(Side(4, 50.0f, 10.0f), 50.0f, 50.0f, true);
        output.game_time = 1.0 + c.second_time;
        fresh.PlayCollisionSound(Side(4, 50.0f, 10.0f), c.second_x, 50.0f, true);
        EXPECT_EQ(output.played.size(), c.sounds) << c.second_x << " " << c.second_time;
    }
}

TEST_F(ImpactSounds, VisualisationShowsIntensityAndSizeFor20Frames)
{
    audio.mVisualization = true;
    audio.PlayCollisionSound(Side(1, 100.0f, 4.0f), 5.0f, 6.0f, false);
    ASSERT_EQ(output.markers.size(), 1u);
    EXPECT_EQ(output.markers[0].text, "COLLISION - int: 1.000000 - size:0.200000");
    EXPECT_FLOAT_EQ(output.markers[0].extent, 0.2f);
    EXPECT_EQ(output.markers[0].frames, 20);
    // The count of 1 is the rock sound from above; liquid adds nothing to it.
    audio.PlayCollisionSound(Side(2, 100.0f, 4.0f), 5.0f, 6.0f, false); // a group without an event
    EXPECT_EQ(output.played.size(), 1u);
}

TEST_F(ImpactSounds, TheSetUpReadsTheRelationsFileOnceAndGivesItsLastGroupACooldown)
{
    // Must come before the directories and files are made, as their relative paths are meant to
    // land in this scratch folder.
    ScratchWorkingFolder folder("impact_audio_setup");
    std::filesystem::create_directories("data/audio");
    // The unnamed stream closes at the end of the statement, so the file is complete on disk when
    // ImpactAudio reads it.
    std::ofstream("data/audio/material_relations.csv")
        << ",rock,glass\nrock,collision/rock,\nglass,,collision/glass\n";
    CollisionEventTable table;
    ImpactAudio fresh(&table, nullptr, &output);
    ASSERT_EQ(table.GetGroupCount(), 3);
    output.game_time = 1.0;
    // Glass is 2, the highest index of a table with 3 groups. A store of cooldowns one entry too
    // short would miss exactly this group.
    fresh.PlayCollisionSound(Side(2, 50.0f, 10.0f), 50.0f, 50.0f, true);
    fresh.PlayCollisionSound(Side(2, 50.0f, 10.0f), 60.0f, 50.0f, true);
    ASSERT_EQ(output.played.size(), 1u) << "the second glass hit nearby waits for the cooldown";
    EXPECT_EQ(output.played[0].event, "collision/glass");

    // The run keeps the table it read: a later set-up does not read the changed file.
    std::ofstream("data/audio/material_relations.csv") << ",rock\nrock,collision/other\n";
    ImpactAudio later(&table, nullptr, &output);
    EXPECT_EQ(table.GetGroupCount(), 3);
    EXPECT_EQ(*table.GetCollisionEvent(1, 0), "collision/rock");
}

namespace {

// Adds a grid with a floor and a ray tracer, with which the audio can look for the material under
// an impact on the static world.
class WallSounds : public ImpactSounds
{
protected:
    static void SetUpTestSuite()
    {
        // The materials are loaded once and kept for all tests of the suite, so a change to their
        // data outlives the test that made it.
        if (!sFactory) {
            sFactory = new CellFactory();
            sFactory->LoadMaterials(RepoMaterialsFile());
        }
    }
    // The tracer takes the grid's chunk map, so grid_world must stay declared before it. The base
    // class has already built an audio object without a tracer, which the body replaces.
    WallSounds() : grid_world(sFactory), tracer(grid_world.GetChunkMap())
    {
        audio = ImpactAudio(&events, &tracer, &output);
        for (int x = 0; x < 20; ++x) {
            grid_world.CreateCell(x, 12, sFactory->GetType("sand"), true); // resting sand is ground
        }
        rock = sFactory->GetCellData("sand");
        saved_wall = rock->audio_physics_material_wall;
        // Despite the variable's name this is sand's data, given wall group 1, which is rock in
        // the events table. The data belongs to the shared factory, so the destructor must put the
        // old group back.
        rock->audio_physics_material_wall = 1;
    }
    ~WallSounds() override { rock->audio_physics_material_wall = saved_wall; }

    static CellFactory* sFactory;
    TestGridWorld grid_world;
    CellRaytracer tracer;
    grid::CellData* rock = nullptr;
    int saved_wall = 0;
};

CellFactory* WallSounds::sFactory = nullptr;

} // namespace

TEST_F(WallSounds, TheStaticWorldSoundsWithTheWallBelowTheImpact)
{
    // Group 0 with no speed and no size means the static world. The impact at (10.5, 10.5) has the
    // sand floor below it in row 12, and that sand's wall group supplies the second sound.
    CollisionAudioInfo info = Impact(Side(3, 100.0f, 40.0f), Side(0, 0.0f, 0.0f), 10.5f);
    info.y = 10.5f;
    audio.PlayCollisionAudio(info);
    ASSERT_EQ(output.played.size(), 2u);
    EXPECT_EQ(output.played[1].event, "collision/rock");
    EXPECT_FLOAT_EQ(output.played[1].size, 0.2f);
    // The wall's size is capped at 0.2 like that of a resting block, but it sounds at half the
    // body's intensity.
    EXPECT_FLOAT_EQ(output.played[1].intensity, 0.5f * output.played[0].intensity);

    output.played.clear();
    // Moves past the cooldowns of the first impact, so that the wall's silence below comes from
    // the body being soft and not from a recent rock sound.
    output.game_time = 5.0;
    CollisionAudioSide soft = Side(3, 100.0f, 40.0f);
    soft.soft = true;
    info = Impact(soft, Side(0, 0.0f, 0.0f), 14.5f);
    info.y = 10.5f;
    audio.PlayCollisionAudio(info);
    ASSERT_EQ(output.played.size(), 1u);
    EXPECT_EQ(output.played[0].event, "collision/wood");
}

TEST(ImpactData, OurMaterialsNameTheGroupsOfTheRelationsFile)
{
    std::ifstream file(RepoFile(kMaterialRelationsFile));
    std::stringstream text;
    text << file.rdbuf();
    // Filled before the materials are loaded, so that the group names in them resolve to the same
    // numbers as this test reads from the header.
    GetMaterialRelations().LoadText(text.str());
    std::vector<std::string> names;
    // The first line alone, split at the commas: a name's position in it is its group number, with
    // the blank corner at 0.
    std::stringstream row(text.str().substr(0, text.str().find('\n')));
    for (std::string cell; std::getline(row, cell, ',');) {
        names.push_back(cell);
    }
    CellFactory factory;
    factory.LoadMaterials(RepoMaterialsFile());
    // A name that is not in the header gives names.size(), one past the last group, so a misspelt
    // or removed group fails the comparison instead of matching 0.
    const auto group = [&names](const std::string& name) {
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    // A material has separate groups for a solid body, for a wall and for events. Each is checked
    // on materials that use it, as gold is metal as a body and gold_static is metal as a wall.
    EXPECT_EQ(factory.GetCellData("wood")->audio_physics_material_solid, group("wood"));
    EXPECT_EQ(factory.GetCellData("gold")->audio_physics_material_solid, group("metal"));
    EXPECT_EQ(factory.GetCellData("brick")->audio_physics_material_wall, group("rock"));
    EXPECT_EQ(factory.GetCellData("gold_static")->audio_physics_material_wall, group("metal"));
    EXPECT_EQ(factory.GetCellData("alcohol")->audio_physics_material_event, group("liquid"));
    EXPECT_TRUE(factory.GetCellData("rotten_meat")->audio_is_soft);
    EXPECT_TRUE(grid::MaterialReactsToImpacts(factory.GetCellData("glass")));
}
