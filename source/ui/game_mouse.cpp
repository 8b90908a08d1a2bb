/*
 * Passes the platform mouse's moves, presses and releases to a list of listeners sorted by
 * priority, stopping at the first that consumes the event. A platform button number becomes a
 * negative code, and the code becomes the bit that a listener records before its own handler is
 * asked. Listeners enter and leave the list in their constructor and destructor. Pressed, released
 * and wheel state builds up until ClearFrameState, so code that reads it must run before that
 * call.
 */
#include "ui/game_mouse.h"

#include "zoru/iplatform.h"

#include <algorithm>

namespace {

constexpr int kWheelUpCode = -8;
constexpr int kWheelDownCode = -16;

uint32_t BitOf(int code)
{
    return static_cast<uint32_t>(-code);
}

bool IsWheelStep(int code)
{
    return code == kWheelUpCode || code == kWheelDownCode;
}

} // namespace

// [SECTION] Listener

GameMouseListener::GameMouseListener(int priority, const std::string& name) : mPriority(priority), mName(name)
{
    GameMouse::Get().AddListener(this);
}

GameMouseListener::~GameMouseListener()
{
    GameMouse::Get().RemoveListener(this);
}

bool GameMouseListener::HandleMouseMove(const zoru::MousePos& position)
{
    mPosition = position;
    return OnMouseMove(position);
}

// The masks and the wheel count change before the handler runs, so the handler already sees the
// new state. A listener behind one that consumed the press is not called and keeps its old masks.
bool GameMouseListener::HandleMouseDown(const zoru::MousePos& position, int code)
{
    const uint32_t bit = BitOf(code);
    mHeld |= bit;
    mPressed |= bit;
    if (code == kWheelUpCode) {
        mWheel += 1;
    } else if (code == kWheelDownCode) {
        mWheel -= 1;
    }
    return OnMouseDown(position, bit);
}

bool GameMouseListener::HandleMouseUp(const zoru::MousePos& position, int code)
{
    const uint32_t bit = BitOf(code);
    mHeld &= ~bit;
    mReleased |= bit;
    return OnMouseUp(position, bit);
}

int MouseButtonToCode(int button)
{
    if (button < 1 || button > 5) {
        return 0;
    }
    // Button 3 gives -(1 << 2) = -4; the wheel steps are buttons 4 and 5, giving -8 and -16.
    return -(1 << (button - 1));
}

// [SECTION] Game mouse

GameMouse& GameMouse::Get()
{
    // Never destroyed: listeners that outlive main's statics still unregister safely.
    static GameMouse* instance = new GameMouse();
    return *instance;
}

// std::sort is not stable, so listeners of equal priority have no guaranteed order among
// themselves.
void GameMouse::Sort()
{
    std::sort(mListeners.begin(), mListeners.end(),
              [](GameMouseListener* a, GameMouseListener* b) { return a->GetPriority() < b->GetPriority(); });
}

void GameMouse::AddListener(GameMouseListener* listener)
{
    if (std::find(mListeners.begin(), mListeners.end(), listener) != mListeners.end()) {
        return;
    }
    mListeners.push_back(listener);
    Sort();
}

bool GameMouse::RemoveListener(GameMouseListener* listener)
{
    auto found = std::find(mListeners.begin(), mListeners.end(), listener);
    if (found == mListeners.end()) {
        return false;
    }
    *found = mListeners.back();
    mListeners.pop_back();
    Sort();
    return true;
}

void GameMouse::Attach()
{
    if (mAttached) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Mouse* mouse = platform ? platform->GetMouse() : nullptr;
    if (!mouse) {
        return;
    }
    mouse->AddMouseListener(this);
    // Set only once the platform mouse was found, so a call made too early does nothing and a
    // later one can still attach.
    mAttached = true;
}

// mHeld is left alone, since a button may stay down over many frames.
void GameMouse::ClearFrameState()
{
    for (GameMouseListener* listener : mListeners) {
        listener->mPressed = 0;
        listener->mReleased = 0;
        listener->mWheel = 0;
    }
}

// A handler may add or remove listeners; the event goes to the list as it stood.
void GameMouse::MouseMove(const zoru::MousePos& position)
{
    const std::vector<GameMouseListener*> listeners = mListeners;
    for (GameMouseListener* listener : listeners) {
        if (listener->HandleMouseMove(position)) {
            return;
        }
    }
}

void GameMouse::MouseButtonDown(const zoru::MousePos& position, int button)
{
    const int code = MouseButtonToCode(button);
    const std::vector<GameMouseListener*> listeners = mListeners;
    for (GameMouseListener* listener : listeners) {
        const bool consumed = listener->HandleMouseDown(position, code);
        // A wheel step has no release of its own.
        if (IsWheelStep(code)) {
            listener->HandleMouseUp(position, code);
        }
        if (consumed) {
            return;
        }
    }
}

void GameMouse::MouseButtonUp(const zoru::MousePos& position, int button)
{
    const int code = MouseButtonToCode(button);
    const std::vector<GameMouseListener*> listeners = mListeners;
    for (GameMouseListener* listener : listeners) {
        if (listener->HandleMouseUp(position, code)) {
            return;
        }
    }
}
