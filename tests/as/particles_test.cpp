/*
 * Follows particles that each move, fade and age one sprite, alone and in a list that removes them
 * when their lifetime is over. An Update first waits out the delay, then ages the particle, and
 * its result tells whether the particle was active in that step. Much of the code is about
 * ownership: a particle normally deletes its sprite, and a modifier says itself whether it may be
 * deleted, so the helper classes count destructor calls.
 */
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using as::Sprite;

// Counts destructions through a pointer, since the sprite is gone when the test looks. The counter
// has to outlive the sprite.
class MortalSprite : public Sprite
{
public:
    explicit MortalSprite(int* deaths_) : deaths(deaths_) {}
    ~MortalSprite() override { ++*deaths; }
    int* deaths;
};

class CountingModifier : public IParticleModifier
{
public:
    CountingModifier(bool owned_, int* deaths_) : owned(owned_), deaths(deaths_) {}
    ~CountingModifier() override { ++*deaths; }
    // The answer decides whether the particle deletes the modifier when it is destroyed itself.
    bool IsOwned() override { return owned; }
    void Apply(CParticle* /*particle*/, float /*dt*/) override { ++applied; }
    bool owned;
    int* deaths;
    int applied = 0;
};

TEST(SpriteParticles, ConstructionShowsTheSpriteWithItsColourClamped)
{
    Sprite layer;
    auto* sprite = new Sprite();
    layer.AddChild(sprite);
    sprite->visible = false;
    sprite->color = {1.5f, 0.5f, -0.2f, 1.0f};
    CParticle particle(sprite);
    EXPECT_TRUE(sprite->visible);
    EXPECT_EQ(sprite->color, (std::vector<float>{1.0f, 0.5f, 0.0f, 1.0f}));
    // The layer holds this sprite as its child, so the particle is told to leave it alive when it
    // goes out of scope.
    particle.owns_sprite = false;

    // A particle without a sprite is dead from the start and needs no Update to find out.
    CParticle empty(nullptr);
    EXPECT_TRUE(empty.dead);
}

TEST(SpriteParticles, DelayThenAgeWithTheWholeStep)
{
    auto* sprite = new Sprite();
    CParticle particle(sprite);
    particle.delay = 0.5f;
    sprite->SetPosition(1.0f, 1.0f);
    particle.velocity = {10.0f, 0.0f};
    EXPECT_FALSE(particle.Update(0.2f));
    EXPECT_FALSE(particle.Update(0.2f));
    EXPECT_EQ(sprite->GetX(), 1.0f);
    // The delay goes 0.5, 0.3, 0.1 and runs out in the third step. The age then grows by the whole
    // 0.2, not by the 0.1 left over.
    EXPECT_TRUE(particle.Update(0.2f));
    EXPECT_FLOAT_EQ(particle.age, 0.2f);
}

TEST(SpriteParticles, NegativeAgeHidesTheSprite)
{
    auto* sprite = new Sprite();
    CParticle particle(sprite);
    // A negative age is a second way to wait, and it hides the sprite, unlike the delay test
    // above, which checks only that the sprite stands still. It goes to -0.3 and then to 0.1,
    // where the sprite shows again.
    particle.age = -0.5f;
    EXPECT_FALSE(particle.Update(0.2f));
    EXPECT_FALSE(sprite->visible);
    EXPECT_TRUE(particle.Update(0.4f));
    EXPECT_TRUE(sprite->visible);
}

