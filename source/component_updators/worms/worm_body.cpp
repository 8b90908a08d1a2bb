/*
 * Shared tools for creatures made of a chain of sprites: they read cells, pose the parts, bite,
 * throw debris and keep hit boxes on the parts. BodyParts gives the head-first list that the
 * layout and ground effects work on; ProbeGround finds the ground cell whose material
 * GroundTransition turns into debris. Bite comes before ReportBite, which passes its result on to
 * the brain. AddHitboxesOnce and PlaceHitboxes must get the same filter arguments, since boxes and
 * sprites are paired by order alone.
 */
#include "component_updators/worms/worm_body.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/tag_manager.h"
#include "components/creatures/worm_ai_component.h"
#include "components/creatures/worm_component.h"
#include "components/damage/damage.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <cmath>

namespace worms {

namespace {

// The bite's knockback factor and its description.
constexpr float kBiteKnockback = 0.8f;
// Debris: the turn of each particle (radians either way), its speed factor and its life in seconds.
constexpr float kDebrisTurn = 0.25f;
constexpr float kDebrisSpeedMin = 10.0f;
constexpr float kDebrisSpeedMax = 30.0f;
constexpr float kDebrisLifeMin = 5.0f;
constexpr float kDebrisLifeMax = 10.0f;

// Rounds towards zero: 12.9 gives 12 and -12.9 gives -12.
int32_t Trunc(float v)
{
    return static_cast<int32_t>(v);
}

// Which sprite components get a hit box; the tag's bit is found once per pass, not once per part.
struct HitboxFilter
{
    HitboxFilter(const std::string& skip_tag, bool skip_emissive_) : skip_emissive(skip_emissive_)
    {
        const TagManager* tags = GetComponentTagManager();
        skip_bit = skip_tag.empty() || !tags ? 0 : tags->FindTag(skip_tag);
    }
    // As Component::HasTag: an unknown tag is carried by none.
    bool Takes(const SpriteComponent* sprite) const
    {
        if (skip_emissive && sprite->emissive) {
            return false;
        }
        return skip_bit == 0 || (sprite->mTags & skip_bit) != skip_bit;
    }

    uint64_t skip_bit = 0;
    bool skip_emissive = false;
};

} // namespace

// Stops at the first enabled component without a sprite, so each part listed has one; LayOutBody
// and GroundTransition use it unchecked.
void BodyParts(ZEF::EntityManager& manager, ZEF::Entity* entity, std::vector<SpriteComponent*>& parts)
{
    parts.clear();
    auto it = manager.GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = it.NextEnabled()) {
        if (!sprite->mSprite) {
            break;
        }
        parts.push_back(sprite);
    }
}

CellReader::CellReader()
{
    if (grid::GridWorld* world = GetPhysicsContext().grid_world) {
        mMap = world->GetChunkMap();
        mShift = mMap->GetStore()->shift;
        mMask = mMap->GetStore()->mask;
    }
}

// Remembers the last chunk, so reads close together cost one lookup; a missing chunk is remembered
// too. The chunk pointer is not checked again, so a reader should not be kept while chunks may
// come or go.
grid::ICell* CellReader::At(int32_t x, int32_t y)
{
    if (!mMap) {
        return nullptr;
    }
    // With a shift of 9 and a mask of 511, x = 1000 is in chunk column 1 at 488, and x = -1 in
    // column -1 at 511.
    const int32_t cx = x >> mShift;
    const int32_t cy = y >> mShift;
    if (!mKnown || cx != mChunkX || cy != mChunkY) {
        mChunk = mMap->FindChunk(x, y);
        mChunkX = cx;
        mChunkY = cy;
        mKnown = true;
    }
    if (!mChunk) {
        return nullptr;
    }
    return mChunk->GetData()[(y & mMask) * mChunk->GetWidth() + (x & mMask)];
}

grid::ICell* CellAtWhole(int32_t x, int32_t y)
{
    return GetContextCell(x, y);
}

grid::ICell* CellAt(float x, float y)
{
    return CellAtWhole(Trunc(x), Trunc(y));
}

bool IsSwimmable(grid::ICell* cell)
{
    return cell && cell->IsLiquid() && !cell->IsSand();
}

bool IsLiquidAt(float x, float y)
{
    return IsSwimmable(CellAt(x, y));
}

int32_t MaterialOf(grid::ICell* cell)
{
    return cell ? cell->GetMaterial() : 0;
}

