// Bodies made of cells in a grid world: terrain collision, write-back, splitting, chunks and clean-up.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cell_pool.h"
#include "grid/files/chunk_file.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/grid_test_world.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/save_folder.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/update/grid_area_map.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/body_cell_aim.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/bridge/solid_cell_placement.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/cell_shapes.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"
#include "utils/random/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <thread>

namespace {

using grid::CellBodyWorld;
using grid::CSolidCell;
using grid::PhysicsBridge;

grid::IntMap Rect(int32_t w, int32_t h)
{
    grid::IntMap mask(w, h);
    mask.Fill(1);
    return mask;
}

// A mask from rows of '#' (a cell) and '.' (none).
grid::IntMap Mask(const std::vector<std::string>& rows)
{
    grid::IntMap mask(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()));
    for (int32_t y = 0; y < mask.GetHeight(); ++y) {
        for (int32_t x = 0; x < mask.GetWidth(); ++x) {
            mask.GetData()[x + y * mask.GetWidth()] =
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#';
        }
    }
    return mask;
}

// A 512 x 512 world in chunk (0, 0) with its rigid-body side.
class BodyScene
{
public:
    BodyScene() : world(nullptr, false, 512, 512, nullptr, &DataSetMaterials())
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        bodies = std::make_unique<CellBodyWorld>(world);
    }
    ~BodyScene() { bodies.reset(); }

    int32_t Id(const std::string& name) { return DataSetMaterials().GetType(name); }
    void Fill(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::string& name)
    {
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                world.CreateCell(x, y, Id(name), true);
            }
        }
    }
    b2Body* Body(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& name)
    {
        return bodies->CreatePhysicsBody(x, y, Rect(w, h), Id(name), true, nullptr);
    }
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            world.Update(1.0f / 60.0f);
        }
    }
    // Every cell of every bridge is in at most one bridge, and every grid slot holding a body cell is
    // that cell's place in its own body's bridge.
    void ExpectGridAgreesWithBridges()
    {
        std::set<CSolidCell*> seen;
        for (b2Body* body : bodies->GetBodies()) {
            for (CSolidCell* cell : GetPhysicsBridge(body)->mCells) {
                EXPECT_TRUE(seen.insert(cell).second) << "a cell in two bridges";
                EXPECT_EQ(cell->GetBody(), body);
                // A turned body may map two cells onto one slot: the slot then holds one of them.
                if (cell->mInGrid) {
                    grid::ICell* slot =
                        world.GetChunkMap()->GetCell(cell->GetPosition().x, cell->GetPosition().y);
                    EXPECT_TRUE(slot && slot->GetCellKind() == grid::kCellTypeSolid);
                }
            }
        }
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int32_t i = 0; i < chunk->GetSize(); ++i) {
            grid::ICell* cell = chunk->GetData()[i];
            if (cell && cell->GetCellKind() == grid::kCellTypeSolid) {
                auto* solid = static_cast<CSolidCell*>(cell);
                EXPECT_TRUE(seen.count(solid) && solid->mInGrid) << "a grid cell of no bridge";
                EXPECT_EQ(solid->GetPosition().x + solid->GetPosition().y * 512, i)
                    << "a grid cell that thinks it is elsewhere";
            }
        }
    }

    grid::GridWorld world;
    std::unique_ptr<CellBodyWorld> bodies;
};

class CellBodiesTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        SetFastRandSeed(7);
        scene = std::make_unique<BodyScene>();
    }
    void TearDown() override
    {
        scene.reset();
        LogCapture::TearDown();
    }
    // One write-back of every body in both scenes, `full` lifting all its cells first, with the same
    // seeds.
    void WriteBackBoth(BodyScene& full)
    {
        for (BodyScene* s : {scene.get(), &full}) {
            if (s == &full) {
                for (b2Body* body : s->bodies->GetBodies()) {
                    GetPhysicsBridge(body)->LiftCells(s->world);
                }
            }
            SetFastRandSeed(7);
            SetGlobalRandomSeed(12345.0);
            s->bodies->WriteBackBodies();
        }
    }
    // Steps 0 to `last`: from step 1 `move` moves the bodies of each scene, then both write back and
    // each listed chunk of the two compares (DescribeGrid).
    void StepBoth(BodyScene& full, int32_t last, const std::function<void(BodyScene&, int32_t)>& move,
                  const std::vector<grid::IntPoint>& chunks = {{0, 0}});
    std::unique_ptr<BodyScene> scene;
};

float LowestCellY(b2Body* body)
{
    float lowest = -1e9f;
    for (CSolidCell* cell : GetPhysicsBridge(body)->mCells) {
        lowest = std::max(lowest, static_cast<float>(cell->GetPosition().y));
    }
    return lowest;
}

// [SECTION] Terrain collision

TEST_F(CellBodiesTest, BoxDroppedOnAnLShapedGroundRestsOnItWithoutPassingThrough)
{
    scene->Fill(100, 300, 120, 10, "rock"); // the foot of the L
    scene->Fill(100, 200, 10, 100, "rock"); // its upright
    b2Body* box = scene->Body(150, 240, 20, 20, "wood");
    ASSERT_NE(box, nullptr);
    for (int32_t frame = 0; frame < 240; ++frame) {
        scene->Frames(1);
        ASSERT_LT(LowestCellY(box), 300.0f) << "frame " << frame;
        for (CSolidCell* cell : GetPhysicsBridge(box)->mCells) {
            ASSERT_GE(cell->GetPosition().x, 110) << "through the upright, frame " << frame;
        }
    }
    EXPECT_GE(LowestCellY(box), 296.0f);
    EXPECT_LT(box->GetLinearVelocity().Length(), 0.05f);
    scene->ExpectGridAgreesWithBridges();
}

TEST(CellBodyTerrain, GoThroughSandBodiesPassPowderAndStopOnGround)
{
    SetBox2DWorldSize(512.0f, 512.0f);
    SetBox2DConverts({-25.6, -25.6}, {25.6, 25.6});
    PhysicsWorld physics(b2Vec2(0.0f, 12.0f));
    grid::TerrainTileMap tiles;
    Box2DTerrain terrain(&physics, &tiles, &DataSetMaterials(), nullptr);
    grid::TerrainTile* tile = tiles.GetTile(ChunkCoord(1, 1));
    for (int32_t y = 20; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            tile->support.GetData()[x + y * 64] = y < 40 ? grid::kSupportPowder : grid::kSupportGround;
        }
    }
    tiles.MarkTileDirty(ChunkCoord(1, 1));
    terrain.UpdateDirtyTiles();
    ASSERT_FALSE(tile->bodies.empty());

    const auto drop = [&](bool through_sand) {
        PhysicsBridge bridge;
        bridge.mPassThrough = through_sand ? 1 : 0;
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = WorldToBox2D(b2Vec2(96.0f, 70.0f));
        b2Body* body = physics.CreateBody(def, &bridge);
        b2PolygonShape shape;
        shape.SetAsBox(0.4f, 0.4f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        UpdateBodyFilterFromMaterial(fixture.filter, DataSetMaterials().GetCellData("wood"), false, &bridge);
        physics.CreateFixture(body, fixture);
        for (int i = 0; i < 300; ++i) {
            physics.Step(kPhysicsTimeStep, kPhysicsVelocityIterations, kPhysicsPositionIterations);
        }
        const float bottom = Box2DToWorld(body->GetPosition()).y + 4.0f;
        physics.DestroyBody(body);
        return bottom;
    };
    const float on_powder = drop(false);
    const float through = drop(true);
    EXPECT_NEAR(on_powder, 87.0f, 1.0f)
        << "rests on the quad over the powder surface, inset 4 cells from y = 84";
    EXPECT_NEAR(through, 104.0f, 2.0f) << "passes the powder, rests on the ground";
}

TEST_F(CellBodiesTest, ABodyDrivingThroughStaticGroundHasItsDragCapped)
{
    for (int32_t y = 100; y < 110; ++y) {
        for (int32_t x = 100; x < 110; ++x) {
            scene->world.CreateCell(x, y, scene->Id("rock"), true);
        }
    }
    b2Body* body = scene->bodies->CreatePhysicsBody(40, 40, Rect(10, 10), scene->Id("wood"), true, nullptr);
    ASSERT_NE(body, nullptr);
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    bridge->mPassThrough = 1;
    body->SetLinearVelocity({0.0f, 100.0f}); // each cell's drag alone: 0.05 x 100^2 = 500 per unit mass
    const std::vector<CSolidCell*> cells = bridge->mCells;
    bridge->LiftCells(scene->world);
    for (size_t i = 0; i < cells.size(); ++i) {
        grid::PlaceSolidCellInGrid(*cells[i], scene->world, 100 + static_cast<int32_t>(i % 10),
                                   100 + static_cast<int32_t>(i / 10));
    }
    const b2Vec2 force = GetAppliedForce(body);
    EXPECT_NEAR(force.Length() / body->GetMass(), 5000.0f, 1.0f) << "a hundred cells' drag, cut to the cap";
    EXPECT_LT(force.y, 0.0f) << "against the motion";
}

TEST(CellBodyTerrain, ALoneCellMakesNoBodyAndAPairDoes)
{
    PhysicsWorld physics(b2Vec2(0.0f, 12.0f));
    grid::TerrainTileMap tiles;
    Box2DTerrain terrain(&physics, &tiles, &DataSetMaterials(), nullptr);
    grid::TerrainTile* tile = tiles.GetTile(ChunkCoord(0, 0));
    tile->support.GetData()[10 + 10 * 64] = grid::kSupportGround;
    tiles.MarkTileDirty(ChunkCoord(0, 0));
    tiles.MarkTileDirty(ChunkCoord(0, 0));
    terrain.UpdateDirtyTiles();
    EXPECT_TRUE(tile->bodies.empty());
    EXPECT_FALSE(tiles.HasDirtyTiles());
    tile->support.GetData()[11 + 10 * 64] = grid::kSupportGround;
    tiles.MarkTileDirty(ChunkCoord(0, 0));
    terrain.UpdateDirtyTiles();
    EXPECT_EQ(tile->bodies.size(), 1u);
    tile->support.Fill(0);
    tiles.MarkTileDirty(ChunkCoord(0, 0));
    terrain.UpdateDirtyTiles();
    EXPECT_TRUE(tile->bodies.empty());
    EXPECT_EQ(physics.GetWorld()->GetBodyCount(), 0);
}

