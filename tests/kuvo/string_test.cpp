/*
 * Checks the text helpers: searches, splitting, editing, casts, letter and printable encodings,
 * and path names. Most tests walk a table of inputs and expected results and print the input on a
 * failure. Many rows pin down behaviour at the edges, such as empty text, unterminated quotes,
 * numbers out of range and separators at either end. Where two helpers look alike but differ, the
 * rows show the difference, so callers can depend on it.
 */
#include "utils/string/letter_encoding.h"
#include "utils/string/path_string.h"
#include "utils/string/string_cast.h"
#include "utils/string/string_utils.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using Pieces = std::vector<std::string>;

// [SECTION] Tests and searches

TEST(String, BeginsWithAndContains)
{
    struct Case
    {
        std::string part;
        std::string text;
        bool begins;
        bool contains;
    };
    // An empty part begins and is contained in every text, even in an empty one.
    const Case cases[] = {
        {"abc", "ab", false, false}, {"ab", "ab", true, true},     {"", "xyz", true, true},
        {"", "", true, true},        {"a", "", false, false},      {"b", "abc", false, true},
        {"ab", "abc", true, true},   {"abd", "abc", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kuvo::StringBeginsWith(c.part, c.text), c.begins) << c.part << " / " << c.text;
        EXPECT_EQ(kuvo::ContainsString(c.part, c.text), c.contains) << c.part << " / " << c.text;
    }
}

TEST(String, TextBeginsWithComparesUpToEndOfPrefix)
{
    // Here the text comes first and the prefix second, the reverse of StringBeginsWith above.
    EXPECT_TRUE(TextBeginsWith("abc", ""));
    EXPECT_TRUE(TextBeginsWith("abc", "ab"));
    EXPECT_FALSE(TextBeginsWith("ab", "abc"));
    EXPECT_FALSE(TextBeginsWith("xbc", "ab"));
    // Null is accepted on both sides and behaves like empty text: it begins with a null prefix,
    // but not with "a".
    EXPECT_TRUE(TextBeginsWith(nullptr, nullptr));
    EXPECT_FALSE(TextBeginsWith(nullptr, "a"));
}

TEST(String, CountSubstringSkipsPositionZeroAndCountsOverlaps)
{
    // "aa" stands at 0, 1 and 2 in "aaaa". The one at 0 is not counted and the other two overlap,
    // so the result is 2.
    EXPECT_EQ(CountSubstring("aa", "aaaa"), 2);
    EXPECT_EQ(CountSubstring("a", "abca"), 1);
    EXPECT_EQ(CountSubstring("x", ""), 0);
    EXPECT_EQ(CountSubstring("", ""), 0);
}

TEST(String, FindOutsideQuotesSkipsQuotedOccurrences)
{
    struct Case
    {
        std::string needle;
        std::string text;
        std::size_t start;
        int expected;
    };
    // In the third row the commas at 2 and 8 are inside quotes, and the one at 11 is the first
    // outside.
    const Case cases[] = {
        {",", "a,b", 0, 1},      {",", "\"a,b\",c", 0, 5}, {",", "\"a,b\"x\"c,d\",e", 0, 11},
        {",", "\"a,b", 0, -1}, // unterminated quote: the rest counts as quoted
        {",", "x,\"a", 2, -1},   {",", "a,b", 2, -1},      {"x", "abc", 0, -1},
        {",", "a,b", 100, -1},   // start past the end
        {"\"", "a\"b\"c", 2, 3}, // a needle that is a quote still ends
    };
    for (const Case& c : cases) {
        // Nothing found is -1 as a signed integer, not npos, and a start beyond the end gives the
        // same.
        EXPECT_EQ(FindOutsideQuotes(c.needle, c.text, c.start), c.expected) << c.text << " from " << c.start;
    }
}

