/*
 * Turns stain and ingestion amounts into running game effects and a row of icons above the entity.
 * The amounts are lists indexed by effect id, starting at 1. Each update, StepStatusEffects takes
 * the larger of the two amounts per effect, compares it with the threshold and lets StepEffect
 * start or end the matching game effect. It returns how many effects are shown, and DrawIcons
 * needs that number to centre the row, so the step has to come first. The amounts of the last step
 * are kept to notice an effect that has just dropped below the threshold.
 */
#include "component_updators/status/status_effect_data_system.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/explosions/game_effect_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/sprite_stains_component.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/tables/status_effect_table.h"

#include <algorithm>

namespace {

// Falls per second of ingestion.
constexpr float kIngestionFallPerSecond = 0.1f;
// The icon row: 6 px per icon, 14 px above the entity, drawn while within 16 px of the view.
constexpr float kIconSpacing = 6.0f;
constexpr float kIconRise = 14.0f;
constexpr float kIconViewMargin = 16.0f;

// Amounts already present are kept and new slots start at 0.
void SizeAmounts(StatusEffectDataComponent& c)
{
    c.stain_effects.resize(kStatusEffectSlots, 0.0f);
    c.ingestion_effects.resize(kStatusEffectSlots, 0.0f);
    c.effects_previous.resize(kStatusEffectSlots, 0.0f);
}

// The caused_by_stains mark is what later allows StepEffect to end this effect. For an effect
// consumed on apply, both amounts and the stains on the sprite are cleared, so the same dose does
// not start it again.
void StartStainEffect(ZEF::EntityManager& manager, ZEF::Entity* entity, StatusEffectDataComponent& c,
                      int32_t id, const StatusEffectInfo& info, float ingested)
{
    if (info.consume_on_apply) {
        if (ingested > 0.0f) {
            c.ingestion_effects[static_cast<size_t>(id)] = 0.0f;
        }
        c.stain_effects[static_cast<size_t>(id)] = 0.0f;
        auto* stains = manager.GetFirstComponent<SpriteStainsComponent>(entity);
        if (stains) {
            RemoveStatusEffectStains(*stains, StatusEffectIdToBit(id));
        }
    }
    if (GameEffectComponent* started =
            ExplosionEntries().GetGameEffectLoadTo(manager, entity, info.effect, false)) {
        started->caused_by_stains = true;
    }
}

void StepEffect(ZEF::EntityManager& manager, ZEF::Entity* entity, StatusEffectDataComponent& c, int32_t id,
                bool active, float ingested)
{
    const StatusEffectInfo& info = GetStatusEffectInfo(id);
    if (info.effect != GAME_EFFECT::NONE) {
        // Looking for a running effect first prevents a second copy while the amount stays high.
        // Only an effect marked as caused by stains is ended when the amount drops; one from
        // another source runs on.
        GameEffectComponent* existing = GetGameEffectComponent(&manager, entity, info.effect);
        if (!existing && active) {
            StartStainEffect(manager, entity, c, id, info, ingested);
        } else if (existing && !active && existing->caused_by_stains && existing->frames > 1) {
            // Cuts the effect to its last frame instead of removing it here. The test for more
            // than 1 leaves alone a count that is already 1, zero or negative.
            existing->frames = 1;
        }
    }
    // This second effect needs the ingested amount alone to reach the threshold; stains do not
    // count. The local value is used, so it still starts in the frame in which StartStainEffect
    // has cleared the stored amount. It is left unmarked, so a falling amount does not end it.
    if (info.effect_ingested != GAME_EFFECT::NONE && info.effect_ingested != info.effect &&
        ingested >= kStatusEffectThreshold &&
        !GetGameEffectComponent(&manager, entity, info.effect_ingested)) {
        if (GameEffectComponent* started =
                ExplosionEntries().GetGameEffectLoadTo(manager, entity, info.effect_ingested, false)) {
            started->caused_by_stains = false;
        }
    }
}

float IconTopOffset(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    const auto* hitbox = manager.GetFirstComponent<HitboxComponent>(entity);
    return hitbox ? hitbox->aabb_min_y : 0.0f;
}

void AddOneFrameSprite(const std::string& file, float x, float y)
{
    SpriteLayers& layers = GetSpriteLayers();
    // Checked before the sprite is made, so no sprite is created without a layer to hold it.
    if (!layers.particle_layer || !layers.particles) {
        return;
    }
    as::Sprite* sprite = layers.MakeSprite(file, 0, 0);
    if (!sprite) {
        return;
    }
    sprite->SetPosition(x, y);
    layers.particle_layer->AddChild(sprite);
    auto* particle = new CParticle(sprite);
    // One frame at 60 per second: the icon is not moved or updated, so the row has to be added
    // again at each update.
    particle->lifetime = 1.0f / 60.0f;
    layers.particles->AddParticle(particle);
}

void DrawIcons(ZEF::EntityManager& manager, ZEF::Entity* entity, const StatusEffectDataComponent& c,
               int32_t shown)
{
    const PhysicsContext& view = GetPhysicsContext();
    if (!view.has_camera) {
        return;
    }
    // Each further icon moves the start left by half a spacing, which keeps the row centred on x -
    // 6: one icon sits at x - 6, three at x - 12, x - 6 and x.
    float ix = entity->GetPosition().x - (static_cast<float>(shown - 1) * 3.0f + kIconSpacing);
    const float iy = entity->GetPosition().y - kIconRise + IconTopOffset(manager, entity);
    // Only the start of the row is tested against the view, not each icon.
    if (ix < view.camera_x - kIconViewMargin || ix > view.camera_x + view.camera_w + kIconViewMargin ||
        iy < view.camera_y - kIconViewMargin || iy > view.camera_y + view.camera_h + kIconViewMargin) {
        return;
    }
    for (int32_t id = 1; id <= kStatusEffectCount; ++id) {
        if (!IsStainEffectActive(c, StatusEffectIdToBit(id)) || !IsStatusEffectShownOn(id, entity)) {
            continue;
        }
        const std::string& icon = GetStatusEffectInfo(id).ui_icon;
        if (!icon.empty()) {
            AddOneFrameSprite(icon, ix, iy);
        }
        // The place is used up even when the effect has no icon file, since such an effect is part
        // of the count that centred the row.
        ix += kIconSpacing;
    }
}

} // namespace

