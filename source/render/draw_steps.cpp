#include "render/draw_steps.h"

#include <array>
#include <utility>

namespace render {

namespace {

constexpr std::array<const char*, static_cast<int>(DrawStepName::kCount)> kLabels = {
    "draw: background", "draw: world layers",   "draw: cell upload", "draw: particle glow",
    "draw: lights",     "draw: glow",           "draw: compose",     "draw: overlay",
    "draw: record",     "draw: copy to screen",
};

std::function<void(DrawStepName)>& Sync()
{
    static std::function<void(DrawStepName)> sync;
    return sync;
}

using Scopes = std::array<SimpleProfilerScope, static_cast<int>(DrawStepName::kCount)>;

// Kept for the whole run: a scope ends itself once more when destroyed, which at the program's exit
// would reach for a platform that is already gone.
SimpleProfilerScope& ScopeOf(DrawStepName step)
{
    static Scopes* scopes = [] {
        auto* made = new Scopes{};
        for (std::size_t i = 0; i < made->size(); ++i) {
            (*made)[i].mName = kLabels[i];
        }
        return made;
    }();
    return (*scopes)[static_cast<std::size_t>(step)];
}

} // namespace

const char* DrawStepLabel(DrawStepName step)
{
    return kLabels[static_cast<std::size_t>(step)];
}

void SetDrawStepSync(std::function<void(DrawStepName)> sync)
{
    Sync() = std::move(sync);
}

DrawStep::DrawStep(DrawStepName step) : mStep(step), mScope(ScopeOf(step))
{
    mScope.Begin();
}

DrawStep::~DrawStep()
{
    if (Sync()) {
        Sync()(mStep);
    }
    mScope.End();
}

} // namespace render
