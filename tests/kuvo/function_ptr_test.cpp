/*
 * Tests the wrappers that bind an object to a member function, the CFunctionPtr holder around
 * them, the CAutoList base and the two singleton bases. A wrapper takes its arguments as
 * CAnyValue, converts them to the parameter type and hands back a CAnyValue, which is empty when
 * there is no result. The first tests build wrappers directly; later ones let the factories and
 * the holder derive the kind from the function's signature. Wrappers point to their object without
 * owning it, so fixtures must outlive the calls. Lists and singletons hold static state that lasts
 * beyond a single test.
 */
#include "utils/functionptr/auto_list.h"
#include "utils/functionptr/function_ptr.h"
#include "utils/functionptr/singleton.h"
#include "utils/test/function_ptr_selftest.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>

using kuvo::AnyCast;
using kuvo::CAnyValue;
using kuvo::impl::CObjectFunc0;
using kuvo::impl::CObjectFunc1;
using kuvo::impl::CObjectFuncReturn0;
using kuvo::impl::CObjectFuncReturn1;
using kuvo::impl::IGenericFunctionPtr;
using kuvo::test::ConstTesting;
using kuvo::test::FunctionTesting;
using kuvo::test::TestClass;
using kuvo::test::TestGetterSetter;

namespace {

using Wrapper = std::unique_ptr<IGenericFunctionPtr>;

// Counts the calls of its non-const and const getter separately.
struct TwoGetters
{
    // The two overloads return different numbers, so a result alone already shows which one ran.
    int Get()
    {
        ++plainCalls;
        return 1;
    }
    int Get() const
    {
        ++constCalls;
        return 2;
    }
    int plainCalls = 0;
    // Mutable so that the const getter can count its own calls.
    mutable int constCalls = 0;
};

using PlainGetter = int (TwoGetters::*)();
using ConstGetter = int (TwoGetters::*)() const;
// The name &TwoGetters::Get stands for both overloads; the declared pointer type selects one of
// them.
constexpr PlainGetter kPlainGet = &TwoGetters::Get;
constexpr ConstGetter kConstGet = &TwoGetters::Get;

} // namespace

// With both functions given, the returning wrapper runs just the non-const one; the const one
// serves when it stands alone.
TEST(FunctionPtr, ReturningGetterPrefersPlainFunctionThenConstThenNothing)
{
    TwoGetters object;
    CObjectFuncReturn0<TwoGetters, int> both(&object, kPlainGet, kConstGet);
    CObjectFuncReturn0<TwoGetters, int> constOnly(&object, kConstGet);
    CObjectFuncReturn0<TwoGetters, int> neither(&object, nullptr, nullptr);

    EXPECT_EQ(AnyCast<int>(both.Call()), 1);
    EXPECT_EQ(AnyCast<int>(constOnly.Call()), 2);
    EXPECT_TRUE(neither.Call().IsEmpty());
    // One call each: the first comes from the wrapper with both functions, the second from the
    // const wrapper. The one without functions adds nothing.
    EXPECT_EQ(object.plainCalls, 1);
    EXPECT_EQ(object.constCalls, 1);
}

// Unlike the returning kind, this wrapper runs both functions it was given and drops both results,
// so each counter reaches 1 after a single call.
TEST(FunctionPtr, PlainZeroArgumentWrapperCallsBothFunctionsAndReturnsEmpty)
{
    TwoGetters object;
    CObjectFunc0<TwoGetters, int> both(&object, kPlainGet, kConstGet);
    EXPECT_TRUE(both.Call().IsEmpty());
    EXPECT_EQ(object.plainCalls, 1);
    EXPECT_EQ(object.constCalls, 1);
}

TEST(FunctionPtr, ResultsOfEveryTestedTypeComeBackWrapped)
{
    FunctionTesting fixture{};
    CObjectFuncReturn0<FunctionTesting, std::string> text(&fixture, &FunctionTesting::GetString, nullptr);
    CObjectFuncReturn0<FunctionTesting, TestClass> value(&fixture, &FunctionTesting::GetTestClass, nullptr);
    CObjectFuncReturn0<FunctionTesting, TestClass*> pointer(&fixture, &FunctionTesting::GetTestClassPointer,
                                                            nullptr);
    EXPECT_EQ(AnyCast<std::string>(text.Call()), "text");
    // Held in a named variable because TryGet returns a pointer into the value, which must still
    // exist on the following lines.
    const CAnyValue held = value.Call();
    ASSERT_NE(held.TryGet<TestClass>(), nullptr);
    EXPECT_EQ(held.TryGet<TestClass>()->value, 7);
    const CAnyValue heldPointer = pointer.Call();
    ASSERT_NE(heldPointer.TryGet<TestClass*>(), nullptr);
    // The wrapped pointer still leads to the fixture's own member, so no copy of the object was
    // made.
    EXPECT_EQ(*heldPointer.TryGet<TestClass*>(), &fixture.testClass);
    EXPECT_EQ(fixture.calls, 3);
}

