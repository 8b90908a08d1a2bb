/*
 * Turns the four drug amounts of each component into one blended screen-effect record per frame.
 * The system's constructor fills four file-wide presets, which all components share and StepDrugs
 * only reads, so a system has to be made before a blend means anything. Each update lowers the raw
 * amounts, moves the smoothed copies towards them, scales every preset by its smoothed amount and
 * merges the results into mDrugFxCurrent. This happens for every entity, but only one tagged
 * "player_unit" has its result passed on to the callbacks of the status context.
 */
#include "component_updators/status/drug_effect_system.h"

#include "component_framework/entity.h"
#include "gameplay_utils/contexts/status_context.h"

#include <cmath>

namespace {

ConfigDrugFx gAlcohol;
ConfigDrugFx gHallucinogen;
ConfigDrugFx gNightvision;
ConfigDrugFx gStoned;

void SetPreset(ConfigDrugFx& fx, float distortion, float strobe, float after_image, float zoom_mult,
               float zoom_amount, float nightvision)
{
    fx.distortion_amount = distortion;
    fx.strobe_amount = strobe;
    fx.after_image_amount = after_image;
    fx.after_image_zoom_mult = zoom_mult;
    fx.after_image_zoom_amount = zoom_amount;
    fx.nightvision_amount = nightvision;
}

// An amount of 0 turns all six factors to 0, which Combine then treats as a drug that is not
// there.
ConfigDrugFx Scaled(const ConfigDrugFx& preset, float factor)
{
    ConfigDrugFx fx;
    SetPreset(fx, preset.distortion_amount * factor, preset.strobe_amount * factor,
              preset.after_image_amount * factor, preset.after_image_zoom_mult * factor,
              preset.after_image_zoom_amount * factor, preset.nightvision_amount * factor);
    return fx;
}

// Distortion and strobe add up, while the other four factors are multiplied by MergeDrugFxFactor.
// Half alcohol with half nightvision gives distortion 0.05 + 0.075 = 0.125, but after-image 0.45 *
// 0.45 * 2 = 0.405.
void Combine(ConfigDrugFx& into, const ConfigDrugFx& other)
{
    into.distortion_amount += other.distortion_amount;
    into.strobe_amount += other.strobe_amount;
    into.after_image_amount = MergeDrugFxFactor(into.after_image_amount, other.after_image_amount);
    into.after_image_zoom_mult = MergeDrugFxFactor(into.after_image_zoom_mult, other.after_image_zoom_mult);
    into.after_image_zoom_amount =
        MergeDrugFxFactor(into.after_image_zoom_amount, other.after_image_zoom_amount);
    into.nightvision_amount = MergeDrugFxFactor(into.nightvision_amount, other.nightvision_amount);
}

void WearOff(float& amount, float speed, float dt)
{
    const float x = amount - speed * dt;
    amount = x > 0.0f ? x : 0.0f; // NaN gives 0 too
}

// Closes the fraction dt * speed of the remaining gap, so the change is fast at first and then
// slows: with speed 2 and dt 1/60 a gap of 0.6 shrinks by 0.02. The fraction is not clamped, and
// above 1 the copy would pass its target.
void Follow(float& smoothed, float amount, float dt, float speed)
{
    smoothed = smoothed + (amount - smoothed) * dt * speed;
}

} // namespace

const ConfigDrugFx& DrugFxAlcohol()
{
    return gAlcohol;
}
const ConfigDrugFx& DrugFxHallucinogen()
{
    return gHallucinogen;
}
const ConfigDrugFx& DrugFxNightvision()
{
    return gNightvision;
}
const ConfigDrugFx& DrugFxStoned()
{
    return gStoned;
}

// Zero means "no effect" and not a factor, otherwise one absent drug would wipe out the others.
// 0.5 is the neutral value: merging 0.8 with 0.5 leaves 0.8, a smaller factor weakens it and a
// larger one strengthens it.
float MergeDrugFxFactor(float value, float other)
{
    if (value == 0.0f) {
        return other;
    }
    return other != 0.0f ? other * value * 2.0f : value;
}

DrugEffectSystem::DrugEffectSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ComponentUpdator(events, entities)
{
    SetPreset(gAlcohol, 0.1f, 0.1f, 0.9f, 1.0f, 0.2f, 0.0f);
    SetPreset(gHallucinogen, 0.8f, 2.5f, 0.99f, -0.99f, -1.0f, 0.4f);
    SetPreset(gNightvision, 0.15f, 0.5f, 0.9f, 1.0f, 1.0f, 1.0f);
    SetPreset(gStoned, 0.25f, 0.08f, 0.8f, -0.8f, -0.8f, 0.2f);
}

void StepDrugs(DrugEffectComponent& c, float dt)
{
    WearOff(c.alcohol_amount, c.alcohol_wear_off_speed, dt);
    WearOff(c.hallucinogen_amount, c.hallucinogen_wear_off_speed, dt);
    WearOff(c.nightvision_amount, c.nightvision_wear_off_speed, dt);
    WearOff(c.stoned_amount, c.stoned_wear_off_speed, dt);
    // The copies follow the amounts already lowered in this frame; the blend below uses only the
    // copies, so a sudden dose fades in instead of jumping.
    Follow(c.mAlcoholAmount, c.alcohol_amount, dt, c.change_speed);
    Follow(c.mHallucinogenAmount, c.hallucinogen_amount, dt, c.change_speed);
    Follow(c.mNightvisionAmount, c.nightvision_amount, dt, c.change_speed);
    Follow(c.mStonedAmount, c.stoned_amount, dt, c.change_speed);
    ConfigDrugFx blend = Scaled(gAlcohol, c.mAlcoholAmount);
    Combine(blend, Scaled(gNightvision, c.mNightvisionAmount));
    Combine(blend, Scaled(gHallucinogen, c.mHallucinogenAmount));
    Combine(blend, Scaled(gStoned, c.mStonedAmount));
    c.mDrugFxCurrent = blend;
}

void DrugEffectSystem::UpdateComponent(ZEF::Entity* entity, DrugEffectComponent* component)
{
    StepDrugs(*component, mDeltaTime);
    // A creature's drugs are its own: only the player's reach the screen and the sound.
    if (!entity->HasTag("player_unit")) {
        return;
    }
    // Both callbacks may be unset, and each is tested on its own. The sound gets the smoothed
    // hallucinogen amount alone, not the blend.
    StatusContext& context = GetStatusContext();
    if (context.show_drugs) {
        context.show_drugs(component->mDrugFxCurrent);
    }
    if (context.drugged_sound) {
        context.drugged_sound(component->mHallucinogenAmount);
    }
}
