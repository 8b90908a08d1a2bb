/*
 * Steps the program's tweens and moves their interpolators along an eased progress from 0 to 1
 * and, for a yoyo, back. UpdateAllTweens calls Update on each live tween, which handles a pending
 * restart, then the delay, then progress and the end test. mTime runs from 0 to mDuration on the
 * way out and on to twice that on the way back. Tweens and listeners point at each other, and
 * either destructor undoes the link. Kill and auto-delete only mark a tween dead; the pass deletes
 * it at its end.
 */
#include "game_utils/tween/tween.h"

#include <algorithm>
#include <iostream>

namespace {

float Clamp01(float t)
{
    if (t >= 1.0f) {
        return 1.0f;
    }
    if (t <= 0.0f) {
        return 0.0f;
    }
    return t;
}

// Removes every occurrence of value; the last entry moves into each gap, so order is not kept.
template <typename T> void RemoveUnordered(std::vector<T*>& list, const T* value)
{
    // After a removal i stays put, because the entry moved into the gap has not been tested yet.
    for (size_t i = 0; i < list.size();) {
        if (list[i] != value) {
            ++i;
            continue;
        }
        list[i] = list.back();
        list.pop_back();
    }
}

} // namespace

// [SECTION] GTweenListener

GTweenListener::~GTweenListener()
{
    // Forget takes the tween out of mTweens, so the list shrinks on each turn and the loop ends.
    while (!mTweens.empty()) {
        GTween* tween = mTweens.front();
        tween->RemoveListener(this);
        Forget(tween);
    }
}

void GTweenListener::Forget(GTween* tween)
{
    RemoveUnordered(mTweens, tween);
}

// [SECTION] GTween: life

GTween::GTween() : GTween(1.0f, false) {}

GTween::GTween(float duration, bool autoDelete) : mDuration(duration), mAutoDelete(autoDelete) {}

GTween::~GTween()
{
    mInterpolators.clear();
    // Listeners only drop their pointer here; deleting a tween does not raise OnTweenEnd.
    for (GTweenListener* listener : mListeners) {
        listener->Forget(this);
    }
}

// [SECTION] GTween: interpolators

void GTween::AddInterpolator(kuvo::IInterpolator* interpolator)
{
    if (interpolator == nullptr) {
        return;
    }
    // Adding an interpolator restarts the whole tween at its next Update, not just the new part.
    mRestartPending = true;
    RemoveInterpolator(interpolator->GetName());
    mInterpolators.emplace_back(interpolator);
}

void GTween::RemoveInterpolator(const std::string& name)
{
    std::erase_if(mInterpolators,
                  [&name](const auto& interpolator) { return interpolator->GetName() == name; });
}

void GTween::AddIntInterpolator(int* value, int end, const std::string& name)
{
    kuvo::CInterpolator<int>* interpolator = kuvo::NewInterpolator(value, end, nullptr);
    if (interpolator != nullptr) {
        interpolator->SetName(name);
    }
    AddInterpolator(interpolator);
}

void GTween::AddGetterSetterInterpolator(const kuvo::impl::IGenericFunctionPtr* getter,
                                         const kuvo::impl::IGenericFunctionPtr* setter, float end,
                                         const std::string& name)
{
    kuvo::CInterpolatorGetterSetter<float>* interpolator =
        kuvo::MakeGetterSetterInterpolator(getter, setter, end, nullptr);
    if (interpolator != nullptr) {
        interpolator->SetName(name);
    }
    AddInterpolator(interpolator);
}

bool GTween::HasObject(const void* object) const
{
    const bool used =
        std::any_of(mInterpolators.begin(), mInterpolators.end(),
                    [object](const auto& interpolator) { return interpolator->UsesObject(object); });
    return used || std::find(mAssociatedObjects.begin(), mAssociatedObjects.end(), object) !=
                       mAssociatedObjects.end();
}

// The result tells whether an interpolator was dropped; clearing the target object does not count.
// A tween left with no interpolators still runs its time and ends.
bool GTween::RemoveInterpolatorsOf(const void* object)
{
    bool removed = false;
    for (size_t i = 0; i < mInterpolators.size();) {
        if (!mInterpolators[i]->UsesObject(object)) {
            ++i;
            continue;
        }
        mInterpolators[i] = std::move(mInterpolators.back());
        mInterpolators.pop_back();
        removed = true;
    }
    if (mTargetObject == object) {
        mTargetObject = nullptr;
    }
    return removed;
}

