#include "support/real_tools.h"
#include "utils/crypto/aes.h"
#include "utils/xml/xml_entities.h"
#include "utils/xml/xml_parser.h"
#include "utils/xml/xml_writer.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

using kuvo::AnyCast;
using kuvo::CXmlNode;
using kuvo::CXmlParser;
using kuvo::CXmlWriter;
using kuvo::XmlPassPhrases;

namespace {

const std::string kFixtures = std::string(TOLVEK_TEST_DATA) + "/xml/";

struct NodeDeleter
{
    void operator()(CXmlNode* node) const { CXmlNode::FreeNode(node); }
};
using NodePtr = std::unique_ptr<CXmlNode, NodeDeleter>;

// A one-line picture of a tree: name{attributes}'content'(children). Attributes come in position
// order, or in name order where trees built in another order are compared with parsed ones.
std::string Describe(const CXmlNode* node, bool attributes_by_name = false)
{
    if (node == nullptr) {
        return "null";
    }
    std::vector<std::pair<std::string, std::string>> attributes;
    for (int i = 0; i < node->GetAttributeCount(); ++i) {
        attributes.emplace_back(node->GetAttributeName(i), AnyCast<std::string>(node->GetAttributeValue(i)));
    }
    if (attributes_by_name) {
        std::sort(attributes.begin(), attributes.end());
    }
    std::string text = node->GetName();
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        text += (i == 0 ? "{" : ",") + attributes[i].first + "=" + attributes[i].second;
    }
    text += attributes.empty() ? "" : "}";
    if (!node->GetContent().empty()) {
        text += "'" + node->GetContent() + "'";
    }
    for (int i = 0; i < node->GetChildCount(); ++i) {
        text += (i == 0 ? "(" : " ") + Describe(node->GetChild(i), attributes_by_name);
    }
    text += node->GetChildCount() > 0 ? ")" : "";
    return text;
}

struct Parsed
{
    NodePtr root;
    std::string log;
    int error_count = 0;
};

Parsed ParseText(const std::string& text)
{
    testing::internal::CaptureStdout();
    CXmlParser parser;
    parser.ParseText(text, "test.xml");
    NodePtr root(parser.root);
    return {std::move(root), testing::internal::GetCapturedStdout(), parser.error_count};
}

Parsed ParseFile(const std::string& path, const XmlPassPhrases* pass_phrases = nullptr)
{
    testing::internal::CaptureStdout();
    CXmlParser parser;
    parser.pass_phrases = pass_phrases;
    parser.Parse(path.c_str());
    NodePtr root(parser.root);
    return {std::move(root), testing::internal::GetCapturedStdout(), parser.error_count};
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WriteToString(const CXmlNode* node, bool attributes_on_own_lines = false)
{
    std::string text;
    CXmlWriter writer;
    writer.attributes_on_own_lines = attributes_on_own_lines;
    writer.WriteNode(node, text);
    return text;
}

CXmlNode* MakeParsedNode(const std::string& name, const std::string& content = "")
{
    CXmlNode* node = CXmlNode::CreateNewNode();
    node->SetName(name);
    node->SetContent(kuvo::EscapeXmlText(content)); // SetContent decodes, so this stores `content`
    return node;
}

// Root with attributes b and a, a content and one child: the layout every saver relies on.
NodePtr MakeSmallTree()
{
    NodePtr root(MakeParsedNode("Root", "text"));
    root->AddAttribute("b", 2);
    root->AddAttribute("a", std::string("1"));
    CXmlNode* child = MakeParsedNode("Child");
    child->AddAttribute("c", 3.5f);
    root->AddChild(child);
    return root;
}

// Every character the writer has to escape, blanks inside texts and values of several types.
NodePtr MakeAwkwardTree()
{
    NodePtr root(MakeParsedNode("Save", "line one\n  line two\twith   gaps"));
    root->AddAttribute("quote", std::string("say \"hi\" & 'bye' <now>"));
    root->AddAttribute("number", -12);
    root->AddAttribute("flag", true);
    root->AddAttribute("spaces", std::string("  padded value  "));
    root->AddAttribute("multi", std::string("first\nsecond"));
    CXmlNode* entity = MakeParsedNode("Entity", "a<b && c>d \"e\" 'f' &amp; stays text");
    entity->AddAttribute("empty", std::string());
    entity->AddChild(MakeParsedNode("Leaf"));
    root->AddChild(entity);
    root->AddChild(MakeParsedNode("Second", "/ = > are plain characters"));
    return root;
}

// A folder of its own for each test.
class XmlWriterFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::temp_directory_path() /
                  ("tolvek_xml_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
    }
    void TearDown() override { std::filesystem::remove_all(mFolder); }

    std::string PathOf(const std::string& name) const { return (mFolder / name).string(); }
    std::vector<std::string> FolderContents() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path mFolder;
};

