#pragma once
// grid::CSolidCellCollisionListener: how bodies built from cells react to their own impacts, by
// their material: a crackable material grows a crack, an explosive one blows up, a splashing one
// throws particles of another material, a converting one falls apart into loose cells. One shared
// instance hangs off every bridge whose material asks for a reaction; the contact processing calls it
// on the main thread after the step.
//
// Cracks (entity files), explosions and the conversion of a body into loose cells belong to layers
// above or beside this one; they go through IImpactEffects, which the game installs (a recording
// stand-in until then). Splash particles are made by the cell world's particles directly.

#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/box2d_converts.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ConfigExplosion;
class GridParticles;

namespace grid {

class CellData;
class PhysicsBridge;

inline constexpr const char* kCrackEntityFile = "data/entities/misc/crack.xml";

class IImpactEffects
{
public:
    virtual ~IImpactEffects() = default;
    // Loads the crack entity file at (x, y) and points its electricity's average direction at dir.
    virtual void SpawnCrack(const char* file, float x, float y, float dir_x, float dir_y) = 0;
    // Queues an explosion with the settings (the caller's copy).
    virtual void Explode(const ConfigExplosion& settings, float x, float y) = 0;
    // Replaces every cell of the body by a loose cell of the material and releases the body.
    virtual void ConvertBody(b2Body* body, int32_t material) = 0;
};

// Keeps every request, for tests and until the game installs its own effects.
class RecordingImpactEffects : public IImpactEffects
{
public:
    struct Crack
    {
        float x, y, dir_x, dir_y;
    };
    struct Explosion
    {
        float radius;
        bool never_cache;
        float x, y;
    };
    struct Conversion
    {
        b2Body* body;
        int32_t material;
    };
    void SpawnCrack(const char* file, float x, float y, float dir_x, float dir_y) override;
    void Explode(const ConfigExplosion& settings, float x, float y) override;
    void ConvertBody(b2Body* body, int32_t material) override;

    std::vector<Crack> cracks;
    std::vector<Explosion> explosions;
    std::vector<Conversion> conversions;
};

class CSolidCellCollisionListener : public PhysicsCollisionListener
{
public:
    void OnCollision(const PhysicsContactRecord& record) override;
    // `side` names the body's side of the contact; with the frame and the place it keys the reaction's
    // own random stream.
    void OnBodyImpact(const PhysicsContactRecord& record, b2Body* body, b2Body* other,
                      const Box2DPoint& velocity, std::string_view side);

    // Null effects or particles leave those reactions out.
    void SetEffects(IImpactEffects* effects) { mEffects = effects; }
    void SetGridParticles(GridParticles* particles) { mParticles = particles; }

    void CrackOnImpact(b2Body* body, PhysicsBridge* bridge, const Box2DPoint& velocity,
                       const Box2DPoint& point);
    void ExplodeOnImpact(b2Body* body, PhysicsBridge* bridge, const Box2DPoint& velocity,
                         const Box2DPoint& point);
    void SplashOnImpact(b2Body* body, PhysicsBridge* bridge, const Box2DPoint& velocity,
                        const Box2DPoint& point);
    void ConvertOnImpact(b2Body* body, PhysicsBridge* bridge, const Box2DPoint& velocity,
                         const Box2DPoint& point);
    // Returns the number of particles made.
    int32_t SpawnImpactSplash(const kuvo::math::CVector2<float>& start,
                              const kuvo::math::CVector2<float>& velocity, int32_t cell_count,
                              PhysicsBridge* bridge);

private:
    IImpactEffects* mEffects = nullptr;
    GridParticles* mParticles = nullptr;
};

// Whether a material asks for an impact reaction (and so its bridges carry the shared listener).
bool MaterialReactsToImpacts(const CellData* material);
// The one shared listener of the program.
CSolidCellCollisionListener* GetSolidCellCollisionListener();

} // namespace grid
