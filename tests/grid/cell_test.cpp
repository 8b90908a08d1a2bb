#include "grid/cells/cell_pool.h"
#include "grid/cells/cell_side_values.h"
#include "grid_test_world.h"
#include "utils/random/random.h"
#include "utils/random/random_stream.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class CellTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    int32_t Id(const char* name) { return sFactory->GetType(name); }
    grid::CellData* Data(const char* name) { return sFactory->GetCellData(name); }

    static CellFactory* sFactory; // records live for the whole program, like the game's factory
    TestGridWorld world{sFactory};
};

CellFactory* CellTest::sFactory = nullptr;

// Every material of our data set makes a cell of the class of its kind, with its fields.
TEST_F(CellTest, NewCellForEveryMaterialHasKindFieldsAndColour)
{
    ASSERT_GT(sFactory->GetTypeCount(), 30);
    for (int32_t id = 1; id < sFactory->GetTypeCount(); ++id) {
        grid::CellData* data = sFactory->GetCellData(id);
        ASSERT_NE(data, nullptr) << sFactory->GetName(id);
        std::unique_ptr<grid::ICell> cell(grid::NewCell(&world, 5, 6, data));
        SCOPED_TRACE(data->name);
        if (data->cell_type == grid::kCellTypeSolid) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetCellKind(), data->cell_type);
        EXPECT_EQ(cell->GetMaterial(), id);
        EXPECT_EQ(cell->GetName(), data->name);
        EXPECT_EQ(cell->GetCellData(), data);
        EXPECT_EQ(cell->GetHp(), data->hp);
        EXPECT_EQ(cell->IsLiquid(), data->cell_type == grid::kCellTypeLiquid);
        EXPECT_EQ(cell->IsGas(), data->cell_type == grid::kCellTypeGas);
        EXPECT_EQ(cell->IsOnFire(), data->cell_type == grid::kCellTypeFire || data->on_fire);
        EXPECT_EQ(cell->IsSand(), data->cell_type == grid::kCellTypeLiquid && data->liquid_sand);
        EXPECT_EQ(cell->GetFireTemperature(), static_cast<int8_t>(data->temperature_of_fire & 0xFF));
        if (data->cell_type != grid::kCellTypeFire) {
            // The material's colour at the cell's place: its texture's when an earlier test of the
            // program let the factory read it, else its plain colour.
            EXPECT_EQ(cell->GetColor(), grid::GetCellColorAt(data, 5, 6));
            EXPECT_NE(cell->GetColor(), 0u);
        }
    }
}

// The rare values kept beside the cells: read back while the cell lives, gone with it, so that a cell
// made later in the same storage has none.
TEST_F(CellTest, SideValuesLiveAsLongAsTheirCell)
{
    const std::size_t before = grid::CountSideValues();
    auto* sand = static_cast<grid::CLiquidCell*>(grid::NewCell(nullptr, 1, 1, Data("sand")));
    std::unique_ptr<grid::ICell> steam(grid::NewCell(nullptr, 2, 1, Data("steam")));
    EXPECT_EQ(sand->GetFrameStamp(), grid::kNoFrameStamp);
    EXPECT_EQ(sand->GetAttachedSprite(), nullptr);
    auto* sprite = reinterpret_cast<as::Sprite*>(0x1000);
    sand->SetFrameStamp(77);
    sand->SetAttachedSprite(sprite);
    steam->SetFrameStamp(78);
    EXPECT_EQ(sand->mHasFrameStamp, 1);
    EXPECT_EQ(sand->GetFrameStamp(), 77);
    EXPECT_EQ(sand->GetAttachedSprite(), sprite);
    EXPECT_EQ(steam->GetFrameStamp(), 78);
    EXPECT_EQ(grid::CountSideValues(), before + 2);
    sand->SetAttachedSprite(nullptr);
    EXPECT_FALSE(sand->mHasAttachedSprite);
    EXPECT_EQ(sand->GetFrameStamp(), 77);
    delete sand;
    steam.reset();
    EXPECT_EQ(grid::CountSideValues(), before);
    std::unique_ptr<grid::ICell> again(grid::NewCell(nullptr, 1, 1, Data("sand")));
    EXPECT_EQ(again->GetFrameStamp(), grid::kNoFrameStamp);
}

