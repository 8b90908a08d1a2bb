// Material conversion: the square ring 0 and the circle ring 1, the new cells' colour and flags, the
// sweep's end, refusing an invalid material, the ice tint, and the gold queue drained newest first (and
// refused, with a report, by a material list without gold).

#include "component_updators/material_interaction/gold_conversion_queue.h"
#include "component_updators/material_interaction/magic_convert_material_system.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/material_xml.h"
#include "grid/world/grid_world.h"
#include "physics_systems_fixture.h"
#include "utils/xml/xml_parser.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Steps MagicConvertMaterialSystem a frame at a time over cells filled by the base fixture and
// counts what changed. Converter builds the usual case, sand into water around a point. The same
// system also drains the gold queue, which is global, so SetUp and TearDown both empty it to keep
// blocks from passing between tests.
class MaterialConversionTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        GetGoldConversionQueue().clear();
        mConverters = std::make_unique<MagicConvertMaterialSystem>(GetGlobalEventManager(), mEntities.get());
        mConverters->InitSelf();
    }
    void TearDown() override
    {
        GetGoldConversionQueue().clear();
        // The components are really deleted only by the flush, which therefore comes before the
        // system is released.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mConverters.reset();
        PhysicsSystemsFixture::TearDown();
    }
    // The entity manager owns the returned component. A test may still change its fields, since
    // the conversion first runs at the next Step; the entity is handed out for tests that check
    // whether it was killed.
    MagicConvertMaterialComponent* Converter(float x, float y, int32_t radius, ZEF::Entity** out = nullptr)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        auto* converter = new MagicConvertMaterialComponent();
        converter->radius = radius;
        converter->from_material = Material("sand");
        converter->to_material = Material("water");
        mEntities->AddComponent(entity, converter, true);
        HandBuffer<MagicConvertMaterialComponent>(*mConverters);
        if (out) {
            *out = entity;
        }
        return converter;
    }
    // Corners are inclusive, so 95 to 104 on both axes is exactly the 10 x 10 patch most tests
    // fill.
    int32_t CountOf(const std::string& material, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        int32_t n = 0;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                grid::ICell* cell = mWorld->GetChunkMap()->GetCell(x, y);
                n += cell && cell->GetMaterial() == Material(material) ? 1 : 0;
            }
        }
        return n;
    }
    void Step() { mConverters->Update(1.0f / 60.0f); }
    // Killed entities are destroyed after the loop: ask the registry, never the pointer.
    static uint32_t Id(ZEF::Entity* entity) { return EntityRegistry::AddEntity(entity); }
    static bool Alive(uint32_t id) { return EntityRegistry::GetEntity(id) != nullptr; }

    std::unique_ptr<MagicConvertMaterialSystem> mConverters;
};

TEST_F(MaterialConversionTest, SquareRingZeroConvertsOnlyTheCentreIntoAKeptActiveCell)
{
    Fill(95, 95, 10, 10, "sand");
    ZEF::Entity* entity = nullptr;
    // The fraction is dropped, not rounded: x 100.7 must land in column 100, where rounding would
    // give 101.
    MagicConvertMaterialComponent* converter = Converter(100.7f, 100.2f, 1, &entity);
    // A radius of 1 has ring 0 alone, so one step is the whole sweep and the converter finishes
    // within this frame.
    converter->steps_per_frame = 1;
    const uint32_t id = Id(entity);
    Step();
    EXPECT_EQ(CountOf("water", 95, 95, 104, 104), 1);
    grid::ICell* centre = mWorld->GetChunkMap()->GetCell(100, 100);
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->GetMaterial(), Material("water"));
    EXPECT_EQ(centre->mKeepActive, 1);
    EXPECT_FALSE(Alive(id)) << "the sweep of radius 1 is done and kills by default";
}