// A rebuild waits for the locked world before each body of the tile it takes down, and a long wait
// reports the terrain's own place.
TEST_F(CellBodiesTest, ARebuildWaitingForTheLockedWorldReportsTheTerrainsPlace)
{
    PhysicsWorld physics(b2Vec2(0.0f, 12.0f));
    grid::TerrainTileMap tiles;
    Box2DTerrain terrain(&physics, &tiles, &DataSetMaterials(), nullptr);
    grid::TerrainTile* tile = tiles.GetTile(ChunkCoord(0, 0));
    tile->support.GetData()[10 + 10 * 64] = grid::kSupportGround;
    tile->support.GetData()[11 + 10 * 64] = grid::kSupportGround;
    tiles.MarkTileDirty(ChunkCoord(0, 0));
    terrain.UpdateDirtyTiles();
    ASSERT_EQ(tile->bodies.size(), 1u);
    terrain.SetLockReportSeconds(0.0);
    tile->support.Fill(0);
    tiles.MarkTileDirty(ChunkCoord(0, 0));
    TakeLog();
    physics.mStepJobActive = true;
    std::thread unlocker([&physics] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        physics.mStepJobActive = false;
    });
    terrain.UpdateDirtyTiles();
    unlocker.join();
    const std::string log = TakeLog();
    const std::string line = "Locked at: source/misc_utils/box2d_terrain: 519\n";
    ASSERT_GE(log.size(), line.size());
    EXPECT_EQ(log.substr(0, line.size()), line);
    EXPECT_TRUE(tile->bodies.empty());
}

// [SECTION] Shapes

TEST(CellBodyShapes, OneCellGetsTheInsetBoxInRigidBodyUnits)
{
    SetBox2DWorldSize(512.0f, 512.0f);
    SetBox2DConverts({-25.6, -25.6}, {25.6, 25.6});
    grid::IntMap mask(3, 3);
    mask.GetData()[1 + 1 * 3] = 1;
    std::vector<b2PolygonShape> shapes;
    TraceCellShapes(mask, shapes);
    ASSERT_EQ(shapes.size(), 1u);
    const b2PolygonShape& box = shapes[0];
    ASSERT_EQ(box.m_count, 4);
    EXPECT_NEAR(box.m_vertices[0].x, 0.13f, 1e-5f);
    EXPECT_NEAR(box.m_vertices[0].y, 0.13f, 1e-5f);
    EXPECT_NEAR(box.m_vertices[2].x, 0.2f, 1e-5f);
    EXPECT_NEAR(box.m_vertices[2].y, 0.2f, 1e-5f);
}

TEST_F(CellBodiesTest, EveryFixtureOfAnIrregularBodyIsConvexWithThreeToEightVerticesAndAnArea)
{
    grid::IntMap mask(40, 30);
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 40; ++x) {
            const float dx = x - 20.0f;
            const float dy = y - 15.0f;
            const bool ring = dx * dx + dy * dy < 200.0f && dx * dx + dy * dy > 30.0f;
            mask.GetData()[x + y * 40] = (ring || (x + 3 * y) % 11 == 0) ? 1 : 0;
        }
    }
    b2Body* body = scene->bodies->CreatePhysicsBody(100, 100, mask, scene->Id("wood"), true, nullptr);
    ASSERT_NE(body, nullptr);
    int32_t fixtures = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext(), ++fixtures) {
        const auto* shape = static_cast<const b2PolygonShape*>(f->GetShape());
        EXPECT_GE(shape->m_count, 3);
        EXPECT_LE(shape->m_count, 8);
        EXPECT_TRUE(shape->Validate());
        b2MassData mass;
        shape->ComputeMass(&mass, 1.0f);
        EXPECT_GT(mass.mass, 0.0f);
    }
    EXPECT_GT(fixtures, 1);
}

// [SECTION] Creation

TEST_F(CellBodiesTest, MaterialIndicesOutsideTheRegistryAreRefusedWithAMessage)
{
    const int32_t count = DataSetMaterials().GetTypeCount();
    for (const int32_t index : {-1, count, count + 100}) {
        EXPECT_EQ(scene->bodies->CreatePhysicsBody(10, 10, Rect(2, 2), index, true, nullptr), nullptr);
        EXPECT_NE(TakeLog().find("material index out of range: " + std::to_string(index)), std::string::npos);
    }
    EXPECT_TRUE(scene->bodies->GetBodies().empty());
    EXPECT_EQ(scene->bodies->CreatePhysicsBody(10, 10, grid::IntMap(4, 4), scene->Id("wood"), true, nullptr),
              nullptr)
        << "an empty mask makes no body";
}

// A cell's place in its body's image is kept in 16 bits: a wider mask would wrap its far cells onto
// the near ones.
TEST_F(CellBodiesTest, AMaskWiderOrTallerThanABodyImageCanBeIsRefusedWithAMessage)
{
    for (const bool wide : {true, false}) {
        grid::IntMap mask(wide ? grid::kMaxBodyImageSide + 1 : 1, wide ? 1 : grid::kMaxBodyImageSide + 1);
        mask.GetData()[0] = 1;
        mask.GetData()[mask.GetSize() - 1] = 1;
        EXPECT_EQ(scene->bodies->CreatePhysicsBody(10, 10, mask, scene->Id("wood"), true, nullptr), nullptr);
        EXPECT_NE(TakeLog().find("body image too large"), std::string::npos) << wide;
    }
    EXPECT_TRUE(scene->bodies->GetBodies().empty());
}

// A solid cell is made as the one cell of a new body, and the body keeps it: no caller is handed it,
// so one that colours what it made (a coloured stamp with replace) leaves the body's cell as it is.
TEST_F(CellBodiesTest, ASolidCellIsTheOneCellOfANewBodyAndNoCallerGetsIt)
{
    EXPECT_EQ(scene->world.CreateCell(50, 60, scene->Id("wood"), true), nullptr);
    EXPECT_EQ(scene->world.ConvertCell(52, 60, 0, scene->Id("wood")), nullptr);
    kuvo::CArray2D<int32_t> materials(1, 1);
    materials.GetData()[0] = scene->Id("wood");
    kuvo::CArray2D<uint32_t> colors(1, 1);
    colors.GetData()[0] = 0xFF123456u;
    scene->world.CreateParticles(54, 60, materials, true, colors);
    for (const int32_t x : {50, 52, 54}) {
        SCOPED_TRACE(x);
        grid::ICell* cell = scene->world.GetChunkMap()->GetCell(x, 60);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->GetBody(), nullptr);
        EXPECT_EQ(GetPhysicsBridge(cell->GetBody())->mCells.size(), 1u);
        EXPECT_NE(cell->GetColor(), 0xFF123456u);
    }
}

TEST_F(CellBodiesTest, AKickedBodyCellPushesItsBodyAHundredthOfTheImpulseTheOtherWay)
{
    b2Body* body = scene->bodies->CreatePhysicsBody(40, 40, Rect(10, 10), scene->Id("wood"), true, nullptr);
    ASSERT_NE(body, nullptr);
    body->SetAwake(false);
    const float mass = body->GetMass();
    scene->world.ApplyImpulseToCell(45, 45, 1000.0f, 0.0f);
    EXPECT_TRUE(body->IsAwake());
    const b2Vec2 v = body->GetLinearVelocity();
    EXPECT_NEAR(v.x * mass, WorldToBox2DScale(-10.0f), 1e-4f);
    EXPECT_NEAR(v.y, 0.0f, 0.2f) << "a push near the centre hardly turns it";
}

// [SECTION] Splitting

TEST_F(CellBodiesTest, FreeingTheMiddleColumnSplitsIntoBodiesOf100And90Cells)
{
    scene->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* body = scene->Body(200, 100, 20, 10, "wood");
    ASSERT_NE(body, nullptr);
    scene->bodies->GetPhysicsWorld().SetTransform(body, body->GetPosition(), 0.3f);
    body->SetLinearVelocity(b2Vec2(1.0f, -2.0f));
    body->SetAngularVelocity(0.5f);
    scene->bodies->WriteBackBodies();
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    const b2Vec2 position = body->GetPosition();
    for (CSolidCell* cell : std::vector<CSolidCell*>(bridge->mCells)) {
        if (cell->mAnchor.imageX == 10) {
            scene->world.RemoveCell(cell, cell->GetPosition().x, cell->GetPosition().y);
        }
    }
    scene->bodies->FreeSolids();
    ASSERT_EQ(scene->bodies->GetBodies().size(), 2u);
    EXPECT_EQ(scene->bodies->GetBodies()[0], body) << "the larger piece keeps the old body";
    EXPECT_EQ(bridge->mCells.size(), 100u);
    b2Body* other = scene->bodies->GetBodies()[1];
    EXPECT_EQ(GetPhysicsBridge(other)->mCells.size(), 90u);
    for (b2Body* b : {body, other}) {
        EXPECT_EQ(b->GetPosition(), position);
        EXPECT_FLOAT_EQ(b->GetAngle(), 0.3f);
        EXPECT_EQ(b->GetLinearVelocity(), b2Vec2(1.0f, -2.0f));
        EXPECT_FLOAT_EQ(b->GetAngularVelocity(), 0.5f);
    }
    scene->bodies->WriteBackBodies();
    scene->ExpectGridAgreesWithBridges();
}

