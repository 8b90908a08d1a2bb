// Self-tests of the bound member-function wrappers and of CAnyValue casts. Each returns 0 when
// everything it checked held and 1 at the first thing that did not.

#include "utils/test/function_ptr_selftest.h"

#include "utils/any/any_value.h"
#include "utils/functionptr/function_ptr.h"
#include "utils/test/kuvo_test.h"

#include <memory>
#include <string>

namespace kuvo::test {

const char* const kFunctionPtrSelfTestFile = __FILE__;

namespace {

using Wrapper = std::unique_ptr<impl::IGenericFunctionPtr>;

template <typename T, typename R> Wrapper Getter(T* object, R (T::*function)())
{
    return Wrapper(new impl::CObjectFuncReturn0<T, R>(object, function, nullptr));
}

template <typename T, typename R, typename A> Wrapper OneArgument(T* object, R (T::*function)(A))
{
    return Wrapper(new impl::CObjectFuncReturn1<T, R, A>(object, function));
}

// Zero-argument wrappers: results come back, a void member is still called.
bool GettersWork(FunctionTesting& fixture)
{
    const Wrapper firstInt = Getter(&fixture, &FunctionTesting::GetInt);
    const Wrapper secondInt = Getter(&fixture, &FunctionTesting::GetInt);
    const Wrapper floatGetter = Getter(&fixture, &FunctionTesting::GetFloat);
    const Wrapper classGetter = Getter(&fixture, &FunctionTesting::GetTestClass);
    classGetter->Call();
    impl::CObjectFunc0<FunctionTesting, void> nothing(&fixture, &FunctionTesting::DoNothing, nullptr);
    const bool nothingReturnsEmpty = nothing.Call().IsEmpty();
    return fixture.calls == 2 && nothingReturnsEmpty && AnyCast<int>(firstInt->Call()) == 10 &&
           AnyCast<float>(floatGetter->Call()) == 2.5f && firstInt->Equals(*secondInt);
}

// Clones, clones of clones, and wrappers dropped in another order than they were made.
bool ClonesWork(FunctionTesting& fixture)
{
    Wrapper intGetter = Getter(&fixture, &FunctionTesting::GetInt);
    Wrapper floatGetter = Getter(&fixture, &FunctionTesting::GetFloat);
    Wrapper intClone(intGetter->Clone());
    Wrapper cloneOfClone(intClone->Clone());
    Wrapper floatClone(floatGetter->Clone());
    intGetter.reset();
    const bool cloneCalls = AnyCast<int>(cloneOfClone->Call()) == 10;
    floatGetter.reset();
    const bool clonesEqual = intClone->Equals(*cloneOfClone) && !intClone->Equals(*floatClone);
    cloneOfClone.reset();
    for (int group = 0; group < 3; ++group) {
        const Wrapper first = Getter(&fixture, &FunctionTesting::GetString);
        const Wrapper second(first->Clone());
        if (!first->Equals(*second)) {
            return false;
        }
    }
    return cloneCalls && clonesEqual;
}

// One-argument wrappers: the argument is converted to the parameter type.
bool OneArgumentCallsWork(FunctionTesting& fixture)
{
    const Wrapper addOne = OneArgument(&fixture, &FunctionTesting::AddOne);
    const Wrapper doubler = OneArgument(&fixture, &FunctionTesting::Double);
    const Wrapper exclaim = OneArgument(&fixture, &FunctionTesting::Exclaim);
    impl::CObjectFunc1<FunctionTesting, void, int> store(&fixture, &FunctionTesting::StoreInt);
    store.Call(CAnyValue(5));
    return fixture.lastInt == 5 && AnyCast<int>(addOne->Call(CAnyValue(1))) == 2 &&
           AnyCast<float>(doubler->Call(CAnyValue(1.5f))) == 3.0f &&
           AnyCast<std::string>(exclaim->Call(CAnyValue(std::string("hi")))) == "hi!";
}

// A const getter and a setter taking a const reference, the setter called through the holder.
bool ConstGetterAndSetterWork()
{
    ConstTesting constant;
    const Wrapper getter(
        new impl::CObjectFuncReturn0<ConstTesting, std::string>(&constant, &ConstTesting::GetText));
    const CFunctionPtr setter(&constant, &ConstTesting::SetText);
    setter.Call(CAnyValue(std::string("hello")));
    return AnyCast<std::string>(getter->Call()) == "hello" && constant.sets == 1;
}

} // namespace

int CFunctionPtr_Test()
{
    FunctionTesting fixture{};
    if (!GettersWork(fixture) || !ClonesWork(fixture) || !OneArgumentCallsWork(fixture)) {
        return 1;
    }
    return ConstGetterAndSetterWork() ? 0 : 1;
}

int IGenericFunctionPtr_Test()
{
    TestGetterSetter first;
    TestGetterSetter second;
    ::test::TestingThings other;
    const Wrapper getter(impl::NewObjectFuncReturn0(&first, &TestGetterSetter::GetValue));
    const Wrapper setter(impl::NewObjectFunc1(&first, &TestGetterSetter::SetValue));
    const Wrapper otherSetter(impl::NewObjectFunc1(&other, &::test::TestingThings::SetValue));
    const Wrapper clone(setter->Clone());

    // Calls of the wrong argument count reach nothing.
    if (!getter->Call(CAnyValue(1.0f)).IsEmpty() || !setter->Call().IsEmpty() || first.sets != 0) {
        return 1;
    }
    if (getter->GetArgumentCount() != 0 || setter->GetArgumentCount() != 1 || getter->GetObject() != &first ||
        !setter->Equals(*clone) || setter->Equals(*otherSetter) || getter->GetType() == setter->GetType()) {
        return 1;
    }
    // Rebinding redirects later calls; the clone made before keeps the old object.
    setter->SetObject(&second);
    CallBoundFunction(setter.get(), 4.0f);
    CallBoundFunction(clone.get(), 3.0f);
    if (second.value != 4.0f || first.value != 3.0f || setter->Equals(*clone)) {
        return 1;
    }
    return AnyCast<float>(getter->Call()) == 3.0f ? 0 : 1;
}

int AnyCast_Test()
{
    const CAnyValue held(12);
    const CAnyValue text(std::string("34"));
    const CAnyValue fraction(std::string("2.5e1"));
    const CAnyValue truth(std::string("1"));
    const CAnyValue spaced(std::string("two words"));
    TestClass instance{3};
    const CAnyValue object(instance);
    const CAnyValue pointer(&instance);
    const TestClass* heldObject = object.TryGet<TestClass>();
    TestClass* const* heldPointer = pointer.TryGet<TestClass*>();
    const bool numbers = AnyCast<int>(held) == 12 && AnyCast<unsigned int>(text) == 34u &&
                         AnyCast<float>(fraction) == 25.0f && AnyCast<std::string>(held) == "12";
    const bool others = AnyCast<bool>(truth) && AnyCast<std::string>(spaced) == "two words" &&
                        heldObject != nullptr && heldObject->value == 3 && object.ToString().empty() &&
                        heldPointer != nullptr && *heldPointer == &instance;
    return numbers && others ? 0 : 1;
}

} // namespace kuvo::test
