/*
 * Advances particles by a time step and frees those that have died. A step counts down the delay,
 * ages the particle, changes the sprite, then the velocity, and runs the modifiers last. It only
 * marks death with a flag; the list reads that flag after the update and deletes the particle.
 */
#include "game_utils/actionscript/particles.h"

#include "game_utils/actionscript/sprite.h"

#include <algorithm>
#include <cmath>

namespace {

void SetMatrixAngle(as::Sprite* sprite, float angle)
{
    sprite->xform.rotation.SetAngle(angle);
}

} // namespace

CParticle::CParticle(as::Sprite* sprite_) : sprite(sprite_)
{
    Step(0.0f);
}

CParticle::~CParticle()
{
    if (owns_sprite && sprite != nullptr) {
        delete sprite;
    }
    for (IParticleModifier* modifier : modifiers) {
        if (modifier != nullptr && modifier->IsOwned()) {
            delete modifier;
        }
    }
}

void CParticle::AddModifier(IParticleModifier* modifier)
{
    modifiers.push_back(modifier);
}

bool CParticle::Update(float dt)
{
    return Step(dt);
}

bool CParticle::Step(float dt)
{
    if (disabled) {
        return false;
    }
    if (sprite == nullptr) {
        dead = true;
        return false;
    }
    // The step that uses up the delay ages by the whole dt: delay 0.05 and dt 0.1 give age 0.1. A
    // running delay leaves the sprite's visibility alone, whereas a negative age hides it.
    delay -= dt;
    if (delay > 0.0f) {
        return false;
    }
    age += dt;
    if (age < 0.0f) {
        sprite->visible = false;
        return false;
    }
    sprite->visible = true;
    // A dying particle still completes this step, modifiers included.
    if (age >= lifetime) {
        dead = true;
    }
    for (int i = 0; i < 4; ++i) {
        const float channel = sprite->color[static_cast<std::size_t>(i)] + color_rates[i] * dt;
        sprite->color[static_cast<std::size_t>(i)] = std::max(0.0f, std::min(1.0f, channel));
    }
    const float angle = sprite->GetRotation() + rotation_speed * dt;
    SetMatrixAngle(sprite, angle);
    sprite->SetScale(sprite->GetScaleX() + scale_speed.x * dt, sprite->GetScaleY() + scale_speed.y * dt);
    if (align_to_velocity) {
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
        float direction = 0.0f;
        if (speed != 0.0f) {
            direction = static_cast<float>(
                std::atan2(static_cast<double>(velocity.y / speed), static_cast<double>(velocity.x / speed)));
        }
        // Replaces the spin set above. Velocity (0, 5) gives direction 1.5708 and so angle 0, the
        // heading of an unrotated sprite; at rest the direction counts as 0, which avoids dividing
        // by zero.
        SetMatrixAngle(sprite, direction - 1.5707964f);
    }
    const kuvo::math::CVector2<float> position = sprite->GetPosition();
    // Moves with the velocity from before this step's gravity: from rest with gravity 100 and dt
    // 0.1 the particle stays put now, and the new velocity of 10 moves it by 1 next step.
    sprite->MoveTo(position.x + velocity.x * dt, position.y + velocity.y * dt);
    velocity.x += gravity.x * dt;
    velocity.y += gravity.y * dt;
    velocity.x -= velocity.x * drag * dt;
    velocity.y -= velocity.y * drag * dt;
    // By index: a modifier may append to the list while it is applied.
    for (std::size_t i = 0; i < modifiers.size(); ++i) {
        if (modifiers[i] != nullptr) {
            modifiers[i]->Apply(this, dt);
        }
    }
    return true;
}

CParticle* CParticleList::AddParticle(CParticle* particle)
{
    mParticles.push_back(particle);
    return particle;
}

void CParticleList::Update(float dt)
{
    std::size_t i = 0;
    while (i < mParticles.size()) {
        CParticle* particle = mParticles[i];
        particle->Update(dt);
        if (!particle->dead) {
            ++i;
            continue;
        }
        delete particle;
        // The index stays, so the particle moved into this slot is updated in the same pass.
        mParticles[i] = mParticles.back();
        mParticles.pop_back();
    }
}

void CParticleList::Clear()
{
    std::vector<CParticle*> doomed;
    doomed.swap(mParticles);
    for (CParticle* particle : doomed) {
        delete particle;
    }
}
