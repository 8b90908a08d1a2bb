/*
 * Feeds tweens fixed frame times and checks the values they write and the order in which listeners
 * hear of it. The fixture holds a float, a log and a recording listener, and MakeTween ties a new
 * heap tween to them. A tween is stepped either alone through Update, which marks a finished
 * auto-delete tween dead but leaves it in memory, or by UpdateAllTweens, which walks the
 * program-wide list and also deletes dead tweens. That list outlives a single test, so the fixture
 * clears it on both sides. Without an easing set, the expected values follow from linear progress.
 */
#include "game_utils/tween/tween.h"
#include "game_utils/tween/tween_selftest.h"
#include "utils/easing/easing.h"
#include "utils/easing/easing_selftest.h"
#include "utils/functionptr/function_ptr.h"
#include "utils/test/kuvo_test.h"
#include "utils/tween/interpolator.h"
#include "utils/tween/interpolator_selftest.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes what it hears into a shared log, one word per event.
class RecordingListener : public GTweenListener
{
public:
    // The log is borrowed and must outlive the listener.
    explicit RecordingListener(std::vector<std::string>* log) : mLog(log) {}

    // The tween argument is dropped, so when two tweens share a log their events can be told apart
    // only by order.
    void OnTweenUpdate(GTween* /*tween*/) override { mLog->push_back("update"); }
    void OnTweenEnd(GTween* /*tween*/) override { mLog->push_back("end"); }
    void OnTweenStart(GTween* /*tween*/) override { mLog->push_back("start"); }

private:
    std::vector<std::string>* mLog;
};

// A tween target reached through member functions instead of a float pointer. Its address is also
// the key by which TweenIsTweening, ForgetTweensOf and TweenReverse find the tweens working on it.
struct Box
{
    float GetX() { return x; }
    void SetX(float value) { x = value; }
    float GetY() { return y; }
    void SetY(float value) { y = value; }

    float x = 0.0f;
    float y = 0.0f;
};

// Adds getter-setter interpolators on box.x or box.y, as the sprite tweens do.
void TweenX(GTween* tween, Box* box, float end)
{
    const kuvo::impl::CObjectFuncReturn0<Box, float> getter(box, &Box::GetX, nullptr);
    const kuvo::impl::CObjectFunc1<Box, void, float> setter(box, &Box::SetX);
    tween->AddGetterSetterInterpolator(&getter, &setter, end, "x");
}

void TweenY(GTween* tween, Box* box, float end)
{
    const kuvo::impl::CObjectFuncReturn0<Box, float> getter(box, &Box::GetY, nullptr);
    const kuvo::impl::CObjectFunc1<Box, void, float> setter(box, &Box::SetY);
    // The name must differ from the one in TweenX: on a single tween a second interpolator of the
    // same name replaces the first.
    tween->AddGetterSetterInterpolator(&getter, &setter, end, "y");
}

// Compares addresses without following the pointer, so it can also be asked about a tween that has
// been deleted.
bool IsLive(const GTween* tween)
{
    const std::vector<GTween*>& tweens = GTween::GetList();
    return std::find(tweens.begin(), tweens.end(), tween) != tweens.end();
}

// Every test starts and ends with no live tweens; the frame time is fed by hand.
class TweenTest : public testing::Test
{
protected:
    void SetUp() override { KillAllTweens(); }
    // Runs before the fixture's members are destroyed, so leftover tweens go while the value and
    // the listener they point to still exist.
    void TearDown() override { KillAllTweens(); }

    // A tween from value to end, heard by the recorder.
    GTween* MakeTween(float duration, bool autoDelete, float end)
    {
        // Without autoDelete the tween stays in the program-wide list until the test kills or
        // deletes it or TearDown clears the list.
        auto* tween = new GTween(duration, autoDelete);
        // Only the end is fixed here. The start is read from value when the tween starts, so a
        // test may still change value before that.
        tween->AddInterpolator(kuvo::NewInterpolator(&value, end, nullptr));
        tween->AddListener(&listener);
        return tween;
    }

