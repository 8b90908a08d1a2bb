// Explosions through pixel sprites: the grid that finds the sprites over a cell, the rays' reach
// through sprite pixels, and the pixels a blast clears, darkens or spares.

#include "component_updators/explosions/explosion_factory.h"
#include "component_updators/explosions/explosion_sprites.h"
#include "damage_fixture.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "grid/cells/cell_data.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "quiet_blast.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr uint32_t kBoard = 0xFF3050A0u;

class ExplosionSprites : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        GetDamageContext().entities = mEntities.get();
        GetExplosionContext() = ExplosionContext();
        GetPixelSpriteHooks() = {};
        GetPixelSpriteHooks().cells = &mMaterials;
        GetPixelSpriteHooks().listed = [this] { return &mListed; };
    }
    void TearDown() override
    {
        GetPixelSpriteHooks() = {};
        GetExplosionContext() = ExplosionContext();
        mSprites.clear();
        DamageFixture::TearDown();
    }
    // A free w x h block of the material with its top-left pixel at (x, y), in the game world's list.
    PixelSprite& Board(int32_t w, int32_t h, int32_t x, int32_t y, const std::string& material = "wood")
    {
        mSprites.push_back(std::make_unique<PixelSprite>());
        PixelSprite& sprite = *mSprites.back();
        sprite.image_data = std::make_shared<as::SpriteImage>(w, h);
        sprite.image_data->Fill(kBoard);
        // Sized as the sprite makers size it: by its texture.
        sprite.texture_size = {static_cast<float>(w), static_cast<float>(h)};
        sprite.SetPosition(static_cast<float>(x), static_cast<float>(y));
        sprite.SetMaterial(material);
        mListed.push_back(&sprite);
        return sprite;
    }
    static uint32_t PixelOver(PixelSprite& sprite, int32_t x, int32_t y)
    {
        const uint32_t* pixel = PixelSpritePixelOverCell(sprite, x, y);
        return pixel ? *pixel : 0;
    }
    // A quiet blast that hurts and throws nothing either.
    static ConfigExplosion Blast(float radius)
    {
        ConfigExplosion c = QuietBlast(radius);
        c.damage_mortals = false;
        c.physics_throw_enabled = false;
        return c;
    }
    int32_t Hp(const std::string& material) { return mMaterials.GetCellData(material)->hp; }

    std::vector<std::unique_ptr<PixelSprite>> mSprites;
    std::vector<PixelSprite*> mListed;
};

TEST_F(ExplosionSprites, TheGridFindsEachSpriteOverItsCellsOnEitherSideOfTheCentre)
{
    // Outer radius 28: the grid reaches 60 pixels to each side, in 7 squares a row.
    PixelSprite& below_right = Board(1, 1, 215, 215); // the far corner of the square right of the centre
    PixelSprite& above_left = Board(1, 1, 184, 184);
    PixelSprite& far = Board(2, 2, 300, 200);
    std::vector<PixelSprite*> sprites{&below_right, &above_left, &far};
    PixelSpriteGrid grid;
    grid.Build({200.5f, 200.5f}, 28.0f, sprites);
    EXPECT_EQ(grid.Reach(), 60);
    EXPECT_EQ(grid.Side(), 7);
    for (PixelSprite* sprite : {&below_right, &above_left}) {
        const int32_t x = static_cast<int32_t>(sprite->GetPosition().x);
        const int32_t y = static_cast<int32_t>(sprite->GetPosition().y);
        const std::vector<PixelSprite*>* found = grid.SpritesAt(x, y);
        ASSERT_NE(found, nullptr) << x << "," << y;
        EXPECT_NE(std::find(found->begin(), found->end(), sprite), found->end()) << x << "," << y;
    }
    EXPECT_EQ(grid.SpritesAt(300, 200), nullptr) << "beyond the grid";
    EXPECT_EQ(grid.SpritesAt(100, 100), nullptr);
}

