#pragma once
// GameRenderHost: the renderer's view of the game: the user configuration, the tunables and the debug
// settings gathered into render::RenderOptions, the two replay-recorder settings the rendering set-up
// resets after a crashed launch, and the persistent flags of the folder "flags". Main thread only; the
// configuration record must outlive the host.

#include "persistence/persistent_flags.h"
#include "render/render_options.h"

class SelkorAppConfig;

// A back buffer larger than both the window and its display shows nothing more and costs every frame (the
// software renderer draws 8192 x 8192 at half a frame a second): each side is cut to the larger of the
// window's and the display's, in the configuration too, so that the user's file is mended at the exit.
// A display size of 0 (none known) cuts nothing. True when a side was cut (logged).
bool CapBackbufferToShownSize(SelkorAppConfig& config, int display_width, int display_height);

// The first start in a full-screen mode takes the display's size for the window and the back buffer
// (the user's file keeps it from the exit on). Nothing is changed once the game has been started before,
// in a window, or with no display size known (0). True when the sizes were set (logged).
bool UseDisplaySizeOnFirstStart(SelkorAppConfig& config, int display_width, int display_height);
// Once the first world can draw: UseDisplaySizeOnFirstStart, then the game counts as started before.
// True when the sizes were set, so that the world's render targets are made again at the new size.
bool FinishFirstStart(SelkorAppConfig& config, int display_width, int display_height);

class GameRenderHost final : public render::IRenderHost
{
public:
    explicit GameRenderHost(SelkorAppConfig& config);

    render::RenderOptions GetOptions() override;
    void SetReplayRecorder(bool enabled, unsigned int max_budget_mb) override;
    bool HasFlag(const std::string& name) override { return mFlags.HasFlag(name); }
    void AddFlag(const std::string& name) override { mFlags.AddFlag(name); }
    // False when the flag's file is still there afterwards.
    bool RemoveFlag(const std::string& name) override;

private:
    SelkorAppConfig& mConfig;
    PersistentFlagManager& mFlags = GetPersistentFlagFolder("flags"); // shared with every other user
};