// Files kept in memory, standing for the platform's file system.
class CMemoryFileIO final : public kuvo::IXmlFileIO
{
public:
    std::optional<std::string> ReadWholeFile(const std::string& path) override
    {
        const auto found = files.find(path);
        return found != files.end() ? std::optional(found->second) : std::nullopt;
    }
    bool WriteWholeFile(const std::string& path, const std::string& bytes) override
    {
        if (refuse_writes) {
            return false;
        }
        files[path] = bytes;
        return true;
    }

    std::map<std::string, std::string> files;
    bool refuse_writes = false;
};

class InstalledFileIO
{
public:
    explicit InstalledFileIO(kuvo::IXmlFileIO* io) { kuvo::SetXmlFileIO(io); }
    ~InstalledFileIO() { kuvo::SetXmlFileIO(nullptr); }
};

} // namespace

// [SECTION] Parser

TEST(XmlParser, ReadsElementsAttributesAndContent)
{
    const struct
    {
        std::string text;
        std::string tree;
    } cases[] = {
        // quoted and bare values; a bare value ends at the slash
        {"<a x=\"1 2\" y=3/>", "a{x=1 2,y=3}"},
        // positions follow name order
        {"<a b=\"2\" a=\"1\"></a>", "a{a=1,b=2}"},
        {"<r><one/><two>2</two><three></three></r>", "r(one two'2' three)"},
        // content keeps its inner blanks and loses those at both ends
        {"<a>two words</a>", "a'two words'"},
        {"<a>\n    line one\n\tline  two  \n</a>", "a'line one\n\tline  two'"},
        {"<a>x = 1/2 > 0</a>", "a'x = 1/2 > 0'"},
        // entities are decoded in content, attribute values and names, once
        {"<a>x &lt; y &amp;amp; z</a>", "a'x < y &amp; z'"},
        {"<n&amp;m t=\"&lt;&quot;q&quot;&gt;\" u=&apos;/>", "n&m{t=<\"q\">,u='}"},
        {"<a>&#60;&#x3e;&#233;</a>", "a'<>\xC3\xA9'"},
        // comments and declarations leave no trace, wherever they stand
        {"<a>left <!-- note --> right</a>", "a'left  right'"},
        {"<a x=\"1\" <!-- note --> y=\"2\"/>", "a{x=1,y=2}"},
        {"<?xml version=\"1.0\"?>\n<!-- c -->\n\n<!DOCTYPE a>\n<a><?pi?></a>", "a"},
        // text after a child goes to the father, not to the next element
        {"<a>head <b/> tail<c/></a>", "a'head tail'(b c)"},
        {"<a><b>in b</b>after b</a>", "a'after b'(b'in b')"},
        {"<a>x <b/> y <c>in c<d/>after d</c> z</a>", "a'x y z'(b c'in cafter d'(d))"},
        {"<a>&amp;lt;<b/>&amp;</a>", "a'&lt;&'(b)"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = ParseText(c.text);
        EXPECT_EQ(Describe(parsed.root.get()), c.tree) << c.text;
        EXPECT_EQ(parsed.log, "") << c.text;
    }
}

TEST(XmlParser, ReportsErrorsWithTheirLineAndReadsOn)
{
    const std::string prefix = "XML error in file(test.xml) at line ";
    const struct
    {
        std::string text;
        std::string log;
        std::string tree;
    } cases[] = {
        {"", "(0)Couldn't find a '<' to start parsing with", "null"},
        {"text before <a/>", "(0)Couldn't find a '<' to start parsing with", "null"},
        // a byte-order mark is no '<'
        {"\xEF\xBB\xBF<a/>", "(0)Couldn't find a '<' to start parsing with", "null"},
        // a document type ends at its first '>', so what is left of an internal subset stands first
        {"<!DOCTYPE a [ <!ENTITY e \"x\"> ]>\n<a/>", "(0)Couldn't find a '<' to start parsing with", "null"},
        {"<", "(0)Expected a name of the element after <", "null"},
        {"<r><a/></r", "(0)No closing '>' found for ending element </r", "r(a)"},
        {"<r>\n<>\n<z/></r>", "(1)Expected a name of the element after <", "r(z)"},
        {"<r><a x/></a><z/></r>", "(0)parsing tag (x) - expected '='", "r(a z)"},
        {"<r><a x=/></a><z/></r>", "(0)parsing tag (x) - expected a \"string\"  after =, but none found",
         "r(a z)"},
        // A broken end tag leaves its element open: the element is made later, where the reading
        // stands, and the father's content reading goes on.
        {"<r>\n<a>\n</b>\n<z/></r>",
         "(2)Closing element is in wrong order. Expected '</a>', but instead got 'b'", "r(a'>'(z))"},
        {"<r><a></a x><z/></r>", "(0)No closing '>' found for ending element </a", "r(a'>'(z))"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = ParseText(c.text);
        EXPECT_EQ(parsed.log, prefix + c.log + "\n") << c.text;
        EXPECT_EQ(Describe(parsed.root.get()), c.tree) << c.text;
    }
}

// A file cut short (a crash while writing, a partial copy) must not pass for a whole one: every
// construct left open is reported where it began. The elements made so far stay (an element is made
// when its first child starts or when it ends), with the text after their children; one whose start
// tag was read and nothing more is not made.
TEST(XmlParser, TextCutShortKeepsWhatWasReadAndSaysWhatWasLeftOpen)
{
    const std::string prefix = "XML error in file(test.xml) at line ";
    const std::string open_r = prefix + "(0)The text ended with the element <r> left open\n";
    const struct
    {
        std::string text;
        std::string tree;
        std::string log;
    } cases[] = {
        {"<r>\n<a>x\n<!-- never closed <z/></a></r>", "r",
         prefix + "(2)The text ended inside a comment begun on this line\n" + prefix +
             "(2)The text ended with 2 elements left open, the innermost <a>\n"},
        {"<r>\n<a t=\"never\nclosed/></r>", "r",
         prefix + "(1)The text ended inside a quoted value begun on this line\n" + prefix +
             "(2)The text ended inside the start tag of <a>\n" + prefix +
             "(2)The text ended with the element <r> left open\n"},
        {"<r><a/><!DOCTYPE never closed", "r(a)",
         prefix + "(0)The text ended inside a declaration begun on this line\n" + open_r},
        {"<r><a/><? never closed", "r(a)",
         prefix + "(0)The text ended inside a processing instruction begun on this line\n" + open_r},
        {"<r><a/><!-- closed -->", "r(a)", open_r},
        {"<r><!-->", "null", prefix + "(0)The text ended inside a comment begun on this line\n" + open_r},
        {"<r><?pi?>", "null", open_r},
        {"<r><a/>tail", "r'tail'(a)", open_r},
        {"<r>\"never closed</r>", "null",
         prefix + "(0)The text ended inside a quoted value begun on this line\n" + open_r},
        {"<r><a", "r", prefix + "(0)The text ended inside the start tag of <a>\n" + open_r},
        {"<r><a x=", "r",
         prefix + "(0)parsing tag (x) - expected a \"string\"  after =, but none found\n" + prefix +
             "(0)The text ended inside the start tag of <a>\n" + open_r},
        {"<r a=\"1\">content", "null", open_r},
        {"<r", "null", prefix + "(0)The text ended inside the start tag of <r>\n"},
        // a zero byte ends the text: a file whose tail was never written reads as cut short
        {std::string("<a><b/>\0<c/></a>", 16), "a(b)",
         prefix + "(0)The text ended with the element <a> left open (a zero byte ends the text)\n"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = ParseText(c.text);
        EXPECT_EQ(Describe(parsed.root.get()), c.tree) << c.text;
        EXPECT_EQ(parsed.log, c.log) << c.text;
    }
}

TEST(XmlParser, ReadsAFileWithDeclarationCommentsAndBlankLines)
{
    const Parsed parsed = ParseFile(kFixtures + "prolog.xml");
    EXPECT_EQ(Describe(parsed.root.get()), "Config{name=prolog}(Inner)");
    EXPECT_EQ(parsed.log, "");
}

TEST(XmlParser, MissingFileLeavesNoTreeAndLogsNothing)
{
    const Parsed parsed = ParseFile(kFixtures + "no_such_file.xml");
    EXPECT_EQ(parsed.root, nullptr);
    EXPECT_EQ(parsed.log, "");

    CXmlParser parser;
    parser.Parse(nullptr);
    EXPECT_EQ(parser.root, nullptr);
}

TEST(XmlParser, DeepNestingNeitherOverflowsNorLosesLevels)
{
    constexpr int kDepth = 200000;
    std::string text;
    for (int i = 0; i < kDepth; ++i) {
        text += "<a>";
    }
    for (int i = 0; i < kDepth; ++i) {
        text += "</a>";
    }
    const Parsed parsed = ParseText(text);
    int depth = 0;
    for (const CXmlNode* node = parsed.root.get(); node != nullptr;
         node = node->GetChildCount() > 0 ? node->GetChild(0) : nullptr) {
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);
    EXPECT_EQ(parsed.log, "");

    std::string written;
    CXmlWriter writer;
    writer.compact = true;
    writer.WriteNode(parsed.root.get(), written);
    EXPECT_EQ(written, text);
}

TEST(XmlParser, ParsersOnSeveralThreadsShareTheNodePool)
{
    const std::string text = ReadFile(kFixtures + "roundtrip.xml");
    const std::string expected = Describe(ParseText(text).root.get());
    std::vector<std::string> seen(6);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&text, &seen, t] {
            for (int round = 0; round < 300; ++round) {
                CXmlParser parser;
                parser.ParseText(text, "thread.xml");
                seen[t] = Describe(parser.root);
                CXmlNode::FreeNode(parser.root);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::string& tree : seen) {
        EXPECT_EQ(tree, expected);
    }
}

// [SECTION] Writer

TEST(XmlWriter, WritesTheIndentedLayoutWithAttributesInNameOrder)
{
    const NodePtr root = MakeSmallTree();
    EXPECT_EQ(WriteToString(root.get()), "<Root a=\"1\" b=\"2\" >\n"
                                         "  text\n"
                                         "  <Child c=\"3.5\" >\n"
                                         "  </Child>\n"
                                         "</Root>\n");
    EXPECT_EQ(WriteToString(root.get(), true), "<Root \n"
                                               "  a=\"1\" \n"
                                               "  b=\"2\" >\n"
                                               "  text\n"
                                               "  <Child \n"
                                               "    c=\"3.5\" >\n"
                                               "  </Child>\n"
                                               "</Root>\n");
    // Writing leaves the tree as it was.
    EXPECT_EQ(Describe(root.get()), "Root{b=2,a=1}'text'(Child{c=3.5})");
}

TEST(XmlWriter, CompactAndBlankLineOptions)
{
    const NodePtr root = MakeSmallTree();
    std::string compact;
    CXmlWriter compact_writer;
    compact_writer.compact = true;
    compact_writer.WriteNode(root.get(), compact);
    EXPECT_EQ(compact, "<Root a=\"1\" b=\"2\" >text<Child c=\"3.5\" ></Child></Root>");

    std::string spaced;
    CXmlWriter spaced_writer;
    spaced_writer.blank_line_after_end_tag = true;
    spaced_writer.WriteNode(root.get(), spaced);
    EXPECT_EQ(spaced, "<Root a=\"1\" b=\"2\" >\n  text\n  <Child c=\"3.5\" >\n  </Child>\n\n</Root>\n\n");
}

TEST(XmlWriter, EscapesNamesValuesAndContent)
{
    NodePtr root(MakeParsedNode("a&b", "1 < 2 & \"x\" 'y' > 0"));
    root->AddAttribute("k<", std::string("v\"&'>"));
    EXPECT_EQ(WriteToString(root.get()), "<a&amp;b k&lt;=\"v&quot;&amp;&apos;&gt;\" >\n"
                                         "  1 &lt; 2 &amp; &quot;x&quot; &apos;y&apos; &gt; 0\n"
                                         "</a&amp;b>\n");
}

TEST(XmlWriter, FixtureReadsAndWritesBackUnchanged)
{
    const std::string path = kFixtures + "roundtrip.xml";
    const Parsed parsed = ParseFile(path);
    ASSERT_NE(parsed.root, nullptr);
    EXPECT_EQ(parsed.log, "");
    const CXmlNode* rock = parsed.root->GetChild(0);
    EXPECT_EQ(AnyCast<std::string>(rock->GetAttribute("name")), "rock & roll");
    EXPECT_EQ(AnyCast<std::string>(rock->GetAttribute("tags")), "hard,\"grey\"");
    EXPECT_EQ(AnyCast<int>(rock->GetAttribute("hp")), 100);
    EXPECT_EQ(rock->GetContent(), "A stone <hard> that says 'hi'");
    EXPECT_EQ(parsed.root->GetChild(1)->GetContent(), "clear   and\twet");
    EXPECT_EQ(Describe(parsed.root->GetChild(3)),
              "Nested(Level1{depth=1}(Level2{depth=2,note=a < b > c}'deep text'))");

    EXPECT_EQ(WriteToString(parsed.root.get()), ReadFile(path));
}

TEST_F(XmlWriterFiles, SavedTreesParseBackToTheSameTree)
{
    const XmlPassPhrases phrases{"0123456789abcdef and more", "fedcba9876543210 and more"};
    const NodePtr fixture = std::move(ParseFile(kFixtures + "roundtrip.xml").root);
    const NodePtr awkward = MakeAwkwardTree();
    for (const CXmlNode* tree : {fixture.get(), awkward.get()}) {
        for (const bool own_lines : {false, true}) {
            for (const XmlPassPhrases* cipher : {static_cast<const XmlPassPhrases*>(nullptr), &phrases}) {
                const std::string path = PathOf("save.xml");
                ASSERT_TRUE(kuvo::XmlWriteFile(tree, path, own_lines, cipher));
                const Parsed parsed = ParseFile(path, cipher);
                EXPECT_EQ(Describe(parsed.root.get()), Describe(tree, true))
                    << "own lines " << own_lines << ", enciphered " << (cipher != nullptr);
                EXPECT_EQ(parsed.log, "");
            }
        }
    }
}

// A plain file is the string form with every line ended by CR LF; the breaks inside a start tag that
// put attributes on their own lines stay single line feeds.
TEST_F(XmlWriterFiles, PlainFileEndsLinesWithCarriageReturnAndLineFeed)
{
    const NodePtr root = MakeSmallTree();
    const std::string path = PathOf("plain.xml");
    ASSERT_TRUE(kuvo::XmlWriteFile(root.get(), path, true));
    EXPECT_EQ(ReadFile(path), "<Root \n  a=\"1\" \n  b=\"2\" >\r\n"
                              "  text\r\n"
                              "  <Child \n    c=\"3.5\" >\r\n"
                              "  </Child>\r\n"
                              "</Root>\r\n");
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"plain.xml"});
    ASSERT_TRUE(kuvo::XmlWriteFile(root.get(), path, false));
    EXPECT_EQ(ReadFile(path),
              "<Root a=\"1\" b=\"2\" >\r\n  text\r\n  <Child c=\"3.5\" >\r\n  </Child>\r\n</Root>\r\n");
}

TEST_F(XmlWriterFiles, EncipheredFileIsTheStringFormInCounterMode)
{
    const NodePtr root = MakeSmallTree();
    const XmlPassPhrases phrases{"0123456789abcdef-key", "fedcba9876543210-counter"};
    const std::string path = PathOf("player.vadiriruv");
    ASSERT_TRUE(kuvo::XmlWriteFile(root.get(), path, false, &phrases));

    // Key from the first phrase, counter block from the second, over the marker, the text's CRC-32
    // (little-endian) and the text.
    const std::string text = WriteToString(root.get());
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    std::string expected = "TVk1";
    for (int shift = 0; shift < 32; shift += 8) {
        expected.push_back(static_cast<char>((crc >> shift) & 0xFF));
    }
    expected += text;
    AESContext context;
    AESInitContextIV(context, "0123456789abcdef", "fedcba9876543210");
    AESCryptBufferCTR(context, expected.data(), static_cast<uint32_t>(expected.size()));
    EXPECT_EQ(ReadFile(path), expected);

    EXPECT_EQ(Describe(ParseFile(path, &phrases).root.get()), Describe(root.get(), true));
    const XmlPassPhrases swapped{phrases.second, phrases.first};
    EXPECT_EQ(ParseFile(path, &swapped).root, nullptr);
}

// A file written before the check value is still read; a damaged one of either form is not, or only
// with its errors counted, so that a save can refuse it whole.
TEST_F(XmlWriterFiles, EncipheredFilesAreCheckedAndDamageIsRefusedOrCounted)
{
    const NodePtr root = MakeSmallTree();
    const XmlPassPhrases phrases{"0123456789abcdef-key", "fedcba9876543210-counter"};
    const std::string path = PathOf("state.vadiriruv");
    ASSERT_TRUE(kuvo::XmlWriteFile(root.get(), path, false, &phrases));
    const std::string whole = ReadFile(path);
    std::string old_form = WriteToString(root.get());
    ASSERT_TRUE(kuvo::XmlCipherInPlace(old_form, phrases, "old"));

    struct Case
    {
        const char* what;
        std::string bytes;
        bool has_root;
        bool has_errors;
    };
    std::string flipped = whole;
    flipped[whole.size() / 2] ^= 0x01;
    const Case cases[] = {
        {"whole", whole, true, false},
        {"one byte flipped", flipped, false, true},
        {"cut short", whole.substr(0, whole.size() - 10), false, true},
        {"older form", old_form, true, false},
        {"older form cut short", old_form.substr(0, old_form.size() / 2), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        const auto parsed = ParseFile(path, &phrases);
        EXPECT_EQ(parsed.root != nullptr, c.has_root);
        EXPECT_EQ(parsed.error_count > 0, c.has_errors);
    }
}

TEST_F(XmlWriterFiles, PassPhrasesShorterThanSixteenBytesAreRefused)
{
    const NodePtr root = MakeSmallTree();
    const XmlPassPhrases short_key{"too short", "fedcba9876543210"};
    const std::string path = PathOf("short.vadiriruv");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(kuvo::XmlWriteFile(root.get(), PathOf("refused.vadiriruv"), false, &short_key));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("shorter than 16 bytes"), std::string::npos);
    EXPECT_TRUE(FolderContents().empty());

    ASSERT_TRUE(kuvo::XmlWriteFile(root.get(), path, false));
    const Parsed parsed = ParseFile(path, &short_key);
    EXPECT_EQ(parsed.root, nullptr);
    EXPECT_NE(parsed.log.find("shorter than 16 bytes"), std::string::npos);
}

TEST_F(XmlWriterFiles, FailedWriteKeepsThePreviousFile)
{
    const std::string path = PathOf("world_state.xml");
    const NodePtr small = MakeSmallTree();
    ASSERT_TRUE(kuvo::XmlWriteFile(small.get(), path, false));
    const std::string previous = ReadFile(path);

    // The disk fills up half way: the file-size limit makes the write fail after 4 KiB.
    const NodePtr large(MakeParsedNode("Large", std::string(64 * 1024, 'x')));
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small_limit = old_limit;
    small_limit.rlim_cur = 4096;
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small_limit), 0);
    testing::internal::CaptureStdout();
    const bool written = kuvo::XmlWriteFile(large.get(), path, false);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(written);
    EXPECT_EQ(log, "Error! Couldn't write the file " + path + "\n");
    EXPECT_EQ(ReadFile(path), previous);
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"world_state.xml"});

    testing::internal::CaptureStdout();
    EXPECT_FALSE(kuvo::XmlWriteFile(small.get(), PathOf("no_such_folder/file.xml"), false));
    EXPECT_FALSE(kuvo::XmlWriteFile(nullptr, PathOf("null.xml"), false));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(FolderContents(), std::vector<std::string>{"world_state.xml"});
}

