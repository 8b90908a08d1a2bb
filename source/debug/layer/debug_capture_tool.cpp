/*
 * Keeps one maker in a function-local static, built on first use, and runs it anew for each tool
 * requested.
 */
#include "debug/layer/debug_capture_tool.h"

namespace {

DebugCaptureToolMaker& CaptureToolMaker()
{
    static DebugCaptureToolMaker maker;
    return maker;
}

} // namespace

void SetDebugCaptureToolMaker(DebugCaptureToolMaker maker)
{
    CaptureToolMaker() = std::move(maker);
}

std::unique_ptr<IDebugCaptureTool> MakeDebugCaptureTool()
{
    return CaptureToolMaker() ? CaptureToolMaker()() : nullptr;
}