// A cut-off piece of static type 4 falls apart into cells of its first cell's break-to material, laid
// out as in the body's image from its last cell's place: a turned body's piece comes down unturned.
TEST_F(CellBodiesTest, ACrumblingPieceOfATurnedBodyLiesAsInTheBodysImage)
{
    b2Body* body = scene->Body(100, 100, 12, 3, "ice");
    ASSERT_NE(body, nullptr);
    scene->bodies->GetPhysicsWorld().SetTransform(body, body->GetPosition(), 0.5f * b2_pi);
    scene->bodies->WriteBackBodies();
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    for (CSolidCell* cell : std::vector<CSolidCell*>(bridge->mCells)) {
        if (cell->mAnchor.imageX > 7) {
            cell->mStaticType = 4;
        } else if (cell->mAnchor.imageX == 7) {
            scene->world.RemoveCell(cell, cell->GetPosition().x, cell->GetPosition().y);
        }
    }
    scene->bodies->FreeSolids();
    ASSERT_EQ(scene->bodies->GetBodies().size(), 1u);
    EXPECT_EQ(bridge->mCells.size(), 21u);
    grid::IntRect box{1000, 1000, -1000, -1000}; // min x, min y, max x, max y of the loose cells
    int32_t loose = 0;
    for (int32_t y = 60; y < 140; ++y) {
        for (int32_t x = 60; x < 140; ++x) {
            grid::ICell* cell = scene->world.GetChunkMap()->GetCell(x, y);
            if (cell && cell->GetMaterial() == scene->Id("snow")) {
                ++loose;
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.w, x), std::max(box.h, y)};
            }
        }
    }
    EXPECT_EQ(loose, 12);
    EXPECT_EQ(box.w - box.x + 1, 4) << "as wide as the piece is in the image";
    EXPECT_EQ(box.h - box.y + 1, 3);
    scene->ExpectGridAgreesWithBridges();
}

// An update area runs on a worker, which may not touch the rigid bodies: a body it releases is queued and
// released by the world when the area's requests are carried out, once however often it was queued.
TEST_F(CellBodiesTest, ABodyAnAreaReleasesGoesWhenTheAreasRequestsAreCarriedOut)
{
    b2Body* body = scene->Body(40, 40, 4, 2, "wood");
    scene->world.GetAreaMap().world = &scene->world;
    grid::GridWorldThreaded* area = scene->world.GetAreaMap().GetOrCreateArea(0, 0);
    ASSERT_NE(area, nullptr);
    TakeLog();
    EXPECT_TRUE(area->ReleaseBody(body));
    EXPECT_TRUE(area->ReleaseBody(body));
    EXPECT_NE(TakeLog().find("mReleaseBody.size(): 2\n"), std::string::npos);
    EXPECT_EQ(scene->bodies->GetBodies().size(), 1u) << "still there while the area runs";
    grid::GridWorldThreaded::HandledSet handled;
    area->FlushQueuedPhase1(handled);
    area->FlushQueuedPhase2(handled);
    EXPECT_TRUE(scene->bodies->GetBodies().empty());
}

// A body the main thread releases while an area's release of it waits is gone when the queue is carried
// out: the queue skips it, and a body made meanwhile in the freed body's memory stays.
TEST_F(CellBodiesTest, AQueuedReleaseOfABodyGoneMeanwhileIsSkipped)
{
    b2Body* body = scene->Body(40, 40, 4, 2, "wood");
    scene->world.GetAreaMap().world = &scene->world;
    grid::GridWorldThreaded* area = scene->world.GetAreaMap().GetOrCreateArea(0, 0);
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(area->ReleaseBody(body));
    ASSERT_TRUE(scene->bodies->ReleaseBody(body));
    b2Body* newcomer = scene->Body(100, 40, 4, 2, "wood");
    grid::GridWorldThreaded::HandledSet handled;
    area->FlushQueuedPhase1(handled);
    area->FlushQueuedPhase2(handled);
    ASSERT_EQ(scene->bodies->GetBodies().size(), 1u) << "the newcomer was released in the gone body's place";
    EXPECT_EQ(scene->bodies->GetBodies().front(), newcomer);
    EXPECT_NE(GetPhysicsBridge(newcomer), nullptr);
    EXPECT_FALSE(area->ReleaseBody(nullptr)) << "nothing to queue";
}

// Two bodies cut in one frame split in the order they were made, not by address: the body made last
// takes the place a released one left, below the address of the body made before it.
TEST_F(CellBodiesTest, BodiesCutInOneFrameSplitInTheOrderTheyWereMade)
{
    scene->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* released = scene->Body(40, 40, 4, 2, "wood");
    b2Body* older = scene->Body(100, 100, 20, 10, "wood");
    ASSERT_TRUE(scene->bodies->ReleaseBody(released));
    b2Body* newer = scene->Body(300, 100, 20, 10, "wood");
    ASSERT_LT(newer, older) << "the allocator no longer hands out the released body's place";
    ASSERT_LT(GetBodyId(older), GetBodyId(newer));
    scene->bodies->WriteBackBodies();
    for (b2Body* body : {older, newer}) {
        for (CSolidCell* cell : std::vector<CSolidCell*>(GetPhysicsBridge(body)->mCells)) {
            if (cell->mAnchor.imageX == 10) {
                scene->world.RemoveCell(cell, cell->GetPosition().x, cell->GetPosition().y);
            }
        }
    }
    scene->bodies->FreeSolids();
    ASSERT_EQ(scene->bodies->GetBodies().size(), 4u);
    uint32_t older_piece = 0;
    uint32_t newer_piece = 0;
    for (b2Body* body : scene->bodies->GetBodies()) {
        if (body == older || body == newer) {
            continue;
        }
        const bool left = GetPhysicsBridge(body)->mCells.front()->GetPosition().x < 200;
        (left ? older_piece : newer_piece) = GetBodyId(body);
    }
    ASSERT_NE(older_piece, 0u);
    ASSERT_NE(newer_piece, 0u);
    EXPECT_LT(older_piece, newer_piece);
}

TEST_F(CellBodiesTest, LoneCellsLeftByACutAreDeletedAndAnEmptyBodyIsReleased)
{
    b2Body* body = scene->Body(50, 50, 3, 1, "wood");
    scene->bodies->WriteBackBodies();
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    CSolidCell* middle = nullptr;
    for (CSolidCell* cell : bridge->mCells) {
        middle = cell->mAnchor.imageX == 1 ? cell : middle;
    }
    scene->world.RemoveCell(middle, middle->GetPosition().x, middle->GetPosition().y);
    scene->bodies->FreeSolids();
    EXPECT_TRUE(scene->bodies->GetBodies().empty());
    EXPECT_EQ(scene->world.GetChunkMap()->GetCell(50, 50), nullptr);
    EXPECT_EQ(scene->world.GetChunkMap()->GetCell(52, 50), nullptr);
}

// [SECTION] Write-back

// Every slot of the scene's chunk and every body cell, described so that two scenes built alike compare:
// a body cell by its body's place in the list and its image position, a loose cell by its material and
// its slot's place, and any slot whose neighbour-array entry tells another kind or material.
std::vector<std::string> DescribeGrid(BodyScene& scene, const grid::IntPoint& chunk_at = {0, 0})
{
    std::map<b2Body*, size_t> order;
    for (size_t i = 0; i < scene.bodies->GetBodies().size(); ++i) {
        order[scene.bodies->GetBodies()[i]] = i;
    }
    const auto body_cell = [&](const CSolidCell& cell) {
        return std::to_string(order[cell.mAnchor.body]) + ":" + std::to_string(cell.mAnchor.imageX) + "," +
               std::to_string(cell.mAnchor.imageY);
    };
    std::vector<std::string> out;
    GridChunk* chunk = scene.world.GetChunkMap()->FindChunk(chunk_at.x, chunk_at.y);
    for (int32_t i = 0; chunk && i < chunk->GetSize(); ++i) {
        grid::ICell* cell = chunk->Get(i % chunk->GetWidth(), i / chunk->GetWidth());
        // The neighbour array must tell what the slot holds, as the map's writes keep it.
        const SlotInfo info = chunk->Infos()[i];
        const SlotInfo truth = SlotInfoOf(cell);
        if (!chunk->IsInfoStale() && info.kind != kSlotUnknown &&
            (info.kind != truth.kind || info.material != truth.material)) {
            out.push_back(std::to_string(i) + " info " + std::to_string(info.kind));
        }
        if (!cell) {
            continue;
        }
        const grid::IntPoint at{chunk_at.x + i % chunk->GetWidth(), chunk_at.y + i / chunk->GetWidth()};
        const std::string what = cell->GetCellKind() == grid::kCellTypeSolid
                                     ? body_cell(*static_cast<CSolidCell*>(cell))
                                     : std::to_string(cell->GetMaterial()) + "@" + std::to_string(at.x) +
                                           "," + std::to_string(at.y);
        out.push_back(std::to_string(i) + "=" + what);
    }
    for (b2Body* body : scene.bodies->GetBodies()) {
        for (const CSolidCell* cell : GetPhysicsBridge(body)->mCells) {
            out.push_back(body_cell(*cell) + " at " + std::to_string(cell->GetPosition().x) + "," +
                          std::to_string(cell->GetPosition().y) + (cell->mInGrid ? " in" : " out"));
        }
    }
    out.push_back("queued " + std::to_string(scene.world.mRetryRelease.size()) + " " +
                  std::to_string(scene.world.mWeShouldJustReleaseThese.size()) + " particles " +
                  std::to_string(scene.world.GetGridParticles()->mParticles.size()) + " " +
                  std::to_string(scene.world.GetGridParticles()->mFrontParticles.size()));
    return out;
}

void CellBodiesTest::StepBoth(BodyScene& full, int32_t last,
                              const std::function<void(BodyScene&, int32_t)>& move,
                              const std::vector<grid::IntPoint>& chunks)
{
    for (int32_t step = 0; step <= last; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        for (BodyScene* s : {scene.get(), &full}) {
            if (step > 0) {
                move(*s, step);
            }
        }
        WriteBackBoth(full);
        for (const grid::IntPoint& at : chunks) {
            ASSERT_EQ(DescribeGrid(*scene, at), DescribeGrid(full, at)) << at.x << ", " << at.y;
        }
    }
}

// Settled sand and water around and under the plank, so that its moving cells push cells aside.
void FillAroundPlank(BodyScene& scene)
{
    for (int32_t y = 180; y < 230; ++y) {
        for (int32_t x = 170; x < 250; ++x) {
            const char* material = y < 205 ? "sand" : "water";
            scene.world.CreateCell(x, y, scene.Id(material), true)->SetAge(60);
        }
    }
}

