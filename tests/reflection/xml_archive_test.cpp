// The XML archive of reflected records: the layout of every member kind, round trips through the
// writer and the parser, readers that change only what the element holds, and the child lookup.

#include "reflection/read_number_check.h"
#include "reflection/xml_archive.h"
#include "reflection/xml_member.h"
#include "serial_test_records.h"
#include "support/log_capture.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Nodes are released through FreeNode rather than delete, so a unique_ptr with this deleter frees
// a tree even when a failed ASSERT leaves the test early.
struct NodeDeleter
{
    void operator()(kuvo::CXmlNode* node) const { kuvo::CXmlNode::FreeNode(node); }
};
using NodePtr = std::unique_ptr<kuvo::CXmlNode, NodeDeleter>;

// The parser leaves its tree in root, and the tree is used after the parser is gone; the returned
// pointer takes over the duty to free it.
NodePtr Parse(const std::string& text)
{
    kuvo::CXmlParser parser;
    parser.ParseText(text, "test");
    return NodePtr(parser.root);
}

template <typename T> std::string WriteText(const T& record, const std::string& root)
{
    NodePtr node(XmlCreateNode(record, root));
    std::string text;
    kuvo::CXmlWriter().WriteNode(node.get(), text);
    return text;
}

// Reads into a record the caller has already filled or left at its defaults, which lets a test see
// what the element does not touch. ASSERT_NE needs a void function, and its failure leaves this
// helper alone, not the calling test.
template <typename T> void ReadText(const std::string& text, T& record)
{
    NodePtr root = Parse(text);
    ASSERT_NE(root, nullptr);
    ReadXmlNodeInto(root.get(), record);
}

std::string Attribute(const kuvo::CXmlNode* node, const std::string& name)
{
    return node->GetAttribute(name).ToString();
}

template <typename T> bool Same(const kuvo::math::CVector2<T>& a, const kuvo::math::CVector2<T>& b)
{
    return a.x == b.x && a.y == b.y;
}

bool Same(const std::vector<kuvo::math::CVector2<float>>& a,
          const std::vector<kuvo::math::CVector2<float>>& b)
{
    // With both end iterators given, std::equal also compares the lengths, so a list that is
    // merely the beginning of the other is not the same.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return Same(x, y); });
}

// Compares without tolerance, floating-point members too, since the text is expected to bring back
// the same value. mRuntime is left out because it is not saved.
void ExpectSameValues(const EveryKindRecord& a, const EveryKindRecord& b)
{
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.mask, b.mask);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.weight, b.weight);
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.critical.chance, b.critical.chance);
    EXPECT_EQ(a.critical.damage_multiplier, b.critical.damage_multiplier);
    EXPECT_EQ(a.lens.value, b.lens.value);
    EXPECT_EQ(a.ragdoll, b.ragdoll);
    EXPECT_TRUE(Same(a.cell, b.cell));
    EXPECT_TRUE(Same(a.offset, b.offset));
    EXPECT_TRUE(Same(a.position, b.position));
    EXPECT_EQ(a.spread.min, b.spread.min);
    EXPECT_EQ(a.spread.max, b.spread.max);
    EXPECT_EQ(a.delay.min, b.delay.min);
    EXPECT_EQ(a.delay.max, b.delay.max);
    EXPECT_EQ(a.box.min_x, b.box.min_x);
    EXPECT_EQ(a.box.max_y, b.box.max_y);
    EXPECT_EQ(a.ints, b.ints);
    EXPECT_EQ(a.floats, b.floats);
    EXPECT_EQ(a.uints, b.uints);
    EXPECT_EQ(a.strings, b.strings);
    // Fatal, because the loop indexes both lists by the size of a; a shorter b would be read past
    // its end.
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (std::size_t i = 0; i < a.entries.size(); ++i) {
        EXPECT_EQ(a.entries[i].amount, b.entries[i].amount);
        EXPECT_EQ(a.entries[i].label, b.entries[i].label);
    }
    EXPECT_TRUE(Same(a.points, b.points));
    EXPECT_EQ(a.deaths, b.deaths);
    EXPECT_EQ(a.names, b.names);
    // Either both records hold an extra object or neither does. The objects are then compared by
    // content, as their addresses differ.
    ASSERT_EQ(a.extra == nullptr, b.extra == nullptr);
    if (a.extra != nullptr) {
        EXPECT_EQ(a.extra->amount, b.extra->amount);
    }
}