// A cell's hp is its material's until it is set to another value, which alone is kept beside the cell:
// back at the material's it is forgotten, it survives a change of material, and it goes with the cell.
// Every kind alike, the solid one through its own constructor.
TEST_F(CellTest, HpOtherThanTheMaterialsIsKeptBesideTheCell)
{
    for (const char* name : {"sand", "steam", "fire", "wood"}) {
        SCOPED_TRACE(name);
        grid::CellData* material = Data(name);
        ASSERT_NE(material, nullptr);
        const std::size_t before = grid::CountSideValues();
        std::unique_ptr<grid::ICell> cell(material->cell_type == grid::kCellTypeSolid
                                              ? grid::NewSolidCell(&world, {}, 1, 1, material)
                                              : grid::NewCell(&world, 1, 1, material));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetHp(), material->hp);
        EXPECT_EQ(grid::CountSideValues(), before);

        cell->SetHp(material->hp - 7);
        EXPECT_EQ(cell->GetHp(), material->hp - 7);
        EXPECT_EQ(cell->mHpKeptBeside, 1);
        EXPECT_EQ(grid::CountSideValues(), before + 1);
        cell->SetHp(material->hp);
        EXPECT_EQ(cell->mHpKeptBeside, 0);
        EXPECT_EQ(grid::CountSideValues(), before);

        cell->SetHp(-3);
        cell->SetCellData(Data("oil"), 1, 1);
        EXPECT_EQ(cell->GetHp(), -3);
        cell.reset();
        EXPECT_EQ(grid::CountSideValues(), before);
    }
}

// Cells name their world by number: every living world has its own, a cell made by one reads it back,
// and a number given back by a world that went is handed out again instead of a new one.
TEST_F(CellTest, WorldNumbersNameTheLivingWorlds)
{
    EXPECT_EQ(grid::IGridWorld::FromWorldIndex(0), nullptr);
    auto other = std::make_unique<TestGridWorld>(sFactory);
    EXPECT_NE(world.GetWorldIndex(), 0u);
    EXPECT_NE(world.GetWorldIndex(), other->GetWorldIndex());
    EXPECT_EQ(grid::IGridWorld::FromWorldIndex(other->GetWorldIndex()), other.get());
    std::unique_ptr<grid::ICell> sand(grid::NewCell(&world, 1, 1, Data("sand")));
    auto* liquid = static_cast<grid::CLiquidCell*>(sand.get());
    EXPECT_EQ(liquid->World(), &world);
    liquid->SetWorld(other.get());
    EXPECT_EQ(liquid->World(), other.get());
    liquid->SetWorld(nullptr);
    EXPECT_EQ(liquid->World(), nullptr);
    const uint16_t gone = other->GetWorldIndex();
    other.reset();
    EXPECT_EQ(grid::IGridWorld::FromWorldIndex(gone), nullptr);
    const TestGridWorld next(sFactory);
    EXPECT_EQ(next.GetWorldIndex(), gone);
    EXPECT_EQ(grid::IGridWorld::FromWorldIndex(gone), &next);
}

// With every number held by a living world, the next world cannot be told apart by its cells: the
// process stops with a message that says so instead of aborting silently.
TEST(WorldNumbersDeathTest, RunningOutOfNumbersStopsWithAMessage)
{
    EXPECT_DEATH(
        {
            std::vector<std::unique_ptr<TestGridWorld>> worlds;
            for (uint32_t i = 0; i <= grid::world_index_detail::kCapacity; ++i) {
                worlds.push_back(std::make_unique<TestGridWorld>(nullptr));
            }
        },
        "all [0-9]+ world numbers are in use by living worlds and update areas");
}

