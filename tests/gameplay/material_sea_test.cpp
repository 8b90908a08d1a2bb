// Material seas: the rows a frame and the repeated row, the area's columns and rows, cells left as they
// are, the kept-active cells and their stamp, and a wave of no length.

#include "component_updators/material_interaction/material_sea_spawner_system.h"
#include "grid/cells/cell.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs a material sea spawner on the fixture's cell world and checks which cells exist after each
// frame. Sea builds an entity with a configured component and hands the buffer to the system, Step
// runs one update and then advances mFrame, and Count totals the cells of a rectangle. The physics
// context reads the frame through a pointer to mFrame, so the counter must outlive every update.
class MaterialSeaTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        GetPhysicsContext().game_frame = &mFrame;
        mSeas = std::make_unique<MaterialSeaSpawnerSystem>(GetGlobalEventManager(), mEntities.get());
        mSeas->InitSelf();
    }
    void TearDown() override
    {
        // Entities and their deferred deletes go while the system still exists, and the system
        // goes before the fixture, whose mEntities it was built with.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mSeas.reset();
        PhysicsSystemsFixture::TearDown();
    }
    MaterialSeaSpawnerComponent* Sea(float x, float y, int32_t w, int32_t h)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        auto* sea = new MaterialSeaSpawnerComponent();
        sea->material = Material("water");
        sea->size = {w, h};
        sea->sine_amplitude = 0.0f;
        sea->noise_threshold = 0.0;
        mEntities->AddComponent(entity, sea, true);
        HandBuffer<MaterialSeaSpawnerComponent>(*mSeas);
        return sea;
    }
    void Step()
    {
        mSeas->Update(1.0f / 60.0f);
        // Advanced after the update, so the first update runs at frame 40 and stamps its cells
        // with 40.
        mFrame += 1;
    }
    int32_t Count(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        int32_t n = 0;
        for (int32_t y = y0; y <= y1; ++y) {
            for (int32_t x = x0; x <= x1; ++x) {
                n += mWorld->GetChunkMap()->GetCell(x, y) ? 1 : 0;
            }
        }
        return n;
    }

    int32_t mFrame = 40;
    std::unique_ptr<MaterialSeaSpawnerSystem> mSeas;
};

TEST_F(MaterialSeaTest, FillsItsColumnsAndRowsInOneUpdateWithKeptActiveStampedCells)
{
    // Half of 5 rounds down to 2, so the columns run from 10 - 2 = 8 to 10 + 2 - 1 = 11, four and
    // not five, while all 3 rows are filled: 4 x 3 = 12.
    MaterialSeaSpawnerComponent* sea = Sea(10.7f, 20.2f, 5, 3);
    Step();
    EXPECT_EQ(sea->m_position, 3);
    EXPECT_EQ(Count(8, 19, 11, 21), 12) << "columns 8 to 11 of rows 19 to 21";
    EXPECT_EQ(Count(0, 0, 40, 40), 12) << "nothing outside";
    grid::ICell* cell = mWorld->GetChunkMap()->GetCell(8, 19);
    EXPECT_EQ(cell->mKeepActive, 1);
    EXPECT_EQ(cell->GetFrameStamp(), 40) << "the frame of the first update";
    Step();
    EXPECT_EQ(sea->frames_run, 2) << "a complete sea still counts its frames";
}

TEST_F(MaterialSeaTest, CoversSpeedRowsAFrameRepeatingTheLastOneAndKeepsWhatIsThere)
{
    Fill(100, 100, 1, 1, "sand");
    grid::ICell* sand = mWorld->GetChunkMap()->GetCell(100, 100);
    MaterialSeaSpawnerComponent* sea = Sea(100.0f, 112.0f, 4, 25);
    // Ten rows a frame: 25 rows take three updates, the last one cut at the sea's height.
    const int32_t positions[] = {10, 20, 25};
    for (int32_t expected : positions) {
        Step();
        EXPECT_EQ(sea->m_position, expected);
    }
    // Count takes cells of any material, so the sand that was there first is one of the 4 x 25 =
    // 100.
    EXPECT_EQ(Count(98, 100, 101, 124), 100);
    EXPECT_EQ(mWorld->GetChunkMap()->GetCell(100, 100), sand);
}

TEST_F(MaterialSeaTest, OddSizesAndAWaveOfNoLengthStayInsideTheArea)
{
    MaterialSeaSpawnerComponent* thin = Sea(50.0f, 50.0f, 1, 4);
    Step();
    EXPECT_EQ(thin->m_position, 4);
    EXPECT_EQ(Count(40, 40, 60, 60), 0) << "an area one column wide has no column";
    MaterialSeaSpawnerComponent* flat = Sea(200.0f, 200.0f, 6, 2);
    flat->sine_wavelength = 0.0f;
    flat->sine_amplitude = 5.0f;
    Step();
    EXPECT_EQ(Count(197, 199, 202, 200), 12);
    EXPECT_EQ(Count(190, 190, 210, 210), 12);
}

} // namespace
