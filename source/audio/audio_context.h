#pragma once
// What the audio engine needs of the game above it: the frame clock, the developer switch, the camera,
// and the line walks and fog that muffle sources. The game installs its own; the defaults describe a
// world without walls or fog, so nothing is muffled.

#include <cstdint>

// One cell under an entity, as the ground probe of entity sounds sees it.
struct AudioGroundCell
{
    bool empty = true;   // air, or an area without a loaded chunk
    bool liquid = false; // a liquid that is not a powder
    bool gas = false;
    int32_t group = 0; // the material's physics audio group (its event group, else its solid group)
};

class IAudioContext
{
public:
    virtual ~IAudioContext() = default;

    virtual int32_t GetFrameNumber() const { return 0; }
    // The tunable DEBUG_AUDIO_DEV_MODE: banks may change while running, so misses are not remembered.
    virtual bool IsDevMode() const { return false; }
    // The camera rectangle (x, y, width, height); false without a camera.
    virtual bool GetCameraRect(float rect[4]) const { return false; }
    // Blocked path-finding nodes on the line (counting mode).
    virtual int32_t CountBlockedNodes(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const { return 0; }
    // True when the line walk reaches its end without meeting a blocking node.
    virtual bool IsLineClear(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const { return true; }
    // The fog-of-war value at the position, 0 revealed to 255 hidden (255 outside the map).
    virtual float SampleFog(float x, float y) const { return 0.0f; }
    // The cell world's simulated window (left, top, width, height); false without a world.
    virtual bool GetSimulatedWindow(float rect[4]) const { return false; }
    virtual AudioGroundCell GetGroundCell(int32_t x, int32_t y) const { return AudioGroundCell(); }
    virtual float GetGameTime() const { return 0.0f; }
};

// The game's context; a default one until the game installs its own. Main thread.
IAudioContext& GetAudioContext();
// The caller keeps ownership; null restores the default.
void SetAudioContext(IAudioContext* context);