TEST(FunctionPtr, OneArgumentWrappersConvertTheArgumentAndDropOrReturnTheResult)
{
    FunctionTesting fixture{};
    CObjectFunc1<FunctionTesting, int, int> dropping(&fixture, &FunctionTesting::AddOne);
    CObjectFuncReturn1<FunctionTesting, int, int> returning(&fixture, &FunctionTesting::AddOne);
    CObjectFuncReturn1<FunctionTesting, std::string, std::string> text(&fixture, &FunctionTesting::Exclaim);

    // AddOne does return an int, but this kind of wrapper discards it and answers with an empty
    // value.
    EXPECT_TRUE(dropping.Call(CAnyValue(4)).IsEmpty());
    EXPECT_EQ(fixture.lastInt, 4);
    // A text argument is read back as the parameter type.
    EXPECT_EQ(AnyCast<int>(returning.Call(CAnyValue(std::string("41")))), 42);
    EXPECT_EQ(fixture.lastInt, 41);
    // The blank matters: a conversion that read the text word by word would pass on just "a".
    EXPECT_EQ(AnyCast<std::string>(text.Call(CAnyValue(std::string("a b")))), "a b!");
    EXPECT_EQ(fixture.calls, 3);
}

TEST(FunctionPtr, ConstReferenceParameterReceivesTheConvertedValue)
{
    ConstTesting object;
    // The parameter is a reference, so the converted string has to live until the setter has
    // returned.
    CObjectFunc1<ConstTesting, void, const std::string&> setter(&object, &ConstTesting::SetText);
    setter.Call(CAnyValue("hello"));
    EXPECT_EQ(object.text, "hello");
}

TEST(FunctionPtr, CallOfAnotherArgumentCountReturnsEmptyAndCallsNothing)
{
    FunctionTesting fixture{};
    CObjectFuncReturn0<FunctionTesting, int> getter(&fixture, &FunctionTesting::GetInt, nullptr);
    CObjectFuncReturn1<FunctionTesting, int, int> oneArgument(&fixture, &FunctionTesting::AddOne);
    // Called through the base type, where Call exists for every argument count tried here; an
    // override in the derived class could hide the other overloads.
    IGenericFunctionPtr& zero = getter;
    IGenericFunctionPtr& one = oneArgument;
    const CAnyValue a(1);
    EXPECT_TRUE(zero.Call(a).IsEmpty());
    EXPECT_TRUE(zero.Call(a, a).IsEmpty());
    EXPECT_TRUE(zero.Call(a, a, a).IsEmpty());
    EXPECT_TRUE(one.Call().IsEmpty());
    EXPECT_TRUE(one.Call(a, a).IsEmpty());
    // A wrong argument count must not reach the function at all, not even with default values or
    // surplus arguments dropped.
    EXPECT_EQ(fixture.calls, 0);
}