TEST(XmlWriter, FilesGoThroughTheInstalledHook)
{
    CMemoryFileIO files;
    InstalledFileIO installed(&files);
    const NodePtr root = MakeSmallTree();

    ASSERT_TRUE(kuvo::XmlWriteFile(root.get(), "??SAV/config.xml", false));
    ASSERT_EQ(files.files.count("??SAV/config.xml"), 1u);
    EXPECT_EQ(Describe(ParseFile("??SAV/config.xml").root.get()), Describe(root.get(), true));

    files.refuse_writes = true;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(kuvo::XmlWriteFile(root.get(), "??SAV/config.xml", false));
    testing::internal::GetCapturedStdout();
}

// A fresh working folder for a test that hands files to xmllint; the previous one is put back.
class XmlToolFolder
{
public:
    explicit XmlToolFolder(const std::string& name)
        : mRoot(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))),
          mPrevious(std::filesystem::current_path())
    {
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot);
        std::filesystem::current_path(mRoot);
    }
    ~XmlToolFolder()
    {
        std::filesystem::current_path(mPrevious);
        std::filesystem::remove_all(mRoot);
    }

private:
    std::filesystem::path mRoot;
    std::filesystem::path mPrevious;
};

// Documents of the common ground of this reader and a standard one read as xmllint reads them: each is
// compared with xmllint's canonical form of it (references expanded, markup left out).
TEST(XmlParser, StandardDocumentsReadAsXmllintReadsThem)
{
    REAL_TOOL_OR_SKIP("xmllint");
    XmlToolFolder folder("xml_standard_documents");
    struct Case
    {
        const char* what;
        std::string text;
        std::string tree;
    };
    const Case cases[] = {
        {"character references", "<a x=\"&#65;&#x42;&#x20AC;\">&#67;&#x1F600;</a>",
         "a{x=AB\xE2\x82\xAC}'C\xF0\x9F\x98\x80'"},
        {"markup, entities and blanks",
         "<?xml version=\"1.0\"?>\n<!-- c -->\n<!DOCTYPE a>\n<a y=\"two  words\" x=\"&lt;1&gt;\">\n"
         "  <b>text &amp; <!-- n --> more</b>\n  <c/>\n</a>",
         "a{x=<1>,y=two  words}(b'text &  more' c)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("doc.xml", std::ios::binary) << c.text;
        ASSERT_EQ(real_tools::Run("xmllint --noout doc.xml"), 0);
        const std::string canonical = real_tools::Output("xmllint --c14n doc.xml");
        ASSERT_FALSE(canonical.empty());
        const Parsed ours = ParseText(ReadFile("doc.xml"));
        const Parsed theirs = ParseText(canonical);
        EXPECT_EQ(Describe(ours.root.get(), true), Describe(theirs.root.get(), true));
        EXPECT_EQ(ours.log, "");
        EXPECT_EQ(ours.error_count, 0);
        EXPECT_EQ(Describe(ours.root.get(), true), c.tree);
    }
}

// The text is read as its bytes stand, and only what the reader's own messages name is reported: a
// declared encoding is not applied, bytes that are not UTF-8 are kept, carriage returns stay in content
// and in attribute values, a CDATA section is markup passed over up to its first '>', an unknown
// reference stays as written, and what follows the root, a given-twice attribute (the first value
// holds), a '<' in a value, a blank after '<' or "--" in a comment pass unsaid. Only a double quote
// quotes: an apostrophe is a character of a bare word, and a quoted string in content gives its inner
// text. Attribute values keep their blanks as written.
TEST(XmlParser, ReadsTheBytesAsTheyStandAndReportsOnlyItsOwnMessages)
{
    const struct
    {
        std::string text;
        std::string tree;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a x=\"\xE2\x82\xAC\"/>", "a{x=\xE2\x82\xAC}"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"caf\xE9\">\xFF\x01</a>",
         "a{x=caf\xE9}'\xFF\x01'"},
        {"<a x=\"1\r\n2\">\r\n<b>line\r\ntwo\rthree</b>\r\n</a>\r\n", "a{x=1\r\n2}(b'line\r\ntwo\rthree')"},
        {"<a x=\"one\ttwo\nthree  four\"/>", "a{x=one\ttwo\nthree  four}"},
        {"<a x='1' y = 'it' z=\"'q'\"/>", "a{x='1',y='it',z='q'}"},
        {"<a>say \"hello  world\" twice</a>", "a'say hello  world twice'"},
        {"<a>  \"  quoted  \"  </a>", "a'  quoted  '"},
        {"<a>x\"y\" it's \"&lt;\"</a>", "a'x\"y\" it's <'"},
        {"<a><b/>then \"x  y\"</a>", "a'then x  y'(b)"},
        {"<a>head <![CDATA[x < y]]> tail<b/></a>", "a'head  tail'(b)"},
        {"<a><![CDATA[1 > 0]]></a>", "a'0]]>'"},
        {"<a>\n\nfish & chips</a>", "a'fish & chips'"},
        {"<a>\n<b x=\"&#1;\"/></a>", "a(b{x=&#1;})"},
        {"<a>\n<!-- one -- two --></a>", "a"},
        {"<a>\n< d/></a>", "a(d)"},
        {"<a x=\"1\"\n x=\"2\"/>", "a{x=1}"},
        {"<a x=\"1 < 2\"/>", "a{x=1 < 2}"},
        {"<a/>\n<b/>", "a"},
        {"<a></a>\nmore", "a"},
    };
    for (const auto& c : cases) {
        const Parsed parsed = ParseText(c.text);
        EXPECT_EQ(Describe(parsed.root.get()), c.tree) << c.text;
        EXPECT_EQ(parsed.log, "") << c.text;
        EXPECT_EQ(parsed.error_count, 0) << c.text;
    }
}

