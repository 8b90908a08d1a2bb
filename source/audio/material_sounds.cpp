/*
 * Turns material activity into positions and intensities for looping events. Between updates the
 * feeders add weighted positions to per-category groups; Update merges these with the areas' sums,
 * hands the result to DriveEvents and then clears the groups. DriveEvents smooths in two stages:
 * the level moves toward this frame's peak, then the sent volume moves toward the level. Splashes
 * take their own path, which collects rises in amount and plays one-shots. Whatever is fed after
 * an Update counts for the next one.
 */
#include "audio/material_sounds.h"

#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "physics/contacts/impact_audio.h"

#include <algorithm>
#include <cmath>

using grid::MaterialSoundCategory;

namespace {

struct LoopRow
{
    MaterialSoundCategory category;
    const char* event;
    float gain;
    float fall_rate;
    bool steady;
    bool hold;
    bool raw;
    bool heavy;
};

// A category without a row here keeps the defaults of MaterialSoundSource. The gain in the Fire
// row is replaced by mFireWeight in the constructor.
constexpr LoopRow kLoops[] = {
    {MaterialSoundCategory::Liquid, "materials/liquid_flow", 3.0f, 2.5f, false, false, false, false},
    {MaterialSoundCategory::LiquidDisplaced, "materials/liquid_displaced", 1.0f, 2.5f, false, false, false,
     false},
    {MaterialSoundCategory::LiquidDisplacedLittle, "materials/liquid_displaced_little", 1.0f, 2.5f, true,
     false, false, false},
    {MaterialSoundCategory::Grain, "materials/grain_flow", 10.0f, 2.5f, false, false, false, false},
    {MaterialSoundCategory::Fire, "materials/fire_wood", 1000.0f, 10.0f, false, true, false, false},
    {MaterialSoundCategory::FireGas, "materials/fire_gas", 200.0f, 10.0f, false, true, false, false},
    {MaterialSoundCategory::Lava, "materials/lava", 0.0009f, 10.0f, false, true, false, true},
    {MaterialSoundCategory::ChemicalReactionHiss, "materials/chemical_reaction", 200.0f, 2.5f, true, false,
     false, false},
    {MaterialSoundCategory::IceCracked, "materials/ice_cracked", 1.0f, 2.5f, false, false, false, false},
    {MaterialSoundCategory::SpinningFast, "materials/fast_spinning_object", 1.0f, 10.0f, false, true, true,
     false},
};

// The categories the main thread feeds, in the order their groups are folded in.
constexpr MaterialSoundCategory kFedCategories[] = {
    MaterialSoundCategory::LiquidDisplaced, MaterialSoundCategory::LiquidDisplacedLittle,
    MaterialSoundCategory::IceCracked,      MaterialSoundCategory::Fire,
    MaterialSoundCategory::FireGas,         MaterialSoundCategory::Lava,
    MaterialSoundCategory::SpinningFast};

std::size_t Index(MaterialSoundCategory category)
{
    return static_cast<std::size_t>(category);
}

// Starts at the origin; DriveEvents moves the material loops afterwards, while the two
// screen-effect loops only get an intensity.
int32_t Play(AudioEngine* audio, const char* bank, const std::string& event)
{
    return audio ? audio->PlayEvent(bank, event, AudioPlayParams(0.0f, 0.0f)) : -1;
}

// Falls back to the origin when there is no engine or no listener 0.
void ListenerPosition(const AudioEngine* audio, float& x, float& y)
{
    const float* listener = audio ? audio->GetListener(0) : nullptr;
    x = listener ? listener[0] : 0.0f;
    y = listener ? listener[1] : 0.0f;
}

} // namespace

