/*
 * Checks interpolators against hand-computed values, with local variables and a fixture object as
 * targets. Each helper returns true on success, and the entry function turns the combined result
 * into 0 or 1, skipping the second helper when the first fails.
 */
#include "utils/tween/interpolator_selftest.h"

#include "utils/functionptr/function_ptr.h"
#include "utils/test/function_ptr_selftest.h"
#include "utils/tween/interpolator.h"

#include <memory>

namespace kuvo::test {

const char* const kInterpolatorSelfTestFile = __FILE__;

namespace {

bool IntAndFloatWork()
{
    int whole = 0;
    float real = 10.0f;
    const std::unique_ptr<CInterpolator<int>> toTen(NewInterpolator(&whole, 10, nullptr));
    const std::unique_ptr<CInterpolator<float>> toTwenty(NewInterpolator(&real, 20.0f, nullptr));
    toTen->Update(0.55f);
    toTwenty->Update(0.5f);
    // 0.55 of the way from 0 to 10 is about 5.5, truncated to 5; halfway from 10 to 20 is exactly
    // 15, so == is fit for the float.
    const bool middle = whole == 5 && real == 15.0f;
    toTen->Kill();
    // Would write 10 if the kill had no effect.
    toTen->Update(1.0f);
    toTwenty->Update(1.0f);
    return middle && whole == 5 && real == 20.0f;
}

bool GetterSetterWorks()
{
    TestGetterSetter fixture;
    fixture.value = 2.0f;
    const impl::CObjectFuncReturn0<TestGetterSetter, float> getter(&fixture, &TestGetterSetter::GetValue,
                                                                   nullptr);
    const impl::CObjectFunc1<TestGetterSetter, void, float> setter(&fixture, &TestGetterSetter::SetValue);
    const std::unique_ptr<CInterpolatorGetterSetter<float>> interpolator(
        MakeGetterSetterInterpolator(&getter, &setter, 4.0f, nullptr));
    interpolator->Update(0.5f);
    return fixture.value == 3.0f && interpolator->UsesObject(&fixture) && !interpolator->UsesObject(nullptr);
}

} // namespace

int CInterpolator_Test()
{
    return IntAndFloatWork() && GetterSetterWorks() ? 0 : 1;
}

} // namespace kuvo::test