TEST(FunctionPtr, EqualsComparesTypeFunctionAndObject)
{
    TestGetterSetter first;
    TestGetterSetter second;
    // An unrelated class with a SetValue of the same signature, so a match by function name or
    // parameter type alone would show up.
    test::TestingThings other;
    const Wrapper setter(
        new CObjectFunc1<TestGetterSetter, void, float>(&first, &TestGetterSetter::SetValue));
    const Wrapper clone(setter->Clone());
    // A copy of a copy must still equal the first wrapper, so cloning has to preserve everything
    // that Equals looks at.
    const Wrapper cloneOfClone(clone->Clone());
    const Wrapper otherObject(
        new CObjectFunc1<TestGetterSetter, void, float>(&second, &TestGetterSetter::SetValue));
    const Wrapper otherClass(
        new CObjectFunc1<test::TestingThings, void, float>(&other, &test::TestingThings::SetValue));
    FunctionTesting fixture{};
    CObjectFunc1<FunctionTesting, int, int> plain(&fixture, &FunctionTesting::AddOne);
    CObjectFuncReturn1<FunctionTesting, int, int> returning(&fixture, &FunctionTesting::AddOne);
    CObjectFuncReturn0<FunctionTesting, int> intGetter(&fixture, &FunctionTesting::GetInt, nullptr);
    // Built separately from the getter above rather than cloned, so equality has to come from the
    // contents.
    CObjectFuncReturn0<FunctionTesting, int> intGetterAgain(&fixture, &FunctionTesting::GetInt, nullptr);

    EXPECT_TRUE(setter->Equals(*clone));
    EXPECT_TRUE(cloneOfClone->Equals(*setter));
    EXPECT_FALSE(setter->Equals(*otherObject));
    EXPECT_FALSE(setter->Equals(*otherClass));
    EXPECT_TRUE(intGetter.Equals(intGetterAgain));
    // The returning kind is a class of its own, even over the same function and object.
    EXPECT_FALSE(plain.Equals(returning));
    // Checked in both directions, since each side uses its own class's implementation of Equals.
    EXPECT_FALSE(returning.Equals(plain));
    // Through the base type, GetType reports the concrete wrapper class.
    EXPECT_EQ(returning.GetType(), typeid(CObjectFuncReturn1<FunctionTesting, int, int>));
}

TEST(FunctionPtr, CloneIsIndependentAndKeepsKindAndArgumentCount)
{
    FunctionTesting fixture{};
    FunctionTesting another{};
    CObjectFuncReturn1<FunctionTesting, int, int> returning(&fixture, &FunctionTesting::AddOne);
    const Wrapper clone(returning.Clone());
    EXPECT_EQ(clone->GetType(), returning.GetType());
    EXPECT_EQ(clone->GetArgumentCount(), 1);

    // Rebinds the original alone; the clone made before this line keeps pointing at the first
    // fixture.
    returning.SetObject(&another);
    EXPECT_EQ(returning.GetObject(), &another);
    EXPECT_EQ(AnyCast<int>(returning.Call(CAnyValue(1))), 2);
    // The clone turns 5 into 6 on the first fixture, while the original has just turned 1 into 2
    // on the other. The two lastInt values below confirm which object each call reached.
    EXPECT_EQ(AnyCast<int>(clone->Call(CAnyValue(5))), 6);
    EXPECT_EQ(another.lastInt, 1);
    EXPECT_EQ(fixture.lastInt, 5);
}

// A const class binds a const member function: called, compared, cloned and rebound as any other.
TEST(FunctionPtr, AConstObjectBindsItsConstMemberFunction)
{
    struct Indexer
    {
        // Uses both the argument and the object's state, so the result shows which object was
        // bound: 1 gives 2 with base 0 and 102 with base 100.
        int Twice(unsigned int colour) const { return static_cast<int>(colour) * 2 + base; }
        int base = 0;
    };
    const Indexer plain{};
    const Indexer shifted{100};
    // The object is const, so the factory has to accept a pointer to a const class together with a
    // const member function.
    const Wrapper bound(kuvo::impl::NewObjectFuncReturn1(&plain, &Indexer::Twice));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(AnyCast<int>(bound->Call(CAnyValue(21u))), 42);
    EXPECT_EQ(bound->GetObject(), &plain);
    const Wrapper clone(bound->Clone());
    EXPECT_TRUE(clone->Equals(*bound));
    // SetObject takes a pointer to non-const, hence the cast. The bound function is const and does
    // not write to the object.
    clone->SetObject(const_cast<Indexer*>(&shifted));
    EXPECT_EQ(AnyCast<int>(clone->Call(CAnyValue(1u))), 102);
    EXPECT_EQ(AnyCast<int>(bound->Call(CAnyValue(1u))), 2) << "the original keeps its object";
    EXPECT_FALSE(clone->Equals(*bound));
    // Called without its argument, the wrapper returns an empty value, as wrappers over non-const
    // objects do.
    EXPECT_TRUE(bound->Call().IsEmpty());
}