MaterialSounds::MaterialSounds(AudioEngine* audio) : mAudio(audio)
{
    for (const LoopRow& row : kLoops) {
        MaterialSoundSource& source = mSources[Index(row.category)];
        source.event = row.event;
        source.gain = row.gain;
        source.fall_rate = row.fall_rate;
        source.steady = row.steady;
        source.hold = row.hold;
        source.raw = row.raw;
        source.heavy = row.heavy;
    }
    // AddFire divides by the same weight, so the two cancel out: an amount of 500 beside the
    // listener at weight 1000 feeds a peak of 0.5, and the gain brings the settled intensity back
    // to 500.
    mSources[Index(MaterialSoundCategory::Fire)].gain = mFireWeight;
    mSplash.event = "materials/liquid_splash";
    mUnderWaterHandle = Play(mAudio, kFxSoundBank, "fx/fx_underwater");
    mDruggedHandle = Play(mAudio, kFxSoundBank, "fx/fx_drugged");
    for (MaterialSoundSource& source : mSources) {
        source.handle = Play(mAudio, kMaterialsSoundBank, source.event);
    }
}

// [SECTION] Feeders

float MaterialSounds::ListenerFalloff(float x, float y, float near, float span) const
{
    // The result is 1 up to `near`, then drops linearly to 0 at `near` + `span`. With 10 and 220,
    // a point 120 away gets 1 - 110 / 220 = 0.5, and one 230 or more away gets 0.
    float lx = 0.0f;
    float ly = 0.0f;
    ListenerPosition(mAudio, lx, ly);
    const float d = std::sqrt((x - lx) * (x - lx) + (y - ly) * (y - ly));
    return d <= near ? 1.0f : 1.0f - std::min((d - near) / span, 1.0f);
}

void MaterialSounds::Feed(MaterialSoundCategory category, float x, float y, float w, float peak)
{
    // Positions are summed times their weight, so dividing by the total weight later gives the
    // weighted centre; the peak keeps the strongest single contribution. Update reads back only
    // the categories in kFedCategories, so a newly fed category must be listed there too.
    Group& group = mGroups[Index(category)];
    group.x_sum += x * w;
    group.y_sum += y * w;
    group.weight += w;
    group.peak = std::max(group.peak, peak);
}

void MaterialSounds::AddLiquidDisplaced(float x, float y)
{
    const float w = ListenerFalloff(x, y, 10.0f, 220.0f);
    Feed(MaterialSoundCategory::LiquidDisplaced, x, y, w, w);
}

void MaterialSounds::AddEatingPoint(float x, float y)
{
    const float w = ListenerFalloff(x, y, 10.0f, 220.0f);
    Feed(MaterialSoundCategory::LiquidDisplaced, x, y, w, w);
}

void MaterialSounds::AddLiquidDisplacedLittle(float x, float y)
{
    const float w = ListenerFalloff(x, y, 10.0f, 220.0f);
    Feed(MaterialSoundCategory::LiquidDisplacedLittle, x, y, w, w);
}

void MaterialSounds::AddIceCracked(float x, float y)
{
    const float w = ListenerFalloff(x, y, 10.0f, 220.0f);
    Feed(MaterialSoundCategory::IceCracked, x, y, w, w);
}

void MaterialSounds::AddFire(float x, float y, float amount)
{
    const float w = ListenerFalloff(x, y, 10.0f, 220.0f) * amount / mFireWeight;
    Feed(MaterialSoundCategory::Fire, x, y, w, w);
}

void MaterialSounds::AddLava(float x, float y, float count)
{
    const float w = ListenerFalloff(x, y, 50.0f, 650.0f) * count;
    Feed(MaterialSoundCategory::Lava, x, y, w, w);
    // Counts calls whatever their distance or `count`; DriveEvents turns the number into
    // "heavy_intensity".
    ++mSources[Index(MaterialSoundCategory::Lava)].heavy_count;
}

void MaterialSounds::AddSpinning(float x, float y, float size, float angular_speed)
{
    // Converts radians per second to full turns per second. Size 4 at one turn per second gives e
    // = 4 and passes the test below; size 1 at the same speed gives 1 and is dropped.
    const float turns = std::fabs(angular_speed) / 6.2831855f;
    const float e = size * turns;
    if (e < 2.0f || size < 0.5f) {
        return;
    }
    // The peak is the turn rate alone, so size and distance only decide how strongly this body
    // pulls the loop's position.
    Feed(MaterialSoundCategory::SpinningFast, x, y, e * ListenerFalloff(x, y, 10.0f, 220.0f), turns);
}

