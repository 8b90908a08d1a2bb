// The ambience mixer beside the director: one parameter of the long-running "ambience" event per
// ambience name, blended by the current biome, the surface ambience raised where open space is
// reachable around the listener, and "altitude_normalized" from the listener's height.

#include "audio/audio_random.h"
#include "audio/music_director.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves value towards target by at most `up` or `down` and stops at the target, so it cannot
// overshoot.
float Approach(float value, float target, float up, float down)
{
    return target > value ? std::min(value + up, target) : std::max(value - down, target);
}

} // namespace

// Returns a stable index into mAmbienceValues. The list and the map grow together, and a new name
// starts silent at 0.
int32_t GameMusicImpl::RegisterAmbience(const std::string& name)
{
    const auto found = mAmbienceIndex.find(name);
    if (found != mAmbienceIndex.end()) {
        return found->second;
    }
    const int32_t index = static_cast<int32_t>(mAmbienceValues.size());
    mAmbienceValues.push_back(0.0f);
    mAmbienceIndex[name] = index;
    return index;
}

void GameMusicImpl::UpdateAmbience(float dt)
{
    const float lx = mListenerPos[0];
    const float ly = mListenerPos[1];
    float best = mWorld->SampleCoarseMap(lx, ly);
    // Eight fresh random points per call probe the surroundings. A higher value counts only with a
    // clear line to it, so open space behind a wall does not; the cheaper comparison runs first.
    for (int32_t i = 0; i < 8; ++i) {
        const float r = AudioRandomFloat(16.0f, 200.0f);
        const float a = AudioRandomFloat(0.0f, 6.2831855f);
        const float px = lx + r * std::cos(a);
        const float py = ly + r * std::sin(a);
        const float v = mWorld->SampleCoarseMap(px, py);
        if (v > best && mWorld->IsLineClear(static_cast<int32_t>(lx), static_cast<int32_t>(ly),
                                            static_cast<int32_t>(px), static_cast<int32_t>(py))) {
            best = v;
        }
    }
    const bool first = mFirstAmbienceUpdate;
    if (first) {
        // Registered up front so the loop below drives these parameters before they have been the
        // current ambience.
        for (const char* name : {"hills", "desert", "cave"}) {
            RegisterAmbience(name);
        }
        mSurfaceValue = best;
        mFirstAmbienceUpdate = false;
    }
    for (int32_t pass = 0; pass < 2; ++pass) {
        // Two passes double the step: with dt 0.1 the value rises by up to 0.1 and falls by up to
        // 0.04 per call.
        mSurfaceValue = first ? best : Approach(mSurfaceValue, best, dt * 0.5f, dt * 0.2f);
    }
    // Must come before the loop, since inserting into the map while iterating could invalidate its
    // iterators.
    const int32_t current = RegisterAmbience(mAmbienceName);
    for (const auto& [name, index] : mAmbienceIndex) {
        float target = index == current ? 1.0f : 0.0f;
        // At a surface value of 0.5 the surface ambience gains about 0.59 and the others lose
        // 0.125, so a target can lie below 0 or above 1.
        target +=
            name == mAmbienceSurfaceName ? std::pow(mSurfaceValue, 0.75f) : -std::pow(mSurfaceValue, 3.0f);
        float& value = mAmbienceValues[index];
        // The first update jumps to the target; later ones fade.
        value = first ? target : Approach(value, target, dt * 0.9f, dt * 0.5f);
        mAudio->SetAudioEventParameter(mAmbienceHandle, name, value);
    }
    const float altitude = std::clamp(ly / mWorld->GetTunables().ambience_altitude_scale, -1.0f, 1.0f);
    mAudio->SetAudioEventParameter(mAmbienceHandle, "altitude_normalized", altitude);
    // The instance can be null, for example without an audio facade. Moving it keeps the ambience
    // at the listener.
    if (AudioPlayParams* ambience = mAudio->GetEventInstance(mAmbienceHandle)) {
        ambience->x = lx;
        ambience->y = ly;
    }
}