TEST(FunctionPtr, FactoriesFillTheWrapperForSpriteStyleGetterAndSetter)
{
    TestGetterSetter object;
    object.value = 1.5f;
    // The factories return a raw pointer that the caller owns, so it goes straight into a
    // unique_ptr.
    const std::unique_ptr<CObjectFuncReturn0<TestGetterSetter, float>> getter(
        kuvo::impl::NewObjectFuncReturn0(&object, &TestGetterSetter::GetValue));
    const std::unique_ptr<CObjectFunc1<TestGetterSetter, void, float>> setter(
        kuvo::impl::NewObjectFunc1(&object, &TestGetterSetter::SetValue));
    ASSERT_NE(getter, nullptr);
    ASSERT_NE(setter, nullptr);
    EXPECT_EQ(getter->GetArgumentCount(), 0);
    EXPECT_EQ(setter->GetArgumentCount(), 1);
    EXPECT_EQ(getter->GetObject(), &object);
    EXPECT_EQ(AnyCast<float>(getter->Call()), 1.5f);

    // The interpolators' path: a float through the setter's one-argument call.
    EXPECT_TRUE(CallBoundFunction(setter.get(), 0.25f).IsEmpty());
    // 0.25 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(object.value, 0.25f);
    // A null wrapper is allowed and gives an empty value, so callers need no check of their own.
    EXPECT_TRUE(CallBoundFunction(nullptr, 1.0f).IsEmpty());
}

TEST(FunctionPtr, CallBoundFunctionReturnsTheResultOfReturningWrapper)
{
    FunctionTesting fixture{};
    CObjectFuncReturn1<FunctionTesting, float, float> doubler(&fixture, &FunctionTesting::Double);
    EXPECT_EQ(AnyCast<float>(CallBoundFunction(&doubler, 1.25f)), 2.5f);
}

// The choice depends on the signature: a function with a result gets a returning wrapper and a
// void one a plain wrapper, with the argument count selecting the 0 or 1 variant.
TEST(FunctionPtr, HolderPicksTheWrapperKindFromTheMemberFunction)
{
    FunctionTesting fixture{};
    ConstTesting constant;
    const kuvo::CFunctionPtr getter(&fixture, &FunctionTesting::GetInt);
    const kuvo::CFunctionPtr nothing(&fixture, &FunctionTesting::DoNothing);
    const kuvo::CFunctionPtr setter(&fixture, &FunctionTesting::StoreInt);
    const kuvo::CFunctionPtr adder(&fixture, &FunctionTesting::AddOne);
    const kuvo::CFunctionPtr constGetter(&constant, &ConstTesting::GetText);
    const kuvo::CFunctionPtr constSetter(&constant, &ConstTesting::SetText);

    EXPECT_EQ(getter.Get()->GetType(), typeid(CObjectFuncReturn0<FunctionTesting, int>));
    EXPECT_EQ(nothing.Get()->GetType(), typeid(CObjectFunc0<FunctionTesting, void>));
    EXPECT_EQ(setter.Get()->GetType(), typeid(CObjectFunc1<FunctionTesting, void, int>));
    // AddOne gets the returning kind here, although an earlier test also binds it by hand to the
    // kind that drops results.
    EXPECT_EQ(adder.Get()->GetType(), typeid(CObjectFuncReturn1<FunctionTesting, int, int>));
    EXPECT_EQ(constGetter.Get()->GetType(), typeid(CObjectFuncReturn0<ConstTesting, std::string>));

    EXPECT_EQ(AnyCast<int>(getter.Call()), 10);
    EXPECT_TRUE(nothing.Call().IsEmpty());
    setter.Call(CAnyValue(9));
    EXPECT_EQ(fixture.lastInt, 9);
    EXPECT_EQ(AnyCast<int>(adder.Call(CAnyValue(2))), 3);
    constSetter.Call(CAnyValue(std::string("hello")));
    // Reads back what the const setter stored one line before, so both holders must be bound to
    // the same object.
    EXPECT_EQ(AnyCast<std::string>(constGetter.Call()), "hello");
    // GetInt, DoNothing, StoreInt and AddOne make four; the two calls on the other object are not
    // counted here.
    EXPECT_EQ(fixture.calls, 4);
}

TEST(FunctionPtr, EmptyHolderReturnsEmptyValues)
{
    // A default-constructed holder has no wrapper, so Call must test for that before it forwards
    // anything.
    const kuvo::CFunctionPtr empty;
    const CAnyValue a(1);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(empty.Call().IsEmpty());
    EXPECT_TRUE(empty.Call(a).IsEmpty());
    EXPECT_TRUE(empty.Call(a, a).IsEmpty());
    EXPECT_TRUE(empty.Call(a, a, a).IsEmpty());
}

