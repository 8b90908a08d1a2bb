#pragma once
// render::DrawStep: the frame profiler's view of the world frame's drawing. Each step of the frame
// (background, world layers, lights, glow, composition, overlay, recording, copy to the screen, the
// cell textures' upload) is timed under its own name, "draw: <step>", so the profiler's statistics
// name where the drawing time goes.
//
// The graphics device queues its work: without a sync the time of a step lands in whichever later
// call waits for the device. A benchmark or a developer sets a sync (for OpenGL, glFinish), run at the
// end of every step, so that each step's time is its own. Main thread only.

#include "zoru/profiler_scope.h"

#include <functional>

namespace render {

enum class DrawStepName {
    kBackground,
    kWorldLayers,
    kCellUpload,
    kParticleGlow,
    kLights,
    kGlow,
    kCompose,
    kOverlay,
    kRecord,
    kCopyToScreen,
    kCount
};

// The profiler name of the step, "draw: background" and so on; lives as long as the program.
const char* DrawStepLabel(DrawStepName step);

// Run at the end of every step, with the step, while set; an empty function removes it.
void SetDrawStepSync(std::function<void(DrawStepName)> sync);

// Times one step from construction to destruction.
class DrawStep
{
public:
    explicit DrawStep(DrawStepName step);
    ~DrawStep();
    DrawStep(const DrawStep&) = delete;
    DrawStep& operator=(const DrawStep&) = delete;

private:
    DrawStepName mStep;
    SimpleProfilerScope& mScope;
};

} // namespace render