TEST_F(CellBodiesTest, ABodyMovedByLessThanACellLeavesTheGridAsItWas)
{
    struct Case
    {
        float dx; // cells
        float dy;
        float turn; // radians
    };
    for (const Case& c : {Case{0.3f, 0.0f, 0.0f}, Case{-0.3f, 0.4f, 0.0f}, Case{0.0f, -0.45f, 0.0f},
                          Case{0.2f, 0.2f, 0.001f}}) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy) + ", " + std::to_string(c.turn));
        scene = std::make_unique<BodyScene>();
        scene->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
        FillAroundPlank(*scene);
        b2Body* body = scene->Body(190, 200, 30, 6, "wood");
        ASSERT_NE(body, nullptr);
        scene->bodies->WriteBackBodies();
        const std::vector<std::string> before = DescribeGrid(*scene);

        const b2Vec2 to = body->GetPosition() + b2Vec2(WorldToBox2DScale(c.dx), WorldToBox2DScale(c.dy));
        scene->bodies->GetPhysicsWorld().SetTransform(body, to, c.turn);
        scene->bodies->WriteBackBodies();
        EXPECT_EQ(DescribeGrid(*scene), before);
        EXPECT_DOUBLE_EQ(GetPhysicsBridge(body)->mPlacedX, to.x) << "the placed pose follows the body";

        // A whole cell further the cells move.
        scene->bodies->GetPhysicsWorld().SetTransform(body, to + b2Vec2(WorldToBox2DScale(1.0f), 0.0f),
                                                      c.turn);
        scene->bodies->WriteBackBodies();
        EXPECT_NE(DescribeGrid(*scene), before);
        scene->ExpectGridAgreesWithBridges();
    }
}

// A body made over another takes its slots; once it is gone the covered body's cells go back at its next
// write-back, though that body moved by less than a cell.
TEST_F(CellBodiesTest, CellsCoveredByANewBodyGoBackOnceItIsGone)
{
    scene->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* under = scene->Body(100, 100, 10, 10, "wood");
    ASSERT_NE(under, nullptr);
    scene->bodies->WriteBackBodies();
    b2Body* over = scene->Body(105, 100, 10, 10, "wood");
    ASSERT_NE(over, nullptr);
    scene->bodies->WriteBackBodies();
    EXPECT_EQ(scene->world.GetChunkMap()->GetCell(106, 105)->GetBody(), over);
    ASSERT_TRUE(scene->bodies->ReleaseBody(over));
    scene->bodies->GetPhysicsWorld().SetTransform(
        under, under->GetPosition() + b2Vec2(WorldToBox2DScale(0.2f), WorldToBox2DScale(0.1f)), 0.0f);
    scene->bodies->WriteBackBodies();
    for (CSolidCell* cell : GetPhysicsBridge(under)->mCells) {
        EXPECT_EQ(scene->world.GetChunkMap()->GetCell(cell->GetPosition().x, cell->GetPosition().y), cell)
            << cell->mAnchor.imageX << ", " << cell->mAnchor.imageY;
    }
    scene->ExpectGridAgreesWithBridges();
}

// Two crossing planks turning step by step through sand and water, the second made over the first, and
// a block falling through them more than a cell a step: the write-back that moves only the cells whose
// slot changed leaves every slot, body cell and queue as lifting every cell first and placing them all
// again does.
TEST_F(CellBodiesTest, TurningBodiesLeaveTheGridAsAFullLiftAndPlacementDoes)
{
    BodyScene full;
    for (BodyScene* s : {scene.get(), &full}) {
        s->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
        FillAroundPlank(*s);
        ASSERT_NE(s->Body(190, 200, 30, 6, "wood"), nullptr);
        ASSERT_NE(s->Body(200, 190, 6, 24, "wood"), nullptr);
        ASSERT_NE(s->Body(225, 172, 10, 8, "wood"), nullptr);
    }
    ASSERT_NO_FATAL_FAILURE(StepBoth(full, 16, [](BodyScene& s, int32_t step) {
        const std::vector<b2Body*>& list = s.bodies->GetBodies();
        s.bodies->GetPhysicsWorld().SetTransform(
            list[0], list[0]->GetPosition() + b2Vec2(WorldToBox2DScale(0.37f), 0.0f), 0.09f * step);
        s.bodies->GetPhysicsWorld().SetTransform(list[1], list[1]->GetPosition(), -0.06f * step);
        s.bodies->GetPhysicsWorld().SetTransform(
            list[2], list[2]->GetPosition() + b2Vec2(0.0f, WorldToBox2DScale(1.6f)), 0.0f);
    }));
    EXPECT_GT(scene->world.mRetryRelease.size() + scene->world.GetGridParticles()->mParticles.size(), 0u)
        << "the planks pushed cells aside";
}

// Bodies turning by a little a step and drifting by fractions of a cell, square ones, whose turned cells
// come to share slots: one with a corner in settled sand, one with a corner in water, one crossed by a
// plank made over it, one of a material that may blow up on impact, one that turns only every other
// step, and two whose lists are in other orders than a body made from an image gets: reversed, so that
// its cells lie one stride apart backwards, and with its first two cells swapped, so that the walk does
// not find the cells a slot holds by their addresses. Most of each body's cells keep their slots every
// step: the write-back that walks only the others leaves every slot, body cell and queue as lifting
// every cell first and placing them all again does.
TEST_F(CellBodiesTest, SlowlyTurningBodiesWhoseCellsMostlyStayLeaveTheGridAsAFullLiftAndPlacementDoes)
{
    BodyScene full;
    for (BodyScene* s : {scene.get(), &full}) {
        s->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
        FillAroundPlank(*s);
        ASSERT_NE(s->Body(155, 165, 20, 20, "wood"), nullptr);
        ASSERT_NE(s->Body(245, 225, 20, 20, "wood"), nullptr);
        ASSERT_NE(s->Body(110, 140, 20, 20, "wood"), nullptr);
        ASSERT_NE(s->Body(120, 155, 24, 6, "wood"), nullptr);
        ASSERT_NE(s->Body(300, 100, 20, 20, "blasting_crate"), nullptr);
        ASSERT_NE(s->Body(200, 60, 20, 20, "wood"), nullptr);
        b2Body* reversed = s->Body(40, 40, 20, 20, "wood");
        b2Body* swapped = s->Body(330, 170, 20, 20, "wood");
        ASSERT_NE(reversed, nullptr);
        ASSERT_NE(swapped, nullptr);
        std::vector<CSolidCell*>& backwards = GetPhysicsBridge(reversed)->mCells.Edit();
        std::reverse(backwards.begin(), backwards.end());
        std::vector<CSolidCell*>& apart = GetPhysicsBridge(swapped)->mCells.Edit();
        std::swap(apart[0], apart[1]);
    }
    struct Turn
    {
        float dx; // cells a step
        float dy;
        float angle; // radians a turn
        int32_t steps_a_turn = 1;
    };
    const std::vector<Turn> turns{
        {0.02f, 0.01f, 0.003f}, {-0.02f, 0.02f, -0.003f},  {0.01f, 0.0f, 0.004f},   {0.0f, 0.0f, -0.001f},
        {0.0f, 0.01f, 0.004f},  {0.01f, 0.02f, 0.006f, 2}, {0.01f, -0.01f, 0.003f}, {-0.01f, 0.0f, -0.004f}};
    const auto move = [&turns](BodyScene& s, int32_t step) {
        const std::vector<b2Body*>& list = s.bodies->GetBodies();
        for (size_t i = 0; i < turns.size(); ++i) {
            const b2Vec2 d(WorldToBox2DScale(turns[i].dx), WorldToBox2DScale(turns[i].dy));
            s.bodies->GetPhysicsWorld().SetTransform(list[i], list[i]->GetPosition() + d,
                                                     turns[i].angle *
                                                         static_cast<float>(step / turns[i].steps_a_turn));
        }
    };
    ASSERT_NO_FATAL_FAILURE(StepBoth(full, 60, move));
    EXPECT_GT(scene->world.mRetryRelease.size() + scene->world.GetGridParticles()->mParticles.size(), 0u)
        << "the bodies pushed cells aside";
}

// Bodies across the borders of four chunks, one turning into settled sand, one drifting more than a
// cell a step across a border, one drifting out of the loaded chunks: the write-back, which looks a
// chunk up again only when a cell falls in another one, leaves every slot, body cell and queue as
// lifting every cell first and placing them all again does.
TEST_F(CellBodiesTest, BodiesCrossingChunkBordersLeaveTheGridAsAFullLiftAndPlacementDoes)
{
    const std::vector<grid::IntPoint> chunks{{0, 0}, {512, 0}, {0, 512}, {512, 512}, {1024, 512}};
    BodyScene full;
    for (BodyScene* s : {scene.get(), &full}) {
        for (const ChunkCoord& c : {ChunkCoord(1, 0), ChunkCoord(0, 1), ChunkCoord(1, 1)}) {
            s->world.GetChunkMap()->SetChunk(c, new GridChunk(512, 512));
        }
        s->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
        for (int32_t y = 516; y < 540; ++y) {
            for (int32_t x = 500; x < 540; ++x) {
                s->world.CreateCell(x, y, s->Id("sand"), true)->SetAge(60);
            }
        }
        ASSERT_NE(s->Body(496, 490, 24, 20, "wood"), nullptr);
        ASSERT_NE(s->Body(480, 300, 30, 6, "wood"), nullptr);
        ASSERT_NE(s->Body(1000, 700, 12, 12, "wood"), nullptr);
    }
    const auto move = [](BodyScene& s, int32_t step) {
        const std::vector<b2Body*>& list = s.bodies->GetBodies();
        s.bodies->GetPhysicsWorld().SetTransform(
            list[0], list[0]->GetPosition() + b2Vec2(WorldToBox2DScale(0.7f), WorldToBox2DScale(0.9f)),
            0.04f * step);
        s.bodies->GetPhysicsWorld().SetTransform(
            list[1], list[1]->GetPosition() + b2Vec2(WorldToBox2DScale(2.3f), 0.0f), 0.0f);
        s.bodies->GetPhysicsWorld().SetTransform(
            list[2], list[2]->GetPosition() + b2Vec2(WorldToBox2DScale(1.7f), 0.0f), 0.0f);
    };
    ASSERT_NO_FATAL_FAILURE(StepBoth(full, 16, move, chunks));
    EXPECT_GT(Box2DToWorld(scene->bodies->GetBodies()[2]->GetPosition()).x + 12.0f, 1024.0f)
        << "the last body must have reached past the loaded chunks";
}

