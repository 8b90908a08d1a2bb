// What bodies made of cells do in the world: a crate that lands and is cut, glass-like shattering,
// joints and their breaking forces, impact explosions, the update of burning solid cells, and what the
// world texture reads of a body.
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/config_explosion.h"
#include "grid/core/image_map.h"
#include "grid/grid_test_world.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/contacts/impact_audio.h"
#include "physics/contacts/solid_cell_collision_listener.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "support/data_set_materials.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "support/seed_platform.h"
#include "utils/random/random.h"

#include <algorithm>
#include <box2d/b2_revolute_joint.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

using grid::CellBodyWorld;
using grid::CSolidCell;
using grid::PhysicsBridge;

// A grid world that keeps the explosions it is asked for.
class RecordingWorld : public grid::GridWorld
{
public:
    RecordingWorld() : grid::GridWorld(nullptr, false, 512, 512, nullptr, &DataSetMaterials()) {}
    void DoExplosion(const ConfigExplosion* settings, float x, float y) override
    {
        explosions.push_back({settings->explosion_radius, settings->never_cache, x, y});
    }
    struct Explosion
    {
        float radius;
        bool never_cache;
        float x, y;
    };
    std::vector<Explosion> explosions;
};

class CellBodyBehaviourTest : public LogCapture
{
protected:
    void SetUp() override
    {
        LogCapture::SetUp();
        SetFastRandSeed(11);
        world = std::make_unique<RecordingWorld>();
        world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        bodies = std::make_unique<CellBodyWorld>(*world);
    }
    void TearDown() override
    {
        bodies.reset();
        world.reset();
        LogCapture::TearDown();
    }
    int32_t Id(const std::string& name) { return DataSetMaterials().GetType(name); }
    void Fill(int32_t x0, int32_t y0, int32_t w, int32_t h, const std::string& name)
    {
        for (int32_t y = y0; y < y0 + h; ++y) {
            for (int32_t x = x0; x < x0 + w; ++x) {
                world->CreateCell(x, y, Id(name), true);
            }
        }
    }
    b2Body* Body(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& name, bool replace = true)
    {
        grid::IntMap mask(w, h);
        mask.Fill(1);
        return bodies->CreatePhysicsBody(x, y, mask, Id(name), replace, nullptr);
    }
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            world->Update(1.0f / 60.0f);
        }
    }

    std::unique_ptr<RecordingWorld> world;
    std::unique_ptr<CellBodyWorld> bodies;
};

// [SECTION] The crate

TEST_F(CellBodyBehaviourTest, TheCrateLandsAndSplitsWhenCut)
{
    grid::IntMap picture;
    {
        const DataSetRoot root;
        picture = grid::GenerateMapFromImage("data/materials_gfx/crate.png");
    }
    ASSERT_EQ(picture.GetWidth(), 24);
    grid::IntMap mask(24, 24);
    kuvo::CArray2D<uint32_t> colors(24, 24);
    for (int32_t i = 0; i < 24 * 24; ++i) {
        mask.GetData()[i] = picture.GetData()[i] != 0 ? 1 : 0;
        colors.GetData()[i] =
            picture.GetData()[i] != 0 ? static_cast<uint32_t>(picture.GetData()[i]) | 0xFF000000u : 0;
    }
    Fill(50, 300, 200, 12, "rock");
    b2Body* crate = bodies->CreatePhysicsBody(140, 220, mask, Id("wood"), true, &colors);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(GetPhysicsBridge(crate)->mCells.size(), 24u * 24u - 4u) << "the corners are not cells";
    Frames(200);
    EXPECT_LT(crate->GetLinearVelocity().Length(), 0.05f) << "at rest";
    const int32_t bottom = static_cast<int32_t>(Box2DToWorld(crate->GetPosition()).y) + 24;
    EXPECT_NEAR(bottom, 300, 4);

    // A cut down the middle of the crate as it lies.
    grid::IntMap cut(1, 40);
    const int32_t cx = static_cast<int32_t>(Box2DToWorld(crate->GetPosition()).x) + 12;
    bodies->DestroyPhysicsBlocks(cx, bottom - 32, cut);
    ASSERT_EQ(bodies->GetBodies().size(), 2u);
    Frames(120);
    for (b2Body* half : bodies->GetBodies()) {
        EXPECT_LT(Box2DToWorld(half->GetPosition()).y, 300.0f);
        EXPECT_GT(GetPhysicsBridge(half)->mCells.size(), 200u);
    }
}

