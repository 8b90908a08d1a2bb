#pragma once
// zoru::IApplication: the one object the platform runs. Init when the frame loop starts, Update and
// Draw once per frame, Exit when the loop ends. IsDead returning true ends the loop after the
// current frame.
//
// zoru::DefaultApplication is the usual base: it registers itself with the platform's mouse and
// keyboard in Init and removes itself in Exit. Derived applications that override Init or Exit call
// these bodies to keep that registration.

#include "zoru/keyboard.h"
#include "zoru/mouse.h"

namespace zoru {

class IGraphics;

class IApplication
{
public:
    virtual ~IApplication() = default;
    virtual void Init() {}
    // dt in seconds: the fixed frame time unless the platform runs a variable step.
    virtual void Update(float dt) = 0;
    virtual void Draw(IGraphics* graphics) {}
    // Also called during input playback.
    virtual void OnWindowFocusChanged(bool focused) {}
    virtual void Exit() {}
    virtual bool IsDead() { return false; }
};

class DefaultApplication : public IApplication, public IMouseListener, public IKeyboardListener
{
public:
    // Registers with the platform's mouse and keyboard, once.
    void Init() override;
    void Update(float dt) override {}
    void Draw(IGraphics* graphics) override {}
    void OnWindowFocusChanged(bool focused) override {}
    // Removes the registration made by Init, from the devices the platform still has.
    void Exit() override;
    bool IsDead() override { return false; }

    void MouseMove(const MousePos& pos) override {}
    void MouseButtonDown(const MousePos& pos, int button) override {}
    void MouseButtonUp(const MousePos& pos, int button) override {}
    void OnKeyDown(int key, int keycode) override {}
    void OnKeyUp(int key, int keycode) override {}

private:
    bool mListenersAdded = false;
};

} // namespace zoru
