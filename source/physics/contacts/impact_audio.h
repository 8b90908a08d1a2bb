#pragma once
// Impact sounds: one collision sound per side of a hard impact, chosen by the side's physics audio
// material group and shaped by "intensity" and "size". A resting side shares the hitting side's
// energy, containers add their fullness to their size, the static world sounds with the wall
// material around the impact, and one group sounds at most once per 0.32 s near one place.
//
// The audio engine, the entity registry and the debug markers sit above this library: their calls go
// through IImpactAudioOutput, which the game installs; until then a recording stand-in takes them.
// The world's ten looping material sounds are started once, by the material sounds that drive them,
// not here.

#include "grid/cells/collision_event_table.h"

#include <cstdint>
#include <string>
#include <vector>

class CellRaytracer;

namespace grid {
class CellData;
class PhysicsBridge;
} // namespace grid

inline constexpr const char* kMaterialsSoundBank = "data/audio/Desktop/materials.snd";

struct CollisionAudioSide
{
    int32_t audio_material = 0; // 0: no sound
    bool soft = false;
    float size = 0.0f;  // area times the material's size multiplier, before scaling
    float speed = 0.0f; // at the contact point, pixels per second
    grid::PhysicsBridge* bridge = nullptr;
};

struct CollisionAudioInfo
{
    CollisionAudioSide side1;
    CollisionAudioSide side2;
    float impact_speed = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    bool rate_limited = false;
};

// The tunables with their defaults.
struct ImpactAudioTunables
{
    float size_multiplier = 0.05f;
    float speed_multiplier = 0.01f;
    float cooldown_seconds = 0.32f;
    float static_wall_intensity = 0.2f;
    float static_wall_speed_multiplier = 0.5f;
    // A split body's break sound: intensity = (multiplier x the new bodies' mass)^2.
    float break_mass_multiplier = 0.01f;
};

class IImpactAudioOutput
{
public:
    virtual ~IImpactAudioOutput() = default;
    // Plays the event at (x, y); the handle, or -1 when nothing plays.
    virtual int32_t PlayEvent(const std::string& bank, const std::string& event, float x, float y) = 0;
    virtual void SetEventParameter(int32_t handle, const std::string& name, float value) = 0;
    virtual double GetGameTime() = 0;
    // What a container body adds to its "size" parameter: sqrt(fullness) x its size modifier for the
    // body's living entity, 0 without one. The game knows the containers.
    virtual float GetContainerSizeAddition(const grid::PhysicsBridge* /*bridge*/) { return 0.0f; }
    virtual void AddDebugMarker(float x, float y, float extent, const std::string& text, int32_t frames) = 0;
};

// Keeps what it is asked to play, so the sounds can be checked before the audio engine exists.
class RecordingImpactAudioOutput : public IImpactAudioOutput
{
public:
    struct Played
    {
        std::string bank;
        std::string event;
        float x = 0.0f;
        float y = 0.0f;
        float intensity = 0.0f;
        float size = 0.0f;
    };
    struct Marker
    {
        float x = 0.0f;
        float y = 0.0f;
        float extent = 0.0f;
        std::string text;
        int32_t frames = 0;
    };

    int32_t PlayEvent(const std::string& bank, const std::string& event, float x, float y) override;
    void SetEventParameter(int32_t handle, const std::string& name, float value) override;
    double GetGameTime() override { return game_time; }
    void AddDebugMarker(float x, float y, float extent, const std::string& text, int32_t frames) override;

    double game_time = 0.0;
    std::vector<Played> played;
    std::vector<Marker> markers;
};

class ImpactAudio
{
public:
    // All three are the caller's; the raytracer finds the wall around impacts on the static world. The
    // table is filled from the relations file unless it holds a table already.
    ImpactAudio(CollisionEventTable* events, CellRaytracer* raytracer, IImpactAudioOutput* output);

    void PlayCollisionAudio(CollisionAudioInfo info);
    void AddMaterialInventoryFullness(CollisionAudioSide& side);
    void PlayCollisionSound(const CollisionAudioSide& side, float x, float y, bool rate_limited);
    // The sound of a body that broke into pieces, by the material's break-audio type: wood plays
    // "collision/wood_break" at (x, y), world pixels; nothing for no type or an intensity of 0.2 or less.
    void PlayBreakSound(const grid::CellData* material, float x, float y, float mass);

    ImpactAudioTunables mTunables;
    // Shows each sound's values on screen.
    bool mVisualization = false;

private:
    struct Cooldown
    {
        double until = 0.0;
        float x = 0.0f;
        float y = 0.0f;
    };

    void Init();
    void FindWallMaterial(CollisionAudioInfo& info);

    CollisionEventTable* mEvents = nullptr;
    CellRaytracer* mRaytracer = nullptr;
    IImpactAudioOutput* mOutput = nullptr;
    std::vector<Cooldown> mCooldowns;
};