// The clean-up of buried bodies: one whose cells found no room in its loaded chunk goes; one whose
// cells are out of the grid because the chunk under it is still on its way stays.
TEST_F(CellBodyBehaviourTest, TheCleanUpTakesABuriedBodyButNotOneOverAChunkNotYetLoaded)
{
    b2Body* buried = Body(100, 100, 6, 6, "wood");
    b2Body* waiting = Body(600, 100, 6, 6, "wood", false);
    ASSERT_NE(buried, nullptr);
    ASSERT_NE(waiting, nullptr);
    GetPhysicsBridge(buried)->mCellsPlaced = false;
    GetPhysicsBridge(waiting)->mCellsPlaced = false;
    const auto listed = [this](const b2Body* body) {
        const std::vector<b2Body*>& all = bodies->GetBodies();
        return std::find(all.begin(), all.end(), body) != all.end();
    };
    // The clean-up runs on about one call in a hundred.
    for (int32_t i = 0; i < 5000 && listed(buried); ++i) {
        bodies->ReleaseTinyBodies(0);
    }
    EXPECT_FALSE(listed(buried));
    EXPECT_TRUE(listed(waiting));
}

TEST_F(CellBodyBehaviourTest, ABodyCutIntoNewBodiesSoundsItsBreakByMaterialAndMass)
{
    RecordingImpactAudioOutput output;
    ImpactAudio audio(nullptr, nullptr, &output);
    bodies->GetListener().SetImpactAudio(&audio);
    // Cuts a 40 x 20 body of the material down its middle; the new half's mass and place, as split.
    const auto cut_in_two = [&](const std::string& material, float multiplier) {
        audio.mTunables.break_mass_multiplier = multiplier;
        output.played.clear();
        b2Body* body =
            Body(100 + static_cast<int32_t>(bodies->GetBodies().size()) * 60, 100, 40, 20, material);
        const size_t before = bodies->GetBodies().size();
        grid::IntMap cut(1, 20);
        const b2Vec2 at = Box2DToWorld(body->GetPosition());
        bodies->DestroyPhysicsBlocks(static_cast<int32_t>(at.x) + 20, static_cast<int32_t>(at.y), cut);
        EXPECT_EQ(bodies->GetBodies().size(), before + 1);
        return bodies->GetBodies().back();
    };
    b2Body* half = cut_in_two("wood", 1.0f);
    ASSERT_EQ(output.played.size(), 1u);
    const RecordingImpactAudioOutput::Played& sound = output.played[0];
    EXPECT_EQ(sound.bank, "data/audio/Desktop/materials.snd");
    EXPECT_EQ(sound.event, "collision/wood_break");
    EXPECT_FLOAT_EQ(sound.intensity, half->GetMass() * half->GetMass());
    EXPECT_FLOAT_EQ(sound.x, Box2DToWorld(half->GetPosition()).x);
    EXPECT_FLOAT_EQ(sound.y, Box2DToWorld(half->GetPosition()).y);
    // Too light to be heard: (multiplier x mass)^2 must be above 0.2.
    cut_in_two("wood", 0.99f * std::sqrt(0.2f) / half->GetMass());
    EXPECT_TRUE(output.played.empty());
    // Rock has no break sound.
    cut_in_two("rock", 1.0f);
    EXPECT_TRUE(output.played.empty());
    bodies->GetListener().SetImpactAudio(nullptr);
}

// [SECTION] Resting on loose ground

// A crate dropped onto long-settled loose soil comes to rest in its top, within the terrain's inset
// of settled powder, and stays there: the slow jitter of a body at rest pushes no soil aside.
TEST_F(CellBodyBehaviourTest, ACrateComesToRestOnSettledLooseSoilAndStays)
{
    Fill(50, 300, 200, 12, "rock");
    Fill(50, 270, 200, 30, "soil");
    for (int32_t y = 270; y < 300; ++y) {
        for (int32_t x = 50; x < 250; ++x) {
            auto* soil = static_cast<grid::CLiquidCell*>(world->GetChunkMap()->GetCell(x, y));
            soil->mState = grid::kLiquidResting;
            soil->SetAge(10000);
        }
    }
    // The terrain of the soil is built before the crate arrives, as in a world that has run a while.
    Frames(30);
    b2Body* crate = Body(140, 230, 24, 24, "wood");
    Frames(120);
    const float landed = Box2DToWorld(crate->GetPosition()).y + 24.0f;
    EXPECT_GE(landed, 270.0f);
    EXPECT_LE(landed, 276.0f) << "no deeper than the inset of the soil's outline";
    Frames(600);
    const float later = Box2DToWorld(crate->GetPosition()).y + 24.0f;
    EXPECT_LE(later, landed + 0.5f) << "it does not sink";
    EXPECT_GE(later, 270.0f);
    EXPECT_LT(crate->GetLinearVelocity().Length(), 0.05f) << "at rest";
}