TEST_F(CellTest, SolidCellTakesMaterialFieldsAndBody)
{
    grid::CellData* wood = Data("wood");
    std::unique_ptr<grid::CSolidCell> cell(grid::NewSolidCell(&world, {}, 3, 4, wood));
    EXPECT_TRUE(cell->IsSolid());
    EXPECT_EQ(cell->GetCellKind(), grid::kCellTypeSolid);
    EXPECT_EQ(cell->GetColor(), grid::GetCellColorAt(wood, 3, 4));
    EXPECT_EQ(cell->GetOriginalColor(), grid::GetCellColorAt(wood, 3, 4));
    EXPECT_EQ(cell->GetPlatformType(), wood->platform_type);
    EXPECT_EQ(cell->GetPosition().x, 3);
    EXPECT_EQ(cell->GetPosition().y, 4);
    EXPECT_EQ(cell->GetBody(), nullptr);
}

// A cell of a burning material takes one ignition roll from FastRand on the thread's stream, none from
// the world, and burns even when the roll could never ignite it.
TEST_F(CellTest, BurningMaterialCellTakesOneIgnitionRollFromTheStreamAndBurnsWhateverItGives)
{
    auto make = [&](grid::CellData* data) {
        return std::unique_ptr<grid::ICell>(data->cell_type == grid::kCellTypeSolid
                                                ? grid::NewSolidCell(&world, {}, 2, 3, data)
                                                : grid::NewCell(&world, 2, 3, data));
    };
    for (const char* name : {"water", "steam", "fire", "wood"}) {
        SCOPED_TRACE(name);
        grid::CellData burning = *Data(name);
        burning.on_fire = true;
        burning.ignition_chance = 0;
        world.seed = 99;
        make(Data(name));
        const auto after_plain = world.seed;
        kuvo::RandomStream one_draw;
        one_draw.fast = 4242;
        {
            kuvo::ScopedRandomStream scope(&one_draw);
            FastRand();
        }
        kuvo::RandomStream stream;
        stream.fast = 4242;
        world.seed = 99;
        std::unique_ptr<grid::ICell> cell;
        {
            kuvo::ScopedRandomStream scope(&stream);
            cell = make(&burning);
        }
        EXPECT_EQ(world.seed, after_plain);
        EXPECT_EQ(stream.fast, one_draw.fast);
        EXPECT_TRUE(cell->IsOnFire());
        EXPECT_EQ(cell->GetFireTemperature(), static_cast<int8_t>(burning.temperature_of_fire & 0xFF));
    }
}

struct AgeCase
{
    const char* material;
    int32_t lifetime_jitter; // largest |birth - creation frame| or |initial age|
};

TEST_F(CellTest, AgesStartWithinLifetimeJitterAndFollowSetAge)
{
    // smoke: lifetime 300 -> j 90; fire: birth = frame - (r mod 21); water: no lifetime.
    const AgeCase cases[] = {{"smoke", 90}, {"fire", 20}, {"water", 0}};
    for (const AgeCase& c : cases) {
        SCOPED_TRACE(c.material);
        for (int i = 0; i < 50; ++i) {
            std::unique_ptr<grid::ICell> cell(grid::NewCell(&world, 0, 0, Data(c.material)));
            EXPECT_LE(std::abs(cell->GetAge()), c.lifetime_jitter);
            cell->SetAge(77);
            EXPECT_EQ(cell->GetAge(), 77);
        }
    }
}

TEST_F(CellTest, LiquidJitterIsAtLeastOneFrame)
{
    grid::CellData short_lived = *Data("water");
    short_lived.lifetime = 2;
    bool saw_offset = false;
    for (int i = 0; i < 100; ++i) {
        grid::CLiquidCell cell(&world, 0, 0, &short_lived, 0);
        EXPECT_LE(std::abs(cell.GetAge()), 1);
        saw_offset = saw_offset || cell.GetAge() != 0;
    }
    EXPECT_TRUE(saw_offset);
}

TEST_F(CellTest, GasDirectionIsRightForFiftyOfOneHundredOneDraws)
{
    int right = 0;
    world.seed = 7;
    for (int i = 0; i < 10100; ++i) {
        grid::CGasCell gas(&world, 0, 0, Data("steam"), 0);
        right += gas.mDirection == 1 ? 1 : 0;
    }
    EXPECT_NEAR(right / 10100.0, 50.0 / 101.0, 0.02);
}

