#pragma once
// The capture tool the debug layer owns (F2 screenshots, F3 crop box, F4 captures): the renderer's, which
// sits beside the debug tools, so the game installs a maker of it before it makes a debug layer. A layer
// made while no maker is installed (a test's) has no capture tool.

#include <functional>
#include <memory>

namespace zoru {
class IGraphics;
}

class IDebugCaptureTool
{
public:
    virtual ~IDebugCaptureTool() = default;
    // Once per frame, from the layer's update.
    virtual void FrameStep(float dt) = 0;
    // Its box, frame and texts over the frame, from the layer's draw.
    virtual void DrawOverlay(zoru::IGraphics* graphics) = 0;
};

using DebugCaptureToolMaker = std::function<std::unique_ptr<IDebugCaptureTool>()>;
// An empty maker takes the installed one away.
void SetDebugCaptureToolMaker(DebugCaptureToolMaker maker);
// Null while no maker is installed.
std::unique_ptr<IDebugCaptureTool> MakeDebugCaptureTool();