// [SECTION] Shattering and impacts

TEST_F(CellBodyBehaviourTest, AGlassLikeBodyLosesEveryCellToItsBreakMaterialWhenOneIsHit)
{
    b2Body* pane = Body(100, 100, 6, 4, "crystal");
    bodies->WriteBackBodies();
    CSolidCell* hit = GetPhysicsBridge(pane)->mCells.front();
    world->RemoveCell(hit, hit->GetPosition().x, hit->GetPosition().y);
    bodies->FreeSolids();
    EXPECT_TRUE(bodies->GetBodies().empty());
    int32_t sand = 0;
    for (int32_t y = 100; y < 104; ++y) {
        for (int32_t x = 100; x < 106; ++x) {
            grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
            sand += cell && cell->GetMaterial() == Id("sand") ? 1 : 0;
        }
    }
    EXPECT_EQ(sand, 24);
}

TEST_F(CellBodyBehaviourTest, AnImpactExplosionGoesOffWithACopyAndTheMaterialsRecordStaysAsLoaded)
{
    const ConfigExplosion& record = *DataSetMaterials().GetCellData("blasting_crate")->explosion;
    const float radius = record.explosion_radius;
    const bool never_cache = record.never_cache;
    Fill(100, 130, 30, 10, "sand");
    for (int32_t y = 130; y < 140; ++y) {
        for (int32_t x = 100; x < 130; ++x) {
            auto* sand = static_cast<grid::CLiquidCell*>(world->GetChunkMap()->GetCell(x, y));
            sand->mState = grid::kLiquidResting;
            sand->mSettleCounter = 20;
        }
    }
    b2Body* crate = Body(105, 120, 20, 20, "blasting_crate", false);
    crate->SetLinearVelocity(b2Vec2(0.0f, 100.0f));
    bodies->WriteBackBodies();
    ASSERT_FALSE(world->explosions.empty());
    EXPECT_FLOAT_EQ(world->explosions.front().radius, record.cell_explosion_radius_max);
    EXPECT_FALSE(world->explosions.front().never_cache);
    EXPECT_FLOAT_EQ(record.explosion_radius, radius);
    EXPECT_EQ(record.never_cache, never_cache);
}

// The shipped blasting crate, set down a pixel over the ground, slid at 30 pixels a second against a post
// or dropped 60 pixels (as far as it falls off the yard's shelf to the ground): only the drop sets it off
// (one set down on the yard's shelf went off as it settled there, nudged by the crate beside it).
TEST_F(CellBodyBehaviourTest, TheBlastingCrateGoesOffWhereItLandsHardNotWhereItSettlesOrIsNudged)
{
    grid::RecordingImpactEffects effects;
    grid::GetSolidCellCollisionListener()->SetEffects(&effects);
    // The listener is shared: it must not keep this test's recorder when an assertion ends the test early.
    struct ListenerReset
    {
        ~ListenerReset() { grid::GetSolidCellCollisionListener()->SetEffects(nullptr); }
    } reset;
    Fill(20, 300, 400, 12, "rock");
    Fill(200, 270, 4, 30, "rock"); // the post
    b2Body* settling = Body(60, 279, 20, 20, "blasting_crate");
    b2Body* nudged = Body(170, 280, 20, 20, "blasting_crate");
    b2Body* dropped = Body(320, 220, 20, 20, "blasting_crate");
    ASSERT_TRUE(settling && nudged && dropped);
    nudged->SetLinearVelocity(b2Vec2(WorldToBox2DScale(30.0f), 0.0f));
    Frames(120);
    auto went_off_between = [&effects](float west, float east) {
        return std::any_of(effects.explosions.begin(), effects.explosions.end(),
                           [&](const auto& e) { return e.x >= west && e.x <= east; });
    };
    EXPECT_FALSE(went_off_between(40.0f, 100.0f)) << "set down a pixel over the ground";
    EXPECT_FALSE(went_off_between(150.0f, 230.0f)) << "slid against the post";
    EXPECT_TRUE(went_off_between(300.0f, 360.0f)) << "dropped 60 pixels";
}