// [SECTION] GTween: listeners

void GTween::AddListener(GTweenListener* listener)
{
    if (listener == nullptr) {
        return;
    }
    // Both lists must change together, since each destructor follows its own list to unlink the
    // other side. A listener added twice is called twice, but one RemoveListener removes both
    // entries.
    mListeners.push_back(listener);
    listener->mTweens.push_back(this);
}

void GTween::RemoveListener(GTweenListener* listener)
{
    RemoveUnordered(mListeners, listener);
    if (listener != nullptr) {
        listener->Forget(this);
    }
}

void GTween::NotifyUpdate()
{
    // Callbacks must not add or remove listeners of this tween or delete it, as that would break
    // the running loop; the same holds for the other two notifications.
    for (GTweenListener* listener : mListeners) {
        listener->OnTweenUpdate(this);
    }
}

void GTween::NotifyEnd()
{
    for (GTweenListener* listener : mListeners) {
        listener->OnTweenEnd(this);
    }
}

void GTween::NotifyStart()
{
    for (GTweenListener* listener : mListeners) {
        listener->OnTweenStart(this);
    }
}

// [SECTION] GTween: settings

void GTween::SetDelay(float seconds)
{
    // mDelay is counted down by Update, so this compares with the time still left, and a later
    // restart does not wait again.
    if (seconds == mDelay) {
        return;
    }
    mDelay = seconds;
    mRestartPending = true;
}

void GTween::SetDuration(float seconds)
{
    mDuration = seconds;
    mRestartPending = true;
}

void GTween::SetEasing(const kuvo::easing::IEasingFunc* easing)
{
    // Takes effect from the next step without a restart; null means linear progress.
    mEasing = easing;
}

void GTween::SetAutoDelete(bool autoDelete)
{
    mAutoDelete = autoDelete;
}

void GTween::Kill()
{
    // OnTweenEnd is not raised for a killed tween.
    mDead = true;
}

bool GTween::IsDead() const
{
    return mDead;
}

// [SECTION] GTween: running

void GTween::Update(float dt)
{
    // The setters only raise this flag, so several changes between two steps cause one restart. It
    // also wakes a finished tween that has not been deleted.
    if (mRestartPending) {
        Reset();
        mRestartPending = false;
        mFinished = false;
        if (mDelay <= 0.0f) {
            NotifyStart();
        }
    }
    if (mFinished) {
        return;
    }
    // Time beyond the delay is not carried over: with 0.1 left and dt 0.25 the tween starts, but
    // mTime stays 0 until the next Update. The interpolators are reset again here, when the
    // movement begins.
    if (mDelay > 0.0f) {
        mDelay -= dt;
        if (mDelay <= 0.0f) {
            Reset();
            NotifyStart();
        }
        // The time stands at 0 while the delay runs, so the end test could only end a zero-length
        // tween here, before its delay is over.
        return;
    }
    if (mDuration <= 0.0f) {
        ApplyZeroLength();
    } else if (mTime <= mDuration) {
        // Listeners are told before the new values are written, so they still see those of the
        // previous step.
        NotifyUpdate();
        mTime += dt;
        ApplyProgress(mTime / mDuration);
    } else if (mBackward && mTime <= 2.0f * mDuration) {
        NotifyUpdate();
        mTime += dt;
        // With duration 2 and mTime 3 the way back is half done: 1 - (3 - 2) / 2 = 0.5.
        ApplyProgress(1.0f - (mTime - mDuration) / mDuration);
    }
    TestEnd();
}

void GTween::ApplyProgress(float t)
{
    if (mInterpolators.empty()) {
        return;
    }
    // The last step usually overshoots the duration; clamping makes it land exactly on the end
    // value. The easing may still leave 0 to 1 unless mClampEasedValue is set.
    t = Clamp01(t);
    if (mEasing != nullptr) {
        t = (*mEasing)(t);
    }
    if (mClampEasedValue) {
        t = Clamp01(t);
    }
    for (const auto& interpolator : mInterpolators) {
        interpolator->Update(t);
    }
}

// A tween without length has no time to divide: it writes its end values (its start values on the
// way back) in one step, and the end test then ends the run.
void GTween::ApplyZeroLength()
{
    NotifyUpdate();
    ApplyProgress(mBackward ? 0.0f : 1.0f);
}