// Tries left, middle and right and returns the first match, so one cell is enough and its material
// stands for the ground. With at.x 50 and spread 10 the columns are 40, 50 and 60.
grid::ICell* ProbeGround(CellReader& cells, const Vec2f& at, int32_t offset, int32_t spread)
{
    const int32_t x = Trunc(at.x);
    const int32_t y = Trunc(at.y) + offset;
    for (int32_t dx : {-spread, 0, spread}) {
        grid::ICell* cell = cells.At(x + dx, y);
        if (cell && cell->GetPlatformType() == 1) {
            return cell;
        }
    }
    return nullptr;
}

grid::ICell* ProbeGround(const Vec2f& at, int32_t offset, int32_t spread)
{
    CellReader cells;
    return ProbeGround(cells, at, offset, spread);
}

Vec2f Normalised(const Vec2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f();
}

// A zero vector gives (1, 0) here, not zero as in Normalised, because Pose with a zero heading
// would squeeze the sprite to a point.
Vec2f Heading(const Vec2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f(1.0f, 0.0f);
}

Vec2f Facing(const Vec2f& unit)
{
    return unit.x == 0.0f && unit.y == 0.0f ? Vec2f(1.0f, 0.0f) : unit;
}

// heading must have length 1: it becomes a column of the rotation, and any other length would also
// scale the sprite. The second column is the heading turned a quarter, so (0, 1) gives (-1, 0).
// The x scale of -1 mirrors the sprite.
void Pose(as::Sprite* sprite, const Vec2f& at, const Vec2f& heading, float scale_y)
{
    sprite->xform.position = at;
    sprite->xform.rotation.ex = heading;
    sprite->xform.rotation.ey = Vec2f(-heading.y, heading.x);
    sprite->xform.scale = Vec2f(-1.0f, scale_y);
}

Vec2f Rotated(const Vec2f& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

BiteResult Bite(ZEF::Entity* entity, WormComponent& worm, const Vec2f& centre, const Vec2f& velocity,
                RAGDOLL_FX::Enum ragdoll_fx, int32_t frame)
{
    BiteResult result;
    if (frame < worm.mFrameNextDamage) {
        return result;
    }
    result.ran = true;
    const Vec2f direction = Normalised(velocity);
    const Vec2f impulse(direction.x * worm.target_kill_ragdoll_force,
                        direction.y * worm.target_kill_ragdoll_force);
    result.killed = DamageEntries().ApplyToEntitiesInBox(
        worm.target_kill_radius, worm.bite_damage, damage_bits::kMelee, kBiteKnockback, "worm bite", entity,
        centre, impulse, result.hit, "mortal", ragdoll_fx);
    // Only a hit starts the cooldown; after a miss the worm can bite again on the next frame.
    if (result.hit) {
        worm.mFrameNextDamage = frame + kBiteCooldownFrames;
    }
    return result;
}

// A bite held back by the cooldown changes nothing. One that kills takes a single meal off the
// counter, however many died.
void ReportBite(ZEF::EntityManager& manager, ZEF::Entity* entity, const BiteResult& bite, int32_t frame)
{
    WormAIComponent* brain = manager.GetFirstComponent<WormAIComponent>(entity);
    if (!brain || !bite.ran) {
        return;
    }
    if (bite.hit) {
        brain->mGiveUpStarted = frame;
    }
    if (bite.killed) {
        --brain->cocoon_food_required;
    }
}

// Parts not marked in place, or without a mark, sink by sag before they are pulled to distance
// from the part ahead. With that part at (0, 0), a part at (12, 14), sag 2 and distance 5, it goes
// through (12, 16) to (3, 4). The order is head to tail, as each step reads the position just set.
void LayOutBody(ZEF::Entity* entity, const std::vector<SpriteComponent*>& parts,
                const std::vector<bool>& in_place, const Vec2f& move, float distance, float sag)
{
    if (parts.empty()) {
        return;
    }
    const float scale_y = entity->GetTransform().scale.y;
    Pose(parts[0]->mSprite, entity->GetPosition(), Heading(move), scale_y);
    for (size_t i = 1; i < parts.size(); ++i) {
        const Vec2f prev = parts[i - 1]->mSprite->xform.position;
        Vec2f q = parts[i]->mSprite->xform.position;
        if (i >= in_place.size() || !in_place[i]) {
            q.y += sag;
        }
        const Vec2f n = Normalised(Vec2f(prev.x - q.x, prev.y - q.y));
        Pose(parts[i]->mSprite, Vec2f(prev.x - n.x * distance, prev.y - n.y * distance), Facing(n), scale_y);
    }
}

void ThrowDebris(int32_t material, const Vec2f& from, const Vec2f& velocity, bool against)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world || !world->GetGridParticles()) {
        return;
    }
    for (int32_t i = 0; i < kDebrisCount; ++i) {
        const float turn = RandomFloat(-kDebrisTurn, kDebrisTurn);
        // against turns the spray back: a velocity of (0, 4) and a factor of 20 give (0, -80)
        // instead of (0, 80), before the random turn.
        const float speed = RandomFloat(kDebrisSpeedMin, kDebrisSpeedMax) * (against ? -1.0f : 1.0f);
        const Vec2f v = Rotated(Vec2f(velocity.x * speed, velocity.y * speed), turn);
        world->GetGridParticles()->CreateCosmeticParticle(material, from.x, from.y, v.x, v.y, 0,
                                                          kDebrisLifeMin, kDebrisLifeMax, true, false, true);
    }
}

