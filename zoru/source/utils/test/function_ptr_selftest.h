#pragma once
// Fixtures of the bound-function self-tests: plain classes whose members count their calls and
// return fixed values, so a test can see which member a wrapper reached and with what.

#include "utils/any/any_value.h"

#include <string>

namespace kuvo::test {

// A small value type, returned by value and by pointer.
struct TestClass
{
    int value = 0;
};

} // namespace kuvo::test

// The wrappers hand both back as any-values, though neither is a listed value type.
template <> inline constexpr bool kuvo::kHeldBeyondTheList<kuvo::test::TestClass> = true;
template <> inline constexpr bool kuvo::kHeldBeyondTheList<kuvo::test::TestClass*> = true;

namespace kuvo::test {

struct FunctionTesting
{
    int GetInt()
    {
        ++calls;
        return 10;
    }
    float GetFloat()
    {
        ++calls;
        return 2.5f;
    }
    std::string GetString()
    {
        ++calls;
        return "text";
    }
    void DoNothing() { ++calls; }
    TestClass GetTestClass()
    {
        ++calls;
        return TestClass{7};
    }
    TestClass* GetTestClassPointer()
    {
        ++calls;
        return &testClass;
    }

    int AddOne(int x)
    {
        ++calls;
        lastInt = x;
        return x + 1;
    }
    float Double(float x)
    {
        ++calls;
        lastFloat = x;
        return x * 2.0f;
    }
    void StoreInt(int x)
    {
        ++calls;
        lastInt = x;
    }
    std::string Exclaim(std::string text)
    {
        ++calls;
        lastString = text;
        return text + "!";
    }

    int calls = 0;
    int lastInt = 0;
    float lastFloat = 0.0f;
    std::string lastString;
    TestClass testClass;
};

struct TestGetterSetter
{
    float GetValue()
    {
        ++gets;
        return value;
    }
    void SetValue(float x)
    {
        ++sets;
        value = x;
    }

    float value = 0.0f;
    int gets = 0;
    int sets = 0;
};

struct ConstTesting
{
    std::string GetText() const
    {
        ++gets;
        return text;
    }
    void SetText(const std::string& newText)
    {
        ++sets;
        text = newText;
    }

    std::string text = "make_me";
    mutable int gets = 0;
    int sets = 0;
};

} // namespace kuvo::test

namespace test {

struct TestingThings
{
    float GetValue()
    {
        ++gets;
        return value;
    }
    void SetValue(float x)
    {
        ++sets;
        value = x;
    }

    float value = 0.0f;
    int gets = 0;
    int sets = 0;
};

} // namespace test
