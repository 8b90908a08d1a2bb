/*
 * Passes input events straight on to the device objects and holds the pointer to the recorder
 * currently recording. Each Fire method checks its target first, so a run without a keyboard,
 * mouse, touch or joystick drops those events quietly. Subclasses override these methods to record
 * or replay; the free functions at the end let code without access to the platform's recorder
 * finish the recording.
 */
#include "zoru/event_recorder.h"

#include "zoru/iapplication.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"
#include "zoru/touch.h"

#include <ctime>

namespace zoru {

namespace {
// Not owned: whoever destroys the recorder must first set this to null or to another one, or
// FinishRecording would call into a dead object.
EventRecorder* gCurrentRecordingRecorder = nullptr;
}

EventRecorder::EventRecorder(Keyboard* keyboard, Mouse* mouse, Touch* touch)
    : mKeyboard(keyboard), mMouse(mouse), mTouch(touch)
{
}

std::uint32_t EventRecorder::GetRandomSeed()
{
    // 0 stands for a seed not chosen yet.
    if (mRandomSeed != 0) {
        return mRandomSeed;
    }
    // Mixes the wall clock with the platform's running time: t = 1000 at 2.5 seconds gives 1000 +
    // 2500 = 3500. The platform instance must exist by the first call.
    const auto t = static_cast<std::uint32_t>(std::time(nullptr));
    const double scaled = static_cast<double>(t) * IPlatform::Instance()->GetTime();
    // Wraps modulo 2^32 whatever the size of the product.
    mRandomSeed = t + static_cast<std::uint32_t>(static_cast<std::uint64_t>(scaled));
    return mRandomSeed;
}

void EventRecorder::FireWindowFocusEvent(bool focus)
{
    // The application may not exist yet or any more; the change is then dropped.
    if (IApplication* application = IPlatform::Instance()->GetApplication()) {
        application->OnWindowFocusChanged(focus);
    }
}

void EventRecorder::FireKeyDownEvent(int key, int keycode)
{
    if (mKeyboard) {
        mKeyboard->FireKeyDownEvent(key, keycode);
    }
}

void EventRecorder::FireKeyUpEvent(int key, int keycode)
{
    if (mKeyboard) {
        mKeyboard->FireKeyUpEvent(key, keycode);
    }
}

void EventRecorder::FireMouseMoveEvent(const InputPos& pos)
{
    if (mMouse) {
        mMouse->FireMouseMoveEvent(pos);
    }
}

void EventRecorder::FireMouseDownEvent(const InputPos& pos, int button)
{
    if (mMouse) {
        mMouse->FireMouseDownEvent(pos, button);
    }
}

void EventRecorder::FireMouseUpEvent(const InputPos& pos, int button)
{
    if (mMouse) {
        mMouse->FireMouseUpEvent(pos, button);
    }
}

void EventRecorder::FireTouchMoveEvent(const InputPos& pos, int id)
{
    if (mTouch) {
        mTouch->FireTouchMoveEvent(pos, id);
    }
}

void EventRecorder::FireTouchDownEvent(const InputPos& pos, int id)
{
    if (mTouch) {
        mTouch->FireTouchDownEvent(pos, id);
    }
}

void EventRecorder::FireTouchUpEvent(const InputPos& pos, int id)
{
    if (mTouch) {
        mTouch->FireTouchUpEvent(pos, id);
    }
}

void EventRecorder::FireJoystickButtonDownEvent(int button)
{
    // The constructor leaves mJoystick null, so button events do nothing until a subclass attaches
    // one.
    if (mJoystick) {
        mJoystick->SetButtonState(button, true);
    }
}

void EventRecorder::FireJoystickButtonUpEvent(int button)
{
    if (mJoystick) {
        mJoystick->SetButtonState(button, false);
    }
}

void SetCurrentRecordingRecorder(EventRecorder* recorder)
{
    gCurrentRecordingRecorder = recorder;
}

EventRecorder* GetCurrentRecordingRecorder()
{
    return gCurrentRecordingRecorder;
}

void FinishRecording()
{
    if (gCurrentRecordingRecorder) {
        // The pointer stays set, so another call reaches Finish again.
        gCurrentRecordingRecorder->Finish();
    }
}

} // namespace zoru
