// Sprite stains: cells under a sprite stain its reference pixels (mirrored with the sprite), the stain
// amounts count only materials above 2 % of the outline, the page is claimed only while the sprite is
// drawn and switches the render-list entry once filled, shaking drops stains, the page fill smooths,
// a sprite without UV map or a missing sprite never stains, and a wet stain shows the wet icon.

#include "component_updators/sprites/sprite_stains_system.h"
#include "component_updators/sprites/virtual_texture.h"
#include "component_updators/status/status_effect_data_system.h"
#include "components/damage/damage_model_component.h"
#include "components/physics/velocity_component.h"
#include "components/sprites/sprite_component.h"
#include "components/status/status_effect_data_component.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/particles/grid_particles.h"
#include "physics_systems_fixture.h"
#include "utils/random/random.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kX = 100.0f;
constexpr float kY = 100.0f;
constexpr char kImage[] = "data/test/stained.png";

class StainsTexture final : public zoru::ITexture
{
public:
    explicit StainsTexture(std::string file = "") : mFile(std::move(file)) {}
    int GetWidth() override { return 8; }
    int GetHeight() override { return 8; }
    int GetDataWidth() override { return 8; }
    int GetDataHeight() override { return 8; }
    std::string GetFilename() override { return mFile; }
    std::uint8_t* GetRawPixelData() override { return nullptr; }
    void DeleteRawPixelData() override {}

private:
    std::string mFile;
};

class SpriteStainsTest : public PhysicsSystemsFixture
{
protected:
    void SetUp() override
    {
        PhysicsSystemsFixture::SetUp();
        SetFastRandSeed(7);
        // Past the first frames, where a never-modified drop multiplier could read as modified.
        GetPhysicsContext().game_frame = &mGameFrame;
        CreateStainVirtualTexture(nullptr);
        GetSpriteWorldContext() = SpriteWorldContext();
        GetSpriteWorldContext().frame = [this] { return mFrame; };
        SetSpriteUVMapLoader([this](const std::string& file) {
            mAskedFor = file;
            SpriteUVMap map;
            if (mUVMap) {
                map.image = mUVMap;
                map.texture = &mUVTexture;
            }
            return map;
        });
        mSystem = std::make_unique<SpriteStainsSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
    }
    void TearDown() override
    {
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        mSystem.reset();
        SetSpriteUVMapLoader(nullptr);
        GetSpriteWorldContext() = SpriteWorldContext();
        FreeStainVirtualTextures();
        PhysicsSystemsFixture::TearDown();
    }
    // A w x h UV map, every pixel inside the sprite.
    void UVMap(int w, int h)
    {
        auto image = std::make_shared<kuvo::CArray2D<uint32_t>>(w, h);
        image->Fill(0xFF000000u);
        mUVMap = image;
    }
    // An entity at (kX, kY) with a w x h one-frame sprite drawn from its top-left corner, in the render
    // list, and a stains component on it.
    SpriteStainsComponent* Stained(int w, int h)
    {
        mAnimations.assign(1, as::RectAnimation());
        mAnimations[0].frame_count = 1;
        mAnimations[0].frame_width = w;
        mAnimations[0].frame_height = h;
        mEntity = mEntities->CreateEntity();
        mEntity->SetPosition({kX, kY});
        mSprite = new SpriteComponent();
        mSprite->mSprite = new as::Sprite();
        mSprite->AddAutoDeleter(mSprite->mSprite);
        mSprite->mSprite->SetRectAnimations(&mAnimations);
        // A sprite made from a sprite file names the file; its texture names the image.
        mSprite->mSprite->SetFilename("data/test/stained_sprite.xml");
        mSprite->mSprite->texture = &mSheet;
        mSprite->mSprite->SetPosition(kX, kY);
        mSprite->mRenderList = &mList;
        mSprite->mRenderListHandle = mList.Add(mSprite->mSprite, 1.0f);
        mEntities->AddComponent(mEntity, mSprite, true);
        auto* stains = new SpriteStainsComponent();
        mEntities->AddComponent(mEntity, stains, true);
        mSystem->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<SpriteStainsComponent>()));
        return stains;
    }
    // Moves the clock to the entity's next sampling frame, with its sprite drawn in it.
    void SampleFrame()
    {
        mFrame = ((mFrame / 16) + 1) * 16 + (mEntity->mId & 15);
        mSprite->mSprite->last_drawn_frame = mFrame;
        mSystem->Update(1.0f / 60.0f);
    }
    const SpriteShaderSlot& Slot() const
    {
        for (const SpriteRenderEntry& entry : mList.GetEntries()) {
            if (entry.id == mSprite->mRenderListHandle) {
                return entry.slots[0];
            }
        }
        return mNoSlot;
    }

    std::unique_ptr<SpriteStainsSystem> mSystem;
    SpriteRenderList mList;
    std::vector<as::RectAnimation> mAnimations;
    std::shared_ptr<const kuvo::CArray2D<uint32_t>> mUVMap;
    StainsTexture mUVTexture;
    StainsTexture mSheet{kImage};
    std::string mAskedFor;
    ZEF::Entity* mEntity = nullptr;
    SpriteComponent* mSprite = nullptr;
    int32_t mFrame = 0;
    int32_t mGameFrame = 1000;
    SpriteShaderSlot mNoSlot;
};