StatusEffectDataSystem::StatusEffectDataSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ComponentUpdator(events, entities)
{
    FillStatusEffectTable();
}

void StatusEffectDataSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/,
                                                      StatusEffectDataComponent* component)
{
    SizeAmounts(*component);
}

int32_t StepStatusEffects(ZEF::EntityManager& manager, ZEF::Entity* entity, StatusEffectDataComponent& c,
                          float dt)
{
    // Filled here as well as in the constructor, because this function can be called without a
    // system. Likewise the lists are sized again, so the indexing below holds for a component that
    // never went through the add handler.
    FillStatusEffectTable();
    SizeAmounts(c);
    const size_t radioactive = static_cast<size_t>(StatusEffectBitToId(STATUSEFFECT_TYPE::RADIOACTIVE));
    // Has to come before the loop: with both amounts at 0 a running radioactive effect is seen as
    // dropped in this same step.
    if (GetGameEffectComponent(&manager, entity, GAME_EFFECT::PROTECTION_RADIOACTIVITY)) {
        c.stain_effects[radioactive] = 0.0f;
        c.ingestion_effects[radioactive] = 0.0f;
    }
    int32_t shown = 0;
    for (int32_t id = 1; id <= kStatusEffectCount; ++id) {
        const size_t i = static_cast<size_t>(id);
        // The value before this frame's fall is the one used. The stored amount may end slightly
        // below 0, for example 0.001 less 0.1/60; the clamp then reads it as 0 and it falls no
        // further.
        const float ingested = std::max(c.ingestion_effects[i], 0.0f);
        if (ingested > 0.0f) {
            c.ingestion_effects[i] = c.ingestion_effects[i] - dt * kIngestionFallPerSecond;
        }
        // The larger amount counts, not the sum: 0.3 of stain and 0.5 ingested give 0.5.
        const float now = ingested > c.stain_effects[i] ? ingested : c.stain_effects[i];
        const float before = c.effects_previous[i];
        c.effects_previous[i] = now;
        const bool active = now >= kStatusEffectThreshold;
        // An effect is skipped only if it was below the threshold in the last step too. One that
        // has just dropped gets this one more pass, in which StepEffect can end it, and it still
        // counts as shown.
        if (before < kStatusEffectThreshold && !active) {
            continue;
        }
        StepEffect(manager, entity, c, id, active, ingested);
        if (IsStatusEffectShownOn(id, entity)) {
            ++shown;
        }
    }
    return shown;
}

void StatusEffectDataSystem::UpdateComponent(ZEF::Entity* entity, StatusEffectDataComponent* component)
{
    const int32_t shown = StepStatusEffects(*mEntityManager, entity, *component, mDeltaTime);
    DrawIcons(*mEntityManager, entity, *component, shown);
}