    // Steps the tween n times and records the value after each step.
    std::vector<float> Step(GTween* tween, int n, float dt)
    {
        std::vector<float> values;
        for (int i = 0; i < n; ++i) {
            // Bypasses the list pass, so a tween that dies here is not deleted and the caller can
            // still ask IsDead.
            tween->Update(dt);
            values.push_back(value);
        }
        return values;
    }

    float value = 0.0f;
    std::vector<std::string> log;
    RecordingListener listener{&log};
};

using Log = std::vector<std::string>;
using Values = std::vector<float>;

// A tween that clamps its eased progress, as a subclass may ask.
class ClampingTween : public GTween
{
public:
    using GTween::GTween;
    void ClampEasedValue() { mClampEasedValue = true; }
};

} // namespace

// [SECTION] Forward run, delay, listeners

TEST_F(TweenTest, StepsToTheEndAndAutoDeleteTweenGoesInTheSamePass)
{
    GTween* tween = MakeTween(2.0f, true, 10.0f);
    Values values;
    for (int i = 0; i < 4; ++i) {
        // Asked before the pass because the fourth one, from 7.5 to 10, deletes the tween.
        EXPECT_TRUE(IsLive(tween));
        UpdateAllTweens(0.5f);
        values.push_back(value);
    }
    EXPECT_EQ(values, (Values{2.5f, 5.0f, 7.5f, 10.0f}));
    EXPECT_EQ(log, (Log{"start", "update", "update", "update", "update", "end"}));
    EXPECT_TRUE(GTween::GetList().empty());
}

TEST_F(TweenTest, FinishedTweenWithoutAutoDeleteStaysAndStopsStepping)
{
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    UpdateAllTweens(1.0f);
    // Moves the value off its end, so that one more step of the finished tween would show by
    // writing 10 again.
    value = 3.0f;
    UpdateAllTweens(1.0f);
    EXPECT_TRUE(IsLive(tween));
    EXPECT_FALSE(tween->IsDead());
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(log, (Log{"start", "update", "end"}));
}

