#pragma once
// MaterialSounds: the world's moving materials heard through eleven looping events (flowing liquid, liquid
// pushed aside, sliding powder, fire, burning gas, lava, reactions, cracking ice, fast-spinning bodies,
// crackling current), two screen-effect loops (under water, drugged) and a one-shot splash. Once a frame,
// after the cell update, Update folds the areas' sums and the main-thread feeders' contributions into one
// position and one loudness per kind and drives the events' position and "intensity". Main thread.

#include "grid/core/material_sound_accumulator.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class AudioEngine;

inline constexpr const char* kFxSoundBank = "data/audio/Desktop/fx.snd";

// One update area of this frame: its rectangle and its sums.
struct MaterialSoundArea
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    const grid::MaterialSoundAccumulator* sums = nullptr;
};

struct MaterialSoundSource
{
    int32_t heavy_count = 0;
    float heavy_intensity = 0.0f;
    float target_x = 0.0f;
    float target_y = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float intensity = 0.0f;
    std::string event;
    float gain = 1.0f;
    bool steady = false;
    float fall_rate = 2.5f; // per second
    bool hold = false; // a falling level is taken at once, not eased toward
    bool raw = false;
    bool heavy = false;
    float current = 0.0f; // the volume sent, times gain, as "intensity"
    int32_t handle = -1;
};

struct SplashSound
{
    float x_sum = 0.0f;
    float y_sum = 0.0f;
    float amount = 0.0f;
    float last_amount = 0.0f;
    int32_t pending_count = 0;
    float pending_total = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    int32_t last_play_frame = -1;
    std::string event;

    void Update(AudioEngine* audio, int32_t frame);
};

class MaterialSounds
{
public:
    static constexpr std::size_t kCount = static_cast<std::size_t>(grid::MaterialSoundCategory::Count);

    // Starts the thirteen loops through the facade (which may be null: then nothing sounds).
    explicit MaterialSounds(AudioEngine* audio);

    // `areas`: this frame's update areas; dt in seconds.
    void Update(const std::vector<MaterialSoundArea>& areas, float dt);

    // [SECTION] Main-thread feeders, weighted by the distance to listener 0
    void AddLiquidDisplaced(float x, float y);
    void AddLiquidDisplacedLittle(float x, float y);
    void AddIceCracked(float x, float y);
    void AddFire(float x, float y, float amount);
    void AddLava(float x, float y, float count);
    // size and angular speed in radians per second.
    void AddSpinning(float x, float y, float size, float angular_speed);
    void AddSplash(float x, float y, float amount);
    // A bite of a player's eating, heard in the displaced-liquid loop (the first fed group).
    void AddEatingPoint(float x, float y);

    // Set by the game during the frame; cleared after every update.
    bool mUnderWater = false;
    float mDrugAmount = 0.0f;
    // The tunable AUDIO_FIRE_WEIGHT, which the game keeps current.
    float mFireWeight = 1000.0f;

    const MaterialSoundSource& GetSource(grid::MaterialSoundCategory category) const
    {
        return mSources[static_cast<std::size_t>(category)];
    }
    const SplashSound& GetSplash() const { return mSplash; }

private:
    struct Group
    {
        float x_sum = 0.0f;
        float y_sum = 0.0f;
        float weight = 0.0f;
        float peak = 0.0f;
    };

    void Feed(grid::MaterialSoundCategory category, float x, float y, float w, float peak);
    float ListenerFalloff(float x, float y, float near, float span) const;
    void DriveEvents(const std::array<float, kCount>& peaks, const std::array<float, kCount>& totals,
                     const std::array<float, kCount * 2>& sums, float dt);

    AudioEngine* mAudio = nullptr;
    std::array<MaterialSoundSource, kCount> mSources;
    std::array<Group, kCount> mGroups;
    SplashSound mSplash;
    int32_t mUnderWaterHandle = -1;
    int32_t mDruggedHandle = -1;
};
