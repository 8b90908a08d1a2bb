#pragma once
// The immediate-mode GUI as scripts use it: contexts a script creates and owns, text and buttons at
// positions or in layouts. The GUI library lives above the script host, so the game installs this
// interface (SetScriptGui); without it scripts get no context and every call does nothing.
//
// Main thread only.

#include <string>

class IScriptGui
{
public:
    virtual ~IScriptGui() = default;
    // A new context of the script's; null when none could be made.
    virtual void* Create() = 0;
    virtual void Destroy(void* gui) = 0;
    virtual void StartFrame(void* gui) = 0;
    virtual void Text(void* gui, float x, float y, const std::string& text, bool centred) = 0;
    // Whether the button was clicked in this frame.
    virtual bool Button(void* gui, float x, float y, const std::string& text, int id) = 0;
    // A layout at whole percentages of the screen, horizontal or vertical.
    virtual void LayoutBegin(void* gui, bool horizontal, int x_percent, int y_percent) = 0;
    virtual void LayoutAddSpacing(void* gui, bool horizontal) = 0;
    virtual void LayoutEnd(void* gui) = 0;
};

// The interface stays the caller's; null removes it. The contexts that scripts made through the interface
// before and never destroyed are destroyed then.
void SetScriptGui(IScriptGui* gui);