void MaterialSounds::AddSplash(float x, float y, float amount)
{
    mSplash.x_sum += x * amount;
    mSplash.y_sum += y * amount;
    mSplash.amount += amount;
}

// [SECTION] The frame's update

void MaterialSounds::Update(const std::vector<MaterialSoundArea>& areas, float dt)
{
    float lx = 0.0f;
    float ly = 0.0f;
    ListenerPosition(mAudio, lx, ly);
    // Holds x at 2 * k and y at 2 * k + 1 for category k.
    std::array<float, kCount * 2> sums{};
    std::array<float, kCount> totals{};
    std::array<float, kCount> peaks{};
    for (const MaterialSoundArea& area : areas) {
        const float cx = static_cast<float>(area.x + area.w / 2);
        const float cy = static_cast<float>(area.y + area.h / 2);
        const float e = std::sqrt((cx - lx) * (cx - lx) + (cy - ly) * (cy - ly));
        // Full within 32 of the area's centre and 0 from 292 on. At 162 away `a` is 0.5 and its
        // cube 0.125, so distant areas lose their pull on the position faster than their loudness.
        const float a = e <= 32.0f ? 1.0f : 1.0f - std::min((e - 32.0f) / 260.0f, 1.0f);
        const float g = a * a * a;
        // An area without sums is skipped by the loop condition.
        for (std::size_t k = 0; k < kCount && area.sums; ++k) {
            const grid::MaterialSoundSum& sum = area.sums->Get(static_cast<MaterialSoundCategory>(k));
            if (sum.weight <= 0.0f) {
                continue;
            }
            sums[2 * k] += sum.x * g;
            sums[2 * k + 1] += sum.y * g;
            totals[k] += sum.weight * g;
            // The loudest area sets the peak, so several areas do not add up. A weight of 2048
            // close by gives 0.5.
            peaks[k] = std::max(peaks[k], sum.weight * 0.00024414063f * a);
        }
    }
    for (MaterialSoundCategory category : kFedCategories) {
        const std::size_t k = Index(category);
        const Group& group = mGroups[k];
        sums[2 * k] += group.x_sum;
        sums[2 * k + 1] += group.y_sum;
        totals[k] += group.weight;
        if (category == MaterialSoundCategory::LiquidDisplaced) {
            // Many small contributions build up here: 75 points right beside the listener have
            // weight 75 and peak 1, giving 75 / 150 = 0.5.
            peaks[k] += group.weight / 150.0f * std::sqrt(group.peak);
        } else if (category == MaterialSoundCategory::LiquidDisplacedLittle) {
            peaks[k] += group.weight / 20.0f * std::sqrt(group.peak);
        } else if (category == MaterialSoundCategory::IceCracked) {
            peaks[k] += group.weight * std::sqrt(std::sqrt(group.peak));
        } else {
            peaks[k] += group.peak;
        }
    }
    DriveEvents(peaks, totals, sums, dt);
    if (mAudio && mAudio->GetEventInstance(mUnderWaterHandle)) {
        // The loop keeps running above water at 0.3 instead of being stopped.
        mAudio->SetAudioEventParameter(mUnderWaterHandle, "intensity", mUnderWater ? 1.0f : 0.3f);
    }
    if (mAudio && mAudio->GetEventInstance(mDruggedHandle)) {
        mAudio->SetAudioEventParameter(mDruggedHandle, "intensity", mDrugAmount);
    }
    mSplash.Update(mAudio, GetAudioContext().GetFrameNumber());
    mGroups = {};
    mSources[Index(MaterialSoundCategory::Fire)].gain = mFireWeight;
    // Has to be set again each frame to last, whereas mDrugAmount keeps its value.
    mUnderWater = false;
}