// The shake comes at any distance, debris only when the camera is near. Entering throws the new
// material back against the motion; leaving throws material_before along it, because the probe
// finds no ground by then.
void GroundTransition(const std::vector<SpriteComponent*>& parts, float shake, const Vec2f& at,
                      const Vec2f& velocity, bool entering, int32_t material, int32_t material_before)
{
    if (GetExplosionContext().screen_shake) {
        GetExplosionContext().screen_shake(shake, at);
    }
    const Vec2f camera = GetPhysicsContext().CameraCenter();
    const float dx = camera.x - at.x;
    const float dy = camera.y - at.y;
    if (dx * dx + dy * dy >= kDebrisCameraDistanceSquared || parts.empty()) {
        return;
    }
    const Vec2f from = parts[0]->mSprite->xform.position;
    if (entering) {
        if (material > 0) {
            ThrowDebris(material, from, velocity, true);
        }
        return;
    }
    ThrowDebris(material_before, from, velocity, false);
}

bool AddHitboxesOnce(ZEF::EntityManager& manager, ZEF::Entity* entity, const std::string& skip_tag,
                     bool skip_emissive)
{
    // Disabled boxes count too, so switching them off does not lead to a second set.
    if (manager.GetFirstComponentIncludingDisabled<HitboxComponent>(entity)) {
        return false;
    }
    const HitboxFilter filter(skip_tag, skip_emissive);
    std::vector<SpriteComponent*> sprites;
    auto it = manager.GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = it.NextEnabled()) {
        if (filter.Takes(sprite)) {
            sprites.push_back(sprite);
        }
    }
    // The sprites are gathered first, so the iterator has finished before the entity's components
    // change. If none passes the filter no box is made, and the next call tries again and returns
    // true as well.
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (ZEF::Component* box = CreateComponentByName("HitboxComponent")) {
            manager.AddComponent(entity, box, true);
        }
    }
    return true;
}

// The boxes are set relative to origin: a part at (110, 205) with origin (100, 200) and radius 4
// gives x from 6 to 14 and y from 1 to 9.
void PlaceHitboxes(ZEF::EntityManager& manager, ZEF::Entity* entity, const Vec2f& origin, float radius,
                   const std::string& skip_tag, bool skip_emissive, bool with_offset)
{
    entity->NoteAreaChange(); // the boxes are rewritten below
    const HitboxFilter filter(skip_tag, skip_emissive);
    auto boxes = manager.GetComponentIterator<HitboxComponent>(entity);
    auto sprites = manager.GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = sprites.NextEnabled()) {
        if (!filter.Takes(sprite)) {
            continue;
        }
        // The box is taken before the sprite check below, so a part without a sprite uses up its
        // box and the later pairs do not shift.
        HitboxComponent* box = boxes.NextEnabled();
        if (!box) {
            return;
        }
        if (!sprite->mSprite) {
            continue;
        }
        const as::Sprite& s = *sprite->mSprite;
        Vec2f c(s.xform.position.x - origin.x, s.xform.position.y - origin.y);
        if (with_offset) {
            // The rotation's first column is the part's direction, (cos a, sin a).
            const Vec2f& u = s.xform.rotation.ex;
            // An offset of 8 on a part facing (0, 1) moves the box 4 cells down.
            const float h = s.centre_offset.x * 0.5f;
            c = Vec2f(c.x + u.x * h, c.y + u.y * h);
        }
        box->aabb_min_x = c.x - radius;
        box->aabb_max_x = c.x + radius;
        box->aabb_min_y = c.y - radius;
        box->aabb_max_y = c.y + radius;
    }
}

} // namespace worms