TEST_F(CellTest, MoveToSwapsWithOccupantAndMarksTarget)
{
    grid::ICell* water = world.CreateCell(1, 1, Id("water"), false);
    grid::ICell* sand = world.CreateCell(1, 2, Id("sand"), false);
    world.dirty.clear();
    grid::IntPoint at{1, 2};
    static_cast<grid::CLiquidCell*>(sand)->MoveTo(&world, world.GetChunkMap(), at, 1, 1); // sand sinks through water
    EXPECT_EQ(world.GetChunkMap()->GetCell(1, 1), sand);
    EXPECT_EQ(world.GetChunkMap()->GetCell(1, 2), water);
    EXPECT_EQ(at.y, 1) << "the mover's place follows it";
    ASSERT_EQ(world.dirty.size(), 1u);
    EXPECT_EQ(world.dirty[0].wake, 0); // powders do not wake their neighbours
    grid::ICell* steam = world.CreateCell(4, 4, Id("steam"), false);
    at = {4, 4};
    static_cast<grid::CGasCell*>(steam)->MoveTo(&world, world.GetChunkMap(), at, 4, 3); // into air
    EXPECT_EQ(world.GetChunkMap()->GetCell(4, 3), steam);
    EXPECT_EQ(world.GetChunkMap()->GetCell(4, 4), nullptr);
}

TEST_F(CellTest, MoveOntoSolidHandsSolidToWorld)
{
    grid::ICell* water = world.CreateCell(2, 2, Id("water"), false);
    grid::CSolidCell* solid = grid::NewSolidCell(&world, {}, 2, 3, Data("metal"));
    world.GetChunkMap()->SetCell(2, 3, solid);
    grid::IntPoint at{2, 2};
    static_cast<grid::CLiquidCell*>(water)->MoveTo(&world, world.GetChunkMap(), at, 2, 3);
    EXPECT_EQ(world.GetChunkMap()->GetCell(2, 3), water);
    EXPECT_EQ(world.GetChunkMap()->GetCell(2, 2), nullptr);
    ASSERT_EQ(world.released.size(), 1u);
    EXPECT_EQ(world.released[0], solid);
}

TEST_F(CellTest, PowderSupportAndPlatformFollowState)
{
    std::unique_ptr<grid::CLiquidCell> sand(
        static_cast<grid::CLiquidCell*>(grid::NewCell(&world, 0, 0, Data("sand"))));
    sand->mState = grid::kLiquidResting;
    sand->mSettleCounter = 20;
    EXPECT_EQ(sand->GetSupport(), 2);
    EXPECT_TRUE(sand->IsStatic());
    EXPECT_EQ(sand->GetPlatformType(), 1);
    sand->mState = grid::kLiquidFalling;
    EXPECT_EQ(sand->GetSupport(), 0);
    EXPECT_EQ(sand->GetPlatformType(), 0);
    std::unique_ptr<grid::ICell> water(grid::NewCell(&world, 0, 0, Data("water")));
    EXPECT_EQ(water->GetPlatformType(), 3);
    std::unique_ptr<grid::ICell> rock(grid::NewCell(&world, 0, 0, Data("rock")));
    EXPECT_EQ(rock->GetSupport(), 1);
    EXPECT_TRUE(rock->IsStatic());
}

struct ColorCase
{
    uint32_t color;
    float f;
    uint32_t expected;
};

TEST(CellColors, DarkenNeverGoesBelowNineteenAndSparesDarkColours)
{
    const ColorCase cases[] = {
        {0xFF102030u, 0.5f, 0xFF131318u}, // red 48 -> 24, green and blue raised to 19
        {0xFF121212u, 0.9f, 0xFF121212u}, // every channel below 19: unchanged
        {0x80FF8040u, 1.0f, 0x80131313u}, // fully darkened: 19 each, alpha kept
    };
    for (const ColorCase& c : cases) {
        EXPECT_EQ(grid::DarkenColor(c.color, c.f), c.expected) << std::hex << c.color;
    }
}

