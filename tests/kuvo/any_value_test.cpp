/*
 * Checks a holder for one value of a listed type, the text views over variables, and the spelled
 * type names. Text is the common ground between types: a cast to the held type gives the value
 * itself, while a cast to another type goes through the text form and falls back to a zero value
 * when that cannot be read. Exact access through TryGet never converts. Which types may be held or
 * reflected is settled at compile time, so those checks are static assertions.
 */
#include "utils/any/any_value.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

using kuvo::AnyCast;
using kuvo::CAnyValue;

TEST(AnyValue, EmptyValueHasNoTextAndVoidType)
{
    CAnyValue empty;
    EXPECT_EQ(empty.ToString(), "");
    EXPECT_EQ(empty.GetType(), typeid(void));
    EXPECT_EQ(empty.TryGet<int>(), nullptr);
    // With nothing held there is no text to read, so the cast gives zero instead of failing.
    EXPECT_EQ(AnyCast<int>(empty), 0);
}

TEST(AnyValue, TextFormsOfPlainTypes)
{
    EXPECT_EQ(CAnyValue(5).ToString(), "5");
    // The value is above the largest int, so it must be printed as unsigned.
    EXPECT_EQ(CAnyValue(4000000000u).ToString(), "4000000000");
    EXPECT_EQ(CAnyValue(0.1f).ToString(), "0.1");
    // Floating-point text has six significant digits: 1234567 is rounded to 1.23457e+06 and its
    // last digit is lost.
    EXPECT_EQ(CAnyValue(1234567.0).ToString(), "1.23457e+06");
    EXPECT_EQ(CAnyValue(true).ToString(), "1");
    EXPECT_EQ(CAnyValue(std::string("a b")).ToString(), "a b");
    // A literal is accepted without first being made into a std::string.
    EXPECT_EQ(CAnyValue("literal").ToString(), "literal");
    // A type may be held without having a text form; the answer is then empty text, not an error.
    EXPECT_EQ(CAnyValue(types::aabb{}).ToString(), "");
}

TEST(AnyValue, CopiesShareTheValueAndOutliveEachOther)
{
    std::vector<CAnyValue> values;
    {
        // The source is destroyed at the end of this block, so the copies in the vector must keep
        // the text alive by themselves.
        CAnyValue source(std::string("kept"));
        for (int i = 0; i < 100; ++i) {
            values.push_back(source); // the vector regrows, copying again
        }
    }
    for (const auto& v : values) {
        EXPECT_EQ(v.ToString(), "kept");
    }
}

TEST(AnyValue, CastReadsHeldValueOrText)
{
    EXPECT_EQ(AnyCast<int>(CAnyValue(7)), 7);
    EXPECT_EQ(AnyCast<int>(CAnyValue(std::string("12"))), 12);
    // Exponent notation is read as well: 2.5e1 is 25.
    EXPECT_FLOAT_EQ(AnyCast<float>(CAnyValue(std::string("2.5e1"))), 25.0f);
    EXPECT_EQ(AnyCast<bool>(CAnyValue(std::string("1"))), true);
    EXPECT_EQ(AnyCast<unsigned int>(CAnyValue(std::string("4000000000"))), 4000000000u);
    // Asking for the held type returns the text whole. Parsing it like a number would drop the
    // blanks or stop at the first one.
    EXPECT_EQ(AnyCast<std::string>(CAnyValue(std::string(" with blanks "))), " with blanks ");
    EXPECT_EQ(AnyCast<std::string>(CAnyValue(3)), "3");
}

TEST(AnyValue, CastOfTextThatIsNoNumberGivesZero)
{
    EXPECT_EQ(AnyCast<int>(CAnyValue(std::string("abc"))), 0);
    // Digits that do not fit an int count as unreadable and give 0, not the largest int.
    EXPECT_EQ(AnyCast<int>(CAnyValue(std::string("99999999999"))), 0);
    EXPECT_EQ(AnyCast<float>(CAnyValue(std::string(""))), 0.0f);
}

