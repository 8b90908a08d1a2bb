/*
 * Decides per frame whether a torch burns, from one grid cell sampled at its flame. The probe
 * answers smothered or not and may also switch the torch on; UpdateComponent turns the answer into
 * a count that moves by one a frame, so a brief contact need not put the flame out. Last frame's
 * burning state stays on the component, where the next probe and the switching of the tagged
 * components read it.
 */
#include "component_updators/sprites/torch_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/sprites/light_system.h"
#include "component_updators/sprites/sprite_particle_emitter_system.h"
#include "components/physics/physics_body_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

// Torches farther than this from the camera rectangle are frozen (world units).
constexpr float kTorchCameraDistance = 180.0f;
// Fire hit points of a cell the torch sets alight.
constexpr int32_t kIgnitionFireHp = 5;
constexpr char kFireTag[] = "fire";

int32_t Trunc(float v)
{
    // NaN fails both comparisons and gives 0 like a value out of range; casting either to an
    // integer would be undefined.
    return (v > -2.0e9f && v < 2.0e9f) ? static_cast<int32_t>(v) : 0;
}

// A cell of the body that carries the torch (through its parent's enabled body) never smothers it.
bool IsOwnBodyCell(ZEF::EntityManager* entities, ZEF::Entity* entity, grid::ICell* cell)
{
    ZEF::Entity* parent = entity->mParent;
    b2Body* body = cell->GetBody();
    if (!parent || !body) {
        return false;
    }
    auto* carrier = entities->GetFirstComponent<PhysicsBodyComponent>(parent);
    return carrier && carrier->mBody == body;
}

} // namespace

void TorchSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, TorchComponent* torch)
{
    torch->mFlickerOffset = RandomFloat(0.0f, 60.0f);
}

bool TorchSystem::ProbeSmothers(ZEF::Entity* entity, TorchComponent* torch)
{
    const kuvo::math::CXForm<float>& xform = entity->GetTransform();
    // The offset turns with the entity: at (100, 50) with offset -6, an upright torch probes (100,
    // 44), one turned by a quarter probes (106, 50).
    const float angle = std::atan2(xform.rotation.ex.y, xform.rotation.ex.x);
    const float oy = torch->suffocation_check_offset_y;
    int32_t px = Trunc(xform.position.x - oy * std::sin(angle));
    int32_t py = Trunc(xform.position.y + oy * std::cos(angle));
    // One roll drives both shifts, so the probe wanders over neighbouring cells: 12 moves it right
    // and up, 13 only right, 50 not at all.
    const int32_t roll = RandomInRange(0, 100);
    if (roll < 10) {
        px -= 1;
    } else if (roll < 20) {
        px += 1;
    }
    if (roll % 4 == 0) {
        py -= 1;
    }
    grid::ICell* cell = GetContextCell(px, py);
    if (!cell || cell->IsGas()) {
        return false;
    }
    // Relighting happens before the caller counts, so a count at the threshold drops below it in
    // the same frame and the torch is not put out again.
    if (cell->IsOnFire()) {
        torch->mIsOn = true;
        return false;
    }
    if (IsOwnBodyCell(mEntityManager, entity, cell) || !(cell->IsLiquid() || cell->IsSolid())) {
        return false;
    }
    if (torch->mFireIsBurningPrev && RandomInRange(1, 100) <= torch->probability_of_ignition_attempt) {
        cell->Ignite(GetPhysicsContext().grid_world, px, py, kIgnitionFireHp);
    }
    return true;
}

void TorchSystem::FlickerLight(ZEF::Entity* entity, TorchComponent* torch, bool smothered)
{
    LightComponent* light = mEntityManager->GetFirstComponent<LightComponent>(entity);
    if (!light) {
        return;
    }
    const float v = light->mAlpha;
    // The alpha feeds back into the next frame: 0.5 grows to 0.7 in free air and shrinks to 0.475
    // when smothered, before the flicker factor of 0.9 to 1. The floor of 0.05 lets a light at
    // zero grow again.
    const float base = smothered ? v * 0.95f : std::clamp(std::max(v, 0.05f) * 1.4f, 0.0f, 1.0f);
    const float t = GetSpriteWorldContext().GameTime();
    const float s1 = std::sin(torch->mFlickerOffset + t);
    const float s2 = std::sin(((s1 * 0.5f + 0.5f) * 0.1f + 0.9f) * t);
    light->mAlpha = (s2 * 0.05f + 0.95f) * base;
    UpdateLightSprite(entity, light);
}

void TorchSystem::UpdateComponent(ZEF::Entity* entity, TorchComponent* torch)
{
    if (!IsNearCameraRect(entity, kTorchCameraDistance)) {
        return;
    }
    const bool smothered = ProbeSmothers(entity, torch);
    const int32_t threshold = torch->frames_suffocated_to_extinguish;
    if (smothered) {
        if (torch->mFramesSuffocated < threshold) {
            torch->mFramesSuffocated += 1;
        }
    } else if (torch->mFramesSuffocated > 0 && torch->mIsOn) {
        torch->mFramesSuffocated -= 1;
    }
    if (torch->mFramesSuffocated >= threshold && torch->extinguishable) {
        torch->mIsOn = false;
    }
    // The flame hides from half the count on, before the torch goes out at the full count.
    const bool burning = torch->mFramesSuffocated < threshold / 2 && torch->mIsOn;
    // Integer halving: a threshold of 5 shows the flame at counts 0 and 1.
    if (burning != torch->mFireIsBurningPrev) {
        mEntityManager->SetComponentsWithTagEnabled(entity, kFireTag, burning);
    }
    if (burning) {
        FlickerLight(entity, torch, smothered);
        const auto& fire_sound = GetSpriteWorldContext().fire_sound;
        if (torch->fire_audio_weight > 0.0f && fire_sound) {
            fire_sound(entity->GetPosition().x, entity->GetPosition().y, torch->fire_audio_weight);
        }
    }
    torch->mFireIsBurningPrev = burning;
}