TEST_F(CellBodyBehaviourTest, FarBodiesTurnIntoCellsFromThreeHundredAndFiftyCellsAway)
{
    bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* far = Body(450, 100, 2, 2, "wood");
    b2Body* near = Body(100, 449, 2, 2, "wood");
    for (b2Body* body : {far, near}) {
        GetPhysicsBridge(body)->mConvertWhenFar = true;
        body->SetAwake(false);
    }
    bodies->WriteBackBodies();
    // Camera centre (100, 100): the far body lies exactly 350 cells to its right, the near one 349 below.
    bodies->ConvertFarBodies({0, 50, 200, 100});
    ASSERT_EQ(bodies->GetBodies().size(), 1u);
    EXPECT_EQ(bodies->GetBodies()[0], near);
    grid::ICell* dust = world->GetChunkMap()->GetCell(450, 100);
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->GetMaterial(), Id("wood_dust"));
}

// [SECTION] Joints

TEST_F(CellBodyBehaviourTest, JointBreakForcesFollowTheKindAndTheBodiesMasses)
{
    bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* a = Body(100, 100, 1, 1, "wood");
    b2Body* b = Body(101, 100, 1, 1, "wood");
    const float m = a->GetMass() + b->GetMass();
    CSolidCell* ca = GetPhysicsBridge(a)->mCells.front();
    CSolidCell* cb = GetPhysicsBridge(b)->mCells.front();
    ASSERT_NE(bodies->CreateJointBetween(ca, a, cb, b, 1, true), nullptr);
    ASSERT_NE(bodies->CreateJointBetween(ca, a, cb, b, 11111, true), nullptr);
    ASSERT_NE(bodies->CreateJointBetween(ca, a, cb, b, 8, true), nullptr);
    EXPECT_EQ(bodies->CreateJointBetween(ca, a, cb, b, 3, true), nullptr);
    EXPECT_NE(TakeLog().find("doesn't have implementation for type: 3"), std::string::npos);
    const std::vector<grid::JointRecord>& joints = bodies->GetJoints();
    ASSERT_EQ(joints.size(), 3u);
    EXPECT_FLOAT_EQ(joints[0].max_allowed_force, m * 160.0f);
    EXPECT_FLOAT_EQ(joints[1].max_allowed_force, 200.0f) << "light bodies break at the minimum";
    EXPECT_FALSE(joints[2].is_breakable);
    EXPECT_EQ(joints[2].max_allowed_force, 0.0f);

    b2RevoluteJointDef def;
    def.Initialize(a, b, a->GetPosition());
    bodies->AddJoint(bodies->GetPhysicsWorld().CreateJoint(def));
    EXPECT_TRUE(bodies->GetJoints().back().is_breakable);
    EXPECT_FLOAT_EQ(bodies->GetJoints().back().max_allowed_force, m * 160.0f);
    EXPECT_EQ(bodies->CreateJointAtPoint(a, b, 300.0f, 300.0f, 1, true), nullptr);

    EXPECT_TRUE(bodies->ReleaseBody(a));
    EXPECT_TRUE(bodies->GetJoints().empty()) << "a released body takes its joints";
}