// Bodies that do not turn, moving by whole cells across the corner where four chunks meet (one down and
// right, one down and left) and by fractions across a border: the write-back, which moves such a body in
// one sweep over the slots of every chunk under it, leaves every slot, body cell and queue as lifting
// every cell first and placing them all again does.
TEST_F(CellBodiesTest, BodiesMovedWholeAcrossTheCornerOfFourChunksLeaveTheGridAsAFullLiftAndPlacementDoes)
{
    const std::vector<grid::IntPoint> chunks{{0, 0}, {512, 0}, {0, 512}, {512, 512}};
    const std::vector<b2Vec2> steps{{1.0f, 1.0f}, {-1.0f, 1.0f}, {0.6f, 0.8f}};
    BodyScene full;
    for (BodyScene* s : {scene.get(), &full}) {
        for (const ChunkCoord& c : {ChunkCoord(1, 0), ChunkCoord(0, 1), ChunkCoord(1, 1)}) {
            s->world.GetChunkMap()->SetChunk(c, new GridChunk(512, 512));
        }
        s->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
        ASSERT_NE(s->Body(500, 500, 10, 8, "wood"), nullptr);
        ASSERT_NE(s->Body(520, 490, 8, 8, "wood"), nullptr);
        ASSERT_NE(s->Body(505, 480, 12, 6, "wood"), nullptr);
    }
    const auto move = [&steps](BodyScene& s, int32_t) {
        const std::vector<b2Body*>& list = s.bodies->GetBodies();
        for (size_t i = 0; i < steps.size(); ++i) {
            const b2Vec2 d(WorldToBox2DScale(steps[i].x), WorldToBox2DScale(steps[i].y));
            s.bodies->GetPhysicsWorld().SetTransform(list[i], list[i]->GetPosition() + d, 0.0f);
        }
    };
    ASSERT_NO_FATAL_FAILURE(StepBoth(full, 14, move, chunks));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(GetPhysicsBridge(scene->bodies->GetBodies()[i])->mCellShift.y, 14)
            << "body " << i << " moved whole at every step, across the borders too";
    }
}

// Bodies of other shapes than boxes moving by whole cells without turning across the corner of four
// chunks: rows of uneven length and offset (listed row by row, and listed backwards), a row of two runs
// (a U), and one that meets settled sand on its way. Every write-back leaves every slot, body cell and
// queue as lifting every cell first and placing them all again does.
TEST_F(CellBodiesTest, BodiesOfOtherShapesMovedWholeAcrossFourChunksLeaveTheGridAsAFullLiftAndPlacementDoes)
{
    const std::vector<grid::IntPoint> chunks{{0, 0}, {512, 0}, {0, 512}, {512, 512}};
    const grid::IntMap rounded = Mask({".####.", "######", "######", "######", ".####."});
    const grid::IntMap stairs = Mask({"##....", "####..", ".####.", "...###"});
    const grid::IntMap u_shape = Mask({"#...#", "#...#", "#####"});
    struct Mover
    {
        const grid::IntMap* mask;
        int32_t x, y;
        b2Vec2 step; // cells a step
        bool backwards;
    };
    const std::vector<Mover> movers{{&rounded, 500, 500, {1.0f, 1.0f}, false},
                                    {&rounded, 516, 480, {-1.0f, 0.0f}, true},
                                    {&stairs, 530, 530, {-1.0f, -2.0f}, false},
                                    {&u_shape, 540, 500, {0.0f, 2.0f}, false},
                                    {&stairs, 470, 505, {1.0f, 0.0f}, true}};
    BodyScene full;
    for (BodyScene* s : {scene.get(), &full}) {
        for (const ChunkCoord& c : {ChunkCoord(1, 0), ChunkCoord(0, 1), ChunkCoord(1, 1)}) {
            s->world.GetChunkMap()->SetChunk(c, new GridChunk(512, 512));
        }
        s->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
        for (int32_t y = 496; y < 528; ++y) {
            for (int32_t x = 480; x < 498; ++x) {
                s->world.CreateCell(x, y, s->Id("sand"), true)->SetAge(60);
            }
        }
        for (const Mover& m : movers) {
            b2Body* body = s->bodies->CreatePhysicsBody(m.x, m.y, *m.mask, s->Id("wood"), true, nullptr);
            ASSERT_NE(body, nullptr);
            if (m.backwards) {
                std::vector<CSolidCell*>& cells = GetPhysicsBridge(body)->mCells.Edit();
                std::reverse(cells.begin(), cells.end());
            }
        }
    }
    const auto move = [&movers](BodyScene& s, int32_t) {
        for (size_t i = 0; i < movers.size(); ++i) {
            b2Body* body = s.bodies->GetBodies()[i];
            const b2Vec2 by(WorldToBox2DScale(movers[i].step.x), WorldToBox2DScale(movers[i].step.y));
            s.bodies->GetPhysicsWorld().SetTransform(body, body->GetPosition() + by, 0.0f);
        }
    };
    ASSERT_NO_FATAL_FAILURE(StepBoth(full, 12, move, chunks));
    for (size_t i = 0; i < 4; ++i) {
        const grid::BodyCellShift shift = GetPhysicsBridge(scene->bodies->GetBodies()[i])->mCellShift;
        EXPECT_EQ(shift.x, static_cast<int32_t>(12.0f * movers[i].step.x)) << "body " << i << " moved whole";
        EXPECT_EQ(shift.y, static_cast<int32_t>(12.0f * movers[i].step.y)) << "body " << i << " moved whole";
    }
    EXPECT_LT(GetPhysicsBridge(scene->bodies->GetBodies()[4])->mCellShift.x, 12)
        << "the last body met the sand and moved cell by cell from then on";
}

// A body whose first rows of cells lie apart in memory, in no order (made from storage the pool got back
// jumbled), and whose last rows lie one after the other, moving by whole cells without turning: the
// write-back, which works out the cells of evenly laid rows from their first one's address, leaves every
// slot, body cell and queue as lifting every cell first and placing them all again does.
TEST_F(CellBodiesTest, ABodyOfCellsLyingApartInMemoryMovedWholeLeavesTheGridAsAFullLiftAndPlacementDoes)
{
    constexpr size_t kJumbled = 30;
    // Cells made next come in address order, not from a free list earlier tests left.
    grid::TrimCellPool();
    BodyScene full;
    for (BodyScene* s : {scene.get(), &full}) {
        s->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
        std::vector<void*> storage(kJumbled);
        for (void*& p : storage) {
            p = grid::AllocateCellStorage(sizeof(CSolidCell));
        }
        for (size_t i = 0; i < kJumbled; ++i) {
            grid::FreeCellStorage(storage[(i * 7) % kJumbled], sizeof(CSolidCell));
        }
        ASSERT_NE(s->Body(100, 100, 10, 8, "wood"), nullptr);
    }
    const std::vector<CSolidCell*>& cells = GetPhysicsBridge(scene->bodies->GetBodies()[0])->mCells;
    const auto even = [&cells](size_t row) {
        const auto at = [&](size_t k) { return reinterpret_cast<uintptr_t>(cells[row * 10 + k]); };
        bool even = true;
        for (size_t k = 1; k < 10; ++k) {
            even = even && at(k) - at(k - 1) == at(1) - at(0);
        }
        return even;
    };
    ASSERT_FALSE(even(0)) << "the first row's cells must lie in no order";
    ASSERT_TRUE(even(7)) << "the last row's cells must lie one after the other";
    ASSERT_NO_FATAL_FAILURE(StepBoth(full, 10, [](BodyScene& s, int32_t step) {
        b2Body* body = s.bodies->GetBodies()[0];
        const b2Vec2 by = step <= 5 ? b2Vec2(1.0f, 1.0f) : b2Vec2(0.0f, -2.0f);
        s.bodies->GetPhysicsWorld().SetTransform(
            body, body->GetPosition() + b2Vec2(WorldToBox2DScale(by.x), WorldToBox2DScale(by.y)), 0.0f);
    }));
    const grid::BodyCellShift shift = GetPhysicsBridge(scene->bodies->GetBodies()[0])->mCellShift;
    EXPECT_EQ(shift.x, 5) << "moved whole";
    EXPECT_EQ(shift.y, -5) << "moved whole";
    scene->ExpectGridAgreesWithBridges();
}

// Bodies that do not turn, moving by whole cells and by fractions (down, up, sideways, askew) through
// air, into the slots their own cells leave and into settled sand: the
// write-back, which moves a body whose cells all meet air or their own in one sweep, leaves every slot,
// body cell and queue as lifting every cell first and placing them all again does.
TEST_F(CellBodiesTest, BodiesMovedWithoutTurningLeaveTheGridAsAFullLiftAndPlacementDoes)
{
    struct Mover
    {
        int32_t x, y, w, h;
        float dx, dy; // cells a step
    };
    const std::vector<Mover> movers{{100, 100, 12, 10, 0.0f, 1.0f}, {160, 140, 10, 10, 2.0f, -1.0f},
                                    {220, 100, 8, 6, -1.3f, 0.6f},  {100, 160, 9, 7, 0.0f, -2.4f},
                                    {280, 212, 10, 8, 1.5f, 0.0f},  {60, 60, 14, 4, -0.5f, -0.5f}};
    BodyScene full;
    for (BodyScene* s : {scene.get(), &full}) {
        s->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
        for (int32_t y = 200; y < 240; ++y) {
            for (int32_t x = 300; x < 340; ++x) {
                s->world.CreateCell(x, y, s->Id("sand"), true)->SetAge(60);
            }
        }
        for (const Mover& m : movers) {
            ASSERT_NE(s->Body(m.x, m.y, m.w, m.h, "wood"), nullptr);
        }
    }
    ASSERT_NO_FATAL_FAILURE(StepBoth(full, 20, [&movers](BodyScene& s, int32_t) {
        for (size_t i = 0; i < movers.size(); ++i) {
            b2Body* body = s.bodies->GetBodies()[i];
            const b2Vec2 by(WorldToBox2DScale(movers[i].dx), WorldToBox2DScale(movers[i].dy));
            s.bodies->GetPhysicsWorld().SetTransform(body, body->GetPosition() + by, 0.0f);
            body->SetLinearVelocity(60.0f * by);
        }
    }));
    scene->ExpectGridAgreesWithBridges();
    EXPECT_GT(scene->world.mRetryRelease.size() + scene->world.GetGridParticles()->mParticles.size(), 0u)
        << "the body in the sand pushed cells aside";
}

