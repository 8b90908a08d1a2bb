/*
 * Each update tints the potion from its contents, then looks at the controls of the topmost entity
 * it hangs from and sprays if that holder is firing. Colour comes from the most plentiful material
 * and goes to both the physics body and the sprite. Spraying takes whole units out of the
 * inventory and sends them along the holder's aim as flying cells. A throw message tints straight
 * away instead of waiting for the next periodic update.
 */
#include "component_updators/items/potion_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/audio/audio_loop_component.h"
#include "components/items/material_inventory_component.h"
#include "components/material_interaction/material_sucker_component.h"
#include "components/physics/physics_body_component.h"
#include "components/player/character_data_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "gameplay_utils/services/live_bodies.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr uint32_t kOpaqueWhite = 0xffffffffu;
constexpr uint32_t kOpaque = 0xff000000u;
constexpr int32_t kTintPeriod = 30;   // frames between tints once the body is coloured
constexpr float kSprayJitter = 0.05f; // radians either side of the aim
constexpr float kBunchJitter = 0.25f; // radians either side of the aim
constexpr float kLeastLoudness = 0.25f;
constexpr float kStreakLength = 12.0f;
constexpr const char* kSprayPoint = "spray_pos";
constexpr const char* kSpraySoundTag = "sound_spray";

// Returns null, not the entity itself, when there is no parent. UpdateComponent relies on this to
// stop for a potion nobody holds.
ZEF::Entity* GetRootEntity(ZEF::Entity* entity)
{
    if (!entity->mParent) {
        return nullptr;
    }
    ZEF::Entity* root = entity;
    while (root->mParent) {
        root = root->mParent;
    }
    return root;
}

// What stays the same for the cells of one SprayPotion call. It holds references, so it must not
// outlive that call; character and particles may be null.
struct SprayRun
{
    ZEF::EntityManager& manager;
    ZEF::Entity* potion;
    const PotionComponent& settings;
    const ControlsComponent& controls;
    const CharacterDataComponent* character;
    GridParticles* particles;
    Vec2f from;
};

constexpr float kSpraySpeedScale = 100.0f;

void SendCell(const SprayRun& run, int32_t material, float speed, float jitter)
{
    const Vec2f a = run.controls.mAimingVector;
    const float t = RandomFloat(-jitter, jitter);
    // Turns the aim by the random angle t, then normalises it, so the length of the aiming vector
    // does not affect the speed.
    Vec2f d(a.x * std::cos(t) - a.y * std::sin(t), a.y * std::cos(t) + a.x * std::sin(t));
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    d = length > 0.0f ? Vec2f(d.x / length, d.y / length) : Vec2f(0.0f, 0.0f);
    // The coefficient is per hundred cells a second, as a leak's pressure and a burst's throw are.
    const float scale = run.settings.spray_velocity_coeff * speed * kSpraySpeedScale;
    Vec2f velocity(d.x * scale, d.y * scale);
    if (run.character) {
        // Only the holder's sideways motion is passed on; rising or falling does not change the
        // jet.
        velocity.x += run.character->mVelocity.x;
    }
    if (!run.particles) {
        return;
    }
    grid::CellParticle* cell = run.particles->CreateParticle(material, run.from.x, run.from.y, velocity.x,
                                                             velocity.y, false, 0, true);
    if (cell) {
        cell->mState = grid::kParticleThrown;
        cell->mDensity = 0.0f;
        cell->mFlags |= grid::particle_flags::kStreak;
        // Shortens long streaks to 12 and leaves shorter ones alone.
        cell->mStreakLength = std::min(cell->mStreakLength, kStreakLength);
    }
}

void PlaySprayLoop(const SprayRun& run, float loudness)
{
    AudioLoopComponent* loop =
        run.manager.GetFirstComponentWithTag<AudioLoopComponent>(run.potion, kSpraySoundTag);
    const ItemContext& context = GetItemContext();
    if (loop && context.spray_loop) {
        context.spray_loop(run.potion, loop, loudness);
    }
}

} // namespace

// [SECTION] Colour

uint32_t GetPotionColor(const MaterialInventoryComponent* inventory)
{
    if (!inventory) {
        return kOpaqueWhite;
    }
    const std::vector<double>& counts = inventory->count_per_material_type;
    // The list size stands for "nothing found yet". The comparison is strict, so a tie goes to the
    // lower id: counts of 0, 40, 60, 60 choose material 2.
    size_t largest = counts.size();
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > 0.0 && (largest == counts.size() || counts[i] > counts[largest])) {
            largest = i;
        }
    }
    const CellFactory* materials = grid::GetMaterialRegistry();
    // Empty contents, a largest material with id 0 and a missing registry all give white.
    if (largest == counts.size() || largest == 0 || !materials) {
        return kOpaqueWhite;
    }
    const grid::CellData* data = materials->GetCellData(static_cast<int32_t>(largest));
    // Alpha is forced to full, so a colour returned here is never 0.
    return data ? (data->graphics.color | kOpaque) : kOpaqueWhite;
}

uint32_t GetEntityPotionColor(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* inventory = manager.GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(entity);
    // Here 0 means there is no inventory at all, which ColorPotion takes as "do not tint". An
    // empty inventory gives white instead.
    return inventory ? GetPotionColor(inventory) : 0u;
}