TEST_F(TweenTest, DelayLeavesValuesAloneAndItsEndReadsTheStartValuesAgain)
{
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    tween->SetDelay(1.0f);
    EXPECT_EQ(Step(tween, 3, 0.25f), (Values{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(log.empty());
    // 0.75 s of the 1 s delay are over. The next step uses up the rest, sends the start and takes
    // 2 as the start value, so four quarter steps then add (10 - 2) / 4 = 2 each.
    value = 2.0f;
    tween->Update(0.25f);
    EXPECT_EQ(value, 2.0f);
    EXPECT_EQ(log, (Log{"start"}));
    log.clear();
    EXPECT_EQ(Step(tween, 4, 0.25f), (Values{4.0f, 6.0f, 8.0f, 10.0f}));
    EXPECT_EQ(log, (Log{"update", "update", "update", "update", "end"}));
}

TEST_F(TweenTest, StartIsHeardInTheStepInWhichTheDelayRunsOut)
{
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    tween->SetDelay(0.5f);
    std::vector<Log> perStep;
    for (int i = 0; i < 3; ++i) {
        log.clear();
        tween->Update(0.25f);
        perStep.push_back(log);
    }
    // With a delay, start and first update fall in separate steps: the second 0.25 s step only
    // ends the delay, and the third moves the value by a quarter of 10.
    EXPECT_EQ(perStep, (std::vector<Log>{{}, {"start"}, {"update"}}));
    EXPECT_EQ(value, 2.5f);
}

TEST_F(TweenTest, ChangingDurationRestartsFromTheCurrentValues)
{
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    Step(tween, 2, 0.5f);
    // The first run is over and left 10 here. After SetDuration the tween starts anew from 4, so
    // each of the four steps adds (10 - 4) / 4 = 1.5.
    value = 4.0f;
    tween->SetDuration(2.0f);
    log.clear();
    EXPECT_EQ(Step(tween, 4, 0.5f), (Values{5.5f, 7.0f, 8.5f, 10.0f}));
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(log.back(), "end");
}

TEST_F(TweenTest, DtPastTheDurationLandsExactlyOnTheEndValues)
{
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    // An elastic ease swings around its end value, so a last step computed from the 7.3 s instead
    // of the 1 s duration could miss 10.
    tween->SetEasing(kuvo::easing::GetEasingByName("Elastic::easeOut"));
    tween->Update(7.3f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_EQ(log.back(), "end");
}

TEST_F(TweenTest, OvershootingEasingIsClampedOnlyWhenTheTweenAsks)
{
    float unclamped = 0.0f;
    GTween plain(1.0f, false);
    plain.AddInterpolator(kuvo::NewInterpolator(&unclamped, 10.0f, nullptr));
    // This ease first pulls back below its start, so a tenth of the way in the progress is
    // negative: the plain tween writes a value under 0, the clamping one stays at 0.
    plain.SetEasing(kuvo::easing::GetEasingByName("Back::easeIn"));
    ClampingTween clamping(1.0f, false);
    clamping.AddInterpolator(kuvo::NewInterpolator(&value, 10.0f, nullptr));
    clamping.SetEasing(kuvo::easing::GetEasingByName("Back::easeIn"));
    clamping.ClampEasedValue();
    plain.Update(0.1f);
    clamping.Update(0.1f);
    EXPECT_LT(unclamped, 0.0f);
    EXPECT_EQ(value, 0.0f);
}

// [SECTION] Zero length

TEST_F(TweenTest, ZeroLengthTweenAppliesItsEndValuesAndFinishes)
{
    struct Case
    {
        float delay;
        int stepsBeforeEnd;
    };
    // With a delay the end values come in the step after the delay ran out.
    for (const Case& c : {Case{0.0f, 0}, Case{0.5f, 2}}) {
        SCOPED_TRACE(c.delay);
        value = 0.0f;
        log.clear();
        GTween* tween = MakeTween(0.0f, true, 10.0f);
        tween->SetDelay(c.delay);
        // With a delay of 0.5 s, two steps of 0.25 s only use up the delay. The third, below,
        // writes the end value.
        for (int i = 0; i < c.stepsBeforeEnd; ++i) {
            UpdateAllTweens(0.25f);
            EXPECT_EQ(value, 0.0f);
        }
        EXPECT_TRUE(IsLive(tween));
        UpdateAllTweens(0.25f);
        EXPECT_EQ(value, 10.0f);
        EXPECT_EQ(log.back(), "end");
        EXPECT_EQ(std::count(log.begin(), log.end(), "start"), 1);
        EXPECT_TRUE(GTween::GetList().empty());
    }
}

// [SECTION] Reverse, yoyo and repeat

TEST_F(TweenTest, ReverseAtTimeZeroFinishesAtOnce)
{
    GTween* tween = MakeTween(1.0f, true, 10.0f);
    tween->Reverse();
    // No time has passed, so there is nothing to play back: Reverse itself sends the end, with no
    // start or update before it.
    EXPECT_EQ(log, (Log{"end"}));
    EXPECT_TRUE(tween->IsDead());
}

TEST_F(TweenTest, ReversePlaysBackToTheStartOverTheTimeTakenThenFinishes)
{
    GTween* tween = MakeTween(2.0f, true, 10.0f);
    Step(tween, 2, 0.5f);
    log.clear();
    tween->Reverse();
    // One step turns it round, the next two play it back.
    EXPECT_EQ(Step(tween, 3, 0.5f), (Values{5.0f, 2.5f, 0.0f}));
    // The turning step is silent and leaves the value at 5, so three steps give only two updates,
    // with the end right after the second.
    EXPECT_EQ(log, (Log{"update", "update", "end"}));
    EXPECT_TRUE(tween->IsDead());
}

TEST_F(TweenTest, SecondReverseAfterTheTurnRunsForwardAgainFromTheMirroredPoint)
{
    GTween* tween = MakeTween(2.0f, false, 10.0f);
    Step(tween, 2, 0.5f);
    tween->Reverse();
    EXPECT_EQ(Step(tween, 2, 0.5f), (Values{5.0f, 2.5f}));
    // The value is 2.5, which is 0.5 s into the forward run. The remaining 1.5 s take three steps,
    // and this time no step is lost to a turn.
    tween->Reverse();
    log.clear();
    EXPECT_EQ(Step(tween, 3, 0.5f), (Values{5.0f, 7.5f, 10.0f}));
    EXPECT_EQ(log, (Log{"update", "update", "update", "end"}));
}

TEST_F(TweenTest, ReversingAPlayBackTweenBeforeItsTurnOnlyPrintsAnError)
{
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    tween->Update(0.5f);
    tween->Reverse();
    Step(tween, 2, 0.5f); // turn, then back to the start: finished with time 0
    EXPECT_EQ(log.back(), "end");
    log.clear();
    testing::internal::CaptureStdout();
    tween->Reverse();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROROR\n");
    // Unlike a fresh tween reversed at time zero, this one does not send a second end.
    EXPECT_TRUE(log.empty());
}

// [SECTION] Interpolators and objects

TEST_F(TweenTest, InterpolatorWithAnExistingNameReplacesTheOldOne)
{
    int first = 0;
    int second = 0;
    GTween tween(2.0f, false);
    tween.AddIntInterpolator(&first, 10, "x");
    tween.AddIntInterpolator(&second, 20, "x");
    // The target is first again, but under a new name, so it stands beside "x". At half time it
    // writes 15, while the replaced interpolator would have written 5.
    tween.AddIntInterpolator(&first, 30, "y");
    tween.Update(1.0f);
    EXPECT_EQ(first, 15);
    EXPECT_EQ(second, 10);
    tween.RemoveInterpolator("x");
    second = 0;
    tween.Update(0.5f);
    // At 1.5 s of 2 s the exact value is 22.5, which the int target holds as 22.
    EXPECT_EQ(first, 22);
    EXPECT_EQ(second, 0);
}

TEST_F(TweenTest, NullInterpolatorAndListenerAreIgnored)
{
    GTween tween(1.0f, false);
    tween.AddInterpolator(nullptr);
    tween.AddListener(nullptr);
    tween.RemoveListener(nullptr);
    tween.Update(1.0f);
    // The tween has run its full second with nothing to move. Finishing does not make it dead,
    // because it was built without autoDelete.
    EXPECT_FALSE(tween.IsDead());
}

TEST_F(TweenTest, ForgettingAnObjectStopsOnlyItsInterpolatorsAndTheTweenStillEnds)
{
    Box forgotten;
    Box kept;
    auto* tween = new GTween(1.0f, true);
    TweenX(tween, &forgotten, 10.0f);
    TweenY(tween, &kept, 10.0f);
    tween->AddListener(&listener);
    EXPECT_TRUE(TweenIsTweening(&forgotten));
    ForgetTweensOf(&forgotten);
    EXPECT_FALSE(TweenIsTweening(&forgotten));
    EXPECT_TRUE(TweenIsTweening(&kept));
    // ForgetTweensOf has already taken them out, so there is nothing left to remove and the answer
    // is false.
    EXPECT_FALSE(tween->RemoveInterpolatorsOf(&forgotten));
    UpdateAllTweens(1.0f);
    EXPECT_EQ(forgotten.x, 0.0f);
    EXPECT_EQ(kept.y, 10.0f);
    EXPECT_EQ(log.back(), "end");
    EXPECT_TRUE(GTween::GetList().empty());
}

TEST_F(TweenTest, TweenReverseSendsTheObjectBackToItsStartAndCountsTheTweens)
{
    Box box;
    Box other;
    auto* alongX = new GTween(2.0f, true);
    TweenX(alongX, &box, 10.0f);
    auto* alongY = new GTween(2.0f, true);
    TweenY(alongY, &box, 20.0f);
    auto* unrelated = new GTween(2.0f, false);
    TweenX(unrelated, &other, 10.0f);
    UpdateAllTweens(0.5f);
    UpdateAllTweens(0.5f);
    // Both tweens are halfway, at x = 5 and y = 10. The one on the other box is neither turned nor
    // counted.
    EXPECT_EQ(TweenReverse(&box), 2);
    std::vector<std::pair<float, float>> backward;
    for (int i = 0; i < 3; ++i) {
        UpdateAllTweens(0.5f);
        backward.emplace_back(box.x, box.y);
    }
    EXPECT_EQ(backward, (std::vector<std::pair<float, float>>{{5.0f, 10.0f}, {2.5f, 5.0f}, {0.0f, 0.0f}}));
    // The two reversed tweens were deleted in the pass that brought them back to 0. The unrelated
    // one ran forward for 2.5 s in total, past its 2 s, and stays because it is not auto-delete.
    EXPECT_EQ(GTween::GetList(), (std::vector<GTween*>{unrelated}));
    EXPECT_EQ(other.x, 10.0f);
}

// [SECTION] Listeners and the program-wide list

TEST_F(TweenTest, DeletedListenerIsDetachedFromEveryTween)
{
    GTween* first = MakeTween(1.0f, false, 10.0f);
    GTween* second = MakeTween(1.0f, false, 10.0f);
    std::vector<std::string> deadLog;
    std::vector<std::string> newLog;
    // A new listener in the old one's storage: a tween still holding the old address would reach it.
    alignas(RecordingListener) unsigned char storage[sizeof(RecordingListener)];
    auto* gone = new (storage) RecordingListener(&deadLog);
    first->AddListener(gone);
    second->AddListener(gone);
    // Added twice on purpose: the destructor must leave no entry behind, even where the listener
    // was added more than once.
    second->AddListener(gone);
    gone->~RecordingListener();
    auto* successor = new (storage) RecordingListener(&newLog);
    UpdateAllTweens(1.0f);
    EXPECT_TRUE(deadLog.empty());
    EXPECT_TRUE(newLog.empty());
    // Only the fixture's listener is left on both tweens, and the pass completes one tween's
    // events before it begins the other's.
    EXPECT_EQ(log, (Log{"start", "update", "end", "start", "update", "end"}));
    // Built by placement new, so the destructor has to be called by hand; the storage itself
    // belongs to the stack.
    successor->~RecordingListener();
}

TEST_F(TweenTest, DeletedTweenIsForgottenByItsListeners)
{
    std::vector<std::string> ownLog;
    auto own = std::make_unique<RecordingListener>(&ownLog);
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    tween->AddListener(own.get());
    // Outside a pass a tween may be deleted directly; its destructor takes it off the program-wide
    // list.
    delete tween;
    own.reset(); // would ask the deleted tween to drop it if it still knew it
    EXPECT_TRUE(GTween::GetList().empty());
}

TEST_F(TweenTest, RemovedListenerHearsNothingMore)
{
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    // MakeTween has already added this listener, so this is a second add, and the single removal
    // below must undo both.
    tween->AddListener(&listener);
    tween->RemoveListener(&listener);
    tween->Update(1.0f);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, KilledTweenIsDeletedWithoutAnotherStep)
{
    GTween* tween = MakeTween(1.0f, false, 10.0f);
    // Only marks the tween: the next pass deletes it instead of stepping it, although it was built
    // without autoDelete.
    tween->Kill();
    UpdateAllTweens(0.5f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(GTween::GetList().empty());
}

// Makes one more tween on its first start, the way a chained effect would.
class SpawningListener : public GTweenListener
{
public:
    explicit SpawningListener(float* value) : mValue(value) {}

    void OnTweenStart(GTween* /*tween*/) override
    {
        if (spawned == nullptr) {
            // Built while UpdateAllTweens is walking the list, which is the case under test. The
            // list keeps the new tween, and this class holds only a plain pointer to it.
            spawned = new GTween(1.0f, true);
            spawned->AddInterpolator(kuvo::NewInterpolator(mValue, 10.0f, nullptr));
        }
    }

    GTween* spawned = nullptr;

private:
    float* mValue;
};

TEST_F(TweenTest, TweenMadeDuringAPassIsFirstSteppedInTheNextPass)
{
    float spawnedValue = 0.0f;
    SpawningListener spawner(&spawnedValue);
    GTween* tween = MakeTween(1.0f, true, 10.0f);
    tween->AddListener(&spawner);
    UpdateAllTweens(0.5f);
    ASSERT_NE(spawner.spawned, nullptr);
    // A value of 5 here would mean that the new tween was already stepped in the pass that made
    // it.
    EXPECT_EQ(spawnedValue, 0.0f);
    UpdateAllTweens(0.5f);
    EXPECT_EQ(spawnedValue, 5.0f);
}

// Deletes another tween from inside a listener call, as game code may do.
class DeletingListener : public GTweenListener
{
public:
    GTween* victim = nullptr;
    void OnTweenUpdate(GTween* /*tween*/) override
    {
        delete victim;
        // Later updates then delete a null pointer, which does nothing, instead of deleting the
        // same tween twice.
        victim = nullptr;
    }
};

TEST_F(TweenTest, TweenDeletedByAListenerDuringAPassIsNotSteppedAgain)
{
    DeletingListener deleter;
    GTween* first = MakeTween(1.0f, true, 10.0f);
    float otherValue = 0.0f;
    // Created after first, so that its turn in the pass has not come yet when the listener deletes
    // it. Had it been stepped, otherValue would be 5.
    auto* second = new GTween(1.0f, true);
    second->AddInterpolator(kuvo::NewInterpolator(&otherValue, 10.0f, nullptr));
    first->AddListener(&deleter);
    deleter.victim = second;
    UpdateAllTweens(0.5f);
    EXPECT_FALSE(IsLive(second));
    EXPECT_EQ(otherValue, 0.0f);
    EXPECT_TRUE(IsLive(first));
}

TEST_F(TweenTest, KillAllTweensEmptiesTheList)
{
    MakeTween(1.0f, false, 10.0f);
    MakeTween(1.0f, true, 10.0f);
    EXPECT_EQ(GTween::GetList().size(), 2u);
    // Clears the list at once, without a pass and whatever autoDelete says.
    KillAllTweens();
    EXPECT_TRUE(GTween::GetList().empty());
}

// [SECTION] Self-tests

TEST(TweenSelfTest, InterpolatorTweenAndEasingSelfTestsAreRegisteredAndPass)
{
    EXPECT_EQ(kuvo::test::CInterpolator_Test(), 0);
    EXPECT_EQ(as::test::GTween_Test(), 0);
    EXPECT_EQ(kuvo::test::Easing_Test(), 0);
    // The direct calls above show that the self-tests pass; the captured report shows that they
    // are also registered with the runner.
    testing::internal::CaptureStdout();
    kuvo::test::RunAllTests();
    const std::string report = testing::internal::GetCapturedStdout();
    for (const char* line : {"CInterpolator_Test [OK]\n", "GTween_Test [OK]\n", "Easing_Test [OK]\n"}) {
        // Searches for the line instead of comparing the whole report, so other registered tests
        // and their order do not matter.
        EXPECT_NE(report.find(line), std::string::npos) << line;
    }
    EXPECT_NE(report.find("All tests OK"), std::string::npos);
}