namespace {

// Passing the class itself as the template argument gives it a list of its own, separate from that
// of OtherListed.
struct Listed : kuvo::CAutoList<Listed>
{
    explicit Listed(int id) : id(id) {}
    int id;
};

struct OtherListed : kuvo::CAutoList<OtherListed>
{
};

// Returns the ids in list order, so one comparison covers both membership and sequence.
std::vector<int> ListedIds()
{
    std::vector<int> ids;
    for (const Listed* entry : Listed::GetList()) {
        ids.push_back(entry->id);
    }
    return ids;
}

} // namespace

TEST(AutoList, DestroyingTheMiddleObjectKeepsTheOthersInCreationOrder)
{
    auto first = std::make_unique<Listed>(1);
    auto second = std::make_unique<Listed>(2);
    auto third = std::make_unique<Listed>(3);
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 2, 3}));
    // The destructor takes the object out of the list, so the list holds no pointer to freed
    // memory.
    second.reset();
    EXPECT_EQ(ListedIds(), (std::vector<int>{1, 3}));
    first.reset();
    third.reset();
    // An empty list also matters to the next test, which counts entries from zero.
    EXPECT_TRUE(Listed::GetList().empty());
}

TEST(AutoList, CopiesJoinAndEachClassHasItsOwnList)
{
    const OtherListed other;
    {
        // Copying runs the base's copy constructor, not its default one, so the base has to
        // register the new object there as well.
        const Listed original(5);
        const Listed copy(
            original); // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
        // Stops the test before the indexing below if an entry is missing.
        ASSERT_EQ(Listed::GetList().size(), 2u);
        EXPECT_EQ(Listed::GetList()[0], &original);
        EXPECT_EQ(Listed::GetList()[1], &copy);
    }
    // The inner scope has ended, so both the original and the copy have removed themselves.
    EXPECT_TRUE(Listed::GetList().empty());
    ASSERT_EQ(OtherListed::GetList().size(), 1u);
    EXPECT_EQ(OtherListed::GetList()[0], &other);
}

namespace {

struct StaticService : kuvo::CStaticSingleton<StaticService>
{
    StaticService() { ++constructed; }
    // Static, so it can be read before an instance exists, and counting up in the constructor
    // reveals a second creation.
    static inline int constructed = 0;
};

struct SharedService : kuvo::CSingleton<SharedService>
{
    SharedService() { ++constructed; }
    static inline int constructed = 0;
};

} // namespace

// A singleton lives to the end of the process: this test runs once per process.
TEST(Singleton, FirstRequestCreatesTheOneInstanceLaterRequestsReturnIt)
{
    // Still zero before the first request, so the instance is created on demand and not at program
    // start.
    EXPECT_EQ(StaticService::constructed, 0);
    StaticService* first = StaticService::GetSingletonPtr();
    EXPECT_EQ(StaticService::constructed, 1);
    EXPECT_EQ(StaticService::GetSingletonPtr(), first);
    EXPECT_EQ(StaticService::constructed, 1);

    SharedService* shared = SharedService::GetSingletonPtr();
    EXPECT_NE(shared, nullptr);
    EXPECT_EQ(SharedService::GetSingletonPtr(), shared);
    // Read after two requests: the second returned the existing object instead of building
    // another.
    EXPECT_EQ(SharedService::constructed, 1);
}

TEST(FunctionPtr, CopiesHoldTheirOwnCloneAndCallTheSameFunction)
{
    FunctionTesting fixture{};
    kuvo::CFunctionPtr original(&fixture, &FunctionTesting::StoreInt);
    kuvo::CFunctionPtr copy(original);
    // Different addresses show that copying clones the wrapper; sharing one would make both
    // holders depend on its lifetime.
    ASSERT_NE(copy.Get(), original.Get());
    EXPECT_TRUE(copy.Get()->Equals(*original.Get()));
    kuvo::CFunctionPtr assigned;
    assigned = copy;
    assigned = assigned; // self-assignment keeps a working wrapper
    // Empties the first holder before the call below. If the copies shared its wrapper, that call
    // would use a deleted object.
    original = kuvo::CFunctionPtr();
    assigned.Call(kuvo::CAnyValue(9));
    EXPECT_EQ(fixture.lastInt, 9);
}
