// The arc a held throwable item would fly: dots creeping along it for one frame, and a red cross where
// it would land hard enough to break, unless on the solid cells of a body.

#include "component_updators/items/throw_preview.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_template.h"
#include "components/damage/physics_body_collision_damage_component.h"
#include "components/physics/physics_image_shape_component.h"
#include "components/physics/physics_throwable_component.h"
#include "components/player/controls_component.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <array>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kControlsThrowSpeed = 180.0f;
constexpr float kProbeOffset = 5.0f; // pixels to each side of the arc
constexpr int kArcPoints = 100;
constexpr int kDotCycleFrames = 20;
constexpr const char* kDotImage = "data/ui_gfx/1px_white.png";
constexpr const char* kCrossImage = "data/ui_gfx/cross_red.png";

// What the arc needs to know of the item. The pointers are borrowed and any of them may be null;
// without a throwable nothing is drawn, while a missing shape or damage part has a fallback.
struct ThrowParts
{
    const PhysicsThrowableComponent* throwable = nullptr;
    const PhysicsImageShapeComponent* shape = nullptr;
    const PhysicsBodyCollisionDamageComponent* damage = nullptr;
};

// The item's own parts; an item thrown as another entity reads that entity's file, whose last part of each
// kind wins.
ThrowParts FindThrowParts(ZEF::EntityManager& manager, ZEF::Entity* item, const AbilityComponent& ability)
{
    ThrowParts parts;
    parts.throwable = manager.GetFirstComponent<PhysicsThrowableComponent>(item);
    parts.shape = manager.GetFirstComponent<PhysicsImageShapeComponent>(item);
    parts.damage = manager.GetFirstComponent<PhysicsBodyCollisionDamageComponent>(item);
    // An item with a throwable of its own never reads the file, even when its shape or damage part
    // is missing.
    if (parts.throwable || !ability.use_entity_file_as_projectile_info_proxy) {
        return parts;
    }
    EntityTemplate* proxy = LoadEntityTemplate(ability.entity_file);
    if (!proxy) {
        return parts;
    }
    // A kind the file lacks keeps the pointer found on the item, so the throwable may come from
    // the file while the shape is still the item's.
    for (ZEF::Component* component : proxy->mComponents) {
        if (auto* t = dynamic_cast<PhysicsThrowableComponent*>(component)) {
            parts.throwable = t;
        } else if (auto* s = dynamic_cast<PhysicsImageShapeComponent*>(component)) {
            parts.shape = s;
        } else if (auto* d = dynamic_cast<PhysicsBodyCollisionDamageComponent*>(component)) {
            parts.damage = d;
        }
    }
    return parts;
}

// The material's gravity multiplier, or a neutral 1 without a shape, a factory or a record. The
// index is checked against the type count before the lookup.
float GravityScale(const ThrowParts& parts, const CellFactory* materials)
{
    if (!parts.shape || !materials || parts.shape->material < 0 ||
        parts.shape->material >= materials->GetTypeCount()) {
        return 1.0f;
    }
    const grid::CellData* data = materials->GetCellData(parts.shape->material);
    return data ? data->solid_gravity_scale : 1.0f;
}

// With enabled controls only the direction of the aim counts; with disabled ones the length of the
// raw aiming vector counts too. Without controls the velocity is zero and the arc drops straight
// from the hand.
Vec2f StartVelocity(const ControlsComponent* controls, const PhysicsThrowableComponent& throwable)
{
    Vec2f v(0.0f, 0.0f);
    if (controls) {
        v = controls->enabled
                ? controls->mAimingVectorNormalized * (kControlsThrowSpeed * throwable.throw_force_coeff)
                : controls->mAimingVector * throwable.throw_force_coeff;
    }
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // The cap shortens the vector and keeps its direction: (300, 400) has speed 500, so a cap of
    // 250 halves it to (150, 200).
    if (speed > throwable.max_throw_speed) {
        v = v * (throwable.max_throw_speed / speed);
    }
    return v;
}

// The cell type at the point, a missing chunk reading as empty.
int32_t CellTypeAt(grid::GridWorld& world, const Vec2f& p)
{
    grid::ICell* cell = world.GetChunkMap()->GetCell(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    return cell ? cell->GetCellKind() : 0;
}

bool StopsArc(int32_t type)
{
    return type == grid::kCellTypeLiquid || type == grid::kCellTypeSolid;
}

} // namespace