// The capture behind this fixture lets a test read what was logged. TakeLog returns the text
// gathered since the last call and empties it, so a call whose result is dropped clears the way
// for the next check.
class XmlArchive : public LogCapture
{
};

TEST_F(XmlArchive, NestedRecordIsAChildWithItsSavedAttributes)
{
    ConfigDamageCritical critical;
    critical.chance = 25;
    critical.damage_multiplier = 2.5f;
    // Set to show that it is not saved: the element ends up with two attributes, and the record
    // read back still has false.
    critical.mSucceeded = true;
    NodePtr node(XmlCreateNode(critical, "damage_critical"));
    EXPECT_EQ(node->GetName(), "damage_critical");
    ASSERT_EQ(node->GetAttributeCount(), 2);
    EXPECT_EQ(Attribute(node.get(), "chance"), "25");
    EXPECT_EQ(Attribute(node.get(), "damage_multiplier"), "2.5");

    ConfigDamageCritical read;
    ReadText(WriteText(critical, "damage_critical"), read);
    EXPECT_EQ(read.chance, 25);
    EXPECT_EQ(read.damage_multiplier, 2.5f);
    EXPECT_FALSE(read.mSucceeded);

    ConfigDamageCritical partial;
    ReadText("<damage_critical chance=\"40\"/>", partial);
    EXPECT_EQ(partial.chance, 40);
    EXPECT_EQ(partial.damage_multiplier, 1.0f);
}