TEST_F(SpriteStainsTest, WaterUnderTheSpriteStainsItAndTheFilledPageSwitchesItsEntry)
{
    UVMap(4, 4);
    Fill(static_cast<int32_t>(kX), static_cast<int32_t>(kY), 4, 4, "water");
    SpriteStainsComponent* stains = Stained(4, 4);
    auto* status = new StatusEffectDataComponent();
    mEntities->AddComponent(mEntity, status, true);
    SampleFrame();
    EXPECT_EQ(mAskedFor, "data/generated/sprite_uv_maps/data.test.stained.png");
    ASSERT_NE(stains->mData, nullptr);
    const int32_t water = Material("water");
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(stains->mData->stain_materials.Get(x, y), water) << x << "," << y;
            EXPECT_GT(stains->mData->stain_colors.Get(x, y) >> 24, 0u);
        }
    }
    // The amounts count the stains found before this sample's staining.
    const auto wet = static_cast<size_t>(StatusEffectBitToId(STATUSEFFECT_TYPE::WET));
    ASSERT_GT(status->stain_effects.size(), wet);
    EXPECT_FLOAT_EQ(status->stain_effects[wet], 0.0f);
    EXPECT_EQ(stains->mState, kStainsRequested);
    EXPECT_EQ(Slot().program, kSpriteShaderSlotEmpty) << "not before the page is filled";

    // The update's post-update filled the page; the next update binds it.
    mSprite->mSprite->last_drawn_frame = ++mFrame;
    mSystem->Update(1.0f / 60.0f);
    EXPECT_EQ(stains->mState, kStainsIdle);
    EXPECT_EQ(Slot().program, 8);
    EXPECT_EQ(Slot().tex2, &mUVTexture);
    EXPECT_TRUE(Slot().has_data);
    int32_t x = 0;
    int32_t y = 0;
    GetStainVirtualTexture()->GetPagePosition(stains->mTextureHandle.Page(), x, y);
    EXPECT_FLOAT_EQ(Slot().data[0], 4.0f / 1024.0f);
    EXPECT_FLOAT_EQ(Slot().data[1], 4.0f / 1024.0f);
    EXPECT_FLOAT_EQ(Slot().data[2], static_cast<float>(x) / 1024.0f);
    EXPECT_FLOAT_EQ(Slot().data[3], static_cast<float>(y) / 1024.0f);

    SampleFrame();
    EXPECT_FLOAT_EQ(status->stain_effects[wet], 1.0f);

    // Removing the component gives its page back.
    const VirtualTextureHandle handle = stains->mTextureHandle;
    mEntities->RemoveComponent(mEntity, stains);
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_FALSE(GetStainVirtualTexture()->IsValid(handle));
}

TEST_F(SpriteStainsTest, AMirroredSpriteStainsTheMirroredPixelAndSmallSharesCountForNothing)
{
    // A 10 x 10 frame over a UV map of 10 x 5: only the upper half is the sprite's outline (50 pixels),
    // and the map is never read below it. Water under the sprite's first world column.
    auto image = std::make_shared<kuvo::CArray2D<uint32_t>>(10, 5);
    image->Fill(0xFF000000u);
    mUVMap = image;
    Fill(static_cast<int32_t>(kX) - 9, static_cast<int32_t>(kY), 1, 1, "water");
    SpriteStainsComponent* stains = Stained(10, 10);
    mSprite->mSprite->SetScale(-1.0f, 1.0f);
    mSprite->mSprite->centre_offset = {9.0f, 0.0f}; // drawn leftwards from (kX, kY)
    auto* status = new StatusEffectDataComponent();
    mEntities->AddComponent(mEntity, status, true);
    SampleFrame();
    ASSERT_NE(stains->mData, nullptr);
    EXPECT_EQ(stains->mData->stain_materials.Get(9, 0), Material("water")) << "the mirrored pixel";
    EXPECT_EQ(stains->mData->stain_materials.Get(0, 0), 0);
    const auto wet = static_cast<size_t>(StatusEffectBitToId(STATUSEFFECT_TYPE::WET));
    // The stain reaches the count only in the next sample: 1 of 50 is 2 %, not above it.
    SampleFrame();
    EXPECT_FLOAT_EQ(status->stain_effects[wet], 0.0f);
    Fill(static_cast<int32_t>(kX) - 8, static_cast<int32_t>(kY), 1, 1, "water");
    SampleFrame();
    SampleFrame();
    EXPECT_FLOAT_EQ(status->stain_effects[wet], 2.0f / 50.0f);
}