TEST_F(MaterialConversionTest, CircleRingOneVisitsTheCentreAndTheCellBelowIt)
{
    Fill(95, 95, 10, 10, "sand");
    // Radius 2 means rings 0 and 1. The default steps per frame cover both in a single Step, which
    // is why two cells are water afterwards.
    MagicConvertMaterialComponent* converter = Converter(100.0f, 100.0f, 2);
    converter->is_circle = true;
    // Keeps the entity alive after the sweep, so the converter can still be read below.
    converter->kill_when_finished = false;
    Step();
    EXPECT_EQ(CountOf("water", 95, 95, 104, 104), 2);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(100, 101)->GetMaterial(), Material("water"));
    EXPECT_EQ(converter->mRadius, 0) << "complete without loop or kill: the last rings come again";
}

TEST_F(MaterialConversionTest, AnOldCellWithLittleBlueGivesADarkerNewCell)
{
    const struct
    {
        uint32_t blue;
        // The two values sit on either side of the threshold: 102 / 255 is 0.4 and still darkens,
        // 103 / 255 is about 0.404 and does not.
        bool darker;
    } cases[] = {{102, true}, {103, false}};
    for (const auto& c : cases) {
        Fill(100, 100, 1, 1, "sand");
        // Blue is the third byte and red the lowest, so 102 gives 0xff660000: opaque, with no red
        // or green.
        mWorld->GetChunkMap()->GetCell(100, 100)->SetColor(0xff000000u | (c.blue << 16));
        MagicConvertMaterialComponent* converter = Converter(100.0f, 100.0f, 1);
        converter->steps_per_frame = 1;
        Step();
        grid::ICell* made = mWorld->GetChunkMap()->GetCell(100, 100);
        ASSERT_NE(made, nullptr);
        // A water cell made directly next door gives the colour without darkening; comparing the
        // red byte is enough to tell the two apart.
        Fill(101, 100, 1, 1, "water");
        const uint32_t plain = mWorld->GetChunkMap()->GetCell(101, 100)->GetColor();
        const uint32_t red = made->GetColor() & 0xffu;
        EXPECT_EQ(red < (plain & 0xffu), c.darker) << "blue byte " << c.blue;
        // Both places are emptied for the next case. The converter needs no removal: with radius 1
        // it has finished and been killed by default, so it cannot touch the next sand cell.
        mWorld->RemoveCell(made, 100, 100);
        mWorld->RemoveCell(mWorld->GetChunkMap()->GetCell(101, 100), 101, 100);
        ZEF::FlushDeferredComponentDeletes();
    }
}

TEST_F(MaterialConversionTest, AnInvalidTargetMaterialConvertsNothingAndIsLoggedOnce)
{
    Fill(95, 95, 10, 10, "sand");
    MagicConvertMaterialComponent* converter = Converter(100.0f, 100.0f, 4);
    converter->to_material = -1;
    Step();
    EXPECT_EQ(CountOf("sand", 95, 95, 104, 104), 100);
    // TakeLog also empties the capture, so the search after two more frames sees only what those
    // frames wrote.
    EXPECT_NE(TakeLog().find("to_material -1 is no material"), std::string::npos);
    // Once: the next frames say nothing more.
    Step();
    Step();
    EXPECT_EQ(TakeLog().find("is no material"), std::string::npos);
    EXPECT_EQ(CountOf("sand", 95, 95, 104, 104), 100);
}

TEST_F(MaterialConversionTest, StepsOfZeroNeverAdvanceAndRadiusZeroEndsAtOnce)
{
    ZEF::Entity* waiting = nullptr;
    MagicConvertMaterialComponent* stuck = Converter(100.0f, 100.0f, 5, &waiting);
    // With no steps the ring counter stays at 0 and the sweep can't reach its end, so the entity
    // lives on. The second converter, with radius 0, has no ring to visit and counts as finished
    // at once.
    stuck->steps_per_frame = 0;
    ZEF::Entity* empty = nullptr;
    Converter(200.0f, 200.0f, 0, &empty);
    const uint32_t waiting_id = Id(waiting);
    const uint32_t empty_id = Id(empty);
    Step();
    Step();
    EXPECT_EQ(stuck->mRadius, 0);
    EXPECT_TRUE(Alive(waiting_id));
    EXPECT_FALSE(Alive(empty_id));
}