void GTween::TestEnd()
{
    if (!mBackward && mTime >= mDuration) {
        // A yoyo does not finish at the far end; the time runs on and the next steps lead back.
        if (mYoyo) {
            mBackward = true;
        } else {
            Finish();
        }
        return;
    }
    if (mBackward && mTime >= 2.0f * mDuration) {
        // A positive count is used up by one per round trip: 2 gives two trips, while 0 ends after
        // the first. A negative count never reaches 0, so the tween repeats until it is killed or
        // changed.
        if (mRepeatCount > 0) {
            --mRepeatCount;
        }
        if (mRepeatCount == 0) {
            Finish();
        }
        mBackward = false;
        mTime = 0.0f;
    }
}

void GTween::Finish()
{
    // Set before the listeners run. They must not delete the tween, because mAutoDelete is read
    // afterwards; with auto-delete on, a restart asked for in OnTweenEnd comes to nothing.
    mFinished = true;
    NotifyEnd();
    if (mAutoDelete) {
        mDead = true;
    }
}

void GTween::Reset()
{
    for (const auto& interpolator : mInterpolators) {
        interpolator->Reset();
    }
    mTime = 0.0f;
}

void GTween::Reverse()
{
    if (mYoyo) {
        // A yoyo can be reversed only once it has reached the far end; on the way out the call is
        // refused and nothing changes.
        if (mTime < mDuration) {
            std::cout << "ERROROR"
                      << "\n";
            return;
        }
        mYoyo = false;
        mBackward = false;
        // Mirrors the time about mDuration, which keeps the progress: with duration 2, time 3
        // becomes 1, and both stand for 0.5.
        mTime = mDuration - (mTime - mDuration);
        return;
    }
    // At time 0 there is nothing to go back over, so the run ends at once and listeners are told
    // within this call.
    if (mTime == 0.0f) {
        Finish();
        return;
    }
    // Reversing is done as the return leg of a yoyo with a single trip: with duration 2, time 0.5
    // becomes 3.5. mBackward is left to TestEnd, which sets it in the next Update; that step
    // writes no values.
    mYoyo = true;
    mRepeatCount = 1;
    mTime = 2.0f * mDuration - mTime;
}

// [SECTION] Every tween

void UpdateAllTweens(float dt)
{
    // Both kept between passes so that a pass allocates nothing once they have grown.
    static std::vector<GTween*> pass;
    static std::vector<GTween*> dead;
    // A listener may delete other tweens during the pass: step and delete only those still alive.
    const auto is_alive = [](GTween* tween) { return GTween::IsListed(tween); };
    // Works on a copy of the list, so tweens created by a listener wait for the next pass. A
    // listener must not call this function, as both vectors are shared between calls.
    GTween::GetList(pass);
    for (GTween* tween : pass) {
        if (!is_alive(tween)) {
            continue;
        }
        if (!tween->IsDead()) {
            tween->Update(dt);
        }
        // Tested after the step too, so a tween that ends with auto-delete goes in the same pass.
        if (tween->IsDead()) {
            dead.push_back(tween);
        }
    }
    pass.clear();
    for (GTween* tween : dead) {
        if (is_alive(tween)) {
            delete tween;
        }
    }
    dead.clear();
}

void KillAllTweens()
{
    // Copied because each deletion changes the program-wide list. This deletes at once, unlike
    // Kill, so it must not be called from a tween's listener: the tween being stepped would go
    // too.
    const std::vector<GTween*> tweens = GTween::GetList();
    for (GTween* tween : tweens) {
        delete tween;
    }
}

void ForgetTweensOf(const void* object)
{
    // The tweens themselves stay alive; they only stop touching the object.
    for (GTween* tween : GTween::GetList()) {
        tween->RemoveInterpolatorsOf(object);
    }
}

bool TweenIsTweening(const void* object)
{
    // A finished tween that is still listed counts as well, since only the link to the object is
    // checked.
    const std::vector<GTween*> tweens = GTween::GetList();
    return std::any_of(tweens.begin(), tweens.end(),
                       [object](GTween* tween) { return tween->HasObject(object); });
}

int TweenReverse(const void* object)
{
    int reversed = 0;
    for (GTween* tween : GTween::GetList()) {
        if (tween->HasObject(object)) {
            tween->Reverse();
            // Counts the tweens asked, including a yoyo that refused to turn.
            ++reversed;
        }
    }
    return reversed;
}