TEST_F(SpriteStainsTest, AnOffScreenSpriteWaitsForItsPageUntilDrawn)
{
    UVMap(4, 4);
    Fill(static_cast<int32_t>(kX), static_cast<int32_t>(kY), 4, 4, "water");
    SpriteStainsComponent* stains = Stained(4, 4);
    mFrame = 16 + (mEntity->mId & 15);
    mSprite->mSprite->last_drawn_frame = mFrame - 2;
    mSystem->Update(1.0f / 60.0f);
    EXPECT_EQ(stains->mState, kStainsChanged);
    EXPECT_EQ(stains->mTextureHandle, kNoVirtualTexturePage);
    mSprite->mSprite->last_drawn_frame = ++mFrame;
    mSystem->Update(1.0f / 60.0f);
    EXPECT_EQ(stains->mState, kStainsRequested);
    EXPECT_TRUE(GetStainVirtualTexture()->IsValid(stains->mTextureHandle));
}

TEST_F(SpriteStainsTest, ShakingDropsStainsAndStandingStillOrJumpingKeepsThem)
{
    struct Case
    {
        const char* name;
        bool velocity;
        bool damage;
        int dx; // cells moved since the velocity system's last position
        bool drops;
    };
    const Case cases[] = {
        {"neither component", false, false, 0, false}, {"standing still", true, false, 0, false},
        {"moved a cell", true, false, 1, true},        {"jumped 100 cells", true, false, 100, false},
        {"damage model only", false, true, 0, true},
    };
    UVMap(2, 2);
    for (const Case& c : cases) {
        SpriteStainsComponent* stains = Stained(2, 2);
        if (c.velocity) {
            auto* velocity = new VelocityComponent();
            velocity->mPrevPosition = {static_cast<int>(kX) - c.dx, static_cast<int>(kY)};
            mEntities->AddComponent(mEntity, velocity, true);
        }
        if (c.damage) {
            mEntities->AddComponent(mEntity, new DamageModelComponent(), true);
        }
        SampleFrame(); // sets the record up
        stains->mData->stain_colors.Fill(0xFF0000FFu);
        stains->mData->stain_materials.Fill(static_cast<uint16_t>(Material("blood")));
        // Every shaken stain drops this frame.
        stains->stain_shaken_drop_chance_multiplier.value = 100;
        SampleFrame();
        EXPECT_EQ(stains->mData->stain_materials.Get(0, 0) == 0, c.drops) << c.name;
        EXPECT_EQ(stains->mData->stain_colors.Get(1, 1) == 0u, c.drops) << c.name;
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
}

// A stain shaken off a sprite that stands in rock still drips, and the drop meets what it falls on.
TEST_F(SpriteStainsTest, AShakenStainDripsFromATakenCellAndTheDropCollides)
{
    Fill(static_cast<int32_t>(kX) - 4, static_cast<int32_t>(kY) - 4, 8, 8, "rock");
    UVMap(2, 2);
    SpriteStainsComponent* stains = Stained(2, 2);
    mEntities->AddComponent(mEntity, new DamageModelComponent(), true);
    SampleFrame();
    stains->mData->stain_colors.Fill(0xFF0000FFu);
    stains->mData->stain_materials.Fill(static_cast<uint16_t>(Material("blood")));
    stains->stain_shaken_drop_chance_multiplier.value = 100;
    const std::vector<grid::CellParticle>& drops = mWorld->GetGridParticles()->mParticles;
    const size_t before = drops.size();
    SampleFrame();
    ASSERT_EQ(drops.size(), before + 4) << "one drop a stained pixel";
    for (size_t i = before; i < drops.size(); ++i) {
        EXPECT_TRUE(drops[i].mFlags2 & grid::particle_flags2::kCollides);
    }
}

TEST_F(SpriteStainsTest, WithoutUVMapOrItsSpriteNothingIsStained)
{
    Fill(static_cast<int32_t>(kX), static_cast<int32_t>(kY), 4, 4, "water");
    SpriteStainsComponent* stains = Stained(4, 4);
    SampleFrame();
    ASSERT_NE(stains->mData, nullptr) << "the record is made all the same";
    EXPECT_EQ(stains->mData->stain_materials.Get(0, 0), 0);
    EXPECT_EQ(stains->mTextureHandle, kNoVirtualTexturePage);

    UVMap(4, 4);
    SpriteStainsComponent* beyond = Stained(4, 4);
    beyond->sprite_id = 1;
    SampleFrame();
    EXPECT_EQ(beyond->mData, nullptr);
    SpriteStainsComponent* disabled = Stained(4, 4);
    mSprite->mIsEnabled = false;
    SampleFrame();
    EXPECT_EQ(disabled->mData, nullptr);
}

TEST_F(SpriteStainsTest, StainsReadFromASaveAreKeptWhenTheFrameHasAsManyPixels)
{
    // A record as a save gives it: stains, no page colours yet. On dry ground (no cells) nothing new
    // stains, so what is left is what was read.
    UVMap(4, 4);
    for (const int side : {4, 5}) {
        SpriteStainsComponent* stains = Stained(4, 4);
        stains->mData = new SpriteStains();
        stains->mData->stain_colors.SetSize(side, side);
        stains->mData->stain_materials.SetSize(side, side);
        stains->mData->stain_colors[1][2] = 0xFF0000FFu;
        stains->mData->stain_materials[1][2] = static_cast<uint16_t>(Material("blood"));
        SampleFrame();
        EXPECT_EQ(stains->mData->stain_colors.GetWidth(), 4);
        EXPECT_EQ(stains->mData->stain_materials.Get(1, 2) != 0, side == 4) << side;
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
    }
}

TEST_F(SpriteStainsTest, AWetStainShowsTheWetIconAboveTheEntity)
{
    UVMap(4, 4);
    Fill(static_cast<int32_t>(kX), static_cast<int32_t>(kY), 4, 4, "water");
    Stained(4, 4);
    mEntities->AddComponent(mEntity, new StatusEffectDataComponent(), true);
    as::Sprite layer;
    CParticleList particles; // deletes the icons before the layer goes
    SpriteLayers& layers = GetSpriteLayers();
    layers.particle_layer = &layer;
    layers.particles = &particles;
    layers.make_sprite = [](const std::string& file, int, int) {
        auto* sprite = new as::Sprite();
        sprite->name = file;
        return sprite;
    };
    PhysicsContext& view = GetPhysicsContext();
    view.has_camera = true;
    view.camera_w = 400.0f;
    view.camera_h = 400.0f;
    StatusEffectDataSystem statuses(GetGlobalEventManager(), mEntities.get());
    statuses.InitSelf();
    statuses.SetComponentBuffer(
        mEntities->GetComponentBuffer(GetComponentTypeId<StatusEffectDataComponent>()));
    SampleFrame();
    SampleFrame(); // counts the stains of the first
    statuses.Update(1.0f / 60.0f);
    std::vector<std::string> icons;
    for (as::DisplayObjectContainer* child : layer.GetChildren()) {
        icons.push_back(static_cast<as::Sprite*>(child)->name);
    }
    EXPECT_EQ(icons, std::vector<std::string>{"data/ui_gfx/material_indicators/wet.png"});
    particles.Clear();
    layers = SpriteLayers();
}

TEST(SpriteStainsPage, EachPixelAddsItsNeighboursAndIsDividedByTheirAlphas)
{
    // Red opaque in the middle of 3 x 3, a transparent blue neighbour to its right.
    kuvo::CArray2D<uint32_t> stains(3, 3);
    stains[1][1] = 0xFF0000FFu;
    stains[2][1] = 0x00FF0000u;
    kuvo::CArray2D<uint32_t> page;
    SmoothStainColors(stains, page);
    // Middle: red 1 and blue 1 over a weight of 1 (the blue neighbour has no alpha); alpha 1.
    EXPECT_EQ(page.Get(1, 1), 0xFFFF00FFu);
    // The corner (0, 0) has no stained neighbour; the edge pixel (1, 0) has the red one below: its
    // colour halves by the red alpha in the weight.
    EXPECT_EQ(page.Get(0, 0), 0u);
    EXPECT_EQ(page.Get(1, 0), 0x7F00007Fu);
    // (2, 1), the right edge: its own blue, the red to its left; weight 2.
    EXPECT_EQ(page.Get(2, 1), 0x7F7F007Fu);
}

} // namespace
