/*
 * Registers one mouse listener for the controls and gives the controls context a function that
 * reads that listener's state on request, so the two share the listener for as long as the
 * function is installed.
 */
#include "game/application/room_wiring/controls_mouse_install.h"

#include "component_updators/player/controls_system.h"
#include "ui/game_mouse.h"
#include "zoru/iplatform.h"

#include <memory>

namespace {

// The interfaces come first (smaller numbers); a listener of the controls consumes nothing.
constexpr int kControlsMousePriority = 400;

class ControlsMouseListener : public GameMouseListener
{
public:
    ControlsMouseListener() : GameMouseListener(kControlsMousePriority, "ControlsSystem") {}

    MouseListenerState State() const
    {
        MouseListenerState state;
        state.position = mPosition;
        state.held = mHeld;
        state.pressed = mPressed;
        state.wheel = mWheel;
        return state;
    }
};

std::unique_ptr<ControlsMouseListener>& Listener()
{
    static std::unique_ptr<ControlsMouseListener> listener;
    return listener;
}

} // namespace

void InstallControlsMouse()
{
    std::unique_ptr<ControlsMouseListener>& listener = Listener();
    // A repeated call keeps the existing listener, with its held buttons and position, and only
    // hands the function over again.
    if (!listener) {
        listener = std::make_unique<ControlsMouseListener>();
        GameMouse::Get().Attach();
        // Until the mouse moves again, the cursor stays where the platform last saw it.
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        if (const zoru::Mouse* mouse = platform ? platform->GetMouse() : nullptr) {
            listener->mPosition = mouse->GetMousePos();
        }
    }
    ControlsMouseListener* view = listener.get();
    GetControlsContext().mouse = [view]() { return view->State(); };
}

void ClearControlsMouse()
{
    // The function holds a bare pointer to the listener, so it goes first; in the other order it
    // could briefly read a destroyed object.
    GetControlsContext().mouse = nullptr;
    Listener().reset();
}
