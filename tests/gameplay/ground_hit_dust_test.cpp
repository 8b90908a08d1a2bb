// Dust from the powder of a rectangle, and the ground damage of a landing.

#include "components/player/character_data_component.h"
#include "gameplay_utils/services/ground_hit_dust.h"
#include "grid/core/image_map.h"
#include "grid/particles/grid_particles.h"
#include "physics_systems_fixture.h"

#include <gtest/gtest.h>

namespace {

class GroundHitDustTest : public PhysicsSystemsFixture
{
protected:
    size_t Particles() { return mWorld->GetGridParticles()->mParticles.size(); }
    grid::ICell* Cell(int32_t x, int32_t y) { return mWorld->GetChunkMap()->GetCell(x, y); }
};

TEST_F(GroundHitDustTest, OnlyPowderThrowsUpDustAndAnEmptyRectangleNothing)
{
    Fill(100, 200, 6, 2, "sand");
    Fill(106, 200, 6, 2, "water");
    // Taken after the ground is filled, so the checks compare against whatever particles exist by
    // then.
    const size_t before = Particles();
    // Both 100 and 100.9 fall in column 100, and the right edge is exclusive, so no column is left
    // even though the rectangle is two rows high.
    KickUpCellsInRect(*mWorld, {100.0f, 200.0f, 100.9f, 202.0f}, {-1.0f, -2.0f, 1.0f, -1.0f}, 1.0f, 0, 0,
                      nullptr);
    EXPECT_EQ(Particles(), before) << "a rectangle no column wide";
    // Columns 100 to 111 take in both materials. The sand is 6 by 2 cells, and with 1.0f as the
    // fourth argument each of them throws a particle: 12 in all.
    KickUpCellsInRect(*mWorld, {100.0f, 200.0f, 112.0f, 202.0f}, {-1.0f, -2.0f, 1.0f, -1.0f}, 1.0f, 0, 0,
                      nullptr);
    ASSERT_EQ(Particles(), before + 12) << "one particle per sand cell, none from water";
    const grid::CellParticle& dust = mWorld->GetGridParticles()->mParticles.back();
    // The vertical speed is drawn between the second and fourth numbers of the velocity box, here
    // -2 and -1, which is upwards.
    EXPECT_GE(dust.mVelY, -2.0f);
    EXPECT_LE(dust.mVelY, -1.0f);
    EXPECT_NE(Cell(100, 200), nullptr) << "dust leaves the ground in place";
}

TEST_F(GroundHitDustTest, GroundDamageNeedsDestroyGroundAndCrumblesWeakPowder)
{
    Fill(100, 200, 4, 1, "sand");
    for (int32_t x = 100; x < 104; ++x) {
        // Two weak and two strong cells side by side. The damage range is 5 to 5, so the result is
        // fixed: 3 - 5 falls below one and the cell goes, 100 - 5 leaves 95.
        Cell(x, 200)->SetHp(x < 102 ? 3 : 100);
    }
    CharacterDataComponent settings;
    settings.destroy_ground = 0.0f;
    KickUpCellsInRect(*mWorld, {100.0f, 200.0f, 104.0f, 201.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 5, 5,
                      &settings);
    EXPECT_EQ(Cell(100, 200)->GetHp(), 3) << "destroy_ground 0 damages nothing";
    // The same call is repeated with just this setting changed, so the damage can be put down to
    // it alone.
    settings.destroy_ground = 1.0f;
    KickUpCellsInRect(*mWorld, {100.0f, 200.0f, 104.0f, 201.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 5, 5,
                      &settings);
    EXPECT_EQ(Cell(100, 200), nullptr) << "below one hit point the cell turns to air";
    ASSERT_NE(Cell(103, 200), nullptr);
    EXPECT_EQ(Cell(103, 200)->GetHp(), 95);
}

// A landing with body pushes on shoves a loose body under it upwards at the cell it hits; a static body
// and a landing without pushes stay still.
TEST_F(GroundHitDustTest, PushesOnlyLooseBodiesAndOnlyWhenAsked)
{
    grid::IntMap mask(6, 4);
    mask.Fill(1);
    b2Body* loose = mBodies->CreatePhysicsBody(100, 200, mask, Material("wood"), true, nullptr);
    b2Body* fixed = mBodies->CreatePhysicsBody(120, 200, mask, Material("wood"), true, nullptr);
    ASSERT_NE(loose, nullptr);
    ASSERT_NE(fixed, nullptr);
    // Both bodies are created the same way and differ in type from here on, so the different
    // outcome below comes from the type.
    fixed->SetType(b2_staticBody);
    CharacterDataComponent settings;
    // Keeps the landing from damaging cells, so the bodies' own cells stay whole while their
    // velocities are compared.
    settings.destroy_ground = 0.0f;
    const DustRect rect{100.0f, 200.0f, 126.0f, 202.0f};
    // Both vertical bounds are 10, which points down, yet the loose body is expected to end with a
    // negative y velocity: the push runs against the direction of the landing.
    const DustVelocityBox velocity{0.0f, 10.0f, 0.0f, 10.0f};
    KickUpCellsInRect(*mWorld, rect, velocity, 0.0f, 0, 0, &settings);
    EXPECT_EQ(loose->GetLinearVelocity().y, 0.0f) << "pushes are off unless the settings ask";
    // The first call passed settings too, so having settings is not enough; this flag has to be
    // set as well.
    settings.eff_hg_update_box2d = true;
    KickUpCellsInRect(*mWorld, rect, velocity, 0.0f, 0, 0, &settings);
    EXPECT_LT(loose->GetLinearVelocity().y, 0.0f) << "pushed up";
    EXPECT_EQ(fixed->GetLinearVelocity().y, 0.0f);
}

} // namespace