// A body turning and drifting by small steps, each a new pose for one aim: after every step each cell's
// world cell is where its exact position at the pose falls, and the slack the aim reports is no more
// than the least distance of a cell from a cell border. The cells are aimed at in the body's order, whose
// rows of neighbours the aim goes by, and in reverse, which breaks them up; a body that turns every other
// step only stops turning between its turns, and one set straight moves by whole cells between them.
// One body starts straight with every cell on a cell border and turns by a millionth of a radian a step:
// its cells lie too near a border to be told by the lattice's terms for several steps, and then leave it
// to either side. The aims go with the wider vector instructions, without them, and with them every
// other step, each way keeping what the next needs.
TEST_F(CellBodiesTest, SlowTurnsAndDriftsAimEveryCellWhereItsExactPositionFallsAtEachStep)
{
    struct Case
    {
        float turn; // radians a step
        float dx;   // cells a step
        float dy;
        int32_t steps_a_turn = 1;
        float start = 0.3f; // radians
        // Cells the pose is moved by: far off the world's first corner, where world cells are negative.
        float off_x = 0.0f;
        float off_y = 0.0f;
        // The cells start on borders (their centres moved by half a cell).
        bool on_borders = false;
    };
    enum class Vectors {
        kWide,
        kNarrow,
        kTaking, // wide every other step
    };
    scene->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    // Rows of 20 cells, and of 23, which the pass's blocks of four and two do not divide.
    for (b2Body* body : {scene->Body(100, 100, 20, 20, "wood"), scene->Body(200, 100, 23, 9, "wood")}) {
        ASSERT_NE(body, nullptr);
        const std::vector<CSolidCell*>& listed = GetPhysicsBridge(body)->mCells;
        const std::vector<CSolidCell*> reversed(listed.rbegin(), listed.rend());
        const Box2DConverts& converts = GetBox2DConverts();
        // The slack of every Aim, by the vector instructions allowed.
        std::vector<double> slacks[3];
        for (const Vectors vectors : {Vectors::kWide, Vectors::kNarrow, Vectors::kTaking}) {
            grid::BodyCellLattice::AllowWideVectors(vectors != Vectors::kNarrow);
            for (const Case& c :
                 {Case{0.0017f, 0.0f, 0.0f}, Case{0.0017f, 0.008f, 0.0f}, Case{-0.0005f, 0.003f, -0.004f},
                  Case{0.0f, 0.0083f, 0.0f}, Case{0.02f, 0.0f, 0.0f}, Case{0.0017f, 0.006f, 0.002f, 2},
                  Case{-0.003f, 0.0f, 0.0f, 3}, Case{0.002f, 0.3f, 0.0f, 8, 0.0f},
                  Case{0.0017f, 0.008f, -0.003f, 1, 0.3f, -40000.0f, -25000.5f},
                  Case{1e-6f, 0.0f, 0.0f, 1, 0.0f, 0.5f, 0.5f, true}}) {
                for (const std::vector<CSolidCell*>* cells : {&listed, &reversed}) {
                    SCOPED_TRACE(std::to_string(c.turn) + ", " + std::to_string(c.dx) + ", " +
                                 std::to_string(c.dy) + ", " + std::to_string(c.steps_a_turn) +
                                 (cells == &reversed ? ", reversed" : "") + ", vectors " +
                                 std::to_string(static_cast<int>(vectors)));
                    grid::BodyCellAim aim;
                    const b2Vec2 start = body->GetPosition();
                    int32_t astray = 0;
                    int32_t overstated = 0;
                    // Of every step's cells, those within a hundred-thousandth of a cell of a border.
                    int32_t near_borders = 0;
                    for (int32_t step = 0; step < 240; ++step) {
                        if (vectors == Vectors::kTaking) {
                            grid::BodyCellLattice::AllowWideVectors(step % 2 == 0);
                        }
                        const float f = static_cast<float>(step);
                        const float turns = static_cast<float>(step / c.steps_a_turn);
                        const b2Vec2 at = start + b2Vec2(WorldToBox2DScale(c.dx * f + c.off_x),
                                                         WorldToBox2DScale(c.dy * f + c.off_y));
                        const b2Transform pose(at, b2Rot(c.start + c.turn * turns));
                        const grid::CellAim result = aim.Aim(*cells, body, pose, converts);
                        double least = 1.0;
                        for (size_t k = 0; k < cells->size(); ++k) {
                            const grid::SolidCellAnchor& anchor = (*cells)[k]->mAnchor;
                            const grid::ExactCellPosition p =
                                grid::CellPositionAt(anchor.localX, anchor.localY, pose, converts);
                            astray += p.x != aim.X(k) || p.y != aim.Y(k) ? 1 : 0;
                            least = std::min(least, p.Slack());
                            near_borders += p.Slack() < 1e-5 ? 1 : 0;
                        }
                        overstated += result.slack > least + 1e-9 ? 1 : 0;
                        slacks[static_cast<int>(vectors)].push_back(result.slack);
                    }
                    EXPECT_EQ(astray, 0);
                    EXPECT_EQ(overstated, 0);
                    if (c.on_borders) {
                        EXPECT_GT(near_borders, static_cast<int32_t>(cells->size()));
                    }
                }
            }
        }
        grid::BodyCellLattice::AllowWideVectors(true);
        EXPECT_EQ(slacks[0], slacks[1]);
        EXPECT_EQ(slacks[0], slacks[2]);
    }
}

// A body far out, where positions are too large for the lattice's terms, moved by whole cells (one offset
// for every cell) and back with a slight turn (the cells near a border worked out from the first pose):
// every cell's world cell is where its exact position falls, the offset being taken into the cells before
// the lattice finds it cannot aim them.
TEST_F(CellBodiesTest, ABodyFarOutMovedByWholeCellsAndBackWithATurnIsAimedWhereItsCellsFall)
{
    scene->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* body = scene->Body(100, 100, 20, 20, "wood");
    ASSERT_NE(body, nullptr);
    const std::vector<CSolidCell*>& cells = GetPhysicsBridge(body)->mCells;
    const Box2DConverts& converts = GetBox2DConverts();
    const b2Vec2 far = body->GetPosition() + b2Vec2(WorldToBox2DScale(1e8f), 0.0f);
    grid::BodyCellAim aim;
    int32_t astray = 0;
    // Cells to the right, radians.
    for (const auto& [cells_x, angle] :
         {std::pair{0.0f, 0.3f}, std::pair{64.0f, 0.3f}, std::pair{0.0f, 0.3001f}}) {
        const b2Transform pose(far + b2Vec2(WorldToBox2DScale(cells_x), 0.0f), b2Rot(angle));
        aim.Aim(cells, body, pose, converts);
        for (size_t k = 0; k < cells.size(); ++k) {
            const grid::ExactCellPosition p =
                grid::CellPositionAt(cells[k]->mAnchor.localX, cells[k]->mAnchor.localY, pose, converts);
            astray += p.x != aim.X(k) || p.y != aim.Y(k) ? 1 : 0;
        }
    }
    EXPECT_EQ(astray, 0);
}

// Rock written over part of a body's slots by a write that bypasses the bodies (as world generation
// stamps a structure): the body, moving fast by less than a cell, meets it at its next write-back as a full
// lift and placement does, its cells refused by the rock and splashing. A body turning slowly, whose
// write-back reads again only the slots of the cells that moved or were left out, meets it too.
TEST_F(CellBodiesTest, ABodyWhoseSlotsWereWrittenOverMeetsWhatTookThemThoughItMovedByLessThanACell)
{
    // Cells a step, radians a step.
    for (const auto& [shift, turn] : {std::pair{0.1f, 0.0f}, std::pair{0.0f, 0.0005f}}) {
        SCOPED_TRACE("turn " + std::to_string(turn));
        BodyScene moved;
        BodyScene full;
        for (BodyScene* s : {&moved, &full}) {
            s->bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
            b2Body* body = s->Body(100, 100, 12, 12, "wood");
            ASSERT_NE(body, nullptr);
            s->bodies->WriteBackBodies();
            for (int32_t step = 0; step < 3; ++step) {
                s->bodies->GetPhysicsWorld().SetTransform(body, body->GetPosition(),
                                                          0.3f * (turn > 0.0f ? 1.0f : 0.0f) + turn * step);
                s->bodies->WriteBackBodies();
            }
            for (int32_t y = 104; y < 108; ++y) {
                for (int32_t x = 104; x < 108; ++x) {
                    grid::ICell* rock =
                        s->world.GetCellFactory()->NewCellOfType(&s->world, x, y, s->Id("rock"));
                    ASSERT_NE(rock, nullptr);
                    s->world.GetChunkMap()->SetCell(x, y, rock);
                }
            }
        }
        for (int32_t step = 1; step <= 2; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            for (BodyScene* s : {&moved, &full}) {
                b2Body* body = s->bodies->GetBodies()[0];
                s->bodies->GetPhysicsWorld().SetTransform(
                    body, body->GetPosition() + b2Vec2(WorldToBox2DScale(shift), 0.0f),
                    body->GetAngle() + turn);
                body->SetLinearVelocity(b2Vec2(WorldToBox2DScale(80.0f), 0.0f));
                if (s == &full) {
                    GetPhysicsBridge(body)->LiftCells(s->world);
                }
                SetFastRandSeed(7);
                SetGlobalRandomSeed(12345.0);
                s->bodies->WriteBackBodies();
            }
            ASSERT_EQ(DescribeGrid(moved), DescribeGrid(full));
        }
        EXPECT_EQ(moved.world.GetChunkMap()->GetCell(105, 105)->GetMaterial(), moved.Id("rock"));
        EXPECT_GT(moved.world.GetGridParticles()->mFrontParticles.size(), 0u) << "the refused cells splash";
    }
}

