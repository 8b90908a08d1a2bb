/*
 * Makes the smoke puffs of a burst, scaling their number, lifetime and speed by the strength, and
 * hands each to the layer as a particle.
 */
#include "component_updators/explosions/explosion_smoke.h"

#include "game_utils/actionscript/particles.h"
#include "gameplay_utils/sprites/world_sprites.h"

#include <cmath>

namespace {

constexpr float kSmokeTwoPi = 6.2831853071795864f;
constexpr float kSmokeDamping = 0.95f; // per second
constexpr float kSmokeRise = -100.0f;  // pixels per second squared, upwards

} // namespace

int SpawnSmokeBurst(ParticleEffects& layer, const kuvo::math::CVector2<float>& position, float strength,
                    grid::GridRandomUtility& random, const SmokePuffMaker& make_puff)
{
    // Truncated: strength 1.5 gives 15 puffs 24 degrees apart, while a strength below 0.1 gives
    // none.
    const int count = static_cast<int>(strength * 10.0f);
    int made = 0;
    for (int i = 0; i < count; ++i) {
        as::Sprite* sprite = make_puff ? make_puff() : layer.CreateSmokeSprite();
        if (!sprite) {
            continue;
        }
        const float lifetime = random.RandomFloat(0.25f, 0.75f) * strength;
        sprite->SetPosition(position.x, position.y);
        // Sine drives x and cosine y, so pi points straight up and the random range lies around
        // it. Spacing uses the planned count, so a skipped puff leaves a gap.
        const float angle = count >= 11 ? static_cast<float>(i) / static_cast<float>(count) * kSmokeTwoPi
                                        : random.RandomFloat(1.7f, 4.8415f);
        const float speed = random.RandomFloat(0.75f, 1.0f) * 100.0f * strength;
        auto* particle = new CParticle(sprite);
        particle->lifetime = lifetime;
        particle->velocity = {std::sin(angle) * speed, std::cos(angle) * speed};
        particle->rotation_speed = random.RandomFloat(-1.0f, 1.0f);
        particle->drag = kSmokeDamping;
        particle->gravity = {0.0f, kSmokeRise};
        // Takes one full unit off the channel over the lifetime: 0.5 seconds gives -2 per second.
        particle->color_rates[3] = lifetime > 0.0f ? -1.0f / lifetime : 0.0f;
        layer.AddParticle(particle);
        ++made;
    }
    return made;
}
