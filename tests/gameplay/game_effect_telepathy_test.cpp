// Telepathy: a player's eyes over the creatures near the view that the fog of war still hides.

#include "component_updators/explosions/game_effect_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/projectiles/hitbox_component.h"
#include "damage_fixture.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "grid/files/world_sim.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <utility>

namespace {

class TelepathyTest : public DamageFixture
{
protected:
    void SetUp() override
    {
        DamageFixture::SetUp();
        GetSpriteWorldContext().world_sim = &mFog;
        SpriteLayers& layers = GetSpriteLayers();
        layers = SpriteLayers();
        layers.particles = &mParticles;
        layers.particle_layer = &mLayer;
        layers.make_sprite = [this](const std::string& file, int, int) {
            mFiles.push_back(file);
            return new as::Sprite();
        };
        PhysicsContext& view = GetPhysicsContext();
        view.has_camera = true;
        view.camera_x = 0.0f;
        view.camera_y = 0.0f;
        view.camera_w = 200.0f;
        view.camera_h = 150.0f;
    }
    void TearDown() override
    {
        mParticles.Clear();
        GetSpriteLayers() = SpriteLayers();
        GetSpriteWorldContext() = SpriteWorldContext();
        GetPhysicsContext().has_camera = false;
        DamageFixture::TearDown();
    }
    // A mortal creature with a genome; the fog over it as given (255 is the dark of a new map).
    ZEF::Entity* Creature(Vec2 at, uint8_t fog, bool genome = true)
    {
        ZEF::Entity* creature = Mortal(1.0f, "mortal", at);
        if (genome) {
            mEntities->AddComponent(creature, new GenomeDataComponent(), true);
        }
        *mFog.GetCellAt(at) = fog;
        return creature;
    }
    // Where this tick's eyes were put, in the order they were made.
    std::vector<std::pair<float, float>> Eyes() const
    {
        std::vector<std::pair<float, float>> at;
        for (const CParticle* particle : mParticles.GetParticles()) {
            at.emplace_back(particle->sprite->GetPosition().x, particle->sprite->GetPosition().y);
        }
        std::sort(at.begin(), at.end());
        return at;
    }

    grid::WorldSim mFog{0, 64, 64}; // 32-cell blocks, the world's origin in the middle
    CParticleList mParticles;
    as::Sprite mLayer;
    std::vector<std::string> mFiles;
};

TEST_F(TelepathyTest, APlayerSeesAnEyeOverEachCreatureNearTheViewThatIsStillDark)
{
    ZEF::Entity* player = Mortal(4.0f, "player_unit", {100.5f, 100.5f});
    ZEF::Entity* boxed = Creature({50.5f, 60.5f}, 255);
    auto* box = new HitboxComponent();
    box->aabb_min_x = -4.0f;
    box->aabb_max_x = 6.0f;
    box->aabb_min_y = -10.0f;
    mEntities->AddComponent(boxed, box, true);
    Creature({220.0f, 100.0f}, 201);              // in the margin right of the view, barely dark
    Creature({150.0f, 40.0f}, 100);               // explored
    Creature({180.0f, 10.0f}, 200);               // 200 counts as seen
    Creature({130.0f, 140.0f}, 255, false);       // no genome: not a creature
    Creature({240.0f, 100.0f}, 255);              // beyond the margin of 32
    *mFog.GetCellAt(player->GetPosition()) = 255; // the player in the dark sees no eye over itself
    mEntities->AddTag(player, "mortal");
    mEntities->AddComponent(player, new GenomeDataComponent(), true);

    TickTelepathy(*mEntities, player);
    // Over a hit box: its middle, 8 above its top; without one, at the creature itself.
    EXPECT_EQ(Eyes(), (std::vector<std::pair<float, float>>{{51.5f, 42.5f}, {220.0f, 100.0f}}));
    EXPECT_EQ(mFiles, (std::vector<std::string>(2, "data/particles/eye.xml")));

    // Only a player has the sight, and only with a view and a fog map.
    mParticles.Clear();
    TickTelepathy(*mEntities, boxed);
    GetPhysicsContext().has_camera = false;
    TickTelepathy(*mEntities, player);
    GetPhysicsContext().has_camera = true;
    GetSpriteWorldContext().world_sim = nullptr;
    TickTelepathy(*mEntities, player);
    EXPECT_TRUE(mParticles.GetParticles().empty());
}

} // namespace