TEST(CellColors, LerpMixesChannelsAndKeepsEqualColours)
{
    EXPECT_EQ(grid::LerpColor(0x12345678u, 0x12345678u, 0.3f, false), 0x12345678u);
    EXPECT_EQ(grid::LerpColor(0xFFFFFFFFu, 0x00000000u, 0.5f, false), 0x7F7F7F7Fu);
    EXPECT_EQ(grid::LerpColor(0xFFFFFFFFu, 0x40000000u, 0.5f, true), 0x407F7F7Fu);
}

// Cells hold their material as an index into one table: a copy of a material is a material of its own,
// and a destroyed material gives its index back, so registries loaded again and again never run the
// table out (far more materials come and go here than it has indices).
TEST(CellMaterialRef, CopiesAreOwnMaterialsAndDestroyedOnesGiveTheirIndexBack)
{
    grid::CellData sand;
    sand.type_id = 1;
    std::unique_ptr<grid::ICell> cell(grid::NewCell(nullptr, 0, 0, &sand));
    grid::CellData copy = sand;
    std::unique_ptr<grid::ICell> copied(grid::NewCell(nullptr, 1, 0, &copy));
    copy = sand;
    EXPECT_EQ(cell->GetCellData(), &sand);
    EXPECT_EQ(copied->GetCellData(), &copy);
    for (int i = 0; i < 70000; ++i) {
        auto passing = std::make_unique<grid::CellData>();
        passing->type_id = 2;
        std::unique_ptr<grid::ICell> brief(grid::NewCell(nullptr, 0, 0, passing.get()));
        ASSERT_EQ(brief->GetCellData(), passing.get());
        cell->SetCellData(passing.get(), 0, 0);
        EXPECT_EQ(cell->GetMaterial(), 2);
        cell->SetCellData(&sand, 0, 0);
    }
    EXPECT_EQ(cell->GetCellData(), &sand);
    EXPECT_EQ(cell->GetMaterial(), 1);
    EXPECT_EQ(grid::MaterialRef(nullptr).Get(), nullptr);
}

TEST(CellPool, FullChunkOfCellsTakesFewBlocks)
{
    const grid::CellPoolStats before = grid::GetCellPoolStats();
    grid::CellData sand;
    sand.type_id = 1;
    std::vector<grid::ICell*> cells;
    for (int i = 0; i < 512 * 512; ++i) {
        cells.push_back(grid::NewCell(nullptr, i & 511, i >> 9, &sand));
    }
    const grid::CellPoolStats full = grid::GetCellPoolStats();
    EXPECT_EQ(full.cells_in_use - before.cells_in_use, 512u * 512u);
    // One block serves hundreds of cells: far fewer than one allocation per row.
    EXPECT_LT(full.blocks - before.blocks, 512u);
    for (grid::ICell* cell : cells) {
        delete cell;
    }
    EXPECT_EQ(grid::GetCellPoolStats().cells_in_use, before.cells_in_use);
    cells.clear();
    for (int i = 0; i < 1000; ++i) {
        cells.push_back(grid::NewCell(nullptr, 0, 0, &sand));
    }
    EXPECT_EQ(grid::GetCellPoolStats().blocks, full.blocks); // freed slots are reused
    for (grid::ICell* cell : cells) {
        delete cell;
    }
}

// A body cell keeps its material's platform and static types in four bits: values past them read as
// the nearest end, which no rule tells apart from the value itself.
TEST(SolidCell, PlatformAndStaticTypesOutsideTheirBitsReadAsTheNearestEnd)
{
    struct Case
    {
        int32_t platform, static_type, platform_read, static_read;
    };
    for (const Case c : {Case{-1, 0, -1, 0}, Case{1, 4, 1, 4}, Case{7, 15, 7, 15}, Case{9, 16, 7, 15},
                         Case{-20, 300, -8, 15}}) {
        grid::CellData material;
        material.type_id = 1;
        material.cell_type = grid::kCellTypeSolid;
        material.platform_type = c.platform;
        material.solid_static_type = c.static_type;
        grid::CSolidCell* cell = grid::NewSolidCell(nullptr, grid::SolidCellAnchor{}, 0, 0, &material);
        EXPECT_EQ(cell->GetPlatformType(), c.platform_read) << c.platform;
        EXPECT_EQ(cell->mStaticType, c.static_read) << c.static_type;
        delete cell;
    }
}