// Steps the whole arc first and draws afterwards, since both the cross and the dots depend on how
// many steps were free. The sprites last one frame, so the preview stays visible only while this
// is called every frame.
void ShowThrowPreview(ZEF::EntityManager& manager, ZEF::Entity* holder, ZEF::Entity* item,
                      const AbilityComponent& ability, const Vec2f& hand, float dt)
{
    PhysicsContext& physics = GetPhysicsContext();
    grid::GridWorld* world = physics.grid_world;
    const ThrowParts parts = FindThrowParts(manager, item, ability);
    if (!parts.throwable || !world) {
        return;
    }
    // The simulated step scales with the frame time: a coefficient of 2 at a dt of 1/60 makes 100
    // steps cover about 3.3 seconds of flight.
    const float step = GetItemContext().tunables.throw_ui_timestep_coeff * dt;
    Vec2f v = StartVelocity(manager.GetFirstComponent<ControlsComponent>(holder), *parts.throwable);
    // The rigid-body world's own pull, so the arc is the one the thrown body will fly.
    PhysicsWorld* bodies = physics.GetPhysicsWorld();
    const float pull = bodies ? bodies->GetWorld()->GetGravity().y : grid::kCellWorldGravity;
    const float gravity = Box2DToWorldScale(pull) * GravityScale(parts, world->GetCellFactory());
    std::array<Vec2f, kArcPoints> points;
    Vec2f p = hand;
    int i = 0;
    bool solid = false;
    while (i < kArcPoints) {
        // Velocity changes before position. From v (100, 0) with gravity 200 and step 0.05, the
        // first step moves by (5, 0.5) and the second by (5, 1).
        v.y += gravity * step;
        p += v * step;
        // Stored before the probes run, but i advances only past a free point, so after the loop
        // exactly points 0 to i - 1 belong to the arc.
        points[static_cast<size_t>(i)] = p;
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        const Vec2f d = speed > 0.0f ? v * (1.0f / speed) : Vec2f(0.0f, 0.0f);
        // The flight direction turned a quarter turn and made 5 long: for d (1, 0) the side probes
        // lie at (0, 5) and (0, -5) from p. At zero speed all three probes fall on p.
        const Vec2f q(-d.y * kProbeOffset, d.x * kProbeOffset);
        bool stop = false;
        for (const Vec2f& probe : {p, p + q, p - q}) {
            const int32_t type = CellTypeAt(*world, probe);
            // Overwritten by each probe; the break leaves it describing the one that stopped the
            // arc. The centre is probed first, so its cell decides before the sides are looked at.
            solid = type == grid::kCellTypeSolid;
            if (StopsArc(type)) {
                stop = true;
                break;
            }
        }
        if (stop) {
            break;
        }
        ++i;
    }
    // v already includes the gravity of the stopping step, so this is the speed at the landing.
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // i is 100 when nothing stopped the arc, and a stop at the very last step (i = 99) gets no
    // cross either. The speed must be strictly above the threshold.
    if (parts.damage && i < kArcPoints - 1 && speed > parts.damage->speed_threshold && !solid) {
        // The last free point, or the hand when the first step was already stopped.
        const Vec2f last = i > 0 ? points[static_cast<size_t>(i - 1)] : hand;
        AddWorldSpriteForOneFrame(kCrossImage, std::trunc(last.x) - 1.0f, std::trunc(last.y) - 1.0f);
    }
    // Frame 5 of the cycle gives 0.25. The phase ends at 0.95 and wraps to 0, where each dot
    // stands at the start of its segment, near where the dot behind it had arrived, so the row
    // seems to flow on without a jump.
    const float phase = static_cast<float>(ItemFrame() % kDotCycleFrames) / kDotCycleFrames;
    for (int j = 0; j < i; ++j) {
        const Vec2f a = j == 0 ? hand : points[static_cast<size_t>(j - 1)];
        const Vec2f b = points[static_cast<size_t>(j)];
        const Vec2f dot = a + (b - a) * phase;
        AddWorldSpriteForOneFrame(kDotImage, std::trunc(dot.x), std::trunc(dot.y));
    }
}