// [SECTION] Loose cells under bodies

// The cells of one material the world holds: in the grid, waiting to go back into it and carried by
// particles. Each cell object counts once; `shared` counts the ones met a second time (a cell held in two
// places).
struct LooseCensus
{
    int32_t cells = 0;
    int32_t shared = 0;
};

LooseCensus CountLoose(grid::GridWorld& world, int32_t material)
{
    LooseCensus census;
    std::set<grid::ICell*> seen;
    const auto count = [&](grid::ICell* cell) {
        if (!cell || cell->GetCellKind() == grid::kCellTypeSolid || cell->GetMaterial() != material) {
            return;
        }
        ++census.cells;
        census.shared += seen.insert(cell).second ? 0 : 1;
    };
    const GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
    for (int32_t i = 0; i < chunk->GetSize(); ++i) {
        grid::ICell* cell = chunk->GetData()[i];
        count(cell);
    }
    GridParticles& particles = *world.GetGridParticles();
    for (const auto* queue :
         {&world.mRetryRelease, &world.mWeShouldJustReleaseThese, &particles.mUnplacedCells}) {
        for (const grid::LooseCell& waiting : *queue) {
            count(waiting.cell);
        }
    }
    for (const auto* list : {&particles.mParticles, &particles.mFrontParticles, &particles.mGlowParticles}) {
        for (const grid::CellParticle& p : *list) {
            count(p.mCell);
        }
    }
    return census;
}

// A body of stone thrown into settled loose ground or water is released, as its entity's death releases
// it, before its first write-back or after one or two: the cells it pushed aside go back, and
// none is made, lost or held twice on the way.
TEST(CellBodyLooseCells, ABodyReleasedInItsFirstFramesLeavesTheLooseCellsItDisplacedAsMany)
{
    struct Case
    {
        const char* material;
        b2Vec2 velocity; // cells per second
    };
    for (const Case& c :
         {Case{"soil", {0.0f, 400.0f}}, Case{"soil", {200.0f, 0.0f}}, Case{"sand", {0.0f, 400.0f}},
          Case{"water", {0.0f, 400.0f}}, Case{"water", {200.0f, 0.0f}}}) {
        for (int32_t frames = 0; frames <= 2; ++frames) {
            SCOPED_TRACE(std::string(c.material) + " after " + std::to_string(frames) + " frames");
            SetFastRandSeed(7);
            BodyScene scene;
            const int32_t material = scene.Id(c.material);
            scene.Fill(0, 480, 512, 32, "rock");
            for (int32_t y = 300; y < 480; ++y) {
                for (int32_t x = 100; x < 300; ++x) {
                    // Aged as a loaded world's cells: settled powder, which only a fast body pushes aside.
                    scene.world.CreateCell(x, y, material, true)->SetAge(60);
                }
            }
            scene.Frames(5);
            const LooseCensus before = CountLoose(scene.world, material);
            ASSERT_EQ(before.cells, 200 * 180);
            // Over the surface and reaching 8 rows into it, as an item thrown down at its feet.
            b2Body* body =
                scene.bodies->CreatePhysicsBody(196, 292, Rect(12, 16), scene.Id("stone"), false, nullptr);
            ASSERT_NE(body, nullptr);
            body->SetLinearVelocity(b2Vec2(WorldToBox2DScale(c.velocity.x), WorldToBox2DScale(c.velocity.y)));
            scene.Frames(frames);
            if (frames > 0) {
                for (CSolidCell* cell : GetPhysicsBridge(body)->mCells) {
                    ASSERT_TRUE(cell->mInGrid) << "the body made room for all its cells";
                }
            }
            const LooseCensus held = CountLoose(scene.world, material);
            scene.world.ReleaseBody(body);
            scene.Frames(120);
            const LooseCensus after = CountLoose(scene.world, material);
            for (const LooseCensus& census : {held, after}) {
                EXPECT_EQ(census.cells, before.cells);
                EXPECT_EQ(census.shared, 0);
            }
        }
    }
}

// Rain a body comes to rest on waits under it for a place it never finds, outside the grid, where no
// update ends it: it still ends within its lifetime (360 frames, give or take 108), as rain in the grid
// does, and water, which lasts, still waits.
TEST(CellBodyLooseCells, RainABodyComesToRestOnEndsWithinItsLifetimeWhileWaterWaits)
{
    for (const char* material : {"rain_water", "water"}) {
        SCOPED_TRACE(material);
        SetFastRandSeed(7);
        BodyScene scene;
        const int32_t id = scene.Id(material);
        scene.Fill(0, 300, 512, 12, "rock");
        scene.Fill(100, 299, 60, 1, material);
        // Its bottom row on the liquid's, put down at rest as a dropped plank settles.
        b2Body* body =
            scene.bodies->CreatePhysicsBody(110, 292, Rect(40, 8), scene.Id("wood"), false, nullptr);
        ASSERT_NE(body, nullptr);
        scene.Frames(30);
        const int32_t waiting = static_cast<int32_t>(scene.world.mRetryRelease.size() +
                                                     scene.world.mWeShouldJustReleaseThese.size());
        ASSERT_GT(waiting, 30) << "the body's bottom row pushed the liquid under it aside";
        scene.Frames(570);
        EXPECT_LT(body->GetLinearVelocity().Length(), 0.05f) << "at rest over the cells";
        const int32_t left = CountLoose(scene.world, id).cells;
        if (std::string(material) == "rain_water") {
            EXPECT_EQ(left, 0);
        } else {
            EXPECT_EQ(left, 60) << "water is neither lost nor made";
        }
    }
}

// [SECTION] Chunks and clean-up

class CellBodyChunksTest : public SaveFolderTest
{
protected:
    CellBodyChunksTest() : world(nullptr, false, 512, 512, nullptr, &DataSetMaterials())
    {
        bodies = std::make_unique<CellBodyWorld>(world);
        Load(0, 0);
    }
    ~CellBodyChunksTest() override
    {
        world.GetThreadImpl()->GetChunkStreaming().WaitForSaves();
        bodies.reset();
    }
    void Load(int32_t cx, int32_t cy)
    {
        world.RequestChunk(world.GetChunkMap(), cx, cy);
        world.ProcessFinishedChunks();
    }
    struct Seen
    {
        int32_t cells;
        float x, y, angle;
        bool is_static;
        std::vector<uint32_t> colors;
    };
    std::vector<Seen> Describe()
    {
        std::vector<Seen> seen;
        for (b2Body* body : bodies->GetBodies()) {
            PhysicsBridge* bridge = GetPhysicsBridge(body);
            CellImage image;
            bridge->BuildCellImage(image, false);
            std::vector<uint32_t> colors;
            for (int32_t i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
                colors.push_back(image.GetData()[i] ? image.GetData()[i]->mColor : 0);
            }
            const b2Vec2 p = Box2DToWorld(body->GetPosition());
            seen.push_back({static_cast<int32_t>(bridge->mCells.size()), p.x, p.y, body->GetAngle(),
                            body->GetType() == b2_staticBody, colors});
        }
        std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.cells < b.cells; });
        return seen;
    }

    grid::GridWorld world;
    std::unique_ptr<CellBodyWorld> bodies;
};

TEST_F(CellBodyChunksTest, BodiesStreamedOutAndBackAreTheSame)
{
    b2Body* crate =
        bodies->CreatePhysicsBody(100, 100, Rect(12, 8), DataSetMaterials().GetType("wood"), true, nullptr);
    b2Body* slab = bodies->CreatePhysicsBody(300, 200, Rect(30, 5), DataSetMaterials().GetType("gold_static"),
                                             true, nullptr);
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(slab, nullptr);
    bodies->GetPhysicsWorld().SetTransform(crate, crate->GetPosition(), 0.25f);
    bodies->WriteBackBodies();
    const auto before = Describe();
    ASSERT_EQ(before.size(), 2u);

    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    EXPECT_TRUE(bodies->GetBodies().empty());
    Load(0, 0);
    const auto after = Describe();
    ASSERT_EQ(after.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(after[i].cells, before[i].cells);
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3f);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3f);
        EXPECT_NEAR(after[i].angle, before[i].angle, 1e-6f);
        EXPECT_EQ(after[i].is_static, before[i].is_static);
        EXPECT_EQ(after[i].colors, before[i].colors);
    }
}

// A body whose cells no longer share one material is saved with the material of its first cell met
// row by row, not the one it was made of.
TEST_F(CellBodyChunksTest, ABodyIsSavedWithTheMaterialOfItsFirstCellRowByRow)
{
    b2Body* plank =
        bodies->CreatePhysicsBody(100, 100, Rect(6, 4), DataSetMaterials().GetType("wood"), true, nullptr);
    ASSERT_NE(plank, nullptr);
    bodies->WriteBackBodies();
    const auto turn = [&](int32_t x, int32_t y, const char* material) {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
        ASSERT_NE(cell, nullptr);
        ASSERT_EQ(cell->GetBody(), plank);
        static_cast<CSolidCell*>(cell)->SetCellData(
            DataSetMaterials().GetCellData(DataSetMaterials().GetType(material)));
    };
    turn(100, 100, "stone");
    turn(103, 102, "ice");
    std::vector<grid::ChunkBodyRecord> records;
    bodies->TakeChunkBodies({0, 0, 512, 512}, records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].material, DataSetMaterials().GetType("stone"));
}

// A chunk that leaves takes every body that reaches over it, wherever its origin is, and only those;
// a save that keeps the world writes a body only with the chunk under its origin.
TEST_F(CellBodyChunksTest, ALeavingChunkTakesTheBodiesReachingOverIt)
{
    Load(1, 0);
    const int32_t wood = DataSetMaterials().GetType("wood");
    b2Body* across = bodies->CreatePhysicsBody(480, 100, Rect(64, 6), wood, true, nullptr);
    b2Body* west = bodies->CreatePhysicsBody(100, 100, Rect(10, 6), wood, true, nullptr);
    b2Body* east = bodies->CreatePhysicsBody(800, 100, Rect(10, 6), wood, true, nullptr);
    ASSERT_TRUE(across && west && east);
    const int32_t origin_chunk = Box2DToWorld(across->GetPosition()).x < 512.0f ? 0 : 1;
    const grid::IntRect other{(1 - origin_chunk) * 512, 0, 512, 512};

    std::vector<grid::ChunkBodyRecord> copied;
    bodies->CopyChunkBodies(other, copied);
    EXPECT_EQ(copied.size(), 1u) << "only the body standing in the chunk";

    std::vector<grid::ChunkBodyRecord> taken;
    bodies->TakeChunkBodies(other, taken);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].image.GetWidth() + taken[1].image.GetWidth(), 64 + 10);
    const std::vector<b2Body*>& left = bodies->GetBodies();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], origin_chunk == 0 ? west : east);
}