TEST(SpriteParticles, MotionGravityDragAndFading)
{
    auto* sprite = new Sprite();
    CParticle particle(sprite);
    particle.velocity = {10.0f, 0.0f};
    particle.gravity = {0.0f, 100.0f};
    particle.drag = 0.5f;
    particle.color_rates[3] = -2.0f;
    sprite->color[3] = 0.5f;
    particle.scale_speed = {1.0f, 0.0f};
    particle.rotation_speed = 1.0f;
    EXPECT_TRUE(particle.Update(0.1f));
    EXPECT_FLOAT_EQ(sprite->GetX(), 1.0f);
    // Still 0 because the move uses the velocity from before this step's gravity.
    EXPECT_FLOAT_EQ(sprite->GetY(), 0.0f);
    EXPECT_FLOAT_EQ(particle.velocity.x, 9.5f);
    // Gravity adds 100 * 0.1 = 10 and drag then takes the factor 1 - 0.5 * 0.1 = 0.95, giving 9.5.
    // Drag before gravity would leave 10 here.
    EXPECT_FLOAT_EQ(particle.velocity.y, 9.5f);
    EXPECT_FLOAT_EQ(sprite->GetScaleX(), 1.1f);
    EXPECT_NEAR(sprite->GetRotation(), 0.1f, 1e-6f);
    particle.Update(0.3f);
    // Alpha went from 0.5 to 0.3 in the first step, and 0.3 - 2 * 0.3 is below zero, so it is
    // limited to 0.
    EXPECT_EQ(sprite->color[3], 0.0f);
}

TEST(SpriteParticles, AlignToVelocity)
{
    struct Case
    {
        float vx;
        float vy;
        float angle;
    };
    // The angle is the direction of travel less a quarter turn, so moving along positive y gives
    // 0. A particle at rest gets the same angle as one moving along positive x, and a step of zero
    // time still turns the sprite.
    for (const Case c : {Case{0, 0, -1.5707964f}, Case{1, 0, -1.5707964f}, Case{0, 1, 0.0f}}) {
        auto* sprite = new Sprite();
        CParticle particle(sprite);
        particle.align_to_velocity = true;
        particle.velocity = {c.vx, c.vy};
        particle.Update(0.0f);
        EXPECT_NEAR(sprite->GetRotation(), c.angle, 1e-6f) << c.vx << "," << c.vy;
    }
}

TEST(SpriteParticles, ListDeletesTheDeadAtOnceAndMovesTheLastIn)
{
    int deaths = 0;
    Sprite layer;
    CParticleList list;
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 3; ++i) {
        sprites.push_back(new MortalSprite(&deaths));
        layer.AddChild(sprites.back());
    }
    CParticle* a = list.AddParticle(new CParticle(sprites[0]));
    CParticle* b = list.AddParticle(new CParticle(sprites[1]));
    CParticle* c = list.AddParticle(new CParticle(sprites[2]));
    a->lifetime = 0.5f;
    // The first particle passes its lifetime of 0.5 and is deleted with its sprite, which also
    // leaves the layer. The last particle takes its slot and must still be updated in this same
    // pass. The pointer a is not valid after this line.
    list.Update(0.6f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(layer.GetChildren().size(), 2u);
    EXPECT_EQ(list.GetParticles(), (std::vector<CParticle*>{c, b}));
    EXPECT_FLOAT_EQ(c->age, 0.6f); // updated once
    list.Update(0.6f);             // lifetime 1: both die in this update
    EXPECT_TRUE(list.GetParticles().empty());
    EXPECT_EQ(deaths, 3);
}

TEST(SpriteParticles, OwnershipOfSpriteAndModifiers)
{
    int sprite_deaths = 0;
    int modifier_deaths = 0;
    auto* sprite = new MortalSprite(&sprite_deaths);
    // Lives outside the block, so its own destructor cannot run before the counts are checked.
    CountingModifier kept(false, &modifier_deaths);
    {
        CParticle particle(sprite);
        particle.owns_sprite = false;
        particle.AddModifier(&kept);
        particle.AddModifier(new CountingModifier(true, &modifier_deaths));
        particle.Update(0.1f);
        EXPECT_EQ(kept.applied, 1);
        // A disabled particle returns false and does not run its modifiers, so the count stays at
        // 1.
        particle.disabled = true;
        EXPECT_FALSE(particle.Update(0.1f));
        EXPECT_EQ(kept.applied, 1);
    }
    EXPECT_EQ(sprite_deaths, 0);
    EXPECT_EQ(modifier_deaths, 1); // only the owned one
    delete sprite;
}

} // namespace