TEST(AnyValue, HeldCopyIsIndependentOfTheSource)
{
    std::string member = "old";
    // The holder takes its own copy of the string, so the assignment to member below must not show
    // through.
    const CAnyValue value(member);
    member = "new";
    EXPECT_EQ(value.ToString(), "old");
    EXPECT_EQ(*value.TryGet<std::string>(), "old");
}

TEST(AnyValue, TypeIdentityIsExact)
{
    const CAnyValue value(7);
    EXPECT_EQ(value.GetType(), typeid(int));
    EXPECT_NE(value.TryGet<int>(), nullptr);
    // TryGet compares types exactly: even unsigned int and short are refused for a held int. Code
    // that wants a conversion has to use AnyCast or ParseAs.
    EXPECT_EQ(value.TryGet<unsigned int>(), nullptr);
    EXPECT_EQ(value.TryGet<short>(), nullptr);
    EXPECT_EQ(value.GetTypeName(), "int");
    EXPECT_EQ(CAnyValue().GetTypeName(), "void");
}

// The text read as another type: (held text, type, expected value or "unchanged").
TEST(AnyValue, TextReadsBackAsTheAskedTypeOrKeepsTheTarget)
{
    short s = 5;
    // 40000 is above the short limit of 32767, so the 5 stays. The lowest short, -32768, still
    // fits in the next step.
    CAnyValue(std::string("40000")).ParseAs(s);
    EXPECT_EQ(s, 5);
    CAnyValue(std::string("-32768")).ParseAs(s);
    EXPECT_EQ(s, -32768);

    int i = 5;
    CAnyValue(std::string("2147483648")).ParseAs(i);
    EXPECT_EQ(i, 5);
    // Leading blanks are skipped and reading ends at the first character that is no digit, so
    // trailing letters do no harm.
    CAnyValue(std::string("  12abc")).ParseAs(i);
    EXPECT_EQ(i, 12);
    // The float becomes the text "2.5", and reading an int from it stops at the point.
    CAnyValue(2.5f).ParseAs(i);
    EXPECT_EQ(i, 2);
    // The target keeps the 2 from the step before. This is where ParseAs differs from AnyCast,
    // which gives 0 for the same text.
    CAnyValue(std::string("abc")).ParseAs(i);
    EXPECT_EQ(i, 2);

    unsigned int u = 5;
    // A minus sign is accepted for an unsigned target and wraps round: -1 becomes 2 to the 32nd
    // minus 1.
    CAnyValue(std::string("-1")).ParseAs(u);
    EXPECT_EQ(u, 4294967295u);

    bool b = false;
    // Just "0" and "1" are the text forms of a bool. Neither "2" nor "true" may turn the false
    // target into true.
    CAnyValue(std::string("2")).ParseAs(b);
    EXPECT_FALSE(b);
    CAnyValue(std::string("true")).ParseAs(b);
    EXPECT_FALSE(b);
    CAnyValue(std::string("1")).ParseAs(b);
    EXPECT_TRUE(b);

    double d = 0.0;
    CAnyValue(0.1f).ParseAs(d);
    EXPECT_EQ(d, 0.1); // through the float's six-digit text, not by widening

    kuvo::math::CVector2<float> untouched(1.0f, 2.0f);
    // There is no reading of a vector from text, so x keeps its 1 although "3 4" looks like two
    // coordinates.
    CAnyValue(std::string("3 4")).ParseAs(untouched);
    EXPECT_EQ(untouched.x, 1.0f);
}