TEST(String, FindFirstOfOutsideQuotesFindsCharacterAfterQuotedPart)
{
    // The first argument is a set of single characters: the comma at 2 is quoted, so the semicolon
    // at 5 is the first hit.
    EXPECT_EQ(FindFirstOfOutsideQuotes(",;", "\"a,b\";c", 0), 5);
    EXPECT_EQ(FindFirstOfOutsideQuotes(",;", "x;y,z", 0), 1);
    EXPECT_EQ(FindFirstOfOutsideQuotes(",;", "\"a;b", 0), -1);
    EXPECT_EQ(FindFirstOfOutsideQuotes(",\"", "a\"b\"c", 2), 3);
}

TEST(String, ExtractQuotedValueReadsUpToClosingQuote)
{
    std::string out = "unchanged";
    // The key includes the opening quote, so the value starts right behind it and ends before the
    // next quote.
    EXPECT_TRUE(ExtractQuotedValue("<x name = \"Bob\" age=\"3\">", "name = \"", out));
    EXPECT_EQ(out, "Bob");
    // Without a closing quote the value runs to the end of the text, and the call still succeeds.
    EXPECT_TRUE(ExtractQuotedValue("name = \"Bo b", "name = \"", out));
    EXPECT_EQ(out, "Bo b");

    out = "unchanged";
    EXPECT_FALSE(ExtractQuotedValue("<x age=\"3\">", "name = \"", out));
    // A failed search must leave the output alone, so that a caller can put a default there
    // beforehand.
    EXPECT_EQ(out, "unchanged");
    // A key that only occurs inside another quoted value is not there.
    EXPECT_FALSE(ExtractQuotedValue("<x a=\"name = \"", "name = \"", out));
    EXPECT_EQ(out, "unchanged");
}

TEST(String, ListContainsTrimmedComparesTrimmedElements)
{
    const std::vector<std::string> list = {" fire\t", "water\r\n", "ice"};
    EXPECT_TRUE(ListContainsTrimmed("fire", list));
    // "water\r\n" matches, so the line feed is trimmed here, which TrimString does not do.
    EXPECT_TRUE(ListContainsTrimmed("water", list));
    // Only the list elements are trimmed. A searched word with a space of its own finds nothing.
    EXPECT_FALSE(ListContainsTrimmed(" fire", list));
    EXPECT_FALSE(ListContainsTrimmed("Ice", list));
    EXPECT_FALSE(ListContainsTrimmed("", {}));
}

TEST(String, CharacterClasses)
{
    // The loop runs over a std::string because a bare literal would also hand over its closing
    // NUL.
    for (const char c : std::string(" \t\n\r")) {
        EXPECT_TRUE(IsSpace(c)) << int(c);
    }
    // Vertical tab and form feed do not count as space here, unlike in the standard isspace.
    for (const char c : std::string("\v\fa_")) {
        EXPECT_FALSE(IsSpace(c)) << int(c);
    }
    EXPECT_TRUE(IsSpaceOrTab(' '));
    EXPECT_TRUE(IsSpaceOrTab('\t'));
    EXPECT_FALSE(IsSpaceOrTab('\n'));
    EXPECT_FALSE(IsSpaceOrTab('\r'));
    for (const char c : std::string("09azAZ")) {
        EXPECT_TRUE(IsAlphaNumeric(c)) << c;
    }
    // Five of these are direct neighbours of the accepted ranges: '/' before '0', '@' before 'A',
    // '[' after 'Z', '`' before 'a' and '{' after 'z'. A bound that is off by one would let one of
    // them in.
    for (const char c : std::string("_ ./@[`{")) {
        EXPECT_FALSE(IsAlphaNumeric(c)) << c;
    }
    // 0xE9 is negative where char is signed, and it is no letter in any locale here.
    EXPECT_FALSE(IsAlphaNumeric(static_cast<char>(0xE9)));
}