TEST_F(ExplosionSprites, ASpriteRayPaysEachPixelsHpAndStopsAtThePixelItCannotPay)
{
    const int32_t wood = Hp("wood");
    std::vector<PixelSprite*> sprites{&Board(10, 3, 110, 99)};
    PixelSpriteGrid grid;
    grid.Build({100.5f, 100.5f}, 30.0f, sprites);
    auto ray = [&](const std::vector<PixelSprite*>& list, int32_t energy) {
        return CastPixelSpriteRay(list, grid, mMaterials, energy, 5, {100.5f, 100.5f}, {130.5f, 100.5f});
    };
    // Two and a half pixels' worth: the third pixel (x 112) is half paid; the reach ends a step before.
    const PixelSpriteRayHit short_ray = ray(sprites, wood * 5 / 2);
    EXPECT_FLOAT_EQ(short_ray.fraction, 0.5f);
    EXPECT_NEAR(short_ray.reach, 11.0f * 11.0f, 0.01f);
    const PixelSpriteRayHit through = ray(sprites, wood * 100);
    EXPECT_NEAR(through.reach, 900.0f, 0.01f);
    EXPECT_EQ(through.fraction, 0.0f);
    EXPECT_EQ(ray({}, wood * 100).reach, 0.0f) << "no sprites";

    // A pixel too durable to destroy stops the ray with energy to spare.
    mListed.clear();
    std::vector<PixelSprite*> rock{&Board(10, 3, 110, 99, "rock")};
    grid.Build({100.5f, 100.5f}, 30.0f, rock);
    const PixelSpriteRayHit wall = ray(rock, Hp("rock") * 100);
    EXPECT_NEAR(wall.reach, 9.0f * 9.0f, 0.01f);
    EXPECT_EQ(wall.fraction, 0.0f);
}

TEST_F(ExplosionSprites, ABlastClearsTheSpritePixelsInItsReachDarkensTheRingAndSparesWhatIsSheltered)
{
    // A 60 x 40 board round the blast, so that the hole does not cut it apart; one rock cell lies
    // under it 3 pixels left of the centre.
    PixelSprite& board = Board(60, 40, 170, 180);
    mWorld->CreateCell(197, 200, Material("rock"), true);
    ConfigExplosion c = Blast(10.0f);
    c.max_durability_to_destroy = 5;
    c.stains_radius = 8.0f;
    DoExplosionNow(c, {200.5f, 200.5f}, nullptr);
    EXPECT_EQ(PixelOver(board, 200, 200), 0u) << "the centre";
    EXPECT_EQ(PixelOver(board, 206, 201), 0u);
    EXPECT_EQ(PixelOver(board, 197, 200), kBoard) << "over a cell";
    EXPECT_NE(PixelOver(board, 193, 200), 0u) << "behind the rock cell on its ray";
    const uint32_t ring = PixelOver(board, 214, 200);
    EXPECT_NE(ring, 0u);
    EXPECT_NE(ring, kBoard) << "darkened in the ring out to 18";
    EXPECT_EQ(PixelOver(board, 225, 200), kBoard) << "beyond the ring";
    EXPECT_FALSE(board.mEmptied);

    int32_t puffs = 0;
    for (const grid::CellParticle& p : mWorld->GetGridParticles()->mParticles) {
        puffs += p.mMaterial == Material("wood") ? 1 : 0;
    }
    EXPECT_GT(puffs, 100) << "each cleared pixel puffs out as its material";
}

TEST_F(ExplosionSprites, OnlyAnExplosionWithSpritesEnabledCarvesAndADiggerOnlyDiggableOnes)
{
    struct Case
    {
        bool enabled;
        bool digger;
        bool diggable;
        bool carved;
    };
    const Case cases[] = {{true, false, false, true},
                          {false, false, true, false},
                          {true, true, false, false},
                          {true, true, true, true}};
    for (const Case& k : cases) {
        mListed.clear();
        PixelSprite& board = Board(30, 30, 185, 185);
        board.mDiggable = k.diggable;
        ConfigExplosion c = Blast(8.0f);
        c.pixel_sprites_enabled = k.enabled;
        c.is_digger = k.digger;
        DoExplosionNow(c, {200.5f, 200.5f}, nullptr);
        EXPECT_EQ(PixelOver(board, 200, 200) == 0u, k.carved)
            << k.enabled << " " << k.digger << " " << k.diggable;
    }
}

} // namespace