TEST_F(CellBodyBehaviourTest, JointBreakForcesFollowTheTunables)
{
    // Restored on every exit: the tunables are process-wide.
    struct Tunables
    {
        float revolute = PHYSICS_JOINT_MAX_FORCE_MULTIPLIER;
        float ragdoll = PHYSICS_RAGDOLL_JOINT_MAX_FORCE_MULTIPLIER;
        float floor = PHYSICS_RAGDOLL_JOINT_MIN_BREAK_FORCE;
        float stiffness = PHYSICS_RAGDOLL_JOINT_STIFFNESS;
        ~Tunables()
        {
            PHYSICS_JOINT_MAX_FORCE_MULTIPLIER = revolute;
            PHYSICS_RAGDOLL_JOINT_MAX_FORCE_MULTIPLIER = ragdoll;
            PHYSICS_RAGDOLL_JOINT_MIN_BREAK_FORCE = floor;
            PHYSICS_RAGDOLL_JOINT_STIFFNESS = stiffness;
        }
    } saved;
    PHYSICS_JOINT_MAX_FORCE_MULTIPLIER = 10.0f;
    PHYSICS_RAGDOLL_JOINT_MAX_FORCE_MULTIPLIER = 20.0f;
    PHYSICS_RAGDOLL_JOINT_MIN_BREAK_FORCE = 5000.0f;
    PHYSICS_RAGDOLL_JOINT_STIFFNESS = 3.5f;
    bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* a = Body(100, 100, 1, 1, "wood");
    b2Body* b = Body(101, 100, 1, 1, "wood");
    const float m = a->GetMass() + b->GetMass();
    CSolidCell* ca = GetPhysicsBridge(a)->mCells.front();
    CSolidCell* cb = GetPhysicsBridge(b)->mCells.front();
    ASSERT_NE(bodies->CreateJointBetween(ca, a, cb, b, 1, true), nullptr);
    auto* stiff = static_cast<b2RevoluteJoint*>(bodies->CreateJointBetween(ca, a, cb, b, 11112, true));
    ASSERT_NE(stiff, nullptr);
    EXPECT_TRUE(stiff->IsMotorEnabled());
    EXPECT_EQ(stiff->GetMotorSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(stiff->GetMaxMotorTorque(), 3.5f) << "a stiff joint holds with the tunable torque";
    b2RevoluteJointDef def;
    def.Initialize(a, b, a->GetPosition());
    bodies->AddJoint(bodies->GetPhysicsWorld().CreateJoint(def));
    const std::vector<grid::JointRecord>& joints = bodies->GetJoints();
    ASSERT_EQ(joints.size(), 3u);
    EXPECT_FLOAT_EQ(joints[0].max_allowed_force, m * 10.0f);
    EXPECT_FLOAT_EQ(joints[1].max_allowed_force, 5000.0f) << "the floor of a ragdoll joint";
    EXPECT_FLOAT_EQ(joints[2].max_allowed_force, m * 10.0f) << "a joint made elsewhere";
}

TEST_F(CellBodyBehaviourTest, ASplitRemakesJointsOnThePieceOfTheirAnchorUnlessTheAnchorWasDestroyed)
{
    bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* bar = Body(100, 100, 9, 1, "wood");
    b2Body* post = Body(100, 101, 1, 1, "wood");
    bodies->WriteBackBodies();
    std::vector<CSolidCell*> cells = GetPhysicsBridge(bar)->mCells;
    std::sort(cells.begin(), cells.end(),
              [](CSolidCell* l, CSolidCell* r) { return l->mAnchor.imageX < r->mAnchor.imageX; });
    CSolidCell* post_cell = GetPhysicsBridge(post)->mCells.front();
    bodies->CreateJointBetween(cells[8], bar, post_cell, post, 1, false);
    bodies->CreateJointBetween(cells[4], bar, post_cell, post, 1, false);
    world->RemoveCell(cells[4], cells[4]->GetPosition().x, cells[4]->GetPosition().y);
    bodies->FreeSolids();
    ASSERT_EQ(bodies->GetBodies().size(), 3u);
    ASSERT_EQ(bodies->GetJoints().size(), 1u);
    EXPECT_EQ(bodies->GetJoints()[0].cellA, cells[8]);
    EXPECT_EQ(bodies->GetJoints()[0].bodyA, cells[8]->GetBody());
    EXPECT_NE(cells[8]->GetBody(), bar) << "the right half is the new body";
}

// A lantern hung from a nail swings and loses cells at its foot, split after split: the nail made again
// each time holds the same point of the lantern at the same place, not the grid slot its cell was
// rounded to on the turned body.
TEST_F(CellBodyBehaviourTest, ARemadeJointHoldsTheTurnedBodyWhereTheOldOneDid)
{
    bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* lantern = Body(100, 100, 4, 12, "wood");
    lantern->SetTransform(lantern->GetPosition(), 0.37f);
    bodies->WriteBackBodies();
    std::vector<CSolidCell*> cells = GetPhysicsBridge(lantern)->mCells;
    const auto by_row = [](CSolidCell* l, CSolidCell* r) {
        return l->mAnchor.imageY != r->mAnchor.imageY ? l->mAnchor.imageY < r->mAnchor.imageY
                                                      : l->mAnchor.imageX < r->mAnchor.imageX;
    };
    std::sort(cells.begin(), cells.end(), by_row);
    CSolidCell* top = cells[1];
    ASSERT_NE(bodies->CreateJointBetween(top, lantern, nullptr, bodies->GetGroundBody(), 1, false), nullptr);
    const b2Vec2 nail = bodies->GetJoints()[0].joint->GetAnchorB();
    const b2Vec2 held = lantern->GetLocalPoint(bodies->GetJoints()[0].joint->GetAnchorA());
    for (int32_t split = 0; split < 6; ++split) {
        // A swing about the nail moves the top cell to another grid slot.
        const b2Rot turn(0.8f);
        lantern->SetTransform(nail + b2Mul(turn, lantern->GetPosition() - nail), lantern->GetAngle() + 0.8f);
        bodies->WriteBackBodies();
        std::vector<CSolidCell*> left = GetPhysicsBridge(lantern)->mCells;
        std::sort(left.begin(), left.end(), by_row);
        world->RemoveCell(left.back(), left.back()->GetPosition().x, left.back()->GetPosition().y);
        bodies->FreeSolids();
        ASSERT_EQ(bodies->GetJoints().size(), 1u) << "split " << split;
        const grid::JointRecord& joint = bodies->GetJoints()[0];
        ASSERT_EQ(joint.cellA, top);
        ASSERT_EQ(joint.bodyA, lantern) << "the lantern keeps its body";
        const float off = Box2DToWorldScale((joint.joint->GetAnchorB() - nail).Length());
        const float slid =
            Box2DToWorldScale((lantern->GetLocalPoint(joint.joint->GetAnchorA()) - held).Length());
        EXPECT_LT(off, 0.01f) << "split " << split << ": the nail moved, in pixels";
        EXPECT_LT(slid, 0.01f) << "split " << split << ": the lantern hangs by another point, in pixels";
    }
}

// [SECTION] Burning solid cells

TEST_F(CellBodyBehaviourTest, BurningCellsCharAndBurnOutUnlessKept)
{
    b2Body* plank = Body(100, 100, 3, 1, "wood");
    bodies->WriteBackBodies();
    std::vector<CSolidCell*> cells = GetPhysicsBridge(plank)->mCells;
    const int32_t fire_hp = DataSetMaterials().GetCellData("wood")->fire_hp;
    for (CSolidCell* cell : cells) {
        cell->mOnFire = true;
    }
    cells[0]->mColor = 0x00100200u;
    cells[0]->mBurnCounter = 7;
    cells[0]->Update(0, false, world.get(), world->GetChunkMap(), 0, 0);
    EXPECT_EQ(cells[0]->mColor, 0xFF0F0100u) << "charred: channels down by one, never below 0, opaque";
    EXPECT_TRUE(GetPhysicsBridge(plank)->mBurning.load());

    cells[1]->mBurnCounter = static_cast<uint16_t>(fire_hp);
    cells[2]->mBurnCounter = static_cast<uint16_t>(fire_hp);
    cells[2]->mKeepWhenBurnt = true;
    cells[1]->Update(0, false, world.get(), world->GetChunkMap(), 0, 0);
    cells[2]->Update(0, false, world.get(), world->GetChunkMap(), 0, 0);
    ASSERT_EQ(world->mFreeSolids.count(plank), 1u);
    EXPECT_EQ(world->mFreeSolids[plank], std::vector<CSolidCell*>{cells[1]});
}

// A burning static body (mass 1) of 400 blasting-crate cells blows up at the burning cell and at 42
// picked cells, nearest first. The picks are the body's own to make: whatever the area's generator
// holds, the same cell in the same frame picks the same cells.
TEST_F(CellBodyBehaviourTest, ABurningBodysExplosionPointsDoNotFollowTheAreasGenerator)
{
    b2Body* crate = Body(100, 100, 20, 20, "blasting_crate");
    crate->SetType(b2_staticBody);
    bodies->WriteBackBodies();
    CSolidCell* lit = GetPhysicsBridge(crate)->mCells[0];
    const grid::IntPoint at = lit->GetPosition();
    lit->mOnFire = true;
    const auto explode_with_area_seed = [&](uint32_t seed) {
        world->explosions.clear();
        world->seed = seed;
        lit->mBurnCounter = 31;
        lit->Update(0, false, world.get(), world->GetChunkMap(), 0, 0);
        return world->explosions;
    };
    const std::vector<RecordingWorld::Explosion> first = explode_with_area_seed(1);
    const std::vector<RecordingWorld::Explosion> second = explode_with_area_seed(0xBADC0DEu);
    ASSERT_EQ(first.size(), 43u) << "the burning cell and trunc(400 / (6.32² × π × 0.075)) picks";
    EXPECT_EQ(first.front().x, static_cast<float>(at.x));
    EXPECT_EQ(first.front().y, static_cast<float>(at.y));
    ASSERT_EQ(second.size(), first.size());
    std::vector<std::pair<float, float>> picked;
    for (size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(first[k].x, second[k].x) << k;
        EXPECT_EQ(first[k].y, second[k].y) << k;
        picked.emplace_back(first[k].x, first[k].y);
    }
    std::sort(picked.begin(), picked.end());
    EXPECT_GT(std::unique(picked.begin(), picked.end()) - picked.begin(), 30) << "spread over the body";
}

// The area pass goes by a body cell whose slot info names its material (not burning, no fast
// reaction): setting one burning, or giving its body another material, must tell its slot, else a
// still body's burning cell would burn on full passes only.
TEST_F(CellBodyBehaviourTest, AStillBodysCellsTellTheirSlotsWhenSetBurningOrConvertedAndBurnEveryFrame)
{
    bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    b2Body* plate = Body(100, 100, 6, 6, "wood");
    b2Body* other = Body(300, 100, 6, 6, "wood");
    Frames(2);
    GridChunk& chunk = *world->GetChunkMap()->FindChunk(0, 0);
    const auto info_of = [&chunk](const CSolidCell& cell) {
        return chunk.Infos()[cell.GetPosition().x + cell.GetPosition().y * 512];
    };
    const auto every_info_tells_the_truth = [&](b2Body* body) {
        for (const CSolidCell* cell : GetPhysicsBridge(body)->mCells) {
            const SlotInfo truth = SlotInfoOf(const_cast<CSolidCell*>(cell));
            if (info_of(*cell).kind != truth.kind || info_of(*cell).material != truth.material) {
                return false;
            }
        }
        return true;
    };
    CSolidCell* cell = GetPhysicsBridge(plate)->mCells[14];
    EXPECT_EQ(info_of(*cell).material, Id("wood")) << "a quiet body cell names its material";

    static_cast<grid::ICell*>(cell)->SetOnFire(world.get(), cell->GetPosition().x, cell->GetPosition().y,
                                               100);
    EXPECT_EQ(info_of(*cell).material, kSlotNoMaterial);
    Frames(22);
    EXPECT_GE(cell->mBurnCounter, 20) << "burns on every pass, not only the full ones";
    EXPECT_TRUE(every_info_tells_the_truth(plate)) << "the fire spreads through the ignition rolls";

    bodies->ConvertBodyToBody(other, Id("rock"));
    EXPECT_EQ(info_of(*GetPhysicsBridge(other)->mCells[0]).material, Id("rock"));
    EXPECT_TRUE(every_info_tells_the_truth(other));
}

// A falling body moves by whole cells: its slots change and its cells' places follow from the body's
// shift. The slot at every cell's place holds it, through a split too; a slot whose info is older than
// an extinguished fire gets the cell's own with the move, and a freed cell leaves the slot it is in.
TEST_F(CellBodyBehaviourTest, AFallingBodysCellsAreInTheSlotsAtTheirPlacesAfterWholeBodyMoves)
{
    b2Body* bar = Body(100, 100, 9, 2, "wood");
    Frames(20);
    PhysicsBridge& bridge = *GetPhysicsBridge(bar);
    ASSERT_GT(bridge.mCellShift.y, 0) << "the body must have moved whole";
    const auto in_its_slot = [&](const CSolidCell& cell) {
        const grid::IntPoint at = cell.GetPosition();
        const grid::IntPoint own = GetPhysicsBridge(cell.mAnchor.body)->PlaceOf(cell);
        return world->GetChunkMap()->GetCell(at.x, at.y) == &cell && own.x == at.x && own.y == at.y;
    };
    for (const CSolidCell* cell : bridge.mCells) {
        EXPECT_TRUE(in_its_slot(*cell));
    }

    CSolidCell* quenched = bridge.mCells[3];
    const grid::IntPoint lit_at = quenched->GetPosition();
    static_cast<grid::ICell*>(quenched)->SetOnFire(world.get(), lit_at.x, lit_at.y, 100);
    quenched->Extinguish();
    const int32_t shift_before = bridge.mCellShift.y;
    Frames(1);
    ASSERT_NE(bridge.mCellShift.y, shift_before) << "moved whole again";
    const grid::IntPoint now = quenched->GetPosition();
    const SlotInfo info = world->GetChunkMap()->FindChunk(0, 0)->Infos()[now.x + now.y * 512];
    EXPECT_EQ(info.material, Id("wood")) << "the quiet cell's info names its material again";

    std::vector<CSolidCell*> cut;
    for (CSolidCell* cell : bridge.mCells) {
        if (cell->mAnchor.imageX == 4) {
            cut.push_back(cell);
        }
    }
    for (CSolidCell* cell : cut) {
        world->RemoveCell(cell, cell->GetPosition().x, cell->GetPosition().y);
    }
    bodies->FreeSolids();
    ASSERT_EQ(bodies->GetBodies().size(), 2u);
    for (b2Body* body : bodies->GetBodies()) {
        for (const CSolidCell* cell : GetPhysicsBridge(body)->mCells) {
            EXPECT_TRUE(in_its_slot(*cell)) << "a piece's cell keeps its place";
        }
    }

    CSolidCell* freed = bridge.mCells.front();
    const grid::IntPoint freed_at = freed->GetPosition();
    world->FreeCell(freed);
    EXPECT_EQ(world->GetChunkMap()->GetCell(freed_at.x, freed_at.y), nullptr);
}

// Sand, water and two wooden bodies over a rock floor, one of them set burning, after 240 frames:
// FNV-1a over every place's material, and a solid cell's fire and burn counter. Pinned at what the area
// pass gave while it ran every body cell: it may go by one only where its update would change nothing
// and draw nothing. Last pinned when a liquid falling fast onto a falling liquid not yet moved in the
// frame came to be handed to the world and put back after the pass: the water moves otherwise.
TEST_F(CellBodyBehaviourTest, ASceneWithBodiesFallingAndBurningIsPinned)
{
    constexpr uint64_t kPinnedHash = 0x4319474410756201ull;
    // Worlds draw their first random states from the platform, and some rules from the process's
    // generators: a world made anew after seeding them all repeats whatever ran before.
    SeedPlatform platform(4242);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    std::srand(11);
    SetFastRandSeed(11);
    SetGlobalRandomSeed(11);
    bodies.reset();
    world = std::make_unique<RecordingWorld>();
    world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    bodies = std::make_unique<CellBodyWorld>(*world);
    Fill(40, 320, 300, 8, "rock");
    Fill(60, 290, 60, 30, "sand");
    Fill(200, 280, 120, 40, "water");
    b2Body* crate = Body(70, 200, 20, 20, "wood");
    b2Body* plank = Body(130, 290, 40, 4, "wood");
    Frames(30);
    const size_t plank_cells = GetPhysicsBridge(plank)->mCells.size();
    CSolidCell* lit = GetPhysicsBridge(plank)->mCells[50];
    static_cast<grid::ICell*>(lit)->SetOnFire(world.get(), lit->GetPosition().x, lit->GetPosition().y, 100);
    Frames(210);
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            hash = (hash ^ ((v >> (8 * b)) & 0xFFu)) * 1099511628211ull;
        }
    };
    int32_t burnt = 0;
    for (int32_t y = 0; y < 512; ++y) {
        for (int32_t x = 0; x < 512; ++x) {
            grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
            add(cell ? static_cast<uint32_t>(cell->GetMaterial()) : 0xFFFFFFFFu);
            if (cell && cell->IsSolid()) {
                add(static_cast<CSolidCell*>(cell)->mBurnCounter | (cell->IsOnFire() ? 0x10000u : 0u));
                burnt += static_cast<CSolidCell*>(cell)->mBurnCounter > 0 ? 1 : 0;
            }
        }
    }
    // Burnt: cells still marked by the fire and cells it burnt away.
    const auto burnt_away = static_cast<int32_t>(plank_cells - GetPhysicsBridge(plank)->mCells.size());
    EXPECT_GT(burnt + burnt_away, 1) << "the fire must have spread for the pin to mean anything";
    EXPECT_GT(Box2DToWorld(crate->GetPosition()).y, 250.0f) << "the crate must have fallen";
    EXPECT_EQ(hash, kPinnedHash) << std::hex << hash;
    bodies.reset();
    world.reset();
    zoru::IPlatform::SetInstance(previous);
}

// [SECTION] Drawing

TEST_F(CellBodyBehaviourTest, TheTextureSeesABodyAsItsCellsWereLastPlaced)
{
    b2Body* plate = Body(100, 100, 6, 6, "wood");
    plate->SetTransform(plate->GetPosition(), 0.5f);
    plate->SetAngularVelocity(2.0f);
    bodies->WriteBackBodies();
    PhysicsBridge* bridge = GetPhysicsBridge(plate);
    bridge->mDrawColor = 0xFF102030u;
    bridge->mGlint = true;
    // Turned on since (as the next step does while the texture is drawn): not seen.
    plate->SetTransform(plate->GetPosition(), 1.0f);
    plate->SetAngularVelocity(0.0f);
    grid::ICellBodyHooks::BodyDrawInfo info;
    ASSERT_TRUE(bodies->GetBodyDrawInfo(plate, info));
    EXPECT_DOUBLE_EQ(info.angle, 0.5);
    EXPECT_DOUBLE_EQ(info.angular_velocity, 2.0);
    EXPECT_EQ(info.override_color, 0xFF102030u);
    EXPECT_TRUE(info.glint);
    EXPECT_FALSE(info.white);
}

} // namespace