TEST(AnyValue, CastCases)
{
    EXPECT_EQ(AnyCast<short>(CAnyValue(7)), 7);
    EXPECT_EQ(AnyCast<unsigned int>(CAnyValue(7)), 7u);
    EXPECT_EQ(AnyCast<double>(CAnyValue(7)), 7.0);
    EXPECT_EQ(AnyCast<std::string>(CAnyValue(7)), "7");
    EXPECT_EQ(AnyCast<int>(CAnyValue(std::string(" 42 apples"))), 42);
    // A held bool has the text "1", which then reads as the int 1.
    EXPECT_EQ(AnyCast<int>(CAnyValue(true)), 1);
    // The text "4000000000" does not fit an int, so the cast gives 0 and not a wrapped negative
    // number. The next line asks for the held type and gets the value unchanged.
    EXPECT_EQ(AnyCast<int>(CAnyValue(4000000000u)), 0);
    EXPECT_EQ(AnyCast<unsigned int>(CAnyValue(4000000000u)), 4000000000u);
    EXPECT_EQ(AnyCast<std::string>(CAnyValue(ValueRange{1.0f, 2.0f})), "");
    EXPECT_EQ(AnyCast<ValueRange>(CAnyValue(ValueRange{1.0f, 2.0f})).max, 2.0f);
    // The text "3" cannot be read as a ValueRange, so the result is a zeroed one; for a pointer
    // type it is null.
    EXPECT_EQ(AnyCast<ValueRange>(CAnyValue(3)).max, 0.0f);
    EXPECT_EQ(AnyCast<int*>(CAnyValue(3)), nullptr);
    EXPECT_EQ(AnyCast<std::string>(CAnyValue()), "");
}

TEST(AnyValue, CopiesAndAssignmentsFreeTheValueOnce)
{
    CAnyValue first(std::string("shared"));
    CAnyValue second = first;
    CAnyValue third;
    third = second;
    // first, second and third share the string at this point. Two of them move on to the 1, and
    // third, as the last holder, must still have the text.
    first = CAnyValue(1);
    second = first;
    EXPECT_EQ(third.ToString(), "shared");
    EXPECT_EQ(second.ToString(), "1");
    CAnyValue empty;
    // Copying an empty holder has no shared value to work with and must give another empty one.
    CAnyValue copyOfEmpty(empty);
    EXPECT_TRUE(copyOfEmpty.IsEmpty());
}

TEST(VarRef, TextViewsArePlainOrEmptyAndReadOnly)
{
    bool flag = false;
    // The caller owns the returned view, hence the unique_ptr. The view reads through the address
    // it was given, so flag has to outlive it.
    std::unique_ptr<kuvo::CVarRefBase> view(kuvo::CreateVarRef("flag", &flag));
    EXPECT_EQ(view->Name(), "flag");
    EXPECT_EQ(view->TypeName(), "bool");
    EXPECT_TRUE(view->IsConst());
    EXPECT_EQ(view->ToText(), "0");
    flag = true;
    EXPECT_EQ(view->ToText(), "1"); // follows the variable
    // The view reports itself as const, so writing text through it is ignored and flag stays true.
    view->SetFromText("0");
    EXPECT_TRUE(flag);

    unsigned long long big = 5;
    kuvo::CVarRefCreator<unsigned long long> creator("big", &big);
    // The creator's view is owned by this unique_ptr, so nothing else may delete it.
    std::unique_ptr<kuvo::CVarRefBase> dummy(creator.mVarRef);
    // This type has a name but no text form: reading gives empty text and writing leaves the 5 in
    // place.
    EXPECT_EQ(dummy->ToText(), "");
    EXPECT_EQ(dummy->TypeName(), "unsigned __int64");
    dummy->SetFromText("9");
    EXPECT_EQ(big, 5u);
}