void ColorPotion(ZEF::EntityManager& manager, ZEF::Entity* entity, PotionComponent& potion)
{
    if (potion.never_color) {
        return;
    }
    const uint32_t c = GetEntityPotionColor(manager, entity);
    if (c == 0) {
        return;
    }
    // A thrown flask's glass is drawn lit in its contents' colour.
    if (grid::PhysicsBridge* bridge =
            GetLivePhysicsBridge(manager.GetFirstComponent<PhysicsBodyComponent>(entity))) {
        bridge->mDrawColor = c;
        // Set only when a live body took the colour. Until then UpdateComponent tries again every
        // frame; afterwards it does so once in 30.
        potion.body_colored = true;
    }
    SpriteComponent* sprite = manager.GetFirstComponentIncludingDisabled<SpriteComponent>(entity);
    if (sprite && sprite->mSprite) {
        // Red is the lowest byte: 0xff0080ff gives red 1.0, green about 0.5 and blue 0. The
        // sprite's own alpha is not touched.
        sprite->mSprite->color[0] = static_cast<float>(c & 0xffu) / 255.0f;
        sprite->mSprite->color[1] = static_cast<float>((c >> 8) & 0xffu) / 255.0f;
        sprite->mSprite->color[2] = static_cast<float>((c >> 16) & 0xffu) / 255.0f;
    }
}

bool IsNthFrameForEntity(const ZEF::Entity* entity, int32_t n)
{
    // Adding the id spreads the work of many potions over different frames: with n = 30, id 7 is
    // due at frames 23, 53 and so on. The test of n also prevents a remainder by zero.
    return n > 0 && (ItemFrame() + entity->mId) % n == 0;
}

// [SECTION] Spraying

bool SprayPotion(ZEF::EntityManager& manager, ZEF::Entity* entity, PotionComponent& potion, ZEF::Entity* root,
                 bool bunch)
{
    auto* inventory = manager.GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(entity);
    const auto* sucker = manager.GetFirstComponentIncludingDisabled<MaterialSuckerComponent>(entity);
    // Controls are read from the holder, while contents, barrel size and spray point belong to the
    // potion.
    const auto* controls = manager.GetFirstComponent<ControlsComponent>(root);
    // A barrel of no size has no fullness to scale the jet by: such a potion does not spray.
    if (!inventory || !sucker || !controls || sucker->barrel_size <= 0) {
        return false;
    }
    const auto barrel = static_cast<float>(sucker->barrel_size);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    SprayRun run{manager,
                 entity,
                 potion,
                 *controls,
                 manager.GetFirstComponent<CharacterDataComponent>(root),
                 world ? world->GetGridParticles() : nullptr,
                 entity->GetPosition()};
    // The entity's position is the starting value; the hotspot lookup gets it by reference to
    // replace it with the spray point.
    GetEntityHotspotPosition(run.from, entity, kSprayPoint, &manager);
    std::vector<double>& counts = inventory->count_per_material_type;
    for (size_t i = 0; i < counts.size(); ++i) {
        // Only whole units are sprayed, so a remainder below 1 stays in the flask.
        const auto n = static_cast<int64_t>(counts[i]);
        if (n < 1) {
            continue;
        }
        // Fullness is per material, not for the whole flask. With 250 units in a barrel of 1000, f
        // is 0.25, and a minimum of 0.5 raises the speed to 0.5. It is taken before any unit
        // leaves, so a bunch shares one speed.
        const float f = static_cast<float>(n) / barrel;
        const float speed = std::max(f, potion.spray_velocity_normalized_min);
        const auto material = static_cast<int32_t>(i);
        if (bunch) {
            // Stops at throw_how_many or when the material runs out, whichever comes first: 3
            // units with a limit of 10 send 3 cells.
            for (int sent = 0; counts[i] > 0.0 && sent < potion.throw_how_many; ++sent) {
                SendCell(run, material, speed, kBunchJitter);
                counts[i] -= 1.0;
            }
        } else {
            // A steady spray sends one cell of each material per call, so a mixture leaves in
            // equal numbers whatever its proportions.
            SendCell(run, material, speed, kSprayJitter);
            counts[i] -= 1.0;
        }
        PlaySprayLoop(run, std::max(f, kLeastLoudness));
    }
    // True means the potion was able to spray, even if no material had a whole unit left.
    return true;
}

// [SECTION] The system

void PotionSystem::UpdateComponent(ZEF::Entity* entity, PotionComponent* potion)
{
    // Runs before the holder checks, so a potion lying in the world is tinted too.
    if (!potion->never_color && (IsNthFrameForEntity(entity, kTintPeriod) || !potion->body_colored)) {
        ColorPotion(*mEntityManager, entity, *potion);
    }
    ZEF::Entity* root = GetRootEntity(entity);
    if (!root) {
        return;
    }
    const auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(root);
    if (!controls) {
        return;
    }
    if (potion->throw_bunch) {
        // A bunch leaves only on the frame the button went down, so holding it does not repeat the
        // throw. The steady spray below runs on every update while the button is held.
        if (controls->mButtonFrameFire2 == ItemFrame()) {
            SprayPotion(*mEntityManager, entity, *potion, root, true);
        }
        return;
    }
    if (controls->mButtonDownFire2) {
        SprayPotion(*mEntityManager, entity, *potion, root, false);
    }
}

void PotionSystem::OnMessage(ZEF::Entity* entity, PotionComponent* potion, Message_ThrowItem* /*message*/)
{
    if (!potion->never_color) {
        ColorPotion(*mEntityManager, entity, *potion);
    }
}
