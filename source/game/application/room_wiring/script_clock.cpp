/*
 * Picks the time source anew at each call: in a playback the frame number times the fixed step, so
 * frame 90 reads 1.5 s, otherwise the platform's own time.
 */
#include "game/application/room_wiring/script_clock.h"

#include "zoru/iplatform.h"

namespace {

constexpr float kPlaybackFrameSeconds = 1.0f / 60.0f; // the platform's fixed step

} // namespace

float PlatformScriptSeconds()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform) {
        return 0.0f;
    }
    if (platform->IsPlayingBack()) {
        return static_cast<float>(platform->GetFrameNum()) * kPlaybackFrameSeconds;
    }
    return platform->GetTimeFloat();
}
