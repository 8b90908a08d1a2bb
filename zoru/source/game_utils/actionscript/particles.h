#pragma once
// Sprite particles: a CParticle drives an ordinary sprite of the display tree for a limited lifetime
// (moves, spins, scales and fades it) and deletes it with itself when the lifetime is over. Drivers
// live in a CParticleList, which updates them once per frame and deletes the finished ones.
//
//     auto* sprite = as::LoadSprite("data/particles/spark.png");
//     layer->AddChild(sprite);
//     CParticle* p = particles.AddParticle(new CParticle(sprite));
//     p->lifetime = 0.5f;
//     p->velocity = {0.0f, -40.0f};

#include "utils/math/vector2.h"

#include <vector>

namespace as {
class Sprite;
}

class CParticle;

class IParticleModifier
{
public:
    virtual ~IParticleModifier() = default;
    // Whether the particle deletes the modifier with itself.
    virtual bool IsOwned() = 0;
    virtual void Apply(CParticle* particle, float dt) = 0;
};

class CParticle
{
public:
    // Runs Update(0) once, so the sprite shows at once (and a null sprite makes the particle dead).
    explicit CParticle(as::Sprite* sprite_);
    CParticle(const CParticle&) = delete;
    CParticle& operator=(const CParticle&) = delete;
    // Deletes the sprite (when owns_sprite) and the owned modifiers.
    virtual ~CParticle();

    // One step: the delay, ageing, colour, rotation, scale, position, velocity and the modifiers.
    // True when the particle was processed this frame.
    virtual bool Update(float dt);

    // Appends a modifier, applied after the particle's own step; owned when its IsOwned says so.
    void AddModifier(IParticleModifier* modifier);

    as::Sprite* sprite;
    bool dead = false;
    float delay = 0.0f;
    float age = 0.0f;
    float color_rates[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float lifetime = 1.0f;
    kuvo::math::CVector2<float> velocity{0.0f, 0.0f};
    float rotation_speed = 0.0f;
    kuvo::math::CVector2<float> scale_speed{0.0f, 0.0f};
    bool owns_sprite = true;
    kuvo::math::CVector2<float> gravity{0.0f, 0.0f};
    float drag = 0.0f;
    bool disabled = false;
    bool align_to_velocity = false;
    std::vector<IParticleModifier*> modifiers;

private:
    bool Step(float dt);
};

class CParticleList
{
public:
    CParticleList() = default;
    CParticleList(const CParticleList&) = delete;
    CParticleList& operator=(const CParticleList&) = delete;
    ~CParticleList() { Clear(); }

    // Takes ownership; returns the particle.
    CParticle* AddParticle(CParticle* particle);
    // Updates every particle and deletes the dead ones at once, moving the last particle into the
    // freed slot (so the order changes when one dies).
    void Update(float dt);
    void Clear();
    const std::vector<CParticle*>& GetParticles() const { return mParticles; }

private:
    std::vector<CParticle*> mParticles;
};