TEST(VarRef, TextForms)
{
    EXPECT_EQ(CAnyValue(-42).ToString(), "-42");
    EXPECT_EQ(CAnyValue(static_cast<short>(-7)).ToString(), "-7");
    EXPECT_EQ(CAnyValue(2.0f).ToString(), "2");
    // Six significant digits count both sides of the point: four before it leave two after it.
    EXPECT_EQ(CAnyValue(1234.5678f).ToString(), "1234.57");
    EXPECT_EQ(CAnyValue(100000.0f).ToString(), "100000");
    EXPECT_EQ(CAnyValue(0.0001).ToString(), "0.0001");
    // The sign of a negative zero is kept in the text.
    EXPECT_EQ(CAnyValue(-0.0f).ToString(), "-0");
    EXPECT_EQ(CAnyValue(3.14159265358979).ToString(), "3.14159");
    EXPECT_EQ(CAnyValue(false).ToString(), "0");
    EXPECT_EQ(CAnyValue(std::string()).ToString(), "");
    // An unsigned char gives neither "65" nor "A": it can be held but has no text form, like the
    // 64-bit integer, the vector and the pointer below.
    EXPECT_EQ(CAnyValue(static_cast<unsigned char>(65)).ToString(), "");
    EXPECT_EQ(CAnyValue(5ull).ToString(), "");
    EXPECT_EQ(CAnyValue(kuvo::math::CVector2<float>(1, 2)).ToString(), "");
    float target = 0;
    EXPECT_EQ(CAnyValue(&target).ToString(), "");
}

TEST(ValueTypeName, ReadableNamesFollowTheSchemaSpelling)
{
    using kuvo::ReadableTypeName;
    // Kept in a variable because the map name at the end contains this spelling four times.
    const std::string text =
        "class std::basic_string<char,struct std::char_traits<char>,class std::allocator<char> >";
    EXPECT_EQ(ReadableTypeName<unsigned long long>(), "unsigned __int64");
    EXPECT_EQ(ReadableTypeName<std::string>(), text);
    EXPECT_EQ(ReadableTypeName<kuvo::math::CVector2<float>>(), "class kuvo::math::CVector2<float>");
    EXPECT_EQ(ReadableTypeName<kuvo::math::CXForm<float>>(), "struct kuvo::math::CXForm<float>");
    EXPECT_EQ(ReadableTypeName<types::aabb>(), "struct types::aabb");
    EXPECT_EQ(ReadableTypeName<float*>(), "float *");
    // In a pointer name, const follows the type it belongs to and comes before the star.
    EXPECT_EQ(ReadableTypeName<const ValueRange*>(), "struct ValueRange const *");
    // Arguments are separated by a comma without a blank, while two closing brackets in a row have
    // a blank between them. These names are compared as exact text, so the blanks matter.
    EXPECT_EQ(ReadableTypeName<std::vector<int>>(), "class std::vector<int,class std::allocator<int> >");
    EXPECT_EQ(ReadableTypeName<std::vector<kuvo::math::CVector2<float>>>(),
              "class std::vector<class kuvo::math::CVector2<float>,class std::allocator<class "
              "kuvo::math::CVector2<float> > >");
    EXPECT_EQ(ReadableTypeName<std::vector<types::aabb*>>(),
              "class std::vector<struct types::aabb *,class std::allocator<struct types::aabb *> >");
    EXPECT_EQ((ReadableTypeName<std::map<std::string, int>>()),
              "class std::map<" + text + ",int,struct std::less<" + text +
                  " >,class std::allocator<struct std::pair<" + text + " const ,int> > >");
}

// A type outside the list, named or not, is no value type: neither a reflected member of it nor an
// any-value holding it compiles.
struct UnlistedRecord
{
    int x = 0;
};
// Stands for enums: it has neither a spelled name nor a place in the list.
enum UnlistedEnum { kUnlisted };
struct NamedRecord
{
    int x = 0;
};
// Gives the type a spelling and nothing more. The test below relies on that to show that a name
// alone does not make a type reflectable.
KUVO_TYPE_NAME(NamedRecord, "struct NamedRecord");

