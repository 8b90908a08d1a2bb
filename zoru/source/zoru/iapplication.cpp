/*
 * Adds the application to the platform's mouse and keyboard listeners and removes it again, with
 * one flag pairing the two: a repeated Init, or an Exit without Init, does nothing.
 */
#include "zoru/iapplication.h"

#include "zoru/iplatform.h"

namespace zoru {

void DefaultApplication::Init()
{
    if (mListenersAdded) {
        return;
    }
    // Set even when a device is null, so a second Init does not look for it again until Exit has
    // run.
    mListenersAdded = true;
    IPlatform* platform = IPlatform::Instance();
    if (Mouse* mouse = platform->GetMouse()) {
        mouse->AddMouseListener(this);
    }
    if (Keyboard* keyboard = platform->GetKeyboard()) {
        keyboard->AddKeyboardListener(this);
    }
}

void DefaultApplication::Exit()
{
    if (!mListenersAdded) {
        return;
    }
    mListenersAdded = false;
    IPlatform* platform = IPlatform::Instance();
    if (Mouse* mouse = platform->GetMouse()) {
        mouse->RemoveMouseListener(this);
    }
    if (Keyboard* keyboard = platform->GetKeyboard()) {
        keyboard->RemoveKeyboardListener(this);
    }
}

} // namespace zoru