TEST_F(MaterialConversionTest, IceTintPullsTowardBlueAndKeepsHalfTheAlpha)
{
    // A mid-grey texel leaves every channel at half the alpha, then the pull toward ice blue.
    const uint32_t tint = IceTintColor(0xff808080u, 0xff000000u);
    // Red, green and blue sit in the bytes from the lowest up. An equal grey comes out as 108, 127
    // and 147, rising toward blue.
    EXPECT_EQ(tint & 0xffu, 108u);
    EXPECT_EQ((tint >> 8) & 0xffu, 127u);
    EXPECT_EQ((tint >> 16) & 0xffu, 147u);
    EXPECT_EQ(tint >> 24, 255u);
}

TEST_F(MaterialConversionTest, GoldQueueConvertsTheNewestBlockFirstOneAFrameWithoutConverters)
{
    Fill(0, 0, 2, 2, "sand");
    // This sand lies well inside the block queued at (128, 128): 201 - 128 = 73, so the block has
    // to span at least 74 cells each way to convert it.
    Fill(200, 200, 2, 2, "sand");
    GetGoldConversionQueue().push_back({0, 0});
    GetGoldConversionQueue().push_back({128, 128});
    // With no converter buffer the queue must still be drained, one block for each Update.
    mConverters->SetComponentBuffer(nullptr);
    Step();
    EXPECT_EQ(CountOf("sand", 0, 0, 1, 1), 4) << "the older block waits";
    // The block pushed last is taken first, so the sand at 200 is gone while the one at the origin
    // is still queued.
    EXPECT_EQ(CountOf("sand", 200, 200, 201, 201), 0);
    EXPECT_EQ(GetGoldConversionQueue().size(), 1u);
    Step();
    EXPECT_EQ(CountOf("sand", 0, 0, 1, 1), 0);
    EXPECT_TRUE(GetGoldConversionQueue().empty());
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(128, 128), nullptr) << "empty places stay empty";
}

TEST_F(MaterialConversionTest, AGoldBlockWithoutGoldInTheMaterialsLeavesTheBlockAndIsLogged)
{
    // A separate material list with gold_static but no gold: one of the two missing is enough to
    // refuse the block. The factory is declared before the world that uses it and so outlives it.
    CellFactory factory;
    kuvo::CXmlParser parser;
    parser.ParseText(R"(<M><CellData name="sand" wang_color="ffe0c080" cell_type="liquid" liquid_sand="1" />
      <CellData name="gold_static" wang_color="fff0c020" liquid_static="1" /></M>)",
                     "no_gold.xml");
    kuvo::CXmlArchive archive(parser.root, kuvo::CXmlArchive::kRead);
    factory.XmlSerialize(&archive);
    // The node tree is freed by hand, and only after the factory has read it through the archive.
    kuvo::CXmlNode::FreeNode(parser.root);
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &factory);
    // Supplies the chunk that covers cell (3, 4), where the sand is placed below.
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    const int32_t sand = factory.GetType("sand");
    world.CreateCell(3, 4, sand, false);
    // Throws away what the setup logged, so the search at the end sees the conversion's report
    // alone.
    TakeLog();
    ConvertBlockToGold(&world, 0, 0, 8, 8);
    ASSERT_NE(world.GetChunkMap()->GetCell(3, 4), nullptr);
    EXPECT_EQ(world.GetChunkMap()->GetCell(3, 4)->GetMaterial(), sand);
    EXPECT_NE(TakeLog().find("no gold or gold_static material"), std::string::npos);
}

} // namespace
