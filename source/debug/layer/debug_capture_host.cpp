/*
 * Keeps one borrowed host pointer for the whole program; the last call wins.
 */
#include "debug/layer/debug_capture_host.h"

namespace {

render::ICaptureHost* gCaptureHost = nullptr;

} // namespace

void SetDebugCaptureHost(render::ICaptureHost* host)
{
    gCaptureHost = host;
}

render::ICaptureHost* GetDebugCaptureHost()
{
    return gCaptureHost;
}