TEST_F(XmlArchive, EveryMemberKindRoundTripsThroughText)
{
    EveryKindRecord source;
    FillEveryKind(source);
    const std::string text = WriteText(source, "Record");
    EveryKindRecord read;
    ReadText(text, read);
    ExpectSameValues(source, read);
    EXPECT_EQ(read.mRuntime, 0);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(XmlArchive, MemberKindsHaveTheirLayout)
{
    EveryKindRecord source;
    FillEveryKind(source);
    NodePtr node(XmlCreateNode(source, "Record"));
    // The spelling differs by kind: cell and offset get one attribute per coordinate, while
    // position joins both with a comma; ranges split into .min and .max; the flag is 1 and the
    // enumeration goes by name.
    const struct
    {
        const char* attribute;
        const char* text;
    } attributes[] = {
        {"count", "-42"},      {"mask", "4000000000"},       {"flag", "1"},
        {"lens", "7"},         {"ragdoll", "DISINTEGRATED"}, {"cell.x", "-3"},
        {"cell.y", "4"},       {"offset.y", "-2.25"},        {"position", "10.5,20"},
        {"spread.min", "0.5"}, {"spread.max", "1.5"},        {"delay.min", "2"},
        {"delay.max", "9"},    {"box.min_x", "-1"},          {"box.max_y", "4"},
    };
    for (const auto& a : attributes) {
        EXPECT_EQ(Attribute(node.get(), a.attribute), a.text) << a.attribute;
    }
    EXPECT_FALSE(node->HasAttribute("mRuntime"));
    // Children in member order, each entry under its element name.
    const char* children[] = {"critical", "ints",   "floats", "uints", "strings",
                              "entries",  "points", "deaths", "names", "extra"};
    ASSERT_EQ(node->GetChildCount(), static_cast<int>(std::size(children)));
    for (int i = 0; i < node->GetChildCount(); ++i) {
        EXPECT_EQ(node->GetChild(i)->GetName(), children[i]);
    }
    // Outer indexes follow the children array: 1 is ints, 3 uints, 4 strings, 5 entries, 6 points.
    // List entries are named by type, so an int sits in a primitive element and an unsigned int in
    // unsigned_int.
    EXPECT_EQ(node->GetChild(1)->GetChild(1)->GetName(), "primitive");
    EXPECT_EQ(node->GetChild(1)->GetChild(1)->GetContent(), "-2");
    EXPECT_EQ(node->GetChild(3)->GetChild(0)->GetName(), "unsigned_int");
    EXPECT_EQ(node->GetChild(4)->GetChild(1)->GetContent(), "two words");
    EXPECT_EQ(node->GetChild(5)->GetChild(0)->GetName(), "TestEntry");
    EXPECT_EQ(Attribute(node->GetChild(6)->GetChild(1), "x"), "-3");
    // A map becomes E elements with key and value attributes, in the key order of std::map: acid
    // comes before fire.
    const kuvo::CXmlNode* deaths = node->GetChild(7);
    ASSERT_EQ(deaths->GetChildCount(), 2);
    EXPECT_EQ(deaths->GetChild(0)->GetName(), "E");
    EXPECT_EQ(Attribute(deaths->GetChild(0), "key"), "acid");
    EXPECT_EQ(Attribute(deaths->GetChild(0), "value"), "1");
    EXPECT_EQ(Attribute(deaths->GetChild(1), "key"), "fire");
}

TEST_F(XmlArchive, ReaderChangesOnlyWhatTheElementHolds)
{
    EveryKindRecord filled;
    FillEveryKind(filled);
    // Filled on its own instead of copied from the first record, so that each has its own extra
    // object; the read frees one and the delete below the other.
    EveryKindRecord expected;
    FillEveryKind(expected);
    // Everything but the pointer survives an empty element; a missing pointer child deletes it.
    ReadText("<Record/>", filled);
    delete expected.extra;
    expected.extra = nullptr;
    ExpectSameValues(expected, filled);

    // A lone spread.max or cell.y changes half a member and leaves the other half. An empty
    // critical element changes nothing in the nested record, so chance stays 25. An empty ints
    // element does empty the list, whereas floats, with no element at all, keeps its values.
    ReadText("<Record spread.max=\"8\" cell.y=\"1\"><critical/><ints/></Record>", filled);
    EXPECT_EQ(filled.spread.min, 0.5f);
    EXPECT_EQ(filled.spread.max, 8.0f);
    EXPECT_TRUE(Same(filled.cell, kuvo::math::CVector2<int>(-3, 1)));
    EXPECT_EQ(filled.critical.chance, 25);
    EXPECT_TRUE(filled.ints.empty());
    EXPECT_EQ(filled.floats, expected.floats);
}

TEST_F(XmlArchive, ListsSkipOtherNamesAndMapsKeepTheLaterDuplicate)
{
    EveryKindRecord record;
    // The ints list takes 4, passes over the element named other, and turns the unreadable x into
    // an entry of 0, so it ends with two entries. In the map the second a overwrites the first,
    // and F is not an entry name.
    ReadText("<Record><ints><primitive>4</primitive><other>9</other><primitive>x</primitive></ints>"
             "<deaths><E key=\"a\" value=\"1\"/><E key=\"a\" value=\"2\"/><F key=\"b\" value=\"3\"/></deaths>"
             "<extra amount=\"12\"/></Record>",
             record);
    EXPECT_EQ(record.ints, (std::vector<int>{4, 0}));
    EXPECT_EQ(record.deaths, (std::map<std::string, int>{{"a", 2}}));
    ASSERT_NE(record.extra, nullptr);
    EXPECT_EQ(record.extra->amount, 12);
    EXPECT_EQ(record.extra->label, "");
}

// A key holding a zero byte is stored with the replacement character there, which sorts elsewhere: the
// map is written under the keys and in the order a reading gives back, so a second round writes the
// same text; two keys that store alike are written once. Every other byte is kept.
TEST_F(XmlArchive, AMapIsWrittenUnderTheKeysAndInTheOrderAReadingGivesBack)
{
    EveryKindRecord record;
    // The length 7 is passed because a plain literal would end at the zero byte. Stored, that key
    // has the same bytes as the fourth one. Six keys go in and five come back: the entry that
    // already held the replacement character keeps its 4, and the 2 is dropped.
    record.deaths = {{std::string("ending\0", 7), 2}, {"ending\x18", 6}, {"ending0", 3},
                     {"ending\xEF\xBF\xBD", 4},       {"ending\xFF", 7}, {"fire", 5}};
    const std::string first = WriteText(record, "Record");
    EveryKindRecord again;
    ReadText(first, again);
    EXPECT_EQ(WriteText(again, "Record"), first);
    EXPECT_EQ(
        again.deaths,
        (std::map<std::string, int>{
            {"ending\x18", 6}, {"ending0", 3}, {"ending\xEF\xBF\xBD", 4}, {"ending\xFF", 7}, {"fire", 5}}));
    EXPECT_LT(first.find("ending0"), first.find("ending\xEF\xBF\xBD"));
}

TEST_F(XmlArchive, VectorListReplacesWithItsClearFlagAndAppendsWithout)
{
    NodePtr root = Parse("<Scenes><PixelScene amount=\"1\"/><Other amount=\"7\"/>"
                         "<PixelScene amount=\"2\" label=\"b\"/></Scenes>");
    ASSERT_NE(root, nullptr);
    // The list holds a flag, the target vector and the element name to look for. Each read gets an
    // archive of its own, so no lookup position is carried from one to the next.
    auto read = [&root](XmlVectorList<TestEntry> list) {
        kuvo::CXmlArchive archive(root.get(), kuvo::CXmlArchive::kRead);
        list.XmlSerialize(&archive);
    };
    auto amounts = [](const std::vector<TestEntry>& entries) {
        std::vector<int> result;
        for (const TestEntry& entry : entries) {
            result.push_back(entry.amount);
        }
        return result;
    };
    std::vector<TestEntry> appended;
    // With the flag false the entries are added: two reads of 1 and 2 give 1, 2, 1, 2. With true
    // the vector is emptied first and one read leaves 1, 2. The element named Other is not taken.
    read({false, &appended, "PixelScene"});
    read({false, &appended, "PixelScene"});
    EXPECT_EQ(amounts(appended), (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(appended[3].label, "b");
    read({true, &appended, "PixelScene"});
    EXPECT_EQ(amounts(appended), (std::vector<int>{1, 2}));

    // Written back, each entry is one element of the list's name.
    NodePtr written(kuvo::CXmlNode::CreateNewNode());
    written->SetName("Scenes");
    kuvo::CXmlArchive writer(written.get(), kuvo::CXmlArchive::kWrite);
    XmlVectorList<TestEntry>{false, &appended, "PixelScene"}.XmlSerialize(&writer);
    ASSERT_EQ(written->GetChildCount(), 2);
    EXPECT_EQ(written->GetChild(1)->GetName(), "PixelScene");
    EXPECT_EQ(Attribute(written->GetChild(1), "label"), "b");
}

TEST_F(XmlArchive, EnumerationReadsByNameAndSetsFromTheNameAlways)
{
    EveryKindRecord record;
    record.ragdoll = RAGDOLL_FX::FROZEN;
    // Without the attribute the value stays. With an unknown name it does not: the member falls to
    // NONE and the log says so, unlike a refused number, which leaves the old value in place.
    ReadText("<Record/>", record);
    EXPECT_EQ(record.ragdoll, RAGDOLL_FX::FROZEN);
    ReadText("<Record ragdoll=\"NORMAL\"/>", record);
    EXPECT_EQ(record.ragdoll, RAGDOLL_FX::NORMAL);
    TakeLog();
    ReadText("<Record ragdoll=\"nonsense\"/>", record);
    EXPECT_EQ(record.ragdoll, RAGDOLL_FX::NONE);
    EXPECT_NE(TakeLog().find("couldnt cast string (nonsense) to enum"), std::string::npos);

    record.ragdoll = RAGDOLL_FX::BLOOD_SPRAY;
    NodePtr named(XmlCreateNode(record, "Record"));
    EXPECT_EQ(Attribute(named.get(), "ragdoll"), "BLOOD_SPRAY");
    EXPECT_EQ(record.ragdoll, RAGDOLL_FX::BLOOD_SPRAY);
    EXPECT_EQ(TakeLog(), "");

    // Writing also sets the member from the name it wrote. 77 has no name, so the attribute is
    // empty, and the empty name turns the record itself into NONE with a log line. Writing a
    // record can thus change it.
    record.ragdoll = static_cast<RAGDOLL_FX::Enum>(77);
    NodePtr unnamed(XmlCreateNode(record, "Record"));
    EXPECT_EQ(Attribute(unnamed.get(), "ragdoll"), "");
    EXPECT_EQ(record.ragdoll, RAGDOLL_FX::NONE);
    EXPECT_NE(TakeLog().find("couldnt cast string () to enum"), std::string::npos);
}

TEST_F(XmlArchive, ComponentBasePartComesFirstAndTagsAreAdded)
{
    SmallTestComponent component;
    NodePtr untagged(XmlCreateNode(component, "SmallTestComponent"));
    EXPECT_EQ(Attribute(untagged.get(), "_enabled"), "1");
    EXPECT_FALSE(untagged->HasAttribute("_tags"));

    component.mIsEnabled = false;
    component.mTags = TestTags().GetTag("xml_red") | TestTags().GetTag("xml_blue");
    component.hp = 4;
    NodePtr tagged(XmlCreateNode(component, "SmallTestComponent"));
    EXPECT_EQ(Attribute(tagged.get(), "_tags"), "xml_red,xml_blue");
    EXPECT_EQ(Attribute(tagged.get(), "_enabled"), "0");

    SmallTestComponent read;
    // Tags in the text are joined to those already held, so xml_old survives beside xml_red and
    // xml_new. Spaces and tabs around the names are cut off before the lookup.
    read.mTags = TestTags().GetTag("xml_old");
    ReadText("<C _enabled=\"0\" _tags=\" xml_red ,\txml_new\" hp=\"6\"/>", read);
    EXPECT_FALSE(read.mIsEnabled);
    EXPECT_EQ(read.mTags,
              TestTags().GetTag("xml_old") | TestTags().GetTag("xml_red") | TestTags().GetTag("xml_new"));
    EXPECT_EQ(read.hp, 6);
}

TEST_F(XmlArchive, OtherModesDoNothing)
{
    NodePtr node = Parse("<Record count=\"5\"><ints><primitive>1</primitive></ints></Record>");
    EveryKindRecord record;
    FillEveryKind(record);
    // Mode 2 is neither reading nor writing. Reading would have set count to 5 and cut ints to one
    // entry; writing would have added attributes and children to the node.
    kuvo::CXmlArchive archive(node.get(), 2);
    record.XmlSerialize(&archive);
    EXPECT_EQ(record.count, -42);
    EXPECT_EQ(record.ints.size(), 3u);
    EXPECT_EQ(node->GetAttributeCount(), 1);
    EXPECT_EQ(node->GetChildCount(), 1);
    // A null archive has to be accepted as well; the check is that the call returns.
    record.XmlSerialize(nullptr);
}

TEST_F(XmlArchive, ChildLookupUsesTheCursorAndFallsBackToSearch)
{
    // GetChild tries the child at the cursor first. The requests for a, b and c match in turn and
    // move it to index 3, the second b. Asking for a then fails there, and the search puts the
    // cursor at index 0, where the next request for a matches at once.
    NodePtr node = Parse("<R><a/><b/><c/><b/></R>");
    kuvo::CXmlArchive archive(node.get(), kuvo::CXmlArchive::kRead);
    EXPECT_EQ(archive.GetChild("a"), node->GetChild(0));
    EXPECT_EQ(archive.GetChild("b"), node->GetChild(1));
    EXPECT_TRUE(archive.HasChild("a")); // before the cursor, and the cursor stays
    EXPECT_EQ(archive.GetChild("c"), node->GetChild(2));
    // Found by search: the cursor stays on it, so asking again gives the same child.
    EXPECT_EQ(archive.GetChild("a"), node->GetChild(0));
    EXPECT_EQ(archive.GetChild("a"), node->GetChild(0));
    EXPECT_EQ(archive.GetChild("missing"), nullptr);
    EXPECT_FALSE(archive.HasChild("A"));
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(XmlArchive, ChildLookupWarnsOnlyWhenAsked)
{
    NodePtr node = Parse("<R><a/><b/></R>");
    kuvo::CXmlArchive archive(node.get(), kuvo::CXmlArchive::kRead);
    archive.SetWarnings(true);
    archive.SetFileName("caller.cpp");
    archive.SetLine(12);
    // The cursor is still at a when b is asked for, so the child is found by search and the order
    // warning is logged.
    EXPECT_EQ(archive.GetChild("b"), node->GetChild(1));
    EXPECT_NE(TakeLog().find(
                  "Xml warning a child node wasn't in the place it should be, order fucked up in node: R "
                  "in file: caller.cpp at line 12\n"),
              std::string::npos);
    archive.GetChild("b"); // the cursor stayed on b: now it moves past the last child
    archive.GetChild("a");
    EXPECT_NE(TakeLog().find(
                  "Xml warning, ain't no childs left in the current node: R in file: caller.cpp at line 12"),
              std::string::npos);
}

TEST_F(XmlArchive, WriteAttributeKeepsTheFirstValue)
{
    NodePtr node(kuvo::CXmlNode::CreateNewNode());
    kuvo::CXmlArchive archive(node.get(), kuvo::CXmlArchive::kWrite);
    EveryKindRecord record;
    // Written before the record, so old stays and the record's own position is dropped. A caller
    // who wants to override a member has to write first.
    archive.WriteAttribute("position", kuvo::CAnyValue(std::string("old")));
    record.XmlSerialize(&archive);
    EXPECT_EQ(Attribute(node.get(), "position"), "old");
}

TEST(XmlArchiveNames, MemberNameOfAttribute)
{
    // The _tags and _enabled attributes belong to the component base and give no member name. The
    // others are cut at the first dot: a.b.c gives a, and .x gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"_tags", ""}, {"_enabled", ""}, {"size.x", "size"}, {"name", "name"}, {".x", ""}, {"a.b.c", "a"},
    };
    for (const auto& [attribute, member] : cases) {
        EXPECT_EQ(MemberNameOfAttribute(attribute), member) << attribute;
    }
}

TEST(XmlArchiveNumbers, ElementsHoldNumbersAsText)
{
    NodePtr node(XmlCreateNode(0.1f, "n"));
    EXPECT_EQ(node->GetContent(), "0.1");
    int value = 3;
    // Reading 0.1 into an int keeps the whole part, so 3 becomes 0.
    ReadXmlNodeInto(node.get(), value);
    EXPECT_EQ(value, 0);
    NodePtr word(XmlCreateNode(std::string("abc"), "s"));
    ReadXmlNodeInto(word.get(), value);
    EXPECT_EQ(value, 0); // nothing to read: unchanged
    ReadXmlNodeInto<int>(nullptr, value);
    EXPECT_EQ(value, 0);
}

} // namespace

TEST_F(XmlArchive, ANumberThatIsNotWholeFiniteOrInItsTypeIsRefusedWithItsFileAndMember)
{
    // Integer members refuse exponents, though 1e3 is whole, as well as hexadecimal, trailing
    // letters and empty text. mask is unsigned, so -1 is out of its range. speed is a float and
    // 1e39 exceeds its largest value, about 3.4e38; weight is a double and 1e400 exceeds about
    // 1.8e308.
    const struct
    {
        const char* attributes;
        const char* member;
    } refused[] = {
        {"count=\"1e10\"", "count"},    {"count=\"1e3\"", "count"},    {"count=\"0x10\"", "count"},
        {"count=\"12abc\"", "count"},   {"count=\"-\"", "count"},      {"speed=\"0x10\"", "speed"},
        {"speed=\"2e\"", "speed"},      {"count=\"abc\"", "count"},    {"count=\"\"", "count"},
        {"mask=\"-1\"", "mask"},        {"mask=\"5e9\"", "mask"},      {"speed=\"nan\"", "speed"},
        {"speed=\"-nan\"", "speed"},    {"speed=\"inf\"", "speed"},    {"speed=\"1e39\"", "speed"},
        {"weight=\"1e400\"", "weight"}, {"weight=\"-inf\"", "weight"}, {"spread.min=\"nan\"", "spread.min"},
    };
    const kuvo::reflect::ScopedReadSource source("data/entities/crafted.xml");
    for (const auto& entry : refused) {
        SCOPED_TRACE(entry.attributes);
        // A new record per entry, with values that are not defaults: a reader that stored 0, or a
        // partial number such as the 12 of 12abc, would show up.
        EveryKindRecord record;
        record.count = 7;
        record.mask = 8;
        record.speed = 9.0f;
        record.weight = 10.0;
        record.spread.min = 0.5f;
        TakeLog();
        ReadText(std::string("<Record ") + entry.attributes + "/>", record);
        EXPECT_EQ(record.count, 7);
        EXPECT_EQ(record.mask, 8u);
        EXPECT_EQ(record.speed, 9.0f);
        EXPECT_EQ(record.weight, 10.0);
        EXPECT_EQ(record.spread.min, 0.5f);
        const std::string log = TakeLog();
        EXPECT_NE(log.find(std::string("Warning - data/entities/crafted.xml - ") + entry.member + "=\""),
                  std::string::npos)
            << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    }
    // Plain numbers, blanks around them, and slider ranges (speed's is 0 to 10) still read.
    EveryKindRecord record;
    TakeLog();
    ReadText("<Record count=\" -3 \" mask=\"4000000000\" speed=\"250.5\" weight=\"-1e300\"/>", record);
    EXPECT_EQ(record.count, -3);
    EXPECT_EQ(record.mask, 4000000000u);
    EXPECT_EQ(record.speed, 250.5f);
    EXPECT_EQ(record.weight, -1e300);
    // An integer member takes a decimal fraction's whole part; a floating-point one an exponent.
    EveryKindRecord other;
    ReadText("<Record mask=\"+7.9\" speed=\"1E3\"/>", other);
    EXPECT_EQ(other.mask, 7u);
    EXPECT_EQ(other.speed, 1000.0f);
    EXPECT_EQ(TakeLog(), "");
}