// A saved file reads back to what the tree held, byte for byte (bytes that are not UTF-8 and control
// characters included), but for a zero byte, which would end the text and is written as U+FFFD. A tree
// of characters XML allows gives a file that xmllint reads too.
TEST(XmlWriter, SavedTextsReadBackByteForByteButTheZeroByte)
{
    XmlToolFolder folder("xml_writer_bytes");
    const std::string blanks = "tab\there, line\nfeed, return\r, <&>\"' \xE2\x82\xAC";
    const std::string zero(1, '\0');
    const std::string replaced = "\xEF\xBF\xBD";
    NodePtr root(MakeParsedNode("Save"));
    root->AddAttribute("text", kuvo::CAnyValue(blanks + " bell\x07 nul" + zero + " bad\xFF"));
    root->AddChild(MakeParsedNode("Note", "content\x01 with \x1F controls\r\nand \"quotes\" \xC3"));
    ASSERT_TRUE(kuvo::XmlWriteFile(root.get(), "save.xml", false, nullptr));
    const Parsed parsed = ParseText(ReadFile("save.xml"));
    ASSERT_NE(parsed.root, nullptr);
    EXPECT_EQ(parsed.error_count, 0);
    EXPECT_EQ(AnyCast<std::string>(parsed.root->GetAttributeValue(0)),
              blanks + " bell\x07 nul" + replaced + " bad\xFF");
    ASSERT_EQ(parsed.root->GetChildCount(), 1);
    EXPECT_EQ(parsed.root->GetChild(0)->GetContent(),
              "content\x01 with \x1F controls\r\nand \"quotes\" \xC3");

    REAL_TOOL_OR_SKIP("xmllint");
    const NodePtr plain(MakeParsedNode("Plain", blanks));
    plain->AddAttribute("text", kuvo::CAnyValue(blanks));
    ASSERT_TRUE(kuvo::XmlWriteFile(plain.get(), "plain.xml", false, nullptr));
    EXPECT_EQ(real_tools::Run("xmllint --noout plain.xml"), 0) << ReadFile("plain.xml");
}

// Every XML file of the shipped data passes xmllint and reads as xmllint's canonical form of it reads:
// the same elements, attributes and content, and nothing reported.
TEST(XmlParser, EveryShippedFileReadsAsXmllintReadsIt)
{
    REAL_TOOL_OR_SKIP("xmllint");
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TOLVEK_DATA_DIR)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        const std::string path = entry.path().string();
        SCOPED_TRACE(path);
        EXPECT_EQ(real_tools::Run("xmllint --noout '" + path + "'"), 0);
        const Parsed ours = ParseText(ReadFile(entry.path()));
        const Parsed canonical = ParseText(real_tools::Output("xmllint --c14n '" + path + "'"));
        EXPECT_EQ(ours.log, "");
        EXPECT_EQ(Describe(ours.root.get(), true), Describe(canonical.root.get(), true));
        ++files;
    }
    EXPECT_GT(files, 100);
}
