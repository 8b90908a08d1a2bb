#pragma once
// The player's kick: F (or the gamepad's kick) starts a kick animation, and 18 frames after the press
// the kick lands at the "kick_pos" hotspot: rigid bodies near it are pushed along the aim, entities
// tagged "hittable" or "kickable" take a little damage and a knock upwards, loose cells at the feet fly
// out as particles, and everyone involved gets a Message_Kick. Main thread; the rigid-body parts wait
// for the body step to finish.

#include "utils/math/vector2.h"

#include <cstdint>

class PhysicsWorld;
class ControlsComponent;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF
namespace grid {
class CellParticle;
class GridWorld;
} // namespace grid

// Frames from the press of kick to its landing.
inline constexpr int32_t kKickLandingFrames = 18;
// Pixels per frame a kick pushes a body along the aim, and the largest impulse it gives one.
inline constexpr float kKickSpeed = 28.0f;
inline constexpr float kKickMaxImpulse = 12.0f;
// The half size of the square (pixels) in which a kick finds bodies.
inline constexpr float kKickBodyRadius = 3.0f;
// Frames after a kick lands in which the bodies it pushed neither push nor hurt the kicker.
inline constexpr int32_t kKickIgnoreCollisionFrames = 35;
// The push a kick gives the verlet bodies around its point, unless the tunables say otherwise: radius in
// pixels, force per unit of closeness.
inline constexpr float kKickVerletRadius = 3.0f;
inline constexpr float kKickVerletForce = 2.0f;
// A kicked body sounds as an impact of this many times the push's length.
inline constexpr float kKickImpactStrength = 4.5f;

// Who kicks, the game frame up to which the bodies kicked leave the kicker alone (0: nobody), and the
// entities whose bodies are told of the kick (null: nobody is told).
struct KickSource
{
    int32_t kicker_id = 0;
    int32_t grace_until = 0;
    ZEF::EntityManager* manager = nullptr;
};

// Pushes every body whose fixtures overlap the square position +- radius (pixels) that moves, or that the
// physics froze while it lay idle (it and the bodies jointed to it move again): its velocity changes by
// `push` pixels per frame, or by max_impulse x inverse mass when push x mass is longer than max_impulse,
// and it spins by the kick's offset from its centre. A body with a bridge remembers the kicker, sounds
// as an impact when its material has a sound, and its entity with all below it hears Message_Kick. True
// when one qualified.
bool KickPhysicsBodies(PhysicsWorld* world, const kuvo::math::CVector2<float>& position, float radius,
                       const kuvo::math::CVector2<float>& push, float max_impulse,
                       const KickSource& source = {});

// Flings the loose cell at (x, y) (liquid-class, not liquid_static, not part of a body) out of the grid
// with the velocity; null when there is none or, with inside_world, outside the active world.
grid::CellParticle* ReleaseCellAtForKick(grid::GridWorld& world, int32_t x, int32_t y,
                                         const kuvo::math::CVector2<float>& velocity, bool inside_world);

// The kick vector of a kick: the aim normalised x 28; zero for a zero aim, or forwards and slightly up
// for a gamepad player without aim.
kuvo::math::CVector2<float> KickVector(const kuvo::math::CVector2<float>& aim, bool gamepad, float facing);
// The impulse entities get: the kick's direction x 3, turned upwards (a level kick lifts by 0.5).
kuvo::math::CVector2<float> KickImpulse(const kuvo::math::CVector2<float>& kick);

// The kick animation on a press this frame.
void StartKick(ZEF::EntityManager* manager, ZEF::Entity* entity, const ControlsComponent& controls,
               bool crouching, int32_t frame);
// The landing, on the frame 18 after the last press.
void ExecuteKick(ZEF::EntityManager* manager, ZEF::Entity* entity, const ControlsComponent& controls,
                 int32_t frame);
