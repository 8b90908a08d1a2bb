// The TELEPATHY tick: a player sees an eye over every creature near the view that still hides in the
// dark of the fog of war.

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/explosions/game_effect_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/projectiles/hitbox_component.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "grid/files/world_sim.h"

#include <vector>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kViewMargin = 32.0f;    // pixels around the view
constexpr uint8_t kDarkFog = 200;       // a fog byte above this is still unexplored
constexpr float kEyeAboveHitbox = 8.0f; // pixels above the hit box's top
constexpr const char* kEyeSprite = "data/particles/eye.xml";

// Drawn for this frame only: the tick renews it while the creature stays hidden.
void ShowEye(const Vec2f& at)
{
    SpriteLayers& layers = GetSpriteLayers();
    if (!layers.particle_layer || !layers.particles) {
        return;
    }
    as::Sprite* sprite = layers.MakeSprite(kEyeSprite, 0, 0);
    if (!sprite) {
        return;
    }
    sprite->SetPosition(at.x, at.y);
    layers.particle_layer->AddChild(sprite);
    auto* particle = new CParticle(sprite);
    particle->lifetime = 1.0f / 60.0f;
    layers.particles->AddParticle(particle);
}

Vec2f EyePosition(ZEF::EntityManager& manager, ZEF::Entity* creature)
{
    const Vec2f p = creature->GetPosition();
    const auto* hitbox = manager.GetFirstComponent<HitboxComponent>(creature);
    if (!hitbox) {
        return p;
    }
    return {p.x + (hitbox->aabb_min_x + hitbox->aabb_max_x) * 0.5f,
            p.y + hitbox->aabb_min_y - kEyeAboveHitbox};
}

} // namespace

void TickTelepathy(ZEF::EntityManager& manager, ZEF::Entity* owner)
{
    const PhysicsContext& view = GetPhysicsContext();
    grid::WorldSim* fog = GetSpriteWorldContext().world_sim;
    if (!IsPlayerEntity(owner) || !view.has_camera || !fog) {
        return;
    }
    // One list for every tick: the box query fills it and it is emptied after use.
    static std::vector<ZEF::Entity*> found;
    found.clear();
    const Vec2f min(view.camera_x - kViewMargin, view.camera_y - kViewMargin);
    const Vec2f max(view.camera_x + view.camera_w + kViewMargin, view.camera_y + view.camera_h + kViewMargin);
    manager.GetEntitiesWithTagInBox("mortal", min, max, found);
    for (ZEF::Entity* creature : found) {
        if (creature == owner || !manager.GetFirstComponent<GenomeDataComponent>(creature)) {
            continue;
        }
        const uint8_t* dark = fog->GetCellAt(creature->GetPosition());
        if (dark && *dark > kDarkFog) {
            ShowEye(EyePosition(manager, creature));
        }
    }
    found.clear();
}
