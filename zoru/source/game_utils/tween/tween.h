#pragma once
// Tweens: a GTween owns interpolators (utils/tween/interpolator.h) and drives them all from one clock:
// an optional delay, then a forward run of `duration` seconds with progress t = time / duration
// through an optional easing curve, then (after Reverse) a backward run, and listeners that hear the
// start, every step and the end.
//
// Every live tween sits in one program-wide list (kuvo::CAutoList). The game's frame update calls
// UpdateAllTweens(dt) once per frame; it steps every tween and deletes those that died. Main thread
// only: the list has no lock.
//
//   GTween* fade = new GTween(0.5f, true); // deletes itself when done
//   fade->AddInterpolator(kuvo::NewInterpolator(&alpha, 0.0f, nullptr));
//   fade->SetEasing(kuvo::easing::GetEasingByName("Quad::easeOut"));

#include "utils/easing/easing.h"
#include "utils/functionptr/auto_list.h"
#include "utils/functionptr/function_ptr.h"
#include "utils/tween/interpolator.h"

#include <memory>
#include <string>
#include <vector>

class GTween;

// Hears the tweens it is attached to (GTween::AddListener). Deleting a listener detaches it from
// every tween; deleting a tween detaches it from every listener.
class GTweenListener
{
public:
    GTweenListener() = default;
    GTweenListener(const GTweenListener&) = delete;
    GTweenListener& operator=(const GTweenListener&) = delete;
    virtual ~GTweenListener();

    // Before each step that advances the tween.
    virtual void OnTweenUpdate(GTween* /*tween*/) {}
    // When the tween has finished.
    virtual void OnTweenEnd(GTween* /*tween*/) {}
    // When the tween starts running (after its delay, if any).
    virtual void OnTweenStart(GTween* /*tween*/) {}

    // Drops every mention of the tween from this listener's list; the tween is not told.
    void Forget(GTween* tween);

private:
    friend class GTween;
    std::vector<GTween*> mTweens;
};

class GTween : public kuvo::CAutoList<GTween>
{
public:
    // Duration 1 second, not deleted when done.
    GTween();
    // autoDelete: the tween marks itself dead when it finishes, and the next UpdateAllTweens deletes it.
    GTween(float duration, bool autoDelete);
    GTween(const GTween&) = delete;
    GTween& operator=(const GTween&) = delete;
    // Deletes the interpolators, detaches the listeners and leaves the program-wide list.
    ~GTween() override;

    // [SECTION] Interpolators

    // Takes ownership. Replaces every interpolator of the same name and restarts the tween on its
    // next step. Null is ignored.
    void AddInterpolator(kuvo::IInterpolator* interpolator);
    // Deletes every interpolator of that name; the others keep their order.
    void RemoveInterpolator(const std::string& name);
    // A named interpolator from *value's current value to end, eased by the tween's own curve.
    void AddIntInterpolator(int* value, int end, const std::string& name);
    // A named interpolator through clones of getter and setter (the caller keeps its own), from the
    // getter's current value to end, eased by the tween's own curve.
    void AddGetterSetterInterpolator(const kuvo::impl::IGenericFunctionPtr* getter,
                                     const kuvo::impl::IGenericFunctionPtr* setter, float end,
                                     const std::string& name);

    // [SECTION] Listeners (not owned)

    // Null is ignored. Adding the same listener twice makes it hear everything twice.
    void AddListener(GTweenListener* listener);
    void RemoveListener(GTweenListener* listener);

    // [SECTION] Settings

    // A changed delay restarts the tween on its next step, which waits the delay out first.
    void SetDelay(float seconds);
    // Restarts the tween on its next step. A duration of 0 or less applies the end values at once.
    void SetDuration(float seconds);
    // Not owned; null is linear.
    void SetEasing(const kuvo::easing::IEasingFunc* easing);
    void SetAutoDelete(bool autoDelete);

    // Marks the tween dead: the next UpdateAllTweens deletes it.
    void Kill();
    bool IsDead() const;

    // [SECTION] Running

    // One step of dt seconds: the delay, then the forward or backward run, then the end test.
    void Update(float dt);
    // Every interpolator re-reads its start value; the time goes back to 0.
    void Reset();
    // Turns the tween around. A running tween plays back from where it stands to its start over the
    // time it took so far, then finishes; a tween that is playing back (after an earlier Reverse) runs
    // forward again from the mirrored point. A tween at time 0 finishes at once. Reversing a
    // play-back tween during its forward run prints "ERROROR" and changes nothing.
    void Reverse();

    // Whether an interpolator uses the object, or it is among the associated objects.
    bool HasObject(const void* object) const;
    // Deletes every interpolator that uses the object and forgets it as the target object; true
    // when any interpolator went.
    bool RemoveInterpolatorsOf(const void* object);

protected:
    // The object a subclass works on; cleared by RemoveInterpolatorsOf for that object.
    void* mTargetObject = nullptr;
    // Further objects HasObject answers for.
    std::vector<const void*> mAssociatedObjects;
    // Clamps the eased progress to [0, 1] again, so overshooting curves stay within start..end.
    bool mClampEasedValue = false;

private:
    void ApplyProgress(float t);
    void ApplyZeroLength();
    void TestEnd();
    void Finish();
    void NotifyUpdate();
    void NotifyEnd();
    void NotifyStart();

    std::vector<std::unique_ptr<kuvo::IInterpolator>> mInterpolators;
    std::vector<GTweenListener*> mListeners;
    bool mRestartPending = false;
    float mDelay = 0.0f;
    float mDuration;
    float mTime = 0.0f;
    bool mDead = false;
    bool mAutoDelete;
    bool mFinished = false;
    bool mYoyo = false;
    bool mBackward = false;
    int mRepeatCount = -1; // yoyo cycles left; -1 without end
    const kuvo::easing::IEasingFunc* mEasing = nullptr;
};

// [SECTION] Every tween

// Steps every tween that was live when the pass began and is not dead, in list order, then deletes
// every one of them that is dead. Tweens made during the pass are first stepped in the next pass.
void UpdateAllTweens(float dt);
// Deletes every live tween.
void KillAllTweens();
// Removes from every tween the interpolators that use the object (a sprite that is going away).
void ForgetTweensOf(const void* object);
// Whether any tween drives the object.
bool TweenIsTweening(const void* object);
// Reverses every tween that drives the object; returns how many.
int TweenReverse(const void* object);