// `delete` on the base pointer destroys a cell as its kind and gives back a slot of that kind's size.
TEST(CellPool, DeletingACellOfEveryKindGivesBackTheSlotOfItsSize)
{
    const auto slot_bytes = [](std::size_t size) { return (size + 3) / 4 * 4; };
    const int32_t kinds[] = {grid::kCellTypeLiquid, grid::kCellTypeGas, grid::kCellTypeFire, grid::kCellTypeSolid};
    const std::size_t sizes[] = {sizeof(grid::CLiquidCell), sizeof(grid::CGasCell), sizeof(grid::CFireCell),
                                 sizeof(grid::CSolidCell)};
    for (int i = 0; i < 4; ++i) {
        grid::CellData material;
        material.type_id = 1 + i;
        material.cell_type = kinds[i];
        const grid::CellPoolStats before = grid::GetCellPoolStats();
        grid::ICell* cell = kinds[i] == grid::kCellTypeSolid
                                ? grid::NewSolidCell(nullptr, grid::SolidCellAnchor{}, 0, 0, &material)
                                : grid::NewCell(nullptr, 0, 0, &material);
        ASSERT_NE(cell, nullptr) << kinds[i];
        EXPECT_EQ(cell->GetCellKind(), kinds[i]);
        EXPECT_EQ(grid::GetCellPoolStats().bytes_in_use - before.bytes_in_use, slot_bytes(sizes[i])) << kinds[i];
        delete cell;
        const grid::CellPoolStats after = grid::GetCellPoolStats();
        EXPECT_EQ(after.cells_in_use, before.cells_in_use) << kinds[i];
        EXPECT_EQ(after.bytes_in_use, before.bytes_in_use) << kinds[i];
    }
}

// Inside a recycling scope a freed cell's storage serves the next cell of its size; what the scope
// still holds at its end goes back to the pool, which counts it as in use until then. A nested scope
// leaves the outer one in charge.
TEST(CellPool, RecyclingScopeReusesFreedStorageAndReturnsTheRestAtItsEnd)
{
    grid::CellData sand;
    sand.type_id = 1;
    const grid::CellPoolStats before = grid::GetCellPoolStats();
    std::vector<grid::ICell*> cells;
    for (int i = 0; i < 8; ++i) {
        cells.push_back(grid::NewCell(nullptr, i, 0, &sand));
    }
    {
        grid::CellRecyclingScope recycling;
        void* freed = cells.back();
        delete cells.back();
        cells.pop_back();
        {
            grid::CellRecyclingScope inner;
            cells.push_back(grid::NewCell(nullptr, 0, 1, &sand));
        }
        EXPECT_EQ(static_cast<void*>(cells.back()), freed);
        for (grid::ICell* cell : cells) {
            delete cell;
        }
        EXPECT_EQ(grid::GetCellPoolStats().cells_in_use, before.cells_in_use + 8);
    }
    EXPECT_EQ(grid::GetCellPoolStats().cells_in_use, before.cells_in_use);
    // The returned storage is the pool's again: as many new cells take no new block.
    const size_t blocks = grid::GetCellPoolStats().blocks;
    std::vector<grid::ICell*> again;
    for (int i = 0; i < 8; ++i) {
        again.push_back(grid::NewCell(nullptr, i, 2, &sand));
    }
    EXPECT_EQ(grid::GetCellPoolStats().blocks, blocks);
    EXPECT_TRUE(std::find(again.begin(), again.end(), cells.front()) != again.end());
    for (grid::ICell* cell : again) {
        delete cell;
    }
}

} // namespace
