/*
 * Gathers key and mouse-button presses into one list on a single heap-allocated listener, which
 * the free functions at the end create, read, clear and destroy.
 */
#include "ui/menus/input_listener.h"

#include "zoru/iplatform.h"

namespace {

constexpr int kListenerPriority = 0;

// Lives until the program ends, like the platform keyboard that holds it: no static destructor may
// unhook it from a keyboard that is already gone.
ListenToAllMouseAndKeyboardInputs* gListener = nullptr;

} // namespace

ListenToAllMouseAndKeyboardInputs::ListenToAllMouseAndKeyboardInputs(zoru::Keyboard* keyboard)
    : GameMouseListener(kListenerPriority, "ListenToAllMouseAndKeyboardInputs"), mKeyboard(keyboard)
{
    if (mKeyboard) {
        mKeyboard->AddKeyboardListener(this);
    }
}

ListenToAllMouseAndKeyboardInputs::~ListenToAllMouseAndKeyboardInputs()
{
    if (mKeyboard) {
        mKeyboard->RemoveKeyboardListener(this);
    }
}

bool ListenToAllMouseAndKeyboardInputs::OnMouseDown(const zoru::MousePos& /*position*/, uint32_t bit)
{
    // A zero bit would give code 0, which could not be told from a key by its sign; bit 4 is
    // recorded as -4.
    if (bit != 0) {
        mEvents.push_back({-static_cast<int32_t>(bit), 0, true});
    }
    return false;
}

void ListenToAllMouseAndKeyboardInputs::OnKeyDown(int key, int keycode)
{
    mEvents.push_back({key, keycode, false});
}

void CreateInputListener()
{
    if (gListener) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // Without a platform the listener gets no keyboard and records mouse presses only.
    gListener = new ListenToAllMouseAndKeyboardInputs(platform ? platform->GetKeyboard() : nullptr);
}

void DestroyInputListener()
{
    delete gListener;
    // Cleared so that GetInputListenerEvents returns null again and CreateInputListener can make a
    // new listener.
    gListener = nullptr;
}

const std::vector<InputListenerEvent>* GetInputListenerEvents()
{
    return gListener ? &gListener->GetEvents() : nullptr;
}

void ClearInputListenerEvents()
{
    if (gListener) {
        gListener->Clear();
    }
}