TEST(String, WildcardMatchTakesFirstOccurrenceOfEachPiece)
{
    struct Case
    {
        std::string text;
        std::string pattern;
        bool expected;
    };
    // The pieces between the stars are looked for from left to right, each at its first
    // occurrence, with no second try. "a.xml.bak" fails because ".xml" is found but does not end
    // the text. An empty pattern matches anything, while one without a star must equal the whole
    // text.
    const Case cases[] = {
        {"save00.xml", "*.xml", true},
        {"save00.xml", "save*", true},
        {"a.xml.bak", "*.xml", false},
        {"abab", "a*b", false}, // the first b after the leading a is not at the end
        {"ab", "a*b", true},
        {"axxb", "a*b", true},
        {"xab", "a*b", false},
        {"anything", "", true},
        {"anything", "**", true},
        {"", "*", true},
        {"save00.xml", "*ve*xm*", true},
        {"save00.xml", "save00.xml", true},
        {"save00.xml", "save00.xm", false},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.text, c.pattern), c.expected) << c.text << " ~ " << c.pattern;
    }
}

// [SECTION] Splitting

TEST(String, SplitDropsOrKeepsEmptyPieces)
{
    struct Case
    {
        std::string separator;
        std::string text;
        bool keep;
        Pieces expected;
    };
    // With keep set, n separators always give n + 1 pieces, so empty text gives one empty piece.
    // Without it the empty pieces disappear and empty text gives none.
    const Case cases[] = {
        {",", "a,,b,", false, {"a", "b"}},
        {",", "a,,b,", true, {"a", "", "b", ""}},
        {",", ",a", false, {"a"}},
        {",", ",a", true, {"", "a"}},
        {",", "abc", false, {"abc"}},
        {",", "", false, {}},
        {",", "", true, {""}},
        {", ", "a, b, c", false, {"a", "b", "c"}},
        {",", "\"a,b\"", false, {"\"a", "b\""}}, // plain split ignores quotes
        {"", "abc", false, {"abc"}},             // an empty separator splits nothing
        {"", "", false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kuvo::Split(c.separator, c.text, c.keep), c.expected) << c.text << " keep " << c.keep;
    }
}