// The loose cells a body pushed aside wait outside the grid until they find a place. A save writes
// them with their chunk: a kept save keeps them queued and has them in the file, a chunk that leaves
// takes them along, and the bodies placed again push them aside as before.
TEST_F(CellBodyChunksTest, LooseCellsABodyPushedAsideAreSavedWithTheirChunk)
{
    struct Case
    {
        const char* material;
        int32_t x;
        // Cells per second: settled powder gives way to a moving body only, one falling faster than 25
        // throws it; just under that, the soil is pushed aside now and then.
        float fall;
    };
    const std::vector<Case> cases{{"soil", 100, 24.9f}, {"water", 300, 0.0f}};
    for (const Case& c : cases) {
        for (int32_t y = 100; y < 110; ++y) {
            for (int32_t x = c.x; x < c.x + 40; ++x) {
                world.CreateCell(x, y, DataSetMaterials().GetType(c.material), true)->SetAge(60);
            }
        }
        b2Body* body = bodies->CreatePhysicsBody(c.x + 10, 96, Rect(12, 8),
                                                 DataSetMaterials().GetType("wood"), false, nullptr);
        ASSERT_NE(body, nullptr);
        body->SetLinearVelocity(b2Vec2(0.0f, WorldToBox2DScale(c.fall)));
    }
    bodies->WriteBackBodies();
    // Each cell object once, whether in the grid or in a queue.
    const auto count = [&](int32_t material, bool queued_only) {
        int32_t cells = 0;
        std::set<grid::ICell*> seen;
        const auto add = [&](grid::ICell* cell) {
            cells += cell && cell->GetMaterial() == material && seen.insert(cell).second ? 1 : 0;
        };
        if (const GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0); chunk && !queued_only) {
            for (int32_t i = 0; i < chunk->GetSize(); ++i) {
                add(chunk->GetData()[i]);
            }
        }
        for (const auto* queue : {&world.mRetryRelease, &world.mWeShouldJustReleaseThese}) {
            for (const grid::LooseCell& waiting : *queue) {
                add(waiting.cell);
            }
        }
        return cells;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        ASSERT_GT(count(DataSetMaterials().GetType(c.material), true), 0) << "the body pushed cells aside";
        ASSERT_EQ(count(DataSetMaterials().GetType(c.material), false), 400);
    }
    const size_t waiting = world.mRetryRelease.size() + world.mWeShouldJustReleaseThese.size();

    ASSERT_TRUE(world.GetThreadImpl()->IMPL_WriteWorldChunkKeepingIt(&world, 0, 0));
    EXPECT_EQ(world.mRetryRelease.size() + world.mWeShouldJustReleaseThese.size(), waiting);
    grid::WorldChunkImage file(512, 512, &DataSetMaterials());
    ASSERT_TRUE(
        grid::LoadChunkImageFromFile(*zoru::GetPlatformFileSystem(), grid::ChunkFilePath(0, 0), file));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        int32_t in_file = 0;
        for (int32_t i = 0; i < file.mCells.GetSize(); ++i) {
            const int32_t m = file.mMaterialIds[file.mCells.GetData()[i] & grid::kPaletteIndexMask];
            in_file += m == DataSetMaterials().GetType(c.material) ? 1 : 0;
        }
        EXPECT_EQ(in_file, 400);
    }

    world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, 0, 0, false);
    EXPECT_TRUE(world.mRetryRelease.empty() && world.mWeShouldJustReleaseThese.empty())
        << "the waiting cells left with their chunk";
    Load(0, 0);
    bodies->WriteBackBodies();
    EXPECT_EQ(bodies->GetBodies().size(), 2u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        EXPECT_EQ(count(DataSetMaterials().GetType(c.material), false), 400);
    }
}

// A finished chunk has the bodies with a cell on the ring around it lift their cells, so that one
// reaching into it puts its cells there at the next write-back: a chunk read back from its file after
// its saved bodies, and a chunk generated anew too.
TEST_F(CellBodyChunksTest, ABodyReachingIntoAChunkReadBackPlacesItsCellsThereAtTheNextWriteBack)
{
    for (const bool read_back : {true, false}) {
        SCOPED_TRACE(read_back);
        const int32_t cx = read_back ? 1 : 2;
        if (read_back) {
            Load(cx, 0);
            world.GetThreadImpl()->IMPL_SaveWorldChunk(&world, cx, 0, false);
        }
        const int32_t seam = cx * 512;
        ASSERT_EQ(world.GetChunkMap()->FindChunk(seam + 8, 51), nullptr);
        b2Body* beam = bodies->CreatePhysicsBody(seam - 12, 50, Rect(30, 4),
                                                 DataSetMaterials().GetType("gold_static"), true, nullptr);
        ASSERT_NE(beam, nullptr);
        bodies->WriteBackBodies();
        Load(cx, 0);
        bodies->WriteBackBodies();
        grid::ICell* cell = world.GetChunkMap()->GetCell(seam + 8, 51);
        EXPECT_TRUE(cell && cell->GetBody() == beam);
    }
}

TEST_F(CellBodyChunksTest, AGeneratedChunkWithASolidRegionFinishesWithOneBodyOfIt)
{
    grid::WorldChunkJob job;
    job.world = &world;
    job.key = ChunkCoord(0, 1);
    job.x = 0;
    job.y = 512;
    job.width = 512;
    job.height = 512;
    job.chunk = new GridChunk(512, 512);
    job.loaded_from_file = true;
    job.solid_image.SetSize(512, 512);
    for (int32_t y = 40; y < 60; ++y) {
        for (int32_t x = 30; x < 70; ++x) {
            job.solid_image.GetData()[x + y * 512] = DataSetMaterials().GetType("wood");
        }
    }
    world.GetThreadImpl()->IMPL_FinishChunk(world.GetChunkMap(), &job);
    ASSERT_EQ(bodies->GetBodies().size(), 1u);
    EXPECT_EQ(GetPhysicsBridge(bodies->GetBodies()[0])->mCells.size(), 800u);
    EXPECT_NE(world.GetChunkMap()->GetCell(50, 562), nullptr);
}

// The biome's backdrop is laid behind a chunk whether it was generated or read back from its file.
TEST_F(CellBodyChunksTest, AFinishedChunkLaysItsBiomesBackdropAlsoWhenLoaded)
{
    struct Backdrops : grid::IChunkStreamingHooks
    {
        void AddBackgroundRect(const grid::IntRect& chunk, float top, float bottom,
                               const std::string& image) override
        {
            added.push_back(image + " " + std::to_string(chunk.y) + " " + std::to_string(top) + " " +
                            std::to_string(bottom));
        }
        std::vector<std::string> added;
    };
    Biome rock;
    rock.noise_biome_edges = false;
    rock.big_noise_biome_edges = false;
    rock.background_image = "data/rock_backdrop.png";
    rock.background_image_height = 0.0f;
    FlatProceduralTerrain terrain{nullptr, 0};
    ASSERT_TRUE(terrain.SetBiomeMap(std::vector<Biome*>(16, &rock), 4, 4, 0.0, 0.0));
    Backdrops hooks;
    grid::IChunkStreamingHooks*& installed = world.GetThreadImpl()->GetChunkStreaming().hooks;
    grid::IChunkStreamingHooks* before = installed;
    installed = &hooks;
    for (const bool loaded : {false, true}) {
        grid::WorldChunkJob job;
        job.world = &world;
        job.terrain = &terrain;
        job.key = ChunkCoord(loaded ? 1 : 0, 1);
        job.x = loaded ? 512 : 0;
        job.y = 512;
        job.width = 512;
        job.height = 512;
        job.chunk = new GridChunk(512, 512);
        job.loaded_from_file = loaded;
        world.GetThreadImpl()->IMPL_FinishChunk(world.GetChunkMap(), &job);
    }
    installed = before;
    const std::string row = "data/rock_backdrop.png 512 512.000000 1024.000000";
    EXPECT_EQ(hooks.added, (std::vector<std::string>{row, row}));
}

TEST(CellBodyLiquidSounds, ABodyPushingWaterAsideIsHeardAndAFastOneSplashes)
{
    int32_t displaced = 0;
    std::vector<float> splashes;
    grid::GetBodyLiquidSounds().displaced = [&](float, float) { ++displaced; };
    grid::GetBodyLiquidSounds().splash = [&](float, float, float mass) { splashes.push_back(mass); };
    {
        BodyScene scene;
        scene.Fill(0, 400, 200, 20, "rock");
        scene.Fill(10, 340, 100, 60, "water");
        b2Body* body = scene.Body(50, 300, 10, 10, "wood");
        body->SetLinearVelocity({0.0f, 30.0f});
        scene.Frames(20);
        EXPECT_GT(displaced, 0);
        ASSERT_FALSE(splashes.empty());
        EXPECT_FLOAT_EQ(splashes[0], body->GetMass());
    }
    grid::GetBodyLiquidSounds() = grid::BodyLiquidSounds();
}

TEST(CellBodyWorldLife, AWorldThatGoesFreesItsCellsAndBodies)
{
    const std::size_t before = grid::GetCellPoolStats().cells_in_use;
    {
        BodyScene scene;
        scene.Fill(0, 400, 200, 20, "rock");
        scene.Fill(10, 380, 50, 10, "water");
        scene.Body(100, 300, 10, 10, "wood");
        scene.Body(150, 300, 6, 12, "glass");
        scene.Frames(3);
        EXPECT_GT(grid::GetCellPoolStats().cells_in_use, before);
    }
    EXPECT_EQ(grid::GetCellPoolStats().cells_in_use, before);
}

} // namespace
