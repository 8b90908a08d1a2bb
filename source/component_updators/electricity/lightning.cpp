/*
 * Turns two points into a jagged bolt, walking each straight piece through the cell grid and
 * drawing it as a short-lived particle. The path tracer picks the bends and hands each piece to
 * the segment tracer, which returns where the piece really ended; the next piece starts there. A
 * blocking cell ends the whole path, and only then does the strike function set off an explosion.
 * All the particles share one stateless flicker modifier.
 */
#include "component_updators/electricity/lightning.h"

#include "components/electricity/lightning_component.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "grid/cells/cell.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// A bolt wanders while it is farther than this from its end (cells; squared below).
constexpr float kStraightDistance2 = 225.0f;
// The most a bolt may travel, and the most steps it may take, before its last straight segment.
constexpr float kMaxTravel = 512.0f;
// Rejected tries count as steps too, so the loop ends even when no candidate brings the bolt
// nearer.
constexpr int32_t kMaxSteps = 512;
// A segment lives this long (seconds).
constexpr float kSegmentLife = 0.1f;

float Length(const Vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Distance2(const Vec2& a, const Vec2& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// The flicker every lightning particle shares: the sprite's alpha follows a noise of its age.
class LightningFlasher : public IParticleModifier
{
public:
    // One static object is attached to every segment particle, so no particle may claim it as its
    // own.
    bool IsOwned() override { return false; }
    void Apply(CParticle* particle, float /*dt*/) override
    {
        const float t = particle->age;
        if (t < 0.0f || !particle->sprite) {
            return;
        }
        // Ten noise units pass per second, so a segment living 0.1 seconds runs from noise
        // position 5 to 6. The noise depends on age alone, so segments of equal age get equal
        // alpha.
        particle->sprite->color[3] = std::clamp(ValueNoise1D(t * 10.0f + 5.0f), 0.0f, 1.0f);
    }
};

LightningFlasher gFlasher;

} // namespace

bool IsLightningBlockingCell(int32_t x, int32_t y)
{
    grid::ICell* cell = GetContextCell(x, y);
    return cell && !cell->IsGas() && cell->GetCellKind() != grid::kCellTypeFire;
}

// Hashes the two whole numbers around x and blends them with the weight 3f² - 2f³, which is flat
// at both ends, so neighbouring intervals join without a kink. At f = 0.5 the weight is 0.5. Using
// floor keeps f in range for negative x as well.
float ValueNoise1D(float x)
{
    auto hash = [](float v) {
        const float s = std::sin(v) * 43758.5453f;
        return s - std::floor(s);
    };
    const float i = std::floor(x);
    const float f = x - i;
    const float h0 = hash(i);
    const float h1 = hash(i + 1.0f);
    return h0 + (h1 - h0) * (3.0f - 2.0f * f) * f * f;
}

bool StrikeLightningBetween(LightningComponent* lightning, const Vec2& from, const Vec2& to)
{
    Vec2 strike;
    if (!TraceLightningPath(from, to, lightning->sprite_lightning_file, strike, nullptr)) {
        return false;
    }
    ExplosionEntries().DoExplosion(lightning->config_explosion, strike);
    return true;
}

bool TraceLightningPath(const Vec2& from, const Vec2& to, const std::string& sprite_file, Vec2& out,
                        std::vector<Vec2>* points)
{
    const Vec2 d{to.x - from.x, to.y - from.y};
    float d2 = d.x * d.x + d.y * d.y;
    const float length = std::sqrt(d2);
    // The aim is taken once from the whole line and not renewed as the bolt strays; the closing
    // straight segment makes up the difference.
    const float aim = length > 0.0f ? std::atan2(d.y / length, d.x / length) : 0.0f;
    float heading = aim;
    Vec2 p = from;
    out = from;
    float travelled = 0.0f;
    for (int32_t steps = 0; d2 >= kStraightDistance2 && travelled < kMaxTravel && steps < kMaxSteps;) {
        steps += 1;
        float len = RandomFloat(5.0f, 25.0f);
        // A step is never longer than the way left: with 20 cells to go, a draw of 23 becomes 20.
        len = std::min(len, std::sqrt(d2));
        // The turn leans back towards the aim but may overshoot it by up to 0.5 radians, or drift
        // 0.15 further away, which gives the zigzag.
        if (aim > heading) {
            heading += RandomFloat(-0.15f, 0.5f);
        } else if (aim < heading) {
            heading -= RandomFloat(-0.15f, 0.5f);
        } else {
            heading += RandomFloat(-0.2f, 0.2f);
        }
        const Vec2 c{p.x + len * std::cos(heading), p.y + len * std::sin(heading)};
        // A candidate farther from the end than the present point is dropped undrawn, but its
        // heading is kept, so the next try turns on from there.
        if (Distance2(c, to) > d2) {
            continue;
        }
        const bool blocked = TraceLightningSegment(p, c, out, sprite_file);
        p = out;
        if (points) {
            points->push_back(p);
        }
        if (blocked) {
            return true;
        }
        travelled += len;
        d2 = Distance2(p, to);
    }
    return TraceLightningSegment(p, to, out, sprite_file);
}

bool TraceLightningSegment(const Vec2& from, const Vec2& to, Vec2& out, const std::string& sprite_file)
{
    out = to;
    const float length = Length({to.x - from.x, to.y - from.y});
    const Vec2 u =
        length > 0.0f ? Vec2{(to.x - from.x) / length, (to.y - from.y) / length} : Vec2{0.0f, 0.0f};
    Vec2 q = from;
    bool blocked = false;
    // The starting cell is tested, the end point is not: a length of 3 tests offsets 0, 1 and 2.
    // Within a path the next segment tests that end as its own start. A zero length tests nothing
    // and counts as unblocked.
    for (int32_t i = 0; static_cast<float>(i) < length; ++i) {
        if (IsLightningBlockingCell(static_cast<int32_t>(q.x), static_cast<int32_t>(q.y))) {
            out = q;
            blocked = true;
            break;
        }
        q.x += u.x;
        q.y += u.y;
    }
    AddLightningSegmentParticle(from, out, kSegmentLife, sprite_file);
    return blocked;
}

void AddLightningSegmentParticle(const Vec2& from, const Vec2& to, float lifetime,
                                 const std::string& sprite_file)
{
    SpriteLayers& layers = GetSpriteLayers();
    // Checked before the sprite is made, because making it already adds it to the layer.
    if (!layers.particle_layer || !layers.particles) {
        return;
    }
    as::Sprite* sprite = CreateLightningSegmentSprite(layers.particle_layer, from, to, sprite_file);
    if (!sprite) {
        return;
    }
    auto* particle = new CParticle(sprite);
    particle->lifetime = lifetime;
    // A lifetime of 0.1 gives an alpha rate of -10, so the lifetime must not be zero.
    particle->color_rates[3] = -1.0f / lifetime;
    particle->AddModifier(&gFlasher);
    layers.particles->AddParticle(particle);
}

as::Sprite* CreateLightningSegmentSprite(as::Sprite* layer, const Vec2& from, const Vec2& to,
                                         const std::string& sprite_file)
{
    const float length = Length({to.x - from.x, to.y - from.y});
    as::Sprite* sprite = GetSpriteLayers().MakeSprite(sprite_file, 0, 0);
    if (!sprite) {
        return nullptr;
    }
    sprite->SetPosition(from.x, from.y);
    const as::Vec2 size = sprite->GetSize();
    // Spare strip width beyond the segment and one pixel. A strip 100 wide and a length of 20
    // leave 79, so the cut starts somewhere from 0 to 79; with no spare width it starts at 0 or 1.
    const int32_t g = static_cast<int32_t>(size.x - (length + 1.0f));
    const int32_t x0 = g >= 1 ? RandomInRange(0, g) : RandomInRange(0, 1);
    sprite->SetRect(static_cast<float>(x0), 0.0f, length, size.y);
    sprite->centre_offset = {0.0f, size.y * 0.5f};
    sprite->SetRotation(length > 0.0f ? std::atan2(to.y - from.y, to.x - from.x) : 0.0f);
    layer->AddChild(sprite);
    return sprite;
}