TEST(String, SplitStringIgnoresSeparatorsInsideQuotes)
{
    struct Case
    {
        std::string text;
        bool keep_last;
        Pieces expected;
    };
    // keep_last concerns only the piece after the last separator. In ",a,,b," the empty pieces at
    // the front and in the middle are dropped either way. The quotes stay part of the pieces.
    const Case cases[] = {
        {"a,\"b,c\",d", false, {"a", "\"b,c\"", "d"}},
        {",a,,b,", false, {"a", "b"}},
        {",a,,b,", true, {"a", "b", ""}},
        {"", false, {}},
        {"", true, {""}},
        {"a,\"b,c", false, {"a", "\"b,c"}}, // an unterminated quote swallows the rest
        {"\"x\",\"y,z\",w", false, {"\"x\"", "\"y,z\"", "w"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitString(",", c.text, c.keep_last), c.expected) << c.text;
    }
    EXPECT_EQ(SplitString("", "a,b"), Pieces{"a,b"});
}

// [SECTION] Editing

TEST(String, StringReplaceCountsAndContinuesAfterInsertedText)
{
    struct Case
    {
        std::string what;
        std::string with;
        std::string text;
        int count;
        std::string expected;
    };
    // The count limits the replacements from the left: 2 changes two of three, 0 changes none and
    // -1 has no limit. In "aaa" the first "aa" becomes "a", and the search goes on behind it with
    // the one "a" that is left, so the result is "aa".
    const Case cases[] = {
        {"a", "b", "aaa", 2, "bba"},
        {"a", "b", "aaa", -1, "bbb"},
        {"a", "b", "aaa", 0, "aaa"},
        {"a", "aa", "aa", -1, "aaaa"}, // the replacement holds the searched text
        {"x", "<x>", "x-x", -1, "<x>-<x>"},
        {"aa", "a", "aaa", -1, "aa"}, // produced text is not searched again
        {"", "z", "abc", -1, "abc"},  // an empty search text replaces nothing
        {"/", ".", "data/a/b.png", -1, "data.a.b.png"},
        {"\\n", "\n", "one\\ntwo", -1, "one\ntwo"},
        {"q", "r", "abc", -1, "abc"},
        {"ab", "", "xabyab", 1, "xyab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kuvo::StringReplace(c.what, c.with, c.text, c.count), c.expected)
            << c.what << " -> " << c.with << " in " << c.text;
    }
    EXPECT_EQ(StringReplaceAll("a", "aa", "aba"), "aabaa");
}

TEST(String, CaseMappingTouchesAsciiLettersOnly)
{
    // The bytes 0xE9 and 0xC9 are a small and a capital letter in Latin-1; they must pass through
    // both mappings unchanged, so UTF-8 text is not damaged either.
    const std::string text = "aZ_09\xE9\xC9 Mix";
    EXPECT_EQ(kuvo::StringLower(text), "az_09\xE9\xC9 mix");
    EXPECT_EQ(kuvo::StringUpper(text), "AZ_09\xE9\xC9 MIX");
}

TEST(String, CapitalizingWordsTakesOnlySpacesAsWordBreaks)
{
    EXPECT_EQ(kuvo::StringCapitalizeWords("spark bolt"), "Spark Bolt");
    EXPECT_EQ(kuvo::StringCapitalizeWords("  two  spaces"), "  Two  Spaces");
    EXPECT_EQ(kuvo::StringCapitalizeWords("fire-bolt\tof\nice"), "Fire-bolt\tof\nice");
    // Only the first letter of a word is raised. The others are not lowered, so "mIXED" becomes
    // "MIXED".
    EXPECT_EQ(kuvo::StringCapitalizeWords("mIXED 3rd"), "MIXED 3rd");
    EXPECT_EQ(kuvo::StringCapitalizeWords(""), "");
}

TEST(String, TrimmingRemovesItsOwnCharacterSets)
{
    struct Case
    {
        std::string text;
        std::string trimmed;
        std::string no_white_space;
    };
    // TrimString takes spaces and tabs from both ends but a carriage return only from the back:
    // "\r\n a b \r\n" keeps its leading one, and its last character, a line feed, stops the
    // trimming there. RemoveWhiteSpace also takes line feeds, and despite its name leaves the
    // space inside "a b".
    const Case cases[] = {
        {"   ", "", ""},
        {"", "", ""},
        {"\nab \t\r", "\nab", "ab"}, // TrimString leaves a leading line feed
        {" \tab\n", "ab\n", "ab"},   // and a trailing one
        {"\r\n a b \r\n", "\r\n a b \r\n", "a b"},
        {"\r", "", ""},
        {"x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TrimString(c.text), c.trimmed);
        EXPECT_EQ(kuvo::RemoveWhiteSpace(c.text), c.no_white_space);
    }
}

TEST(String, RemoveQuotesHandlesEachEndOnItsOwn)
{
    // The two ends need not carry the same kind of quote, or both carry one. A text that is a
    // single quote becomes empty and must not be cut twice.
    const std::pair<std::string, std::string> cases[] = {
        {"\"abc'", "abc"}, {"'abc'", "abc"}, {"\"", ""},       {"''", ""},
        {"abc", "abc"},    {"\"abc", "abc"}, {"abc\"", "abc"}, {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(RemoveQuotes(text), expected) << text;
    }
}

TEST(String, RemovePrefixCutsPrefixLength)
{
    EXPECT_EQ(RemovePrefix("data/", "data/x.png"), "x.png");
    // Three characters go because the prefix has three, whatever they are. A caller has to check
    // the prefix beforehand.
    EXPECT_EQ(RemovePrefix("abc", "xyzw"), "w"); // no comparison is made
    EXPECT_EQ(RemovePrefix("abc", "abc"), "");
    EXPECT_EQ(RemovePrefix("abcdef", "abc"), ""); // too long a prefix does not throw
}

TEST(String, AlphaNumericNamesMapEveryOtherByte)
{
    // With the digits first, then capitals, then small letters, the results fit the byte modulo
    // 61: the space is 32 and gives 'W', '.' is 46 and gives 'k', '_' is 95 and gives 34, 'Y'.
    // Different bytes can share a result, so a name cannot be turned back.
    EXPECT_EQ(ToAlphaNumericName("a b"), "aWb");
    EXPECT_EQ(ToAlphaNumericName("x_y.z"), "xYykz");
    EXPECT_EQ(AlphaNumericChar(61), '0');
    EXPECT_EQ(AlphaNumericChar(10 + 61), 'A');
    for (int byte = 0; byte < 256; ++byte) {
        // The cast makes half of the bytes negative where char is signed; these too must map into
        // the alphabet.
        EXPECT_TRUE(IsAlphaNumeric(AlphaNumericChar(static_cast<char>(byte)))) << byte;
    }
}

// [SECTION] Casts and formatting

TEST(Cast, CastFromStringKeepsFallbackOnBadOrOutOfRangeText)
{
    struct Case
    {
        std::string text;
        int fallback;
        int expected;
    };
    // Leading spaces are skipped and text after the number is ignored. A number out of range gives
    // the fallback and not the nearest limit, while INT_MAX and INT_MIN themselves are still read.
    // In "- 8" the space parts sign and digit, so nothing is read.
    const Case cases[] = {
        {"12abc", 0, 12},
        {"abc", 7, 7},
        {"99999999999", 0, 0},
        {"99999999999", 5, 5},
        {"-99999999999", 5, 5},
        {"  -42", 0, -42},
        {"", 3, 3},
        {"2147483647", 0, INT_MAX},
        {"-2147483648", 0, INT_MIN},
        {"+8", 0, 8},
        {"- 8", 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kuvo::CastFromString<int>(c.text, c.fallback), c.expected) << c.text;
    }
    EXPECT_EQ(kuvo::CastFromString<int>("x"), 0);
    EXPECT_FLOAT_EQ(kuvo::CastFromString<float>("2.5m", 0.0f), 2.5f);
    EXPECT_FLOAT_EQ(kuvo::CastFromString<float>("1e999", 4.0f), 4.0f);
    EXPECT_FLOAT_EQ(kuvo::CastFromString<float>("no", 4.0f), 4.0f);
}

TEST(Cast, CastToStringWritesDecimalText)
{
    EXPECT_EQ(kuvo::CastToString<int>(-17), "-17");
    EXPECT_EQ(kuvo::CastToString<int>(0), "0");
    EXPECT_EQ(kuvo::CastToString<unsigned int>(4294967295u), "4294967295");
    EXPECT_EQ(kuvo::CastToString<float>(0.5f), "0.5");
}

TEST(Cast, StringToValueGivesZeroWhenNothingCanBeRead)
{
    EXPECT_EQ(StringToValue<int>("12abc"), 12);
    EXPECT_EQ(StringToValue<int>("abc"), 0);
    // There is no fallback here, so a number out of range cannot be told from a real 0.
    EXPECT_EQ(StringToValue<int>("99999999999"), 0);
    EXPECT_EQ(StringToValue<unsigned int>(" 7 8"), 7u);
    EXPECT_EQ(StringToValue<unsigned int>("99999999999"), 0u);
    EXPECT_FLOAT_EQ(StringToValue<float>("-1.25x"), -1.25f);
    EXPECT_FLOAT_EQ(StringToValue<float>("."), 0.0f);
    EXPECT_TRUE(StringToValue<bool>("1"));
    EXPECT_FALSE(StringToValue<bool>("0"));
    // Only "1" reads as true; words and other numbers give false.
    EXPECT_FALSE(StringToValue<bool>("true"));
    EXPECT_FALSE(StringToValue<bool>("2"));
}

TEST(Cast, HexTextRoundTripsAndRejectsNonDigits)
{
    // Reading stops at the first character that is no hex digit, so "12g" gives 0x12. Nine digits
    // overflow and give 0; the value is not cut to its low 32 bits.
    const std::pair<std::string, std::uint32_t> reads[] = {
        {"ff", 255u},      {"zz", 0u}, {"  1A", 26u},  {"ffffffff", 0xFFFFFFFFu},
        {"1ffffffff", 0u}, {"", 0u},   {"12g", 0x12u},
    };
    for (const auto& [text, expected] : reads) {
        EXPECT_EQ(HexTextToUInt(text), expected) << text;
    }
    // The text is always filled up to eight digits, unlike that of ColorToHexText below.
    EXPECT_EQ(UIntToHexText(255), "000000ff");
    EXPECT_EQ(UIntToHexText(0xDEADBEEF), "deadbeef");
    EXPECT_EQ(UIntToHexText(0), "00000000");
    EXPECT_EQ(HexTextToUInt(UIntToHexText(0x80000001)), 0x80000001u);
}

TEST(Cast, ColorHexTextExchangesRedAndBlue)
{
    EXPECT_EQ(HexTextToColor("ff"), 0xFF0000u);
    // The lowest byte and the third one change places, 0x33 with 0x11, while 0x22 and the top byte
    // 0x80 stay.
    EXPECT_EQ(HexTextToColor("80112233"), 0x80332211u);
    EXPECT_EQ(HexTextToColor("nope"), 0u);
    const std::pair<std::uint32_t, std::string> writes[] = {
        {0xFF0000u, "ff"}, {0xFFu, "ff0000"}, {0u, "0"}, {0x80332211u, "80112233"}, {0x00FF00u, "ff00"},
    };
    for (const auto& [color, expected] : writes) {
        EXPECT_EQ(ColorToHexText(color), expected);
        // Exchanging two bytes twice restores them, so writing and reading give the colour back,
        // even though leading zeros are left out of the text.
        EXPECT_EQ(HexTextToColor(ColorToHexText(color)), color);
    }
}

TEST(Cast, FormatStringCutsAllZeroDecimalsToOne)
{
    struct Case
    {
        double value;
        int decimals;
        std::string expected;
    };
    // The value is rounded first and the decimals are cut afterwards: 2.999 becomes "3.00" and
    // then "3.0", and 0.004 becomes "0.00" and then "0.0". "2.50" stays, since not all its
    // decimals are zero. With no decimals there is nothing to cut, and 12.5 rounds to the even 12.
    const Case cases[] = {
        {3.0, 0, "3"},     {3.0, 2, "3.0"},   {2.5, 2, "2.50"},  {0.17, 2, "0.17"}, {1.0, 1, "1.0"},
        {-2.0, 3, "-2.0"}, {2.999, 2, "3.0"}, {0.004, 2, "0.0"}, {12.5, 0, "12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatString(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
    }
}

TEST(Cast, FormatSignedIntPutsPlusBeforeZeroAndPositives)
{
    EXPECT_EQ(FormatSignedInt(0), "+0");
    EXPECT_EQ(FormatSignedInt(5), "+5");
    EXPECT_EQ(FormatSignedInt(-5), "-5");
    // INT_MIN has no positive counterpart in an int, so a version that negates the number first
    // would overflow.
    EXPECT_EQ(FormatIntWithSign(INT_MIN), "-2147483648");
}

// [SECTION] Letter encoding and printable packing

TEST(String, LettersEncodeHighNibbleFirstAndRoundTrip)
{
    const unsigned char bytes[] = {0x00, 0x1F, 0xA5, 0xFF};
    // Eight letters and a terminator; the zeros set here make the text end properly for the
    // comparison.
    char letters[9] = {};
    EncodeLetters(bytes, 4, letters);
    // 'A' stands for 0 and 'P' for 15. So 0x1F gives "BP" and 0xA5 gives "KF", the high half
    // first.
    EXPECT_STREQ(letters, "AABPKFPP");
    unsigned char back[4] = {};
    // The length counts letters, not bytes: 8 letters fill the 4 bytes.
    DecodeLetters(letters, 8, back);
    EXPECT_EQ(std::vector<unsigned char>(back, back + 4), std::vector<unsigned char>(bytes, bytes + 4));
}

TEST(String, LetterValuesAreLeastSignificantByteFirst)
{
    char letters[13] = {};
    // The low byte goes first: 0x34 is "DE" and 0x12 is "BC". The call returns the position behind
    // its four letters, so the next write can go on from there.
    char* end = WriteLetters16(0x1234, letters);
    EXPECT_EQ(end, letters + 4);
    end = WriteLetters32(0xCAFE0102u, end);
    EXPECT_EQ(end, letters + 12);
    EXPECT_STREQ(letters, "DEBCACABPOMK");

    std::uint16_t small = 0;
    std::uint32_t large = 0;
    // Values carry no mark of their width, so they must be read in the order and with the sizes
    // they were written in.
    const char* read = ReadLetters16(letters, small);
    read = ReadLetters32(read, large);
    EXPECT_EQ(read, letters + 12);
    EXPECT_EQ(small, 0x1234);
    EXPECT_EQ(large, 0xCAFE0102u);
}

TEST(String, PrintableIntsCarryEveryNinetyFour)
{
    // Each '~' adds 94 and the next other character adds its distance from the space and closes
    // the value. 100 is 94 + 6, so it is "~&"; 93 still fits one character, '}', and 94 needs "~
    // ".
    EXPECT_EQ(EncodePrintableInts({0, 100}), std::string(" ~&"));
    EXPECT_EQ(EncodePrintableInts({93, 94, 188}), std::string("}~ ~~ "));
    // Each closed value opens a new one at 0, and the one still open at the end is returned too.
    // So decoded lists have one extra 0, and empty text gives a single 0.
    EXPECT_EQ(DecodePrintableInts(" ~&"), (std::vector<int>{0, 100, 0}));
    EXPECT_EQ(DecodePrintableInts(""), std::vector<int>{0});

    const std::vector<int> values = {5, 0, 93, 94, 1000, 12345};
    std::vector<int> expected = values;
    expected.push_back(0);
    EXPECT_EQ(DecodePrintableInts(EncodePrintableInts(values)), expected);
}

// [SECTION] Path names

TEST(String, PathNamesSplitAtLastSeparatorAndDot)
{
    struct Case
    {
        std::string path;
        std::string extension;
        std::string without_extension;
        std::string file;
        std::string name;
    };
    // GetFileExtension and RemoveFileExtension take the last dot anywhere in the path, even in a
    // directory: "release.2/readme" gives "2/readme" and "release". The two file name functions
    // cut at the last separator first, either slash or backslash, and so give "readme". Extensions
    // come back in lower case, while the file name keeps its own.
    const Case cases[] = {
        {"data/Player.PNG", "png", "data/Player", "Player.PNG", "Player"},
        {"name.", "", "name", "name.", "name"},
        {"release.2/readme", "2/readme", "release", "readme", "readme"},
        {"a\\b/c.xml", "xml", "a\\b/c", "c.xml", "c"},
        {"a/b\\c.xml", "xml", "a/b\\c", "c.xml", "c"},
        {"c.xml", "xml", "c", "c.xml", "c"},
        {"data/entities/animals/rat.xml", "xml", "data/entities/animals/rat", "rat.xml", "rat"},
        {"plain", "", "plain", "plain", "plain"},
        {"", "", "", "", ""},
        {"dir/", "", "dir/", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(RemoveFileExtension(c.path), c.without_extension) << c.path;
        EXPECT_EQ(StripPath(c.path), c.file) << c.path;
        EXPECT_EQ(GetFileNameWithoutExtension(c.path), c.name) << c.path;
    }
}
