#pragma once
// ListenToAllMouseAndKeyboardInputs: records every key press and mouse-button press of a frame in
// arrival order, so that the controls menu can bind whatever the player pressed next. It listens
// before every GUI context (game-mouse priority 0) and never consumes a press. The game makes one at
// start and empties its list at the end of every update, so the list holds the current frame's
// inputs. Main thread only.

#include "ui/game_mouse.h"
#include "zoru/keyboard.h"

#include <cstdint>
#include <vector>

struct InputListenerEvent
{
    int32_t code = 0;  // keys: the scancode; mouse buttons: the negated button bit
    int32_t value = 0; // keys: the key code (for its name); mouse buttons: 0
    bool from_mouse = false;

    bool operator==(const InputListenerEvent& other) const
    {
        return code == other.code && value == other.value && from_mouse == other.from_mouse;
    }
};

class ListenToAllMouseAndKeyboardInputs : public GameMouseListener, public zoru::IKeyboardListener
{
public:
    // Joins the game mouse and, when given, the keyboard (not owned; it must outlive the listener).
    explicit ListenToAllMouseAndKeyboardInputs(zoru::Keyboard* keyboard);
    ~ListenToAllMouseAndKeyboardInputs() override;

    bool OnMouseDown(const zoru::MousePos& position, uint32_t bit) override;
    void OnKeyDown(int key, int keycode) override;
    void OnKeyUp(int /*key*/, int /*keycode*/) override {}

    const std::vector<InputListenerEvent>& GetEvents() const { return mEvents; }
    void Clear() { mEvents.clear(); }

private:
    zoru::Keyboard* mKeyboard;
    std::vector<InputListenerEvent> mEvents;
};

// The game's one listener: made on the platform's keyboard when there is none yet; it stays for the
// program. DestroyInputListener is for tests, whose keyboard is still there.
void CreateInputListener();
void DestroyInputListener();
// This frame's inputs, or null without a listener.
const std::vector<InputListenerEvent>* GetInputListenerEvents();
// The end of every update.
void ClearInputListenerEvents();
