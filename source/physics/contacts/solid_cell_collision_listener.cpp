/*
 * Turns a new contact point into reactions of the bodies on both sides, chosen by each body's
 * material. OnCollision hands the two sides to OnBodyImpact, which checks that the body's bridge
 * carries this listener, keys a random stream to the impact and then runs crack, explosion, splash
 * and conversion in that order. The results leave through mEffects and mParticles, raw pointers
 * that may be null. The conditions for a reaction stand both in MaterialReactsToImpacts and in
 * OnBodyImpact, so a change to one needs the other.
 */
#include "physics/contacts/solid_cell_collision_listener.h"

#include "grid/cells/cell_data.h"
#include "grid/cells/config_explosion.h"
#include "grid/particles/grid_particles.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/random/random_stream.h"

#include <algorithm>
#include <box2d/b2_common.h>
#include <cmath>
#include <string_view>

namespace grid {

namespace {

using Vec2f = kuvo::math::CVector2<float>;

float LengthOf(const Vec2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The zero vector comes back unchanged for a limit of 0 or more, so nothing is divided by zero.
// With most 25, (30, 40) becomes (15, 20).
Vec2f ScaledToAtMost(const Vec2f& v, float most)
{
    const float length = LengthOf(v);
    return length > most ? Vec2f(v.x * most / length, v.y * most / length) : v;
}

// The draws of one body's reaction to one impact (its crack, its explosion, its splash), from the frame,
// the place and the body's side of the contact: what other bodies drew, near or far, moves none of them.
kuvo::RandomStream ImpactStream(const PhysicsContactRecord& record, std::string_view side)
{
    const Box2DPoint at = Box2DToWorld(record.point);
    // Floor keeps -0.5 and 0.5 in different cells, which truncation would merge. Going through
    // int32_t to uint32_t turns -1 into 0xFFFFFFFF, so a negative y cannot sign-extend into the
    // half of place that holds x.
    const auto x = static_cast<uint32_t>(static_cast<int32_t>(std::floor(at.x)));
    const auto y = static_cast<uint32_t>(static_cast<int32_t>(std::floor(at.y)));
    const uint64_t place = (static_cast<uint64_t>(x) << 32) | y;
    const uint64_t frame = static_cast<uint32_t>(record.frame);
    // The large odd factor spreads the frame over the 64 bits. XORed in as it is, frame 1 at row 2
    // and frame 2 at row 1 of one column would both give 3 and share a stream.
    return kuvo::MakeRandomStream(kuvo::GetRandomStreamsSeed(), side, place ^ (frame * 0x9E3779B97F4A7C15ull));
}

} // namespace

void RecordingImpactEffects::SpawnCrack(const char* /*file*/, float x, float y, float dir_x, float dir_y)
{
    cracks.push_back({x, y, dir_x, dir_y});
}

void RecordingImpactEffects::Explode(const ConfigExplosion& settings, float x, float y)
{
    explosions.push_back({settings.explosion_radius, settings.never_cache, x, y});
}

void RecordingImpactEffects::ConvertBody(b2Body* body, int32_t material)
{
    conversions.push_back({body, material});
}

bool MaterialReactsToImpacts(const CellData* material)
{
    return material && (material->crackability > 0 || material->solid_on_collision_explode ||
                        (material->solid_on_collision_material_id > 0 &&
                         material->solid_on_collision_splash_power > 0.0f) ||
                        material->solid_on_collision_convert);
}

CSolidCellCollisionListener* GetSolidCellCollisionListener()
{
    static CSolidCellCollisionListener listener;
    return &listener;
}

void CSolidCellCollisionListener::OnCollision(const PhysicsContactRecord& record)
{
    // A point that merely persists is skipped, or a body at rest on another would react again on
    // later steps.
    if (!record.new_point) {
        return;
    }
    b2Body* a = record.a_static ? nullptr : record.fixture_a->GetBody();
    b2Body* b = record.b_static ? nullptr : record.fixture_b->GetBody();
    OnBodyImpact(record, a, b, record.velocity_a, "body impact a");
    OnBodyImpact(record, b, a, record.velocity_b, "body impact b");
}

void CSolidCellCollisionListener::OnBodyImpact(const PhysicsContactRecord& record, b2Body* body,
                                               b2Body* /*other*/, const Box2DPoint& velocity,
                                               std::string_view side)
{
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (!bridge || bridge->mCollisionListener != this || !bridge->mMaterial) {
        return;
    }
    // The reactions below share this stream, so their order is part of the result: a draw taken or
    // skipped for the crack shifts what the explosion and the splash get.
    kuvo::RandomStream stream = ImpactStream(record, side);
    kuvo::ScopedRandomStream scope(&stream);
    const CellData* material = bridge->mMaterial;
    if (material->crackability > 0) {
        CrackOnImpact(body, bridge, velocity, record.point);
    }
    if (material->solid_on_collision_explode) {
        ExplodeOnImpact(body, bridge, velocity, record.point);
    }
    if (material->solid_on_collision_material_id > 0 && material->solid_on_collision_splash_power > 0.0f) {
        SplashOnImpact(body, bridge, velocity, record.point);
    }
    // Conversion comes last because ConvertBody releases the body, while the explosion and the
    // splash still read its velocity.
    if (material->solid_on_collision_convert) {
        ConvertOnImpact(body, bridge, velocity, record.point);
    }
}

// No crack grows at a speed of 5 or less. Above that the chance is the speed in ten: 7 gives about
// 70 percent, and 10 or more is certain.
void CSolidCellCollisionListener::CrackOnImpact(b2Body* /*body*/, PhysicsBridge* /*bridge*/,
                                                const Box2DPoint& velocity, const Box2DPoint& point)
{
    const Box2DPoint at = Box2DToWorld(point);
    double speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    Box2DPoint dir = velocity;
    if (speed < b2_epsilon) {
        speed = 0.0;
    } else {
        dir = {velocity.x / speed, velocity.y / speed};
    }
    if (speed <= 5.0 || RandomDouble(0.0, 10.0) > speed || !mEffects) {
        return;
    }
    mEffects->SpawnCrack(kCrackEntityFile, static_cast<float>(at.x - dir.x), static_cast<float>(at.y - dir.y),
                         static_cast<float>(dir.x * -5.0), static_cast<float>(dir.y * -5.0));
}

// The radius comes from the body's present speed and mass, not from the recorded contact velocity.
// Speed 4, mass 2 and power 25 give the root of 4 * 0.5 * 2 * 25 = 100, so 10, before the maximum
// is applied.
void CSolidCellCollisionListener::ExplodeOnImpact(b2Body* body, PhysicsBridge* bridge,
                                                  const Box2DPoint& /*velocity*/, const Box2DPoint& point)
{
    const ConfigExplosion* record = bridge->mMaterial->explosion;
    if (!record) {
        logger_error << "solid_on_collision_explode set without an ExplosionConfig: "
                     << bridge->mMaterial->name << "\n";
        return;
    }
    // A copy: the material's own record stays as loaded, and queued explosions do not share it.
    ConfigExplosion settings = *record;
    const float speed = body->GetLinearVelocity().Length();
    const float mass = body->GetMass();
    settings.never_cache = false;
    const float energy = std::sqrt(speed * 0.5f * mass * settings.cell_explosion_power);
    settings.explosion_radius = std::min(energy, settings.cell_explosion_radius_max);
    // A radius under the minimum gets one chance to be lifted to it: with radius 10, minimum 12
    // and probability 0.25, about one impact in four goes on with 12 and the rest fail the next
    // test.
    if (settings.cell_explosion_radius_min > settings.explosion_radius &&
        settings.cell_explosion_probability > RandomFloat(0.0f, 1.0f)) {
        settings.explosion_radius = settings.cell_explosion_radius_min;
    }
    if (settings.explosion_radius < settings.cell_explosion_radius_min ||
        speed < WorldToBox2DScale(settings.cell_explosion_velocity_min) || !mEffects) {
        return;
    }
    const Box2DPoint at = Box2DToWorld(point);
    mEffects->Explode(settings, static_cast<float>(at.x), static_cast<float>(at.y));
}

void CSolidCellCollisionListener::SplashOnImpact(b2Body* body, PhysicsBridge* bridge,
                                                 const Box2DPoint& velocity, const Box2DPoint& point)
{
    // Asks for a speed above 0.2; the negated form also turns away a speed that is not a number.
    if (!(body->GetLinearVelocity().Length() * 5.0f > 1.0f)) {
        return;
    }
    const Box2DPoint at = Box2DToWorld(point);
    const Vec2f v(static_cast<float>(velocity.x), static_cast<float>(velocity.y));
    const float length = LengthOf(v);
    const Vec2f dir = length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f(0.0f, 0.0f);
    const Vec2f start(static_cast<float>(at.x - 2.0f * dir.x), static_cast<float>(at.y - 2.0f * dir.y));
    SpawnImpactSplash(start, ScaledToAtMost(Vec2f(5.0f * v.x, 5.0f * v.y), 25.0f), bridge->mCellCount,
                      bridge);
}

int32_t CSolidCellCollisionListener::SpawnImpactSplash(const Vec2f& start, const Vec2f& velocity,
                                                       int32_t cell_count, PhysicsBridge* bridge)
{
    const CellData* material = bridge->mMaterial;
    if (!material || material->solid_on_collision_material_id <= 0 ||
        !(material->solid_on_collision_splash_power > 0.0f)) {
        return 0;
    }
    // After this scaling the length is cubed: 10 becomes 1.5 and then 3.375, while 25 becomes 3.75
    // and then about 52.7, cut to 25 below. An incoming length up to about 6.67 ends at 1 or less
    // and makes no splash.
    Vec2f v(velocity.x * 0.15f, velocity.y * 0.15f);
    const float squared = v.x * v.x + v.y * v.y;
    v = Vec2f(v.x * squared, v.y * squared); // the strength grows with the cube of the impact
    if (LengthOf(v) <= 1.0f) {
        return 0;
    }
    v = ScaledToAtMost(v, 25.0f);
    const float amount = static_cast<float>(cell_count) / 85.0f * material->solid_on_collision_splash_power;
    Vec2f box_min;
    Vec2f box_max;
    bridge->GetAABB(box_min, box_max);
    const float left = std::max(start.x - 0.15f * bridge->mWidth, box_min.x);
    const float top = std::max(start.y - 0.05f * bridge->mHeight, box_min.y);
    const float right = std::min(start.x + 0.15f * bridge->mWidth, box_max.x);
    const float bottom = std::min(start.y + 0.05f * bridge->mHeight, box_max.y);
    const float strength = LengthOf(v);
    // A body of 85 cells at power 1 has an amount of 1, so strength 3.375 yields 3 to 6 particles;
    // 850 cells yield 33 to 67.
    const int32_t count =
        std::min(static_cast<int32_t>(RandomFloat(strength, 2.0f * strength) * amount), int32_t{125});
    // The vertical part points to negative y whichever way the body was moving. The loop turns
    // this vector by up to 0.6 radians, about 34 degrees, to either side.
    const Vec2f base(0.425f * v.x, -0.425f * std::abs(v.y));
    for (int32_t i = 0; i < count; ++i) {
        const float angle = RandomFloat(-0.6f, 0.6f);
        const Vec2f dir(std::cos(angle) * base.x - std::sin(angle) * base.y,
                        std::sin(angle) * base.x + std::cos(angle) * base.y);
        const float k = RandomFloat(0.5f, 1.25f);
        const float x = RandomFloat(left, right);
        const float y = RandomFloat(top, bottom);
        const bool free_placement = RandomInRange(0, 100) < 50;
        if (mParticles) {
            mParticles->CreateCosmeticParticle(material->solid_on_collision_material_id, x, y,
                                               dir.x * 5.5f * k, dir.y * 5.5f * k, 0, 5.0f, 10.0f,
                                               free_placement, false, true);
        }
    }
    return std::max(count, int32_t{0});
}

void CSolidCellCollisionListener::ConvertOnImpact(b2Body* body, PhysicsBridge* bridge,
                                                  const Box2DPoint& /*velocity*/, const Box2DPoint& /*point*/)
{
    // Conversion has no speed threshold and takes no draw; its target is the same material id the
    // splash uses.
    if (mEffects) {
        mEffects->ConvertBody(body, bridge->mMaterial->solid_on_collision_material_id);
    }
}

} // namespace grid