void MaterialSounds::DriveEvents(const std::array<float, kCount>& peaks,
                                 const std::array<float, kCount>& totals,
                                 const std::array<float, kCount * 2>& sums, float dt)
{
    for (std::size_t k = 0; k < kCount; ++k) {
        MaterialSoundSource& s = mSources[k];
        // With no weight the old target stays, which avoids a division by zero and lets a fading
        // sound die away where it was.
        if (totals[k] > 0.0f) {
            s.target_x = sums[2 * k] / totals[k];
            s.target_y = sums[2 * k + 1] / totals[k];
            // Closes three quarters of the gap per update, whatever dt is: from 0 toward 1 it goes
            // 0.75, then 0.9375.
            s.intensity += (peaks[k] - s.intensity) * 0.75f;
        } else {
            s.intensity += (0.0f - s.intensity) * 0.75f;
        }
        // Louder sources move faster, up to 0.5 * 0.2, a tenth of the remaining distance per
        // update; steady ones move at that pace regardless of level.
        const float rate = std::min(s.steady ? 1.0f : std::sqrt(std::max(s.intensity * s.gain, 0.0f)), 0.5f);
        s.x += (s.target_x - s.x) * rate * 0.2f;
        s.y += (s.target_y - s.y) * rate * 0.2f;
        // Drops the smoothing only after the position step above has used the smoothed level.
        if (s.raw) {
            s.intensity = peaks[k];
        }
    }
    for (MaterialSoundSource& s : mSources) {
        if (s.handle == -1) {
            continue;
        }
        // This second stage does depend on dt: at 0.02 s a rise closes a tenth of the gap, and a
        // fall with rate 2.5 a twentieth.
        if (s.intensity > s.current) {
            s.current += (s.intensity - s.current) * (dt * 5.0f);
        } else if (s.hold) {
            s.current = s.intensity;
        } else {
            s.current += (s.intensity - s.current) * (s.fall_rate * dt);
        }
        AudioPlayParams* params = mAudio ? mAudio->GetEventInstance(s.handle) : nullptr;
        if (!params) {
            continue;
        }
        params->x = s.x;
        params->y = s.y;
        mAudio->SetAudioEventParameter(s.handle, "intensity", s.gain * s.current);
        if (s.heavy) {
            // 15 AddLava calls since the last send give 0.5.
            s.heavy_intensity = static_cast<float>(s.heavy_count) / 30.0f;
            mAudio->SetAudioEventParameter(s.handle, "heavy_intensity", s.heavy_intensity);
            s.heavy_count = 0;
        }
    }
}

void SplashSound::Update(AudioEngine* audio, int32_t frame)
{
    // Without new splashes the last position is kept, so a sound that plays after the splash has
    // ended is still heard where it happened.
    if (amount > 0.0f) {
        x = x_sum / amount;
        y = y_sum / amount;
    }
    // Rises above 0.1 are collected, five at most, and the sound waits for a frame without one
    // that is also more than 15 frames after the last play. Amounts of 0, 20, 50, 50 collect 20 +
    // 30 and play on the fourth frame with intensity 50 / 50 = 1.
    if (amount - last_amount > 0.1f && pending_count < 5) {
        ++pending_count;
        pending_total += amount - last_amount;
    } else if (pending_total > 0.0f && frame - last_play_frame > 15) {
        const int32_t handle =
            audio ? audio->PlayEvent(kMaterialsSoundBank, event, AudioPlayParams(x, y)) : -1;
        if (audio) {
            audio->SetAudioEventParameter(handle, "intensity", pending_total / 50.0f);
        }
        last_play_frame = frame;
        pending_total = 0.0f;
        pending_count = 0;
    }
    x_sum = 0.0f;
    y_sum = 0.0f;
    // Must be saved before the reset, since the next frame measures its rise against this total.
    last_amount = amount;
    amount = 0.0f;
}