TEST(ValueTypeName, OnlyTheListedShapesAreReflectable)
{
    using kuvo::IsReflectable;
    using kuvo::math::CVector2;
    // These are checked while compiling, so a wrong list breaks the build of this file instead of
    // failing a test at run time.
    static_assert(IsReflectable<short> && IsReflectable<unsigned long long> && IsReflectable<unsigned char>);
    static_assert(IsReflectable<std::string> && IsReflectable<float*> && IsReflectable<types::aabb>);
    static_assert(IsReflectable<CVector2<int>> && IsReflectable<CVector2<float>>);
    static_assert(IsReflectable<kuvo::math::CXForm<float>> && IsReflectable<kuvo::CColorFloat>);
    static_assert(IsReflectable<std::vector<unsigned char>> && IsReflectable<std::vector<double>>);
    static_assert(IsReflectable<std::vector<std::string>> && IsReflectable<std::vector<CVector2<float>>>);
    static_assert(IsReflectable<std::map<std::string, int>> &&
                  IsReflectable<std::map<std::string, std::string>>);

    // Close relatives of accepted types are still refused: short is listed but unsigned short is
    // not, and unsigned char is but char is not.
    static_assert(!IsReflectable<long> && !IsReflectable<char> && !IsReflectable<unsigned short>);
    static_assert(!IsReflectable<UnlistedRecord> && !IsReflectable<UnlistedEnum>);
    static_assert(!IsReflectable<NamedRecord> && !IsReflectable<NamedRecord*> &&
                  !IsReflectable<std::vector<NamedRecord>> &&
                  !IsReflectable<std::map<std::string, NamedRecord>>);
    EXPECT_EQ(kuvo::ReadableTypeName<std::vector<NamedRecord>>(),
              "class std::vector<struct NamedRecord,class std::allocator<struct NamedRecord> >")
        << "a name spells the type; only a row lists it";
    // A pointer is not accepted because its target is. Of the pointers tried here, float* passes,
    // while int*, const float* and types::aabb* do not.
    static_assert(!IsReflectable<int*> && !IsReflectable<double*> && !IsReflectable<const float*>);
    static_assert(!IsReflectable<UnlistedRecord*> && !IsReflectable<std::string*>);
    static_assert(!IsReflectable<types::aabb*> && !IsReflectable<const types::aabb*>);
    static_assert(!IsReflectable<std::vector<ValueRange*>> && !IsReflectable<std::vector<ValueRange*>*>);
    static_assert(!IsReflectable<std::vector<ValueRange>> &&
                  !IsReflectable<std::map<std::string, ValueRange>>);
    // Containers are listed as whole types, not built up from their element: short is accepted by
    // itself, but a vector of short is not.
    static_assert(!IsReflectable<std::vector<bool>> && !IsReflectable<std::vector<short>>);
    static_assert(!IsReflectable<std::vector<std::vector<int>>> && !IsReflectable<std::vector<int*>>);
    static_assert(!IsReflectable<std::vector<UnlistedRecord>>);
    // The same holds for maps and the math templates: string to int passes and string to float
    // does not; CVector2 takes int or float, CXForm<float> passes and CXForm<int> does not.
    static_assert(!IsReflectable<std::map<int, int>> && !IsReflectable<std::map<std::string, float>>);
    static_assert(!IsReflectable<CVector2<double>> && !IsReflectable<kuvo::math::CXForm<int>>);

    static_assert(std::is_constructible_v<CAnyValue, int> && std::is_constructible_v<CAnyValue, const char*>);
    static_assert(std::is_constructible_v<CAnyValue, float*> &&
                  std::is_constructible_v<CAnyValue, types::aabb>);
    // The constructor itself rejects unlisted types, so the refusal can be seen by
    // is_constructible and by overload resolution, not just as an error inside the constructor
    // body.
    static_assert(!std::is_constructible_v<CAnyValue, UnlistedRecord> &&
                  !std::is_constructible_v<CAnyValue, UnlistedEnum> &&
                  !std::is_constructible_v<CAnyValue, NamedRecord>);
    static_assert(!std::is_constructible_v<CAnyValue, int*> && !std::is_constructible_v<CAnyValue, long> &&
                  !std::is_constructible_v<CAnyValue, std::vector<short>>);
}
