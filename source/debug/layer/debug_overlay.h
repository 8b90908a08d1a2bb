#pragma once
// IDebugOverlay: a developer view that draws itself over the frame through the debug layer. The layer
// updates and draws every registered overlay after its own panels, in registration order; it does not
// own them.

namespace zoru {
class IGraphics;
}

class IDebugOverlay
{
public:
    virtual ~IDebugOverlay() = default;
    virtual void UpdateOverlay(float /*dt*/) {}
    virtual void DrawOverlay(zoru::IGraphics* graphics) = 0;
};
