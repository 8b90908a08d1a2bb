#include "utils/any/any_value.h"

#include <gtest/gtest.h>

#include <vector>

using kuvo::AnyCast;
using kuvo::CAnyValue;

TEST(AnyValue, EmptyValueHasNoTextAndVoidType)
{
    CAnyValue empty;
    EXPECT_EQ(empty.ToString(), "");
    EXPECT_EQ(empty.GetType(), typeid(void));
    EXPECT_EQ(empty.TryGet<int>(), nullptr);
    EXPECT_EQ(AnyCast<int>(empty), 0);
}

TEST(AnyValue, TextFormsOfPlainTypes)
{
    EXPECT_EQ(CAnyValue(5).ToString(), "5");
    EXPECT_EQ(CAnyValue(4000000000u).ToString(), "4000000000");
    EXPECT_EQ(CAnyValue(0.1f).ToString(), "0.1");
    EXPECT_EQ(CAnyValue(1234567.0).ToString(), "1.23457e+06");
    EXPECT_EQ(CAnyValue(true).ToString(), "1");
    EXPECT_EQ(CAnyValue(std::string("a b")).ToString(), "a b");
    EXPECT_EQ(CAnyValue("literal").ToString(), "literal");
    struct Opaque { int x; };
    EXPECT_EQ(CAnyValue(Opaque{3}).ToString(), "");
}

TEST(AnyValue, CopiesShareTheValueAndOutliveEachOther)
{
    std::vector<CAnyValue> values;
    {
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
    EXPECT_FLOAT_EQ(AnyCast<float>(CAnyValue(std::string("2.5e1"))), 25.0f);
    EXPECT_EQ(AnyCast<bool>(CAnyValue(std::string("1"))), true);
    EXPECT_EQ(AnyCast<unsigned int>(CAnyValue(std::string("4000000000"))), 4000000000u);
    EXPECT_EQ(AnyCast<std::string>(CAnyValue(std::string(" with blanks "))), " with blanks ");
    EXPECT_EQ(AnyCast<std::string>(CAnyValue(3)), "3");
}

TEST(AnyValue, CastOfTextThatIsNoNumberGivesZero)
{
    EXPECT_EQ(AnyCast<int>(CAnyValue(std::string("abc"))), 0);
    EXPECT_EQ(AnyCast<int>(CAnyValue(std::string("99999999999"))), 0);
    EXPECT_EQ(AnyCast<float>(CAnyValue(std::string(""))), 0.0f);
}
